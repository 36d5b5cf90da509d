// The format engine behind CString::Format, with MSVC's wide conventions.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <locale.h>
#include <cstring>
#include <string>

#include "afxstr.h"
#include "port/pointscope.h"

namespace {

using port::FormatArg;

enum class Size { Default, Char, Short, Long, LongLong, Pointer };

struct Conversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  Size size = Size::Default;
  bool narrowText = false;  // h prefix on s/c/S/C
  bool wideText = false;    // l or w prefix on s/c/S/C
  wchar_t type = 0;
};

// No text needs a field wider than this. A conversion asking for a wider field,
// or for more digits, is refused (copied as it stands) instead of making
// billions of characters from a broken or hostile format.
constexpr int kMaxField = 65536;

std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// A double as an integer argument: saturated at the limits, NaN as 0.
long long Saturated(double d) {
  if (!(d == d)) return 0;
  if (d >= 9223372036854775807.0) return LLONG_MAX;
  if (d <= -9223372036854775808.0) return LLONG_MIN;
  return static_cast<long long>(d);
}

// Decimal digits of a width or precision, saturated at INT_MAX.
int ReadCount(const wchar_t*& p) {
  long long v = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) v = std::min<long long>(v * 10 + (*p - L'0'), INT_MAX);
  return static_cast<int>(v);
}

long long AsSigned(const FormatArg& a) {
  switch (a.kind) {
    case FormatArg::Int: return a.i;
    case FormatArg::UInt: return static_cast<long long>(a.u);
    case FormatArg::Double: return Saturated(a.d);
    case FormatArg::Pointer: return static_cast<long long>(reinterpret_cast<uintptr_t>(a.p));
    default: return 0;
  }
}

unsigned long long AsUnsigned(const FormatArg& a) {
  switch (a.kind) {
    case FormatArg::Int: return static_cast<unsigned long long>(a.i);
    case FormatArg::UInt: return a.u;
    case FormatArg::Double: return static_cast<unsigned long long>(Saturated(a.d));
    case FormatArg::Pointer: return reinterpret_cast<uintptr_t>(a.p);
    default: return 0;
  }
}

double AsDouble(const FormatArg& a) {
  switch (a.kind) {
    case FormatArg::Int: return static_cast<double>(a.i);
    case FormatArg::UInt: return static_cast<double>(a.u);
    case FormatArg::Double: return a.d;
    default: return 0;
  }
}

std::string NarrowConversion(const Conversion& s, const char* length, char type) {
  std::string out = "%" + s.flags;
  if (s.width >= 0) out += std::to_string(s.width);
  if (s.precision >= 0) out += "." + std::to_string(s.precision);
  out += length;
  out += type;
  return out;
}

// Numbers are always formatted in the "C" locale, whatever locale the process
// runs in (Qt sets it from the environment at start-up).
class CLocaleScope {
 public:
  CLocaleScope() : m_old(uselocale(port::CLocale())) {}
  ~CLocaleScope() { uselocale(m_old); }

 private:
  locale_t m_old;
};

template <class T>
std::string SnPrintf(const std::string& conversion, T value) {
  CLocaleScope scope;
  char small[128];
  int n = std::snprintf(small, sizeof small, conversion.c_str(), value);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), conversion.c_str(), value);
  big.resize(static_cast<size_t>(n));
  return big;
}

size_t Utf16Units(wchar_t c) { return static_cast<unsigned>(c) >= 0x10000 ? 2 : 1; }

// Pads a text to the field width; precision limits the characters taken. Both
// count UTF-16 units, as MSVC does; a character whose surrogate pair would be
// split by the precision is left out whole.
std::wstring PadText(std::wstring text, const Conversion& s, bool applyPrecision) {
  size_t units = 0, keep = 0;
  for (; keep < text.size(); ++keep) {
    size_t next = units + Utf16Units(text[keep]);
    if (applyPrecision && s.precision >= 0 && next > static_cast<size_t>(s.precision)) break;
    units = next;
  }
  text.resize(keep);
  if (s.width > 0 && units < static_cast<size_t>(s.width)) {
    size_t pad = static_cast<size_t>(s.width) - units;
    bool left = s.flags.find('-') != std::string::npos;
    bool zero = !left && s.flags.find('0') != std::string::npos;
    if (left)
      text.append(pad, L' ');
    else
      text.insert(0, pad, zero ? L'0' : L' ');
  }
  return text;
}

