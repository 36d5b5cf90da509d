// The product database edited while the program runs: the catalogue keeps
// the models' rows it read, and RESULT after the edit must show and save what
// a fresh program shows on the saved copy of the project.
#include <gtest/gtest.h>

#include <filesystem>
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
};

CInUnitMap* FirstIndoor(CUnitSystem& system) {
  for (CEquipmentMap* pNode : system.m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pIn->m_pUnit != nullptr) return pIn;
  return nullptr;
}

CString PageText(CMProjectDlg& main) { return main.m_pResultPage->m_Browser.GetDocumentText(); }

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
  m_pProject = std::make_unique<CProject>();
  CString szFresh;
  {
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      ASSERT_EQ(g_pProject->OpenProjectData(m_folder.Win("Edited.vrf")), 1);
      main.ShowAllBtn(1);
      main.OnButtonProject();
      main.m_pProjectPage->OnButtonOpen(CString());
      main.OnButtonDraw();
      script.OnMessageBox(IDOK);
      for (int i = 0; i < 3; i++) main.OnButtonNext();
      ASSERT_EQ(main.m_nCurrentPage, 5);
      szFresh = PageText(main);
      ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("Fresh.vrf")), 1);
    });
  }
  EXPECT_EQ(szFresh, szEdited);
  // The units' records as each program saved them, read back without a
  // product database (nothing read again from the catalogue).
  const std::vector<std::vector<unsigned char>> edited = SavedUnits("Edited.vrf");
  EXPECT_EQ(SavedUnits("Fresh.vrf"), edited);
  EXPECT_EQ(edited.size(), static_cast<size_t>(nRows));
}

}  // namespace
