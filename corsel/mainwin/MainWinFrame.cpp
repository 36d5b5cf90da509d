// The main window as a window (layout, maximise and minimise, colours, the
// About box) and the small helpers of its source.
#include <algorithm>
#include <ctime>
#include <system_error>

#include "AboutDlg.h"
#include "Adolink.h"
#include "DesignMessageBoxes.h"
#include "DrawingDlg.h"
#include "ControlPicListDlg.h"
#include "ElectricDrawEditor.h"
#include "EndDialog.h"
#include "FileTools.h"
#include "MProjectDlg.h"
#include "ProjectSetDlg.h"
#include "ResourceDll.h"
#include "ResultDlg.h"
#include "port/resources.h"
#include "win/files.h"
#include "win/profile.h"

// ---------------------------------------------------------------------------
// Layout

CMProjectDlg::Layout CMProjectDlg::ComputeLayout(const CRect& rc, const CSize& projectPage) {
  // Pure arithmetic that touches no window, so MinimumClientSizeFor can try out sizes with it. The
  // three title buttons are 24 pixels square and set from the right edge inwards, 1 pixel apart:
  // at a width of 1000 they start at 975, 950 and 925.
  Layout l;
  l.rcExit = CRect(rc.right - 1 - 24, rc.top + 3, rc.right - 1, rc.top + 27);
  l.rcMax = CRect(l.rcExit.left - 1 - 24, rc.top + 3, l.rcExit.left - 1, rc.top + 27);
  l.rcMin = CRect(l.rcMax.left - 1 - 24, rc.top + 3, l.rcMax.left - 1, rc.top + 27);
  const int W = rc.Width();
  // The navigation column takes a fifth of the width, with a tenth of that as its left margin and
  // eight tenths as the buttons. At a width of 1000 the buttons begin at 20 and are 160 wide.
  const int nLeft = rc.left + static_cast<int>(W * 0.2 * 0.1);
  const int nWidth = static_cast<int>(W * 0.2 * 0.8);
  int nTop = rc.top + 140;
  // Each row is 30 high with a gap of 5, so row i starts 140 + 35 * i below the top. These
  // positions ignore the window's height.
  for (CRect& rcNav : l.rcNav) {
    rcNav = CRect(nLeft, nTop, nLeft + nWidth, nTop + 30);
    nTop = rcNav.bottom + 5;
  }
  const int nBottomTop = rc.bottom - 50, nBottom = rc.bottom - 10;
  // The pages sit beside the navigation column and above the bottom row, so
  // that no page ever covers a navigation button, MAIN or HELP.
  l.rcPageArea = CRect(nLeft + nWidth + 5, rc.top + 5, rc.right - 5, nBottomTop - 5);
  // A very small window would turn the area inside out. At a height of 40 the bottom would be -15
  // with the top at 5, so it is set to 5 and the area becomes empty rather than negative.
  if (l.rcPageArea.right < l.rcPageArea.left) l.rcPageArea.right = l.rcPageArea.left;
  if (l.rcPageArea.bottom < l.rcPageArea.top) l.rcPageArea.bottom = l.rcPageArea.top;
  // The project page keeps its own size, centred in the page area but never
  // left of it.
  int nPageLeft = l.rcPageArea.left + (l.rcPageArea.Width() - projectPage.cx) / 2;
  // At a width of 1000 the area runs from 185 to 995, so a page 610 wide starts at 285. A page
  // wider than the area starts at its left edge and runs over on the right.
  if (nPageLeft < l.rcPageArea.left) nPageLeft = l.rcPageArea.left;
  l.rcProjectPage = CRect(nPageLeft, l.rcPageArea.top, nPageLeft + projectPage.cx, l.rcPageArea.top + projectPage.cy);
  l.rcMain = CRect(nLeft, nBottomTop, nLeft + 150, nBottom);
  l.rcHelp = CRect(l.rcMain.right + 20, nBottomTop, l.rcMain.right + 20 + 120, nBottom);
  l.rcEconomics = CRect(l.rcHelp.right + 20, nBottomTop, l.rcHelp.right + 20 + 120, nBottom);
  // NEXT and PREVIOUS are placed from the right, the other buttons of the row from the left. In a
  // narrow window the two groups would meet, which is the case MinimumClientSizeFor rules out.
  l.rcNext = CRect(l.rcPageArea.right - 20 - 140, nBottomTop, l.rcPageArea.right - 20, nBottom);
  l.rcPrevious = CRect(l.rcNext.left - 30 - 140, nBottomTop, l.rcNext.left - 30, nBottom);
  return l;
}

