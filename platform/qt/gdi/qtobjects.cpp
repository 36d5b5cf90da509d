// GDI objects: pens, brushes, fonts, bitmaps, palettes, regions and icons, the
// stock objects and the system colours.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QThread>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"
#include "win/paths.h"

// Keeps Win32 drawing handles as heap objects derived from Object, whose address is the handle,
// and turns them into Qt pens, brushes, fonts, images and regions. Creating an object enters its
// address in a registry, destroying it takes it out, and calls that receive a raw handle look
// there before they touch the memory. Three layers sit on that: the Win32 functions, the MFC
// classes that hold a handle and forward to those functions, and the port::qt accessors. Bitmaps
// are stored as 32-bit images whatever depth they report, and must be flushed before their pixels
// are used directly.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace port::gdi {

namespace {

// Guards both the live set and the wrapper map. It is not recursive, so nothing that locks it
// again, such as IsLive or the destruction of an Object, may run while it is held.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// The set is allocated on first use and not freed, so objects destroyed while the program exits
// can still take themselves out of it.
std::unordered_set<const void*>& Live() {
  static auto* s = new std::unordered_set<const void*>;
  return *s;
}

// Wrappers that CGdiObject::FromHandle hands out, one per handle, kept for the
// life of the object (MFC's temporary map, made permanent).
std::unordered_map<const void*, std::unique_ptr<CGdiObject>>& Wrappers() {
  static auto* m = new std::unordered_map<const void*, std::unique_ptr<CGdiObject>>;
  return *m;
}

}  // namespace

// The address registered here is that of the Object base. Code that makes a handle therefore casts
// to Object* first, so that the handle equals this address.
Object::Object(Kind k) : kind(k) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Live().insert(this);
}

// Unregisters the object and destroys the wrapper that FromHandle may have made for it, so
// CGdiObject pointers obtained from FromHandle end with the object they name.
Object::~Object() {
  // A later object at this address is a new one to a metafile being written.
  if (kind == Kind::Pen || kind == Kind::Brush || kind == Kind::Font) EmfWriter::ForgetEverywhere(this);
  // Declared outside the locked block so that the wrapper is destroyed after the mutex is
  // released; its destructor runs code that can lock the same mutex.
  std::unique_ptr<CGdiObject> wrapper;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Live().erase(this);
    auto it = Wrappers().find(this);
    if (it != Wrappers().end()) {
      wrapper = std::move(it->second);
      Wrappers().erase(it);
    }
  }
  // With a null handle the wrapper's destructor returns at DeleteObject's first test and cannot
  // try to delete this object a second time.
  if (wrapper) wrapper->m_hObject = nullptr;
}

// Compares the address only and does not read the memory behind it, so a stale pointer can be
// asked about. The answer holds for the moment of the call, and an address reused by a newer
// object counts as live.
bool IsLive(const void* handle) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  return Live().count(handle) != 0;
}

// The top byte of the COLORREF is dropped and the result is opaque. Red is the lowest byte:
// 0x0000FF gives red and 0xFF0000 gives blue.
QColor Color(COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }

// An index not listed gives 0, which a caller cannot tell from a real black such as
// COLOR_WINDOWTEXT.
DWORD SysColor(int index) {
  // The classic Windows scheme, so that skinned controls look as designed.
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION: return RGB(191, 205, 219);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER: return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER: return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE: return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 102, 204);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(185, 209, 234);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(215, 228, 242);
    case COLOR_MENUHILIGHT: return RGB(51, 153, 255);
    case COLOR_MENUBAR: return RGB(240, 240, 240);
    default: return 0;
  }
}

