#include "PriceSetDlg.h"

#include "DialogTexts.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_PriceSetDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_PRICE_SET, 0, 0, 220, 70, L"Price settings", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   CTEXT(L"Price settings", IDC_PRICE_SET_TEXT, 10, 12, 200, 20),
                   DEFPUSHBUTTON(L"Ok", IDOK, 85, 46, 50, 14, WS_TABSTOP),
               }),
    });

}  // namespace

CPriceSetDlg::CPriceSetDlg(CWnd* pParent) : CDialogEx(IDD_PRICE_SET, pParent) {}

CPriceSetDlg::~CPriceSetDlg() = default;

BOOL CPriceSetDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  TranslateDialog(this, L"Price settings", {{IDC_PRICE_SET_TEXT, L"Price settings"}, {IDOK, L"\"Ok\""}});
  return TRUE;
}
