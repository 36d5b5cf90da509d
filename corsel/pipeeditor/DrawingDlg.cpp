/*
 * Runs the page on which one system at a time is drawn, with a palette of pictures above the
 * drawing, zoom controls and a few floating windows. Choosing a system sets m_pUnitSystem and
 * hands it to the editor; InitCmbIduCatalog then refills the catalogue combo, whose handler calls
 * UpdatePicAr to rebuild the pictures and RefreshPicAr to lay them out. The page and the editor
 * each hold a system pointer, and the page adopts the editor's when its own is null. Before
 * results are used, JusticeUnitSystemRight passes the project's systems through the same editor,
 * calculates them and then checks the finished designs.
 */
#include "DrawingDlg.h"

#include <algorithm>

#include <cmath>
#include <optional>
#include <vector>

#include "AnsweringWork.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "DrawShowDialog.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "MainWindowServices.h"
#include "NodeTexts.h"
#include "Numbers.h"
#include "PipingWindows.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "Project.h"
#include "ProjectWindow.h"
#include "ProgressWnd.h"
#include "ResourceDll.h"
#include "ResultFolder.h"
#include "RowData.h"
#include "UnitSystem.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

// The positions here are mostly provisional, since OnSize moves the controls in pixels. The two
// hidden marks matter for their size: the template gives it in dialog units, so it follows the
// dialog font, and OnSize copies it to the zoom buttons laid over them.
const port::ResourceModule s_DrawingDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_DRAWING, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL,
               {
                   LTEXT(L"", IDC_STATIC_PIC, 0, 0, 450, 38),
                   PUSHBUTTON(L"", IDC_BUTTON_PIC_UP, 480, 18, 14, 14, BS_OWNERDRAW),
                   PUSHBUTTON(L"", IDC_BUTTON_PIC_DOWN, 500, 18, 14, 14, BS_OWNERDRAW),
                   CONTROL(L"", IDC_SLIDER_ZOOM, TRACKBAR_CLASS, TBS_NOTICKS | WS_TABSTOP, 470, 2, 60, 12),
                   LTEXT(L"", IDC_STATIC_ZOOM_IN_MARK, 455, 2, 12, 12).Hidden(),
                   LTEXT(L"", IDC_STATIC_ZOOM_OUT_MARK, 532, 2, 12, 12).Hidden(),
                   PUSHBUTTON(L"-", IDC_BUTTON_ZOOM_IN, 455, 2, 12, 12, BS_OWNERDRAW),
                   PUSHBUTTON(L"+", IDC_BUTTON_ZOOM_OUT, 532, 2, 12, 12, BS_OWNERDRAW),
                   COMBOBOX(IDC_COMBO_IDU_CATALOG, 400, 18, 70, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
                   LTEXT(L"", IDC_STATIC_NO_SYSTEM_HINT, 4, 4, 380, 24, SS_NOPREFIX).Hidden(),
               }),
    });

// The translation of a key of the page (empty default).
CString PageText(const wchar_t* szKey) {
  // Without a language object the key itself is shown, so keys have to be readable English text.
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, L"") : CString(szKey);
}

// Room the drawing keeps right of and below what it draws when scrolled to
// its end, in pixels.
constexpr int kDrawingMargin = 20;

// The system manager's width on the page.
constexpr int kSystemManagerWidth = 260;

// The main window's selection-mode mark.
int SelectionMark() { return g_pProjectWindow != nullptr ? g_pProjectWindow->GetSelectionMark() : 0; }

// The catalogue index record of a unit, or null before the catalogue is read.
bool IndexRecordOf(const CUnit* pUnit, CIndexContent& record) {
  // On false the record is left untouched, so a caller must test the result before reading it. The
  // palette then applies no restriction to the unit and leaves its picture visible.
  if (g_pProductCatalogue == nullptr || pUnit == nullptr) return false;
  record = g_pProductCatalogue->GetIndexContent(pUnit);
  return true;
}

}  // namespace

// Set when the page's dialog is initialised and cleared by the destructor, there only if it still
// points to the page being destroyed, so that a page made in the meantime keeps its entry.
CDrawingDlg* g_pDrawingDlg = nullptr;
// While this is null, showing the page makes a manager; once it is set, the existing one is merely
// shown again.
HSystemManagerPane* g_pSystemManagerPane = nullptr;
// The function that makes the system manager for a given parent window. It may stay null, in which
// case the page works without making one.
SystemManagerMaker g_pMakeSystemManager = nullptr;

// Maps a series name, whatever its case, to the pipe style that decides which fixed pictures the
// palette offers: "vrf_3" gives 1, which permits the MS picture, and "Mini HP" gives 2, which
// permits the MP4 picture. A name it does not know gives back nKeep, so a caller passes the
// current style to leave it unchanged.
int ConnectPipeStyleOfSeries(const CString& szSeries, int nKeep) {
  if (szSeries.CompareNoCase(L"VRF_2") == 0 || szSeries.CompareNoCase(L"Two pipe system") == 0) return -1;
  if (szSeries.CompareNoCase(L"VRF_3") == 0 || szSeries.CompareNoCase(L"Three pipe system") == 0) return 1;
  if (szSeries.CompareNoCase(L"Mini HP") == 0) return 2;
  return nKeep;
}

BEGIN_MESSAGE_MAP(CDrawingDlg, CDialogEx)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_SHOWWINDOW()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_BN_CLICKED(IDC_BUTTON_PIC_UP, &CDrawingDlg::OnButtonUp)
  ON_BN_CLICKED(IDC_BUTTON_PIC_DOWN, &CDrawingDlg::OnButtonDown)
  ON_BN_CLICKED(IDC_BUTTON_ZOOM_IN, &CDrawingDlg::OnButtonZoomIn)
  ON_BN_CLICKED(IDC_BUTTON_ZOOM_OUT, &CDrawingDlg::OnButtonZoomOut)
  ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SLIDER_ZOOM, &CDrawingDlg::OnReleasedcaptureSlider)
  ON_CBN_SELCHANGE(IDC_COMBO_IDU_CATALOG, &CDrawingDlg::OnCbnSelchangeComboIduCatalog)
END_MESSAGE_MAP()

CDrawingDlg::CDrawingDlg(CWnd* pParent) : CDialogEx(IDD_DRAWING, pParent) {}

