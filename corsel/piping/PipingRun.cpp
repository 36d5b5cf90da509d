// The whole-system piping calculation: the design checks in their order, the
// pipe sizing, the charge, the result lines, the capacity step and the
// diagram images, for the two entry points Calculate and OnMenuCal.
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "CorselModule.h"
#include "DiagramEntity.h"
#include "FileTools.h"
#include "Geometry.h"
#include "LimitRule.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "MP2Map.h"
#include "CustomSwitch.h"
#include "NodeDrawing.h"
#include "PipePermittedPara.h"
#include "PipingCalculation.h"
#include "Language.h"
#include "PipingNodes.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResultMarks.h"
#include "ResultFolder.h"
#include "Units.h"

namespace {

const wchar_t kNotFinished[] = L"Calculation cannot be completed until design is finished. Please complete the design.";

void SelectRunSymbol(CEquipmentMap* pNode) {
  if (CEntity* pEntity = TranslateDiagramEntity(pNode)) pEntity->Select(1);
}

// A temperature in the project's unit with one decimal and its label, from
// °F (the design conditions) or °C (the product data's limits).
CString ShownTemperature(double dbValue, bool bCelsius) {
  const bool bFahrenheit = GetTempUnitText(2) == L"\u00B0F";
  double dbShown = dbValue;
  if (bCelsius && bFahrenheit) dbShown = CelsiusToFahrenheit(dbValue);
  if (!bCelsius && !bFahrenheit) dbShown = FahrenheitToCelsius(dbValue);
  CString szText;
  szText.Format(L"%.1f", dbShown);
  return szText + (bFahrenheit ? GetTempUnitText(0) : CString(L" \u00B0C"));
}

// The refusal of a fresh-air unit at outdoor design temperatures its rule
// does not allow: the rule's words, then each design temperature the rule
// refuses with the limit it passes, in the project's temperature unit. A rule
// written otherwise than as limits joined by AND shows the two design
// temperatures and the rule as it stands.
CString FreshUnitRefusal() {
  CString szText = TextOf(L"The outdoor temp exceeds the temp. Limit for fresh air unit.");
  if (!g_pProject) return szText;
  const CString szCondition = getOutdoorTempConditionForFreshUnit();
  const double dbSummer = g_pProject->m_dbSummerDry, dbWinter = g_pProject->m_dbWinterDry;
  const std::wregex clause(LR"(^\s*\(?\s*(odu_dry_[sw])\s*(<=|>=|<|>)\s*(-?[0-9]+(?:\.[0-9]+)?)\s*\)?\s*$)",
                           std::regex::icase);
  const std::wregex joint(LR"(\s+AND\s+|&&)", std::regex::icase);
  const std::wstring condition(szCondition.GetString());
  CString szDetails;
  bool bAllRead = true;
  for (std::wsregex_token_iterator it(condition.begin(), condition.end(), joint, -1), end; it != end; ++it) {
    const std::wstring part = *it;
    std::wsmatch m;
    if (!std::regex_match(part, m, clause)) {
      bAllRead = false;
      continue;
    }
    const bool bSummer = m[1].str().back() == L's' || m[1].str().back() == L'S';
    const double dbDesign = bSummer ? dbSummer : dbWinter;
    const double dbLimit = _wtof(m[3].str().c_str());
    const double dbCelsius = std::round(FahrenheitToCelsius(dbDesign) * 100) / 100;  // as the rule reads it
    const std::wstring op = m[2].str();
    const bool bKept = op == L"<=" ? dbCelsius <= dbLimit
                       : op == L">=" ? dbCelsius >= dbLimit
                       : op == L"<"  ? dbCelsius < dbLimit
                                     : dbCelsius > dbLimit;
    if (bKept) continue;
    const bool bUpper = op[0] == L'<';
    CString szLine;
    szLine.Format(TextOf(bUpper ? L"%s %s (limit: at most %s)" : L"%s %s (limit: at least %s)").GetString(),
                  TextOf(bSummer ? L"Summer outdoor DBT:" : L"Winter outdoor DBT:").GetString(),
                  ShownTemperature(dbDesign, false).GetString(), ShownTemperature(dbLimit, true).GetString());
    szDetails += L"\n" + szLine;
  }
  if (szDetails.IsEmpty() || !bAllRead) {
    szDetails.Empty();
    for (const bool bSummer : {true, false}) {
      szDetails += L"\n" + TextOf(bSummer ? L"Summer outdoor DBT:" : L"Winter outdoor DBT:") + L" " +
                   ShownTemperature(bSummer ? dbSummer : dbWinter, false);
    }
    if (!szCondition.IsEmpty()) szDetails += L"\n" + TextOf(L"Rule (\u00B0C):") + L" " + szCondition;
  }
  return szText + szDetails;
}

// The limit message of a permitted-limit check: measured value and limit in
// the display length unit, then the translated third key when there is one.
CString LimitMessage(const wchar_t* szWhat, double dbValue, const wchar_t* szLimitKey, double dbLimit,
                     const wchar_t* szTail) {
  const CString szUnit = GetLengthUnitText(0);
  CString szText;
  szText.Format(L"%s:%s%s\n%s:%s%s\n", TextOf(szWhat).GetString(), ShownLengthText(dbValue).GetString(),
                szUnit.GetString(), TextOf(szLimitKey).GetString(), ShownLengthText(dbLimit).GetString(),
                szUnit.GetString());
  if (szTail) szText += TextOf(szTail);
  return szText;
}

// The first outlet that must be filled and is empty, by the node's kind.
bool HasEmptyRequiredOutlet(CEquipmentMap* pNode) {
  auto isEmpty = [](CEquipmentMap* p) { return p && p->getType() == EQUIPMENT_NIL; };
  switch (pNode->getType()) {
    case EQUIPMENT_MP2: {
      auto* pJoint = static_cast<CMP2Map*>(pNode);
      return isEmpty(pJoint->LEFT_EQUIPMENT) || isEmpty(pJoint->RIGHT_EQUIPMENT);
    }
    case EQUIPMENT_MS: {
      auto* pMs = static_cast<CMSMap*>(pNode);
      const int nCount = pMs->GetCount();
      if (isEmpty(pMs->GetPort(1))) return true;
      for (int k = 2; k <= 5; k++)
        if (isEmpty(pMs->GetPort(k)) && nCount >= k) return true;
      return isEmpty(pMs->GetPort(6)) && nCount == 6;
    }
    case EQUIPMENT_MP4: {
      auto* pMp4 = static_cast<CMP4Map*>(pNode);
      if (isEmpty(pMp4->GetOutlet(1))) return true;
      for (int k = 2; k <= 3; k++)
        if (isEmpty(pMp4->GetOutlet(k)) && pMp4->Count >= k) return true;
      return isEmpty(pMp4->GetOutlet(4)) && pMp4->Count == 4;
    }
    default:
      return false;
  }
}

}  // namespace

