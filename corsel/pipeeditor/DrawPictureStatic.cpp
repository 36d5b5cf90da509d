/*
 * Equipment pictures are built here as small windows that create their bitmap and title children
 * when first shown, and the popup list arranges such pictures in a grid. A press on an available
 * palette picture records it and a dragging flag in the piping page's dialog, through which the
 * drag is carried on. In the list, a press frames a row, and a release stores that row's first
 * unit in the same dialog and hides the list. Rows are counted over available pictures only, in
 * array order. The layout has to run before a point can be turned into a row, because it sets the
 * cell size.
 */
#include "DrawPictureStatic.h"

#include "Bitmaps.h"
#include "DrawingDlg.h"
#include "Floor.h"
#include "Geometry.h"
#include "Language.h"
#include "ProductCatalogue.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResourceDll.h"
#include "SymbolDrawing.h"
#include "Unit.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

// The template supplies only a starting size for the list; LayoutPictures resizes the window to
// its grid whenever it is shown.
const port::ResourceModule s_PictureListResources(
    port::ThisModule(), {
                            DIALOG(IDD_SELECT_PICS, 0, 0, 355, 61, L"", WS_POPUP | WS_BORDER, {}),
                        });

// Height of the title strip under an indoor-unit picture.
constexpr int kPictureTitleHeight = 15;
// The lookups of a list row hold at most this many rows.
constexpr int kMaxRows = 20;

// Without a language object the key itself is the text, so the keys have to be readable words.
CString TipText(const wchar_t* szKey) {
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, L"") : CString(szKey);
}

}  // namespace

CSelectPicsListDlg* g_pSelectPicsDlg = nullptr;

// ---------------------------------------------------------------------------
// CDrawPictureStatic

BEGIN_MESSAGE_MAP(CDrawPictureStatic, CStatic)
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDrawPictureStatic::CDrawPictureStatic(CWnd* pParent, int nWidth, int nHeight, int nPicSource)
    : m_nPicSource(nPicSource), m_pParentWnd(pParent), m_nWidth(nWidth), m_nHeight(nHeight) {}

// The window goes first, while this object can still handle its own WM_DESTROY. The children are
// then released again, which does nothing if OnDestroy already did it, since the pointers are null
// by then. The bitmap is deleted last, because the bitmap child may be showing it.
CDrawPictureStatic::~CDrawPictureStatic() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  ReleaseChildren();
  if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
}

// Also forgets the unit, which is not owned, so an indoor picture shows nothing new until m_pUnit
// is set again. Can be called repeatedly.
void CDrawPictureStatic::ReleaseChildren() {
  m_pUnit = nullptr;
  // The loop runs over the addresses of the members, so that each member itself can be set to null
  // after its window is deleted.
  for (CStatic** ppChild : {&m_pBitmapStatic, &m_pTitleStatic, &m_pThirdStatic}) {
    if (*ppChild == nullptr) continue;
    if ((*ppChild)->GetSafeHwnd() != nullptr) (*ppChild)->DestroyWindow();
    delete *ppChild;
    *ppChild = nullptr;
  }
}

// WM_DESTROY reaches a parent before its children are destroyed, so the child windows still exist
// here and can be taken down in an orderly way.
void CDrawPictureStatic::OnDestroy() {
  ReleaseChildren();
  CStatic::OnDestroy();
}

// The halves are integer divisions: at (10, 100) a picture 60 wide and 75 high gets 10..70 by
// 63..137, so an odd height loses one pixel.
CRect CDrawPictureStatic::RectAt(int x, int y) const {
  return CRect(x, y - m_nHeight / 2, x + m_nWidth, y + m_nHeight / 2);
}

// SS_NOTIFY is what lets a static control receive mouse messages; without it neither the drag nor
// the tip would start. WS_VISIBLE is left out, so the content is built at the first ShowWindow,
// after the caller has had time to set the kind and the unit.
BOOL CDrawPictureStatic::Create(int x, int y, CWnd* pParent) {
  m_Position = CPoint(x, y);
  return CStatic::Create(L"", WS_CHILD | SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY, RectAt(x, y), pParent,
                         IDC_PICTURE_STATIC);
}

void CDrawPictureStatic::Move(int x, int y) {
  m_Position = CPoint(x, y);
  if (GetSafeHwnd() != nullptr) MoveWindow(RectAt(x, y), TRUE);
}

void CDrawPictureStatic::SetPictureRect(const CRect& rect, BOOL bRepaint) {
  m_Position = CPoint(rect.left, rect.top + m_nHeight / 2);
  if (GetSafeHwnd() != nullptr) MoveWindow(rect, bRepaint);
}

