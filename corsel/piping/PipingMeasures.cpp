// Tree measures and unit numbering of the current system: pipe lengths (m)
// from units to the outdoor unit and to the first branch, height differences,
// counts and capacities behind joints and boxes, and the numbers of pipes and
// nodes. Every walk is bounded by the system's node count, so a damaged tree
// (a parent loop, a node on two outlets) ends the walk instead of hanging it.
#include <cmath>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "PipingCalculation.h"
#include "PipingNodes.h"
#include "Project.h"
#include "TreeWalk.h"
#include "Unit.h"
#include "UnitSystem.h"

namespace {

// Each mode fixes what WalkToOutdoor adds and where it stops. WALK_ACTUAL adds the lengths as
// typed, while the others add equivalent lengths for ordinary nodes. WALK_ACTIVE also leaves out a
// parentless node at the top, and WALK_FIRST_BRANCH leaves out the pipe that hangs directly on the
// outdoor unit.
enum WalkMode { WALK_EQUIVALENT, WALK_ACTUAL, WALK_ACTIVE, WALK_FIRST_BRANCH };

bool IsUnitOrAhu(const CEquipmentMap* pNode) {
  return pNode && (pNode->getType() == EQUIPMENT_IN || pNode->getType() == EQUIPMENT_AHU);
}

// The node after this one on the way up to the outdoor unit: the parent, or
// for an AHU branch joint the upstream side that is itself an AHU branch joint.
CEquipmentMap* UpstreamNode(CEquipmentMap* pNode) {
  if (pNode->getType() != EQUIPMENT_AHUMP2) return pNode->m_pParent;
  auto* pJoint = static_cast<CAHUMP2Map*>(pNode);
  auto isJoint = [](CEquipmentMap* p) { return p && p->getType() == EQUIPMENT_AHUMP2; };
  if (isJoint(pJoint->LAST_LEFT_EQUIPMENT)) return pJoint->LAST_LEFT_EQUIPMENT;
  if (isJoint(pJoint->LAST_RIGHT_EQUIPMENT)) return pJoint->LAST_RIGHT_EQUIPMENT;
  // With no AHU joint on either side the chain of joints ends here, and the walk goes on through
  // the left side. A null left side ends the walk.
  return pJoint->LAST_LEFT_EQUIPMENT;
}

}  // namespace

// Climbs with UpstreamNode and sums the pipes on the way. For a unit with a 5 m pipe on a joint
// whose own 20 m pipe hangs on the outdoor unit, WALK_ACTUAL gives 25. WALK_FIRST_BRANCH gives
// only the unit's own equivalent length, as the joint's pipe lies before the branch.
double CPipingCalculation::WalkToOutdoor(CEquipmentMap* pNode, int nMode) {
  double dbSum = 0;
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); pNode && nSteps > 0; nSteps--) {
    const int nType = pNode->getType();
    if (nMode == WALK_FIRST_BRANCH) {
      // The test comes before the sum, so a unit directly on the outdoor unit gives 0. A
      // parentless kit is let through, so its pipes still count before the walk ends.
      CEquipmentMap* pParent = pNode->m_pParent;
      if (nType == EQUIPMENT_OUT || (pParent && pParent->getType() == EQUIPMENT_OUT) ||
          (!pParent && nType != EQUIPMENT_AHUBOX))
        break;
    } else if (nType == EQUIPMENT_OUT) {
      break;
    }
    // A kit brings two pipes, its own and the one to the AHU. The AHU adds nothing, so a run
    // starting at an AHU doesn't count a pipe the diagram doesn't show.
    if (nType == EQUIPMENT_AHUBOX)
      dbSum += pNode->pipe.m_dbLength + static_cast<CAHUBoxMap*>(pNode)->OutPipe.m_dbLength;
    else if (nType != EQUIPMENT_AHU)
      dbSum += nMode == WALK_ACTUAL ? pNode->pipe.m_dbLength : pNode->GetEquivalentLength();
    CEquipmentMap* pNext = UpstreamNode(pNode);
    // Looks one node ahead, so that a parentless top node ends the run before its pipe is added.
    // AHU joints are exempt because they continue through their sides, not through m_pParent.
    if (nMode == WALK_ACTIVE && pNext &&
        ((!pNext->m_pParent && pNext->getType() != EQUIPMENT_AHUMP2) || pNext->getType() == EQUIPMENT_OUT))
      break;
    pNode = pNext;
  }
  // When the step limit ends the walk, this is the sum so far, with no sign to the caller that the
  // tree is damaged.
  return dbSum;
}