// Builds the table once, on the first call, and returns the same object for an index from then on.
// The stock flag makes DeleteObject report success and leave these objects alone. Slots that are
// not filled stay null.
HGDIOBJ Stock(int index) {
  static std::vector<Object*>* table = [] {
    // The table is indexed directly by the stock constants, so its size rests on DC_PEN being the
    // highest of them. A higher one would need a larger table.
    auto* t = new std::vector<Object*>(DC_PEN + 1, nullptr);
    auto brush = [](UINT style, COLORREF cr) {
      auto* b = new Brush;
      b->lb = LOGBRUSH{style, cr, 0};
      b->stock = true;
      return b;
    };
    auto pen = [](UINT style, COLORREF cr) {
      auto* p = new Pen;
      // Width 0 makes ToQPen return a cosmetic pen, one device pixel wide at any scale.
      p->lp = LOGPEN{style, POINT{0, 0}, cr};
      p->stock = true;
      return p;
    };
    auto font = [](LONG height, const wchar_t* face, BYTE pitch) {
      auto* f = new Font;
      f->lf.lfHeight = height;
      f->lf.lfWeight = FW_NORMAL;
      f->lf.lfPitchAndFamily = pitch;
      wcsncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
      f->stock = true;
      return f;
    };
    (*t)[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    (*t)[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    (*t)[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    (*t)[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    (*t)[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
    (*t)[NULL_BRUSH] = brush(BS_NULL, 0);
    (*t)[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    (*t)[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    (*t)[NULL_PEN] = pen(PS_NULL, 0);
    (*t)[OEM_FIXED_FONT] = font(-12, L"Courier New", FIXED_PITCH | FF_MODERN);
    (*t)[ANSI_FIXED_FONT] = font(-12, L"Courier New", FIXED_PITCH | FF_MODERN);
    (*t)[ANSI_VAR_FONT] = font(-11, L"MS Sans Serif", VARIABLE_PITCH | FF_SWISS);
    (*t)[SYSTEM_FONT] = font(-13, L"System", VARIABLE_PITCH | FF_SWISS);
    (*t)[DEVICE_DEFAULT_FONT] = font(-13, L"System", VARIABLE_PITCH | FF_SWISS);
    (*t)[SYSTEM_FIXED_FONT] = font(-12, L"Courier New", FIXED_PITCH | FF_MODERN);
    (*t)[DEFAULT_GUI_FONT] = font(-11, L"MS Shell Dlg", VARIABLE_PITCH | FF_SWISS);
    auto* pal = new Palette;
    pal->stock = true;
    static const BYTE base[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                     {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                     {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (auto& c : base) pal->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    (*t)[DEFAULT_PALETTE] = pal;
    (*t)[DC_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    (*t)[DC_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    return t;
  }();
  // The test for a negative index must come first, since the cast to size_t below would turn it
  // into a huge one.
  if (index < 0 || index >= static_cast<int>(table->size())) return nullptr;
  return (*table)[static_cast<size_t>(index)];
}

// Replaces Windows face names by fonts of similar kind. An unknown face comes back exactly as
// given, so that Qt can look for it by name, and an empty one becomes Liberation Sans.
QString MapFace(const QString& face) {
  static const QHash<QString, QString> map = {
      {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},
      {"ms sans serif", "Liberation Sans"},
      {"ms shell dlg", "Liberation Sans"},
      {"ms shell dlg 2", "Liberation Sans"},
      {"microsoft sans serif", "Liberation Sans"},
      {"tahoma", "DejaVu Sans"},
      {"verdana", "DejaVu Sans"},
      {"segoe ui", "Liberation Sans"},
      {"system", "Liberation Sans"},
      {"calibri", "Liberation Sans"},
      {"arial narrow", "Liberation Sans Narrow"},
      {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},
      {"ms serif", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"},
      {"consolas", "Liberation Mono"},
      {"lucida console", "DejaVu Sans Mono"},
      {"simsun", "DejaVu Sans"},
      {"nsimsun", "DejaVu Sans"},
      {"\u5b8b\u4f53", "DejaVu Sans"},
      {"\u65b0\u5b8b\u4f53", "DejaVu Sans"},
      {"microsoft yahei", "DejaVu Sans"},
      {"\u5fae\u8f6f\u96c5\u9ed1", "DejaVu Sans"},
  };
  // The lookup ignores case and outer blanks, so " Arial " finds "arial". Keys added to the table
  // must therefore be in lower case.
  const QString key = face.trimmed().toLower();
  auto it = map.find(key);
  if (it != map.end()) return it.value();
  if (key.isEmpty()) return "Liberation Sans";
  return face;
}

// Builds the font in an order that matters: family, size, weight and slant first, the stretch
// last, because the stretch is worked out from the metrics of the font so far. lfEscapement and
// lfOrientation are not read, as a QFont holds no rotation. The application must exist before
// fonts are measured.
QFont ToQFont(const LOGFONTW& lf) {
  port::qt::EnsureApplication();
  // The length is bounded because a LOGFONT from elsewhere may fill the whole name array without a
  // terminating zero.
  QString face = QString::fromWCharArray(lf.lfFaceName, static_cast<int>(wcsnlen(lf.lfFaceName, LF_FACESIZE)));
  QFont f(MapFace(face));
  // Family and pitch count only when no face is named. The high four bits hold the family and the
  // low two the pitch. The fixed-pitch test runs last, so a roman font that also asks for fixed
  // pitch ends as Liberation Mono.
  if (face.trimmed().isEmpty()) {
    const BYTE family = lf.lfPitchAndFamily & 0xF0;
    if (family == FF_ROMAN) f.setFamily("Liberation Serif");
    if (family == FF_MODERN || (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH) f.setFamily("Liberation Mono");
  }
  f.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferDefault);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  // lfHeight < 0 is the character (em) height; > 0 the cell height, which
  // includes the internal leading; 0 is the default size.
  LONG h = lf.lfHeight;
  // The default height is taken as a character height of 13 pixels, so it follows the negative
  // branch below.
  if (h == 0) h = -13;
  // Heights beyond what any drawing uses are limited, so that a damaged
  // metafile cannot ask for a glyph of millions of pixels.
  h = std::clamp<LONG>(h, -16384, 16384);
  // A height of -12 becomes a pixel size of 12. The limit applied above also means that -h cannot
  // overflow, even for the smallest LONG.
  if (h < 0) {
    f.setPixelSize(static_cast<int>(-h));
  } else {
    // A cell height cannot be set directly, so the font is measured at 100 pixels and scaled. If
    // ascent plus descent come to 115 there, a cell height of 23 gives 23 * 100 / 115 = 20 pixels.
    // The result is kept at 1 or more, as Qt does not accept a pixel size of 0.
    QFont probe = f;
    probe.setPixelSize(100);
    QFontMetricsF fm(probe);
    const double cell = fm.ascent() + fm.descent();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(h * 100.0 / (cell > 0 ? cell : 100.0)))));
  }
  // Weight 0 means "don't care" and leaves Qt's default. Other positive values are held to 100 to
  // 900 and passed on unscaled.
  if (lf.lfWeight > 0) f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  // lfWidth asks for an average character width, which Qt expresses as a stretch in percent. If
  // the font averages 6 pixels and lfWidth is 9, the stretch is 150. Zero keeps the natural width.
  if (lf.lfWidth > 0) {
    QFontMetricsF fm(f);
    const double avg = fm.averageCharWidth();
    if (avg > 0) f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf.lfWidth / avg)), 1, 4000));
  }
  return f;
}

// Reads the line style from lopnStyle and the caps, joins and geometric flag from extStyle, the
// two halves into which CreatePen splits its style argument. A null pen draws nothing, just like
// PS_NULL.
QPen ToQPen(const Pen* pen, const DcState& st) {
  if (!pen || (pen->lp.lopnStyle & PS_STYLE_MASK) == PS_NULL) return QPen(Qt::NoPen);
  const UINT style = pen->lp.lopnStyle & PS_STYLE_MASK;
  const int width = pen->lp.lopnWidth.x;
  QPen qp(Color(pen->lp.lopnColor));
  // Width 0 is cosmetic and stays one device pixel under any transform, while width 1 is one
  // logical unit and scales with the painter.
  if (width <= 1) {
    qp.setWidth(width <= 0 ? 0 : 1);
    qp.setCosmetic(width <= 0);
    qp.setCapStyle(Qt::FlatCap);
    qp.setJoinStyle(Qt::MiterJoin);
  } else {
    // Caps and joins are round unless extStyle says otherwise, so a pen made with a plain style
    // and a width above 1 has round ends.
    qp.setWidthF(width);
    const DWORD cap = pen->extStyle & PS_ENDCAP_MASK;
    const DWORD join = pen->extStyle & PS_JOIN_MASK;
    qp.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
    qp.setJoinStyle(join == PS_JOIN_MITER ? Qt::MiterJoin : join == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin);
  }
  // Windows draws styled lines only with pens one pixel wide.
  if (width <= 1 || (pen->extStyle & PS_GEOMETRIC)) {
    // A PS_DASH pen of width 3 stays solid unless it carries PS_GEOMETRIC; the CPen overload that
    // takes a LOGBRUSH sets that flag.
    switch (style) {
      case PS_DASH: qp.setStyle(Qt::DashLine); break;
      case PS_DOT:
      case PS_ALTERNATE: qp.setStyle(Qt::DotLine); break;
      case PS_DASHDOT: qp.setStyle(Qt::DashDotLine); break;
      case PS_DASHDOTDOT: qp.setStyle(Qt::DashDotDotLine); break;
      // PS_SOLID and the styles not listed keep the solid line a new QPen starts with.
      default: break;
    }
  }
  (void)st;
  return qp;
}

// The DC state matters only for a pattern brush without an image, which falls back to a solid fill
// in the DC's text colour. Unknown styles become a solid brush of the stored colour.
QBrush ToQBrush(const Brush* brush, const DcState& st) {
  if (!brush || brush->lb.lbStyle == BS_NULL) return QBrush(Qt::NoBrush);
  switch (brush->lb.lbStyle) {
    case BS_HATCHED: {
      // A hatch value that matches no case stays a solid fill.
      Qt::BrushStyle s = Qt::SolidPattern;
      switch (brush->lb.lbHatch) {
        case HS_HORIZONTAL: s = Qt::HorPattern; break;
        case HS_VERTICAL: s = Qt::VerPattern; break;
        case HS_FDIAGONAL: s = Qt::BDiagPattern; break;
        case HS_BDIAGONAL: s = Qt::FDiagPattern; break;
        case HS_CROSS: s = Qt::CrossPattern; break;
        case HS_DIAGCROSS: s = Qt::DiagCrossPattern; break;
        default: break;
      }
      return QBrush(Color(brush->lb.lbColor), s);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
      if (!brush->pattern.isNull()) return QBrush(brush->pattern);
      return QBrush(Color(st.textColor));
    default: return QBrush(Color(brush->lb.lbColor));
  }
}

// Stores the pixels as ARGB32 when the image has an alpha channel and as RGB32 otherwise. Both
// take 32 bits a pixel, which is what lets other functions read the rows as QRgb. bitsPixel only
// records the depth to report, so a monochrome bitmap also has 32-bit rows.
HBITMAP NewBitmap(const QImage& image, int bitsPixel) {
  auto* b = new Bitmap;
  b->image = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                     : image.convertToFormat(QImage::Format_RGB32);
  b->bitsPixel = bitsPixel;
  // The cast goes through Object* so that the handle is the very address the registry holds.
  return reinterpret_cast<HBITMAP>(static_cast<Object*>(b));
}

// Calls EndPainter on the DC the bitmap is selected into, if there is one. Functions that read or
// write image directly call this first, so that they do not work on the pixels while the DC is
// still painting into them.
void Bitmap::Flush() {
  if (selectedIn) selectedIn->EndPainter();
}

namespace {

// Null until SetBitmapResourceLoader is called; BitmapResource then goes straight to the program's
// res folder.
BitmapResourceLoader g_resourceLoader = nullptr;

// The bit depth stored in a .bmp file's info header, 0 when it is no BMP.
int BmpFileDepth(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // The file header takes 14 bytes and the bit count lies 14 bytes into the info header, hence
  // offsets 28 and 29 and a read of 30 bytes. A shorter file counts as no BMP.
  QByteArray head = f.read(30);
  if (head.size() < 30 || head[0] != 'B' || head[1] != 'M') return 0;
  // The count is little-endian: bytes 24 and 0 give 24. The casts keep a byte above 127 from being
  // extended as a negative char.
  return static_cast<uint8_t>(head[28]) | (static_cast<uint8_t>(head[29]) << 8);
}

// Recolours the three standard greys in place, keeping each pixel's alpha. The image must already
// have 32 bits a pixel, since its rows are read as QRgb.
void MapSysColors(QImage& img) {
  const struct {
    QRgb from;
    int index;
  } map[] = {{qRgb(128, 128, 128), COLOR_3DSHADOW},
             {qRgb(192, 192, 192), COLOR_3DFACE},
             {qRgb(223, 223, 223), COLOR_3DLIGHT}};
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // The loop goes on after a match, so a replaced pixel is compared with the later entries
      // too. With the present colours none matches: 128 becomes 160, 192 becomes 240 and 223
      // becomes 227. A shadow colour of 192 would be changed again, to the face colour.
      for (const auto& m : map) {
        if ((line[x] & 0xFFFFFF) == (m.from & 0xFFFFFF)) {
          const DWORD c = SysColor(m.index);
          line[x] = qRgba(GetRValue(c), GetGValue(c), GetBValue(c), qAlpha(line[x]));
        }
      }
    }
  }
}

}  // namespace

// Expects the suffix in lower case and without a dot, as LoadPicture passes it.
bool QtReadsItself(const QByteArray& suffix) {
  static constexpr const char* kBuiltIn[] = {"png", "bmp", "ppm", "pgm", "pbm", "xpm", "xbm"};
  return std::find(std::begin(kBuiltIn), std::end(kBuiltIn), suffix) != std::end(kBuiltIn);
}

// Tries the format the file name promises, then lets Qt find out from the content. Returns a null
// image for an empty path or a file that neither attempt can read.
QImage LoadPicture(const CString& path) {
  if (path.IsEmpty()) return {};
  const QString native = QString::fromStdString(port::NativePath(static_cast<LPCWSTR>(path)));
  // A file named for a format Qt reads itself is read as that format first.
  const QByteArray suffix = QFileInfo(native).suffix().toLower().toLatin1();
  if (QtReadsItself(suffix)) {
    QImageReader named(native, suffix);
    // Without this the reader could pick another format on its own, and the first attempt would
    // not be tied to the suffix.
    named.setAutoDetectImageFormat(false);
    named.setAutoTransform(true);
    QImage img = named.read();
    // A missing file ends the search here, as a second reader could not open it either. Any other
    // error, such as a JPEG named .png, goes on to the detection below.
    if (!img.isNull() || named.error() == QImageReader::FileNotFoundError) return img;
  }
  // Another format, or a file whose name does not say what it holds.
  QImageReader reader(native);
  // Applies the orientation stored with the picture, so the size returned may have width and
  // height exchanged.
  reader.setAutoTransform(true);
  return reader.read();
}

// Asks the installed loader for a file name first. Only if that gives none does it search the res
// folder, where id 105 is tried as 105.bmp, 105.png and 105.gif in that order. A name from the
// loader is final: if that file cannot be read, the folder is not tried.
QImage BitmapResource(HINSTANCE hInst, LPCWSTR name) {
  CString file;
  if (g_resourceLoader) file = g_resourceLoader(hInst, name);
  if (file.IsEmpty()) {
    CString n;
    // A resource id is a small integer stored in the pointer itself, so it must be formatted as a
    // number and not read as a string.
    if (IS_INTRESOURCE(name)) {
      n.Format(L"%u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    } else {
      n = name;
    }
    CString folder = port::ProgramFolder().c_str();
    for (const wchar_t* ext : {L".bmp", L".png", L".gif"}) {
      CString candidate = folder + L"\\res\\" + n + ext;
      QImage img = LoadPicture(candidate);
      if (!img.isNull()) return img;
    }
    return {};
  }
  return LoadPicture(file);
}

// Caches the converted font in the Font object, but only on the application's thread. Other
// threads convert afresh at each call and so do not touch the shared cache. A change to lf after
// the first cached call would not show in the result. The pointer must not be null.
QFont QtFontOf(Font* f) {
  port::qt::EnsureApplication();
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return ToQFont(f->lf);
  if (!f->qtFont) f->qtFont = ToQFont(f->lf);
  return *f->qtFont;
}

}  // namespace port::gdi

using namespace port::gdi;

void port::SetBitmapResourceLoader(BitmapResourceLoader loader) { g_resourceLoader = loader; }

// ---------------------------------------------------------------------------
// Win32 object calls

HGDIOBJ GetStockObject(int i) { return Stock(i); }

// Returns FALSE for a handle that is null, unknown, a DC, or a bitmap still selected into one. A
// caller that gets FALSE for a selected bitmap has to select another into the DC and call again.
BOOL DeleteObject(HGDIOBJ ho) {
  if (!ho || !IsLive(ho)) return FALSE;
  auto* o = static_cast<Object*>(ho);
  // Stock objects count as deleted although they stay, so callers need not know whether a handle
  // was stock. DCs are refused here.
  if (o->stock || o->kind == Kind::Dc) return o->stock ? TRUE : FALSE;
  if (o->kind == Kind::Bitmap && static_cast<Bitmap*>(o)->selectedIn) return FALSE;  // still selected
  delete o;
  return TRUE;
}

// Copies the description of an object into the caller's buffer, cut to the size given, and returns
// the number of bytes copied. Kinds without a case, such as regions and icons, give 0.
int GetObjectW(HGDIOBJ h, int c, LPVOID pv) {
  if (!h || !IsLive(h)) return 0;
  auto* o = static_cast<Object*>(h);
  auto put = [&](const void* src, int size) {
    // A null buffer is a question about the size needed, so c is not looked at. With a buffer, a
    // count of zero or less copies nothing.
    if (!pv) return size;
    const int n = std::min(c, size);
    if (n <= 0) return 0;
    std::memcpy(pv, src, static_cast<size_t>(n));
    return n;
  };
  switch (o->kind) {
    case Kind::Pen: return put(&static_cast<Pen*>(o)->lp, sizeof(LOGPEN));
    case Kind::Brush: return put(&static_cast<Brush*>(o)->lb, sizeof(LOGBRUSH));
    case Kind::Font: return put(&static_cast<Font*>(o)->lf, sizeof(LOGFONTW));
    case Kind::Palette: {
      // A palette reports only its number of entries, as a WORD; the colours come from
      // CPalette::GetPaletteEntries.
      WORD n = static_cast<WORD>(static_cast<Palette*>(o)->entries.size());
      return put(&n, sizeof(WORD));
    }
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      DIBSECTION ds{};
      ds.dsBm.bmType = 0;
      ds.dsBm.bmWidth = b->image.width();
      ds.dsBm.bmHeight = b->image.height();
      // Device-dependent rows are padded to 16 bits: 3 pixels of 24 bits are 72 bits, which gives
      // 10 bytes.
      ds.dsBm.bmWidthBytes = ((b->image.width() * b->bitsPixel + 15) / 16) * 2;
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
      // The pointer leads into the bitmap's own storage and is valid no longer than the bitmap. It
      // stays null for other bitmaps and for a DIB section whose dibBits is empty.
      ds.dsBm.bmBits = b->dibSection && !b->dibBits.empty() ? b->dibBits.data() : nullptr;
      // The size of the buffer decides which structure is returned: one large enough for a
      // DIBSECTION gets the whole of it, a smaller one only the BITMAP at its start.
      if (b->dibSection && c >= static_cast<int>(sizeof(DIBSECTION))) {
        // DIB rows are padded to 32 bits, so the 72 bits of 3 pixels now take 12 bytes instead of
        // 10. This must be set before biSizeImage, which is computed from it.
        ds.dsBm.bmWidthBytes = ((b->image.width() * b->bitsPixel + 31) / 32) * 4;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = b->image.width();
        ds.dsBmih.biHeight = b->image.height();
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = static_cast<WORD>(b->bitsPixel);
        ds.dsBmih.biCompression = BI_RGB;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(ds.dsBm.bmWidthBytes * b->image.height());
        return put(&ds, sizeof(DIBSECTION));
      }
      if (b->dibSection) ds.dsBm.bmWidthBytes = ((b->image.width() * b->bitsPixel + 31) / 32) * 4;
      return put(&ds.dsBm, sizeof(BITMAP));
    }
    default: return 0;
  }
}

// Splits the style: the low bits go to lopnStyle and the rest to extStyle. PS_DASH | PS_GEOMETRIC
// is stored as PS_DASH in the one and PS_GEOMETRIC in the other. GetObjectW thus returns a LOGPEN
// with a plain style. A negative width becomes 0.
HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  auto* p = new Pen;
  p->lp = LOGPEN{static_cast<UINT>(iStyle & PS_STYLE_MASK), POINT{std::max(cWidth, 0), 0}, color & 0xFFFFFF};
  p->extStyle = static_cast<DWORD>(iStyle) & ~static_cast<DWORD>(PS_STYLE_MASK);
  return reinterpret_cast<HPEN>(static_cast<Object*>(p));
}

HPEN CreatePenIndirect(const LOGPEN* plpen) {
  if (!plpen) return nullptr;
  return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (!plbrush) return nullptr;
  auto* b = new Brush;
  b->lb = *plbrush;
  // Only the three colour bytes are kept, so the top byte does not appear in what GetObjectW
  // returns.
  b->lb.lbColor &= 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(static_cast<Object*>(b));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb{BS_SOLID, color, 0};
  return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
  // The check relies on the hatch constants being consecutive from HS_HORIZONTAL to HS_DIAGCROSS.
  if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) return nullptr;
  LOGBRUSH lb{BS_HATCHED, color, static_cast<ULONG_PTR>(iHatch)};
  return CreateBrushIndirect(&lb);
}

// Takes its own copy of the pixels, so that drawing into the bitmap or deleting it later leaves
// the brush as it was. lbHatch keeps the handle for GetObjectW, while ToQBrush paints with the
// copy.
HBRUSH CreatePatternBrush(HBITMAP hbm) {
  auto* bm = Get<Bitmap>(hbm, Kind::Bitmap);
  if (!bm) return nullptr;
  // Must come before the copy below, so that the painter of a DC holding the bitmap is finished
  // first.
  bm->Flush();
  auto* b = new Brush;
  b->lb = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hbm)};
  b->pattern = bm->image.copy();
  return reinterpret_cast<HBRUSH>(static_cast<Object*>(b));
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
  if (!lplf) return nullptr;
  auto* f = new Font;
  f->lf = *lplf;
  // Ensures a terminated name whatever the caller passed, since wide-string functions may later
  // read it from GetObjectW's result.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(static_cast<Object*>(f));
}

HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  LOGFONTW lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  lf.lfItalic = static_cast<BYTE>(bItalic);
  lf.lfUnderline = static_cast<BYTE>(bUnderline);
  lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long name
  // is cut and still ends in a zero.
  if (pszFaceName) wcsncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

// Turns the caller's rows into a 32-bit image. Only 1, 24 and 32 bits a pixel are read, and other
// depths give a black bitmap. The depth recorded is 1 for one-bit input and 32 for the rest, so a
// 24-bit bitmap reports 32 afterwards.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  if (nWidth < 0 || nHeight < 0) return nullptr;
  const int bpp = static_cast<int>(nPlanes * nBitCount);
  // A zero-sized bitmap is the 1 x 1 monochrome one, as on Windows.
  QImage img = UnfilledImage(std::max(nWidth, 1), std::max(nHeight, 1));
  // Rows given at a depth read below set every pixel; otherwise the bitmap
  // starts black.
  const bool bRows = lpBits && nWidth > 0 && nHeight > 0;
  if (!bRows || (bpp != 1 && bpp != 24 && bpp != 32)) img.fill(Qt::black);
  if (bRows) {
    // Device-dependent rows: top-down, each padded to 16 bits.
    const auto* src = static_cast<const uint8_t*>(lpBits);
    // At 1 bit a pixel, 10 pixels need (10 + 15) / 16 * 2 = 2 bytes; a width of 17 needs 4.
    const int stride = ((nWidth * bpp + 15) / 16) * 2;
    for (int y = 0; y < nHeight; ++y) {
      // The product is taken in size_t because the offset into a large bitmap could exceed an int.
      const uint8_t* row = src + static_cast<size_t>(y) * static_cast<size_t>(stride);
      auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < nWidth; ++x) {
        switch (bpp) {
          // The leftmost pixel is the highest bit: pixel 10 is bit 0x20 of byte 1. A set bit is
          // white.
          case 1: out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0); break;
          // The bytes of a pixel come as blue, green, red, hence the reversed indexes. At 32 bits
          // the fourth byte is ignored.
          case 24: out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
          case 32: out[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
          default: break;
        }
      }
    }
  }
  return NewBitmap(img, nWidth == 0 || nHeight == 0 ? 1 : (bpp == 1 ? 1 : 32));
}

