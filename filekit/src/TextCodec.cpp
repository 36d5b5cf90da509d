#include "TextCodec.h"

#include "windows.h"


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

}  // namespace filekit
