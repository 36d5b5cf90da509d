// CDC over the Win32 DC calls of qtdc.cpp: the object and its handles, state,
// mapping modes, clipping, shapes, text and bit transfers, as MFC wraps them.
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>

#include "mfclayer.h"
#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"

// Wraps a device context handle, m_hDC, whose state record GetDc looks up whenever a method needs
// it. Many methods only forward to the Win32-style call of the same name; the others read or
// change the record's st themselves. When Recorder(d) yields a metafile writer, the shape methods
// here write a record and return without painting; otherwise they draw with the QPainter from
// Begin, and a null painter still counts as success. Arguments are logical units, turned into
// device pixels by LogicalToDevice, while the clip in st.clip is kept in device pixels and, when
// unset, stands for the whole DeviceArea.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

using namespace port::gdi;


// Deletes the DC it still holds, so a handle that must outlive the object has to be taken out with
// Detach first. An external DC is not deleted; only its painter is detached.
CDC::~CDC() {
  if (m_hDC) {
    Dc* d = GetDc(m_hDC);
    // Another CDC may be the registered wrapper of the same DC, so the link is cleared only when
    // it points here; left in place, it would name a destroyed object.
    if (d && d->wrapper == this) d->wrapper = nullptr;
    if (d && d->external) {
      port::qt::DetachPainter(*this);
    } else {
      ::DeleteDC(m_hDC);
    }
  }
}

// Repeated calls for one handle return the same object, because the first call stores its wrapper
// in the DC record. An unknown handle gives null.
CDC* CDC::FromHandle(HDC hDC) {
  Dc* d = GetDc(hDC);
  if (!d) return nullptr;
  if (!d->wrapper) {
    // A wrapper made here names the DC without owning it; it goes with the DC.
    d->wrapper = new CDC;
    d->wrapper->m_hDC = hDC;
    d->wrapper->m_hAttribDC = hDC;
  }
  return d->wrapper;
}

// Takes over the handle for both output and attributes. The object is not entered as the DC's
// wrapper, so FromHandle on the same handle can return a different CDC. A null handle is refused
// and leaves the members as they were.
BOOL CDC::Attach(HDC hDC) {
  if (!hDC) return FALSE;
  m_hDC = hDC;
  m_hAttribDC = hDC;
  Dc* d = GetDc(hDC);
  // Printing is derived from the DC's type, so a display or memory DC attached later to the same
  // object sets the flag back to false.
  m_bPrinting = d && d->type == Dc::Type::Printer;
  return TRUE;
}

// Gives the handle up without deleting it; afterwards the destructor finds m_hDC null and does
// nothing.
HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
  return h;
}

CWnd* CDC::GetWindow() const { return nullptr; }

// Only the driver name decides: "DISPLAY" in any letter case gives a display DC, and everything
// else, a null name included, gives the DC of the default printer.
BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  (void)lpszOutput;
  (void)lpInitData;
  CString driver = lpszDriverName ? lpszDriverName : L"";
  if (driver.CompareNoCase(L"DISPLAY") == 0) return Attach(port::CreateDisplayDC());
  CPrintDialog dlg(FALSE);
  // GetDefaults fetches the default printer without showing the dialog; if it fails, nothing has
  // been attached yet.
  if (!dlg.GetDefaults()) return FALSE;
  (void)lpszDeviceName;
  return Attach(dlg.GetPrinterDC());
}

// An information context is a full DC here, so it can also be drawn on.
BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  return CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData);
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  HDC h = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
  return h ? Attach(h) : FALSE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  Dc* d = GetDc(m_hDC);
  if (d && d->wrapper == this) d->wrapper = nullptr;
  // Detach runs before the deletion, so m_hDC is already null when the DC goes and the destructor
  // cannot delete it a second time.
  return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

