// The entries of a list node of a project file: the sub-items named by a
// prefix and an index ("System%d", "%d", ...) for the indexes 0 to count - 1,
// in index order. The same entries a loop over every index would find, but
// found from the node's own children, so a damaged count (negative, or far
// larger than the node holds) costs nothing.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "IDPEx.h"

inline std::vector<std::pair<int, CIDPEx*>> ListEntries(CIDPEx* pList, const wchar_t* szPrefix, int nCount) {
  std::vector<std::pair<int, CIDPEx*>> entries;
  if (pList == nullptr || nCount < 1) return entries;
  CInterDpData* pData = pList->GetData();
  const CString szPrefixText(szPrefix);
  const int nPrefix = szPrefixText.GetLength();
  for (int i = 0; i < pData->GetChildCount(); ++i) {
    const CString szKey = pData->GetKeyAt(i);
    if (szKey.GetLength() <= nPrefix || szKey.Left(nPrefix) != szPrefixText) continue;
    const CString szDigits = szKey.Mid(nPrefix);
    long long nIndex = 0;
    bool bDigits = szDigits.GetLength() <= 10;
    for (int k = 0; bDigits && k < szDigits.GetLength(); ++k) {
      const wchar_t c = szDigits[k];
      if (c < L'0' || c > L'9') bDigits = false;
      else nIndex = nIndex * 10 + (c - L'0');
    }
    if (!bDigits || nIndex >= nCount) continue;
    CString szCanonical;
    szCanonical.Format(L"%d", static_cast<int>(nIndex));
    if (szCanonical != szDigits) continue;  // "%d" never writes leading zeros
    CIDPEx* pItem = pList->GetSubItem(szKey);
    if (pItem != nullptr) entries.emplace_back(static_cast<int>(nIndex), pItem);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  entries.erase(std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                entries.end());
  return entries;
}
