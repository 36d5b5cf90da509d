// List operations shared by the bills of materials (Material.cpp and the
// counting in the model's MaterialCount.cpp): items found by model or by
// displayed pipe size, counts added, lists freed and ordered. Null entries
// are skipped everywhere.
#pragma once

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "Material.h"
#include "Metric.h"

namespace material_items {

// Adds a count to a total. The total never wraps round: whatever quantities
// a damaged file held, it stays within what an int holds.
inline void AddCount(int& nTotal, int nCount) {
  const long long nSum = static_cast<long long>(nTotal) + nCount;
  nTotal = static_cast<int>(std::clamp<long long>(nSum, INT_MIN, INT_MAX));
}

// Frees every item of the list and empties it.
template <class T>
void DeleteItems(CArray<T*, T*>& arItems) {
  for (T* pItem : arItems) delete pItem;
  arItems.RemoveAll();
}

// The first item of the model (exact, case sensitive), or null.
template <class T>
T* FindModel(const CArray<T*, T*>& arItems, const CString& szModel) {
  for (T* pItem : arItems)
    if (pItem && pItem->m_szModel == szModel) return pItem;
  return nullptr;
}

// True when the pipe item's displayed size is the given one. A size stored by
// SetDN is already in displayed form and is compared as it stands.
inline bool HasSize(const CGasPipe& pipe, const CString& szDisplayed) {
  const CString& szStored = pipe.m_szDN;
  const wchar_t* pText = szStored.GetString();
  const int nLength = szStored.GetLength();
  bool bDisplayed = nLength == 0 || (nLength > 1 && pText[0] == L'\u00D8');
  for (int i = 1; bDisplayed && i < nLength; i++)
    bDisplayed = pText[i] != L' ' && pText[i] != L'\u00D8' && pText[i] != L'\u0424';
  return bDisplayed ? szStored == szDisplayed : pipe.GetDN() == szDisplayed;
}

// The first pipe item of the displayed size, or null.
inline CGasPipe* FindSize(const CArray<CGasPipe*, CGasPipe*>& arPipes, const CString& szDisplayed) {
  for (CGasPipe* pPipe : arPipes)
    if (pPipe && HasSize(*pPipe, szDisplayed)) return pPipe;
  return nullptr;
}

// Appends an item of the model with count 0 unless one exists; the new item,
// or null when there was one.
template <class T>
T* AddModel(CArray<T*, T*>& arItems, const CString& szModel) {
  if (FindModel(arItems, szModel)) return nullptr;
  T* pItem = new T;
  pItem->m_szModel = szModel;
  pItem->m_nCount = 0;
  arItems.Add(pItem);
  return pItem;
}

// Adds the count to every item of the model; without one, appends an item of
// the model with the count and returns it (null otherwise).
template <class T>
T* AddModelCount(CArray<T*, T*>& arItems, const CString& szModel, int nCount) {
  bool bFound = false;
  for (T* pItem : arItems) {
    if (pItem && pItem->m_szModel == szModel) {
      AddCount(pItem->m_nCount, nCount);
      bFound = true;
    }
  }
  if (bFound) return nullptr;
  T* pItem = new T;
  pItem->m_szModel = szModel;
  pItem->m_nCount = nCount;
  arItems.Add(pItem);
  return pItem;
}

// Largest diameter first (GetDNValue of the displayed size); items of equal
// diameter keep their order, null entries go to the end.
inline void SortPipes(CArray<CGasPipe*, CGasPipe*>& arPipes) {
  std::vector<std::pair<double, CGasPipe*>> items;
  items.reserve(static_cast<size_t>(arPipes.GetSize()));
  for (CGasPipe* pPipe : arPipes) items.emplace_back(pPipe ? GetDNValue(pPipe->GetDN()) : -1.0, pPipe);
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < items.size(); i++) arPipes[static_cast<INT_PTR>(i)] = items[i].second;
}

// Removes and frees every item whose count is 0.
template <class T>
void RemoveUncounted(CArray<T*, T*>& arItems) {
  INT_PTR nKept = 0;
  for (INT_PTR i = 0; i < arItems.GetSize(); i++) {
    T* pItem = arItems[i];
    if (pItem && pItem->m_nCount == 0) {
      delete pItem;
      continue;
    }
    arItems[nKept++] = pItem;
  }
  arItems.SetSize(nKept);
}

}  // namespace material_items
