#include "MyDialog.h"

#include "Language.h"

namespace {

// One white brush per kind (buttons, dialogs, labels), made on first use and
// shared by every dialog for the life of the process.
HBRUSH WhiteBrush(UINT nCtlColor) {
  static HBRUSH s_hBrushes[3] = {nullptr, nullptr, nullptr};
  int nSlot = nCtlColor == CTLCOLOR_BTN ? 0 : nCtlColor == CTLCOLOR_DLG ? 1 : 2;
  if (s_hBrushes[nSlot] == nullptr) s_hBrushes[nSlot] = CreateSolidBrush(RGB(255, 255, 255));
  return s_hBrushes[nSlot];
}

}  // namespace

BEGIN_MESSAGE_MAP(CMyDialog, CBkDialogST)
  ON_WM_NCHITTEST()
  ON_WM_CTLCOLOR()
  ON_WM_SHOWWINDOW()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMyDialog::CMyDialog(UINT nIDTemplate, int nDrag, CWnd* pParent)
    : CBkDialogST(nIDTemplate, pParent), m_nDrag(nDrag), m_pNewTexts(std::make_unique<CNewTextBatch>()) {}

CMyDialog::~CMyDialog() = default;

LRESULT CMyDialog::OnNcHitTest(CPoint point) {
  if (m_nDrag == 0) return CBkDialogST::OnNcHitTest(point);
  CRect rcClient;
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  if (rcClient.PtInRect(point)) return HTCAPTION;
  return CBkDialogST::OnNcHitTest(point);
}

HBRUSH CMyDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  switch (nCtlColor) {
    case CTLCOLOR_BTN:
    case CTLCOLOR_DLG:
    case CTLCOLOR_STATIC:
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetTextColor(RGB(0, 0, 0));
      return WhiteBrush(nCtlColor);
    default:
      return CBkDialogST::OnCtlColor(pDC, pWnd, nCtlColor);
  }
}

void CMyDialog::OnShowWindow(BOOL bShow, UINT nStatus) {
  // The new texts of the dialog's set-up are written together once it shows;
  // a dialog that stays open (a main-window page) holds no later text back.
  if (bShow) m_pNewTexts.reset();
  m_NumberFields.OnShow(bShow);
  CBkDialogST::OnShowWindow(bShow, nStatus);
}

BOOL CMyDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_NumberFields.OnCommand(wParam, lParam)) return TRUE;
  return CBkDialogST::OnCommand(wParam, lParam);
}

// Without a skin bitmap the background is the dialog brush (white), as a plain
// dialog erases; with one, the kit draws it.
BOOL CMyDialog::OnEraseBkgnd(CDC* pDC) {
  if (m_hBitmap == nullptr) return CDialog::OnEraseBkgnd(pDC);
  return CBkDialogST::OnEraseBkgnd(pDC);
}