// The null brush leaves the picture inside the frame untouched. The old pen must be selected back
// before the end, because the local pen is destroyed before the DC and GDI does not delete a pen
// that is still selected.
void CDrawPictureStatic::DrawFrame(const CRect& rect, COLORREF crColor) {
  if (GetSafeHwnd() == nullptr) return;
  CClientDC dc(this);
  CPen pen(PS_SOLID, 2, crColor);
  CPen* pOldPen = dc.SelectObject(&pen);
  CBrush* pOldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
  dc.Rectangle(rect);
  dc.SelectObject(pOldBrush);
  dc.SelectObject(pOldPen);
}

void CDrawPictureStatic::OnShowWindow(BOOL bShow, UINT nStatus) {
  CStatic::OnShowWindow(bShow, nStatus);
  BuildContent();
}

// Runs at every show or hide message, so each child is created only while its pointer is null.
// Joint, four-way, mode box and kit pictures come from resources; AHU and indoor pictures come
// from files.
void CDrawPictureStatic::BuildContent() {
  CRect rcClient;
  GetClientRect(&rcClient);
  if (m_pBitmapStatic == nullptr) {
    m_pBitmapStatic = new CStatic;
    CRect rcBitmap = rcClient;
    rcBitmap.bottom -= kPictureTitleHeight;
    // This child has no SS_NOTIFY, so it is transparent to the mouse and presses on the bitmap
    // arrive at the picture window itself.
    m_pBitmapStatic->Create(L"", WS_CHILD | SS_BITMAP | SS_CENTERIMAGE, rcBitmap, this, IDC_PICTURE_STATIC);
  }
  static const wchar_t* const kBitmaps[] = {L"IDB_BITMAP_MP2", L"IDB_BITMAP_MP4", L"IDB_BITMAP_MS02",
                                            L"IDB_BITMAP_AHUBOX"};
  // The pictures carry no words: their names are titles in the person's language.
  static const wchar_t* const kTitles[] = {L"Joint", L"4-way", L"Mode box", L"AHU kit"};
  // The kind is used as an index, so the enum values 2 to 5 must stay consecutive and in the order
  // of both arrays: PICTURE_MS (4) gives index 2, the mode box bitmap and title.
  if (m_nStyle >= PICTURE_JOINT && m_nStyle <= PICTURE_AHU_KIT) {
    if (m_hBitmap == nullptr) {
      m_hBitmap = CResourceDll::ReadBitmap(kBitmaps[m_nStyle - PICTURE_JOINT]);
      if (m_hBitmap != nullptr) m_pBitmapStatic->SetBitmap(m_hBitmap);
    }
    m_pBitmapStatic->ShowWindow(SW_SHOW);
    if (m_pTitleStatic == nullptr) MakeTitle(TranslateString(kTitles[m_nStyle - PICTURE_JOINT]));
    return;
  }
  // A unit's picture is decoded once while its file stays the same (every
  // resize of the page builds the palette again); the bitmap window shows
  // the decoded picture, which it neither owns nor changes.
  auto showFile = [&](const CString& szPath) {
    // When no picture can be had from the file, the bitmap child keeps what it showed before.
    if (HBITMAP hPicture = symboldraw::CachedPictureFile(szPath)) m_pBitmapStatic->SetBitmap(hPicture);
    m_pBitmapStatic->ShowWindow(SW_SHOW);
  };
  if (m_nStyle == PICTURE_AHU) {
    showFile(BMPFilePath() + L"AHU.bmp");
    return;
  }
  if (m_nStyle != PICTURE_INDOOR || m_pUnit == nullptr || g_pProductCatalogue == nullptr) return;
  const CIndexContent record = g_pProductCatalogue->GetIndexContent(m_pUnit);
  // Palette and list pictures take the file named by the catalogue record; a property dialog's
  // picture takes the unit's own path.
  showFile(m_nPicSource == 0 ? BMPFilePath() + record.m_szBmp : m_pUnit->GetBmpFilePath());
  if (m_pTitleStatic != nullptr) return;
  const int nSelection = g_pProject != nullptr ? g_pProject->m_nSelection : 0;
  CString szTitle;
  if (nSelection == 1)
    szTitle = GetProductNameText(record.m_szToolTip);  // the catalogue's text in the person's language
  else if (m_pUnit->GetRoom() != nullptr)
    szTitle = m_pUnit->GetRoom()->m_szRoomNo;
  // An empty room number makes no title, and since m_pTitleStatic stays null, the next show tries
  // again.
  if (nSelection != 1 && szTitle.IsEmpty()) return;
  MakeTitle(szTitle);
}