double CPipingCalculation::GetGoOutUnitLength(CEquipmentMap* pNode) { return WalkToOutdoor(pNode, WALK_EQUIVALENT); }
double CPipingCalculation::GetGoOutUnitActualLength(CEquipmentMap* pNode) { return WalkToOutdoor(pNode, WALK_ACTUAL); }
// The checks compare this run with the height difference to the outdoor unit, since a pipe can't
// be shorter than the height it spans.
double CPipingCalculation::GetGoOutUnitActiveLength(CEquipmentMap* pNode) { return WalkToOutdoor(pNode, WALK_ACTIVE); }
double CPipingCalculation::GetFirstMP2ToMostFurthestInLength(CEquipmentMap* pNode) {
  return WalkToOutdoor(pNode, WALK_FIRST_BRANCH);
}

// The total counts the pipes the diagram shows and the person edits: each
// node's own pipe, and of an AHU kit also its outgoing pipe to the AHU (as the
// runs to the outdoor unit count it). An AHU's own pipe record is drawn
// nowhere and keeps the length it was made with, so it is left out.
double CPipingCalculation::GetAllPipeLength(int bEquivalent) {
  // A list of one node or none has no pipe to measure.
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 1) return 0;
  double dbSum = 0;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1)) {
    const int nType = pNode->getType();
    if (nType == EQUIPMENT_OUT || nType == EQUIPMENT_AHU) continue;
    dbSum += bEquivalent ? pNode->GetEquivalentLength() : pNode->pipe.m_dbLength;
    if (nType != EQUIPMENT_AHUBOX) continue;
    const PIPE& outPipe = static_cast<CAHUBoxMap*>(pNode)->OutPipe;
    // The outgoing pipe is added by hand because it is a second pipe record on the same node. With
    // 3 m, two bends and 0.5 m per bend, the equivalent length is 3 + 2 * 0.5 = 4 m. Without the
    // translation object the bends add nothing.
    dbSum += outPipe.m_dbLength;
    // The bends typed on the outgoing pipe count as they do on any pipe.
    if (bEquivalent && outPipe.m_nBowCount != 0 && g_pLanguage != nullptr)
      dbSum += outPipe.m_nBowCount * __tstof(g_pLanguage->GetBendEquipvalentLength(outPipe.m_szLiquitPipe));
  }
  return dbSum;
}

// Positive when the outdoor unit is the higher one: outdoor z 10 and unit z 4 give 6. A missing
// node or outdoor unit gives 0, which callers can't tell from equal height.
double CPipingCalculation::GetUnit_OutHeightDifferent(CEquipmentMap* pNode) {
  CEquipmentMap* pOdu = m_pUnitSystem ? m_pUnitSystem->GetOutUnitMap() : nullptr;
  if (!pNode || !pOdu) return 0;
  return pOdu->m_Coordinate.z - pNode->m_Coordinate.z;
}

namespace {

// The signed value of largest magnitude among the candidates; the first of
// equal magnitudes wins; 0 without candidates.
class LargestMagnitude {
 public:
  void Offer(double dbValue) {
    // The strict comparison keeps the earlier of two equal magnitudes: -12 followed by 12 stays
    // -12.
    if (std::fabs(dbValue) > std::fabs(m_dbBest)) m_dbBest = dbValue;
  }
  double Get() const { return m_dbBest; }

 private:
  double m_dbBest = 0;
};

}  // namespace

