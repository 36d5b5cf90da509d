// The part of GDI+ the suite uses: start-up, pictures loaded from files (BMP,
// GIF, PNG, JPEG), the frames of animated GIFs with their delays, and drawing
// them onto a device context.
#pragma once

#include "afxgdi.h"

typedef ULONG PROPID;

// Frame dimensions: an animated GIF has its frames along time, every other
// picture has one page.
extern const GUID FrameDimensionTime;
extern const GUID FrameDimensionPage;

// The frame delays of an animated GIF: one LONG per frame, in 1/100 s.
#define PropertyTagFrameDelay 0x5100
#define PropertyTagTypeLong 4

namespace Gdiplus {

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

struct GdiplusStartupInput {
  uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

class PropertyItem {
 public:
  PROPID id;
  ULONG length;  // bytes of value
  WORD type;     // PropertyTagType...
  VOID* value;
};

struct Rect {
  INT X = 0, Y = 0, Width = 0, Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
};

class Image {
 public:
  explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  UINT GetWidth();
  UINT GetHeight();
  Status GetLastStatus() const { return m_status; }

  // Multi-frame pictures. Frames are decoded as they are selected; going
  // forward one frame at a time (as an animation does) decodes each once.
  UINT GetFrameDimensionsCount();
  Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count);
  UINT GetFrameCount(const GUID* dimensionID);
  Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);
  // Only PropertyTagFrameDelay is known; the value follows the item in the buffer.
  UINT GetPropertyItemSize(PROPID propId);
  Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer);

 protected:
  Image() = default;
  void* m_image = nullptr;   // the drawing layer's picture: the active frame
  void* m_frames = nullptr;  // the frames of a picture read from a file
  Status m_status = Ok;
  friend class Graphics;
};

class Bitmap : public Image {
 public:
  explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  Bitmap(HBITMAP hbm, HPALETTE hpal);
  static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal);
  // colorBackground is an ARGB value; transparent pixels get that colour.
  Status GetHBITMAP(DWORD colorBackground, HBITMAP* hbmReturn);
};

// A drawing surface over a device context.
class Graphics {
 public:
  explicit Graphics(HDC hdc);
  ~Graphics() = default;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  static Graphics* FromHDC(HDC hdc);
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, const Rect& rect);
  Status GetLastStatus() const { return m_status; }

 private:
  HDC m_hdc;
  Status m_status = Ok;
};

}  // namespace Gdiplus
