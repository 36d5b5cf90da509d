/*
 * Holds the failure reporting that the piping checks share, several checks on a whole system, and
 * corrections of pipe sizes along the tree. FailAt puts the node's name before a reason and gives
 * it to Fail, which shows it and passes it to NoteFailure, so m_szFailure keeps the first failure.
 * The checks go through the system's node list; the corrections follow parent or outlet links and
 * write sizes straight into the nodes. Sizes are texts, so they are compared through GetDNValue
 * and moved up or down through StepPipeSize.
 */
#include "PipingCalculation.h"

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "AhuWalks.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "KTExpressCalc.h"
#include "Language.h"
#include "NodeTexts.h"
#include "MP2Map.h"
#include "Metric.h"
#include "PipingNodes.h"
#include "ProductCatalogue.h"
#include "ProductRules.h"
#include "Project.h"
#include "TreeWalk.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

// The gas and liquid size of a node's incoming pipe; an absent node counts as
// empty sizes, whose value is 0.
double GasValue(const CEquipmentMap* pNode) { return pNode ? GetDNValue(pNode->pipe.m_szGasPipe) : 0; }
double LiquidValue(const CEquipmentMap* pNode) { return pNode ? GetDNValue(pNode->pipe.m_szLiquitPipe) : 0; }

// The pipe number of the first pipe shorter than 0.5 m among the node's own
// pipes, or -1 when all are long enough.
int ShortPipeNo(CEquipmentMap* pNode) {
  // Exactly 0.5 m counts as long enough.
  auto isShort = [](const PIPE& pipe) { return pipe.m_dbLength < 0.5; };
  switch (pNode->getType()) {
    case EQUIPMENT_MP4:
    case EQUIPMENT_MS:
    case EQUIPMENT_AHUMP2:
      return isShort(pNode->pipe) ? pNode->pipe.m_nNo : -1;
    case EQUIPMENT_AHUBOX: {
      if (isShort(pNode->pipe)) return pNode->pipe.m_nNo;
      const PIPE& outPipe = static_cast<CAHUBoxMap*>(pNode)->OutPipe;
      return isShort(outPipe) ? outPipe.m_nNo : -1;
    }
    case EQUIPMENT_MP2: {
      auto* pJoint = static_cast<CMP2Map*>(pNode);
      if (isShort(pJoint->pipe)) return pJoint->pipe.m_nNo;
      // An outlet's pipe is stored in the node it leads to. Indoor units fall under the default
      // case, so the pipe of a unit below a joint is tested here. When both outlets are short, the
      // right one is named.
      for (CEquipmentMap* pOutlet : {pJoint->RIGHT_EQUIPMENT, pJoint->LEFT_EQUIPMENT})
        if (pOutlet && isShort(pOutlet->pipe)) return pOutlet->pipe.m_nNo;
      return -1;
    }
    default:
      return -1;
  }
}

}  // namespace

CString CPipingCalculation::NodeName(CEquipmentMap* pNode) { return NodeNameText(pNode); }

// Later failures do not replace the first, which stays until something empties m_szFailure.
void CPipingCalculation::NoteFailure(const CString& szText) {
  if (m_szFailure.IsEmpty()) m_szFailure = szText;
}

void CPipingCalculation::Fail(const CString& szText) {
  _TRS_AfxMessageBox(szText, 0);
  NoteFailure(szText);
}

void CPipingCalculation::FailAt(CEquipmentMap* pNode, const CString& szReason) {
  const CString szName = NodeName(pNode);
  Fail(szName.IsEmpty() ? szReason : szName + L": " + szReason);
}

// The condition is a formula with two placeholders for the outdoor temperatures. The project's
// values are converted from Fahrenheit before they are filled in, so 95 becomes "35.00". Without
// fresh-air units, a condition or a project there is nothing to test and the answer is true.
bool CPipingCalculation::IsFitConnectFreshUnitCondition() {
  if (!m_pUnitSystem || !m_pUnitSystem->IsHaveFreshUnit()) return true;
  CString szCondition = getOutdoorTempConditionForFreshUnit();
  if (szCondition.IsEmpty() || !g_pProject) return true;
  CString szSummer, szWinter;
  szSummer = port::PointFormat(L"%.2f", FahrenheitToCelsius(g_pProject->m_dbSummerDry));
  szWinter = port::PointFormat(L"%.2f", FahrenheitToCelsius(g_pProject->m_dbWinterDry));
  szCondition.Replace(L"odu_dry_s", szSummer);
  szCondition.Replace(L"odu_dry_w", szWinter);
  return CalculateFormula(szCondition) > 0;
}

