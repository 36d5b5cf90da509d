#include "AnsweringWork.h"

#include "ProgressWnd.h"
#include "webbrowser2.h"

namespace {

// The work under way on the window's thread (the window's thread alone
// makes and calls these).
CAnsweringWork*& Current() {
  static CAnsweringWork* s_pCurrent = nullptr;
  return s_pCurrent;
}

}  // namespace

CAnsweringWork::CAnsweringWork(CProgressWnd& progress, std::chrono::milliseconds slice)
    : m_progress(progress),
      m_slice(slice),
      m_pOuter(Current()),
      // The work begins in a handler that has held the loop already: the
      // first place that may answer does.
      m_last(std::chrono::steady_clock::now() - slice) {
  Current() = this;
  // The passes of the event loop answer the person; a page's layout waits
  // until the work is done.
  port::HoldPageLayouts(true);
}

CAnsweringWork::~CAnsweringWork() {
  port::HoldPageLayouts(false);
  Current() = m_pOuter;
}

void CAnsweringWork::Answer() {
  m_progress.PeekAndPump(FALSE);
  m_last = std::chrono::steady_clock::now();
}

void CAnsweringWork::AnswerIfDue() {
  if (std::chrono::steady_clock::now() - m_last >= m_slice) Answer();
}

void AnswerIfDue() {
  if (CAnsweringWork* pWork = Current()) pWork->AnswerIfDue();
}
