// The equipment-node base and the node kinds' skeletons: sizes and defaults,
// placement, equivalent length, indoor units in a subtree, the upstream test,
// the outlets with their empty-outlet placeholders, the typed copies; and the
// pipe segment record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

#include "EquipmentLinks.h"
#include "Language.h"
#include "Project.h"

namespace {

// Nodes that own empty outlets are never copied by value: two copies would
// delete the same outlets.
static_assert(!std::is_copy_constructible_v<CMSMap> && !std::is_copy_constructible_v<CMP4Map> &&
              !std::is_copy_constructible_v<CMP2Map> && !std::is_copy_constructible_v<COutUnitMap>);

// The table holds functions instead of objects, so that each row makes a new node when its turn
// comes and its unique_ptr deletes it before the next.
TEST(EquipmentNodes, KindsHaveTheirCodesSizesAndDefaults) {
  const struct {
    std::function<CEquipmentMap*()> make;
    int nStyle;
    int nWidth, nHeight;
    double dbElevation;
  } cases[] = {
      {[] { return new CNILUnitMap(nullptr); }, -1, 80, 25, 0},
      {[] { return new COutUnitMap; }, 0, 56, 66, 3.0},
      {[] { return new CInUnitMap; }, 1, 80, 36, 0},
      {[] { return new CMP2Map; }, 2, 50, 24, 0},
      {[] { return new CMP4Map; }, 3, 50, 24, 0},
      {[] { return new CMSMap(1); }, 4, 50, 24, 0},
      {[] { return new CAHUBoxMap(nullptr); }, 5, 80, 25, 0},
      {[] { return new CAHUMap(nullptr); }, 6, 80, 25, 0},
      {[] { return new CAHUMP2Map; }, 7, 50, 24, 0},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CEquipmentMap> pNode(c.make());
    SCOPED_TRACE(c.nStyle);
    EXPECT_EQ(pNode->getType(), c.nStyle);
    EXPECT_EQ(pNode->m_nWidth, c.nWidth);
    EXPECT_EQ(pNode->m_nHeight, c.nHeight);
    // Of all the kinds only the outdoor unit starts above zero, at 3.0.
    EXPECT_DOUBLE_EQ(pNode->m_Coordinate.z, c.dbElevation);
    // The length comes from the node's own pipe record, which starts at 3.0.
    EXPECT_DOUBLE_EQ(pNode->GetLength(), 3.0);
    EXPECT_EQ(pNode->GetNo(), 0);
    EXPECT_EQ(pNode->GetID(), -1);
    EXPECT_EQ(pNode->m_pParent, nullptr);
    EXPECT_EQ(pNode->GetUnitSystem(), nullptr);
    EXPECT_EQ(pNode->pipe.m_nNo, 0);
    EXPECT_TRUE(pNode->GetModel().IsEmpty());
  }
  EXPECT_EQ(CEquipmentMap(9).m_nWidth, 0);  // an unknown code has no symbol size
  EXPECT_EQ(CEquipmentMap(9).m_nHeight, 0);

  CInUnitMap in;
  EXPECT_EQ(in.m_nControlZoneNo, -1);
  EXPECT_EQ(in.m_pUnit, nullptr);
  EXPECT_TRUE(in.m_szNo.IsEmpty());
  EXPECT_EQ(in.m_bCheckOverrideProjectDesignPara, 0);
  // Four different values, so that a setter writing to the wrong field would show.
  in.SetCoolDryTemp(L"80.6");
  in.SetCoolRH(L"50");
  in.SetCoolWetTemp(L"66.2");
  in.SetHeatDryTemp(L"68");
  // The four texts are joined and compared at once: "80.6", "50", "66.2" and "68" give
  // "80.65066.268".
  EXPECT_EQ(in.m_szCoolDryTemp + in.m_szCoolRH + in.m_szCoolWetTemp + in.m_szHeatDryTemp, CString(L"80.65066.268"));
  CMP4Map mp4;
  EXPECT_EQ(mp4.Count, 4);
}

// Every outlet of a new node holds an empty outlet whose parent is the node;
// a mode-selection box built for another style has none.
TEST(EquipmentNodes, ConstructorsFillTheOutletsWithEmptyOutlets) {
  // nSlots counts the outlets a kind has, whether filled or not. A mode-selection box has seven,
  // six ports and the main one, for any style; only style 1 fills them, and the others leave null
  // pointers.
  const struct {
    std::function<CEquipmentMap*()> make;
    int nSlots;
    bool bFilled;
  } cases[] = {
      {[] { return new COutUnitMap; }, 1, true},   {[] { return new CMP2Map; }, 2, true},
      {[] { return new CMP4Map; }, 4, true},       {[] { return new CMSMap(1); }, 7, true},
      {[] { return new CMSMap(-1); }, 7, false},   {[] { return new CMSMap(2); }, 7, false},
      {[] { return new CAHUBoxMap(nullptr); }, 1, true}, {[] { return new CAHUMP2Map; }, 1, true},
      {[] { return new CInUnitMap; }, 0, false},   {[] { return new CAHUMap(nullptr); }, 0, false},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CEquipmentMap> pNode(c.make());
    SCOPED_TRACE(pNode->getType());
    // Holds the addresses of the node's outlet pointers, not the outlets, hence the double
    // dereference below.
    CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
    // ASSERT, because the loop reads nSlots entries, and with a smaller count the last ones would
    // be unset.
    ASSERT_EQ(GetOutletSlots(pNode.get(), arSlots), c.nSlots);
    for (int i = 0; i < c.nSlots; i++) {
      if (!c.bFilled) {
        EXPECT_EQ(*arSlots[i], nullptr);
        continue;
      }
      ASSERT_NE(*arSlots[i], nullptr);
      EXPECT_EQ((*arSlots[i])->getType(), EQUIPMENT_NIL);
      EXPECT_EQ((*arSlots[i])->m_pParent, pNode.get());
    }
  }
  CMSMap box(-1);
  // The count starts at 2 even for a box without outlets, so it says nothing about whether the
  // ports hold nodes.
  EXPECT_EQ(box.GetCount(), 2);
}

TEST(EquipmentNodes, PlacementByPointAndByRectangle) {
  // The given point is the middle of the left edge; the others follow from the node's size. For
  // the 80 x 36 unit at (100, 200), right is 100 + 80 = 180, and top and bottom lie at x = 100 +
  // 40 and y = 200 ∓ 18.
  const struct {
    std::function<CEquipmentMap*()> make;
    CPoint pt;
    CPoint right, top, bottom;
  } cases[] = {
      // 80 x 36
      {[] { return new CInUnitMap; }, CPoint(100, 200), CPoint(180, 200), CPoint(140, 182), CPoint(140, 218)},
      // 80 x 25: an odd height gives a half height of 12
      {[] { return new CAHUMap(nullptr); }, CPoint(10, 50), CPoint(90, 50), CPoint(50, 38), CPoint(50, 62)},
      // 50 x 24
      {[] { return new CMP2Map; }, CPoint(-7, 0), CPoint(43, 0), CPoint(18, -12), CPoint(18, 12)},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CEquipmentMap> pNode(c.make());
    pNode->MoveWindow(c.pt);
    EXPECT_EQ(pNode->GetLeftPt(), c.pt);
    EXPECT_EQ(pNode->m_RightPt, c.right);
    EXPECT_EQ(pNode->m_TopPt, c.top);
    EXPECT_EQ(pNode->m_BottomPt, c.bottom);
  }
  COutUnitMap out;
  // Places the node just as MoveWindow does with a point: 56 x 66 gives 50 + 28 = 78 and 80 + 33 =
  // 113.
  out.SetLftPt(CPoint(50, 80));
  EXPECT_EQ(out.m_BottomPt, CPoint(78, 113));

  // A rectangle places the node by its own size, not the rectangle's.
  CInUnitMap in;
  // The node's size gives the middle lines, x = 10 + 40 = 50 and y = 20 + 18 = 38. The right
  // point's x and the bottom point's y are the rectangle's own edges, 500 and 700.
  const RECT rect = {10, 20, 500, 700};
  in.MoveWindow(&rect, 1);
  EXPECT_EQ(in.m_LeftPt, CPoint(10, 38));
  EXPECT_EQ(in.m_RightPt, CPoint(500, 38));
  EXPECT_EQ(in.m_TopPt, CPoint(50, 20));
  EXPECT_EQ(in.m_BottomPt, CPoint(50, 700));
}

// Installs a translation object whose pipe table has a single size, so the bend length is 0.3 for
// that size and any other size is unknown.
class EquivalentLength : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pLanguage = std::make_unique<CLanguage>(L"English");
    PIPESIZE size;
    size.szMetric = L"9.52";
    size.szBritish = L"3/8";
    size.szBendEquivalent = L"0.3";
    m_pLanguage->m_Metric.m_arrPipeSize.Add(size);
    // The global is a plain pointer; the fixture keeps ownership through m_pLanguage.
    g_pLanguage = m_pLanguage.get();
  }
  // Clears the global before the member is destroyed, so that later tests do not find a pointer to
  // a deleted object.
  void TearDown() override { g_pLanguage = nullptr; }

  std::unique_ptr<CLanguage> m_pLanguage;
};