std::wstring FormatInteger(const Conversion& s, const FormatArg& a) {
  const bool isSigned = s.type == L'd' || s.type == L'i';
  const char type = static_cast<char>(s.type);
  if (isSigned) {
    long long v = AsSigned(a);
    switch (s.size) {
      case Size::Char: v = static_cast<signed char>(v); break;
      case Size::Short: v = static_cast<short>(v); break;
      case Size::Default:
      case Size::Long: v = static_cast<int>(v); break;  // int and long are 32 bits in MSVC
      default: break;
    }
    return Widen(SnPrintf(NarrowConversion(s, "ll", type), v));
  }
  unsigned long long v = AsUnsigned(a);
  switch (s.size) {
    case Size::Char: v = static_cast<unsigned char>(v); break;
    case Size::Short: v = static_cast<unsigned short>(v); break;
    case Size::Default:
    case Size::Long: v = static_cast<unsigned>(v); break;
    default: break;
  }
  return Widen(SnPrintf(NarrowConversion(s, "ll", type), v));
}

std::wstring WideTextOf(const FormatArg& a) {
  if (a.kind == FormatArg::WideText) return a.ws ? std::wstring(a.ws) : std::wstring(L"(null)");
  if (a.kind == FormatArg::NarrowText) return a.ns ? port::MultiByteToWide(a.ns, CP_ACP) : std::wstring(L"(null)");
  if (a.kind == FormatArg::Pointer && a.p == nullptr) return L"(null)";
  return std::wstring();
}

std::wstring CharOf(const FormatArg& a, bool narrow) {
  unsigned long long code = AsUnsigned(a);
  if (narrow) {
    char c[2] = {static_cast<char>(code & 0xFF), 0};
    return port::MultiByteToWide(c, CP_ACP);
  }
  return std::wstring(1, static_cast<wchar_t>(code));
}

// The conversions a program formats most (%d, %u, %s, %f, %e and %g with no
// flags and no width) straight into the output: std::to_chars gives what
// printf gives in the "C" locale, without a locale switch or a format text.
// False when the conversion needs the general path.
bool AppendPlain(std::wstring& out, const Conversion& s, const FormatArg& a, wchar_t mark) {
  if (!s.flags.empty() || s.width >= 0) return false;
  char buf[96];
  std::to_chars_result r{};
  switch (s.type) {
    case L'd':
    case L'i':
      if (s.precision >= 0 || (s.size != Size::Default && s.size != Size::Long)) return false;
      r = std::to_chars(buf, buf + sizeof buf, static_cast<int>(AsSigned(a)));
      break;
    case L'u':
      if (s.precision >= 0 || (s.size != Size::Default && s.size != Size::Long)) return false;
      r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned>(AsUnsigned(a)));
      break;
    case L'f':
    case L'e':
    case L'g': {
      const double d = AsDouble(a);
      if (!std::isfinite(d) || s.precision > 40) return false;
      // A fixed form of a large number takes more room than the buffer has.
      if (s.type == L'f' && std::fabs(d) >= 1e40) return false;
      const std::chars_format format = s.type == L'f'   ? std::chars_format::fixed
                                       : s.type == L'e' ? std::chars_format::scientific
                                                        : std::chars_format::general;
      r = std::to_chars(buf, buf + sizeof buf, d, format, s.precision < 0 ? 6 : s.precision);
      break;
    }
    case L's':
      if (s.precision >= 0 || s.narrowText) return false;
      if (a.kind == FormatArg::WideText && a.ws) {
        out.append(a.ws);
        return true;
      }
      return false;
    default:
      return false;
  }
  if (r.ec != std::errc()) return false;
  const size_t nStart = out.size();
  out.append(buf, r.ptr);
  if (mark != L'.' && (s.type == L'f' || s.type == L'e' || s.type == L'g')) {
    const size_t nPoint = out.find(L'.', nStart);
    if (nPoint != std::wstring::npos) out[nPoint] = mark;
  }
  return true;
}

// A floating-point conversion's text with the decimal mark in place of the
// point (the "C" locale writes one point at most).
std::wstring WithMark(std::wstring text, wchar_t mark) {
  if (mark != L'.') {
    const size_t nPoint = text.find(L'.');
    if (nPoint != std::wstring::npos) text[nPoint] = mark;
  }
  return text;
}

std::atomic<wchar_t> s_decimalMark{L'.'};
thread_local int t_nPointScopes = 0;

std::wstring FormatWithMark(const wchar_t* format, const port::FormatArg* args, size_t count, wchar_t mark);

}  // namespace

namespace port {

void SetDecimalMark(wchar_t mark) { s_decimalMark = mark == 0 ? L'.' : mark; }
wchar_t LanguageDecimalMark() { return s_decimalMark; }
wchar_t DecimalMark() { return t_nPointScopes > 0 ? L'.' : s_decimalMark.load(); }

bool InPointNumbers() { return t_nPointScopes > 0; }

PointNumbers::PointNumbers() { ++t_nPointScopes; }
PointNumbers::~PointNumbers() { --t_nPointScopes; }

PointNumbersSuspended::PointNumbersSuspended() : m_nScopes(t_nPointScopes) { t_nPointScopes = 0; }
PointNumbersSuspended::~PointNumbersSuspended() { t_nPointScopes += m_nScopes; }

std::wstring FormatWide(const wchar_t* format, const FormatArg* args, size_t count) {
  return FormatWithMark(format, args, count, DecimalMark());
}

std::wstring FormatWidePoint(const wchar_t* format, const FormatArg* args, size_t count) {
  return FormatWithMark(format, args, count, L'.');
}

}  // namespace port