double CPipingCalculation::GetOutMaxHeightDifferent_Up() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 1) return 0;
  LargestMagnitude best;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1)) {
    // The sign is turned so that positive means above the outdoor unit. This method keeps the
    // positive values and GetOutMaxHeightDifferent_Down the rest, so each unit is measured by
    // exactly one of them.
    const double d = -GetUnit_OutHeightDifferent(pNode);
    if (IsUnitOrAhu(pNode) && d > 0) best.Offer(d);
  }
  return best.Get();
}

// The result is negative or 0, so callers take its magnitude before comparing it with a limit.
// With the outdoor unit at z 10 and units at 4 and 7, the candidates are -6 and -3 and the result
// is -6.
double CPipingCalculation::GetOutMaxHeightDifferent_Down() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 1) return 0;
  LargestMagnitude best;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1)) {
    const double d = -GetUnit_OutHeightDifferent(pNode);
    if (IsUnitOrAhu(pNode) && d <= 0) best.Offer(d);
  }
  return best.Get();
}

// Takes indoor units on both sides of the outdoor unit, without AHUs, and keeps the sign: positive
// means the furthest unit is above.
double CPipingCalculation::GetOutMaxHeightDifferent() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 1) return 0;
  LargestMagnitude best;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1))
    if (pNode->getType() == EQUIPMENT_IN) best.Offer(-GetUnit_OutHeightDifferent(pNode));
  return best.Get();
}

double CPipingCalculation::GetInMaxHeightDifferent() {
  if (!m_pUnitSystem) return 0;
  bool bAny = false;
  double dbLow = 0, dbHigh = 0;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1)) {
    if (!IsUnitOrAhu(pNode)) continue;
    const double z = pNode->m_Coordinate.z;
    // The first unit sets both ends. Starting from 0 instead would measure units at 12 and 15 as
    // 15 apart, not 3.
    if (!bAny || z < dbLow) dbLow = z;
    if (!bAny || z > dbHigh) dbHigh = z;
    bAny = true;
  }
  return bAny ? dbHigh - dbLow : 0;
}

// Walks up from each indoor unit and AHU separately and keeps the longest equivalent run.
// GetOut_INMaxActualLength does the same with typed lengths, and the two are checked against
// separate limits.
double CPipingCalculation::GetOut_INMaxLength() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 1) return 0;
  LargestMagnitude best;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1))
    if (IsUnitOrAhu(pNode)) best.Offer(GetGoOutUnitLength(pNode));
  return best.Get();
}

double CPipingCalculation::GetOut_INMaxActualLength() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 1) return 0;
  LargestMagnitude best;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1))
    if (IsUnitOrAhu(pNode)) best.Offer(GetGoOutUnitActualLength(pNode));
  return best.Get();
}

namespace {

// The first-branch run of an indoor unit, or of an AHU kit without its
// kit-to-AHU pipe; false for other kinds. A kit on the outdoor unit itself has
// no branch before it: its run is 0, as a unit's there is, not less.
bool FirstBranchCandidate(CPipingCalculation& calc, CEquipmentMap* pNode, double& dbLength) {
  if (pNode->getType() == EQUIPMENT_IN) {
    dbLength = calc.GetFirstMP2ToMostFurthestInLength(pNode);
    return true;
  }
  if (pNode->getType() == EQUIPMENT_AHUBOX) {
    const double dbRun = calc.GetFirstMP2ToMostFurthestInLength(pNode);
    // The walk adds both kit pipes, so the outgoing one is taken off again: a kit pipe of 4 m and
    // an outgoing pipe of 3 m below the first joint give 7 - 3 = 4. A run of 0 means the walk
    // stopped at once, and subtracting there would give -3.
    dbLength = dbRun != 0 ? dbRun - static_cast<CAHUBoxMap*>(pNode)->OutPipe.m_dbLength : 0;
    return true;
  }
  return false;
}

}  // namespace

double CPipingCalculation::GetFirstMP2ToMostFurthestInEquivalentLength(CEquipmentMap* /*pNode*/) {
  // Two nodes are at most an outdoor unit and one other, so there is no branch to measure from.
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 2) return 0;
  LargestMagnitude best;
  double dbLength = 0;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0))
    if (FirstBranchCandidate(*this, pNode, dbLength)) best.Offer(dbLength);
  return best.Get();
}

