// The small workflow dialogs, the step bar and the unit-description manager,
// driven through the responder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "CorselModule.h"
#include "DesignMessageBoxes.h"
#include "FoundationRes.h"
#include "MainWinRes.h"
#include "NoticeDlg.h"
#include "NumberFieldCases.h"
#include "SaveAutoDlg.h"
#include "FileTools.h"
#include "PagesHost.h"
#include "ProductDbFixture.h"
#include "ProductNameDlg.h"
#include "Project.h"
#include "ResourceDll.h"
#include "WorkflowDialogs.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "win/paths.h"

namespace {

// Opens each modal dialog with a handler registered beforehand for its resource id; the handler
// runs while the dialog is up, checks and operates its controls, and returns the button that ends
// it. The result is then read from DoModal and from the dialog object. Handlers capture locals by
// reference, so these must live until DoModal returns. The step bar is not modal and is created on
// a host window, while the unit descriptions are edited in a test database and read back by
// separate queries.
class WorkflowDialog : public testsupport::ModalTest {
 protected:
  testsupport::TempProgramFolder m_folder;
};

TEST_F(WorkflowDialog, FirstBranchMethodHidesCompareUnlessSwitchedOn) {
  // The first row stores method 2 while its radio is hidden, and OK without a click must keep 2.
  // The others click a visible radio: by indoor unit gives 1, by comparison gives 2.
  const struct {
    bool bSwitch;
    int nMethod;
    int nClick;  // radio to click, 0 none
    int nExpected;
  } cases[] = {{false, 2, 0, 2}, {false, 0, IDC_RADIO_BY_IDU, 1}, {true, 0, IDC_RADIO_BY_COMPARE, 2}};
  for (const auto& c : cases) {
    // Startup comes before the switch is set, because the setting goes into the configuration
    // object, and the switch before the dialog opens, because it decides which radios are shown.
    // Each row shuts down again, so the next one starts afresh.
    ASSERT_TRUE(CorselStartup());
    g_pJsonConfig->setValue("config", "is_enable_compare_method_for_cal_first_branch", c.bSwitch);
    port::CScriptedResponder script;
    script.OnDialog(IDD_FIRST_BRANCH_METHOD, [&](port::CModalRequest& r) {
      EXPECT_EQ(r.pWnd->GetDlgItem(IDC_RADIO_BY_COMPARE)->IsWindowVisible(), c.bSwitch ? TRUE : FALSE);
      EXPECT_EQ(r.strCaption, CString(L"Set the calculate method of first branch"));
      if (c.nMethod == 2 && !c.bSwitch) {
        // The stored choice is hidden: no visible radio is selected.
        EXPECT_FALSE(static_cast<CButton*>(r.pWnd->GetDlgItem(IDC_RADIO_BY_ODU))->GetCheck());
        EXPECT_FALSE(static_cast<CButton*>(r.pWnd->GetDlgItem(IDC_RADIO_BY_IDU))->GetCheck());
        EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_first_branch.png"));
      }
      // Without a click no radio may be selected at all, so the dialog must not take "none
      // selected" as a new choice; that would lose the stored 2.
      if (c.nClick) port::user::Click(r.pWnd->GetDlgItem(c.nClick));
      return IDOK;
    });
    CFirstBranchCalMethodSetDlg dlg(c.nMethod);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMethod, c.nExpected);
    CorselShutdown();
  }
  // Cancel changes nothing.
  port::CScriptedResponder script;
  script.OnDialog(IDD_FIRST_BRANCH_METHOD, [](port::CModalRequest& r) {
    // The radio is really changed before the cancel, so the 0 found afterwards shows that the
    // click was discarded and not merely absent.
    port::user::Click(r.pWnd->GetDlgItem(IDC_RADIO_BY_IDU));
    return IDCANCEL;
  });
  CFirstBranchCalMethodSetDlg dlg(0);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_nMethod, 0);
}

