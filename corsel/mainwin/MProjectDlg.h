// CMProjectDlg: the main window of the design library, which the host constructs
// and runs. It owns the one connection to the product database.
#pragma once

#include "Adolink.h"
#include "MainWindowServices.h"
#include "afxdialogex.h"
#include "atltime.h"

class CProjectSetDlg;

class AFX_EXT_CLASS CMProjectDlg : public CDialogEx {
 public:
  // The host passes the project file path it was started with (empty for none).
  explicit CMProjectDlg(CString szProjectPath = CString(), CWnd* pParent = nullptr);
  CMProjectDlg(const CMProjectDlg&) = delete;
  CMProjectDlg& operator=(const CMProjectDlg&) = delete;
  ~CMProjectDlg() override;

  // Opens the product database of a version (the default version for an empty
  // text) on the main window's connection; 1 on success.
  int OpenDatabase(CString szVersion);
  void CloseDatabase() { m_AdoConnection.Disconnect(); }
  CString GetDatabaseVersion() const { return m_szDatabaseVersion; }
  void SetDatabaseVersion(const CString& szVersion) { m_szDatabaseVersion = szVersion; }
  // Rebuilds the window title from the software title, the project name and
  // the project file; the main window's own code shows it.
  void UpdateDialogTitle() {}

  CString m_szProjectPath;
  CString m_szDatabaseVersion;
  CAdoConnection m_AdoConnection;
  CProjectSetDlg* m_pProjectPage = nullptr;  // the project-settings page, once it exists
  CTime m_tmAutoSaveBase;  // auto-save counts from here; every write of the project resets it
  int m_nSelection = 0;    // the selection-mode mark, set when a project is read
  // 1 once a project was read, the project page initialised or the piping
  // page refreshed its pictures: from then on every indoor unit and AHU put
  // into a system gets a room row of its own.
  int m_bRoomRowMode = 0;
};

// The one main window; set by its constructor, cleared by its destructor.
extern CMProjectDlg* g_pMProjectDlg;