// Tells its special cases apart by value: -1 without a system, 0 with at most two nodes, and 10000
// when no candidate has a shorter run.
double CPipingCalculation::GetMP2_Out_InMinLength() {
  if (!m_pUnitSystem) return -1;
  if (m_pUnitSystem->GetEquipmentMapCount() <= 2) return 0;
  double dbBest = 10000;
  double dbLength = 0;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0))
    if (FirstBranchCandidate(*this, pNode, dbLength) && std::fabs(dbLength) < std::fabs(dbBest)) dbBest = dbLength;
  return dbBest;
}

// Adds to arOut the units and AHUs whose first-branch run lies strictly between the magnitude of
// dbA and dbB. With 40 and 90, a run of 41 is taken, but 40 and 90 are not. The array isn't
// cleared, and past the first guard the return value counts entries it already held.
int CPipingCalculation::GetFirstMP22MostInUnitMaxLengthMoreThanLength(double dbA, double dbB,
                                                                      CEquipmentMapArray& arOut) {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 2) return 0;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (!IsUnitOrAhu(pNode)) continue;
    const double dbLength = std::fabs(GetFirstMP2ToMostFurthestInLength(pNode));
    if (!(std::fabs(dbA) < dbLength && dbLength < dbB)) continue;
    bool bHeld = false;
    for (INT_PTR i = 0; i < arOut.GetSize() && !bHeld; i++) bHeld = arOut[i] == pNode;
    if (!bHeld) arOut.Add(pNode);
  }
  return static_cast<int>(arOut.GetSize());
}

// BuildResultLines calls this just before the active-load step, so the units carry runs that match
// the current pipes. A unit directly on the outdoor unit gets 0.
void CPipingCalculation::CalculateIDUToFirstBranchLength() {
  if (!m_pUnitSystem) return;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1))
    if (pNode->getType() == EQUIPMENT_IN)
      static_cast<CInUnitMap*>(pNode)->SetLengthToFirstBranch(GetFirstMP2ToMostFurthestInLength(pNode));
}

double CPipingCalculation::GetPipeLengthBetweenMP2() {
  if (!m_pUnitSystem) return -1;
  // Only the first joint in list order is used as the root, so joints that don't hang below it are
  // not measured.
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1))
    if (pNode->getType() == EQUIPMENT_MP2) return GetPipeLengthBetweenMP2(pNode);
  return 0;
}

double CPipingCalculation::GetPipeLengthBetweenMP2(CEquipmentMap* pMp2) {
  int nSteps = TreeWalkLimit(m_pUnitSystem);
  return GetPipeLengthBetweenMP2(pMp2, nSteps);
}

// Sums the typed lengths of pipes that lead from joint to joint. If this joint feeds a second over
// 6 m and that one a third over 4 m, the result is 10. This joint's own pipe and the pipes to
// units are left out. The step count is passed by reference so both branches draw on one budget,
// which keeps a looped tree from multiplying the work.
double CPipingCalculation::GetPipeLengthBetweenMP2(CEquipmentMap* pMp2, int& nSteps) {
  if (!pMp2 || pMp2->getType() != EQUIPMENT_MP2 || nSteps-- <= 0) return 0;
  auto* pJoint = static_cast<CMP2Map*>(pMp2);
  double dbSum = 0;
  for (CEquipmentMap* pOutlet : {pJoint->LEFT_EQUIPMENT, pJoint->RIGHT_EQUIPMENT})
    if (pOutlet && pOutlet->getType() == EQUIPMENT_MP2)
      dbSum += pOutlet->pipe.m_dbLength + GetPipeLengthBetweenMP2(pOutlet, nSteps);
  return dbSum;
}

CEquipmentMap* CPipingCalculation::GetFirstBranch() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() <= 2) return nullptr;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_OUT) continue;
    CEquipmentMap* pChild = static_cast<COutUnitMap*>(pNode)->NEXTEQUIPMENT;
    // Only a joint or an MS box counts as the first branch. Anything else on the outdoor unit, or
    // an empty outlet, gives null.
    if (pChild && (pChild->getType() == EQUIPMENT_MP2 || pChild->getType() == EQUIPMENT_MS)) return pChild;
    return nullptr;
  }
  return nullptr;
}

