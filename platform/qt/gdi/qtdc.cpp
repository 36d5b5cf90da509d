// Device contexts over QPainter: the DC object (state, mapping, metafile
// recording) and the Win32 DC calls (state, shapes, bit transfers), and the
// painters the window layer attaches. A metafile DC records the same calls into
// an EMF file instead. CDC is in cdc.cpp.
#include <QGuiApplication>
#include <QPaintEngine>
#include <QScreen>

#include <climits>
#include <cmath>
#include <cstring>
#include <tuple>

#include "mfclayer.h"
#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"

namespace port::gdi {

namespace {

// Carries out Win32 device context calls with a QPainter or, for a metafile DC, writes them to an
// EMF recorder. Each DC holds its state (selected objects, colours, mapping, clip) in st, and the
// Set and Select calls change only that state and the recording. A drawing call first asks
// Recorder; if there is one, it writes the record and its bounds and returns. Otherwise Begin
// fetches the DC's painter and applies the whole state to it before the shape is drawn. Bit
// transfers end in StretchBlt, or in PatBlt when the raster operation uses no source. The window
// layer lends its own painter through AttachPainter and takes it back with DetachPainter.
QSize ScreenSize() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* s = app->primaryScreen()) return s->geometry().size();
  }
  return QSize(1920, 1080);
}

// Finds the stock number of a handle by comparing it with each stock object, or gives -1. Numbers
// for which Stock gives null are skipped, so a null handle doesn't match one of them.
int StockIndexOf(HGDIOBJ h) {
  for (int i = 0; i <= DC_PEN; ++i) {
    if (Stock(i) && Stock(i) == h) return i;
  }
  return -1;
}

}  // namespace

// Puts the corners in order, so a rectangle given from right to left or from bottom to top covers
// the same area as the ordered one.
QRectF NormRect(double l, double t, double r, double b) {
  return QRectF(QPointF(std::min(l, r), std::min(t, b)), QPointF(std::max(l, r), std::max(t, b)));
}

// GDI leaves out the right and bottom edge, while a one-pixel QPainter outline is drawn on them,
// so both extents shrink by 1: left 10 and right 20 give a width of 9, which paints columns 10 to
// 19. A PS_INSIDEFRAME pen is moved inwards as well: with width 4 each side moves by 4 / 2 - 0.5 =
// 1.5, which keeps the thick line within the same columns.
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

namespace {

// Maps a pen mixing mode to the Qt mode with the same logic between pen and destination.
// R2_COPYPEN has no case of its own and takes the default, ordinary painting.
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

}  // namespace

// The RasterOp modes work on pixels already in memory, which the raster engine has. Other engines,
// such as those for printing, are kept to SourceOver by the callers of this test.
bool RasterEngine(QPainter* p) { return p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster; }

void SetComposition(QPainter* p, QPainter::CompositionMode mode) {
  p->setCompositionMode(RasterEngine(p) ? mode : QPainter::CompositionMode_SourceOver);
}

namespace {
// Set by SetDisplayMetrics and read when a DC is made, so a change reaches only the DCs created
// after it.
std::optional<std::pair<QSize, QSize>> g_display;  // pixels, millimetres
}

// Starts a DC with stock objects selected, so drawing works before the caller selects anything.
// With display metrics set, the resolution follows from them: 1920 pixels over 508 mm give 1920 *
// 25.4 / 508 = 96 dpi.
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
  // The painter has to end before the bitmap it paints on is let go. After that, the bitmaps still
  // marked as selected here are unmarked; otherwise they would point to a deleted DC and
  // SelectObject would refuse them elsewhere.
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
    // The wrapper's handles are cleared before it is deleted, so that its destruction can't reach
    // back to the DC that is already being destroyed.
    wrapper->m_hDC = nullptr;
    wrapper->m_hAttribDC = nullptr;
    delete wrapper;
    wrapper = nullptr;
  }
}

// Gives the painter to draw with, or null when there is nothing to draw on. A lent painter comes
// first. A memory DC opens one on its bitmap at first use and keeps it until EndPainter. A printer
// DC has one only between the start and end of a page, and asking for it marks the page as
// painted. Screen and metafile DCs end at the final null.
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

