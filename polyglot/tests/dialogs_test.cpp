// Translated message-box buttons and the two language dialogs, answered
// through the modal responder.
#include <gtest/gtest.h>

#include "LanguageDlg.h"
#include "PolyglotFixture.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"

using polyglot_test::PolyglotTest;

namespace {

// The cast is unchecked, so this fits only a dialog in which IDC_LANGUAGE_LIST is a list box.
CListBox* ListOf(port::CModalRequest& request) {
  return static_cast<CListBox*>(request.pWnd->GetDlgItem(IDC_LANGUAGE_LIST));
}

// Texts are kept in list order, so comparing the result with a vector checks the order as well.
std::vector<CString> Entries(CListBox* pList) {
  std::vector<CString> entries;
  for (int i = 0; i < pList->GetCount(); ++i) {
    CString str;
    pList->GetText(i, str);
    entries.push_back(str);
  }
  return entries;
}

}  // namespace

TEST_F(PolyglotTest, MessageBoxButtonsComeBackTranslated) {
  // Chinese is set so that translated captions differ visibly from the standard ones.
  ASSERT_EQ(SetLanguage(L"Chinese"), 1);
  port::CScriptedResponder script;
  // The answers are queued beforehand and used in the order of the calls: No for the first box, OK
  // for the next two, Cancel for the plain one.
  script.OnMessageBox(IDNO).OnMessageBox(IDOK).OnMessageBox(IDOK).OnMessageBox(IDCANCEL);
  EXPECT_EQ(_TRS_MessageBox(L"Save?", L"Title", MB_YESNOCANCEL), IDNO);
  _TRS_AfxMessageBox(L"Done", L"Title");
  EXPECT_EQ(_TRS_MessageBox(nullptr, L"Go on?", L"Title", MB_OKCANCEL), IDOK);
  // A plain box afterwards keeps its own captions: each hook ends with its box.
  EXPECT_EQ(MessageBoxW(nullptr, L"Plain", L"Title", MB_OKCANCEL), IDCANCEL);

  const auto& shown = script.Shown();
  // This must be fatal, because entries 0 to 3 are read below.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].strText, CString(L"Save?"));
  EXPECT_EQ(shown[0].strCaption, CString(L"Title"));
  EXPECT_EQ(shown[0].ButtonText(IDYES), CString(L"是"));
  EXPECT_EQ(shown[0].ButtonText(IDNO), CString(L"否"));
  EXPECT_EQ(shown[0].ButtonText(IDCANCEL), CString(L"取消"));
  EXPECT_EQ(shown[1].ButtonText(IDOK), CString(L"确定"));
  // The mask keeps only the bits that choose the buttons, so an icon or other flag in nType does
  // not matter.
  EXPECT_EQ(shown[1].nType & MB_TYPEMASK, static_cast<UINT>(MB_OK));
  EXPECT_EQ(shown[2].ButtonText(IDOK), CString(L"确定"));
  EXPECT_EQ(shown[2].ButtonText(IDCANCEL), CString(L"取消"));
  // The language is still Chinese here, so a hook left in place would show as 确定 instead of OK.
  EXPECT_EQ(shown[3].ButtonText(IDOK), CString(L"OK"));
  EXPECT_EQ(shown[3].ButtonText(IDCANCEL), CString(L"Cancel"));
}

// InvokeSelectLanguageDlg returns true only if the current language changed. The four runs cover a
// switch, Cancel after picking another entry, OK on the current language, and a double click.
TEST_F(PolyglotTest, SelectionDialogListsOfferedLanguagesAndSwitches) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_SELECT_LANGUAGE, [](port::CModalRequest& request) {
    CListBox* pList = ListOf(request);
    // Hidden languages and the row named INDEX are not offered.
    EXPECT_EQ(Entries(pList), (std::vector<CString>{L"English", L"Chinese"}));
    // The current language is preselected: English is entry 0 now, and Chinese is entry 1 in the
    // next run.
    EXPECT_EQ(pList->GetCurSel(), 0);
    // The caption is itself looked up, in row SYS_07, which is why it reads 选择 after the switch.
    EXPECT_EQ(request.strCaption, CString(L"Select"));
    EXPECT_EQ(request.ButtonText(IDOK), CString(L"OK"));
    EXPECT_TRUE(testsupport::SavePicture(request.pWnd, "select_language.png"));
    // Selecting an entry does not switch yet; the choice counts once the dialog ends with OK.
    port::user::SelectItem(pList, 1);
    return IDOK;
  });
  EXPECT_TRUE(InvokeSelectLanguageDlg());
  EXPECT_EQ(GetLanguage(), CString(L"Chinese"));

  // The dialog now speaks the chosen language; cancelling changes nothing.
  script.OnDialog(IDD_SELECT_LANGUAGE, [](port::CModalRequest& request) {
    EXPECT_EQ(request.strCaption, CString(L"选择"));
    EXPECT_EQ(request.ButtonText(IDOK), CString(L"确定"));
    EXPECT_EQ(request.ButtonText(IDCANCEL), CString(L"取消"));
    EXPECT_EQ(ListOf(request)->GetCurSel(), 1);
    EXPECT_TRUE(testsupport::SavePicture(request.pWnd, "select_language_chinese.png"));
    // English is picked and then cancelled, so Chinese afterwards shows that the selection was
    // dropped.
    port::user::SelectItem(ListOf(request), 0);
    return IDCANCEL;
  });
  EXPECT_FALSE(InvokeSelectLanguageDlg());
  EXPECT_EQ(GetLanguage(), CString(L"Chinese"));

  // OK on the language already current is no change.
  script.OnDialog(IDD_SELECT_LANGUAGE, IDOK);
  EXPECT_FALSE(InvokeSelectLanguageDlg());

  // A double click chooses and closes.
  script.OnDialog(IDD_SELECT_LANGUAGE, [](port::CModalRequest& request) {
    port::user::DoubleClickItem(ListOf(request), 0);
    // 0 is no button's id, so the outcome has to come from the double click itself.
    return 0;
  });
  EXPECT_TRUE(InvokeSelectLanguageDlg());
  EXPECT_EQ(GetLanguage(), CString(L"English"));
  // The caption row was added once, with its note.
  EXPECT_EQ(m_db.Count(L"Language"), 8);
}

