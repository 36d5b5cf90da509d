// GDI+ pictures over QImage, drawn through the device context's painter.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <atomic>
#include <cstring>

#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"
#include "gdiplus.h"

using namespace port::gdi;

const GUID FrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
const GUID FrameDimensionPage = {0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};

namespace {

std::atomic<int> g_started{0};

QImage* Picture(void* p) { return static_cast<QImage*>(p); }

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// The frames of a picture read from a file. The file's bytes are kept and a
// reader walks them forward; only the active frame is held decoded, so a long
// animation costs one frame of memory.
struct Frames {
  QByteArray data;
  QByteArray format;          // the suffix, a hint for the reader
  bool bGuess = true;         // the reader may guess the format from the bytes
  bool bTime = false;         // an animated GIF: frames along time
  std::vector<uint32_t> delays;  // per frame, in 1/100 s (GIF only)
  UINT nCount = 1;
  UINT nActive = 0;
  int nNext = 0;  // the frame the reader gives next
  std::unique_ptr<QBuffer> buffer;
  std::unique_ptr<QImageReader> reader;

  void Rewind() {
    reader.reset();
    buffer = std::make_unique<QBuffer>(&data);
    buffer->open(QIODevice::ReadOnly);
    reader = std::make_unique<QImageReader>(buffer.get(), format);
    reader->setAutoDetectImageFormat(bGuess);
    reader->setAutoTransform(true);
    nNext = 0;
  }
  QImage ReadNext() {
    QImage img = reader->read();
    if (!img.isNull()) ++nNext;
    return img;
  }
};

Frames* FramesOf(void* p) { return static_cast<Frames*>(p); }

// The delays (1/100 s) of a GIF's frames as the file gives them, walking its
// blocks; the reader rounds some of them (a zero delay), GDI+ does not.
// Stops at the first thing that does not fit, never reading past the data.
std::vector<uint32_t> GifDelays(const QByteArray& data) {
  std::vector<uint32_t> delays;
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
  const size_t n = static_cast<size_t>(data.size());
  size_t i = 13;
  if (n < i) return delays;
  if (p[10] & 0x80) i += 3u << ((p[10] & 0x07) + 1);
  // Skips a chain of sub-blocks; false when it runs past the end.
  auto skipBlocks = [&]() {
    while (i < n) {
      const size_t len = p[i++];
      if (len == 0) return true;
      i += len;
    }
    return false;
  };
  uint32_t nPending = 0;
  while (i < n) {
    const uint8_t kind = p[i++];
    if (kind == 0x21) {
      if (i >= n) break;
      const uint8_t label = p[i++];
      if (label == 0xF9 && i + 4 < n && p[i] == 4) nPending = p[i + 2] | (p[i + 3] << 8);
      if (!skipBlocks()) break;
    } else if (kind == 0x2C) {
      if (i + 9 > n) break;
      const uint8_t flags = p[i + 8];
      i += 9;
      if (flags & 0x80) i += 3u << ((flags & 0x07) + 1);
      ++i;  // the LZW code size
      delays.push_back(nPending);
      nPending = 0;
      if (!skipBlocks()) break;
    } else {
      break;  // the trailer, or something unknown
    }
  }
  return delays;
}

QImage ForDrawing(const QImage& img) { return img.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// Reads the file: the first frame, and for a GIF the number of frames and their delays.
QImage ReadFrames(const WCHAR* filename, Frames& frames) {
  const QString native = QString::fromStdString(port::NativePath(filename));
  QFile file(native);
  if (!file.open(QIODevice::ReadOnly)) return {};
  frames.data = file.readAll();
  frames.format = QFileInfo(native).suffix().toLower().toLatin1();
  // A format Qt reads itself is read as the name says; a file whose bytes
  // are of another format is read again, the reader guessing.
  frames.bGuess = !port::gdi::QtReadsItself(frames.format);
  frames.Rewind();
  QImage first = frames.ReadNext();
  if (first.isNull() && !frames.bGuess) {
    frames.bGuess = true;
    frames.Rewind();
    first = frames.ReadNext();
  }
  if (first.isNull()) return {};
  frames.bTime = frames.reader->format() == "gif";
  if (frames.bTime) {
    // The frames are those the reader can decode.
    UINT nCount = 1;
    while (frames.reader->canRead() && !frames.ReadNext().isNull()) ++nCount;
    frames.nCount = nCount;
    frames.delays = GifDelays(frames.data);
    frames.delays.resize(nCount, 0);
    frames.Rewind();
    frames.ReadNext();
  }
  return first;
}

}  // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (output) *output = GdiplusStartupOutput{};
  port::qt::EnsureApplication();
  *token = static_cast<ULONG_PTR>(++g_started);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  if (token && g_started > 0) --g_started;
}

Image::Image(const WCHAR* filename, BOOL) {
  auto* frames = new Frames;
  QImage img = filename ? ReadFrames(filename, *frames) : QImage();
  // A file that cannot be loaded leaves an image that draws nothing.
  m_status = img.isNull() ? (filename ? FileNotFound : InvalidParameter) : Ok;
  m_image = new QImage(ForDrawing(img));
  if (img.isNull()) {
    delete frames;
  } else {
    m_frames = frames;
  }
}

Image::~Image() {
  delete Picture(m_image);
  delete FramesOf(m_frames);
}

