#include "NodeTexts.h"

#include "AHUMap.h"
#include "CustomSwitch.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "ProjectSaveCache.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

// The capacity's share of the load in percent; 0 when either is not above 0.
double Percent(double dbCapacity, double dbLoad) {
  return dbLoad > 0 && dbCapacity > 0 ? dbCapacity / dbLoad * 100 : 0.0;
}

CString LoadText(double dbKW, CProjectSaveCache* pCache) {
  return pCache != nullptr ? pCache->LoadText(dbKW) : ConvertLoadFromKW(dbKW, TRUE);
}

}  // namespace

CString OutUnitActiveLoadText(CUnitSystem& system, COutUnit& outUnit) {
  const CString szUnit = GetLoadUnitText(0);
  const bool bActual = system.GetDrawRatio(1) >= 1.0 || getOdu_capacity_mode_for_ratio() == 1;
  CString szText;
  if (bActual) {
    szText.Format(L"ODU:%s/%s %s", ConvertLoadFromKW(outUnit.m_szActualCapacityTH, TRUE).GetString(),
                  ConvertLoadFromKW(outUnit.m_szActualCapacityHC, TRUE).GetString(), szUnit.GetString());
  } else {
    szText.Format(L"ODU:%s/%s%s", ConvertLoadFromKW(outUnit.m_szActualCapacityTH100, TRUE).GetString(),
                  ConvertLoadFromKW(outUnit.m_szActualCapacityHC100, TRUE).GetString(), szUnit.GetString());
  }
  CString szTotal;
  szTotal.Format(L"         %s:%s", TranslateString(L"\"IDU Total\"").GetString(), system.GetIUTotal().GetString());
  return szText + szTotal;
}

CString InUnitActiveLoadText(CInUnitMap& node, CProjectSaveCache* pCache) {
  const CString szUnit = pCache != nullptr ? pCache->LoadUnitText() : GetLoadUnitText(0);
  auto part = [&szUnit, pCache](const wchar_t* szLabel, double dbValue) {
    CString szPart;
    szPart.Format(L"%s:%s%s", (pCache != nullptr ? pCache->Translated(szLabel) : TranslateString(szLabel)).GetString(),
                  LoadText(dbValue, pCache).GetString(), szUnit.GetString());
    return szPart;
  };
  return part(L"\"TC\"", node.GetActiveTH()) + L"/" + part(L"\"SC\"", node.GetActiveSH()) + L"/" +
         part(L"\"TH\"", node.GetActiveHC());
}

CString InUnitRoomLoadText(CInUnitMap& node, CProjectSaveCache* pCache) {
  CUnit* pUnit = node.m_pUnit;
  if (pUnit == nullptr) return CString();
  CString szText;
  szText.Format(L"%s(%.1f%%)/%s(%.1f%%)/%s(%.1f%%)%s", LoadText(pUnit->m_dbCoolRTC, pCache).GetString(),
                Percent(node.GetActiveTH(), pUnit->m_dbCoolRTC), LoadText(pUnit->m_dbCoolRSC, pCache).GetString(),
                Percent(node.GetActiveSH(), pUnit->m_dbCoolRSC), LoadText(pUnit->m_dbHeatRTC, pCache).GetString(),
                Percent(node.GetActiveHC(), pUnit->m_dbHeatRTC),
                (pCache != nullptr ? pCache->LoadUnitText() : GetLoadUnitText(0)).GetString());
  return szText;
}

CString AhuActiveLoadText(CAHUMap& node) {
  CString szLoad;
  szLoad.Format(L"%g", node.GetLoad());
  const CString szUnit = GetLoadUnitText(0);
  const CString szActual = node.m_pUnit != nullptr ? node.m_pUnit->m_szActualCapacityTH : CString();
  CString szText;
  szText.Format(L"%s %s(%s %s)", ConvertLoadFromKW(szLoad, FALSE).GetString(), szUnit.GetString(),
                ConvertLoadFromKW(szActual, FALSE).GetString(), szUnit.GetString());
  return szText;
}
