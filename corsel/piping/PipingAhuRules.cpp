// AHU-kit rules after the pipe sizing (kit models, kit and AHU-joint pipes,
// kit lengths, AHU air volumes), the upstream pipe-size check and the
// nearest-branch length limit.
#include <algorithm>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AhuRules.h"
#include "AhuWalks.h"
#include "FileTools.h"
#include "MP2Map.h"
#include "Metric.h"
#include "PipeCalRule.h"
#include "PipePermittedPara.h"
#include "PipingCalculation.h"
#include "PipingNodes.h"
#include "Project.h"
#include "TreeWalk.h"
#include "Units.h"

namespace {

// Adds the double quotes that a key carries when it is passed to TranslateString; the literals
// handed to it directly further down have the quotes written in.
CString TranslatedKey(const wchar_t* szKey) { return TranslateString(CString(L"\"") + szKey + L"\""); }

// A kit's model and capacity range as the choice of its AHU found them.
struct KitChoice {
  // Borrowed pointer: the record owns no kit and is usable only while that kit exists.
  CAHUBoxMap* pKit;
  CString szModel;
  double dbCapacity, dbMin, dbMax;
};

// Copies the values instead of keeping references, so the choice that follows may overwrite the
// kits. Entries that are not a CAHUBoxMap, null ones included, are left out.
std::vector<KitChoice> KitChoices(CAhuBoxArray& arKits) {
  std::vector<KitChoice> choices;
  for (CEquipmentMap* pNode : arKits)
    if (auto* pKit = dynamic_cast<CAHUBoxMap*>(pNode))
      choices.push_back({pKit, pKit->Model, pKit->GetCapacity(), pKit->GetCapacityMin(), pKit->GetCapacityMax()});
  return choices;
}

// Writes back the model and the capacities alone; error marks and pipe sizes stay as they are. The
// records must have been taken before the choice ran, or the tried models would be what comes
// back.
void RestoreKitChoices(const std::vector<KitChoice>& choices) {
  for (const KitChoice& c : choices) {
    c.pKit->Model = c.szModel;
    c.pKit->SetCapacity(c.dbCapacity);
    c.pKit->SetCapacityMin(c.dbMin);
    c.pKit->SetCapacityMax(c.dbMax);
  }
}

// The capacities an AHU's kits can serve together (kW): with the person's
// models the sum of their ranges; when the program chooses, every kit may take
// any model of the AHU type, from the smallest minimum to the largest maximum.
struct KitRange {
  // Both bounds stay 0 when nothing contributed a range; the caller tests dbHigh > 0 to tell that
  // case from a real range.
  double dbLow = 0, dbHigh = 0;
};

// Example for the program's choice: two kits and two models of 2 to 5 kW and 4 to 10 kW give 2 to
// 10 kW for one kit, so 4 to 20 kW together. With the person's models the kits add their own
// ranges to the two bounds, and no multiplication follows.
KitRange KitsRange(CAhuBoxArray& arKits, int nAhuType, bool bManual) {
  KitRange range;
  if (bManual) {
    for (CEquipmentMap* pNode : arKits)
      if (auto* pKit = dynamic_cast<CAHUBoxMap*>(pNode)) pKit->AddCapacityRange(range.dbLow, range.dbHigh);
    return range;
  }
  int nKits = 0;
  for (CEquipmentMap* pNode : arKits)
    if (dynamic_cast<CAHUBoxMap*>(pNode) != nullptr) nKits++;
  CStringArray arModels;
  GetAhuModelsOfType(arModels, nAhuType);
  // The first model with a row seeds both bounds. Starting the minimum from the initial 0 would
  // leave it at 0 whatever the models say.
  bool bFirst = true;
  for (const CString& szModel : arModels) {
    CString szIn, szOut;
    double dbCapacity = 0, dbMin = 0, dbMax = 0;
    // A model without a row for this AHU type is skipped and does not use up bFirst. If no model
    // has a row, the range stays 0 to 0.
    if (!GetAhuCalRule(szModel, szIn, szOut, dbCapacity, dbMin, dbMax, nAhuType)) continue;
    range.dbLow = bFirst ? dbMin : std::min(range.dbLow, dbMin);
    range.dbHigh = bFirst ? dbMax : std::max(range.dbHigh, dbMax);
    bFirst = false;
  }
  range.dbLow *= nKits;
  range.dbHigh *= nKits;
  return range;
}

// A kit's pipe run as its mark names it: metres with two decimals as the
// rule's limits are written ("20.01m"), in feet to the tenth ("65.7 ft").
CString KitRunText(double dbMetre) {
  // Tests the unit text rather than a project setting, so the number and its unit cannot disagree.
  // In metres the two decimals matter: 20.01 shown with one decimal would read 20.0 and look as if
  // it kept a limit of 20.
  CString szText;
  if (GetLengthUnitText(2) != L"ft") {
    szText.Format(L"%.2fm", dbMetre);
    return szText;
  }
  return ShownLengthText(dbMetre) + GetLengthUnitText(0);
}

CString LoadText(double dbKW) {
  return ConvertLoadFromKW(dbKW, TRUE) + L" " + GetLoadUnitText(0).Trim();
}

}  // namespace