// The auto-save interval typed key by key: what is no number from 1 to 1440
// minutes is refused where it is typed; 5 is taken.
TEST_F(WorkflowDialog, TheAutoSaveIntervalIsCheckedWhereItIsTyped) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_SAVE_AUTO, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_EDIT_SAVE_MINUTES, L"1.00");  // as a main window's minute shows
    // 1441 is one above the upper limit and must bring up the refusal text; 5 lies inside the
    // range. The 5 is what OK must hand over in m_szMinutes after the dialog has closed.
    numberfields::TypeIntoFields(
        *r.pWnd, IDC_CHECK_SAVE_EACH,
        {{IDC_EDIT_SAVE_MINUTES, L"Autosave interval takes a number from 1 to 1440 min.", L"1441", L"5"}},
        [] { return std::string(); });
    return IDOK;
  });
  CSaveAutoDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_szMinutes, CString(L"5"));
}

TEST_F(WorkflowDialog, PreviewShowsThePictureInItsCell) {
  // The picture is looked up below the working directory, so the test has to be started from the
  // folder that holds "pic".
  const CString szPicture = testsupport::WinPath(std::filesystem::current_path() / "pic" / "ODU1.bmp");
  port::CScriptedResponder script;
  script.OnDialog(IDD_LOOK_PIC, [&](port::CModalRequest& r) -> port::CModalReply {
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_look_pic_picture.png"));
    return IDOK;
  });
  CLookPicDlg dlg(szPicture);
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(WorkflowDialog, PreviewOfAMissingFileIsAnEmptyCellThatAClickCloses) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_LOOK_PIC, [&](port::CModalRequest& r) -> port::CModalReply {
    auto& dlg = *static_cast<CLookPicDlg*>(r.pWnd);
    EXPECT_EQ(r.strCaption, CString(L"Preview"));
    CRect rc;
    dlg.GetClientRect(&rc);
    // The single cell fills the client area except for 5 pixels each way, and the width must keep
    // to this rule after the window is resized below.
    EXPECT_EQ(dlg.m_Grid.GetColumnWidth(0), rc.Width() - 5);
    EXPECT_EQ(dlg.m_Grid.GetRowHeight(0), rc.Height() - 5);
    dlg.MoveWindow(0, 0, 500, 400);
    dlg.GetClientRect(&rc);
    EXPECT_EQ(dlg.m_Grid.GetColumnWidth(0), rc.Width() - 5);
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_look_pic.png"));
    port::user::Mouse(&dlg.m_Grid, WM_LBUTTONDOWN, CPoint(20, 20), MK_LBUTTON);
    port::user::Mouse(&dlg.m_Grid, WM_LBUTTONUP, CPoint(20, 20), 0);
    // The reply names no button, so the IDOK that DoModal returns comes from the click in the
    // cell.
    return port::CModalReply(0);
  });
  CLookPicDlg dlg(L"C:\\nowhere\\picture.bmp");
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(WorkflowDialog, QueryDialogAnswersEachButtonAndEscape) {
  // Escape must count as Cancel, and the last row expects exactly that. The other rows expect the
  // id of the button pressed, with or without a message text.
  const struct {
    const wchar_t* szText;
    int nAction;  // a button, or 0 for the Escape key
    int nResult;
  } cases[] = {{L"Save the project?", IDYES, IDYES},
               {L"Save the project?", IDNO, IDNO},
               {L"Save the project?", IDCANCEL, IDCANCEL},
               {L"", IDYES, IDYES},  // an empty message still answers
               {L"Save the project?", 0, IDCANCEL}};
  for (const auto& c : cases) {
    port::CScriptedResponder script;
    script.OnDialog(IDD_QUERY_DLG, [&](port::CModalRequest& r) -> port::CModalReply {
      auto& dlg = *static_cast<CQueryDlg*>(r.pWnd);
      CString sz;
      dlg.GetDlgItemText(IDC_NOTICE_TEXT, sz);
      EXPECT_EQ(sz, CString(c.szText));
      EXPECT_EQ(dlg.m_szCaption, CString(L"Second text"));  // kept, not shown
      // The text field should keep the size it has in the template, 181 by 10 dialog units.
      // MapDialogRect turns these into pixels for the dialog's own font, so the comparison does
      // not depend on the screen.
      CRect rcText, rcTemplate(7, 7, 7 + 181, 7 + 10);
      dlg.GetDlgItem(IDC_NOTICE_TEXT)->GetWindowRect(&rcText);
      dlg.ScreenToClient(&rcText);
      dlg.MapDialogRect(&rcTemplate);
      EXPECT_NEAR(rcText.Width(), rcTemplate.Width(), 1);  // dialog units round per edge
      EXPECT_NEAR(rcText.Height(), rcTemplate.Height(), 1);
      // One row is enough for the picture; the row with the empty message also answers Yes and
      // would overwrite the file.
      if (c.nAction == IDYES && c.szText[0]) {
        EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_query.png"));
      }
      if (c.nAction) return c.nAction;
      // The key goes to a button, as it would with the focus there, so the dialog has to catch it
      // on its way from the child control.
      port::user::Key(dlg.GetDlgItem(IDYES), VK_ESCAPE);
      return port::CModalReply(0);
    });
    // The button set selects the dialog: Yes, No and Cancel bring up the query dialog, while OK
    // and Cancel bring up the notice dialog in the next test.
    EXPECT_EQ(_MessageBox(nullptr, L"Second text", c.szText, MB_YESNOCANCEL | MB_ICONQUESTION), c.nResult);
  }
}

