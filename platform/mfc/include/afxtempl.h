// MFC's collection templates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "afxstr.h"
#include "windows.h"

// An opaque place in a list or map.
struct __POSITION {};
// The value behind a POSITION depends on the container: CList casts a CNode* to it and the hash
// map a CAssoc*. A position therefore only makes sense to the container that gave it, and only
// while that node or entry exists.
typedef __POSITION* POSITION;
// This marker must differ from nullptr, because nullptr means the end of an iteration. The hash
// map hands it out as "not started yet", while CList's FromPos treats it like a null position.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))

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
  // A negative size counts as 0. Growing adds value-initialised elements (0 for numbers) and
  // shrinking destroys the tail; growBy has no effect, as the vector decides its own growth.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    (void)growBy;
    m_data.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0);
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  const TYPE& GetAt(INT_PTR i) const { return InRange(i) ? m_data[static_cast<size_t>(i)] : Dummy(); }
  // For an index out of range this gives the scratch element of Dummy(), so a write through the
  // result does not reach the array. Use SetAtGrow to store past the end.
  TYPE& GetAt(INT_PTR i) { return InRange(i) ? m_data[static_cast<size_t>(i)] : Dummy(); }
  void SetAt(INT_PTR i, ARG_TYPE e) {
    if (InRange(i)) m_data[static_cast<size_t>(i)] = e;
  }
  TYPE& ElementAt(INT_PTR i) { return GetAt(i); }
  const TYPE& ElementAt(INT_PTR i) const { return GetAt(i); }
  const TYPE* GetData() const { return m_data.data(); }
  // The pointer holds only until a call reallocates the vector, such as an Add or SetAtGrow that
  // needs more room.
  TYPE* GetData() { return m_data.data(); }
  TYPE& operator[](INT_PTR i) { return GetAt(i); }
  const TYPE& operator[](INT_PTR i) const { return GetAt(i); }

  // Grows the array just far enough to hold index i. With 2 elements and i = 5 the size becomes 6:
  // indexes 2 to 4 are default elements and 5 gets the value. A negative index is ignored.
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
  // Inserting past the end first fills the gap with default elements. With size 2, i = 5 and count
  // = 3, the array is resized to 5 and the copies take indexes 5 to 7, giving size 8. The value is
  // copied first because e may refer to an element that the resize or insert moves.
  void InsertAt(INT_PTR i, ARG_TYPE e, INT_PTR count = 1) {
    if (i < 0 || count <= 0) return;
    TYPE value(e);
    if (i >= GetSize()) m_data.resize(static_cast<size_t>(i));
    m_data.insert(m_data.begin() + i, static_cast<size_t>(count), value);
  }
  void InsertAt(INT_PTR start, const CArray* src) {
    if (!src || start < 0) return;
    // The copy lets src be this same array: the resize and insert below would otherwise invalidate
    // the range being read.
    std::vector<TYPE> copy = src->m_data;
    if (start > GetSize()) m_data.resize(static_cast<size_t>(start));
    m_data.insert(m_data.begin() + start, copy.begin(), copy.end());
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    if (i < 0 || count <= 0 || i >= GetSize()) return;
    // The end is cut to the array's size. With 5 elements, i = 3 and count = 10, last is 5 and
    // only indexes 3 and 4 go.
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
  // One scratch element per thread, shared by all arrays of the same instantiation. Each call
  // resets it, so what was written to it earlier is gone by the next bad access, and two
  // references obtained this way are the same object. TYPE must be default-constructible and
  // assignable for this.
  static TYPE& Dummy() {
    static thread_local TYPE dummy{};
    dummy = TYPE{};
    return dummy;
  }
  std::vector<TYPE> m_data;
};

