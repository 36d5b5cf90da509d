// The diagram editing window: container, settings, painting, coordinates,
// scrolling, zoom, panning, editing commands, saving and export.
#include "DiagramEditor.h"

#include <algorithm>
#include <cmath>

// Shows a container's entities in a window and edits them. A paint draws paper, grid, margins and
// entities into a memory canvas in zoomed paper coordinates and copies it to the window, so the
// paper size, the zoom and the two scroll positions together decide what is visible. A change of
// paper size or zoom sets up the scroll bars again before the redraw. Commands that delete, align,
// paste or group take a snapshot first, then change the container and repaint. The container is
// either the editor's own, which it deletes, or the caller's, which it leaves alone.
DIAGRAM_NAMESPACE_BEGIN

BEGIN_MESSAGE_MAP(CDiagramEditor, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_GETDLGCODE()
  ON_WM_KILLFOCUS()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_COMMAND_RANGE(CMD_CUT, 200, &ThisClass::OnObjectCommand)
  ON_COMMAND(ID_EDIT_CUT, &ThisClass::OnEditCut)
  ON_COMMAND(ID_EDIT_COPY, &ThisClass::OnEditCopy)
  ON_COMMAND(ID_EDIT_PASTE, &ThisClass::OnEditPaste)
  ON_COMMAND(ID_EDIT_GROUP, &ThisClass::OnEditGroup)
  ON_COMMAND(ID_EDIT_UNGROUP, &ThisClass::OnEditUngroup)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// Construction and container

CDiagramEditor::CDiagramEditor()
    : m_deltaPoint(0, 0),
      m_bkgndCol(GetSysColor(COLOR_WINDOW)),
      m_nonClientBkgndCol(GetSysColor(COLOR_BTNSHADOW)),
      m_gridSize(8, 8),
      m_markerSize(8, 8),
      m_panOrigin(0, 0) {
  m_selectionRect.SetRectEmpty();
  // Panning cursors: south, north-east, east, south-east, north, south-west, west, north-west.
  m_panCursors[0] = LoadCursor(nullptr, IDC_SIZENS);
  m_panCursors[1] = LoadCursor(nullptr, IDC_SIZENESW);
  m_panCursors[2] = LoadCursor(nullptr, IDC_SIZEWE);
  m_panCursors[3] = LoadCursor(nullptr, IDC_SIZENWSE);
  m_panCursors[4] = LoadCursor(nullptr, IDC_SIZENS);
  m_panCursors[5] = LoadCursor(nullptr, IDC_SIZENESW);
  m_panCursors[6] = LoadCursor(nullptr, IDC_SIZEWE);
  m_panCursors[7] = LoadCursor(nullptr, IDC_SIZENWSE);
  // No window exists yet, so here Clear resets the state and skips scroll bars and redraw.
  CDiagramEditor::Clear();
}

CDiagramEditor::~CDiagramEditor() {
  // The window goes first, so that no message reaches a half-destroyed editor.
  if (m_hWnd) DestroyWindow();
  delete m_drawObj;
  m_drawObj = nullptr;
  // m_objs may point at a caller's container, which is not deleted; m_internalData is the editor's
  // own.
  if (m_objs == m_internalData) m_objs = nullptr;
  delete m_internalData;
  m_internalData = nullptr;
  delete m_popupMenu;
  m_popupMenu = nullptr;
}

BOOL CDiagramEditor::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, CContainer* data) {
  if (data) {
    SetDiagramEntityContainer(data);
  } else {
    delete m_internalData;
    m_internalData = new CContainer;
    // SetDiagramEntityContainer would not do here: it deletes m_internalData, the container just
    // made.
    SetInternalDiagramEntityContainer(m_internalData);
  }
  const BOOL result = CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, 0);
  // A 0 x 0 paper follows the client area; only an empty client area gives
  // the paper the size of the creation rectangle.
  const CSize virtualSize = GetVirtualSize();
  if (virtualSize.cx == 0 && virtualSize.cy == 0)
    SetVirtualSize(CSize(rect.right - rect.left, rect.bottom - rect.top));
  SetupScrollbars();
  return result;
}

// The editor does not take ownership of objs, which has to stay alive while it is set. Null is
// accepted and leaves the editor without a container, which is why m_objs is tested before use.
// Nothing is repainted here.
void CDiagramEditor::SetDiagramEntityContainer(CContainer* objs) {
  if (m_internalData) {
    if (m_objs == m_internalData) m_objs = nullptr;
    delete m_internalData;
    m_internalData = nullptr;
  }
  m_objs = objs;
}

// Resets the view and the interaction but leaves the container's entities alone; New does both. An
// object still being drawn is deleted.
void CDiagramEditor::Clear() {
  m_selectionRect.SetRectEmpty();
  m_interactMode = INTERACT_NONE;
  m_subMode = 0;
  m_zoom = 1.0;
  m_resizeSelected = FALSE;
  m_deltaPoint = CSize(0, 0);
  m_multiSelObj = nullptr;
  m_drawing = FALSE;
  SetPanning(FALSE);
  delete m_drawObj;
  m_drawObj = nullptr;
  if (m_hWnd) {
    // Comes after the zoom reset, because the bar ranges are computed from m_zoom.
    SetupScrollbars();
    SetHScroll(0);
    SetVScroll(0);
    RedrawWindow();
  }
}

void CDiagramEditor::New() {
  // Clear redraws the window while the old entities are still there; with redrawing off, that
  // intermediate picture is not shown.
  EnableRedraw(FALSE);
  Clear();
  if (m_objs) m_objs->Clear();
  EnableRedraw(TRUE);
  Repaint();
}

void CDiagramEditor::DrawAllEquipmentMap() {}

void CDiagramEditor::Repaint() {
  if (m_hWnd) RedrawWindow();
}

void CDiagramEditor::EnableRedraw(BOOL on) {
  // Nested spans paint once, when the outermost ends (the window is then
  // invalidated whole).
  if (!on) {
    // A counter instead of a flag lets spans nest: FALSE, FALSE, TRUE, TRUE takes the depth
    // through 1, 2, 1, 0 and sends WM_SETREDRAW at the first and the last call. A FALSE without
    // its TRUE leaves the window frozen; a surplus TRUE at depth 0 is ignored.
    if (m_quietDepth++ == 0 && m_hWnd) SendMessage(WM_SETREDRAW, FALSE, 0);
    return;
  }
  if (m_quietDepth > 0 && --m_quietDepth == 0 && m_hWnd) SendMessage(WM_SETREDRAW, TRUE, 0);
}

// ---------------------------------------------------------------------------
// Settings

void CDiagramEditor::SetVirtualSize(const CSize& size) {
  // Compared with the effective size, in which GetVirtualSize has already replaced a zero by the
  // client area.
  if (m_objs && size != GetVirtualSize()) {
    m_objs->SetVirtualSize(size);
    SetupScrollbars();
    Repaint();
  }
  SetModified(TRUE);
}

