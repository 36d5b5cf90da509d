// CMProjectDlg: the main window of the design library, which the host constructs
// and runs. It owns the one connection to the product database, the product
// catalogue, the workflow's pages and the navigation column, and talks back to
// the host only through requests sent to the application's main window.
#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "Adolink.h"
#include "BtnST.h"
#include "MainWinRes.h"
#include "MainWinText.h"
#include "MainWindowServices.h"
#include "PageFlow.h"
#include "ProductCatalogue.h"
#include "ProjectWindow.h"
#include "ResultMarks.h"
#include "afxdialogex.h"
#include "atltime.h"

class CPictureStamps;
class CProject;
class CUnitSystem;
class CProjectSetDlg;
class CDrawingDlg;
class CElectricSelectionDlg;
class CElectricDrawDlg;
class CResultDlg;
class CEndDialog;

// How start-up ended; the host decides the process's exit from it, since the
// library never ends the process itself.
enum MainStartupStatus {
  STARTUP_NOT_RUN = 0,         // OnInitDialog has not run yet
  STARTUP_RUNNING = 1,         // initialised; the window runs
  STARTUP_CANCELLED = 2,       // Cancel in the database-version dialog (exit 0)
  STARTUP_DATABASE_FAILED = 3  // "Open database error!" (a non-zero exit)
};

class AFX_EXT_CLASS CMProjectDlg : public CDialogEx, public HProjectWindow {
 public:
  // The host passes the project file path it was started with (empty for none).
  explicit CMProjectDlg(CString szProjectPath = CString(), CWnd* pParent = nullptr);
  CMProjectDlg(const CMProjectDlg&) = delete;
  CMProjectDlg& operator=(const CMProjectDlg&) = delete;
  ~CMProjectDlg() override;

  // What the model asks of the main window (MainWinModelLink.cpp).
  void RefreshProjectTitle() override;
  int GetSelectionMark() const override { return m_nSelection; }
  void SetSelectionMark(int nMark) override { m_nSelection = nMark; }
  void SetAutoSaveBase(const CTime& tm) override { m_tmAutoSaveBase = tm; }
  CString GetDatabaseVersionInUse() const override { return m_szDatabaseVersion; }
  void SetDetailedCalculationBox(bool bChecked) override;
  HWND GetQueryOwner() const override { return GetSafeHwnd(); }

  // Start-up and shutdown
  BOOL OnInitDialog() override;
  BOOL createWindow(CWnd* pParent);
  MainStartupStatus GetStartupStatus() const { return m_nStartupStatus; }
  // Opens the product database of a version (the default version for an empty
  // text) on the main window's connection; 1 on success, 0 after "Open database
  // error!".
  int OpenDatabase(CString szVersion);
  void ReOpenDatabase(CString szVersion);
  void CloseDatabase() { m_AdoConnection.Disconnect(); }
  CString GetDatabaseVersion() const { return m_szDatabaseVersion; }
  void SetDatabaseVersion(const CString& szVersion) { m_szDatabaseVersion = szVersion; }
  // The product-database version a project file was saved with; empty when the
  // file cannot be read or names none. Double quotes in the path are ignored.
  static CString GetDatabaseVersion(CString szProjectPath);
  // Rebuilds the catalogue from "_INDEX" of the open database and points
  // g_pProductCatalogue at it; 1 when the index could be read, 0 when its query
  // failed (no message) or a database error broke the reading (a message).
  int ReadProductCatalogue();

  // Page flow and button states
  // The project page shown (also when the program shows it, after New or
  // Open); the PROJECT button first tells a refusal still waiting on the
  // page it leaves.
  void OnButtonProject();
  void OnBnClickedButtonProject();
  void OnButtonDraw();
  void OnBnClickedButtonIndoor();
  void OnBnClickedButtonOutdoorunits();
  void OnBnClickedButtonCalculate();
  void OnButtonController();
  void OnButtonElectricDraw();
  void OnButtonResult();
  void OnButtonElectricSelection();
  void OnButtonEnd();
  void NextToResultPage(int bFromButton);
  // The systems whose part of the results may be shown as it is
  // (ResultMarks.h): made from the state whose stamp is given per system, or
  // without stamps from the state the system's lines were made from.
  std::unordered_set<const CUnitSystem*> CurrentSystems(
      ResultPart ePart, const std::unordered_map<const CUnitSystem*, uint64_t>* pStampsNow);
  // Writes the selection-result page, result.htm in the program's result
  // folder (ResultFolder.h). 0 when the page could not be written (its box
  // said why; the older page stays).
  int MakeResultHtml();
  void OnButtonNext();
  void OnButtonUp();
  void RefreshButtonStatus();
  void SetMainCheckNavagation(CButtonST* pButton, int nMark);
  void ShowAllBtn(int bShow);
  int getCurrentShowPage() const { return m_nCurrentPage; }
  int JusticeLoadRight();
  void UpdateRowListData();
  // The step flags as one record, and back.
  CStepFlags GetStepFlags() const;
  void SetStepFlags(const CStepFlags& flags);