// CList<TYPE, ARG_TYPE>: a doubly linked list addressed by POSITION. A null
// POSITION or an empty list gives a default element instead of a crash. As
// in MFC, the nodes are made in blocks of nBlockSize: the nodes of a list lie
// together, a removed node's room is taken by the next one added, and the
// blocks go when the list is emptied or deleted.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
 protected:
  // NewNode fills this aggregate by position as {pNext, pPrev, data}. Swapping the two pointers
  // here would still compile but would reverse the links.
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  CList() = default;
  explicit CList(INT_PTR nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  // Only the elements are copied, in order; the new list keeps the default block size rather than
  // the other's. As the copy operations are declared and no move operations are, moving a CList
  // copies it too.
  CList(const CList& other) { AddTail(&other); }
  CList& operator=(const CList& other) {
    if (this != &other) {
      RemoveAll();
      AddTail(&other);
    }
    return *this;
  }
  virtual ~CList() { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return m_pNodeHead ? m_pNodeHead->data : Dummy(); }
  const TYPE& GetHead() const { return m_pNodeHead ? m_pNodeHead->data : Dummy(); }
  TYPE& GetTail() { return m_pNodeTail ? m_pNodeTail->data : Dummy(); }
  const TYPE& GetTail() const { return m_pNodeTail ? m_pNodeTail->data : Dummy(); }

  // An empty list gives a default TYPE, which looks the same as a stored default value, so ask
  // IsEmpty first where the difference matters. The data is moved out before FreeNode destroys the
  // node that holds it.
  TYPE RemoveHead() {
    if (!m_pNodeHead) return TYPE{};
    TYPE value = std::move(m_pNodeHead->data);
    FreeNode(m_pNodeHead);
    return value;
  }
  TYPE RemoveTail() {
    if (!m_pNodeTail) return TYPE{};
    TYPE value = std::move(m_pNodeTail->data);
    FreeNode(m_pNodeTail);
    return value;
  }

  // A null neighbour tells NewNode that the node becomes the head or the tail, so adding to an
  // empty list passes null on both sides and sets both ends.
  POSITION AddHead(ARG_TYPE newElement) { return ToPos(NewNode(newElement, nullptr, m_pNodeHead)); }
  POSITION AddTail(ARG_TYPE newElement) { return ToPos(NewNode(newElement, m_pNodeTail, nullptr)); }
  // Adds copies of another list's elements (the list may be this one).
  void AddHead(const CList* pNewList) {
    if (!pNewList) return;
    std::vector<TYPE> items = pNewList->Items();
    // Going backwards keeps the source order at the front: adding [1, 2] to [3] puts 2 in first,
    // then 1, which gives [1, 2, 3].
    for (auto it = items.rbegin(); it != items.rend(); ++it) AddHead(*it);
  }
  void AddTail(const CList* pNewList) {
    if (!pNewList) return;
    // The elements are copied out before the first one is added. Walking the nodes directly would
    // never reach the end if pNewList were this list, as each step would append another node.
    std::vector<TYPE> items = pNewList->Items();
    for (const TYPE& item : items) AddTail(item);
  }

  // Nodes live inside blocks, so their destructors run one by one first and the memory is then
  // returned block by block. All positions into the list become invalid.
  void RemoveAll() {
    for (CNode* p = m_pNodeHead; p;) {
      CNode* next = p->pNext;
      p->~CNode();
      p = next;
    }
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
    // The free rooms lie in the blocks released below, so the free list has to be dropped with
    // them.
    m_pFree = nullptr;
    while (m_pBlocks) {
      SBlock* pNext = m_pBlocks->pNext;
      ::operator delete(m_pBlocks);
      m_pBlocks = pNext;
    }
  }

  POSITION GetHeadPosition() const { return ToPos(m_pNodeHead); }
  POSITION GetTailPosition() const { return ToPos(m_pNodeTail); }
  // The element at rPosition; rPosition moves to the next (or previous) one,
  // nullptr past the end.
  TYPE& GetNext(POSITION& rPosition) {
    // The position moves on before the element is returned. To remove while walking, keep the old
    // position, call GetNext, then pass the old one to RemoveAt. A null position stays as it is
    // and gives the scratch element.
    CNode* p = FromPos(rPosition);
    if (!p) return Dummy();
    rPosition = ToPos(p->pNext);
    return p->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const { return const_cast<CList*>(this)->GetNext(rPosition); }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* p = FromPos(rPosition);
    if (!p) return Dummy();
    rPosition = ToPos(p->pPrev);
    return p->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const { return const_cast<CList*>(this)->GetPrev(rPosition); }

  TYPE& GetAt(POSITION position) {
    CNode* p = FromPos(position);
    return p ? p->data : Dummy();
  }
  const TYPE& GetAt(POSITION position) const { return const_cast<CList*>(this)->GetAt(position); }
  void SetAt(POSITION pos, ARG_TYPE newElement) {
    if (CNode* p = FromPos(pos)) p->data = newElement;
  }
  // The position is dead afterwards. Its room is the first to be reused, so a kept copy could
  // later name a different element without any sign of it.
  void RemoveAt(POSITION position) {
    if (CNode* p = FromPos(position)) FreeNode(p);
  }

  // Before (after) a null position means at the head (tail).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    CNode* p = FromPos(position);
    if (!p) return AddHead(newElement);
    return ToPos(NewNode(newElement, p->pPrev, p));
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    CNode* p = FromPos(position);
    if (!p) return AddTail(newElement);
    return ToPos(NewNode(newElement, p, p->pNext));
  }

  // The first element equal to searchValue after startAfter (from the head when null).
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    // The element at startAfter itself is not tested, so passing the last result back in finds the
    // next match. TYPE needs an operator== for this.
    CNode* p = FromPos(startAfter);
    p = p ? p->pNext : m_pNodeHead;
    for (; p; p = p->pNext) {
      if (p->data == searchValue) return ToPos(p);
    }
    return nullptr;
  }
  // The position of the element at a zero-based index, nullptr when out of range.
  POSITION FindIndex(INT_PTR nIndex) const {
    // The walk starts at the head and takes nIndex steps, so calling this in a loop over all
    // indexes costs quadratic time; GetNext avoids that.
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* p = m_pNodeHead;
    while (nIndex-- > 0) p = p->pNext;
    return ToPos(p);
  }

 protected:
  static POSITION ToPos(CNode* p) { return reinterpret_cast<POSITION>(p); }
  static CNode* FromPos(POSITION pos) {
    return pos == BEFORE_START_POSITION ? nullptr : reinterpret_cast<CNode*>(pos);
  }
  static TYPE& Dummy() {
    static thread_local TYPE dummy{};
    dummy = TYPE{};
    return dummy;
  }
  std::vector<TYPE> Items() const {
    std::vector<TYPE> items;
    items.reserve(static_cast<size_t>(m_nCount));
    for (CNode* p = m_pNodeHead; p; p = p->pNext) items.push_back(p->data);
    return items;
  }
  // Takes a room from the free list, builds the node there and links it between pPrev and pNext.
  // These two must be adjacent in the list, with null standing for an end, since only their facing
  // links are updated.
  CNode* NewNode(ARG_TYPE value, CNode* pPrev, CNode* pNext) {
    if (!m_pFree) NewBlock();
    SFree* pRoom = m_pFree;
    m_pFree = pRoom->pNext;
    CNode* node;
    try {
      node = new (static_cast<void*>(pRoom)) CNode{pNext, pPrev, TYPE(value)};
    } catch (...) {
      m_pFree = pRoom;  // the room stays free
      throw;
    }
    (pPrev ? pPrev->pNext : m_pNodeHead) = node;
    (pNext ? pNext->pPrev : m_pNodeTail) = node;
    ++m_nCount;
    return node;
  }
  // The neighbours, or the head and tail, are joined before the destructor runs, because the
  // node's own links are needed for that.
  void FreeNode(CNode* node) {
    (node->pPrev ? node->pPrev->pNext : m_pNodeHead) = node->pNext;
    (node->pNext ? node->pNext->pPrev : m_pNodeTail) = node->pPrev;
    node->~CNode();
    // The node's memory now holds the free-list link, and the room goes to the front, so the next
    // NewNode takes it. The block itself stays allocated until RemoveAll, even when this was the
    // last element.
    m_pFree = new (static_cast<void*>(node)) SFree{m_pFree};
    --m_nCount;
  }

  // A node's room while it is free, and a block of rooms.
  struct SFree {
    SFree* pNext;
  };
  // A room is large and aligned enough for either a node or a free-list link, which lets the same
  // memory switch between the two and lets a block be indexed as an array of rooms.
  union URoom {
    SFree free;
    alignas(CNode) unsigned char node[sizeof(CNode)];
  };
  struct SBlock {
    SBlock* pNext;
  };
  // The block header's size rounded up to a multiple of the rooms' alignment. With an 8-byte
  // header, alignment 8 gives (8 + 7) / 8 * 8 = 8, and alignment 16 gives (8 + 15) / 16 * 16 = 16.
  static constexpr size_t kRoomsAt = (sizeof(SBlock) + alignof(URoom) - 1) / alignof(URoom) * alignof(URoom);
  // One allocation holds the header, which chains the block to the older ones for RemoveAll, and
  // nBlockSize rooms. NewNode calls this only when the free list is empty.
  void NewBlock() {
    const size_t nRooms = static_cast<size_t>(m_nBlockSize);
    static_assert(alignof(URoom) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block's rooms need no stricter alignment");
    void* pMemory = ::operator new(kRoomsAt + nRooms * sizeof(URoom));
    m_pBlocks = new (pMemory) SBlock{m_pBlocks};
    auto* pRooms = reinterpret_cast<URoom*>(static_cast<unsigned char*>(pMemory) + kRoomsAt);
    // Taken in address order.
    for (size_t i = nRooms; i-- > 0;) m_pFree = new (static_cast<void*>(&pRooms[i])) SFree{m_pFree};
  }

  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  INT_PTR m_nCount = 0;
  SFree* m_pFree = nullptr;
  SBlock* m_pBlocks = nullptr;
  INT_PTR m_nBlockSize = 10;
};