namespace {

// A bitmap of the depth of what the DC draws on (a memory DC's selected
// bitmap), black unless bUnfilled.
HBITMAP CompatibleBitmap(HDC hdc, int cx, int cy, bool bUnfilled) {
  Dc* dc = GetDc(hdc);
  if (!dc || cx < 0 || cy < 0) return nullptr;
  int bpp = dc->bitsPixel;
  // A memory DC takes its depth from the bitmap it holds, so one with a monochrome bitmap selected
  // yields a monochrome bitmap here. Every other depth ends up as 32.
  if (dc->type == Dc::Type::Memory) {
    auto* sel = Get<Bitmap>(dc->st.bitmap, Kind::Bitmap);
    if (sel) bpp = sel->bitsPixel;
  }
  if (cx == 0 || cy == 0) return CreateBitmap(0, 0, 1, 1, nullptr);
  QImage img = UnfilledImage(cx, cy);
  if (!bUnfilled) img.fill(Qt::black);
  return NewBitmap(img, bpp == 1 ? 1 : 32);
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) { return CompatibleBitmap(hdc, cx, cy, false); }

// The pixels are undefined until they are drawn, so this suits only callers that paint the whole
// area.
HBITMAP port::CreateUnfilledCompatibleBitmap(HDC hdc, int cx, int cy) {
  return CompatibleBitmap(hdc, cx, cy, true);
}

// Combines the colour bitmap and the mask into one image with alpha. Given only one of them, it
// uses that bitmap's pixels as they are. The caller's bitmaps are left unchanged and still belong
// to the caller. The hotspot and fIcon are not read.
HICON CreateIconIndirect(PICONINFO piconinfo) {
  if (!piconinfo) return nullptr;
  auto* color = Get<Bitmap>(piconinfo->hbmColor, Kind::Bitmap);
  auto* mask = Get<Bitmap>(piconinfo->hbmMask, Kind::Bitmap);
  if (!color && !mask) return nullptr;
  if (color) color->Flush();
  if (mask) mask->Flush();
  QImage img = (color ? color->image : mask->image).convertToFormat(QImage::Format_ARGB32);
  if (color && mask) {
    // The two bitmaps may differ in size; only the area they share is masked and the rest keeps
    // its colour.
    for (int y = 0; y < img.height() && y < mask->image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      // Reading the mask as QRgb works even for a monochrome bitmap, since NewBitmap stores every
      // depth with 32 bits a pixel.
      const auto* m = reinterpret_cast<const QRgb*>(mask->image.constScanLine(y));
      for (int x = 0; x < img.width() && x < mask->image.width(); ++x) {
        if (qGray(m[x]) > 127) line[x] = 0;  // white mask pixels are transparent
      }
    }
  }
  return port::qt::CreateIconFromImage(img);
}

// Creates two new bitmaps, which the caller must delete. The mask is rebuilt from the alpha
// channel in the sense CreateIconIndirect expects: alpha below 128 gives white, which that
// function makes transparent again. As no hotspot is stored, the centre is reported, 16 for a
// width of 32.
BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
  auto* icon = Get<Icon>(hIcon, Kind::Icon);
  if (!icon || !piconinfo) return FALSE;
  QImage mask(icon->image.size(), QImage::Format_RGB32);
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      mask.setPixel(x, y, qAlpha(icon->image.pixel(x, y)) < 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
  }
  piconinfo->fIcon = TRUE;
  piconinfo->xHotspot = static_cast<DWORD>(icon->image.width() / 2);
  piconinfo->yHotspot = static_cast<DWORD>(icon->image.height() / 2);
  piconinfo->hbmColor = NewBitmap(icon->image, 32);
  piconinfo->hbmMask = NewBitmap(mask, 1);
  return TRUE;
}

