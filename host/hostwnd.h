// The host's bridge window: hidden, the application's main window, it answers
// the requests that the design library sends there: write the project (save
// now), the language is loaded (retitle), and open a project. The main window
// of the design library runs modally over it.
#pragma once

#include "afxwin.h"

#define WM_HOST_SAVE_NOW (WM_USER + 100)
#define WM_HOST_LANGUAGE_LOADED (WM_USER + 101)
#define WM_HOST_OPEN (WM_USER + 110)
// Posted before the main window runs: its start-up has finished when it arrives.
#define WM_HOST_STARTED (WM_APP + 1)

class CHostWnd : public CWnd {
 public:
  explicit CHostWnd(const CString& strProject);

  BOOL CreateHidden();
  // What follows the main window's start-up: the command-line project is read
  // and opened, or the window starts as with New.
  void AfterStartup();

 protected:
  afx_msg LRESULT OnSaveNow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLanguageLoaded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStarted(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Writes the project to its path, asking for a path when it has none; 1
  // when the file was written.
  LRESULT SaveProject();

  CString m_strProject;
  bool m_bStarted = false;
};

// Reading and writing project files through the model; 1 on success.
int HostReadProject(const CString& strPath);
int HostWriteProject(const CString& strPath);
