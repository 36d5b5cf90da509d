// The product database edited while the program runs: the catalogue keeps
// the models' rows it read, and RESULT after the edit must show and save what
// a fresh program shows on the saved copy of the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BrowseDlg.h"
#include "DocumentsRes.h"
#include "IDPRecord.h"
#include "InUnitMap.h"
#include "MainWindowFixture.h"
#include "ProductCatalogue.h"
#include "ResultDlg.h"
#include "RowData.h"
#include "Unit.h"
#include "UnitSystem.h"

namespace {

CString PageText(CMProjectDlg& main) { return main.m_pResultPage->m_Browser.GetDocumentText(); }

class CatalogueEditTest : public MainWindowTest {
 protected:
  // Each unit's record (as its row holds it) in a saved project, opened
  // into a project of its own.
  std::vector<std::vector<unsigned char>> SavedUnits(const std::string& name) {
    std::vector<std::vector<unsigned char>> records;
    m_pProject = std::make_unique<CProject>();
    EXPECT_EQ(g_pProject->OpenProjectData(m_folder.Win(name)), 1);
    for (POSITION pos = g_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;) {
      CIDPRecordWriter record;
      record.SetValue(CString());
      g_pProject->m_ListRowData.GetNext(pos)->m_Unit.WriteRecord(record);
      records.emplace_back();
      record.Encode(records.back());
    }
    return records;
  }

  // A fresh program and project on the saved copy, through the pages to the
  // results: its page, and the project saved again under the second name.
  CString FreshProgramPage(const std::string& saved, const std::string& savedAgain) {
    m_pProject = std::make_unique<CProject>();
    CString szFresh;
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      ASSERT_EQ(g_pProject->OpenProjectData(m_folder.Win(saved)), 1);
      main.ShowAllBtn(1);
      main.OnButtonProject();
      main.m_pProjectPage->OnButtonOpen(CString());
      main.OnButtonDraw();
      script.OnMessageBox(IDOK);
      for (int i = 0; i < 3; i++) main.OnButtonNext();
      ASSERT_EQ(main.m_nCurrentPage, 5);
      szFresh = PageText(main);
      ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win(savedAgain)), 1);
    });
    return szFresh;
  }
};

CInUnitMap* FirstIndoor(CUnitSystem& system) {
  for (CEquipmentMap* pNode : system.m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pIn->m_pUnit != nullptr) return pIn;
  return nullptr;
}

// Shows the browser's leaf whose table is szTable; false when none shows it.
bool ShowTable(CBrowseDlg& dlg, HTREEITEM hParent, const CString& szTable) {
  for (HTREEITEM h = hParent ? dlg.m_Tree.GetChildItem(hParent) : dlg.m_Tree.GetRootItem(); h;
       h = dlg.m_Tree.GetNextSiblingItem(h)) {
    if (dlg.m_Tree.ItemHasChildren(h)) {
      if (ShowTable(dlg, h, szTable)) return true;
      continue;
    }
    dlg.m_Tree.SelectItem(h);
    if (dlg.m_szTableName == szTable) return true;
  }
  return false;
}

// Types the text into the browser's cell of the model's field, as a person
// edits it.
void TypeCell(CBrowseDlg& dlg, const CString& szModel, const wchar_t* szField, const wchar_t* szText) {
  int nRow = -1, nCol = -1;
  for (int r = 0; r < dlg.m_ArrayField.GetSize(); r++)
    if (dlg.m_ArrayField[r] == szField) nRow = r;
  for (int c = 3; c < dlg.m_Grid.GetColumnCount(); c++)
    if (dlg.m_Grid.GetItemText(0, c) == szModel) nCol = c;
  ASSERT_GE(nRow, 0) << CStringA(szField).GetString();
  ASSERT_GE(nCol, 0) << CStringA(szModel).GetString();
  ASSERT_TRUE(dlg.m_Grid.EditCell(nRow, nCol));
  CWnd* pEdit = dlg.m_Grid.GetDlgItem(IDC_INPLACE_CONTROL);
  ASSERT_NE(pEdit, nullptr);
  port::user::Key(pEdit, 'A', MK_CONTROL);
  port::user::Key(pEdit, VK_BACK);
  port::user::Type(pEdit, szText);
  port::user::Key(pEdit, VK_RETURN);
}

