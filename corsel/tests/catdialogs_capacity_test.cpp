// The capacity tables: list entries and table names, the grid's column order
// and merges, and printing into a .docx made from the template, handed to a
// recording opener.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CapacityTableDlg.h"
#include "ProductDbFixture.h"
#include "ProgressWatcher.h"
#include "ProgressWnd.h"
#include "WordAutomation.h"
#include "WriteFailures.h"
#include "port/responder.h"
#include "testsupport/Environment.h"
#include "testsupport/LibreOffice.h"
#include "testsupport/Opener.h"
#include "testsupport/Pictures.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) n++;
  return n;
}

CStringArray Names(std::initializer_list<const wchar_t*> names) {
  CStringArray ar;
  for (const wchar_t* s : names) ar.Add(s);
  return ar;
}

class CapacityTables : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    // The templates of the program folder; documents and the opener's notes
    // stay in the test's folder.
    fs::create_directories(m_folder.Path() / "result");
    for (const char* name : {"Capacity WordTable.dot", "Capacity Table_German.dot"})
      fs::copy_file(fs::current_path() / "result" / name, m_folder.Path() / "result" / name);
    fs::create_directories(m_folder.Path() / "tmp");
    m_documents.emplace((m_folder.Path() / "tmp").string());
    // A model whose name holds every character that the table name replaces.
    for (const wchar_t* szTable : {L"A_12_5_X__C", L"A_12_5_X__H"}) {
      Execute((CString(L"CREATE TABLE ") + szTable +
               L" (ID INTEGER PRIMARY KEY, T REAL, DBF REAL, DB REAL, WB REAL)").GetString());
      const double rows[][4] = {{5, 41, 5, 4}, {5, 50, 10, 8}, {5, 59, 15, 12}, {5, 68, 20, 16}, {5, 77, 25, 20},
                                {7, 41, 5, 4},  {5, 50, 10, 8}};
      for (const auto& r : rows) {
        CString sql;
        sql.Format(L"INSERT INTO %s (T, DBF, DB, WB) VALUES (%g, %g, %g, %g)", szTable, r[0], r[1], r[2], r[3]);
        Execute(sql);
      }
    }
  }
  void TearDown() override {
    m_documents.reset();
    ProductDbTest::TearDown();
  }
  // The document the opener was given first, read whole; empty when none came.
  std::string OpenedDocument(const char* part = "word/document.xml") {
    const std::vector<std::string> opened = m_opener.Opened();
    std::string xml;
    if (!opened.empty()) Word::ReadPackagePart(port::WindowsPath(opened[0]).c_str(), part, xml);
    return xml;
  }
  static std::vector<CString> Entries(CWnd* pDlg) {
    std::vector<CString> v;
    CListBox* pList = static_cast<CListBox*>(pDlg->GetDlgItem(IDC_LIST_CAPACITY_TABLE));
    for (int i = 0; i < pList->GetCount(); i++) {
      CString s;
      pList->GetText(i, s);
      v.push_back(s);
    }
    return v;
  }
  static std::vector<CString> Row(CGridCtrl& grid, int nRow) {
    std::vector<CString> v;
    for (int c = 0; c < grid.GetColumnCount(); c++) v.push_back(grid.GetItemText(nRow, c));
    return v;
  }

  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
  testsupport::RecordingOpener m_opener{m_folder.Path()};
};