namespace {

std::wstring FormatWithMark(const wchar_t* format, const port::FormatArg* args, size_t count, wchar_t mark) {
  using port::FormatArg;
  std::wstring out;
  if (!format) return out;
  out.reserve(32);
  size_t next = 0;
  auto take = [&](const FormatArg*& arg) {
    arg = next < count ? &args[next] : nullptr;
    ++next;
    return arg != nullptr;
  };
  for (const wchar_t* p = format; *p;) {
    if (*p != L'%') {
      out.push_back(*p++);
      continue;
    }
    const wchar_t* start = p++;
    if (*p == L'%') {
      out.push_back(L'%');
      ++p;
      continue;
    }
    Conversion s;
    while (*p && std::wcschr(L"-+ #0", *p)) s.flags.push_back(static_cast<char>(*p++));
    const FormatArg* arg = nullptr;
    if (*p == L'*') {
      ++p;
      if (take(arg)) {
        long long w = AsSigned(*arg);
        if (w < 0) s.flags.push_back('-');
        // The magnitude, saturated: the negative limit has no positive twin.
        s.width = w < 0 ? (w < -INT_MAX ? INT_MAX : static_cast<int>(-w)) : static_cast<int>(std::min<long long>(w, INT_MAX));
      }
    } else if (*p >= L'0' && *p <= L'9') {
      s.width = ReadCount(p);
    }
    if (*p == L'.') {
      ++p;
      s.precision = 0;
      if (*p == L'*') {
        ++p;
        if (take(arg)) s.precision = static_cast<int>(std::clamp<long long>(AsSigned(*arg), -1, INT_MAX));
        if (s.precision < 0) s.precision = -1;
      } else {
        s.precision = ReadCount(p);
      }
    }
    // Length prefixes, MSVC's included.
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      s.size = Size::LongLong;
      p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
      s.size = Size::Default;
      p += 3;
    } else if (*p == L'I' || *p == L'z' || *p == L't' || *p == L'j') {
      s.size = Size::Pointer;
      ++p;
    } else if (p[0] == L'h' && p[1] == L'h') {
      s.size = Size::Char;
      s.narrowText = true;
      p += 2;
    } else if (*p == L'h') {
      s.size = Size::Short;
      s.narrowText = true;
      ++p;
    } else if (p[0] == L'l' && p[1] == L'l') {
      s.size = Size::LongLong;
      p += 2;
    } else if (*p == L'l' || *p == L'w') {
      s.size = Size::Long;
      s.wideText = true;
      ++p;
    } else if (*p == L'L') {
      s.size = Size::LongLong;
      ++p;
    }
    s.type = *p;
    if (!s.type) {
      out.append(start);  // an unfinished conversion is copied as it stands
      break;
    }
    ++p;
    // A precision only limits a text; anywhere else it is a count of digits.
    const bool bText = s.type == L's' || s.type == L'S';
    if (s.width > kMaxField || (!bText && s.precision > kMaxField)) {
      if (std::wcschr(L"diuoxXeEfFgGaAcCsSpn", s.type)) take(arg);
      out.append(start, p);
      continue;
    }
    if (std::wcschr(L"diufegs", s.type)) {
      if (!take(arg)) continue;
      if (AppendPlain(out, s, *arg, mark)) continue;
      --next;  // the general path below takes it again
    }
    switch (s.type) {
      case L'd': case L'i': case L'u': case L'o': case L'x': case L'X':
        if (take(arg)) out += FormatInteger(s, *arg);
        break;
      case L'e': case L'E': case L'f': case L'F': case L'g': case L'G': case L'a': case L'A':
        if (take(arg))
          out += WithMark(Widen(SnPrintf(NarrowConversion(s, "", static_cast<char>(s.type)), AsDouble(*arg))), mark);
        break;
      case L'c': case L'C':
        if (take(arg)) {
          bool narrow = s.type == L'C' ? !s.wideText : s.narrowText;
          out += PadText(CharOf(*arg, narrow), s, false);
        }
        break;
      case L's': case L'S':
        if (take(arg)) out += PadText(WideTextOf(*arg), s, true);
        break;
      case L'p':
        if (take(arg)) {
          Conversion hex = s;
          hex.flags = "0";
          hex.width = static_cast<int>(sizeof(void*) * 2);
          hex.precision = -1;
          out += Widen(SnPrintf(NarrowConversion(hex, "ll", 'X'), AsUnsigned(*arg)));
        }
        break;
      case L'n':
        take(arg);  // never written through
        break;
      default:
        out.append(start, p);
        break;
    }
  }
  return out;
}

}  // namespace
