// The design foundation's dialogs and boxes driven through the modal test seam:
// translated buttons, the program title, the notice and query dialogs, the
// language selection, the dialog base, library start-up and the resource library.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CorselModule.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "FoundationRes.h"
#include "LanguageSelectionDlg.h"
#include "MainWinRes.h"
#include "MyDialog.h"
#include "ProductDbFixture.h"
#include "ResourceDll.h"
#include "TextFit.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "win/files.h"

namespace {

// Reads the text through the window, so it works only while the dialog exists; the tests below
// call it from inside their responder handlers.
CString ItemText(CWnd* pDlg, int nID) {
  CString s;
  pDlg->GetDlgItemText(nID, s);
  return s;
}

class DialogTest : public ProductDbTest {
 protected:
  void WriteFile(const char* szName, const std::string& text) {
    // Binary mode keeps each "\r\n" of the text as given; text mode on Windows would write it as
    // "\r\r\n". The unnamed stream closes at the end of the statement, so the file is complete
    // before the next call reads it.
    std::ofstream(m_folder.Path() / szName, std::ios::binary) << text;
  }
};

TEST_F(DialogTest, BoxButtonsComeBackTranslated) {
  g_pLanguage->SetLanguage(L"German");
  port::CScriptedResponder script;
  // The answers are queued: the first box gets IDNO, the second IDOK, and each call below must
  // return its own.
  script.OnMessageBox(IDNO).OnMessageBox(IDOK);
  EXPECT_EQ(_TRS_MessageBox(L"Save?", L"Project", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(_TRS_MessageBox(L"Done", L"Project", MB_OK), IDOK);
  // An ASSERT, because the indexing below would run past the end if a box had not been shown.
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].ButtonText(IDYES), L"Ja");
  EXPECT_EQ(script.Shown()[0].ButtonText(IDNO), L"Nein");
  EXPECT_EQ(script.Shown()[0].ButtonText(IDCANCEL), L"Abbrechen");
  EXPECT_EQ(script.Shown()[1].ButtonText(IDOK), L"OK");
  EXPECT_EQ(script.Shown()[1].buttons.size(), 1u);
}

// A box is as wide as its title: a short message under the program's title or
// a "Warning", in every language, shows the title whole, and its buttons in
// the language.
TEST_F(DialogTest, ShortBoxesShowTheirTitleWholeInEveryLanguage) {
  WriteFile("version.ini", "[Software info]\r\nVersion =V2.3.1\r\n");
  for (const wchar_t* szLanguage : {L"English", L"German", L"Russian"}) {
    g_pLanguage->SetLanguage(szLanguage);
    SCOPED_TRACE(textfit::Utf8(szLanguage));
    // A new responder for each language, so Shown() counts from zero and the indexes 0 to 2 below
    // mean this language's boxes.
    port::CScriptedResponder script;
    std::vector<std::string> cuts;
    for (int i = 0; i < 3; i++)
      script.OnMessageBox([&](port::CModalRequest& r) {
        // The window can be measured only while its box is open, so the cut texts are gathered
        // here and compared after the three calls. The entry is added before the picture is saved,
        // which numbers the files from 1: "short-box-English-1.png" to "-3.png".
        cuts.push_back(textfit::CutTexts(r.pWnd));
        EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "short-box-" + textfit::Utf8(szLanguage) + "-" +
                                                         std::to_string(cuts.size()) + ".png"));
        // Answers with whatever button comes first, so one handler serves both the single-button
        // boxes and the query.
        return port::CModalReply(r.buttons.front().first);
      });
    // The quotation marks belong to the translation key, so the same quoted key has to be used for
    // the expected button texts below.
    _3MessageBox(TranslateString(L"\"Ok\""));
    _TRS_MessageBox(nullptr, TranslateString(L"\"Yes\""), TranslateString(L"Warning"), MB_OK | MB_ICONWARNING);
    MessageQuery(nullptr, TranslateString(L"Warning"), TranslateString(L"\"No\""));
    for (const std::string& cut : cuts) EXPECT_EQ(cut, "");
    ASSERT_EQ(script.Shown().size(), 3u);
    EXPECT_EQ(script.Shown()[0].ButtonText(IDOK), TranslateString(L"\"Ok\""));
    EXPECT_EQ(script.Shown()[2].ButtonText(IDCANCEL), TranslateString(L"\"Cancel\""));
  }
}

