#include "AnsweringWork.h"

#include "Language.h"
#include "port/inputhold.h"
#include "port/pointscope.h"
#include "ProgressWnd.h"
#include "webbrowser2.h"

namespace {

// The work under way on the window's thread (the window's thread alone
// makes and calls these).
CAnsweringWork*& Current() {
  static CAnsweringWork* s_pCurrent = nullptr;
  return s_pCurrent;
}

CAnsweringWork::PassHook& Hook() {
  static CAnsweringWork::PassHook s_hook;
  return s_hook;
}

CAnsweringWork::PassHook& EndHook() {
  static CAnsweringWork::PassHook s_hook;
  return s_hook;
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
  // The one button the person can press while the work runs speaks the
  // program's language.
  m_progress.SetCancelText(TranslateString(L"Cancel"));
  // The passes of the event loop answer the person; a page's layout waits
  // until the work is done.
  port::HoldPageLayouts(true);
}

CAnsweringWork::~CAnsweringWork() {
  port::HoldPageLayouts(false);
  Current() = m_pOuter;
}

void CAnsweringWork::Answer() {
  // A pass is the person's: what it shows or does formats numbers with the
  // language's mark, even when the work writes a file with the point around
  // it (its scope stands again after the pass).
  const port::PointNumbersSuspended language;
  if (Hook()) Hook()(m_progress);
  // Escape in the progress window cancels, as its button does.
  m_progress.PeekAndPump(TRUE);
  if (EndHook()) EndHook()(m_progress);
  m_last = std::chrono::steady_clock::now();
}

void CAnsweringWork::AnswerIfDue() {
  if (Hook() || EndHook() || std::chrono::steady_clock::now() - m_last >= m_slice) Answer();
}

bool CAnsweringWork::Cancelled() const { return m_progress.Cancelled() != FALSE; }

void CAnsweringWork::SetPassHook(PassHook hook) { Hook() = std::move(hook); }

void CAnsweringWork::SetPassEndHook(PassHook hook) { EndHook() = std::move(hook); }

void AnswerIfDue() {
  if (CAnsweringWork* pWork = Current()) pWork->AnswerIfDue();
}

void ShowWorkProgress(CProgressWnd& progress, CWnd* pParent, const CString& szText) {
  progress.Create(pParent, szText, FALSE);
  progress.SetText(szText);
  progress.SetCancelText(TranslateString(L"Cancel"));
  progress.GoModal(TranslateString(L"Progress"), FALSE);
}

bool WorkCancelled() {
  const CAnsweringWork* pWork = Current();
  return pWork != nullptr && pWork->Cancelled();
}

// Held for no window of its own: only a progress window of a step, or a box
// the work shows, takes the person's input meanwhile.
CInputHeldUntilShown::CInputHeldUntilShown(CWnd* pShown) : m_hShown(CWnd::GetSafeHwnd(pShown)) {
  port::HoldInputFor(nullptr);
}

void CInputHeldUntilShown::Answer() {
  port::PumpMessages();
  m_last = std::chrono::steady_clock::now();
}

void CInputHeldUntilShown::AnswerIfDue() {
  if (std::chrono::steady_clock::now() - m_last >= CAnsweringWork::kSlice) Answer();
}

CInputHeldUntilShown::~CInputHeldUntilShown() {
  if (::IsWindow(m_hShown) && ::IsWindowVisible(m_hShown)) port::PaintNow(CWnd::FromHandle(m_hShown));
  port::PumpMessages();
  port::ReleaseInputFor(nullptr);
}
