// The host's bridge window: hidden, the application's main window, it answers
// the requests that the design library sends there: write the project (save
// now), the language is loaded or changed (retitle, and the libraries'
// translation follows it), and open a project. The main window
// of the design library runs modally over it.
#pragma once

#include <memory>

#include "HostProtocol.h"
#include "MProjectDlg.h"
#include "afxwin.h"

class COpenDialog;

// The host's own message, posted to itself once the main window's start-up has
// finished: it arrives when the main window's loop runs.
#define WM_HOST_STARTED (WM_APP + 1)

class CHostWnd : public CWnd {
 public:
  explicit CHostWnd(const CString& strProject);
  ~CHostWnd() override;

  BOOL CreateHidden();
  // What follows the main window's start-up: the command-line project is read
  // and opened, or the start window is shown.
  void AfterStartup();
  COpenDialog* GetStartWindow() const { return m_pStartWindow.get(); }
  // Whether AfterStartup has run.
  bool Started() const { return m_bStarted; }

 protected:
  afx_msg LRESULT OnSaveNow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLanguageLoaded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLanguageChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStarted(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Writes the project to its path, asking for a path when it has none; 1
  // when the file was written.
  LRESULT SaveProject();

  CString m_strProject;
  bool m_bStarted = false;
  std::unique_ptr<COpenDialog> m_pStartWindow;  // over the main window while no project is open
};

// The main window as the host runs it: once its start-up has finished (after
// whatever the start-up asked first: the database version, database messages)
// it posts the host's start-up request. The request is handled by the main
// window's own loop, never by a modal loop of the start-up itself.
class CHostMainDlg : public CMProjectDlg {
 public:
  CHostMainDlg(CHostWnd& host, const CString& strProject) : CMProjectDlg(strProject), m_host(host) {}
  BOOL OnInitDialog() override;

 protected:
  // The start window keeps covering the window as it changes its size.
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CHostWnd& m_host;
};

// Reading and writing project files through the model; 1 on success.
int HostReadProject(const CString& strPath);
int HostWriteProject(const CString& strPath);
