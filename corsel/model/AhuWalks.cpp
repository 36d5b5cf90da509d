#include "AhuWalks.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AhuRules.h"
#include "MP2Map.h"
#include "UnitSystem.h"

namespace {

// A tree made by hand may hold a loop (an outlet that holds an ancestor). No
// walk goes deeper than a few steps per node of its system, and one question
// with all the walks it asks makes a bounded number of steps; past either
// bound a walk finds nothing, as it does at a missing link.
class WalkBound {
 public:
  explicit WalkBound(const CEquipmentMap* pNode) {
    if (s_nDepth == 0) {
      s_nDepthLimit = static_cast<int>(DepthLimit(pNode));
      s_nStepsLeft = kStepsPerQuestion;
    }
    s_nDepth++;
    m_bWithin = s_nDepth <= s_nDepthLimit && s_nStepsLeft-- > 0;
  }
  WalkBound(const WalkBound&) = delete;
  WalkBound& operator=(const WalkBound&) = delete;
  ~WalkBound() { s_nDepth--; }
  explicit operator bool() const { return m_bWithin; }

  // The bounds of a question asked of the node outside any other walk.
  static long long DepthLimit(const CEquipmentMap* pNode) {
    const CUnitSystem* pSystem = pNode != nullptr ? pNode->GetUnitSystem() : nullptr;
    const int nNodes = pSystem != nullptr ? pSystem->GetEquipmentMapCount() : kNodesWithoutSystem;
    return static_cast<long long>(kStepsPerNode) * (nNodes + 1);
  }
  static constexpr long kStepsPerQuestion = 1L << 22;

 private:
  static constexpr int kStepsPerNode = 4;          // down, up and the rule calls between
  static constexpr int kNodesWithoutSystem = 1000;  // a loose tree
  // Reached at every step of a walk: in the program's own thread storage
  // (the library is loaded with the program, not later), with no call to find it.
  [[gnu::tls_model("initial-exec")]] static thread_local int s_nDepth;
  [[gnu::tls_model("initial-exec")]] static thread_local int s_nDepthLimit;
  [[gnu::tls_model("initial-exec")]] static thread_local long s_nStepsLeft;
  bool m_bWithin = false;
};
[[gnu::tls_model("initial-exec")]] thread_local int WalkBound::s_nDepth = 0;
[[gnu::tls_model("initial-exec")]] thread_local int WalkBound::s_nDepthLimit = 0;
[[gnu::tls_model("initial-exec")]] thread_local long WalkBound::s_nStepsLeft = 0;

template <class TNode>
TNode* As(CEquipmentMap* pNode, int nStyle) {
  return pNode && pNode->getType() == nStyle ? static_cast<TNode*>(pNode) : nullptr;
}
CAHUBoxMap* AsKit(CEquipmentMap* pNode) { return As<CAHUBoxMap>(pNode, EQUIPMENT_AHUBOX); }
CAHUMap* AsAhu(CEquipmentMap* pNode) { return As<CAHUMap>(pNode, EQUIPMENT_AHU); }
CAHUMP2Map* AsAhuJoint(CEquipmentMap* pNode) { return As<CAHUMP2Map>(pNode, EQUIPMENT_AHUMP2); }
CMP2Map* AsJoint(CEquipmentMap* pNode) { return As<CMP2Map>(pNode, EQUIPMENT_MP2); }

bool IsStyle(CEquipmentMap* pNode, int nStyle) { return pNode && pNode->getType() == nStyle; }

// The AHU that an outlet ends at: the outlet itself when it is an AHU.
CAHUMap* EndAhu(CEquipmentMap* pNode) {
  if (CAHUMap* pAhu = AsAhu(pNode)) return pAhu;
  return FindLastAhu(pNode);
}

// The other outlet of the node's parent, when that is an ordinary branch joint.
CEquipmentMap* Sibling(CEquipmentMap* pNode) {
  CMP2Map* pParent = AsJoint(pNode ? pNode->m_pParent : nullptr);
  if (!pParent) return nullptr;
  return pParent->LEFT_EQUIPMENT == pNode ? pParent->RIGHT_EQUIPMENT : pParent->LEFT_EQUIPMENT;
}

bool IsSingleLinked(CAHUMap* pAhu) {
  return !pAhu->LAST_EQUIPMENT1 && !pAhu->LAST_EQUIPMENT2 && !pAhu->LAST_EQUIPMENT3;
}

// Both outlets of the joint are kits and the left one is a parallel kit.
bool HasParallelKits(CMP2Map* pJoint) {
  return AsKit(pJoint->LEFT_EQUIPMENT) && AsKit(pJoint->RIGHT_EQUIPMENT) && IsParallelAhuKit(pJoint->LEFT_EQUIPMENT);
}

void Assign(CAHUBoxMap* pKit, const SAHUBOX& candidate) {
  pKit->Model = candidate.szModel;
  pKit->SetCapacityMin(candidate.dbCapacityMin);
  pKit->SetCapacityMax(candidate.dbCapacityMax);
  pKit->SetCapacity(candidate.dbCapacity);
}

// Appends the kits behind one upstream link of an AHU or AHU branch joint.
void CollectKits(CEquipmentMap* pLink, CAhuBoxArray& arrBox) {
  if (AsKit(pLink))
    arrBox.Add(pLink);
  else if (AsAhuJoint(pLink))
    GetAllAhuBoxOfLinkAhu(pLink, arrBox);
}

}  // namespace