void CDiagramEditor::SetScrollToDrawing(BOOL on, CSize margin) {
  if (m_scrollToDrawing == on && m_scrollMargin == margin) return;
  m_scrollToDrawing = on;
  m_scrollMargin = margin;
  // Old bounds would otherwise still count when the mode is switched on again, before a paint has
  // measured anew.
  if (!on) m_drawnRect.SetRectEmpty();
  SetupScrollbars();
  if (m_hWnd) Invalidate(FALSE);
}

// The extent for the scroll bars, in window pixels. m_drawnRect is already zoomed, so a right edge
// of 640 with a margin of 20 gives 660; the paper still has to be scaled, so a width of 800 at
// zoom 1.5 gives 1200.
CSize CDiagramEditor::GetScrollSize() const {
  if (m_scrollToDrawing)
    return CSize(std::max<LONG>(0, m_drawnRect.right) + m_scrollMargin.cx,
                 std::max<LONG>(0, m_drawnRect.bottom) + m_scrollMargin.cy);
  const CSize virt = GetVirtualSize();
  return CSize(static_cast<int>(virt.cx * m_zoom + 0.5), static_cast<int>(virt.cy * m_zoom + 0.5));
}

CSize CDiagramEditor::GetVirtualSize() const {
  CRect rect(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&rect);
  CSize size(0, 0);
  if (m_objs) size = m_objs->GetVirtualSize();
  // The axes are filled in separately: a 0 x 600 paper is as wide as the client area and 600 high.
  if (size.cx == 0) size.cx = rect.right;
  if (size.cy == 0) size.cy = rect.bottom;
  return size;
}

void CDiagramEditor::SetBackgroundColor(COLORREF col) {
  m_bkgndCol = col;
  Repaint();
}

void CDiagramEditor::SetNonClientColor(COLORREF col) {
  m_nonClientBkgndCol = col;
  Repaint();
}

void CDiagramEditor::ShowGrid(BOOL grid) {
  m_grid = grid;
  Repaint();
}

void CDiagramEditor::SetGridColor(COLORREF col) {
  m_gridCol = col;
  Repaint();
}

void CDiagramEditor::SetGridSize(CSize size) {
  m_gridSize = size;
  Repaint();
}

void CDiagramEditor::SetGridPenStyle(int style) {
  m_gridStyle = style;
  Repaint();
}

void CDiagramEditor::SetMarginColor(COLORREF marginColor) {
  m_marginColor = marginColor;
  Repaint();
}

void CDiagramEditor::ShowMargin(BOOL show) {
  m_margin = show;
  Repaint();
}

// Unlike SetMarginColor and ShowMargin, this does not repaint; new margins appear with the next
// paint.
void CDiagramEditor::SetMargins(int left, int top, int right, int bottom) {
  m_leftMargin = left;
  m_topMargin = top;
  m_rightMargin = right;
  m_bottomMargin = bottom;
}

void CDiagramEditor::GetMargins(int& left, int& top, int& right, int& bottom) const {
  left = m_leftMargin;
  top = m_topMargin;
  right = m_rightMargin;
  bottom = m_bottomMargin;
}

// The limits act when SetZoom is next called; the current zoom is not corrected here.
void CDiagramEditor::SetZoomMax(double zoommax) { m_zoomMax = zoommax < 0.0 ? 0.0 : zoommax; }

void CDiagramEditor::SetZoomMin(double zoommin) {
  // The zoom stays positive: window-to-paper conversions divide by it.
  m_zoomMin = zoommin < kDiagramSmallestZoom ? kDiagramSmallestZoom : zoommin;
}

// Switching the mode in either direction drops an object that is still being drawn.
void CDiagramEditor::SetMultidraw(BOOL multidraw) {
  m_multiDraw = multidraw;
  m_drawing = FALSE;
  m_interactMode = INTERACT_NONE;
  delete m_drawObj;
  m_drawObj = nullptr;
}

void CDiagramEditor::SetPopupMenu(CDiagramMenu* popupmenu) {
  // The editor takes ownership of the menu. Without this test, passing the present menu again
  // would delete it and keep a dead pointer.
  if (popupmenu == m_popupMenu) return;
  delete m_popupMenu;
  m_popupMenu = popupmenu;
}

void CDiagramEditor::SetModified(BOOL dirty) {
  if (m_objs) m_objs->SetModified(dirty);
}

BOOL CDiagramEditor::IsModified() const { return m_objs ? m_objs->IsModified() : FALSE; }

void CDiagramEditor::SetInteractMode(int interactMode, int subMode) {
  m_interactMode = interactMode;
  m_subMode = subMode;
}

int CDiagramEditor::GetInteractMode() const { return m_interactMode; }
CEntity* CDiagramEditor::GetDrawingObject() { return m_drawObj; }

// ---------------------------------------------------------------------------
// Objects

void CDiagramEditor::AddObject(CEntity* obj) {
  // The container takes ownership; without a container the object is not stored and stays with the
  // caller.
  if (m_objs) m_objs->Add(obj);
}

int CDiagramEditor::GetObjectCount() const { return m_objs ? m_objs->GetSize() : 0; }
CEntity* CDiagramEditor::GetObjectW(int index) const { return m_objs ? m_objs->GetAt(index) : nullptr; }
BOOL CDiagramEditor::IsAnyObjectSelected() const { return GetSelectCount() > 0; }
int CDiagramEditor::GetSelectCount() const { return m_objs ? m_objs->GetSelectCount() : 0; }

// With several entities selected the last in drawing order wins, that is the topmost, whatever the
// order of selection. The align and same-size commands use it as their reference.
CEntity* CDiagramEditor::GetSelectedObject() const {
  CEntity* selected = nullptr;
  for (int i = 0; i < GetObjectCount(); ++i)
    if (GetObjectW(i)->IsSelected()) selected = GetObjectW(i);
  return selected;
}

void CDiagramEditor::MoveObject(CEntity* obj, const CRect& rect) { obj->SetRect(rect); }

// Takes ownership of obj. The object pending so far is deleted first, so obj must not be that same
// one. Null ends drawing.
void CDiagramEditor::StartDrawingObject(CEntity* obj) {
  delete m_drawObj;
  m_drawObj = obj;
  if (obj) {
    m_drawing = TRUE;
    m_interactMode = INTERACT_DRAW;
    ::SetCursor(LoadCursor(nullptr, IDC_CROSS));
  } else {
    m_drawing = FALSE;
    m_interactMode = INTERACT_NONE;
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
  }
}

BOOL CDiagramEditor::IsDrawing() const { return m_drawObj && m_drawing; }

// ---------------------------------------------------------------------------
// Painting

namespace {

// A memory device context that notes where its text lands: the rectangle of
// every TextOut, ExtTextOut and DrawText in logical coordinates, as the text
// is laid out and clipped by its own rectangle, whatever the surface clips.
// Fills through ExtTextOut's opaque rectangle are no text.
class CTextBoundsDC : public CDC {
 public:
  bool m_bNoting = false;  // off: the context only draws
  CRect m_bounds;          // what is known drawn: given first, grown by the text

  BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) override {
    // Measured with the font and text alignment selected at this moment, the same ones the call
    // below draws with.
    if (m_bNoting) Note(LineBox(x, y, lpszString, nCount, nullptr));
    return CDC::TextOut(x, y, lpszString, nCount);
  }
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                  LPINT lpDxWidths) override {
    if (m_bNoting && lpszString != nullptr && nCount > 0) {
      CRect box = LineBox(x, y, lpszString, static_cast<int>(nCount), lpDxWidths);
      if ((nOptions & ETO_CLIPPED) && lpRect != nullptr) box &= CRect(lpRect);
      Note(box);
    }
    // An opaque rectangle without text is a fill (FillSolidRect), not text.
    return CDC::ExtTextOut(x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
  }
  int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) override {
    // A text cut by a rectangle that lies in what is known drawn adds nothing.
    const bool bInside = !(nFormat & DT_NOCLIP) && lpRect != nullptr && !m_bounds.IsRectEmpty() &&
                         (CRect(lpRect) & m_bounds) == CRect(lpRect);
    // A call with DT_CALCRECT only measures and puts nothing on the canvas, so it is not noted.
    if (m_bNoting && !bInside && lpRect != nullptr && lpszString != nullptr && nCount != 0 &&
        !(nFormat & DT_CALCRECT)) {
      // The lines' block as DrawText lays it out: its size from DT_CALCRECT,
      // placed by the alignment flags, cut by the rectangle unless DT_NOCLIP.
      const CRect rc(lpRect);
      // Measuring overwrites the rectangle it is given, so it works on a copy; starting from rc
      // keeps the width at which lines wrap.
      CRect text = rc;
      // The qualified call goes to the base class and does not re-enter this override.
      CDC::DrawText(lpszString, nCount, &text, nFormat | DT_CALCRECT);
      const int w = text.Width(), h = text.Height();
      int x = rc.left, y = rc.top;
      // In a rectangle from 100 to 200, text 40 wide starts at 130 when centred and at 160 when
      // right-aligned.
      if (nFormat & DT_CENTER)
        x = rc.left + (rc.Width() - w) / 2;
      else if (nFormat & DT_RIGHT)
        x = rc.right - w;
      // DrawText honours vertical centring and bottom alignment just for single lines, so without
      // DT_SINGLELINE the block stays at the top.
      if ((nFormat & DT_SINGLELINE) && (nFormat & DT_VCENTER))
        y = (rc.top + rc.bottom - h) / 2;
      else if ((nFormat & DT_SINGLELINE) && (nFormat & DT_BOTTOM))
        y = rc.bottom - h;
      CRect box(x, y, x + w, y + h);
      if (!(nFormat & DT_NOCLIP)) box &= rc;
      Note(box);
    }
    return CDC::DrawText(lpszString, nCount, lpRect, nFormat);
  }

 private:
  // One line of text from its reference point and the DC's text alignment.
  CRect LineBox(int x, int y, LPCTSTR lpszString, int nCount, const INT* lpDxWidths) const {
    if (lpszString == nullptr || nCount <= 0) return CRect();
    CSize size = GetTextExtent(lpszString, nCount);
    // With explicit advances the line is as wide as their sum, not as the font's own extent.
    if (lpDxWidths != nullptr) {
      size.cx = 0;
      for (int i = 0; i < nCount; i++) size.cx += lpDxWidths[i];
    }
    const UINT align = GetTextAlign();
    // TA_CENTER contains the TA_RIGHT bit, so it has to be tested first and as a whole mask; a
    // test of the bit alone would take centred text for right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
      x -= size.cx / 2;
    else if (align & TA_RIGHT)
      x -= size.cx;
    // TA_BASELINE contains the TA_BOTTOM bit in the same way. For baseline text, y minus the
    // ascent gives the top of the line.
    if ((align & TA_BASELINE) == TA_BASELINE) {
      TEXTMETRIC tm{};
      GetTextMetrics(&tm);
      y -= tm.tmAscent;
    } else if (align & TA_BOTTOM) {
      y -= size.cy;
    }
    return CRect(x, y, x + size.cx, y + size.cy);
  }
  void Note(const CRect& box) {
    if (box.IsRectEmpty()) return;
    if (m_bounds.IsRectEmpty())
      m_bounds = box;
    else
      m_bounds |= box;
  }
};

}  // namespace

// Works in three steps: gather the entities' rectangles if the bars follow the drawing, paint
// through the canvas, which adds text reaching further out, then let NoteDrawnRect adjust the
// bars.
void CDiagramEditor::OnPaint() {
  // With the scroll bars over the drawing: every entity's rectangle (with its
  // selection markers), and the texts where they land beyond them.
  CRect drawn;
  if (m_scrollToDrawing) {
    for (int i = 0; i < GetObjectCount(); ++i) {
      const CRect rc = GetObjectDrawnRect(GetObjectW(i));
      if (rc.IsRectEmpty()) continue;
      if (drawn.IsRectEmpty())
        drawn = rc;
      else
        drawn |= rc;
    }
  }
  {
    // The enclosing block ends the paint through CPaintDC's destructor before NoteDrawnRect can
    // change the window's frame or invalidate it again.
    CPaintDC outputdc(this);
    CRect rect;
    GetClientRect(&rect);
    const int horz = ScrollPosition(SB_HORZ);
    const int vert = ScrollPosition(SB_VERT);
    const CSize virt = GetVirtualSize();
    // One pixel beyond the scaled paper leaves room for a line on the far edge: at zoom 1 a grid
    // line at 800 needs a rectangle that ends at 801.
    const CRect totalRect(0, 0, static_cast<int>(virt.cx * m_zoom + 0.5) + 1,
                          static_cast<int>(virt.cy * m_zoom + 0.5) + 1);

    // Everything is drawn into a memory canvas and copied at once: no flicker.
    CTextBoundsDC dc;
    dc.m_bNoting = m_scrollToDrawing != FALSE;
    dc.m_bounds = drawn;
    dc.CreateCompatibleDC(&outputdc);
    CBitmap bmp;
    // The canvas has the size of the client area, not of the paper, so its memory does not grow
    // with the zoom.
    bmp.CreateCompatibleBitmap(&outputdc, rect.Width(), rect.Height());
    CBitmap* oldbmp = dc.SelectObject(&bmp);
    // Erased before the origin moves, while rect still fits the canvas in client coordinates.
    EraseBackground(&dc, rect);
    // From here the logical point (horz, vert) falls on the canvas's top left pixel, so the
    // drawing code uses zoomed paper coordinates and need not know about scrolling. The source
    // point of BitBlt is logical too, hence horz and vert there.
    dc.SetWindowOrg(horz, vert);
    Draw(&dc, totalRect);
    outputdc.BitBlt(0, 0, rect.right, rect.bottom, &dc, horz, vert, SRCCOPY);
    // bmp was declared after dc and is destroyed before it, and a bitmap must not be deleted while
    // it is selected into a context.
    dc.SelectObject(oldbmp);
    drawn = dc.m_bounds;
  }
  if (m_scrollToDrawing) NoteDrawnRect(drawn);
}

