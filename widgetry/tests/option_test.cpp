/*
 * Runs the option dialog, and the parameter group that loads and saves its table, against a SQLite
 * file created anew for each test. Dialog tests queue a handler, which works on the live option
 * tree while DoModal runs and returns the button that ends it. What was saved is then read from
 * the file by a separate parameter group, so nothing left in the dialog's memory can satisfy a
 * check. The language tests add Polyglot, started on a database of its own, and switch languages
 * between dialogs to show that the option itself is what gets stored.
 */
#include <filesystem>

#include "FileTools.h"
#include "OptionDlg.h"
#include "Polyglot.h"
#include "SQLLite.h"
#include "port/resources.h"
#include "win/paths.h"
#include "testsupport/TempDatabase.h"
#include "testsupport/Text.h"
#include "widgetry_fixture.h"

namespace {

// The template and the scripted handlers must use the same id, as the handler is found by it.
const UINT IDD_TEST_OPTIONS = 9100;

// Registered during static initialisation, before a test can open the dialog. The template has no
// controls, since the option tree comes from COptionDlg.
const port::ResourceModule s_resources(port::ThisModule(), {
  port::rc::DIALOG(IDD_TEST_OPTIONS, 0, 0, 260, 200, L"Options", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}),
});

// An option dialog whose table is named after its class.
class CUnitsDlg : public COptionDlg {
  // The macro pair puts the class name into the runtime class, so renaming the class means
  // renaming the table in SetUp as well.
  DECLARE_DYNAMIC(CUnitsDlg)

 public:
  CUnitsDlg() : COptionDlg(IDD_TEST_OPTIONS) {}
};
IMPLEMENT_DYNAMIC(CUnitsDlg, COptionDlg)

class OptionTest : public WidgetryTest {
 protected:
  void SetUp() override {
    WidgetryTest::SetUp();
    // The process id keeps test programs running side by side from sharing a file. Only the bare
    // name is kept; the run path is added where a full path is needed.
    m_strFile.Format(L"widgetry_options_%d.db3", static_cast<int>(::getpid()));
    // A file left by an interrupted run under the same id would make CREATE TABLE fail.
    std::filesystem::remove(Native(m_strFile));
    CSQLLite db;
    ASSERT_TRUE(db.OpenDatabase(GetRunPath() + L"\\" + m_strFile));
    // INDEX and GROUP are SQL keywords and need the brackets to serve as column names.
    ASSERT_TRUE(db.execQuery(
        L"CREATE TABLE CUnitsDlg ([INDEX] TEXT, [GROUP] TEXT, LABEL TEXT, SPARE TEXT, [VALUE] TEXT, TYPE INTEGER,"
        L" OPTIONS TEXT, DESCRIPTION TEXT)"));
    // Type 1 becomes an edit and type 2 a combo whose choices are separated by semicolons, while
    // type 7 is one the dialog does not show. The doubled quote is SQL escaping, so the stored
    // name is O'Brien. The last group shares its name with the key of the second row, which a
    // lookup must not mix up.
    const wchar_t* rows[] = {
        L"('PREFIX','General','Room prefix','','Room',1,'','Prefix of new rooms')",
        L"('UNITS','Display','Unit system','','British',2,'Metric;British','Units shown')",
        L"('NAME','General','Project name','','O''Brien',1,'','Name')",
        L"('LOGO','Display','Logo','','logo.bmp',4,'','Picture')",
        L"('HIDDEN','Display','Hidden','','keep',7,'','Not shown')",
        L"('CASE','UNITS','Other case','','x',1,'','Group differing in case')",
    };
    // There is no column list, so the values must follow the column order of the CREATE TABLE
    // above.
    for (const wchar_t* r : rows) ASSERT_TRUE(db.execQuery(CString(L"INSERT INTO CUnitsDlg VALUES ") + r));
    ASSERT_TRUE(db.execQuery(L"CREATE TABLE Empty ([INDEX] TEXT, [GROUP] TEXT, LABEL TEXT, SPARE TEXT, [VALUE] TEXT,"
                             L" TYPE INTEGER, OPTIONS TEXT, DESCRIPTION TEXT)"));
  }
  void TearDown() override {
    std::filesystem::remove(Native(m_strFile));
    WidgetryTest::TearDown();
  }
  // The run path is joined with backslashes, which std::filesystem does not take as separators on
  // every system, so the path is converted first.
  static std::string Native(const CString& strFile) {
    return port::NativePath((GetRunPath() + L"\\" + strFile).str());
  }
  CString StoredValue(const wchar_t* pszKey) {
    CParameterGroup group;
    group.SetSqliteFileName(m_strFile);
    if (!group.Init(L"CUnitsDlg")) return L"<none>";
    CParameter* p = group.GetParameter(CString(pszKey));
    return p ? p->m_strValue : CString(L"<none>");
  }
  CString m_strFile;
};