// Each window is destroyed before its C++ object is deleted, so that the derived class can still
// handle the closing messages. The handle tests cover windows whose creation failed or which are
// gone already.
CDrawingDlg::~CDrawingDlg() {
  DeletePictures();
  m_pCurPicture = nullptr;
  m_pUnitSystem = nullptr;
  if (g_pDrawingDlg == this) g_pDrawingDlg = nullptr;
  DeleteNoticeAlreadyLayered();
  if (m_pSystemManager && m_pSystemManager->GetSafeHwnd()) m_pSystemManager->DestroyWindow();
  m_pSystemManager.reset();
  if (m_pDrawShowDialog != nullptr) {
    if (m_pDrawShowDialog->GetSafeHwnd() != nullptr) m_pDrawShowDialog->DestroyWindow();
    // The global is cleared before the delete so that nothing can reach the window through a
    // dangling pointer, and is left alone if it points to another window.
    if (g_pDrawShowDialog == m_pDrawShowDialog) g_pDrawShowDialog = nullptr;
    delete m_pDrawShowDialog;
    m_pDrawShowDialog = nullptr;
  }
  if (m_pPicListDlg != nullptr) {
    if (m_pPicListDlg->GetSafeHwnd() != nullptr) m_pPicListDlg->DestroyWindow();
    delete m_pPicListDlg;
    m_pPicListDlg = nullptr;
  }
  if (m_InfoTip.GetSafeHwnd() != nullptr) m_InfoTip.DestroyWindow();
  // The editor goes before its container; its symbols belong to the systems.
  if (m_pDrawEditor) {
    // The editor lets go of the system before its diagram is cleared and its window destroyed.
    m_pDrawEditor->SetUnitSystem(nullptr);
    m_pDrawEditor->ClearDiagram();
    if (m_pDrawEditor->GetSafeHwnd() != nullptr) m_pDrawEditor->DestroyWindow();
    m_pDrawEditor.reset();
  }
  m_pContainer.reset();
}

void CDrawingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATIC_PIC, m_staticPic);
  DDX_Control(pDX, IDC_BUTTON_PIC_UP, m_btnUp);
  DDX_Control(pDX, IDC_BUTTON_PIC_DOWN, m_btnDown);
  DDX_Control(pDX, IDC_BUTTON_ZOOM_IN, m_btnZoomIn);
  DDX_Control(pDX, IDC_BUTTON_ZOOM_OUT, m_btnZoomOut);
  DDX_Control(pDX, IDC_SLIDER_ZOOM, m_sliderZoom);
  DDX_Control(pDX, IDC_COMBO_IDU_CATALOG, m_cbIduCatalog);
}

int CDrawingDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CDialogEx::OnCreate(lpCreateStruct); }

// The tip must see mouse messages before they are dispatched to the child controls. Its call does
// not consume the message, which goes on to the normal dialog handling.
BOOL CDrawingDlg::PreTranslateMessage(MSG* pMsg) {
  if (m_InfoTip.GetSafeHwnd() != nullptr) m_InfoTip.PreTranslateMessage(pMsg);
  return CDialogEx::PreTranslateMessage(pMsg);
}

// The base call runs DoDataExchange, which attaches the control members to their windows, so
// everything that uses a button, the slider or the combo has to come after it.
BOOL CDrawingDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  g_pDrawingDlg = this;

  // The picture-list buttons show the down arrow in two states (read when
  // the page first shows); the zoom buttons a minus (smaller) and a plus
  // (larger).
  for (CButtonST* pButton : {&m_btnDown, &m_btnUp}) pButton->DrawTransparent(TRUE);
  m_btnZoomIn.DrawTransparent(TRUE);
  m_btnZoomOut.DrawTransparent(TRUE);
  m_btnUp.ShowWindow(SW_HIDE);

  m_InfoTip.Create(this);
  if (g_pFont != nullptr) m_InfoTip.SetFont(g_pFont);

  CRect rcClient;
  GetClientRect(&rcClient);
  // If the dialog is initialised again while the editor's window lives, the diagram is emptied and
  // the editor kept. Otherwise the container is made first, because the editor receives a plain
  // pointer to it and must not outlive it.
  if (m_pDrawEditor && m_pDrawEditor->GetSafeHwnd() != nullptr) {
    m_pDrawEditor->Clear();
  } else {
    m_pContainer = std::make_unique<CContainer>(nullptr);
    m_pDrawEditor = std::make_unique<CDrawEquipmentEditor>();
    m_pDrawEditor->Create(WS_CHILD | WS_VISIBLE, rcClient, this, m_pContainer.get());
    m_pDrawEditor->SetVirtualSize(CSize(15000, 15000));
    // Setting up the editor must not count as a change made by the user, so the mark is reset
    // after the size is set.
    m_pDrawEditor->SetModified(FALSE);
    // The scroll bars reach every label and mark the diagram draws, and no
    // further.
    m_pDrawEditor->SetScrollToDrawing(TRUE, CSize(kDrawingMargin, kDrawingMargin));
  }
  m_pDrawEditor->ShowGrid(FALSE);

  // The slider works in percent: its position times 0.01 is the zoom factor, so the range runs
  // from 0.3 to 1.7 and the start position 100 means 1.0.
  m_sliderZoom.SetRange(30, 170);
  m_sliderZoom.SetPos(100);

  // The switches are read here once; a later change of the table takes effect when the page is
  // initialised again.
  ReadProductSwitches();
  return TRUE;
}

// Called each time the page is shown, but the flag lets the reading happen once. It is set before
// the bitmaps are read, so later shows do not try again whatever the outcome.
void CDrawingDlg::LoadArrowBitmaps() {
  if (m_bArrowBitmaps) return;
  m_bArrowBitmaps = true;
  for (CButtonST* pButton : {&m_btnDown, &m_btnUp})
    pButton->SetBitmaps(CResourceDll::ReadBitmap(L"IDB_BITMAP_DOWN1"), RGB(0, 0, 0),
                        CResourceDll::ReadBitmap(L"IDB_BITMAP_DOWN2"), RGB(0, 0, 0));
}

// Fills the three hide switches that UpdatePicAr tests. A product without a row keeps its switch
// as it was, and rows for other products are ignored. When the query cannot be opened the switches
// also stay as they are, without a message.
void CDrawingDlg::ReadProductSwitches() {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _MS_MP4")) return;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const CString szProduct = FieldText(rs, L"Product");
      CString szHide = FieldText(rs, L"Hide");
      szHide.MakeLower();
      // "Yes" in any case hides the product and any other text, including an empty field, shows
      // it. MS and CS rows share one switch, so the later row of the two decides.
      const int bHide = szHide == L"yes" ? 1 : 0;
      if (szProduct.CompareNoCase(L"MS") == 0 || szProduct.CompareNoCase(L"CS") == 0)
        m_bHideMS = bHide;
      else if (szProduct.CompareNoCase(L"MP4") == 0)
        m_bHideMP4 = bHide;
      else if (szProduct.CompareNoCase(L"AHU") == 0)
        m_bHideAHU = bHide;
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"Database error"));
  }
}

// ---- Layout and colours ----