int CPipingCalculation::GetInUnitMapCountAfterMSEquipmentMapX(CEquipmentMap* pNode) {
  if (!pNode) return 0;
  switch (pNode->getType()) {
    case EQUIPMENT_IN:
    // An empty outlet counts as one place, as a unit does, so the result is not strictly the
    // number of units present. An MS box also counts as one, whatever hangs on it.
    case EQUIPMENT_NIL:
    case EQUIPMENT_MS:
      return 1;
    case EQUIPMENT_MP2:
      return GetInUnitMapCountAfterMP2(pNode);
    case EQUIPMENT_MP4:
      return static_cast<CMP4Map*>(pNode)->Count;
    default:
      return 0;
  }
}

int CPipingCalculation::GetInUnitMapCountAfterMP2(CEquipmentMap* pMp2) {
  // Joints below joints: each joint is met once in a sound tree.
  int nCount = 0;
  CEquipmentMapArray arJoints;
  arJoints.Add(pMp2);
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); arJoints.GetSize() > 0 && nSteps > 0; nSteps--) {
    // Taking joints from the end avoids shifting the array, and the order doesn't matter to a sum.
    // A joint with a unit on one side and, on the other, a joint holding a unit and an empty
    // outlet gives 3.
    CEquipmentMap* pNode = arJoints[arJoints.GetSize() - 1];
    arJoints.RemoveAt(arJoints.GetSize() - 1);
    if (!pNode || pNode->getType() != EQUIPMENT_MP2) continue;
    for (CEquipmentMap* pOutlet : {static_cast<CMP2Map*>(pNode)->LEFT_EQUIPMENT, static_cast<CMP2Map*>(pNode)->RIGHT_EQUIPMENT}) {
      // Joints below are queued here and not given to the helper, which would call back into this
      // method and start a fresh step limit at each level.
      if (pOutlet && pOutlet->getType() == EQUIPMENT_MP2)
        arJoints.Add(pOutlet);
      else
        nCount += GetInUnitMapCountAfterMSEquipmentMapX(pOutlet);
    }
  }
  return nCount;
}

int CPipingCalculation::GetInUnitMapCountAfterMS(CEquipmentMap* pBox) {
  if (!pBox || pBox->getType() != EQUIPMENT_MS) return 0;
  auto* pMs = static_cast<CMSMap*>(pBox);
  int nCount = 0;
  // The second bound keeps the port number within 1 to 6 even if the box reports a larger count.
  for (int k = 1; k <= pMs->GetCount() && k <= 6; k++) nCount += GetInUnitMapCountAfterMSEquipmentMapX(pMs->GetPort(k));
  return nCount;
}

double CPipingCalculation::GetInUnitMapCapacityAfterMsEquipmentMapX(CEquipmentMap* pNode) {
  if (!pNode) return 0;
  if (pNode->getType() == EQUIPMENT_IN) return CoolCapacityOf(pNode);
  // A joint answers with its own load figure, so the units below it are not walked here.
  if (pNode->getType() == EQUIPMENT_MP2) return pNode->GetLoad();
  return 0;
}

double CPipingCalculation::GetInUnitMapCapacityAfterMs(CEquipmentMap* pBox) {
  if (!pBox || pBox->getType() != EQUIPMENT_MS) return 0;
  auto* pMs = static_cast<CMSMap*>(pBox);
  // Port 1 is read whatever the count says; ports 2 to 6 count only when the box has that many.
  double dbSum = GetInUnitMapCapacityAfterMsEquipmentMapX(pMs->GetPort(1));
  for (int k = 2; k <= 6; k++)
    if (pMs->GetCount() >= k) dbSum += GetInUnitMapCapacityAfterMsEquipmentMapX(pMs->GetPort(k));
  return dbSum;
}

