// The Win32 clock calls.
#pragma once

#include "win/types.h"

// The current time in the local time zone, to the millisecond.
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
// The current time in UTC, to the millisecond.
void GetSystemTime(LPSYSTEMTIME lpSystemTime);
