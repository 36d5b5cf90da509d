// Text converters between wide CString and 8-bit standard strings in the
// ANSI code page of the calling thread. Other libraries of the suite import
// these two; they need nothing of the window layer.
#pragma once

#include <string>

#include "afxstr.h"

// Wide text to 8-bit text in the thread's ANSI code page; characters the code
// page cannot hold become its default character.
std::string CString2string(const CString& text);
// 8-bit text (up to its first NUL) from the thread's ANSI code page to wide text.
CString string2CString(const std::string& text);
