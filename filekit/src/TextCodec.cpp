#include "TextCodec.h"

#include "windows.h"

#include <charconv>
#include <cmath>

namespace filekit {

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t ch : text) {
    auto cp = static_cast<unsigned long>(ch);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}


namespace {

// Code pages in which a byte below 0x80 may be part of a longer character.
bool AsciiIsPlain(UINT cp) { return cp != 932 && cp != 936 && cp != 949 && cp != 950 && cp != 54936; }

}  // namespace

std::string ToAnsi(const std::wstring& text) {
  bool ascii = true;
  for (wchar_t ch : text) ascii = ascii && static_cast<unsigned long>(ch) < 0x80;
  if (ascii && AsciiIsPlain(GetACP())) return std::string(text.begin(), text.end());
  return port::WideToMultiByte(text, CP_THREAD_ACP);
}

std::wstring FromAnsi(const std::string& bytes) {
  bool ascii = true;
  for (char ch : bytes) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
  if (ascii && AsciiIsPlain(GetACP())) return std::wstring(bytes.begin(), bytes.end());
  return port::MultiByteToWide(bytes, CP_THREAD_ACP);
}

namespace {

std::wstring Widen(const char* first, const char* last) { return std::wstring(first, last); }

}  // namespace

std::wstring NumberG(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return Widen(buffer, result.ptr);
}

std::wstring NumberFixed(double value, int nDecimals) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, nDecimals);
  if (result.ec != std::errc()) return NumberG(value);
  return Widen(buffer, result.ptr);
}

double ParseNumber(const wchar_t* psz) {
  if (!psz) return 0.0;
  while (*psz == L' ' || (*psz >= L'\t' && *psz <= L'\r')) ++psz;
  bool negative = false;
  if (*psz == L'+' || *psz == L'-') negative = *psz++ == L'-';
  // Only the decimal forms: no "inf", "nan" or hexadecimal numbers.
  if (!((*psz >= L'0' && *psz <= L'9') || (*psz == L'.' && psz[1] >= L'0' && psz[1] <= L'9'))) return 0.0;
  std::string narrow;
  for (const wchar_t* p = psz; *p && narrow.size() < 400; ++p) {
    if ((*p >= L'0' && *p <= L'9') || *p == L'.' || *p == L'e' || *p == L'E' || *p == L'+' || *p == L'-')
      narrow.push_back(static_cast<char>(*p));
    else
      break;
  }
  double value = 0.0;
  auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large gives the largest value, too small 0, as the run-time library does.
    size_t e = narrow.find_first_of("eE");
    bool tiny = e != std::string::npos ? e + 1 < narrow.size() && narrow[e + 1] == '-'
                                       : narrow[0] == '.' || narrow.compare(0, 2, "0.") == 0;
    value = tiny ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

}  // namespace filekit