// Sums equivalent lengths upward from pFrom, ending with the node directly below pTo, so pTo's own
// pipe is not included. A 3 m unit under a 5 m joint on pTo gives 8. If another kind of node comes
// first, the sum up to there is returned.
double CPipingCalculation::GetGoMSBoxNextEquipmentLength(CEquipmentMap* pFrom, CEquipmentMap* pTo) {
  double dbSum = 0;
  CEquipmentMap* pNode = pFrom;
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); pNode && nSteps > 0; nSteps--) {
    const int nType = pNode->getType();
    if (nType == EQUIPMENT_MP4) break;
    if (nType != EQUIPMENT_IN && nType != EQUIPMENT_MP2 && nType != EQUIPMENT_MS) break;
    dbSum += pNode->GetEquivalentLength();
    if (pNode->m_pParent == pTo) break;
    pNode = pNode->m_pParent;
  }
  return dbSum;
}

double CPipingCalculation::MaxLengthOfInUnitToMap(CEquipmentMap* pNode) {
  if (!pNode || pNode->getType() != EQUIPMENT_MP2) return 0;
  CEquipmentMapArray arUnits, arJoints;
  arJoints.Add(pNode);
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); arJoints.GetSize() > 0 && nSteps > 0; nSteps--) {
    // The cast holds because only MP2 nodes enter this list: the start is checked above and
    // outlets are tested before being added.
    auto* pJoint = static_cast<CMP2Map*>(arJoints[0]);
    arJoints.RemoveAt(0);
    for (CEquipmentMap* pOutlet : {pJoint->LEFT_EQUIPMENT, pJoint->RIGHT_EQUIPMENT}) {
      if (!pOutlet) continue;
      if (pOutlet->getType() == EQUIPMENT_MP2) arJoints.Add(pOutlet);
      if (pOutlet->getType() == EQUIPMENT_IN) arUnits.Add(pOutlet);
    }
  }
  double dbBest = 0;
  for (INT_PTR i = 0; i < arUnits.GetSize(); i++) {
    const double dbLength = GetGoMSBoxNextEquipmentLength(arUnits[i], pNode);
    if (dbLength > dbBest) dbBest = dbLength;
  }
  return dbBest;
}

double CPipingCalculation::GetMSBoxToInMaxLength(CEquipmentMap* pBox) {
  if (!pBox || pBox->getType() != EQUIPMENT_MS) return 0;
  auto* pMs = static_cast<CMSMap*>(pBox);
  double dbBest = 0;
  for (int k = 1; k <= pMs->GetCount() && k <= 6; k++) {
    CEquipmentMap* pPort = pMs->GetPort(k);
    if (!pPort || pPort->getType() == EQUIPMENT_NIL) continue;
    // The port's own pipe is added because MaxLengthOfInUnitToMap stops short of it. A 4 m joint
    // whose furthest unit is 9 m below gives 13; for a unit directly on the port the second term
    // is 0.
    const double dbLength = pPort->GetEquivalentLength() + MaxLengthOfInUnitToMap(pPort);
    if (dbLength > dbBest) dbBest = dbLength;
  }
  return dbBest;
}

int CPipingCalculation::IsMP4OfParentEquipment(CEquipmentMap* pNode) {
  if (!pNode || pNode->getType() < EQUIPMENT_NIL || pNode->getType() > EQUIPMENT_MS ||
      pNode->getType() == EQUIPMENT_OUT)
    return 0;
  return pNode->m_pParent && pNode->m_pParent->getType() == EQUIPMENT_MP4 ? 1 : 0;
}

int CPipingCalculation::IsHaveInUnitOfChildEquipment(CEquipmentMap* pNode) {
  int nSteps = TreeWalkLimit(m_pUnitSystem);
  return IsHaveInUnitOfChildEquipment(pNode, nSteps);
}