void CDrawingDlg::OnSize(UINT nType, int cx, int cy) {
  // Windows also sends this message while the dialog is being created, before the control members
  // are attached and the editor exists, hence the handle tests before each group of moves.
  CDialogEx::OnSize(nType, cx, cy);
  CRect c;
  GetClientRect(&c);
  if (m_staticPic.GetSafeHwnd() != nullptr) {
    m_staticPic.MoveWindow(c.left, c.top, c.right - 100 - c.left, 60);
    // The strip's width decides how many pictures fit, so a resize has to rebuild the palette;
    // filling the combo leads there through its selection handler.
    InitCmbIduCatalog();
  }
  if (m_pDrawEditor && m_pDrawEditor->GetSafeHwnd() != nullptr)
    m_pDrawEditor->MoveWindow(c.left, c.top + 62, c.Width(), c.bottom - c.top - 62);
  if (m_btnDown.GetSafeHwnd() == nullptr || m_btnUp.GetSafeHwnd() == nullptr) return;
  m_btnDown.MoveWindow(CRect(c.right - 40, c.top + 28, c.right - 20, c.top + 48));
  m_btnUp.MoveWindow(CRect(c.right - 63, c.top + 28, c.right - 43, c.top + 48));
  CRect rcSlider;
  m_sliderZoom.GetWindowRect(&rcSlider);
  const int nSliderHeight = rcSlider.Height();
  // The slider keeps its height and ends at 26 pixels, just above the row of the combo and the
  // list buttons, which starts at 28. On a page 1000 pixels wide it runs from 890 to 970.
  rcSlider = CRect(c.right - 110, c.top + 26 - nSliderHeight, c.right - 30, c.top + 26);
  m_sliderZoom.MoveWindow(rcSlider);
  CRect rcMark;
  CWnd* pInMark = GetDlgItem(IDC_STATIC_ZOOM_IN_MARK);
  CWnd* pOutMark = GetDlgItem(IDC_STATIC_ZOOM_OUT_MARK);
  if (pInMark != nullptr) pInMark->GetWindowRect(&rcMark);
  const int w = rcMark.Width();
  const int b = rcMark.Height();
  // Centres the marks on the slider's height. With marks 24 pixels wide and the slider starting at
  // 890, the left one covers 866 to 890.
  const int nTop = rcSlider.top + rcSlider.Height() / 2 - b / 2;
  const CRect rcLeft(rcSlider.left - w, nTop, rcSlider.left, nTop + b);
  const CRect rcRight(rcSlider.right, nTop, rcSlider.right + w, nTop + b);
  if (pInMark != nullptr) pInMark->MoveWindow(rcLeft);
  m_btnZoomIn.MoveWindow(rcLeft);
  if (pOutMark != nullptr) pOutMark->MoveWindow(rcRight);
  m_btnZoomOut.MoveWindow(rcRight);
  // This comes after the zoom buttons are placed, because it also places the hint line, which
  // reads the positions of both the combo and the minus button.
  PlaceCatalogCombo();
  PlaceSystemManager();
}

// Puts the manager over the lower half of the page at its right edge. It does nothing until both
// windows exist, so OnSize and OnShowWindow can call it at any stage.
void CDrawingDlg::PlaceSystemManager() {
  if (!m_pSystemManager || m_pSystemManager->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  CRect rcManager(rc.right - kSystemManagerWidth, rc.top + rc.Height() / 2, rc.right, rc.bottom);
  ClientToScreen(&rcManager);
  const CRect rcOnScreen = rcManager;
  // MoveWindow takes the parent's client coordinates for a child window and screen coordinates for
  // a top-level one. The screen rectangle is kept apart because the overlap with the editor is
  // computed from it below.
  if ((m_pSystemManager->GetStyle() & WS_CHILD) != 0 && m_pSystemManager->GetParent() != nullptr)
    m_pSystemManager->GetParent()->ScreenToClient(&rcManager);
  m_pSystemManager->MoveWindow(rcManager);
  // Scrolled to its end, the drawing's right edge comes out left of the manager.
  if (m_pDrawEditor && m_pDrawEditor->GetSafeHwnd() != nullptr) {
    // The extra scroll room is the width of the manager that really lies over the editor. If all
    // 260 pixels do, the right margin becomes 280; if the two do not meet, the intersection is
    // empty and the plain 20 remain.
    CRect rcEditor, rcCovered;
    m_pDrawEditor->GetWindowRect(&rcEditor);
    rcCovered.IntersectRect(rcEditor, rcOnScreen);
    m_pDrawEditor->SetScrollToDrawing(TRUE, CSize(rcCovered.Width() + kDrawingMargin, kDrawingMargin));
  }
}

// The line may use the strip up to the leftmost of the page's edge, the combo and the minus
// button, less 10 pixels. On a very narrow page the right edge is held at the left one, so the
// width falls to zero and not below.
void CDrawingDlg::PlaceNoSystemHint() {
  CWnd* pHint = GetDlgItem(IDC_STATIC_NO_SYSTEM_HINT);
  if (pHint == nullptr) return;
  CRect c, rcCombo, rcZoom;
  GetClientRect(&c);
  int nRight = c.right;
  if (m_cbIduCatalog.GetSafeHwnd() != nullptr) {
    m_cbIduCatalog.GetWindowRect(&rcCombo);
    ScreenToClient(&rcCombo);
    nRight = std::min<int>(nRight, rcCombo.left);
  }
  if (m_btnZoomIn.GetSafeHwnd() != nullptr) {
    m_btnZoomIn.GetWindowRect(&rcZoom);
    ScreenToClient(&rcZoom);
    nRight = std::min<int>(nRight, rcZoom.left);
  }
  // Two lines in the palette's strip, which holds no picture without a system.
  pHint->MoveWindow(CRect(c.left + 8, c.top + 8, std::max<int>(c.left + 8, nRight - 10), c.top + 58));
}

CString CDrawingDlg::NoSystemHintText() {
  return PageText(L"To make a system, right-click the system list and choose New System; double-click the new system "
                  L"to draw it.");
}

// The hint needs both the page and the editor to be without a system, and the selection mark to be
// 1. Its text is fetched each time it is shown, so it follows the current language.
void CDrawingDlg::RefreshNoSystemHint() {
  CWnd* pHint = GetDlgItem(IDC_STATIC_NO_SYSTEM_HINT);
  if (pHint == nullptr) return;
  const bool bNoSystem = m_pUnitSystem == nullptr && (!m_pDrawEditor || m_pDrawEditor->m_pUnitSystem == nullptr);
  const bool bShow = bNoSystem && SelectionMark() == 1;
  if (bShow) pHint->SetWindowText(NoSystemHintText());
  pHint->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDrawingDlg::PlaceCatalogCombo() {
  if (m_cbIduCatalog.GetSafeHwnd() == nullptr) return;
  CRect c, rcMark;
  GetClientRect(&c);
  if (CWnd* pInMark = GetDlgItem(IDC_STATIC_ZOOM_IN_MARK)) pInMark->GetWindowRect(&rcMark);
  const int w = rcMark.Width();
  // The catalogue combo ends left of the picture-list buttons and is as wide as
  // its longest catalogue name needs (with its arrow), at least as wide as the slider row.
  const int nWidest = WidestItemText(m_cbIduCatalog);
  // The smaller left edge wins, which is the wider combo. With a page of 1000 and a mark of 24,
  // the slider row starts at 866; a longest name of 200 pixels needs 1000 - 63 - 234 = 703, so the
  // combo starts at 703. A name of 20 would give 883, and 866 is used.
  const int nLeft = std::min(c.right - 110 - w, c.right - 63 - (nWidest + 34));
  m_cbIduCatalog.MoveWindow(CRect(nLeft, c.top + 28, c.right - 63, c.top + 48));
  PlaceNoSystemHint();
}

HBRUSH CDrawingDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) {
    // The brush is made on first use and kept as a member, because Windows paints with the
    // returned handle after this function has ended.
    if (m_brWhite.GetSafeHandle() == nullptr) m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(m_brWhite.GetSafeHandle());
  }
  return CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
}