  // Menus and commands
  void OnButtonClose();
  void OnButtonLanguage();
  void OnMenuNew();
  void OnMenuOpen();
  void OnMenuSave();
  void OnMenuSaveas();
  void OnMenuAutosavew();
  void OnMenuSet();
  void OnStartCad();
  void OnMenuClose();
  void OnHelpHelp();
  void OnHelpDisclaimer();
  void OnHelpAbout();
  void OnOptionsImportpricelib();
  void OnOptionsManagerdwg();
  void OnOptionsModifyunitdesc();
  void OnOptionsModifypasword();
  void OnButtonSave();
  void OnButtonBrowse();
  void OnMenuBrowh();
  void OnMenuModifyDatabase();
  void SetLanguage();
  // Rebuilds the window title from the software title, the project name and
  // the project file.
  void UpdateDialogTitle();
  // The help file for the current page, or the message key that refuses it;
  // bPdf tells which branch was taken. Empty path and key: no help (another format).
  struct HelpTarget {
    CString szPath;
    CString szRefusal;
    bool bPdf = false;
  };
  HelpTarget GetHelpTarget() const;

  // Defaults and auto-save
  void SaveDefaultData();
  void ReadDefaultData();
  // The auto-save rule: true when a save request is due at tmNow.
  static bool IsAutoSaveDue(const CTime& tmNow, const CTime& tmBase, int nSaveStyle, double dbMinutes, int bSaveAuto,
                            const CString& szProjectPath);

  // Frame
  // Where OnSize puts everything, for a client rectangle and the project
  // page's own client size.
  struct Layout {
    CRect rcExit, rcMax, rcMin;  // the three window buttons
    CRect rcPageArea;            // control 1007 and every page but the project page
    CRect rcProjectPage;
    CRect rcNav[NAV_COUNT + 1];  // the navigation column and ECONOMICS below it
    CRect rcMain, rcHelp, rcEconomics, rcNext, rcPrevious;  // the bottom row
  };
  static Layout ComputeLayout(const CRect& rcClient, const CSize& projectPage);
  // The smallest client area at which that layout holds, for navigation
  // buttons that need the width given: the navigation column ends above the
  // bottom row and is that wide, the bottom row's left and right buttons stay
  // apart, and the pages' lower half, where the system manager stands, lies
  // below their top row.
  static CSize MinimumClientSizeFor(int nNavButtonWidth);
  // The width a navigation button needs for the longest of their texts, with
  // room for the arrow that marks the current page.
  int NavButtonWidthNeeded();
  // Each navigation button's text in the bold font when it fits the button
  // on one line, else in the smaller font, broken at a blank when needed.
  void FitNavTexts();
  // The smallest client area the window keeps (WM_GETMINMAXINFO).
  CSize GetMinimumClientSize() { return MinimumClientSizeFor(NavButtonWidthNeeded()); }
  // MaxWindow's new rectangle for the window rectangle, the work area and the
  // full-screen size.
  static CRect MaxWindowRect(const CRect& rcWindow, const CRect& rcWork, int cxFullScreen, int cyFullScreen);
  void MaxWindow();
  void MinWindow();
  void RestorWindow();
  void OnButtonMax() { MaxWindow(); }
  void OnButtonMin() { MinWindow(); }
  void OnButtonExit();
  int LoadBmpFileToDropBtn(CString szPath);

  // Sends a request to the host (the application's main window); 0 without one.
  static LRESULT SendToHost(UINT nMessage);
  // The last status line the library sent.
  CString GetStatusLine() const;

