// The results page of the main window (template 181): the selection-result
// page in a browser and the outputs along its bottom edge (print preview, the
// Word report, the Excel quotation, the drafting program, and the hidden PDF
// and XML commands). It also carries the state of the Word report and of the
// report engine, which their writers fill.
#pragma once

#include "BtnST.h"
#include "ResultsRes.h"
#include "WordAutomation.h"
#include "afxdialogex.h"
#include "webbrowser2.h"

// The report engine's state on the page: the report type, the open report
// handles, the engine module and its entry points. Cleared when the page
// initialises; the report-engine output fills it.
struct CReportEngineState {
  int m_nReportType = 0;
  void* m_hReport = nullptr;
  void* m_hSubReport = nullptr;
  HMODULE m_hEngine = nullptr;
  void* m_pfnOpen = nullptr;
  void* m_pfnWrite = nullptr;
  void* m_pfnClose = nullptr;
  void Clear() { *this = CReportEngineState(); }
};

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
  // The Word report; its writer fills this command.
  void OnButtonWord() {}
  void OnButtonExcel();
  void OnButtonPDF();
  void OnBnClickedButtonCad();
  void OnBnClickedButtonXml();

  // Path of the selection-result page: program folder + "\RESULT\result.htm".
  CString m_szResultFile;
  CButtonST m_btnPrint, m_btnWord, m_btnExcel, m_btnPDF, m_btnCad, m_btnXml;
  CMyWebBrowser m_Browser;
  // The Word report's document and insertion range.
  Word::_Document m_doc;
  Word::Range m_range;
  // The report sections chosen in the report options dialog; all set until
  // the dialog first answers.
  int m_bPrintItem[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  CReportEngineState m_Report;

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
