// A list entry's key: a name and a number in decimal ("Equipment12", "Row3",
// or the number alone), made without a format.
#pragma once

#include <cstddef>

class NumberedKey {
 public:
  NumberedKey(const wchar_t* szName, int n) {
    size_t i = 0;
    for (; szName[i] != 0 && i < kRoom - 16; ++i) m_text[i] = szName[i];
    wchar_t digits[16];
    size_t nDigits = 0;
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
      digits[nDigits++] = static_cast<wchar_t>(L'0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (n < 0) m_text[i++] = L'-';
    while (nDigits > 0) m_text[i++] = digits[--nDigits];
    m_text[i] = 0;
    m_nLength = i;
  }
  operator const wchar_t*() const { return m_text; }
  size_t Length() const { return m_nLength; }

 private:
  static constexpr size_t kRoom = 64;
  wchar_t m_text[kRoom];
  size_t m_nLength;
};
