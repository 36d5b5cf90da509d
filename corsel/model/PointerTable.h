// A table of values by an object's address, open-addressed in one array: no
// allocation per entry, and a lookup reads one or two slots. For answers a
// save keeps per node or row.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class T>
class CPointerTable {
 public:
  // The value kept for the address, or null.
  T* Find(const void* pKey) {
    if (pKey == nullptr) return m_bNull ? &m_null : nullptr;
    if (m_slots.empty()) return nullptr;
    const size_t nMask = m_slots.size() - 1;
    for (size_t i = Hash(pKey) & nMask;; i = (i + 1) & nMask) {
      if (m_slots[i].pKey == pKey) return &m_slots[i].value;
      if (m_slots[i].pKey == nullptr) return nullptr;
    }
  }
  const T* Find(const void* pKey) const { return const_cast<CPointerTable*>(this)->Find(pKey); }
  // The value kept for the address, made (value-initialised) when missing.
  // It stays where it is until the next value is made.
  T& operator[](const void* pKey) {
    if (T* pValue = Find(pKey)) return *pValue;
    if (pKey == nullptr) {
      m_bNull = true;
      return m_null = T();
    }
    if (2 * (m_nUsed + 1) > m_slots.size()) Grow(std::max<size_t>(64, 2 * m_slots.size()));
    return Place(pKey);
  }
  // Forgets every value, keeping the room.
  void Clear() {
    if (m_nUsed != 0) std::fill(m_slots.begin(), m_slots.end(), SSlot());
    m_nUsed = 0;
    m_null = T();
    m_bNull = false;
  }
  // Room for n values without moving them.
  void Reserve(size_t n) {
    size_t nSlots = 64;
    while (nSlots < 2 * n) nSlots *= 2;
    if (nSlots > m_slots.size()) Grow(nSlots);
  }

 private:
  struct SSlot {
    const void* pKey = nullptr;
    T value{};
  };
  static size_t Hash(const void* pKey) {
    auto n = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pKey));
    n = (n ^ (n >> 29)) * 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(n ^ (n >> 32));
  }
  T& Place(const void* pKey) {
    const size_t nMask = m_slots.size() - 1;
    size_t i = Hash(pKey) & nMask;
    while (m_slots[i].pKey != nullptr) i = (i + 1) & nMask;
    m_slots[i].pKey = pKey;
    ++m_nUsed;
    return m_slots[i].value;
  }
  void Grow(size_t nSlots) {
    std::vector<SSlot> old(nSlots);
    old.swap(m_slots);
    m_nUsed = 0;
    for (SSlot& slot : old)
      if (slot.pKey != nullptr) Place(slot.pKey) = std::move(slot.value);
  }

  std::vector<SSlot> m_slots;  // a power of two long, at most half full
  size_t m_nUsed = 0;
  T m_null{};
  bool m_bNull = false;
};