void CPipingCalculation::ShowError(const CString& szText, int bWarning) { _TRS_AfxMessageBox(szText, bWarning); }

void CPipingCalculation::ClearCalculated() {
  if (m_pUnitSystem) m_pUnitSystem->m_bCalculated = 0;
  if (m_pCalcView) m_pCalcView->ShowUnitSystem();
}

int CPipingCalculation::Stopped() {
  // Whatever the entry point and the check, a system whose run stopped is
  // not calculated; the result window says so instead of showing the lines
  // of an earlier run as this one's.
  ClearCalculated();
  if (m_pCalcView) m_pCalcView->ShowFailedResult(m_szFailure, CStringArray());
  return 0;
}

int CPipingCalculation::Calculate(int bRecompute) { return RunCalculation(bRecompute, false); }

void CPipingCalculation::OnMenuCal() { RunCalculation(1, true); }

CString CPipingCalculation::ModelsNotInProductData(CUnitSystem* pSystem) {
  if (pSystem == nullptr) return CString();
  // The missing models in the order met, each with the units that carry it.
  std::vector<std::pair<CString, CString>> missing;
  auto add = [&](const CString& szModel, const CString& szUnit) {
    for (auto& [szKnown, szUnits] : missing)
      if (szKnown == szModel) {
        szUnits += L", " + szUnit;
        return;
      }
    missing.emplace_back(szModel, szUnit);
  };
  COutUnit* pOut = OutUnitRecordOf(pSystem);
  CEquipmentMap* pOutNode = pSystem->GetOutUnitMap();
  CString szOutName = pOutNode != nullptr ? NodeName(pOutNode) : CString();
  if (szOutName.IsEmpty()) szOutName = TranslateString(L"\"Outdoor Unit\"");
  if (pOut->m_nCustomSelectMode != 0) {
    // Each module of a customised combination is a row of the combination table.
    for (const CString& szModule : pOut->m_szUnitModelAr) {
      COutUnit module;
      module.TakeSeriesKeys(*pOut);
      module.m_szModel = szModule;
      if (!IsModelInProductData(&module, true)) add(szModule, szOutName);
    }
  } else if (!IsModelInProductData(pOut, true)) {
    add(pOut->m_szModel, szOutName);
  }
  std::map<std::wstring, bool> known;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_IN) continue;
    CUnit* pUnit = UnitRecordOf(pNode);
    if (pUnit == nullptr || pUnit->m_szModel.IsEmpty()) continue;
    auto it = known.find(pUnit->m_szModel.GetString());
    if (it == known.end()) it = known.emplace(pUnit->m_szModel.GetString(), IsModelInProductData(pUnit, false)).first;
    if (!it->second) add(pUnit->m_szModel, NodeName(pNode));
  }
  if (missing.empty()) return CString();
  CString szList;
  for (const auto& [szModel, szUnits] : missing)
    szList += (szList.IsEmpty() ? L"" : L", ") + szModel + L" (" + szUnits + L")";
  CString szText;
  szText.Format(TextOf(L"These models are not in the product database; choose them again: %s").GetString(),
                szList.GetString());
  return szText;
}

