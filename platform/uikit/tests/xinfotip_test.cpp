// The tip window goes away as a tool tip does: at a press of a mouse button
// or a key, at a wheel turn, and when the mouse moves over another window;
// other messages leave it shown.
#include <gtest/gtest.h>

#include "XInfoTip.h"

namespace {

class InfoTipTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr));
    ASSERT_TRUE(m_other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_POPUP | WS_VISIBLE, 300, 0, 200, 100,
                                 nullptr, nullptr));
    ASSERT_TRUE(m_tip.Create(&m_owner));
  }
  void TearDown() override {
    m_tip.DestroyWindow();
    m_other.DestroyWindow();
    m_owner.DestroyWindow();
  }
  // Shows the tip, then feeds it one message; whether it is still shown.
  bool ShownAfter(UINT nMessage, HWND hTarget) {
    CPoint at(10, 10);
    m_tip.Show(L"Branch joint", &at);
    EXPECT_TRUE(m_tip.IsWindowVisible());
    MSG msg{};
    msg.hwnd = hTarget;
    msg.message = nMessage;
    EXPECT_FALSE(m_tip.PreTranslateMessage(&msg));  // never swallowed
    return m_tip.IsWindowVisible() != FALSE;
  }
  CWnd m_owner, m_other;
  CXInfoTip m_tip;
};

TEST_F(InfoTipTest, PressesWheelAndMovesElsewhereHideIt) {
  const struct {
    const char* what;
    UINT nMessage;
    bool bOther;
    bool bShown;
  } cases[] = {
      {"left press", WM_LBUTTONDOWN, false, false}, {"right press", WM_RBUTTONDOWN, false, false},
      {"release", WM_LBUTTONUP, false, false},      {"key", WM_KEYDOWN, false, false},
      {"wheel", WM_MOUSEWHEEL, false, false},       {"move over another window", WM_MOUSEMOVE, true, false},
      {"paint", WM_PAINT, false, true},             {"timer", WM_TIMER, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownAfter(c.nMessage, c.bOther ? m_other.GetSafeHwnd() : m_owner.GetSafeHwnd()), c.bShown);
  }
  // A hidden tip stays hidden, and says it took nothing.
  m_tip.Hide();
  MSG msg{};
  msg.hwnd = m_owner.GetSafeHwnd();
  msg.message = WM_MOUSEMOVE;
  EXPECT_FALSE(m_tip.PreTranslateMessage(&msg));
  EXPECT_FALSE(m_tip.IsWindowVisible());
}

}  // namespace