// ---- Showing ----

void CDrawingDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialogEx::OnShowWindow(bShow, nStatus);
  if (bShow) LoadArrowBitmaps();
  // Until the main window is ready nothing beyond the bitmaps is prepared, since the steps below
  // make windows and may ask the user for a new system.
  if (g_pPipingWindows != nullptr && !g_pPipingWindows->IsMainWindowReady()) return;
  if (bShow) {
    InitCmbIduCatalog();
    // The manager is made when the page is first shown, not with the dialog, and needs the page's
    // parent as its own.
    if (g_pSystemManagerPane == nullptr && GetParent() != nullptr && g_pMakeSystemManager != nullptr) {
      HTempResource resource(L"Corsel.dll");
      m_pSystemManager = g_pMakeSystemManager(GetParent());
      PlaceSystemManager();
      if (g_pPipingWindows != nullptr) g_pPipingWindows->ShowSystemManager(false);
    } else if (g_pPipingWindows != nullptr) {
      g_pPipingWindows->ShowSystemManager(true);
    }
    if (m_pDrawEditor && m_pDrawEditor->GetSafeHwnd() != nullptr) m_pDrawEditor->SendMessage(WM_SHOWWINDOW, TRUE, 0);
    // With the mark at 1 the page must have a system to edit, so one is chosen or asked for.
    // Otherwise the editor is simply given the system the page already has.
    if (SelectionMark() == 1) {
      ChooseSystemToEdit();
    } else {
      if (g_pPipingWindows != nullptr) g_pPipingWindows->ShowSystemManager(true);
      if (m_pUnitSystem != nullptr && m_pDrawEditor) m_pDrawEditor->SetUnitSystem(m_pUnitSystem);
    }
    if (m_pDrawShowDialog == nullptr) {
      HTempResource resource(L"Corsel.dll");
      m_pDrawShowDialog = new CDrawShowDialog(this);
      if (m_pDrawShowDialog->Create(IDD_DRAW_SHOW, this)) {
        m_pDrawShowDialog->ShowWindow(SW_SHOW);
        // The global is set after the window has been created successfully, so other code does not
        // find a dialog without a window through it.
        g_pDrawShowDialog = m_pDrawShowDialog;
        CRect rcPage, rcResult;
        GetWindowRect(&rcPage);
        m_pDrawShowDialog->GetWindowRect(&rcResult);
        // The window's right edge goes 20 pixels inside the page's and its top 20 pixels above the
        // page's top.
        m_pDrawShowDialog->MoveWindow(rcPage.right - 20 - rcResult.Width(), rcPage.top - 20, rcResult.Width(),
                                      rcResult.Height());
      }
    }
    // Hidden on every showing of the page, not just the first, so that the page opens without a
    // result lying over the drawing.
    if (m_pDrawShowDialog->GetSafeHwnd() != nullptr) m_pDrawShowDialog->ShowWindow(SW_HIDE);
  } else {
    // The page's property dialogs close with it.
    if (m_pDrawEditor != nullptr && m_pDrawEditor->GetSafeHwnd() != nullptr) m_pDrawEditor->HideEditDialogs();
    if (m_pDrawShowDialog != nullptr && m_pDrawShowDialog->GetSafeHwnd() != nullptr)
      m_pDrawShowDialog->ShowWindow(SW_HIDE);
    if (g_pPipingWindows != nullptr) g_pPipingWindows->ShowSystemManager(false);
    if (m_pPicListDlg != nullptr && m_pPicListDlg->GetSafeHwnd() != nullptr) m_pPicListDlg->ShowWindow(SW_HIDE);
  }
  // Windows does not send this message to the children of a window that is shown or hidden, so the
  // editor is told by hand.
  if (m_pDrawEditor && m_pDrawEditor->GetSafeHwnd() != nullptr) m_pDrawEditor->SendMessage(WM_SHOWWINDOW, bShow, 0);
  if (g_pSystemManagerPane != nullptr) g_pSystemManagerPane->RefreshCurruentSystemSign(m_pUnitSystem);
}

// Keeps the page's system if it has one, takes the project's first otherwise, and asks for a new
// one when the project is empty. A user who cancels leaves the page without a system, which the
// rest of the page has to tolerate.
void CDrawingDlg::ChooseSystemToEdit() {
  if (m_pUnitSystem == nullptr) {
    if (g_pProject == nullptr) return;
    if (g_pProject->m_ArrayUnitSystem.IsEmpty()) {
      // Until it is added to the project's array this object belongs to this function, which is
      // why the cancelled path deletes it.
      auto* pSystem = new CUnitSystem(2);
      CString szName, szContents, szRefrigerant, szSeries;
      const int nAnswer =
          g_pPipingWindows != nullptr ? g_pPipingWindows->AskNewSystem(szName, szContents, szRefrigerant, szSeries)
                                      : IDCANCEL;
      if (nAnswer != IDOK) {
        // The page stays without a system: its line tells how to make one in
        // the system manager's list, which is shown for it.
        delete pSystem;
        RefreshNoSystemHint();
        if (g_pPipingWindows != nullptr) g_pPipingWindows->ShowSystemManager(true);
        return;
      }
      pSystem->SetSystemName(szName);
      pSystem->m_szContents = szContents;
      pSystem->m_szRefrigerant = szRefrigerant;
      pSystem->m_szSeries = szSeries;
      // The system's present style is passed as the fallback, so an unknown series leaves it as
      // the constructor set it.
      pSystem->SetConnectPipeStyle(ConnectPipeStyleOfSeries(szSeries, pSystem->GetConnectPipeStyle()));
      // The outdoor unit gets the same three values as its system, so that the two agree from the
      // start.
      pSystem->m_OutUnit.m_szContents = szContents;
      pSystem->m_OutUnit.m_szRefrigerant = szRefrigerant;
      pSystem->m_OutUnit.m_szSeries = szSeries;
      // From here the project's array holds the system, and the page keeps just a plain pointer to
      // it.
      g_pProject->m_ArrayUnitSystem.Add(pSystem);
      m_pUnitSystem = pSystem;
    } else {
      m_pUnitSystem = g_pProject->m_ArrayUnitSystem[0];
    }
    if (m_pDrawEditor) m_pDrawEditor->SetUnitSystem(m_pUnitSystem);
    InitCmbIduCatalog();
    if (m_pDrawEditor) m_pDrawEditor->DrawAllEquipmentMap();
  }
  if (m_pDrawEditor) m_pDrawEditor->SetUnitSystem(m_pUnitSystem);
  if (g_pPipingWindows != nullptr) {
    g_pPipingWindows->ShowSystemManager(false);
    g_pPipingWindows->ShowSystemManager(true);
  }
}

void CDrawingDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  // A click on the page outside its controls closes the open picture list, as it would a menu.
  if (m_pPicListDlg != nullptr && m_pPicListDlg->GetSafeHwnd() != nullptr) m_pPicListDlg->ShowWindow(SW_HIDE);
  CDialogEx::OnLButtonDown(nFlags, point);
}

void CDrawingDlg::OnMouseMove(UINT nFlags, CPoint point) { CDialogEx::OnMouseMove(nFlags, point); }

