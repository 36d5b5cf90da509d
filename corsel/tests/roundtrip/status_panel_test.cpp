// The system manager's status lines (the indoor-unit count against the
// outdoor unit's maximum, the combination ratio with the indoor and outdoor
// sums) follow every change of the tree made through the editor's own
// commands, as they follow a drop: pastes onto an empty outlet and in place of
// a unit, a joint pasted with what hangs below it, deletions, a dialog's OK,
// the outdoor unit deleted. Each step is saved, opened and compared, and the
// reopened project shows the same lines.
#include <string>
#include <vector>

#include "AHUMap.h"
#include "DrawShowDialog.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MProjectDlg.h"
#include "NodeTexts.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "SystemManagerDlg.h"
#include "Units.h"
#include "testsupport/Output.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

class StatusPanelTest : public RoundTripTest {
 protected:
  void SetUp() override {
    RoundTripTest::SetUp();
    // The main window's answers: its system manager's lines follow the editor.
    RegisterPipingWindows(true);
  }
  void TearDown() override {
    RegisterPipingWindows(false);
    RoundTripTest::TearDown();
  }
  COutUnitMap* Odu() { return static_cast<COutUnitMap*>(System()->GetOutUnitMap()); }
  static std::string Status() {
    CString szQuantity, szRatio;
    g_pSystemManagerDlg->GetDlgItemText(IDC_STATIC_IDU_QUANTITY, szQuantity);
    g_pSystemManagerDlg->GetDlgItemText(IDC_STATIC_COMBINATION_RATIO, szRatio);
    return Utf8(szQuantity + L" | " + szRatio);
  }
  // The lines after the step, then the same lines for the project saved,
  // opened again and shown.
  void ExpectStatus(const std::string& szExpected, const std::string& name) {
    EXPECT_EQ(Status(), szExpected);
    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(name));
    EXPECT_EQ(Status(), szExpected) << "reopened";
  }
  // The system manager's Calculate, on a design it completes (a box fails the test).
  static void Calculate() { port::user::Click(&g_pSystemManagerDlg->m_btnCalculation); }
  CMP2Map* Joint(CEquipmentMap* pOutlet) {
    CEquipmentMap** pSlot = OutletHolding(pOutlet->m_pParent, pOutlet);
    if (pSlot == nullptr) return nullptr;
    RETURN_NULL_ON_FATAL_FAILURE(DropBox(PICTURE_JOINT, pOutlet));
    return dynamic_cast<CMP2Map*>(*pSlot);
  }
};

