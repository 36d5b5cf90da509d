// Message boxes, the button hook, unexpected modals and the common dialogs, all
// through the responder.
#include <QClipboard>
#include <QGuiApplication>

#include "afxdlgs.h"
#include "mfclayer.h"
#include "testsupport/Modals.h"

namespace {

// Cases that script a modal queue its answer in a CScriptedResponder first, then open it through
// the Windows or MFC call, and check both the returned value and the request recorded in Shown().
// Answers are used in the order they were queued, so the order of the calls in a case has to match
// its script.
class ModalTest : public testsupport::ModalTest {};

TEST_F(ModalTest, MessageBoxShowsStyleButtonsAndReturnsTheScriptedButton) {
  struct Case {
    UINT nType;
    std::vector<int> ids;
    int nAnswer;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDCANCEL},
      {MB_YESNOCANCEL | MB_ICONWARNING, {IDYES, IDNO, IDCANCEL}, IDNO},
      {MB_YESNO, {IDYES, IDNO}, IDYES},
      {MB_RETRYCANCEL | MB_ICONERROR, {IDRETRY, IDCANCEL}, IDRETRY},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
  };
  // A fresh responder for each case keeps Shown() to one request, so index 0 is this case's box.
  for (const Case& c : cases) {
    port::CScriptedResponder script;
    script.OnMessageBox(c.nAnswer);
    EXPECT_EQ(MessageBoxW(nullptr, L"Text", L"Caption", c.nType), c.nAnswer);
    ASSERT_EQ(script.Shown().size(), 1u);
    const port::CModalRequest& r = script.Shown()[0];
    EXPECT_EQ(r.nType, c.nType);
    // The icon is the part of the style under MB_ICONMASK: MB_YESNOCANCEL | MB_ICONWARNING is 0x33
    // and gives 0x30, while a plain MB_OK gives 0.
    EXPECT_EQ(r.nIcon, c.nType & MB_ICONMASK);
    std::vector<int> ids;
    for (const auto& b : r.buttons) ids.push_back(b.first);
    EXPECT_EQ(ids, c.ids);
  }
}

// A box's text can be copied, as on Windows: Ctrl+C (or Ctrl+Insert) copies
// all of it while nothing of it is selected; the box stays open.
TEST_F(ModalTest, CtrlCCopiesTheTextOfABox) {
  const CString text = L"No program could open the document. It is saved as:\n/tmp/Report 2026.docx";
  // The clipboard is used before any box opens, and Qt's clipboard needs the application object to
  // exist.
  port::qt::EnsureApplication();
  for (UINT nKey : {static_cast<UINT>('C'), static_cast<UINT>(VK_INSERT)}) {
    // Put back on each pass; otherwise Ctrl+Insert could pass on the text that Ctrl+C had left
    // there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    port::CScriptedResponder script;
    script.OnMessageBox([&](port::CModalRequest& r) {
      port::user::Key(r.pWnd->GetDlgItem(IDOK), nKey, MK_CONTROL);
      EXPECT_TRUE(r.pWnd->IsWindowVisible());
      return IDOK;
    });
    EXPECT_EQ(MessageBoxW(nullptr, text, L"Report", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdWString(), text.str());
  }
}

TEST_F(ModalTest, AfxMessageBoxUsesTheProgramNameAndDefaultIcons) {
  port::CScriptedResponder script;
  // The first call below names no style and gets the exclamation icon; the second passes MB_YESNO
  // without an icon and gets the question mark.
  script.OnMessageBox(IDOK).OnMessageBox(IDYES);
  AfxMessageBox(L"Saved.");
  EXPECT_EQ(AfxMessageBox(L"Save?", MB_YESNO), IDYES);
  EXPECT_EQ(script.Shown()[0].strCaption, CString(AfxGetAppName()));
  EXPECT_EQ(script.Shown()[0].nIcon, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(script.Shown()[1].nIcon, static_cast<UINT>(MB_ICONQUESTION));
}

// The translated-button hook of the suite: installed before the box, it renames the
// buttons at the box's activation and removes itself.
HHOOK g_hHook = nullptr;
int g_nHookCalls = 0;
// For HCBT_ACTIVATE, wParam carries the handle of the window being activated. The buttons exist by
// then, so their texts can be replaced before the box is answered.
LRESULT CALLBACK RetitleHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HCBT_ACTIVATE) {
    ++g_nHookCalls;
    HWND hBox = reinterpret_cast<HWND>(wParam);
    // Looking up each button first lets one hook serve different button sets: a Yes/No/Cancel box
    // gets "Ja" and "Nein", the OK line is skipped, and Cancel keeps its own text.
    if (GetDlgItem(hBox, IDYES)) SetDlgItemTextW(hBox, IDYES, L"Ja");
    if (GetDlgItem(hBox, IDNO)) SetDlgItemTextW(hBox, IDNO, L"Nein");
    if (GetDlgItem(hBox, IDOK)) SetDlgItemTextW(hBox, IDOK, L"Gut");
    // Removing the hook during the first activation is what limits it to one box; g_hHook keeps
    // the old handle value afterwards.
    UnhookWindowsHookEx(g_hHook);
  } else {
    CallNextHookEx(g_hHook, nCode, wParam, lParam);
  }
  // Zero from a CBT hook lets the activation go ahead.
  return 0;
}

