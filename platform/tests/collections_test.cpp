/*
 * Checks the lists, hash maps and typed pointer collections from afx.h against fixed sequences
 * and, where list nodes are reused, against a standard vector. Forward, Backward and Keys turn a
 * walk by POSITION into a vector, so one comparison covers both order and length. A walk starts
 * from a position that is null for an empty collection, and the step call hands out an element and
 * moves the position on, to null after the last. The tests hold the code to two promises: a
 * position stays valid until its own element is removed, and maps iterate bucket by bucket with
 * the newest entry first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx.h"

namespace {

template <class LIST>
std::vector<int> Forward(const LIST& list) {
  std::vector<int> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
  return out;
}

// Walks from the tail but inserts each element at the front, so the result reads head to tail and
// can be compared with Forward directly. A mismatch between the two means the links in the two
// directions disagree.
template <class LIST>
std::vector<int> Backward(const LIST& list) {
  std::vector<int> out;
  for (POSITION pos = list.GetTailPosition(); pos;) out.insert(out.begin(), list.GetPrev(pos));
  return out;
}

TEST(List, PositionsSurviveInsertsAndRemovals) {
  CList<int, int> list;
  POSITION p2 = list.AddTail(2);
  POSITION p1 = list.AddHead(1);
  POSITION p4 = list.AddTail(4);
  // The elements are created in the order 2, 1, 4, 3, 5, so the sorted result proves where each
  // insert landed, not just that it happened.
  POSITION p3 = list.InsertBefore(p4, 3);
  list.InsertAfter(p4, 5);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Backward(list), Forward(list));

  list.RemoveAt(p2);  // the other positions still hold
  EXPECT_EQ(list.GetAt(p1), 1);
  EXPECT_EQ(list.GetAt(p3), 3);
  list.SetAt(p3, 30);
  list.RemoveAt(p1);
  EXPECT_EQ(Forward(list), (std::vector<int>{30, 4, 5}));
  EXPECT_EQ(list.GetHead(), 30);
  EXPECT_EQ(list.GetTail(), 5);
  EXPECT_EQ(list.GetCount(), 3);

  // Removing the element just returned while walking is safe.
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the element's own position must be saved first; RemoveAt then frees
    // a node the walk has already left.
    POSITION current = pos;
    if (list.GetNext(pos) == 4) list.RemoveAt(current);
  }
  EXPECT_EQ(Forward(list), (std::vector<int>{30, 5}));
  EXPECT_EQ(list.RemoveHead(), 30);
  EXPECT_EQ(list.RemoveTail(), 5);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);

  // Null positions: insert at the ends; removing from an empty list is harmless.
  list.InsertBefore(nullptr, 2);
  // A null position means the head for InsertBefore, so 2 and then 1 give 1, 2. For InsertAfter it
  // means the tail, which puts 3 last.
  list.InsertBefore(nullptr, 1);
  list.InsertAfter(nullptr, 3);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3}));
  list.RemoveAll();
  EXPECT_EQ(list.RemoveHead(), 0);
  list.RemoveAt(nullptr);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(List, FindAndAppendLists) {
  CStringList list;
  list.AddTail(L"a");
  list.AddTail(L"b");
  list.AddTail(L"a");
  POSITION first = list.Find(L"a");
  ASSERT_NE(first, nullptr);
  // The search begins after the given position, not at it; otherwise it would find the first "a"
  // again.
  POSITION second = list.Find(L"a", first);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(list.Find(L"a", second), nullptr);
  EXPECT_EQ(list.Find(L"A"), nullptr);  // case matters
  EXPECT_EQ(list.FindIndex(1), list.Find(L"b"));
  EXPECT_EQ(list.FindIndex(3), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  CList<int, int> a, b;
  a.AddTail(1);
  a.AddTail(2);
  b.AddTail(9);
  // The list goes in front as a whole and keeps its order: 1, 2 before 9, not 2, 1.
  b.AddHead(&a);
  EXPECT_EQ(Forward(b), (std::vector<int>{1, 2, 9}));
  // The copy must end at the tail the list had at the start; following the growing tail would
  // never finish.
  b.AddTail(&b);  // a list appended to itself doubles once
  EXPECT_EQ(Forward(b), (std::vector<int>{1, 2, 9, 1, 2, 9}));
  CList<int, int> copy(b);
  b.RemoveAll();
  EXPECT_EQ(copy.GetCount(), 6);
}

// Nodes come in blocks and removed nodes' rooms are taken again: texts
// (long ones own memory) added and removed across many blocks stay what a
// standard list holds, and positions stay valid while others come and go.
TEST(List, NodesInBlocksKeepElementsAndPositions) {
  for (INT_PTR nBlock : {1, 3, 10}) {
    SCOPED_TRACE(nBlock);
    CList<CString, const CString&> list(nBlock);
    // model and positions run in parallel: index i names the same element in both, so each must be
    // filtered in the same way.
    std::vector<std::wstring> model;
    std::vector<POSITION> positions;
    // Lengths run from 1 character (i = 0) to 24 (i = 22: 22 x's and "22"), which mixes short and
    // long texts.
    auto text = [](int i) { return std::wstring(static_cast<size_t>(i % 23), L'x') + std::to_wstring(i); };
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 40; ++i) {
        positions.push_back(list.AddTail(CString(text(i).c_str())));
        model.push_back(text(i));
      }
      // Every third removed by its position; the rest keep theirs.
      std::vector<POSITION> kept;
      std::vector<std::wstring> keptModel;
      for (size_t i = 0; i < positions.size(); ++i) {
        // The first round drops indexes 1, 4, ... 37, which is 13 of 40, and leaves 27. The next
        // round's additions can then take the freed rooms while the 27 kept positions are still in
        // use.
        if (i % 3 == 1) {
          list.RemoveAt(positions[i]);
        } else {
          kept.push_back(positions[i]);
          keptModel.push_back(model[i]);
        }
      }
      positions.swap(kept);
      model.swap(keptModel);
      ASSERT_EQ(static_cast<INT_PTR>(model.size()), list.GetCount());
      for (size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(model[i], list.GetAt(positions[i]).str());
      std::vector<std::wstring> walked;
      for (POSITION pos = list.GetHeadPosition(); pos;) walked.push_back(list.GetNext(pos).str());
      EXPECT_EQ(model, walked);
    }
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    list.AddHead(CString(L"again"));  // a list emptied takes new nodes
    EXPECT_EQ(CString(L"again"), list.GetHead());
  }
}

// KEY and VALUE cannot be deduced from the map and must be named by the caller. They have to match
// what GetNextAssoc writes to; the values are fetched only because the call demands them.
template <class MAP, class KEY, class VALUE>
std::vector<KEY> Keys(const MAP& map) {
  std::vector<KEY> keys;
  KEY key{};
  VALUE value{};
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    keys.push_back(key);
  }
  return keys;
}

TEST(Map, IteratesInBucketOrder) {
  // HashKey of a small integer k is 16807*k; with 17 buckets that is 11*k mod 17.
  CMap<int, int, CString, LPCTSTR> numbers;
  for (int k = 1; k <= 5; ++k) numbers.SetAt(k, CString(L"v"));
  // Keys 1 to 5 fall into buckets 11, 5, 16, 10 and 4, so going up through the buckets gives 5, 2,
  // 4, 1, 3.
  EXPECT_EQ((Keys<decltype(numbers), int, CString>(numbers)), (std::vector<int>{5, 2, 4, 1, 3}));
  EXPECT_EQ(numbers.GetHashTableSize(), 17u);
  EXPECT_EQ(HashKey<int>(1), 16807u);
  // A negative product is brought back into range by adding 2147483647: -16807 + 2147483647 =
  // 2147466840.
  EXPECT_EQ(HashKey<int>(-1), 2147466840u);

  // Texts: "a" and "r" share bucket 12; the newer entry comes first.
  CMapStringToString texts;
  for (const wchar_t* key : {L"a", L"b", L"r", L"q"}) texts[key] = key;
  // The one-letter texts hash to their character codes: q is 113 % 17 = 11, r and a give 12, b
  // gives 13.
  std::vector<CString> expected = {L"q", L"r", L"a", L"b"};
  EXPECT_EQ((Keys<CMapStringToString, CString, CString>(texts)), expected);
  // The key is passed as a pointer here, yet the order must match the map above, so the hash has
  // to come from the characters and not from the address.
  CMap<CString, LPCTSTR, int, int> templated;
  for (const wchar_t* key : {L"a", L"b", L"r", L"q"}) templated[key] = 1;
  EXPECT_EQ((Keys<decltype(templated), CString, int>(templated)), expected);

  // Pointer maps hash the address shifted by four bits.
  CMapPtrToPtr pointers;
  for (uintptr_t a : {0x100u, 0x10u, 0x20u}) pointers[reinterpret_cast<void*>(a)] = nullptr;
  // The shifted addresses are 1, 2 and 16, each its own bucket number in a table of 17.
  std::vector<void*> ptrOrder = {reinterpret_cast<void*>(0x10), reinterpret_cast<void*>(0x20),
                                 reinterpret_cast<void*>(0x100)};
  EXPECT_EQ((Keys<CMapPtrToPtr, void*, void*>(pointers)), ptrOrder);

  // A larger table changes the order, as in MFC.
  CMap<int, int, int, int> sized;
  sized.InitHashTable(7);
  for (int k = 1; k <= 3; ++k) sized[k] = k;  // 16807 % 7 == 0: all in bucket 0
  EXPECT_EQ((Keys<decltype(sized), int, int>(sized)), (std::vector<int>{3, 2, 1}));
  sized.InitHashTable(17);  // entries already there move to the new buckets
  // Keys 2, 1 and 3 now sit in buckets 5, 11 and 16.
  EXPECT_EQ((Keys<decltype(sized), int, int>(sized)), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(sized.GetCount(), 3);
}

TEST(Map, LookupsAndRemovals) {
  CMapStringToString map;
  CString value;
  // A map that never held an entry must answer lookups, iteration and removal without failing.
  EXPECT_FALSE(map.Lookup(L"x", value));
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  EXPECT_FALSE(map.RemoveKey(L"x"));
  map.SetAt(L"Key", L"1");
  map.SetAt(L"Key", L"2");  // replaces
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_TRUE(map.Lookup(L"Key", value));
  EXPECT_EQ(value, L"2");
  EXPECT_FALSE(map.Lookup(L"key", value));  // ordinal keys
  EXPECT_EQ(map[L"new"], L"");              // operator[] adds
  EXPECT_EQ(map.GetCount(), 2);
  ASSERT_NE(map.PLookup(L"Key"), nullptr);
  EXPECT_EQ(map.PLookup(L"Key")->value, L"2");
  // PLookup points at the entry inside the map, so writing through it changes the stored value.
  map.PLookup(L"Key")->value = L"3";
  EXPECT_EQ(map[L"Key"], L"3");
  EXPECT_EQ(map.PLookup(L"none"), nullptr);

  // Removing the entry just returned while iterating is safe.
  CMap<int, int, int, int> numbers;
  for (int k = 0; k < 100; ++k) numbers[k] = k * k;
  for (POSITION pos = numbers.GetStartPosition(); pos;) {
    int k = 0, v = 0;
    numbers.GetNextAssoc(pos, k, v);
    EXPECT_EQ(v, k * k);
    // GetNextAssoc has already moved pos past this entry, so removing it does not disturb the
    // walk. The odd keys go and 50 of 100 remain.
    if (k % 2) numbers.RemoveKey(k);
  }
  EXPECT_EQ(numbers.GetCount(), 50);
  int v = 0;
  EXPECT_FALSE(numbers.Lookup(3, v));
  EXPECT_TRUE(numbers.Lookup(4, v));
  EXPECT_EQ(v, 16);
  CMap<int, int, int, int> copy(numbers);
  numbers.RemoveAll();
  EXPECT_TRUE(numbers.IsEmpty());
  EXPECT_EQ(copy.GetCount(), 50);
  EXPECT_EQ((Keys<decltype(copy), int, int>(copy)).size(), 50u);
}

// Derives from CObject because CObArray and CMapStringToOb store CObject pointers.
class CItem : public CObject {
 public:
  explicit CItem(int n) : m_n(n) {}
  int m_n;
};

// The items live on the stack and are shared by all the collections below, which hold bare
// pointers and must not delete them.
TEST(TypedPtr, CollectionsHandOutTheirType) {
  CItem one(1), two(2);
  CTypedPtrArray<CObArray, CItem*> array;
  array.Add(&one);
  array.Add(&two);
  EXPECT_EQ(array[1]->m_n, 2);
  array[0] = &two;
  EXPECT_EQ(array.GetAt(0)->m_n, 2);

  CTypedPtrList<CPtrList, CItem*> list;
  list.AddTail(&one);
  list.AddHead(&two);
  EXPECT_EQ(list.GetHead()->m_n, 2);
  POSITION pos = list.GetHeadPosition();
  // Steps past the head, which is two, so that the next call returns one.
  list.GetNext(pos);
  EXPECT_EQ(list.GetNext(pos)->m_n, 1);
  EXPECT_EQ(list.RemoveTail(), &one);

  CTypedPtrMap<CMapStringToOb, CString, CItem*> map;
  map.SetAt(L"one", &one);
  map[L"two"] = &two;
  CItem* found = nullptr;
  EXPECT_TRUE(map.Lookup(L"two", found));
  EXPECT_EQ(found, &two);
  CString key;
  int total = 0;
  for (POSITION p = map.GetStartPosition(); p;) {
    map.GetNextAssoc(p, key, found);
    total += found->m_n;
  }
  // The sum 1 + 2 does not depend on bucket order.
  EXPECT_EQ(total, 3);

  CTypedPtrMap<CMapWordToPtr, WORD, CItem*> words;
  words[7] = &one;
  EXPECT_TRUE(words.Lookup(7, found));
  EXPECT_EQ(found, &one);
  EXPECT_TRUE(words.RemoveKey(7));
  EXPECT_FALSE(words.Lookup(7, found));
}

}  // namespace
