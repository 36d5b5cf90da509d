// Delete and paste as a person reaches them: a right click on the symbol and
// the item its menu offers. Each case ends with the round trip of the project.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "RowData.h"
#include "SystemManagerDlg.h"
#include "TreeEdit.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

class MenuRoadTest : public RoundTripTest {
 protected:
  COutUnitMap* Odu() { return static_cast<COutUnitMap*>(System()->GetOutUnitMap()); }
  static bool Has(const std::vector<UINT>& items, UINT nID) {
    return std::find(items.begin(), items.end(), nID) != items.end();
  }
  // Outdoor unit, a joint on it with a unit on its branch and a joint on its
  // main outlet, that one with a unit on each outlet.
  void TwoJoints() {
    ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, Odu()->NEXTEQUIPMENT));
    auto* pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
    ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pJ1->RIGHT_EQUIPMENT));
    auto* pJ2 = static_cast<CMP2Map*>(pJ1->RIGHT_EQUIPMENT);
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ1->LEFT_EQUIPMENT, L"WAL-22", L"U1", L"R1", 4));
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ2->RIGHT_EQUIPMENT, L"WAL-28", L"U2", L"R2", 6));
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ2->LEFT_EQUIPMENT, L"WAL-36", L"U3", L"R3", 7.5));
  }
};

// Delete on an indoor unit, on the outdoor unit and on a joint, with the
// selection method the piping page works with 1 and 0: the unit goes, its
// outlet is empty; with 1 its row leaves the system (and, made for it alone,
// the project), with 0 the row stays with the system for the palette.
TEST_F(MenuRoadTest, DeleteAUnitByItsParentAndTheMethod) {
  struct Case {
    const char* szCase;
    int nMethod;
    bool bOnJoint;
  } cases[] = {{"method 1 on the outdoor unit", 1, false},
               {"method 1 on a joint", 1, true},
               {"method 0 on the outdoor unit", 0, false},
               {"method 0 on a joint", 0, true}};
  ASSERT_NO_FATAL_FAILURE(NewProject(L"S1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    // Each case on a fresh tree: what hangs on the outdoor unit goes first.
    if (Odu()->NEXTEQUIPMENT->getType() == EQUIPMENT_MP2) Delete(Odu()->NEXTEQUIPMENT, IDC_DELASK_DELETE_ALL);
    if (Odu()->NEXTEQUIPMENT->getType() == EQUIPMENT_IN) Delete(Odu()->NEXTEQUIPMENT);
    m_pMain->SetSelectionMark(1);
    if (c.bOnJoint) TwoJoints(); else DropUnit(Odu()->NEXTEQUIPMENT, L"WAL-22", L"U1", L"R1", 4);
    CInUnitMap* pUnit = UnitNamed(L"U1");
    ASSERT_NE(pUnit, nullptr);
    CEquipmentMap* pHolder = pUnit->m_pParent;
    CEquipmentMap** pSlot = OutletHolding(pHolder, pUnit);
    CRowData* pRow = System()->GetRowDataByUnit(pUnit->m_pUnit);
    ASSERT_NE(pRow, nullptr);
    const int nRows = System()->GetRowDataCount();
    const INT_PTR nProjectRows = m_pProject->m_ListRowData.GetCount();
    m_pMain->SetSelectionMark(c.nMethod);
    const std::vector<UINT> items = Offered(pUnit);
    EXPECT_TRUE(Has(items, ID_MENU_DEL) && Has(items, ID_MENU_COPY) && Has(items, ID_MENU_EDIT));
    ASSERT_NO_FATAL_FAILURE(Delete(pUnit, c.bOnJoint ? IDC_DELASK_DELETE : 0));
    EXPECT_EQ(UnitNamed(L"U1"), nullptr);
    EXPECT_EQ((*pSlot)->getType(), EQUIPMENT_NIL);
    EXPECT_EQ(System()->GetRowDataCount(), c.nMethod == 1 ? nRows - 1 : nRows);
    EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), c.nMethod == 1 ? nProjectRows - 1 : nProjectRows);
    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("delete-") + std::to_string(c.nMethod) + (c.bOnJoint ? "-joint" : "-outdoor")));
  }
}