CAHUMap* FindLastAhu(CEquipmentMap* pNode) {
  const WalkBound bound(pNode);
  if (!bound) return nullptr;
  if (!pNode) return nullptr;
  switch (pNode->getType()) {
    case EQUIPMENT_AHUBOX: {
      CEquipmentMap* pNext = static_cast<CAHUBoxMap*>(pNode)->NEXTEQUIPMENT;
      return pNext ? EndAhu(pNext) : nullptr;
    }
    case EQUIPMENT_AHU:
      return static_cast<CAHUMap*>(pNode);
    case EQUIPMENT_AHUMP2:
      return EndAhu(static_cast<CAHUMP2Map*>(pNode)->NEXTEQUIPMENT);
    case EQUIPMENT_MP2: {
      CMP2Map* pJoint = static_cast<CMP2Map*>(pNode);
      // The right outlet is walked only when the left one ends at an AHU: a
      // walk from every joint of a long chain stays linear in all.
      CAHUMap* pLeft = EndAhu(pJoint->LEFT_EQUIPMENT);
      if (!pLeft) return nullptr;
      return EndAhu(pJoint->RIGHT_EQUIPMENT) == pLeft ? pLeft : nullptr;
    }
    default:
      return nullptr;
  }
}

int IsSameLastAHUOfMP2(CEquipmentMap* pJoint) {
  CMP2Map* pMP2 = AsJoint(pJoint);
  if (!pMP2) return 0;
  return EndAhu(pMP2->LEFT_EQUIPMENT) == EndAhu(pMP2->RIGHT_EQUIPMENT) ? 1 : 0;
}

int IsFirstMP2OfLitterAhuSystem(CEquipmentMap* pJoint) {
  if (!pJoint || !pJoint->m_pParent || !IsSameLastAHUOfMP2(pJoint)) return 0;
  CEquipmentMap* pParent = pJoint->m_pParent;
  if (IsStyle(pParent, EQUIPMENT_OUT)) return 1;
  return AsJoint(pParent) && !IsSameLastAHUOfMP2(pParent) ? 1 : 0;
}

int IsParallelAhuKit(CEquipmentMap* pKit) {
  CAHUBoxMap* pBox = AsKit(pKit);
  if (!pBox) return 0;
  CAHUMap* pAhu = AsAhu(pBox->NEXTEQUIPMENT);
  if (!pAhu || getAhuInterfaceCount(pAhu) < 3) return 0;
  CMP2Map* pParent = AsJoint(pBox->m_pParent);
  return pParent && AsKit(pParent->LEFT_EQUIPMENT) && AsKit(pParent->RIGHT_EQUIPMENT) ? 1 : 0;
}