TEST_F(OptionTest, LoadKeepsRowOrderAndDistinctGroups) {
  CParameterGroup group;
  group.SetSqliteFileName(m_strFile);
  ASSERT_EQ(group.Init(L"CUnitsDlg"), 1);
  EXPECT_EQ(group.GetParameterCount(), 6);
  const CStringArray& groups = group.GetGroupNames();
  // Six rows give three groups, in the order of their first appearance: General in row 0, Display
  // in row 1 and UNITS in row 5.
  ASSERT_EQ(groups.GetSize(), 3);
  EXPECT_EQ(groups[0], L"General");
  EXPECT_EQ(groups[1], L"Display");
  EXPECT_EQ(groups[2], L"UNITS");
  EXPECT_EQ(group.GetParameter(1)->m_strOptions, L"Metric;British");
  EXPECT_EQ(group.GetParameter(1)->m_nType, 2);
  // Keys are found regardless of case. Comparing pointers shows that it is the same object and not
  // merely an equal one.
  EXPECT_EQ(group.GetParameter(CString(L"units")), group.GetParameter(1));
  // With two arguments the lookup goes by group and label instead of by key, again ignoring case.
  EXPECT_EQ(group.GetParameter(CString(L"display"), CString(L"UNIT SYSTEM")), group.GetParameter(1));
  EXPECT_EQ(group.GetParameter(99), nullptr);
  EXPECT_EQ(group.GetParameter(CString(L"nothing")), nullptr);
  // An empty table and a missing one both give 0, and the six rows loaded before are gone
  // afterwards, which leaves Save nothing to store.
  EXPECT_EQ(group.Init(L"Empty"), 0);
  EXPECT_EQ(group.Init(L"NoSuchTable"), 0);
  EXPECT_EQ(group.GetParameterCount(), 0);
  EXPECT_EQ(group.Save(), 0);
}

TEST_F(OptionTest, SaveStoresQuotesAsTypedAndTouchesOnlyItsRows) {
  CParameterGroup group;
  group.SetSqliteFileName(m_strFile);
  ASSERT_EQ(group.Init(L"CUnitsDlg"), 1);
  // Put into an UPDATE without escaping, this text would close the literal, match every row and
  // comment out the rest. That is why the untouched rows are checked below too.
  group.GetParameter(CString(L"PREFIX"))->m_strValue = L"x' WHERE 1=1; --";
  group.GetParameter(CString(L"NAME"))->m_strValue = L"D'Arcy";
  ASSERT_EQ(group.Save(), 1);
  EXPECT_EQ(StoredValue(L"PREFIX"), L"x' WHERE 1=1; --");
  EXPECT_EQ(StoredValue(L"NAME"), L"D'Arcy");
  EXPECT_EQ(StoredValue(L"UNITS"), L"British");
  EXPECT_EQ(StoredValue(L"HIDDEN"), L"keep");
}

