// A test's look at long work under a progress window, pass by pass.
#pragma once

#include <functional>

#include "ProgressWnd.h"
#include "afxwin.h"

// Looks at the active progress window at each pass of the event loop the
// work lets run (each pass delivers the message it posted last, and it
// posts the next): `when` looks at every pass, and the act is done once, at
// the first pass `when` picks.
class CProgressWatcher : public CWnd {
 public:
  static constexpr UINT kPass = WM_APP + 11;
  using When = std::function<bool(CProgressWnd&)>;
  using Act = std::function<void(CProgressWnd&)>;
  CProgressWatcher(When when, Act act) : m_when(std::move(when)), m_act(std::move(act)) {
    CreateEx(0, nullptr, L"Watching", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    PostMessage(kPass);
  }
  ~CProgressWatcher() override { DestroyWindow(); }
  CProgressWatcher(const CProgressWatcher&) = delete;
  CProgressWatcher& operator=(const CProgressWatcher&) = delete;
  bool m_bActed = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kPass) return CWnd::WindowProc(message, wParam, lParam);
    auto* pProgress = DYNAMIC_DOWNCAST(CProgressWnd, CWnd::FromHandlePermanent(::GetActiveWindow()));
    if (pProgress != nullptr && pProgress->GetSafeHwnd() != nullptr && m_when(*pProgress) && !m_bActed) {
      m_bActed = true;
      m_act(*pProgress);
    }
    PostMessage(kPass);
    return 0;
  }

 private:
  When m_when;
  Act m_act;
};
