// Win32 types and calls for the suite on Linux. Suite code includes this header
// (usually through afx.h) exactly where Windows code would include <windows.h>.
#pragma once

#include "win/types.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/paths.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/rect.h"
#include "win/datetime.h"
#include "win/oleauto.h"
#include "win/globalmem.h"
#include "win/registry.h"
#include "win/shell.h"
#include "win/library.h"
#include "win/winuser.h"
