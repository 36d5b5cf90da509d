/*
 * Stands in for Microsoft C runtime and Win32 calls on a POSIX system: number parsing and
 * formatting, caseless comparison, tick counts and sleeping. The wide and narrow entry points
 * share templates, so both character types follow the same rules. Floating-point text is first
 * reduced to plain ASCII and then converted under the fixed locale from port::CLocale. Tick counts
 * are measured from one start time taken when the program's statics are initialised.
 */
#include "win/crt.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <locale.h>

namespace {

template <class Ch>
bool IsBlank(Ch c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Parses a decimal floating-point number with the point as decimal mark:
// [blanks][sign]digits[.digits][(e|E)[sign]digits]. Like MSVC 2010 it knows no
// "inf", "nan" or hexadecimal forms.
template <class Ch>
double ParseDouble(const Ch* s, const Ch** end) {
  const Ch* start = s;
  // Set before any parsing, so that null or digitless input reports the original start, leading
  // blanks included, as nothing consumed.
  if (end) *end = start;
  if (!s) return 0;
  while (IsBlank(*s)) ++s;
  std::string text;
  if (*s == '+' || *s == '-') text.push_back(static_cast<char>(*s++));
  bool digits = false;
  while (*s >= '0' && *s <= '9') {
    text.push_back(static_cast<char>(*s++));
    digits = true;
  }
  if (*s == '.') {
    text.push_back('.');
    ++s;
    while (*s >= '0' && *s <= '9') {
      text.push_back(static_cast<char>(*s++));
      digits = true;
    }
  }
  if (!digits) return 0;
  if (*s == 'e' || *s == 'E') {
    // Looks ahead without moving s: an exponent counts only if a digit follows. "2e+" yields 2 and
    // leaves the end at the 'e'.
    const Ch* e = s + 1;
    std::string exponent = "e";
    if (*e == '+' || *e == '-') exponent.push_back(static_cast<char>(*e++));
    if (*e >= '0' && *e <= '9') {
      while (*e >= '0' && *e <= '9') exponent.push_back(static_cast<char>(*e++));
      text += exponent;
      s = e;
    }
  }
  if (end) *end = s;
  return strtod_l(text.c_str(), nullptr, port::CLocale());
}

// Reads blanks, an optional sign and decimal digits, stops at the first other character and clamps
// the result to lo..hi. Null or digitless text gives 0.
template <class Ch>
long long ParseInteger(const Ch* s, long long lo, long long hi) {
  if (!s) return 0;
  while (IsBlank(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  long long value = 0;
  bool overflow = false;
  while (*s >= '0' && *s <= '9') {
    int digit = static_cast<int>(*s++ - '0');
    if (!overflow) {
      // Tests before multiplying, since signed overflow is undefined. For "-9223372036854775808"
      // the last digit trips this test, and returning lo still gives the exact LLONG_MIN.
      if (value > (LLONG_MAX - digit) / 10)
        overflow = true;
      else
        value = value * 10 + digit;
    }
  }
  if (negative) value = -value;
  if (overflow) return negative ? lo : hi;
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

const auto g_start = std::chrono::steady_clock::now();

}  // namespace

double _wtof(const wchar_t* s) { return ParseDouble<wchar_t>(s, nullptr); }
int _wtoi(const wchar_t* s) { return static_cast<int>(ParseInteger<wchar_t>(s, INT_MIN, INT_MAX)); }
LONG _wtol(const wchar_t* s) { return static_cast<LONG>(ParseInteger<wchar_t>(s, INT32_MIN, INT32_MAX)); }
long long _wtoi64(const wchar_t* s) { return ParseInteger<wchar_t>(s, LLONG_MIN, LLONG_MAX); }

double MsvcWcstod(const wchar_t* s, wchar_t** end) {
  const wchar_t* stop = s;
  double v = ParseDouble<wchar_t>(s, &stop);
  if (end) *end = const_cast<wchar_t*>(stop);
  return v;
}

double atof_msvc(const char* s) { return ParseDouble<char>(s, nullptr); }
int atoi_msvc(const char* s) { return static_cast<int>(ParseInteger<char>(s, INT_MIN, INT_MAX)); }

int _stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
int _strnicmp(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }

namespace {
// The caller's buffer must hold the digits, a possible sign and the terminator: 33 characters for
// a 32-bit value in radix 2.
template <class Ch>
Ch* ToRadix(long long value, Ch* buffer, int radix) {
  if (!buffer) return buffer;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  // Like MSVC, only radix 10 shows a sign; other radixes show the 32-bit pattern.
  unsigned long long u;
  bool negative = false;
  if (radix == 10 && value < 0) {
    negative = true;
    // Callers pass 32-bit values widened to long long, so even INT_MIN can be negated.
    u = static_cast<unsigned long long>(-value);
  } else {
    // Cutting to 32 bits drops the sign extension: -1 in radix 16 gives "ffffffff", not sixteen
    // digits.
    u = static_cast<unsigned long long>(static_cast<uint32_t>(value));
    if (radix == 10) u = static_cast<unsigned long long>(value);
  }
  Ch tmp[72];
  int n = 0;
  // Runs at least once so that 0 gives "0"; digits come out lowest first and are reversed below.
  do {
    int d = static_cast<int>(u % static_cast<unsigned>(radix));
    tmp[n++] = static_cast<Ch>(d < 10 ? '0' + d : 'a' + d - 10);
    u /= static_cast<unsigned>(radix);
  } while (u);
  int i = 0;
  if (negative) buffer[i++] = '-';
  while (n) buffer[i++] = tmp[--n];
  buffer[i] = 0;
  return buffer;
}
}  // namespace

wchar_t* _itow(int value, wchar_t* buffer, int radix) { return ToRadix<wchar_t>(value, buffer, radix); }
wchar_t* _ltow(long value, wchar_t* buffer, int radix) {
  return ToRadix<wchar_t>(static_cast<int32_t>(value), buffer, radix);
}
char* _itoa(int value, char* buffer, int radix) { return ToRadix<char>(value, buffer, radix); }

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG GetTickCount64() {
  return static_cast<ULONGLONG>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count());
}

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace port {
locale_t CLocale() {
  // Created once on first use, even with several threads calling, and kept for the life of the
  // process.
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}
}  // namespace port
