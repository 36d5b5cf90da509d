// The main window's ways into the catalogue dialogs: the read-only and the
// editable browser, the one modeless browser, and the drawing manager behind
// the price password.
#include <gtest/gtest.h>

#include <filesystem>

#include "Adolink.h"
#include "BrowseDlg.h"
#include "DocumentsRes.h"
#include "DrawingManagerDlg.h"
#include "FileTools.h"
#include "MainWindowFixture.h"
#include "testsupport/Pictures.h"

namespace fs = std::filesystem;

namespace {

using CatalogueEntryTest = MainWindowTest;

TEST_F(CatalogueEntryTest, BrowsersOpenReadOnlyEditableAfterThePasswordAndModelessOnce) {
  // The password written here is the one typed into the prompt below; the editable browser is
  // reached only through that prompt.
  m_folder.Write("Database.ini", "[Database]\nPassword=coils\n");
  port::CScriptedResponder script;
  CBrowseDlg* pModeless = nullptr;
  RunMain(script, [&](CMProjectDlg& main) {
    // The answer has to be registered before the menu call, because the handler runs while the
    // modal dialog is open, inside OnMenuBrowh.
    script.OnDialog(IDD_BROWSE, [&](port::CModalRequest& r) {
      EXPECT_EQ(static_cast<CBrowseDlg*>(r.pWnd)->m_bEdit, 0);
      return port::CModalReply(IDCANCEL);
    });
    main.OnMenuBrowh();
    // The database password setting opens the editable browser.
    script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
      r.pWnd->SetDlgItemText(IDC_PASSWORD_EDIT, L"coils");
      return port::CModalReply(IDOK);
    });
    script.OnDialog(IDD_BROWSE, [&](port::CModalRequest& r) {
      EXPECT_EQ(static_cast<CBrowseDlg*>(r.pWnd)->m_bEdit, 1);
      EXPECT_TRUE(static_cast<CBrowseDlg*>(r.pWnd)->m_Grid.IsEditable());
      return port::CModalReply(IDCANCEL);
    });
    main.OnMenuModifyDatabase();
    // Cancelling the prompt gives the same message as a wrong password. As back() is the last
    // request shown, no browser followed the message.
    script.OnDialog(IDD_PASSWORD, IDCANCEL);
    script.OnMessageBox(IDOK);
    main.OnMenuModifyDatabase();
    EXPECT_EQ(script.Shown().back().strText, CString(L"Password incorrect"));
    // The button: one modeless browser, read-only again on every press.
    main.OnButtonBrowse();
    pModeless = g_pBrowseDlg;
    // A failed assertion leaves only this lambda, before the null pointer is used; the check after
    // RunMain still runs.
    ASSERT_NE(pModeless, nullptr);
    EXPECT_TRUE(pModeless->IsWindowVisible());
    // Set by hand so that the second press has something to reset; otherwise the 0 expected below
    // could be left over from the first press.
    pModeless->m_bEdit = 1;
    main.OnButtonBrowse();
    EXPECT_EQ(g_pBrowseDlg, pModeless);
    EXPECT_EQ(pModeless->m_bEdit, 0);
    EXPECT_TRUE(testsupport::SavePicture(pModeless, "browse_modeless.png"));
  });
  EXPECT_EQ(g_pBrowseDlg, nullptr);  // the main window deleted it
}

TEST_F(CatalogueEntryTest, TheDrawingManagerAsksForThePricePasswordWhenOneIsSet) {
  // The test works on a copy, so the UPDATE below leaves the source database unchanged.
  fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Native("Price.mdb"));
  {
    XAdo ado;
    ASSERT_TRUE(ado.OpenDatabase(m_folder.Win("Price.mdb")));
    XRecord record(ado);
    // The table holds the MD5 digest while the dialog is given the plain word. Without a WHERE
    // clause, every row gets this password.
    ASSERT_TRUE(record.Execute(CString(L"UPDATE PricePassword SET Password = '") + MD5(L"secret") + L"'"));
  }
  port::CScriptedResponder script;
  bool bOpened = false;
  RunMain(script, [&](CMProjectDlg& main) {
    script.OnDialog(IDD_PASSWORD, IDCANCEL);  // no password, no manager
    main.OnOptionsManagerdwg();
    script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
      r.pWnd->SetDlgItemText(IDC_PASSWORD_EDIT, L"secret");
      return port::CModalReply(IDOK);
    });
    script.OnDialog(IDD_DRAWING_MANAGER, [&](port::CModalRequest&) {
      bOpened = true;
      return port::CModalReply(IDCANCEL);
    });
    main.OnOptionsManagerdwg();
  });
  // Checked outside the handler, since a handler that is not called would fail nothing itself.
  EXPECT_TRUE(bOpened);
}

}  // namespace
