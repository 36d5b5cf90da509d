// Device-independent bitmaps in the exact Windows layouts: rows bottom-up (or
// top-down with a negative height), each padded to 32 bits, colour tables for
// 8 bits per pixel and less, BI_RGB and BI_BITFIELDS.
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <latch>

#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include "gdi/gdiimpl.h"
#include "gdi/qtdib.h"

using namespace port::gdi;

namespace port::gdi {

namespace {

// Number of colour table entries that follow the header. At 8 bits or less a zero biClrUsed means
// a full table, so 4 bits gives 16 entries, and a larger count is cut to what the depth can index:
// 300 at 8 bits becomes 256. Above 8 bits the count does not affect the pixels, since DibToImage
// reads a table only for the indexed depths.
int PaletteCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return h.biCompression == BI_BITFIELDS ? 0 : static_cast<int>(std::min<DWORD>(h.biClrUsed, 256));
  if (h.biClrUsed) return static_cast<int>(std::min<DWORD>(h.biClrUsed, 1u << h.biBitCount));
  return 1 << h.biBitCount;
}

// Position of the mask's lowest set bit: 0x7C00 gives 10. The zero test comes first because the
// loop would never end on an empty mask.
int ShiftOf(DWORD mask) {
  int s = 0;
  if (!mask) return 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

// Bytes in one row, rounded up to a multiple of four. Five pixels at 24 bits are 120 bits, (120 +
// 31) / 32 = 4 words, so 16 bytes with one of padding. The product is taken in 64 bits so that a
// large width does not overflow.
size_t DibStride(int width, int bits) {
  return static_cast<size_t>(((static_cast<long long>(width) * bits + 31) / 32) * 4);
}

// Row count without the sign that marks a top-down bitmap. The value is widened before it is
// negated, because the lowest 32-bit height has no positive counterpart; callers compare the
// result with INT_MAX or a smaller limit before narrowing it.
long long DibRows(const BITMAPINFOHEADER& h) {
  return h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
}

// Returns a null image for every header it does not accept and for buffers that are too short, so
// callers test isNull(). cbInfo covers the header with its masks or colour table, cbBits the pixel
// rows alone.
QImage DibToImage(const BITMAPINFO* bmi, size_t cbInfo, const void* bits, size_t cbBits) {
  if (!bmi || cbInfo < sizeof(BITMAPINFOHEADER) || !bits) return {};
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return {};
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return {};
  const int w = h.biWidth;
  if (w > 65535 || DibRows(h) > 65535) return {};
  const int ht = static_cast<int>(DibRows(h));
  const size_t stride = DibStride(w, bpp);
  // The row loop below reads whole strides without further checks, so the buffer must hold all of
  // them, padding included.
  if (cbBits < stride * static_cast<size_t>(ht)) return {};
  const auto* base = reinterpret_cast<const uint8_t*>(bmi);
  // The colour table starts where the header says it ends, not at a fixed 40 bytes, so longer
  // headers work too.
  const size_t colorsAt = h.biSize;
  const int nPal = PaletteCount(h);
  DWORD masks[3] = {0, 0, 0};
  if (h.biCompression == BI_BITFIELDS) {
    if (cbInfo < colorsAt + 12) return {};
    std::memcpy(masks, base + colorsAt, 12);
  } else if (bpp == 16) {
    // Without explicit masks, 16-bit pixels are 5-5-5 with the top bit unused.
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bpp == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
  if (bpp <= 8 && cbInfo < colorsAt + static_cast<size_t>(nPal) * 4) return {};
  // All 256 entries exist and start black, whatever the table's real length, so a pixel index past
  // the supplied colours yields black instead of reading beyond the vector.
  std::vector<QRgb> pal(256, qRgb(0, 0, 0));
  for (int i = 0; i < nPal && bpp <= 8; ++i) {
    const uint8_t* q = base + colorsAt + static_cast<size_t>(i) * 4;
    // Table entries are stored blue, green, red, unused; qRgb takes red first.
    pal[static_cast<size_t>(i)] = qRgb(q[2], q[1], q[0]);
  }
  // Each channel's mask, its shift and its largest value, found once: the
  // rows are converted a depth at a time, without a look at the depth or the
  // masks for every pixel.
  struct SChannel {
    DWORD mask = 0, max = 0;
    int shift = 0;
    explicit SChannel(DWORD m) : mask(m), max(m ? m >> ShiftOf(m) : 0), shift(ShiftOf(m)) {}
    int operator()(DWORD v) const {
      // Scales the channel to 0..255 with rounding. For mask 0x7C00 max is 31, so a value of 16
      // gives (16 * 255 + 15) / 31 = 132 and 31 gives 255. An empty mask yields 0, which also
      // avoids dividing by a zero max.
      return mask ? static_cast<int>((((v & mask) >> shift) * 255 + max / 2) / max) : 0;
    }
  };
  const SChannel red(masks[0]), green(masks[1]), blue(masks[2]);
  // The usual 32-bit layout (blue, green, red, unused) is the pixel's word
  // with its top byte set.
  const bool bPlain32 = bpp == 32 && masks[0] == 0xFF0000 && masks[1] == 0x00FF00 && masks[2] == 0x0000FF;
  QImage img(w, ht, QImage::Format_RGB32);
  const auto* src = static_cast<const uint8_t*>(bits);
  for (int row = 0; row < ht; ++row) {
    // With a positive height the first stored row is the bottom one: for three rows, 0, 1, 2 go to
    // y = 2, 1, 0.
    const int y = h.biHeight > 0 ? ht - 1 - row : row;
    const uint8_t* line = src + stride * static_cast<size_t>(row);
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    switch (bpp) {
      case 1:
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted right by
        // 5.
        for (int x = 0; x < w; ++x) out[x] = pal[(line[x / 8] >> (7 - x % 8)) & 1];
        break;
      case 4:
        // Two pixels share a byte, the even x in the high four bits.
        for (int x = 0; x < w; ++x) out[x] = pal[(line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
        break;
      case 8:
        for (int x = 0; x < w; ++x) out[x] = pal[line[x]];
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          // Joined byte by byte, low byte first, so the result does not depend on the machine's
          // byte order.
          const DWORD v = static_cast<DWORD>(line[x * 2] | (line[x * 2 + 1] << 8));
          out[x] = qRgb(red(v), green(v), blue(v));
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x) out[x] = qRgb(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          DWORD v;
          // Copied rather than read through a cast pointer, because the caller's buffer need not
          // be aligned for 32-bit access.
          std::memcpy(&v, line + x * 4, 4);
          v = qFromLittleEndian(v);
          out[x] = bPlain32 ? (0xFF000000u | (v & 0x00FFFFFFu)) : qRgb(red(v), green(v), blue(v));
        }
        break;
      default: break;
    }
  }
  return img;
}

namespace {

// The depths PackRow can write. Callers test this before they shift by the depth to size a colour
// table.
bool PackableDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// The colour table of a depth: black and white, the 16 VGA colours, or a
// 6x6x6 cube with greys; none above 8 bits.
std::vector<QRgb> TableOf(int bits) {
  // The table must have exactly 1 << bits entries for the indexed depths, since callers reserve
  // that much room before WriteTable fills it.
  std::vector<QRgb> pal;
  if (bits == 1) {
    // Black must stay at index 0 and white at 1: PackRow sets a pixel's bit when the nearest index
    // is not zero.
    pal = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  } else if (bits == 4) {
    static const QRgb vga[16] = {qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                 qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                                 qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                 qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    pal.assign(vga, vga + 16);
  } else if (bits == 8) {
    // Six levels per channel in steps of 51 run from 0 to 255 and give 216 colours; the 40 greys
    // after them fill the table up to 256.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) pal.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 40; ++i) pal.push_back(qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39));
  }
  return pal;
}

// Writes blue, green and red and leaves each fourth byte alone, so the caller must zero the table
// first and provide four bytes for each entry.
void WriteTable(const std::vector<QRgb>& pal, uint8_t* table) {
  for (size_t i = 0; i < pal.size(); ++i) {
    table[i * 4] = static_cast<uint8_t>(qBlue(pal[i]));
    table[i * 4 + 1] = static_cast<uint8_t>(qGreen(pal[i]));
    table[i * 4 + 2] = static_cast<uint8_t>(qRed(pal[i]));
  }
}

// One image row in a DIB row's layout. The row must be zero beforehand: the
// small depths only set bits.
void PackRow(const QRgb* in, int w, int bits, const std::vector<QRgb>& pal, uint8_t* line) {
  if (bits == 32) {
    // Blue, green, red and a zero byte: the pixel without its alpha byte. On
    // a little-endian machine that is the pixel's word with its top byte
    // cleared, a loop the compiler runs many pixels at a time.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
      // Pixels are masked in a small aligned block and then copied out, so the target row needs no
      // alignment. The last block may be shorter: a width of 600 is done as 256, 256 and 88.
      uint32_t row[256];
      for (int x = 0; x < w; x += 256) {
        const int n = std::min(256, w - x);
        for (int i = 0; i < n; ++i) row[i] = static_cast<uint32_t>(in[x + i]) & 0x00FFFFFFu;
        std::memcpy(line + static_cast<size_t>(x) * 4, row, static_cast<size_t>(n) * 4);
      }
    } else {
      for (int x = 0; x < w; ++x) {
        const uint32_t v = qToLittleEndian(static_cast<uint32_t>(in[x] & 0x00FFFFFFu));
        std::memcpy(line + static_cast<size_t>(x) * 4, &v, 4);
      }
    }
    return;
  }
  if (bits == 24) {
    // Blue, green and red: the low three bytes of each pixel. On a
    // little-endian machine four pixels make three words, written whole.
    int x = 0;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
      for (; x + 4 <= w; x += 4) {
        const uint32_t a = in[x] & 0x00FFFFFFu, b = in[x + 1] & 0x00FFFFFFu;
        const uint32_t c = in[x + 2] & 0x00FFFFFFu, d = in[x + 3] & 0x00FFFFFFu;
        // Stored low byte first, the words hold the bytes aB aG aR bB, bG bR cB cG and cR dB dG
        // dR: twelve bytes for four pixels with no gaps.
        const uint32_t words[3] = {a | (b << 24), (b >> 8) | (c << 16), (c >> 16) | (d << 8)};
        std::memcpy(line + static_cast<size_t>(x) * 3, words, sizeof(words));
      }
    }
    // Takes what the groups of four left over, or the whole row on a big-endian machine. At a
    // width of 10 the loop above writes 8 pixels and this one 2.
    for (; x < w; ++x) {
      const QRgb c = in[x];
      uint8_t* p = line + static_cast<size_t>(x) * 3;
      p[0] = static_cast<uint8_t>(qBlue(c));
      p[1] = static_cast<uint8_t>(qGreen(c));
      p[2] = static_cast<uint8_t>(qRed(c));
    }
    return;
  }
  // Index of the table colour with the smallest squared distance in red, green and blue. The
  // comparison is strict, so on a tie the lowest index wins: black at 8 bits gives 0 from the
  // cube, not 216 from the greys. It scans the table for each pixel, which makes 8 bits the
  // slowest depth.
  auto nearest = [&](QRgb c) {
    int best = 0, bestD = INT32_MAX;
    for (size_t i = 0; i < pal.size(); ++i) {
      const int dr = qRed(c) - qRed(pal[i]), dg = qGreen(c) - qGreen(pal[i]), db = qBlue(c) - qBlue(pal[i]);
      const int dd = dr * dr + dg * dg + db * db;
      if (dd < bestD) {
        bestD = dd;
        best = static_cast<int>(i);
      }
    }
    return best;
  };
  for (int x = 0; x < w; ++x) {
    const QRgb c = in[x];
    switch (bits) {
      case 1:
        // The mirror of the 1-bit read in DibToImage: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        if (nearest(c)) line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        break;
      case 4: line[x / 2] |= static_cast<uint8_t>(nearest(c) << (x % 2 ? 0 : 4)); break;
      case 8: line[x] = static_cast<uint8_t>(nearest(c)); break;
      case 16: {
        // Keeps the top five bits of each channel in the 5-5-5 layout that DibToImage assumes
        // without masks. Red 255, green 128, blue 0 gives 31 << 10 | 16 << 5 = 0x7E00.
        const int v = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
        line[x * 2] = static_cast<uint8_t>(v & 0xFF);
        line[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
        break;
      }
      case 32:
        line[x * 4] = static_cast<uint8_t>(qBlue(c));
        line[x * 4 + 1] = static_cast<uint8_t>(qGreen(c));
        line[x * 4 + 2] = static_cast<uint8_t>(qRed(c));
        line[x * 4 + 3] = 0;
        break;
      default: break;
    }
  }
}

// Runs work over the rows [0, nRows) in parts, on the layer's own threads
// besides the caller's when the rows hold enough pixels to pay for it; returns
// once every part is done. The parts only read the picture and write rows of
// their own.
void InRowParts(UINT nRows, size_t nPixels, const std::function<void(UINT, UINT)>& work) {
  constexpr size_t kPartPixels = size_t{1} << 17;
  constexpr int kMaxParts = 4;
  static QThreadPool* s_pPool = [] {
    // Never destroyed: its idle threads end with the process.
    auto* pPool = new QThreadPool;
    // One thread fewer than the parts, because the caller works on the first part itself.
    pPool->setMaxThreadCount(kMaxParts - 1);
    return pPool;
  }();
  // One part for each 131072 pixels, but no more than there are rows, processors or kMaxParts. A
  // 500 x 400 picture gives one part and stays on the calling thread; 1000 x 1000 would give seven
  // and is held to four at most.
  const int nParts = static_cast<int>(std::clamp<size_t>(
      std::min<size_t>(nPixels / kPartPixels, nRows), 1, static_cast<size_t>(std::min(kMaxParts, QThread::idealThreadCount()))));
  if (nParts <= 1) return work(0, nRows);
  // First row of part k, and so the end of part k - 1; neighbouring parts meet without gap or
  // overlap. Ten rows in four parts are cut at 2, 5, 7 and 10. The product is taken in 64 bits so
  // that it cannot overflow.
  const auto end = [nRows, nParts](int k) { return static_cast<UINT>(static_cast<unsigned long long>(nRows) * k / nParts); };
  std::latch done(nParts - 1);
  for (int k = 1; k < nParts; ++k)
    s_pPool->start([&work, &done, &end, k] {
      work(end(k), end(k + 1));
      done.count_down();
    });
  work(0, end(1));
  // The queued parts hold references to work, end and done, so this function must not return
  // before the last of them has counted down.
  done.wait();
}

}  // namespace

// Builds one block of header, colour table and bottom-up rows, with no gaps between them. On
// failure it returns false and leaves out as it was.
bool ImageToPackedDib(const QImage& source, int bits, std::vector<uint8_t>& out) {
  if (source.isNull() || !PackableDepth(bits)) return false;
  // PackRow reads each scan line as an array of QRgb, which this format guarantees.
  const QImage img = source.convertToFormat(QImage::Format_RGB32);
  const int w = img.width(), h = img.height();
  const int nPal = bits <= 8 ? (1 << bits) : 0;
  const size_t stride = DibStride(w, bits);
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof(BITMAPINFOHEADER);
  bih.biWidth = w;
  bih.biHeight = h;
  bih.biPlanes = 1;
  bih.biBitCount = static_cast<WORD>(bits);
  bih.biCompression = BI_RGB;
  bih.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(h));
  // 3780 pixels per metre is 96 per inch, the logical resolution of the screen.
  bih.biXPelsPerMeter = 3780;
  bih.biYPelsPerMeter = 3780;
  // The zero fill is needed later: PackRow only sets bits at the small depths, WriteTable skips
  // each fourth byte, and row padding is never written.
  out.assign(sizeof(bih) + static_cast<size_t>(nPal) * 4 + bih.biSizeImage, 0);
  std::memcpy(out.data(), &bih, sizeof(bih));
  const std::vector<QRgb> pal = TableOf(bits);
  uint8_t* table = out.data() + sizeof(bih);
  WriteTable(pal, table);
  uint8_t* pixels = table + static_cast<size_t>(nPal) * 4;
  for (int y = 0; y < h; ++y)
    PackRow(reinterpret_cast<const QRgb*>(img.constScanLine(y)), w, bits, pal,
            pixels + stride * static_cast<size_t>(h - 1 - y));
  return true;
}

}  // namespace port::gdi

// Works in three ways: a zero biBitCount asks only for the bitmap's format, a null lpvBits fills
// in the header and colour table, and otherwise rows are packed as well and their number is
// returned. The first two return 1, and 0 means failure. For 8 bits and less lpbmi must have room
// for the full table of 1 << bits entries.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
  (void)usage;
  auto* b = Get<Bitmap>(hbm, Kind::Bitmap);
  if (!GetDc(hdc) || !b || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  b->Flush();
  BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  const int w = b->image.width(), ht = b->image.height();
  if (h.biBitCount == 0) {
    // Only the format of the bitmap is asked for.
    h.biWidth = w;
    h.biHeight = ht;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(b->bitsPixel);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibStride(w, b->bitsPixel) * static_cast<size_t>(ht));
    return 1;
  }
  if (h.biCompression != BI_RGB) return 0;
  const int bits = h.biBitCount;
  // The sign of the caller's height chooses the row order and must be read before biHeight is
  // overwritten below. Its magnitude is ignored; the bitmap's own size is reported back.
  const bool topDown = h.biHeight < 0;
  if (b->image.isNull() || !PackableDepth(bits)) return 0;
  const int nPal = bits <= 8 ? (1 << bits) : 0;
  h.biWidth = w;
  h.biHeight = topDown ? -ht : ht;
  h.biPlanes = 1;
  h.biSizeImage = static_cast<DWORD>(DibStride(w, bits) * static_cast<size_t>(ht));
  const std::vector<QRgb> pal = TableOf(bits);
  if (nPal) {
    auto* table = reinterpret_cast<uint8_t*>(lpbmi->bmiColors);
    std::memset(table, 0, static_cast<size_t>(nPal) * 4);
    WriteTable(pal, table);
    // Zero stands for a full table at this depth, which is what was just written.
    h.biClrUsed = 0;
  }
  if (!lpvBits) return 1;
  if (start >= static_cast<UINT>(ht)) return 0;
  // Cuts the request at the bitmap's edge: 20 lines from 90 in a bitmap 100 high give 10. The test
  // before it keeps the unsigned subtraction from wrapping.
  const UINT lines = std::min<UINT>(cLines, static_cast<UINT>(ht) - start);
  const size_t stride = DibStride(w, bits);
  // The rows asked for are packed straight from the bitmap.
  const QImage img = b->image.convertToFormat(QImage::Format_RGB32);
  auto* out = static_cast<uint8_t*>(lpvBits);
  InRowParts(lines, static_cast<size_t>(w) * lines, [&](UINT from, UINT to) {
    for (UINT i = from; i < to; ++i) {
      // Bottom-up rows count from the bottom; a top-down request gets them turned.
      const UINT row = start + i;
      // The output starts at the first requested row, hence the stride counts from i while y
      // counts from start. With 100 rows, start = 10 and a bottom-up request, i = 0 reads y = 89.
      const int y = topDown ? static_cast<int>(row) : ht - 1 - static_cast<int>(row);
      uint8_t* line = out + stride * i;
      // Rows below 32 bits may have padding or be built by setting bits, so stale bytes in the
      // caller's buffer must be cleared. At 32 bits PackRow writes the entire stride.
      if (bits < 32) std::memset(line, 0, stride);
      PackRow(reinterpret_cast<const QRgb*>(img.constScanLine(y)), w, bits, pal, line);
    }
  });
  return static_cast<int>(lines);
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi, UINT) {
  (void)hdc;
  auto* b = Get<Bitmap>(hbm, Kind::Bitmap);
  if (!b || !lpbmi || !lpBits) return 0;
  const BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  const int nPal = h.biBitCount <= 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : (1 << h.biBitCount)) : 0;
  // The call is given no buffer sizes, so they are worked out from the header. A 40-byte header at
  // 8 bits with biClrUsed zero needs 40 + 256 * 4 = 1064 bytes, which the caller must really
  // supply.
  const size_t cbInfo = h.biSize + static_cast<size_t>(nPal) * 4 + (h.biCompression == BI_BITFIELDS ? 12 : 0);
  if (DibRows(h) > INT_MAX) return 0;
  const int ht = static_cast<int>(DibRows(h));
  QImage img = DibToImage(lpbmi, cbInfo, lpBits, DibStride(h.biWidth, h.biBitCount) * static_cast<size_t>(ht));
  if (img.isNull()) return 0;
  b->Flush();
  QPainter p(&b->image);
  // Source mode replaces the target pixels, alpha included, instead of blending over them.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, img);
  p.end();
  (void)start;
  return static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(ht)));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits, const BITMAPINFO* pbmi,
                       UINT iUsage) {
  (void)hdc;
  (void)iUsage;
  if (!pbmih) return nullptr;
  if (DibRows(*pbmih) > INT_MAX) return nullptr;
  const int w = pbmih->biWidth, h = static_cast<int>(DibRows(*pbmih));
  if (w <= 0 || h <= 0) return nullptr;
  // Pixels are taken over only when CBM_INIT is set and both pointers are given; otherwise the
  // result is a black bitmap of the size in pbmih. Both ways ask for 32 bits per pixel, whatever
  // the depth of the DIB.
  if ((flInit & CBM_INIT) && pjBits && pbmi) {
    const BITMAPINFOHEADER& bh = pbmi->bmiHeader;
    const int nPal = bh.biBitCount <= 8 ? (bh.biClrUsed ? static_cast<int>(bh.biClrUsed) : (1 << bh.biBitCount)) : 0;
    const size_t cbInfo = bh.biSize + static_cast<size_t>(nPal) * 4 + (bh.biCompression == BI_BITFIELDS ? 12 : 0);
    QImage img = DibToImage(pbmi, cbInfo, pjBits, DibStride(bh.biWidth, bh.biBitCount) * static_cast<size_t>(h));
    if (img.isNull()) return nullptr;
    return NewBitmap(img, 32);
  }
  QImage img(w, h, QImage::Format_RGB32);
  // QImage leaves new pixels uninitialised, so the fill is what makes the content defined.
  img.fill(Qt::black);
  return NewBitmap(img, 32);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset) {
  (void)hdc;
  (void)usage;
  (void)hSection;
  (void)offset;
  if (!pbmi) return nullptr;
  const BITMAPINFOHEADER& h = pbmi->bmiHeader;
  if (DibRows(h) > INT_MAX) return nullptr;
  const int ht = static_cast<int>(DibRows(h));
  if (h.biWidth <= 0 || ht == 0 || (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 &&
                                    h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32)) {
    return nullptr;
  }
  QImage img(h.biWidth, ht, QImage::Format_RGB32);
  img.fill(Qt::black);
  // The image itself is RGB32 at every depth; the section's own depth is only passed along with
  // it.
  HBITMAP hbm = NewBitmap(img, h.biBitCount);
  auto* b = Get<Bitmap>(hbm, Kind::Bitmap);
  b->dibSection = true;
  // The bits handed out are a zeroed buffer of the section's layout; drawing
  // goes to the bitmap itself and is read back with GetDIBits.
  b->dibBits.assign(DibStride(h.biWidth, h.biBitCount) * static_cast<size_t>(ht), 0);
  // The pointer leads into the bitmap's own vector: the caller must not free it, and it holds only
  // while the bitmap lives and dibBits is not resized.
  if (ppvBits) *ppvBits = b->dibBits.data();
  return hbm;
}
