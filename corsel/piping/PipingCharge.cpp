// The additional refrigerant charge of the current system (kg) and the
// formula that shows how it is made up.
#include <algorithm>
#include <cmath>
#include <functional>

#include "DiagramEntity.h"
#include "FileTools.h"
#include "Geometry.h"
#include "NodeDrawing.h"
#include "PipeFillLoadData.h"
#include "PipingCalculation.h"
#include "PipingNodes.h"
#include "Units.h"
#include "ProductDb.h"

namespace {

void SelectSymbol(CEquipmentMap* pNode) {
  if (CEntity* pEntity = TranslateDiagramEntity(pNode)) pEntity->Select(1);
}

// A weight of a term of the formula, in the display weight unit: with at
// least nDecimals decimals and as many more (up to 6) as the value needs, so
// that the terms as printed add up to the charge printed beside them (a
// value per foot or in pounds is a conversion, rarely short).
CString TermWeight(const std::function<CString(int)>& format, int nDecimals) {
  const double dbExact = __tstof(format(9));
  CString szText = format(nDecimals);
  for (int n = nDecimals + 1; n <= 6 && std::fabs(__tstof(szText) - dbExact) > 1e-9 * std::max(1.0, dbExact); n++)
    szText = format(n);
  return szText;
}

CString TermWeightPerLength(double dbKgPerMetre) {
  return TermWeight([dbKgPerMetre](int n) { return FormatWeightPerLength(dbKgPerMetre, n); }, 3);
}

CString TermWeight(double dbKg, int nDecimals) {
  return TermWeight([dbKg](int n) { return FormatWeight(dbKg, n); }, nDecimals);
}

bool WeightInKg() { return GetWeightUnitText(2) == L"kg"; }

}  // namespace

double CPipingCalculation::CalculateFillerLoad(CString& szFormula) {
  if (!m_pUnitSystem) return 0;
  if (m_pUnitSystem->GetEquipmentMapCount() < 2) {
    _TRS_AfxMessageBox(TextOf(L"Calculation cannot be completed until design is finished. Please complete the design."), 0);
    return 0;
  }
  // The tables asked per node, each read once (with the whole run when the
  // charge is part of one).
  const CProductTableRun tables;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() == EQUIPMENT_OUT || pNode->pipe.m_dbLength > 0) continue;
    SelectSymbol(pNode);
    _TRS_AfxMessageBox(PipeLengthMissingText(*pNode), 0);
    return 0;
  }
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    const int nType = pNode->getType();
    if (nType == EQUIPMENT_OUT || nType == EQUIPMENT_MP2 || nType == EQUIPMENT_MP4 || nType == EQUIPMENT_MS ||
        nType == EQUIPMENT_AHUMP2)
      continue;
    if (std::fabs(GetUnit_OutHeightDifferent(pNode)) > GetGoOutUnitActiveLength(pNode)) {
      SelectSymbol(pNode);
      _TRS_AfxMessageBox(TextOf(L"The pipe length less than height between IDU and ODU"), 0);
      return 0;
    }
  }

  COutUnit* pOut = OutUnitRecordOf(m_pUnitSystem);
  CPipeFillLoadData table(pOut->GetAdditionalChargeTableName());
  pOut->ResetUnitPipes();
  double dbCharge = 0;
  CString szTerms;

  for (INT_PTR i = 0; i < table.m_LiquidAr.GetSize(); i++) {
    const _Fill_LIQUID& row = table.m_LiquidAr[i];
    const double dbLength = table.GetLiquidPipeLength(row.szPipeType, m_pUnitSystem);
    const double dbValue = __tstof(row.szVal);
    dbCharge += dbLength * dbValue;
    if (dbLength > 0) {
      CString szTerm;
      szTerm.Format(L"%.2f(%s) * %s", ConvertLengthFromMetre(dbLength),
                    ShownPipeSize(row.szPipeType).GetString(), TermWeightPerLength(dbValue).GetString());
      if (!szTerms.IsEmpty()) szTerms += L" + ";
      szTerms += szTerm;
    }
  }
  for (INT_PTR i = 0; i < table.m_TShapeAr.GetSize(); i++) {
    const _Fill_TSHAPE& row = table.m_TShapeAr[i];
    const int nBoxes = table.GetBoxCountOfModel(m_pUnitSystem, row.szPipeType);
    dbCharge += nBoxes * __tstof(row.szVal);
    if (nBoxes > 0) {
      CString szTerm;
      szTerm.Format(L" + %d(%s) * %s", nBoxes, row.szPipeType.GetString(),
                    (WeightInKg() ? ToDisplayNumber(row.szVal) : TermWeight(__tstof(row.szVal), 2)).GetString());
      szTerms += szTerm;
    }
  }
  const CString szModules = pOut->GetCombinationModules();
  if (!szModules.IsEmpty()) {
    CStringArray arModules;
    SplitCString(arModules, szModules, L"+");
    for (INT_PTR i = 0; i < arModules.GetSize(); i++) {
      const double dbModule = table.GetOduModelCharge(arModules[i]);
      if (dbModule <= 0) continue;
      CString szTerm;
      szTerm.Format(L" + (%s)%s", arModules[i].GetString(), TermWeight(dbModule, 2).GetString());
      szTerms += szTerm;
      dbCharge += dbModule;
    }
  }
  if (m_pUnitSystem->GetConnectPipeStyle() == 2) {
    const int nJoints = m_pUnitSystem->GetBranchMapCount();
    dbCharge += nJoints * 0.1;
    if (nJoints > 0) {
      CString szTerm;
      szTerm.Format(L" +  %d * %s", nJoints, TermWeight(0.1, 1).GetString());
      szTerms += szTerm;
    }
  }
  szFormula.Format(L" = %s", szTerms.GetString());
  pOut->m_dbAddRefriVolumn = dbCharge;
  return dbCharge;
}
