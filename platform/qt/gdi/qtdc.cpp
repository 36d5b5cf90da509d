// Device contexts over QPainter: state, mapping, clipping, shapes and bit
// transfers. A metafile DC records the same calls into an EMF file instead.
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPrinter>
#include <QScreen>

#include <cmath>
#include <cstring>

#include "mfclayer.h"
#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

namespace port::gdi {

namespace {

QSize ScreenSize() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* s = app->primaryScreen()) return s->geometry().size();
  }
  return QSize(1920, 1080);
}

int StockIndexOf(HGDIOBJ h) {
  for (int i = 0; i <= DC_PEN; ++i) {
    if (Stock(i) && Stock(i) == h) return i;
  }
  return -1;
}

QRectF NormRect(double l, double t, double r, double b) {
  return QRectF(QPointF(std::min(l, r), std::min(t, b)), QPointF(std::max(l, r), std::max(t, b)));
}

// The outline rectangle of a GDI shape: right and bottom edges are exclusive.
QRectF ShapeRect(const RECT& rc, const Pen* pen) {
  QRectF r = NormRect(rc.left, rc.top, rc.right, rc.bottom);
  r.setWidth(std::max(0.0, r.width() - 1));
  r.setHeight(std::max(0.0, r.height() - 1));
  if (pen && (pen->lp.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME && pen->lp.lopnWidth.x > 1) {
    const double h = pen->lp.lopnWidth.x / 2.0;
    r.adjust(h - 0.5, h - 0.5, -(h - 0.5), -(h - 0.5));
  }
  return r;
}

QPainter::CompositionMode Rop2Mode(int rop2) {
  switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

bool RasterEngine(QPainter* p) { return p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster; }

// Raster operations and Porter-Duff modes exist only on bitmaps; a printer or
// PDF page draws plainly.
void SetComposition(QPainter* p, QPainter::CompositionMode mode) {
  p->setCompositionMode(RasterEngine(p) ? mode : QPainter::CompositionMode_SourceOver);
}

}  // namespace

namespace {
std::optional<std::pair<QSize, QSize>> g_display;  // pixels, millimetres
}

Dc* NewDc(Dc::Type type) {
  auto* d = new Dc;
  d->type = type;
  d->st.pen = static_cast<HPEN>(Stock(BLACK_PEN));
  d->st.brush = static_cast<HBRUSH>(Stock(WHITE_BRUSH));
  d->st.font = static_cast<HFONT>(Stock(SYSTEM_FONT));
  d->st.palette = static_cast<HPALETTE>(Stock(DEFAULT_PALETTE));
  d->deviceSize = ScreenSize();
  if (g_display) {
    d->deviceSize = g_display->first;
    d->sizeMm = g_display->second;
    d->dpiX = static_cast<int>(std::lround(d->deviceSize.width() * 25.4 / std::max(1, d->sizeMm.width())));
    d->dpiY = static_cast<int>(std::lround(d->deviceSize.height() * 25.4 / std::max(1, d->sizeMm.height())));
  }
  return d;
}

Dc* GetDc(HDC hdc) { return Get<Dc>(hdc, Kind::Dc); }

Dc::Dc() : Object(Kind::Dc) {}

Dc::~Dc() {
  EndPainter();
  if (auto* b = Get<Bitmap>(st.bitmap, Kind::Bitmap)) {
    if (b->selectedIn == this) b->selectedIn = nullptr;
  }
  for (auto& s : saved) {
    if (auto* b = Get<Bitmap>(s.bitmap, Kind::Bitmap)) {
      if (b->selectedIn == this) b->selectedIn = nullptr;
    }
  }
  if (emf) emf->Abandon();
  if (wrapper) {
    wrapper->m_hDC = nullptr;
    wrapper->m_hAttribDC = nullptr;
    delete wrapper;
    wrapper = nullptr;
  }
}

QPainter* Dc::Painter() {
  if (external) return external;
  if (type == Type::Memory) {
    auto* b = Get<Bitmap>(st.bitmap, Kind::Bitmap);
    if (!b || b->image.isNull()) return nullptr;
    if (!own) {
      own = std::make_unique<QPainter>();
      if (!own->begin(&b->image)) {
        own.reset();
        return nullptr;
      }
    }
    return own.get();
  }
  if (type == Type::Printer) {
    if (!own || !own->isActive() || !pageStarted) return nullptr;
    pagePainted = true;
    return own.get();
  }
  return nullptr;
}

void Dc::EndPainter() {
  if (type == Type::Memory && own) {
    if (own->isActive()) own->end();
    own.reset();
  }
}

QTransform Dc::LogicalToDevice() const {
  double sx = 1, sy = 1;
  switch (st.mapMode) {
    case MM_LOMETRIC: sx = dpiX / 254.0; sy = -dpiY / 254.0; break;
    case MM_HIMETRIC: sx = dpiX / 2540.0; sy = -dpiY / 2540.0; break;
    case MM_LOENGLISH: sx = dpiX / 100.0; sy = -dpiY / 100.0; break;
    case MM_HIENGLISH: sx = dpiX / 1000.0; sy = -dpiY / 1000.0; break;
    case MM_TWIPS: sx = dpiX / 1440.0; sy = -dpiY / 1440.0; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      sx = st.windowExt.cx ? static_cast<double>(st.viewportExt.cx) / st.windowExt.cx : 1;
      sy = st.windowExt.cy ? static_cast<double>(st.viewportExt.cy) / st.windowExt.cy : 1;
      break;
    default: break;
  }
  return QTransform(sx, 0, 0, sy, st.viewportOrg.x - st.windowOrg.x * sx, st.viewportOrg.y - st.windowOrg.y * sy);
}

QTransform Dc::FullTransform() const {
  return LogicalToDevice() * outer * (external ? externalBase : QTransform());
}

void Dc::ApplyState(QPainter* p, bool forText) {
  const QTransform base = external ? externalBase : QTransform();
  p->setTransform(base);
  if (external && externalClip) {
    p->setClipRegion(*externalClip);
  } else {
    p->setClipping(false);
  }
  if (st.clip) {
    p->setTransform(outer * base);
    p->setClipRegion(*st.clip, (external && externalClip) ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  p->setTransform(FullTransform());
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setRenderHint(QPainter::TextAntialiasing, true);
  p->setRenderHint(QPainter::SmoothPixmapTransform, st.stretchMode == HALFTONE);
  p->setCompositionMode(RasterEngine(p) && !forText ? Rop2Mode(st.rop2) : QPainter::CompositionMode_SourceOver);
  p->setBackground(QBrush(Color(st.bkColor)));
  p->setBackgroundMode(st.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  p->setPen(ToQPen(Get<Pen>(st.pen, Kind::Pen), st));
  p->setBrush(ToQBrush(Get<Brush>(st.brush, Kind::Brush), st));
}

EmfWriter* Recorder(Dc* dc) { return dc && dc->IsMeta() ? dc->emf.get() : nullptr; }

void RecordSelect(Dc* dc, HGDIOBJ h) {
  EmfWriter* w = Recorder(dc);
  if (!w || !h) return;
  const int stock = StockIndexOf(h);
  if (stock >= 0) {
    w->Select(EmfWriter::StockIndex(stock));
    return;
  }
  auto* o = static_cast<Object*>(h);
  switch (o->kind) {
    case Kind::Pen: w->Select(w->PenIndex(h, static_cast<Pen*>(o)->lp)); break;
    case Kind::Brush: w->Select(w->BrushIndex(h, static_cast<Brush*>(o)->lb)); break;
    case Kind::Font: w->Select(w->FontIndex(h, static_cast<Font*>(o)->lf)); break;
    default: break;
  }
}

void RecordBounds(Dc* dc, const QRectF& logicalRect, double penWidth) {
  EmfWriter* w = Recorder(dc);
  if (!w) return;
  // A pen wider than one pixel reaches half its width beyond the outline.
  const double grow = penWidth > 1 ? std::floor(penWidth / 2) : 0;
  QRectF r = logicalRect.normalized().adjusted(-grow, -grow, grow, grow);
  QRectF d = dc->LogicalToDevice().mapRect(r);
  if (dc->st.clip) d = d.intersected(QRectF(dc->st.clip->boundingRect()));
  RECT b{static_cast<LONG>(std::floor(d.left())), static_cast<LONG>(std::floor(d.top())),
         static_cast<LONG>(std::ceil(d.right())), static_cast<LONG>(std::ceil(d.bottom()))};
  if (b.right <= b.left && b.bottom <= b.top) return;
  b.right = std::max(b.right, b.left + 1);
  b.bottom = std::max(b.bottom, b.top + 1);
  w->AddBounds(b);
}

}  // namespace port::gdi

using namespace port::gdi;

namespace {

double PenWidth(Dc* dc) {
  auto* p = Get<Pen>(dc->st.pen, Kind::Pen);
  if (!p || (p->lp.lopnStyle & PS_STYLE_MASK) == PS_NULL) return 0;
  return std::max<double>(1, p->lp.lopnWidth.x);
}

// The painter for one drawing call with the DC's state applied, or null.
QPainter* Begin(Dc* dc) {
  QPainter* p = dc->Painter();
  if (p) dc->ApplyState(p);
  return p;
}

struct ArcAngles {
  double start;
  double span;
};

ArcAngles AnglesOf(const QRectF& r, POINT s, POINT e) {
  const QPointF c = r.center();
  const double a0 = std::atan2(c.y() - s.y, s.x - c.x()) * 180.0 / M_PI;
  const double a1 = std::atan2(c.y() - e.y, e.x - c.x()) * 180.0 / M_PI;
  double span = a1 - a0;
  while (span <= 0) span += 360;
  return {a0, span};
}

QImage SourceImage(Dc* src) {
  if (!src) return {};
  if (src->type == Dc::Type::Memory) {
    auto* b = Get<Bitmap>(src->st.bitmap, Kind::Bitmap);
    if (!b) return {};
    b->Flush();
    return b->image;
  }
  if (src->external && src->external->device() && src->external->device()->devType() == QInternal::Image) {
    return *static_cast<QImage*>(src->external->device());
  }
  return {};
}

QPainter::CompositionMode RopMode(DWORD rop, bool& supported) {
  supported = true;
  switch (rop) {
    case SRCCOPY: return QPainter::CompositionMode_Source;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    default: supported = false; return QPainter::CompositionMode_Source;
  }
}

bool NeedsSource(DWORD rop) { return ((rop >> 2) ^ rop) & 0x330000; }

// A 32-bit bottom-up DIB of an image, for metafile records.
void ImageToDib(const QImage& img, BITMAPINFOHEADER& bih, std::vector<uint8_t>& bits) {
  QImage rgb = img.convertToFormat(QImage::Format_RGB32);
  bih = BITMAPINFOHEADER{};
  bih.biSize = sizeof(BITMAPINFOHEADER);
  bih.biWidth = rgb.width();
  bih.biHeight = rgb.height();
  bih.biPlanes = 1;
  bih.biBitCount = 32;
  bih.biCompression = BI_RGB;
  bih.biSizeImage = static_cast<DWORD>(rgb.width() * rgb.height() * 4);
  bits.resize(bih.biSizeImage);
  for (int y = 0; y < rgb.height(); ++y) {
    std::memcpy(bits.data() + static_cast<size_t>(rgb.height() - 1 - y) * rgb.width() * 4, rgb.constScanLine(y),
                static_cast<size_t>(rgb.width()) * 4);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Win32 DC calls

HDC CreateCompatibleDC(HDC hdc) {
  Dc* ref = hdc ? GetDc(hdc) : nullptr;
  if (hdc && !ref) return nullptr;
  Dc* d = NewDc(Dc::Type::Memory);
  if (ref) {
    d->dpiX = ref->dpiX;
    d->dpiY = ref->dpiY;
    d->deviceSize = ref->deviceSize;
    d->sizeMm = ref->sizeMm;
    d->technology = ref->technology == DT_RASPRINTER ? DT_RASPRINTER : DT_RASDISPLAY;
  }
  // A new memory DC holds a 1 x 1 monochrome bitmap, as on Windows.
  HBITMAP mono = CreateBitmap(1, 1, 1, 1, nullptr);
  auto* b = Get<Bitmap>(mono, Kind::Bitmap);
  b->stock = true;  // freed with the DC, never by the caller
  b->selectedIn = d;
  d->st.bitmap = mono;
  d->bitsPixel = 32;
  return reinterpret_cast<HDC>(static_cast<Object*>(d));
}

BOOL DeleteDC(HDC hdc) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  // The DC's own 1 x 1 bitmap goes with it.
  std::vector<Bitmap*> own;
  auto collect = [&](HBITMAP h) {
    auto* b = Get<Bitmap>(h, Kind::Bitmap);
    if (b && b->stock && b->selectedIn == d) own.push_back(b);
  };
  collect(d->st.bitmap);
  for (auto& s : d->saved) collect(s.bitmap);
  if (d->printer && d->docStarted) AbortDoc(hdc);
  delete d;
  for (auto* b : own) {
    b->selectedIn = nullptr;
    delete b;
  }
  return TRUE;
}

int SaveDC(HDC hdc) {
  Dc* d = GetDc(hdc);
  if (!d) return 0;
  d->saved.push_back(d->st);
  if (EmfWriter* w = Recorder(d)) w->SaveDC();
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  const int level = nSavedDC < 0 ? static_cast<int>(d->saved.size()) + nSavedDC + 1 : nSavedDC;
  if (level < 1 || level > static_cast<int>(d->saved.size())) return FALSE;
  DcState restored = d->saved[static_cast<size_t>(level - 1)];
  if (restored.bitmap != d->st.bitmap) {
    d->EndPainter();
    if (auto* b = Get<Bitmap>(d->st.bitmap, Kind::Bitmap)) b->selectedIn = nullptr;
    if (auto* b = Get<Bitmap>(restored.bitmap, Kind::Bitmap)) b->selectedIn = d;
  }
  d->st = restored;
  d->saved.resize(static_cast<size_t>(level - 1));
  if (EmfWriter* w = Recorder(d)) w->RestoreDC(nSavedDC < 0 ? nSavedDC : -1);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  Dc* d = GetDc(hdc);
  if (!d) return 0;
  const int w = d->deviceSize.width(), h = d->deviceSize.height();
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return d->technology;
    case HORZSIZE: return d->sizeMm.isEmpty() ? static_cast<int>(std::lround(w * 25.4 / d->dpiX)) : d->sizeMm.width();
    case VERTSIZE: return d->sizeMm.isEmpty() ? static_cast<int>(std::lround(h * 25.4 / d->dpiY)) : d->sizeMm.height();
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return d->bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return d->dpiX;
    case LOGPIXELSY: return d->dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB;
    case PHYSICALWIDTH:
      if (d->printer) return static_cast<int>(d->printer->paperRect(QPrinter::DevicePixel).width());
      return 0;
    case PHYSICALHEIGHT:
      if (d->printer) return static_cast<int>(d->printer->paperRect(QPrinter::DevicePixel).height());
      return 0;
    case PHYSICALOFFSETX:
      if (d->printer) return static_cast<int>(d->printer->pageRect(QPrinter::DevicePixel).left());
      return 0;
    case PHYSICALOFFSETY:
      if (d->printer) return static_cast<int>(d->printer->pageRect(QPrinter::DevicePixel).top());
      return 0;
    default: return 0;
  }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  Dc* d = GetDc(hdc);
  if (!d || !h || !IsLive(h)) return nullptr;
  auto* o = static_cast<Object*>(h);
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case Kind::Pen:
      old = d->st.pen;
      d->st.pen = static_cast<HPEN>(h);
      break;
    case Kind::Brush:
      old = d->st.brush;
      d->st.brush = static_cast<HBRUSH>(h);
      break;
    case Kind::Font:
      old = d->st.font;
      d->st.font = static_cast<HFONT>(h);
      break;
    case Kind::Bitmap: {
      if (d->type != Dc::Type::Memory) return nullptr;
      auto* b = static_cast<Bitmap*>(o);
      if (b->selectedIn && b->selectedIn != d) return nullptr;  // one DC at a time
      d->EndPainter();
      if (auto* prev = Get<Bitmap>(d->st.bitmap, Kind::Bitmap)) prev->selectedIn = nullptr;
      old = d->st.bitmap;
      d->st.bitmap = static_cast<HBITMAP>(h);
      b->selectedIn = d;
      d->bitsPixel = b->bitsPixel == 1 ? 1 : 32;
      return old;
    }
    case Kind::Region: {
      // Returns the region kind, as Windows does.
      auto* r = static_cast<Region*>(o);
      d->st.clip = r->rgn.translated(0, 0);
      if (EmfWriter* w = Recorder(d)) {
        QRect b = r->rgn.boundingRect();
        RECT rc{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
        w->SelectClipRect(&rc);
      }
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r->rgn.rectCount() > 1 ? COMPLEXREGION
                                                             : r->rgn.isEmpty()    ? NULLREGION
                                                                                   : SIMPLEREGION));
    }
    default: return nullptr;
  }
  RecordSelect(d, h);
  return old;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  Dc* d = GetDc(hdc);
  if (!d || !Get<Palette>(hPal, Kind::Palette)) return nullptr;
  HPALETTE old = d->st.palette;
  d->st.palette = hPal;
  return old;
}

UINT RealizePalette(HDC hdc) { return GetDc(hdc) ? 0 : GDI_ERROR; }

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  Dc* d = GetDc(hdc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->st.textColor;
  d->st.textColor = color & 0xFFFFFF;
  if (EmfWriter* w = Recorder(d)) w->SetTextColor(d->st.textColor);
  return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  Dc* d = GetDc(hdc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->st.bkColor;
  d->st.bkColor = color & 0xFFFFFF;
  if (EmfWriter* w = Recorder(d)) w->SetBkColor(d->st.bkColor);
  return old;
}

int SetBkMode(HDC hdc, int mode) {
  Dc* d = GetDc(hdc);
  if (!d || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int old = d->st.bkMode;
  d->st.bkMode = mode;
  if (EmfWriter* w = Recorder(d)) w->SetBkMode(mode);
  return old;
}

int SetROP2(HDC hdc, int rop2) {
  Dc* d = GetDc(hdc);
  if (!d || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  int old = d->st.rop2;
  d->st.rop2 = rop2;
  if (EmfWriter* w = Recorder(d)) w->SetROP2(rop2);
  return old;
}

int SetStretchBltMode(HDC hdc, int mode) {
  Dc* d = GetDc(hdc);
  if (!d || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = d->st.stretchMode;
  d->st.stretchMode = mode;
  if (EmfWriter* w = Recorder(d)) w->SetStretchBltMode(mode);
  return old;
}

int GetStretchBltMode(HDC hdc) {
  Dc* d = GetDc(hdc);
  return d ? d->st.stretchMode : 0;
}

int SetMapMode(HDC hdc, int iMode) {
  Dc* d = GetDc(hdc);
  if (!d || iMode < MM_TEXT || iMode > MM_ANISOTROPIC) return 0;
  int old = d->st.mapMode;
  d->st.mapMode = iMode;
  if (iMode == MM_TEXT) {
    d->st.windowExt = SIZE{1, 1};
    d->st.viewportExt = SIZE{1, 1};
  } else if (iMode == MM_ISOTROPIC || iMode == MM_ANISOTROPIC) {
    if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
      // The extents start as those of the previous mode.
      QTransform t = d->LogicalToDevice();
      d->st.mapMode = old;
      t = d->LogicalToDevice();
      d->st.mapMode = iMode;
      d->st.windowExt = SIZE{1000, 1000};
      d->st.viewportExt = SIZE{static_cast<LONG>(std::lround(t.m11() * 1000)),
                               static_cast<LONG>(std::lround(t.m22() * 1000))};
    }
  }
  if (EmfWriter* w = Recorder(d)) w->SetMapMode(iMode);
  return old;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  if (lppt) *lppt = d->st.current;
  d->st.current = POINT{x, y};
  if (EmfWriter* w = Recorder(d)) w->MoveTo(POINT{x, y});
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  const POINT from = d->st.current;
  d->st.current = POINT{x, y};
  if (EmfWriter* w = Recorder(d)) {
    w->LineTo(POINT{x, y});
    RecordBounds(d, NormRect(from.x, from.y, x, y).adjusted(0, 0, 1, 1), PenWidth(d));
    return TRUE;
  }
  if (QPainter* p = Begin(d)) p->drawLine(QPointF(from.x, from.y), QPointF(x, y));
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  if (EmfWriter* w = Recorder(d)) {
    w->Rectangle(RECT{left, top, right, bottom});
    RecordBounds(d, NormRect(left, top, right, bottom), PenWidth(d));
    return TRUE;
  }
  if (QPainter* p = Begin(d)) p->drawRect(ShapeRect(RECT{left, top, right, bottom}, Get<Pen>(d->st.pen, Kind::Pen)));
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  if (EmfWriter* w = Recorder(d)) {
    w->Ellipse(RECT{left, top, right, bottom});
    RecordBounds(d, NormRect(left, top, right, bottom), PenWidth(d));
    return TRUE;
  }
  if (QPainter* p = Begin(d)) {
    p->drawEllipse(ShapeRect(RECT{left, top, right, bottom}, Get<Pen>(d->st.pen, Kind::Pen)));
  }
  return TRUE;
}

namespace {

QRectF PointsBounds(const POINT* apt, int n) {
  if (n <= 0) return {};
  double l = apt[0].x, t = apt[0].y, r = l, b = t;
  for (int i = 1; i < n; ++i) {
    l = std::min<double>(l, apt[i].x);
    t = std::min<double>(t, apt[i].y);
    r = std::max<double>(r, apt[i].x);
    b = std::max<double>(b, apt[i].y);
  }
  return QRectF(QPointF(l, t), QPointF(r + 1, b + 1));
}

RECT ToRect(const QRectF& r) {
  return RECT{static_cast<LONG>(std::floor(r.left())), static_cast<LONG>(std::floor(r.top())),
              static_cast<LONG>(std::ceil(r.right())), static_cast<LONG>(std::ceil(r.bottom()))};
}

QPolygonF ToPolygon(const POINT* apt, int n) {
  QPolygonF poly;
  for (int i = 0; i < n; ++i) poly << QPointF(apt[i].x, apt[i].y);
  return poly;
}

}  // namespace

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  Dc* d = GetDc(hdc);
  if (!d || !apt || cpt < 2) return FALSE;
  if (EmfWriter* w = Recorder(d)) {
    QRectF b = PointsBounds(apt, cpt);
    w->Polyline(apt, cpt, ToRect(d->LogicalToDevice().mapRect(b)));
    RecordBounds(d, b, PenWidth(d));
    return TRUE;
  }
  if (QPainter* p = Begin(d)) p->drawPolyline(ToPolygon(apt, cpt));
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
  Dc* d = GetDc(hdc);
  if (!d || !apt || cpt < 2) return FALSE;
  if (EmfWriter* w = Recorder(d)) {
    QRectF b = PointsBounds(apt, cpt);
    w->Polygon(apt, cpt, ToRect(d->LogicalToDevice().mapRect(b)));
    RecordBounds(d, b, PenWidth(d));
    return TRUE;
  }
  if (QPainter* p = Begin(d)) {
    p->drawPolygon(ToPolygon(apt, cpt), d->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  }
  return TRUE;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  Dc* d = GetDc(hDC);
  if (!d || !lprc) return 0;
  if (reinterpret_cast<ULONG_PTR>(hbr) <= COLOR_MENUBAR + 1) hbr = GetSysColorBrush(static_cast<int>(reinterpret_cast<ULONG_PTR>(hbr)) - 1);
  auto* br = Get<Brush>(hbr, Kind::Brush);
  if (!br) return 0;
  const QRectF r = NormRect(lprc->left, lprc->top, lprc->right, lprc->bottom);
  if (EmfWriter* w = Recorder(d)) {
    HBRUSH prev = d->st.brush;
    RecordSelect(d, hbr);
    w->PatBlt(ToRect(d->LogicalToDevice().mapRect(r)), POINT{static_cast<LONG>(r.left()), static_cast<LONG>(r.top())},
              SIZE{static_cast<LONG>(r.width()), static_cast<LONG>(r.height())}, PATCOPY);
    RecordSelect(d, prev);
    RecordBounds(d, r);
    return 1;
  }
  if (QPainter* p = Begin(d)) {
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(r, ToQBrush(br, d->st));
  }
  return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return 0;
  const RECT& r = *lprc;
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                   {r.left, r.bottom - 1, r.right, r.bottom},
                   {r.left, r.top, r.left + 1, r.bottom},
                   {r.right - 1, r.top, r.right, r.bottom}};
  for (auto& e : edges) {
    if (!FillRect(hDC, &e, hbr)) return 0;
  }
  return 1;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  Dc* d = GetDc(hDC);
  if (!d || !lprc) return FALSE;
  const QRectF r = ShapeRect(*lprc, nullptr);
  if (Recorder(d)) {
    // A metafile keeps a dotted frame.
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(hDC, dotted);
    HGDIOBJ oldBrush = SelectObject(hDC, Stock(NULL_BRUSH));
    Rectangle(hDC, lprc->left, lprc->top, lprc->right, lprc->bottom);
    SelectObject(hDC, oldBrush);
    SelectObject(hDC, oldPen);
    Recorder(d)->Forget(dotted);
    DeleteObject(dotted);
    return TRUE;
  }
  if (QPainter* p = Begin(d)) {
    QPen pen(Qt::white, 0, Qt::DotLine);
    pen.setCosmetic(true);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    if (RasterEngine(p)) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->drawRect(r);
  }
  return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  const QRectF r = NormRect(x, y, x + w, y + h);
  if (EmfWriter* wr = Recorder(d)) {
    wr->PatBlt(ToRect(d->LogicalToDevice().mapRect(r)), POINT{x, y}, SIZE{w, h}, rop);
    RecordBounds(d, r);
    return TRUE;
  }
  QPainter* p = Begin(d);
  if (!p) return TRUE;
  p->setPen(Qt::NoPen);
  const bool raster = RasterEngine(p);
  switch (rop) {
    case BLACKNESS:
      SetComposition(p, QPainter::CompositionMode_Source);
      p->fillRect(r, Qt::black);
      break;
    case WHITENESS:
      SetComposition(p, QPainter::CompositionMode_Source);
      p->fillRect(r, Qt::white);
      break;
    case DSTINVERT:
      if (raster) {
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        p->fillRect(r, Qt::black);
      }
      break;
    case PATINVERT:
      if (raster) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, ToQBrush(Get<Brush>(d->st.brush, Kind::Brush), d->st));
      break;
    default:
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      p->fillRect(r, ToQBrush(Get<Brush>(d->st.brush, Kind::Brush), d->st));
      break;
  }
  return TRUE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  Dc* d = GetDc(hdcDest);
  if (!d) return FALSE;
  if (!NeedsSource(rop)) return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
  Dc* s = GetDc(hdcSrc);
  QImage src = SourceImage(s);
  if (src.isNull() || wSrc == 0 || hSrc == 0 || wDest == 0 || hDest == 0) return FALSE;
  // The source rectangle in source device pixels; negative extents mirror.
  const QRectF sl(QPointF(xSrc, ySrc), QSizeF(wSrc, hSrc));
  QRectF sd = s->LogicalToDevice().mapRect(sl.normalized());
  const bool mirrorX = (wSrc < 0) != (wDest < 0);
  const bool mirrorY = (hSrc < 0) != (hDest < 0);
  QImage part = src.copy(sd.toAlignedRect()).convertToFormat(QImage::Format_RGB32);
  if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
  const QRectF dr = NormRect(xDest, yDest, xDest + wDest, yDest + hDest);
  if (EmfWriter* w = Recorder(d)) {
    BITMAPINFOHEADER bih;
    std::vector<uint8_t> bits;
    ImageToDib(part, bih, bits);
    w->StretchDIBits(ToRect(d->LogicalToDevice().mapRect(dr)),
                     POINT{static_cast<LONG>(dr.left()), static_cast<LONG>(dr.top())},
                     SIZE{static_cast<LONG>(dr.width()), static_cast<LONG>(dr.height())}, POINT{0, 0},
                     SIZE{part.width(), part.height()}, bih, bits.data(), bits.size(), rop);
    RecordBounds(d, dr);
    return TRUE;
  }
  QPainter* p = Begin(d);
  if (!p) return FALSE;
  bool supported = true;
  QPainter::CompositionMode mode = RopMode(rop, supported);
  SetComposition(p, mode);
  p->drawImage(dr, part);
  return TRUE;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  if (!NeedsSource(rop)) return PatBlt(hdc, x, y, cx, cy, rop);
  Dc* s = GetDc(hdcSrc);
  if (!s) return FALSE;
  // The source extent is the destination extent in device pixels, taken back
  // into the source's logical units.
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  QRectF dd = d->LogicalToDevice().mapRect(QRectF(x, y, cx, cy));
  QTransform inv = s->LogicalToDevice().inverted();
  QPointF o = s->LogicalToDevice().map(QPointF(x1, y1));
  QRectF sl = inv.mapRect(QRectF(o, dd.size()));
  return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, static_cast<int>(std::lround(sl.width())),
                    static_cast<int>(std::lround(sl.height())), rop);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (!lpBits || !lpbmi) return 0;
  HBITMAP hbm = CreateDIBitmap(hdc, &lpbmi->bmiHeader, CBM_INIT, lpBits, lpbmi, iUsage);
  if (!hbm) return 0;
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, hbm);
  // DIB source coordinates count from the bottom row.
  const int h = std::abs(lpbmi->bmiHeader.biHeight);
  const int ys = lpbmi->bmiHeader.biHeight > 0 ? h - ySrc - SrcHeight : ySrc;
  BOOL ok = StretchBlt(hdc, xDest, yDest, DestWidth, DestHeight, mem, xSrc, ys, SrcWidth, SrcHeight, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(hbm);
  return ok ? SrcHeight : 0;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh, ULONG ulMode) {
  Dc* d = GetDc(hdc);
  if (!d || !pVertex || !pMesh || ulMode > GRADIENT_FILL_RECT_V) return FALSE;
  const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
  for (ULONG i = 0; i < nMesh; ++i) {
    if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex) return FALSE;
    const TRIVERTEX& a = pVertex[rects[i].UpperLeft];
    const TRIVERTEX& b = pVertex[rects[i].LowerRight];
    const QRectF r = NormRect(a.x, a.y, b.x, b.y);
    const QColor ca(a.Red >> 8, a.Green >> 8, a.Blue >> 8);
    const QColor cb(b.Red >> 8, b.Green >> 8, b.Blue >> 8);
    if (Recorder(d)) {
      // Recorded as bands of solid colour, one per device pixel of the run.
      const int steps = std::max(1, static_cast<int>(ulMode == GRADIENT_FILL_RECT_V ? r.height() : r.width()));
      for (int k = 0; k < steps; ++k) {
        const double t = steps > 1 ? static_cast<double>(k) / (steps - 1) : 0;
        const COLORREF c = RGB(ca.red() + (cb.red() - ca.red()) * t, ca.green() + (cb.green() - ca.green()) * t,
                               ca.blue() + (cb.blue() - ca.blue()) * t);
        HBRUSH br = CreateSolidBrush(c);
        RECT band = ulMode == GRADIENT_FILL_RECT_V
                        ? RECT{static_cast<LONG>(r.left()), static_cast<LONG>(r.top()) + k,
                               static_cast<LONG>(r.right()), static_cast<LONG>(r.top()) + k + 1}
                        : RECT{static_cast<LONG>(r.left()) + k, static_cast<LONG>(r.top()),
                               static_cast<LONG>(r.left()) + k + 1, static_cast<LONG>(r.bottom())};
        FillRect(hdc, &band, br);
        Recorder(d)->Forget(br);
        DeleteObject(br);
      }
      continue;
    }
    if (QPainter* p = Begin(d)) {
      QLinearGradient g(r.topLeft(), ulMode == GRADIENT_FILL_RECT_V ? r.bottomLeft() : r.topRight());
      g.setColorAt(0, ca);
      g.setColorAt(1, cb);
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      p->fillRect(r, g);
    }
  }
  return TRUE;
}

BOOL LineDDA(int xStart, int yStart, int xEnd, int yEnd, LINEDDAPROC lpProc, LPARAM data) {
  if (!lpProc) return FALSE;
  // Every point of the line from the start up to, but not including, the end.
  const int dx = std::abs(xEnd - xStart), dy = std::abs(yEnd - yStart);
  const int sx = xStart < xEnd ? 1 : -1, sy = yStart < yEnd ? 1 : -1;
  int x = xStart, y = yStart;
  if (dx >= dy) {
    int err = dx / 2;
    for (int i = 0; i < dx; ++i) {
      lpProc(x, y, data);
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    }
  } else {
    int err = dy / 2;
    for (int i = 0; i < dy; ++i) {
      lpProc(x, y, data);
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH, UINT) {
  Dc* d = GetDc(hdc);
  QImage img = port::qt::IconImage(hIcon);
  if (!d || img.isNull()) return FALSE;
  const int w = cxWidth > 0 ? cxWidth : img.width();
  const int h = cyWidth > 0 ? cyWidth : img.height();
  const QRectF r(xLeft, yTop, w, h);
  if (EmfWriter* wr = Recorder(d)) {
    BITMAPINFOHEADER bih;
    std::vector<uint8_t> bits;
    ImageToDib(img, bih, bits);
    wr->StretchDIBits(ToRect(d->LogicalToDevice().mapRect(r)), POINT{xLeft, yTop}, SIZE{w, h}, POINT{0, 0},
                      SIZE{img.width(), img.height()}, bih, bits.data(), bits.size(), SRCCOPY);
    RecordBounds(d, r);
    return TRUE;
  }
  if (QPainter* p = Begin(d)) {
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(r, img);
  }
  return TRUE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) { return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL); }

void port::SetDisplayMetrics(SIZE sizePixels, SIZE sizeMillimetres) {
  if (sizePixels.cx <= 0 || sizePixels.cy <= 0 || sizeMillimetres.cx <= 0 || sizeMillimetres.cy <= 0) {
    g_display.reset();
    return;
  }
  g_display = std::make_pair(QSize(sizePixels.cx, sizePixels.cy), QSize(sizeMillimetres.cx, sizeMillimetres.cy));
}

HDC port::CreateDisplayDC() {
  Dc* d = NewDc(Dc::Type::Screen);
  return reinterpret_cast<HDC>(static_cast<Object*>(d));
}

// ---------------------------------------------------------------------------
// Attaching painters (window layer)

namespace port::qt {

void AttachPainter(CDC& dc, QPainter* painter, const QSize& deviceSize) {
  if (!painter) return;
  Dc* d = NewDc(Dc::Type::Painter);
  d->external = painter;
  painter->save();
  d->externalBase = painter->transform();
  if (painter->hasClipping()) d->externalClip = painter->clipRegion();
  if (deviceSize.isValid()) d->deviceSize = deviceSize;
  d->wrapper = nullptr;
  dc.m_hDC = reinterpret_cast<HDC>(static_cast<Object*>(d));
  dc.m_hAttribDC = dc.m_hDC;
}

void DetachPainter(CDC& dc) {
  Dc* d = GetDc(dc.m_hDC);
  if (d) {
    if (d->external && d->external->isActive()) d->external->restore();
    d->external = nullptr;
    delete d;
  }
  dc.m_hDC = nullptr;
  dc.m_hAttribDC = nullptr;
}

HDC CreateScreenDC() { return port::CreateDisplayDC(); }

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CDC

CDC::~CDC() {
  if (m_hDC) {
    Dc* d = GetDc(m_hDC);
    if (d && d->wrapper == this) d->wrapper = nullptr;
    if (d && d->external) {
      port::qt::DetachPainter(*this);
    } else {
      ::DeleteDC(m_hDC);
    }
  }
}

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

BOOL CDC::Attach(HDC hDC) {
  if (!hDC) return FALSE;
  m_hDC = hDC;
  m_hAttribDC = hDC;
  Dc* d = GetDc(hDC);
  m_bPrinting = d && d->type == Dc::Type::Printer;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
  return h;
}

CWnd* CDC::GetWindow() const { return nullptr; }

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  (void)lpszOutput;
  (void)lpInitData;
  CString driver = lpszDriverName ? lpszDriverName : L"";
  if (driver.CompareNoCase(L"DISPLAY") == 0) return Attach(port::CreateDisplayDC());
  CPrintDialog dlg(FALSE);
  if (!dlg.GetDefaults()) return FALSE;
  (void)lpszDeviceName;
  return Attach(dlg.GetPrinterDC());
}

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
  return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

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
  if (d->st.mapMode != MM_ISOTROPIC || !d->st.windowExt.cx || !d->st.windowExt.cy) return;
  const double sx = std::abs(static_cast<double>(d->st.viewportExt.cx) / d->st.windowExt.cx);
  const double sy = std::abs(static_cast<double>(d->st.viewportExt.cy) / d->st.windowExt.cy);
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
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return CSize();
  d->st.viewportExt = SIZE{cx, cy};
  FixIsotropic(d);
  if (EmfWriter* w = Recorder(d)) w->SetViewportExt(SIZE{cx, cy});
  return old;
}
CSize CDC::SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  CSize e = GetViewportExt();
  if (!xDenom || !yDenom) return e;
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

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const {
  Dc* d = GetDc(m_hDC);
  if (!d || !lpPoints) return;
  QTransform inv = d->LogicalToDevice().inverted();
  for (int i = 0; i < nCount; ++i) {
    QPointF p = inv.map(QPointF(lpPoints[i].x, lpPoints[i].y));
    lpPoints[i] = POINT{static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))};
  }
}
void CDC::DPtoLP(LPRECT lpRect) const { DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2); }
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
QRegion DeviceArea(Dc* d) { return QRegion(QRect(QPoint(0, 0), d->deviceSize)); }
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