// ---- Catalogue and palette ----

void CDrawingDlg::InitCmbIduCatalog() {
  // A system set directly on the editor is adopted here, before the hint is refreshed. Without a
  // system in either place the combo and the palette are left as they are.
  if (m_pUnitSystem == nullptr && m_pDrawEditor) m_pUnitSystem = m_pDrawEditor->m_pUnitSystem;
  RefreshNoSystemHint();
  if (m_pUnitSystem == nullptr || m_cbIduCatalog.GetSafeHwnd() == nullptr) return;
  m_cbIduCatalog.ResetContent();
  // The combo shows each catalogue by its name in the language (as the indoor
  // unit's dialog does); the catalogue itself is the product data's name.
  m_arIduCatalogs.RemoveAll();
  m_pUnitSystem->RefreshUnitCatalogAr(m_arIduCatalogs);
  // A combo index must equal the index in m_arIduCatalogs, since the selection handler uses one
  // for the other. That holds because the combo has no sort style and the names are added in array
  // order.
  for (const CString& szCatalog : m_arIduCatalogs) m_cbIduCatalog.AddString(GetProductNameText(szCatalog));
  PlaceCatalogCombo();
  // The catalogue chosen before is kept if the system still offers it, so a resize or a change of
  // system does not throw the user back to the first entry.
  if (!m_szIduCatalog.IsEmpty()) {
    int nIndex = -1;
    for (INT_PTR i = 0; i < m_arIduCatalogs.GetSize() && nIndex < 0; i++)
      if (m_arIduCatalogs[i] == m_szIduCatalog) nIndex = static_cast<int>(i);
    if (nIndex >= 0) {
      m_cbIduCatalog.SetCurSel(nIndex);
      // SetCurSel sends no selection notice, so the handler is called by hand to rebuild the
      // palette.
      OnCbnSelchangeComboIduCatalog();
      return;
    }
  }
  if (m_cbIduCatalog.GetCount() > 0) {
    m_cbIduCatalog.ShowWindow(SW_SHOW);
    m_cbIduCatalog.SetCurSel(0);
  } else {
    m_cbIduCatalog.ShowWindow(SW_HIDE);
  }
  // With an empty combo the selection is -1: the handler then keeps the earlier catalogue name and
  // still rebuilds the palette, which shows at least its fixed pictures where they fit.
  OnCbnSelchangeComboIduCatalog();
}

// Turns the selection into the product data's own catalogue name, not the translated text on
// display, and rebuilds the palette for it.
void CDrawingDlg::OnCbnSelchangeComboIduCatalog() {
  if (m_cbIduCatalog.GetSafeHwnd() != nullptr) {
    const int nIndex = m_cbIduCatalog.GetCurSel();
    if (nIndex >= 0 && nIndex < m_arIduCatalogs.GetSize()) m_szIduCatalog = m_arIduCatalogs[nIndex];
  }
  UpdatePicAr(m_szIduCatalog);
}

// Counts square slots with a tenth of spacing and leaves one spare. The first division is in whole
// numbers: a strip of 900 by 60 gives 15, then 15 / 1.1 = 13.6, cut to 13, less one is 12. A strip
// of 100 by 60 would give -1 and is raised to 0.
int CDrawingDlg::SlotCount(int nWidth, int nHeight) {
  if (nHeight <= 0) return 0;
  return std::max(0, static_cast<int>((nWidth / nHeight) / 1.1) - 1);
}

// The array owns its pictures. m_pCurPicture may point to one of them, so it is cleared together
// with them.
void CDrawingDlg::DeletePictures() {
  for (CDrawPictureStatic* pPicture : m_PicAr) {
    if (pPicture->GetSafeHwnd() != nullptr) pPicture->DestroyWindow();
    delete pPicture;
  }
  m_PicAr.RemoveAll();
  m_pCurPicture = nullptr;
}

// Rebuilds the palette from nothing. The old pictures go first, even when there is no system
// afterwards, because they hold pointers to units of the former selection.
void CDrawingDlg::UpdatePicAr(CString szCatalog) {
  DeletePictures();
  if (m_staticPic.GetSafeHwnd() == nullptr) return;
  CRect rcStrip;
  m_staticPic.GetWindowRect(&rcStrip);
  const int nHeight = rcStrip.Height();
  m_nPicCount = SlotCount(rcStrip.Width(), nHeight);
  if (m_pUnitSystem == nullptr && m_pDrawEditor) m_pUnitSystem = m_pDrawEditor->m_pUnitSystem;
  if (m_pUnitSystem == nullptr) return;
  if (g_pProjectWindow != nullptr) g_pProjectWindow->SetSelectionMark(1);
  // The unit array is refreshed for the catalogue before its size is taken below; the pictures
  // keep pointers to its units.
  m_pUnitSystem->RefreshUnitAr(szCatalog);

  const int nStyle = m_pUnitSystem->GetConnectPipeStyle();
  CUnitSystem* pEdited = m_pDrawEditor && m_pDrawEditor->m_pUnitSystem ? m_pDrawEditor->m_pUnitSystem : m_pUnitSystem;
  const int nUnits = static_cast<int>(m_pUnitSystem->m_UnitAr.GetSize());
  for (int i = 0; i < m_nPicCount; i++) {
    int nKind = PICTURE_INDOOR;
    bool bHide = false;
    CUnit* pUnit = nullptr;
    int nUnitIndex = -1;
    // Slots 0 to 3 are fixed kinds and the units follow from slot 4, starting at m_nFirstUnit. If
    // that is 2, slot 4 shows unit 2 and slot 5 unit 3. A slot past the last unit gets no picture.
    switch (i) {
      case 0: nKind = PICTURE_JOINT; break;
      case 1:
        nKind = PICTURE_MS;
        bHide = m_bHideMS != 0 || nStyle != 1;
        break;
      case 2:
        nKind = PICTURE_MP4;
        bHide = m_bHideMP4 != 0 || nStyle != 2;
        break;
      case 3:
        nKind = PICTURE_AHU_KIT;
        bHide = m_bHideAHU != 0 || pEdited->GetConnectPipeStyle() == 2 || m_pUnitSystem->m_OutUnit.MayLinkAhu() == 0;
        break;
      default: {
        nUnitIndex = i + m_nFirstUnit - 4;
        if (nUnitIndex < 0 || nUnitIndex >= nUnits) continue;
        pUnit = m_pUnitSystem->m_UnitAr[nUnitIndex];
        CIndexContent record;
        // Fresh air units are hidden for pipe styles 1 and 2, and for style 1 also the units whose
        // record does not allow a three-pipe connection. A unit without a record stays visible.
        if (IndexRecordOf(pUnit, record))
          bHide = (record.m_bFreshAirUnit != 0 && (nStyle == 1 || nStyle == 2)) ||
                  (nStyle == 1 && record.m_bEnableConnectThreePipe == 0);
      }
    }
    // The starting width is 1.2 times the height, 72 for a strip of 60. The position is
    // provisional: RefreshPicAr places the pictures once all of them exist.
    auto* pPicture = new CDrawPictureStatic(this, static_cast<int>(1.2 * nHeight), nHeight, 0);
    pPicture->m_nStyle = nKind;
    pPicture->m_pUnit = pUnit;
    pPicture->m_nUnitIndex = nUnitIndex;
    pPicture->Create(0, 0, this);
    pPicture->ShowWindow(SW_SHOW);
    if (bHide) {
      pPicture->ShowWindow(SW_HIDE);
      // The flag makes RefreshPicAr skip the picture, so a hidden one leaves no gap in the row.
      pPicture->m_bLayered = 1;
    }
    m_PicAr.Add(pPicture);
    if (m_btnDown.GetSafeHwnd() != nullptr) m_btnDown.ShowWindow(nUnits >= m_nPicCount - 2 ? SW_SHOW : SW_HIDE);
  }
  RefreshPicAr();
}