// A paste or a delete after a calculation changes the tree its result was
// worked out for: the system is no longer calculated, whichever the edit.
TEST_F(MenuRoadTest, APasteOrADeleteAfterACalculationLeavesTheSystemNotCalculated) {
  const struct {
    const char* szName;
    std::function<void()> edit;
  } edits[] = {
      {"a unit pasted onto a unit",
       [this] { CopyPaste(UnitNamed(L"U1"), UnitNamed(L"U2"), ID_MENU_PASTE); }},
      {"a unit deleted from its joint", [this] { Delete(UnitNamed(L"U3"), IDC_DELASK_DELETE); }},
      {"a joint pasted onto a unit",
       [this] {
         auto* pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
         CopyPaste(pJ1->RIGHT_EQUIPMENT, UnitNamed(L"U1"), ID_MENU_PASTE_MP2);
       }},
      {"a joint deleted with what hangs on it",
       [this] {
         auto* pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
         Delete(pJ1->RIGHT_EQUIPMENT, IDC_DELASK_DELETE_ALL);
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.szName);
    // Two joints as TwoJoints draws them, with units of 5.6 kW: 75 % of the
    // 22.4 kW outdoor unit, a design the calculation completes.
    ASSERT_NO_FATAL_FAILURE(NewProject(L"S1"));
    ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, Odu()->NEXTEQUIPMENT));
    auto* pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
    ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pJ1->RIGHT_EQUIPMENT));
    auto* pJ2 = static_cast<CMP2Map*>(pJ1->RIGHT_EQUIPMENT);
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ1->LEFT_EQUIPMENT, L"WAL-56", L"U1", L"R1", 4));
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ2->RIGHT_EQUIPMENT, L"WAL-56", L"U2", L"R2", 6));
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ2->LEFT_EQUIPMENT, L"WAL-56", L"U3", L"R3", 7.5));
    {
      port::CScriptedResponder script;  // no box
      Editor()->SendMessage(WM_COMMAND, ID_MENU_CAL, 0);  // the diagram's Calculate
    }
    ASSERT_EQ(System()->m_bCalculated, 1);
    ASSERT_NO_FATAL_FAILURE(e.edit());
    EXPECT_EQ(System()->m_bCalculated, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("edit-after-calculation-") + std::to_string(&e - edits)));
    EXPECT_EQ(System()->m_bCalculated, 0);
    // The next edit on a project of its own.
    m_pPage->ShowWindow(SW_HIDE);
    Editor()->SetUnitSystem(nullptr);
    m_pPage->m_pUnitSystem = nullptr;
    m_pProject = std::make_unique<CProject>();
    g_pProject = m_pProject.get();
  }
}

// The menus of an empty outlet and of an indoor unit follow the clipboard:
// with nothing copied the outlet offers no menu; once a unit or a joint is
// copied both offer its paste, which puts a copy there.
TEST_F(MenuRoadTest, PasteItemsFollowTheClipboardAndPaste) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"S1"));
  ASSERT_NO_FATAL_FAILURE(TwoJoints());
  auto* pJ2 = static_cast<CMP2Map*>(static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT)->RIGHT_EQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(Delete(UnitNamed(L"U3"), IDC_DELASK_DELETE));
  CEquipmentMap* pOutlet = pJ2->LEFT_EQUIPMENT;
  ASSERT_EQ(pOutlet->getType(), EQUIPMENT_NIL);
  EXPECT_TRUE(Offered(pOutlet).empty());
  ASSERT_TRUE(Choose(UnitNamed(L"U1"), ID_MENU_COPY));
  EXPECT_TRUE(Has(Offered(pOutlet), ID_MENU_PASTE));
  EXPECT_TRUE(Has(Offered(UnitNamed(L"U2")), ID_MENU_PASTE));
  ASSERT_TRUE(Choose(pOutlet, ID_MENU_PASTE));
  ASSERT_EQ(pJ2->LEFT_EQUIPMENT->getType(), EQUIPMENT_IN);
  EXPECT_EQ(static_cast<CInUnitMap*>(pJ2->LEFT_EQUIPMENT)->m_pUnit->m_szModel, CString(L"WAL-22"));
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("paste-unit-outlet"));
  ASSERT_NO_FATAL_FAILURE(CopyPaste(UnitNamed(L"U1"), UnitNamed(L"U2"), ID_MENU_PASTE));
  EXPECT_EQ(UnitNamed(L"U2"), nullptr);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("paste-unit-over"));
}