int IsAhuOnlyBranch(CEquipmentMap* pNode) {
  const WalkBound bound(pNode);
  if (!bound) return 0;
  if (AsAhuJoint(pNode)) return 1;
  CMP2Map* pJoint = AsJoint(pNode);
  if (!pJoint) return 0;
  CEquipmentMap* pLeft = pJoint->LEFT_EQUIPMENT;
  CEquipmentMap* pRight = pJoint->RIGHT_EQUIPMENT;
  if (IsFirstAhuEquipment(pLeft) && IsFirstAhuEquipment(pRight)) return 0;
  if (IsStyle(pLeft, EQUIPMENT_IN) || IsStyle(pRight, EQUIPMENT_IN)) return 0;
  if (AsJoint(pLeft) && AsJoint(pRight))
    return IsAhuOnlyBranch(pLeft) && IsAhuOnlyBranch(pRight) && FindLastAhu(pLeft) == FindLastAhu(pRight) ? 1 : 0;
  if (AsJoint(pLeft) && AsKit(pRight)) return IsAhuOnlyBranch(pLeft);
  if (AsKit(pLeft) && AsJoint(pRight)) return IsAhuOnlyBranch(pRight);
  if (AsKit(pLeft) && AsKit(pRight)) return FindLastAhu(pLeft) == FindLastAhu(pRight) ? 1 : 0;
  return 0;
}

namespace {

// The first-equipment rule of an ordinary branch joint.
int IsFirstJoint(CMP2Map* pJoint) {
  if (!IsAhuOnlyBranch(pJoint)) return 0;
  CEquipmentMap* pParent = pJoint->m_pParent;
  CAHUMap* pEnd = FindLastAhu(pJoint);
  if (IsStyle(pParent, EQUIPMENT_OUT)) {
    if (HasParallelKits(pJoint)) return 1;
    if (!pEnd || !IsSingleLinked(pEnd)) return 0;
    return EndAhu(pJoint->LEFT_EQUIPMENT) == EndAhu(pJoint->RIGHT_EQUIPMENT) ? 1 : 0;
  }
  CMP2Map* pUpper = AsJoint(pParent);
  if (!pUpper) return 0;
  CEquipmentMap* pSibling = Sibling(pJoint);
  if (AsKit(pSibling)) return FindLastAhu(pSibling) != pEnd ? 1 : 0;
  if (IsStyle(pSibling, EQUIPMENT_IN)) return 1;
  if (AsJoint(pSibling)) {
    if (IsAhuOnlyBranch(pSibling) && IsSameLastAHUOfMP2(pUpper)) return HasParallelKits(pJoint) ? 1 : 0;
    if (!pEnd) return 0;
    if (IsSingleLinked(pEnd)) return 1;
    return HasParallelKits(pJoint) ? 1 : 0;
  }
  return 0;
}

// The first-equipment rule of a kit.
int IsFirstKit(CAHUBoxMap* pKit) {
  CEquipmentMap* pParent = pKit->m_pParent;
  if (IsStyle(pParent, EQUIPMENT_OUT) || IsStyle(pParent, EQUIPMENT_MS)) return 1;
  if (!AsJoint(pParent)) return 0;
  CEquipmentMap* pSibling = Sibling(pKit);
  CAHUMap* pEnd = FindLastAhu(pKit);
  // The kit is the only way into its AHU from here, unless it is a parallel kit.
  auto finalTest = [&] { return !IsParallelAhuKit(pKit) && pKit->NEXTEQUIPMENT == pEnd ? 1 : 0; };
  if (AsKit(pSibling)) {
    if (FindLastAhu(pSibling) != pEnd) return 1;
    if (!pEnd || IsSingleLinked(pEnd)) return 0;
    return finalTest();
  }
  if (IsStyle(pSibling, EQUIPMENT_IN)) return 1;
  if (AsJoint(pSibling)) {
    if (!pEnd) return 0;
    if (FindLastAhu(pSibling) != pEnd) return 1;
    if (IsSingleLinked(pEnd)) return IsAhuOnlyBranch(pSibling) ? 0 : 1;
    return finalTest();
  }
  return 0;
}

}  // namespace

