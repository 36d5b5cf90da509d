// .bmp files: the 14-byte file header followed by a packed DIB.
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "afxgdi.h"

bool port::WriteBmpFile(const CString& path, const void* pPackedDib, SIZE_T cbDib) {
  if (!pPackedDib || cbDib < sizeof(BITMAPINFOHEADER) || path.IsEmpty()) return false;
  BITMAPINFOHEADER bih;
  std::memcpy(&bih, pPackedDib, sizeof(bih));
  // The colour table has 2^n entries for n <= 8 bits per pixel, none above.
  const DWORD palette = bih.biBitCount <= 8 ? (1u << bih.biBitCount) : 0;
  BITMAPFILEHEADER bfh{};
  bfh.bfType = 0x4D42;  // "BM"
  bfh.bfSize = static_cast<DWORD>(cbDib + sizeof(BITMAPFILEHEADER));
  bfh.bfOffBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + bih.biSize + palette * sizeof(RGBQUAD));
  // Written beside the target and renamed over it, so a failed write never
  // leaves a truncated picture behind.
  const std::string target = port::NativePath(static_cast<LPCWSTR>(path));
  const std::string temp = target + ".tmp" + std::to_string(::getpid());
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(&bfh, sizeof(bfh), 1, f) == 1 && std::fwrite(pPackedDib, cbDib, 1, f) == 1;
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
