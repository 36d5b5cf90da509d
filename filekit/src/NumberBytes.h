// Numbers in the tree data file: little-endian in their machine form.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>

namespace filekit {

template <class T>
void PutNumberBytes(unsigned char* p, T value) {
  std::memcpy(p, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(p, p + sizeof(T));
}

// The number a value's bytes hold; 0 when the value is shorter than the number.
template <class T>
T NumberFromValue(const unsigned char* p, long nLength) {
  if (!p || nLength < static_cast<long>(sizeof(T))) return T{};
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, p, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

}  // namespace filekit