// Runs in three passes: choose or check the kits of each AHU, size the kit pipes from the kit
// models, then size the AHU joints. The kit models must be settled first because the second pass
// looks its rows up by model. An AHU that cannot be served ends the run with 0 at once; a kit or
// joint without a row also gives 0, but the pass goes on so that the other nodes are still sized.
int CPipingCalculation::CalAhuPipeAndModel(CUnitSystem* pSystem) {
  if (!pSystem) return 0;
  if (!pSystem->IsHaveAhuEquipment()) return 1;
  // Must come before nAhuType is read two lines down, since the row lookups below use that copy.
  if (pSystem->IsHaveAhuMp2()) pSystem->setAhuType(2);
  int nResult = 1;
  const int nAhuType = pSystem->getAhuType();

  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_AHU) continue;
    // The kits serve the AHU as a group, so the fit is judged on the whole array against the AHU's
    // load and not kit by kit.
    CAhuBoxArray arKits;
    GetAllAhuBoxOfLinkAhu(pNode, arKits);
    const double dbLoad = pNode->GetLoad();
    // The kits as they were: a choice that finds no fit leaves them so, not
    // with the last models it tried.
    const std::vector<KitChoice> before = KitChoices(arKits);
    // With the manual setting the person's models are checked by IsFit; otherwise
    // CalculateAhuBoxModel chooses models for the AHU type.
    const int bFit = g_pProject && g_pProject->m_bManualCalAhu ? IsFit(arKits, dbLoad)
                                                               : CalculateAhuBoxModel(arKits, dbLoad, nAhuType);
    if (!bFit) {
      // Has to precede KitsRange, which in manual mode asks the kits themselves for their ranges.
      RestoreKitChoices(before);
      // The AHU's capacity and the range its kits can serve, so that the
      // person sees which of the two to change.
      const KitRange range = KitsRange(arKits, nAhuType, g_pProject && g_pProject->m_bManualCalAhu);
      CString szText;
      if (range.dbHigh > 0)
        szText.Format(TextOf(L"The AHU capacity %s lies outside the range its AHU kits can serve, %s to %s.")
                          .GetString(),
                      LoadText(dbLoad).GetString(), LoadText(range.dbLow).GetString(),
                      LoadText(range.dbHigh).GetString());
      else
        szText.Format(TextOf(L"The AHU capacity %s cannot be served: the product data has no AHU kit for this AHU "
                             L"type.")
                          .GetString(),
                      LoadText(dbLoad).GetString());
      pNode->SetError(1, szText);
      FailAt(pNode, szText);
      // AHUs later in the walk stay unchecked, and no kit or joint pipe has been sized yet.
      return 0;
    }
    // Clears the mark an earlier run may have left, so an AHU whose load now fits does not keep
    // showing the old text.
    pNode->SetError(0, CString());
  }

  CPipeCalRule& rule = OutUnitRecordOf(pSystem)->m_PipeCalRule;
  CEquipmentMap* pKitWithoutRule = nullptr;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_AHUBOX) continue;
    auto* pKit = static_cast<CAHUBoxMap*>(pNode);
    CString szIn, szOut;
    double dbCapacity = 0, dbMin = 0, dbMax = 0;
    // The row gives two liquid sizes: szIn for the pipe arriving at the kit and szOut for the one
    // leaving it.
    if (GetAhuCalRule(pKit->Model, szIn, szOut, dbCapacity, dbMin, dbMax, nAhuType)) {
      // A size the person set is kept. The incoming and the outgoing pipe have separate flags, so
      // one can be custom while the other follows the row.
      if (!pKit->OutPipe.m_bCustomPipeDN) {
        pKit->OutPipe.m_szLiquitPipe = szOut;
        pKit->OutPipe.m_szGasPipe.Empty();
      }
      if (!pKit->pipe.m_bCustomPipeDN) {
        pKit->pipe.m_szLiquitPipe = szIn;
        pKit->pipe.m_szGasPipe.Empty();
      }
      pKit->SetCapacity(dbCapacity);
      pKit->SetCapacityMin(dbMin);
      pKit->SetCapacityMax(dbMax);
    } else {
      nResult = 0;
      // Remembers the first such kit for a single message after the loop; showing one inside the
      // loop would open a box per kit.
      if (!pKitWithoutRule) pKitWithoutRule = pKit;
    }
    // The first AHU equipment of a branch still carries a gas size, so the gas text emptied above
    // is filled again here; for other kits it stays empty.
    if (IsFirstAhuEquipment(pKit)) {
      CString szL, szG, szG1, szPart;
      rule.GetPipeDiameter2(szL, szG, szG1, szPart, PIPE_STYLE_MP2, pKit->GetLoad(), pKit->pipe.m_dbLength);
      CString szGas = szG;
      if (pKit->m_pParent && pKit->m_pParent->getType() == EQUIPMENT_OUT) {
        COutUnit* pOut = OutUnitRecordOf(pSystem);
        CString szOL, szOG, szOG1, szOPart;
        rule.GetPipeDiameter2(szOL, szOG, szOG1, szOPart, PIPE_STYLE_OUT, GetHorsePower(pOut->GetCapacityCoolText()),
                              GetAllPipeLength(1));
        // Directly below the outdoor unit the larger of the two gas sizes wins: if the values are
        // 15.9 for the kit's own load and 19.1 for the outdoor unit, 19.1 is taken. On a tie the
        // kit's own size stays.
        if (GetDNValue(szOG) > GetDNValue(szGas)) szGas = szOG;
      }
      pKit->pipe.m_szGasPipe = szGas;
    }
  }

  // The kit the AHU rules have no row for cannot have its pipes sized.
  if (pKitWithoutRule) {
    CString szText;
    szText.Format(L"%s %s", TextOf(L"The AHU kit model has no rule for this AHU type:").GetString(),
                  static_cast<CAHUBoxMap*>(pKitWithoutRule)->Model.GetString());
    FailAt(pKitWithoutRule, szText.Trim());
  }

  const CString szNoJoint = TranslatedKey(L"The liquid branch model can't be found.");
  CEquipmentMap* pJointWithoutModel = nullptr;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    const int nType = pNode->getType();
    const bool bAhuJoint = nType == EQUIPMENT_AHUMP2;
    // Lets through the AHU joints, and of the ordinary joints those that IsAhuOnlyBranch accepts;
    // other nodes keep what the pipe sizing gave them.
    if (!bAhuJoint && !(nType == EQUIPMENT_MP2 && IsAhuOnlyBranch(pNode))) continue;
    // A reference into whichever class the node has, so that the assignments below change the
    // node's own Model.
    CString& szModel = bAhuJoint ? static_cast<CAHUMP2Map*>(pNode)->Model : static_cast<CMP2Map*>(pNode)->Model;
    CString szJoint, szLiquid;
    if (GetAhuBranchJointModel(pNode->GetLoad(), szJoint, szLiquid)) {
      if (!pNode->pipe.m_bCustomPipeDN) {
        pNode->pipe.m_szLiquitPipe = szLiquid;
        // Behind an ordinary joint with nothing but AHUs the liquid pipe remains; the gas size is
        // kept where the joint is the first AHU equipment. The gas texts of an AHU joint are not
        // touched here.
        if (!bAhuJoint && !IsFirstAhuEquipment(pNode)) pNode->pipe.m_szGasPipe.Empty();
        if (!bAhuJoint) pNode->pipe.m_szGasPipe1.Empty();
      }
      // The custom flag also protects the model of an AHU joint, whereas an ordinary joint takes
      // the model of the table even when its pipe size is custom.
      if (bAhuJoint && !pNode->pipe.m_bCustomPipeDN) szModel = szJoint;
      if (!bAhuJoint) szModel = szJoint;
      pNode->SetError(0, CString());
    } else {
      // Emptied so that a model from an earlier load does not stay on a joint that no longer has
      // one.
      szModel.Empty();
      pNode->SetError(1, szNoJoint);
      nResult = 0;
      if (!pJointWithoutModel) pJointWithoutModel = pNode;
    }
  }
  if (pJointWithoutModel) FailAt(pJointWithoutModel, szNoJoint);
  return nResult;
}