CSize CMProjectDlg::MinimumClientSizeFor(int nNavButtonWidth) {
  // Gaps of the layout: the bottom row's buttons are 20 apart, the last shown
  // navigation button (RESULT) ends 10 above the row's top, and the pages'
  // middle lies below their top row (62 pixels: the palette and the zoom).
  constexpr int kLargest = 4000;
  // A layout far larger than needed, used to read off the fixed vertical distances. They are the
  // same at any height, so the width and height chosen here do not matter for them.
  const Layout tall = ComputeLayout(CRect(0, 0, kLargest, kLargest), CSize());
  const int nRowTop = kLargest - tall.rcMain.top;  // the bottom row starts this far above the bottom
  // With eight navigation buttons the last one ends at 415, so the height is 415 + 10 + 50 = 475.
  int cy = tall.rcNav[NAV_COUNT - 1].bottom + 10 + nRowTop;
  // The pages' middle is at half their height, hence the doubling: half a page must hold the 62
  // pixels and a gap of 10. The bracket adds what the layout takes away above and below the page
  // area.
  cy = std::max(cy, 2 * (62 + 10) + (kLargest - tall.rcPageArea.Height()));
  int cx = 1;
  // The width is found by trying ComputeLayout itself, so a changed layout changes the minimum
  // with it. The bottom row alone is satisfied from 658 on: PREVIOUS then starts at 323 and HELP
  // ends at 303. If no width satisfies both conditions, the result is 4000.
  for (; cx < kLargest; cx++) {
    const Layout l = ComputeLayout(CRect(0, 0, cx, cy), CSize());
    if (l.rcPrevious.left >= l.rcHelp.right + 20 && l.rcNav[0].Width() >= nNavButtonWidth) break;
  }
  return CSize(cx, cy);
}

namespace {

// The text in the button's font, the arrow icon (16) with its gap, and the
// button's own margins.
constexpr int kIconAndMargins = 16 + 4 + 4 + 4;

// Puts the former font back before returning, so the device context never keeps a font selected
// that it does not own. A null font measures with whatever the context already has.
int TextWidth(CDC& dc, CFont* pFont, const CString& szText) {
  CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
  const int cx = dc.GetTextExtent(szText).cx;
  if (pOld != nullptr) dc.SelectObject(pOld);
  return cx;
}

}  // namespace

// Gives the width the widest caption needs, independent of how wide the buttons are now. Zero
// means that no button exists yet or that all captions are empty; the margins are not added then.
int CMProjectDlg::NavButtonWidthNeeded() {
  // Each text on one line in the bold font, or in the smaller font on one
  // line or on two broken at a blank, whichever is narrower.
  CButtonST* column[NAV_COUNT] = {&m_btnProject,    &m_btnDraw,       &m_btnIndoor, &m_btnOutdoor,
                                  &m_btnCalculate,  &m_btnController, &m_btnWiring, &m_btnResult};
  int nWidest = 0;
  for (CButtonST* pButton : column) {
    if (pButton->GetSafeHwnd() == nullptr) continue;
    CString szText;
    pButton->GetWindowText(szText);
    CClientDC dc(pButton);
    CFont* pBold = m_pBoldFont != nullptr ? m_pBoldFont : pButton->GetFont();
    int nNeed = TextWidth(dc, pBold, szText);
    if (m_pNavSmallFont != nullptr) {
      nNeed = std::min(nNeed, TextWidth(dc, m_pNavSmallFont, szText));
      // Every blank is tried as the break, and a break costs the wider of its two lines. "OUTDOOR
      // UNITS" thus needs only the width of its longer word in the small font.
      for (int nBlank = szText.Find(L' '); nBlank >= 0; nBlank = szText.Find(L' ', nBlank + 1))
        nNeed = std::min(nNeed, std::max(TextWidth(dc, m_pNavSmallFont, szText.Left(nBlank)),
                                         TextWidth(dc, m_pNavSmallFont, szText.Mid(nBlank + 1))));
    }
    nWidest = std::max(nWidest, nNeed);
  }
  return nWidest > 0 ? nWidest + kIconAndMargins : 0;
}

