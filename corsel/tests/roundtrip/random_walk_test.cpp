// A seeded random walk of edits through the piping page's own roads on a tree
// of about 64 indoor units: copies and pastes of units and branches, deletes
// of units and joints by every choice, drops from the palette, pipe and unit
// dialogs. Every 20 edits the project is saved, opened into a fresh project and
// compared, and read by the drafting program's reader. The seed is printed
// with any failure; SUITE_WALK_SEED replays one.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "EquipmentLinks.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "TreeEdit.h"

namespace {

class RandomWalkTest : public RoundTripTest {
 protected:
  COutUnitMap* Odu() { return static_cast<COutUnitMap*>(System()->GetOutUnitMap()); }
  int Units() { return System()->GetInUnitCount(0); }
  template <class T>
  T Any(const std::vector<T>& items) {
    return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(m_random)];
  }
  int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_random); }
  // Symbols beyond the paper (15000 square) no scrolling reaches: a large
  // tree's lowest branches there are left alone.
  bool Reachable(CEquipmentMap* pNode) {
    CEntity* pSymbol = Symbol(pNode);
    if (pSymbol == nullptr) return false;
    CRect rc = pSymbol->GetRect();
    rc.NormalizeRect();
    const CSize size = Editor()->GetVirtualSize();
    return rc.right < size.cx && rc.bottom < size.cy;
  }
  std::vector<CEquipmentMap*> ReachableOnly(const std::vector<CEquipmentMap*>& nodes) {
    std::vector<CEquipmentMap*> reachable;
    for (CEquipmentMap* p : nodes)
      if (Reachable(p)) reachable.push_back(p);
    return reachable;
  }
  // The empty outlets of joints and of the outdoor unit.
  std::vector<CEquipmentMap*> EmptyOutlets() {
    std::vector<CEquipmentMap*> outlets;
    for (CEquipmentMap* pNode : System()->m_EquipmentAr) {
      if (pNode->getType() != EQUIPMENT_MP2 && pNode->getType() != EQUIPMENT_OUT) continue;
      CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
      const int n = GetOutletSlots(pNode, arSlots);
      for (int k = 0; k < n; k++)
        if (*arSlots[k] != nullptr && (*arSlots[k])->getType() == EQUIPMENT_NIL) outlets.push_back(*arSlots[k]);
    }
    return ReachableOnly(outlets);
  }
  // Units and empty outlets that a copy of the source may go to.
  std::vector<CEquipmentMap*> PasteTargets(CEquipmentMap* pSource) {
    std::vector<CEquipmentMap*> targets = EmptyOutlets();
    for (CEquipmentMap* p : Nodes(EQUIPMENT_IN)) targets.push_back(p);
    std::vector<CEquipmentMap*> allowed;
    for (CEquipmentMap* p : targets)
      if (p != pSource && !pSource->isConnectToMe(p)) allowed.push_back(p);
    return ReachableOnly(allowed);
  }

  // One edit; its name for the trace.
  std::string Edit(int nStep) {
    const int nUnits = Units();
    // Grow below 48 units, shrink above 72, otherwise any edit.
    int nKind = Between(0, 7);
    if (nUnits < 48 && (nKind == 2 || nKind == 3)) nKind = 1;
    if (nUnits > 72 && (nKind == 0 || nKind == 1 || nKind == 5)) nKind = 2;
    const std::vector<CEquipmentMap*> units = ReachableOnly(Nodes(EQUIPMENT_IN));
    const std::vector<CEquipmentMap*> joints = ReachableOnly(Nodes(EQUIPMENT_MP2));
    const std::vector<CEquipmentMap*> outlets = EmptyOutlets();
    // An edit whose symbols the tree lacks gives way to one of those it has.
    auto possible = [&](int k) {
      switch (k) {
        case 1: case 3: return !joints.empty();
        case 4: case 5: return !outlets.empty();
        case 6: return !units.empty() || !joints.empty();
        default: return !units.empty();
      }
    };
    if (!possible(nKind)) {
      std::vector<int> kinds;
      for (int k = 0; k <= 7; k++)
        if (possible(k)) kinds.push_back(k);
      if (kinds.empty()) return "nothing";
      nKind = Any(kinds);
    }
    switch (nKind) {
      case 0: {
        CEquipmentMap* pSource = Any(units);
        const std::vector<CEquipmentMap*> targets = PasteTargets(pSource);
        if (targets.empty()) return "nothing";
        CopyPaste(pSource, Any(targets), ID_MENU_PASTE);
        return "paste a unit";
      }
      case 1: {
        CEquipmentMap* pSource = Any(joints);
        const std::vector<CEquipmentMap*> targets = PasteTargets(pSource);
        if (targets.empty()) return "nothing";
        CopyPaste(pSource, Any(targets), ID_MENU_PASTE_MP2);
        return "paste a branch";
      }
      case 2: {
        CEquipmentMap* pUnit = Any(units);
        const bool bJoint = pUnit->m_pParent != nullptr && pUnit->m_pParent->getType() == EQUIPMENT_MP2;
        Delete(pUnit, !bJoint ? 0 : Between(0, 1) == 0 ? IDC_DELASK_DELETE : IDC_DELASK_DELETE_BRANCH);
        return "delete a unit";
      }
      case 3: {
        const UINT choices[] = {IDC_DELASK_DELETE_ALL, IDC_DELASK_DELETE_UP, IDC_DELASK_DELETE_DOWN};
        Delete(Any(joints), choices[Between(0, 2)]);
        return "delete a joint";
      }
      case 4:
        DropBox(PICTURE_JOINT, Any(outlets));
        return "drop a joint";
      case 5: {
        const wchar_t* models[] = {L"WAL-22", L"WAL-28", L"WAL-36", L"WAL-45", L"WAL-56"};
        DropUnit(Any(outlets), models[Between(0, 4)], Name(L"D", nStep), Name(L"R", nStep), Between(2, 30) / 2.0);
        return "drop a unit";
      }
      case 6: {
        std::vector<CEquipmentMap*> piped = units;
        piped.insert(piped.end(), joints.begin(), joints.end());
        EditPipe(Any(piped), Between(2, 60) / 4.0, Between(0, 6));
        return "a pipe's dialog";
      }
      default:
        EditUnit(static_cast<CInUnitMap*>(Any(units)), Name(L"E", nStep), Name(L"Q", nStep), Between(1, 9));
        return "a unit's dialog";
    }
  }
  static CString Name(const wchar_t* szWord, int n) {
    CString sz;
    sz.Format(L"%s%d", szWord, n);
    return sz;
  }

  std::mt19937 m_random;
};

