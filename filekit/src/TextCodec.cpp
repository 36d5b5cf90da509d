#include "TextCodec.h"

#include <cstring>

namespace filekit {

std::string ToUtf8(const std::wstring& text) { return port::WideToMultiByte(text, CP_UTF8); }

std::string ToAnsi(const std::wstring& text) { return port::WideToMultiByte(text, CP_THREAD_ACP); }

std::wstring FromAnsi(const std::string& bytes) { return port::MultiByteToWide(bytes, CP_THREAD_ACP); }

namespace {

bool BeginsWithMark(const char* p, size_t n) { return n >= kUtf8MarkSize && std::memcmp(p, kUtf8Mark, kUtf8MarkSize) == 0; }

}  // namespace

bool ToCodePageExactly(const std::wstring& text, UINT nCodePage, std::string& bytes) {
  bytes = port::WideToMultiByte(text, nCodePage);
  // A character the code page lacks became its default character: the bytes
  // do not give the text back.
  return port::MultiByteToWide(bytes, nCodePage) == text;
}

std::string ToValueBytes(const std::wstring& text) {
  std::string ansi;
  if (ToCodePageExactly(text, CP_THREAD_ACP, ansi) && !BeginsWithMark(ansi.data(), ansi.size())) return ansi;
  return kUtf8Mark + ToUtf8(text);
}

std::wstring FromValueBytes(const char* p, size_t n) {
  if (n > kUtf8MarkSize && BeginsWithMark(p, n)) {
    // UTF-8 never takes more characters than bytes.
    const int nBytes = static_cast<int>(n - kUtf8MarkSize);
    std::wstring text(static_cast<size_t>(nBytes), L'\0');
    const int nChars = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p + kUtf8MarkSize, nBytes, text.data(), nBytes);
    if (nChars > 0) {
      text.resize(static_cast<size_t>(nChars));
      return text;
    }
  }
  return FromAnsi(std::string(p, n));
}

}  // namespace filekit
