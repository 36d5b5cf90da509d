// How the database compares the names of tables and columns.
#pragma once

#include <string>

#include "comerror.h"

// Two names of tables or columns compare as the database compares them: ASCII
// letters without their case, any other pair of characters through towlower.
ADOLINK_API bool AdoSameName(const std::wstring& a, const std::wstring& b);
