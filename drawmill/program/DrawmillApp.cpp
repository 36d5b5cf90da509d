/*
 * Runs the program as one modal dialog opened on the command line's project path; InitInstance
 * then returns FALSE, so no message loop follows.
 */
#include "DrawmillApp.h"

#include <filesystem>

#include "Project.h"
#include "SystemsDlg.h"
#include "afxcmn.h"
#include "afxdisp.h"
#include "win/paths.h"

CString ProjectPathFromCommandLine(const CString& szCommandLine) {
  CString szPath = szCommandLine;
  const int n = szPath.GetLength();
  // The length test keeps a lone quote from counting as both ends; a bare pair becomes empty and
  // returns below.
  if (n >= 2 && szPath[0] == L'"' && szPath[n - 1] == L'"') szPath = szPath.Mid(1, n - 2);
  if (szPath.IsEmpty()) return szPath;
  std::error_code ec;
  const std::filesystem::path native(port::NativePath(szPath.str()));
  const std::filesystem::path absolute = std::filesystem::absolute(native, ec);
  // Dots are resolved in the text alone, so the file need not exist.
  return CString(port::WindowsPath(ec ? native.string() : absolute.lexically_normal().string()).c_str());
}

BOOL CDrawmillApp::InitInstance() {
  INITCOMMONCONTROLSEX InitCtrls;
  InitCtrls.dwSize = sizeof(InitCtrls);
  InitCtrls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&InitCtrls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  CShellManager* pShellManager = new CShellManager;
  SetRegistryKey(L"Local AppWizard-Generated Applications");

  CSystemsDlg dlg(ProjectPathFromCommandLine(m_lpCmdLine != nullptr ? CString(m_lpCmdLine) : CString()));
  // dlg is a local, so this pointer must be cleared before the function returns.
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;

  delete g_pProject;
  delete pShellManager;
  return FALSE;
}
