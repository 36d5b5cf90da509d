#include "ControlPicListDlg.h"

#include "ControllerPicture.h"
#include "ControllersRes.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_ControlPicListDlgResources(
    port::ThisModule(), {
                            DIALOG(IDD_CONTROL_PIC_LIST, 0, 0, 53, 149, L"", WS_POPUP | WS_BORDER, {}),
                        });

}  // namespace

CControlPicListDlg::CControlPicListDlg(CWnd* pParent) : CDialog(IDD_CONTROL_PIC_LIST, pParent) {}

CControlPicListDlg::~CControlPicListDlg() {
  for (CPictureStatic* p : m_PictureArray) delete p;
}

void CControlPicListDlg::SelectedBitmap() {
  for (size_t i = 0; i < m_PictureArray.size(); i++) {
    if (m_PictureArray[i] != m_pSelectPicture) continue;
    if (g_pElectricSelectionDlg)
      g_pElectricSelectionDlg->SaveControlModel(m_nStartRow, m_nEndRow, m_PictureArray[i]->GetIndex());
    break;
  }
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}