TEST_F(CapacityTables, ModelNamesGiveTheirTablesAndATableThatDoesNotOpenLeavesTheGrid) {
  EXPECT_EQ(CCapacityTableBaseDlg::TableNameOf(L"A-12.5 (X)_C"), L"A_12_5_X__C");
  EXPECT_EQ(CCapacityTableBaseDlg::TableNameOf(L"A/B 1_H"), L"A_B1_H");
  port::CScriptedResponder script;
  script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
    EXPECT_EQ(r.strCaption, L"Capacity WordTable");
    EXPECT_EQ(Entries(r.pWnd), (std::vector<CString>{L"A-12.5 (X)_C", L"A-12.5 (X)_H"}));
    // The fixture table has no ratio column to order by: its query fails and
    // the grid stays as it was made, without a message.
    CGridCtrl& grid = static_cast<CCapaticyTableDlg*>(r.pWnd)->m_Grid;
    EXPECT_EQ(grid.GetRowCount(), 25);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    return IDCANCEL;
  });
  CCapaticyTableDlg dlg(Names({L"A-12.5 (X)"}), 0);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CapacityTables, TheGridOrdersTheColumnsAndMergesRunsOfTheFirst) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
    CGridCtrl& grid = static_cast<CCapaticyInTableDlg*>(r.pWnd)->m_Grid;
    // ID is not shown; DBF follows DB; the first heading stays empty.
    EXPECT_EQ(Row(grid, 0), (std::vector<CString>{L"", L"DB", L"DBF", L"WB"}));
    EXPECT_EQ(grid.GetRowCount(), 8);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(Row(grid, 2), (std::vector<CString>{L"5", L"10", L"50", L"8"}));
    // Five equal first cells form one merge; the 5 after the 7 starts afresh.
    EXPECT_EQ(grid.GetMergedRange(3, 0), CCellRange(1, 0, 5, 0));
    EXPECT_FALSE(grid.IsMergedCell(6, 0));
    EXPECT_FALSE(grid.IsMergedCell(7, 0));
    EXPECT_EQ(grid.GetRowHeight(4), 20);
    EXPECT_EQ(grid.GetColumnWidth(2), 60);
    return IDCANCEL;
  });
  CCapaticyInTableDlg dlg(Names({L"A-12.5 (X)_C"}));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CapacityTables, ADemoOutdoorTableIsOrderedByRatioAndOutdoorTemperature) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
    CGridCtrl& grid = static_cast<CCapaticyTableDlg*>(r.pWnd)->m_Grid;
    EXPECT_EQ(grid.GetItemText(0, 0), L"");
    EXPECT_EQ(grid.GetItemText(0, 1), L"DB");
    EXPECT_EQ(grid.GetItemText(0, 2), L"DBF");
    EXPECT_EQ(grid.GetRowCount(), 81);
    for (int r = 2; r < grid.GetRowCount(); r++) {
      const double pre0 = _wtof(grid.GetItemText(grid.GetMergedRange(r - 1, 0).GetMinRow(), 0));
      const double pre1 = _wtof(grid.GetItemText(grid.GetMergedRange(r, 0).GetMinRow(), 0));
      EXPECT_LE(pre0, pre1) << r;
      if (pre0 == pre1) {
        EXPECT_LT(_wtof(grid.GetItemText(r - 1, 1)), _wtof(grid.GetItemText(r, 1))) << r;
      }
    }
    EXPECT_EQ(grid.GetMerges().size(), 8u);  // one merge per ratio
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "capacity_table.png"));
    return IDCANCEL;
  });
  CCapaticyTableDlg dlg(Names({L"HPX-224"}), 0);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CapacityTables, PrintingWritesOneTitleAndOneTablePerEntryWithoutTheSample) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
    EXPECT_EQ(Entries(r.pWnd), (std::vector<CString>{L"A-12.5 (X)_C", L"A-12.5 (X)_H", L"HPX-224_C", L"HPX-224_H",
                                                      L"NONE-1_C", L"NONE-1_H"}));
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_PRINT));
    return IDCANCEL;
  });
  CCapaticyTableDlg dlg(Names({L"HPX-224", L"A-12.5 (X)", L"NONE-1"}), 0);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const std::string xml = OpenedDocument();
  ASSERT_FALSE(xml.empty());
  // The entries without a table are left out; four entries remain.
  EXPECT_EQ(Count(xml, "<w:pStyle w:val=\"TITLE2\"/>"), 4u);
  EXPECT_EQ(Count(xml, "<w:tbl>"), 4u);
  EXPECT_EQ(Count(xml, "<w:tblHeader/>"), 4u);
  EXPECT_EQ(Count(xml, "Sample"), 0u);
  EXPECT_EQ(Count(xml, "NONE-1"), 0u);
  EXPECT_NE(xml.find(">A-12.5 (X)_C</w:t>"), std::string::npos);
  // The heading row: untranslated field names, bold, DBF after DB.
  EXPECT_NE(xml.find("<w:b/><w:snapToGrid w:val=\"0\"/></w:rPr><w:t xml:space=\"preserve\">T</w:t></w:r></w:p></w:tc>"),
            std::string::npos);
  EXPECT_NE(xml.find("<w:b/><w:snapToGrid w:val=\"0\"/></w:rPr><w:t xml:space=\"preserve\">DB</w:t>"), std::string::npos);
  EXPECT_LT(xml.find(">DB</w:t>"), xml.find(">DBF</w:t>"));
  EXPECT_EQ(Count(xml, "w:color=\"34AECC\""), 24u);  // the common template's borders, six per table
}

// The demo's widest table printed whole: a copy of the document stays under
// the test output for people, and LibreOffice (where it is installed) must
// open it.
TEST_F(CapacityTables, AWideDemoTableIsPrintedAndKeptForPeople) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_PRINT));
    return IDCANCEL;
  });
  CCapaticyTableDlg dlg(Names({L"HPX-224"}), 0);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const std::string xml = OpenedDocument();
  ASSERT_FALSE(xml.empty());
  EXPECT_NE(xml.find("w:orient=\"landscape\""), std::string::npos);
  EXPECT_NE(xml.find("<w:tblLayout w:type=\"fixed\"/>"), std::string::npos);
  const std::string line = m_opener.Opened()[0];
  const fs::path kept = testsupport::OutputPath("capacity_tables.docx");
  std::error_code ec;
  fs::copy_file(line, kept, fs::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << ec.message();
  if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  EXPECT_TRUE(testsupport::ConvertWithLibreOffice(kept, "pdf", "capacity_tables_pdf").Succeeded());
}

