/*
 * Registers a dialog template and its menu as static data, so that a CSampleDlg can later be built
 * from them by ID, and implements that dialog and two small window classes. Creating the dialog
 * runs OnInitDialog, whose base call triggers the data exchange that ties the controls to members,
 * and then fills the list. From there the message maps route input to handlers that mostly just
 * record what arrived in public counters, strings and vectors, which a test can read afterwards.
 */
#include "sample_dialog.h"

using namespace port::rc;

// The template as the suite's modules write theirs.
static const port::ResourceModule s_resources(
    port::ThisModule(),
    {
        DIALOG(IDD_SAMPLE, 0, 0, 240, 170, L"Sample Units", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"&Name:", IDC_STATIC, 7, 9, 40, 8),
                   EDITTEXT(IDC_NAME, 50, 7, 110, 14, ES_AUTOHSCROLL),
                   LTEXT(L"Kind:", IDC_STATIC, 7, 27, 40, 8),
                   COMBOBOX(IDC_KIND, 50, 25, 110, 80, CBS_DROPDOWNLIST | WS_VSCROLL).Items({L"Wall", L"Cassette", L"Duct"}),
                   CONTROL(L"", IDC_UNITS, WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 45,
                           160, 70),
                   AUTOCHECKBOX(L"Heating", IDC_HEATING, 7, 120, 60, 10),
                   EDITTEXT(IDC_SECRET, 70, 119, 40, 12).Hidden(),
                   EDITTEXT(IDC_COUNT, 120, 119, 40, 12, ES_NUMBER),
                   AUTORADIOBUTTON(L"Mode A", IDC_MODE_A, 7, 135, 50, 10, WS_GROUP),
                   AUTORADIOBUTTON(L"Mode B", IDC_MODE_B, 60, 135, 50, 10),
                   CONTROL(L"", IDC_MARK, WC_STATIC, SS_BLACKRECT, 180, 45, 40, 20),
                   PUSHBUTTON(L"&Delete", IDC_DELETE, 175, 95, 50, 14),
                   DEFPUSHBUTTON(L"OK", IDOK, 120, 150, 50, 14),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 180, 150, 50, 14),
               })
            .Menu(IDR_SAMPLE_MENU),
    },
    {
        MENU(IDR_SAMPLE_MENU, {POPUP(L"&Unit", {MENUITEM(L"&First", ID_SAMPLE_FIRST), MENUITEM(L"&Second", ID_SAMPLE_SECOND),
                                               MENUITEM_SEPARATOR(), MENUITEM(L"&Third", ID_SAMPLE_THIRD),
                                               MENUITEM(L"&Locked", ID_SAMPLE_LOCKED)})}),
    });

BEGIN_MESSAGE_MAP(CDigitEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

void CDigitEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Codes below the space pass through, so Backspace (8) and the Ctrl shortcuts still work. '7'
  // reaches the base edit, while 'a' is counted and dropped. Text set by the program does not
  // arrive as WM_CHAR and is not filtered here.
  if (nChar >= L' ' && (nChar < L'0' || nChar > L'9')) {
    // Counts messages, not characters: a refused key with a repeat count of 3 adds one.
    ++m_nRefused;
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

BEGIN_MESSAGE_MAP(CCanvasWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CCanvasWnd::OnPaint() {
  // Constructing CPaintDC begins the paint and validates the update region. Without it the window
  // would stay invalid and WM_PAINT would keep coming.
  CPaintDC dc(this);
  ++m_nPaints;
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(255, 0, 0));
}

void CCanvasWnd::OnLButtonDown(UINT nFlags, CPoint) {
  m_nLastFlags = nFlags;
  // The high bit of the returned SHORT means the key is down, hence the sign test. This asks the
  // key state separately from the MK_SHIFT bit kept in m_nLastFlags.
  m_bShiftSeen = GetAsyncKeyState(VK_SHIFT) < 0;
}

// The command range takes every ID from 9130 to 9133, so a new command numbered inside it would
// also reach OnSampleCommand.
BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
  ON_EN_CHANGE(IDC_NAME, &CSampleDlg::OnEnChangeName)
  ON_EN_KILLFOCUS(IDC_NAME, &CSampleDlg::OnEnKillfocusName)
  ON_CBN_SELCHANGE(IDC_KIND, &CSampleDlg::OnCbnSelchangeKind)
  ON_CBN_DROPDOWN(IDC_KIND, &CSampleDlg::OnCbnDropdownKind)
  ON_CBN_SELENDOK(IDC_KIND, &CSampleDlg::OnCbnSelendokKind)
  ON_CBN_SELENDCANCEL(IDC_KIND, &CSampleDlg::OnCbnSelendcancelKind)
  ON_CBN_CLOSEUP(IDC_KIND, &CSampleDlg::OnCbnCloseupKind)
  ON_BN_CLICKED(IDC_HEATING, &CSampleDlg::OnBnClickedHeating)
  ON_BN_CLICKED(IDC_DELETE, &CSampleDlg::OnBnClickedDelete)
  ON_NOTIFY(NM_CLICK, IDC_UNITS, &CSampleDlg::OnNMClickUnits)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_UNITS, &CSampleDlg::OnLvnItemchangedUnits)
  ON_COMMAND_RANGE(ID_SAMPLE_FIRST, ID_SAMPLE_LOCKED, &CSampleDlg::OnSampleCommand)
  ON_UPDATE_COMMAND_UI(ID_SAMPLE_LOCKED, &CSampleDlg::OnUpdateSampleLocked)
  ON_MESSAGE(WM_SAMPLE_PING, &CSampleDlg::OnPing)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CSampleDlg::CSampleDlg(CWnd* pParent) : CDialog(IDD_SAMPLE, pParent) {}

// Runs in both directions, as pDX says: members to controls, or back. DDX_Control attaches m_count
// before DDX_Text uses the same edit.
void CSampleDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_UNITS, m_list);
  DDX_Control(pDX, IDC_COUNT, m_count);
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDX_CBIndex(pDX, IDC_KIND, m_nKind);
  DDX_Check(pDX, IDC_HEATING, m_bHeating);
  DDX_Text(pDX, IDC_COUNT, m_nCount);
  // Names the first button of the group, the one with WS_GROUP. The value is an index: 0 is Mode
  // A, 1 is Mode B, -1 is neither.
  DDX_Radio(pDX, IDC_MODE_A, m_nMode);
}