// Judges by the AHU type of the calculation's own system, with type 1 standing in when there is no
// system.
int CPipingCalculation::IsFitAhuBoxModelType(const CString& szModel) {
  CStringArray arModels;
  GetAhuModelsOfType(arModels, m_pUnitSystem ? m_pUnitSystem->getAhuType() : 1);
  return IsHaveString(szModel, arModels) ? 1 : 0;
}

// Works in two stages. The first goes through all kits and tests that a model is chosen and that
// the run to the AHU keeps the limit; CAhuPipeLengthRule measures the runs to the first and last
// equipment only when no kit failed there. A system without AHU equipment passes at once.
int CPipingCalculation::CalAhuPipeLengthLimitByRule(CUnitSystem* pSystem) {
  if (!pSystem) return 0;
  if (!pSystem->IsHaveAhuEquipment()) return 1;
  double dbLimit = 0.0;
  if (!GetAhuBoxToInUnitMaxLength(dbLimit)) {
    Fail(TextOf(L"The length rule of the AHU kits cannot be read."));
    return 0;
  }
  int bOk = 1;
  // Every faulty kit is marked; the box names the first.
  CEquipmentMap* pFirstFault = nullptr;
  CString szFirstFault;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_AHUBOX) continue;
    auto* pKit = static_cast<CAHUBoxMap*>(pNode);
    bool bMarked = false;
    if (pKit->Model.IsEmpty() || !IsFitAhuBoxModelType(pKit->Model)) {
      CString szText;
      szText.Format(L"%s", TranslatedKey(L"You have not choose any AHU box model.").GetString());
      pKit->SetError(1, szText);
      bOk = 0;
      bMarked = true;
      if (!pFirstFault) pFirstFault = pKit, szFirstFault = szText;
    } else {
      pKit->SetError(0, CString());
    }
    // A kit can fail both tests. Its mark then shows the length text, which is set last, while the
    // message box keeps the text of the first fault found.
    if (GetLengthAhuBoxToAhu(pKit) > dbLimit) {
      CString szText;
      szText.Format(L"%s %s%s.", TranslatedKey(L"The length of AhuBox to AHU is more than").GetString(),
                    ShownLengthText(dbLimit).GetString(), GetLengthUnitText(0).GetString());
      pKit->SetError(1, szText);
      bOk = 0;
      if (!pFirstFault) pFirstFault = pKit, szFirstFault = szText;
    } else if (!bMarked) {
      pKit->SetError(0, CString());
    }
  }
  if (!bOk) {
    FailAt(pFirstFault, szFirstFault);
    return 0;
  }
  CAhuPipeLengthRule lengths(m_pUnitSystem);
  if (lengths.Check()) return 1;
  // Check can answer false without naming a kit, namely when the limit could not be read; the
  // general message serves that case.
  if (lengths.m_pFailedKit)
    FailAt(lengths.m_pFailedKit, lengths.m_szFailure);
  else
    Fail(TextOf(L"The length rule of the AHU kits cannot be read."));
  return 0;
}

