// Helpers shared by the drawing-layer tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afxgdi.h"

namespace gditest {

// A fresh folder under the system temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/gdi-test-XXXXXX";
    m_path = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(m_path); }
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }
  CString wfile(const std::string& name) const { return CString(port::WindowsPath(file(name)).c_str()); }

 private:
  std::string m_path;
};

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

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
