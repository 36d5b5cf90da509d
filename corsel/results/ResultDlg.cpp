#include "ResultDlg.h"

#include "DialogTexts.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_ResultDlgResources(port::ThisModule(),
                                       {
                                           DIALOG(IDD_RESULT, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL,
                                                  {
                                                      CTEXT(L"RESULT", IDC_RESULT_PAGE_NAME, 7, 7, 540, 12),
                                                  }),
                                       });

}  // namespace

CResultDlg::CResultDlg(CWnd* pParent) : CDialogEx(IDD_RESULT, pParent) {}

CResultDlg::~CResultDlg() = default;

BOOL CResultDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetLanguage();
  return TRUE;
}

void CResultDlg::SetLanguage() {
  if (GetSafeHwnd() != nullptr) TranslateDialog(this, nullptr, {{IDC_RESULT_PAGE_NAME, L"RESULT"}});
}
