// The loads of nodes that the piping sizing asks for again and again, kept
// while a CNodeLoadMemo lives so that each node is worked out once a pass.
#include <unordered_map>

#include "EquipmentMap.h"
#include "NodeDrawing.h"
#include "UnitSystem.h"

namespace {

// How deep a load walk goes in a tree that belongs to no system.
constexpr int kLooseTreeDepth = 1000;
// Steps of one walk per node it may meet: a walk over a tree meets each node
// once, a few times where boxes and AHU branch joints share their inputs.
constexpr int kLoadStepsPerNode = 4;
// Reached at every step: in the program's own thread storage (the library is
// loaded with the program), with no call to find it.
[[gnu::tls_model("initial-exec")]] thread_local int t_nLoadDepth = 0;
[[gnu::tls_model("initial-exec")]] thread_local int t_nLoadDepthLimit = 0;
[[gnu::tls_model("initial-exec")]] thread_local long t_nLoadStepsLeft = 0;

// The answers of the live CNodeLoadMemo, one map per NodeMemoQuestion.
constexpr int kMemoQuestions = 3;
thread_local std::unordered_map<const CEquipmentMap*, double>* t_pMemo = nullptr;

}  // namespace

CNodeLoadMemo::CNodeLoadMemo() {
  if (t_pMemo != nullptr) return;
  t_pMemo = new std::unordered_map<const CEquipmentMap*, double>[kMemoQuestions];
  m_bOuter = true;
}

CNodeLoadMemo::~CNodeLoadMemo() {
  if (!m_bOuter) return;
  delete[] t_pMemo;
  t_pMemo = nullptr;
}

double MemoOfNode(const CEquipmentMap* pNode, NodeMemoQuestion eQuestion, const std::function<double()>& compute) {
  if (t_pMemo == nullptr) return compute();
  {
    const auto& memo = t_pMemo[eQuestion];
    auto found = memo.find(pNode);
    if (found != memo.end()) return found->second;
  }
  const double dbValue = compute();  // may ask for the nodes below first
  t_pMemo[eQuestion][pNode] = dbValue;
  return dbValue;
}

CLoadWalkBound::CLoadWalkBound(const CEquipmentMap* pNode) {
  if (t_nLoadDepth == 0) {
    const CUnitSystem* pSystem = pNode != nullptr ? pNode->GetUnitSystem() : nullptr;
    t_nLoadDepthLimit = pSystem != nullptr ? pSystem->GetEquipmentMapCount() + 1 : kLooseTreeDepth;
    t_nLoadStepsLeft = static_cast<long>(kLoadStepsPerNode) * t_nLoadDepthLimit;
  }
  m_bWithin = ++t_nLoadDepth <= t_nLoadDepthLimit && t_nLoadStepsLeft-- > 0;
}

CLoadWalkBound::~CLoadWalkBound() { t_nLoadDepth--; }

double ShareOf(CEquipmentMap* pNode, bool bActual, std::initializer_list<int> kinds) {
  if (pNode == nullptr) return 0;
  const CLoadWalkBound bound(pNode);
  if (!bound) return 0;
  for (int nKind : kinds) {
    if (pNode->getType() != nKind) continue;
    return MemoOfNode(pNode, bActual ? MEMO_ACTUAL : MEMO_LOAD,
                      [pNode, bActual] { return bActual ? pNode->GetActualCapcity() : pNode->GetLoad(); });
  }
  return 0;
}