// Returns the pen that was selected before, which the caller selects again when done. The cast
// holds because selecting an object hands back the previous one of the same kind. A null argument
// selects nothing and returns null; the brush, font and bitmap overloads follow the same rules.
CPen* CDC::SelectObject(CPen* pPen) {
  return pPen ? static_cast<CPen*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pPen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return pBrush ? static_cast<CBrush*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pBrush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* pFont) {
  return pFont ? static_cast<CFont*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pFont->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return pBitmap ? static_cast<CBitmap*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pBitmap->m_hObject)))
                 : nullptr;
}
// For a region the call returns the kind of the resulting clip, not a previous object, so the
// pointer-sized result is narrowed to an integer and must never be treated as a handle.
int CDC::SelectObject(CRgn* pRgn) {
  if (!pRgn) return ERROR;
  return static_cast<int>(reinterpret_cast<intptr_t>(::SelectObject(m_hDC, pRgn->m_hObject)));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return pObject ? CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject)) : nullptr;
}
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  return pPalette ? CPalette::FromHandle(::SelectPalette(m_hDC, *pPalette, bForceBackground)) : nullptr;
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

// The current objects are read from the DC record, so the getters see a selection no matter which
// CDC or handle made it.
CPen* CDC::GetCurrentPen() const {
  Dc* d = GetDc(m_hDC);
  return d ? CPen::FromHandle(d->st.pen) : nullptr;
}
CBrush* CDC::GetCurrentBrush() const {
  Dc* d = GetDc(m_hDC);
  return d ? CBrush::FromHandle(d->st.brush) : nullptr;
}
CFont* CDC::GetCurrentFont() const {
  Dc* d = GetDc(m_hDC);
  return d ? CFont::FromHandle(d->st.font) : nullptr;
}
CBitmap* CDC::GetCurrentBitmap() const {
  Dc* d = GetDc(m_hDC);
  return d ? CBitmap::FromHandle(d->st.bitmap) : nullptr;
}
CPalette* CDC::GetCurrentPalette() const {
  Dc* d = GetDc(m_hDC);
  return d ? CPalette::FromHandle(d->st.palette) : nullptr;
}

// CLR_INVALID marks a missing DC because 0 is a valid colour, black; the mode getters below return
// 0 instead.
COLORREF CDC::GetBkColor() const {
  Dc* d = GetDc(m_hDC);
  return d ? d->st.bkColor : CLR_INVALID;
}
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
int CDC::GetBkMode() const {
  Dc* d = GetDc(m_hDC);
  return d ? d->st.bkMode : 0;
}
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
COLORREF CDC::GetTextColor() const {
  Dc* d = GetDc(m_hDC);
  return d ? d->st.textColor : CLR_INVALID;
}
COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
int CDC::GetROP2() const {
  Dc* d = GetDc(m_hDC);
  return d ? d->st.rop2 : 0;
}
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
UINT CDC::GetTextAlign() const {
  Dc* d = GetDc(m_hDC);
  return d ? d->st.textAlign : 0;
}
// No Win32 call is made here, so the method must change the state and write the metafile record
// itself; without the record, a replay would place later text by the old alignment.
UINT CDC::SetTextAlign(UINT nFlags) {
  Dc* d = GetDc(m_hDC);
  if (!d) return GDI_ERROR;
  UINT old = d->st.textAlign;
  d->st.textAlign = nFlags;
  if (EmfWriter* w = Recorder(d)) w->SetTextAlign(nFlags);
  return old;
}

int CDC::GetMapMode() const {
  Dc* d = GetDc(m_hDC);
  return d ? d->st.mapMode : 0;
}
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }

CPoint CDC::GetViewportOrg() const {
  Dc* d = GetDc(m_hDC);
  return d ? CPoint(d->st.viewportOrg) : CPoint();
}
CPoint CDC::SetViewportOrg(int x, int y) {
  Dc* d = GetDc(m_hDC);
  if (!d) return CPoint();
  CPoint old(d->st.viewportOrg);
  d->st.viewportOrg = POINT{x, y};
  if (EmfWriter* w = Recorder(d)) w->SetViewportOrg(POINT{x, y});
  return old;
}
CPoint CDC::SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
// Offsets are turned into an absolute origin, so a metafile receives a plain origin record: from
// (10, 20), an offset of (5, -5) sets (15, 15).
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  CPoint o = GetViewportOrg();
  return SetViewportOrg(o.x + nWidth, o.y + nHeight);
}
CSize CDC::GetViewportExt() const {
  Dc* d = GetDc(m_hDC);
  return d ? CSize(d->st.viewportExt) : CSize();
}
namespace {
// MM_ISOTROPIC keeps one unit equally long in both directions: the viewport
// extent shrinks in the direction that would stretch more.
void FixIsotropic(Dc* d) {
  // A window extent of zero would be divided by below, so it leaves the extents alone.
  if (d->st.mapMode != MM_ISOTROPIC || !d->st.windowExt.cx || !d->st.windowExt.cy) return;
  const double sx = std::abs(static_cast<double>(d->st.viewportExt.cx) / d->st.windowExt.cx);
  const double sy = std::abs(static_cast<double>(d->st.viewportExt.cy) / d->st.windowExt.cy);
  // With a window of 100 x 100 and a viewport of 400 x 200, sx is 4 and sy is 2, so the viewport
  // width becomes 2 * 100 = 200 and both scales are 2. A width of -400 becomes -200, which keeps
  // the axis mirrored.
  if (sx > sy) {
    const double v = sy * d->st.windowExt.cx;
    d->st.viewportExt.cx = static_cast<LONG>(std::lround(d->st.viewportExt.cx < 0 ? -v : v));
  } else if (sy > sx) {
    const double v = sx * d->st.windowExt.cy;
    d->st.viewportExt.cy = static_cast<LONG>(std::lround(d->st.viewportExt.cy < 0 ? -v : v));
  }
}
}  // namespace
CSize CDC::SetViewportExt(int cx, int cy) {
  Dc* d = GetDc(m_hDC);
  if (!d) return CSize();
  CSize old(d->st.viewportExt);
  // The fixed mapping modes have their own scale, so the request is ignored there and the
  // unchanged extent is returned. Select the mapping mode before setting extents.
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return old;
  // A zero extent would collapse the axis and leave no inverse mapping; the state stays as it was
  // and an empty size reports the refusal.
  if (cx == 0 || cy == 0) return CSize();
  d->st.viewportExt = SIZE{cx, cy};
  FixIsotropic(d);
  // The record carries the extent as requested, not the one FixIsotropic may have shrunk, since a
  // metafile player applies the isotropic rule itself.
  if (EmfWriter* w = Recorder(d)) w->SetViewportExt(SIZE{cx, cy});
  return old;
}
CSize CDC::SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  CSize e = GetViewportExt();
  if (!xDenom || !yDenom) return e;
  // Multiplying before dividing keeps the fraction until the end: 100 scaled by 2/3 gives 200 / 3
  // = 66, whereas 2 / 3 on its own would be 0 in integers.
  return SetViewportExt(e.cx * xNum / xDenom, e.cy * yNum / yDenom);
}
CPoint CDC::GetWindowOrg() const {
  Dc* d = GetDc(m_hDC);
  return d ? CPoint(d->st.windowOrg) : CPoint();
}
CPoint CDC::SetWindowOrg(int x, int y) {
  Dc* d = GetDc(m_hDC);
  if (!d) return CPoint();
  CPoint old(d->st.windowOrg);
  d->st.windowOrg = POINT{x, y};
  if (EmfWriter* w = Recorder(d)) w->SetWindowOrg(POINT{x, y});
  return old;
}
CPoint CDC::SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  CPoint o = GetWindowOrg();
  return SetWindowOrg(o.x + nWidth, o.y + nHeight);
}
CSize CDC::GetWindowExt() const {
  Dc* d = GetDc(m_hDC);
  return d ? CSize(d->st.windowExt) : CSize();
}
CSize CDC::SetWindowExt(int cx, int cy) {
  Dc* d = GetDc(m_hDC);
  if (!d) return CSize();
  CSize old(d->st.windowExt);
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return CSize();
  d->st.windowExt = SIZE{cx, cy};
  // The viewport gives way here, never the window, and it shrinks from its present value. After
  // 400 x 200 was reduced to 200 x 200, a window of 200 x 100 makes it 200 x 100; the 400 first
  // asked for is not restored. In MM_ISOTROPIC, set the window extent before the viewport extent.
  FixIsotropic(d);
  if (EmfWriter* w = Recorder(d)) w->SetWindowExt(SIZE{cx, cy});
  return old;
}
CSize CDC::SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
  CSize e = GetWindowExt();
  if (!xDenom || !yDenom) return e;
  return SetWindowExt(e.cx * xNum / xDenom, e.cy * yNum / yDenom);
}