int CPipingCalculation::RunTreeChecks(bool bFromMenu) {
  // The rules asked per unit, each read once (with the whole run).
  const CProductTableRun tables;
  CUnitSystem* pSystem = m_pUnitSystem;
  COutUnit* pOut = OutUnitRecordOf(pSystem);
  // A check that fails stops the run (the check's number names it here).
  auto stop = [&](int /*nCheck*/, const CString& szText, int bWarning) {
    ShowError(szText, bWarning);
    NoteFailure(szText);
    return 0;
  };
  const int nStyle = pSystem->GetConnectPipeStyle();

  CString szMessage;
  if (!CheckThreePipeIduMaxCapacity(pSystem, szMessage)) return stop(1, szMessage, 0);
  if (pOut->m_szModel.IsEmpty()) return stop(2, TextOf(kNotFinished), 0);
  if (pSystem->GetEquipmentMapCount() < 2) return stop(3, TextOf(kNotFinished), 0);
  // Models the product data does not hold (a file made with another
  // database) have no figures to check or size with: named, all at once.
  const CString szMissing = ModelsNotInProductData(pSystem);
  if (!szMissing.IsEmpty()) return stop(3, szMissing, 0);
  // Checks 4 to 6, run again as 15 and 16.
  auto seriesChecks = [&](int nMp4Check, int nTwoPipeCheck, int nMsBoxCheck) {
    if (pSystem->IsHaveMP4() && !pOut->IsMP4Series())
      return stop(nMp4Check, TextOf(L"This series doesn't support MP4."), 0);
    if (pSystem->IsHaveMSBox() && nStyle == -1)
      return stop(nTwoPipeCheck, TextOf(L"This series doesn't support three pipe."), 0);
    if (!pSystem->IsHaveMSBox() && nStyle == 1)
      return stop(nMsBoxCheck, TextOf(L"This system must contain at least one MSBox."), 0);
    return 1;
  };
  if (!seriesChecks(4, 5, 6)) return 0;
  if (pSystem->IsHaveAhuEquipment() && !pOut->IsAllowLinkAhu())
    return stop(7, TranslateString(L"\"This series doesn't support AHU kit.\""), 0);
  if (!IsFitConnectFreshUnitCondition())
    return stop(8, FreshUnitRefusal(), 1);

  if (nStyle == 1) {
    for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
      CEquipmentMap *pBox = nullptr, *pOutlet = nullptr;
      if (pNode->getType() != EQUIPMENT_IN || IsHaveMSofParentEquipment(pNode, pBox, pOutlet)) continue;
      const CString szText = TextOf(L"This indoor unit must be connected to one MSBox.");
      pNode->SetError(1, szText);
      return stop(9, szText, 0);
    }
  }
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    if (pNode->getType() == EQUIPMENT_OUT || pNode->pipe.m_dbLength > 0) continue;
    if (pNode->getType() == EQUIPMENT_IN || pNode->getType() == EQUIPMENT_MP2) SelectRunSymbol(pNode);
    // The pipe is named by the number its label shows.
    return stop(10, PipeLengthMissingText(*pNode), 0);
  }
  if (bFromMenu || (m_pCalcView && m_pCalcView->IsEditorAndPipingPageVisible())) {
    for (CEquipmentMap* pNode : SystemNodes(pSystem, 0))
      if (pNode->getType() == EQUIPMENT_MP4 && static_cast<CMP4Map*>(pNode)->Count < 4) {
        ShowError(TextOf(L"The indoor units below the Four divergence box are less than foursets,theun-connected inlet "
                         L"pipe needs to be sealed up when installation."),
                  1);
        break;
      }
  }

  // Fresh-air units and indoor models fixed to some outdoor products.
  const bool bOutdoorTakesFresh =
      g_pProductCatalogue && g_pProductCatalogue->GetIndexContent(pOut).m_bAllowLinkFreshUnit;
  // Units of one model share the lookup of their fixed outdoor products.
  std::map<std::wstring, std::pair<bool, std::vector<CString>>> fixed;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_IN) continue;
    CUnit* pUnit = UnitRecordOf(pNode);
    if (pUnit && g_pProductCatalogue && g_pProductCatalogue->GetIndexContent(pUnit).m_bFreshAirUnit) {
      if (nStyle == 1 || !bOutdoorTakesFresh)
        return stop(12, TextOf(L"This outdoor unit cannot connect to fresh air units."), 0);
    }
    if (!pUnit) continue;
    auto it = fixed.find(pUnit->m_szModel.GetString());
    if (it == fixed.end()) {
      CStringArray arFound;
      const bool bRule = GetFixConnectOduProducts(pUnit->m_szModel, arFound);
      std::vector<CString> found(arFound.GetData(), arFound.GetData() + arFound.GetSize());
      it = fixed.emplace(pUnit->m_szModel.GetString(), std::make_pair(bRule, found)).first;
    }
    if (!it->second.first) continue;
    CStringArray arProducts;
    for (const CString& szProduct : it->second.second) arProducts.Add(szProduct);
    if (IsHaveString(pOut->m_szProductName, arProducts)) {
      pNode->SetError(0, CString());
      continue;
    }
    CString szText = TranslateString(L"\"The model only support:\"");
    for (INT_PTR i = 0; i < arProducts.GetSize(); i++) szText += L"\n" + arProducts[i];
    pNode->SetError(1, szText);
    return stop(12, szText, 0);
  }

  for (CEquipmentMap* pNode : SystemNodes(pSystem, 1)) {
    if (pNode->getType() == EQUIPMENT_OUT || !HasEmptyRequiredOutlet(pNode)) continue;
    // The box names the joint or box whose outlet is empty.
    const CString szName = NodeName(pNode);
    const CString szText = TextOf(L"Design contains empty IDU ports. Please complete the design before calculating.");
    return stop(13, szName.IsEmpty() ? szText : szName + L": " + szText, 0);
  }

  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    const int nType = pNode->getType();
    if (nType != EQUIPMENT_IN && nType != EQUIPMENT_AHUBOX && nType != EQUIPMENT_AHU && nType != EQUIPMENT_NIL) continue;
    if (!(std::fabs(GetUnit_OutHeightDifferent(pNode)) > GetGoOutUnitActiveLength(pNode))) continue;
    if (nType == EQUIPMENT_IN || nType == EQUIPMENT_AHU) SelectRunSymbol(pNode);
    return stop(14, TextOf(L"The pipe length less than height between IDU and ODU"), 0);
  }
  if (!seriesChecks(15, 16, 16)) return 0;

  const int nMax = pOut->CalMaxInUnitCount();
  // No row for the outdoor model: its limit is unknown, not -1.
  if (nMax < 0) {
    CString szText;
    if (pOut->m_nCustomSelectMode != 0) {
      // Modules (of a file, or chosen before the dialog refused such sets)
      // whose total no combination row has: the row gives the limit.
      int nTotalHP = 0;
      HasCombinationOfTotal(*pOut, pOut->m_szUnitModelAr, nTotalHP);
      CString szModules;
      for (const CString& szModule : pOut->m_szUnitModelAr) szModules += (szModules.IsEmpty() ? L"" : L"+") + szModule;
      szText.Format(TextOf(L"The outdoor modules %s make %d HP together, and the series has no combination of that "
                           L"total; choose the modules again.")
                        .GetString(),
                    szModules.GetString(), nTotalHP);
    } else {
      szText.Format(TextOf(L"These models are not in the product database; choose them again: %s").GetString(),
                    pOut->m_szModel.GetString());
    }
    return stop(17, szText, 0);
  }
  if (pSystem->GetInUnitCount(1) > nMax) {
    CString szText;
    szText.Format(L"%s%d\n", TextOf(L"Max.IDU quantity of ODU connected is:").GetString(), nMax);
    return stop(17, szText + TextOf(L"IDU quantity exceed the max.quantity of ODU connected"), 0);
  }
  CStringArray arMessages;
  if (pSystem->IsOverMaxRatio(arMessages)) {
    CString szText;
    for (INT_PTR i = 0; i < arMessages.GetSize(); i++) szText += (i ? L"\n" : L"") + arMessages[i];
    return stop(18, szText, 0);
  }
  return 1;
}

