// Numbers shown with two decimals, as "%.2f" writes them, made for thousands
// of units without reading a format text for each.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>

#include "afx.h"

// "%.2f" of a value, written into a text (SetTwoDecimals) or made as one:
// the value a hundredfold is rounded to a whole number n when it lies
// clearly within a half of n (checked exactly, so a value on or near a half
// is never rounded the wrong way) and written as n's digits with a point
// before the last two; any other value through to_chars, and values beyond
// its plain form through Format itself.
inline void SetTwoDecimals(CString& szText, double dbValue) {
  char buf[64];
  const char* pBegin = nullptr;
  const char* pEnd = nullptr;
  if (std::fabs(dbValue) < 1e13) {
    const double dbWhole = std::nearbyint(dbValue * 100.0);
    // The exact difference, rounded once.
    if (std::fabs(std::fma(dbValue, 100.0, -dbWhole)) < 0.4921875) {
      uint64_t n = static_cast<uint64_t>(std::fabs(dbWhole));
      char* p = buf + sizeof buf;
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
      *--p = '.';
      do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      if (std::signbit(dbValue)) *--p = '-';
      pBegin = p;
      pEnd = buf + sizeof buf;
    }
  }
  if (pBegin == nullptr && std::isfinite(dbValue) && std::fabs(dbValue) < 1e40) {
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, dbValue, std::chars_format::fixed, 2);
    if (r.ec == std::errc()) {
      pBegin = buf;
      pEnd = r.ptr;
    }
  }
  if (pBegin == nullptr) {
    szText.Format(L"%.2f", dbValue);
    return;
  }
  const int n = static_cast<int>(pEnd - pBegin);
  wchar_t* p = szText.GetBufferSetLength(n);
  for (int i = 0; i < n; ++i) p[i] = static_cast<wchar_t>(pBegin[i]);
}

inline CString TwoDecimals(double dbValue) {
  CString szText;
  SetTwoDecimals(szText, dbValue);
  return szText;
}
