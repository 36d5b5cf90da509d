#include "MProjectDlg.h"

#include "MainWinRes.h"
#include "ProductCatalogue.h"
#include "port/resources.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_resources(
    port::ThisModule(),
    {
        DIALOG(IDD_MPROJECT, 0, 0, 428, 281, L"VRF selection software",
               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, {}),
    });

}  // namespace

CMProjectDlg* g_pMProjectDlg = nullptr;
CFont* g_pFont = nullptr;

CMProjectDlg::CMProjectDlg(CString szProjectPath, CWnd* pParent)
    : CDialogEx(IDD_MPROJECT, pParent), m_szProjectPath(szProjectPath), m_tmAutoSaveBase(CTime::GetCurrentTime()) {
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
