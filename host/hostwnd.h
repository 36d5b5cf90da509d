// The host's main window until the design library's main window exists: a small
// window built from a template that states what the host loaded, and that answers
// the messages the design library sends to the application's main window.
#pragma once

#include "afxwin.h"

#define IDD_HOST 100
#define IDC_HOST_FOLDER 1001
#define IDC_HOST_PROJECT 1002
#define IDC_HOST_STATUS 1003
#define WM_HOST_SAVE_NOW (WM_USER + 100)
#define WM_HOST_LANGUAGE_LOADED (WM_USER + 101)

class CHostDlg : public CDialog {
 public:
  CHostDlg(const CString& strFolder, const CString& strProject);

 protected:
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnSaveNow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLanguageLoaded(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strFolder;
  CString m_strProject;
};