TEST_F(RandomWalkTest, ThreeHundredEditsOnSixtyFourUnits) {
  unsigned nSeed = std::random_device{}();
  if (const char* sz = std::getenv("SUITE_WALK_SEED")) nSeed = static_cast<unsigned>(std::strtoul(sz, nullptr, 10));
  m_random.seed(nSeed);
  SCOPED_TRACE(testing::Message() << "seed " << nSeed << " (SUITE_WALK_SEED=" << nSeed << " replays it)");
  // Printed before the walk as well, so that a walk that crashes names it too.
  std::printf("random walk: SUITE_WALK_SEED=%u\n", nSeed);
  std::fflush(stdout);

  // The start: a joint with two units on the outdoor unit, its copies pasted
  // in place of units until 64 units hang on the tree.
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Walk"));
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, Odu()->NEXTEQUIPMENT));
  auto* pSource = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pSource->RIGHT_EQUIPMENT));
  auto* pPair = static_cast<CMP2Map*>(pSource->RIGHT_EQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pPair->RIGHT_EQUIPMENT, L"WAL-22", L"A", L"RA", 4));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pPair->LEFT_EQUIPMENT, L"WAL-28", L"B", L"RB", 5));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pSource->LEFT_EQUIPMENT, L"WAL-36", L"C", L"RC", 6));
  while (Units() < 64 && !HasFatalFailure()) {
    std::vector<CEquipmentMap*> targets;
    for (CEquipmentMap* p : Nodes(EQUIPMENT_IN))
      if (!pPair->isConnectToMe(p)) targets.push_back(p);
    ASSERT_FALSE(targets.empty());
    ASSERT_NO_FATAL_FAILURE(CopyPaste(pPair, targets[targets.size() / 2], ID_MENU_PASTE_MP2));
  }
  ASSERT_EQ(Units(), 64);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("walk-start"));

  for (int nStep = 1; nStep <= 300 && !HasFatalFailure(); nStep++) {
    SCOPED_TRACE(testing::Message() << "edit " << nStep);
    const std::string what = Edit(nStep);
    SCOPED_TRACE(what);
    // An edit whose helper failed stops the walk: nothing runs on a tree it left half made.
    if (HasFatalFailure()) return;
    const std::vector<CEquipmentMap*> reached = SubtreeNodes(System()->GetOutUnitMap());
    ASSERT_EQ(reached.size(), static_cast<size_t>(System()->GetEquipmentMapCount())) << "after edit " << nStep;
    if (nStep % 20 == 0) ExpectRoundTrip("walk-" + std::to_string(nStep));
  }
}

}  // namespace