int CDC::GetClipBox(LPRECT lpRect) const {
  Dc* d = GetDc(m_hDC);
  if (!d || !lpRect) return ERROR;
  QRegion area = d->st.clip ? *d->st.clip : DeviceArea(d);
  QRect b = area.boundingRect();
  QRectF l = d->LogicalToDevice().inverted().mapRect(QRectF(b.left(), b.top(), b.width(), b.height()));
  *lpRect = RECT{static_cast<LONG>(std::lround(l.left())), static_cast<LONG>(std::lround(l.top())),
                 static_cast<LONG>(std::lround(l.right())), static_cast<LONG>(std::lround(l.bottom()))};
  return ClipKind(area);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  Dc* d = GetDc(m_hDC);
  if (!d) return ERROR;
  QRegion area = d->st.clip ? *d->st.clip : DeviceArea(d);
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
    d->st.clip.reset();
    if (EmfWriter* w = Recorder(d)) w->SelectClipRect(nullptr);
    return SIMPLEREGION;
  }
  return SelectObject(pRgn);
}
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  Dc* d = GetDc(m_hDC);
  if (!d) return ERROR;
  if (nMode == RGN_COPY) return SelectClipRgn(pRgn);
  auto* r = pRgn ? Get<Region>(pRgn->m_hObject, Kind::Region) : nullptr;
  if (!r) return ERROR;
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
  return area.contains(QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))));
}
BOOL CDC::PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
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
  if (!p) return TRUE;
  const QRectF r = ShapeRect(rc, Get<Pen>(d->st.pen, Kind::Pen));
  ArcAngles a = AnglesOf(r, POINT{x3, y3}, POINT{x4, y4});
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
  if (!d || !lpPoints || nCount < 4 || (nCount - 1) % 3) return FALSE;
  if (EmfWriter* w = Recorder(d)) {
    QRectF b = PointsBounds(lpPoints, nCount);
    w->PolyBezier(lpPoints, nCount, ToRect(d->LogicalToDevice().mapRect(b)));
    RecordBounds(d, b, PenWidth(d));
    return TRUE;
  }
  if (QPainter* p = Begin(d)) {
    QPainterPath path(QPointF(lpPoints[0].x, lpPoints[0].y));
    for (int i = 1; i + 2 < nCount; i += 3) {
      path.cubicTo(QPointF(lpPoints[i].x, lpPoints[i].y), QPointF(lpPoints[i + 1].x, lpPoints[i + 1].y),
                   QPointF(lpPoints[i + 2].x, lpPoints[i + 2].y));
    }
    p->setBrush(Qt::NoBrush);
    p->drawPath(path);
  }
  return TRUE;
}
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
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
    SetComposition(p, QPainter::CompositionMode_Source);
    p->fillRect(QRectF(x, y, 1, 1), Color(crColor));
  }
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
  if (lpRect) PatBlt(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, DSTINVERT);
}
void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (lpRect) {
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
  }
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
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
  auto ring = [&](COLORREF tl, COLORREF br) {
    if (nFlags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
    if (nFlags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
    if (nFlags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
    if (nFlags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
    r.DeflateRect(1, 1);
  };
  if (nEdge & BDR_RAISEDOUTER) ring(light, dark);
  else if (nEdge & BDR_SUNKENOUTER) ring(shadow, hilight);
  if (nEdge & BDR_RAISEDINNER) ring(hilight, shadow);
  else if (nEdge & BDR_SUNKENINNER) ring(dark, light);
  if (nFlags & BF_ADJUST) *lpRect = r;
  return TRUE;
}
BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  auto* r = pRgn ? Get<Region>(pRgn->m_hObject, Kind::Region) : nullptr;
  if (!r || !pBrush) return FALSE;
  for (const QRect& q : r->rgn) {
    RECT rc{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    ::FillRect(m_hDC, &rc, *pBrush);
  }
  return TRUE;
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
  auto* r = pRgn ? Get<Region>(pRgn->m_hObject, Kind::Region) : nullptr;
  if (!r || !pBrush) return FALSE;
  QRegion inner = r->rgn.intersected(r->rgn.translated(nWidth, nHeight))
                      .intersected(r->rgn.translated(-nWidth, -nHeight));
  for (const QRect& q : r->rgn.subtracted(inner)) {
    RECT rc{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    ::FillRect(m_hDC, &rc, *pBrush);
  }
  return TRUE;
}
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
  if (!d || src.isNull()) return FALSE;
  QRectF sd = s->LogicalToDevice().mapRect(NormRect(xSrc, ySrc, xSrc + nSrcWidth, ySrc + nSrcHeight));
  QImage part = src.copy(sd.toAlignedRect()).convertToFormat(QImage::Format_ARGB32);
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
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(dr, part);
  }
  return TRUE;
}
