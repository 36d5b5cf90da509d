/*
 * Runs the start page that covers the main window's client area and leads into a project. New and
 * Open prepare the project, hide this page and have the main window show the project page; three
 * further buttons drop popup menus whose commands come back through OnCommand. The page keeps no
 * project data: it works on the main window, the project and the editors through their global
 * pointers. Showing or hiding it sets the main window's current page to 0, so code that leaves
 * this page must set the new page after hiding it.
 */
#include "StartWindow.h"

#include "BCMenu.h"
#include "Bitmaps.h"
#include "ControlPicListDlg.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "DrawingDlg.h"
#include "DrawEquipmentEditor.h"
#include "ElectricDrawEditor.h"
#include "EndDialog.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "Language.h"
#include "LanguageSelectionDlg.h"
#include "MProjectDlg.h"
#include "MainWinRes.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "ResourceDll.h"
#include "ResultDlg.h"
#include "SystemManagerDlg.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_StartWindowResources(
    port::ThisModule(),
    {
        DIALOG(IDD_OPEN_DIALOG, 0, 0, 400, 300, L"", WS_CHILD | WS_BORDER | DS_CONTROL,
               {
                   PUSHBUTTON(L"New project", IDC_START_NEW, 250, 150, 120, 28),
                   PUSHBUTTON(L"Open a project", IDC_START_OPEN, 250, 186, 120, 28),
                   PUSHBUTTON(L"Main", IDC_START_MAIN, 10, 270, 70, 20),
                   PUSHBUTTON(L"Options", IDC_START_OPTIONS, 90, 270, 70, 20),
                   PUSHBUTTON(L"Help", IDC_START_HELP, 170, 270, 60, 20),
                   PUSHBUTTON(L"", IDC_START_MAX, 340, 2, 16, 16),
                   PUSHBUTTON(L"", IDC_START_MIN, 320, 2, 16, 16),
                   PUSHBUTTON(L"", IDC_START_EXIT, 360, 2, 16, 16),
               }),
    });


// The items of the three menus and their keys.
struct MenuText {
  UINT nID;
  const wchar_t* pszKey;
};
// The tables hold translation keys, not shown texts: TrackMenu translates them each time a menu
// opens, so a new language needs no change here.
const MenuText kFileItems[] = {{ID_MENU_NEW, L"New project"},   {ID_MENU_OPEN, L"Open a project"},
                               {ID_MENU_SAVE, L"Save project"}, {ID_MENU_SAVEAS, L"Save as"},
                               {ID_MENU_AUTOSAVEW, L"Save Auto"}, {ID_START_CAD, L"CAD output"},
                               {ID_MENU_CLOSE, L"Close"}};
const MenuText kOptionItems[] = {{ID_MENU_SET, L"Unit"}, {ID_MENU_LANGUAGE, L"Language"}};
const MenuText kHelpItems[] = {{ID_HELP_HELP, L"Current Topic"}, {ID_HELP_DISCLAIMER, L"Disclaimer"},
                               {ID_HELP_ABOUT, L"About"}};

}  // namespace

BEGIN_MESSAGE_MAP(COpenDialog, CBkDialogST)
  ON_BN_CLICKED(IDC_START_NEW, &COpenDialog::OnButtonNew)
  ON_BN_CLICKED(IDC_START_OPEN, &COpenDialog::OnButtonOpen)
  ON_BN_CLICKED(IDC_START_MAIN, &COpenDialog::OnButtonClose)
  ON_BN_CLICKED(IDC_START_OPTIONS, &COpenDialog::OnButtonLanguage)
  ON_BN_CLICKED(IDC_START_HELP, &COpenDialog::OnBnClickedButtonHelp)
  ON_BN_CLICKED(IDC_START_MAX, &COpenDialog::OnButtonMax)
  ON_BN_CLICKED(IDC_START_MIN, &COpenDialog::OnButtonMin)
  ON_BN_CLICKED(IDC_START_EXIT, &COpenDialog::OnButtonExit)
  ON_COMMAND(ID_MENU_LANGUAGE, &COpenDialog::TransLanguage)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_WM_MOVE()
END_MESSAGE_MAP()

COpenDialog::COpenDialog(CWnd* pParent) : CBkDialogST(IDD_OPEN_DIALOG, pParent) {}

BOOL COpenDialog::CreateOver(CWnd* pParent) {
  // The object lives until the function returns, so it is in force while Create looks up the
  // template.
  HTempResource resource(L"Corsel.dll");
  return Create(IDD_OPEN_DIALOG, pParent);
}

// The background picture is the base dialog's, which deletes it.
COpenDialog::~COpenDialog() = default;

