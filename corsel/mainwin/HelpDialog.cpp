/*
 * Shows a help document in an embedded browser that fills a resizable window, and remembers where
 * that window stood. The placement is read from the ini file on opening and written back on
 * destruction under the same four keys, which must stay matched.
 */
#include "HelpDialog.h"

#include "DialogTexts.h"
#include "FileTools.h"
#include "IDPEx.h"
#include "Language.h"
#include "MainWinText.h"
#include "ResourceDll.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_HelpDialogResources(
    port::ThisModule(),
    {
        DIALOG(IDD_HELP, 0, 0, 420, 300, L"HELP", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
               {
                   CONTROL(L"", IDC_HELP_BROWSER, WEBBROWSER_CLASS, WS_CHILD | WS_VISIBLE, 0, 0, 420, 300),
               }),
    });

}  // namespace

BEGIN_MESSAGE_MAP(CHelpDialog, CMyDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CHelpDialog::CHelpDialog(CString szPath, CWnd* pParent) : CMyDialog(IDD_HELP, 1, pParent), m_szPath(szPath) {}

void CHelpDialog::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HELP_BROWSER, m_Browser);
}

BOOL CHelpDialog::OnInitDialog() {
  CMyDialog::OnInitDialog();
  SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_HELP"), TRUE);
  // Placement comes before the final fit of the browser, so the client area measured below already
  // has the restored size.
  CIDPEx ini;
  if (ini.Open(DefaultIniPath())) {
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    ini.GetSubValue(L"HELP_DIALOG_LEFT", nLeft);
    ini.GetSubValue(L"HELP_DIALOG_TOP", nTop);
    ini.GetSubValue(L"HELP_DIALOG_WIDTH", nWidth);
    ini.GetSubValue(L"HELP_DIALOG_HEIGHT", nHeight);
    // The top edge may be 0; a left edge of 0 counts as no saved placement.
    if (nLeft != 0 && nWidth != 0 && nHeight != 0) MoveWindow(nLeft, nTop, nWidth, nHeight);
  }
  TranslateDialog(this, L"HELP", {});
  m_Browser.Navigate(m_szPath);
  CRect rc;
  GetClientRect(&rc);
  m_Browser.MoveWindow(rc);
  return TRUE;
}

void CHelpDialog::OnSize(UINT nType, int cx, int cy) {
  CMyDialog::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before DoDataExchange has attached the
  // browser; OnInitDialog does the first fit itself.
  if (m_Browser.GetSafeHwnd()) {
    CRect rc;
    GetClientRect(&rc);
    m_Browser.MoveWindow(rc);
  }
}

void CHelpDialog::OnDestroy() {
  CMyDialog::OnDestroy();
  CRect rc;
  // The window still exists during WM_DESTROY, so its rectangle can be read. It is the outer frame
  // in screen coordinates, which is what MoveWindow expects for this popup.
  GetWindowRect(&rc);
  CIDPEx ini;
  ini.Open(DefaultIniPath());  // an unreadable file is written with these four items alone
  ini.SetSubValue(L"HELP_DIALOG_LEFT", static_cast<int>(rc.left));
  ini.SetSubValue(L"HELP_DIALOG_TOP", static_cast<int>(rc.top));
  ini.SetSubValue(L"HELP_DIALOG_WIDTH", static_cast<int>(rc.Width()));
  ini.SetSubValue(L"HELP_DIALOG_HEIGHT", static_cast<int>(rc.Height()));
  ini.Save(DefaultIniPath());
}