TEST_F(EquivalentLength, AddsBendsAndTheJointOrBoxItFeeds) {
  // The result is pipe length + bends × bend length + an extra for the node: 0.5 for the two-way
  // joint and 1.0 for the mode-selection box. The joint gives 10 + 2 × 0.3 + 0.5 = 11.1, the box
  // 11.6. The size is found with or without the diameter sign in front.
  const struct {
    std::function<CEquipmentMap*()> make;
    int nBends;
    const wchar_t* szLiquid;
    double dbExpected;
  } cases[] = {
      {[] { return new CMP2Map; }, 2, L"\u00D83/8", 11.1},
      {[] { return new CMSMap(1); }, 2, L"\u00D83/8", 11.6},
      {[] { return new CInUnitMap; }, 2, L"\u00D83/8", 10.6},
      {[] { return new CMP4Map; }, 2, L"3/8", 10.6},
      {[] { return new CMP2Map; }, 0, L"", 10.5},
      {[] { return new CInUnitMap; }, 3, L"7/8", 10.0},  // a size the table lacks adds nothing
  };
  for (const auto& c : cases) {
    std::unique_ptr<CEquipmentMap> pNode(c.make());
    pNode->pipe.m_dbLength = 10.0;
    pNode->pipe.m_nBowCount = c.nBends;
    pNode->pipe.m_szLiquitPipe = c.szLiquid;
    EXPECT_NEAR(pNode->GetEquivalentLength(), c.dbExpected, 1e-9) << pNode->getType();
  }
  // From here the default pipe length of 3.0 and the joint's 0.5 are all that is left, although
  // two bends are set.
  g_pLanguage = nullptr;
  CMP2Map joint;
  joint.pipe.m_nBowCount = 2;
  EXPECT_DOUBLE_EQ(joint.GetEquivalentLength(), 3.5);  // no translation object: no bend length
}