// Gives the bare answer without a message box, though Check still marks the kit that fails.
bool CPipingCalculation::CheckAhuPipeLengthRule(CUnitSystem* pSystem) { return CAhuPipeLengthRule(pSystem).Check(); }

// Stops at the first kit that breaks a limit and leaves it in m_pFailedKit with its text in
// m_szFailure. Both are reset at the start, so a caller reads them after the call and before the
// next one.
bool CAhuPipeLengthRule::Check() {
  if (!m_pUnitSystem) return true;
  m_pFailedKit = nullptr;
  m_szFailure.Empty();
  double dbFirst = 10.0;
  if (!GetAhuBoxToFirstMp2MaxLength(dbFirst)) return false;
  double dbSingle = 20.0;
  GetAhuBoxToFirstMp2MaxLengthNoParallel(dbSingle);
  COutUnitMap* pOdu = m_pUnitSystem->getOutUnitMap();
  if (!pOdu || !pOdu->NEXTEQUIPMENT) return true;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_AHU) continue;
    CAhuBoxArray arKits;
    GetAllAhuBoxOfLinkAhu(pNode, arKits);
    for (INT_PTR i = 0; i < arKits.GetSize(); i++) {
      CEquipmentMap* pKit = arKits[i];
      // A kit connected straight to the outdoor unit has no branch joint before it to measure
      // from, so none of the three limits applies.
      if (!pKit || (pKit->m_pParent && pKit->m_pParent->getType() == EQUIPMENT_OUT)) continue;
      CString szText;
      // The first equipment of its branch is held to dbSingle on its own pipe alone and skips the
      // two path tests below. With a limit of 20, a pipe of 20.00 m passes and one of 20.01 m is
      // refused.
      if (IsFirstAhuEquipment(pKit)) {
        if (pKit->pipe.m_dbLength > dbSingle) {
          szText.Format(L"[%s]\n%s", KitRunText(pKit->pipe.m_dbLength).GetString(),
                        LimitInProjectUnit(TranslateString(L"\"The pipe length can't exceed 20m.\""), 20).GetString());
          pKit->SetError(1, szText);
          m_pFailedKit = pKit;
          m_szFailure = szText;
          return false;
        }
        continue;
      }
      CEquipmentMap* pFirst = FindFirstEquipmentOfAhuSystem(pKit);
      if (!pFirst) continue;
      // With the kit as first argument GetPathLength climbs: it adds the kit's pipe and the pipes
      // of the nodes in between, but not the pipe that arrives at pFirst.
      const double d = GetPathLength(pKit, pFirst);
      if (d > dbFirst) {
        szText.Format(L"[%s]\n%s", KitRunText(d).GetString(),
                      LimitInProjectUnit(TranslateString(L"\"The pipe length to first equipment can't exceed 10m.\""), 10)
                          .GetString());
        pKit->SetError(1, szText);
        m_pFailedKit = pKit;
        m_szFailure = szText;
        return false;
      }
      CAHUMap* pAhu = FindLastAhu(pKit);
      if (!pAhu) continue;
      const double e = GetPathLength(pAhu->m_pParent, pKit);
      if (e > dbFirst) {
        szText.Format(L"[%s]%s", KitRunText(e).GetString(),
                      LimitInProjectUnit(TranslateString(L"\"The pipe length to last equipment can't exceed 10m.\""), 10)
                          .GetString());
        pKit->SetError(1, szText);
        m_pFailedKit = pKit;
        m_szFailure = szText;
        return false;
      }
    }
  }
  return true;
}

