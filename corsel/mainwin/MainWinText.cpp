/*
 * Turns keys into display text, works out the current project's folder, asks for a save path
 * starting there without writing a file, and shows incoming status texts in a static control.
 */
#include "MainWinText.h"

#include "HTempResource.h"
#include "Language.h"
#include "Project.h"
#include <algorithm>
#include <memory>

#include "afxdlgs.h"

CString MainText(const wchar_t* szKey) {
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey);
}

CString ProjectFileFolder() {
  if (g_pProject == nullptr) return CString();
  const CString& szPath = g_pProject->m_szProjectFilePath;
  // ReverseFind gives -1 when nothing is found, so the larger value is the last separator of
  // either kind: in C:\Jobs\a.vrf it is 7 and the folder is C:\Jobs.
  const int nSlash = std::max(szPath.ReverseFind(L'\\'), szPath.ReverseFind(L'/'));
  return nSlash > 0 ? szPath.Left(nSlash) : CString();
}

bool AskProjectSavePath(const wchar_t* szTitleKey, bool bLibraryResources, CString& szPath) {
  const CString szExt = L"vrf";
  CString szName, szFilter;
  szName.Format(L"*.%s", static_cast<LPCTSTR>(szExt));
  szFilter.Format(L"(*.%s)|*.%s|%s(*.*)|*.*||", static_cast<LPCTSTR>(szExt), static_cast<LPCTSTR>(szExt),
                  MainText(L"All Files").GetString());
  std::unique_ptr<HTempResource> pResource;
  if (bLibraryResources) pResource = std::make_unique<HTempResource>(L"Corsel.dll");
  CFileDialog dlg(FALSE, szExt, szName, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, MainText(szTitleKey) + szFilter, nullptr,
                  0, TRUE);
  const CString szFolder = ProjectFileFolder();
  // m_ofn keeps only the pointer, so szFolder must live until DoModal returns.
  if (!szFolder.IsEmpty()) dlg.m_ofn.lpstrInitialDir = szFolder.GetString();
  if (dlg.DoModal() != IDOK) return false;
  szPath = dlg.GetPathName();
  return !szPath.IsEmpty();
}

BEGIN_MESSAGE_MAP(CStatusLine, CStatic)
  ON_MESSAGE(WM_HMSG_STATUS, &CStatusLine::OnText)
  ON_MESSAGE(WM_HMSG_NOTE, &CStatusLine::OnText)
END_MESSAGE_MAP()

LRESULT CStatusLine::OnText(WPARAM wParam, LPARAM /*lParam*/) {
  // A zero wParam leaves the last text standing.
  if (wParam != 0) SetWindowText(reinterpret_cast<LPCTSTR>(wParam));
  return 0;
}
