#include "ListChildren.h"

#include <algorithm>

#include "IDPEx.h"

std::vector<CIDPEx*> GetListChildren(CIDPEx* pList, int nCount, const wchar_t* szPattern) {
  std::vector<CIDPEx*> children;
  if (pList == nullptr) return children;
  // A writer numbers the children from 0 and an item holds at most
  // IDP_MAX_CHILDREN of them.
  const int nLimit = std::min(nCount, static_cast<int>(IDP_MAX_CHILDREN));
  const int nPresent = pList->GetData()->GetChildCount();
  for (int i = 0; i < nLimit && static_cast<int>(children.size()) < nPresent; i++) {
    CString szKey;
    szKey.Format(szPattern, i);
    if (CIDPEx* pChild = pList->GetSubItem(szKey)) children.push_back(pChild);
  }
  return children;
}

std::vector<CIDPEx*> GetListChildren(CIDPEx* pList, const wchar_t* szPattern) {
  if (pList == nullptr) return {};
  int nCount = 0;
  pList->GetValue(nCount);
  return GetListChildren(pList, nCount, szPattern);
}

std::vector<CIDPRecordReader> GetListRecords(const CIDPRecordReader& list, const wchar_t* szPattern) {
  std::vector<CIDPRecordReader> children;
  if (!list) return children;
  int nCount = 0;
  list.GetValue(nCount);
  const int nLimit = std::min(nCount, static_cast<int>(IDP_MAX_CHILDREN));
  const int nPresent = list.GetChildCount();
  for (int i = 0; i < nLimit && static_cast<int>(children.size()) < nPresent; i++) {
    CString szKey;
    szKey.Format(szPattern, i);
    if (CIDPRecordReader child = list.GetSubItem(szKey)) children.push_back(std::move(child));
  }
  return children;
}
