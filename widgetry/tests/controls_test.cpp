/*
 * Tests the small controls the way a user meets them: the input dialog, the menu button, the image
 * preview, the picture dialog and the combo box with check boxes. Modal dialogs are answered by a
 * script that must be set up before DoModal, since its handler runs while that call is still
 * waiting. The combo box tests start from a shared helper that opens the list, then simulate
 * clicks and keys and compare the face text, the check states and the commands recorded by the
 * host.
 */
#include <cstring>
#include <vector>

#include "SmallControls.h"
#include "WidgetryRes.h"
#include "widgetry_fixture.h"

namespace {

class ControlsTest : public WidgetryTest {
 protected:
  // A multi-check combo box of three items on a host window, its list open.
  static void OpenMultiCombo(CHostWnd& host, CMultiComboBox& combo) {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(host.CreateHost());
    // For a drop-down combo box the height given here includes the open list; the closed face is
    // lower.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 300), &host, 300));
    CStringArray items;
    for (const wchar_t* s : {L"Cooling", L"Heating", L"Fan"}) items.Add(s);
    combo.AddStrings(items);
    combo.ShowDropDown(TRUE);
    port::PumpMessages(50);
    ASSERT_TRUE(combo.GetDroppedState());
  }
};

// The first run confirms the dialog untouched and must return the initial text; the second types a
// new one before OK. The inner block ends the first script before another is set up for the same
// dialog id.
TEST_F(ControlsTest, InputDialogReturnsTheValue) {
  {
    CInputNameDlg dlg(L"abc", L"Name:", L"Rename");
    port::CScriptedResponder script;
    script.OnDialog(IDD_INPUTNAME, [](port::CModalRequest& r) -> port::CModalReply {
      EXPECT_EQ(r.strCaption, L"Rename");
      CString label;
      r.pWnd->GetDlgItemText(IDC_INPUTNAME_LABEL, label);
      EXPECT_EQ(label, L"Name:");
      EXPECT_EQ(r.ButtonText(IDOK), L"Ok");
      EXPECT_EQ(r.ButtonText(IDCANCEL), L"Cancel");
      EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "input_name.png"));
      return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetValue(), L"abc");
  }
  CInputNameDlg dlg(L"abc", L"Name:", L"Rename");
  port::CScriptedResponder script;
  script.OnDialog(IDD_INPUTNAME, [](port::CModalRequest& r) -> port::CModalReply {
    r.pWnd->SetDlgItemText(IDC_INPUTNAME_EDIT, L"Floor 2");
    return IDOK;
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.GetValue(), L"Floor 2");
}

// Counts clicks in place of the base class's action, so the test can see that a click arrived.
class CTestMenuBtn : public CMenuBtn {
 public:
  CTestMenuBtn() : CMenuBtn(nullptr) {}
  void OnMenuItemClicked() override { ++m_nClicks; }
  int m_nClicks = 0;
};

TEST_F(ControlsTest, MenuButtonStyles) {
  CHostWnd host;
  ASSERT_TRUE(host.CreateHost());
  CTestMenuBtn separator;
  // Style -1 is a separator: it shows dashes, has no icon, and its second text is emptied by
  // CreateBtn although one was set.
  separator.m_Item.m_nStyle = -1;
  separator.m_Item.m_strText2 = L"gone";
  separator.CreateBtn(CRect(10, 10, 60, 40), 500, &host, TRUE);
  CString text;
  separator.GetWindowText(text);
  EXPECT_EQ(text, L"-----");
  EXPECT_TRUE(separator.m_Item.m_strText2.IsEmpty());
  EXPECT_EQ(separator.GetIconIn(), nullptr);
  EXPECT_EQ(separator.GetAlign(), CButtonST::ST_ALIGN_VERT);

  CTestMenuBtn open;
  open.m_Item.m_nStyle = 0;
  open.m_Item.m_strText = L"Open";
  // The enable flag has to be set before CreateBtn, which carries it over to the window.
  open.m_Item.m_bEnable = 0;
  open.CreateBtn(CRect(70, 10, 160, 40), 501, &host, FALSE);
  open.GetWindowText(text);
  EXPECT_EQ(text, L"Open");
  EXPECT_FALSE(open.IsWindowEnabled());
  EXPECT_EQ(open.GetAlign(), CButtonST::ST_ALIGN_HORIZ);

  CTestMenuBtn icon;
  icon.m_Item.m_nStyle = 1;
  CMenuItem sub;
  // The item has a sub-item here, and the button is expected to draw its submenu mark.
  icon.m_Item.m_arSubItems.Add(&sub);
  icon.CreateBtn(CRect(170, 10, 220, 40), 502, &host, TRUE);
  EXPECT_TRUE(icon.IsSubMenuMarkDrawn());
  port::user::Click(&icon);
  EXPECT_EQ(icon.m_nClicks, 1);
}

TEST_F(ControlsTest, ImagePreviewNeedsItsWindow) {
  CImagePreviewStatic preview;
  // Without a window behind the control, Create has nothing to work on and returns 0.
  EXPECT_EQ(preview.Create(), 0);
  // A path of 300 characters is refused as a whole, not cut: the stored name stays empty and no
  // image is loaded.
  std::wstring longPath(300, L'a');
  preview.SetFilename(longPath.c_str());
  EXPECT_STREQ(preview.GetFilename(), L"");
  EXPECT_FALSE(preview.HasImage());
}

// The dialog takes the size of the bitmap it shows, in a folder whose name
// the ANSI code page cannot spell too.
TEST_F(ControlsTest, PictureDialogTakesTheSizeOfABitmapInAnyFolder) {
  const std::string folder = "\xd0\xa1\xd1\x85\xd0\xb5\xd0\xbc\xd0\xb0 \xe5\x9b\xbe";  // "Схема 图"
  m_folder.MakeFolder(folder);
  // Rows of a 24-bit bitmap are padded to a multiple of four bytes: 37 pixels take 111 bytes,
  // rounded up to 112, which makes 2576 bytes for 23 rows.
  const int nWidth = 37, nHeight = 23, nStride = (nWidth * 3 + 3) & ~3;
  // Holds the info header followed by the pixel rows; the fill value turns the picture into an
  // even grey, and the header is then copied over the front.
  std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + nStride * nHeight, 0x80);
  const BITMAPINFOHEADER bih{sizeof(BITMAPINFOHEADER), nWidth, nHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(dib.data(), &bih, sizeof bih);
  const CString strPath = m_folder.Win(folder + "/plan.bmp");
  ASSERT_TRUE(port::WriteBmpFile(strPath, dib.data(), dib.size()));
  CShowGifDialog dlg(strPath);
  port::CScriptedResponder script;
  // Runs while the dialog is open, the only time its window can be measured; IDCANCEL then ends
  // DoModal.
  script.OnDialog(IDD_SHOWGIF, [&](port::CModalRequest& r) -> port::CModalReply {
    CRect rect;
    r.pWnd->GetWindowRect(&rect);
    EXPECT_EQ(nWidth, rect.Width());
    EXPECT_EQ(nHeight, rect.Height());
    return IDCANCEL;
  });
  dlg.DoModal();
}

// The open list draws a check box beside every item; a pick toggles that item
// and the face lists the checked items.
TEST_F(ControlsTest, MultiComboDrawsChecksInItsOpenListAndTogglesThem) {
  CHostWnd host;
  CMultiComboBox combo;
  ASSERT_NO_FATAL_FAILURE(OpenMultiCombo(host, combo));

  CRect rcCombo;
  combo.GetWindowRect(&rcCombo);
  // The check-box column of the list, below the face.
  const CRect rcBoxes(0, rcCombo.Height(), 16, rcCombo.Height() + 200);
  int nUnchecked = 0;
  {
    CGrab grab(&combo);
    ASSERT_TRUE(grab.IsValid());
    // The grab has to be taller than the face, otherwise the open list is missing from it and the
    // counts below would say nothing.
    ASSERT_GT(grab.Height(), rcCombo.Height());
    // Taken before anything is checked, so the frames of the empty boxes and other fixed dark
    // pixels cancel out in the later comparison.
    nUnchecked = grab.DarkPixels(rcBoxes);
  }
  combo.SetCheck(1, 1);
  combo.SetCheck(2, 1);
  port::PumpMessages(20);
  {
    CGrab grab(&combo);
    ASSERT_TRUE(grab.IsValid());
    EXPECT_GT(grab.DarkPixels(rcBoxes), nUnchecked + 10);  // two ticks drawn
  }
  combo.ShowDropDown(FALSE);

  CString strFace;
  combo.GetWindowText(strFace);
  // The face names the checked items in list order, joined by " / ".
  EXPECT_EQ(strFace, L"Heating / Fan");
  // A pick toggles the item (no selection stays) and the parent hears of it.
  host.commands.clear();
  // Item 1 was checked above, so picking it clears it, while picking item 0 sets it. With Fan
  // still checked the face becomes "Cooling / Fan".
  ASSERT_TRUE(port::user::SelectItem(&combo, 1));
  EXPECT_EQ(combo.GetCheck(1), 0);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  ASSERT_TRUE(port::user::SelectItem(&combo, 0));
  EXPECT_EQ(combo.GetCheck(0), 1);
  combo.GetWindowText(strFace);
  EXPECT_EQ(strFace, L"Cooling / Fan");
  // The recorded commands were cleared just before the picks, so exactly one CBN_SELCHANGE per
  // pick is left to count.
  int nSelChange = 0;
  for (const auto& [id, code] : host.commands)
    if (id == 300 && code == CBN_SELCHANGE) ++nSelChange;
  EXPECT_EQ(nSelChange, 2);
}

// Clicks in the open list toggle their items and the list stays open for the
// next one; the space bar toggles the highlighted item. No item is selected.
TEST_F(ControlsTest, MultiComboListStaysOpenWhileItemsAreToggled) {
  CHostWnd host;
  CMultiComboBox combo;
  ASSERT_NO_FATAL_FAILURE(OpenMultiCombo(host, combo));
  // Opening the list may already have sent commands to the host; they must not enter the count
  // below.
  host.commands.clear();

  ASSERT_TRUE(port::user::SelectItem(&combo, 0));
  EXPECT_TRUE(combo.GetDroppedState());
  ASSERT_TRUE(port::user::SelectItem(&combo, 2));
  EXPECT_TRUE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetFaceText(), L"Cooling / Fan");
  ASSERT_TRUE(port::user::Key(&combo, VK_SPACE));  // on Fan, under the mouse
  EXPECT_TRUE(combo.GetDroppedState());
  // Fan was checked by the click before, so the space bar clears it and leaves Cooling alone.
  EXPECT_EQ(combo.GetFaceText(), L"Cooling");
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_TRUE(testsupport::SavePicture(&combo, "multi_combo_open.png"));
  int nSelChange = 0;
  for (const auto& [id, code] : host.commands)
    if (id == 300 && code == CBN_SELCHANGE) ++nSelChange;
  // Two clicks and one key press: the keyboard reports a toggle to the parent just as the mouse
  // does.
  EXPECT_EQ(nSelChange, 3);
  combo.ShowDropDown(FALSE);
  EXPECT_FALSE(combo.GetDroppedState());
  // Closing the list must not change the checks.
  EXPECT_EQ(combo.GetFaceText(), L"Cooling");
}

}  // namespace
