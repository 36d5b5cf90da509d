// Internal objects of the drawing layer: what the GDI handles point at.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QPainterPath>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "afxgdi.h"
#include "gdi/printsupport.h"
#include "win/files.h"

namespace port::gdi {

class EmfWriter;

enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, Dc, Icon, ImageList, EnhMeta };

// Every live object is registered, so a stale or foreign handle is refused
// instead of being followed.
struct Object {
  explicit Object(Kind k);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  Kind kind;
  bool stock = false;
};

bool IsLive(const void* handle);
template <class T>
T* Get(const void* handle, Kind kind) {
  if (!handle || !IsLive(handle)) return nullptr;
  auto* o = static_cast<Object*>(const_cast<void*>(handle));
  return o->kind == kind ? static_cast<T*>(o) : nullptr;
}

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  LOGPEN lp{};
  DWORD extStyle = 0;  // end cap and join bits of a geometric pen
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  LOGBRUSH lb{};
  QImage pattern;
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTW lf{};  // fixed once the font is made
  // Its Qt font (QtFontOf), made once on the application's thread: every
  // control of a page is given the same font, and text is measured often.
  std::optional<QFont> qtFont;
};

struct Dc;

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  QImage image;        // Format_RGB32 or Format_ARGB32 (with alpha)
  int bitsPixel = 32;  // the depth the bitmap was created with
  bool dibSection = false;
  std::vector<uint8_t> dibBits;  // the caller-visible bits of a DIB section
  SIZE dimension{};
  Dc* selectedIn = nullptr;
  // Ends painting into the image so that its pixels may be read or replaced.
  void Flush();
};

struct Region : Object {
  Region() : Object(Kind::Region) {}
  QRegion rgn;
};

struct Palette : Object {
  Palette() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct Icon : Object {
  Icon() : Object(Kind::Icon) {}
  QImage image;  // ARGB32
};

struct EnhMeta : Object {
  EnhMeta() : Object(Kind::EnhMeta) {}
  std::vector<uint8_t> bytes;
};

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int polyFillMode = ALTERNATE;
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  SIZE windowExt{1, 1};
  POINT viewportOrg{0, 0};
  SIZE viewportExt{1, 1};
  POINT current{0, 0};
  std::optional<QRegion> clip;  // device coordinates
};

struct Dc : Object {
  enum class Type { Screen, Memory, Painter, Metafile, Printer };
  Dc();
  ~Dc() override;

  Type type = Type::Screen;
  DcState st;
  std::vector<DcState> saved;
  CDC* wrapper = nullptr;  // the permanent CDC made by CDC::FromHandle

  // Device description
  QSize deviceSize{1920, 1080};
  QSize sizeMm;  // physical size; empty means computed from the resolution
  int dpiX = 96;
  int dpiY = 96;
  int bitsPixel = 32;
  int technology = DT_RASDISPLAY;
  // Extra mapping from this DC's device space to the painter, while a metafile
  // is played into it.
  QTransform outer;

  // Painter target
  QPainter* external = nullptr;  // attached by the window layer
  QTransform externalBase;
  std::optional<QRegion> externalClip;
  std::unique_ptr<QPainter> own;  // on the selected bitmap or the printer

  // Metafile
  std::unique_ptr<EmfWriter> emf;
  std::string emfPath;

  // Printer
  port::qt::PrinterPtr printer;
  bool docStarted = false;
  bool pageStarted = false;
  bool pagePainted = false;
  QString printFile;
  QString pdfTarget;  // the file of a PDF device context (port::CreatePdfDC)
  // Where a PDF document is written until EndDoc puts it in printFile's place.
  std::unique_ptr<port::SaveTemporary> printSave;

  QPainter* Painter();  // ready to draw, or null when there is no surface
  void EndPainter();
  QTransform LogicalToDevice() const;
  QTransform FullTransform() const;  // logical to painter coordinates
  void ApplyState(QPainter* p, bool forText = false);
  bool IsMeta() const { return type == Type::Metafile && emf != nullptr; }
};

// Stock objects and system colours
HGDIOBJ Stock(int index);
DWORD SysColor(int index);

// Pens, brushes and fonts as Qt sees them
QPen ToQPen(const Pen* pen, const DcState& st);
QBrush ToQBrush(const Brush* brush, const DcState& st);
QFont ToQFont(const LOGFONTW& lf);
QFont QtFontOf(Font* f);  // ToQFont(f->lf), kept with the font on the application's thread
QColor Color(COLORREF cr);
QString MapFace(const QString& face);

// Bitmaps
HBITMAP NewBitmap(const QImage& image, int bitsPixel);
// A Format_RGB32 image whose pixels the caller sets; a large one reuses the
// storage of a recently freed large block (win/largeblocks.h).
QImage UnfilledImage(int width, int height);
QImage LoadPicture(const CString& path);  // any picture format, null on failure
// A picture file's suffix (lower case) that Qt reads without a plugin. A reader
// told such a format, and told not to guess, loads no image plugin: one left
// to guess asks every installed plugin (loading each) on the run's first picture.
bool QtReadsItself(const QByteArray& suffix);
QImage BitmapResource(HINSTANCE hInst, LPCWSTR name);

// Device contexts
Dc* NewDc(Dc::Type type);
Dc* GetDc(HDC hdc);

// Text drawing shared by TextOut, ExtTextOut and DrawText (logical units).
BOOL TextOutImpl(Dc* dc, int x, int y, UINT options, const RECT* rc, const std::wstring& text,
                 const INT* dx);
QSizeF TextExtentF(Dc* dc, const std::wstring& text);

// Drawing helpers of the Win32 DC calls and CDC (logical units unless said)
QRectF NormRect(double l, double t, double r, double b);
// The outline rectangle of a GDI shape: right and bottom edges are exclusive.
QRectF ShapeRect(const RECT& rc, const Pen* pen);
// The bounds of points, each a pixel wide.
QRectF PointsBounds(const POINT* apt, int n);
// A coordinate as a LONG, clamped to its range; NaN as 0.
LONG ToLong(double v);
RECT ToRect(const QRectF& r);
// True when a device rectangle lies within GDI's device space (2^27 pixels each
// way); rectangles beyond it are refused instead of scaled or allocated.
bool InDeviceSpace(const QRectF& r);
// The width the DC's pen draws with; 0 for no pen.
double PenWidth(Dc* dc);
// The painter for one drawing call with the DC's state applied, or null.
QPainter* Begin(Dc* dc);
bool RasterEngine(QPainter* p);
// Raster operations and Porter-Duff modes exist only on bitmaps; a printer or
// PDF page draws plainly.
void SetComposition(QPainter* p, QPainter::CompositionMode mode);
// The start and span (degrees) of an arc from its start and end points.
struct ArcAngles {
  double start;
  double span;
};
ArcAngles AnglesOf(const QRectF& r, POINT s, POINT e);
// What a source DC shows: its selected bitmap or the image it paints on.
QImage SourceImage(Dc* src);

// Metafile recording helpers (null when the DC does not record)
EmfWriter* Recorder(Dc* dc);
void RecordSelect(Dc* dc, HGDIOBJ h);
void RecordBounds(Dc* dc, const QRectF& logicalRect, double penWidth = 0);

}  // namespace port::gdi