void COpenDialog::DoDataExchange(CDataExchange* pDX) {
  CBkDialogST::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_START_NEW, m_btnNew);
  DDX_Control(pDX, IDC_START_OPEN, m_btnOpen);
  DDX_Control(pDX, IDC_START_MAIN, m_btnMain);
  DDX_Control(pDX, IDC_START_OPTIONS, m_btnOptions);
  DDX_Control(pDX, IDC_START_HELP, m_btnHelp);
  DDX_Control(pDX, IDC_START_MAX, m_btnMax);
  DDX_Control(pDX, IDC_START_MIN, m_btnMin);
  DDX_Control(pDX, IDC_START_EXIT, m_btnExit);
}

// Finds the icon names in three steps. "German" first gives IDI_ICON_OPEN_GERMAN and
// IDI_ICON_NEW_GERMAN; unless both can be loaded, the table gives IDI_ICON_OPEN_GE and
// IDI_ICON_NEW_GE; a language not in the table gets the names without a suffix.
void COpenDialog::GetLanguageIcons(const CString& szLanguage, CString& szOpen, CString& szNew) {
  CString szUpper = szLanguage;
  szUpper.MakeUpper();
  szOpen = L"IDI_ICON_OPEN_" + szUpper;
  szNew = L"IDI_ICON_NEW_" + szUpper;
  // Loaded just to learn whether both exist. The handles are destroyed again, and the caller loads
  // the icons by name.
  HICON hOpen = CResourceDll::ReadIcon(szOpen), hNew = CResourceDll::ReadIcon(szNew);
  const bool bFound = hOpen != nullptr && hNew != nullptr;
  if (hOpen) DestroyIcon(hOpen);
  if (hNew) DestroyIcon(hNew);
  if (bFound) return;
  static const struct {
    const wchar_t* pszLanguage;
    const wchar_t* pszSuffix;
  } kPairs[] = {{L"Italian", L"IT"}, {L"Russian", L"R"},     {L"Spanish", L"SP"}, {L"German", L"GE"},
                {L"French", L"FR"},  {L"Korean", L"KO"},     {L"Turkish", L"KO"}, {L"Polish", L"PO"},
                {L"Chinese", L"CN"}, {L"Traditional Chinese", L"TR"}, {L"Portuguese", L"PT"}};
  for (const auto& pair : kPairs) {
    // Compares the name as passed, with its case, not the upper-case copy. The names from the
    // table are returned without a test load.
    if (szLanguage == pair.pszLanguage) {
      szOpen = CString(L"IDI_ICON_OPEN_") + pair.pszSuffix;
      szNew = CString(L"IDI_ICON_NEW_") + pair.pszSuffix;
      return;
    }
  }
  szOpen = L"IDI_ICON_OPEN";
  szNew = L"IDI_ICON_NEW";
}

void COpenDialog::SetLanguageIcons() {
  CString szOpen, szNew;
  GetLanguageIcons(g_pLanguage ? g_pLanguage->m_szLanguage : CString(), szOpen, szNew);
  m_btnOpen.SetIcon(CResourceDll::ReadIcon(szOpen));
  m_btnNew.SetIcon(CResourceDll::ReadIcon(szNew));
}

BOOL COpenDialog::OnInitDialog() {
  CBkDialogST::OnInitDialog();
  for (CButtonST* p : {&m_btnNew, &m_btnOpen}) {
    p->SetAlign(CButtonST::ST_ALIGN_HORIZ);
    p->DrawBorder(FALSE);
    p->SetFlat(TRUE);
  }
  // These three stay hidden: OnShowWindow shows the other five buttons again but not these.
  for (CButtonST* p : {&m_btnMax, &m_btnMin, &m_btnExit}) p->ShowWindow(SW_HIDE);
  m_szTitle = GetSoftwareTitle();
  m_btnMain.SetIcon(CResourceDll::ReadIcon(L"ICON_OSTRA"));
  m_btnHelp.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_HELP"));
  m_btnOptions.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_LANGUAGE"));
  for (CButtonST* p : {&m_btnMain, &m_btnOptions, &m_btnHelp}) {
    p->SetFlat(TRUE);
    p->DrawBorder(FALSE);
  }
  TranslateDialog(this, nullptr, {{IDC_START_OPTIONS, L"Options"}, {IDC_START_MAIN, L"Main"}, {IDC_START_HELP, L"Help"},
                                  {IDC_START_NEW, L"New project"}, {IDC_START_OPEN, L"Open a project"}});
  SetLanguageIcons();
  UpdateData(FALSE);
  ShowBackGroundBmp();
  return TRUE;
}