TEST_F(ModalTest, CbtHookRetitlesTheButtonsOfTheNextBoxOnly) {
  port::CScriptedResponder script;
  script.OnMessageBox(IDNO).OnMessageBox(IDYES);
  g_nHookCalls = 0;
  // With a null module, the hook procedure lies in this program and the hook is tied to the
  // current thread, the one that opens the boxes.
  g_hHook = SetWindowsHookExW(WH_CBT, &RetitleHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hHook, nullptr);
  EXPECT_EQ(MessageBoxW(nullptr, L"Replace?", L"Q", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, L"Again?", L"Q", MB_YESNO), IDYES);
  EXPECT_EQ(g_nHookCalls, 1);
  EXPECT_EQ(script.Shown()[0].ButtonText(IDYES), L"Ja");
  EXPECT_EQ(script.Shown()[0].ButtonText(IDNO), L"Nein");
  EXPECT_EQ(script.Shown()[0].ButtonText(IDCANCEL), L"Cancel");
  EXPECT_EQ(script.Shown()[1].ButtonText(IDYES), L"&Yes");
  // The hook has already removed itself, so a second removal must fail.
  EXPECT_FALSE(UnhookWindowsHookEx(g_hHook));
}

TEST_F(ModalTest, UnscriptedModalIsReportedAndCancelled) {
  // With no script the box is answered as cancelled and the failure is recorded.
  EXPECT_EQ(MessageBoxW(nullptr, L"Surprise", L"T", MB_YESNOCANCEL), IDCANCEL);
  std::vector<std::string> f = TakeFailures();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_NE(f[0].find("unexpected message box"), std::string::npos);
  EXPECT_NE(f[0].find("Surprise"), std::string::npos);
}

// Each block has its own responder, because an unused answer is only reported when its responder
// goes out of scope. The exact count of three also shows that a mismatched answer is not reported
// a second time as unused.
TEST_F(ModalTest, ScriptMismatchesAreReported) {
  {
    port::CScriptedResponder script;
    script.OnDialog(77, IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, L"Box", L"T", MB_OK), IDOK);  // a box where a dialog was expected
  }
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"Only OK", L"T", MB_OK), IDOK);  // no Yes button here
  }
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);  // never asked for
  }
  std::vector<std::string> f = TakeFailures();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_NE(f[0].find("expected a dialog 77"), std::string::npos);
  EXPECT_NE(f[1].find("not a button"), std::string::npos);
  EXPECT_NE(f[2].find("never asked for"), std::string::npos);
}

TEST(ModalDeathTest, UnexpectedModalAbortsWithoutAHandler) {
  // The threadsafe style starts the test program anew for the child process, where the statement
  // runs, so clearing the handler there does not affect this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        port::SetModalFailureHandler(nullptr);
        MessageBoxW(nullptr, L"Nobody answers", L"T", MB_OK);
      },
      "unexpected message box");
}