void CMProjectDlg::FitNavTexts() {
  // Both fonts are needed for the choice; without them the buttons keep the font they have.
  if (m_pBoldFont == nullptr || m_pNavSmallFont == nullptr) return;
  for (int i = 0; i < NAV_COUNT; i++) {
    // The leading :: is required because inside the class the plain name means the member
    // function.
    CButtonST* pButton = NavButton(static_cast<::NavButton>(i));
    if (pButton == nullptr || pButton->GetSafeHwnd() == nullptr) continue;
    CString szText;
    pButton->GetWindowText(szText);
    CRect rc;
    pButton->GetClientRect(&rc);
    CClientDC dc(pButton);
    // A button 160 wide has 132 pixels left for its text after the icon and margins. A wider text
    // gets the small font, without a check that it fits; NavButtonWidthNeeded covers that by
    // asking for enough width.
    CFont* pFont = TextWidth(dc, m_pBoldFont, szText) + kIconAndMargins <= rc.Width() ? m_pBoldFont : m_pNavSmallFont;
    // Relayout calls this on every change of size, so a button that already has the right font is
    // left alone.
    if (pButton->GetFont() != pFont) pButton->SetFont(pFont);
  }
}

void CMProjectDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CDialogEx::OnGetMinMaxInfo(lpMMI);
  // The minimum is of the client area; the window adds its frame.
  CSize frame(0, 0);
  // Before the window exists its frame cannot be measured and counts as zero. Afterwards a client
  // minimum of 658 with a frame of 16 gives a window minimum of 674.
  if (GetSafeHwnd() != nullptr) {
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    frame = CSize(rcWindow.Width() - rcClient.Width(), rcWindow.Height() - rcClient.Height());
  }
  const CSize minimum = GetMinimumClientSize();
  // Only ever raised, so a larger minimum already in the structure stays in force.
  lpMMI->ptMinTrackSize.x = std::max<LONG>(lpMMI->ptMinTrackSize.x, minimum.cx + frame.cx);
  lpMMI->ptMinTrackSize.y = std::max<LONG>(lpMMI->ptMinTrackSize.y, minimum.cy + frame.cy);
}

void CMProjectDlg::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  Relayout();
}

