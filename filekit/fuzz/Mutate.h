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

// A damaged copy of an XML text: raw damage to its bytes one time in four;
// otherwise, keeping it well-formed, attribute values replaced by values,
// elements added after a tag, and empty elements removed or repeated (a few
// times, past 64 now and then past 1000, the limits readers set).
inline std::string MutatedXml(const std::string& seed, std::mt19937& rng, const std::vector<std::string>& values,
                              const std::vector<std::string>& elements) {
  auto pick = [&rng](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
  static const std::vector<unsigned char> interesting{'<', '>', '/', '"', '=', '&', ';', '0', '9', '-', 'e', '.', ' ', 0, 0xFF};
  if (pick(4) == 0) return Mutated(seed, rng, interesting);
  std::string text = seed;
  for (size_t k = 1 + pick(4); k > 0; --k) {
    switch (pick(4)) {
      case 0: {  // an attribute's value
        std::vector<size_t> starts;
        for (size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 1)) starts.push_back(at + 2);
        if (starts.empty() || values.empty()) break;
        const size_t at = starts[pick(starts.size())];
        const size_t end = text.find('"', at);
        if (end != std::string::npos) text.replace(at, end - at, values[pick(values.size())]);
        break;
      }
      case 1: {  // an element after a tag
        std::vector<size_t> ends;
        for (size_t at = text.find('>'); at != std::string::npos; at = text.find('>', at + 1)) ends.push_back(at + 1);
        if (!ends.empty() && !elements.empty()) text.insert(ends[pick(ends.size())], elements[pick(elements.size())]);
        break;
      }
      default: {  // an empty element removed or repeated
        std::vector<std::pair<size_t, size_t>> empties;
        for (size_t at = text.find("/>"); at != std::string::npos; at = text.find("/>", at + 1)) {
          const size_t open = text.rfind('<', at);
          if (open != std::string::npos && text[open + 1] != '?' && text[open + 1] != '!') empties.emplace_back(open, at + 2);
        }
        if (empties.empty()) break;
        const auto [open, end] = empties[pick(empties.size())];
        const std::string element = text.substr(open, end - open);
        if (pick(2) == 0) {
          text.erase(open, end - open);
        } else {
          const size_t n = pick(10) == 0 ? 1001 : pick(2) == 0 ? 65 : 1 + pick(3);
          std::string many;
          for (size_t i = 0; i < n; ++i) many += element;
          text.insert(end, many);
        }
        break;
      }
    }
  }
  return text;
}

}  // namespace fuzz