BOOL DestroyIcon(HICON hIcon) {
  auto* icon = Get<Icon>(hIcon, Kind::Icon);
  if (!icon) return FALSE;
  delete icon;
  return TRUE;
}

// Loads the picture, then either scales it into an icon or turns it into a bitmap of the requested
// kind. A picture that cannot be loaded sets ERROR_FILE_NOT_FOUND. IMAGE_CURSOR is handled just
// like IMAGE_ICON.
HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (!name) return nullptr;
  QImage img;
  int depth = 32;
  if (fuLoad & LR_LOADFROMFILE) {
    // An integer id in place of a pointer cannot be read as a path.
    if (IS_INTRESOURCE(name)) return nullptr;
    img = LoadPicture(CString(name));
    // The depth is read from the file itself, as the decoded image need not have the depth the
    // file was stored with. A file that is no BMP keeps 32.
    const int d = BmpFileDepth(QString::fromStdString(port::NativePath(name)));
    if (d > 0) depth = d;
  } else {
    img = BitmapResource(hInst, name);
  }
  if (img.isNull()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    int w = cx, h = cy;
    // LR_DEFAULTSIZE fills in 32 only for a dimension given as 0. Without the flag, a 0 leaves the
    // picture at its own size.
    if (fuLoad & LR_DEFAULTSIZE) {
      if (w == 0) w = 32;
      if (h == 0) h = 32;
    }
    if (w > 0 && h > 0 && img.size() != QSize(w, h)) {
      img = img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return port::qt::CreateIconFromImage(img);
  }
  if (type != IMAGE_BITMAP) return nullptr;
  // Both dimensions must be positive for scaling; if either is 0, the bitmap keeps its own size.
  if (cx > 0 && cy > 0 && img.size() != QSize(cx, cy)) {
    img = img.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  // Alpha survives only at depth 32. A 24-bit BMP becomes RGB32 even if the decoded image has an
  // alpha channel.
  img = img.hasAlphaChannel() && depth == 32 ? img.convertToFormat(QImage::Format_ARGB32)
                                              : img.convertToFormat(QImage::Format_RGB32);
  // Must follow the conversion above, because MapSysColors needs 32-bit rows.
  if (fuLoad & LR_LOADMAP3DCOLORS) MapSysColors(img);
  // The file's depth is recorded only for a DIB section; any other bitmap reports 32, whatever the
  // file held.
  HBITMAP hbm = NewBitmap(img, (fuLoad & LR_CREATEDIBSECTION) ? depth : 32);
  if (fuLoad & LR_CREATEDIBSECTION) Get<Bitmap>(hbm, Kind::Bitmap)->dibSection = true;
  return hbm;
}

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  return static_cast<HBITMAP>(LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

// The structure ends in a variable-length array, so the caller's memory must really hold
// palNumEntries entries.
HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  if (!plpal) return nullptr;
  auto* p = new Palette;
  p->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  return reinterpret_cast<HPALETTE>(static_cast<Object*>(p));
}

UINT GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
  (void)hdc;
  // A true-colour display has no system palette.
  (void)iStart;
  (void)cEntries;
  (void)pPalEntries;
  return 0;
}