TEST_F(DialogTest, ErrorAndWarningBoxesCarryTheTitleFromVersionIni) {
  WriteFile("version.ini", "[Software info]\r\nVersion =V2.3.1\r\n");
  g_pLanguage->SetLanguage(L"German");
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK).OnMessageBox(IDOK);
  _3MessageBox(L"Datenbankfehler");
  _TRS_AfxMessageBox(L"Achtung", 5);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].strCaption, L"VRF-Auslegungsprogramm V2.3.1");
  EXPECT_EQ(script.Shown()[0].strText, L"Datenbankfehler");
  EXPECT_EQ(script.Shown()[0].nIcon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(script.Shown()[1].nIcon, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(script.Shown()[1].buttons.size(), 1u);

  // Without a version the title ends with a blank.
  std::filesystem::remove(m_folder.Path() / "version.ini");
  // The boxes above already showed V2.3.1, so this also proves that the version is read again and
  // not kept from an earlier title.
  EXPECT_EQ(GetSoftwareTitle(), L"VRF-Auslegungsprogramm ");
}

TEST_F(DialogTest, MessageBoxTypesChooseNoticeQueryOrStandardBox) {
  g_pLanguage->SetLanguage(L"German");
  port::CScriptedResponder script;
  // The scripted answers stand in the order of the calls below: notice, query, notice, query, box.
  // The first of each dialog looks at the contents, the second gives only the other answer, so
  // both results of _MessageBox are seen to pass through.
  script.OnDialog(IDD_NOTICE_DLG, [](port::CModalRequest& r) {
    EXPECT_EQ(r.strCaption, L"Hinweis");
    EXPECT_EQ(ItemText(r.pWnd, IDC_NOTICE_TEXT), L"Pipe too long");
    EXPECT_EQ(r.ButtonText(IDOK), L"OK");
    EXPECT_EQ(r.ButtonText(IDCANCEL), L"Abbrechen");
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "notice.png"));
    return IDCANCEL;
  });
  script.OnDialog(IDD_QUERY_DLG, [](port::CModalRequest& r) {
    EXPECT_EQ(ItemText(r.pWnd, IDC_NOTICE_TEXT), L"Save the project?");
    EXPECT_EQ(r.ButtonText(IDYES), L"Ja");
    EXPECT_EQ(r.ButtonText(IDNO), L"Nein");
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "query.png"));
    return IDNO;
  });
  script.OnDialog(IDD_NOTICE_DLG, IDOK);
  script.OnDialog(IDD_QUERY_DLG, IDYES);
  script.OnMessageBox(IDOK);

  EXPECT_EQ(_MessageBox(nullptr, L"Hinweis", L"Pipe too long", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_EQ(_MessageBox(nullptr, L"Frage", L"Save the project?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(_MessageBox(nullptr, L"Hinweis", L"Go on?", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
  EXPECT_EQ(_MessageBox(nullptr, L"Frage", L"Save?", MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
  // Any other type is shown as the standard box rather than answered unseen.
  EXPECT_EQ(_MessageBox(nullptr, L"Info", L"Saved.", MB_OK), IDOK);
  ASSERT_EQ(script.Shown().size(), 5u);
  // The kind tells the standard box from the two dialogs; the returned IDOK alone would not.
  EXPECT_EQ(script.Shown()[4].kind, port::ModalKind::MessageBox);
  EXPECT_EQ(script.Shown()[4].strText, L"Saved.");
}

// The result is a yes or no, not the button's ID: IDCANCEL is 2, so an ID passed straight through
// would fail the second check.
TEST_F(DialogTest, MessageQueryIsOneOnlyForOk) {
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK).OnMessageBox(IDCANCEL);
  EXPECT_EQ(MessageQuery(nullptr, L"Delete", L"Delete the room?"), 1);
  EXPECT_EQ(MessageQuery(nullptr, L"Delete", L"Delete the room?"), 0);
}

// Languages offered: rows whose ISSELECT is "yes" in any letter case.
TEST_F(DialogTest, LanguageSelectionListsSelectableLanguagesAndReturnsTheChoice) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_LANGUAGE_SELECTION, [](port::CModalRequest& r) {
    auto* pList = static_cast<CListCtrl*>(r.pWnd->GetDlgItem(IDC_LANGUAGE_LIST));
    std::vector<CString> items;
    for (int i = 0; i < pList->GetItemCount(); i++) items.push_back(pList->GetItemText(i, 0));
    // Each in its own name, whatever the language of the program.
    EXPECT_EQ(items, (std::vector<CString>{L"English", L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", L"Deutsch"}));
    // The current language is selected.
    EXPECT_EQ(pList->GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "language.png"));
    // Row 0 is cleared first so that row 2 is the only selected one, even if the list allows
    // several. The mask limits both calls to the selection bit.
    pList->SetItemState(0, 0, LVIS_SELECTED);
    pList->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    return IDOK;
  });
  CLanguageSelectionDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The row chosen reads "Deutsch", but the dialog hands back the name that SetLanguage takes.
  EXPECT_EQ(dlg.m_szLanguage, L"German");
  // The dialog changes nothing itself.
  EXPECT_EQ(g_pLanguage->m_szLanguage, L"English");
}

TEST_F(DialogTest, LanguageSelectionWithoutSelectionKeepsTheCurrentLanguage) {
  g_pLanguage->SetLanguage(L"Esperanto");  // not offered: nothing is selected
  port::CScriptedResponder script;
  script.OnDialog(IDD_LANGUAGE_SELECTION, [](port::CModalRequest& r) {
    auto* pList = static_cast<CListCtrl*>(r.pWnd->GetDlgItem(IDC_LANGUAGE_LIST));
    EXPECT_EQ(pList->GetSelectedCount(), 0u);
    return IDOK;
  });
  CLanguageSelectionDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_szLanguage, L"Esperanto");
}

TEST_F(DialogTest, DialogBaseIsWhiteAndDragsByItsClientAreaOnRequest) {
  for (int nDrag : {0, 1}) {
    CMyDialog dlg(IDD_NOTICE_DLG, nDrag);
    ASSERT_TRUE(dlg.Create(IDD_NOTICE_DLG));
    CRect rc;
    dlg.GetClientRect(&rc);
    // WM_NCHITTEST carries screen coordinates, so the client rectangle is converted before its
    // centre is taken.
    dlg.ClientToScreen(&rc);
    CPoint inside = rc.CenterPoint();
    LRESULT hit = dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y));
    // HTCAPTION makes Windows treat a press in the client area as one on the title bar, which
    // moves the window.
    EXPECT_EQ(hit, nDrag ? HTCAPTION : HTCLIENT) << nDrag;

    {
      // The inner block releases this device context before DestroyWindow takes away the window it
      // belongs to.
      CClientDC dc(&dlg);
      // The message's result is the background brush itself. The test only looks at its colour and
      // does not delete it, since the dialog supplies it.
      HBRUSH hbr = reinterpret_cast<HBRUSH>(dlg.SendMessage(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                            reinterpret_cast<LPARAM>(dlg.m_hWnd)));
      LOGBRUSH lb{};
      ASSERT_TRUE(CBrush::FromHandle(hbr)->GetLogBrush(&lb));
      EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
    }
    dlg.DestroyWindow();
  }
}

TEST_F(DialogTest, StartupAndShutdownKeepTheLookedUpDefaults) {
  std::filesystem::path config = m_folder.Path() / "config.json";
  // Without this the 7 below could come from an older file instead of the default.
  ASSERT_FALSE(std::filesystem::exists(config));
  ASSERT_TRUE(CorselStartup());
  ASSERT_NE(g_pJsonConfig, nullptr);
  // The variable is both default and result: with no stored value the 7 stays, and the lookup
  // records it.
  int nValue = 7;
  g_pJsonConfig->getValue("design", "max_units", nValue);
  EXPECT_EQ(nValue, 7);
  CorselShutdown();
  EXPECT_EQ(g_pJsonConfig, nullptr);
  ASSERT_TRUE(std::filesystem::exists(config));

  ASSERT_TRUE(CorselStartup());
  // Set to 0 so that a 7 after the second start can only come from what the first run stored.
  nValue = 0;
  g_pJsonConfig->getValue("design", "max_units", nValue);
  EXPECT_EQ(nValue, 7);
  CorselShutdown();
}

// Icons and bitmaps come from the resource library once it is loaded; before, and
// after a failed load, they are null handles.
TEST_F(DialogTest, ResourceLibraryGivesPicturesByName) {
  port::CScriptedResponder script;
  script.OnMessageBox([](port::CModalRequest& r) {
    EXPECT_EQ(r.strText, L"Initialize resource file(Pictora.dll) failed!");
    return IDOK;
  });
  EXPECT_EQ(CResourceDll::ReadIcon(L"IDI_ICON_PRINT"), nullptr);
  CResourceDll::InitResourceDll(L"C:\\nowhere\\Pictora.dll");
  EXPECT_EQ(CResourceDll::ReadBitmap(L"IDB_BITMAP_IN"), nullptr);
  // Exactly one box: the failed load speaks, while the two reads that give null stay silent.
  EXPECT_EQ(script.Shown().size(), 1u);

  // The program folder where the build put the library and its pictures.
  port::SetProgramFolder(L"");
  CResourceDll::InitResourceDll(::FilePath() + L"\\Pictora.dll");
  HICON hIcon = CResourceDll::ReadIcon(L"IDI_ICON_LANGUAGE");
  ASSERT_NE(hIcon, nullptr);
  ICONINFO info{};
  // GetIconInfo makes new colour and mask bitmaps that the caller owns, hence the two DeleteObject
  // calls on info at the end.
  ASSERT_TRUE(GetIconInfo(hIcon, &info));
  BITMAP bm{};
  GetObject(info.hbmColor, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 32);
  HBITMAP hBitmap = CResourceDll::ReadBitmap(L"IDB_BITMAP_IN");
  ASSERT_NE(hBitmap, nullptr);
  GetObject(hBitmap, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 64);
  EXPECT_EQ(bm.bmHeight, 40);
  EXPECT_EQ(CResourceDll::ReadIcon(L"IDI_NO_SUCH_ICON"), nullptr);
  // A name with a folder part finds nothing either.
  EXPECT_EQ(CResourceDll::ReadIcon(L"..\\IDI_ICON_PRINT"), nullptr);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(hIcon);
  DeleteObject(hBitmap);
  // The path ends in a backslash, so a file name can be appended directly.
  EXPECT_EQ(BMPFilePath().Right(5), L"\\pic\\");
}

}  // namespace
