/*
 * Checks a number edit that compares its text with a range, the hint window that announces the
 * range, and the red frame of a value outside it. The range text and the range test are first
 * probed directly, then the same rules are driven through focus changes and typed keys. The hint
 * window is also tested on its own, where its side, offsets and delay must be set before it is
 * shown. A second, plain edit takes the focus away and serves as an anchor for the hint.
 */
#include "NumEdit.h"
#include "widgetry_fixture.h"

namespace {

class NumEditTest : public WidgetryTest {
 protected:
  void SetUp() override {
    WidgetryTest::SetUp();
    ASSERT_TRUE(host.CreateHost());
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(100, 100, 200, 124), &host, 200));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(100, 200, 200, 224), &host, 201));
  }
  CHostWnd host;
  CNumEdit edit;
  CEdit other;
};

// A bound of 1e101 or -1e101 is shown as infinity, and with both ends open there is no text at
// all. Bounds are rounded for display, so 2.6 appears as 3. Text that is no number is outside a
// range starting at 1, just as 0 would be.
TEST_F(NumEditTest, RangeTextAndRangeTest) {
  struct Case {
    double dMin, dMax;
    const wchar_t* text;
    const wchar_t* expectedAlways;
    bool outside;
  } cases[] = {
      {-1e101, 100, L"50", L"Value range must be -\u221e~100.", false},
      {-1e101, 100, L"150", L"Value range must be -\u221e~100.", true},
      {0, 100, L"150", L"Value range must be 0~100.", true},
      {0, 100, L"50", L"Value range must be 0~100.", false},
      {0, 2.6, L"1", L"Value range must be 0~3.", false},
      {1, 1e101, L"abc", L"Value range must be 1~\u221e.", true},
      {-1e101, 1e101, L"12345", L"", false},
  };
  for (const Case& c : cases) {
    // A new control for each case keeps the text and range of one from reaching the next, and lets
    // the id be used again.
    CNumEdit probe;
    ASSERT_TRUE(probe.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &host, 210));
    probe.SetRange(c.dMin, c.dMax);
    probe.SetWindowText(c.text);
    // FALSE asks for the range text whatever the value is; TRUE gives it only when the value is
    // outside, and an empty string otherwise.
    EXPECT_EQ(probe.GetErrorStringPublic(FALSE), c.expectedAlways) << c.text;
    EXPECT_EQ(probe.GetErrorStringPublic(TRUE), c.outside ? CString(c.expectedAlways) : CString()) << c.text;
    EXPECT_EQ(probe.IsOverPublic(), c.outside ? TRUE : FALSE) << c.text;
  }
}

TEST_F(NumEditTest, FocusShowsTheRangeAboveTheEditAndTypingHidesIt) {
  edit.SetRange(0, 100);
  edit.SetWindowText(L"150");
  // The range is set beforehand because gaining the focus is what shows it.
  port::user::SetFocus(&edit);
  CInfoWnd* pHint = edit.GetInfoWnd();
  ASSERT_TRUE(pHint->GetSafeHwnd());
  EXPECT_TRUE(pHint->IsWindowVisible());
  // The hint pads its text with a blank on either side, so comparisons must include both.
  EXPECT_EQ(pHint->GetText(), L" Value range must be 0~100. ");
  EXPECT_EQ(pHint->GetDelay(), 1000);
  CRect rcEdit;
  edit.GetWindowRect(&rcEdit);
  // The hint ends two pixels above the edit and lines up with its left side.
  EXPECT_EQ(pHint->GetPlacement().bottom, rcEdit.top - 2);
  EXPECT_EQ(pHint->GetPlacement().left, rcEdit.left);
  EXPECT_TRUE(edit.IsOutOfRange());
  // Every key is taken; a value within the maximum hides the hint.
  edit.SetWindowText(L"");
  port::user::Type(&edit, L"4x");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, L"4x");
  EXPECT_FALSE(pHint->IsWindowVisible());
  // Each focus announces the range again; losing the focus hides it.
  port::user::SetFocus(&other);
  port::user::SetFocus(&edit);
  EXPECT_TRUE(pHint->IsWindowVisible());
  port::user::SetFocus(&other);
  EXPECT_FALSE(pHint->IsWindowVisible());
}