// Gives the rectangle in the zoomed paper coordinates Draw uses. At zoom 2 an entity from 10 to 50
// covers 20 to 100; if it is selected and the markers are 8 wide, 12 to 108.
CRect CDiagramEditor::GetObjectDrawnRect(const CEntity* obj) const {
  CRect rc(static_cast<int>(m_zoom * obj->GetLeft() + 0.5), static_cast<int>(m_zoom * obj->GetTop() + 0.5),
           static_cast<int>(m_zoom * obj->GetRight() + 0.5), static_cast<int>(m_zoom * obj->GetBottom() + 0.5));
  rc.NormalizeRect();
  if (obj->IsSelected()) rc.InflateRect(m_markerSize);
  return rc;
}

void CDiagramEditor::NoteDrawnRect(CRect drawn) {
  // An unchanged rectangle ends the chain here; it is what stops a paint from leading to another
  // one without end.
  if (drawn == m_drawnRect) return;
  m_drawnRect = drawn;
  CRect before;
  GetClientRect(&before);
  const int horz = ScrollPosition(SB_HORZ);
  const int vert = ScrollPosition(SB_VERT);
  SetupScrollbars();
  CRect after;
  GetClientRect(&after);
  // A further paint is needed only if the new bars changed the client area or moved the picture.
  if (after != before || ScrollPosition(SB_HORZ) != horz || ScrollPosition(SB_VERT) != vert) Invalidate(FALSE);
}

// Reports the background as erased: OnPaint covers the whole client area, so erasing beforehand
// would only flicker.
BOOL CDiagramEditor::OnEraseBkgnd(CDC*) { return TRUE; }

// Inside a dialog this brings the arrow keys to the editor instead of moving the focus to another
// control.
UINT CDiagramEditor::OnGetDlgCode() { return DLGC_WANTARROWS; }

// Draws from back to front. Later layers cover earlier ones, so the order of the calls is part of
// the picture.
void CDiagramEditor::Draw(CDC* dc, CRect rect) const {
  const double zoom = m_zoom;
  DrawBackground(dc, rect, zoom);
  if (m_grid) DrawGrid(dc, rect, zoom);
  if (m_margin) DrawMargins(dc, rect, zoom);
  DrawObjects(dc, zoom);
  if (m_bCanResize && m_resizeSelected) DrawSelectionMarkers(dc);
  if (m_panning) DrawPanning(dc);
}

// Clears the selection in the container and does not restore it, so the entities are drawn
// unselected. Paper, grid and margins are left out.
void CDiagramEditor::Print(CDC* dc, CRect rect, double zoom) {
  (void)rect;
  UnselectAll();
  DrawObjects(dc, zoom);
}

void CDiagramEditor::EraseBackground(CDC* dc, CRect rect) const { dc->FillSolidRect(&rect, m_nonClientBkgndCol); }

void CDiagramEditor::DrawBackground(CDC* dc, CRect rect, double) const { dc->FillSolidRect(&rect, m_bkgndCol); }

void CDiagramEditor::DrawGrid(CDC* dc, CRect rect, double zoom) const {
  // Guards the divisions below against a grid size of zero.
  if (m_gridSize.cx <= 0 || m_gridSize.cy <= 0) return;
  CPen pen;
  pen.CreatePen(m_gridStyle, 1, m_gridCol);
  dc->SelectObject(&pen);
  const CSize virt = GetVirtualSize();
  // A paper 800 wide with a grid of 8 gives nx = 100, which makes 101 lines with both edges.
  const int nx = virt.cx / m_gridSize.cx;
  const int ny = virt.cy / m_gridSize.cy;
  for (int i = 0; i <= nx; ++i) {
    // Computed from the index rather than by adding up steps, so rounding at uneven zooms does not
    // accumulate.
    const int x = static_cast<int>(m_gridSize.cx * i * zoom + 0.5);
    dc->MoveTo(x, 0);
    dc->LineTo(x, rect.Height());
  }
  for (int j = 0; j <= ny; ++j) {
    const int y = static_cast<int>(m_gridSize.cy * j * zoom + 0.5);
    dc->MoveTo(0, y);
    dc->LineTo(rect.Width(), y);
  }
  // Takes the local pen out of the context before its destructor deletes it.
  dc->SelectStockObject(BLACK_PEN);
}

void CDiagramEditor::DrawMargins(CDC* dc, CRect rect, double zoom) const {
  CPen pen;
  pen.CreatePen(PS_SOLID, 0, m_marginColor);
  dc->SelectObject(&pen);
  const int left = static_cast<int>(zoom * m_leftMargin + 0.5);
  const int top = static_cast<int>(zoom * m_topMargin + 0.5);
  const int right = static_cast<int>(zoom * m_rightMargin + 0.5);
  const int bottom = static_cast<int>(zoom * m_bottomMargin + 0.5);
  const CPoint topLeft(rect.left + left, rect.top + top);
  const CPoint bottomLeft(rect.left + left, rect.bottom - bottom - 1);
  // The extra 1 is there because the right and bottom of a rectangle are exclusive: right = 801
  // with a scaled margin of 20 puts the line at 780.
  const CPoint topRight(rect.right - right - 1, rect.top + top);
  const CPoint bottomRight(rect.right - right - 1, rect.bottom - bottom - 1);
  // A margin of 0, or one that scales to 0, gets no line.
  if (left) {
    dc->MoveTo(topLeft);
    dc->LineTo(bottomLeft);
  }
  if (right) {
    dc->MoveTo(topRight);
    dc->LineTo(bottomRight);
  }
  if (top) {
    dc->MoveTo(topLeft);
    dc->LineTo(topRight);
  }
  if (bottom) {
    dc->MoveTo(bottomLeft);
    dc->LineTo(bottomRight);
  }
  dc->SelectStockObject(BLACK_PEN);
}

void CDiagramEditor::DrawObjects(CDC* dc, double zoom) const {
  // List order is stacking order: the last entity is painted on top.
  for (int i = 0; i < GetObjectCount(); ++i) GetObjectW(i)->DrawObject(dc, zoom);
}

void CDiagramEditor::DrawSelectionMarkers(CDC* dc) const {
  static const UINT kOrder[] = {HIT_TOP_LEFT,      HIT_TOP_MIDDLE,   HIT_TOP_RIGHT,    HIT_BOTTOM_LEFT,
                                HIT_BOTTOM_MIDDLE, HIT_BOTTOM_RIGHT, HIT_RIGHT_MIDDLE, HIT_LEFT_MIDDLE};
  dc->SelectStockObject(BLACK_BRUSH);
  for (UINT marker : kOrder) dc->Rectangle(GetSelectionMarkerRect(marker));
}

// The result is in zoomed paper coordinates without the scroll offset, as the canvas expects them.
CRect CDiagramEditor::GetSelectionMarkerRect(UINT marker) const {
  const CSize virt = GetVirtualSize();
  const CRect paper(0, 0, static_cast<int>(virt.cx * m_zoom + 0.5), static_cast<int>(virt.cy * m_zoom + 0.5));
  return GetMarkerRect(marker, paper, m_markerSize);
}

