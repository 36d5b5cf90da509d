// The entries of a list node of a project file: the sub-items named by a
// prefix and an index ("System%d", "%d", ...) for the indexes 0 to count - 1,
// in index order. The same entries a loop over every index would find, but
// found from the node's own children, so a damaged count (negative, or far
// larger than the node holds) costs nothing.
#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "IDPEx.h"
#include "IDPRecord.h"

// The index a list key names after its prefix, or -1 ("%d" writes no
// leading zeros, so a key with them names none). Read in place: a list of
// thousands of entries makes no text per key. The key's characters are wide
// or, for a key read as bytes, ASCII bytes.
template <class C>
int ListIndexOf(const C* pKey, int nKey, const wchar_t* pPrefix, int nPrefix, int nCount) {
  if (nKey <= nPrefix) return -1;
  for (int k = 0; k < nPrefix; ++k)
    if (static_cast<wchar_t>(pKey[k]) != pPrefix[k]) return -1;
  const int nDigits = nKey - nPrefix;
  if (nDigits > 10) return -1;
  const C* pDigits = pKey + nPrefix;
  if (pDigits[0] == '0' && nDigits > 1) return -1;  // a leading zero
  long long nIndex = 0;
  for (int k = 0; k < nDigits; ++k) {
    const auto c = pDigits[k];
    if (c < '0' || c > '9') return -1;
    nIndex = nIndex * 10 + (c - '0');
  }
  return nIndex < nCount ? static_cast<int>(nIndex) : -1;
}

inline int ListIndex(const CString& szKey, const CString& szPrefixText, int nCount) {
  return ListIndexOf(szKey.GetString(), szKey.GetLength(), szPrefixText.GetString(), szPrefixText.GetLength(), nCount);
}

// Entries by index: the first of each index, in index order.
template <class T>
void SortEntries(std::vector<std::pair<int, T>>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  entries.erase(std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                entries.end());
}

inline std::vector<std::pair<int, CIDPEx*>> ListEntries(CIDPEx* pList, const wchar_t* szPrefix, int nCount) {
  std::vector<std::pair<int, CIDPEx*>> entries;
  if (pList == nullptr || nCount < 1) return entries;
  CInterDpData* pData = pList->GetData();
  const CString szPrefixText(szPrefix);
  for (int i = 0; i < pData->GetChildCount(); ++i) {
    const CString szKey = pData->GetKeyAt(i);
    const int nIndex = ListIndex(szKey, szPrefixText, nCount);
    if (nIndex < 0) continue;
    CIDPEx* pItem = pList->GetSubItem(szKey);
    if (pItem != nullptr) entries.emplace_back(nIndex, pItem);
  }
  SortEntries(entries);
  return entries;
}

// The record of a list's child at a place, found as ListPlaces finds it: a
// plain key by its place, any other by its text.
inline CIDPRecordReader ListRecordAt(const CIDPRecordReader& list, int nPlace) {
  std::string_view key;
  if (list.GetPlainKeyAt(nPlace, key)) return list.GetSubItemAt(nPlace);
  return list.GetSubItem(list.GetKeyAt(nPlace));
}

// The same entries where the list is still as read, as the index of each and
// the place of its child in the list (no tree node per value). A caller makes
// each record with ListRecordAt when it reads it and lets it go after: a
// list of thousands of records then keeps the room of one record's table.
inline std::vector<std::pair<int, int>> ListPlaces(const CIDPRecordReader& list, const wchar_t* szPrefix, int nCount) {
  std::vector<std::pair<int, int>> entries;
  if (!list || nCount < 1) return entries;
  entries.reserve(static_cast<size_t>(list.GetChildCount()));
  const CString szPrefixText(szPrefix);
  // Plain keys in strictly rising order (every list the suite writes): each
  // names its own child, which is there. Any other list has each entry's
  // record looked for as its key finds it.
  bool bOrdered = true;
  std::string_view previous;
  for (int i = 0; i < list.GetChildCount(); ++i) {
    // A plain key read as its bytes, any other as its text.
    std::string_view key;
    int nIndex;
    if (list.GetPlainKeyAt(i, key)) {
      bOrdered = bOrdered && (i == 0 || previous < key);
      previous = key;
      nIndex = ListIndexOf(key.data(), static_cast<int>(key.size()), szPrefixText.GetString(), szPrefixText.GetLength(),
                           nCount);
    } else {
      bOrdered = false;
      nIndex = ListIndex(list.GetKeyAt(i), szPrefixText, nCount);
    }
    if (nIndex >= 0) entries.emplace_back(nIndex, i);
  }
  if (!bOrdered) {
    auto missing = [&list](const std::pair<int, int>& entry) { return !ListRecordAt(list, entry.second); };
    entries.erase(std::remove_if(entries.begin(), entries.end(), missing), entries.end());
  }
  SortEntries(entries);
  return entries;
}

// The same entries as records.
inline std::vector<std::pair<int, CIDPRecordReader>> ListRecords(const CIDPRecordReader& list, const wchar_t* szPrefix,
                                                                 int nCount) {
  std::vector<std::pair<int, CIDPRecordReader>> entries;
  for (const auto& [nIndex, nPlace] : ListPlaces(list, szPrefix, nCount)) entries.emplace_back(nIndex, ListRecordAt(list, nPlace));
  return entries;
}
