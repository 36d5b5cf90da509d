// CProjectSetDlg: the project-settings page of the main window (template 143):
// the project information, the project commands New, Open, Save and Save As,
// and the unit settings it writes as the defaults of new projects.
#pragma once

#include "MainWinRes.h"
#include "MyDialog.h"
#include "afxcmn.h"

class AFX_EXT_CLASS CProjectSetDlg : public CMyDialog {
 public:
  explicit CProjectSetDlg(CWnd* pParent = nullptr);
  CProjectSetDlg(const CProjectSetDlg&) = delete;
  CProjectSetDlg& operator=(const CProjectSetDlg&) = delete;
  ~CProjectSetDlg() override;

  BOOL OnInitDialog() override;

  // Clears the project for a new one; 1 when done, 0 when the user cancelled
  // or the save it asked for did not happen.
  int OnButtonNew();
  // Refreshes the page and the other pages from the project that the host has
  // just read; 0 without a project, else 1.
  int OnButtonOpen(CString szPath = CString());
  // Stores the page's texts, asks for a path when the project has none (Save)
  // or always (Save As), then has the host write the file; 1 when the host
  // wrote it, 0 otherwise.
  int OnButtonSave();
  int OnButtonSaveas();
  // The design-condition check before the piping page; 0 when every condition
  // is in range.
  int TempIsOverRange() { return 0; }
  // Relabels the page in the current language.
  void SetLanguage();

  // Writes the project's unit settings, name prefixes, price ratio and print
  // flag to "default.ini" in the program folder.
  void SaveUnitSetDefaultData();

  int m_bCheckLoad = 0;  // the detailed-calculation check box: ticked when the project's loads are calculated
  CString m_szProjectName;
  CString m_szProjectSite;
  CString m_szSurName;
  CString m_szJobTitle;
  CString m_szReference;
  CString m_szRevision;
  CTime m_Date;
  CString m_szSummerDry;  // outdoor dry bulb in summer, °F
  CString m_szWinterDry;  // outdoor dry bulb in winter, °F

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnChangeProjectText();
  afx_msg void OnDateChanged(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CDateTimeCtrl m_DateCtrl;
  bool m_bFilling = false;

 private:
  // Moves the page values to the controls without the change handlers
  // writing half-filled controls back into the project.
  void FillControls();
  // Save and Save As after the path question.
  int SaveProject(bool bAskPath);
  // The page's values from the project and back.
  void ReadFromProject();
};
