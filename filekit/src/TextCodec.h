// UTF-16 and UTF-8 forms of the suite's wide texts (wchar_t holds UTF-32 here).
#pragma once

#include <cstddef>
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

// The text in the code page when the code page holds it exactly (the bytes
// give the text back); false, with bytes undefined, when a character would be
// lost (become the code page's default character).
bool ToCodePageExactly(const std::wstring& text, UINT nCodePage, std::string& bytes);

// The UTF-8 byte-order mark, which marks a tree text value held as UTF-8.
inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
inline constexpr size_t kUtf8MarkSize = 3;

// The bytes a tree text value holds before its NUL: the text in the ANSI code
// page when that holds it exactly (files stay as earlier writers made them),
// else the mark and the text in UTF-8. A text whose ANSI form would itself
// begin with the mark's bytes (Windows-1252's "ï»¿") takes the marked form too,
// so that it reads back as it was.
std::string ToValueBytes(const std::wstring& text);
// The text of a value's n bytes before its NUL: after the mark, well-formed
// UTF-8; anything else (a value of an earlier writer that happens to begin
// with those bytes included) in the ANSI code page. A value without its NUL
// (bCut: cut at its length) whose UTF-8 breaks off within its last
// character reads as the characters before it.
std::wstring FromValueBytes(const char* p, size_t n, bool bCut = false);

}  // namespace filekit