TEST_F(PolyglotTest, AddRowDialogShowsTheNextCodeAndStoresTheText) {
  // With code 1 taken, the dialog has to offer 2.
  m_db.Exec(L"insert into Language (INDEX_CODE, [INDEX]) values ('LAN_0000000001', 'a')");
  port::CScriptedResponder script;
  script.OnDialog(IDD_LANGUAGE_ROW, [](port::CModalRequest& request) {
    CString strCode;
    request.pWnd->GetDlgItemText(IDC_LANGUAGE_CODE, strCode);
    EXPECT_EQ(strCode, CString(L"LAN_0000000002"));
    CWnd* pFocus = CWnd::GetFocus();
    // GetFocus may give null; 0 then stands in and fails the comparison instead of crashing.
    EXPECT_EQ(pFocus ? pFocus->GetDlgCtrlID() : 0, IDC_LANGUAGE_ENGLISH);
    // The apostrophe would end an SQL literal early if the text were put into the statement
    // unescaped.
    port::user::Type(request.pWnd->GetDlgItem(IDC_LANGUAGE_ENGLISH), L"Indoor unit's name");
    EXPECT_TRUE(testsupport::SavePicture(request.pWnd, "language_row.png"));
    return IDOK;
  });
  InvokLanguageDlg();
  // In SQL, || gives NULL as soon as one part is NULL. The expected text therefore also shows that
  // CHINESE and NOTES are stored as empty texts, not NULL.
  EXPECT_EQ(m_db.Column(L"select [INDEX] || '|' || ENGLISH || '|' || CHINESE || '|' || NOTES from Language "
                        L"where INDEX_CODE = 'LAN_0000000002'"),
            std::vector<CString>{L"Indoor unit's name|||"});

  // An empty English text or Cancel writes nothing.
  script.OnDialog(IDD_LANGUAGE_ROW, IDOK);
  InvokLanguageDlg();
  script.OnDialog(IDD_LANGUAGE_ROW, [](port::CModalRequest& request) {
    port::user::Type(request.pWnd->GetDlgItem(IDC_LANGUAGE_ENGLISH), L"Never");
    return IDCANCEL;
  });
  InvokLanguageDlg();
  // The count is 8 rows of the schema, 1 inserted above and 1 from the first dialog; the two later
  // dialogs add nothing.
  EXPECT_EQ(m_db.Count(L"Language"), 10);
}

// No fixture is used, so the library is not started and the dialogs have to open without any data.
TEST(PolyglotDialogsWithoutDatabase, SelectionListStaysEmpty) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_SELECT_LANGUAGE, [](port::CModalRequest& request) {
    EXPECT_EQ(ListOf(request)->GetCount(), 0);
    // Without a table the lookup gives back the text it was asked for.
    EXPECT_EQ(request.strCaption, CString(L"Select"));
    return IDOK;
  });
  // The list is empty, so OK has nothing to choose and counts as no change.
  EXPECT_FALSE(InvokeSelectLanguageDlg());
  script.OnDialog(IDD_LANGUAGE_ROW, [](port::CModalRequest& request) {
    CString strCode;
    request.pWnd->GetDlgItemText(IDC_LANGUAGE_CODE, strCode);
    // ERROR stands where the next code would be, as there is no table to derive one from.
    EXPECT_EQ(strCode, CString(L"ERROR"));
    port::user::Type(request.pWnd->GetDlgItem(IDC_LANGUAGE_ENGLISH), L"Text");
    return IDOK;
  });
  // Nothing is checked after this call: the point is that OK with a typed text returns normally
  // without a database.
  InvokLanguageDlg();
}
