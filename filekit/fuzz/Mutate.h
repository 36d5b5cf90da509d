// Random mutation of test inputs for the bounded fuzz tests: bit flips,
// chosen and random units, inserted, erased, duplicated and cut ranges, and
// 16- or 32-bit fields set to extreme values. Seeded generators make every
// failure repeat.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

// The number of cases a test runs: nCases, which keeps each test near half a
// second, times SUITE_FUZZ_SCALE when that is set (SUITE_FUZZ_SCALE=50 for a
// long hunt; the seeds stay, so the first nCases cases are always the same).
inline int Cases(int nCases) {
  const char* scale = std::getenv("SUITE_FUZZ_SCALE");
  const long factor = scale ? std::strtol(scale, nullptr, 10) : 1;
  return factor > 1 ? static_cast<int>(std::min<long>(factor * nCases, 1L << 30)) : nCases;
}

template <class T>
void Mutate(std::vector<T>& data, std::mt19937& rng, const std::vector<T>& interesting) {
  auto pick = [&rng](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
  int nOps = 1 + static_cast<int>(pick(4));
  for (int op = 0; op < nOps; ++op) {
    size_t n = data.size();
    switch (pick(8)) {
      case 0:  // flip a bit
        if (n) data[pick(n)] ^= static_cast<T>(1u << pick(sizeof(T) == 1 ? 8 : 16));
        break;
      case 1:  // a random unit
        if (n) data[pick(n)] = static_cast<T>(rng());
        break;
      case 2:  // an interesting unit
        if (n) data[pick(n)] = interesting[pick(interesting.size())];
        break;
      case 3:  // insert
        data.insert(data.begin() + static_cast<long>(pick(n + 1)), interesting[pick(interesting.size())]);
        break;
      case 4:  // erase a range
        if (n) {
          size_t at = pick(n);
          data.erase(data.begin() + static_cast<long>(at),
                     data.begin() + static_cast<long>(std::min(n, at + 1 + pick(8))));
        }
        break;
      case 5:  // duplicate a range
        if (n) {
          size_t at = pick(n), len = std::min(n - at, 1 + pick(32));
          std::vector<T> piece(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + len));
          data.insert(data.begin() + static_cast<long>(pick(n + 1)), piece.begin(), piece.end());
        }
        break;
      case 6:  // truncate
        if (n) data.resize(pick(n));
        break;
      default:  // overwrite a 16- or 32-bit field with an extreme value
        if (n >= 4) {
          size_t at = pick(n - 3);
          static const uint32_t extremes[] = {0, 0xFFFFFFFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 1};
          uint32_t v = extremes[pick(std::size(extremes))];
          for (size_t k = 0; k < 4 && sizeof(T) == 1; ++k) data[at + k] = static_cast<T>(v >> (8 * k));
          if (sizeof(T) != 1) data[at] = static_cast<T>(v);
        }
        break;
    }
  }
}

// A mutated copy of a byte string.
inline std::string Mutated(const std::string& seed, std::mt19937& rng, const std::vector<unsigned char>& interesting) {
  std::vector<unsigned char> data(seed.begin(), seed.end());
  Mutate(data, rng, interesting);
  return std::string(data.begin(), data.end());
}

}  // namespace fuzz
