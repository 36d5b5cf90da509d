// .bmp files: the 14-byte file header followed by a packed DIB.
#include <cstring>
#include <string>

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
  // leaves a truncated picture behind; a read-only target is kept. A picture
  // is made again from what it shows, so the rename does not wait for the disk.
  const port::FilePiece pieces[] = {{&bfh, sizeof(bfh)}, {pPackedDib, cbDib}};
  const DWORD error =
      port::WriteFileAtomically(port::NativePath(static_cast<LPCWSTR>(path)), pieces, 2, /*bFlush=*/false);
  SetLastError(error);
  return error == ERROR_SUCCESS;
}