TEST_F(OptionTest, DialogShowsTheTableAndOkSavesWhatIsShown) {
  CUnitsDlg dlg;
  dlg.SetSqliteFileName(m_strFile);
  port::CScriptedResponder script;
  // The handler runs inside DoModal, when the tree has been filled and the window exists.
  script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest& r) -> port::CModalReply {
    COptionTree& tree = dlg.GetOptionTree();
    COptionTreeItem* pGeneral = tree.GetRootItem()->GetChild();
    // The ASSERT macros need a function returning void, so the handler records the failure and
    // cancels instead of following a null pointer.
    if (pGeneral == nullptr) {
      ADD_FAILURE() << "no groups";
      return IDCANCEL;
    }
    EXPECT_EQ(pGeneral->GetLabelText(), L"General");
    EXPECT_EQ(pGeneral->GetChildCount(), 2);
    COptionTreeItem* pDisplay = pGeneral->GetSibling();
    if (pDisplay == nullptr) {
      ADD_FAILURE() << "one group only";
      return IDCANCEL;
    }
    // Three rows belong to Display: the combo, the picture and the hidden one.
    EXPECT_EQ(pDisplay->GetChildCount(), 2);  // the row of an unknown type is not shown
    COptionTreeItem* pUnits = pDisplay->GetChild();
    EXPECT_EQ(pUnits->GetItemType(), OT_ITEM_COMBOBOX);
    EXPECT_EQ(pUnits->GetValueText(), L"British");
    // The cast relies on row order: the first child of General is PREFIX, whose type 1 makes it an
    // edit.
    auto* pEdit = static_cast<COptionTreeItemEdit*>(pGeneral->GetChild());
    pEdit->SetWindowText(L"Zone");
    auto* pCombo = static_cast<COptionTreeItemComboBox*>(pUnits);
    // Index 0 is "Metric" in the option list "Metric;British".
    pCombo->SetCurSel(0);
    // The picture has to be taken here, because the window is gone once DoModal returns.
    testsupport::SavePicture(r.pWnd, "option_dialog.png");
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(StoredValue(L"PREFIX"), L"Zone");
  EXPECT_EQ(StoredValue(L"UNITS"), L"Metric");
  EXPECT_EQ(StoredValue(L"LOGO"), L"logo.bmp");
  // A row that is not shown must come through a save unchanged.
  EXPECT_EQ(StoredValue(L"HIDDEN"), L"keep");
  EXPECT_TRUE(std::filesystem::exists(testsupport::OutputPath("option_dialog.png")));
}

TEST_F(OptionTest, CancelSavesOnlyWhenAsked) {
  // FALSE has to come first: it expects the original "Room", which the TRUE pass overwrites with
  // "Saved".
  for (BOOL bSaveAtCancel : {FALSE, TRUE}) {
    CUnitsDlg dlg;
    dlg.SetSqliteFileName(m_strFile);
    dlg.SetIsSaveAtCancel(bSaveAtCancel);
    port::CScriptedResponder script;
    script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest&) -> port::CModalReply {
      auto* pEdit = static_cast<COptionTreeItemEdit*>(dlg.GetOptionTree().GetRootItem()->GetChild()->GetChild());
      pEdit->SetWindowText(bSaveAtCancel ? L"Saved" : L"Dropped");
      return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(StoredValue(L"PREFIX"), bSaveAtCancel ? L"Saved" : L"Room");
  }
}

TEST_F(OptionTest, PositionIsStoredAndFoundUnderOneRoot) {
  {
    // The inner scope ends the first dialog and its responder, so the second dialog can only learn
    // the position from where it was stored.
    CUnitsDlg dlg;
    dlg.SetSqliteFileName(m_strFile);
    port::CScriptedResponder script;
    script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest& r) -> port::CModalReply {
      // The zero size is ignored because of SWP_NOSIZE; only the position changes.
      r.pWnd->SetWindowPos(nullptr, 140, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      return IDOK;
    });
    dlg.DoModal();
  }
  CUnitsDlg dlg;
  dlg.SetSqliteFileName(m_strFile);
  port::CScriptedResponder script;
  script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest& r) -> port::CModalReply {
    CRect rc;
    r.pWnd->GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 140);
    EXPECT_EQ(rc.top, 90);
    return IDCANCEL;
  });
  dlg.DoModal();
}