DWORD GetSysColor(int nIndex) { return SysColor(nIndex); }

// Returns one shared brush for each index, made on the first call. The stock flag keeps a caller's
// DeleteObject from destroying a brush that others also use. Indexes out of range give null.
HBRUSH GetSysColorBrush(int nIndex) {
  static std::vector<HBRUSH>* brushes = [] {
    auto* v = new std::vector<HBRUSH>;
    for (int i = 0; i <= COLOR_MENUBAR; ++i) {
      HBRUSH b = CreateSolidBrush(SysColor(i));
      Get<Brush>(b, Kind::Brush)->stock = true;
      v->push_back(b);
    }
    return v;
  }();
  if (nIndex < 0 || nIndex >= static_cast<int>(brushes->size())) return nullptr;
  return (*brushes)[static_cast<size_t>(nIndex)];
}

// ---------------------------------------------------------------------------
// Regions

namespace {
HRGN NewRegion(const QRegion& r) {
  auto* rg = new Region;
  rg->rgn = r;
  return reinterpret_cast<HRGN>(static_cast<Object*>(rg));
}
// Supplies the return value of the region calls: empty, exactly one rectangle, or several.
int RegionKind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
// Accepts the corners in either order: (10, 10) and (0, 0) give the rectangle at (0, 0) of size 10
// x 10. It is built from a size because the right and bottom edges are exclusive in GDI, whereas a
// QRect made from two points includes the second.
QRect QRectOf(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QSize(std::abs(x2 - x1), std::abs(y2 - y1)));
}
}  // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) { return NewRegion(QRegion(QRectOf(x1, y1, x2, y2))); }
HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  return NewRegion(QRegion(QRectOf(x1, y1, x2, y2), QRegion::Ellipse));
}
// Any mode but WINDING counts as alternate filling. Zero points give an empty region, not an
// error.
HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode) {
  if (!pptl || cPoint < 0) return nullptr;
  QPolygon poly;
  for (int i = 0; i < cPoint; ++i) poly << QPoint(pptl[i].x, pptl[i].y);
  return NewRegion(QRegion(poly, iMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}
// The destination must be an existing region. It may also be one of the sources, since each result
// is complete before it is assigned. For RGN_COPY the second source is ignored and may be null.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  auto* d = Get<Region>(hrgnDst, Kind::Region);
  auto* a = Get<Region>(hrgnSrc1, Kind::Region);
  auto* b = Get<Region>(hrgnSrc2, Kind::Region);
  if (!d || !a || (iMode != RGN_COPY && !b)) return ERROR;
  switch (iMode) {
    case RGN_AND: d->rgn = a->rgn.intersected(b->rgn); break;
    case RGN_OR: d->rgn = a->rgn.united(b->rgn); break;
    case RGN_XOR: d->rgn = a->rgn.xored(b->rgn); break;
    case RGN_DIFF: d->rgn = a->rgn.subtracted(b->rgn); break;
    case RGN_COPY: d->rgn = a->rgn; break;
    default: return ERROR;
  }
  return RegionKind(d->rgn);
}
BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto* r = Get<Region>(hrgn, Kind::Region);
  return r && r->rgn.contains(QPoint(x, y));
}
int GetRgnBox(HRGN hrgn, LPRECT lprc) {
  auto* r = Get<Region>(hrgn, Kind::Region);
  if (!r || !lprc) return ERROR;
  // The right edge is computed as left plus width because QRect::right() is one less: a region
  // from 0 to 10 must report 10, not 9.
  QRect b = r->rgn.boundingRect();
  *lprc = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return RegionKind(r->rgn);
}

// ---------------------------------------------------------------------------
// MFC GDI object classes

CGdiObject::~CGdiObject() { DeleteObject(); }

// Returns the same wrapper for a handle each time, valid until the object is destroyed. The
// wrapper's class follows the object's kind, which the typed FromHandle functions rely on when
// they cast the result; they do not check the kind themselves.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
  // Has to stand before the lock, as IsLive takes the same mutex.
  if (!h || !IsLive(h)) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& map = Wrappers();
  auto it = map.find(h);
  if (it != map.end()) return it->second.get();
  std::unique_ptr<CGdiObject> w;
  switch (static_cast<Object*>(h)->kind) {
    case Kind::Pen: w = std::make_unique<CPen>(); break;
    case Kind::Brush: w = std::make_unique<CBrush>(); break;
    case Kind::Font: w = std::make_unique<CFont>(); break;
    case Kind::Bitmap: w = std::make_unique<CBitmap>(); break;
    case Kind::Palette: w = std::make_unique<CPalette>(); break;
    case Kind::Region: w = std::make_unique<CRgn>(); break;
    default: w = std::make_unique<CGdiObject>(); break;
  }
  // The wrapper does not own the object: it only names it.
  w->m_hObject = h;
  CGdiObject* p = w.get();
  map[h] = std::move(w);
  return p;
}

// Only stores the handle and does not release one already held, which is why the Create functions
// call DeleteObject first. A null handle returns FALSE and leaves the member as it was.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (!hObject) return FALSE;
  m_hObject = hObject;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

// Deletes the object unless this is the wrapper that FromHandle registered for it. Such a wrapper
// keeps its handle and returns FALSE.
BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Wrappers from FromHandle never delete what they name.
  {
    // The lock ends with this block, before ::DeleteObject, which takes the same mutex while it
    // looks up and destroys the object.
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Wrappers().find(m_hObject);
    if (it != Wrappers().end() && it->second.get() == this) return FALSE;
  }
  // Detach clears the member first, so this object lets go of the handle even when ::DeleteObject
  // returns FALSE.
  BOOL ok = ::DeleteObject(Detach());
  return ok;
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
  m_hObject = ::GetStockObject(nIndex);
  return m_hObject != nullptr;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectW(m_hObject, nCount, lpObject); }

// The numbers are the OBJ_ values of the Win32 API. A dead or null handle, or a kind without a
// case, gives 0.
UINT CGdiObject::GetObjectType() const {
  if (!m_hObject || !IsLive(m_hObject)) return 0;
  switch (static_cast<Object*>(m_hObject)->kind) {
    case Kind::Pen: return 1;
    case Kind::Brush: return 2;
    case Kind::Dc: return 3;
    case Kind::Palette: return 5;
    case Kind::Font: return 6;
    case Kind::Bitmap: return 7;
    case Kind::Region: return 8;
    case Kind::EnhMeta: return 13;
    default: return 0;
  }
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
  CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
}
CPen* CPen::FromHandle(HPEN hPen) { return static_cast<CPen*>(CGdiObject::FromHandle(hPen)); }
// Shows the pattern of the Create functions: the old object goes first, then Attach turns a null
// handle into FALSE. After a failure the wrapper is empty and does not keep the earlier object.
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  DeleteObject();
  return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
