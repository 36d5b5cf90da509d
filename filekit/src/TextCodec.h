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
// ASCII texts take a short way (in the platform's conversion).
std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& bytes);

}  // namespace filekit