// Without SetRange there is nothing to announce, so the focus shows no hint, and an empty edit is
// not out of range.
TEST_F(NumEditTest, NoBoundsNoHint) {
  port::user::SetFocus(&edit);
  EXPECT_FALSE(edit.GetInfoWnd()->IsWindowVisible());
  EXPECT_FALSE(edit.IsOutOfRange());
}

TEST_F(NumEditTest, HintSidesAndRepeatedShow) {
  CInfoWnd hint;
  ASSERT_TRUE(hint.Create(&host));
  port::user::SetFocus(&other);
  CRect rcOther;
  other.GetWindowRect(&rcOther);
  // The first offset is the horizontal gap, used on the left and right; the second is the vertical
  // gap, used below.
  hint.SetOffsets(5, 7);
  // Side 2 is left, 1 is below and 8 is right, as the placements checked after each Show confirm.
  hint.AttachToSide(2);
  // Keeps the timer from hiding the hint in the middle of the placement checks.
  hint.SetIsAutoHide(FALSE);
  hint.Show(&other, L"left");
  EXPECT_EQ(hint.GetPlacement().right, rcOther.left - 5);
  EXPECT_EQ(hint.GetPlacement().top, rcOther.top);
  // A second Show while visible keeps the old text.
  hint.Show(&other, L"other text");
  EXPECT_EQ(hint.GetText(), L" left ");
  // Needed before each new side and text, because Show leaves a visible hint as it is.
  hint.Hide();
  hint.AttachToSide(1);
  hint.Show(&other, L"below");
  EXPECT_EQ(hint.GetPlacement().top, rcOther.bottom + 7);
  hint.Hide();
  hint.AttachToSide(8);
  hint.Show(&other, L"right");
  EXPECT_EQ(hint.GetPlacement().left, rcOther.right + 5);
  hint.Hide();
  // Auto-hide: the timer hides the hint after its delay.
  hint.SetIsAutoHide(TRUE);
  hint.SetDelay(30);
  hint.Show(&other, L"brief");
  EXPECT_TRUE(hint.IsWindowVisible());
  // The timer works through messages, so they have to be pumped while waiting; two seconds leave
  // ample room for a delay of 30.
  EXPECT_TRUE(port::PumpUntil([&] { return !hint.IsWindowVisible(); }, 2000));
}

// Out of range the whole window rectangle is framed red; in range the edit
// keeps its usual frame.
TEST_F(NumEditTest, OutOfRangeValueShowsARedFrame) {
  edit.SetRange(0, 100);
  struct Case {
    const wchar_t* text;
    bool red;
  } cases[] = {{L"150", true}, {L"50", false}, {L"-1", true}};
  // Covers a value above the maximum, one inside and one below the minimum, on the same control,
  // so the frame must also turn back from red.
  for (const Case& c : cases) {
    edit.SetWindowText(c.text);
    CGrab grab(&edit);
    ASSERT_TRUE(grab.IsValid());
    const int cx = grab.Width(), cy = grab.Height();
    // These are the middles of the four edges. For a grab of 100 by 24 they are (0,12), (99,12),
    // (50,0) and (50,23).
    const POINT corners[] = {{0, cy / 2}, {cx - 1, cy / 2}, {cx / 2, 0}, {cx / 2, cy - 1}};
    for (const POINT& pt : corners)
      EXPECT_EQ(grab.Pixel(pt.x, pt.y) == RGB(255, 0, 0), c.red) << c.text << " at " << pt.x << "," << pt.y;
  }
}

}  // namespace
