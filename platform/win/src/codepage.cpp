#include "win/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::atomic<UINT> g_ansiCodePage{1252};
std::atomic<LCID> g_threadLocale{0x0409};
thread_local DWORD t_lastError = 0;

const char* IconvName(UINT cp) {
  switch (cp) {
    case 437: return "CP437";
    case 850: return "CP850";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "BIG5";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case 54936: return "GB18030";
    case CP_UTF8: return "UTF-8";
    default: return nullptr;
  }
}

UINT Resolve(UINT cp) {
  if (cp == CP_ACP || cp == CP_THREAD_ACP) return g_ansiCodePage.load();
  if (cp == CP_OEMCP) return 437;
  return cp;
}

// Windows-1252 leaves five bytes undefined; Windows maps them to the control
// characters of the same value, and so do we.
bool IsCp1252Hole(unsigned c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(m_cd);
  }
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// Decodes bytes into wide characters. Invalid sequences become U+FFFD (UTF-8)
// or the byte's Latin-1 value; `invalid` tells whether any was met.
std::wstring Decode(UINT cp, const char* src, size_t len, bool& invalid) {
  invalid = false;
  std::wstring out;
  if (cp == 1252 || cp == 28591 || cp == 20127) {
    // fast single-byte path through a table built once
    static wchar_t table[256];
    static std::once_flag once;
    std::call_once(once, [] {
      Converter c("WCHAR_T", "CP1252");
      for (unsigned b = 0; b < 256; ++b) {
        table[b] = static_cast<wchar_t>(b);
        if (b < 0x80 || IsCp1252Hole(b) || !c.ok()) continue;
        char in = static_cast<char>(b);
        wchar_t w = 0;
        char* ip = &in;
        size_t il = 1, ol = sizeof w;
        char* op = reinterpret_cast<char*>(&w);
        if (iconv(c.get(), &ip, &il, &op, &ol) != static_cast<size_t>(-1)) table[b] = w;
      }
    });
    out.resize(len);
    for (size_t i = 0; i < len; ++i) {
      auto b = static_cast<unsigned char>(src[i]);
      if (cp == 1252)
        out[i] = table[b];
      else if (cp == 20127 && b >= 0x80) {
        out[i] = L'?';
        invalid = true;
      } else
        out[i] = static_cast<wchar_t>(b);
    }
    return out;
  }
  const char* name = IconvName(cp);
  Converter c("WCHAR_T", name ? name : "CP1252");
  if (!c.ok()) return out;
  out.resize(len + 1);
  char* ip = const_cast<char*>(src);
  size_t il = len;
  char* op = reinterpret_cast<char*>(out.data());
  size_t ol = out.size() * sizeof(wchar_t);
  while (il > 0) {
    size_t r = iconv(c.get(), &ip, &il, &op, &ol);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: one wide character per byte at most
    invalid = true;
    // skip one byte of an invalid or truncated sequence
    *reinterpret_cast<wchar_t*>(op) = cp == CP_UTF8 ? 0xFFFD : static_cast<wchar_t>(static_cast<unsigned char>(*ip));
    op += sizeof(wchar_t);
    ol -= sizeof(wchar_t);
    ++ip;
    --il;
    iconv(c.get(), nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(out.size() - ol / sizeof(wchar_t));
  return out;
}

// Encodes wide characters; characters the code page cannot hold become the
// default character (for UTF-8, lone surrogates become U+FFFD).
std::string Encode(UINT cp, const wchar_t* src, size_t len, const char* defaultChar, bool& usedDefault) {
  usedDefault = false;
  std::string out;
  const char* name = IconvName(cp);
  Converter c(name ? name : "CP1252", "WCHAR_T");
  if (!c.ok()) return out;
  const std::string fallback = defaultChar ? std::string(defaultChar) : std::string("?");
  out.reserve(len * 2);
  char buffer[16];
  for (size_t i = 0; i < len; ++i) {
    wchar_t w = src[i];
    if (cp == 1252 && static_cast<unsigned>(w) < 0x100 && IsCp1252Hole(static_cast<unsigned>(w))) {
      out.push_back(static_cast<char>(w));
      continue;
    }
    if (static_cast<unsigned>(w) < 0x80 && cp != CP_UTF8 && cp != 932 && cp != 936 && cp != 949 && cp != 950 &&
        cp != 54936) {
      out.push_back(static_cast<char>(w));
      continue;
    }
    if (cp == CP_UTF8 && static_cast<unsigned>(w) >= 0xD800 && static_cast<unsigned>(w) <= 0xDFFF) {
      out += "\xEF\xBF\xBD";
      continue;
    }
    char* ip = reinterpret_cast<char*>(&w);
    size_t il = sizeof w;
    char* op = buffer;
    size_t ol = sizeof buffer;
    if (iconv(c.get(), &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
      iconv(c.get(), nullptr, nullptr, nullptr, nullptr);
      if (cp == CP_UTF8) {
        out += "\xEF\xBF\xBD";
      } else {
        out += fallback;
        usedDefault = true;
      }
      continue;
    }
    out.append(buffer, sizeof buffer - ol);
  }
  return out;
}

size_t SourceLength(const char* s, int n) { return n < 0 ? std::strlen(s) + 1 : static_cast<size_t>(n); }
size_t SourceLength(const wchar_t* s, int n) { return n < 0 ? std::wcslen(s) + 1 : static_cast<size_t>(n); }

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR src, int cbSrc, LPWSTR dst, int cchDst) {
  if (!src || cbSrc == 0 || cchDst < 0 || (cchDst > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UINT cp = Resolve(CodePage);
  if (!IsValidCodePage(cp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool invalid = false;
  std::wstring wide = Decode(cp, src, SourceLength(src, cbSrc), invalid);
  if (invalid && (dwFlags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (cchDst == 0) return static_cast<int>(wide.size());
  if (wide.size() > static_cast<size_t>(cchDst)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(dst, wide.data(), wide.size());
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR src, int cchSrc, LPSTR dst, int cbDst, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
  if (!src || cchSrc == 0 || cbDst < 0 || (cbDst > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UINT cp = Resolve(CodePage);
  if (!IsValidCodePage(cp) || (cp == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool usedDefault = false;
  std::string bytes = Encode(cp, src, SourceLength(src, cchSrc), lpDefaultChar, usedDefault);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  if (cbDst == 0) return static_cast<int>(bytes.size());
  if (bytes.size() > static_cast<size_t>(cbDst)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}

UINT GetACP() { return g_ansiCodePage.load(); }
UINT GetOEMCP() { return 437; }

BOOL IsValidCodePage(UINT CodePage) {
  const char* name = IconvName(CodePage);
  if (!name) return FALSE;
  iconv_t cd = iconv_open("WCHAR_T", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return FALSE;
  iconv_close(cd);
  return TRUE;
}

LCID GetThreadLocale() { return g_threadLocale.load(); }

BOOL SetThreadLocale(LCID Locale) {
  g_threadLocale = Locale;
  port::SetAnsiCodePage(port::CodePageOfLocale(Locale));
  return TRUE;
}

LCID GetUserDefaultLCID() { return 0x0409; }
LCID GetSystemDefaultLCID() { return 0x0409; }
LANGID GetUserDefaultLangID() { return 0x0409; }
LANGID GetSystemDefaultLangID() { return 0x0409; }

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

namespace port {

bool SetAnsiCodePage(UINT codePage) {
  if (codePage == CP_UTF8 || !IsValidCodePage(codePage)) return false;
  g_ansiCodePage = codePage;
  return true;
}

UINT CodePageOfLocale(LCID lcid) {
  switch (lcid & 0x3FF) {  // primary language
    case 0x04: return (lcid & 0xFFFF) == 0x0404 || (lcid & 0xFFFF) == 0x0C04 || (lcid & 0xFFFF) == 0x1404 ? 950 : 936;
    case 0x11: return 932;
    case 0x12: return 949;
    case 0x19: case 0x22: case 0x23: case 0x02: case 0x2F: return 1251;  // Cyrillic
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1A: case 0x1B: case 0x24: return 1250;
    case 0x08: return 1253;
    case 0x1F: return 1254;
    case 0x0D: return 1255;
    case 0x01: return 1256;
    case 0x25: case 0x26: case 0x27: return 1257;
    case 0x2A: return 1258;
    case 0x1E: return 874;
    default: return 1252;
  }
}

std::wstring MultiByteToWide(const std::string& text, UINT codePage) {
  if (text.empty()) return std::wstring();
  bool invalid = false;
  return Decode(Resolve(codePage), text.data(), text.size(), invalid);
}

std::string ToUtf16LE(std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  auto put = [&out](unsigned unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
  };
  for (wchar_t ch : text) {
    auto cp = static_cast<unsigned long>(ch);
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      put(0xD800 + static_cast<unsigned>(cp >> 10));
      put(0xDC00 + static_cast<unsigned>(cp & 0x3FF));
    } else {
      put(static_cast<unsigned>(cp));
    }
  }
  return out;
}

std::wstring FromUtf16LE(const unsigned char* p, size_t units) {
  std::wstring out;
  out.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    unsigned unit = p[2 * i] | (p[2 * i + 1] << 8);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      unsigned low = p[2 * i + 2] | (p[2 * i + 3] << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    out.push_back(static_cast<wchar_t>(unit));
  }
  return out;
}

size_t Utf16Length(std::wstring_view text) {
  size_t n = 0;
  for (wchar_t ch : text) n += static_cast<unsigned long>(ch) > 0xFFFF ? 2 : 1;
  return n;
}

std::string WideToMultiByte(const std::wstring& text, UINT codePage) {
  if (text.empty()) return std::string();
  bool usedDefault = false;
  return Encode(Resolve(codePage), text.data(), text.size(), nullptr, usedDefault);
}

}  // namespace port