TEST_F(WorkflowDialog, NoticeDialogShowsTitleAndMessage) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_NOTICE_DLG, [&](port::CModalRequest& r) {
    CString sz;
    r.pWnd->GetDlgItemText(IDC_NOTICE_TEXT, sz);
    EXPECT_EQ(sz, CString(L"Replace the file?"));
    EXPECT_EQ(r.strCaption, CString(L"Notice"));
    EXPECT_EQ(r.ButtonText(IDOK), CString(L"Ok"));
    EXPECT_EQ(r.ButtonText(IDCANCEL), CString(L"Cancel"));
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_notice.png"));
    return IDOK;
  });
  EXPECT_EQ(_MessageBox(nullptr, L"Notice", L"Replace the file?", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
  // The second box is answered by a plain id in place of a handler, as its contents were checked
  // the first time.
  script.OnDialog(IDD_NOTICE_DLG, IDCANCEL);
  EXPECT_EQ(_MessageBox(nullptr, L"Notice", L"Replace the file?", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
}

// The step bar over a main window, with the resource library's icons.
class StepBar : public ProductDbTest {
 protected:
  // The host window must exist before a bar can be created on it. The program folder is set before
  // FilePath() is used to build the library's path, and the library is loaded before any button
  // asks for an icon.
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_TRUE(m_host.Make());
    m_host.ShowWindow(SW_SHOW);
    port::SetProgramFolder(L"");
    CResourceDll::InitResourceDll(::FilePath() + L"\\Pictora.dll");
  }
  void TearDown() override {
    // SetUp may have stopped before the window was made, hence the test of the handle. The window
    // goes before the base class takes down what it set up.
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    ProductDbTest::TearDown();
  }
  // The colour in the middle of a button's icon.
  static COLORREF IconColour(CButtonST& button) {
    ICONINFO info{};
    // A button without an icon ends here. CLR_INVALID has red and blue both at 255, so it passes
    // neither IsRed nor IsBlue and the calling check fails.
    if (!GetIconInfo(button.GetIconIn(), &info)) return CLR_INVALID;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(info.hbmColor));
    const COLORREF cr = dc.GetPixel(16, 16);
    dc.SelectObject(pOld);
    return cr;
  }
  CPagesTestHost m_host;
  // One channel must be above 150 and the other below 100, so no colour can count as both red and
  // blue.
  static bool IsRed(COLORREF cr) { return GetRValue(cr) > 150 && GetBValue(cr) < 100; }
  static bool IsBlue(COLORREF cr) { return GetBValue(cr) > 150 && GetRValue(cr) < 100; }

};

TEST_F(StepBar, MarksOneStepRedAndNeverClosesItself) {
  CProject project;
  project.m_bIUGroup = 1;
  CSelectionDlg bar(m_pMain.get());
  ASSERT_TRUE(bar.Create(IDD_SELECTION_BAR, &m_host));
  EXPECT_EQ(g_pSelectionDlg, &bar);
  bar.MoveWindow(0, 0, 520, 70);
  bar.ShowWindow(SW_SHOW);
  CString sz;
  bar.m_btnGroup.GetWindowText(sz);
  EXPECT_EQ(sz, CString(L"IDU Grouping"));
  // Before any step is marked, all three icons are blue.
  for (CButtonST* p : {&bar.m_btnIdu, &bar.m_btnGroup, &bar.m_btnOdu}) EXPECT_TRUE(IsBlue(IconColour(*p)));

  // Steps count from 0, so 1 is the grouping button. Marking one step must leave the other two
  // blue.
  bar.SetBtnCheck(1);
  EXPECT_TRUE(IsBlue(IconColour(bar.m_btnIdu)));
  EXPECT_TRUE(IsRed(IconColour(bar.m_btnGroup)));
  EXPECT_TRUE(IsBlue(IconColour(bar.m_btnOdu)));
  // The icon handle is kept as a witness: if it is the same after the call with 3, the icon was
  // not replaced.
  const HICON hGroup = bar.m_btnGroup.GetIconIn();
  bar.SetBtnCheck(3);  // no such step: nothing changes
  EXPECT_EQ(bar.m_btnGroup.GetIconIn(), hGroup);
  // A click marks the step as SetBtnCheck does, and the mark moves: the grouping button turns blue
  // again.
  port::user::Click(&bar.m_btnIdu);
  EXPECT_TRUE(IsRed(IconColour(bar.m_btnIdu)));
  EXPECT_TRUE(IsBlue(IconColour(bar.m_btnGroup)));

  // Layout: the outer buttons 10 pixels from the edges, the middle one centred.
  CRect rcBar, rcIdu, rcGroup, rcOdu;
  bar.GetWindowRect(&rcBar);
  bar.m_btnIdu.GetWindowRect(&rcIdu);
  bar.m_btnGroup.GetWindowRect(&rcGroup);
  bar.m_btnOdu.GetWindowRect(&rcOdu);
  EXPECT_EQ(rcIdu.left, rcBar.left + 10);
  EXPECT_EQ(rcOdu.right, rcBar.right - 10);
  EXPECT_LE(std::abs(rcGroup.CenterPoint().x - rcBar.CenterPoint().x), 1);

  // Enter and Escape normally close a dialog through OK and Cancel. The bar has to remain on the
  // screen, so both keys must have no such effect.
  port::user::Key(&bar.m_btnIdu, VK_RETURN);
  port::user::Key(&bar.m_btnIdu, VK_ESCAPE);
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_TRUE(testsupport::SavePicture(&bar, "pages_step_bar.png"));
  bar.DestroyWindow();
}

// The unit descriptions over the test's copy of the demo database.
class UnitDescriptions : public ProductDbTest {
 protected:
  CString Stored(int nID, const wchar_t* szColumn) {
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    CString szSQL;
    szSQL.Format(L"select * from _ProductName where ID = %d", nID);
    CString sz = L"<none>";
    if (rs.Open(szSQL) && !rs.IsEOF()) rs.GetValueString(sz, szColumn);
    return sz;
  }
};

TEST_F(UnitDescriptions, GridShowsTheTableAndEditsAreStoredExactly) {
  const long nRows = CountRows(L"select * from _ProductName");
  ASSERT_GT(nRows, 0);
  port::CScriptedResponder script;
  script.OnDialog(IDD_PRODUCT_NAME, [&](port::CModalRequest& r) {
    auto& dlg = *static_cast<CManagerProductNameDlg*>(r.pWnd);
    CGridCtrl& grid = dlg.m_Grid;
    EXPECT_EQ(r.strCaption, CString(L"Modify unit description"));
    EXPECT_EQ(grid.GetRowCount(), nRows + 1);
    EXPECT_EQ(grid.GetItemText(0, 0), CString(L"ID"));
    EXPECT_EQ(grid.GetItemText(0, 2), CString(L"English"));
    // The ID column has no width but still holds its text, which ties a grid row to its database
    // record. It and the product name are the two fixed columns.
    EXPECT_EQ(grid.GetColumnWidth(0), 0);
    EXPECT_EQ(grid.GetColumnWidth(3), 200);
    EXPECT_EQ(grid.GetFixedColumnCount(), 2);
    const int nID = _wtoi(grid.GetItemText(1, 0));
    // Apostrophes and non-Latin letters are stored as typed.
    const struct {
      int nCol;
      const wchar_t* szValue;
      const wchar_t* szColumn;
      int nStored;
    } cases[] = {{2, L"Heat pump's outdoor unit", L"English", 1},
                 {3, L"Наружный блок \"Север\"", L"Russian", 1},
                 {4, L"Außengerät", L"German", 1},
                 {4, L"Außengerät 2", L"German", 1},  // the last edit stays
                 {1, L"not stored", L"product_name", 0}};
    const CString szName = Stored(nID, L"product_name");
    for (const auto& c : cases) {
      // StoreCell receives only the row and column, so the new text must be in the grid before the
      // call.
      grid.SetItemText(1, c.nCol, c.szValue);
      EXPECT_EQ(dlg.StoreCell(1, c.nCol), c.nStored) << c.nCol;
    }
    EXPECT_EQ(Stored(nID, L"English"), CString(L"Heat pump's outdoor unit"));
    EXPECT_EQ(Stored(nID, L"Russian"), CString(L"Наружный блок \"Север\""));
    EXPECT_EQ(Stored(nID, L"German"), CString(L"Außengerät 2"));
    EXPECT_EQ(Stored(nID, L"product_name"), szName);
    // An edit in place is stored when it ends.
    EXPECT_TRUE(grid.EditCell(2, 2));
    CWnd* pEdit = grid.GetDlgItem(IDC_INPLACE_CONTROL);
    // The fatal assertions return without a value and cannot be used in a handler that returns
    // one. The failure is therefore recorded by hand and the dialog cancelled.
    if (pEdit == nullptr) {
      ADD_FAILURE() << "no editor in the cell";
      return IDCANCEL;
    }
    pEdit->SetWindowText(L"It's edited in place");
    // No StoreCell call follows here: ending the edit must write the value by itself.
    grid.EndEditing();
    EXPECT_EQ(Stored(_wtoi(grid.GetItemText(2, 0)), L"English"), CString(L"It's edited in place"));
    // The header row is never stored, nor a column the table lacks.
    grid.SetItemText(0, 3, L"Russian] = 'x' --");
    EXPECT_EQ(dlg.StoreCell(1, 3), 0);
    EXPECT_EQ(dlg.StoreCell(0, 3), 0);
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_unit_descriptions.png"));
    return IDCANCEL;
  });
  CManagerProductNameDlg dlg;
  dlg.DoModal();
}

TEST_F(UnitDescriptions, MissingTableShowsTheErrorAndAnEmptyGrid) {
  // The table is dropped before the dialog exists, so its first load fails. The answer to the
  // error box has to be scripted as well, since the box appears during that load.
  Execute(L"DROP TABLE _ProductName");
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_PRODUCT_NAME, [&](port::CModalRequest& r) {
    EXPECT_EQ(static_cast<CManagerProductNameDlg*>(r.pWnd)->m_Grid.GetRowCount(), 0);
    return IDCANCEL;
  });
  CManagerProductNameDlg dlg;
  dlg.DoModal();
  ASSERT_GE(script.Shown().size(), 1u);
  // The error text carries the failed statement on a line of its own, and index 0 is read only
  // after the count was asserted.
  EXPECT_NE(script.Shown()[0].strText.Find(L"\nselect * From _ProductName"), -1);
}

}  // namespace
