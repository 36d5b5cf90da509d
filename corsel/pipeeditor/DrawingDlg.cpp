#include "DrawingDlg.h"

#include "DialogTexts.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_resources(port::ThisModule(),
                                       {
                                           DIALOG(IDD_DRAWING, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL,
                                                  {
                                                      CTEXT(L"PIPING DRAWING", IDC_DRAWING_PAGE_NAME, 7, 7, 540, 12),
                                                  }),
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
  TranslateDialog(this, nullptr, {{IDC_DRAWING_PAGE_NAME, L"PIPING DRAWING"}});
  return TRUE;
}