BOOL CSampleDlg::OnInitDialog() {
  // Must come first: m_list has no window until the exchange made by this call attaches it.
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_list.InsertColumn(0, L"Model", LVCFMT_LEFT, 90);
  m_list.InsertColumn(1, L"kW", LVCFMT_RIGHT, 50);
  const wchar_t* models[] = {L"W-28", L"C-56", L"D-71"};
  const wchar_t* kw[] = {L"2.8", L"5.6", L"7.1"};
  for (int i = 0; i < 3; ++i) {
    // Later calls use the returned index, the row's actual place, rather than assuming it equals
    // i. The rows carry item data 100, 101 and 102.
    int n = m_list.InsertItem(i, models[i]);
    m_list.SetItemText(n, 1, kw[i]);
    m_list.SetItemData(n, static_cast<DWORD_PTR>(100 + i));
  }
  return TRUE;
}

void CSampleDlg::OnEnChangeName() { ++m_nNameChanges; }
void CSampleDlg::OnEnKillfocusName() { ++m_nNameKillFocus; }
void CSampleDlg::OnCbnSelchangeKind() {
  ++m_nKindChanges;
  m_strKindNotices += "change ";
}
void CSampleDlg::OnCbnDropdownKind() { ++m_nDropDowns; }
void CSampleDlg::OnBnClickedHeating() { ++m_nHeatingClicks; }

void CSampleDlg::OnBnClickedDelete() {
  // Starting from -1 searches from the top, so with several rows selected only the first is
  // offered for deletion.
  int n = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (n < 0) return;
  CString text;
  text.Format(L"Delete %s?", m_list.GetItemText(n, 0).GetString());
  if (MessageBox(text, L"Sample", MB_YESNO | MB_ICONQUESTION) == IDYES) m_list.DeleteItem(n);
}

void CSampleDlg::OnNMClickUnits(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  // iItem is -1 when the click hit no row; such a click is not counted.
  m_nListClicks += pItem->iItem >= 0 ? 1 : 0;
  *pResult = 0;
}

void CSampleDlg::OnLvnItemchangedUnits(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pNM = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  // Rows also report losing the selection or changing focus. Only a new state that includes
  // selected is recorded, so the vector lists selected rows in order, repeats included.
  if ((pNM->uChanged & LVIF_STATE) && (pNM->uNewState & LVIS_SELECTED)) m_selectedRows.push_back(pNM->iItem);
  *pResult = 0;
}

void CSampleDlg::OnSampleCommand(UINT nID) { m_commands.push_back(nID); }
void CSampleDlg::OnUpdateSampleLocked(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bLockedEnabled); }

LRESULT CSampleDlg::OnPing(WPARAM wParam, LPARAM) {
  ++m_nPings;
  m_lastPing = wParam;
  // A sender using SendMessage gets this value back; for a posted ping only the two members show
  // that it arrived.
  return 42;
}

void CSampleDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == 1) ++m_nTimerTicks;
  CDialog::OnTimer(nIDEvent);
}