// A small tree: the outdoor unit, a two-way joint with an indoor unit on the
// right and a distributor on the left; the distributor has indoor units on
// outlets 1 and 3; a box on the outdoor unit's side is not reached.
struct SmallTree {
  // Each link sets both the outlet and the parent, since counting walks down and the upstream test
  // walks up. Outlets 2 and 4 of the distributor keep their placeholders.
  SmallTree() {
    Link(out.NEXTEQUIPMENT, &joint, &out);
    Link(joint.RIGHT_EQUIPMENT, &in1, &joint);
    Link(joint.LEFT_EQUIPMENT, &mp4, &joint);
    Link(mp4.NEXTEQUIPMENT1, &in2, &mp4);
    Link(mp4.NEXTEQUIPMENT3, &in3, &mp4);
    // Different capacities, so that the value returned by a count tells which unit it came from.
    unit1.m_szCapacityTH = L"2.2";
    unit2.m_szCapacityTH = L"2.8";
    unit3.m_szCapacityTH = L"3.6";
    in1.m_pUnit = &unit1;
    in2.m_pUnit = &unit2;
    in3.m_pUnit = &unit3;
  }
  ~SmallTree() {
    // The tree's nodes are members; give the outlets back their placeholders' place.
    out.NEXTEQUIPMENT = nullptr;
    // This body runs before the members are destroyed, and they go in reverse order, indoor units
    // first and the outdoor unit last. Without the clearing, the joint and the distributor would
    // be destroyed while still pointing at nodes that are already gone.
    joint.RIGHT_EQUIPMENT = joint.LEFT_EQUIPMENT = nullptr;
    mp4.NEXTEQUIPMENT1 = mp4.NEXTEQUIPMENT3 = nullptr;
  }
  // The slot is passed by reference because the outlet pointer itself is replaced. The placeholder
  // must be deleted first: overwriting the pointer would lose the only way to reach it.
  static void Link(CEquipmentMap*& pSlot, CEquipmentMap* pNode, CEquipmentMap* pParent) {
    CEquipmentMap::DeleteEmptyOutlet(pSlot);
    pSlot = pNode;
    pNode->m_pParent = pParent;
  }