// The hash of a map key as MFC computes it: the Park-Miller step on the key as a
// 32-bit integer, and for texts the running hash*33 + character (of the UTF-16
// units). Specialise it for keys of other types.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  using K = std::decay_t<ARG_KEY>;
  // Only the low 32 bits of a key count: pointers or 64-bit numbers that differ just in their
  // upper half get the same hash and are told apart by the key comparison in the map.
  int32_t value;
  if constexpr (std::is_pointer_v<K>)
    value = static_cast<int32_t>(reinterpret_cast<uintptr_t>(key));
  else
    value = static_cast<int32_t>(static_cast<long long>(key));
  // Splitting by 127773 computes value * 16807 modulo 2147483647 without a large product. Key 1
  // gives quot 0, rem 1 and the hash 16807, which is bucket 11 of 17.
  const int32_t quot = value / 127773;
  int32_t rem = value % 127773;
  rem = static_cast<int32_t>(static_cast<uint32_t>(16807LL * rem - 2836LL * quot));
  // Brings a negative result back into range. Key 127773 gives quot 1, rem 0 and so -2836, which
  // becomes 2147480811.
  if (rem < 0) rem = static_cast<int32_t>(static_cast<uint32_t>(rem) + 2147483647u);
  return static_cast<UINT>(rem);
}
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) { return HashKeyText(key); }
template <>
inline UINT HashKey<LPWSTR>(LPWSTR key) { return HashKeyText(key); }
template <>
inline UINT HashKey<const CString&>(const CString& key) { return HashKeyText(key); }
template <>
inline UINT HashKey<CString>(CString key) { return HashKeyText(key); }
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) {
  // A null text hashes to 0 like an empty one. Characters are added as signed values, so bytes
  // from 0x80 up subtract; "ab" gives 97 * 33 + 98 = 3299.
  UINT nHash = 0;
  while (key && *key) nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<signed char>(*key++));
  return nHash;
}