// The title needs its text width plus 8 pixels. In a picture 60 wide, a text of 70 needs 78, so
// m_nWidth and the window grow to 78 and the bitmap child is stretched along; the left edge stays
// in place.
void CDrawPictureStatic::MakeTitle(const CString& szTitle) {
  CRect rcClient;
  GetClientRect(&rcClient);
  // A title wider than the picture widens the picture's place, so that it
  // shows whole; the palette lays its pictures out by their widths.
  CClientDC dc(this);
  CFont* pOld = g_pFont != nullptr ? dc.SelectObject(g_pFont) : nullptr;
  const int nNeeded = dc.GetTextExtent(szTitle).cx + 8;
  if (pOld != nullptr) dc.SelectObject(pOld);
  if (nNeeded > rcClient.Width()) {
    m_nWidth = nNeeded;
    SetWindowPos(nullptr, 0, 0, m_nWidth, rcClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Read again because the title is placed by the new width.
    GetClientRect(&rcClient);
    if (m_pBitmapStatic != nullptr)
      m_pBitmapStatic->MoveWindow(0, 0, rcClient.Width(), rcClient.Height() - kPictureTitleHeight);
  }
  // The middle of the title strip: a client height of 75 gives 75 - 7 = 68.
  const int y = rcClient.bottom - kPictureTitleHeight / 2;
  m_pTitleStatic = CreateTitleStatic(this, szTitle, CPoint(rcClient.left, y), CPoint(rcClient.right, y));
}

// The child statics ask this window for their colours. On an unavailable picture they get red text
// on a coloured text background; otherwise the text is drawn transparently. The returned brush is
// a stock object, which nobody has to delete.
HBRUSH CDrawPictureStatic::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_STATIC && m_bLayered) {
    pDC->SetBkColor(RGB(52, 174, 204));
    pDC->SetTextColor(RGB(250, 0, 0));
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_DLG) {
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return CStatic::OnCtlColor(pDC, pWnd, nCtlColor);
}

// A list picture only frames its row, and a property dialog's picture ignores the press. In the
// palette, earlier notices and frames are cleared first; an unavailable picture then shows its
// notice and a black frame without starting a drag.
void CDrawPictureStatic::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bList) {
    if (g_pSelectPicsDlg != nullptr && g_pSelectPicsDlg->GetSafeHwnd() != nullptr) {
      CRect rc;
      GetWindowRect(&rc);
      // The row frame is drawn by the list, so the picture's screen rectangle is converted to the
      // list's client coordinates.
      g_pSelectPicsDlg->ScreenToClient(&rc);
      g_pSelectPicsDlg->DrawRowFrame(rc.top, rc.bottom);
    }
    CStatic::OnLButtonDown(nFlags, point);
    return;
  }
  if (m_nPicSource != 0 || g_pDrawingDlg == nullptr) return;
  g_pDrawingDlg->DeleteNoticeAlreadyLayered();
  g_pDrawingDlg->DeleteAllEquipmentRect();
  CRect rc;
  GetClientRect(&rc);
  if (m_bLayered) {
    CStatic::OnLButtonDown(nFlags, point);
    g_pDrawingDlg->NoticeAlreadyLayered(CPoint(rc.left, rc.top), CPoint(rc.right, rc.bottom));
    DrawFrame(rc, RGB(0, 0, 0));
    return;
  }
  DrawFrame(CRect(rc.left + 2, rc.top + 1, rc.right - 4, rc.bottom - 1), RGB(249, 177, 25));
  g_pDrawingDlg->m_pCurPicture = this;
  g_pDrawingDlg->m_bDragging = 1;
  if (g_pDrawingDlg->m_pPicListDlg != nullptr && g_pDrawingDlg->m_pPicListDlg->GetSafeHwnd() != nullptr)
    g_pDrawingDlg->m_pPicListDlg->ShowWindow(SW_HIDE);
  CStatic::OnLButtonDown(nFlags, point);
}

