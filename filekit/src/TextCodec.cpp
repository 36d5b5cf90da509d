#include "TextCodec.h"

#include <cstring>

namespace filekit {

std::string ToUtf8(const std::wstring& text) { return port::WideToMultiByte(text, CP_UTF8); }

std::string ToAnsi(const std::wstring& text) { return port::WideToMultiByte(text, CP_THREAD_ACP); }

std::wstring FromAnsi(const std::string& bytes) { return port::MultiByteToWide(bytes, CP_THREAD_ACP); }

namespace {

bool BeginsWithMark(const char* p, size_t n) { return n >= kUtf8MarkSize && std::memcmp(p, kUtf8Mark, kUtf8MarkSize) == 0; }

// Strict UTF-8 of n bytes into text; false for bytes that are no UTF-8.
bool FromUtf8Strictly(const char* p, int n, std::wstring& text) {
  if (n == 0) {
    text.clear();
    return true;
  }
  // UTF-8 never takes more characters than bytes.
  text.assign(static_cast<size_t>(n), L'\0');
  const int nChars = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, n, text.data(), n);
  if (nChars <= 0) return false;
  text.resize(static_cast<size_t>(nChars));
  return true;
}

// The length of the bytes before a UTF-8 character cut at their end (a lead
// byte followed by fewer continuation bytes than it announces); n when the
// last character is whole or the end is no cut character.
size_t BeforeCutCharacter(const unsigned char* p, size_t n) {
  size_t nLead = n;
  for (size_t k = 1; k <= 3 && k <= n; k++) {
    if ((p[n - k] & 0xC0) == 0x80) continue;
    nLead = n - k;
    break;
  }
  if (nLead == n) return n;
  const unsigned char c = p[nLead];
  const size_t nNeeded = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  return nNeeded > n - nLead ? nLead : n;
}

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

std::wstring FromValueBytes(const char* p, size_t n, bool bCut) {
  if (n > kUtf8MarkSize && BeginsWithMark(p, n)) {
    const char* pText = p + kUtf8MarkSize;
    const size_t nBytes = n - kUtf8MarkSize;
    std::wstring text;
    if (FromUtf8Strictly(pText, static_cast<int>(nBytes), text)) return text;
    // A text whose last character was cut with its NUL (a value shortened by
    // hand or by a tool that counts bytes) keeps its UTF-8 reading without
    // the bytes of the cut character, so that it still fits its value when
    // written back; read as ANSI it would take a character a byte and no
    // longer fit. With its NUL, such bytes are an earlier writer's ANSI text.
    if (!bCut) return FromAnsi(std::string(p, n));
    const size_t nWhole = BeforeCutCharacter(reinterpret_cast<const unsigned char*>(pText), nBytes);
    if (nWhole < nBytes && FromUtf8Strictly(pText, static_cast<int>(nWhole), text)) return text;
  }
  return FromAnsi(std::string(p, n));
}

}  // namespace filekit
