#include "MProjectDlg.h"

#include "ProductCatalogue.h"
#include "win/files.h"

CMProjectDlg* g_pMProjectDlg = nullptr;
CFont* g_pFont = nullptr;

CMProjectDlg::CMProjectDlg() {
  CAdoConnection::OleInit();
  g_pMProjectDlg = this;
}

CMProjectDlg::~CMProjectDlg() {
  m_AdoConnection.Disconnect();
  if (g_pMProjectDlg == this) g_pMProjectDlg = nullptr;
}

int CMProjectDlg::OpenDatabase(CString szVersion) {
  CString szFile;
  if (!szVersion.IsEmpty()) {
    szFile = CDatabaseVersion::GetDatabaseFilePath(szVersion);
    if (GetFileAttributesW(szFile) == INVALID_FILE_ATTRIBUTES) {
      szFile = CDatabaseVersion::GetDefaultVersionDatabaseFile();
      SetDatabaseVersion(CDatabaseVersion::GetDefaultVersion());
    }
  } else {
    szFile = CDatabaseVersion::GetDefaultVersionDatabaseFile();
  }
  CString szConnect = L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + szFile +
                      L";Jet OLEDB:Database Password=" + adolink::GetDatabasePassword();
  m_AdoConnection.Disconnect();
  return m_AdoConnection.AdoConnect(szConnect, -1) ? 1 : 0;
}