void CDiagramEditor::DrawPanning(CDC* dc) const {
  // m_panOrigin is a client point, while the canvas is shifted by the scroll position. Adding that
  // position keeps the mark still on the screen as the paper moves beneath it.
  const CPoint centre(m_panOrigin.x + ScrollPosition(SB_HORZ), m_panOrigin.y + ScrollPosition(SB_VERT));
  CRect rect(centre.x - 16, centre.y - 16, centre.x + 16, centre.y + 16);
  CPen pen;
  pen.CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
  dc->SelectObject(&pen);
  dc->SelectStockObject(WHITE_BRUSH);
  dc->Ellipse(&rect);
  // The circle is 32 wide; 12 off each side leaves a dot of 8.
  rect.DeflateRect(12, 12);
  dc->SelectStockObject(LTGRAY_BRUSH);
  dc->Ellipse(&rect);
  dc->SelectStockObject(BLACK_PEN);
}

// ---------------------------------------------------------------------------
// Coordinates

int CDiagramEditor::ScrollPosition(int bar) const {
  // Gives 0 where there is no window or no bar, so the coordinate conversions then work as if
  // unscrolled.
  if (m_hWnd == nullptr) return 0;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_POS;
  if (!::GetScrollInfo(m_hWnd, bar, &si)) return 0;
  return si.nPos;
}

BOOL CDiagramEditor::HasScrollInfo(int bar) const {
  if (m_hWnd == nullptr) return FALSE;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  return ::GetScrollInfo(m_hWnd, bar, &si);
}

// From window pixels to paper: at scroll position 30 and zoom 2, x = 90 becomes (90 + 30) / 2 =
// 60. The division relies on SetZoom keeping m_zoom positive.
void CDiagramEditor::ScreenToVirtual(CPoint& point) const {
  point.x = static_cast<int>((point.x + ScrollPosition(SB_HORZ)) / m_zoom + 0.5);
  point.y = static_cast<int>((point.y + ScrollPosition(SB_VERT)) / m_zoom + 0.5);
}

void CDiagramEditor::ScreenToVirtual(CSize& size) const {
  size.cx = static_cast<int>((size.cx + ScrollPosition(SB_HORZ)) / m_zoom + 0.5);
  size.cy = static_cast<int>((size.cy + ScrollPosition(SB_VERT)) / m_zoom + 0.5);
}

void CDiagramEditor::ScreenToVirtual(CRect& rect) const {
  rect.NormalizeRect();
  const int horz = ScrollPosition(SB_HORZ);
  const int vert = ScrollPosition(SB_VERT);
  rect.left = static_cast<int>((rect.left + horz) / m_zoom + 0.5);
  rect.top = static_cast<int>((rect.top + vert) / m_zoom + 0.5);
  rect.right = static_cast<int>((rect.right + horz) / m_zoom + 0.5);
  rect.bottom = static_cast<int>((rect.bottom + vert) / m_zoom + 0.5);
}

// The way back for rectangles: at zoom 2 and scroll position 30, 60 on the paper is 2 * 60 - 30 =
// 90 in the window.
void CDiagramEditor::VirtualToScreen(CRect& rect) const {
  rect.NormalizeRect();
  const int horz = ScrollPosition(SB_HORZ);
  const int vert = ScrollPosition(SB_VERT);
  rect.left = static_cast<int>(m_zoom * rect.left - horz + 0.5);
  rect.top = static_cast<int>(m_zoom * rect.top - vert + 0.5);
  rect.right = static_cast<int>(m_zoom * rect.right - horz + 0.5);
  rect.bottom = static_cast<int>(m_zoom * rect.bottom - vert + 0.5);
}

void CDiagramEditor::VirtualToScreen(CPoint& point) const {
  point.x = static_cast<int>(m_zoom * point.x + 0.5);
  point.y = static_cast<int>(m_zoom * point.y + 0.5);
}

// Rounds to the nearest grid line: with a grid of 8, 11 goes to 8 while 12 and 13 go to 16. A grid
// size of 0 or less leaves the coordinate as it is.
int CDiagramEditor::SnapX(int coord) const {
  if (m_gridSize.cx <= 0) return coord;
  return static_cast<int>(static_cast<double>(coord) / m_gridSize.cx + 0.5) * m_gridSize.cx;
}

int CDiagramEditor::SnapY(int coord) const {
  if (m_gridSize.cy <= 0) return coord;
  return static_cast<int>(static_cast<double>(coord) / m_gridSize.cy + 0.5) * m_gridSize.cy;
}

// ---------------------------------------------------------------------------
// Scrolling

void CDiagramEditor::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  SetupScrollbars();
}

void CDiagramEditor::SetupScrollbars() {
  // Showing or hiding a bar resizes the client area, which sends WM_SIZE and leads through OnSize
  // back in here; the flag turns that inner call away.
  if (m_hWnd == nullptr || m_settingUpScrollbars) return;
  m_settingUpScrollbars = true;
  const CSize size = GetScrollSize();
  // A bar that comes or goes changes the client area the pages are of: the
  // bars are set up again for the new area until it stays (a bar that comes
  // may bring the other).
  for (int pass = 0; pass < 3; ++pass) {
    CRect rect;
    GetClientRect(&rect);
    DWORD add = 0;
    DWORD remove = 0;
    // A bar over the size where the client area is shorter, none otherwise.
    auto setUp = [&](int bar, DWORD style, int client, int extent) {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      // The position is not in the mask, so the present one is kept as far as the new range
      // allows.
      si.fMask = SIF_RANGE | SIF_PAGE;
      if (client < extent) {
        add |= style;
        // With a client width of 500 and an extent of 800 the range is 0 to 800 with a page of
        // 500, and Windows then limits the position to 800 - 500 + 1 = 301.
        si.nMax = extent;
        si.nPage = static_cast<UINT>(client);
      } else {
        // si stays zeroed, so the bar gets an empty range and its position falls back to 0.
        remove |= style;
      }
      SetScrollInfo(bar, &si, TRUE);
    };
    setUp(SB_HORZ, WS_HSCROLL, rect.Width(), size.cx);
    setUp(SB_VERT, WS_VSCROLL, rect.Height(), size.cy);

    const DWORD now = GetStyle();
    // The style is touched only when a bar really has to come or go. SWP_FRAMECHANGED makes
    // Windows work out the client area again, which is then compared below.
    if ((now & add) != add || (now & remove) != 0) ModifyStyle(remove, add, SWP_FRAMECHANGED);
    CRect after;
    GetClientRect(&after);
    if (after == rect) break;
  }
  m_settingUpScrollbars = false;
}

// Only the lower end is checked here. Windows cuts a position beyond the range, so code that needs
// the real one reads it back, as HScroll does.
void CDiagramEditor::SetHScroll(int pos) { SetScrollPos(SB_HORZ, std::max(pos, 0), TRUE); }
void CDiagramEditor::SetVScroll(int pos) { SetScrollPos(SB_VERT, std::max(pos, 0), TRUE); }

