// A bitmap made filled with one colour, a band of rows at a time.
#pragma once

#include <functional>

#include "afxgdi.h"

namespace port {

// A bitmap compatible with the device context (as CreateCompatibleBitmap),
// filled with one colour instead of black, a band of rows (a few megabytes)
// at a time, `between` called after each band. A large picture that is to be
// painted over a background is filled once, and its first fill (memory never
// used before, which takes longest) does not hold the caller in one piece.
HBITMAP CreateFilledBitmap(HDC hdc, int cx, int cy, COLORREF crFill, const std::function<void()>& between);

}  // namespace port
