// MFC's collection templates.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "windows.h"

// CArray<TYPE, ARG_TYPE>: a growable array. Out-of-range reads return a
// default-constructed element instead of touching memory outside the array.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  CArray(const CArray&) = default;
  CArray& operator=(const CArray&) = default;
  CArray(CArray&&) noexcept = default;
  CArray& operator=(CArray&&) noexcept = default;
  virtual ~CArray() = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return m_data.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    (void)growBy;
    m_data.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0);
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  const TYPE& GetAt(INT_PTR i) const { return InRange(i) ? m_data[static_cast<size_t>(i)] : Dummy(); }
  TYPE& GetAt(INT_PTR i) { return InRange(i) ? m_data[static_cast<size_t>(i)] : Dummy(); }
  void SetAt(INT_PTR i, ARG_TYPE e) {
    if (InRange(i)) m_data[static_cast<size_t>(i)] = e;
  }
  TYPE& ElementAt(INT_PTR i) { return GetAt(i); }
  const TYPE& ElementAt(INT_PTR i) const { return GetAt(i); }
  const TYPE* GetData() const { return m_data.data(); }
  TYPE* GetData() { return m_data.data(); }
  TYPE& operator[](INT_PTR i) { return GetAt(i); }
  const TYPE& operator[](INT_PTR i) const { return GetAt(i); }

  void SetAtGrow(INT_PTR i, ARG_TYPE e) {
    if (i < 0) return;
    TYPE value(e);  // e may refer into this array
    if (i >= GetSize()) m_data.resize(static_cast<size_t>(i) + 1);
    m_data[static_cast<size_t>(i)] = std::move(value);
  }
  INT_PTR Add(ARG_TYPE e) {
    m_data.push_back(e);
    return GetSize() - 1;
  }
  INT_PTR Append(const CArray& src) {
    INT_PTR old = GetSize();
    m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    return old;
  }
  void Copy(const CArray& src) {
    if (this != &src) m_data = src.m_data;
  }
  void InsertAt(INT_PTR i, ARG_TYPE e, INT_PTR count = 1) {
    if (i < 0 || count <= 0) return;
    TYPE value(e);
    if (i >= GetSize()) m_data.resize(static_cast<size_t>(i));
    m_data.insert(m_data.begin() + i, static_cast<size_t>(count), value);
  }
  void InsertAt(INT_PTR start, const CArray* src) {
    if (!src || start < 0) return;
    std::vector<TYPE> copy = src->m_data;
    if (start > GetSize()) m_data.resize(static_cast<size_t>(start));
    m_data.insert(m_data.begin() + start, copy.begin(), copy.end());
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    if (i < 0 || count <= 0 || i >= GetSize()) return;
    INT_PTR last = std::min(GetSize(), i + count);
    m_data.erase(m_data.begin() + i, m_data.begin() + last);
  }

  // Iteration for range-for in new code.
  auto begin() { return m_data.begin(); }
  auto end() { return m_data.end(); }
  auto begin() const { return m_data.begin(); }
  auto end() const { return m_data.end(); }

 protected:
  bool InRange(INT_PTR i) const { return i >= 0 && i < GetSize(); }
  static TYPE& Dummy() {
    static thread_local TYPE dummy{};
    dummy = TYPE{};
    return dummy;
  }
  std::vector<TYPE> m_data;
};