void CMProjectDlg::Relayout() {
  // Size messages can arrive before the controls have been created; there is nothing to place
  // then.
  if (m_btnProject.GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  CSize projectPage;
  // The project page's present size is fed back into the layout, which only moves it. Without the
  // page the size is 0 by 0.
  if (m_pProjectPage != nullptr && m_pProjectPage->GetSafeHwnd() != nullptr) {
    CRect rcPage;
    m_pProjectPage->GetClientRect(&rcPage);
    projectPage = rcPage.Size();
  }
  const Layout l = ComputeLayout(rc, projectPage);
  // The exit button stands for all three: the other two are moved without a test of their own.
  if (m_btnExit.GetSafeHwnd() != nullptr) {
    m_btnExit.MoveWindow(&l.rcExit);
    m_btnMax.MoveWindow(&l.rcMax);
    m_btnMin.MoveWindow(&l.rcMin);
  }
  // Hidden pages are resized as well, so each has the right size when it is shown later.
  CWnd* pages[] = {GetDlgItem(IDC_PAGE_AREA), m_pDrawingPage, m_pResultPage, m_pWiringPage, m_pControllerPage, m_pEndPage};
  for (CWnd* pPage : pages)
    if (pPage != nullptr && pPage->GetSafeHwnd() != nullptr) pPage->MoveWindow(&l.rcPageArea);
  if (m_pProjectPage != nullptr && m_pProjectPage->GetSafeHwnd() != nullptr) m_pProjectPage->MoveWindow(&l.rcProjectPage);
  CButtonST* column[NAV_COUNT + 1] = {&m_btnProject,    &m_btnDraw,       &m_btnIndoor, &m_btnOutdoor, &m_btnCalculate,
                                      &m_btnController, &m_btnWiring,     &m_btnResult, &m_btnEconomics};
  // The loop runs one past the navigation buttons and so also places ECONOMICS in the column. It
  // is moved to the bottom row just below, and that later position is the one that lasts.
  for (int i = 0; i <= NAV_COUNT; i++) column[i]->MoveWindow(&l.rcNav[i]);
  m_btnClose.MoveWindow(&l.rcMain);
  m_btnLanguage.MoveWindow(&l.rcHelp);
  m_btnEconomics.MoveWindow(&l.rcEconomics);
  m_btnNext.MoveWindow(&l.rcNext);
  m_btnUp.MoveWindow(&l.rcPrevious);
  FitNavTexts();
  // These three are hidden again after every layout, so showing one elsewhere lasts only until the
  // next change of size.
  m_btnSave.ShowWindow(SW_HIDE);
  m_btnBrowse.ShowWindow(SW_HIDE);
  m_btnEconomics.ShowWindow(SW_HIDE);
}

// Works as a toggle. A window of any other size than the work area gets the whole work area; one
// that already has that size gets the smaller, centred rectangle. Only the size is compared, not
// the position.
CRect CMProjectDlg::MaxWindowRect(const CRect& rcWindow, const CRect& rcWork, int cxFullScreen, int cyFullScreen) {
  if (rcWindow.Width() != rcWork.Width() || rcWindow.Height() != rcWork.Height()) return rcWork;
  CRect rc = rcWork;
  const CPoint centre = rcWork.CenterPoint();
  // Each direction is decided separately. On a 1920 by 1080 screen whose usable size exceeds both
  // limits, the result runs from 448 to 1472 and from 155 to 925, that is 1024 by 770.
  if (cxFullScreen > 1024) rc.left = centre.x - 512, rc.right = centre.x + 512;
  else rc.left = 0, rc.right = rcWork.right;
  if (cyFullScreen > 770) rc.top = centre.y - 385, rc.bottom = centre.y + 385;
  else rc.top = 0, rc.bottom = rcWork.bottom;
  return rc;
}

// The platform layer reports the screen; the work area is taken as the whole
// screen, which is what it is on the offscreen platform.
void CMProjectDlg::MaxWindow() {
  const int cx = GetSystemMetrics(SM_CXFULLSCREEN), cy = GetSystemMetrics(SM_CYFULLSCREEN);
  const CRect rcWork(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  const CRect rcNew = MaxWindowRect(rcWindow, rcWork, cx, cy);
  MoveWindow(&rcNew);
}

void CMProjectDlg::MinWindow() { ShowWindow(SW_MINIMIZE); }

void CMProjectDlg::RestorWindow() { ShowWindow(SW_RESTORE); }

void CMProjectDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialogEx::OnShowWindow(bShow, nStatus);
  // ShowWindow below can bring this message again while it is still being handled. The flag makes
  // the inner call return at once instead of repeating the steps.
  if (!bShow || m_bShowing) return;
  m_bShowing = true;
  ShowWindow(SW_SHOWMAXIMIZED);
  UpdateDialogTitle();
  UpdateData(FALSE);
  m_bShowing = false;
}

void CMProjectDlg::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // The strip at the top that holds the exit, maximise and minimise buttons acts as a title bar
  // here, and a double click on it minimises the window.
  if (point.y < 30) MinWindow();
  CDialogEx::OnLButtonDblClk(nFlags, point);
}