int IsFirstAhuEquipment(CEquipmentMap* pNode) {
  const WalkBound bound(pNode);
  if (!bound) return 0;
  if (CMP2Map* pJoint = AsJoint(pNode)) return IsFirstJoint(pJoint);
  if (CAHUBoxMap* pKit = AsKit(pNode)) return IsFirstKit(pKit);
  return 0;
}

int IsAhuSystemMp2(CEquipmentMap* pNode) { return IsFirstAhuEquipment(pNode); }

CEquipmentMap* FindFirstEquipmentOfAhuSystem(CEquipmentMap* pNode) {
  const WalkBound bound(pNode);
  if (!bound) return nullptr;
  if (!pNode) return nullptr;
  const int nStyle = pNode->getType();
  if (nStyle != EQUIPMENT_AHUBOX && nStyle != EQUIPMENT_AHU && nStyle != EQUIPMENT_AHUMP2 && nStyle != EQUIPMENT_MP2)
    return nullptr;
  if (IsFirstAhuEquipment(pNode)) return pNode;
  if (CAHUMP2Map* pAhuJoint = AsAhuJoint(pNode)) {
    if (IsFirstAhuEquipment(pAhuJoint->LAST_LEFT_EQUIPMENT)) return pAhuJoint->LAST_LEFT_EQUIPMENT;
    if (IsFirstAhuEquipment(pAhuJoint->LAST_RIGHT_EQUIPMENT)) return pAhuJoint->LAST_RIGHT_EQUIPMENT;
    return nullptr;
  }
  CEquipmentMap* pParent = pNode->m_pParent;
  if (!pParent) return nullptr;
  if (IsFirstAhuEquipment(pParent)) return pParent;
  return FindFirstEquipmentOfAhuSystem(pParent);
}

int getAhuInterfaceCount(CEquipmentMap* pAhu) {
  CAHUMap* pMap = AsAhu(pAhu);
  if (!pMap) return 0;
  int nCount = 0;
  for (CEquipmentMap* pLink : {pMap->m_pParent, pMap->LAST_EQUIPMENT1, pMap->LAST_EQUIPMENT2, pMap->LAST_EQUIPMENT3})
    if (pLink) nCount++;
  return nCount;
}

int getNextTermnialInterfaceCount(CEquipmentMap* pJoint) {
  const WalkBound bound(pJoint);
  if (!bound) return 0;
  CMP2Map* pMP2 = AsJoint(pJoint);
  if (!pMP2) return 0;
  int nCount = 0;
  for (CEquipmentMap* pOutlet : {pMP2->LEFT_EQUIPMENT, pMP2->RIGHT_EQUIPMENT}) {
    if (IsStyle(pOutlet, EQUIPMENT_IN) || IsStyle(pOutlet, EQUIPMENT_AHUBOX) || IsStyle(pOutlet, EQUIPMENT_NIL))
      nCount++;
    else if (AsJoint(pOutlet))
      nCount += getNextTermnialInterfaceCount(pOutlet);
  }
  return nCount;
}

double GetPipeLengthToLastAhu(CEquipmentMap* pNode) {
  const WalkBound bound(pNode);
  if (!bound) return 0;
  if (CAHUBoxMap* pKit = AsKit(pNode)) {
    if (AsAhu(pKit->NEXTEQUIPMENT)) return pKit->OutPipe.m_dbLength;
    if (AsAhuJoint(pKit->NEXTEQUIPMENT))
      return GetPipeLengthToLastAhu(pKit->NEXTEQUIPMENT) + pKit->OutPipe.m_dbLength + 0.5;
    return 0;
  }
  if (CAHUMP2Map* pAhuJoint = AsAhuJoint(pNode)) {
    if (AsAhu(pAhuJoint->NEXTEQUIPMENT)) return pAhuJoint->pipe.m_dbLength;
    if (AsAhuJoint(pAhuJoint->NEXTEQUIPMENT))
      return GetPipeLengthToLastAhu(pAhuJoint->NEXTEQUIPMENT) + pAhuJoint->pipe.m_dbLength + 0.5;
  }
  return 0;
}

