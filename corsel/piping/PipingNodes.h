// Small helpers of the piping calculation over a system's node list: the
// nodes in list order, a unit's cooling capacity, the outdoor-unit record,
// texts of the translation object and the system sums the rules read.
#pragma once

#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "DesignMessageBoxes.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "ProductCatalogue.h"
#include "ProductRules.h"
#include "Project.h"
#include "Unit.h"
#include "UnitRules.h"
#include "UnitSystem.h"
#include "Units.h"

// The system's nodes from list position nFrom on, in list order, without nulls.
inline std::vector<CEquipmentMap*> SystemNodes(const CUnitSystem* pSystem, int nFrom) {
  std::vector<CEquipmentMap*> nodes;
  if (!pSystem) return nodes;
  for (int i = nFrom; i < pSystem->GetEquipmentMapCount(); i++)
    if (CEquipmentMap* pNode = pSystem->GetEquipmentMap(i)) nodes.push_back(pNode);
  return nodes;
}

// The unit record of an indoor unit or AHU node; null for other kinds.
inline CUnit* UnitRecordOf(CEquipmentMap* pNode) {
  if (!pNode) return nullptr;
  if (pNode->getType() == EQUIPMENT_IN) return static_cast<CInUnitMap*>(pNode)->m_pUnit;
  if (pNode->getType() == EQUIPMENT_AHU) return static_cast<CAHUMap*>(pNode)->m_pUnit;
  return nullptr;
}

// The cooling capacity (kW) of a node's unit record; 0 without one.
inline double CoolCapacityOf(CEquipmentMap* pNode) {
  CUnit* pUnit = UnitRecordOf(pNode);
  return pUnit ? __tstof(pUnit->GetCoolCapacity()) : 0;
}

// The outdoor-unit record of the system's outdoor-unit node, else the system's own.
inline COutUnit* OutUnitRecordOf(CUnitSystem* pSystem) {
  if (!pSystem) return nullptr;
  if (COutUnitMap* pOdu = pSystem->getOutUnitMap())
    if (pOdu->GetOutUnit()) return pOdu->GetOutUnit();
  return &pSystem->m_OutUnit;
}

// The translated text of a key; the key itself without translation object.
inline CString TextOf(const wchar_t* szKey) {
  return g_pLanguage ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey);
}

// The refusal of a pipe without length, naming the pipe by the number its
// label shows once the diagram has numbered it.
inline CString PipeLengthMissingText(const CEquipmentMap& node) {
  CString szText = TextOf(L"Pls input pipe length");
  if (node.pipe.m_nNo > 0) szText += L" " + node.pipe.GetNoText();
  return szText;
}


// One step larger (nDirection > 0) or smaller of a size over the pipe-size
// table; the size itself without the table or without a neighbour.
inline CString StepPipeSize(const CString& szSize, CUnitSystem* pSystem, int nDirection) {
  if (!g_pLanguage) return szSize;
  const int bSkip = IsSkipSomeDN(pSystem);
  return nDirection > 0 ? g_pLanguage->AmplifyPipeDN(szSize, bSkip) : g_pLanguage->ReducePipeDN(szSize, bSkip);
}

// Replaces the first "%g" of a translated text by the number and the first
// "%s" after it by the label, without giving the text to a formatter.
// A length or height as the result lines and the calculation's messages show
// it: in the display unit, rounded to the centimetre in metres and to the
// tenth in feet, with no zeros after the last digit that counts ("38.5",
// "40", "9.8", "0"); the label is the caller's.
inline CString ShownLengthText(double dbMetre) {
  const bool bFeet = GetLengthUnitText(2) == L"ft";
  CString szText = port::PointFormat(L"%.*f", bFeet ? 1 : 2, ConvertLengthFromMetre(dbMetre));
  if (szText.Find(L'.') >= 0) {
    szText.TrimRight(L'0');
    szText.TrimRight(L'.');
  }
  if (szText == L"-0") szText = L"0";
  return ToDisplayNumber(szText);
}

// A translated text that names a limit in metres ("... can't exceed 20m."):
// as it stands where lengths are shown in metres; where they are shown in
// feet the limit and its unit are the project's ("... can't exceed 65.6 ft.").
inline CString LimitInProjectUnit(const CString& szText, double dbMetre) {
  if (GetLengthUnitText(2) != L"ft") return szText;
  CString szLimit;
  szLimit.Format(L"%g", dbMetre);
  for (int nAt = szText.Find(szLimit); nAt >= 0; nAt = szText.Find(szLimit, nAt + 1)) {
    if (nAt > 0 && std::iswdigit(szText[nAt - 1])) continue;
    int nEnd = nAt + szLimit.GetLength();
    if (nEnd < szText.GetLength() && szText[nEnd] == L' ') nEnd++;
    // The unit: the letters after the number ("m", a language's own).
    const int nUnit = nEnd;
    while (nEnd < szText.GetLength() && std::iswalpha(szText[nEnd])) nEnd++;
    if (nEnd == nUnit) continue;
    return szText.Left(nAt) + ShownLengthText(dbMetre) + GetLengthUnitText(0) + szText.Mid(nEnd);
  }
  return szText;
}

inline CString FillNumberAndLabel(CString szText, const CString& szNumber, const CString& szLabel) {
  const int nNumber = szText.Find(L"%g");
  if (nNumber >= 0) szText = szText.Left(nNumber) + szNumber + szText.Mid(nNumber + 2);
  const int nLabel = szText.Find(L"%s", nNumber >= 0 ? nNumber : 0);
  if (nLabel >= 0) szText = szText.Left(nLabel) + szLabel + szText.Mid(nLabel + 2);
  return szText;
}