TEST_F(CapacityTables, TheLanguagesTemplateWinsAndAMissingTemplateIsReported) {
  m_pLanguage->m_szLanguage = L"German";
  {
    port::CScriptedResponder script;
    script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
      port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_PRINT));
      return IDCANCEL;
    });
    CCapaticyInTableDlg dlg(Names({L"IDU_WALL_C", L"IDU_WALL_C", L"IDU_WALL_H"}));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  const std::string xml = OpenedDocument();
  EXPECT_EQ(Count(xml, "<w:tbl>"), 2u);  // the name given twice is listed once
  EXPECT_EQ(Count(xml, "w:color=\"2E7D32\""), 12u);
  EXPECT_EQ(Count(xml, "Muster"), 0u);

  fs::remove(m_folder.Path() / "result" / "Capacity WordTable.dot");
  fs::remove(m_folder.Path() / "result" / "Capacity Table_German.dot");
  port::CScriptedResponder script;
  script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_PRINT));
    return IDCANCEL;
  });
  script.OnMessageBox(IDOK);
  CCapaticyInTableDlg dlg(Names({L"IDU_WALL_C"}));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, L"No Find Capacity WordTable.dot");
  EXPECT_EQ(script.Shown()[1].nIcon, static_cast<UINT>(MB_ICONERROR));
}

// The progress window's Cancel (its button, or Escape), pressed while the
// first table's rows are printed: the print stops after the row under way (no
// later row lets the window answer), no document is written or handed to a
// program, and the button spoke the program's language.
TEST_F(CapacityTables, CancelStopsThePrintWithoutADocument) {
  for (const bool bEscape : {false, true}) {
    SCOPED_TRACE(bEscape ? "Escape" : "the Cancel button");
    g_pLanguage->SetLanguage(L"German");
    // Pressed at the first pass of the print's loop with the progress window
    // up; each later pass notes the rows printed.
    CString szCancel;
    int nPressed = 0, nLastSeen = 0;
    port::CScriptedResponder script;
    script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
      CProgressWatcher watcher([&](CProgressWnd& progress) {
        nLastSeen = progress.GetStepCount();
        return nPressed == 0;
      },
                               [&](CProgressWnd& progress) {
                                 progress.GetDlgItemText(IDCANCEL, szCancel);
                                 nPressed = progress.GetStepCount();
                                 if (bEscape)
                                   port::user::Key(CWnd::GetFocus(), VK_ESCAPE);
                                 else
                                   port::user::Click(progress.GetDlgItem(IDCANCEL));
                               });
      port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_PRINT));
      return IDCANCEL;
    });
    CCapaticyTableDlg dlg(Names({L"A-12.5 (X)"}), 0);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_GE(nPressed, 1);  // within the first table's rows
    EXPECT_LT(nPressed, 7);
    EXPECT_EQ(nLastSeen, nPressed) << "rows were printed after Cancel";
    EXPECT_EQ(szCancel, L"Abbrechen");
    EXPECT_EQ(script.Shown().size(), 1u);  // the dialog; no box
    EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
    EXPECT_TRUE(fs::is_empty(m_folder.Path() / "tmp"));
    g_pLanguage->SetLanguage(L"English");
  }
}

// Tables that cannot be written (their folder full, read-only or gone): the
// one box names the file they were to be and why, not a missing word
// processor; nothing is left in the folder and nothing is handed to a program.
TEST_F(CapacityTables, TablesThatCannotBeWrittenSayWhy) {
  const fs::path folder = m_folder.Path() / "tmp";
  for (const WriteFault& fault : kWriteFaults) {
    SCOPED_TRACE(fault.szName);
    port::CScriptedResponder script;
    script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
      port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_PRINT));
      return IDCANCEL;
    });
    script.OnMessageBox(IDOK);
    m_opener.Clear();
    UnderFault(fault.kind, folder, [] {
      CCapaticyInTableDlg dlg(Names({L"IDU_WALL_C"}));
      EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    });
    ASSERT_EQ(script.Shown().size(), 2u);
    const std::string named =
        port::WideToMultiByte(NamedPath(kFailureTexts[0], fault.kind, script.Shown()[1].strText), CP_UTF8);
    EXPECT_EQ(named.rfind((folder / "Capacity WordTable ").string(), 0), 0u)
        << port::WideToMultiByte(script.Shown()[1].strText.str(), CP_UTF8);
    EXPECT_TRUE(named.ends_with(".docx")) << named;
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
  }
}

TEST_F(CapacityTables, AnEmptyListShowsNothingAndPrintsOnlyTheTemplateWithoutItsSample) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
    auto* pDlg = static_cast<CCapaticyInTableDlg*>(r.pWnd);
    EXPECT_EQ(pDlg->m_ListBox.GetCurSel(), LB_ERR);
    EXPECT_EQ(pDlg->m_Grid.GetItemText(1, 0), L"");
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_PRINT));
    return IDCANCEL;
  });
  CCapaticyInTableDlg dlg(CStringArray{});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const std::string xml = OpenedDocument();
  ASSERT_FALSE(xml.empty());
  EXPECT_EQ(Count(xml, "<w:tbl>"), 0u);
  EXPECT_EQ(Count(xml, "TITLE2"), 0u);
}

}  // namespace
