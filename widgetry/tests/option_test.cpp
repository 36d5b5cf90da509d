#include <filesystem>

#include "FileTools.h"
#include "OptionDlg.h"
#include "Polyglot.h"
#include "SQLLite.h"
#include "port/resources.h"
#include "win/paths.h"
#include "widgetry_fixture.h"

namespace {

const UINT IDD_TEST_OPTIONS = 9100;

const port::ResourceModule s_resources(port::ThisModule(), {
  port::rc::DIALOG(IDD_TEST_OPTIONS, 0, 0, 260, 200, L"Options", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}),
});

// An option dialog whose table is named after its class.
class CUnitsDlg : public COptionDlg {
  DECLARE_DYNAMIC(CUnitsDlg)

 public:
  CUnitsDlg() : COptionDlg(IDD_TEST_OPTIONS) {}
};
IMPLEMENT_DYNAMIC(CUnitsDlg, COptionDlg)

class OptionTest : public WidgetryTest {
 protected:
  void SetUp() override {
    WidgetryTest::SetUp();
    m_strFile.Format(L"widgetry_options_%d.db3", static_cast<int>(::getpid()));
    std::filesystem::remove(Native(m_strFile));
    CSQLLite db;
    ASSERT_TRUE(db.OpenDatabase(GetRunPath() + L"\\" + m_strFile));
    ASSERT_TRUE(db.execQuery(
        L"CREATE TABLE CUnitsDlg ([INDEX] TEXT, [GROUP] TEXT, LABEL TEXT, SPARE TEXT, [VALUE] TEXT, TYPE INTEGER,"
        L" OPTIONS TEXT, DESCRIPTION TEXT)"));
    const wchar_t* rows[] = {
        L"('PREFIX','General','Room prefix','','Room',1,'','Prefix of new rooms')",
        L"('UNITS','Display','Unit system','','British',2,'Metric;British','Units shown')",
        L"('NAME','General','Project name','','O''Brien',1,'','Name')",
        L"('LOGO','Display','Logo','','logo.bmp',4,'','Picture')",
        L"('HIDDEN','Display','Hidden','','keep',7,'','Not shown')",
        L"('CASE','UNITS','Other case','','x',1,'','Group differing in case')",
    };
    for (const wchar_t* r : rows) ASSERT_TRUE(db.execQuery(CString(L"INSERT INTO CUnitsDlg VALUES ") + r));
    ASSERT_TRUE(db.execQuery(L"CREATE TABLE Empty ([INDEX] TEXT, [GROUP] TEXT, LABEL TEXT, SPARE TEXT, [VALUE] TEXT,"
                             L" TYPE INTEGER, OPTIONS TEXT, DESCRIPTION TEXT)"));
  }
  void TearDown() override {
    std::filesystem::remove(Native(m_strFile));
    WidgetryTest::TearDown();
  }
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
  ASSERT_EQ(groups.GetSize(), 3);
  EXPECT_EQ(groups[0], L"General");
  EXPECT_EQ(groups[1], L"Display");
  EXPECT_EQ(groups[2], L"UNITS");
  EXPECT_EQ(group.GetParameter(1)->m_strOptions, L"Metric;British");
  EXPECT_EQ(group.GetParameter(1)->m_nType, 2);
  EXPECT_EQ(group.GetParameter(CString(L"units")), group.GetParameter(1));
  EXPECT_EQ(group.GetParameter(CString(L"display"), CString(L"UNIT SYSTEM")), group.GetParameter(1));
  EXPECT_EQ(group.GetParameter(99), nullptr);
  EXPECT_EQ(group.GetParameter(CString(L"nothing")), nullptr);
  EXPECT_EQ(group.Init(L"Empty"), 0);
  EXPECT_EQ(group.Init(L"NoSuchTable"), 0);
  EXPECT_EQ(group.GetParameterCount(), 0);
  EXPECT_EQ(group.Save(), 0);
}

TEST_F(OptionTest, SaveStoresQuotesAsTypedAndTouchesOnlyItsRows) {
  CParameterGroup group;
  group.SetSqliteFileName(m_strFile);
  ASSERT_EQ(group.Init(L"CUnitsDlg"), 1);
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
  script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest& r) -> port::CModalReply {
    COptionTree& tree = dlg.GetOptionTree();
    COptionTreeItem* pGeneral = tree.GetRootItem()->GetChild();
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
    EXPECT_EQ(pDisplay->GetChildCount(), 2);  // the row of an unknown type is not shown
    COptionTreeItem* pUnits = pDisplay->GetChild();
    EXPECT_EQ(pUnits->GetItemType(), OT_ITEM_COMBOBOX);
    EXPECT_EQ(pUnits->GetValueText(), L"British");
    auto* pEdit = static_cast<COptionTreeItemEdit*>(pGeneral->GetChild());
    pEdit->SetWindowText(L"Zone");
    auto* pCombo = static_cast<COptionTreeItemComboBox*>(pUnits);
    pCombo->SetCurSel(0);
    port::GrabWindow(r.pWnd, WinPath(TestFolder() / "option_dialog.png"));
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(StoredValue(L"PREFIX"), L"Zone");
  EXPECT_EQ(StoredValue(L"UNITS"), L"Metric");
  EXPECT_EQ(StoredValue(L"LOGO"), L"logo.bmp");
  EXPECT_EQ(StoredValue(L"HIDDEN"), L"keep");
  EXPECT_TRUE(std::filesystem::exists(TestFolder() / "option_dialog.png"));
}

TEST_F(OptionTest, CancelSavesOnlyWhenAsked) {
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
    CUnitsDlg dlg;
    dlg.SetSqliteFileName(m_strFile);
    port::CScriptedResponder script;
    script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest& r) -> port::CModalReply {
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
  COptionDlg dlg(IDD_TEST_OPTIONS);
  dlg.SetSqliteFileName(m_strFile);
  port::CScriptedResponder script;
  script.OnDialog(IDD_TEST_OPTIONS, [&](port::CModalRequest&) -> port::CModalReply {
    EXPECT_EQ(dlg.GetOptionTree().GetRootItem()->GetChildCount(), 0);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