bool CPipingCalculation::isFitIDUKindMatching() {
  if (!m_pUnitSystem) return true;
  int nOfKind = 0;
  for (int i = 0; i < m_pUnitSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = m_pUnitSystem->GetEquipmentMap(i);
    if (!pNode || pNode->getType() != EQUIPMENT_IN || !g_pProductCatalogue) continue;
    CUnit* pUnit = static_cast<CInUnitMap*>(pNode)->m_pUnit;
    if (pUnit && g_pProductCatalogue->GetIndexContent(pUnit).m_szIduCatalog == L"2nd DC IDU") nOfKind++;
  }
  // Either none or all of the indoor units may be of this kind: 2 of 5 is refused, 0 or 5 passes.
  return nOfKind == 0 || nOfKind == m_pUnitSystem->GetInUnitCount(0);
}

// Reports the first short pipe and returns 0. With bShow at 0 the answer is the same but no
// message appears.
int CPipingCalculation::CalAllPipeMustBeLessThan0_5M(int bShow) {
  if (!m_pUnitSystem) return 1;
  for (int i = 0; i < m_pUnitSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = m_pUnitSystem->GetEquipmentMap(i);
    const int nPipeNo = pNode ? ShortPipeNo(pNode) : -1;
    if (nPipeNo < 0) continue;
    const bool bFeet = g_pProject && g_pProject->m_nUnit_Length == 0;
    CString szMessage;
    szMessage.Format(L"(%d) %s.", nPipeNo,
                     TranslateString(bFeet ? L"\"must be greater than 1.64ft\"" : L"\"must be greater than 0.5m\"")
                         .GetString());
    if (bShow) _3MessageBox(szMessage);
    return 0;
  }
  return 1;
}

bool CPipingCalculation::isHaveEditDlgVisiual() { return m_pCalcView && m_pCalcView->IsEditDlgVisible(); }

int CPipingCalculation::CheckFirstPipeDNMustBeLessUpStreamDN() {
  if (!m_pUnitSystem) return 1;
  for (int i = 0; i < m_pUnitSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = m_pUnitSystem->GetEquipmentMap(i);
    if (!pNode || !IsFirstAhuEquipment(pNode)) continue;
    CEquipmentMap* pParent = pNode->m_pParent;
    if (!pParent || pParent->getType() == EQUIPMENT_OUT) continue;
    // Corrects instead of refusing, hence the constant 1 as answer: gas 19.1 below a parent of
    // 15.9 is cut to 15.9. The direction is opposite to checkPipeDN, which raises the parent.
    if (GasValue(pParent) < GasValue(pNode)) pNode->pipe.m_szGasPipe = pParent->pipe.m_szGasPipe;
  }
  return 1;
}