// A spent step budget answers 0, the same as finding no unit. The budget is shared by all branches
// of the search.
int CPipingCalculation::IsHaveInUnitOfChildEquipment(CEquipmentMap* pNode, int& nSteps) {
  if (!pNode || nSteps-- <= 0) return 0;
  switch (pNode->getType()) {
    case EQUIPMENT_OUT:
      return IsHaveInUnitOfChildEquipment(static_cast<COutUnitMap*>(pNode)->NEXTEQUIPMENT, nSteps);
    case EQUIPMENT_IN:
      return 1;
    case EQUIPMENT_MP2: {
      auto* pJoint = static_cast<CMP2Map*>(pNode);
      return IsHaveInUnitOfChildEquipment(pJoint->LEFT_EQUIPMENT, nSteps) ||
                     IsHaveInUnitOfChildEquipment(pJoint->RIGHT_EQUIPMENT, nSteps)
                 ? 1
                 : 0;
    }
    case EQUIPMENT_MS: {
      auto* pMs = static_cast<CMSMap*>(pNode);
      for (int k = 1; k <= 6; k++)
        if (IsHaveInUnitOfChildEquipment(pMs->GetPort(k), nSteps)) return 1;
      return 0;
    }
    default:
      return 0;
  }
}

int CPipingCalculation::IsChildAndParent(CEquipmentMap* pNode, CEquipmentMap* pAncestor) {
  if (!pNode) return 0;
  CEquipmentMap* pUp = pNode->m_pParent;
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); pUp && nSteps > 0; nSteps--) {
    // Compared before the outdoor test, so the outdoor unit itself can be asked about as an
    // ancestor. The climb starts at the parent, so in a sound tree a node is not its own ancestor.
    if (pUp == pAncestor) return 1;
    if (pUp->getType() == EQUIPMENT_OUT) return 0;
    pUp = pUp->m_pParent;
  }
  return 0;
}

namespace {

// Relies on the numeric order of the equipment kinds: a kind inserted between EQUIPMENT_NIL and
// EQUIPMENT_MS would be accepted here too.
bool IsTreeKind(const CEquipmentMap* pNode) {
  const int nType = pNode->getType();
  return nType >= EQUIPMENT_NIL && nType <= EQUIPMENT_MS && nType != EQUIPMENT_OUT;
}

}  // namespace

// Finds the nearest MS box above the node and the node that sits on its port, which may be pNode
// itself. Both outputs are written only when the result is 1, so callers should set them
// beforehand.
int CPipingCalculation::IsHaveMSofParentEquipment(CEquipmentMap* pNode, CEquipmentMap*& pBox, CEquipmentMap*& pOutlet) {
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); pNode && nSteps > 0; nSteps--) {
    if (!IsTreeKind(pNode)) return 0;
    CEquipmentMap* pParent = pNode->m_pParent;
    if (pParent && pParent->getType() == EQUIPMENT_MS) {
      pBox = pParent;
      pOutlet = pNode;
      return 1;
    }
    pNode = pParent;
  }
  return 0;
}

int CPipingCalculation::IsHaveMp4ofParentEquipment(CEquipmentMap* pNode, CEquipmentMap*& pBox) {
  for (int nSteps = TreeWalkLimit(m_pUnitSystem); pNode && nSteps > 0; nSteps--) {
    if (!IsTreeKind(pNode)) return 0;
    CEquipmentMap* pParent = pNode->m_pParent;
    if (pParent && pParent->getType() == EQUIPMENT_MP4) {
      pBox = pParent;
      return 1;
    }
    pNode = pParent;
  }
  return 0;
}

// ---- Numbering ----

int CPipingCalculation::GetDefaultOutNo() const {
  if (!g_pProject) return 1;
  // Compares the whole label, prefix and number, with the outdoor records of every system in the
  // project. A label in another form takes no number.
  auto isTaken = [](int nNo) {
    CString szNo;
    szNo.Format(L"%s%d", g_pProject->m_szOutdoorUnitPrefix.GetString(), nNo);
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
      if (!pSystem) continue;
      for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
        CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
        if (!pNode || pNode->getType() != EQUIPMENT_OUT) continue;
        COutUnit* pRecord = static_cast<COutUnitMap*>(pNode)->GetOutUnit();
        if (pRecord && pRecord->m_szNo == szNo) return true;
      }
    }
    return false;
  };
  // Gives the smallest free number: with 1 and 3 taken it returns 2.
  int nNo = 1;
  while (isTaken(nNo)) nNo++;
  return nNo;
}

