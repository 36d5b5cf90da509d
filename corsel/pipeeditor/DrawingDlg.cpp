#include "DrawingDlg.h"

#include "DialogTexts.h"
#include "HTempResource.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_DrawingDlgResources(port::ThisModule(),
                                       {
                                           DIALOG(IDD_DRAWING, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL,
                                                  {
                                                      CTEXT(L"PIPING DRAWING", IDC_DRAWING_PAGE_NAME, 7, 7, 540, 12),
                                                  }),
                                       });

}  // namespace

CDrawingDlg* g_pDrawingDlg = nullptr;
HSystemManagerPane* g_pSystemManagerPane = nullptr;
SystemManagerMaker g_pMakeSystemManager = nullptr;

BEGIN_MESSAGE_MAP(CDrawingDlg, CDialogEx)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDrawingDlg::CDrawingDlg(CWnd* pParent) : CDialogEx(IDD_DRAWING, pParent) {}

CDrawingDlg::~CDrawingDlg() {
  if (m_pSystemManager && m_pSystemManager->GetSafeHwnd()) m_pSystemManager->DestroyWindow();
  m_pSystemManager.reset();
  if (g_pDrawingDlg == this) g_pDrawingDlg = nullptr;
}

void CDrawingDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialogEx::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  if (g_pSystemManagerPane == nullptr && GetParent() != nullptr && g_pMakeSystemManager != nullptr) {
    HTempResource resource(L"Corsel.dll");
    m_pSystemManager = g_pMakeSystemManager(GetParent());
  }
  if (g_pSystemManagerPane != nullptr) g_pSystemManagerPane->RefreshCurruentSystemSign(m_pUnitSystem);
}

BOOL CDrawingDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  g_pDrawingDlg = this;
  TranslateDialog(this, nullptr, {{IDC_DRAWING_PAGE_NAME, L"PIPING DRAWING"}});
  return TRUE;
}