namespace port {

// Naming ARG_KEY explicitly selects the specialisation of HashKey for exactly that type. It is the
// argument type, not the stored KEY, that decides how a map hashes, so both must agree on which
// keys are equal.
template <class ARG_KEY>
struct MapHashKey {
  UINT operator()(ARG_KEY key) const { return HashKey<ARG_KEY>(key); }
};

// The hash table behind CMap and MFC's named maps: a fixed number of buckets
// (17 unless InitHashTable says otherwise), each a chain with the newest entry
// first. Iteration walks the buckets in order, which is the order callers of
// MFC's maps see.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class HASH>
class CHashMap {
 public:
  // What PLookup shows callers of an entry: the value may be changed, but the key is const because
  // a changed key would leave the entry in the wrong chain.
  class CPair {
   public:
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
  };

 protected:
  // The full hash is kept with the entry, so that copying, rebucketing and iteration need not hash
  // the key again, and a chain search compares keys only when the hashes match.
  class CAssoc : public CPair {
   public:
    explicit CAssoc(ARG_KEY keyval) : CPair(keyval) {}
    CAssoc* pNext = nullptr;
    UINT nHashValue = 0;
  };

 public:
  explicit CHashMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  // Taking over the bucket count gives the copy the same chains, and so the same iteration order
  // as the source.
  CHashMap(const CHashMap& other) : m_nHashTableSize(other.m_nHashTableSize) { CopyFrom(other); }
  CHashMap& operator=(const CHashMap& other) {
    if (this != &other) {
      RemoveAll();
      m_nHashTableSize = other.m_nHashTableSize;
      CopyFrom(other);
    }
    return *this;
  }
  virtual ~CHashMap() { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }

  // On a miss rValue keeps its old content, so only the return value tells whether it was set.
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    UINT nBucket, nHash;
    CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
    if (!pAssoc) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const {
    UINT nBucket, nHash;
    return GetAssocAt(key, nBucket, nHash);
  }
  // Entries are allocated one by one and InitHashTable only relinks them, so the pointer holds
  // until this entry is removed or the map is emptied.
  CPair* PLookup(ARG_KEY key) {
    UINT nBucket, nHash;
    return GetAssocAt(key, nBucket, nHash);
  }

  // The value of key, added with a default value when the key is new.
  VALUE& operator[](ARG_KEY key) {
    UINT nBucket, nHash;
    CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
    if (pAssoc) return pAssoc->value;
    // The buckets are allocated with the first entry, which keeps an unused map cheap.
    if (m_table.empty()) {
      m_table.assign(m_nHashTableSize, nullptr);
      nBucket = nHash % m_nHashTableSize;
    }
    pAssoc = new CAssoc(key);
    pAssoc->nHashValue = nHash;
    pAssoc->pNext = m_table[nBucket];
    m_table[nBucket] = pAssoc;
    ++m_nCount;
    return pAssoc->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key) {
    if (m_table.empty()) return FALSE;
    const UINT nHash = m_hash(key);
    // ppPrev points at the link that leads to the current entry, either the bucket's head or the
    // previous entry's pNext, so both cases are unlinked by the same assignment.
    CAssoc** ppPrev = &m_table[nHash % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppPrev; pAssoc; pAssoc = pAssoc->pNext) {
      if (pAssoc->nHashValue == nHash && pAssoc->key == key) {
        *ppPrev = pAssoc->pNext;
        delete pAssoc;
        --m_nCount;
        return TRUE;
      }
      ppPrev = &pAssoc->pNext;
    }
    return FALSE;
  }
  // The bucket array is released as well, but its size is remembered for the next entry added.
  void RemoveAll() {
    for (CAssoc*& head : m_table) {
      for (CAssoc* p = head; p;) {
        CAssoc* next = p->pNext;
        delete p;
        p = next;
      }
      head = nullptr;
    }
    m_table.clear();
    m_nCount = 0;
  }

  // nullptr for an empty map; then GetNextAssoc until the position is nullptr.
  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
  // The position already refers to the following entry on return, so the entry just returned may
  // be removed, while removing the following one would leave the position dangling. A null
  // position leaves rKey and rValue untouched.
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    CAssoc* pAssoc = NextAssoc(rNextPosition);
    if (!pAssoc) return;
    rKey = pAssoc->key;
    rValue = pAssoc->value;
  }

