// Every text of the windows is in the product database's translation table:
// the tour opens the main window's pages, menus and dialogs and the start
// window's, in each language, on a fresh copy of the demo database. The
// fixture fails the test when the table gained a row (a text shown without a
// translation) and names the texts.
#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <map>
#include <set>

#include "Adolink.h"
#include "Language.h"
#include "MainWinRes.h"
#include "MainWindowFixture.h"
#include "NoticeDlg.h"
#include "CatalogueRes.h"
#include "DocumentsRes.h"
#include "FoundationRes.h"
#include "PagesRes.h"
#include "ProjectSetDlg.h"
#include "StartWindow.h"
#include "SystemManagerDlg.h"
#include "WorkflowDialogs.h"

namespace {

// Answers every modal as a user who looks and closes it: Cancel, and no
// command from a menu. Counts what was shown, by kind.
class CLookAndClose : public port::CModalResponder {
 public:
  CLookAndClose() : m_pPrevious(port::SetModalResponder(this)) {}
  ~CLookAndClose() override { port::SetModalResponder(m_pPrevious); }
  CLookAndClose(const CLookAndClose&) = delete;
  CLookAndClose& operator=(const CLookAndClose&) = delete;

  port::CModalReply Answer(port::CModalRequest& r) override {
    m_shown[r.kind]++;
    if (r.kind == port::ModalKind::Dialog) m_dialogs.insert(r.nIDTemplate);
    return port::CModalReply(r.kind == port::ModalKind::PopupMenu ? 0 : IDCANCEL);
  }
  int Shown(port::ModalKind kind) const {
    auto it = m_shown.find(kind);
    return it == m_shown.end() ? 0 : it->second;
  }
  std::set<UINT> m_dialogs;  // the templates of the dialogs shown

 private:
  port::CModalResponder* m_pPrevious;
  std::map<port::ModalKind, int> m_shown;
};

using WindowTexts = MainWindowTest;

TEST_F(WindowTexts, EveryPageMenuAndDialogOfTheWindowsHasItsTranslations) {
  // The price database and the help pages of the program folder, so that the
  // commands open their dialogs instead of refusing.
  namespace fs = std::filesystem;
  fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
  for (const char* szFolder : {"help", "help_German"})
    fs::copy(fs::current_path() / szFolder, m_folder.Path() / szFolder, fs::copy_options::recursive);
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    for (const wchar_t* szLanguage : {L"German", L"Russian", L"English"}) {
      SCOPED_TRACE(CStringA(szLanguage).GetString());
      g_pLanguage->SetLanguage(szLanguage);
      CLookAndClose answers;
      main.ShowAllBtn(1);
      main.SetLanguage();
      // Every page, with every step open.
      main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 1;
      main.OnButtonProject();
      main.OnButtonDraw();
      main.OnButtonController();
      main.OnButtonElectricDraw();
      main.OnButtonResult();
      main.OnButtonEnd();
      main.OnButtonProject();
      // The two menus of the main window and what their commands open.
      main.OnButtonClose();
      main.OnButtonLanguage();
      for (UINT nCommand : {ID_MENU_AUTOSAVEW, ID_MENU_SET, ID_MENU_SAVEAS, ID_HELP_HELP, ID_HELP_DISCLAIMER,
                            ID_HELP_ABOUT, ID_OPTIONS_IMPORTPRICELIB, ID_OPTIONS_MANAGERDWG,
                            ID_OPTIONS_MODIFYUNITDESC, ID_OPTIONS_MODIFYPASWORD})
        main.SendMessage(WM_COMMAND, nCommand);
      // The start window, its three menus and its language choice.
      {
        COpenDialog start(&main);
        ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
        start.ShowWindow(SW_SHOW);
        for (CButtonST* pButton : {&start.m_btnMain, &start.m_btnOptions, &start.m_btnHelp}) port::user::Click(pButton);
        start.SetLanguage();
        start.DestroyWindow();
      }
      // The dialogs the system manager, the piping page and the message boxes open.
      {
        CSystemNameDlg name;
        name.DoModal();
        CInputNameDlg rename(L"System 1");
        rename.DoModal();
        CNoticeDlg notice;
        notice.DoModal();
        CQueryDlg query;
        query.DoModal();
        CFirstBranchCalMethodSetDlg branch(0);
        branch.DoModal();
      }
      main.OnButtonProject();
      for (UINT nDialog : {IDD_SAVE_AUTO, IDD_UNITSET, IDD_ABOUTBOX, IDD_HELP, IDD_PRICE_SET, IDD_DRAWING_MANAGER,
                           IDD_PRODUCT_NAME, IDD_MODIFY_PASSWORD, IDD_SYSTEM_NAME, IDD_INPUT_NAME, IDD_NOTICE_DLG,
                           IDD_QUERY_DLG, IDD_FIRST_BRANCH_METHOD})
        EXPECT_EQ(answers.m_dialogs.count(nDialog), 1u) << nDialog;
      EXPECT_GE(answers.Shown(port::ModalKind::PopupMenu), 5);
    }
  });
}