namespace {
// The new position of a bar for a scroll request.
int ScrollTo(const SCROLLINFO& si, UINT nSBCode, UINT nPos) {
  // The vertical codes serve the horizontal bar too, since SB_LINELEFT and its companions have the
  // same values. nPos counts only for the two thumb codes; a code not listed, such as
  // SB_ENDSCROLL, keeps the position.
  int pos = si.nPos;
  switch (nSBCode) {
    case SB_LINEUP: pos = std::max(si.nMin, pos - 1); break;
    case SB_LINEDOWN: pos = std::min(si.nMax, pos + 1); break;
    case SB_PAGEUP: pos = std::max(si.nMin, pos - static_cast<int>(si.nPage)); break;
    case SB_PAGEDOWN: pos = std::min(si.nMax, pos + static_cast<int>(si.nPage)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<int>(nPos); break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: break;
  }
  return pos;
}
}  // namespace

void CDiagramEditor::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (GetScrollInfo(SB_HORZ, &si)) {
    SetHScroll(ScrollTo(si, nSBCode, nPos));
    Repaint();
  }
  CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDiagramEditor::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (GetScrollInfo(SB_VERT, &si)) {
    SetVScroll(ScrollTo(si, nSBCode, nPos));
    Repaint();
  }
  CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

// Returns the distance really moved, which can be shorter than step: with 4 pixels left, a step of
// 10 moves the view by 4 and returns 4. The result is 0, without a repaint, when the content fits
// or the end is reached.
int CDiagramEditor::HScroll(int step) {
  if (m_hWnd == nullptr) return 0;
  CRect rect;
  GetClientRect(&rect);
  if (rect.Width() >= GetScrollSize().cx) return 0;
  if (!HasScrollInfo(SB_HORZ)) return 0;
  const int old = ScrollPosition(SB_HORZ);
  SetHScroll(old + step);
  const int moved = ScrollPosition(SB_HORZ) - old;
  if (moved) Repaint();
  return moved;
}

int CDiagramEditor::VScroll(int step) {
  if (m_hWnd == nullptr) return 0;
  CRect rect;
  GetClientRect(&rect);
  if (rect.Height() >= GetScrollSize().cy) return 0;
  if (!HasScrollInfo(SB_VERT)) return 0;
  const int old = ScrollPosition(SB_VERT);
  SetVScroll(old + step);
  const int moved = ScrollPosition(SB_VERT) - old;
  if (moved) Repaint();
  return moved;
}

// Scrolls by up to 10 pixels on an axis where the point lies outside the client area. The result
// tells the caller how far the view moved, so that it can correct its own coordinates.
CPoint CDiagramEditor::ScrollPoint(CPoint point) {
  CPoint out(0, 0);
  if (m_hWnd == nullptr) return out;
  CRect clientRect;
  GetClientRect(&clientRect);
  if (point.x > clientRect.right)
    out.x = HScroll(10);
  else if (point.x < 0)
    out.x = HScroll(-10);
  if (point.y > clientRect.bottom)
    out.y = VScroll(10);
  else if (point.y < 0)
    out.y = VScroll(-10);
  return out;
}

// ---------------------------------------------------------------------------
// Zoom and view

void CDiagramEditor::SetZoom(double zoom) {
  // A NaN gets through both comparisons, as they are false for it; the negated test further down
  // catches it.
  if (zoom < m_zoomMin)
    zoom = m_zoomMin;
  else if (zoom > m_zoomMax)
    zoom = m_zoomMax;
  // Whatever the limits say, the zoom stays positive (and a number).
  if (!(zoom >= kDiagramSmallestZoom)) zoom = kDiagramSmallestZoom;
  m_zoom = zoom;
  if (m_hWnd) {
    // The bars get the new scale first, because painting reads their positions.
    SetupScrollbars();
    RedrawWindow();
  }
}

// TRUE means that there was an extent to fit; the zoom limits may still have kept SetZoom from
// reaching it.
BOOL CDiagramEditor::ZoomToFit(CSize size) {
  // An empty diagram has no extent to fit: the zoom stays as it is.
  if (m_objs == nullptr || m_objs->GetSize() == 0) return FALSE;
  CSize total = m_objs->GetTotalSize();
  if (total.cx <= 0 || total.cy <= 0) return FALSE;
  // Leaves room for a marker on both sides. With markers of 8, a drawing of 184 x 84 counts as 200
  // x 100; in a window of 400 x 300 the smaller of 300 / 100 and 400 / 200 gives zoom 2.
  total.cx += m_markerSize.cx * 2;
  total.cy += m_markerSize.cy * 2;
  const double zoom = std::min(static_cast<double>(size.cy) / total.cy, static_cast<double>(size.cx) / total.cx);
  SetZoom(zoom);
  return TRUE;
}

BOOL CDiagramEditor::ZoomToFit(CPoint start, CSize size) {
  if (!ZoomToFit(size)) return FALSE;
  if (HasScrollInfo(SB_HORZ)) {
    // m_zoom is already the new one here: start 40 less a marker of 8 at zoom 2 gives position 64.
    SetHScroll(static_cast<int>(m_zoom * (start.x - m_markerSize.cx) + 0.5));
    SetVScroll(static_cast<int>(m_zoom * (start.y - m_markerSize.cy) + 0.5));
  }
  return TRUE;
}

void CDiagramEditor::ZoomToFitScreen() {
  if (m_objs == nullptr || m_hWnd == nullptr) return;
  // Zoom and scroll positions change one after the other; with redrawing off, only the final view
  // appears.
  EnableRedraw(FALSE);
  CRect rect;
  GetClientRect(&rect);
  ZoomToFit(m_objs->GetStartPoint(), CSize(rect.Width(), rect.Height()));
  EnableRedraw(TRUE);
  Repaint();
}

void CDiagramEditor::ScrollIntoView() {
  if (m_objs == nullptr || GetSelectCount() == 0) return;
  ScrollIntoView(m_objs->GetStartPoint(), m_objs->GetTotalSize());
}

void CDiagramEditor::ScrollIntoView(CEntity* obj) {
  if (m_objs == nullptr || obj == nullptr || GetSelectCount() == 0) return;
  CRect rect = obj->GetRect();
  rect.NormalizeRect();
  ScrollIntoView(rect.TopLeft(), CSize(rect.Width(), rect.Height()));
}

void CDiagramEditor::ScrollIntoView(CPoint start, CSize size) {
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Scroll positions are window pixels: the paper extent is scaled by the zoom.
  const int width = static_cast<int>(size.cx * m_zoom + 0.5);
  const int height = static_cast<int>(size.cy * m_zoom + 0.5);
  // What does not fit at the present zoom cannot be centred, so the whole diagram is fitted into
  // the window instead.
  if (client.Width() < width || client.Height() < height) {
    ZoomToFitScreen();
    return;
  }
  // Centres the extent: at zoom 1, start 300 and width 100 in a client area 400 wide give 300 -
  // 150 = 150. A negative result becomes 0 in SetHScroll.
  SetHScroll(static_cast<int>(start.x * m_zoom + 0.5) - (client.Width() - width) / 2);
  SetVScroll(static_cast<int>(start.y * m_zoom + 0.5) - (client.Height() - height) / 2);
  Repaint();
}

// ---------------------------------------------------------------------------
// Panning

void CDiagramEditor::OnMButtonDown(UINT, CPoint point) {
  // A second middle click ends panning. It starts only where there is a scroll bar to move.
  if (m_panning) {
    SetPanning(FALSE);
  } else if (HasScrollInfo(SB_HORZ) || HasScrollInfo(SB_VERT)) {
    m_panOrigin = point;
    SetPanning(TRUE);
  }
  // Not passed on to default processing, as the other mouse messages.
  Repaint();
}

// Keeps flag and timer in step. The kill depends on the old flag, so it has to come before the
// assignment.
void CDiagramEditor::SetPanning(BOOL panning) {
  if (m_panning && !panning && m_hWnd) KillTimer(m_panningTimer);
  m_panning = panning;
  if (panning && m_hWnd) m_panningTimer = SetTimer(m_panningTimer, 10, nullptr);
}

CPoint CDiagramEditor::MessageCursorPos() const {
  CPoint point;
  ::GetCursorPos(&point);
  if (m_hWnd) ScreenToClient(&point);
  return point;
}

void CDiagramEditor::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != m_panningTimer) return;
  // The timer works as a one-shot: it is stopped here and set again after the repaint, so the next
  // 10 ms begin only when the paint is done.
  KillTimer(m_panningTimer);
  // A tick that was already queued when panning stopped must not start it again.
  if (!m_panning) return;
  const CPoint point = MessageCursorPos();
  // The speed grows with the distance from the origin: 40 pixels away moves 2 pixels a tick. Below
  // 16 pixels the integer division gives 0 in both directions, which leaves a still zone around
  // the mark.
  const int dx = (point.x - m_panOrigin.x) / 16;
  const int dy = (point.y - m_panOrigin.y) / 16;
  SetHScroll(ScrollPosition(SB_HORZ) + dx);
  SetVScroll(ScrollPosition(SB_VERT) + dy);
  Repaint();
  m_panningTimer = SetTimer(m_panningTimer, 10, nullptr);
}