// A four-way box (mini system) pasted onto an empty outlet of a joint and in
// place of an indoor unit: the copies hold the source's units.
TEST_F(MenuRoadTest, PasteAFourWayBox) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Mini", L"Mini", L"Mini heat pump", L"MNX-140"));
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, Odu()->NEXTEQUIPMENT));
  auto* pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_MP4, pJ1->RIGHT_EQUIPMENT));
  auto* pBox = dynamic_cast<CMP4Map*>(pJ1->RIGHT_EQUIPMENT);
  ASSERT_NE(pBox, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pBox->NEXTEQUIPMENT1, L"WAL-22", L"B1", L"R1", 3));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pBox->NEXTEQUIPMENT2, L"WAL-28", L"B2", L"R2", 4));
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pJ1->LEFT_EQUIPMENT));
  auto* pJ2 = static_cast<CMP2Map*>(pJ1->LEFT_EQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJ2->RIGHT_EQUIPMENT, L"WAL-22", L"U1", L"R3", 5));
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("mini-drawn"));
  pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  pJ2 = static_cast<CMP2Map*>(pJ1->LEFT_EQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(CopyPaste(pJ1->RIGHT_EQUIPMENT, pJ2->LEFT_EQUIPMENT, ID_MENU_PASTE_MP4));
  ASSERT_EQ(pJ2->LEFT_EQUIPMENT->getType(), EQUIPMENT_MP4);
  EXPECT_EQ(static_cast<CMP4Map*>(pJ2->LEFT_EQUIPMENT)->NEXTEQUIPMENT2->getType(), EQUIPMENT_IN);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("mini-pasted-outlet"));
  pJ2 = static_cast<CMP2Map*>(static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT)->LEFT_EQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(CopyPaste(pJ2->LEFT_EQUIPMENT, UnitNamed(L"U1"), ID_MENU_PASTE_MP4));
  ASSERT_EQ(pJ2->RIGHT_EQUIPMENT->getType(), EQUIPMENT_MP4);
  EXPECT_EQ(System()->GetInUnitCount(0), 6);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("mini-pasted-over"));
}

