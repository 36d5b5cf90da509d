// Whole numbers written in the XML of a template or package, read with their
// range checked: a value too long for int, or outside what the reader can
// use, never reaches arithmetic.
#pragma once

#include <charconv>
#include <string>

namespace widgetry_numbers {

// The number the text holds, whole, within [nMin, nMax]; nDefault for
// anything else (no digits, more than a number, too many digits).
inline int BoundedNumber(const std::string& text, int nMin, int nMax, int nDefault) {
  int n = 0;
  const char* pEnd = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), pEnd, n);
  return ec == std::errc() && ptr == pEnd && n >= nMin && n <= nMax ? n : nDefault;
}

}  // namespace widgetry_numbers
