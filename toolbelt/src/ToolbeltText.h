// Text conversions used inside Toolbelt.
#pragma once

#include <string>

#include "afx.h"

namespace toolbelt {

// A path as the 8-bit text (ANSI code page) that the outside libraries take.
std::string PathToAnsi(const CString& strPath);
// Texts of the configuration file: UTF-8. An 8-bit text that is not valid
// UTF-8 (written by an older version in the ANSI code page) is read as ANSI.
std::string ToUtf8(const CString& str);
CString FromUtf8(const std::string& str);

}  // namespace toolbelt