void CDrawPictureStatic::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bList) {
    if (g_pDrawingDlg != nullptr && g_pSelectPicsDlg != nullptr) {
      // The unit under the mouse is turned into the first unit of its row: with 8 columns, the
      // eleventh available picture (position 10) is in row 1, so the palette starts with the unit
      // at position 8.
      g_pDrawingDlg->m_nFirstUnit = g_pSelectPicsDlg->GetRowFirstUnit(g_pSelectPicsDlg->GetRowOfUnit(m_nUnitIndex));
      g_pDrawingDlg->InitCmbIduCatalog();
      g_pSelectPicsDlg->ShowWindow(SW_HIDE);
    }
    CStatic::OnLButtonUp(nFlags, point);
    return;
  }
  if (m_nPicSource != 0 || m_pParentWnd == nullptr) return;
  if (g_pDrawingDlg != nullptr) {
    g_pDrawingDlg->m_pCurPicture = this;
    // A button released over a palette picture ends the drag there, with nothing dropped on the
    // diagram by this handler.
    g_pDrawingDlg->m_bDragging = 0;
  }
  CStatic::OnLButtonUp(nFlags, point);
}

void CDrawPictureStatic::OnMouseMove(UINT nFlags, CPoint point) {
  CStatic::OnMouseMove(nFlags, point);
  ShowTip();
}

void CDrawPictureStatic::ShowTip() {
  if (g_pDrawingDlg == nullptr || g_pDrawingDlg->m_InfoTip.GetSafeHwnd() == nullptr) return;
  CString szTip;
  switch (m_nStyle) {
    case PICTURE_INDOOR:
      if (m_pUnit == nullptr) return;
      szTip = m_pUnit->m_szContents + L"\n" + GetProductNameText(m_pUnit->m_szProductName);
      break;
    case PICTURE_JOINT: szTip = TipText(L"Branch joint"); break;
    case PICTURE_MP4: szTip = TipText(L"MP4 equipment"); break;
    case PICTURE_MS: szTip = TipText(L"CS box equipment"); break;
    case PICTURE_AHU_KIT: szTip = TipText(L"AHU box"); break;
    default: return;
  }
  // Below the cursor, not under it: a tip under the cursor would take the
  // press that starts a drag from the picture.
  CPoint ptCursor;
  ::GetCursorPos(&ptCursor);
  ptCursor.y += 20;
  g_pDrawingDlg->m_InfoTip.Show(szTip, &ptCursor);
}

// The second press of a double click arrives here instead of in OnLButtonDown, so it starts no
// second drag.
void CDrawPictureStatic::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) {
  // A double click on a picture does nothing.
}

// ---------------------------------------------------------------------------
// CSelectPicsListDlg

BEGIN_MESSAGE_MAP(CSelectPicsListDlg, CMyDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSelectPicsListDlg::CSelectPicsListDlg(CWnd* pParent) : CMyDialog(IDD_SELECT_PICS, 0, pParent) {}

CSelectPicsListDlg::~CSelectPicsListDlg() {
  DeleteAllPictures();
  // Cleared only if it still points to this list, so that destroying an older list does not take
  // away a newer one.
  if (g_pSelectPicsDlg == this) g_pSelectPicsDlg = nullptr;
}

BOOL CSelectPicsListDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  g_pSelectPicsDlg = this;
  return TRUE;
}

BOOL CSelectPicsListDlg::PreTranslateMessage(MSG* pMsg) {
  // The page's tip also serves the pictures in this list, so it is given the list's messages too.
  // Its result is ignored and the message continues on its normal way.
  if (g_pDrawingDlg != nullptr && g_pDrawingDlg->m_InfoTip.GetSafeHwnd() != nullptr)
    g_pDrawingDlg->m_InfoTip.PreTranslateMessage(pMsg);
  return CMyDialog::PreTranslateMessage(pMsg);
}

void CSelectPicsListDlg::DeleteAllPictures() {
  // Deleting a picture also destroys its window, through its destructor.
  for (CDrawPictureStatic* pPicture : m_PicAr) delete pPicture;
  m_PicAr.RemoveAll();
}

void CSelectPicsListDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CMyDialog::OnShowWindow(bShow, nStatus);
  if (bShow) LayoutPictures();
}