// Gives the palette's limit in the page's client coordinates. On a page of 1000 with a mark of 24,
// the strip ends at 900 but the zoom row allows 1000 - 110 - 24 - 4 = 862, and a visible combo
// further left lowers it again.
int CDrawingDlg::PaletteRight() {
  CRect c, rcStrip, rcMark;
  GetClientRect(&c);
  m_staticPic.GetWindowRect(&rcStrip);
  ScreenToClient(&rcStrip);
  if (CWnd* pInMark = GetDlgItem(IDC_STATIC_ZOOM_IN_MARK)) pInMark->GetWindowRect(&rcMark);
  // Left of the zoom row (placed by OnSize after the pictures) and of the
  // catalogue combo, which a long catalogue name widens to the left.
  int nRight = std::min<int>(rcStrip.right, c.right - 110 - rcMark.Width() - 4);
  if (m_cbIduCatalog.GetSafeHwnd() != nullptr && (m_cbIduCatalog.GetStyle() & WS_VISIBLE) != 0) {
    CRect rcCombo;
    m_cbIduCatalog.GetWindowRect(&rcCombo);
    ScreenToClient(&rcCombo);
    nRight = std::min<int>(nRight, rcCombo.left - 4);
  }
  return nRight;
}

void CDrawingDlg::RefreshPicAr() {
  // Pictures widened by their titles (a long name in the person's language)
  // may not all fit: those that do not are left to the picture list of the
  // down button.
  const int nRight = PaletteRight();
  bool bFull = false;
  int x = 0;
  for (CDrawPictureStatic* pPicture : m_PicAr) {
    if (pPicture->m_bLayered) {
      pPicture->ShowWindow(SW_HIDE);
      continue;
    }
    // Once a picture does not fit, all after it are hidden too, even a narrower one that would, so
    // the row shows an unbroken run of the units. With widths of 72 the first picture stands at 2
    // and the next at 76.
    if (bFull || x + 2 + pPicture->m_nWidth > nRight) {
      bFull = true;
      pPicture->ShowWindow(SW_HIDE);
      continue;
    }
    pPicture->Move(x + 2, pPicture->m_nHeight / 2 + 1);
    x += pPicture->m_nWidth + 2;
  }
  if (bFull && m_btnDown.GetSafeHwnd() != nullptr) m_btnDown.ShowWindow(SW_SHOW);
  m_pCurPicture = nullptr;
}

// Clears the mark on the first picture that holds this very unit; the match is by pointer, so an
// equal copy of the unit is not found. The picture is repainted but not moved.
void CDrawingDlg::SetpUnitNoLayered(CUnit* pUnit) {
  for (CDrawPictureStatic* pPicture : m_PicAr) {
    if (pPicture->m_pUnit != pUnit) continue;
    pPicture->m_bLayered = 0;
    if (pPicture->GetSafeHwnd() != nullptr) pPicture->Invalidate();
    return;
  }
}

// Clears the marks alone; nothing is repainted or laid out here.
void CDrawingDlg::SetpUnitNoLayered() {
  for (CDrawPictureStatic* pPicture : m_PicAr) pPicture->m_bLayered = 0;
}

// Frees the pictures of the indoor units on outlets 1 to 4. An empty outlet, or one holding
// something else, fails the cast and is passed over.
void CDrawingDlg::SetpUnitNoLayered(CMP4Map* pBox) {
  if (pBox == nullptr) return;
  for (int n = 1; n <= 4; n++)
    if (auto* pUnit = dynamic_cast<CInUnitMap*>(pBox->GetOutlet(n))) SetpUnitNoLayered(pUnit->m_pUnit);
}

// Follows both branches of a joint and calls itself for a joint behind a joint, so a chain such as
// joint, joint, unit ends at the unit. It ends because joints branch like a tree; a loop among
// them would never finish.
void CDrawingDlg::SetpUnitNoLayered(CMP2Map* pJoint) {
  if (pJoint == nullptr) return;
  for (CEquipmentMap* pOutlet : {pJoint->RIGHT_EQUIPMENT, pJoint->LEFT_EQUIPMENT}) {
    if (auto* pUnit = dynamic_cast<CInUnitMap*>(pOutlet))
      SetpUnitNoLayered(pUnit->m_pUnit);
    else if (auto* pNext = dynamic_cast<CMP2Map*>(pOutlet))
      SetpUnitNoLayered(pNext);
  }
}

// Like the MP4 version, but over six ports and also through joints, since a port may feed several
// units by way of them.
void CDrawingDlg::SetpUnitNoLayered(CMSMap* pBox) {
  if (pBox == nullptr) return;
  for (int n = 1; n <= 6; n++) {
    CEquipmentMap* pPort = pBox->GetPort(n);
    if (auto* pUnit = dynamic_cast<CInUnitMap*>(pPort))
      SetpUnitNoLayered(pUnit->m_pUnit);
    else if (auto* pJoint = dynamic_cast<CMP2Map*>(pPort))
      SetpUnitNoLayered(pJoint);
  }
}

