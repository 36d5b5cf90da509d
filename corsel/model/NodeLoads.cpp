// The loads of nodes that the piping sizing asks for again and again, kept
// while a CNodeLoadMemo lives so that each node is worked out once a pass.
#include <unordered_map>

#include "EquipmentMap.h"
#include "NodeDrawing.h"

namespace {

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

double ShareOf(CEquipmentMap* pNode, bool bActual, std::initializer_list<int> kinds) {
  if (pNode == nullptr) return 0;
  for (int nKind : kinds) {
    if (pNode->getType() != nKind) continue;
    return MemoOfNode(pNode, bActual ? MEMO_ACTUAL : MEMO_LOAD,
                      [pNode, bActual] { return bActual ? pNode->GetActualCapcity() : pNode->GetLoad(); });
  }
  return 0;
}