// Adds PS_GEOMETRIC so that ToQPen keeps dash styles at any width. Of the brush only the colour is
// used, black when it is null. The array of dash lengths is not used, so a custom style is drawn
// solid.
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int, const DWORD*) {
  DeleteObject();
  return Attach(::CreatePen(nPenStyle | PS_GEOMETRIC, nWidth, pLogBrush ? pLogBrush->lbColor : 0));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) {
  DeleteObject();
  return Attach(::CreatePenIndirect(lpLogPen));
}
int CPen::GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
CBrush::CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
CBrush::CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }
CBrush* CBrush::FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
  DeleteObject();
  return Attach(::CreateSolidBrush(crColor));
}
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
  DeleteObject();
  return Attach(::CreateHatchBrush(nIndex, crColor));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
  DeleteObject();
  return Attach(::CreateBrushIndirect(lpLogBrush));
}
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  DeleteObject();
  return pBitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject))) : FALSE;
}
// Makes a brush of its own instead of taking the shared one from GetSysColorBrush, so this wrapper
// really owns what it holds.
BOOL CBrush::CreateSysColorBrush(int nIndex) {
  DeleteObject();
  return Attach(::CreateSolidBrush(::GetSysColor(nIndex)));
}
int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

CFont* CFont::FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
  DeleteObject();
  return Attach(::CreateFontIndirectW(lpLogFont));
}
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
  DeleteObject();
  return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                              nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}
// The size is in tenths of a point, so 120 means 12 points. It is passed on in lfHeight, where
// CreatePointFontIndirect expects it in that unit.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = nPointSize;
  if (lpszFaceName) wcsncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf, pDC);
}
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  if (!lpLogFont) return FALSE;
  LOGFONT lf = *lpLogFont;
  // lfHeight is in tenths of a point: convert to device pixels, then to the
  // DC's logical units, as MFC does.
  const int dpi = pDC && pDC->m_hDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
  // The divisor is 72 points to the inch times 10: at 96 dpi, 120 gives 96 * 120 / 720 = 16
  // pixels.
  POINT pt{0, static_cast<LONG>(std::lround(dpi * lf.lfHeight / 720.0))};
  POINT org{0, 0};
  if (pDC && pDC->m_hDC) {
    pDC->DPtoLP(&pt);
    // The origin is converted too, so that the subtraction below removes any offset in the DC's
    // mapping and leaves a pure length.
    pDC->DPtoLP(&org);
  }
  // The height is made negative to mean character height, not cell height. The absolute value
  // covers mappings in which y grows upwards.
  lf.lfHeight = -std::abs(pt.y - org.y);
  return CreateFontIndirect(&lf);
}
int CFont::GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap)); }
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
  DeleteObject();
  return Attach(::LoadBitmapW(nullptr, lpszResourceName));
}
// The id travels inside the string pointer, and BitmapResource takes it apart again.
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap) { return LoadBitmap(nIDBitmap); }
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  DeleteObject();
  return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) {
  if (!lpBitmap) return FALSE;
  return CreateBitmap(lpBitmap->bmWidth, lpBitmap->bmHeight, lpBitmap->bmPlanes, lpBitmap->bmBitsPixel,
                      lpBitmap->bmBits);
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  DeleteObject();
  return pDC ? Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight)) : FALSE;
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
  return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}
int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
// Takes four bytes a pixel whatever depth the bitmap reports, in the order blue, green, red and
// one that is ignored. The pixels written become opaque.
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) {
  auto* b = Get<Bitmap>(m_hObject, Kind::Bitmap);
  if (!b || !lpBits) return 0;
  b->Flush();
  // 32-bit rows, top-down, as GetBitmapBits returns them.
  const int w = b->image.width(), h = b->image.height();
  const DWORD need = static_cast<DWORD>(w * h * 4);
  const DWORD n = std::min(dwCount, need);
  const auto* src = static_cast<const uint8_t*>(lpBits);
  // Only whole pixels are written. With a count of 10 the loop stops after two pixels, though the
  // value returned is still 10.
  for (DWORD i = 0; i + 3 < n; i += 4) {
    const int px = static_cast<int>(i / 4);
    // The running pixel number is split into column and row: number 5 in a bitmap 4 wide is column
    // 1 of row 1.
    b->image.setPixel(px % w, px / w, qRgb(src[i + 2], src[i + 1], src[i]));
  }
  return n;
}
// Returns rows in the layout SetBitmapBits reads, so the two can be used as a pair, except that
// alpha is not carried over: the fourth byte is set to 0.
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
  auto* b = Get<Bitmap>(m_hObject, Kind::Bitmap);
  if (!b || !lpBits) return 0;
  b->Flush();
  const int w = b->image.width(), h = b->image.height();
  const DWORD n = std::min(dwCount, static_cast<DWORD>(w * h * 4));
  auto* dst = static_cast<uint8_t*>(lpBits);
  for (DWORD i = 0; i + 3 < n; i += 4) {
    const int px = static_cast<int>(i / 4);
    const QRgb c = b->image.pixel(px % w, px / w);
    dst[i] = static_cast<uint8_t>(qBlue(c));
    dst[i + 1] = static_cast<uint8_t>(qGreen(c));
    dst[i + 2] = static_cast<uint8_t>(qRed(c));
    dst[i + 3] = 0;
  }
  return n;
}
// The dimension is a value kept for the caller; the size of the image does not change. The
// previous value is returned.
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight) {
  auto* b = Get<Bitmap>(m_hObject, Kind::Bitmap);
  if (!b) return CSize(0, 0);
  CSize old(b->dimension);
  b->dimension = SIZE{nWidth, nHeight};
  return old;
}
CSize CBitmap::GetBitmapDimension() const {
  auto* b = Get<Bitmap>(m_hObject, Kind::Bitmap);
  return b ? CSize(b->dimension) : CSize(0, 0);
}

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
  return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
}
BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) {
  DeleteObject();
  return Attach(::CreatePalette(lpLogPalette));
}
// Fills a colour cube of 6 x 6 x 6 = 216 entries in steps of 51, from 0 to 255. The entry for a
// colour is at r * 36 + g * 6 + b, so pure red is number 180. The DC is not used.
BOOL CPalette::CreateHalftonePalette(CDC*) {
  DeleteObject();
  auto* p = new Palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        p->entries.push_back(PALETTEENTRY{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51),
                                          static_cast<BYTE>(b * 51), 0});
  return Attach(reinterpret_cast<HPALETTE>(static_cast<Object*>(p)));
}
int CPalette::GetEntryCount() const {
  auto* p = Get<Palette>(m_hObject, Kind::Palette);
  return p ? static_cast<int>(p->entries.size()) : 0;
}
// Returns how many entries were copied, which may be fewer than asked for: 10 entries from 210 of
// a palette of 216 give 6. A start beyond the end gives 0.
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
  auto* p = Get<Palette>(m_hObject, Kind::Palette);
  if (!p || !lpPaletteColors) return 0;
  UINT n = 0;
  for (UINT i = nStartIndex; i < p->entries.size() && n < nNumEntries; ++i, ++n) {
    lpPaletteColors[n] = p->entries[i];
  }
  return n;
}

