// The results page in a running main window: its layout at two sizes, the
// buttons' looks and captions, the reload on every show and hide, the print
// preview, the Excel, PDF and CAD commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ControlPicListDlg.h"
#include "CorselModule.h"
#include "FileTools.h"
#include "JsonkitConfig.h"
#include "MainWindowFixture.h"
#include "Language.h"
#include "ResultDlg.h"
#include "ResultFiles.h"
#include "testsupport/Environment.h"
#include "testsupport/FileFaults.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"
#include "WriteFailures.h"

namespace results_page_test {

namespace fs = std::filesystem;

using ResultsPageTest = MainWindowTest;
using testsupport::Utf8;

CRect RectIn(CWnd* pParent, CWnd* pChild) {
  CRect rc;
  pChild->GetWindowRect(&rc);
  pParent->ScreenToClient(&rc);
  return rc;
}

// The four visible buttons sit along the bottom edge from the right, 5 pixels
// apart; the browser fills the page above a 40-pixel strip.
TEST_F(ResultsPageTest, LayoutFollowsThePageSize) {
  const struct {
    int cx, cy;
    CRect browser, print, report, excel, cad;
  } cases[] = {
      {800, 600, {0, 0, 800, 560}, {725, 577, 798, 600}, {647, 577, 720, 600}, {569, 577, 642, 600}, {491, 577, 564, 600}},
      {1000, 700, {0, 0, 1000, 660}, {925, 677, 998, 700}, {847, 677, 920, 700}, {769, 677, 842, 700}, {691, 677, 764, 700}},
  };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CResultDlg& page = *main.m_pResultPage;
    for (CButtonST* p : {&page.m_btnPrint, &page.m_btnWord, &page.m_btnExcel, &page.m_btnCad}) p->MoveWindow(0, 0, 73, 23);
    const CRect pdfBefore = RectIn(&page, &page.m_btnPDF);
    const CRect xmlBefore = RectIn(&page, &page.m_btnXml);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
      page.MoveWindow(0, 0, c.cx, c.cy);
      page.SendMessage(WM_SIZE, 0, 0);
      EXPECT_EQ(RectIn(&page, &page.m_Browser), c.browser);
      EXPECT_EQ(RectIn(&page, &page.m_btnPrint), c.print);
      EXPECT_EQ(RectIn(&page, &page.m_btnWord), c.report);
      EXPECT_EQ(RectIn(&page, &page.m_btnExcel), c.excel);
      EXPECT_EQ(RectIn(&page, &page.m_btnCad), c.cad);
      EXPECT_EQ(RectIn(&page, &page.m_btnPDF), pdfBefore);
      EXPECT_EQ(RectIn(&page, &page.m_btnXml), xmlBefore);
    }
  });
}

// Showing sets icons, captions and which buttons show; a language change
// re-captions all six, the hidden ones included.
TEST_F(ResultsPageTest, ButtonsGetTheirLooksAndCaptions) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CResultDlg& page = *main.m_pResultPage;
    page.ShowWindow(SW_SHOW);
    const struct {
      CButtonST* pButton;
      const wchar_t* szCaption;
      bool bVisible;
    } buttons[] = {{&page.m_btnPrint, L"Print", true}, {&page.m_btnWord, L"Report", true},
                   {&page.m_btnExcel, L"Excel", true}, {&page.m_btnPDF, L"PDF", false},
                   {&page.m_btnCad, L"CAD", true},     {&page.m_btnXml, L"XML", false}};
    for (const auto& b : buttons) {
      SCOPED_TRACE(CStringA(b.szCaption).GetString());
      CString szText;
      b.pButton->GetWindowText(szText);
      EXPECT_EQ(szText, CString(b.szCaption));
      EXPECT_EQ(b.pButton->IsWindowVisible() != FALSE, b.bVisible);
      EXPECT_TRUE(b.pButton->IsFlat());
      EXPECT_FALSE(b.pButton->IsBorderDrawn());
      EXPECT_EQ(b.pButton->GetAlign(), CButtonST::ST_ALIGN_HORIZ);
      b.pButton->SetWindowText(L"stale");
    }
    page.SetLanguage();
    for (const auto& b : buttons) {
      CString szText;
      b.pButton->GetWindowText(szText);
      EXPECT_EQ(szText, CString(b.szCaption));
    }
    ASSERT_NE(g_pLanguage, nullptr);
    g_pLanguage->SetLanguage(L"German");
    page.SetLanguage();
    const wchar_t* german[] = {L"Drucken", L"Bericht", L"Excel", L"PDF", L"CAD", L"XML"};
    for (size_t i = 0; i < std::size(buttons); i++) {
      CString szText;
      buttons[i].pButton->GetWindowText(szText);
      EXPECT_EQ(szText, CString(german[i]));
    }
    g_pLanguage->SetLanguage(L"English");
  });
}

