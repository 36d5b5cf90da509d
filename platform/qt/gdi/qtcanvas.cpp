// Pixel storage of large bitmaps, reused through the large-block pool: a
// diagram's memory canvas or an exported picture is made and dropped again on
// every paint or export.
#include "gdi/gdiimpl.h"
#include "win/largeblocks.h"

namespace port::gdi {

namespace {

void ReleasePixels(void* info) { port::ReleaseLargeBlock(info); }

}  // namespace

QImage UnfilledImage(int width, int height) {
  if (width > 0 && height > 0 && width <= 32767 && height <= 32767) {
    const size_t stride = static_cast<size_t>(width) * 4;
    if (void* pixels = port::TakeLargeBlock(stride * static_cast<size_t>(height))) {
      QImage image(static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(stride), QImage::Format_RGB32,
                   ReleasePixels, pixels);
      if (!image.isNull()) return image;
      port::ReleaseLargeBlock(pixels);
    }
  }
  return QImage(width, height, QImage::Format_RGB32);
}

}  // namespace port::gdi