int CPipingCalculation::RunPermittedChecks(CPipePermittedPara& permitted, bool bFromMenu) {
  const CProductTableRun tables;
  CUnitSystem* pSystem = m_pUnitSystem;
  COutUnit* pOut = OutUnitRecordOf(pSystem);
  const CString szCapacity = pOut->GetCoolCapacity();
  auto stop = [&](int /*nCheck*/, const CString& szText, int bWarning) {
    ShowError(szText, bWarning);
    NoteFailure(szText);
    return 0;
  };

  double dbValue = GetAllPipeLength(1);
  double dbLimit = permitted.GetTotalLengthLimit(szCapacity);
  if (dbValue > dbLimit)
    return stop(21, LimitMessage(L"Total pipe length", dbValue, L"Limited length", dbLimit, L"Total pipe length exceed the limit"), 0);
  dbValue = GetOut_INMaxActualLength();
  dbLimit = permitted.GetFarthestActualLimit(szCapacity);
  if (dbValue > dbLimit)
    return stop(22, LimitMessage(L"Farthest pipe actual length", dbValue, L"Limited length", dbLimit,
                                 L"Farthest pipe length exceed limit"), 0);
  dbValue = GetOut_INMaxLength();
  dbLimit = permitted.GetFarthestEquivalentLimit(szCapacity);
  if (dbValue > dbLimit)
    return stop(23, LimitMessage(L"Farthest pipe equivalent length", dbValue, L"Limited length", dbLimit,
                                 L"Farthest pipe length exceed limit"), 0);
  dbValue = GetInMaxHeightDifferent();
  if (dbValue > permitted.m_dbDropInIn)
    return stop(24, LimitMessage(L"IDU drop height", dbValue, L"Max.drop height", permitted.m_dbDropInIn,
                                 L"IDU drop height exceed the limit"), 0);
  if (permitted.m_bPipeDNCheck == 0) {
    dbValue = GetFirstMP2ToMostFurthestInEquivalentLength();
    if (dbValue > permitted.m_dbEquivalentLengthFromFirstBranch)
      return stop(25, LimitMessage(L"Furthest equivalent from first branch to IDU", dbValue, L"Max.pipe length",
                                   permitted.m_dbEquivalentLengthFromFirstBranch, L"Pipe length exceed limit"), 0);
  }
  dbValue = std::fabs(GetOutMaxHeightDifferent_Up());
  if (dbValue > permitted.m_dbDropDown)
    return stop(26, LimitMessage(L"ODU lower than IDU", dbValue, L"Max.drop height", permitted.m_dbDropDown, nullptr), 0);
  dbValue = std::fabs(GetOutMaxHeightDifferent_Down());
  dbLimit = pSystem->IsHaveMP4() ? permitted.m_dbDropDown : permitted.m_dbDropUp;
  if (dbValue > dbLimit)
    return stop(27, LimitMessage(L"ODU higher than IDU", dbValue, L"Max.drop height", dbLimit, nullptr), 0);

  // Combination ratio window.
  const double r = pSystem->GetDrawRatio(1);
  const int bWarn = MaxConnectRatioLimitMode() == 1 ? 1 : 0;
  CString szRatio;
  szRatio.Format(L"%.1f%%\n", r * 100);
  if (pSystem->IsHaveAirUnit()) {
    if (r < 0.4499 || r > 1.0) {
      const CString szText = szRatio + TextOf(L"Combination ratio has to be between 50%-100%");
      ShowError(szText, 0);
      if (!bFromMenu) {
        NoteFailure(szText);
        return 0;
      }
    }
  } else {
    const bool bMini = pSystem->GetConnectPipeStyle() == 2;
    const double dbLow = bMini ? (bFromMenu ? 0.4499 : 0.44999) : 0.4999;
    if (r < dbLow || r > 1.3001) {
      if (bFromMenu) ClearCalculated();
      const CString szText = szRatio + TextOf(bMini ? L"Combination ratio has to be between 45%-130%"
                                                    : L"Combination ratio has to be between 50%-130%");
      ShowError(szText, bWarn);
      if (!bWarn) {
        NoteFailure(szText);
        return 0;
      }
    }
  }

  // Small systems: indoor units above the limit when more than two are connected.
  const int nMode = _8kWLimitModeInMiniSystem();
  const double dbMaxIdu = _8kWLimit_MaxIDUCapacity();
  if (pSystem->GetConnectPipeStyle() == 2 && nMode != -1 && __tstof(szCapacity) < _8kWLimit_MinODUCapacity() &&
      pSystem->GetInUnitCount(0) >= 2) {
    const CString szLoad = ConvertLoadFromKW(dbMaxIdu, TRUE);
    const CString szLabel = GetLoadUnitText(0);
    bool bMarked = false;
    for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
      if (pNode->getType() != EQUIPMENT_IN || !(CoolCapacityOf(pNode) > dbMaxIdu)) continue;
      CString szText;
      szText.Format(L"%s %s %s", TextOf(L"The indoor unit capacity can't exceed ").GetString(), szLoad.GetString(),
                    szLabel.GetString());
      pNode->SetError(1, szText);
      bMarked = true;
    }
    if (bMarked) {
      CString szText;
      szText.Format(L"%s %s %s",
                    TextOf(L"When the indoor units are connected more than 2, each indoor unit's capacity can't exceed ")
                        .GetString(),
                    szLoad.GetString(), szLabel.GetString());
      ShowError(szText, nMode != 0 ? 1 : 0);
      if (bFromMenu || nMode == 0) {
        NoteFailure(szText);
        return 0;
      }
    }
  }
  return 1;
}