// Every show and hide navigates the browser to the result page again when it
// exists; without one the browser stays where it was.
TEST_F(ResultsPageTest, ShowAndHideReloadTheResultPage) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CResultDlg& page = *main.m_pResultPage;
    EXPECT_EQ(page.m_szResultFile, ResultFolder() + L"\\result.htm");
    EXPECT_EQ(g_pResultDlg, &page);
    fs::remove(m_folder.Native(ResultPath("result.htm")));
    m_folder.Write("elsewhere.htm", "<html><body>elsewhere</body></html>");
    page.m_Browser.Navigate(m_folder.Win("elsewhere.htm"));
    page.ShowWindow(SW_SHOW);
    EXPECT_EQ(page.m_Browser.GetLocationURL(), m_folder.Win("elsewhere.htm"));
    m_folder.MakeFolder(ResultPath());
    m_folder.Write(ResultPath("result.htm"), "<html><body>the result</body></html>");
    for (int nShow : {SW_HIDE, SW_SHOW}) {
      page.m_Browser.Navigate(m_folder.Win("elsewhere.htm"));
      page.ShowWindow(nShow);
      EXPECT_EQ(page.m_Browser.GetLocationURL(), page.m_szResultFile);
      EXPECT_NE(page.m_Browser.GetDocumentText().Find(L"the result"), -1);
    }
  });
}

// The Print button shows the browser's print preview through the responder;
// printing from it writes a PDF file when no printer is used.
TEST_F(ResultsPageTest, PrintPreviewPrintsThePageToPdf) {
  const fs::path folder = testsupport::FreshOutputFolder("results-print");
  port::SetPrintToFileOnly(true);
  port::SetPrintToFileFolder(CString(port::WindowsPath(folder.string()).c_str()));
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CResultDlg& page = *main.m_pResultPage;
    m_folder.MakeFolder(ResultPath());
    m_folder.Write(ResultPath("result.htm"), "<html><body><h1>Result</h1><p>System1 HPX-224</p></body></html>");
    page.ShowWindow(SW_SHOW);
    script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply::Cancel(); });
    page.OnButtonPrint();
    EXPECT_TRUE(fs::is_empty(folder));
    script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
    page.OnButtonPrint();
    EXPECT_EQ(script.Shown().back().strCaption, CString(L"Print Preview"));
    // The preview names the document, never the folder its file is written
    // in: a page without a title by its first line, one with a title by it,
    // one that shows nothing by its file's name.
    EXPECT_EQ(script.Shown().back().strText, CString(L"Result"));
    m_folder.Write(ResultPath("result.htm"), "<html><head><title>VRF Selection Result</title></head><body><p>R</p></body></html>");
    page.m_Browser.Navigate(page.m_szResultFile);
    script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
    page.OnButtonPrint();
    EXPECT_EQ(script.Shown().back().strText, CString(L"VRF Selection Result"));
    m_folder.Write(ResultPath("result.htm"), "<html><head><title>&nbsp</title></head><body></body></html>");
    page.m_Browser.Navigate(page.m_szResultFile);
    script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
    page.OnButtonPrint();
    EXPECT_EQ(script.Shown().back().strText, CString(L"result.htm"));
  });
  port::SetPrintToFileOnly(false);
  port::SetPrintToFileFolder(CString());
  const std::string pdf = testsupport::ReadFile(port::NativePath(std::wstring(port::LastPrintFile().GetString())));
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(fs::path(port::NativePath(std::wstring(port::LastPrintFile().GetString()))).parent_path(), folder);
}

// The CAD command asks first; the drafting program starts only after the host
// answers that it saved the project.
TEST_F(ResultsPageTest, CadStartsOnlyAfterASuccessfulSave) {
  // A drafting program that notes its start beside itself.
  m_folder.Write("Drawmill", "#!/bin/sh\necho started > \"$(dirname \"$0\")/cad-started.txt\"\n");
  fs::permissions(m_folder.Native("Drawmill"), fs::perms::owner_all);
  const struct {
    const char* szName;
    INT_PTR nAnswer;
    LRESULT nSave;
    int nSaves;
    bool bStarts;
  } cases[] = {{"No", IDNO, 1, 0, false}, {"Yes, save fails", IDYES, 0, 1, false}, {"Yes, saved", IDYES, 1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    m_host.nSaves = 0;
    m_host.onSave = [&] { return c.nSave; };
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      g_pProject->m_szProjectFilePath = m_folder.Win("job.vrf");
      script.OnMessageBox(c.nAnswer);
      main.m_pResultPage->OnBnClickedButtonCad();
      const port::CModalRequest& box = script.Shown().back();
      EXPECT_EQ(box.kind, port::ModalKind::MessageBox);
      EXPECT_EQ(box.strText, CString(L"Please save project first.\nPress [Yes] to save project."));
      EXPECT_EQ(box.strCaption, CString(L"Notice"));
      EXPECT_EQ(box.nIcon, static_cast<UINT>(MB_ICONQUESTION));
    });
    EXPECT_EQ(m_host.nSaves, c.nSaves);
    // A program started has noted its start once it has ended.
    testsupport::WaitForChildren(m_folder.Native("Drawmill"));
    EXPECT_EQ(m_folder.Exists("cad-started.txt"), c.bStarts);
  }
}

