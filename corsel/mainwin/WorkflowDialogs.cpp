/*
 * Runs two small windows: a modal preview that stretches one grid cell over its client area, and a
 * child strip of three icon buttons joined by arrows. The strip takes its state from two places.
 * Its circles change only through the mark methods, while its arrows are coloured from the
 * project's flags at each paint. Both windows get their controls during OnInitDialog, so the size
 * and paint handlers test for a live control first.
 */
#include "WorkflowDialogs.h"

#include "CorselModule.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "Language.h"
#include "MProjectDlg.h"
#include "Project.h"
#include "ResourceDll.h"
#include "port/resources.h"
#include "win/files.h"

namespace {

using namespace port::rc;

// Built when the module loads, so both templates are registered before a dialog is made from their
// IDs. The preview has a sizing frame; the bar is a plain child that takes its place inside a host
// window.
const port::ResourceModule s_WorkflowDialogsResources(
    port::ThisModule(),
    {
        DIALOG(IDD_LOOK_PIC, 0, 0, 260, 200, L"Preview",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {}),
        DIALOG(IDD_SELECTION_BAR, 0, 0, 320, 44, L"", WS_CHILD,
               {
                   PUSHBUTTON(L"IDU Selection", IDC_BUTTON_STEP_IDU, 8, 4, 76, 36),
                   PUSHBUTTON(L"IDU Grouping", IDC_BUTTON_STEP_GROUP, 122, 4, 76, 36),
                   PUSHBUTTON(L"Outdoor Unit", IDC_BUTTON_STEP_ODU, 236, 4, 76, 36),
               }),
    });


}  // namespace

// ---------------------------------------------------------------------------
// Picture preview

BEGIN_MESSAGE_MAP(CLookPicDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_KILLFOCUS()
  ON_NOTIFY(NM_CLICK, IDC_GRID_LOOK_PIC & 0xFFFF, &CLookPicDlg::OnGridClick)
  ON_NOTIFY(NM_DBLCLK, IDC_GRID_LOOK_PIC & 0xFFFF, &CLookPicDlg::OnGridClick)
  ON_NOTIFY(NM_CLICK, IDC_GRID_LOOK_PIC, &CLookPicDlg::OnGridClick)
  ON_NOTIFY(NM_DBLCLK, IDC_GRID_LOOK_PIC, &CLookPicDlg::OnGridClick)
END_MESSAGE_MAP()

CLookPicDlg::CLookPicDlg(CString szPath, CWnd* pParent) : CDialog(IDD_LOOK_PIC, pParent), m_szPath(szPath) {}

// The cell is made 5 pixels smaller than the client area each way: a 400 by 300 client gives a
// column of 395 and a row of 295. The picture is set again on every call, and a missing file sets
// none.
void CLookPicDlg::FitGrid() {
  CRect rc;
  GetClientRect(&rc);
  m_Grid.MoveWindow(rc);
  m_Grid.SetColumnWidth(0, rc.Width() - 5);
  m_Grid.SetRowHeight(0, rc.Height() - 5);
  if (FileExists(m_szPath)) m_Grid.SetItemPicture(0, 0, m_szPath);
  m_Grid.Refresh();
}

BOOL CLookPicDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect rc;
  GetClientRect(&rc);
  // The template holds no controls, so the grid is created here. Its row and column must exist
  // before FitGrid sizes cell 0, 0.
  m_Grid.Create(rc, this, IDC_GRID_LOOK_PIC);
  m_Grid.SetRowCount(1);
  m_Grid.SetColumnCount(1);
  FitGrid();
  TranslateDialog(this, L"Preview", {});
  return TRUE;
}

void CLookPicDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the window is being created, before OnInitDialog has made the grid.
  if (m_Grid.GetSafeHwnd()) FitGrid();
}

void CLookPicDlg::OnGridClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  EndDialog(IDOK);
}

// Windows sends this message to the window that had the focus itself, not to the parent of a
// control that had it.
void CLookPicDlg::OnKillFocus(CWnd* pNewWnd) {
  CDialog::OnKillFocus(pNewWnd);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// Selection step bar

CSelectionDlg* g_pSelectionDlg = nullptr;

BEGIN_MESSAGE_MAP(CSelectionDlg, CBkDialogST)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(IDC_BUTTON_STEP_IDU, &CSelectionDlg::OnButtonIu)
END_MESSAGE_MAP()

CSelectionDlg::CSelectionDlg(CMProjectDlg* pOwner)
    : CBkDialogST(IDD_SELECTION_BAR, reinterpret_cast<CWnd*>(pOwner)), m_pOwner(pOwner) {}

void CSelectionDlg::DoDataExchange(CDataExchange* pDX) {
  CBkDialogST::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BUTTON_STEP_IDU, m_btnIdu);
  DDX_Control(pDX, IDC_BUTTON_STEP_GROUP, m_btnGroup);
  DDX_Control(pDX, IDC_BUTTON_STEP_ODU, m_btnOdu);
}