void CPipingCalculation::BuildResultLines(CPipePermittedPara& permitted, double dbCharge, const CString& szFormula,
                                          CStringArray& arLines) {
  CUnitSystem* pSystem = m_pUnitSystem;
  COutUnit* pOut = OutUnitRecordOf(pSystem);
  const CString szCapacity = pOut->GetCoolCapacity();
  const CString szLength = GetLengthUnitText(0);
  const CString szWeight = GetWeightUnitText(0);
  CString szLine;

  szLine.Format(L"%s: %d/%d", TextOf(L"IDU quantity").GetString(), pSystem->GetInUnitCount(1), pOut->CalMaxInUnitCount());
  arLines.Add(szLine);
  szLine.Format(L"%s: %.2f%%", TextOf(L"Combination ratio").GetString(), pSystem->GetDrawRatio(1) * 100);
  arLines.Add(szLine);
  if (m_pCalcView) m_pCalcView->SetSystemManagerTexts(arLines[0], arLines[1]);

  szLine.Format(L"%s: %s%s \n%s", TextOf(L"Additional refrigerant charge").GetString(), FormatWeight(dbCharge).GetString(),
                szWeight.GetString(), szFormula.GetString());
  arLines.Add(szLine);
  szLine.Format(L"%s: %s%s", TextOf(L"Factory refrigerant charge").GetString(),
                FormatWeight(pOut->m_dbBasicRefriVolumn).GetString(), szWeight.GetString());
  arLines.Add(szLine);
  szLine.Format(L"%s: %s%s", TextOf(L"Total refrigerant charge").GetString(),
                FormatWeight(pOut->m_dbBasicRefriVolumn + dbCharge).GetString(), szWeight.GetString());
  arLines.Add(szLine);

  const auto length = ShownLengthText;
  auto lengthLine = [&](const wchar_t* szKey, double dbValue, double dbLimit) {
    CString szText;
    szText.Format(L"%s: %s%s / %s%s", TextOf(szKey).GetString(), length(dbValue).GetString(), szLength.GetString(),
                  length(dbLimit).GetString(), szLength.GetString());
    arLines.Add(szText);
  };
  lengthLine(L"Total pipe length", GetAllPipeLength(1), permitted.GetTotalLengthLimit(szCapacity));
  lengthLine(L"Furthest actual", GetOut_INMaxActualLength(), permitted.GetFarthestActualLimit(szCapacity));
  lengthLine(L"Furthest equivalent", GetOut_INMaxLength(), permitted.GetFarthestEquivalentLimit(szCapacity));
  const double dbFromFirst = GetFirstMP2ToMostFurthestInEquivalentLength();
  if (permitted.m_bPipeDNCheck == 1) {
    szLine.Format(L"%s: %s%s / %s(%s)%s", TextOf(L"Furthest equivalent from first branch to IDU").GetString(),
                  length(dbFromFirst).GetString(), szLength.GetString(), length(permitted.m_dbPipeDNCheckB1).GetString(),
                  length(permitted.m_dbPipeDNCheckB2).GetString(), szLength.GetString());
    arLines.Add(szLine);
  } else {
    lengthLine(L"Furthest equivalent from first branch to IDU", dbFromFirst, permitted.m_dbEquivalentLengthFromFirstBranch);
  }
  lengthLine(L"Drop height between IDU and IDU", GetInMaxHeightDifferent(), permitted.m_dbDropInIn);
  const double dbUp = GetOutMaxHeightDifferent_Up();
  const double dbDown = GetOutMaxHeightDifferent_Down();
  if (dbUp > 0) lengthLine(L"Drop height between IDU and ODU(Above ODU)", dbUp, permitted.m_dbDropDown);
  // The limit shown is the one the check below the outdoor unit applied.
  if (dbDown < 0)
    lengthLine(L"Drop height between IDU and ODU(Below ODU)", -dbDown,
               pSystem->IsHaveMP4() ? permitted.m_dbDropDown : permitted.m_dbDropUp);
  if (dbUp == 0 && dbDown == 0) lengthLine(L"Drop height between IDU and ODU", 0, permitted.m_dbDropUp);

  CalculateIDUToFirstBranchLength();
  if (pOut->IsWaterSeries())
    CalculateWSeriealActiveLoad();
  else
    CalculateActiveLoad();

  const CString szLoadLabel = GetLoadUnitText(0);
  szLine.Format(L"%s: %s %s", TextOf(L"Available Capacity Cooling").GetString(),
                ConvertLoadFromKW(pOut->m_szActualCapacityTH, TRUE).GetString(), szLoadLabel.GetString());
  arLines.Add(szLine);
  szLine.Format(L"%s: %s %s", TextOf(L"Available Capacity Heating").GetString(),
                ConvertLoadFromKW(pOut->m_szActualCapacityHC, TRUE).GetString(), szLoadLabel.GetString());
  arLines.Add(szLine);

  const bool bMetre = g_pProject && g_pProject->m_nUnit_Length == 1;
  const bool bThreePipeSeries = pSystem->m_szSeries.CompareNoCase(L"VRF_3") == 0;
  arLines.Add(TextOf(bMetre ? L"1 branch = 0.5m copper pipe." : L"1 branch = 1.6ft copper pipe."));
  if (bThreePipeSeries) arLines.Add(TextOf(bMetre ? L"1 MS = 1.0m copper pipe." : L"1 MS = 3.2ft copper pipe."));
}