double GetMaxPipeLengthToLastAhu(CEquipmentMap* pNode) {
  const WalkBound bound(pNode);
  if (!bound) return 0;
  if (AsKit(pNode)) return GetPipeLengthToLastAhu(pNode);
  CMP2Map* pJoint = AsJoint(pNode);
  if (!pJoint) return 0;
  auto branch = [](CEquipmentMap* pOutlet) {
    return pOutlet ? GetMaxPipeLengthToLastAhu(pOutlet) + pOutlet->pipe.m_dbLength : 0.0;
  };
  return std::max(branch(pJoint->LEFT_EQUIPMENT), branch(pJoint->RIGHT_EQUIPMENT)) + 0.5;
}

// ---------------------------------------------------------------------------
// GetMaxPipeLengthToLastAhu remembered

double CMaxPipeLengthToLastAhu::operator()(CEquipmentMap* pNode) {
  const SWalk walk = Walk(pNode);
  // Within the bounds the function's walk finds what this walk found; past
  // them it answers on its own.
  if (walk.bLoop || walk.nDepth > WalkBound::DepthLimit(pNode) || walk.nSteps > WalkBound::kStepsPerQuestion)
    return GetMaxPipeLengthToLastAhu(pNode);
  return walk.dbLength;
}

namespace {

constexpr long long kManySteps = 1LL << 40;  // beyond every bound: sums stop growing here

long long AddSteps(long long a, long long b) { return std::min(a + b, kManySteps); }

}  // namespace

// GetPipeLengthToLastAhu of a kit or AHU branch joint, as that function walks
// it: down the line of AHU branch joints to the AHU, a bounded step each.
CMaxPipeLengthToLastAhu::SWalk CMaxPipeLengthToLastAhu::ChainToAhu(CEquipmentMap* pNode) {
  std::vector<CEquipmentMap*> chain;
  std::unordered_set<CEquipmentMap*> seen;
  SWalk walk;
  for (CEquipmentMap* pAt = pNode;;) {
    chain.push_back(pAt);
    if (!seen.insert(pAt).second) {
      walk.bLoop = true;
      return walk;
    }
    CEquipmentMap* pNext = AsKit(pAt) ? AsKit(pAt)->NEXTEQUIPMENT
                           : AsAhuJoint(pAt) ? AsAhuJoint(pAt)->NEXTEQUIPMENT
                                             : nullptr;
    if (!AsAhuJoint(pNext) || (!AsKit(pAt) && !AsAhuJoint(pAt))) break;
    pAt = pNext;
  }
  walk.nSteps = walk.nDepth = static_cast<long long>(chain.size());
  // From the far end back up, as the function's sums unwind.
  for (size_t i = chain.size(); i-- > 0;) {
    CEquipmentMap* pAt = chain[i];
    const bool bKit = AsKit(pAt) != nullptr;
    const bool bAhuJoint = AsAhuJoint(pAt) != nullptr;
    CEquipmentMap* pNext = bKit ? AsKit(pAt)->NEXTEQUIPMENT : bAhuJoint ? AsAhuJoint(pAt)->NEXTEQUIPMENT : nullptr;
    const double dbOwn = bKit ? AsKit(pAt)->OutPipe.m_dbLength : bAhuJoint ? pAt->pipe.m_dbLength : 0.0;
    if (!bKit && !bAhuJoint)
      walk.dbLength = 0;
    else if (AsAhu(pNext))
      walk.dbLength = dbOwn;
    else if (AsAhuJoint(pNext))
      walk.dbLength = walk.dbLength + dbOwn + 0.5;
    else
      walk.dbLength = 0;
  }
  return walk;
}

