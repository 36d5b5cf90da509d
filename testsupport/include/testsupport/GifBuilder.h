// Writes small animated GIFs for the picture tests: each frame fills the whole
// picture with one colour of a four-colour table and carries its own delay.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

struct Frame {
  int nColor;        // 0 red, 1 blue, 2 green, 3 white
  uint16_t nDelay;   // 1/100 s
};

inline std::vector<uint8_t> BuildGif(int w, int h, const std::vector<Frame>& frames) {
  std::vector<uint8_t> g = {'G', 'I', 'F', '8', '9', 'a'};
  auto put16 = [&g](int v) {
    g.push_back(static_cast<uint8_t>(v & 0xFF));
    g.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  put16(w);
  put16(h);
  g.insert(g.end(), {0x81, 0x00, 0x00});  // a global table of four colours
  g.insert(g.end(), {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF});
  for (const Frame& f : frames) {
    g.insert(g.end(), {0x21, 0xF9, 0x04, 0x00});  // graphic control: the delay
    put16(f.nDelay);
    g.insert(g.end(), {0x00, 0x00});
    g.push_back(0x2C);  // the frame covers the whole picture
    put16(0);
    put16(0);
    put16(w);
    put16(h);
    g.push_back(0x00);
    // LZW with 3-bit codes: a clear code before every pixel keeps the table
    // from growing, so the code width never changes.
    std::vector<uint8_t> data;
    uint32_t acc = 0;
    int nBits = 0;
    auto code = [&](uint32_t c) {
      acc |= c << nBits;
      nBits += 3;
      while (nBits >= 8) {
        data.push_back(static_cast<uint8_t>(acc & 0xFF));
        acc >>= 8;
        nBits -= 8;
      }
    };
    for (int i = 0; i < w * h; ++i) {
      code(4);
      code(static_cast<uint32_t>(f.nColor));
    }
    code(5);
    if (nBits > 0) data.push_back(static_cast<uint8_t>(acc & 0xFF));
    g.push_back(0x02);
    for (size_t i = 0; i < data.size(); i += 255) {
      const size_t n = std::min<size_t>(255, data.size() - i);
      g.push_back(static_cast<uint8_t>(n));
      g.insert(g.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
    }
    g.push_back(0x00);
  }
  g.push_back(0x3B);
  return g;
}

inline void WriteGif(const std::string& path, int w, int h, const std::vector<Frame>& frames) {
  const std::vector<uint8_t> g = BuildGif(w, h, frames);
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(g.data()), static_cast<std::streamsize>(g.size()));
}

}  // namespace testsupport
