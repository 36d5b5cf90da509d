// A window that counts the passes of the event loop while it is on: each
// pass delivers the message it posted last, and it posts the next.
#pragma once

#include "afxwin.h"

class CLoopPasses : public CWnd {
 public:
  static constexpr UINT kPass = WM_APP + 7;
  int m_nPasses = 0;
  bool Make() { return CreateEx(0, nullptr, L"Passes", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr) != FALSE; }
  void Count(bool bOn) {
    m_bOn = bOn;
    if (bOn) PostMessage(kPass);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kPass) return CWnd::WindowProc(message, wParam, lParam);
    if (m_bOn) {
      ++m_nPasses;
      PostMessage(kPass);
    }
    return 0;
  }

 private:
  bool m_bOn = false;
};
