// The main window's start-up and shutdown: construction, initialisation in the
// order the workflow needs (database version, database, translation,
// catalogue, pages, buttons, defaults), the close path and the destructor.
#include "MProjectDlg.h"

#include "BrowseDlg.h"
#include "DatabaseVerDlg.h"
#include "StartupTexts.h"
#include "DatabaseVersion.h"
#include "DesignMessageBoxes.h"
#include "DrawingDlg.h"
#include "ControlPicListDlg.h"
#include "ElectricDrawEditor.h"
#include "EndDialog.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "IDPEx.h"
#include "Language.h"
#include "MainWinText.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "ResourceDll.h"
#include "ResultDlg.h"
#include "ResultFolder.h"
#include "SystemManagerDlg.h"
#include "TreeFileBytes.h"
#include "port/resources.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

// Builds the selection program's main window on a database version the user confirms, and takes it
// down again. The constructor publishes the window through globals; OnInitDialog then settles the
// version, opens the one connection, and makes the translation object, the catalogue, the pages
// and the button looks, each step using what the earlier ones left. Cancelling the version or
// failing to connect ends the dialog early with a start-up status for the host. Closing runs
// through OnMenuClose, which may ask the host to save. The destructor releases what the flags mark
// as owned, so it also suits a start that stopped halfway.
const port::ResourceModule s_MProjectDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_MPROJECT, 0, 0, 428, 281, L"VRF selection software",
               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
               {
                   PUSHBUTTON(L"PROJECT", IDC_BUTTON_PROJECT, 8, 70, 70, 14),
                   PUSHBUTTON(L"PIPEING DRAWING", IDC_BUTTON_DRAW, 8, 88, 70, 14),
                   PUSHBUTTON(L"INDOOR UNITS", IDC_BUTTON_INDOOR, 8, 106, 70, 14),
                   PUSHBUTTON(L"ODUTDOOR UNITS", IDC_BUTTON_OUTDOORUNITS, 8, 124, 70, 14),
                   PUSHBUTTON(L"CALCULATE", IDC_BUTTON_CALCULATE, 8, 142, 70, 14),
                   PUSHBUTTON(L"Controller", IDC_BUTTON_CONTROLLER, 8, 160, 70, 14),
                   PUSHBUTTON(L"WIRING", IDC_BUTTON_ELECTRIC_DRAW, 8, 178, 70, 14),
                   PUSHBUTTON(L"RESULT", IDC_BUTTON_RESULT, 8, 196, 70, 14),
                   PUSHBUTTON(L"ECONOMICS", IDC_BUTTON_ECONOMICS, 8, 214, 70, 14),
                   PUSHBUTTON(L"BROWSE", IDC_BUTTON_BROWSE, 8, 232, 70, 14),
                   PUSHBUTTON(L"Close", IDC_BUTTON_CLOSE, 8, 258, 70, 16),
                   PUSHBUTTON(L"HELP", IDC_BUTTON_LANGUAGE, 84, 258, 60, 16),
                   PUSHBUTTON(L"LANGUAGE", IDC_BUTTON_SAVE, 150, 258, 60, 16),
                   PUSHBUTTON(L"NEXT", IDC_BUTTON_NEXT, 350, 258, 70, 16),
                   PUSHBUTTON(L"UP", IDC_BUTTON_UP, 270, 258, 70, 16),
                   PUSHBUTTON(L"", IDC_BUTTON_MAX, 380, 2, 12, 12),
                   PUSHBUTTON(L"", IDC_BUTTON_MIN, 366, 2, 12, 12),
                   PUSHBUTTON(L"", IDC_BUTTON_EXIT, 394, 2, 12, 12),
                   LTEXT(L"", IDC_PAGE_AREA, 90, 4, 334, 250),
                   LTEXT(L"", IDC_STATUS_LINE, 0, 0, 10, 8, SS_NOPREFIX).Hidden(),
               }),
    });

// A message of start-up, shown before the translation table is open: a box
// owned by the desktop, without caption, with OK only, its text (the key)
// and its button translated as the start's texts are.
void StartupMessage(const CString& szKey) { StartupMessageBox(::GetDesktopWindow(), StartupText(szKey), L"", MB_OK); }

}  // namespace