UINT Image::GetFrameDimensionsCount() { return m_status == Ok ? 1 : 0; }

Status Image::GetFrameDimensionsList(GUID* dimensionIDs, UINT count) {
  if (m_status != Ok) return m_status;
  if (!dimensionIDs || count != 1) return InvalidParameter;
  const Frames* f = FramesOf(m_frames);
  dimensionIDs[0] = (f && f->bTime) ? FrameDimensionTime : FrameDimensionPage;
  return Ok;
}

UINT Image::GetFrameCount(const GUID* dimensionID) {
  if (m_status != Ok || !dimensionID) return 0;
  const Frames* f = FramesOf(m_frames);
  const bool bTime = f && f->bTime;
  if (!SameGuid(*dimensionID, bTime ? FrameDimensionTime : FrameDimensionPage)) return 0;
  return f ? f->nCount : 1;
}

Status Image::SelectActiveFrame(const GUID* dimensionID, UINT frameIndex) {
  if (m_status != Ok) return m_status;
  if (GetFrameCount(dimensionID) <= frameIndex) return InvalidParameter;
  Frames* f = FramesOf(m_frames);
  if (!f || f->nActive == frameIndex) return Ok;
  // A GIF frame builds on the ones before it, so going back starts over.
  if (static_cast<int>(frameIndex) < f->nNext) f->Rewind();
  QImage img;
  while (f->nNext <= static_cast<int>(frameIndex)) {
    img = f->ReadNext();
    if (img.isNull()) {
      // A damaged frame: the active one stays as it was.
      f->Rewind();
      return GenericError;
    }
  }
  *Picture(m_image) = ForDrawing(img);
  f->nActive = frameIndex;
  return Ok;
}

UINT Image::GetPropertyItemSize(PROPID propId) {
  const Frames* f = FramesOf(m_frames);
  if (m_status != Ok || propId != PropertyTagFrameDelay || !f || !f->bTime) return 0;
  return static_cast<UINT>(sizeof(PropertyItem) + f->delays.size() * sizeof(uint32_t));
}

Status Image::GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer) {
  if (m_status != Ok) return m_status;
  const UINT nSize = GetPropertyItemSize(propId);
  if (nSize == 0) return PropertyNotFound;
  if (!buffer || propSize < nSize) return InvalidParameter;
  const Frames* f = FramesOf(m_frames);
  buffer->id = propId;
  buffer->length = static_cast<ULONG>(f->delays.size() * sizeof(uint32_t));
  buffer->type = PropertyTagTypeLong;
  buffer->value = reinterpret_cast<BYTE*>(buffer) + sizeof(PropertyItem);
  std::memcpy(buffer->value, f->delays.data(), buffer->length);
  return Ok;
}

Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
  return new Image(filename, useEmbeddedColorManagement);
}

UINT Image::GetWidth() { return m_image ? static_cast<UINT>(Picture(m_image)->width()) : 0; }
UINT Image::GetHeight() { return m_image ? static_cast<UINT>(Picture(m_image)->height()) : 0; }

Bitmap::Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement) : Image(filename, useEmbeddedColorManagement) {}

Bitmap::Bitmap(HBITMAP hbm, HPALETTE) {
  QImage img = port::qt::BitmapImage(hbm);
  m_status = img.isNull() ? InvalidParameter : Ok;
  m_image = new QImage(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
  return new Bitmap(filename, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new Bitmap(hbm, hpal); }

Status Bitmap::GetHBITMAP(DWORD colorBackground, HBITMAP* hbmReturn) {
  if (!hbmReturn) return InvalidParameter;
  *hbmReturn = nullptr;
  const QImage* img = Picture(m_image);
  if (!img || img->isNull()) return m_status == Ok ? InvalidParameter : m_status;
  QImage out(img->size(), QImage::Format_RGB32);
  out.fill(QColor((colorBackground >> 16) & 0xFF, (colorBackground >> 8) & 0xFF, colorBackground & 0xFF));
  QPainter p(&out);
  p.drawImage(0, 0, *img);
  p.end();
  *hbmReturn = port::qt::CreateBitmapFromImage(out);
  return *hbmReturn ? Ok : OutOfMemory;
}

Graphics::Graphics(HDC hdc) : m_hdc(hdc) { m_status = GetDc(hdc) ? Ok : InvalidParameter; }

Graphics* Graphics::FromHDC(HDC hdc) { return new Graphics(hdc); }

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image) return m_status = InvalidParameter;
  return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, const Rect& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  Dc* d = GetDc(m_hdc);
  if (!d || !image || !image->m_image) return m_status = InvalidParameter;
  const QImage* img = Picture(image->m_image);
  if (img->isNull()) return m_status = image->GetLastStatus();
  if (Recorder(d)) {
    // A metafile keeps the picture as a bitmap.
    HBITMAP hbm = port::qt::CreateBitmapFromImage(*img);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, hbm);
    StretchBlt(m_hdc, x, y, width, height, mem, 0, 0, img->width(), img->height(), SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(hbm);
    return m_status = Ok;
  }
  if (QPainter* p = d->Painter()) {
    d->ApplyState(p);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRectF(x, y, width, height), *img);
  }
  return m_status = Ok;
}

}  // namespace Gdiplus
