// Writes an enhanced metafile file record by record (libuemf). Coordinates are
// the metafile DC's logical units; the caller reports the device-pixel bounds of
// what it draws so that the header gets the picture's bounds and frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afxgdi.h"

namespace port::gdi {

class EmfWriter {
 public:
  EmfWriter();
  ~EmfWriter();
  EmfWriter(const EmfWriter&) = delete;
  EmfWriter& operator=(const EmfWriter&) = delete;

  // Opens the file. pFrame (0.01 mm) null means the frame follows what is drawn.
  // deviceSize in pixels and deviceMm in millimetres describe the reference device.
  bool Start(const std::string& nativePath, const RECT* pFrame, SIZE deviceSize, SIZE deviceMm,
             const std::wstring& description);
  // Writes the end record, fixes the header and closes the file; the bytes
  // written are returned in bytes.
  bool Finish(std::vector<uint8_t>& bytes);
  void Abandon();

  // The metafile handle of a GDI object; created in the file on first use.
  uint32_t PenIndex(const void* key, const LOGPEN& lp);
  uint32_t BrushIndex(const void* key, const LOGBRUSH& lb);
  uint32_t FontIndex(const void* key, const LOGFONTW& lf);
  static uint32_t StockIndex(int nIndex) { return 0x80000000u | static_cast<uint32_t>(nIndex); }
  void Forget(const void* key);  // the object was deleted
  void Select(uint32_t ih);

  void SetTextColor(COLORREF cr);
  void SetBkColor(COLORREF cr);
  void SetBkMode(int mode);
  void SetROP2(int mode);
  void SetStretchBltMode(int mode);
  void SetTextAlign(UINT align);
  void SetMapMode(int mode);
  void SetWindowOrg(POINT pt);
  void SetWindowExt(SIZE sz);
  void SetViewportOrg(POINT pt);
  void SetViewportExt(SIZE sz);
  void SaveDC();
  void RestoreDC(int relative);
  void IntersectClipRect(const RECT& rc);
  void ExcludeClipRect(const RECT& rc);
  void SelectClipRect(const RECT* rc);  // null: no clipping

  void MoveTo(POINT pt);
  void LineTo(POINT pt);
  void Rectangle(const RECT& rc);
  void Ellipse(const RECT& rc);
  void RoundRect(const RECT& rc, SIZE corner);
  void Arc(const RECT& rc, POINT start, POINT end);
  void Pie(const RECT& rc, POINT start, POINT end);
  void Chord(const RECT& rc, POINT start, POINT end);
  void Polyline(const POINT* pts, int n, const RECT& bounds);
  void Polygon(const POINT* pts, int n, const RECT& bounds);
  void PolyBezier(const POINT* pts, int n, const RECT& bounds);
  void SetPixel(POINT pt, COLORREF cr);
  // Text in UTF-16 with the advance of each UTF-16 unit in logical units.
  void ExtTextOut(POINT ref, UINT options, const RECT* pRect, const std::u16string& text,
                  const std::vector<int32_t>& dx, const RECT& bounds);
  // A pattern operation without a source (PatBlt, FillRect).
  void PatBlt(const RECT& bounds, POINT dest, SIZE size, DWORD rop);
  // Pixels as a 32-bit bottom-up DIB.
  void StretchDIBits(const RECT& bounds, POINT dest, SIZE destSize, POINT src, SIZE srcSize,
                     const BITMAPINFOHEADER& bih, const void* bits, size_t cbBits, DWORD rop);

  // Device-pixel bounds of output, inclusive-exclusive.
  void AddBounds(const RECT& deviceRect);

 private:
  bool Append(char* rec);
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace port::gdi
