// GDI+ pictures over QImage, drawn through the device context's painter.
#include <atomic>

#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"
#include "gdiplus.h"

using namespace port::gdi;

namespace {

std::atomic<int> g_started{0};

QImage* Picture(void* p) { return static_cast<QImage*>(p); }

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
  QImage img = filename ? LoadPicture(CString(filename)) : QImage();
  // A file that cannot be loaded leaves an image that draws nothing.
  m_status = img.isNull() ? (filename ? FileNotFound : InvalidParameter) : Ok;
  m_image = new QImage(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

Image::~Image() { delete Picture(m_image); }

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