CMaxPipeLengthToLastAhu::SWalk CMaxPipeLengthToLastAhu::Walk(CEquipmentMap* pNode) {
  if (pNode == nullptr) return SWalk();  // no node: nothing found
  if (const SNode* pKnown = m_nodes.Find(pNode); pKnown != nullptr && pKnown->bDone) return pKnown->walk;
  SWalk walk;
  if (AsKit(pNode)) {
    const SWalk chain = ChainToAhu(pNode);
    walk = chain;
    walk.nSteps = AddSteps(chain.nSteps, 1);
    walk.nDepth = chain.nDepth + 1;
  } else if (CMP2Map* pJoint = AsJoint(pNode)) {
    m_nodes[pNode].bOnPath = true;
    double dbBranch[2] = {0.0, 0.0};
    walk.nSteps = 1;
    long long nDeepest = 0;
    int n = 0;
    for (CEquipmentMap* pOutlet : {pJoint->LEFT_EQUIPMENT, pJoint->RIGHT_EQUIPMENT}) {
      const int i = n++;
      if (!pOutlet) continue;
      if (const SNode* pKnown = m_nodes.Find(pOutlet); pKnown != nullptr && pKnown->bOnPath) {
        walk.bLoop = true;
        continue;
      }
      const SWalk below = Walk(pOutlet);
      walk.bLoop = walk.bLoop || below.bLoop;
      walk.nSteps = AddSteps(walk.nSteps, below.nSteps);
      nDeepest = std::max(nDeepest, below.nDepth);
      dbBranch[i] = below.dbLength + pOutlet->pipe.m_dbLength;
    }
    walk.nDepth = nDeepest + 1;
    walk.dbLength = std::max(dbBranch[0], dbBranch[1]) + 0.5;
  } else if (pNode) {
    walk.nSteps = walk.nDepth = 1;  // a step that finds 0
  }
  // Found again after the walks below, which may have moved the table.
  SNode& known = m_nodes[pNode];
  known.bOnPath = false;
  // The first answer stays (as the map kept the first it was given).
  if (!known.bDone) {
    known.walk = walk;
    known.bDone = true;
  }
  return walk;
}

double GetLengthAhuBoxToAhu(CEquipmentMap* pNode) {
  const WalkBound bound(pNode);
  if (!bound) return 0;
  if (CAHUBoxMap* pKit = AsKit(pNode)) return pKit->OutPipe.m_dbLength + GetLengthAhuBoxToAhu(pKit->NEXTEQUIPMENT);
  if (CAHUMP2Map* pAhuJoint = AsAhuJoint(pNode)) {
    CEquipmentMap* pNext = pAhuJoint->NEXTEQUIPMENT;
    return pAhuJoint->pipe.m_dbLength + (pNext && !AsAhu(pNext) ? GetLengthAhuBoxToAhu(pNext) : 0.0);
  }
  return 0;
}

double GetLengthAhuBoxToFirstMp2OfAhuSystem(CEquipmentMap* pNode) {
  const WalkBound bound(pNode);
  if (!bound) return 0;
  if (CAHUBoxMap* pKit = AsKit(pNode)) {
    if (IsStyle(pKit->m_pParent, EQUIPMENT_OUT)) return 0;
    double dbLength = pKit->pipe.m_dbLength;
    if (!IsFirstAhuEquipment(pKit)) dbLength += GetLengthAhuBoxToFirstMp2OfAhuSystem(pKit->m_pParent);
    return dbLength;
  }
  if (CMP2Map* pJoint = AsJoint(pNode)) {
    if (IsFirstAhuEquipment(pJoint)) return 0;
    double dbLength = pJoint->pipe.m_dbLength;
    if (AsJoint(pJoint->m_pParent)) dbLength += GetLengthAhuBoxToFirstMp2OfAhuSystem(pJoint->m_pParent);
    return dbLength;
  }
  return 0;
}

double GetAhuPipeLengthUpTo(CEquipmentMap* pNode, CEquipmentMap* pStop) {
  const WalkBound bound(pNode);
  if (!bound) return 0;
  if (!AsKit(pNode) && !AsJoint(pNode)) return 0;
  double dbLength = pNode->pipe.m_dbLength;
  if (pNode->m_pParent && pNode->m_pParent != pStop) dbLength += GetAhuPipeLengthUpTo(pNode->m_pParent, pStop);
  return dbLength;
}