// Climbs from the node and ends before the box, whose own pipe is left alone. A pipe is only ever
// enlarged. Gas and liquid are handled separately, so one can grow while the other stays.
void CPipingCalculation::AmplifyPipeToMS(CEquipmentMap* pNode, CString szGas, CString szLiquid) {
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); pNode && nSteps > 0; nSteps--) {
    if (pNode->getType() == EQUIPMENT_MS) return;
    PIPE& pipe = pNode->pipe;
    if (GetDNValue(szGas) > GetDNValue(pipe.m_szGasPipe)) pipe.m_szGasPipe = szGas;
    if (GetDNValue(szLiquid) > GetDNValue(pipe.m_szLiquitPipe)) pipe.m_szLiquitPipe = szLiquid;
    CEquipmentMap* pParent = pNode->m_pParent;
    if (!pParent || pParent->getType() == EQUIPMENT_MS) return;
    // What the parent has to carry: this pipe's sizes, or one step above its
    // own where the demand exceeds it.
    CString szParentGas = pipe.m_szGasPipe;
    CString szParentLiquid = pipe.m_szLiquitPipe;
    // A parent smaller than the demand is asked for one step above its own size, not for the
    // demand itself. With a demand of 15.9, a parent of 12.7 gets the step after 12.7, while a
    // parent of 19.1 is asked for this node's size and stays unchanged.
    if (GetDNValue(szGas) > GasValue(pParent)) szParentGas = StepPipeSize(pParent->pipe.m_szGasPipe, m_pUnitSystem, 1);
    if (GetDNValue(szLiquid) > LiquidValue(pParent))
      szParentLiquid = StepPipeSize(pParent->pipe.m_szLiquitPipe, m_pUnitSystem, 1);
    pNode = pParent;
    szGas = szParentGas;
    szLiquid = szParentLiquid;
  }
}

// Returns the topmost node below the box on the way up, which may be pNode itself, or null when no
// box lies above. The node's type is not tested.
CEquipmentMap* CPipingCalculation::FindMp2LinkToMs(CEquipmentMap* pNode) {
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); pNode && nSteps > 0; nSteps--) {
    CEquipmentMap* pParent = pNode->m_pParent;
    if (pParent && pParent->getType() == EQUIPMENT_MS) return pNode;
    pNode = pParent;
  }
  return nullptr;
}

// Sets up one step budget that the whole recursion shares by reference.
void CPipingCalculation::CheckMP2PipeToInMap(CEquipmentMap* pNode) {
  int nSteps = TreeWalkLimit(m_pUnitSystem);
  CheckMP2PipeToInMap(pNode, nSteps);
}

void CPipingCalculation::CheckMP2PipeToInMap(CEquipmentMap* pNode, int& nSteps) {
  if (!pNode || pNode->getType() != EQUIPMENT_MP2 || nSteps-- <= 0) return;
  auto* pJoint = static_cast<CMP2Map*>(pNode);
  CEquipmentMap* pBranch = pJoint->LEFT_EQUIPMENT;
  CEquipmentMap* pMain = pJoint->RIGHT_EQUIPMENT;
  PIPE& pipe = pJoint->pipe;
  if (GasValue(pBranch) < GasValue(pJoint) && GasValue(pMain) < GasValue(pJoint))
    pipe.m_szGasPipe = StepPipeSize(pipe.m_szGasPipe, m_pUnitSystem, -1);
  if (LiquidValue(pBranch) < LiquidValue(pJoint) && LiquidValue(pMain) < LiquidValue(pJoint))
    pipe.m_szLiquitPipe = StepPipeSize(pipe.m_szLiquitPipe, m_pUnitSystem, -1);
  // The outlets follow after the joint, so a joint is compared with the sizes its outlets had
  // before they were reduced in this pass.
  CheckMP2PipeToInMap(pBranch, nSteps);
  CheckMP2PipeToInMap(pMain, nSteps);
}

// Fills arSizes with the rows of the size table that match the liquid pipe of a node with bends.
// Without language or project the array is left as it was; without a system it comes back empty.
void AnalysisUserBendPipe(CUnitSystem* pSystem, CArray<PIPESIZE, const PIPESIZE&>& arSizes) {
  if (!g_pLanguage || !g_pProject) return;
  arSizes.RemoveAll();
  if (!pSystem) return;
  CStringArray arBentSizes;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode && pNode->pipe.m_nBowCount > 0) arBentSizes.Add(StripPipeSizeMarks(pNode->pipe.m_szLiquitPipe));
  }
  // Going through the table rather than the nodes adds a row at most once, in table order, however
  // many pipes share the size. A row matches by its British or its metric text, with the marks
  // stripped on both sides.
  for (const PIPESIZE& row : g_pLanguage->m_Metric.m_arrPipeSize)
    if (IsHaveString(StripPipeSizeMarks(row.szBritish), arBentSizes) ||
        IsHaveString(StripPipeSizeMarks(row.szMetric), arBentSizes))
      arSizes.Add(row);
}
