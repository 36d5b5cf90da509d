// The person's input held for the window of work under way.
//
// While work on the window's thread lets the event loop run (a progress
// window over it), the person's input (mouse, keys, the window system's
// close) reaches only that window and what opens over it, as under a modal
// dialog: every other window of the program still paints but refuses it, and
// a click or a close asked of one brings the window of the work forward.
// Holds nest; the innermost counts.
#pragma once

#include <functional>

#include "afxwin.h"

namespace port {

void HoldInputFor(HWND hWnd);
void ReleaseInputFor(HWND hWnd);
// Whether a hold stands (work is under way): what the program does of its
// own accord (a timer's save) waits until it ends.
bool InputHeld();
// Whether a hold stands for the window: it shows work under way.
bool HoldsInputFor(HWND hWnd);

// Calls fn from the event loop nMilliseconds from now, without a window, and
// again after as many milliseconds as it returns, until it returns 0: a watch
// kept while the program goes on (an outside program's end). Never inside
// the call that sets it up.
void RepeatFromEventLoop(DWORD nMilliseconds, std::function<DWORD()> fn);

// While work holds the input for another window, port::user's acts are all
// refused alike and answer FALSE: those that reach a window without an input
// event (a click, a row chosen, the focus) do nothing; those that are input
// events go the window system's way, where the hold drops them.
namespace user {
// Text an input method commits (a composition ended) where the keyboard goes.
BOOL Compose(CWnd* pWnd, LPCTSTR lpszText);
// The window system's close of a top-level window (its close box), as the
// window system delivers it; FALSE when the window has no window of the
// window system.
BOOL CloseBox(CWnd* pWnd);
}  // namespace user

}  // namespace port