// A mode-selection box (three-pipe system) pasted onto an empty outlet of a
// joint; onto an indoor unit, which in a three-pipe system hangs below a
// box, it is refused with the message.
TEST_F(MenuRoadTest, PasteAModeSelectionBox) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Three", L"Heat Recovery", L"Three pipe system", L"HRX-224"));
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, Odu()->NEXTEQUIPMENT));
  auto* pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_MS, pJ1->RIGHT_EQUIPMENT));
  auto* pBox = dynamic_cast<CMSMap*>(pJ1->RIGHT_EQUIPMENT);
  ASSERT_NE(pBox, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pBox->NEXTEQUIPMENT1, L"WAL-22", L"M1", L"R1", 3));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pBox->NEXTEQUIPMENT2, L"WAL-28", L"M2", L"R2", 4));
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("three-drawn"));
  pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(CopyPaste(pJ1->RIGHT_EQUIPMENT, pJ1->LEFT_EQUIPMENT, ID_MENU_PASTE_MSBOX));
  ASSERT_EQ(pJ1->LEFT_EQUIPMENT->getType(), EQUIPMENT_MS);
  EXPECT_EQ(System()->GetInUnitCount(0), 4);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("three-pasted-outlet"));
  // The pasted box copied (the clipboard held a node of the project as it
  // was before the reopening) and pasted onto a unit of the first box.
  ASSERT_TRUE(Choose(static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT)->LEFT_EQUIPMENT, ID_MENU_COPY));
  ASSERT_TRUE(Choose(UnitNamed(L"M1"), ID_MENU_PASTE_MSBOX, [](port::CScriptedResponder& script) {
    script.OnMessageBox([](port::CModalRequest& r) {
      EXPECT_EQ(Utf8(r.strText), "CS box can't be connected after MS box.");
      return port::CModalReply(IDOK);
    });
  }));
  EXPECT_NE(UnitNamed(L"M1"), nullptr);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("three-refused"));
}

// A pasted branch joint copies the joints nested below it: every copied pipe
// has the length, bends and sizes of its source's.
TEST_F(MenuRoadTest, PastedJointCopiesTheNestedJointsWithTheirPipes) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"S1"));
  ASSERT_NO_FATAL_FAILURE(TwoJoints());
  auto* pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  auto* pJ2 = static_cast<CMP2Map*>(pJ1->RIGHT_EQUIPMENT);
  // A third joint in U3's place, below J2, with two units.
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, UnitNamed(L"U3")));
  auto* pJ3 = dynamic_cast<CMP2Map*>(pJ2->LEFT_EQUIPMENT);
  ASSERT_NE(pJ3, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJ3->RIGHT_EQUIPMENT, L"WAL-56", L"U4", L"R4", 5.5));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJ3->LEFT_EQUIPMENT, L"WAL-56", L"U5", L"R5", 2.5));
  ASSERT_NO_FATAL_FAILURE(EditPipe(pJ3, 9.5, 3));
  // The calculation gives every pipe its sizes.
  port::user::Click(&g_pSystemManagerDlg->m_btnCalculation);
  ASSERT_FALSE(pJ3->pipe.m_szGasPipe.IsEmpty());
  // J2 with J3 below it pasted in place of U1: the copies mirror the sources.
  ASSERT_NO_FATAL_FAILURE(CopyPaste(pJ2, UnitNamed(L"U1"), ID_MENU_PASTE_MP2));
  auto* pCopy = dynamic_cast<CMP2Map*>(pJ1->LEFT_EQUIPMENT);
  ASSERT_NE(pCopy, nullptr);
  const std::vector<CEquipmentMap*> from = SubtreeNodes(pJ2);
  const std::vector<CEquipmentMap*> to = SubtreeNodes(pCopy);
  ASSERT_EQ(to.size(), from.size());
  ASSERT_EQ(from.size(), 5u);  // J2, U2, J3, U4, U5
  for (size_t i = 0; i < to.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_NE(to[i], from[i]);
    EXPECT_EQ(to[i]->getType(), from[i]->getType());
    EXPECT_DOUBLE_EQ(to[i]->pipe.m_dbLength, from[i]->pipe.m_dbLength);
    EXPECT_EQ(to[i]->pipe.m_nBowCount, from[i]->pipe.m_nBowCount);
    EXPECT_EQ(to[i]->pipe.m_szGasPipe, from[i]->pipe.m_szGasPipe);
    EXPECT_EQ(to[i]->pipe.m_szLiquitPipe, from[i]->pipe.m_szLiquitPipe);
    if (auto* pUnit = dynamic_cast<CInUnitMap*>(to[i])) {
      EXPECT_EQ(pUnit->m_pUnit->m_szModel, static_cast<CInUnitMap*>(from[i])->m_pUnit->m_szModel);
    }
  }
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("pasted-nested-joints"));
}

}  // namespace