// Excel: the indoor-unit controller entries of the catalogue lose their
// selection and quantity before the quotation is written; the workbook is
// handed to the desktop's opener and kept for people to look at.
TEST_F(ResultsPageTest, ExcelResetsTheIndoorControllerEntriesAndWritesTheQuotation) {
  fs::copy_file(fs::current_path() / "result" / "Quotation.xls", m_folder.Path() / "result" / "Quotation.xls");
  fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
  m_folder.MakeFolder("tmp");
  std::optional<testsupport::ScopedDocumentsFolder> documents(std::in_place, m_folder.Native("tmp"));
  testsupport::RecordingOpener opener(m_folder.Path());
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ASSERT_NE(g_pElectricSelectionDlg, nullptr);
    auto& list = g_pElectricSelectionDlg->GetControllerCatalogue().m_ControllerArray;
    if (list.GetSize() == 0) {
      CControlStyle style;
      style.m_szModel = L"WRC-10";
      list.Add(style);
    }
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
      list[i].m_bSelect = 1;
      list[i].m_nNum = 3;
    }
    main.m_pResultPage->OnButtonExcel();
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
      EXPECT_EQ(list[i].m_bSelect, 0);
      EXPECT_EQ(list[i].m_nNum, 0);
    }
  });
  documents.reset();
  const std::vector<std::string> opened = opener.Opened();
  ASSERT_EQ(opened.size(), 1u) << "one workbook is handed to the opener";
  const std::string written = opened[0];
  const std::string book = testsupport::ReadFile(written);
  EXPECT_EQ(book.substr(0, 2), "PK");
  fs::copy_file(written, testsupport::OutputPath("results-quotation.xlsx"), fs::copy_options::overwrite_existing);
}

// PDF: the report data are written to a temporary file in the program's result folder;
// Cancel in the options dialog keeps it, OK deletes it and takes the flags.
TEST_F(ResultsPageTest, PdfKeepsTheReportDataOnlyWhenCancelled) {
  auto dataFiles = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(m_folder.Native(ResultPath())))
      if (e.path().filename().string().rfind("xmlFile_", 0) == 0 && e.path().extension() == ".xml") n++;
    return n;
  };
  JsonkitConfig config(m_folder.Win("config.json"));
  JsonkitConfig* pBefore = g_pJsonConfig;
  g_pJsonConfig = &config;
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CResultDlg& page = *main.m_pResultPage;
    // Switched off: the options dialog answers at once with every section.
    for (int& n : page.m_bPrintItem) n = 0;
    page.OnButtonPDF();
    EXPECT_EQ(dataFiles(), 0);
    for (int n : page.m_bPrintItem) EXPECT_EQ(n, 1);
    // Switched on: Close keeps the data file, Export takes items 0 to 7.
    config.setValue("config", "is_enable_select_items_to_print_report", true);
    script.OnDialog(IDD_REPORT_OPTIONS, IDCANCEL);
    page.OnButtonPDF();
    EXPECT_EQ(dataFiles(), 1);
    script.OnDialog(IDD_REPORT_OPTIONS, IDOK);
    page.OnButtonPDF();
    EXPECT_EQ(dataFiles(), 1);
    for (int i = 0; i < 8; i++) EXPECT_EQ(page.m_bPrintItem[i], 1) << i;
    EXPECT_EQ(page.m_bPrintItem[8], 1);
    // Data that cannot be written (a full disk): the message, no options
    // dialog, no data file.
    script.OnMessageBox(IDOK);
    const size_t nShown = script.Shown().size();
    {
      testsupport::FileSizeLimit limit(16);
      page.OnButtonPDF();
    }
    ASSERT_EQ(script.Shown().size(), nShown + 1);
    const std::wstring named = NamedPath(kFailureTexts[0], WriteFaultKind::kDiskFull, script.Shown().back().strText);
    EXPECT_EQ(named.rfind(port::DisplayPath((ResultFolder() + L"\\xmlFile_").str()), 0), 0u)
        << Utf8(script.Shown().back().strText);
    EXPECT_EQ(dataFiles(), 1);
  });
  g_pJsonConfig = pBefore;
}

}  // namespace results_page_test
