// Helpers shared by the drawing-layer tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "afxgdi.h"
#include "testsupport/TempFolder.h"

namespace gditest {

using testsupport::ReadBytes;
using testsupport::TempFolder;

// The 32-bit pixels of a bitmap, top row first, as 0x00RRGGBB.
inline std::vector<uint32_t> Pixels(HDC hdc, HBITMAP hbm, int& w, int& h) {
  BITMAP bm{};
  GetObject(hbm, sizeof(bm), &bm);
  w = bm.bmWidth;
  h = bm.bmHeight;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = w;
  bmi.bmiHeader.biHeight = -h;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  // A negative height asks for the rows top-down.
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  GetDIBits(hdc, hbm, 0, static_cast<UINT>(h), px.data(), &bmi, DIB_RGB_COLORS);
  for (auto& p : px) p &= 0xFFFFFF;
  return px;
}

inline uint32_t Rgb(int r, int g, int b) { return (static_cast<uint32_t>(r) << 16) | (g << 8) | b; }

}  // namespace gditest