// The type of pA picks the direction. From a kit it climbs parents towards pB: a kit pipe of 3 m
// and one joint pipe of 2 m in between give 5 m. Otherwise pB must be a kit, and the walk goes
// down from its outlet towards pA; if it is not, the answer is 0. In the climb, a pB that is never
// met means the sum runs up to the top of the tree.
double CAhuPipeLengthRule::GetPathLength(CEquipmentMap* pA, CEquipmentMap* pB) {
  if (!pA) return 0;
  // Bounds both walks, so links that form a ring end the loop instead of hanging the program.
  const int nLimit = TreeWalkLimit(m_pUnitSystem);
  double dbSum = 0;
  if (pA->getType() == EQUIPMENT_AHUBOX) {
    dbSum = pA->pipe.m_dbLength;
    CEquipmentMap* pUp = pA->m_pParent;
    for (int nSteps = nLimit; pUp && pUp != pB && nSteps > 0; nSteps--) {
      dbSum += pUp->pipe.m_dbLength;
      pUp = pUp->m_pParent;
    }
    return dbSum;
  }
  if (!pB || pB->getType() != EQUIPMENT_AHUBOX) return 0;
  dbSum = static_cast<CAHUBoxMap*>(pB)->OutPipe.m_dbLength;
  CEquipmentMap* pDown = static_cast<CAHUBoxMap*>(pB)->NEXTEQUIPMENT;
  for (int nSteps = nLimit; pDown && pDown != pA && nSteps > 0; nSteps--) {
    if (pDown->getType() == EQUIPMENT_AHUBOX) {
      // A kit on the way counts twice, with the pipe into it and the pipe out of it: an outlet of
      // 1 m, then a kit with 2 m in and 1 m out, gives 4 m.
      dbSum += pDown->pipe.m_dbLength + static_cast<CAHUBoxMap*>(pDown)->OutPipe.m_dbLength;
      pDown = static_cast<CAHUBoxMap*>(pDown)->NEXTEQUIPMENT;
    } else if (pDown->getType() == EQUIPMENT_AHUMP2) {
      dbSum += pDown->pipe.m_dbLength;
      pDown = static_cast<CAHUMP2Map*>(pDown)->NEXTEQUIPMENT;
    } else {
      // Neither a kit nor an AHU joint: there is no next equipment to follow, so the sum so far is
      // the answer.
      break;
    }
  }
  return dbSum;
}