void GetAllAhuBoxOfLinkAhu(CEquipmentMap* pNode, CAhuBoxArray& arrBox) {
  const WalkBound bound(pNode);
  if (!bound) return;
  if (CAHUMap* pAhu = AsAhu(pNode)) {
    for (CEquipmentMap* pLink : {pAhu->m_pParent, pAhu->LAST_EQUIPMENT1, pAhu->LAST_EQUIPMENT2, pAhu->LAST_EQUIPMENT3})
      CollectKits(pLink, arrBox);
  } else if (CAHUMP2Map* pAhuJoint = AsAhuJoint(pNode)) {
    CollectKits(pAhuJoint->LAST_LEFT_EQUIPMENT, arrBox);
    CollectKits(pAhuJoint->LAST_RIGHT_EQUIPMENT, arrBox);
  } else if (AsKit(pNode)) {
    arrBox.Add(pNode);
  }
  SortAhuBoxArray(arrBox);
}

void SortAhuBoxArray(CAhuBoxArray& arrBox) {
  // A kit's load is its GetLinkAhuLoad.
  auto load = [](CEquipmentMap* pNode) { return pNode->GetLoad(); };
  const INT_PTR nCount = arrBox.GetSize();
  for (INT_PTR i = 0; i + 1 < nCount; i++)
    for (INT_PTR j = i + 1; j < nCount; j++)
      if (arrBox[i] && arrBox[j] && load(arrBox[j]) > load(arrBox[i])) std::swap(arrBox[i], arrBox[j]);
}

int IsFit(CAhuBoxArray& arrBox, double dbLoad) {
  double dbMin = 0, dbMax = 0;
  for (CEquipmentMap* pNode : arrBox) {
    CAHUBoxMap* pKit = AsKit(pNode);
    if (!pKit) continue;
    pKit->AddCapacityRange(dbMin, dbMax);
  }
  return dbMin <= dbLoad && dbLoad <= dbMax ? 1 : 0;
}

int CalculateAhuBoxModel(CAhuBoxArray& arrBox, double dbLoad, int nAhuType) {
  if (dbLoad < 0) return 0;
  CStringArray arrModel;
  if (GetAhuModelsOfType(arrModel, nAhuType) == 0) return 0;
  CArray<SAHUBOX, const SAHUBOX&> arrCandidate;
  for (const CString& szModel : arrModel) {
    SAHUBOX candidate;
    CString szPipeIn, szPipeOut;
    if (GetAhuCalRule(szModel, szPipeIn, szPipeOut, candidate.dbCapacity, candidate.dbCapacityMin,
                      candidate.dbCapacityMax, nAhuType)) {
      candidate.szModel = szModel;
      arrCandidate.Add(candidate);
    }
  }
  if (arrCandidate.IsEmpty()) return 0;

  CArray<CAHUBoxMap*, CAHUBoxMap*> arrKit;
  for (CEquipmentMap* pNode : arrBox)
    if (CAHUBoxMap* pKit = AsKit(pNode)) arrKit.Add(pKit);

  for (CAHUBoxMap* pKit : arrKit) Assign(pKit, arrCandidate[0]);
  if (IsFit(arrBox, dbLoad)) return 1;
  // Each kit in turn takes the candidate; then every larger candidate is tried
  // on each kit, front kits (the largest loads) first.
  const INT_PTR nCandidates = arrCandidate.GetSize();
  for (INT_PTR c = 0; c < nCandidates; c++) {
    for (CAHUBoxMap* pKit : arrKit) {
      Assign(pKit, arrCandidate[c]);
      if (IsFit(arrBox, dbLoad)) return 1;
    }
    for (INT_PTR d = c + 1; d < nCandidates; d++) {
      for (CAHUBoxMap* pKit : arrKit) {
        Assign(pKit, arrCandidate[d]);
        if (IsFit(arrBox, dbLoad)) return 1;
      }
    }
  }
  return 0;
}