// Converts in place through the inverse of the drawing transform, rounding to the nearest unit, so
// a trip to logical units and back can differ by the rounding.
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const {
  Dc* d = GetDc(m_hDC);
  if (!d || !lpPoints) return;
  QTransform inv = d->LogicalToDevice().inverted();
  for (int i = 0; i < nCount; ++i) {
    QPointF p = inv.map(QPointF(lpPoints[i].x, lpPoints[i].y));
    lpPoints[i] = POINT{static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))};
  }
}
// A RECT lies in memory as two POINTs, so its corners are mapped one by one. They are not put in
// order again: with an upward y axis, top can come out greater than bottom.
void CDC::DPtoLP(LPRECT lpRect) const { DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2); }
// A size has no position, so only the scale factors count, not the origins, and the result is
// never negative: with a scale of -2, a width of 10 becomes 5. A scale of zero gives 0 instead of
// a division by zero.
void CDC::DPtoLP(LPSIZE lpSize) const {
  Dc* d = GetDc(m_hDC);
  if (!d || !lpSize) return;
  QTransform t = d->LogicalToDevice();
  lpSize->cx = t.m11() ? static_cast<LONG>(std::lround(std::abs(lpSize->cx / t.m11()))) : 0;
  lpSize->cy = t.m22() ? static_cast<LONG>(std::lround(std::abs(lpSize->cy / t.m22()))) : 0;
}
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const {
  Dc* d = GetDc(m_hDC);
  if (!d || !lpPoints) return;
  QTransform t = d->LogicalToDevice();
  for (int i = 0; i < nCount; ++i) {
    QPointF p = t.map(QPointF(lpPoints[i].x, lpPoints[i].y));
    lpPoints[i] = POINT{static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))};
  }
}
void CDC::LPtoDP(LPRECT lpRect) const { LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::LPtoDP(LPSIZE lpSize) const {
  Dc* d = GetDc(m_hDC);
  if (!d || !lpSize) return;
  QTransform t = d->LogicalToDevice();
  lpSize->cx = static_cast<LONG>(std::lround(std::abs(lpSize->cx * t.m11())));
  lpSize->cy = static_cast<LONG>(std::lround(std::abs(lpSize->cy * t.m22())));
}

namespace {
// What the DC draws on, in its device space: a memory DC's selected bitmap
// (however large, as on Windows), otherwise the device's surface; while a
// metafile plays into the DC, in the metafile's device space.
QRegion DeviceArea(Dc* d) {
  QRect surface(QPoint(0, 0), d->deviceSize);
  if (d->type == Dc::Type::Memory) {
    auto* b = Get<Bitmap>(d->st.bitmap, Kind::Bitmap);
    // A memory DC with no bitmap has nothing to draw on, so its area is empty and nothing counts
    // as visible.
    surface = b ? QRect(QPoint(0, 0), b->image.size()) : QRect();
  }
  if (d->outer.isIdentity()) return QRegion(surface);
  bool bInvertible = false;
  const QTransform toOwn = d->outer.inverted(&bInvertible);
  // Rounding outwards keeps pixels that are only partly covered. An outer transform without an
  // inverse gives an empty area.
  return bInvertible ? QRegion(toOwn.mapRect(QRectF(surface)).toAlignedRect()) : QRegion();
}
// The device pixels covered by a logical rectangle. QRect's corner constructor includes its bottom
// right point, hence the - 1: with an identity mapping, 10, 10, 20, 20 gives the points 10 to 19,
// ten pixels each way.
QRect DeviceRectOf(Dc* d, int x1, int y1, int x2, int y2) {
  QRectF r = d->LogicalToDevice().mapRect(NormRect(x1, y1, x2, y2));
  return QRect(QPoint(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top()))),
               QPoint(static_cast<int>(std::lround(r.right())) - 1, static_cast<int>(std::lround(r.bottom())) - 1));
}
int ClipKind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

