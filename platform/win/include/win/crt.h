// The MSVC run-time functions the suite uses, with MSVC's results.
// Number parsing here always takes the point as decimal mark; the language's
// decimal mark is a display setting of the suite, never the C locale.
#pragma once

#include <cwctype>
#include <cwchar>
#include <locale.h>

#include "win/types.h"

#define _T(x) L##x
#define _TEXT(x) L##x
#define TEXT(x) L##x

// Numbers: leading blanks are skipped, parsing stops at the first character that
// does not fit; 0 when nothing is read. Integers saturate on overflow as in MSVC.
double _wtof(const wchar_t* s);
int _wtoi(const wchar_t* s);
LONG _wtol(const wchar_t* s);
long long _wtoi64(const wchar_t* s);
double MsvcWcstod(const wchar_t* s, wchar_t** end);
double atof_msvc(const char* s);
int atoi_msvc(const char* s);
#define _tstof _wtof
#define _ttof _wtof
#define _ttoi _wtoi
#define _tstoi _wtoi
#define _ttol _wtol
#define _tstol _wtol
#define _ttoi64 _wtoi64
#define _tcstod MsvcWcstod
#define _tcstol wcstol
#define _tcstoul wcstoul

int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t n);
wchar_t* _wcsupr(wchar_t* s);
wchar_t* _wcslwr(wchar_t* s);
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(long value, wchar_t* buffer, int radix);
char* _itoa(int value, char* buffer, int radix);

#define _tcslen wcslen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _itot _itow
#define _ltot _ltow
#define _istdigit iswdigit
#define _istspace iswspace
#define _istalpha iswalpha
#define _istalnum iswalnum
#define _istupper iswupper
#define _istlower iswlower
#define _totupper towupper
#define _totlower towlower

namespace port {
// The "C" locale, for number conversions that must not follow the process locale.
locale_t CLocale();
}  // namespace port

// Milliseconds since the program started (monotonic).
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD dwMilliseconds);
