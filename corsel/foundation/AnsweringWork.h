// Long work on the window's thread that lets the window answer while it runs.
//
// RESULT over a large project calculates every system, draws it and writes
// its pictures, all on the window's thread. Between two passes of the event
// loop nothing answers: the window neither paints nor takes the person's
// requests. A loop over the systems lets the event loop run between them,
// but one system's work (its calculation, its metafile and the bitmap made
// from it) can hold the window longer than a person accepts.
//
// While a CAnsweringWork lives (made by the owner of the modal progress
// window over the work, which keeps the person's input from the other
// windows), AnswerIfDue runs the event loop where it is called, once a slice
// has passed since the loop last ran. It is called only where the work's
// state is whole: after a system's calculation, after its diagram is back
// as the window shows it, and between the parts of a bitmap being made from
// a metafile. Without a CAnsweringWork alive it does nothing, so the same
// work run from anywhere else (a report, a print, a test) goes on as before.
// While one lives, the results page's layout (done from the event loop in
// slices) waits: the loop's passes are for the person, and the work is not
// drawn out by laying out a page it may replace.
//
// While the progress window is modal no other window takes the person's
// input (CProgressWnd::GoModal): nothing the work holds changes under it.
// Its Cancel is the one request the person can make; the work asks
// Cancelled() where its state is whole and stops there.
#pragma once

#include <chrono>
#include <functional>

#include "afxwin.h"

class CProgressWnd;

class AFX_EXT_CLASS CAnsweringWork {
 public:
  // The longest the work runs between two passes of the event loop, where
  // it can be cut (the parts between the places that call AnswerIfDue may
  // run longer).
  static constexpr std::chrono::milliseconds kSlice{25};

  // A shorter slice lets the window answer more often (none: at every place).
  explicit CAnsweringWork(CProgressWnd& progress, std::chrono::milliseconds slice = kSlice);
  ~CAnsweringWork();
  CAnsweringWork(const CAnsweringWork&) = delete;
  CAnsweringWork& operator=(const CAnsweringWork&) = delete;

  // The event loop runs now (each step of the work begins so).
  void Answer();
  // The event loop runs when a slice has passed since it last ran.
  void AnswerIfDue();
  // The person asked the progress window to cancel the work.
  bool Cancelled() const;

  // Told of each pass of the event loop the work runs, with the progress
  // window of the work, just before it runs: what a test does at a chosen
  // pass as a person would. While one is set the loop runs at every place
  // that may answer, so that the passes fall at the same places on every
  // run. One at a time; an empty one ends it.
  using PassHook = std::function<void(CProgressWnd& progress)>;
  static void SetPassHook(PassHook hook);
  // Told at the end of each pass, once the loop has run: what a person does
  // while the work goes on between two passes (input queued until the next).
  // Set, it makes the loop run at every place that may answer too.
  static void SetPassEndHook(PassHook hook);

 private:
  CProgressWnd& m_progress;
  const std::chrono::milliseconds m_slice;
  CAnsweringWork* m_pOuter = nullptr;
  std::chrono::steady_clock::time_point m_last;
};

// The person's input held for the whole of a click's work, from its start
// until what it shows is on the screen: between the steps of the work (each
// under a progress window of its own, which alone takes input while it
// stands) and while the work's result is put on the screen, no window of the
// program takes the person's input; a box the work shows takes it. At its
// end the window shown is painted and the input that came meanwhile (a
// click, a key, a close asked while a step held the event loop) is taken
// from the queue and refused, while the hold stands: none of it acts after
// the work on what the work left.
class AFX_EXT_CLASS CInputHeldUntilShown {
 public:
  explicit CInputHeldUntilShown(CWnd* pShown);
  ~CInputHeldUntilShown();
  // The event loop runs now, the input still held: between two steps of the
  // work, where no progress window stands, the window paints and what came
  // is refused.
  void Answer();
  // The same, once a slice has passed since the loop last ran (between the
  // systems of a step that goes over all of them).
  void AnswerIfDue();
  CInputHeldUntilShown(const CInputHeldUntilShown&) = delete;
  CInputHeldUntilShown& operator=(const CInputHeldUntilShown&) = delete;

 private:
  HWND m_hShown;
  std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

// The innermost CAnsweringWork alive answers when due; none alive, nothing.
AFX_EXT_API void AnswerIfDue();

// A step's modal progress window over pParent, made modal with its text and
// its Cancel in the program's language, so that its first paint shows them.
AFX_EXT_API void ShowWorkProgress(CProgressWnd& progress, CWnd* pParent, const CString& szText);
// Whether the person cancelled the innermost CAnsweringWork alive; none
// alive, false (a part of the work that cannot stop by itself stops its
// loop there, and the work that runs it stops after it).
AFX_EXT_API bool WorkCancelled();