TEST_F(OptionTest, MissingTableShowsAnEmptyTree) {
  // A plain COptionDlg looks for a table named after itself, which SetUp does not create. The
  // dialog must still open and close normally.
  COptionDlg dlg(IDD_TEST_OPTIONS);
  dlg.SetSqliteFileName(m_strFile);
  port::CScriptedResponder script;
  script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest&) -> port::CModalReply {
    EXPECT_EQ(dlg.GetOptionTree().GetRootItem()->GetChildCount(), 0);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// The option dialog with Polyglot started on a language database of its own,
// which translates the two unit choices.
const wchar_t* kUnitLanguages = LR"(
CREATE TABLE Language (INDEX_CODE TEXT, [INDEX] TEXT, ENGLISH TEXT, CHINESE TEXT, NOTES TEXT);
CREATE TABLE DefaultValue (LANGUAGE TEXT, [DEFAULT] INTEGER, HIDE INTEGER, COLUMN_KEY TEXT);
INSERT INTO DefaultValue VALUES ('English', 1, 0, 'english');
INSERT INTO DefaultValue VALUES ('Chinese', 0, 0, 'chinese');
INSERT INTO Language VALUES ('SYS_01', 'Metric', 'Metric', '公制', '');
INSERT INTO Language VALUES ('SYS_02', 'British', 'British', '英制', '');
)";

class OptionLanguageTest : public OptionTest {
 protected:
  OptionLanguageTest() : m_language(kUnitLanguages) {}
  void SetUp() override {
    OptionTest::SetUp();
    ASSERT_EQ(PolyglotStartup(m_language.Path()), 1);
  }
  void TearDown() override {
    // Polyglot stops while its database still exists, since m_language is destroyed only after
    // TearDown.
    PolyglotShutdown();
    OptionTest::TearDown();
  }
  struct Shown {
    // Stays -1 if the handler fails or never runs, which matches no valid choice.
    int nSel = -1;
    CString strText;
  };
  // Opens the dialog, reads the unit choice it shows, optionally picks another
  // and ends with OK (saving) or Cancel.
  Shown ShowUnits(int nPick = -1) {
    Shown shown;
    CUnitsDlg dlg;
    dlg.SetSqliteFileName(m_strFile);
    port::CScriptedResponder script;
    script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest&) -> port::CModalReply {
      COptionTreeItem* pGeneral = dlg.GetOptionTree().GetRootItem()->GetChild();
      // The unit choice is the first child of the second group, and each step may be null if the
      // table did not load.
      COptionTreeItem* pDisplay = pGeneral ? pGeneral->GetSibling() : nullptr;
      if (pDisplay == nullptr || pDisplay->GetChild() == nullptr) {
        ADD_FAILURE() << "no unit choice";
        return IDCANCEL;
      }
      auto* pCombo = static_cast<COptionTreeItemComboBox*>(pDisplay->GetChild());
      // Read before the pick is applied, so the result describes the value stored earlier and not
      // the new choice.
      shown.nSel = pCombo->GetCurSel();
      shown.strText = pCombo->GetValueText();
      // Without a pick the dialog is cancelled, so that looking at the choice does not rewrite the
      // file.
      if (nPick < 0) return IDCANCEL;
      pCombo->SetCurSel(nPick);
      return IDOK;
    });
    dlg.DoModal();
    return shown;
  }
  // Writes to the table directly, to plant translated values that a save by the dialog would turn
  // back into the option. The value goes into the statement as it stands, so it must not contain a
  // single quote.
  void StoreUnits(const wchar_t* pszValue) {
    CSQLLite db;
    ASSERT_TRUE(db.OpenDatabase(GetRunPath() + L"\\" + m_strFile));
    CString strSQL;
    strSQL.Format(L"UPDATE CUnitsDlg SET [VALUE] = '%s' WHERE [INDEX] = 'UNITS'", pszValue);
    ASSERT_TRUE(db.execQuery(strSQL));
  }

  testsupport::TempDatabase m_language;
};