  CString m_szProjectPath;
  CString m_szDatabaseVersion;
  CString m_szTitle;
  CProjectSetDlg* m_pProjectPage = nullptr;  // the project-settings page, once it exists
  CDrawingDlg* m_pDrawingPage = nullptr;
  CElectricSelectionDlg* m_pControllerPage = nullptr;
  CElectricDrawDlg* m_pWiringPage = nullptr;
  CResultDlg* m_pResultPage = nullptr;
  CEndDialog* m_pEndPage = nullptr;
  int m_nCurrentPage = 1;
  int m_bPipeDraw = 0;
  int m_bControlSelct = 0;
  int m_bElectricDraw = 0;
  int m_bResult = 0;
  int m_bEnd = 0;
  int m_nSaveStyle = 1;     // 0 automatic saving, 1 manual saving
  double m_nMintues = 1.0;  // the auto-save interval, minutes
  int m_bSaveAuto = 0;      // 1: save every m_nMintues minutes
  CFont* m_pBoldFont = nullptr;
  CFont* m_pNavSmallFont = nullptr;  // a navigation text too wide for its button, on two lines
  CAdoConnection m_AdoConnection;
  CProductCatalogue m_ProductCatalogue;
  CTime m_tmAutoSaveBase;  // auto-save counts from here; every write of the project resets it
  // The selection-mode mark, the project's selection method as the window
  // works with it: 1 once a project was read or made (see SelectionMethodInForce).
  int m_nSelection = 0;

  CButtonST m_btnProject, m_btnDraw, m_btnIndoor, m_btnOutdoor, m_btnCalculate, m_btnController, m_btnWiring,
      m_btnResult, m_btnEconomics, m_btnBrowse, m_btnClose, m_btnLanguage, m_btnSave, m_btnNext, m_btnUp, m_btnMax,
      m_btnMin, m_btnExit;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnOK() override {}  // Enter does not close the main window
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void InitDialog();
  void InitButtons();
  // OnSize's layout for the current client rectangle.
  void Relayout();
  CButtonST* NavButton(NavButton nButton);
  // The save-first switch of the page commands.
  void SaveFirstWhenConfigured();
  // Whether the shown page may be left (for the page given, null for any
  // other): the project page lets go only of numbers it can take and design
  // conditions within their ranges; the piping page only once its open
  // property dialogs have ended (EndPipingDialogs).
  bool CanLeaveShownPage(const CWnd* pTarget = nullptr);
  // The piping page, where it shows, ends its open property dialogs as its
  // editor does (CDrawEquipmentEditor::EndEditDialogs); false when it stays.
  bool EndPipingDialogs();
  // Whether every number typed into the shown page is one it takes (before a
  // save): the first that is not is refused.
  bool ShownPageTakesItsNumbers();
  void HideAuxiliaryWindows(bool bSystemManager, bool bResultWindow, bool bPictureList);
  void ShowPages(CWnd* pShown);
  // The price-password guard of the three options: true when the target may open.
  bool PassPriceGuard();
  CEditorFacts GetEditorFacts() const;

  MainStartupStatus m_nStartupStatus = STARTUP_NOT_RUN;
  std::unique_ptr<CProject> m_pOwnProject;  // the project, when the window made it
  bool m_bOwnLanguage = false;              // the translation object is this window's
  bool m_bOwnPages = false;                 // the pages were created by InitDialog
  bool m_bShowing = false;                  // OnShowWindow is maximising the window
  CNavLook m_looks[NAV_COUNT];
  CStatusLine m_wndStatusLine;
  HWND m_hStatusLine = nullptr;  // the status line registered as the library's status target
};

// The one main window; set by its constructor, cleared by its destructor.
AFX_EXT_DATA extern CMProjectDlg* g_pMProjectDlg;
// Registers the main window's answers to the services of the floors below it
// (MainWindowServices.h, PipingWindows.h, the controller page's
// HControllerPageHost, ResultPageHost.h), or withdraws them; the main window
// does so while it lives.
void RegisterMainWindowServices(bool bRegister);
// The parts of it: the windows around the piping editor, the results page's host.
void RegisterPipingWindows(bool bRegister);
void RegisterResultPageHost(bool bRegister);

// Helpers of the main window's source (the frame, the About box, the price
// password and shutdown).
CString GetTemperatureUnitHtml(const CString& szUnit);
CString GetTemperatureUnitHtmlInBrackets(const CString& szUnit);
void ShowLastErrorBox(const CString& szFunction);
// The product version of a program: the "Version " key of section "Software
// info" of "version.ini" beside it (there are no version resources here);
// empty when there is none.
CString GetFileProductVersion(const CString& szPath);
// The digest of the price password from "Price.mdb"; empty when none is set.
// bReadable is false when the price database or its table cannot be read.
CString ReadPricePassword(bool* pbReadable = nullptr);
void ClearFolder(CString szFolder);
