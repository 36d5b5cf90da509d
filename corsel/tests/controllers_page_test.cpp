// The controller page with its window, over the demo database: its layout,
// the rebuild whenever it is shown, and its keys.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CorselModule.h"
#include "ControllerFixtures.h"
#include "DrawingDlg.h"
#include "ElectricSelectionDlg.h"
#include "MainWinRes.h"
#include "MyDialog.h"
#include "testsupport/Pictures.h"

namespace {

class ControllerPageTest : public ControllerDbTest {
 protected:
  void SetUp() override {
    ControllerDbTest::SetUp();
    CopyPictures({"Check.bmp", "unCheck.bmp", "CCM.bmp", "GTW.bmp", "GTW_LINK.bmp", "CCM_LINK.bmp"});
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1100, 600), nullptr, 0));
    ASSERT_TRUE(m_pPage->Create(IDD_ELECTRIC_SELECTION, &m_host));
    m_pPage->MoveWindow(0, 0, 1100, 600);
    g_pDrawingDlg = &m_drawing;
  }
  void TearDown() override {
    g_pDrawingDlg = nullptr;
    g_pJsonConfig = nullptr;
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->DestroyWindow();
    m_host.DestroyWindow();
    m_pProject.reset();
    ControllerDbTest::TearDown();
  }
  CProject& Project() {
    if (!m_pProject) m_pProject = std::make_unique<CProject>();
    return *m_pProject;
  }
  // Shows the page as the main window does (hidden first, then shown).
  void Show() {
    m_pPage->ShowWindow(SW_HIDE);
    m_pPage->ShowWindow(SW_SHOW);
  }
  CRect RectOf(CWnd& wnd) {
    CRect rc;
    wnd.GetWindowRect(&rc);
    m_pPage->ScreenToClient(&rc);
    return rc;
  }
  CRect RectOf(int nID) { return RectOf(*m_pPage->GetDlgItem(nID)); }
  CGridCtrl& Grid() { return m_pPage->m_Grid; }

  CWnd m_host;
  CDrawingDlg m_drawing;
  std::unique_ptr<CProject> m_pProject;
};

// The areas follow the client rectangle; the note takes the bottom of the
// indoor-unit area only while its switch is on.
TEST_F(ControllerPageTest, LayoutFollowsTheClientSizeWithAndWithoutTheNote) {
  JsonkitConfig config(m_folder.Win("config.json"));
  for (bool bNote : {false, true}) {
    g_pJsonConfig = &config;
    config.setValue("config", "is_enable_notice_electric_select_dialog", bNote);
    m_pPage->MoveWindow(0, 0, 1000, 500);
    m_pPage->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 500));
    const CRect C(0, 0, 1000, 500);
    EXPECT_EQ(RectOf(IDC_GROUP_CONTROLLER_SELECTION), CRect(0, 0, 495, 500)) << bNote;
    CRect I(8, 30, 487, 492);
    CWnd* pNote = m_pPage->GetDlgItem(IDC_STATIC_CONTROLLER_NOTE);
    EXPECT_EQ((pNote->GetStyle() & WS_VISIBLE) != 0, bNote);
    if (bNote) {
      EXPECT_EQ(RectOf(*pNote), CRect(8, 397, 487, 492));
      I.bottom -= 100;
    }
    EXPECT_EQ(RectOf(Grid()), I) << bNote;
    // Right column from x 497: the central band to cy - 5, split at its centre.
    const int X = 497, mx = (X + 1000) / 2;
    EXPECT_EQ(RectOf(IDC_GROUP_ZPN_NETWORK), CRect(X, 0, mx - 5, 245));
    const CRect G(X + 8, 30, mx - 13, 237);
    EXPECT_EQ(RectOf(m_pPage->m_CenGrid), G);
    EXPECT_EQ(RectOf(m_pPage->m_TreeList), G);
    EXPECT_EQ(RectOf(m_pPage->m_PicGrid1), CRect(mx + 13, 15, 992, 237));
    EXPECT_EQ(RectOf(IDC_GROUP_BMS_SYSTEM), CRect(X, G.bottom + 10, mx - 5, 500));
    EXPECT_EQ(RectOf(m_pPage->m_NetGrid), CRect(X + 8, G.bottom + 40, mx - 13, 492));
    EXPECT_EQ(RectOf(m_pPage->m_PicGrid2), CRect(mx + 13, G.bottom + 25, 992, 492));
    EXPECT_FALSE(m_pPage->GetDlgItem(IDC_STATIC_ZPN_PICTURE)->GetStyle() & WS_VISIBLE);
    (void)C;
  }
}

