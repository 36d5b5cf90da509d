// The entries of a list node of a project file: the sub-items named by a
// prefix and an index ("System%d", "%d", ...) for the indexes 0 to count - 1,
// in index order. The same entries a loop over every index would find, but
// found from the node's own children, so a damaged count (negative, or far
// larger than the node holds) costs nothing.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "afx.h"

// The index a list key names after its prefix, or -1 ("%d" writes no
// leading zeros, so a key with them names none). Read in place: a list of
// thousands of entries makes no text per key. The key's characters are wide
// or, for a key read as bytes, ASCII bytes.
// The index that nDigits (at least one) characters after a list key's prefix
// give: decimal digits without a leading zero, below nCount; -1 otherwise.
template <class C>
int ListDigitsIndex(const C* pDigits, size_t nDigits, int nCount) {
  if (nDigits > 10) return -1;
  if (pDigits[0] == '0' && nDigits > 1) return -1;  // a leading zero
  long long nIndex = 0;
  for (size_t k = 0; k < nDigits; ++k) {
    const auto c = pDigits[k];
    if (c < '0' || c > '9') return -1;
    nIndex = nIndex * 10 + (c - '0');
  }
  return nIndex < nCount ? static_cast<int>(nIndex) : -1;
}

template <class C>
int ListIndexOf(const C* pKey, int nKey, const wchar_t* pPrefix, int nPrefix, int nCount) {
  if (nKey <= nPrefix) return -1;
  for (int k = 0; k < nPrefix; ++k)
    if (static_cast<wchar_t>(pKey[k]) != pPrefix[k]) return -1;
  return ListDigitsIndex(pKey + nPrefix, static_cast<size_t>(nKey - nPrefix), nCount);
}

// The same for a key read as ASCII bytes and a prefix of ASCII bytes.
inline int ListIndexOfBytes(std::string_view key, std::string_view prefix, int nCount) {
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return -1;
  return ListDigitsIndex(key.data() + prefix.size(), key.size() - prefix.size(), nCount);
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

// The record of a list's child at a place, found as ListPlaces finds it: a
// plain key by its place, any other by its text. R is a record read through
// a tree or from a file's bytes (CIDPRecordReader, CByteRecord).
template <class R>
R ListRecordAt(const R& list, int nPlace) {
  std::string_view key;
  if (list.GetPlainKeyAt(nPlace, key)) return list.GetSubItemAt(nPlace);
  return list.GetSubItem(list.GetKeyAt(nPlace));
}

// The entries as the index of each and the place of its child in the list
// (no tree node per value). A caller makes each record with ListRecordAt when
// it reads it and lets it go after: a list of thousands of records then keeps
// the room of one record's table.
// Walks a list's children in their order and calls add(nIndex, nPlace, bPlain)
// for each whose key is the prefix and an index below nCount (bPlain: a plain
// key, read as its bytes; any other is read as its text). True when every key
// is plain and the keys rise strictly (every list the suite writes): each then
// names its own child, which is there. In any other list a caller leaves out
// an entry whose record its key does not find.
template <class R, class Add>
bool WalkListKeys(const R& list, const wchar_t* szPrefix, int nCount, Add add) {
  const CString szPrefixText(szPrefix);
  // The prefix as bytes, for the plain keys (every prefix the reader uses is ASCII).
  std::string prefixBytes;
  bool bAsciiPrefix = true;
  for (const wchar_t* p = szPrefix; *p != 0; ++p) {
    bAsciiPrefix = bAsciiPrefix && *p > 0 && *p < 0x80;
    prefixBytes.push_back(static_cast<char>(*p));
  }
  bool bOrdered = true;
  std::string_view previous;
  for (int i = 0; i < list.GetChildCount(); ++i) {
    std::string_view key;
    int nIndex;
    const bool bPlain = list.GetPlainKeyAt(i, key);
    if (bPlain) {
      bOrdered = bOrdered && (i == 0 || previous < key);
      previous = key;
      nIndex = bAsciiPrefix ? ListIndexOfBytes(key, prefixBytes, nCount)
                            : ListIndexOf(key.data(), static_cast<int>(key.size()), szPrefixText.GetString(),
                                          szPrefixText.GetLength(), nCount);
    } else {
      bOrdered = false;
      nIndex = ListIndex(list.GetKeyAt(i), szPrefixText, nCount);
    }
    if (nIndex >= 0) add(nIndex, i, bPlain);
  }
  return bOrdered;
}

template <class R>
std::vector<std::pair<int, int>> ListPlaces(const R& list, const wchar_t* szPrefix, int nCount) {
  std::vector<std::pair<int, int>> entries;
  if (!list || nCount < 1) return entries;
  entries.reserve(static_cast<size_t>(list.GetChildCount()));
  const bool bOrdered =
      WalkListKeys(list, szPrefix, nCount, [&](int nIndex, int nPlace, bool) { entries.emplace_back(nIndex, nPlace); });
  if (!bOrdered) {
    auto missing = [&list](const std::pair<int, int>& entry) { return !ListRecordAt(list, entry.second); };
    entries.erase(std::remove_if(entries.begin(), entries.end(), missing), entries.end());
  }
  SortEntries(entries);
  return entries;
}

// Entries by index, the first of each index in list order: placed by index
// when the count is within reach of the entries' number (the count is taken
// as stored, and a damaged one costs nothing), else sorted.
template <class T>
void OrderEntries(std::vector<std::pair<int, T>>& entries, int nCount) {
  if (static_cast<size_t>(nCount) > 4 * entries.size() + 64) {
    SortEntries(entries);
    return;
  }
  std::vector<int> slots(static_cast<size_t>(nCount), -1);
  size_t nPlaced = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    int& slot = slots[static_cast<size_t>(entries[k].first)];
    if (slot < 0) {
      slot = static_cast<int>(k);
      ++nPlaced;
    }
  }
  std::vector<std::pair<int, T>> ordered;
  ordered.reserve(nPlaced);
  for (const int k : slots)
    if (k >= 0) ordered.push_back(std::move(entries[static_cast<size_t>(k)]));
  entries = std::move(ordered);
}

// The same entries as records, made in one walk of the list in its own
// order (a list read from a file's bytes is walked through once) and given
// in index order.
template <class R>
std::vector<std::pair<int, R>> ListRecords(const R& list, const wchar_t* szPrefix, int nCount) {
  std::vector<std::pair<int, R>> entries;
  if (!list || nCount < 1) return entries;
  entries.reserve(static_cast<size_t>(list.GetChildCount()));
  const bool bOrdered = WalkListKeys(list, szPrefix, nCount, [&](int nIndex, int nPlace, bool bPlain) {
    entries.emplace_back(nIndex, bPlain ? list.GetSubItemAt(nPlace) : ListRecordAt(list, nPlace));
  });
  if (!bOrdered) {
    auto missing = [](const std::pair<int, R>& entry) { return !entry.second; };
    entries.erase(std::remove_if(entries.begin(), entries.end(), missing), entries.end());
  }
  OrderEntries(entries, nCount);
  return entries;
}