// Without a readable main.bmp the page keeps its present background and size; OnShowWindow fits it
// to the parent in either case.
void COpenDialog::ShowBackGroundBmp() {
  const CString szFile = FilePath() + L"\\main.bmp";
  if (!FileExists(szFile)) return;
  HBITMAP hBitmap = static_cast<HBITMAP>(
      LoadImageW(nullptr, szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (hBitmap == nullptr) return;
  // A second reference for OnEraseBkgnd, not ownership. It must change together with SetBitmap, or
  // it would name a deleted picture.
  m_hBackground = hBitmap;
  SetBitmap(hBitmap);  // deletes the picture shown before
  FillParent();
}

void COpenDialog::FillParent() {
  CWnd* pParent = GetParent();
  if (GetSafeHwnd() == nullptr || pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return;
  CRect rcParent, rcNow;
  pParent->GetClientRect(&rcParent);
  GetWindowRect(&rcNow);
  // GetWindowRect gives screen coordinates; they are converted so that both rectangles are in the
  // parent's client coordinates. The window is moved just when they differ, which avoids needless
  // size messages.
  pParent->ScreenToClient(&rcNow);
  if (rcNow != rcParent) MoveWindow(&rcParent);
}

BOOL COpenDialog::OnEraseBkgnd(CDC* pDC) {
  BITMAP bm{};
  // Without a usable picture the base class paints. The height test also protects the division
  // below.
  if (m_hBackground == nullptr || !GetObject(m_hBackground, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return CBkDialogST::OnEraseBkgnd(pDC);
  CRect rc;
  GetClientRect(&rc);
  CDC dcMem;
  if (!dcMem.CreateCompatibleDC(pDC)) return CBkDialogST::OnEraseBkgnd(pDC);
  HGDIOBJ hOld = dcMem.SelectObject(static_cast<HGDIOBJ>(m_hBackground));
  // Scales the picture to the full window height and keeps its proportions: 1000 x 500 in a client
  // area 400 high becomes 800 wide. The product is formed in 64 bits so that it cannot overflow
  // before the division. A result wider than the window is cut off at the right.
  const int nWidth = static_cast<int>(static_cast<long long>(bm.bmWidth) * rc.Height() / bm.bmHeight);
  pDC->SetStretchBltMode(HALFTONE);
  pDC->StretchBlt(0, 0, nWidth, rc.Height(), &dcMem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  // Fills the rest by stretching the picture's last column: with 800 drawn in a window 1200 wide,
  // the right 400 pixels repeat that column.
  if (nWidth < rc.Width())
    pDC->StretchBlt(nWidth, 0, rc.Width() - nWidth, rc.Height(), &dcMem, bm.bmWidth - 1, 0, 1, bm.bmHeight, SRCCOPY);
  // The picture must leave the memory DC before the DC is destroyed, since it is selected again at
  // the next paint.
  dcMem.SelectObject(hOld);
  return TRUE;
}

void COpenDialog::ReSize() {
  // WM_SIZE can arrive before DoDataExchange has attached the buttons; there is nothing to place
  // then.
  if (!m_btnNew.GetSafeHwnd()) return;
  CRect rc, rcButton;
  GetClientRect(&rc);
  m_btnNew.GetWindowRect(&rcButton);
  const int w = rcButton.Width(), h = rcButton.Height();
  // New keeps its size, and Open takes the same. In a client area of 1000 x 600 with a button of
  // 200 x 50, New goes to (770, 300) and Open to (770, 365).
  const int left = rc.right - 30 - w, top = rc.Height() / 2;
  m_btnNew.MoveWindow(left, top, w, h);
  m_btnOpen.MoveWindow(left, top + h + 15, w, h);
  m_btnExit.MoveWindow(rc.right - 25, rc.top + 3, 24, 24);
  m_btnMax.MoveWindow(rc.right - 50, rc.top + 3, 24, 24);
  m_btnMin.MoveWindow(rc.right - 75, rc.top + 3, 24, 24);
  m_btnMain.MoveWindow(20, rc.bottom - 50, 150, 40);
  m_btnOptions.MoveWindow(190, rc.bottom - 50, 130, 40);
  m_btnHelp.MoveWindow(340, rc.bottom - 50, 100, 40);
}

void COpenDialog::OnSize(UINT nType, int cx, int cy) {
  CBkDialogST::OnSize(nType, cx, cy);
  ReSize();
}

// The message ends here; the base class handler is not called.
void COpenDialog::OnMove(int, int) {}

void COpenDialog::OnShowWindow(BOOL bShow, UINT nStatus) {
  CBkDialogST::OnShowWindow(bShow, nStatus);
  if (bShow) FillParent();
  CMProjectDlg* pMain = g_pMProjectDlg;
  // Runs on hiding as well as on showing. A caller that hides this window for another page has to
  // set the page number afterwards.
  if (pMain) pMain->m_nCurrentPage = 0;
  if (bShow && pMain) {
    CWnd* pages[] = {pMain->m_pProjectPage, pMain->m_pDrawingPage, pMain->m_pControllerPage, pMain->m_pWiringPage,
                     pMain->m_pResultPage,  pMain->m_pEndPage,     g_pSystemManagerDlg};
    // Pages that have no window yet are skipped.
    for (CWnd* pPage : pages)
      if (CWnd::GetSafeHwnd(pPage)) pPage->ShowWindow(SW_HIDE);
  }
  for (CButtonST* p : {&m_btnMain, &m_btnOptions, &m_btnHelp, &m_btnOpen, &m_btnNew})
    if (p->GetSafeHwnd()) p->ShowWindow(SW_SHOW);
}

HBRUSH COpenDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CBkDialogST::OnCtlColor(pDC, pWnd, nCtlColor);
  // The null brush with transparent text lets the picture show behind static controls. It is a
  // stock object, so nobody has to delete it.
  if (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  return hbr;
}

void COpenDialog::OnButtonNew() {
  CMProjectDlg* pMain = g_pMProjectDlg;
  CProjectSetDlg* pPage = pMain ? pMain->m_pProjectPage : nullptr;
  // The main window, its project page and the project are all needed; without one of them the
  // click does nothing.
  if (pMain == nullptr || pPage == nullptr || g_pProject == nullptr) return;
  // A project with neither floors nor systems is not asked about and skips the clearing, but the
  // page is still reset below.
  if (g_pProject->GetFloorCount() > 0 || g_pProject->m_ArrayUnitSystem.GetSize() > 0) {
    // Offered a save first, unless the project holds nothing its file does not.
    const int nAnswer = !g_pProject->IsChangedSinceFile()
                            ? IDNO
                            : _TRS_MessageBox(TranslateString(L"The current project hasn't been saved. Do you want to save it?"),
                                              TranslateString(L"Warning"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return;
    // Nothing is deleted unless the project was written.
    if (nAnswer == IDYES && !pPage->OnButtonSave()) return;
    // Reached by No, by a successful save, or without a question when the project has not changed
    // since its file.
    CProjectSetDlg::DeleteAllKeepingUnits(*g_pProject);
    if (CControlSystemCatalogue* pCatalogue = ControllerCatalogue()) pCatalogue->Reset();
    pPage->EnableDrawingModes();
  }
  ShowWindow(SW_HIDE);
  pMain->ShowAllBtn(1);
  pPage->ResetData();
  pMain->OnButtonProject();
  // The editors and the system manager must not keep pointing at a system of the project just
  // emptied.
  if (g_pDrawingDlg) g_pDrawingDlg->m_pUnitSystem = nullptr;
  if (g_pDrawEquipmentEditor) g_pDrawEquipmentEditor->SetUnitSystem(nullptr);
  if (g_pSystemManagerDlg) {
    g_pSystemManagerDlg->m_szIduQuantity.Empty();
    g_pSystemManagerDlg->m_szCombinationRatio.Empty();
    g_pSystemManagerDlg->DeleteAllListItems();
    g_pSystemManagerDlg->m_pCurrentSystem = nullptr;
    // Sends the emptied texts to the controls; without it the old values would stay visible.
    g_pSystemManagerDlg->UpdateData(FALSE);
  }
  pMain->m_bPipeDraw = pMain->m_bControlSelct = pMain->m_bElectricDraw = pMain->m_bResult = 0;
  // Hiding this window above set the page to 0, so the project page's number is set here, before
  // the buttons are refreshed.
  pMain->m_nCurrentPage = 1;
  pMain->RefreshButtonStatus();
  pMain->SetLanguage();
}

void COpenDialog::OnButtonOpen() {
  CMProjectDlg* pMain = g_pMProjectDlg;
  if (pMain == nullptr || pMain->m_pProjectPage == nullptr) return;
  // The host reads the file first, as for the main window's Open.
  if (CMProjectDlg::SendToHost(WM_HOST_OPEN_PROJECT) != 1) return;
  if (!pMain->m_pProjectPage->OnButtonOpen(CString())) return;
  ShowWindow(SW_HIDE);
  pMain->ShowAllBtn(1);
  pMain->m_bControlSelct = pMain->m_bElectricDraw = pMain->m_bResult = 0;
  pMain->OnButtonProject();
}

BOOL COpenDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The command runs first, because the test below looks at the page it left behind. New and Open
  // on this page hide the window themselves, so the block is skipped for them when they succeed.
  const BOOL bHandled = CBkDialogST::OnCommand(wParam, lParam);
  CMProjectDlg* pMain = g_pMProjectDlg;
  // The window handle is tested as well, since the command may have closed this window.
  if (pMain != nullptr && pMain->m_nCurrentPage != 0 && GetSafeHwnd() != nullptr && IsWindowVisible()) {
    // Hiding sets the page state to 0; the project page the command showed
    // takes it back, with the main window's buttons.
    ShowWindow(SW_HIDE);
    pMain->ShowAllBtn(1);
    pMain->OnButtonProject();
  }
  return bHandled;
}

// Opens one popup of the main menu at the button's top left corner: 0 for the file commands, 1 for
// the options, 2 for help. The index picks the popup and its text table together, so the two must
// stay in the same order.
void COpenDialog::TrackMenu(CButtonST& button, int nSubMenu) {
  HTempResource resource(L"Corsel.dll");
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MAIN_MENU)) return;
  BCMenu* pPopup = menu.GetSubMenu(nSubMenu);
  if (pPopup == nullptr) return;
  const MenuText* items = nSubMenu == 0 ? kFileItems : nSubMenu == 1 ? kOptionItems : kHelpItems;
  const size_t nCount = nSubMenu == 0 ? std::size(kFileItems) : nSubMenu == 1 ? std::size(kOptionItems)
                                                                                : std::size(kHelpItems);
  for (size_t i = 0; i < nCount; i++)
    pPopup->ModifyODMenu(TranslateString(items[i].pszKey), items[i].nID, RGB(52, 174, 204), 0, -1, nullptr);
  // The Unit command is offered in the options popup, so it is taken out of this one, by command
  // ID and not by position.
  if (nSubMenu == 0) pPopup->RemoveMenu(ID_MENU_SET, MF_BYCOMMAND);
  CRect rc;
  button.GetWindowRect(&rc);
  // The call returns once the menu is closed, so the local menu lives long enough. With this
  // window as owner, the choice arrives as WM_COMMAND in OnCommand.
  pPopup->TrackPopupMenu(TPM_LEFTBUTTON, rc.left, rc.top, this);
}

void COpenDialog::OnButtonClose() { TrackMenu(m_btnMain, 0); }
void COpenDialog::OnButtonLanguage() { TrackMenu(m_btnOptions, 1); }
void COpenDialog::OnBnClickedButtonHelp() { TrackMenu(m_btnHelp, 2); }

void COpenDialog::OnButtonMax() {
  if (g_pMProjectDlg == nullptr) return;
  g_pMProjectDlg->MaxWindow();
  g_pMProjectDlg->ShowAllBtn(0);
}
void COpenDialog::OnButtonMin() {
  if (g_pMProjectDlg) g_pMProjectDlg->MinWindow();
}
void COpenDialog::OnButtonExit() {
  // Takes the same way as the Close item of the menu, so the main window handles both.
  if (g_pMProjectDlg) g_pMProjectDlg->SendMessage(WM_COMMAND, ID_MENU_CLOSE);
}

// Renews texts and title but not the icons, which depend on the language too; TransLanguage calls
// SetLanguageIcons for those.
void COpenDialog::SetLanguage() {
  TranslateDialog(this, nullptr, {{IDC_START_OPTIONS, L"Options"}, {IDC_START_MAIN, L"MAIN"}, {IDC_START_HELP, L"HELP"},
                                  {IDC_START_NEW, L"New project"}, {IDC_START_OPEN, L"Open a project"}});
  m_szTitle = GetSoftwareTitle();
  SetWindowText(m_szTitle);
}

void COpenDialog::TransLanguage() {
  CLanguageSelectionDlg dlg;
  INT_PTR nAnswer;
  {
    // The inner block ends this object as soon as the dialog closes, before the language changes
    // and the windows are relabelled.
    HTempResource resource(L"Corsel.dll");
    nAnswer = dlg.DoModal();
  }
  // Cancel leaves the language and the windows as they are.
  if (nAnswer != IDOK || g_pLanguage == nullptr) return;
  // Must come before the relabelling: SetLanguageIcons reads the language name from g_pLanguage.
  g_pLanguage->SetLanguage(dlg.m_szLanguage);
  if (g_pMProjectDlg) {
    g_pMProjectDlg->SaveDefaultData();
    g_pMProjectDlg->SetLanguage();
  }
  // The start window's own buttons follow the new language too.
  SetLanguage();
  SetLanguageIcons();
  UpdateData(FALSE);
}