TEST_F(ModalTest, FileDialogsTakeTheScriptedPathWithDefaultExtension) {
  port::CScriptedResponder script;
  // The empty path stands for a cancelled dialog, as the second DoModal shows.
  script.OnFileDialog(L"\\tmp\\plan").OnFileDialog(L"").OnFileDialog(L"\\tmp\\other.xml");
  CFileDialog save(FALSE, L"vrf", L"*.vrf", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                   L"Data File(*.vrf)|*.vrf|All Files(*.*)|*.*||");
  ASSERT_EQ(save.DoModal(), IDOK);
  // The default extension is added only where the chosen name has none: "plan" becomes "plan.vrf",
  // while "other.xml" below stays as it is.
  EXPECT_EQ(save.GetPathName(), L"\\tmp\\plan.vrf");
  EXPECT_EQ(save.GetFileName(), L"plan.vrf");
  EXPECT_EQ(save.GetFileTitle(), L"plan");
  EXPECT_EQ(save.GetFileExt(), L"vrf");
  const port::CModalRequest& r = script.Shown()[0];
  EXPECT_EQ(r.kind, port::ModalKind::FileSave);
  EXPECT_EQ(r.strFilter, L"Data File(*.vrf)|*.vrf|All Files(*.*)|*.*||");
  EXPECT_EQ(r.strFileName, L"*.vrf");
  // 0x1004 is OFN_FILEMUSTEXIST (0x1000) with OFN_HIDEREADONLY (0x4), the flags passed to the
  // constructor; the mask leaves room for other flags.
  EXPECT_EQ(r.nType & 0x1004u, 0x1004u);

  CFileDialog open(TRUE, L"vrf");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_EQ(script.Shown()[1].kind, port::ModalKind::FileOpen);
  CFileDialog open2(TRUE, L"vrf");
  EXPECT_EQ(open2.DoModal(), IDOK);
  EXPECT_EQ(open2.GetPathName(), L"\\tmp\\other.xml");
}

// A file dialog starts in the folder the program gives it; without one, in
// the folder of the last file chosen, as on Windows (never in the program's
// own folder by accident).
TEST_F(ModalTest, FileDialogsStartInTheGivenOrTheLastChosenFolder) {
  port::CScriptedResponder script;
  script.OnFileDialog(L"\\tmp\\projects\\plan.vrf").OnFileDialog(L"\\tmp\\other\\x.vrf").OnFileDialog(L"");
  CFileDialog given(TRUE, L"vrf");
  given.m_ofn.lpstrInitialDir = L"\\tmp\\given";
  ASSERT_EQ(given.DoModal(), IDOK);
  EXPECT_EQ(script.Shown()[0].strInitialDir, L"\\tmp\\given");
  CFileDialog next(FALSE, L"vrf");
  ASSERT_EQ(next.DoModal(), IDOK);
  // The folder comes from the file chosen in the first dialog, not from the \tmp\given it started
  // in.
  EXPECT_EQ(script.Shown()[1].strInitialDir, L"\\tmp\\projects");
  CFileDialog third(TRUE, L"vrf");
  EXPECT_EQ(third.DoModal(), IDCANCEL);
  EXPECT_EQ(script.Shown()[2].strInitialDir, L"\\tmp\\other");
}

TEST_F(ModalTest, FolderBrowserReturnsAnItemListWithThePath) {
  port::CScriptedResponder script;
  script.OnFolderDialog(L"\\home\\user\\reports").OnFolderDialog(L"");
  wchar_t name[MAX_PATH] = {0};
  BROWSEINFOW bi{};
  bi.lpszTitle = L"Please select one floder";
  bi.ulFlags = 0x53;
  bi.pszDisplayName = name;
  // The caller owns the returned item list and releases it with CoTaskMemFree once the path has
  // been read. The call also fills the name buffer with the last part of the path, "reports".
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
  ASSERT_NE(pidl, nullptr);
  wchar_t path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDListW(pidl, path));
  EXPECT_STREQ(path, L"\\home\\user\\reports");
  EXPECT_STREQ(name, L"reports");
  CoTaskMemFree(pidl);
  EXPECT_EQ(script.Shown()[0].strText, L"Please select one floder");
  EXPECT_EQ(script.Shown()[0].nType, 0x53u);
  // The empty scripted path cancels the browser, which gives null, so there is no list to free.
  EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
}

}  // namespace

namespace {
TEST_F(ModalTest, PrintDialogAsksTheResponder) {
  port::CScriptedResponder script;
  // This handler is set by kind of modal and returns a whole reply; DoModal turns the cancel reply
  // into IDCANCEL.
  script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply::Cancel(); });
  CPrintDialog dlg(FALSE);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.Shown().size(), 1u);
}
}  // namespace
