// The main window's keys of "default.ini" and the auto-save rule on its timer.
#include "FileTools.h"
#include "IDPEx.h"
#include "Language.h"
#include "MProjectDlg.h"
#include "MainWinText.h"
#include "Project.h"
#include "port/inputhold.h"

CString DefaultIniPath() { return FilePath() + L"\\default.ini"; }

void CMProjectDlg::SaveDefaultData() {
  CIDPEx file;
  file.Open(DefaultIniPath());  // a file that cannot be read is written anew with these keys
  file.SetSubValue(L"Language", g_pLanguage != nullptr ? g_pLanguage->m_szLanguage : CString(L"English"));
  file.SetSubValue(L"m_nSaveStyle", m_nSaveStyle);
  file.SetSubValue(L"m_nMintues", m_nMintues);
  file.SetSubValue(L"m_bSaveAuto", m_bSaveAuto);
  if (g_pProject != nullptr) file.SetSubValue(L"DrawMode", g_pProject->m_nDrawMode);
  file.Save(DefaultIniPath());
}

void CMProjectDlg::ReadDefaultData() {
  CIDPEx file;
  if (!file.Open(DefaultIniPath())) return;
  CString szLanguage;
  file.GetSubValue(L"Language", szLanguage);
  // A damaged or empty language entry keeps English.
  if (szLanguage.IsEmpty()) szLanguage = L"English";
  // The texts are read again only for another language: at start-up they were
  // read for this one a moment before.
  if (g_pLanguage != nullptr && g_pLanguage->m_szLanguage != szLanguage) g_pLanguage->SetLanguage(szLanguage);
  file.GetSubValue(L"m_nSaveStyle", m_nSaveStyle);
  file.GetSubValue(L"m_nMintues", m_nMintues);
  file.GetSubValue(L"m_bSaveAuto", m_bSaveAuto);
  if (g_pProject != nullptr) file.GetSubValue(L"DrawMode", g_pProject->m_nDrawMode);
  SetLanguage();
}

bool CMProjectDlg::IsAutoSaveDue(const CTime& tmNow, const CTime& tmBase, int nSaveStyle, double dbMinutes,
                                 int bSaveAuto, const CString& szProjectPath) {
  if (szProjectPath.IsEmpty() || bSaveAuto == 0 || nSaveStyle != 0) return false;
  const double dbPassed = static_cast<double>((tmNow - tmBase).GetTotalSeconds()) / 60.0;
  return dbMinutes <= dbPassed;
}

void CMProjectDlg::OnTimer(UINT_PTR nIDEvent) {
  // Work under way (RESULT, a calculation) holds the project in a state of
  // its own: the save waits for a tick after it, the save still due then.
  if (g_pProject != nullptr && !port::InputHeld() && IsAutoSaveDue(CTime::GetCurrentTime(), m_tmAutoSaveBase, m_nSaveStyle, m_nMintues,
                                             m_bSaveAuto, g_pProject->m_szProjectFilePath))
    SendToHost(WM_HOST_SAVE_PROJECT);
  CDialogEx::OnTimer(nIDEvent);
}