int CPipingCalculation::RunCalculation(int bRecompute, bool bFromMenu) {
  if (!bFromMenu) {
    if (bRecompute == 0 && m_pUnitSystem && m_pUnitSystem->m_bCalculated == 0) bRecompute = 1;
    if (g_pProject) g_pProject->InitSystemName();
  } else if (g_pJsonConfig && g_pProject) {
    bool bSaveFirst = false;
    g_pJsonConfig->getValue("config", "is_enable_first_save_project", bSaveFirst);
    if (bSaveFirst) g_pProject->SaveProject();
  }
  if (g_pLanguage) g_pLanguage->m_Metric.Init();
  m_szFailure.Empty();
  if (!m_pUnitSystem) return 0;
  // The product tables this run reads, each read once; dropped with the run.
  CProductTableRun tables;
  // The new texts of this run's messages, written together at its end.
  CNewTextBatch texts;
  const int nNodes = m_pUnitSystem->GetEquipmentMapCount();
  // A system without units stops without a message; those who ask why (the
  // piping page's check) are told.
  if ((!bFromMenu && nNodes < 2) || (bFromMenu && nNodes == 0)) {
    NoteFailure(TextOf(kNotFinished));
    return Stopped();
  }
  m_pUnitSystem->SetErrorNULL();
  DrawAllEquipmentMapNo();

  if (!RunTreeChecks(bFromMenu)) return Stopped();
  const CString szPermitted = PermittedRuleName();
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_MS) continue;
    CString szMessage;
    if (!CalculateNewPipeMSGroupCount(pNode, szMessage)) {
      ShowError(szMessage, 0);
      NoteFailure(szMessage);
      return Stopped();
    }
  }
  if (m_pUnitSystem->GetConnectPipeStyle() == 1 && (!IsRightMSModelOfNewThreePipe() || !CalculateNewPipePermitted()))
    return Stopped();
  CPipePermittedPara permitted(szPermitted);
  if (!RunPermittedChecks(permitted, bFromMenu)) return Stopped();

  int nSized = 1;
  if (bFromMenu || bRecompute) nSized = CalculatePipeEtcSize();
  // Every way the sizing fails says so; should one not, the run still does.
  if (nSized == 0 && m_szFailure.IsEmpty()) Fail(TextOf(L"The pipes could not be sized."));
  if (m_pUnitSystem->getLargeIndoorUnitAndAHUKitQuantity() > 8)
    ShowError(TranslateString(L"\"There are more than 8 large-capacity indoor units, please contact the supplier to "
                              L"confirm the feasibility of this system.\""),
              0);

  CString szFormula;
  const double dbCharge = CalculateFillerLoad(szFormula);
  szFormula.Remove(L'\x00D8');

  if (m_pCalcView) m_pCalcView->ShowSystemManager(false);
  CStringArray arLines;
  BuildResultLines(permitted, dbCharge, szFormula, arLines);
  m_pUnitSystem->m_CalResultAr.RemoveAll();
  m_pUnitSystem->m_CalResultAr.Append(arLines);
  if (nSized == 0) SetAllPipeEmpty();
  bool bPictures = false;
  if (m_pCalcView) {
    m_pCalcView->DrawAllEquipmentMap();
    // The pictures are what the results, the report and the print show of
    // the system: a picture that cannot be written fails the run, naming the
    // system, the file and why.
    const CString szImage =
        m_pCalcView->ExportDiagramImages(ResultPicturePath(*m_pUnitSystem, RESULT_PIPING, L".emf"), bFromMenu,
                                         ResultPicturesBeforeWriting(*m_pUnitSystem, RESULT_PIPING));
    bPictures = szImage.IsEmpty();
    if (!szImage.IsEmpty()) {
      const CString szText = m_pUnitSystem->GetSystemName() + L": " + szImage;
      if (m_bPictureFailureToCaller)
        NoteFailure(szText);
      else
        Fail(szText);
    }
  }
  // A step that failed after the checks (the sizing, the available
  // capacities, the pictures) leaves the lines written, but not as a good
  // run's.
  const bool bFailed = nSized == 0 || !m_szFailure.IsEmpty();
  // The lines and pictures of a good run may be shown while the system stays
  // in the state they were made from; any other run's may not.
  if (!bFailed && bPictures)
    NoteResultMade(*m_pUnitSystem, RESULT_PIPING, m_pCalcView->PictureLabelMode(bFromMenu));
  else
    ForgetResultMade(*m_pUnitSystem, RESULT_PIPING);
  if (m_pCalcView) {
    if (!bFromMenu) m_pCalcView->ShowSystemManager(true);
    if (bFailed)
      m_pCalcView->ShowFailedResult(m_szFailure, arLines);
    else
      m_pCalcView->ShowResult(arLines);
  }
  if (!bFromMenu) {
    if (bFailed) ClearCalculated();
    return bFailed ? 0 : nSized;
  }

  // The flag says whether the sizes belong to the tree: a failed run emptied
  // them or left them unsure, so the system does not count as calculated.
  if (m_pCalcView) m_pCalcView->Repaint();
  m_pUnitSystem->m_bCalculated = bFailed ? 0 : 1;
  if (m_pCalcView) {
    m_pCalcView->ShowSystemManager(true);
    m_pCalcView->ShowUnitSystem();
    m_pCalcView->RefreshButtonStatus();
  }
  return bFailed ? 0 : 1;
}