// A mixed project shows the central and BMS grids with the project's choice;
// an all-Brio one shows the group tree.
TEST_F(ControllerPageTest, ShowingRebuildsTheGridsForMixedAndAllBrioProjects) {
  CProject& project = Project();
  AddSystem(project, L"S1", SeriesKind::Recovery, {L"HRX-224"}, 2);
  ASSERT_GT(Catalogue().m_ZPNArray.GetSize(), 0);
  const CString szCentral = Catalogue().m_ZPNArray[0].m_szModel;
  HController entry;
  entry.m_szModel = szCentral;
  entry.m_nNum = 3;
  entry.m_bCheck = true;
  project.m_CenterControlGroup.m_ArrayController.Add(entry);
  Show();
  EXPECT_TRUE(m_pPage->m_CenGrid.IsWindowVisible());
  EXPECT_TRUE(m_pPage->m_NetGrid.IsWindowVisible());
  EXPECT_FALSE(m_pPage->m_TreeList.IsWindowVisible());
  EXPECT_EQ(Grid().GetRowCount(), 3);
  EXPECT_EQ(Grid().GetItemText(1, 2), L"S1");
  EXPECT_EQ(Grid().GetItemText(0, 7), L"GC");
  EXPECT_EQ(m_pPage->m_CenGrid.GetRowCount(), 1 + Catalogue().m_ZPNArray.GetSize());
  EXPECT_EQ(m_pPage->m_CenGrid.GetItemText(1, 2), szCentral);
  EXPECT_EQ(m_pPage->m_CenGrid.GetItemText(1, 3), L"3");
  EXPECT_TRUE(m_pPage->m_CenGrid.GetItemPicture(1, 0).Right(9).CompareNoCase(L"Check.bmp") == 0)
      << CStringA(m_pPage->m_CenGrid.GetItemPicture(1, 0)).GetString();
  EXPECT_FALSE(m_pPage->m_CenGrid.GetItemState(1, 3) & GVIS_READONLY);
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "controller-page-mixed.png"));

  // The same page for a project of Brio systems only: the choice of the grids
  // does not belong there and the tree takes their place.
  m_pProject.reset();
  CProject& brio = Project();
  AddSystem(brio, L"B1", SeriesKind::Brio, {L"HPX-224"}, 1);
  Show();
  EXPECT_FALSE(m_pPage->m_CenGrid.IsWindowVisible());
  EXPECT_FALSE(m_pPage->m_NetGrid.IsWindowVisible());
  EXPECT_TRUE(m_pPage->m_TreeList.IsWindowVisible());
  EXPECT_FALSE(m_pPage->GetDlgItem(IDC_STATIC_CONTROLLER_NOTE)->IsWindowVisible());
  EXPECT_EQ(Grid().GetRowCount(), 2);
}

// Without a piping page or a project, showing rebuilds nothing; a project
// without systems leaves the header row alone.
TEST_F(ControllerPageTest, NothingToRebuildWithoutPipingPageProjectOrSystems) {
  Grid().SetRowCount(3);
  g_pDrawingDlg = nullptr;
  Project();
  Show();
  EXPECT_EQ(Grid().GetRowCount(), 3);
  g_pDrawingDlg = &m_drawing;
  Show();
  EXPECT_EQ(Grid().GetRowCount(), 1);
  EXPECT_EQ(m_pPage->m_CenGrid.GetRowCount(), 1 + Catalogue().m_ZPNArray.GetSize());
}

// Units stand grouped by zone in numeric order, and the zone's cells merge.
TEST_F(ControllerPageTest, RowsAreGroupedByZoneNumberInNumericOrder) {
  CUnitSystem* pSystem = AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 3);
  std::vector<CInUnitMap*> units = Indoors(*pSystem);
  const int zones[] = {10, 2, 10};
  for (size_t i = 0; i < units.size(); i++) {
    units[i]->m_nControlZoneNo = zones[i];
    units[i]->SetNo(static_cast<int>(i + 1));
  }
  Show();
  ASSERT_EQ(Grid().GetRowCount(), 4);
  EXPECT_EQ(Grid().GetItemData(1, 5), reinterpret_cast<LPARAM>(units[1]));
  EXPECT_EQ(Grid().GetItemData(2, 5), reinterpret_cast<LPARAM>(units[0]));
  EXPECT_EQ(Grid().GetItemData(3, 5), reinterpret_cast<LPARAM>(units[2]));
  EXPECT_TRUE(Grid().GetItemText(1, 1).Right(2) == L"-2");
  EXPECT_EQ(Grid().GetMergedRange(2, 1), CCellRange(2, 1, 3, 1));
  EXPECT_FALSE(Grid().IsMergedCell(1, 1));
}

// Enter copies the selected row's legacy controller to the unit of the next
// row as the grid shows it (not the project's unit at that position), and the
// last row continues with row 1.
TEST_F(ControllerPageTest, EnterCopiesTheControllerToTheNextRowsOwnUnit) {
  CUnitSystem* pSystem = AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 2);
  std::vector<CInUnitMap*> units = Indoors(*pSystem);
  units[0]->m_nControlZoneNo = 10;
  units[1]->m_nControlZoneNo = 2;
  Show();
  ASSERT_EQ(m_pPage->GetSelectInUnitMap(1), units[1]);
  units[1]->m_szControlModel = L"WRC-10";
  units[1]->m_bDrawControlModel = 1;
  units[0]->m_szControlModel.Empty();
  Grid().SetFocusCell(1, 1);
  MSG msg{};
  msg.hwnd = Grid().GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  EXPECT_TRUE(m_pPage->PreTranslateMessage(&msg));
  EXPECT_EQ(units[0]->m_szControlModel, L"WRC-10");
  EXPECT_EQ(units[0]->m_bDrawControlModel, 1);
  EXPECT_EQ(Grid().GetItemText(2, 7), L"WRC-10");
  EXPECT_EQ(Grid().GetFocusCell().y, 2);
  // From the last row Enter goes on with row 1.
  units[0]->m_szControlModel = L"IRC-02";
  msg.message = WM_KEYDOWN;
  EXPECT_TRUE(m_pPage->PreTranslateMessage(&msg));
  EXPECT_EQ(units[1]->m_szControlModel, L"IRC-02");
  EXPECT_EQ(Grid().GetFocusCell().y, 1);
  // Escape never closes the page.
  msg.wParam = VK_ESCAPE;
  EXPECT_TRUE(m_pPage->PreTranslateMessage(&msg));
}

}  // namespace