void CDiagramEditor::OnKillFocus(CWnd* pNewWnd) {
  // Otherwise the view would go on following the cursor after the user has turned to another
  // window.
  SetPanning(FALSE);
  CWnd::OnKillFocus(pNewWnd);
}

// ---------------------------------------------------------------------------
// Editing commands

void CDiagramEditor::SelectAll() {
  if (m_objs == nullptr) return;
  m_objs->SelectAll();
  Repaint();
}

// Does not repaint, so that callers can use it as one step of a larger change.
void CDiagramEditor::UnselectAll() {
  if (m_objs) m_objs->UnselectAll();
}

void CDiagramEditor::DeleteAllSelected() {
  if (m_objs == nullptr) return;
  // Has to precede the removal, as Snapshot clones the entities present at the time of the call.
  m_objs->Snapshot();
  m_objs->RemoveAllSelected();
  Repaint();
}

void CDiagramEditor::DeleteAll() {
  if (m_objs == nullptr) return;
  m_objs->Snapshot();
  m_objs->RemoveAll();
  Repaint();
}

void CDiagramEditor::LeftAlignSelected() {
  // Covers a missing container too, for which the count is 0, so m_objs can be used below.
  if (GetSelectCount() < 2) return;
  m_objs->Snapshot();
  const CEntity* ref = GetSelectedObject();
  // Read before the loop, because the reference entity is itself selected and gets a new rectangle
  // as well.
  const double left = ref->GetLeft();
  for (int i = 0; i < GetObjectCount(); ++i) {
    CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) continue;
    // With the reference at 100, an entity from 30 to 80 keeps its width of 50 and goes to 100 to
    // 150.
    const double width = obj->GetRight() - obj->GetLeft();
    obj->SetRect(left, obj->GetTop(), left + width, obj->GetBottom());
  }
  SetModified(TRUE);
  Repaint();
}

void CDiagramEditor::RightAlignSelected() {
  if (GetSelectCount() < 2) return;
  m_objs->Snapshot();
  const CEntity* ref = GetSelectedObject();
  const double right = ref->GetRight();
  for (int i = 0; i < GetObjectCount(); ++i) {
    CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) continue;
    // With the reference's right edge at 200, an entity from 30 to 80 goes to 150 to 200.
    const double width = obj->GetRight() - obj->GetLeft();
    obj->SetRect(right - width, obj->GetTop(), right, obj->GetBottom());
  }
  SetModified(TRUE);
  Repaint();
}

void CDiagramEditor::TopAlignSelected() {
  if (GetSelectCount() < 2) return;
  m_objs->Snapshot();
  const CEntity* ref = GetSelectedObject();
  const double top = ref->GetTop();
  for (int i = 0; i < GetObjectCount(); ++i) {
    CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) continue;
    // Taken from the old rectangle, so that the entity is moved and not stretched to the new top.
    const double height = obj->GetBottom() - obj->GetTop();
    obj->SetRect(obj->GetLeft(), top, obj->GetRight(), top + height);
  }
  SetModified(TRUE);
  Repaint();
}

void CDiagramEditor::BottomAlignSelected() {
  if (GetSelectCount() < 2) return;
  m_objs->Snapshot();
  const CEntity* ref = GetSelectedObject();
  const double bottom = ref->GetBottom();
  for (int i = 0; i < GetObjectCount(); ++i) {
    CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) continue;
    // With the reference's bottom at 300, an entity from 20 to 60 goes to 260 to 300.
    const double height = obj->GetBottom() - obj->GetTop();
    obj->SetRect(obj->GetLeft(), bottom - height, obj->GetRight(), bottom);
  }
  SetModified(TRUE);
  Repaint();
}

void CDiagramEditor::MakeSameSizeSelected() {
  if (GetSelectCount() < 2) return;
  m_objs->Snapshot();
  const CEntity* ref = GetSelectedObject();
  const double width = ref->GetRight() - ref->GetLeft();
  const double height = ref->GetBottom() - ref->GetTop();
  for (int i = 0; i < GetObjectCount(); ++i) {
    CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) continue;
    // The top left corner stays, so entities grow or shrink to the right and downwards.
    obj->SetRect(obj->GetLeft(), obj->GetTop(), obj->GetLeft() + width, obj->GetTop() + height);
  }
  SetModified(TRUE);
  Repaint();
}

void CDiagramEditor::Duplicate() {
  if (GetSelectCount() != 1) return;
  m_objs->Snapshot();
  // Fetched before the clone is added on top, because GetSelectedObject would return the clone if
  // that is selected too.
  CEntity* obj = GetSelectedObject();
  m_objs->Duplicate(obj);
  obj->Select(FALSE);
  Repaint();
}

// The four order commands take no snapshot: Undo goes back to the last snapshot of another command
// and restores the order of that time.
void CDiagramEditor::Up() {
  if (GetSelectCount() != 1) return;
  m_objs->Up(GetSelectedObject());
  Repaint();
}