HBRUSH CMProjectDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetBkMode(TRANSPARENT);
    // A stock brush is not owned by the caller and must not be deleted. With it and the
    // transparent text mode, static texts let the window's background show through.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  return hbr;
}

void CMProjectDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of the command for itself, so they are masked off before the
  // comparison: 0x0012 matches here just as 0x0010 does.
  if ((nID & 0xFFF0) == 0x0010) {
    CAboutDlg dlg;
    dlg.DoModal();
    return;
  }
  CDialogEx::OnSysCommand(nID, lParam);
}

// Only tests whether the file can be loaded as a bitmap. The bitmap is freed at once and no button
// is changed; the answer is 1 or 0.
int CMProjectDlg::LoadBmpFileToDropBtn(CString szPath) {
  HBITMAP hBitmap = static_cast<HBITMAP>(LoadImageW(nullptr, szPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (hBitmap == nullptr) return 0;
  DeleteObject(hBitmap);
  return 1;
}

CString CMProjectDlg::GetStatusLine() const {
  CString szText;
  if (m_wndStatusLine.GetSafeHwnd() != nullptr) m_wndStatusLine.GetWindowText(szText);
  return szText;
}

// ---------------------------------------------------------------------------
// The About box

namespace {

using namespace port::rc;

// The text field is empty in the template and is filled by CAboutDlg::OnInitDialog. SS_NOPREFIX
// keeps an ampersand in the text from turning into an underline.
const port::ResourceModule s_MainWinFrameResources(
    port::ThisModule(),
    {
        DIALOG(IDD_ABOUTBOX, 0, 0, 240, 110, L"VRF selection software", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   ICON(L"", IDC_ABOUT_ICON, 12, 12, 21, 20),
                   LTEXT(L"", IDC_ABOUT_TEXT, 44, 10, 188, 70, SS_NOPREFIX),
                   DEFPUSHBUTTON(L"Ok", IDOK, 95, 88, 50, 14, WS_TABSTOP),
               }),
    });

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CMyDialog)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CMyDialog(IDD_ABOUTBOX, 0, nullptr) {}

CAboutDlg::~CAboutDlg() {
  // Neither the window nor the static control takes ownership of the icon, so the dialog keeps it
  // until it is destroyed itself.
  if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ABOUT_ICON, m_stIcon);
  DDX_Text(pDX, IDC_ABOUT_TEXT, m_szText);
}