// Reports the bounding box in the logical units of the present mapping, while the return value
// tells whether the clip itself is empty, one rectangle or more complex than the box shows.
int CDC::GetClipBox(LPRECT lpRect) const {
  Dc* d = GetDc(m_hDC);
  if (!d || !lpRect) return ERROR;
  QRegion area = d->st.clip ? *d->st.clip : DeviceArea(d);
  QRect b = area.boundingRect();
  // The rectangle is built from width and height because QRect's right() and bottom() name the
  // last pixel inside; using them would lose one pixel on each of those sides.
  QRectF l = d->LogicalToDevice().inverted().mapRect(QRectF(b.left(), b.top(), b.width(), b.height()));
  *lpRect = RECT{static_cast<LONG>(std::lround(l.left())), static_cast<LONG>(std::lround(l.top())),
                 static_cast<LONG>(std::lround(l.right())), static_cast<LONG>(std::lround(l.bottom()))};
  return ClipKind(area);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  Dc* d = GetDc(m_hDC);
  if (!d) return ERROR;
  QRegion area = d->st.clip ? *d->st.clip : DeviceArea(d);
  // The result is stored in device pixels, so later changes of origin or extent do not move the
  // clip. If no clip was set, one exists from now on, cut from the whole device area.
  d->st.clip = area.intersected(DeviceRectOf(d, x1, y1, x2, y2));
  if (EmfWriter* w = Recorder(d)) w->IntersectClipRect(RECT{x1, y1, x2, y2});
  return ClipKind(*d->st.clip);
}
int CDC::IntersectClipRect(LPCRECT r) { return r ? IntersectClipRect(r->left, r->top, r->right, r->bottom) : ERROR; }
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  Dc* d = GetDc(m_hDC);
  if (!d) return ERROR;
  QRegion area = d->st.clip ? *d->st.clip : DeviceArea(d);
  d->st.clip = area.subtracted(DeviceRectOf(d, x1, y1, x2, y2));
  if (EmfWriter* w = Recorder(d)) w->ExcludeClipRect(RECT{x1, y1, x2, y2});
  return ClipKind(*d->st.clip);
}
int CDC::ExcludeClipRect(LPCRECT r) { return r ? ExcludeClipRect(r->left, r->top, r->right, r->bottom) : ERROR; }
int CDC::SelectClipRgn(CRgn* pRgn) {
  Dc* d = GetDc(m_hDC);
  if (!d) return ERROR;
  if (!pRgn) {
    // Dropping the clip, rather than storing an area, lets later calls ask DeviceArea afresh, for
    // instance after another bitmap is selected.
    d->st.clip.reset();
    if (EmfWriter* w = Recorder(d)) w->SelectClipRect(nullptr);
    return SIMPLEREGION;
  }
  return SelectObject(pRgn);
}
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  Dc* d = GetDc(m_hDC);
  if (!d) return ERROR;
  // Only RGN_COPY accepts a null region, which removes the clip; the other modes need a region to
  // combine with and return ERROR without one.
  if (nMode == RGN_COPY) return SelectClipRgn(pRgn);
  auto* r = pRgn ? Get<Region>(pRgn->m_hObject, Kind::Region) : nullptr;
  if (!r) return ERROR;
  // The work is done on a copy, so an unknown mode leaves the DC's clip untouched. The region is
  // combined as it stands, in device pixels and without LogicalToDevice. With no clip set,
  // RGN_DIFF cuts it out of the whole device area.
  QRegion area = d->st.clip ? *d->st.clip : DeviceArea(d);
  switch (nMode) {
    case RGN_AND: area = area.intersected(r->rgn); break;
    case RGN_OR: area = area.united(r->rgn); break;
    case RGN_XOR: area = area.xored(r->rgn); break;
    case RGN_DIFF: area = area.subtracted(r->rgn); break;
    default: return ERROR;
  }
  d->st.clip = area;
  return ClipKind(area);
}
BOOL CDC::PtVisible(int x, int y) const {
  Dc* d = GetDc(m_hDC);
  if (!d) return FALSE;
  QPointF p = d->LogicalToDevice().map(QPointF(x, y));
  QRegion area = d->st.clip ? *d->st.clip : DeviceArea(d);
  // Rounding down finds the pixel that holds the point: -0.5 belongs to pixel -1, outside the
  // surface, where a plain cast would make it pixel 0.
  return area.contains(QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))));
}
BOOL CDC::PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
// One shared pixel is enough for TRUE; the rectangle need not lie inside the clip.
BOOL CDC::RectVisible(LPCRECT lpRect) const {
  Dc* d = GetDc(m_hDC);
  if (!d || !lpRect) return FALSE;
  QRegion area = d->st.clip ? *d->st.clip : DeviceArea(d);
  return area.intersects(DeviceRectOf(d, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom));
}

