// The unit copy dialog: the list of the project's other room rows and the
// copy of the source row's unit choice into the selected rows.
#include <gtest/gtest.h>

#include "CopyIUDlg.h"
#include "Floor.h"
#include "ModelBuilding.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "RowData.h"
#include "testsupport/Pictures.h"

namespace {

// Runs the unit copy dialog on a small project through scripted user input. The fixture builds two
// rows for the Office, one for the Lobby and one loose row without a room, then fills the Lobby's
// row with a complete unit choice to serve as the source. The scripted handler runs while DoModal
// is open, works the list and the copy button, and ends the dialog with its return value. The rows
// themselves are checked after the dialog has closed.
class CopyIUDialogTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    m_pProject = std::make_unique<CProject>();
    CFloor* pFloor = AddTestFloor(*m_pProject, 1, L"F1");
    m_pOffice = pFloor->AddRoom();
    m_pOffice->m_szRoomNo = L"Office";
    // The second argument is the number of rows for the room; these two appear in the dialog as
    // "Office-1" and "Office-2".
    m_pProject->SetRowData(m_pOffice, 2);
    m_pLobby = pFloor->AddRoom();
    m_pLobby->m_szRoomNo = L"Lobby";
    m_pProject->SetRowData(m_pLobby, 1);
    m_pProject->SortRowDataNo(m_pOffice);  // numbers the rows and links them to their rooms
    m_pProject->SortRowDataNo(m_pLobby);
    m_pLoose = new CRowData();  // a row without room
    m_pLoose->m_szFloorName = L"F2";
    m_pLoose->m_szRoomName = L"Store";
    m_pLoose->m_szCoolLoad = L"3.5";
    m_pProject->m_ListRowData.AddTail(m_pLoose);
    // Fetched after SortRowDataNo, which has linked the row to its room by then.
    m_pSource = m_pProject->GetExistData(m_pLobby);
    CUnit& unit = m_pSource->m_Unit;
    m_pSource->m_szIUStyle = L"Cassette";
    unit.m_szModel = L"CS4-56";
    unit.m_szContents = L"Heat Pump";
    unit.m_szProductName = L"Four-way cassette";
    unit.m_szRefrigerant = L"R410A";
    unit.m_szSeries = L"VRF_2";
    unit.m_nStyle = 1;
    unit.SetCoolCapacity(L"5.6");
    unit.SetHeatCapacity(L"6.3");
    unit.SetSensibleCapacity(L"4.1");
  }
  void TearDown() override {
    // The project was built on top of the base fixture, so it goes before the base is torn down.
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  static CListCtrl* List(CWnd* pDlg) { return static_cast<CListCtrl*>(pDlg->GetDlgItem(IDC_COPY_TARGET_LIST)); }

  std::unique_ptr<CProject> m_pProject;
  CRoom* m_pOffice = nullptr;
  CRoom* m_pLobby = nullptr;
  CRowData* m_pLoose = nullptr;
  CRowData* m_pSource = nullptr;
};

TEST_F(CopyIUDialogTest, ListsTheOtherRowsAndCopiesIntoTheSelectedOnes) {
  std::vector<CString> rooms, floors;
  std::vector<CRowData*> rows;
  port::CScriptedResponder script;
  script.OnDialog(IDD_COPY_IU, [&](port::CModalRequest& r) {
    CListCtrl* pList = List(r.pWnd);
    for (int i = 0; i < pList->GetItemCount(); i++) {
      rooms.push_back(pList->GetItemText(i, 0));
      floors.push_back(pList->GetItemText(i, 1));
      // The item data is the row's address. It is kept here because the list control is gone once
      // DoModal returns.
      rows.push_back(reinterpret_cast<CRowData*>(pList->GetItemData(i)));
    }
    CString szTitle;
    r.pWnd->GetWindowText(szTitle);
    EXPECT_EQ(szTitle, CString(L"Lobby Copy to..."));
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "copy_iu_dialog_list.png"));
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_COPY));  // nothing selected: nothing happens
    for (int i = 0; i < pList->GetItemCount(); i++) pList->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "copy_iu_dialog.png"));
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_COPY));
    EXPECT_TRUE(r.pWnd->IsWindowVisible());  // the dialog stays open
    return IDCANCEL;
  });
  // Answers the message that the second click on the copy button brings up.
  script.OnMessageBox(IDOK);
  CCopyIUDlg dlg(m_pSource, nullptr);
  dlg.DoModal();

  // The source row "Lobby" is left out. The loose row shows an empty room column although its
  // m_szRoomName is "Store", while its floor text "F2" does appear.
  EXPECT_EQ(rooms, (std::vector<CString>{L"Office-1", L"Office-2", L""}));
  EXPECT_EQ(floors, (std::vector<CString>{L"F1", L"F1", L"F2"}));
  // One entry is the dialog and one the final message. A message from the first click, made
  // without a selection, would raise the count to 3.
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, CString(L"Unit copy finished"));
  for (CRowData* pRow : rows) {
    ASSERT_NE(pRow, m_pSource);
    EXPECT_EQ(pRow->m_szIUStyle, CString(L"Cassette"));
    EXPECT_EQ(pRow->m_Unit.m_szModel, CString(L"CS4-56"));
    EXPECT_EQ(pRow->m_Unit.m_szSeries, CString(L"VRF_2"));
    EXPECT_EQ(pRow->m_Unit.m_nStyle, 1);
    EXPECT_EQ(pRow->m_Unit.GetCoolCapacity(), CString(L"5.6"));
    EXPECT_EQ(pRow->m_Unit.GetHeatCapacity(), CString(L"6.3"));
    EXPECT_EQ(pRow->m_Unit.GetSensibleCapacity(), CString(L"4.1"));
    EXPECT_EQ(pRow->m_Unit.m_pRoom, pRow->m_pRoom);  // the target's own room, or none
  }
  EXPECT_EQ(m_pLoose->m_szCoolLoad, CString(L"3.5"));  // the rest of the row stays
  EXPECT_EQ(m_pLoose->m_szRoomName, CString(L"Store"));
}

TEST_F(CopyIUDialogTest, AProjectWithNoOtherRowCopiesNothing) {
  CProject project;
  auto* pOnly = new CRowData();
  project.m_ListRowData.AddTail(pOnly);
  port::CScriptedResponder script;
  script.OnDialog(IDD_COPY_IU, [&](port::CModalRequest& r) {
    // The fixture's project still has four rows at this point, so an empty list also shows that
    // the dialog works on the project that holds pOnly.
    EXPECT_EQ(List(r.pWnd)->GetItemCount(), 0);
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_COPY));
    return IDCANCEL;
  });
  CCopyIUDlg dlg(pOnly, nullptr);
  dlg.DoModal();
  // The dialog itself counts as one entry.
  EXPECT_EQ(script.Shown().size(), 1u);  // no message
}

}  // namespace
