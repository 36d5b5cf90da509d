// CMProjectDlg: the main window of the design library, which the host constructs
// and runs. It owns the one connection to the product database.
#pragma once

#include "Adolink.h"
#include "MainWindowServices.h"
#include "afxdialogex.h"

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

  CString m_szProjectPath;
  CString m_szDatabaseVersion;
  CAdoConnection m_AdoConnection;
  CProjectSetDlg* m_pProjectPage = nullptr;  // the project-settings page, once it exists
};

// The one main window; set by its constructor, cleared by its destructor.
extern CMProjectDlg* g_pMProjectDlg;
