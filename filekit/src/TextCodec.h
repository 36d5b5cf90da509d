// UTF-16 and UTF-8 forms of the suite's wide texts (wchar_t holds UTF-32 here).
#pragma once

#include <string>

#include "windows.h"

namespace filekit {

// UTF-16LE forms come from the platform layer.
using port::FromUtf16LE;
using port::ToUtf16LE;
using port::Utf16Length;

// UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(const std::wstring& text);

// The ANSI forms of the calling thread's code page (CP_THREAD_ACP); plain
// ASCII texts take a short way.
std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& bytes);

// printf's "%g" (or "%.<n>f") of a number, always with the point as decimal
// mark: the C locale of the process does not change file contents.
std::wstring NumberG(double value);
std::wstring NumberFixed(double value, int nDecimals);
// _wtof with the point as decimal mark whatever the locale: leading blanks
// are skipped, reading stops at the first character that does not fit, 0
// when nothing is read.
double ParseNumber(const wchar_t* psz);

}  // namespace filekit
