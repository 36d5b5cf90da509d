// GReportDlg (template 314): which sections a report holds. A configuration
// switch decides whether the user sees it at all; switched off, it accepts
// itself at once with every section and format selected.
#pragma once

#include "ResultsRes.h"
#include "afxwin.h"

class AFX_EXT_CLASS GReportDlg : public CDialog {
  DECLARE_DYNAMIC(GReportDlg)

 public:
  explicit GReportDlg(CWnd* pParent = nullptr);
  ~GReportDlg() override;

  int m_bExcel = 1;
  int m_bWord = 1;
  int m_bPdf = 1;
  CString m_szFolder;
  // 0 "Project Overview", 1 "Material List", 2 "Group Material List",
  // 3 indoor-unit specifications, 4 piping and mode selection devices,
  // 5 piping diagram, 6 wiring diagram, 7 "Pricing", 8 "ALL".
  int m_bItems[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnButtonExport();
  afx_msg void OnButtonBrowse();
  afx_msg void OnCheckAll();
  afx_msg void OnCheckItem();
  DECLARE_MESSAGE_MAP()
};