// The demo database gives every text its German and Russian form.
TEST_F(WindowTexts, EveryRowOfTheDemoTranslationsHasAllThreeLanguages) {
  CAdoConnection connection;
  ASSERT_TRUE(connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                    m_folder.Win("Database/ProductV1.0.mdb")));
  CAdoRecordSet rs(&connection);
  // A row left empty borrows from a row that differs only in letter case, as
  // the program shows it; only a text without any full row counts.
  ASSERT_TRUE(rs.Open(
      L"select [INDEX] from _TRANSLATE t where (coalesce(English, '') = '' or coalesce(German, '') = '' "
      L"or coalesce(Russian, '') = '') and not exists (select 1 from _TRANSLATE o where lower(o.[INDEX]) = "
      L"lower(t.[INDEX]) and coalesce(o.English, '') <> '' and coalesce(o.German, '') <> '' and "
      L"coalesce(o.Russian, '') <> '')"));
  std::string missing;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    CString szKey;
    rs.GetValueString(szKey, L"INDEX");
    missing += "\n  \"" + port::WideToMultiByte(szKey.str(), CP_UTF8) + "\"";
  }
  EXPECT_TRUE(missing.empty()) << "rows without all three languages:" << missing;
}

// The English of a text the program writes in English is that text: a
// message, label or title keeps its English as the program gives it. (Keys
// that name a field or a series, without blanks or in joined words, have
// readable English of their own; so have the keys whose typos the English
// mends, listed here.)
TEST_F(WindowTexts, EnglishRowsKeepTheTextsAsTheProgramGivesThem) {
  CAdoConnection connection;
  ASSERT_TRUE(connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                    m_folder.Win("Database/ProductV1.0.mdb")));
  CAdoRecordSet rs(&connection);
  ASSERT_TRUE(rs.Open(L"select [INDEX], English from _TRANSLATE where English <> [INDEX] and [INDEX] like '% %'"));
  std::string rewritten;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    CString szKey, szEnglish;
    rs.GetValueString(szKey, L"INDEX");
    rs.GetValueString(szEnglish, L"English");
    const std::wstring key = szKey.str();
    bool bJoinedWords = false;
    for (size_t i = 1; i < key.size(); i++) bJoinedWords = bJoinedWords || (iswlower(key[i - 1]) && iswupper(key[i]));
    static const std::set<std::wstring> kMended = {
        L"The capacity of ahu indoor unit exceed  scope.", L"Desgin water condition",
        L"The indoor units below the Four divergence box are less than foursets,theun-connected inlet pipe needs to be "
        L"sealed up when installation."};
    if (bJoinedWords || key.find(L'_') != std::wstring::npos || key == L"Mini HP" || kMended.count(key) != 0) continue;
    rewritten += "\n  \"" + port::WideToMultiByte(key, CP_UTF8) + "\" -> \"" +
                 port::WideToMultiByte(szEnglish.str(), CP_UTF8) + "\"";
  }
  EXPECT_TRUE(rewritten.empty()) << "English rows that rewrite the program's text:" << rewritten;
}

}  // namespace