// Closes only a memory DC's painter. It must run before another bitmap is selected, because the
// painter stays bound to the image it was opened on; the next Painter call opens a new one.
void Dc::EndPainter() {
  if (type == Type::Memory && own) {
    if (own->isActive()) own->end();
    own.reset();
  }
}

// Builds the mapping device = logical * scale + viewport origin - window origin * scale. The fixed
// modes take the scale from the resolution: with MM_TWIPS at 96 dpi, 1440 units make 96 pixels.
// Their y scale is negative because y grows upwards there. With a window extent of 1000, a
// viewport extent of 500, a window origin of 100 and a viewport origin of 10, x = 300 lands on 150
// + 10 - 50 = 110. A window extent of 0 gives scale 1 instead of a division by zero.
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
  // Qt applies the left factor first: logical units become device pixels, then outer acts on them,
  // then the transform the lent painter came with.
  return LogicalToDevice() * outer * (external ? externalBase : QTransform());
}

// Sets up everything on the painter again for each drawing call, so a call may change pen, mode or
// hints without restoring them. With forText the ROP2 mode is left out and text is painted
// normally.
void Dc::ApplyState(QPainter* p, bool forText) {
  const QTransform base = external ? externalBase : QTransform();
  // A clip region is taken in the transform that is current when it is set. The lent painter's
  // clip therefore goes in under its own base transform, before the others.
  p->setTransform(base);
  if (external && externalClip) {
    p->setClipRegion(*externalClip);
  } else {
    p->setClipping(false);
  }
  if (st.clip) {
    // The DC's clip is in device pixels, so it is set without the logical mapping. It is
    // intersected with the lent painter's clip, since replacing that would let drawing leave the
    // area the painter was limited to.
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

// The test by which the drawing calls choose between recording and painting. It accepts a null DC
// and gives null for anything that isn't a metafile DC.
EmfWriter* Recorder(Dc* dc) { return dc && dc->IsMeta() ? dc->emf.get() : nullptr; }

// Writes the selection of an object into the metafile. Stock objects are named by their fixed
// number; pens, brushes and fonts by an index the writer gives for the handle and its definition.
// The handle must be live, because it is read as an Object.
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

// Adds the device area touched by a record to the picture's bounds. The rectangle grows by half
// the pen width (2 for a pen of 5), is mapped to device pixels and is cut to the clip, so hidden
// drawing doesn't enlarge the picture.
void RecordBounds(Dc* dc, const QRectF& logicalRect, double penWidth) {
  EmfWriter* w = Recorder(dc);
  if (!w) return;
  // A pen wider than one pixel reaches half its width beyond the outline.
  const double grow = penWidth > 1 ? std::floor(penWidth / 2) : 0;
  QRectF r = logicalRect.normalized().adjusted(-grow, -grow, grow, grow);
  QRectF d = dc->LogicalToDevice().mapRect(r);
  if (dc->st.clip) d = d.intersected(QRectF(dc->st.clip->boundingRect()));
  RECT b = ToRect(d);
  // Only an area empty in both directions is dropped. One that is flat in a single direction, such
  // as a thin line, is widened to one pixel below.
  if (b.right <= b.left && b.bottom <= b.top) return;
  b.right = std::max(b.right, b.left + 1);
  b.bottom = std::max(b.bottom, b.top + 1);
  w->AddBounds(b);
}

// A PS_NULL pen, or no pen, draws no outline and counts as 0. A pen of width 0 still draws one
// pixel and counts as 1.
double PenWidth(Dc* dc) {
  auto* p = Get<Pen>(dc->st.pen, Kind::Pen);
  if (!p || (p->lp.lopnStyle & PS_STYLE_MASK) == PS_NULL) return 0;
  return std::max<double>(1, p->lp.lopnWidth.x);
}

// The entry to painting for the drawing calls. Null means there is no surface; most shape calls
// then still report success, while StretchBlt reports failure.
QPainter* Begin(Dc* dc) {
  QPainter* p = dc->Painter();
  if (p) dc->ApplyState(p);
  return p;
}

// Gives the start angle and the counter-clockwise sweep in degrees. The y difference is reversed
// because device y grows downwards. From the right (0) to the top (90) the sweep is 90; from the
// top to the right it is -90, raised by 360 to 270. Equal directions give a full 360.
ArcAngles AnglesOf(const QRectF& r, POINT s, POINT e) {
  const QPointF c = r.center();
  const double a0 = std::atan2(c.y() - s.y, s.x - c.x()) * 180.0 / M_PI;
  const double a1 = std::atan2(c.y() - e.y, e.x - c.x()) * 180.0 / M_PI;
  double span = a1 - a0;
  while (span <= 0) span += 360;
  return {a0, span};
}

// Only a memory DC and a lent painter that works on a QImage have pixels to read. Others give a
// null image, which StretchBlt turns into a failure.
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

// The far edges get 1 added so that the pixels of the outermost points lie inside. A horizontal
// line thus has a height of 1 rather than 0.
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

LONG ToLong(double v) {
  // Only NaN differs from itself, and it becomes 0. Other values are clamped first, because
  // converting a double outside the integer's range is undefined.
  if (!(v == v)) return 0;
  return static_cast<LONG>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Rounds outwards, so partly covered pixels count: 0.2 to 3.1 becomes 0 to 4.
RECT ToRect(const QRectF& r) {
  return RECT{ToLong(std::floor(r.left())), ToLong(std::floor(r.top())), ToLong(std::ceil(r.right())),
              ToLong(std::ceil(r.bottom()))};
}

// The limit of 1 << 27 leaves room for later integer arithmetic on the coordinates. A NaN edge
// fails its comparison, so it is refused too.
bool InDeviceSpace(const QRectF& r) {
  constexpr double kLimit = 1 << 27;
  return r.left() >= -kLimit && r.top() >= -kLimit && r.right() <= kLimit && r.bottom() <= kLimit;
}

}  // namespace port::gdi

using namespace port::gdi;

namespace {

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

// The operation's third byte is a truth table over pattern, source and destination, where entries
// two bits apart differ only in the source. Shifting by 2 and comparing shows whether the source
// matters: for SRCCOPY (0xCC) the masked result is 0x33, for PATCOPY (0xF0) it is 0.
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
    // Image rows run from the top and DIB rows from the bottom, so row y goes to place height - 1
    // - y. At 4 bytes a pixel the rows need no padding.
    std::memcpy(bits.data() + static_cast<size_t>(rgb.height() - 1 - y) * rgb.width() * 4, rgb.constScanLine(y),
                static_cast<size_t>(rgb.width()) * 4);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Win32 DC calls

HDC CreateCompatibleDC(HDC hdc) {
  // A null handle asks for a DC like the screen, while a handle that isn't a DC is an error. From
  // a reference DC only resolution, size and technology are taken; its selected objects and
  // mapping are not.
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
  // The handle is the address of the Object part, because handles are turned back through Object*
  // elsewhere. Leaving out the inner cast could give another address.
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
  // A document still being printed is aborted while the DC exists, since AbortDoc finds its
  // printer through the handle.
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
  // Saves a copy of the whole state and returns its level, counted from 1, which RestoreDC
  // accepts.
  d->saved.push_back(d->st);
  if (EmfWriter* w = Recorder(d)) w->SaveDC();
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  // A negative number counts back from the newest level: with three saved, -1 means level 3 and -3
  // means level 1. The chosen level and those above it are dropped afterwards, so a level can be
  // restored only once.
  const int level = nSavedDC < 0 ? static_cast<int>(d->saved.size()) + nSavedDC + 1 : nSavedDC;
  if (level < 1 || level > static_cast<int>(d->saved.size())) return FALSE;
  DcState restored = d->saved[static_cast<size_t>(level - 1)];
  if (restored.bitmap != d->st.bitmap) {
    // The painter is bound to the bitmap being replaced, so it ends first. Then the selection
    // marks move to the restored bitmap, keeping the rule that selectedIn names the DC holding it.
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
    // Without a known size in millimetres the width comes from the resolution: 1920 pixels at 96
    // dpi give 508 mm.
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
      // The paper's full size and the offset of its printable area exist only for a printer DC.
      // Other DCs answer 0.
      if (d->printer) return static_cast<int>(port::qt::PrintSupport()->PaperRect(*d->printer).width());
      return 0;
    case PHYSICALHEIGHT:
      if (d->printer) return static_cast<int>(port::qt::PrintSupport()->PaperRect(*d->printer).height());
      return 0;
    case PHYSICALOFFSETX:
      if (d->printer) return static_cast<int>(port::qt::PrintSupport()->PageRect(*d->printer).left());
      return 0;
    case PHYSICALOFFSETY:
      if (d->printer) return static_cast<int>(port::qt::PrintSupport()->PageRect(*d->printer).top());
      return 0;
    default: return 0;
  }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  Dc* d = GetDc(hdc);
  // The handle is checked to be live before it is read as an Object, so a deleted handle gives
  // null instead of a read of freed memory.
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
      // The old bitmap is unmarked before the new one is marked. When the same bitmap is selected
      // again, the opposite order would leave it unmarked.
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
        // The right edge is left + width because QRect::right() is one less than that, while a
        // RECT's right edge lies outside. The metafile gets the region's bounding rectangle only;
        // the state above keeps its full shape.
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

// There are no palette entries to map on these surfaces, so a valid DC reports 0 changed entries.
UINT RealizePalette(HDC hdc) { return GetDc(hdc) ? 0 : GDI_ERROR; }

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  Dc* d = GetDc(hdc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->st.textColor;
  // Only the three colour bytes are kept; flags in the top byte, as PALETTERGB sets them, are cut
  // off.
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
  // Rejected modes return 0, which callers can tell from a previous mode because the valid ones
  // begin at R2_BLACK.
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
  // The mode takes effect when the state is next applied: HALFTONE turns on smooth scaling, the
  // others leave it off.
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
      // LogicalToDevice reads the mode from the state, so the old one is put back for a moment to
      // get its scale. That scale becomes extents over 1000 units: from MM_LOMETRIC at 96 dpi, 96
      // / 254 gives 378 and -378, so the picture keeps its scale. A change between the isotropic
      // and anisotropic modes leaves the extents alone.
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
  // The position moves even when there is no painter, so a following LineTo starts from the right
  // point.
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
    // The record carries the bounds of the points alone, in device pixels. RecordBounds then adds
    // the pen's width for the bounds of the whole picture.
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
    // The fill mode matters only where the outline crosses itself: WINDING also fills inner parts
    // that the alternate mode leaves empty.
    p->drawPolygon(ToPolygon(apt, cpt), d->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  }
  return TRUE;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  Dc* d = GetDc(hDC);
  if (!d || !lprc) return 0;
  // A small value is a system colour number plus 1, not a handle: COLOR_WINDOW + 1 becomes the
  // brush of COLOR_WINDOW. It has to be translated before the value is looked up as a brush.
  if (reinterpret_cast<ULONG_PTR>(hbr) <= COLOR_MENUBAR + 1) hbr = GetSysColorBrush(static_cast<int>(reinterpret_cast<ULONG_PTR>(hbr)) - 1);
  auto* br = Get<Brush>(hbr, Kind::Brush);
  if (!br) return 0;
  const QRectF r = NormRect(lprc->left, lprc->top, lprc->right, lprc->bottom);
  if (EmfWriter* w = Recorder(d)) {
    HBRUSH prev = d->st.brush;
    // The pattern record paints with the brush selected in the metafile, so the given brush is
    // selected there and the DC's own brush put back after it. The DC's state doesn't change.
    RecordSelect(d, hbr);
    w->PatBlt(ToRect(d->LogicalToDevice().mapRect(r)), POINT{static_cast<LONG>(r.left()), static_cast<LONG>(r.top())},
              SIZE{static_cast<LONG>(r.width()), static_cast<LONG>(r.height())}, PATCOPY);
    RecordSelect(d, prev);
    RecordBounds(d, r);
    return 1;
  }
  if (QPainter* p = Begin(d)) {
    // The ROP2 mode applies to pens and shapes, not to this call, so the mode that ApplyState set
    // is replaced.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(r, ToQBrush(br, d->st));
  }
  return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return 0;
  const RECT& r = *lprc;
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  // The frame is four strips one unit thick, inside the rectangle. For 0, 0, 10, 10 the bottom
  // strip is row 9 and the right strip is column 9.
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
    // The writer was given this pen by its handle, so it is told to drop it before the pen is
    // deleted; a later object could get the same handle. The pen is also deselected first.
    Recorder(d)->Forget(dotted);
    DeleteObject(dotted);
    return TRUE;
  }
  if (QPainter* p = Begin(d)) {
    QPen pen(Qt::white, 0, Qt::DotLine);
    pen.setCosmetic(true);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // XOR with white inverts the pixels under the dots, so a second call with the same rectangle
    // removes the frame. Without a raster engine the dots are simply painted white.
    if (RasterEngine(p)) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->drawRect(r);
  }
  return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  Dc* d = GetDc(hdc);
  if (!d) return FALSE;
  // The far corner is added as doubles, so large coordinates can't overflow an int. Negative
  // extents are put in order by NormRect.
  const QRectF r = NormRect(x, y, static_cast<double>(x) + w, static_cast<double>(y) + h);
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
      // Inverting needs the destination's pixels, so without a raster engine nothing is drawn. The
      // black colour has no effect on the result.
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
  // Operations without a source go on to PatBlt before the source is looked at, so hdcSrc may be
  // null for them.
  if (!NeedsSource(rop)) return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
  Dc* s = GetDc(hdcSrc);
  QImage src = SourceImage(s);
  // A null source DC gives a null image and leaves here, so s can be used below. Zero extents are
  // refused as well, since the fractions below divide by the source size.
  if (src.isNull() || wSrc == 0 || hSrc == 0 || wDest == 0 || hDest == 0) return FALSE;
  // The rectangles in device pixels; negative extents mirror. Rectangles beyond
  // any device are refused rather than scaled or allocated.
  const QRectF sd = s->LogicalToDevice().mapRect(QRectF(QPointF(xSrc, ySrc), QSizeF(wSrc, hSrc)).normalized());
  const QRectF dr = NormRect(xDest, yDest, static_cast<double>(xDest) + wDest, static_cast<double>(yDest) + hDest);
  if (!InDeviceSpace(sd) || !InDeviceSpace(d->LogicalToDevice().mapRect(dr))) return FALSE;
  // Only the part of the source inside the bitmap is copied, to the part of the
  // destination it maps to.
  const QRect part = sd.toAlignedRect().intersected(src.rect());
  if (part.isEmpty()) return FALSE;
  const bool mirrorX = (wSrc < 0) != (wDest < 0);
  const bool mirrorY = (hSrc < 0) != (hDest < 0);
  // The visible part as fractions of the asked source. With 100 columns from -20 and a bitmap 50
  // wide, columns 0 to 49 give 20 / 100 = 0.2 and 70 / 100 = 0.7; the + 1 is there because
  // QRect::right() is the last column itself. On a destination 200 wide from 0 that covers 40 to
  // 140.
  double fx0 = (part.left() - sd.left()) / sd.width(), fx1 = (part.right() + 1 - sd.left()) / sd.width();
  double fy0 = (part.top() - sd.top()) / sd.height(), fy1 = (part.bottom() + 1 - sd.top()) / sd.height();
  // Mirroring swaps the sides the fractions are measured from: 0.2 to 0.7 becomes 0.3 to 0.8.
  if (mirrorX) std::tie(fx0, fx1) = std::pair(1 - fx1, 1 - fx0);
  if (mirrorY) std::tie(fy0, fy1) = std::pair(1 - fy1, 1 - fy0);
  // The part was rounded out to whole pixels and may reach slightly beyond the asked source, so
  // the fractions are held between 0 and 1 and nothing is drawn outside the destination.
  const QRectF target(QPointF(dr.left() + std::max(0.0, fx0) * dr.width(), dr.top() + std::max(0.0, fy0) * dr.height()),
                      QPointF(dr.left() + std::min(1.0, fx1) * dr.width(), dr.top() + std::min(1.0, fy1) * dr.height()));
  EmfWriter* recorder = Recorder(d);
  // An unscaled copy (a memory canvas shown in its window) is drawn straight
  // from the source's pixels, unless the source is the image painted on.
  bool direct = !recorder && !mirrorX && !mirrorY && src.format() == QImage::Format_RGB32 &&
                target == QRectF(target.topLeft().toPoint(), part.size());
  if (direct) {
    QPainter* p = Begin(d);
    if (!p) return FALSE;
    const QPaintDevice* device = p->device();
    // Equal pixel addresses mean that source and destination are the same image, as when a canvas
    // scrolls itself. Reading while painting over it could pick up new pixels, so the part is
    // copied first. A painter that scales or rotates also takes the copying way.
    const bool sameImage = device && device->devType() == QInternal::Image &&
                           static_cast<const QImage*>(device)->constBits() == src.constBits();
    direct = !sameImage && p->transform().type() <= QTransform::TxTranslate;
  }
  QImage pixels;
  if (!direct) {
    pixels = src.copy(part).convertToFormat(QImage::Format_RGB32);
    if (mirrorX || mirrorY) pixels = pixels.mirrored(mirrorX, mirrorY);
  }
  if (recorder) {
    BITMAPINFOHEADER bih;
    std::vector<uint8_t> bits;
    ImageToDib(pixels, bih, bits);
    recorder->StretchDIBits(ToRect(d->LogicalToDevice().mapRect(target)),
                            POINT{static_cast<LONG>(target.left()), static_cast<LONG>(target.top())},
                            SIZE{static_cast<LONG>(target.width()), static_cast<LONG>(target.height())}, POINT{0, 0},
                            SIZE{pixels.width(), pixels.height()}, bih, bits.data(), bits.size(), rop);
    RecordBounds(d, target);
    return TRUE;
  }
  QPainter* p = Begin(d);
  if (!p) return FALSE;
  bool supported = true;
  QPainter::CompositionMode mode = RopMode(rop, supported);
  // Replaces the ROP2 mode that Begin has just set, because the transfer's own operation decides
  // here.
  SetComposition(p, mode);
  if (direct)
    p->drawImage(target.topLeft(), src, QRectF(part));
  else
    p->drawImage(target, pixels);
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
  // Both DCs may have different mappings, and BitBlt must not scale pixels. A destination of 100
  // pixels with a source that has 2 pixels to a unit gives a source width of 50 units, which
  // covers the same 100 pixels.
  QRectF sl = inv.mapRect(QRectF(o, dd.size()));
  // Checked before the extents are rounded to int, as a source with a tiny scale can make them
  // huge.
  if (!InDeviceSpace(sl)) return FALSE;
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
  const long long h = std::abs(static_cast<long long>(lpbmi->bmiHeader.biHeight));
  // Turns a row counted from the bottom into one counted from the top: with 100 rows, ySrc 0 and
  // SrcHeight 30 the copy starts at 100 - 0 - 30 = 70. It is computed in long long so that extreme
  // values don't overflow before the range check. A negative biHeight means the rows already run
  // from the top, and ySrc is used as it is.
  const long long bottomUp = h - ySrc - SrcHeight;
  if (lpbmi->bmiHeader.biHeight > 0 && (bottomUp < INT_MIN || bottomUp > INT_MAX)) {
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(hbm);
    return 0;
  }
  const int ys = lpbmi->bmiHeader.biHeight > 0 ? static_cast<int>(bottomUp) : ySrc;
  BOOL ok = StretchBlt(hdc, xDest, yDest, DestWidth, DestHeight, mem, xSrc, ys, SrcWidth, SrcHeight, rop);
  // The DC's own bitmap goes back in first, so that the temporary bitmap is no longer selected
  // when it is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(hbm);
  return ok ? SrcHeight : 0;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh, ULONG ulMode) {
  Dc* d = GetDc(hdc);
  // Only the two rectangle modes pass; a triangle mesh has another layout and can't be read as
  // GRADIENT_RECT.
  if (!d || !pVertex || !pMesh || ulMode > GRADIENT_FILL_RECT_V) return FALSE;
  const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
  for (ULONG i = 0; i < nMesh; ++i) {
    // The indices come from the caller's mesh and are checked before use. Rectangles before a bad
    // one have been drawn by then, although the call returns FALSE.
    if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex) return FALSE;
    const TRIVERTEX& a = pVertex[rects[i].UpperLeft];
    const TRIVERTEX& b = pVertex[rects[i].LowerRight];
    const QRectF r = NormRect(a.x, a.y, b.x, b.y);
    // Vertex colours have 16 bits per channel, and the high byte is the 8-bit value: 0xFF00
    // becomes 255.
    const QColor ca(a.Red >> 8, a.Green >> 8, a.Blue >> 8);
    const QColor cb(b.Red >> 8, b.Green >> 8, b.Blue >> 8);
    if (Recorder(d)) {
      // Recorded as bands of solid colour, one per device pixel of the run.
      const int steps = std::max(1, static_cast<int>(ulMode == GRADIENT_FILL_RECT_V ? r.height() : r.width()));
      for (int k = 0; k < steps; ++k) {
        // Dividing by steps - 1 makes the first band exactly the first colour and the last band
        // exactly the second: 5 bands give 0, 0.25, 0.5, 0.75 and 1. A single band takes the first
        // colour and avoids dividing by 0.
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
  // Steps along the longer axis and moves the other one when the error falls below 0. From (0,0)
  // to (4,2) the error starts at 2, and the callback gets (0,0), (1,0), (2,1) and (3,1). If start
  // and end are equal, it isn't called at all.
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
  // A size of 0 or less means the icon's own size, which is how DrawIcon asks for it.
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
    // SourceOver keeps the icon's transparent parts see-through, whatever ROP2 mode the DC has.
    // Smoothing is turned on here regardless of the stretch mode.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(r, img);
  }
  return TRUE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) { return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL); }

void port::SetDisplayMetrics(SIZE sizePixels, SIZE sizeMillimetres) {
  // A size that isn't positive in every part removes the setting, and new DCs use the screen's
  // size again.
  if (sizePixels.cx <= 0 || sizePixels.cy <= 0 || sizeMillimetres.cx <= 0 || sizeMillimetres.cy <= 0) {
    g_display.reset();
    return;
  }
  g_display = std::make_pair(QSize(sizePixels.cx, sizePixels.cy), QSize(sizeMillimetres.cx, sizeMillimetres.cy));
}

// A screen DC has no painter, so it serves for measuring and GetDeviceCaps; shapes drawn on it
// have no effect.
HDC port::CreateDisplayDC() {
  Dc* d = NewDc(Dc::Type::Screen);
  return reinterpret_cast<HDC>(static_cast<Object*>(d));
}

// ---------------------------------------------------------------------------
// Attaching painters (window layer)

namespace port::qt {

// Lends a painter to the CDC through a new DC. The painter stays the caller's, and its transform
// and clip at this moment become the base under which the DC draws. Each call needs a matching
// DetachPainter, which undoes the save made here. With a null painter the CDC is left unchanged.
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
    // Gives the painter back in the state it had at AttachPainter, without the changes ApplyState
    // made. A painter that has already ended has no saved state left to restore.
    if (d->external && d->external->isActive()) d->external->restore();
    d->external = nullptr;
    delete d;
  }
  // The CDC may outlive the deleted DC, so its handles are cleared, which also makes a second
  // DetachPainter do nothing.
  dc.m_hDC = nullptr;
  dc.m_hAttribDC = nullptr;
}

HDC CreateScreenDC() { return port::CreateDisplayDC(); }

}  // namespace port::qt
