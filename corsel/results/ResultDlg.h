// The results page of the main window (template 181): the selection-result
// page in a browser and the outputs along its bottom edge (print preview, the
// Word report, the Excel quotation, the drafting program, and the hidden PDF
// and XML commands). It also carries the state of the Word report and of the
// report engine, which their writers fill.
#pragma once

#include "BtnST.h"
#include "ReportEngine.h"
#include "ResultsRes.h"
#include "WordAutomation.h"
#include "afxdialogex.h"
#include "webbrowser2.h"

class CProject;
class CUnitSystem;
class CProgressWnd;

class AFX_EXT_CLASS CResultDlg : public CDialogEx {
 public:
  explicit CResultDlg(CWnd* pParent = nullptr);
  CResultDlg(const CResultDlg&) = delete;
  CResultDlg& operator=(const CResultDlg&) = delete;
  ~CResultDlg() override;

  BOOL OnInitDialog() override;
  // Re-captions the six buttons in the current language.
  void SetLanguage();
  // The browser's print preview of the result page.
  void PrintInfomation();

  // Button commands.
  void OnButtonPrint();
  // The Word report: the options dialog, then the report run (WordReport.cpp).
  void OnButtonWord();
  void OnButtonExcel();
  void OnButtonPDF();
  void OnBnClickedButtonCad();
  void OnBnClickedButtonXml();

  // Path of the selection-result page: the program's result folder + "\result.htm".
  CString m_szResultFile;
  CButtonST m_btnPrint, m_btnWord, m_btnExcel, m_btnPDF, m_btnCad, m_btnXml;
  CMyWebBrowser m_Browser;
  // The Word report's document and insertion range.
  Word::_Document m_doc;
  Word::Range m_range;
  // The report sections chosen in the report options dialog; all set until
  // the dialog first answers.
  int m_bPrintItem[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

  // ---- The report-engine output (ReportEngine*.cpp) ----
  // Loads the engine of the program folder and finds its eighteen entries;
  // false after a message when the module or an entry is missing.
  bool InitReportDLL();
  void FreeReportDLL();
  // The whole output of that type: a file the user names (PDF, .docx, .xlsx)
  // or the printer (8). Called by the host, not by the suite.
  void ZPrintToReport(gReportType type);
  // The main report with every chosen section; null after a message.
  void* ZInitReport(gReportType type);
  // A report showing one picture file; null when the file is missing.
  void* ZPrintAddPic(CString szPath);
  void* ZPrintProjectInfo();
  void* ZPrintMaterList();
  // The sections of system n: its own report in spreadsheet output, else
  // appended to the main report (and null).
  void* ZPrintSystem(CUnitSystem* pSystem, int n);
  void* ZPrintSystem_MaterialList(CUnitSystem* pSystem, int n, int& c);
  void* ZPrintSystem_IndoorUnitSpecifications(void* pParent, CUnitSystem* pSystem, int n, int& c);
  void* ZPrintSystem_OutdoorUnitSpecifications(void* pParent, CUnitSystem* pSystem, int n, int& c);
  void* ZPrintSystem_PipingandModeSelectionDevices(CUnitSystem* pSystem, int n, int& c);
  void* ZPrintSystem_PipingDiagram1(CUnitSystem* pSystem, int n, int& c);
  void* ZPrintSystem_PipingDiagram2(CUnitSystem* pSystem, int n, int& c);
  void* ZPrintSystem_WiringDiagram(CUnitSystem* pSystem, int n, int& c);
  // The project quotation in a container report.
  void* ZPrice();
  // "report.pdf", then every product drawing of the project's units once;
  // returns the list's size.
  int FindAppendixPDF(CStringArray& list, CProject* pProject);
  // The priced quotation in the Word report document (m_doc, m_range): a
  // landscape section with the engine's quotation table when the engine is
  // loaded, else a table built in the document. Not called by the report run.
  void PrintPrice();
  CReportEngineState m_Report;
  // ---- end of the report-engine output ----

  // ---- The Word report (WordReport*.cpp) ----
  // Alignment of a cell's text: 0 left, 1 centre, any other value right.
  enum Alignment { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };
  // Fitting of a picture: into a landscape box of 651 x 354 points, into a
  // portrait box of 430 x 616 points, or at its natural size.
  enum D_SCALE { D_SCALE_LANDSCAPE = 0, D_SCALE_PORTRAIT = 1, D_SCALE_NATURAL = 2 };
  // The report run: template, project sections, systems, cover page.
  void PrintToWord();
  // The cover page's bookmarks among the document's first four.
  void PrintPageTitle();
  // Writing primitives: each appends at m_range and leaves it collapsed after
  // what it wrote; none reports an error.
  void PrintToWordString(CString szText, CString szStyle);
  Word::Table AddTable(int nRows, int nColumns, int bBoldFirstRow);
  void PrintToTableText(Word::Table& table, int nRow, int nColumn, CString szText, Alignment align);
  void PrintToTableText(Word::Table& table, int nRow, int nColumn, double dbValue, Alignment align);
  void PrintToTableText(Word::Table& table, int nRow1, int nColumn1, int nRow2, int nColumn2, CString szText,
                        Alignment align);
  void MergeCell(Word::Table& table, int nFirstRow, int nLastRow, int nColumn);
  void PrintPic(CString szPath, D_SCALE scale);
  void InsetBreak(int nOrientation);
  void AutoFitTable(Word::Table& table);
  // Copies a table of a word-processor file to the stand-in's clipboard
  // through a second, invisible application; the range returned belongs to
  // the closed file and serves no further use.
  Word::Range CopyTable(CString szPath, int nTable);
  // Project sections.
  void PrintProjectInfo_talmo();
  void PrintMaterList();
  void PrintProjectInfo();
  // One system's sub-sections chosen by m_bPrintItem[2..6]; the last argument
  // is not read.
  void PrintSystem(CUnitSystem* pSystem, int nIndex, CProgressWnd& progress, int);
  // An even-page section break whose new section takes the orientation.
  void EvenPageBreak(int nOrientation);
  // ---- end of the Word report ----

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// The results page once its window is initialised; null before.
AFX_EXT_DATA extern CResultDlg* g_pResultDlg;

// Text for the report engine: a copy with every "Ø" replaced by "φ", as a new
// zero-filled UTF-8 buffer (free with delete[]) that the caller owns. UTF-8,
// not the ANSI code page, keeps the "φ" the code page cannot hold.
AFX_EXT_API char* ToAnsiReportText(const CString& szText);
