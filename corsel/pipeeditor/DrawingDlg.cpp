#include "DrawingDlg.h"

#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_resources(port::ThisModule(),
                                       {
                                           DIALOG(IDD_DRAWING, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL, {}),
                                       });

}  // namespace

CDrawingDlg* g_pDrawingDlg = nullptr;

CDrawingDlg::CDrawingDlg(CWnd* pParent) : CDialogEx(IDD_DRAWING, pParent) {}

CDrawingDlg::~CDrawingDlg() {
  if (g_pDrawingDlg == this) g_pDrawingDlg = nullptr;
}

BOOL CDrawingDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  g_pDrawingDlg = this;
  return TRUE;
}