CMProjectDlg* g_pMProjectDlg = nullptr;

// Go by the captions in the template, not the identifiers: IDC_BUTTON_LANGUAGE is the button
// labelled HELP and IDC_BUTTON_SAVE the one labelled LANGUAGE.
BEGIN_MESSAGE_MAP(CMProjectDlg, CDialogEx)
  ON_BN_CLICKED(IDC_BUTTON_PROJECT, &CMProjectDlg::OnBnClickedButtonProject)
  ON_BN_CLICKED(IDC_BUTTON_DRAW, &CMProjectDlg::OnButtonDraw)
  ON_BN_CLICKED(IDC_BUTTON_INDOOR, &CMProjectDlg::OnBnClickedButtonIndoor)
  ON_BN_CLICKED(IDC_BUTTON_OUTDOORUNITS, &CMProjectDlg::OnBnClickedButtonOutdoorunits)
  ON_BN_CLICKED(IDC_BUTTON_CALCULATE, &CMProjectDlg::OnBnClickedButtonCalculate)
  ON_BN_CLICKED(IDC_BUTTON_CONTROLLER, &CMProjectDlg::OnButtonController)
  ON_BN_CLICKED(IDC_BUTTON_ELECTRIC_DRAW, &CMProjectDlg::OnButtonElectricDraw)
  ON_BN_CLICKED(IDC_BUTTON_RESULT, &CMProjectDlg::OnButtonResult)
  ON_BN_CLICKED(IDC_BUTTON_BROWSE, &CMProjectDlg::OnButtonBrowse)
  ON_BN_CLICKED(IDC_BUTTON_CLOSE, &CMProjectDlg::OnButtonClose)
  ON_BN_CLICKED(IDC_BUTTON_LANGUAGE, &CMProjectDlg::OnButtonLanguage)
  ON_BN_CLICKED(IDC_BUTTON_SAVE, &CMProjectDlg::OnButtonSave)
  ON_BN_CLICKED(IDC_BUTTON_NEXT, &CMProjectDlg::OnButtonNext)
  ON_BN_CLICKED(IDC_BUTTON_UP, &CMProjectDlg::OnButtonUp)
  ON_BN_CLICKED(IDC_BUTTON_MAX, &CMProjectDlg::OnButtonMax)
  ON_BN_CLICKED(IDC_BUTTON_MIN, &CMProjectDlg::OnButtonMin)
  ON_BN_CLICKED(IDC_BUTTON_EXIT, &CMProjectDlg::OnButtonExit)
  ON_COMMAND(ID_MENU_NEW, &CMProjectDlg::OnMenuNew)
  ON_COMMAND(ID_MENU_OPEN, &CMProjectDlg::OnMenuOpen)
  ON_COMMAND(ID_MENU_SAVE, &CMProjectDlg::OnMenuSave)
  ON_COMMAND(ID_MENU_SAVEAS, &CMProjectDlg::OnMenuSaveas)
  ON_COMMAND(ID_MENU_AUTOSAVEW, &CMProjectDlg::OnMenuAutosavew)
  ON_COMMAND(ID_MENU_SET, &CMProjectDlg::OnMenuSet)
  ON_COMMAND(ID_START_CAD, &CMProjectDlg::OnStartCad)
  ON_COMMAND(ID_MENU_CLOSE, &CMProjectDlg::OnMenuClose)
  ON_COMMAND(ID_HELP_HELP, &CMProjectDlg::OnHelpHelp)
  ON_COMMAND(ID_HELP_DISCLAIMER, &CMProjectDlg::OnHelpDisclaimer)
  ON_COMMAND(ID_HELP_ABOUT, &CMProjectDlg::OnHelpAbout)
  ON_COMMAND(ID_OPTIONS_IMPORTPRICELIB, &CMProjectDlg::OnOptionsImportpricelib)
  ON_COMMAND(ID_OPTIONS_MANAGERDWG, &CMProjectDlg::OnOptionsManagerdwg)
  ON_COMMAND(ID_OPTIONS_MODIFYUNITDESC, &CMProjectDlg::OnOptionsModifyunitdesc)
  ON_COMMAND(ID_OPTIONS_MODIFYPASWORD, &CMProjectDlg::OnOptionsModifypasword)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_SHOWWINDOW()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CTLCOLOR()
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CMProjectDlg::CMProjectDlg(CString szProjectPath, CWnd* pParent)
    : CDialogEx(IDD_MPROJECT, pParent), m_szProjectPath(szProjectPath), m_tmAutoSaveBase(CTime::GetCurrentTime()) {
  // A failed OLE start is reported but does not stop the construction; the database connection is
  // opened later, in OnInitDialog.
  if (!CAdoConnection::OleInit()) _3MessageBox(L"Database link error!");  // no translation exists yet
  // The globals are set here and not in OnInitDialog, so code that reaches the window through them
  // finds it before its window handle exists. Such callers must allow for a null handle and for
  // pages not made yet.
  g_pMProjectDlg = this;
  RegisterMainWindowServices(true);
  g_pProjectWindow = this;
  g_pMakeSystemManager = &MakeSystemManager;
}

