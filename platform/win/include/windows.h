// Win32 types and calls for the suite on Linux. Suite code includes this header
// (usually through afx.h) exactly where Windows code would include <windows.h>.
#pragma once

#include "win/types.h"
#include "win/codepage.h"
#include "win/crt.h"