// Catalogue figures the lines are worked out from: the outdoor HPX-224 of
// 22.4 kW takes 13 indoor units; the wall units WAL-22, -28, -36 and -56 are of
// 2.2, 2.8, 3.6 and 5.6 kW.
TEST_F(StatusPanelTest, LinesFollowPastesDeletionsDialogsAndTheOutdoorUnitDeleted) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"S1"));
  CMP2Map* pJ1 = Joint(Odu()->NEXTEQUIPMENT);
  ASSERT_NE(pJ1, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJ1->LEFT_EQUIPMENT, L"WAL-22", L"U1", L"R1", 4));
  EXPECT_EQ(Status(), "IDU quantity: 1/13 | CR:9.82%(2.20/22.40 kW)");  // a drop, for comparison
  CMP2Map* pJ2 = Joint(pJ1->RIGHT_EQUIPMENT);
  ASSERT_NE(pJ2, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJ2->LEFT_EQUIPMENT, L"WAL-28", L"U2", L"R2", 5));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJ2->RIGHT_EQUIPMENT, L"WAL-36", L"U3", L"R3", 6));
  ExpectStatus("IDU quantity: 3/13 | CR:38.39%(8.60/22.40 kW)", "status-drawn");

  // U1 deleted alone: its outlet is empty.
  ASSERT_NO_FATAL_FAILURE(Delete(UnitNamed(L"U1"), IDC_DELASK_DELETE));
  ExpectStatus("IDU quantity: 2/13 | CR:28.57%(6.40/22.40 kW)", "status-deleted");

  // A copy of U3 (3.6) pasted onto that empty outlet.
  pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(CopyPaste(UnitNamed(L"U3"), pJ1->LEFT_EQUIPMENT, ID_MENU_PASTE));
  ExpectStatus("IDU quantity: 3/13 | CR:44.64%(10.00/22.40 kW)", "status-pasted-outlet");

  // A copy of U2 (2.8) pasted in place of U3 (3.6).
  ASSERT_NO_FATAL_FAILURE(CopyPaste(UnitNamed(L"U2"), UnitNamed(L"U3"), ID_MENU_PASTE));
  ExpectStatus("IDU quantity: 3/13 | CR:41.07%(9.20/22.40 kW)", "status-pasted-over");

  // The joint below J1 with its two units (2.8 each) pasted in place of the
  // unit on J1's branch outlet (3.6).
  pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(CopyPaste(pJ1->RIGHT_EQUIPMENT, pJ1->LEFT_EQUIPMENT, ID_MENU_PASTE_MP2));
  ExpectStatus("IDU quantity: 4/13 | CR:50.00%(11.20/22.40 kW)", "status-pasted-joint");

  // After Calculate the pasted units show the capacities the project gives
  // them: the same texts once it is saved, opened and calculated again.
  Calculate();
  ASSERT_GT(System()->m_CalResultAr.GetSize(), 0);  // a run that completed
  std::vector<std::string> before;
  for (CEquipmentMap* p : Nodes(EQUIPMENT_IN)) before.push_back(Utf8(InUnitActiveLoadText(*static_cast<CInUnitMap*>(p))));
  CString szWindow;
  g_pDrawShowDialog->m_reText.GetWindowText(szWindow);
  EXPECT_NE(Utf8(szWindow).find("Available Capacity Cooling: " +
                                Utf8(ConvertLoadFromKW(System()->m_OutUnit.m_szActualCapacityTH, TRUE)) + " "),
            std::string::npos)
      << Utf8(szWindow);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("status-calculated"));
  Calculate();
  std::vector<std::string> after;
  for (CEquipmentMap* p : Nodes(EQUIPMENT_IN)) after.push_back(Utf8(InUnitActiveLoadText(*static_cast<CInUnitMap*>(p))));
  EXPECT_EQ(after, before);

  // U2's model changed in its dialog: 2.8 becomes 5.6.
  ASSERT_NO_FATAL_FAILURE(ChooseModel(UnitNamed(L"U2"), L"WAL-56"));
  EXPECT_EQ(System()->m_bCalculated, 0);
  ExpectStatus("IDU quantity: 4/13 | CR:62.50%(14.00/22.40 kW)", "status-dialog");

  // The pasted joint deleted with everything below it.
  pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(Delete(pJ1->LEFT_EQUIPMENT, IDC_DELASK_DELETE_ALL));
  ExpectStatus("IDU quantity: 2/13 | CR:37.50%(8.40/22.40 kW)", "status-deleted-joint");

  // A 5.6 kW unit dropped onto the outlet that is empty now.
  pJ1 = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJ1->LEFT_EQUIPMENT, L"WAL-56", L"U5", L"R5", 4));
  ExpectStatus("IDU quantity: 3/13 | CR:62.50%(14.00/22.40 kW)", "status-dropped");

  // The outdoor unit deleted (its model): no maximum, no ratio, and no line
  // of the capacities its last calculation gave.
  Calculate();
  EXPECT_FALSE(System()->m_OutUnit.m_szActualCapacityTH.IsEmpty());
  ASSERT_TRUE(Choose(Odu(), ID_MENU_DEL_OUT, [](port::CScriptedResponder& s) { s.OnMessageBox(IDOK); }));
  EXPECT_TRUE(System()->m_OutUnit.m_szModel.IsEmpty());
  EXPECT_TRUE(System()->m_OutUnit.m_szActualCapacityTH.IsEmpty());
  EXPECT_EQ(System()->m_bCalculated, 0);
  testsupport::SavePicture(Editor(), "status-outdoor-deleted.png");
  ExpectStatus("IDU quantity: 3 | CR:-(14.00 kW/-)", "status-outdoor-deleted");
}

// An AHU's capacity typed in its dialog counts at once (a system with AHU
// equipment sums the units' and AHUs' capacities against the outdoor unit's,
// here HPX-280 of 28 kW, which takes 16 units).
TEST_F(StatusPanelTest, AnAhuCapacityTypedInItsDialogCounts) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"S1", L"Heat Pump", L"Two pipe system", L"HPX-280"));
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_AHU_KIT, Odu()->NEXTEQUIPMENT));
  const std::vector<CEquipmentMap*> ahus = Nodes(EQUIPMENT_AHU);
  ASSERT_EQ(ahus.size(), 1u);
  EXPECT_EQ(Status(), "IDU quantity: 1/16 | CR:0.00%(0.00/28.00 kW)");
  DoubleClick(Centre(ahus[0]));
  CPropertyDlg* pDlg = Symbol(ahus[0])->GetPropertyDialog();
  ASSERT_TRUE(pDlg != nullptr && pDlg->IsWindowVisible());
  CWnd* pEdit = pDlg->GetDlgItem(IDC_AHU_EDIT_CAPACITY);
  port::user::SetFocus(pEdit);
  pEdit->SetWindowText(L"");
  port::user::Type(pEdit, L"20");
  port::user::Click(pDlg->GetDlgItem(IDOK));
  ExpectStatus("IDU quantity: 1/16 | CR:71.43%(20.00/28.00 kW)", "status-ahu");
}

}  // namespace