// The first picture's window sets the pitch for all, so it must already exist. An empty list
// leaves a zero cell, which GetRowAt answers with -1.
void CSelectPicsListDlg::LayoutPictures() {
  m_Cell = CSize(0, 0);
  if (!m_PicAr.IsEmpty()) {
    CRect rc;
    m_PicAr[0]->GetWindowRect(&rc);
    m_Cell = CSize(rc.Width() + 3, rc.Height() + 3);
  }
  CRect rcClient;
  GetClientRect(&rcClient);
  // Every available picture gets its row and column, beyond the seventh row too.
  int i = 0;
  for (CDrawPictureStatic* pPicture : m_PicAr) {
    // Skipped pictures do not advance i, so the grid has no gaps. The row lookups below count in
    // the same way and must be changed together with this loop.
    if (pPicture->m_bLayered) continue;
    const int nRow = i / m_nColumns;
    const int nColumn = i % m_nColumns;
    // Move takes the left centre, hence the half cell. With cells of 63 by 78 and 8 columns, i = 9
    // is row 1, column 1, placed at x = 63, y = 39 + 78 = 117.
    pPicture->Move(rcClient.left + nColumn * m_Cell.cx, rcClient.top + m_Cell.cy / 2 + nRow * m_Cell.cy);
    pPicture->ShowWindow(SW_SHOW);
    m_nRowHeight = pPicture->m_nHeight;
    i++;
  }
  const int nRows = static_cast<int>((m_PicAr.GetSize() + m_nColumns - 1) / m_nColumns);
  CPoint ptOrigin(0, 0);
  ClientToScreen(&ptOrigin);
  CRect rcWindow, rcInner;
  GetWindowRect(&rcWindow);
  // The window is sized so that its client area holds the grid.
  const int nFrameX = rcWindow.Width() - rcClient.Width();
  const int nFrameY = rcWindow.Height() - rcClient.Height();
  SetWindowPos(nullptr, rcWindow.left, rcWindow.top, m_nColumns * m_Cell.cx + nFrameX, nRows * m_Cell.cy + nFrameY,
               SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow();
}

// The result 0 is also a valid unit index, so a caller cannot tell a missing row from the first
// unit.
int CSelectPicsListDlg::GetRowFirstUnit(int nRow) const {
  if (nRow < 0 || nRow >= kMaxRows) return 0;
  int i = 0;
  for (CDrawPictureStatic* pPicture : m_PicAr) {
    if (pPicture->m_bLayered) continue;
    if (i == nRow * m_nColumns) return pPicture->m_nUnitIndex;
    i++;
  }
  return 0;
}

// Rows from 20 on are reported as 0, in line with the limit in GetRowFirstUnit: position 163 in 8
// columns would be row 20 and gives 0.
int CSelectPicsListDlg::GetRowOfUnit(int nUnitIndex) const {
  int i = 0;
  for (CDrawPictureStatic* pPicture : m_PicAr) {
    if (pPicture->m_bLayered) continue;
    if (pPicture->m_nUnitIndex == nUnitIndex) return i / m_nColumns < kMaxRows ? i / m_nColumns : 0;
    i++;
  }
  return 0;
}

// Rounds up, so a partly filled row counts: 17 available pictures in 8 columns give (17 + 7) / 8 =
// 3.
int CSelectPicsListDlg::GetRowCount() const {
  int nAvailable = 0;
  for (CDrawPictureStatic* pPicture : m_PicAr) nAvailable += pPicture->m_bLayered ? 0 : 1;
  return (nAvailable + m_nColumns - 1) / m_nColumns;
}

int CSelectPicsListDlg::GetRowAt(CPoint point) const {
  // The rows are laid out at the pitch of a cell (picture height + 3).
  if (m_Cell.cy <= 0 || point.y < 0) return -1;
  return point.y / m_Cell.cy;
}

void CSelectPicsListDlg::DrawRowFrame(int nTop, int nBottom) {
  CRect rcWindow;
  GetClientRect(&rcWindow);
  CClientDC dc(this);
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* pOldPen = dc.SelectObject(&pen);
  CBrush* pOldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
  // The insets keep the frame inside the row: a band from 78 to 156 is framed from 80 to 152.
  dc.Rectangle(rcWindow.left + 4, nTop + 2, rcWindow.right - 4, nBottom - 4);
  dc.SelectObject(pOldBrush);
  dc.SelectObject(pOldPen);
}

// Reached by presses beside the pictures, which handle their own. Only the height of the point
// counts, so a press anywhere across the band frames that row.
void CSelectPicsListDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  const int nRow = GetRowAt(point);
  if (nRow >= 0 && nRow < kMaxRows) DrawRowFrame(nRow * m_Cell.cy, (nRow + 1) * m_Cell.cy);
  CMyDialog::OnLButtonDown(nFlags, point);
}

void CSelectPicsListDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  const int nRow = GetRowAt(point);
  // A release below the last row changes nothing.
  if (nRow >= 0 && nRow < GetRowCount() && g_pDrawingDlg != nullptr) {
    // The first unit is stored before the palette is updated, and the list is hidden only after a
    // valid choice; otherwise it stays open.
    g_pDrawingDlg->m_nFirstUnit = GetRowFirstUnit(nRow);
    g_pDrawingDlg->UpdatePicAr(CString());
    ShowWindow(SW_HIDE);
  }
  CMyDialog::OnLButtonUp(nFlags, point);
}
