// Rows, rooms and tree nodes made in the room of deleted ones: a room is
// handed out again only for an object of the size it was made for.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "Floor.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "RowData.h"

namespace {

// A node kind larger than the one it derives from, as a test's or a later
// kind may be.
class CWideInUnit : public CInUnitMap {
 public:
  CWideInUnit() { std::memset(m_extra, 0x5A, sizeof m_extra); }
  unsigned char m_extra[700];
};

TEST(ObjectRooms, ARoomIsHandedOutOnlyForItsOwnSize) {
  // Where each object lived, by the size of its kind; after deleting them,
  // new objects of every kind may take only rooms of their own size.
  std::map<const void*, size_t> sizes;
  for (int nRound = 0; nRound < 3; nRound++) {
    std::vector<std::unique_ptr<CEquipmentMap>> nodes;
    std::vector<std::unique_ptr<CRowData>> rows;
    std::vector<std::unique_ptr<CRoom>> rooms;
    for (int i = 0; i < 40; i++) {
      // Kinds in a different order each round.
      switch ((i + nRound) % 5) {
        case 0: nodes.emplace_back(new CInUnitMap); break;
        case 1: nodes.emplace_back(new CWideInUnit); break;
        case 2: nodes.emplace_back(new CMP2Map); break;
        case 3: rows.emplace_back(new CRowData); break;
        case 4: rooms.emplace_back(new CRoom); break;
      }
    }
    auto check = [&](const void* p, size_t nSize) {
      auto [it, bNew] = sizes.emplace(p, nSize);
      EXPECT_EQ(it->second, nSize) << "a room of " << it->second << " bytes given to an object of " << nSize;
    };
    for (const auto& pNode : nodes) {
      const size_t nSize = dynamic_cast<CWideInUnit*>(pNode.get()) ? sizeof(CWideInUnit)
                           : dynamic_cast<CMP2Map*>(pNode.get()) ? sizeof(CMP2Map)
                                                                  : sizeof(CInUnitMap);
      check(pNode.get(), nSize);
    }
    for (const auto& pRow : rows) check(pRow.get(), sizeof(CRowData));
    for (const auto& pRoom : rooms) check(pRoom.get(), sizeof(CRoom));
    // The wide kind's own bytes stay as its constructor set them.
    for (const auto& pNode : nodes) {
      if (auto* pWide = dynamic_cast<CWideInUnit*>(pNode.get())) {
        for (unsigned char c : pWide->m_extra) ASSERT_EQ(c, 0x5A);
      }
    }
    // Deleted in an order of their own.
    for (size_t i = 0; i < nodes.size(); i += 2) nodes[i].reset();
    rows.clear();
    nodes.clear();
    rooms.clear();
  }
}

// Objects made in one thread and deleted in another, or deleted by a thread
// after its own rooms are gone (a holder of that thread's storage made
// before them), stay sound: their room never goes where it did not come
// from, and what is made afterwards works.
TEST(ObjectRooms, ObjectsOutliveTheThreadsThatMadeOrKeptThem) {
  std::vector<std::unique_ptr<CRowData>> madeThere;
  std::thread([&] {
    for (int i = 0; i < 50; i++) madeThere.emplace_back(new CRowData);
  }).join();
  std::vector<std::unique_ptr<CRowData>> madeHere;
  for (int i = 0; i < 50; i++) madeHere.emplace_back(new CRowData);
  std::thread([&] {
    // Made before the thread's rooms, so destroyed after them.
    thread_local std::vector<std::unique_ptr<CRowData>> t_late;
    t_late.emplace_back(new CRowData);
    for (int i = 0; i < 10; i++) t_late.emplace_back(new CRowData);
    madeThere.clear();  // kept as rooms by this thread, which then ends
    t_late.emplace_back(std::move(madeHere.back()));
    madeHere.pop_back();
  }).join();
  madeHere.clear();
  std::vector<std::unique_ptr<CRowData>> again;
  for (int i = 0; i < 200; i++) {
    again.emplace_back(new CRowData);
    again.back()->m_szRoomName = L"a room name longer than a short text";
  }
  for (const auto& pRow : again) EXPECT_EQ(pRow->m_szRoomName, CString(L"a room name longer than a short text"));
}

// The object region's pages are present before the objects cut from it touch
// them: made present a step at a time by one call, not by a fault per page.
TEST(ObjectRooms, TheRegionsPagesArePresentAheadOfItsObjects) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "objects come from the heap under the address sanitizer";
#endif
  std::unique_ptr<CRowData> pRow(new CRowData);
  const long nPage = ::sysconf(_SC_PAGESIZE);
  auto* pFirst = reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(pRow.get()) / nPage * nPage);
  // The pages after the row's own, which nothing has written to yet.
  std::vector<unsigned char> present(16);
  ASSERT_EQ(::mincore(pFirst + 4 * nPage, present.size() * nPage, present.data()), 0);
  for (size_t i = 0; i < present.size(); i++) EXPECT_TRUE(present[i] & 1) << "page " << i + 4 << " after the row";
}

}  // namespace
