// The product drawing manager: the rows of "_index", and assigning a drawing
// with apostrophes and non-Latin letters in every value, one already in the
// picture folder, and one whose copy fails.
#include <filesystem>
#include <fstream>
#include <vector>

#include "DrawingManagerDlg.h"
#include "ProductDbFixture.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

class DrawingManager : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    fs::create_directories(m_folder.Path() / "pic");
    fs::copy_file(fs::current_path() / "pic" / "HPX.pdf", m_folder.Path() / "pic" / "HPX.pdf");
    // Two rows of one product, keys with apostrophes and non-Latin letters.
    Execute(L"UPDATE _index SET _ProductName = 'Heat pump d''Or \u00C9t\u00E9', _Contents = 'Pompe \u00E0 chaleur ''A''' "
            L"WHERE _ProductName = 'Heat pump outdoor unit'");
    Execute(L"INSERT INTO _index (_Contents, _ProductName, drawing_file_name, ISHIDE) "
            L"VALUES ('Pompe \u00E0 chaleur ''A''', 'Heat pump d''Or \u00C9t\u00E9', 'HPX.pdf', 'NO')");
    // The dialog shows the family translated: the family made here has its
    // rows as the catalogue's own have.
    Execute(L"INSERT INTO _TRANSLATE ([INDEX], English, Russian, German) VALUES ('Pompe \u00E0 chaleur ''A''', "
            L"'Pompe \u00E0 chaleur ''A''', 'Тепловой насос ''A''', 'W\u00E4rmepumpe ''A''')");
    m_translations.Start(m_folder.Win("Database/ProductV1.0.mdb"));
  }
  // The grid row of the product; -1 when it is not listed.
  static int RowOf(CGridCtrl& grid, const CString& szProduct) {
    for (int r = 1; r < grid.GetRowCount(); r++)
      if (grid.GetItemText(r, 1) == szProduct) return r;
    return -1;
  }
  static void DoubleClick(CGridCtrl& grid, int nRow, int nCol) {
    CRect rc;
    grid.GetCellRect(nRow, nCol, &rc);
    port::user::Mouse(&grid, WM_LBUTTONDBLCLK, rc.CenterPoint(), MK_LBUTTON);
  }
  std::vector<CString> StoredNames(const CString& szProduct) {
    std::vector<CString> v;
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    if (!rs.Open(L"select * From _index")) return v;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szName, szFile;
      rs.GetValueString(szName, L"_ProductName");
      rs.GetValueString(szFile, L"drawing_file_name");
      if (szName == szProduct) v.push_back(szFile);
    }
    return v;
  }

  const CString m_szProduct = L"Heat pump d'Or \u00C9t\u00E9";
};

TEST_F(DrawingManager, AnAssignmentWithApostrophesEverywhereCopiesAndUpdatesEveryRowOfTheProduct) {
  const fs::path source = m_folder.Path() / "in" / "Sch\u00E9ma d'Or \u043F\u043B\u0430\u043D.pdf";
  fs::create_directories(source.parent_path());
  std::ofstream(source) << "%PDF-1.4 drawing";
  const CString szFile = L"Sch\u00E9ma d'Or \u043F\u043B\u0430\u043D.pdf";
  port::CScriptedResponder script;
  script.OnDialog(IDD_DRAWING_MANAGER, [&](port::CModalRequest& r) {
    EXPECT_EQ(r.strCaption, L"Drawing management");
    CGridCtrl& grid = static_cast<CDrawingManagerDlg*>(r.pWnd)->m_Grid;
    EXPECT_EQ(grid.GetItemText(0, 2), L"Drawing file name");
    EXPECT_EQ(grid.GetFixedColumnCount(), 2);
    EXPECT_GE(RowOf(grid, L"Wall mounted unit (previous)"), 1);  // hidden series are listed too
    const int nRow = RowOf(grid, m_szProduct);
    EXPECT_GE(nRow, 1);
    DoubleClick(grid, nRow, 0);  // the first two columns do nothing
    DoubleClick(grid, nRow, 1);
    DoubleClick(grid, nRow, 2);
    EXPECT_EQ(grid.GetItemText(nRow, 2), szFile);
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "drawing_manager.png"));
    return IDOK;
  });
  script.On(port::ModalKind::FileSave, [&](port::CModalRequest& r) {
    EXPECT_EQ(r.strDefExt, L"pdf");
    EXPECT_EQ(r.strFileName, L"*.pdf");
    EXPECT_EQ(r.strFilter, L"PDF(*.pdf)|*.pdf|All Files(*.*)|*.*||");
    return port::CModalReply::Path(CString(port::WindowsPath(source.string()).c_str()));
  });
  CDrawingManagerDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(fs::exists(m_folder.Path() / "pic" / "Sch\u00E9ma d'Or \u043F\u043B\u0430\u043D.pdf"));
  EXPECT_EQ(StoredNames(m_szProduct), (std::vector<CString>{szFile, szFile}));
}

TEST_F(DrawingManager, AFileInThePictureFolderNeedsNoCopyAndAFailedCopyChangesNothing) {
  CDrawingManagerDlg* pDlg = nullptr;
  port::CScriptedResponder script;
  script.OnDialog(IDD_DRAWING_MANAGER, [&](port::CModalRequest& r) {
    pDlg = static_cast<CDrawingManagerDlg*>(r.pWnd);
    CGridCtrl& grid = pDlg->m_Grid;
    const int nRow = RowOf(grid, L"Wall mounted unit");
    // Already in the folder, named in another case: assigned, nothing copied.
    const CString szInFolder = CString(port::WindowsPath((m_folder.Path() / "PIC" / "hpx.PDF").string()).c_str());
    EXPECT_TRUE(pDlg->AssignDrawing(nRow, szInFolder, L"HPX.pdf"));
    EXPECT_EQ(grid.GetItemText(nRow, 2), L"HPX.pdf");
    // No picture folder at all: the copy fails.
    fs::remove_all(m_folder.Path() / "pic");
    const CString szSource = CString(port::WindowsPath((fs::current_path() / "pic" / "HRX.pdf").string()).c_str());
    EXPECT_FALSE(pDlg->AssignDrawing(nRow, szSource, L"HRX.pdf"));
    EXPECT_EQ(grid.GetItemText(nRow, 2), L"HPX.pdf");
    return IDCANCEL;
  });
  script.OnMessageBox(IDOK);
  CDrawingManagerDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, L"The drawing file could not be copied.");
  // Only the row of that product and contents changed.
  EXPECT_EQ(StoredNames(L"Wall mounted unit"), (std::vector<CString>{L"HPX.pdf", L"IDU_WALL.pdf", L"IDU_WALL.pdf",
                                                                     L"IDU_WALL.pdf", L"IDU_WALL.pdf"}));
}

}  // namespace
