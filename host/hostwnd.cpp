#include "hostwnd.h"

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "MProjectDlg.h"
#include "MainWinText.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "StartWindow.h"
#include "Polyglot.h"
#include "afxdlgs.h"
#include "win/files.h"

BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
  ON_MESSAGE(WM_HOST_SAVE_PROJECT, &CHostWnd::OnSaveNow)
  ON_MESSAGE(WM_HOST_LANGUAGE_LOADED, &CHostWnd::OnLanguageLoaded)
  ON_MESSAGE(WM_HOST_LANGUAGE_CHANGED, &CHostWnd::OnLanguageChanged)
  ON_MESSAGE(WM_HOST_OPEN_PROJECT, &CHostWnd::OnOpen)
  ON_MESSAGE(WM_HOST_STARTED, &CHostWnd::OnStarted)
END_MESSAGE_MAP()

CHostWnd::CHostWnd(const CString& strProject) : m_strProject(strProject) {}

CHostWnd::~CHostWnd() {
  if (m_pStartWindow && m_pStartWindow->GetSafeHwnd()) m_pStartWindow->DestroyWindow();
}

BOOL CHostWnd::CreateHidden() { return CreateEx(0, nullptr, L"Selection", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }

LRESULT CHostWnd::OnSaveNow(WPARAM, LPARAM) { return SaveProject(); }

LRESULT CHostWnd::SaveProject() {
  if (g_pProject == nullptr) return 0;
  if (g_pProject->m_szProjectFilePath.IsEmpty()) {
    CString strPath;
    if (!AskProjectSavePath(L"Data file", false, strPath)) return 0;
    if (GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES &&
        corsel_design::_TRS_MessageBox(nullptr, MainText(L"This file name already exists. Do you want to replace it?"),
                        MainText(L"Notice"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
      return 0;
    g_pProject->m_szProjectFilePath = strPath;
    if (g_pMProjectDlg != nullptr) g_pMProjectDlg->UpdateDialogTitle();
  }
  if (g_pMProjectDlg != nullptr) g_pMProjectDlg->m_tmAutoSaveBase = CTime::GetCurrentTime();
  if (HostWriteProject(g_pProject->m_szProjectFilePath) != 1 ||
      GetFileAttributesW(g_pProject->m_szProjectFilePath) == INVALID_FILE_ATTRIBUTES) {
    _3MessageBox(MainText(L"The project file could not be saved."));
    return 0;
  }
  return 1;
}

LRESULT CHostWnd::OnLanguageLoaded(WPARAM, LPARAM) { return OnLanguageChanged(0, 0); }

// The libraries translate through their own database (the status line's
// texts, their dialogs): its current language becomes the design library's.
LRESULT CHostWnd::OnLanguageChanged(WPARAM, LPARAM) {
  SetWindowText(GetSoftwareTitle());
  if (g_pLanguage != nullptr) ::SetLanguage(g_pLanguage->m_szLanguage);
  return 0;
}

LRESULT CHostWnd::OnOpen(WPARAM, LPARAM) {
  if (g_pProject == nullptr) return 0;
  // A project with floors or systems is offered a save first, unless it
  // holds nothing its file does not (opened or saved, and unchanged since).
  if ((g_pProject->GetFloorCount() > 0 || g_pProject->m_ArrayUnitSystem.GetSize() > 0) &&
      g_pProject->IsChangedSinceFile()) {
    const int nAnswer = corsel_design::_TRS_MessageBox(g_pMProjectDlg != nullptr ? g_pMProjectDlg->GetSafeHwnd() : nullptr,
                                        MainText(L"The current project hasn't been saved. Do you want to save it?"),
                                        MainText(L"Warning"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return 0;
    if (nAnswer == IDYES && SaveProject() != 1) return 0;
  }
  CString strFilter = MainText(L"Data file") + L"(*.vrf)|*.vrf|" + MainText(L"All Files") + L"(*.*)|*.*||";
  CFileDialog dlg(TRUE, L"vrf", L"*.vrf", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, strFilter, nullptr, 0, TRUE);
  // A title in the program's language, not the toolkit's "Open".
  const CString szTitle = MainText(L"Open a project");
  dlg.m_ofn.lpstrTitle = szTitle.GetString();
  // Starts in the current project's folder, else where the last file was chosen.
  const CString szFolder = ProjectFileFolder();
  if (!szFolder.IsEmpty()) dlg.m_ofn.lpstrInitialDir = szFolder.GetString();
  if (dlg.DoModal() != IDOK) return 0;
  return HostReadProject(dlg.GetPathName()) == 1 ? 1 : 0;
}

BEGIN_MESSAGE_MAP(CHostMainDlg, CMProjectDlg)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CHostMainDlg::OnSize(UINT nType, int cx, int cy) {
  CMProjectDlg::OnSize(nType, cx, cy);
  if (COpenDialog* pStart = m_host.GetStartWindow(); pStart != nullptr && pStart->GetSafeHwnd() != nullptr)
    pStart->FillParent();
}

BOOL CHostMainDlg::OnInitDialog() {
  const BOOL bResult = CMProjectDlg::OnInitDialog();
  if (GetStartupStatus() == STARTUP_RUNNING && m_host.GetSafeHwnd() != nullptr) m_host.PostMessage(WM_HOST_STARTED);
  return bResult;
}

LRESULT CHostWnd::OnStarted(WPARAM, LPARAM) {
  AfterStartup();
  return 0;
}

void CHostWnd::AfterStartup() {
  if (m_bStarted || g_pMProjectDlg == nullptr || g_pMProjectDlg->GetStartupStatus() != STARTUP_RUNNING) return;
  m_bStarted = true;
  CMProjectDlg& main = *g_pMProjectDlg;
  bool bOpened = false;
  if (!m_strProject.IsEmpty() && g_pProject != nullptr) {
    // Nothing of a project shows while its file is read, so that a file that
    // cannot be read is reported over the bare window, not over a project
    // page that holds no project yet.
    main.ShowAllBtn(0);
    if (main.m_pProjectPage != nullptr && main.m_pProjectPage->GetSafeHwnd() != nullptr)
      main.m_pProjectPage->ShowWindow(SW_HIDE);
    const DWORD dwAttributes = GetFileAttributesW(m_strProject);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      _3MessageBox(MainText(L"This is a folder, not a project file:") + L"\n" +
                   CString(port::DisplayPath(m_strProject.str()).c_str()));
    else
      bOpened = HostReadProject(m_strProject) == 1;
    // A file that could not be read leaves nothing half-read behind.
    if (!bOpened) g_pProject->DeleteAll(), g_pProject->m_szProjectFilePath.Empty();
  }
  main.UpdateDialogTitle();
  if (!bOpened) {
    // Without a project the start window offers New and Open.
    main.ShowAllBtn(0);
    m_pStartWindow = std::make_unique<COpenDialog>(&main);
    if (m_pStartWindow->CreateOver(&main)) {
      m_pStartWindow->ShowWindow(SW_SHOW);
      return;
    }
    m_pStartWindow.reset();
  }
  main.ShowAllBtn(1);
  main.OnButtonProject();
  if (bOpened && main.m_pProjectPage != nullptr) main.m_pProjectPage->OnButtonOpen(CString());
}