CPoint CDC::GetCurrentPosition() const {
  Dc* d = GetDc(m_hDC);
  return d ? CPoint(d->st.current) : CPoint();
}
CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }

namespace {
enum class ArcKind { Arc, Pie, Chord };
// Shared by Arc, Pie and Chord. (x3, y3) and (x4, y4) mark the directions in which the curve
// starts and ends; they need not lie on the ellipse, because only angles are taken from them.
BOOL ArcImpl(HDC hdc, ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  const RECT rc{x1, y1, x2, y2};
  if (EmfWriter* w = Recorder(d)) {
    switch (kind) {
      case ArcKind::Arc: w->Arc(rc, POINT{x3, y3}, POINT{x4, y4}); break;
      case ArcKind::Pie: w->Pie(rc, POINT{x3, y3}, POINT{x4, y4}); break;
      case ArcKind::Chord: w->Chord(rc, POINT{x3, y3}, POINT{x4, y4}); break;
    }
    RecordBounds(d, NormRect(x1, y1, x2, y2), PenWidth(d));
    return TRUE;
  }
  QPainter* p = Begin(d);
  // Nothing to paint on is not a failure, so callers see success.
  if (!p) return TRUE;
  const QRectF r = ShapeRect(rc, Get<Pen>(d->st.pen, Kind::Pen));
  ArcAngles a = AnglesOf(r, POINT{x3, y3}, POINT{x4, y4});
  // QPainter measures arcs in sixteenths of a degree, so a quarter circle of 90 degrees is passed
  // as 1440.
  const int start = static_cast<int>(std::lround(a.start * 16));
  const int span = static_cast<int>(std::lround(a.span * 16));
  switch (kind) {
    case ArcKind::Arc: p->drawArc(r, start, span); break;
    case ArcKind::Pie: p->drawPie(r, start, span); break;
    case ArcKind::Chord: p->drawChord(r, start, span); break;
  }
  return TRUE;
}
}  // namespace

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcImpl(m_hDC, ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Arc(LPCRECT r, POINT s, POINT e) {
  return r ? Arc(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y) : FALSE;
}
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcImpl(m_hDC, ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(LPCRECT r, POINT s, POINT e) {
  return r ? Pie(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y) : FALSE;
}
BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcImpl(m_hDC, ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Chord(LPCRECT r, POINT s, POINT e) {
  return r ? Chord(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y) : FALSE;
}
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount) {
  Dc* d = GetDc(m_hDC);
  // A chain of curves needs one start point and three more points for each segment, so 4, 7 and 10
  // are accepted, while 5 or 6 are refused before anything is drawn.
  if (!d || !lpPoints || nCount < 4 || (nCount - 1) % 3) return FALSE;
  if (EmfWriter* w = Recorder(d)) {
    QRectF b = PointsBounds(lpPoints, nCount);
    // The record wants its bounds in device pixels, so they are mapped here; RecordBounds takes
    // the logical ones.
    w->PolyBezier(lpPoints, nCount, ToRect(d->LogicalToDevice().mapRect(b)));
    RecordBounds(d, b, PenWidth(d));
    return TRUE;
  }
  if (QPainter* p = Begin(d)) {
    QPainterPath path(QPointF(lpPoints[0].x, lpPoints[0].y));
    // Each segment starts where the last one ended. With 7 points, i is 1 and then 4, which reads
    // points 1 to 3 and 4 to 6.
    for (int i = 1; i + 2 < nCount; i += 3) {
      path.cubicTo(QPointF(lpPoints[i].x, lpPoints[i].y), QPointF(lpPoints[i + 1].x, lpPoints[i + 1].y),
                   QPointF(lpPoints[i + 2].x, lpPoints[i + 2].y));
    }
    // drawPath would fill the area under the curve with the painter's brush; a Bezier line has an
    // outline only.
    p->setBrush(Qt::NoBrush);
    p->drawPath(path);
  }
  return TRUE;
}
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
// The points of all polygons lie end to end: with counts 3 and 4, the second polygon starts at
// point 3. Drawing stops at the first polygon that fails, and those before it stay drawn.
BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
  if (!lpPoints || !lpPolyCounts) return FALSE;
  const POINT* p = lpPoints;
  for (int i = 0; i < nCount; ++i) {
    if (!Polygon(p, lpPolyCounts[i])) return FALSE;
    p += lpPolyCounts[i];
  }
  return TRUE;
}
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT r) { return r ? Rectangle(r->left, r->top, r->right, r->bottom) : FALSE; }
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Dc* d = GetDc(m_hDC);
  if (!d) return FALSE;
  if (EmfWriter* w = Recorder(d)) {
    w->RoundRect(RECT{x1, y1, x2, y2}, SIZE{x3, y3});
    RecordBounds(d, NormRect(x1, y1, x2, y2), PenWidth(d));
    return TRUE;
  }
  if (QPainter* p = Begin(d)) {
    // x3 and y3 are the full width and height of the corner ellipse, whereas Qt takes radii: a
    // corner of 10 x 6 is passed as 5 and 3.
    p->drawRoundedRect(ShapeRect(RECT{x1, y1, x2, y2}, Get<Pen>(d->st.pen, Kind::Pen)), x3 / 2.0, y3 / 2.0);
  }
  return TRUE;
}
BOOL CDC::RoundRect(LPCRECT r, POINT pt) { return r ? RoundRect(r->left, r->top, r->right, r->bottom, pt.x, pt.y) : FALSE; }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT r) { return r ? Ellipse(r->left, r->top, r->right, r->bottom) : FALSE; }

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) {
  Dc* d = GetDc(m_hDC);
  if (!d) return CLR_INVALID;
  if (EmfWriter* w = Recorder(d)) {
    w->SetPixel(POINT{x, y}, crColor);
    RecordBounds(d, QRectF(x, y, 1, 1));
    return crColor;
  }
  if (QPainter* p = Begin(d)) {
    // The pixel is replaced, not blended or combined with what was there.
    SetComposition(p, QPainter::CompositionMode_Source);
    p->fillRect(QRectF(x, y, 1, 1), Color(crColor));
  }
  // Clearing the top byte keeps a painted pixel's result distinct from CLR_INVALID, which
  // SetPixelV takes as failure.
  return crColor & 0xFFFFFF;
}
COLORREF CDC::SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) { return SetPixel(x, y, crColor) != CLR_INVALID; }
COLORREF CDC::GetPixel(int x, int y) const {
  Dc* d = GetDc(m_hDC);
  QImage img = SourceImage(d);
  if (img.isNull()) return CLR_INVALID;
  QPointF p = d->LogicalToDevice().map(QPointF(x, y));
  const int px = static_cast<int>(std::floor(p.x())), py = static_cast<int>(std::floor(p.y()));
  // A point outside the image has no colour to read, so it is reported as CLR_INVALID instead of
  // being passed to QImage::pixel.
  if (!img.valid(px, py)) return CLR_INVALID;
  const QRgb c = img.pixel(px, py);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}