  COutUnitMap out;
  CMP2Map joint;
  CMP4Map mp4;
  CInUnitMap in1, in2, in3;
  CUnit unit1, unit2, unit3;
};

// The box has two indoor units linked, one on port 2 and one on the main outlet, yet counts 1: not
// every outlet belongs to the subtree. An indoor unit counts itself, while an AHU kit and an empty
// outlet count nothing.
TEST(EquipmentNodes, IndoorUnitsInASubtree) {
  SmallTree tree;
  CMSMap box(1);
  CInUnitMap onPort, onMain;
  SmallTree::Link(box.NEXTEQUIPMENT2, &onPort, &box);
  SmallTree::Link(box.NEXTEQUIPMENT_MAIN, &onMain, &box);
  CAHUBoxMap kit(nullptr);
  CNILUnitMap nil(nullptr);
  const struct {
    CEquipmentMap* pNode;
    int nCount;
  } cases[] = {{&tree.mp4, 2}, {&tree.joint, 3}, {&tree.out, 3}, {&tree.in1, 1},
               {&box, 1},      {&kit, 0},        {&nil, 0}};
  for (const auto& c : cases) {
    // Starts from a value no unit has, separately for each row.
    double dbCapacity = -1;
    EXPECT_EQ(c.pNode->GetAllInUnitCount(dbCapacity), c.nCount) << c.pNode->getType();
  }
  double dbCapacity = -1;
  tree.out.GetAllInUnitCount(dbCapacity);
  // The capacity is overwritten by each unit, not summed to 8.6. Getting 3.6 also fixes the order
  // of the walk: the joint's right side comes before its left, and the distributor's outlet 1
  // before 3.
  EXPECT_DOUBLE_EQ(dbCapacity, 3.6);  // the last unit counted
  // The two units are local and declared after the box, so they are destroyed before it; its
  // outlets must let go of them first.
  box.NEXTEQUIPMENT2 = box.NEXTEQUIPMENT_MAIN = nullptr;
}