BOOL CAboutDlg::OnInitDialog() {
  // Has to come first: it runs the data exchange that attaches m_stIcon, which is used a few lines
  // below.
  CMyDialog::OnInitDialog();
  m_hIcon = CResourceDll::ReadIconFile(FilePath() + L"\\vrf.ico");
  if (m_hIcon != nullptr) {
    SetIcon(m_hIcon, TRUE);
    m_stIcon.ModifyStyle(0, SS_ICON | SS_CENTERIMAGE);
    m_stIcon.SetIcon(m_hIcon);
  }
  SetWindowText(GetSoftwareTitle());
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  CString szFirst;
  // tm_year counts from 1900, so 124 is shown as 2024.
  szFirst.Format(L"\n%s %d", TranslateString(L"All rights reserved.").GetString(), local.tm_year + 1900);
  // The exe's name only serves to locate the folder, because the version is read from version.ini
  // there. If that gives nothing, a fixed number is shown.
  CString szVersion = GetFileProductVersion(FilePath() + L"\\Selection.exe");
  if (szVersion.IsEmpty()) szVersion = L"4.0";
  CString szSecond;
  // The date and time are those of compiling this source file, so they do not move when only other
  // sources are rebuilt.
  szSecond.Format(L"%s: %s\n%s: %s-%s", TranslateString(L"Program Version").GetString(), static_cast<LPCTSTR>(szVersion),
                  TranslateString(L"BuildDate").GetString(), static_cast<LPCTSTR>(CString(__DATE__)),
                  static_cast<LPCTSTR>(CString(__TIME__)));
  // The box may open without a main window or before a database version is known; the line is then
  // left out.
  if (g_pMProjectDlg != nullptr && !g_pMProjectDlg->GetDatabaseVersion().IsEmpty()) {
    CString szDatabase;
    szDatabase.Format(L"\n%s: %s", TranslateString(L"Database Version").GetString(),
                      static_cast<LPCTSTR>(g_pMProjectDlg->GetDatabaseVersion()));
    szSecond += szDatabase;
  }
  m_szText.Format(L"%s\n%s", static_cast<LPCTSTR>(szFirst), static_cast<LPCTSTR>(szSecond));
  // Carries m_szText into the control; the exchange made at the start ran before the text was put
  // together.
  UpdateData(FALSE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Helpers

CString GetTemperatureUnitHtml(const CString& szUnit) {
  // The comparison includes the leading blank of the unit text. Anything that does not match
  // exactly gets the Fahrenheit sign, an empty unit too.
  return szUnit == CString(L" \u00B0C") ? CString(L"&#8451;") : CString(L"&#8457;");
}

CString GetTemperatureUnitHtmlInBrackets(const CString& szUnit) { return L"(" + GetTemperatureUnitHtml(szUnit) + L")"; }

void ShowLastErrorBox(const CString& szFunction) {
  // Read before anything else in the function, since later calls may overwrite the thread's last
  // error.
  const DWORD nCode = GetLastError();
  const CString szSystem(std::system_category().message(static_cast<int>(nCode)).c_str());
  CString szText;
  szText.Format(TranslateString(L"%s failed with error %d: %s"), static_cast<LPCTSTR>(szFunction),
                static_cast<int>(nCode), static_cast<LPCTSTR>(szSystem));
  _TRS_MessageBox(nullptr, szText, TranslateString(L"Error"), MB_OK);
}

CString GetFileProductVersion(const CString& szPath) {
  const int nSlash = szPath.ReverseFind(L'\\');
  // "C:\App\Selection.exe" leads to "C:\App\version.ini". A bare file name has no folder of its
  // own, so the program's folder is used.
  const CString szFolder = nSlash >= 0 ? szPath.Left(nSlash) : FilePath();
  wchar_t szVersion[MAX_PATH] = {0};
  // A missing file, section or key gives the empty default, which the caller can test for.
  GetPrivateProfileStringW(L"Software info", L"Version ", L"", szVersion, MAX_PATH, szFolder + L"\\version.ini");
  CString szResult(szVersion);
  szResult.Trim();
  return szResult;
}

// Returns the stored digest of the price password. An empty result alone is ambiguous, so
// pbReadable tells a failed read from a password that is not set. It may be null if the caller
// does not need the difference.
CString ReadPricePassword(bool* pbReadable) {
  if (pbReadable != nullptr) *pbReadable = false;
  XAdo ado;
  if (!ado.OpenDatabase(FilePath() + L"\\Price.mdb", adolink::GetDatabasePassword())) return CString();
  XRecord record(ado);
  if (!record.QueryData(L"Select* from PricePassword")) return CString();
  // Set only once both the database and the table have answered, so either early return leaves it
  // false.
  if (pbReadable != nullptr) *pbReadable = true;
  CString szPassword;
  // An empty table counts as readable and gives an empty digest. If there are several rows, the
  // first one decides.
  if (record.GetRecordCount() > 0) {
    record.MoveFirst();
    record.GetFieldValue(L"Password", szPassword);
  }
  return szPassword;
}

void ClearFolder(CString szFolder) {
  // An empty name is ignored and never reaches EmptyFolder.
  if (!szFolder.IsEmpty()) EmptyFolder(szFolder);
}