// Renumbers in list order, overwriting earlier numbers. RunCalculation calls this before its
// checks, because their messages name a pipe by its number.
void CPipingCalculation::DrawAllEquipmentMapNo() {
  if (!m_pUnitSystem) return;
  int nOut = GetDefaultOutNo();
  int nPipe = 0;
  // Indexed directly by equipment kind, so the kinds from EQUIPMENT_MP2 to EQUIPMENT_AHUMP2 must
  // stay within 0 to 7.
  int arCounters[8] = {};
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    const int nType = pNode->getType();
    if (nType != EQUIPMENT_OUT && nType != EQUIPMENT_AHU) {
      pNode->pipe.m_nNo = nPipe + 1;
      if (nType == EQUIPMENT_AHUBOX) {
        // A kit uses two numbers, one for each pipe. The sequence unit, kit, unit gives 1, then 2
        // and 3, then 4.
        static_cast<CAHUBoxMap*>(pNode)->OutPipe.m_nNo = nPipe + 2;
        nPipe += 2;
      } else {
        nPipe += 1;
      }
    }
    if (nType == EQUIPMENT_OUT)
      pNode->m_nNo = ++nOut;
    else if (nType >= EQUIPMENT_MP2 && nType <= EQUIPMENT_AHUMP2)
      pNode->m_nNo = ++arCounters[nType];
  }
  // Must come last, as it replaces the numbers the loop gave to the AHU joints.
  ResetSortAHUBoxNo();
}

void CPipingCalculation::ResetSortAHUBoxNo() {
  if (!m_pUnitSystem) return;
  int nNo = 1;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() == EQUIPMENT_MP2) pNode->m_nNo = nNo++;
    if (pNode->getType() == EQUIPMENT_AHUMP2) pNode->m_nNo = 0;
  }
  // A second pass is needed because a mirror may stand later in the list than its AHU joint, and
  // all MP2 numbers must be set before they are copied. An AHU joint without a mirror keeps 0.
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0))
    if (pNode->getType() == EQUIPMENT_AHUMP2)
      if (CMP2Map* pMirror = FindMirrorMP2(pNode)) pNode->m_nNo = pMirror->m_nNo;
}

CMP2Map* CPipingCalculation::FindMirrorMP2(CEquipmentMap* pAhuJoint) { return FindMirrorMP2(pAhuJoint, 0); }

// Finds the MP2 joint that splits the same kits this AHU joint brings together. If kits A and B
// hang on joint J1, the AHU joint over A and B mirrors J1. If J1 and kit C hang on J2, the AHU
// joint over that one and C mirrors J2. The depth limit ends a loop of AHU joints.
CMP2Map* CPipingCalculation::FindMirrorMP2(CEquipmentMap* pAhuJoint, int nDepth) {
  if (!pAhuJoint || pAhuJoint->getType() != EQUIPMENT_AHUMP2 || nDepth > TreeWalkLimit(m_pUnitSystem)) return nullptr;
  auto* pJoint = static_cast<CAHUMP2Map*>(pAhuJoint);
  CEquipmentMap* arSources[2] = {};
  CEquipmentMap* arSides[2] = {pJoint->LAST_LEFT_EQUIPMENT, pJoint->LAST_RIGHT_EQUIPMENT};
  for (int i = 0; i < 2; i++) {
    CEquipmentMap* pSide = arSides[i];
    if (!pSide) return nullptr;
    if (pSide->getType() == EQUIPMENT_AHUBOX) {
      arSources[i] = pSide->m_pParent;
    } else if (pSide->getType() == EQUIPMENT_AHUMP2) {
      CMP2Map* pMirror = FindMirrorMP2(pSide, nDepth + 1);
      if (!pMirror) return nullptr;
      // The nested joint already stands for its mirror, so the next split is looked for one level
      // above that mirror.
      arSources[i] = pMirror->m_pParent;
    } else {
      return nullptr;
    }
  }
  // The null test comes first because two sides without a parent would also compare equal.
  if (arSources[0] && arSources[0] == arSources[1] && arSources[0]->getType() == EQUIPMENT_MP2)
    return static_cast<CMP2Map*>(arSources[0]);
  return nullptr;
}
