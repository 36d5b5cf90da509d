// Conversions between QImage and packed device-independent bitmaps.
#pragma once

#include <QImage>

#include <vector>

#include "afxgdi.h"

namespace port::gdi {

// Bytes of one DIB row: padded to 32 bits.
size_t DibStride(int width, int bits);
// The rows of a DIB: a top-down DIB has a negative height (taken in 64 bits,
// since the lowest LONG has no positive twin).
long long DibRows(const BITMAPINFOHEADER& h);
// The image of a DIB; cbInfo and cbBits bound what is read. Null when the
// header is not one this layer reads (BI_RGB or BI_BITFIELDS, 1 to 32 bits).
QImage DibToImage(const BITMAPINFO* bmi, size_t cbInfo, const void* bits, size_t cbBits);
// A packed DIB (BITMAPINFOHEADER, colour table, bottom-up rows) of an image.
bool ImageToPackedDib(const QImage& image, int bits, std::vector<uint8_t>& out);

}  // namespace port::gdi