// Also runs after a cancelled or failed start, when no page, font or translation object may exist;
// the null checks and ownership flags cover that. The order matters: pages and the translation
// object go before the connection, and the window's own project goes while the global pointers
// still stand.
CMProjectDlg::~CMProjectDlg() {
  if (CBrowseDlg* pBrowse = g_pBrowseDlg) {  // the modeless browser; its destructor clears the pointer
    if (pBrowse->GetSafeHwnd()) pBrowse->DestroyWindow();
    delete pBrowse;
    g_pBrowseDlg = nullptr;
  }
  // The status target is withdrawn only while it is still this window's control, so a target set
  // by someone else in the meantime stays.
  if (m_hStatusLine != nullptr && HSendMessage::GetTargetWindow() == m_hStatusLine) HSendMessage::SetTargetWindow(nullptr);
  // The pages that InitDialog made, in the order piping, project, results,
  // wiring, controller; the end page last.
  if (m_bOwnPages) {
    // The comma makes both calls depend on the one test: the window is destroyed first, while the
    // object is still whole, then the object is deleted.
    if (m_pDrawingPage) m_pDrawingPage->DestroyWindow(), delete m_pDrawingPage;
    if (m_pProjectPage) m_pProjectPage->DestroyWindow(), delete m_pProjectPage;
    if (m_pResultPage) m_pResultPage->DestroyWindow(), delete m_pResultPage;
    if (m_pWiringPage) m_pWiringPage->DestroyWindow(), delete m_pWiringPage;
    if (m_pControllerPage) m_pControllerPage->DestroyWindow(), delete m_pControllerPage;
    if (m_pEndPage) m_pEndPage->DestroyWindow(), delete m_pEndPage;
  }
  m_pDrawingPage = nullptr;
  m_pProjectPage = nullptr;
  m_pResultPage = nullptr;
  m_pWiringPage = nullptr;
  m_pControllerPage = nullptr;
  m_pEndPage = nullptr;
  // A translation object that existed before this window belongs to someone else and is left
  // alone; m_bOwnLanguage is set only where OnInitDialog creates one.
  if (m_bOwnLanguage && g_pLanguage != nullptr) {
    delete g_pLanguage;
    g_pLanguage = nullptr;
  }
  delete m_pBoldFont;
  m_pBoldFont = nullptr;
  delete m_pNavSmallFont;
  m_pNavSmallFont = nullptr;
  // Closed after the translation object is gone, because that object was constructed on this
  // connection.
  CloseDatabase();
  // The pictures are cleared once start-up has reached a result, cancelled and failed starts
  // included. A window whose OnInitDialog never ran leaves the folder as it is.
  if (m_nStartupStatus != STARTUP_NOT_RUN) ClearFolder(ResultFolder() + L"\\image\\");
  m_pOwnProject.reset();
  // The services are withdrawn only if this window is still the registered one; otherwise the
  // destructor would cut off a window that took its place.
  if (g_pMProjectDlg == this) {
    g_pMProjectDlg = nullptr;
    RegisterMainWindowServices(false);
  }
  if (g_pProjectWindow == this) g_pProjectWindow = nullptr;
}

void CMProjectDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Pairs each control identifier with its member. A new button needs an entry here besides its
  // line in the template, or its member stays without a window.
  const std::pair<int, CButtonST*> buttons[] = {
      {IDC_BUTTON_PROJECT, &m_btnProject},       {IDC_BUTTON_DRAW, &m_btnDraw},
      {IDC_BUTTON_INDOOR, &m_btnIndoor},         {IDC_BUTTON_OUTDOORUNITS, &m_btnOutdoor},
      {IDC_BUTTON_CALCULATE, &m_btnCalculate},   {IDC_BUTTON_CONTROLLER, &m_btnController},
      {IDC_BUTTON_ELECTRIC_DRAW, &m_btnWiring},  {IDC_BUTTON_RESULT, &m_btnResult},
      {IDC_BUTTON_ECONOMICS, &m_btnEconomics},   {IDC_BUTTON_BROWSE, &m_btnBrowse},
      {IDC_BUTTON_CLOSE, &m_btnClose},           {IDC_BUTTON_LANGUAGE, &m_btnLanguage},
      {IDC_BUTTON_SAVE, &m_btnSave},             {IDC_BUTTON_NEXT, &m_btnNext},
      {IDC_BUTTON_UP, &m_btnUp},                 {IDC_BUTTON_MAX, &m_btnMax},
      {IDC_BUTTON_MIN, &m_btnMin},               {IDC_BUTTON_EXIT, &m_btnExit},
  };
  // DDX_Control attaches a member on the first exchange and leaves it alone once it has a handle,
  // so the later UpdateData(FALSE) in OnInitDialog does not attach it twice.
  for (const auto& b : buttons) DDX_Control(pDX, b.first, *b.second);
  DDX_Control(pDX, IDC_STATUS_LINE, m_wndStatusLine);
}

BOOL CMProjectDlg::createWindow(CWnd* pParent) {
  // The object lives to the end of the function and so covers the whole Create call, which looks
  // up the dialog template.
  HTempResource resource(L"Corsel.dll");
  return Create(IDD_MPROJECT, pParent);
}