BOOL CSelectionDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the three buttons; before it they have no
  // window to style.
  CBkDialogST::OnInitDialog();
  for (CButtonST* pButton : {&m_btnIdu, &m_btnGroup, &m_btnOdu}) {
    pButton->SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_BLUECIRCLE"));
    pButton->SetAlign(CButtonST::ST_ALIGN_VERT);
    pButton->DrawBorder(FALSE);
  }
  SetLanguage();
  // Published last, so whoever picks up the pointer finds a bar whose buttons are attached and
  // labelled.
  g_pSelectionDlg = this;
  return TRUE;
}

void CSelectionDlg::SetLanguage() {
  TranslateDialog(this, nullptr,
                  {{IDC_BUTTON_STEP_IDU, L"IDU Selection"}, {IDC_BUTTON_STEP_ODU, L"Outdoor Unit"},
                   {IDC_BUTTON_STEP_GROUP, L"IDU Grouping"}});
}

void CSelectionDlg::SetBtnMark(CButtonST& button, int nMark) {
  if (nMark == 0) button.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_REDCIRCLE"));
  if (nMark == 1) button.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_BLUECIRCLE"));
}

void CSelectionDlg::SetBtnCheck(int nStep) {
  if (nStep < 0 || nStep > 2) return;
  CButtonST* buttons[] = {&m_btnIdu, &m_btnGroup, &m_btnOdu};
  // Step 1, for example, gives blue, red, blue.
  for (int i = 0; i < 3; i++) SetBtnMark(*buttons[i], i == nStep ? 0 : 1);
}

// The click only moves the red mark to the first step; it switches no page and leaves the project
// alone.
void CSelectionDlg::OnButtonIu() { SetBtnCheck(0); }

void CSelectionDlg::OnSize(UINT nType, int cx, int cy) {
  if (m_btnIdu.GetSafeHwnd()) {
    CRect rcBar, rcButton;
    GetWindowRect(&rcBar);
    m_btnIdu.GetWindowRect(&rcButton);
    // The buttons keep their size and only move. Positions are worked out in screen coordinates
    // and converted at the end: for a bar 600 wide with buttons 100 wide, the client lefts are 10,
    // 250 and 490.
    const int w = rcButton.Width(), h = rcButton.Height();
    const int top = rcBar.top + rcBar.Height() / 2 - h / 2;
    const int lefts[] = {rcBar.left + 10, rcBar.left + rcBar.Width() / 2 - w / 2, rcBar.right - 10 - w};
    CButtonST* buttons[] = {&m_btnIdu, &m_btnGroup, &m_btnOdu};
    for (int i = 0; i < 3; i++) {
      CRect rc(lefts[i], top, lefts[i] + w, top + h);
      ScreenToClient(&rc);
      buttons[i]->MoveWindow(rc);
    }
  }
  CBkDialogST::OnSize(nType, cx, cy);
}

void CSelectionDlg::OnPaint() {
  // Constructed before the early return because it validates the update region; without it Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_btnIdu.GetSafeHwnd()) return;
  auto centre = [this](CButtonST& button) {
    CRect rc;
    button.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return CPoint(rc.left + rc.Width() / 2, rc.top + rc.Height() / 2);
  };
  // Without a project both arrows are drawn as open, in grey.
  const bool bGroup = g_pProject && g_pProject->m_bIUGroup;
  const bool bOutdoor = g_pProject && g_pProject->m_bOUSelect;
  CPen penDone(PS_SOLID, 3, RGB(125, 125, 255));
  CPen penOpen(PS_SOLID, 3, RGB(192, 192, 192));
  // The hollow brush leaves the arrowheads as outlines.
  CBrush* pOldBrush = dc.SelectObject(CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  // Kept so that it can be selected back at the end: the local pens are destroyed before the DC,
  // and a pen must not be deleted while selected.
  CPen* pOld = dc.GetCurrentPen();
  auto arrow = [&](CPoint from, CPoint to, bool bDone) {
    dc.SelectObject(bDone ? &penDone : &penOpen);
    dc.MoveTo(from);
    dc.LineTo(to);
    const CPoint m((from.x + to.x) / 2, (from.y + to.y) / 2);
    // The tip sits at the middle of the line and points right. A line from (64, 20) to (286, 20)
    // has its tip at (175, 20) and its back corners at (170, 15) and (170, 25).
    POINT head[] = {{m.x, m.y}, {m.x - 5, m.y - 5}, {m.x - 5, m.y + 5}};
    dc.Polygon(head, 3);
  };
  const CPoint a = centre(m_btnIdu), b = centre(m_btnGroup), c = centre(m_btnOdu);
  arrow(a + CPoint(14, -8), b + CPoint(-14, -8), bGroup);
  arrow(b + CPoint(14, -8), c + CPoint(-13, -8), bOutdoor);
  dc.SelectObject(pOld);
  dc.SelectObject(pOldBrush);
}

HBRUSH CSelectionDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CBkDialogST::OnCtlColor(pDC, pWnd, nCtlColor);
  switch (nCtlColor) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_BTN: return hbr;
    // Label text is drawn without a background box, then shares the hollow brush below so that
    // what lies behind it shows through. That brush is a stock object and needs no deleting.
    case CTLCOLOR_STATIC: pDC->SetBkMode(TRANSPARENT); [[fallthrough]];
    default: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
}
