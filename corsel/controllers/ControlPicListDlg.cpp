#include "ControlPicListDlg.h"

#include "SmallControls.h"

CElectricSelectionDlg* g_pElectricSelectionDlg = nullptr;

CString CControlSystemCatalogue::GetNoticeInfo(CString szModels) const {
  CString szNotices;
  for (const CControlStyle& control : m_arIduControls) {
    if (control.m_szModel != szModels || control.m_szNotice.IsEmpty()) continue;
    if (!szNotices.IsEmpty()) szNotices += L"\n";
    szNotices += control.m_szNotice;
  }
  return szNotices;
}

CElectricSelectionDlg::CElectricSelectionDlg() { g_pElectricSelectionDlg = this; }

CElectricSelectionDlg::~CElectricSelectionDlg() {
  if (g_pElectricSelectionDlg == this) g_pElectricSelectionDlg = nullptr;
}

CControlPicListDlg::CControlPicListDlg() = default;

CControlPicListDlg::~CControlPicListDlg() {
  for (CPictureStatic* p : m_arPictures) delete p;
}

void CControlPicListDlg::SelectedBitmap() {
  for (size_t i = 0; i < m_arPictures.size(); i++) {
    if (m_arPictures[i] != m_pSelectedPicture) continue;
    if (g_pElectricSelectionDlg) g_pElectricSelectionDlg->SaveControlModel(static_cast<int>(i));
    break;
  }
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}
