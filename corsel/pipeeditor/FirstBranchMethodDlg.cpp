// The first-branch calculation method dialog and its run from the piping
// editor's command.
#include "FirstBranchMethodDlg.h"

#include "CorselModule.h"
#include "DialogTexts.h"
#include "DrawEquipmentEditor.h"
#include "HTempResource.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

// Lets the user pick a calculation method in a modal dialog and hands the chosen number back to
// the caller. The template is registered by constructing this constant, so the dialog can later be
// opened by its id. RunFirstBranchCalMethodDlg seeds m_nMethod, DoDataExchange turns it into the
// checked button and back, and OnInitDialog sets the texts and decides whether the compare choice
// shows.
const port::ResourceModule s_FirstBranchMethodResources(
    port::ThisModule(),
    {
        // Wide enough for its title in every language.
        DIALOG(IDD_FIRST_BRANCH_METHOD, 0, 0, 250, 96, L"Set the calculate method of first branch",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   AUTORADIOBUTTON(L"Calculate by ODU capacity", IDC_RADIO_BY_ODU, 14, 10, 190, 12,
                                   WS_GROUP | WS_TABSTOP),
                   AUTORADIOBUTTON(L"Calculate by IDU capacity", IDC_RADIO_BY_IDU, 14, 28, 190, 12),
                   AUTORADIOBUTTON(L"Calculate by compare", IDC_RADIO_BY_COMPARE, 14, 46, 190, 12),
                   DEFPUSHBUTTON(L"Ok", IDOK, 134, 72, 50, 14, WS_GROUP | WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 190, 72, 50, 14, WS_TABSTOP),
               }),
    });

}  // namespace

CFirstBranchCalMethodSetDlg::CFirstBranchCalMethodSetDlg(int nMethod, CWnd* pParent)
    : CDialogEx(IDD_FIRST_BRANCH_METHOD, pParent), m_nMethod(nMethod) {}

void CFirstBranchCalMethodSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The index counts from the button with WS_GROUP up to the next WS_GROUP control, the Ok button:
  // 0 is ODU, 1 IDU, 2 compare. Reordering the template would change what m_nMethod means.
  DDX_Radio(pDX, IDC_RADIO_BY_ODU, m_nMethod);
}

BOOL CFirstBranchCalMethodSetDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  TranslateDialog(this, L"\"Set the calculate method of first branch\"",
                  {{IDC_RADIO_BY_ODU, L"\"Calculate by ODU capacity\""},
                   {IDC_RADIO_BY_IDU, L"\"Calculate by IDU capacity\""},
                   {IDC_RADIO_BY_COMPARE, L"\"Calculate by compare\""},
                   {IDOK, L"\"Ok\""},
                   {IDCANCEL, L"\"Cancel\""}});
  bool bCompare = false;  // a missing switch is added with false
  if (g_pJsonConfig) g_pJsonConfig->getValue("config", "is_enable_compare_method_for_cal_first_branch", bCompare);
  // The button is hidden, not removed, so the group's indexes stay as they are. Without a
  // configuration object the flag stays false and the button is hidden too.
  if (!bCompare) GetDlgItem(IDC_RADIO_BY_COMPARE)->ShowWindow(SW_HIDE);
  UpdateData(FALSE);
  return TRUE;
}

// Returns 1 after Ok; on any other end it returns 0 and nMethod keeps the caller's value.
int RunFirstBranchCalMethodDlg(int& nMethod) {
  HTempResource resource(L"Corsel.dll");
  CFirstBranchCalMethodSetDlg dlg(nMethod, nullptr);
  if (dlg.DoModal() != IDOK) return 0;
  nMethod = dlg.m_nMethod;
  return 1;
}