void CDiagramEditor::Down() {
  if (GetSelectCount() != 1) return;
  m_objs->Down(GetSelectedObject());
  Repaint();
}

void CDiagramEditor::Front() {
  if (GetSelectCount() != 1) return;
  m_objs->Front(GetSelectedObject());
  Repaint();
}

void CDiagramEditor::Bottom() {
  if (GetSelectCount() != 1) return;
  m_objs->Bottom(GetSelectedObject());
  Repaint();
}

void CDiagramEditor::ShowProperties() {
  if (GetSelectCount() != 1) return;
  GetSelectedObject()->ShowProperties(this, TRUE);
}

void CDiagramEditor::RemoveUnselectedPropertyDialogs() {
  for (int i = 0; i < GetObjectCount(); ++i) {
    CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) obj->ShowProperties(this, FALSE);
  }
}

void CDiagramEditor::Cut() {
  if (m_objs == nullptr) return;
  m_objs->Snapshot();
  // The originals must be copied before DeleteAllSelected destroys them.
  m_objs->CopyAllSelected();
  DeleteAllSelected();
}

void CDiagramEditor::Copy() {
  if (m_objs == nullptr) return;
  m_objs->Snapshot();
  m_objs->CopyAllSelected();
}

void CDiagramEditor::Paste() {
  if (m_objs == nullptr) return;
  EnableRedraw(FALSE);
  m_objs->Snapshot();
  // Clears the old selection so that it does not mix with the pasted entities.
  UnselectAll();
  m_objs->Paste();
  EnableRedraw(TRUE);
  Repaint();
}

void CDiagramEditor::Undo() {
  if (m_objs == nullptr) return;
  m_objs->Undo();
  Repaint();
}

void CDiagramEditor::Group() {
  if (m_objs == nullptr) return;
  EnableRedraw(FALSE);
  m_objs->Snapshot();
  m_objs->Group();
  EnableRedraw(TRUE);
  Repaint();
}

void CDiagramEditor::Ungroup() {
  if (m_objs == nullptr) return;
  EnableRedraw(FALSE);
  m_objs->Snapshot();
  m_objs->Ungroup();
  EnableRedraw(TRUE);
  Repaint();
}

void CDiagramEditor::UpdateCut(CCmdUI* pCmdUI) const { pCmdUI->Enable(IsAnyObjectSelected()); }
void CDiagramEditor::UpdateCopy(CCmdUI* pCmdUI) const { UpdateCut(pCmdUI); }

void CDiagramEditor::UpdatePaste(CCmdUI* pCmdUI) const {
  if (m_objs) pCmdUI->Enable(m_objs->ObjectsInPaste() > 0);
}

void CDiagramEditor::UpdateUndo(CCmdUI* pCmdUI) const {
  if (m_objs) pCmdUI->Enable(m_objs->IsUndoPossible() != 0);
}

void CDiagramEditor::UpdateGroup(CCmdUI* pCmdUI) const {
  // A group makes sense from two entities on; ungrouping uses the same condition.
  if (m_objs) pCmdUI->Enable(GetSelectCount() > 1);
}

void CDiagramEditor::UpdateUngroup(CCmdUI* pCmdUI) const { UpdateGroup(pCmdUI); }

void CDiagramEditor::OnEditCut() { Cut(); }
void CDiagramEditor::OnEditCopy() { Copy(); }
void CDiagramEditor::OnEditPaste() { Paste(); }
void CDiagramEditor::OnEditGroup() { Group(); }
void CDiagramEditor::OnEditUngroup() { Ungroup(); }

void CDiagramEditor::OnObjectCommand(UINT nID) {
  if (m_objs == nullptr) return;
  // One snapshot before the whole walk, so that a single Undo takes back what the command did to
  // all selected entities.
  m_objs->Snapshot();
  m_objs->SendMessageToObjects(static_cast<int>(nID), TRUE, nullptr, this);
  Repaint();
}

// Creates a default menu on first use, which the editor then owns. The point is in screen
// coordinates, as TrackPopupMenu takes it.
void CDiagramEditor::ShowPopup(CPoint point) {
  if (m_popupMenu == nullptr) m_popupMenu = new CDiagramMenu;
  CMenu* menu = m_popupMenu->GetPopupMenu(this);
  if (menu->m_hMenu) menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---------------------------------------------------------------------------
// Saving, loading and export

void CDiagramEditor::Save(CStringArray& stra) {
  if (m_objs == nullptr) return;
  // The paper line goes first, then one line per entity in drawing order, so that adding them in
  // the order read rebuilds the same stacking.
  stra.Add(m_objs->GetString());
  SaveObjects(stra);
  // Cleared as soon as the lines are handed over; storing them is up to the caller.
  m_objs->SetModified(FALSE);
}

void CDiagramEditor::SaveObjects(CStringArray& stra) {
  for (int i = 0; i < GetObjectCount(); ++i) stra.Add(GetObjectW(i)->GetString());
}

// Accepts the paper line alone; another line gives FALSE and changes nothing.
BOOL CDiagramEditor::FromString(const CString& str) { return m_objs ? m_objs->FromString(str) : FALSE; }

// Writes an enhanced metafile, whatever extension the path has, and drops the result. Call
// WriteMetafile to learn of a failure.
void CDiagramEditor::ExploreToJpgFile(CString path) { WriteMetafile(path); }

// Reports a failure twice, as FALSE and through the thread's last error, which is set to
// ERROR_SUCCESS when the file was written.
BOOL CDiagramEditor::WriteMetafile(const CString& path) {
  if (path.IsEmpty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The window's device context is the reference; without a window, the screen's.
  CDC refDC;
  HDC hdcRef = m_hWnd ? ::GetDC(m_hWnd) : port::CreateDisplayDC();
  refDC.Attach(hdcRef);
  CMetaFileDC meta;
  const BOOL created = meta.CreateEnhanced(&refDC, path, nullptr, _T("BMP"));
  DWORD error = created ? ERROR_SUCCESS : GetLastError();
  if (created) {
    EnableRedraw(FALSE);
    // Exports at zoom 1 whatever the view shows. Print clears the selection, which stays cleared
    // afterwards.
    Print(&meta, CRect(0, 0, 0, 0), 1.0);
    EnableRedraw(TRUE);
    // Closing completes the file on disk; deleting the handle afterwards frees the metafile handle
    // and leaves the file in place.
    HENHMETAFILE hemf = meta.CloseEnhanced();
    if (hemf)
      DeleteEnhMetaFile(hemf);
    else
      error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
  }
  // Without Detach the destructor of refDC would delete the context as well. It has to be given
  // back the way it was obtained: ReleaseDC after GetDC, DeleteDC for a created one.
  refDC.Detach();
  if (m_hWnd)
    ::ReleaseDC(m_hWnd, hdcRef);
  else
    DeleteDC(hdcRef);
  // The window paints once its device context is given back: a paint while
  // the reference context still draws on it would find the window busy.
  if (created) Repaint();
  // Set last, because releasing the context and repainting can overwrite the last error.
  SetLastError(error);
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}

DIAGRAM_NAMESPACE_END