// The relation is strict and has a direction: a node is not upstream of itself, a lower node is
// not upstream of a higher one, and neighbours on different branches are unrelated. A null node
// gives false.
TEST(EquipmentNodes, UpstreamTest) {
  SmallTree tree;
  const struct {
    CEquipmentMap* pUpper;
    CEquipmentMap* pLower;
    bool bExpected;
  } cases[] = {
      {&tree.out, &tree.in3, true},    {&tree.out, &tree.joint, true}, {&tree.joint, &tree.in2, true},
      {&tree.mp4, &tree.in3, true},    {&tree.mp4, &tree.in1, false},  {&tree.in3, &tree.mp4, false},
      {&tree.joint, &tree.joint, false}, {&tree.out, nullptr, false},  {&tree.out, &tree.out, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.pUpper->isConnectToMe(c.pLower), c.bExpected);
  // The walk stops at an outdoor unit: a node hung below another root is not ours.
  CMP2Map above;
  // The walk from in1 passes the joint and reaches the outdoor unit, where it ends before looking
  // at this parent.
  tree.out.m_pParent = &above;
  EXPECT_FALSE(above.isConnectToMe(&tree.in1));
  // The joint above is destroyed before the tree, so the pointer to it is taken back.
  tree.out.m_pParent = nullptr;
}

// Size, coordinates, corner points, pipe and number are taken over; the temporary number, file
// name, model, selection and ID stay the target's own. Each of these is set on the source, so a
// field copied by mistake would show.
TEST(EquipmentNodes, BaseAssignmentCopiesTheCommonFieldsOnly) {
  CMP2Map source, target;
  source.m_nWidth = 11;
  source.m_Coordinate = {1, 2, 3};
  source.MoveWindow(CPoint(5, 6));
  source.pipe.m_dbLength = 7.5;
  source.pipe.m_szGasPipe = L"\u00D815.88";
  source.m_nNo = 4;
  source.m_nTemp = 9;
  source.m_szFileName = L"a.bmp";
  source.m_szModel = L"BJ-01";
  source.m_bSelected = 1;
  source.SetID(12);
  target.m_szFileName = L"b.bmp";
  target.m_szModel = L"BJ-02";
  // Assigning through a base reference selects the base class's operator; target = source would
  // run the joint's own, which also handles the outlets.
  CEquipmentMap& base = target;
  base = static_cast<CEquipmentMap&>(source);
  EXPECT_EQ(target.m_nWidth, 11);
  EXPECT_DOUBLE_EQ(target.m_Coordinate.z, 3);
  EXPECT_EQ(target.m_RightPt, source.m_RightPt);
  EXPECT_DOUBLE_EQ(target.pipe.m_dbLength, 7.5);
  EXPECT_EQ(target.pipe.m_szGasPipe, source.pipe.m_szGasPipe);
  EXPECT_EQ(target.GetNo(), 4);
  EXPECT_EQ(target.m_nTemp, 0);
  EXPECT_EQ(target.m_szFileName, CString(L"b.bmp"));
  EXPECT_EQ(target.GetModel(), CString(L"BJ-02"));
  EXPECT_EQ(target.m_bSelected, 0);
  EXPECT_EQ(target.GetID(), -1);
}

// The typed operators copy the contents of the outlet nodes, not the pointers to them, so each
// node remains the only owner of its placeholders.
TEST(EquipmentNodes, TypedCopiesAssignTheOutletNodes) {
  CMP2Map source, target;
  source.Model = L"BJ-01";
  source.GetModel2() = L"BJ-R";
  source.RIGHT_EQUIPMENT->m_nNo = 3;
  source.LEFT_EQUIPMENT->pipe.m_dbLength = 12;
  // Remembered to show after the assignment that the outlet is still the same object with new
  // contents.
  CEquipmentMap* pRight = target.RIGHT_EQUIPMENT;
  target = source;
  EXPECT_EQ(target.RIGHT_EQUIPMENT, pRight);  // the target keeps its own outlet nodes
  EXPECT_EQ(target.RIGHT_EQUIPMENT->GetNo(), 3);
  EXPECT_DOUBLE_EQ(target.LEFT_EQUIPMENT->GetLength(), 12);
  EXPECT_EQ(target.Model + target.GetModel2(), CString(L"BJ-01BJ-R"));

  CMP4Map sourceBox, targetBox;
  sourceBox.Count = 2;
  sourceBox.Model = L"MP4-X";
  sourceBox.NEXTEQUIPMENT4->m_nNo = 8;
  targetBox = sourceBox;
  EXPECT_EQ(targetBox.Count, 2);
  EXPECT_EQ(targetBox.Model, CString(L"MP4-X"));
  EXPECT_EQ(targetBox.NEXTEQUIPMENT4->GetNo(), 8);

  CMSMap sourceMS(1), targetMS(1), bare(-1);
  sourceMS.SetCount(5);
  sourceMS.NEXTEQUIPMENT_MAIN->m_nNo = 6;
  // Any non-null address will do: the assignment has to reset this link, and a pointer that
  // started as null could not show that.
  targetMS.m_pElectricMSEntity = reinterpret_cast<CElectricMSEntity*>(&bare);  // only compared
  targetMS = sourceMS;
  EXPECT_EQ(targetMS.GetCount(), 5);
  EXPECT_EQ(targetMS.NEXTEQUIPMENT_MAIN->GetNo(), 6);
  EXPECT_EQ(targetMS.m_pElectricMSEntity, nullptr);
  // The target's outlets are null here while the source's are filled, so the operator must check
  // for null before it assigns into them.
  bare = sourceMS;  // a box without outlets takes the rest
  EXPECT_EQ(bare.GetCount(), 5);
}

TEST(EquipmentNodes, AhuCopiesClearWhatMustNotBeShared) {
  CAHUBoxMap kit(nullptr), kitCopy(nullptr);
  kit.Model = L"KIT-56";
  kit.m_szModel2 = L"second";
  // Both capacities and the outgoing pipe are changed on the source only, so the defaults found in
  // the copy show that they were left out.
  kit.SetCapacity(5.6);
  kit.SetCapacityMin(4.5);
  kit.OutPipe.m_dbLength = 9;
  kit.m_nNo = 2;
  kitCopy.m_pElectricAhuBoxEntity = reinterpret_cast<CElectricAhuBoxEntity*>(&kit);  // only compared
  kitCopy = kit;
  EXPECT_EQ(kitCopy.GetAhuBoxModel(), CString(L"KIT-56"));
  EXPECT_EQ(kitCopy.m_szModel2, CString(L"second"));
  EXPECT_EQ(kitCopy.GetNo(), 2);
  EXPECT_DOUBLE_EQ(kitCopy.GetCapacity(), 0);  // capacities and the outgoing pipe stay
  EXPECT_DOUBLE_EQ(kitCopy.GetCapacityMin(), 0);
  EXPECT_DOUBLE_EQ(kitCopy.OutPipe.m_dbLength, 3.0);
  EXPECT_EQ(kitCopy.m_pElectricAhuBoxEntity, nullptr);

  // The constructor argument becomes the parent. The copy starts without one, and the assignment
  // must not hand it the source's.
  CAHUMap ahu(&kit), ahuCopy(nullptr);
  ahu.SetStyle(L"Ceiling");
  ahu.m_szModel = L"AHU-10";
  ahu.SetAhuName(L"North wing");
  ahu.m_dbLoad = 12.5;
  ahu.SetAhuFreshUnit(1);
  ahu.SetDirection(L"L");
  ahu.SetWeight(L"300");
  ahu.LAST_EQUIPMENT1 = &kitCopy;
  // Set on the target, where LAST_EQUIPMENT1 was set on the source: the first shows that the
  // assignment clears old links, the second that it does not take over new ones.
  ahuCopy.LAST_EQUIPMENT2 = &kit;
  ahuCopy = ahu;
  EXPECT_EQ(ahuCopy.GetStyle() + ahuCopy.m_szModel + ahuCopy.GetAhuName() + ahuCopy.GetDirection(),
            CString(L"CeilingAHU-10North wingL"));
  EXPECT_DOUBLE_EQ(ahuCopy.m_dbLoad, 12.5);
  EXPECT_EQ(ahuCopy.GetAhuFreshUnit(), 1);
  EXPECT_TRUE(ahuCopy.GetWeight().IsEmpty());  // the other texts are not copied
  EXPECT_EQ(ahuCopy.LAST_EQUIPMENT1, nullptr);
  EXPECT_EQ(ahuCopy.LAST_EQUIPMENT2, nullptr);
  EXPECT_EQ(ahuCopy.m_pParent, nullptr);
  EXPECT_EQ(ahu.m_pParent, &kit);
  // Copying this pointer would leave it aimed at the unit record inside the source, which the copy
  // may outlive.
  EXPECT_EQ(ahuCopy.m_pUnit, &ahuCopy.m_Unit);  // each AHU keeps its own unit record

  CAHUMP2Map joint, jointCopy;
  joint.Model = L"AJ-1";
  joint.LAST_LEFT_EQUIPMENT = &kit;
  jointCopy = joint;
  EXPECT_EQ(jointCopy.Model, CString(L"AJ-1"));
  EXPECT_EQ(jointCopy.LAST_LEFT_EQUIPMENT, nullptr);
}

// A damaged port count must never lead past the six ports.
TEST(EquipmentNodes, PortsOfABoxByIndex) {
  CMSMap box(1);
  box.SetCount(6);
  // An index is accepted from 0 up to and including the count, so a count of 2 reaches three
  // ports, and never beyond 5. Too large a count is held back by the second limit, and a count of
  // −3 rejects even index 0. The last row is the smallest int, written as a subtraction because
  // 2147483648 does not fit an int.
  const struct {
    int nCount;
    int nIndex;
    CEquipmentMap* pExpected;
  } cases[] = {
      {2, 0, box.NEXTEQUIPMENT1}, {2, 1, box.NEXTEQUIPMENT2}, {2, 2, box.NEXTEQUIPMENT3}, {2, 3, nullptr},
      {6, 5, box.NEXTEQUIPMENT6}, {6, 6, nullptr},            {100, 6, nullptr},        {100, 99, nullptr},
      {2, -1, nullptr},           {-3, 0, nullptr},           {6, -2147483647 - 1, nullptr},
  };
  for (const auto& c : cases) {
    box.SetCount(c.nCount);
    EXPECT_EQ(box.GetCount(), c.nCount);  // the count itself is kept
    EXPECT_EQ(box.getNextEquipmentMap(c.nIndex), c.pExpected) << c.nCount << " " << c.nIndex;
  }
  // A valid index on a box without outlets returns the null pointer the port holds.
  CMSMap bare(-1);
  EXPECT_EQ(bare.getNextEquipmentMap(0), nullptr);
}

// The model lists are set as one text joined by "+" and read back both as that text and as an
// array.
TEST(PipeRecord, NewRecordListsAndCopies) {
  PIPE pipe;
  EXPECT_DOUBLE_EQ(pipe.m_dbLength, 3.0);
  EXPECT_TRUE(pipe.m_szLiquitPipe.IsEmpty() && pipe.m_szGasPipe.IsEmpty() && pipe.m_szGasPipe1.IsEmpty());
  // All four start at zero, checked as one sum.
  EXPECT_EQ(pipe.m_nBowCount + pipe.m_nValveCount + pipe.m_nOilElbowCount + pipe.m_bCustomPipeDN, 0);

  CStringArray arModels;
  DOWNPIPE downPipe = DOWNPIPE_NONE;
  pipe.SetEndGasZjtModels(L"A+B");
  EXPECT_EQ(pipe.GetEndGasZjtText(arModels), CString(L"A+B"));
  ASSERT_EQ(arModels.GetSize(), 2);
  EXPECT_EQ(arModels[1], CString(L"B"));
  // Setting a list replaces the earlier one. The array is refilled as well, so its size drops from
  // 2 to 1 instead of growing to 3.
  pipe.SetEndGasZjtModels(L"C");
  EXPECT_EQ(pipe.GetEndGasZjtText(arModels), CString(L"C"));
  EXPECT_EQ(arModels.GetSize(), 1);

  pipe.SetStartLiquidZjtModels(L"D++E", static_cast<DOWNPIPE>(2));  // empty pieces are left out
  EXPECT_EQ(pipe.GetStartLiquidZjtText(arModels, downPipe), CString(L"D+E"));
  EXPECT_EQ(downPipe, static_cast<DOWNPIPE>(2));
  pipe.SetStartLiquidZjtModels(L"", static_cast<DOWNPIPE>(3));
  EXPECT_TRUE(pipe.GetStartLiquidZjtText(arModels, downPipe).IsEmpty());
  EXPECT_EQ(arModels.GetSize(), 0);
  EXPECT_EQ(downPipe, static_cast<DOWNPIPE>(3));  // stored even for an empty list
  pipe.SetStartGasZjtModels(L"F", static_cast<DOWNPIPE>(1));
  pipe.SetStartHighGasZjtModels(L"G+H", static_cast<DOWNPIPE>(1));
  pipe.SetEndLiquidZjtModels(L"I");
  pipe.SetEndHighGasZjtModels(L"J");
  pipe.m_nNo = 12;
  pipe.m_dbLength = 4.5;
  pipe.m_szGasPipe1 = L"\u00D812.7";
  pipe.m_bCustomPipeDN = 1;
  EXPECT_EQ(pipe.GetNoText(), CString(L"(12)"));

  PIPE target;
  // Given three models beforehand, so that a copy which appended, or overwrote only the first
  // entry, would be noticed.
  target.SetEndGasZjtModels(L"X+Y+Z");
  // A value used nowhere else in this test, so that it can only be the target's own after the
  // assignment.
  target.m_DownPipe = static_cast<DOWNPIPE>(5);
  target = pipe;
  EXPECT_EQ(target.m_DownPipe, static_cast<DOWNPIPE>(5));  // the down-pipe value stays
  EXPECT_EQ(target.GetNoText(), CString(L"(12)"));
  EXPECT_DOUBLE_EQ(target.m_dbLength, 4.5);
  EXPECT_EQ(target.m_szGasPipe1, pipe.m_szGasPipe1);
  EXPECT_EQ(target.m_bCustomPipeDN, 1);
  EXPECT_EQ(target.GetStartGasZjtText(arModels, downPipe), CString(L"F"));
  EXPECT_EQ(target.GetStartHighGasZjtText(arModels, downPipe), CString(L"G+H"));
  EXPECT_EQ(target.GetEndGasZjtText(arModels), CString(L"C"));  // emptied, then copied
  EXPECT_EQ(target.GetEndLiquidZjtText(arModels), CString(L"I"));
  EXPECT_EQ(target.GetEndHighGasZjtText(arModels), CString(L"J"));
  // The copy constructor has no earlier down-pipe value to keep, so the new record starts from
  // DOWNPIPE_NONE. The start liquid list is empty because the source's was last set to an empty
  // text.
  PIPE copied(pipe);
  EXPECT_EQ(copied.m_DownPipe, DOWNPIPE_NONE);
  EXPECT_EQ(copied.GetStartLiquidZjtText(arModels, downPipe), CString());
  EXPECT_EQ(copied.m_nNo, 12);
}

}  // namespace