// The demo's results shown twice (the second time from the rows the first
// kept), then a model of the first system given another dimension and
// weight in the editable database browser and RESULT clicked again, then
// the project saved; a fresh program opens the saved copy and goes to the
// results through the pages. Both show the same page and save the same
// project, with the model's new dimension and weight.
TEST_F(CatalogueEditTest, ResultAfterTheBrowsersEditShowsWhatAFreshProgramShows) {
  m_folder.Write("Database.ini", "[Database]\nPassword=coils\n");
  const wchar_t kDimension[] = L"1234x567x89";
  const wchar_t kWeight[] = L"98.7";
  CString szEdited, szModel;
  int nRows = 0;
  {
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      ShowDemoResults(script, main);
      ASSERT_EQ(main.m_nCurrentPage, 5);
      // RESULT from the project page, as a person goes back to it: the
      // results page is shown anew.
      main.OnButtonProject();
      main.OnButtonResult();
      const CString szBefore = PageText(main);
      CInUnitMap* pIn = FirstIndoor(*g_pProject->m_ArrayUnitSystem[0]);
      ASSERT_NE(pIn, nullptr);
      szModel = pIn->m_pUnit->m_szModel;
      const CIndexContent* pRecord = g_pProductCatalogue->FindIndexContent(pIn->m_pUnit);
      ASSERT_NE(pRecord, nullptr);
      const CString szTable = pRecord->m_szTableName;
      EXPECT_EQ(szBefore.Find(kDimension), -1);

      script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
        r.pWnd->SetDlgItemText(IDC_PASSWORD_EDIT, L"coils");
        return port::CModalReply(IDOK);
      });
      script.OnDialog(IDD_BROWSE, [&](port::CModalRequest& r) {
        auto& dlg = *static_cast<CBrowseDlg*>(r.pWnd);
        EXPECT_TRUE(ShowTable(dlg, nullptr, szTable)) << CStringA(szTable).GetString();
        TypeCell(dlg, szModel, L"NetDimension+Body(WxHxD)+mm", kDimension);
        TypeCell(dlg, szModel, L"NetWeight+Body+kg", kWeight);
        return port::CModalReply(IDCANCEL);
      });
      main.OnMenuModifyDatabase();
      if (HasFatalFailure()) return;

      main.OnButtonProject();
      main.OnButtonResult();
      ASSERT_EQ(main.m_nCurrentPage, 5);
      szEdited = PageText(main);
      EXPECT_NE(szEdited.Find(kDimension), -1);
      EXPECT_EQ(pIn->m_pUnit->m_szDimension, CString(kDimension));
      EXPECT_EQ(pIn->m_pUnit->m_szWeight, CString(kWeight));
      nRows = static_cast<int>(g_pProject->m_ListRowData.GetCount());
      ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("Edited.vrf")), 1);
    });
  }
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(szEdited.IsEmpty());

  // A fresh program and project on the saved copy.
  const CString szFresh = FreshProgramPage("Edited.vrf", "Fresh.vrf");
  EXPECT_EQ(szFresh, szEdited);
  // The units' records as each program saved them, read back without a
  // product database (nothing read again from the catalogue).
  const std::vector<std::vector<unsigned char>> edited = SavedUnits("Edited.vrf");
  EXPECT_EQ(SavedUnits("Fresh.vrf"), edited);
  EXPECT_EQ(edited.size(), static_cast<size_t>(nRows));
}

// The product database's file replaced or changed from outside between two
// RESULTs, each way a person's tools do it: a model of the first system
// given another dimension and weight in a copy renamed over the file (as an
// installer puts a new database in place), in a copy's bytes copied over it,
// and by another program's statement. The second RESULT shows the change,
// and equals what a fresh program shows on the saved copy of the project.
TEST_F(CatalogueEditTest, ResultAfterTheDatabaseFileChangesOutsideShowsWhatAFreshProgramShows) {
  namespace fs = std::filesystem;
  const std::string database = m_folder.Native("Database/ProductV1.0.mdb");
  // The statement that gives the model the dimension and a weight.
  const auto change = [](const CString& szTable, const CString& szModel, const std::string& dimension) {
    return "UPDATE [" + std::string(CStringA(szTable).GetString()) + "] SET [NetDimension+Body(WxHxD)+mm] = '" +
           dimension + "', [NetWeight+Body+kg] = 98.7 WHERE [Model+Model+Model] = '" +
           std::string(CStringA(szModel).GetString()) + "'";
  };
  const auto changedCopy = [&](const std::string& sql) {
    const std::string copy = m_folder.Native("Database/copy.mdb");
    fs::copy_file(database, copy, fs::copy_options::overwrite_existing);
    CAdoConnection other;
    EXPECT_TRUE(other.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_folder.Win("Database/copy.mdb"), -1));
    other.Execute(CString(sql.c_str()));
    return copy;
  };
  const struct {
    const char* szWay;
    std::function<void(const std::string&)> apply;  // the statement of the change
  } ways[] = {
      {"a changed copy renamed over the file",
       [&](const std::string& sql) { ASSERT_EQ(::rename(changedCopy(sql).c_str(), database.c_str()), 0); }},
      {"a changed copy's bytes copied over the file",
       [&](const std::string& sql) { testsupport::WriteFile(database, testsupport::ReadFile(changedCopy(sql))); }},
      {"another program's statement",
       [&](const std::string& sql) {
         ASSERT_EQ(std::system(("sqlite3 '" + database + "' \"" + sql + "\"").c_str()), 0);
       }},
  };
  int n = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.szWay);
    const std::string dimension = "1234x567x" + std::to_string(80 + ++n);
    CString szEdited;
    {
      m_pProject = std::make_unique<CProject>();
      port::CScriptedResponder script;
      RunMain(script, [&](CMProjectDlg& main) {
        ShowDemoResults(script, main);
        main.OnButtonProject();
        main.OnButtonResult();
        EXPECT_EQ(PageText(main).Find(CString(dimension.c_str())), -1);
        CInUnitMap* pIn = FirstIndoor(*g_pProject->m_ArrayUnitSystem[0]);
        ASSERT_NE(pIn, nullptr);
        const CIndexContent* pRecord = g_pProductCatalogue->FindIndexContent(pIn->m_pUnit);
        ASSERT_NE(pRecord, nullptr);
        way.apply(change(pRecord->m_szTableName, pIn->m_pUnit->m_szModel, dimension));
        if (HasFatalFailure()) return;
        main.OnButtonProject();
        main.OnButtonResult();
        ASSERT_EQ(main.m_nCurrentPage, 5);
        szEdited = PageText(main);
        EXPECT_NE(szEdited.Find(CString(dimension.c_str())), -1);
        EXPECT_EQ(pIn->m_pUnit->m_szDimension, CString(dimension.c_str()));
        ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("Edited.vrf")), 1);
      });
    }
    if (HasFatalFailure()) return;
    EXPECT_EQ(FreshProgramPage("Edited.vrf", "Fresh.vrf"), szEdited);
    EXPECT_EQ(SavedUnits("Fresh.vrf"), SavedUnits("Edited.vrf"));
  }
}

}  // namespace
