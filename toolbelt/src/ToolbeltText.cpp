/*
 * Converts between CString and 8-bit texts. FromUtf8 decodes strictly valid UTF-8 and hands
 * everything else to the ANSI conversion, so IsValidUtf8 decides how a stored text is read.
 */
#include "ToolbeltText.h"

#include "WidgetryConv.h"
#include "windows.h"

namespace {

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned int cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i + n is the index of the last continuation byte; a sequence cut off by the end of the text
    // is invalid.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    static const unsigned int kMin[] = {0, 0x80, 0x800, 0x10000};
    // The bytes E2 82 AC give 0x20AC, above the minimum 0x800 for n = 2; C0 80 gives 0, below
    // 0x80, and is refused.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

namespace toolbelt {

std::string PathToAnsi(const CString& strPath) { return CString2string(strPath); }

std::string ToUtf8(const CString& str) { return port::WideToMultiByte(str.GetString(), CP_UTF8); }

CString FromUtf8(const std::string& str) {
  if (!IsValidUtf8(str)) return string2CString(str);
  return CString(port::MultiByteToWide(str, CP_UTF8).c_str());
}

}  // namespace toolbelt