BOOL CMProjectDlg::OnInitDialog() {
  // Must come first: the base class runs the data exchange that attaches the button members and
  // the status line, and the code below uses their handles.
  CDialogEx::OnInitDialog();
  SetBackgroundColor(RGB(255, 255, 255));
  if (g_pFont == nullptr) {
    g_pFont = new CFont;
    g_pFont->CreateFont(14, 0, 0, 0, FW_THIN, FALSE, FALSE, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
  }
  // Ticks once a minute (60000 ms). The base time is taken again here, so the time between
  // construction and the opening of the window does not count towards the auto-save interval.
  SetTimer(IDT_AUTOSAVE, 60000, nullptr);
  m_tmAutoSaveBase = CTime::GetCurrentTime();
  m_pBoldFont = new CFont;
  // The TRUE after FW_BOLD is the italic argument: both navigation fonts are bold italic, 14 and
  // 12 units high.
  m_pBoldFont->CreateFont(14, 0, 0, 0, FW_BOLD, TRUE, FALSE, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
  m_pNavSmallFont = new CFont;
  m_pNavSmallFont->CreateFont(12, 0, 0, 0, FW_BOLD, TRUE, FALSE, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
  m_hStatusLine = m_wndStatusLine.GetSafeHwnd();
  HSendMessage::SetTargetWindow(m_hStatusLine);

  // The project the window works on: the host's, or one of its own.
  if (g_pProject == nullptr) m_pOwnProject = std::make_unique<CProject>();
  // The version the project was saved with is offered to the dialog below; it is empty when no
  // project path was given.
  const CString szFileVersion = GetDatabaseVersion(m_szProjectPath);
  {
    HTempResource resource(L"Corsel.dll");
    CDatabaseVerDlg dlg(szFileVersion);
    if (dlg.DoModal() != IDOK) {
      // The status is set before the dialog ends, since the host reads from it why the window
      // closed. Nothing after this point has been made yet, and the destructor copes with that.
      m_nStartupStatus = STARTUP_CANCELLED;
      EndDialog(IDCANCEL);
      return TRUE;
    }
    SetDatabaseVersion(dlg.m_szVersion);
  }
  // An empty choice is replaced now, because the member is used below both to open the database
  // and to load the translation.
  if (m_szDatabaseVersion.IsEmpty()) SetDatabaseVersion(CDatabaseVersion::GetDefaultVersion());
  if (!OpenDatabase(m_szDatabaseVersion)) {
    m_nStartupStatus = STARTUP_DATABASE_FAILED;
    EndDialog(IDABORT);
    return TRUE;
  }

  // The language of "default.ini"; English without the file.
  CString szLanguage = L"English";
  CIDPEx defaults;
  if (defaults.Open(FilePath() + L"\\default.ini")) defaults.GetSubValue(L"Language", szLanguage);
  if (g_pLanguage == nullptr) {
    g_pLanguage = new CLanguage(m_AdoConnection, szLanguage);
    m_bOwnLanguage = true;
    // Takes the member and not the dialog's choice: OpenDatabase may have fallen back to the
    // default version and changed it.
    g_pLanguage->UpdateData(m_szDatabaseVersion);
    SendToHost(WM_HOST_LANGUAGE_LOADED);
  }
  ReadProductCatalogue();
  // The pages are made before the buttons are dressed and before Relayout, which has to place
  // both.
  InitDialog();
  InitButtons();
  UpdateData(FALSE);
  m_btnNext.ShowWindow(SW_HIDE);
  m_btnUp.ShowWindow(SW_HIDE);
  Relayout();  // the pages exist now: they take their places
  m_nStartupStatus = STARTUP_RUNNING;
  // Without a folder of its own the program writes no page, picture or
  // report: said once here, and by each writer when it is asked to write.
  if (ResultFolderFailed()) {
    CString szText;
    szText.Format(TranslateString(L"\"The folder %s could not be made. The results page, the pictures and the "
                                  L"reports cannot be written.\"").GetString(),
                  port::DisplayPath(ResultFolder().str()).c_str());
    _3MessageBox(szText);
  }
  return TRUE;
}

// Creates the pages not yet there, shows the project page and hides the others. The placeholder
// control IDC_PAGE_AREA gives the rectangle for all but the project page, which keeps its own size
// at the top left corner until Relayout places it.
void CMProjectDlg::InitDialog() {
  CRect rcPage;
  CWnd* pArea = GetDlgItem(IDC_PAGE_AREA);
  if (pArea != nullptr) {
    pArea->GetWindowRect(&rcPage);
    // The rectangle arrives in screen coordinates, while MoveWindow on a child window expects the
    // parent's client coordinates.
    ScreenToClient(&rcPage);
  }
  HTempResource resource(L"Corsel.dll");
  // Set before the first page is created, so the destructor also frees the pages if creation stops
  // partway.
  m_bOwnPages = true;
  if (m_pDrawingPage == nullptr) {
    m_pDrawingPage = new CDrawingDlg(this);
    m_pDrawingPage->Create(IDD_DRAWING, this);
    m_pDrawingPage->ShowWindow(SW_HIDE);
    m_pDrawingPage->MoveWindow(&rcPage);
  }
  if (m_pProjectPage == nullptr) {
    m_pProjectPage = new CProjectSetDlg(this);
    m_pProjectPage->Create(IDD_PROJECT_SET, this);
    CRect rc;
    m_pProjectPage->GetClientRect(&rc);
    m_pProjectPage->MoveWindow(0, 0, rc.Width(), rc.Height());
    m_pProjectPage->ShowWindow(SW_SHOW);
  }
  // Holds only the pages made in this call. If the wiring page already existed, entry 1 stays null
  // and the loop below leaves that page where it is.
  CDialog* others[4] = {};
  if (m_pResultPage == nullptr) {
    m_pResultPage = new CResultDlg(this);
    m_pResultPage->Create(IDD_RESULT, this);
    others[0] = m_pResultPage;
  }
  if (m_pWiringPage == nullptr) {
    m_pWiringPage = new CElectricDrawDlg(this);
    m_pWiringPage->Create(IDD_ELECTRIC_DRAW, this);
    others[1] = m_pWiringPage;
  }
  if (m_pControllerPage == nullptr) {
    m_pControllerPage = new CElectricSelectionDlg(this);
    m_pControllerPage->Create(IDD_ELECTRIC_SELECTION, this);
    others[2] = m_pControllerPage;
  }
  if (m_pEndPage == nullptr) {
    m_pEndPage = new CEndDialog(this);
    m_pEndPage->Create(IDD_END_PAGE, this);
    others[3] = m_pEndPage;
  }
  for (CDialog* pPage : others) {
    if (pPage == nullptr) continue;
    pPage->MoveWindow(&rcPage);
    pPage->ShowWindow(SW_HIDE);
  }
  if (pArea != nullptr) pArea->ShowWindow(SW_HIDE);
  // Runs once the pages exist, so the defaults read here can reach them.
  ReadDefaultData();
  ShowAllBtn(0);
}

void CMProjectDlg::InitButtons() {
  for (int i = 0; i < NAV_COUNT; i++) {
    // The leading :: is needed because the method NavButton hides the type of the same name inside
    // the class.
    CButtonST* pButton = NavButton(static_cast<::NavButton>(i));
    pButton->SetFlat(FALSE);
    pButton->DrawBorder(TRUE);
  }
  m_btnClose.SetIcon(CResourceDll::ReadIcon(L"ICON_OSTRA"));
  m_btnClose.SetFlat(TRUE);
  m_btnClose.DrawBorder(FALSE);
  m_btnNext.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_NEXT"));
  m_btnNext.SetAlign(CButtonST::ST_ALIGN_HORIZ_RIGHT);
  m_btnNext.SetFlat(TRUE);
  m_btnNext.DrawBorder(FALSE);
  m_btnUp.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_UP"));
  m_btnUp.SetFlat(TRUE);
  m_btnUp.DrawBorder(FALSE);
  m_btnLanguage.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_HELP"));
  m_btnLanguage.SetFlat(TRUE);
  m_btnLanguage.DrawBorder(FALSE);
  m_btnSave.ShowWindow(SW_HIDE);
  m_btnBrowse.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_REDCIRCLE"));
  m_btnBrowse.ShowWindow(SW_HIDE);
  m_btnEconomics.SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_REDCIRCLE"));
  m_btnEconomics.ShowWindow(SW_HIDE);
  SetLanguage();
  for (int i = 0; i < NAV_COUNT; i++) {
    NavButton(static_cast<::NavButton>(i))->ModifyStyle(0, BS_MULTILINE);
    NavButton(static_cast<::NavButton>(i))->SetFont(m_pBoldFont);
  }
  // Must come last: it gives the smaller font to texts too wide for their button, and a later
  // SetFont with the bold font would undo that.
  FitNavTexts();
}

CButtonST* CMProjectDlg::NavButton(::NavButton nButton) {
  // The position in this table is the enum value: 0 gives the project button, 2 the indoor button.
  // Reordering the enum means reordering the table. A value outside the range gives null, which
  // the loops in InitButtons cannot reach.
  CButtonST* buttons[NAV_COUNT] = {&m_btnProject,   &m_btnDraw,       &m_btnIndoor, &m_btnOutdoor,
                                   &m_btnCalculate, &m_btnController, &m_btnWiring, &m_btnResult};
  return nButton >= 0 && nButton < NAV_COUNT ? buttons[nButton] : nullptr;
}

int CMProjectDlg::ReadProductCatalogue() { return m_ProductCatalogue.ReadFromDatabase(); }

// Picks the file for the version, connects, then compares the version stored in the database. A
// missing file leads to a message and the default version; a failed connection returns 0; a
// differing stored version is only reported and still returns 1. With an empty argument the
// default file is opened, the member stays unchanged and the comparison is skipped.
int CMProjectDlg::OpenDatabase(CString szVersion) {
  CString szFile;
  if (!szVersion.IsEmpty()) {
    szFile = CDatabaseVersion::GetDatabaseFilePath(szVersion);
    if (GetFileAttributesW(szFile) == INVALID_FILE_ATTRIBUTES) {
      CString szText;
      szText.Format(StartupText(L"It can't find the database file:\n%s\n"
                                L"The program will start base on the default database version."),
                    port::DisplayPath(szFile.str()).c_str());
      StartupMessageBox(::GetDesktopWindow(), szText, L"", MB_OK);
      szFile = CDatabaseVersion::GetDefaultVersionDatabaseFile();
      // Changes the window's version too, so callers that read it afterwards see the version
      // really opened and not the one asked for.
      SetDatabaseVersion(CDatabaseVersion::GetDefaultVersion());
      // The check of the Version table below is against the version now in use,
      // so the user is told of the fallback once.
      szVersion = m_szDatabaseVersion;
    }
  } else {
    szFile = CDatabaseVersion::GetDefaultVersionDatabaseFile();
  }
  CString szConnect = L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + szFile +
                      L";Jet OLEDB:Database Password=" + adolink::GetDatabasePassword();
  // The same connection object serves each opening, so an earlier link is dropped before the new
  // one is made.
  m_AdoConnection.Disconnect();
  if (!m_AdoConnection.AdoConnect(szConnect, -1)) {
    StartupMessage(L"Open database error!");
    return 0;
  }
  CAdoRecordSet rs(&m_AdoConnection);
  // The comparison needs exactly one row; with none, with several or with a failed query the
  // database is accepted without a message.
  if (rs.Open(L"Select * from Version", 1, 3, 3) && rs.GetRecordCount() == 1) {
    CString szStored;
    rs.GetValueString(szStored, L"VERSION");
    if (!szVersion.IsEmpty() && szStored != szVersion) StartupMessage(L"The version has some problems!");
  }
  return 1;
}

// Does nothing for the version already in use. Otherwise the version is set before the opening,
// not after it, because OpenDatabase may replace it with the default when the file is missing, and
// a later assignment would overwrite that.
void CMProjectDlg::ReOpenDatabase(CString szVersion) {
  if (szVersion == m_szDatabaseVersion) return;
  CloseDatabase();
  SetDatabaseVersion(szVersion);
  OpenDatabase(szVersion);
}

CString CMProjectDlg::GetDatabaseVersion(CString szProjectPath) {
  // Works on the parameter's own copy, so the caller's path keeps its quotes.
  szProjectPath.Remove(L'"');
  // The one value from the file's head, not the whole project read (the
  // project is read once, by the open that follows).
  CString szVersion;
  if (szProjectPath.IsEmpty() || !filekit::ReadTreeFileRootText(szProjectPath, "DatabaseVersion", szVersion))
    return CString();
  return szVersion;
}

// Replaces the base class's handling, so Escape passes through the save question instead of ending
// the dialog at once.
void CMProjectDlg::OnCancel() { OnButtonExit(); }

void CMProjectDlg::OnButtonExit() { OnMenuClose(); }

void CMProjectDlg::OnMenuClose() {
  // What was typed into a dialog of the piping page is asked about first, so
  // that the save the next question offers can hold it.
  if (!EndPipingDialogs()) return;
  // Defaults and translation data are written before the question, so they are kept even when the
  // user answers Cancel and goes on working.
  SaveDefaultData();
  if (g_pLanguage != nullptr) g_pLanguage->SaveData();
  const int nAnswer = _TRS_MessageBox(m_hWnd, MainText(L"Do you want to save?"), MainText(L"Warning"),
                                      MB_YESNOCANCEL | MB_ICONQUESTION);
  if (nAnswer == IDYES) {
    // Only a written project may close the window; otherwise the work stays
    // open (a number on the page it cannot take included).
    if (!ShownPageTakesItsNumbers() || SendToHost(WM_HOST_SAVE_PROJECT) != 1) return;
    // Yes and No both end with IDOK, so the dialog's result does not tell whether the project was
    // saved. Cancel matches neither branch and leaves the window open.
    EndDialog(IDOK);
  } else if (nAnswer == IDNO) {
    EndDialog(IDOK);
  }
}

LRESULT CMProjectDlg::SendToHost(UINT nMessage) {
  CWnd* pHost = AfxGetMainWnd();
  if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr) return 0;
  // When this window is itself the application's main window there is no host to ask, and the
  // request is not sent back to it. The 0 then counts as a save that did not happen, so answering
  // Yes in OnMenuClose keeps the window open.
  if (g_pMProjectDlg != nullptr && pHost == g_pMProjectDlg) return 0;
  return pHost->SendMessage(nMessage, 0, 0);
}
