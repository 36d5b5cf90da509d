/*
 * Gathers the numbered elements of a project file list, as tree nodes or as records. Both readers
 * build a key for each index, look it up and stop at the count, the child maximum or the number of
 * children present, whichever is reached first. The record reader writes its keys by hand where
 * the pattern allows and formats them otherwise. ListIndexOfKey goes the other way, from a key
 * back to its index.
 */
#include "ListChildren.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <limits>

#include "IDPEx.h"

std::vector<CIDPEx*> GetListChildren(CIDPEx* pList, int nCount, const wchar_t* szPattern) {
  std::vector<CIDPEx*> children;
  if (pList == nullptr) return children;
  // A writer numbers the children from 0 and an item holds at most
  // IDP_MAX_CHILDREN of them.
  const int nLimit = std::min(nCount, static_cast<int>(IDP_MAX_CHILDREN));
  const int nPresent = pList->GetData()->GetChildCount();
  // The second test ends the search once every present child is found: a count of 50 with only
  // Row0 and Row2 present stops after index 2. A negative count gives an empty list.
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

namespace {

// The key a pattern of a name and "%d" gives for an index of 0 or more,
// written without reading the format; false for any other pattern.
bool NumberedListKey(const wchar_t* szPattern, int nIndex, wchar_t (&key)[64]) {
  const wchar_t* pMark = std::wcschr(szPattern, L'%');
  if (pMark == nullptr || pMark[1] != L'd' || pMark[2] != 0 || nIndex < 0) return false;
  const size_t nName = static_cast<size_t>(pMark - szPattern);
  // 12 leaves room for the ten digits of the largest int and the closing zero. A name longer than
  // 52 characters is left to the caller's formatting.
  if (nName + 12 > std::size(key)) return false;
  std::copy(szPattern, pMark, key);
  wchar_t digits[12];
  size_t nDigits = 0;
  // Digits come out last first and are turned round below: 12 yields '2', '1' and then "12".
  // Testing nDigits lets index 0 still produce one digit.
  for (unsigned u = static_cast<unsigned>(nIndex); nDigits == 0 || u != 0; u /= 10)
    digits[nDigits++] = static_cast<wchar_t>(L'0' + u % 10);
  for (size_t k = 0; k < nDigits; ++k) key[nName + k] = digits[nDigits - 1 - k];
  key[nName + nDigits] = 0;
  return true;
}

}  // namespace

std::vector<CIDPRecordReader> GetListRecords(const CIDPRecordReader& list, const wchar_t* szPattern) {
  std::vector<CIDPRecordReader> children;
  if (!list) return children;
  int nCount = 0;
  list.GetValue(nCount);
  const int nLimit = std::min(nCount, static_cast<int>(IDP_MAX_CHILDREN));
  const int nPresent = list.GetChildCount();
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // size.
  children.reserve(static_cast<size_t>(std::clamp(nLimit, 0, nPresent)));
  wchar_t key[64];
  for (int i = 0; i < nLimit && static_cast<int>(children.size()) < nPresent; i++) {
    CString szKey;
    const wchar_t* pszKey = key;
    if (!NumberedListKey(szPattern, i, key)) {
      szKey.Format(szPattern, i);
      pszKey = szKey.GetString();
    }
    if (CIDPRecordReader child = list.GetSubItem(pszKey)) children.push_back(std::move(child));
  }
  return children;
}

bool ListIndexOfKey(std::string_view key, std::string_view name, int& nIndex) {
  if (key.size() <= name.size() || key.substr(0, name.size()) != name) return false;
  const std::string_view digits = key.substr(name.size());
  // The decimal form of a number of 0 or more: no sign, no leading zero.
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
  // At most ten digits fit a long long without overflow, so "Row2147483648" is read whole and then
  // rejected by the int limit.
  long long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > std::numeric_limits<int>::max()) return false;
  nIndex = static_cast<int>(n);
  return true;
}