// Paints over the frames in white, then has the page and its children redrawn before it returns,
// so no old frame remains visible.
void CDrawingDlg::DeleteAllEquipmentRect() {
  for (CDrawPictureStatic* pPicture : m_PicAr) {
    if (pPicture->GetSafeHwnd() == nullptr) continue;
    CRect rc;
    pPicture->GetClientRect(&rc);
    pPicture->DrawFrame(rc, RGB(255, 255, 255));
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDrawingDlg::NoticeAlreadyLayered(CPoint /*ptA*/, CPoint /*ptB*/) {
  // The notice of a placed unit is not shown.
}

void CDrawingDlg::DeleteNoticeAlreadyLayered() {
  if (m_pNoticeWnd == nullptr) return;
  if (m_pNoticeWnd->GetSafeHwnd() != nullptr) m_pNoticeWnd->DestroyWindow();
  delete m_pNoticeWnd;
  m_pNoticeWnd = nullptr;
}

// A null node drops the current picture; any other node changes nothing.
void CDrawingDlg::SetPictureStatic(CEquipmentMap* pNode) {
  if (pNode == nullptr) m_pCurPicture = nullptr;
}

// ---- Buttons, zoom and the picture list ----

void CDrawingDlg::OnButtonDown() {
  if (m_pUnitSystem == nullptr) return;
  // The list window is made on first use without a parent and kept for later; the destructor
  // destroys it.
  if (m_pPicListDlg == nullptr) {
    HTempResource resource(L"Corsel.dll");
    m_pPicListDlg = new CSelectPicsListDlg(nullptr);
    m_pPicListDlg->Create(IDD_SELECT_PICS, nullptr);
  }
  if (m_pPicListDlg->GetSafeHwnd() == nullptr) return;
  // The button toggles: a press while the list is open closes it.
  if (m_pPicListDlg->IsWindowVisible()) {
    m_pPicListDlg->ShowWindow(SW_HIDE);
    return;
  }
  // The list is filled anew at each opening, so it follows the current system, catalogue and
  // design.
  m_pPicListDlg->DeleteAllPictures();
  CRect rcStrip;
  m_staticPic.GetWindowRect(&rcStrip);
  const int nHeight = rcStrip.Height();
  const int nStyle = m_pUnitSystem->GetConnectPipeStyle();
  // Makes one picture for the list and adds it to the list's own array. For catalogue units the
  // palette's fresh air rule applies again; a picture it hides is still added, marked as layered.
  auto addPicture = [&](CUnit* pUnit, int nIndex, bool bFreshAirTest) {
    auto* pPicture = new CDrawPictureStatic(m_pPicListDlg, static_cast<int>(1.2 * nHeight), nHeight, 0);
    pPicture->m_bList = 1;
    pPicture->m_pUnit = pUnit;
    pPicture->m_nUnitIndex = nIndex;
    pPicture->Create(0, 0, m_pPicListDlg);
    pPicture->ShowWindow(SW_SHOW);
    CIndexContent record;
    if (bFreshAirTest && IndexRecordOf(pUnit, record) && record.m_bFreshAirUnit != 0 && (nStyle == 1 || nStyle == 2)) {
      pPicture->ShowWindow(SW_HIDE);
      pPicture->m_bLayered = 1;
    }
    m_pPicListDlg->m_PicAr.Add(pPicture);
  };
  // With the mark at 0 the list offers the units of the design's rows, leaving out those the
  // system reports as layered, and the index is the row's number. Otherwise it offers the whole
  // catalogue, including units the palette had no room for, and the index is that of m_UnitAr.
  if (SelectionMark() == 0) {
    for (int i = 0; i < m_pUnitSystem->GetRowDataCount(); i++) {
      CRowData* pRow = m_pUnitSystem->GetRowData(i);
      CUnit* pUnit = pRow != nullptr ? &pRow->m_Unit : nullptr;
      if (pUnit != nullptr && !m_pUnitSystem->IsHaveLayeredUnit(pUnit)) addPicture(pUnit, i, false);
    }
  } else {
    for (int i = 0; i < m_pUnitSystem->m_UnitAr.GetSize(); i++) addPicture(m_pUnitSystem->m_UnitAr[i], i, true);
  }
  m_pPicListDlg->ShowWindow(SW_SHOW);
  CRect rcList;
  m_pPicListDlg->GetWindowRect(&rcList);
  // Hangs the list directly below the strip with their right edges in line.
  m_pPicListDlg->MoveWindow(rcStrip.right - rcList.Width(), rcStrip.bottom, rcList.Width(), rcList.Height());
}

void CDrawingDlg::OnButtonUp() {
  // With fewer units than slots there is nothing to scroll.
  if (m_pUnitSystem == nullptr || m_pUnitSystem->m_UnitAr.GetSize() < m_nPicCount) return;
  // Moves the palette's first unit back by one, stopping at 0; refilling the combo then rebuilds
  // the pictures from the new start.
  if (m_nFirstUnit > 0) m_nFirstUnit--;
  InitCmbIduCatalog();
}

// Takes a factor, where 1.0 is full size, and redraws the diagram at once.
void CDrawingDlg::Zoom(double dbZoom) {
  if (!m_pDrawEditor) return;
  m_pDrawEditor->SetZoom(dbZoom);
  m_pDrawEditor->DrawAllEquipmentMap();
}

// This is the minus button, which makes the drawing smaller. The steps multiply and do not cancel
// out: 1.0 times 0.9 times 1.1 is 0.99.
void CDrawingDlg::OnButtonZoomIn() {
  if (m_pUnitSystem != nullptr && m_pDrawEditor) Zoom(m_pDrawEditor->GetZoom() * 0.9);
}

void CDrawingDlg::OnButtonZoomOut() {
  if (m_pUnitSystem != nullptr && m_pDrawEditor) Zoom(m_pDrawEditor->GetZoom() * 1.1);
}

void CDrawingDlg::OnReleasedcaptureSlider(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
  // Runs when the slider is let go, not during the drag, so the diagram is redrawn once per
  // movement. Position 170 gives 1.7.
  Zoom(m_sliderZoom.GetPos() * 0.01);
  *pResult = 0;
}

// ---- The check before the page is left ----

// The system drawn in the editor, the one before let go.
void CDrawingDlg::ShowSystem(CUnitSystem* pSystem) {
  // The former system's symbols are deleted while the editor still points to it; then the diagram
  // is cleared and the new system set. m_pUnitSystem must be set before the combo is filled, which
  // reads it. With null, both pointers end up empty, the hint is refreshed and nothing is drawn.
  if (CUnitSystem* pPrevious = m_pDrawEditor->m_pUnitSystem) pPrevious->DeleteAllEntityMap();
  m_pDrawEditor->ClearDiagram();
  m_pUnitSystem = pSystem;
  m_pDrawEditor->SetUnitSystem(pSystem);
  InitCmbIduCatalog();
  if (pSystem != nullptr) m_pDrawEditor->DrawAllEquipmentMap();
  // The system manager marks the system the diagram shows.
  if (g_pSystemManagerPane != nullptr && pSystem != nullptr) g_pSystemManagerPane->RefreshCurruentSystemSign(pSystem);
}

// Returns 1 when every system passes and 0 otherwise. On 0, m_bCheckToldWhy tells the caller
// whether the user already knows the reason; it stays false when the project or the editor does
// not exist. Systems in pUpToDate are not calculated again, but the checks after the calculation
// still cover them.
int CDrawingDlg::JusticeUnitSystemRight(const std::unordered_set<const CUnitSystem*>* pUpToDate) {
  m_bCheckToldWhy = false;
  if (g_pProject == nullptr || !m_pDrawEditor) return 0;
  CArray<CUnitSystem*, CUnitSystem*>& systems = g_pProject->m_ArrayUnitSystem;
  CProgressWnd progress;
  progress.Create(GetDesignMainWindow(), PageText(L"Calculating"));
  progress.GoModal(TranslateString(L"Progress"));
  if (m_pDrawEditor->GetSafeHwnd() != nullptr && progress.GetSafeHwnd() != nullptr) {
    CRect rcEditor, rcProgress;
    m_pDrawEditor->GetWindowRect(&rcEditor);
    progress.GetWindowRect(&rcProgress);
    progress.MoveWindow(rcEditor.right - rcProgress.Width(), rcEditor.top, rcProgress.Width(), rcProgress.Height());
  }
  progress.SetRange(0, static_cast<int>(systems.GetSize()));
  // Every system's calculation counts: a failing system fails the check even
  // when a later one succeeds, and the refusal names each with its reason. A
  // picture that cannot be written (a full disk) fails every system alike:
  // it is named once per system in that one refusal, not in a box of each run.
  CString szFailed;
  // The destructor resets the editor's flag on each way out of the function, including the early
  // returns.
  struct PictureFailuresToCaller {
    CPipingCalculation* pCalc;
    explicit PictureFailuresToCaller(CPipingCalculation* p) : pCalc(p) { pCalc->m_bPictureFailureToCaller = true; }
    ~PictureFailuresToCaller() { pCalc->m_bPictureFailureToCaller = false; }
  } pictures(m_pDrawEditor.get());
  // The window answers between the systems and within each system's work.
  CAnsweringWork answering(progress);
  // Cancel stops the check between two systems: each system done stands
  // whole (its results and pictures made from its state, as a later RESULT
  // finds them), the page shows the system it showed and no result follows.
  CUnitSystem* const pShownBefore = m_pDrawEditor->m_pUnitSystem;
  // Besides reporting the cancel it does the clean-up, so a caller just returns 0. The former
  // system is drawn again only if the check has moved the editor to another.
  auto cancelled = [&]() {
    if (!answering.Cancelled()) return false;
    if (m_pDrawEditor->m_pUnitSystem != pShownBefore) ShowSystem(pShownBefore);
    m_bCheckToldWhy = true;  // the person asked: no box says the check failed
    progress.DestroyWindow();
    return true;
  };
  // Each system is drawn for its calculation and its pictures, not to be
  // seen: the editor is painted once, when the check is done.
  struct EditorPaintingHeld {
    CDrawEquipmentEditor* pEditor;
    explicit EditorPaintingHeld(CDrawEquipmentEditor* p) : pEditor(p) { pEditor->HoldPainting(true); }
    ~EditorPaintingHeld() { pEditor->HoldPainting(false); }
  };
  // Held in an optional so that painting can be released before the end of the function. A
  // cancelled run returns earlier, and there the destructor releases it after the former system is
  // back.
  std::optional<EditorPaintingHeld> painting(std::in_place, m_pDrawEditor.get());
  for (CUnitSystem* pSystem : systems) {
    progress.SetText(PageText(L"Calculating") + L": " + pSystem->GetSystemName());
    progress.StepIt();
    // A system made again lets the window answer before the next; those
    // whose results stand take no time and pass on at once.
    answering.AnswerIfDue();
    if (cancelled()) return 0;
    // Its results are those of its state: nothing to do again.
    if (pUpToDate != nullptr && pUpToDate->count(pSystem) != 0) continue;
    // Calculate works on the system the editor holds, so each one has to be put there first.
    ShowSystem(pSystem);
    if (m_pDrawEditor->Calculate(0) != 0) continue;
    CString szReason = m_pDrawEditor->GetFailure();
    if (szReason.IsEmpty()) szReason = PageText(L"The pipes could not be sized.");
    // A failure that names the system already (its picture) is listed as it stands.
    const CString szName = pSystem->GetSystemName() + L": ";
    // For a system "A" the reason "No pipe" is listed as "A: No pipe", while "A: disk full" is
    // taken unchanged and not given the name twice.
    szFailed += L"\n" + (szReason.Left(szName.GetLength()) == szName ? szReason : szName + szReason);
  }
  // Painting resumes before any message box opens, so the diagram behind the box is up to date.
  painting.reset();
  // Catches a cancel made while the last system was being calculated, which the test inside the
  // loop no longer sees.
  if (cancelled()) return 0;
  // Every refusal goes through here, so that the user is told once, the flag is set and the
  // progress window is closed.
  auto fail = [&](const CString& szMessage) {
    _TRS_AfxMessageBox(szMessage, 0);
    m_bCheckToldWhy = true;
    progress.DestroyWindow();
    return 0;
  };
  if (!szFailed.IsEmpty()) return fail(PageText(L"The piping calculation did not complete:") + szFailed);
  if (m_pUnitSystem == nullptr) return fail(PageText(L"Current system is blank"));
  for (CUnitSystem* pSystem : systems) {
    // Fewer or more drawn indoor units than design rows means the drawing does not match the
    // design; the comparison applies when the project's m_nSelection is 0.
    if (pSystem->GetInUnitCount(0) != pSystem->GetRowDataCount() && g_pProject->m_nSelection == 0)
      return fail(pSystem->GetSystemName() + L": " +
                  PageText(L"Design contains empty IDU ports. Please complete the design before calculating."));
    // The piping picture must exist on disk. This also catches a system that was skipped as up to
    // date but whose file has since gone.
    if (!FileExists(ResultPicturePath(*pSystem, RESULT_PIPING, L".emf"))) {
      CString szMessage;
      szMessage.Format(L"%s%s", pSystem->GetSystemName().GetString(),
                       PageText(L"system haven't finished piping drawing").GetString());
      return fail(szMessage);
    }
  }
  // Units the person put in one control group are of one generation: each
  // group that mixes them is named with its system and its units. A unit in
  // no group (none given) is alone and mixes with nothing.
  CString szMixed;
  for (CUnitSystem* pSystem : systems) {
    std::vector<int> named;  // the groups of the system already named
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
      auto* pUnit = dynamic_cast<CInUnitMap*>(pSystem->GetEquipmentMap(i));
      if (pUnit == nullptr || pUnit->getType() != EQUIPMENT_IN) continue;
      CArray<CEquipmentMap*, CEquipmentMap*> arZone;
      pUnit->GetSameZoneUnitsOfMS(arZone);
      if (arZone.GetSize() <= 1) continue;
      // Each member of a mixed group leads to the same group again, so its number is remembered to
      // list it once per system. Groups that are not mixed are not recorded and are simply tested
      // again.
      if (std::find(named.begin(), named.end(), pUnit->m_nControlZoneNo) != named.end()) continue;
      int nBrio = 0;
      CString szUnits;
      for (CEquipmentMap* pNode : arZone) {
        if (auto* pZoneUnit = dynamic_cast<CInUnitMap*>(pNode); pZoneUnit != nullptr && pZoneUnit->IsBrioIdu()) nBrio++;
        szUnits += (szUnits.IsEmpty() ? L"" : L", ") + NodeNameText(pNode);
      }
      // A group is mixed when some of its units, but not all, are of the counted kind: 1 of 3 is
      // refused, 0 of 3 and 3 of 3 pass.
      if (nBrio == 0 || nBrio == arZone.GetSize()) continue;
      named.push_back(pUnit->m_nControlZoneNo);
      CString szGroup;
      szGroup.Format(PageText(L"%s, group %d: %s").GetString(), pSystem->GetSystemName().GetString(),
                     pUnit->m_nControlZoneNo, szUnits.GetString());
      szMixed += L"\n" + szGroup;
    }
  }
  if (!szMixed.IsEmpty())
    return fail(TranslateString(L"\"2nd DC IDU can't be divided into a group with AC IDU or DC IDU.\"") + szMixed);
  // The page keeps showing the last system that was calculated; the former one is restored on a
  // cancel, not here.
  progress.DestroyWindow();
  return 1;
}
