// The main window of the design library, as far as the design foundation
// needs it: the one connection to the product database and its opening. The
// main window's own issue makes it the dialog it is and grows it.
#pragma once

#include "Adolink.h"
#include "afx.h"

class CFont;
class CProjectSetDlg;

class AFX_EXT_CLASS CMProjectDlg {
 public:
  CMProjectDlg();
  CMProjectDlg(const CMProjectDlg&) = delete;
  CMProjectDlg& operator=(const CMProjectDlg&) = delete;
  virtual ~CMProjectDlg();

  // Opens the product database of a version (the default version for an empty
  // text) on the main window's connection; 1 on success.
  int OpenDatabase(CString szVersion);
  void CloseDatabase() { m_AdoConnection.Disconnect(); }
  CString GetDatabaseVersion() const { return m_szDatabaseVersion; }
  void SetDatabaseVersion(const CString& szVersion) { m_szDatabaseVersion = szVersion; }

  CAdoConnection m_AdoConnection;
  CString m_szDatabaseVersion;
  CProjectSetDlg* m_pProjectSetDlg = nullptr;  // the project-settings page, once it exists
};

// The one main window; set by its constructor, cleared by its destructor.
extern CMProjectDlg* g_pMProjectDlg;

// The design library's shared label font, created by the main window's
// initialisation; null until then.
AFX_EXT_DATA extern CFont* g_pFont;