  // Sets the number of buckets (MFC suggests a prime about 20% above the
  // expected count). Entries already present are moved into the new buckets.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
    // The bucket index is a remainder by this size, so 0 must not be stored.
    if (hashSize == 0) return;
    std::vector<CAssoc*> all;
    for (CAssoc* head : m_table)
      for (CAssoc* p = head; p; p = p->pNext) all.push_back(p);
    m_nHashTableSize = hashSize;
    m_table.clear();
    if (bAllocNow || !all.empty()) m_table.assign(hashSize, nullptr);
    // Entries were collected in iteration order and each goes in at the head of its chain, so
    // going backwards keeps that order within every new bucket. If A came before B and both land
    // in one bucket, B goes in first and A then in front of it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      CAssoc*& head = m_table[(*it)->nHashValue % hashSize];
      (*it)->pNext = head;
      head = *it;
    }
  }

 protected:
  // nHash and nBucket are set even when nothing is found or the table is not allocated yet,
  // because operator[] uses them to add the entry.
  CAssoc* GetAssocAt(ARG_KEY key, UINT& nBucket, UINT& nHash) const {
    nHash = m_hash(key);
    nBucket = nHash % m_nHashTableSize;
    if (m_table.empty()) return nullptr;
    for (CAssoc* p = m_table[nBucket]; p; p = p->pNext) {
      if (p->nHashValue == nHash && p->key == key) return p;
    }
    return nullptr;
  }
  // The entry at rPosition; rPosition moves on to the next entry (nullptr at the end).
  CAssoc* NextAssoc(POSITION& rPosition) const {
    // A null position or a map without buckets ends the walk.
    if (!rPosition || m_table.empty()) {
      rPosition = nullptr;
      return nullptr;
    }
    CAssoc* pRet = reinterpret_cast<CAssoc*>(rPosition);
    // The first call looks for the first bucket that is not empty; later calls get the entry
    // itself in rPosition.
    if (rPosition == BEFORE_START_POSITION) {
      pRet = nullptr;
      for (CAssoc* head : m_table)
        if ((pRet = head) != nullptr) break;
      if (!pRet) {
        rPosition = nullptr;
        return nullptr;
      }
    }
    CAssoc* pNext = pRet->pNext;
    if (!pNext) {
      // At the end of a chain the search goes on with the bucket after this entry's own. In a
      // table of 17, an entry in bucket 3 leads to buckets 4 to 16, and if they are empty the
      // position becomes nullptr.
      for (UINT nBucket = pRet->nHashValue % m_nHashTableSize + 1; nBucket < m_nHashTableSize; ++nBucket)
        if ((pNext = m_table[nBucket]) != nullptr) break;
    }
    rPosition = reinterpret_cast<POSITION>(pNext);
    return pRet;
  }
  // Expects this map to be empty and to have the same bucket count as other already, since the
  // chains are copied bucket by bucket.
  void CopyFrom(const CHashMap& other) {
    if (other.m_table.empty()) return;
    m_table.assign(m_nHashTableSize, nullptr);
    // Rebuild each chain in the same order.
    for (UINT b = 0; b < m_nHashTableSize; ++b) {
      CAssoc** ppTail = &m_table[b];
      for (CAssoc* p = other.m_table[b]; p; p = p->pNext) {
        CAssoc* copy = new CAssoc(p->key);
        copy->value = p->value;
        copy->nHashValue = p->nHashValue;
        *ppTail = copy;
        ppTail = &copy->pNext;
        ++m_nCount;
      }
    }
  }

  // Either empty, with no entries in the map, or exactly m_nHashTableSize heads long. Each entry
  // sits in the chain of nHashValue % m_nHashTableSize, and the map owns it.
  std::vector<CAssoc*> m_table;
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
  HASH m_hash;
};

}  // namespace port

// CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>: a hash map with MFC's HashKey and order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public port::CHashMap<KEY, ARG_KEY, VALUE, ARG_VALUE, port::MapHashKey<ARG_KEY>> {
 public:
  using port::CHashMap<KEY, ARG_KEY, VALUE, ARG_VALUE, port::MapHashKey<ARG_KEY>>::CHashMap;
};

// Typed wrappers over the pointer collections (CPtrArray, CObArray, CPtrList,
// CObList and the pointer maps).
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
  // The base's slot itself is viewed as a TYPE, so that callers can assign to it. This needs TYPE
  // to be a pointer of the slot's size, and one whose conversion to the base's element type does
  // not change the address, as reinterpret_cast makes no adjustment while GetAt's static_cast
  // does.
  TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
  void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
  void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
    BASE_CLASS::InsertAt(nIndex, newElement, nCount);
  }
  void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
  TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
  const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(BASE_CLASS::GetData()); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  // The non-const accessors return the stored slot viewed as TYPE, so assigning replaces the
  // pointer in the list; the const ones return a converted copy.
  TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
  TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
  TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
  TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
  TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
  TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
  TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
  TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
  void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
  void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
  POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const {
    return BASE_CLASS::Find(searchValue, startAfter);
  }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
 public:
  BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
    // The base writes through a reference to its own value type, so a local of that type stands
    // between. It starts value-initialised, and rValue is assigned from it even when the key is
    // not found, so the caller's old value is not kept.
    typename BASE_CLASS::BASE_VALUE value{};
    BOOL bFound = BASE_CLASS::Lookup(key, value);
    rValue = static_cast<VALUE>(value);
    return bFound;
  }
  VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) {
    return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key));
  }
  void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
  BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
  void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
    typename BASE_CLASS::BASE_KEY key{};
    // As in Lookup, locals of the base's types receive the entry, and both outputs are overwritten
    // on every call.
    typename BASE_CLASS::BASE_VALUE value{};
    BASE_CLASS::GetNextAssoc(rPosition, key, value);
    rKey = static_cast<KEY>(key);
    rValue = static_cast<VALUE>(value);
  }
};
