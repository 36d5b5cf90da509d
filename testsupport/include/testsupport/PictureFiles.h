// Picture files that tests and benchmarks write: a 24-bit bitmap of a pixel
// size, and an enhanced metafile that holds only its header and end record.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

namespace testsupport {

namespace picture_detail {
inline void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace picture_detail

// A bottom-up 24-bit bitmap of nWidth x nHeight pixels, every byte of its
// pixels nFill; with bPixels false only the header, as a damaged file whose
// header claims a size it does not hold.
inline std::string BitmapFile(int nWidth, int nHeight, bool bPixels = true, char nFill = '\xC0') {
  const size_t nData = bPixels ? static_cast<size_t>((nWidth * 3 + 3) & ~3) * static_cast<size_t>(nHeight) : 0;
  std::string b(54 + nData, nFill);
  std::fill(b.begin(), b.begin() + 54, '\0');
  b[0] = 'B';
  b[1] = 'M';
  picture_detail::Put32(b, 2, static_cast<uint32_t>(b.size()));
  picture_detail::Put32(b, 10, 54);
  picture_detail::Put32(b, 14, 40);
  picture_detail::Put32(b, 18, static_cast<uint32_t>(nWidth));
  picture_detail::Put32(b, 22, static_cast<uint32_t>(nHeight));
  b[26] = 1;
  b[28] = 24;
  picture_detail::Put32(b, 34, static_cast<uint32_t>(nData));
  return b;
}

// An enhanced metafile whose frame is nRight x nBottom hundredths of a
// millimetre: its header and its end record, nothing drawn.
inline std::string MetafileFile(int nRight, int nBottom) {
  std::string b(108, '\0');
  picture_detail::Put32(b, 0, 1);
  picture_detail::Put32(b, 4, 88);
  picture_detail::Put32(b, 32, static_cast<uint32_t>(nRight));
  picture_detail::Put32(b, 36, static_cast<uint32_t>(nBottom));
  b.replace(40, 4, " EMF");
  picture_detail::Put32(b, 44, 0x10000);
  picture_detail::Put32(b, 48, static_cast<uint32_t>(b.size()));
  picture_detail::Put32(b, 52, 2);
  picture_detail::Put32(b, 88, 14);  // the end record
  picture_detail::Put32(b, 92, 20);
  return b;
}

}  // namespace testsupport