CRgn* CRgn::FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
  DeleteObject();
  return Attach(::CreateRectRgn(x1, y1, x2, y2));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) {
  return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  DeleteObject();
  return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) {
  return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}
BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode) {
  DeleteObject();
  return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
  DeleteObject();
  QPainterPath path;
  // GDI gives the full width and height of the corner ellipse, while Qt expects radii, hence the
  // halves.
  path.addRoundedRect(QRectF(QRectOf(x1, y1, x2, y2)), x3 / 2.0, y3 / 2.0);
  auto* rg = new Region;
  // The curve is flattened to a polygon with whole-number points, as a region consists of whole
  // pixels.
  rg->rgn = QRegion(path.toFillPolygon().toPolygon());
  return Attach(reinterpret_cast<HRGN>(static_cast<Object*>(rg)));
}
// Writes into the region this object already holds, so one must have been created before the call;
// otherwise the result is ERROR. The same goes for CopyRgn.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
  return ::CombineRgn(*this, pRgn1 ? static_cast<HRGN>(*pRgn1) : nullptr,
                      pRgn2 ? static_cast<HRGN>(*pRgn2) : nullptr, nCombineMode);
}
int CRgn::CopyRgn(const CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }
BOOL CRgn::EqualRgn(const CRgn* pRgn) const {
  auto* a = Get<Region>(m_hObject, Kind::Region);
  auto* b = pRgn ? Get<Region>(pRgn->m_hObject, Kind::Region) : nullptr;
  return a && b && a->rgn == b->rgn;
}
int CRgn::OffsetRgn(int x, int y) {
  auto* r = Get<Region>(m_hObject, Kind::Region);
  if (!r) return ERROR;
  r->rgn.translate(x, y);
  return RegionKind(r->rgn);
}
int CRgn::OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(*this, lpRect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::PtInRegion(POINT point) const { return ::PtInRegion(*this, point.x, point.y); }
BOOL CRgn::RectInRegion(LPCRECT lpRect) const {
  auto* r = Get<Region>(m_hObject, Kind::Region);
  return r && lpRect && r->rgn.intersects(QRectOf(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom));
}
// Changes the region in place, so the handle stays the same for whoever else holds it. Without a
// region it does nothing.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
  auto* r = Get<Region>(m_hObject, Kind::Region);
  if (r) r->rgn = QRegion(QRectOf(x1, y1, x2, y2));
}
void CRgn::SetRectRgn(LPCRECT lpRect) {
  if (lpRect) SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// ---------------------------------------------------------------------------
// Qt accessors for the window layer

namespace port::qt {

namespace {
ApplicationFactory g_appFactory = nullptr;
}

// Has an effect only before the first EnsureApplication that finds no application, as an existing
// one is not replaced.
void SetApplicationFactory(ApplicationFactory factory) { g_appFactory = factory; }

// Qt's application sets the C library's locale from the desktop (LANG,
// LC_ALL) as it is made. Its numbers go back to "C" at once: the libraries we
// link (dxflib, libxlsxwriter, sqlite) read and write numbers through the C
// library and must keep the point. The language's decimal mark is a setting
// of our own (port::SetDecimalMark); the desktop's texts (LC_CTYPE) stay.
static void KeepNumbersInC() { std::setlocale(LC_NUMERIC, "C"); }

// Makes sure a Qt application exists before fonts and pixmaps are used. One that is already there
// is kept, and the result is false if it is a plain QCoreApplication, without GUI support.
// Otherwise the registered factory is tried, and a QGuiApplication is made here if the factory
// created none.
bool EnsureApplication() {
  if (QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (g_appFactory) {
    g_appFactory();
    if (QCoreApplication::instance()) {
      KeepNumbersInC();
      return true;
    }
  }
  // These are static because Qt keeps a reference to argc and uses argv for as long as the
  // application lives.
  static int argc = 1;
  static char name[] = "vrfsuite";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  KeepNumbersInC();
  return true;
}

QColor ToQColor(COLORREF cr) { return port::gdi::Color(cr); }
// The alpha of the colour is lost, as a COLORREF has no place for it here.
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QImage BitmapImage(HBITMAP hBitmap) {
  auto* b = Get<Bitmap>(hBitmap, Kind::Bitmap);
  if (!b) return {};
  b->Flush();
  // A separate copy, so later drawing into the bitmap does not change the image the caller holds.
  return b->image.copy();
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  return NewBitmap(image, 32);
}

QPixmap BitmapPixmap(HBITMAP hBitmap) {
  auto* b = Get<Bitmap>(hBitmap, Kind::Bitmap);
  if (!b) return {};
  b->Flush();
  // The pixmap shares the pixels until either side changes them (a drawing
  // into the bitmap copies them first): no copy of its own is needed.
  return QPixmap::fromImage(b->image);
}

// A handle that is no font falls back to the default GUI font, so callers get a usable font for a
// null handle as well.
QFont FontOf(HFONT hFont) {
  auto* f = Get<Font>(hFont, Kind::Font);
  if (!f) f = Get<Font>(port::gdi::Stock(DEFAULT_GUI_FONT), Kind::Font);
  return QtFontOf(f);
}

HFONT CreateFontFromQFont(const QFont& font) {
  LOGFONTW lf{};
  // pixelSize() is -1 for a font set in points, which is then converted at 96 dpi: 12 points give
  // 16 pixels and a height of -16. The negative sign marks a character height, as ToQFont reads
  // it.
  lf.lfHeight = font.pixelSize() > 0 ? -font.pixelSize()
                                     : -static_cast<LONG>(std::lround(font.pointSizeF() * 96.0 / 72.0));
  lf.lfWeight = font.weight();
  lf.lfItalic = font.italic();
  lf.lfUnderline = font.underline();
  lf.lfStrikeOut = font.strikeOut();
  lf.lfCharSet = DEFAULT_CHARSET;
  // toWCharArray writes no terminator. The zeroed structure supplies it, because at most
  // LF_FACESIZE - 1 characters are copied.
  font.family().left(LF_FACESIZE - 1).toWCharArray(lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

QString MapFaceName(const QString& faceName) { return port::gdi::MapFace(faceName); }

HICON CreateIconFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  auto* icon = new Icon;
  // The format with alpha is needed because GetIconInfo derives the mask from it.
  icon->image = image.convertToFormat(QImage::Format_ARGB32);
  return reinterpret_cast<HICON>(static_cast<Object*>(icon));
}

QImage IconImage(HICON hIcon) {
  auto* icon = Get<Icon>(hIcon, Kind::Icon);
  return icon ? icon->image : QImage();
}

}  // namespace port::qt
