#include "win/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::atomic<UINT> g_ansiCodePage{1252};
std::atomic<LCID> g_threadLocale{0x0409};
thread_local DWORD t_lastError = 0;

struct CodePageName {
  UINT cp;
  const char* name;
};

const CodePageName kCodePages[] = {
    {437, "CP437"},        {850, "CP850"},   {874, "CP874"},   {932, "CP932"},   {936, "CP936"},
    {949, "CP949"},        {950, "BIG5"},    {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"},
    {1253, "CP1253"},      {1254, "CP1254"}, {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"},
    {1258, "CP1258"},      {20127, "ASCII"}, {28591, "ISO-8859-1"}, {54936, "GB18030"}, {CP_UTF8, "UTF-8"},
};
constexpr size_t kCodePageCount = sizeof kCodePages / sizeof kCodePages[0];

// Index of a code page in kCodePages; kCodePageCount when unknown.
size_t CodePageIndex(UINT cp) {
  for (size_t i = 0; i < kCodePageCount; ++i)
    if (kCodePages[i].cp == cp) return i;
  return kCodePageCount;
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
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// The converter of one code page and direction, opened on first use and kept.
// An iconv descriptor carries conversion state, so each thread keeps its own.
iconv_t CachedConverter(UINT cp, bool toWide) {
  thread_local std::unique_ptr<Converter> converters[kCodePageCount][2];
  const size_t i = CodePageIndex(cp);
  const size_t index = i < kCodePageCount ? i : CodePageIndex(1252);
  std::unique_ptr<Converter>& c = converters[index][toWide ? 1 : 0];
  if (!c) {
    const char* name = kCodePages[index].name;
    c = toWide ? std::make_unique<Converter>("WCHAR_T", name) : std::make_unique<Converter>(name, "WCHAR_T");
  }
  if (!c->ok()) return reinterpret_cast<iconv_t>(-1);
  iconv(c->get(), nullptr, nullptr, nullptr, nullptr);  // initial state
  return c->get();
}

bool IsAscii(const char* src, size_t len) {
  for (size_t i = 0; i < len; ++i)
    if (static_cast<unsigned char>(src[i]) >= 0x80) return false;
  return true;
}

bool IsAscii(const wchar_t* src, size_t len) {
  for (size_t i = 0; i < len; ++i)
    if (static_cast<unsigned long>(src[i]) >= 0x80) return false;
  return true;
}

// --- UTF-8 ---

// Length of the well-formed UTF-8 sequence at p (at most n bytes available) and
// its code point; 0 when the bytes there are not one. Overlong forms,
// surrogates and values beyond U+10FFFF are not well-formed.
size_t Utf8Sequence(const unsigned char* p, size_t n, char32_t& cp) {
  const unsigned b0 = p[0];
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len;
  unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n < len || p[1] < lo || p[1] > hi) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  return len;
}

// Each byte of a malformed or truncated sequence becomes U+FFFD.
std::wstring DecodeUtf8(const char* src, size_t len, bool& invalid) {
  std::wstring out;
  out.resize(len);
  const auto* p = reinterpret_cast<const unsigned char*>(src);
  size_t n = 0;
  for (size_t i = 0; i < len;) {
    if (p[i] < 0x80) {
      out[n++] = static_cast<wchar_t>(p[i++]);
      continue;
    }
    char32_t cp;
    const size_t k = Utf8Sequence(p + i, len - i, cp);
    if (k == 0) {
      invalid = true;
      out[n++] = 0xFFFD;
      ++i;
    } else {
      out[n++] = static_cast<wchar_t>(cp);
      i += k;
    }
  }
  out.resize(n);
  return out;
}

// Surrogates and values beyond U+10FFFF become U+FFFD.
std::string EncodeUtf8(const wchar_t* src, size_t len) {
  std::string out;
  out.reserve(len);
  for (size_t i = 0; i < len; ++i) {
    auto cp = static_cast<unsigned long>(src[i]);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x800) {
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

// --- single-byte code pages with a table ---

// Code page 1252 is Latin-1 but for 0x80-0x9F; its five holes keep their
// byte's value. A fixed table, so that a start-up loads no converter for it.
const wchar_t* Cp1252Table() {
  static const wchar_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  static const struct Table {
    wchar_t at[256];
    Table() {
      for (unsigned b = 0; b < 256; ++b) at[b] = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<wchar_t>(b);
    }
  } table;
  return table.at;
}

// --- any code page through iconv ---

// Converts the whole input in one pass; calls onError at each input unit the
// converter refuses (after flushing what the converter holds back), which
// appends a replacement and returns how many input bytes to skip. The output
// grows as needed; at the end the converter's held-back state is flushed
// (code pages 1255 and 1258 hold a base letter back until they know whether a
// combining mark follows).
template <class Unit, class OnError>
void ConvertAll(iconv_t cd, const char* src, size_t len, std::basic_string<Unit>& out, OnError onError) {
  char* ip = const_cast<char*>(src);
  size_t il = len;
  size_t used = out.size();  // in units of the output
  // Room for one unit per input byte and some; it grows when a text needs more.
  out.resize(used + len + 16);
  auto call = [&](char** in, size_t* inLeft) {
    for (;;) {
      char* op = reinterpret_cast<char*>(out.data() + used);
      size_t ol = (out.size() - used) * sizeof(Unit);
      const size_t r = iconv(cd, in, inLeft, &op, &ol);
      used = out.size() - ol / sizeof(Unit);
      if (r == static_cast<size_t>(-1) && errno == E2BIG) {
        out.resize(out.size() * 2 + 16);
        continue;
      }
      return r != static_cast<size_t>(-1);
    }
  };
  while (il > 0) {
    if (call(&ip, &il)) break;
    call(nullptr, nullptr);  // what was held back comes before the replacement
    out.resize(used);
    const size_t skip = std::min(onError(ip, il, out), il);
    used = out.size();
    out.resize(used + il + 16);
    ip += skip;
    il -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  call(nullptr, nullptr);
  out.resize(used);
}

// Decodes bytes into wide characters. Invalid sequences become U+FFFD (UTF-8)
// or the byte's Latin-1 value; `invalid` tells whether any was met.
std::wstring Decode(UINT cp, const char* src, size_t len, bool& invalid) {
  invalid = false;
  if (cp == CP_UTF8) return DecodeUtf8(src, len, invalid);
  // Every supported code page keeps the bytes below 0x80 as themselves, and no
  // longer character starts with one (its trail bytes may be: 932's 0x83 0x5C).
  if (IsAscii(src, len)) return std::wstring(src, src + len);
  std::wstring out;
  if (cp == 1252 || cp == 28591 || cp == 20127) {
    const wchar_t* table = Cp1252Table();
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
  iconv_t cd = CachedConverter(cp, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  ConvertAll(cd, src, len, out, [&](const char* at, size_t, std::wstring& o) {
    invalid = true;
    o.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*at)));
    return size_t{1};
  });
  return out;
}

// Encodes wide characters; characters the code page cannot hold become the
// default character (for UTF-8, lone surrogates become U+FFFD).
std::string Encode(UINT cp, const wchar_t* src, size_t len, const char* defaultChar, bool& usedDefault) {
  usedDefault = false;
  if (cp == CP_UTF8) return EncodeUtf8(src, len);
  if (IsAscii(src, len)) {
    std::string out(len, '\0');
    for (size_t i = 0; i < len; ++i) out[i] = static_cast<char>(src[i]);
    return out;
  }
  std::string out;
  iconv_t cd = CachedConverter(cp, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  const std::string fallback = defaultChar ? std::string(defaultChar) : std::string("?");
  ConvertAll(cd, reinterpret_cast<const char*>(src), len * sizeof(wchar_t), out,
             [&](const char* at, size_t, std::string& o) {
               wchar_t w;
               std::memcpy(&w, at, sizeof w);
               if (cp == 1252 && static_cast<unsigned long>(w) < 0x100 && IsCp1252Hole(static_cast<unsigned>(w))) {
                 o.push_back(static_cast<char>(w));
               } else {
                 o += fallback;
                 usedDefault = true;
               }
               return sizeof(wchar_t);
             });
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
  // Whether iconv knows the code page, found out once per code page.
  static std::atomic<int> known[kCodePageCount] = {};  // 0 not yet asked, 1 valid, 2 not
  const size_t i = CodePageIndex(CodePage);
  if (i >= kCodePageCount) return FALSE;
  int state = known[i].load(std::memory_order_acquire);
  if (state == 0) {
    iconv_t cd = iconv_open("WCHAR_T", kCodePages[i].name);
    state = cd == reinterpret_cast<iconv_t>(-1) ? 2 : 1;
    if (state == 1) iconv_close(cd);
    known[i].store(state, std::memory_order_release);
  }
  return state == 1 ? TRUE : FALSE;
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
  // Characters beyond the basic plane take two units: they are counted
  // first, so that the bytes are written once into room of their size.
  auto code = [](wchar_t ch) {
    const auto cp = static_cast<unsigned long>(ch);
    return cp > 0x10FFFF ? 0xFFFDul : cp;
  };
  size_t nUnits = text.size();
  for (wchar_t ch : text) nUnits += code(ch) > 0xFFFF ? 1 : 0;
  std::string out(2 * nUnits, '\0');
  char* p = out.data();
  auto put = [&p](unsigned long unit) {
    *p++ = static_cast<char>(unit & 0xFF);
    *p++ = static_cast<char>((unit >> 8) & 0xFF);
  };
  for (wchar_t ch : text) {
    unsigned long cp = code(ch);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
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
