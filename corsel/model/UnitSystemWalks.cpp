// Pipe sizes on the way between an indoor unit and the system's first branch
// joint: the path, one size up along it, and no pipe larger than the one
// upstream of it.
#include <algorithm>

#include "Language.h"
#include "Metric.h"
#include "ProductRules.h"
#include "UnitRules.h"
#include "UnitSystem.h"

namespace {

bool Contains(const CArray<CEquipmentMap*, CEquipmentMap*>& arNodes, CEquipmentMap* pNode) {
  for (CEquipmentMap* p : arNodes)
    if (p == pNode) return true;
  return false;
}

// One size up or down in the metric size table; the size as it is without
// the translation object that holds the table.
CString Amplify(const CString& szSize, int bSkip) {
  return g_pLanguage != nullptr ? g_pLanguage->AmplifyPipeDN(szSize, bSkip) : szSize;
}
CString Reduce(const CString& szSize, int bSkip) {
  return g_pLanguage != nullptr ? g_pLanguage->ReducePipeDN(szSize, bSkip) : szSize;
}

void ReduceIfLarger(CString& szSize, const CString& szUpstream, int bSkip) {
  if (GetDNValue(szSize) > GetDNValue(szUpstream)) szSize = Reduce(szSize, bSkip);
}

}  // namespace

void CUnitSystem::FindAmplifyEquipment(CEquipmentMap* pFirstBranch, CEquipmentMap* pStart,
                                       CArray<CEquipmentMap*, CEquipmentMap*>& arPath) {
  if (pStart == nullptr) return;
  if (pStart->getType() == EQUIPMENT_IN) arPath.Add(pStart);
  // A damaged tree may loop; no walk is longer than the node array.
  int nSteps = GetEquipmentMapCount() + 1;
  for (CEquipmentMap* pNode = pStart->m_pParent; pNode != nullptr && pNode != pFirstBranch && nSteps-- > 0;
       pNode = pNode->m_pParent)
    arPath.Add(pNode);
}

void CUnitSystem::AmplifyPipeDNEquipmentToFirstBranch(CEquipmentMap* pNode, CEquipmentMap* pFirstBranch,
                                                      CArray<CEquipmentMap*, CEquipmentMap*>& arDone) {
  const int bSkip = IsSkipSomeDN(this);
  while (pNode != nullptr && pFirstBranch != nullptr && pNode != pFirstBranch && !Contains(arDone, pNode)) {
    arDone.Add(pNode);
    PIPE& pipe = pNode->pipe;
    const CString szGas = Amplify(pipe.m_szGasPipe, bSkip);
    const CString szLiquid = Amplify(pipe.m_szLiquitPipe, bSkip);
    const CString szGas1 = pipe.m_szGasPipe1.IsEmpty() ? CString() : Amplify(pipe.m_szGasPipe1, bSkip);
    if (pipe.m_bCustomPipeDN == 0) {
      pipe.m_szGasPipe = szGas;
      pipe.m_szLiquitPipe = szLiquid;
      if (!pipe.m_szGasPipe1.IsEmpty()) pipe.m_szGasPipe1 = szGas1;
    }
    pNode = pNode->m_pParent;
  }
}

void CUnitSystem::CheckPipeDNEquipmentToFirstBranch(CEquipmentMap* pReference,
                                                    CArray<CEquipmentMap*, CEquipmentMap*>& arPath,
                                                    CArray<CEquipmentMap*, CEquipmentMap*>& arDone) {
  if (pReference == nullptr) return;
  const int bSkip = IsSkipSomeDN(this);
  const int nLast = static_cast<int>(arPath.GetSize()) - 1;
  for (int i = nLast; i >= 0; i--) {
    CEquipmentMap* pNode = arPath[i];
    if (pNode == nullptr || Contains(arDone, pNode)) continue;
    arDone.Add(pNode);
    CEquipmentMap* pUpper = i == nLast ? pReference : pNode->m_pParent;
    if (pUpper == nullptr) continue;
    PIPE& pipe = pNode->pipe;
    const PIPE& upstream = pUpper->pipe;
    if (pipe.m_bCustomPipeDN != 0) continue;
    ReduceIfLarger(pipe.m_szGasPipe, upstream.m_szGasPipe, bSkip);
    ReduceIfLarger(pipe.m_szLiquitPipe, upstream.m_szLiquitPipe, bSkip);
    if (GetDNValue(pipe.m_szGasPipe1) > 0) ReduceIfLarger(pipe.m_szGasPipe1, upstream.m_szGasPipe1, bSkip);
  }
}
