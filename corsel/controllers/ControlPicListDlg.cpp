/*
 * Stacks controller pictures in a pop-up window and passes the picked one to the controller page.
 * UpdateFileNameAr keeps the file names and builds one CPictureStatic per name; each show forces a
 * WM_SIZE, in which OnSize places them and fits the window height. A mouse release on a picture
 * sets m_pSelectPicture and calls SelectedBitmap, which sends its position in m_PictureArray with
 * m_nStartRow and m_nEndRow to the page, so the two rows must be set before the pick. The list
 * owns the pictures.
 */
#include "ControlPicListDlg.h"

#include "ControllerPicture.h"
#include "ControllersRes.h"
#include "MainWindowServices.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_ControlPicListDlgResources(
    port::ThisModule(), {
                            DIALOG(IDD_CONTROL_PIC_LIST, 0, 0, 53, 149, L"", WS_POPUP | WS_BORDER, {}),
                        });

// The white brushes of the list's background and of its statics, kept for the
// life of the process.
// Asks a list shown without pictures to hide again, once the show is done.
const UINT kHideIfEmpty = WM_APP + 231;

// Made on first use; nWhich is 0 or 1. OnCtlColor hands the handle to Windows, which paints with
// it after the handler returns and does not free it, so the brushes cannot be locals.
CBrush& WhiteBrush(int nWhich) {
  static CBrush s_brushes[2];
  if (s_brushes[nWhich].GetSafeHandle() == nullptr) s_brushes[nWhich].CreateSolidBrush(RGB(255, 255, 255));
  return s_brushes[nWhich];
}

}  // namespace

BEGIN_MESSAGE_MAP(CControlPicListDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(kHideIfEmpty, &CControlPicListDlg::OnHideIfEmpty)
END_MESSAGE_MAP()

CControlPicListDlg::CControlPicListDlg(CStringArray& /*arFiles*/, CWnd* pParent) : CDialog(IDD_CONTROL_PIC_LIST, pParent) {}

CControlPicListDlg::~CControlPicListDlg() { DeleteAllPictures(); }

void CControlPicListDlg::DeleteAllPictures() {
  for (CPictureStatic* p : m_PictureArray) {
    if (p->GetSafeHwnd()) p->DestroyWindow();
    delete p;
  }
  m_PictureArray.RemoveAll();
  m_pSelectPicture = nullptr;
}

// The pictures become children of this window, so it must exist. Array position, file position and
// SetIndex agree, and the pick and the tip rely on that. All are created at the same spot until
// OnSize spreads them.
void CControlPicListDlg::BuildPictures(int nHeight) {
  CRect rc;
  GetWindowRect(&rc);
  for (int i = 0; i < m_FileNameAr.GetSize(); i++) {
    auto* pPicture = new CPictureStatic(this, rc.Width(), nHeight, m_FileNameAr[i], 1);
    pPicture->SetIndex(i);
    pPicture->CreatePicture(0, 0, this);
    pPicture->ShowWindow(SW_SHOW);
    m_PictureArray.Add(pPicture);
  }
}

BOOL CControlPicListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  BuildPictures(30);
  m_InfoTip.Create(this);
  if (g_pFont != nullptr) m_InfoTip.SetFont(g_pFont);
  return TRUE;
}

void CControlPicListDlg::UpdateFileNameAr(CStringArray& arFiles) {
  m_FileNameAr.RemoveAll();
  m_FileNameAr.Append(arFiles);
  DeleteAllPictures();
  // Before the window exists only the names are kept; OnInitDialog then builds the pictures from
  // them.
  if (GetSafeHwnd() != nullptr) BuildPictures(36);
}

// The tip window is shown and hidden by the pictures themselves; it takes no
// relayed messages.
BOOL CControlPicListDlg::PreTranslateMessage(MSG* pMsg) {
  return CDialog::PreTranslateMessage(pMsg);
}

void CControlPicListDlg::SelectedBitmap() {
  for (int i = 0; i < m_PictureArray.GetSize(); i++) {
    if (m_PictureArray[i] != m_pSelectPicture) continue;
    if (g_pElectricSelectionDlg) g_pElectricSelectionDlg->SaveControlModel(m_nStartRow, m_nEndRow, i);
    break;
  }
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

void CControlPicListDlg::DeleteAllEquipmentRect() {
  for (CPictureStatic* p : m_PictureArray) {
    p->ClearFrame();
    p->SetPressed(0);
  }
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CControlPicListDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  CRect rc;
  GetClientRect(&rc);
  // Showing alone need not bring a WM_SIZE, so one is sent by hand to place pictures built since
  // the last layout.
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
  // Without pictures the list is 0 pixels high, which a window on screen
  // cannot be (it would stand as a strip of one pixel): it hides instead.
  if (m_PictureArray.IsEmpty()) PostMessage(kHideIfEmpty);
}

LRESULT CControlPicListDlg::OnHideIfEmpty(WPARAM, LPARAM) {
  if (m_PictureArray.IsEmpty() && IsWindowVisible()) ShowWindow(SW_HIDE);
  return 0;
}

void CControlPicListDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  CRect rc;
  GetWindowRect(&rc);
  ScreenToClient(&rc);
  int nTotal = 0;
  for (int i = 0; i < m_PictureArray.GetSize(); i++) {
    CPictureStatic* p = m_PictureArray[i];
    CRect rcPicture;
    p->GetWindowRect(&rcPicture);
    const int h = rcPicture.Height();
    // MovePicture takes the middle of the left edge, hence the half height. With pictures 36 high,
    // index 2 gets 72 + 18 = 90 below rc.top and covers 72 to 108. The product h * i relies on
    // equal heights.
    p->MovePicture(rc.left, rc.top + h * i + h / 2);
    nTotal += h;
  }
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  // The resize sends WM_SIZE again; the nested call finds the height equal to the total and goes
  // no further.
  if (rcWindow.Height() != nTotal) SetWindowPos(nullptr, 0, 0, rcWindow.Width(), nTotal, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HBRUSH CControlPicListDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    return static_cast<HBRUSH>(WhiteBrush(nCtlColor == CTLCOLOR_DLG ? 0 : 1).GetSafeHandle());
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CControlPicListDlg::OnKillFocus(CWnd* pNewWnd) {
  CDialog::OnKillFocus(pNewWnd);
  ShowWindow(SW_HIDE);
}

void CControlPicListDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  CDialog::OnLButtonDown(nFlags, point);
  ShowWindow(SW_HIDE);
}

void CControlPicListDlg::OnRButtonDown(UINT nFlags, CPoint point) {
  CDialog::OnRButtonDown(nFlags, point);
  ShowWindow(SW_HIDE);
}

void CControlPicListDlg::OnMouseMove(UINT nFlags, CPoint point) { CDialog::OnMouseMove(nFlags, point); }