// A choice made in one language is stored as its option and is the choice shown
// in every other language.
TEST_F(OptionLanguageTest, AChoiceSurvivesALanguageChange) {
  ASSERT_EQ(SetLanguage(L"Chinese"), 1);
  // The table starts with British, shown in Chinese as the second choice; the call then picks
  // index 0 and saves it.
  Shown before = ShowUnits(0);
  EXPECT_EQ(before.nSel, 1);
  EXPECT_EQ(before.strText, L"英制");
  EXPECT_EQ(StoredValue(L"UNITS"), L"Metric");
  ASSERT_EQ(SetLanguage(L"English"), 1);
  Shown after = ShowUnits();
  EXPECT_EQ(after.nSel, 0);
  EXPECT_EQ(after.strText, L"Metric");
  ASSERT_EQ(SetLanguage(L"Chinese"), 1);
  after = ShowUnits();
  EXPECT_EQ(after.nSel, 0);
  EXPECT_EQ(after.strText, L"公制");
}

// A value stored as a choice's translation (in the current language or another
// one) still selects that choice; saving stores the option itself.
TEST_F(OptionLanguageTest, ATranslatedStoredValueSelectsItsChoice) {
  struct Case {
    const wchar_t* pszLanguage;
    const wchar_t* pszStored;
    int nSel;
    const wchar_t* pszShown;
  };
  for (Case c : {Case{L"English", L"英制", 1, L"British"}, Case{L"English", L"公制", 0, L"Metric"},
                 Case{L"Chinese", L"英制", 1, L"英制"}, Case{L"Chinese", L"British", 1, L"英制"}}) {
    ASSERT_EQ(SetLanguage(c.pszLanguage), 1);
    StoreUnits(c.pszStored);
    // Picking the choice that should already be shown ends the dialog with OK, so the option is
    // written back. In the first case the stored 英制 selects index 1 and is replaced by "British".
    Shown shown = ShowUnits(c.nSel);
    EXPECT_EQ(shown.nSel, c.nSel) << c.pszLanguage << " " << port::WideToMultiByte(c.pszStored, CP_UTF8);
    EXPECT_EQ(shown.strText, c.pszShown);
    EXPECT_EQ(StoredValue(L"UNITS"), c.nSel == 0 ? L"Metric" : L"British");
  }
}

// A language that only the database Polyglot was started on knows (the
// program folder's Language.db3 has no such column) still finds the choice
// stored under its translation.
TEST_F(OptionLanguageTest, ALanguageOfTheOpenDatabaseOnlySelectsItsChoice) {
  // The column is added after Polyglot has started, so the language is known only from the open
  // database.
  ASSERT_GE(m_language.Exec(L"ALTER TABLE Language ADD COLUMN ESPERANTO TEXT"), 0);
  ASSERT_GE(m_language.Exec(L"UPDATE Language SET ESPERANTO = 'Metra' WHERE [INDEX] = 'Metric'"), 0);
  ASSERT_GE(m_language.Exec(L"UPDATE Language SET ESPERANTO = 'Brita' WHERE [INDEX] = 'British'"), 0);
  ASSERT_GE(m_language.Exec(L"INSERT INTO DefaultValue VALUES ('Esperanto', 0, 0, 'esperanto')"), 0);
  // The current language is English, so the stored Esperanto word has to be found through a
  // language that is not selected.
  ASSERT_EQ(SetLanguage(L"English"), 1);
  for (const wchar_t* pszStored : {L"Brita", L"Metra"}) {
    StoreUnits(pszStored);
    const int nSel = CString(pszStored) == L"Metra" ? 0 : 1;
    Shown shown = ShowUnits(nSel);
    EXPECT_EQ(shown.nSel, nSel) << port::WideToMultiByte(pszStored, CP_UTF8);
    EXPECT_EQ(StoredValue(L"UNITS"), nSel == 0 ? L"Metric" : L"British");
  }
}

}  // namespace