int CPipingCalculation::CalAhuIndoorUnitAirVolume(CUnitSystem* pSystem) {
  if (!pSystem) return 0;
  if (!pSystem->IsHaveAhuEquipment()) return 1;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_AHU) continue;
    CUnit* pUnit = UnitRecordOf(pNode);
    if (!pUnit) continue;
    double dbVolume = 0.0;
    // The cast cuts the decimals, so 1234.9 becomes 1234. A load without an air volume writes 0
    // rather than keeping the previous figure.
    pUnit->SetAirFlow(GetAhuAirVolume(pNode->GetLoad(), dbVolume) ? static_cast<int>(dbVolume) : 0, -1);
  }
  return 1;
}

// Compares the kits of an AHU with its first kit, without a tolerance: runs of 5, 5 and 6 m
// differ, and all three kits are marked. The walk then goes on to the next joint, so several AHUs
// can be marked in one call. No message is shown here.
int CPipingCalculation::AhuKitToFirstMP2LegthMustSame() {
  int nAnswer = 1;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_MP2) continue;
    CAHUMap* pAhu = FindLastAhu(pNode);
    if (!pAhu || !IsFirstMP2OfLitterAhuSystem(pNode)) continue;
    CAhuBoxArray arKits;
    GetAllAhuBoxOfLinkAhu(pAhu, arKits);
    if (arKits.GetSize() == 0) continue;
    const double dbFirst = GetAhuPipeLengthUpTo(arKits[0], pNode);
    bool bDiffers = false;
    for (INT_PTR i = 1; i < arKits.GetSize(); i++) bDiffers = bDiffers || GetAhuPipeLengthUpTo(arKits[i], pNode) != dbFirst;
    if (!bDiffers) continue;
    CString szText;
    szText.Format(L"%s", TranslatedKey(L"The length from the branch joint to the AHU kits must be equal.").GetString());
    for (INT_PTR i = 0; i < arKits.GetSize(); i++) arKits[i]->SetError(1, szText);
    nAnswer = 0;
  }
  return nAnswer;
}

