// Code-page conversions. The ANSI code page (CP_ACP and CP_THREAD_ACP) is one
// process setting, Windows-1252 unless the program sets another.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define SORT_DEFAULT 0x0

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);
UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT CodePage);
LCID GetThreadLocale();
BOOL SetThreadLocale(LCID Locale);
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

namespace port {
// Sets the ANSI code page that CP_ACP and CP_THREAD_ACP convert with.
// Returns false (and keeps the old one) when the code page is not supported.
bool SetAnsiCodePage(UINT codePage);
// The ANSI code page that belongs to a Windows locale id (1252 for unknown ones).
UINT CodePageOfLocale(LCID lcid);
// Convenience conversions over the two calls above; the result has no terminator.
std::wstring MultiByteToWide(const std::string& text, UINT codePage = CP_ACP);
std::string WideToMultiByte(const std::wstring& text, UINT codePage = CP_ACP);

// UTF-16 little-endian bytes of a text: supplementary characters become surrogate
// pairs, values beyond U+10FFFF become U+FFFD.
std::string ToUtf16LE(std::wstring_view text);
// The text of UTF-16 little-endian units; unpaired surrogates are kept as they are.
std::wstring FromUtf16LE(const unsigned char* bytes, size_t units);
// The number of UTF-16 units of a text.
size_t Utf16Length(std::wstring_view text);
}  // namespace port