COLORREF CDC::GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
  if (pBrush) ::FillRect(m_hDC, lpRect, *pBrush);
}
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  // As MFC does: the background colour becomes clr and an opaque empty text
  // fills the rectangle.
  if (!lpRect) return;
  ::SetBkColor(m_hDC, clr);
  RECT r = *lpRect;
  // Negative widths and heights are allowed, and Draw3dRect relies on it: an x of 10 with a width
  // of -1 becomes the column from 9 to 10.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  ExtTextOut(0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
  if (pBrush) ::FrameRect(m_hDC, lpRect, *pBrush);
}
void CDC::InvertRect(LPCRECT lpRect) {
  // Inverting needs neither brush nor source, and a second call on the same rectangle restores the
  // pixels.
  if (lpRect) PatBlt(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, DSTINVERT);
}
void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (lpRect) {
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
  }
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The top and left lines stop one unit short, leaving the shared corners to the bottom and right
  // colour. For a 10 x 10 box at the origin they cover 0 to 8, and the last two calls cover column
  // 9 and row 9. FillSolidRect leaves the DC's background colour at clrBottomRight.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
  if (!lpRect) return FALSE;
  const COLORREF light = ::GetSysColor(COLOR_3DLIGHT), hilight = ::GetSysColor(COLOR_3DHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW), dark = ::GetSysColor(COLOR_3DDKSHADOW);
  CRect r(lpRect);
  // Draws one frame a unit wide and then shrinks r, so the next call lands inside it. Bottom and
  // right come last and take the corners they share with the left and top sides. Like all use of
  // FillSolidRect, this changes the DC's background colour.
  auto ring = [&](COLORREF tl, COLORREF br) {
    if (nFlags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
    if (nFlags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
    if (nFlags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
    if (nFlags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
    r.DeflateRect(1, 1);
  };
  // The outer ring has to come first, since the inner one uses the shrunken r. Raised wins if both
  // styles of a ring are set.
  if (nEdge & BDR_RAISEDOUTER) ring(light, dark);
  else if (nEdge & BDR_SUNKENOUTER) ring(shadow, hilight);
  if (nEdge & BDR_RAISEDINNER) ring(hilight, shadow);
  else if (nEdge & BDR_SUNKENINNER) ring(dark, light);
  // The caller gets the space left inside: with both rings drawn, 10, 10, 50, 30 becomes 12, 12,
  // 48, 28.
  if (nFlags & BF_ADJUST) *lpRect = r;
  return TRUE;
}
BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  auto* r = pRgn ? Get<Region>(pRgn->m_hObject, Kind::Region) : nullptr;
  if (!r || !pBrush) return FALSE;
  // A region is a set of rectangles that do not overlap, so each part is filled once. Its numbers
  // are used as logical coordinates here, unlike in SelectClipRgn, which combines regions in
  // device pixels.
  for (const QRect& q : r->rgn) {
    RECT rc{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    ::FillRect(m_hDC, &rc, *pBrush);
  }
  return TRUE;
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
  auto* r = pRgn ? Get<Region>(pRgn->m_hObject, Kind::Region) : nullptr;
  if (!r || !pBrush) return FALSE;
  // What stays inside the region when shifted both ways is its interior. For a square from 0 to 10
  // and a width of 2, the shifted copies span 2 to 12 and -2 to 8, leaving 2 to 8, so the frame is
  // 2 wide on each side. Widths of zero leave no frame.
  QRegion inner = r->rgn.intersected(r->rgn.translated(nWidth, nHeight))
                      .intersected(r->rgn.translated(-nWidth, -nHeight));
  for (const QRect& q : r->rgn.subtracted(inner)) {
    RECT rc{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    ::FillRect(m_hDC, &rc, *pBrush);
  }
  return TRUE;
}
// Fills with the brush currently selected into the DC.
BOOL CDC::PaintRgn(CRgn* pRgn) {
  Dc* d = GetDc(m_hDC);
  return d ? FillRgn(pRgn, CBrush::FromHandle(d->st.brush)) : FALSE;
}
BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode) {
  return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
BOOL CDC::DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  // A null source is passed on as a null handle, which suits raster operations that use no source.
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                      nSrcHeight, dwRop);
}
BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
  Dc* d = GetDc(m_hDC);
  Dc* s = pSrcDC ? GetDc(pSrcDC->m_hDC) : nullptr;
  QImage src = SourceImage(s);
  // s is used only after this test, which therefore has to stay ahead of the mapping below.
  if (!d || src.isNull()) return FALSE;
  QRectF sd = s->LogicalToDevice().mapRect(NormRect(xSrc, ySrc, xSrc + nSrcWidth, ySrc + nSrcHeight));
  // The copy keeps the source bitmap unchanged while pixels are cleared, and the ARGB format gives
  // each pixel the alpha that transparency needs.
  QImage part = src.copy(sd.toAlignedRect()).convertToFormat(QImage::Format_ARGB32);
  // COLORREF holds red in its lowest byte and QRgb holds blue there, so the key is rebuilt from
  // its parts: pure red 0x0000FF becomes 0xFFFF0000. The comparison below leaves out alpha.
  const QRgb key = qRgb(GetRValue(clrTransparent), GetGValue(clrTransparent), GetBValue(clrTransparent));
  for (int y = 0; y < part.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
    for (int x = 0; x < part.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
    }
  }
  const QRectF dr = NormRect(xDest, yDest, xDest + nDestWidth, yDest + nDestHeight);
  if (Recorder(d)) return StretchBlt(xDest, yDest, nDestWidth, nDestHeight, pSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight, SRCCOPY);
  if (QPainter* p = Begin(d)) {
    // Source-over lets the destination show through the cleared pixels. The key was compared
    // before any scaling, so it is matched against the source's own colours.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(dr, part);
  }
  return TRUE;
}