// Answers 1 at the first AHU whose load is zero or negative; without a system the answer is 0.
int CPipingCalculation::IsExistAhuCapacityEqualZero() {
  if (!m_pUnitSystem) return 0;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0))
    if (pNode->getType() == EQUIPMENT_AHU && pNode->GetLoad() <= 0) return 1;
  return 0;
}

// The climb from one indoor unit only ever raises sizes, so the order in which the units are taken
// does not change the resulting values.
void CPipingCalculation::checkSystemPipeDN() {
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0))
    if (pNode->getType() == EQUIPMENT_IN) checkPipeDN(pNode);
}

void CPipingCalculation::checkPipeDN(CEquipmentMap* pNode) {
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); nSteps > 0; nSteps--) {
    if (!pNode || pNode->getType() == EQUIPMENT_OUT || !pNode->m_pParent) return;
    PIPE& parent = pNode->m_pParent->pipe;
    const PIPE& pipe = pNode->pipe;
    // The same rule for the three pipe texts. An empty text on either side means that pipe is not
    // there, so nothing is compared and no empty size gets filled.
    for (auto member : {&PIPE::m_szGasPipe, &PIPE::m_szLiquitPipe, &PIPE::m_szGasPipe1}) {
      CString& szParent = parent.*member;
      const CString& szOwn = pipe.*member;
      if (!szParent.IsEmpty() && !szOwn.IsEmpty() && GetDNValue(szParent) < GetDNValue(szOwn)) szParent = szOwn;
    }
    pNode = pNode->m_pParent;
  }
}

// Finds the first indoor unit too far from its joint, marks it and hands the text back without
// showing it. A system with no outdoor record, or a limit of 0 or less, passes.
bool CPipingCalculation::isFitIduToNearBranchMaxLength(CString& szMessage) {
  CEquipmentMap* pFirstNode = m_pUnitSystem ? m_pUnitSystem->GetEquipmentMap(0) : nullptr;
  COutUnit* pOut = pFirstNode && pFirstNode->getType() == EQUIPMENT_OUT ? static_cast<COutUnitMap*>(pFirstNode)->GetOutUnit()
                                                                        : OutUnitRecordOf(m_pUnitSystem);
  if (!pOut) return true;
  CPipePermittedPara permitted(pOut->GetPermittedCalRule());
  const double dbLimit = permitted.m_dbIdu2NearBranchMaxLength;
  if (dbLimit <= 0) return true;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    // Only units directly below an ordinary joint are measured, as their own pipe is then the
    // whole way to the nearest branch.
    if (pNode->getType() != EQUIPMENT_IN || !pNode->m_pParent || pNode->m_pParent->getType() != EQUIPMENT_MP2) continue;
    // A length equal to the limit passes.
    if (!(pNode->GetLength() > dbLimit)) continue;
    CString szText;
    szText.Format(L"%s %.2f%s",
                  TranslatedKey(L"Error: In this case, the length from indoor unit to the nearest branch joint should be "
                                L"less than ")
                      .GetString(),
                  ConvertLengthFromMetre(dbLimit), GetLengthUnitText(0).GetString());
    pNode->SetError(1, szText);
    szMessage = NodeName(pNode) + L": " + szText;
    return false;
  }
  return true;
}
