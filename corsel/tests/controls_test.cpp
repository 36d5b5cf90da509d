// The design library's numeric edit (typed into through the window layer) and
// the controller pictures (driven by their mouse messages).
#include <gtest/gtest.h>

#include <utility>

#include "ControlPicListDlg.h"
#include "ControllerPicture.h"
#include "DesignControls.h"
#include "InUnitMap.h"
#include "FoundationRes.h"
#include "MainWinRes.h"
#include "MyDialog.h"

namespace {

// Checks how a numeric edit limits typed text, and how controller pictures place themselves, show
// tips and report clicks. A real notice dialog is the parent window: it is shown before a test
// body and destroyed after it, with the message queue pumped so that pending messages are handled
// before the next test. The picture tests call the windows directly or send them mouse messages,
// so the effects can be checked as soon as the call returns.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dlg.Create(IDD_NOTICE_DLG));
    m_dlg.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    m_dlg.DestroyWindow();
    port::PumpMessages();
  }
  CMyDialog m_dlg{IDD_NOTICE_DLG, 0};
};

TEST_F(ControlsTest, NumEditKeepsAtMostTwoDecimals) {
  struct Case {
    const wchar_t* szStart;
    int nCaret;  // -1: at the end
    const wchar_t* szKeys;
    const wchar_t* szExpected;
  };
  // The limit concerns the whole text, not the caret: a 9 typed in front of "1.55" is dropped as
  // well. From an empty edit "3.14159" stops at "3.14", because the keys 1, 5 and 9 come after the
  // second decimal. Letters are not filtered, so "12." takes an "a".
  const Case cases[] = {
      {L"1.5", -1, L"5", L"1.55"},   {L"1.55", -1, L"7", L"1.55"}, {L"1.55", -1, L".", L"1.55"},
      {L"1.55", 0, L"9", L"1.55"},   {L"12", -1, L".", L"12."},    {L"12.", -1, L"a", L"12.a"},
      {L"", -1, L"3.14159", L"3.14"},
  };
  for (const Case& c : cases) {
    CNumEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 120, 25), &m_dlg, 2001));
    edit.SetWindowText(c.szStart);
    int nCaret = c.nCaret < 0 ? CString(c.szStart).GetLength() : c.nCaret;
    // Equal start and end set a caret without a selection, so the keys insert text instead of
    // replacing it.
    edit.SetSel(nCaret, nCaret);
    port::user::Type(&edit, c.szKeys);
    CString szText;
    edit.GetWindowText(szText);
    EXPECT_EQ(CStringA(szText), CStringA(c.szExpected)) << CStringA(c.szStart).GetString() << " + " << CStringA(c.szKeys).GetString();
    // The next case creates its edit under the same parent with the same ID 2001, so this one goes
    // first.
    edit.DestroyWindow();
  }
}

TEST_F(ControlsTest, PicturePlacementGivesRectangleAndConnectionPoints) {
  CPictureStatic picture(nullptr, 100, 30, L"", 0);
  ASSERT_TRUE(picture.CreatePicture(10, 40, &m_dlg));
  // The x given to CreatePicture is the left edge, but the y is the vertical middle: with a height
  // of 30, y 40 gives 40 - 15 = 25 to 40 + 15 = 55.
  EXPECT_EQ(picture.GetPictureRect(), CRect(10, 25, 110, 55));
  EXPECT_EQ(picture.GetLeftPoint(), CPoint(10, 40));
  EXPECT_EQ(picture.GetRightPoint(), CPoint(110, 40));
  EXPECT_EQ(picture.GetTopPoint(), CPoint(60, 25));
  EXPECT_EQ(picture.GetBottomPoint(), CPoint(60, 55));

  picture.SetPictureRect(CRect(0, 0, 100, 30), TRUE);
  EXPECT_EQ(picture.GetLeftPoint(), CPoint(0, 15));
  EXPECT_EQ(picture.GetRightPoint(), CPoint(100, 15));
  EXPECT_EQ(picture.GetTopPoint(), CPoint(50, 0));
  EXPECT_EQ(picture.GetBottomPoint(), CPoint(50, 30));

  // A file that cannot be loaded leaves the picture empty.
  picture.ShowWindow(SW_SHOW);
  EXPECT_EQ(picture.GetBitmapHandle(), nullptr);
}

TEST_F(ControlsTest, InteractivePicturesTipAndReportClicksDisplayOnlyOnesDoNot) {
  CElectricSelectionDlg page;
  ASSERT_TRUE(page.Create(IDD_ELECTRIC_SELECTION, &m_dlg));
  // Emptied so that the two styles added below get the indexes 0 and 1, which SetIndex refers to.
  page.m_ControlSystemCatalogue.m_ControllerArray.RemoveAll();
  // One row of the page's grid, for the unit the list was opened for.
  CInUnitMap unit;
  page.m_Grid.SetRowCount(2);
  // A click writes the chosen model through this pointer, so the unit has to stay alive while the
  // pictures are clicked.
  page.m_Grid.SetItemData(1, 5, reinterpret_cast<LPARAM>(&unit));
  for (auto [szModel, szNotice] : {std::pair{L"WRC-01", L"Wired controller"}, std::pair{L"IRC-02", L""}}) {
    CControlStyle style;
    style.m_szModel = szModel;
    style.m_szNotice = szNotice;
    page.m_ControlSystemCatalogue.m_ControllerArray.Add(style);
  }
  CStringArray arFiles;
  CControlPicListDlg list(arFiles);
  ASSERT_TRUE(list.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 300, 200), &m_dlg, 0));
  ASSERT_TRUE(list.m_InfoTip.Create(&list));
  // Start and end row are both 1, the row that carries the unit.
  list.m_nStartRow = list.m_nEndRow = 1;

  for (int nMode : {1, 0}) {
    auto* pPicture = new CPictureStatic(&list, 100, 30, L"", nMode);
    list.m_PictureArray.Add(pPicture);
    pPicture->SetIndex(0);
    ASSERT_TRUE(pPicture->CreatePicture(0, 20, &list));
    pPicture->ShowWindow(SW_SHOW);
    list.ShowWindow(SW_SHOW);
    // The interactive pass leaves "WRC-01" here and hides the list; without this reset the
    // display-only pass would see the old model.
    unit.m_szControlModel.Empty();
    list.m_InfoTip.Hide();

    pPicture->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(list.m_InfoTip.IsWindowVisible(), nMode == 1) << nMode;
    if (nMode == 1) {
      EXPECT_EQ(list.m_InfoTip.GetText(), L"\nWired controller\n");  // name, notice, description
    }
    pPicture->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    pPicture->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    if (nMode == 1) {
      EXPECT_EQ(list.m_pSelectPicture, pPicture);
      EXPECT_EQ(unit.m_szControlModel, L"WRC-01");
      EXPECT_FALSE(list.IsWindowVisible());
    } else {
      EXPECT_EQ(unit.m_szControlModel, L"");
    }
    // The array holds plain pointers, so the picture is deleted by hand. Emptying the array and
    // clearing the selection keeps the list from pointing at freed memory.
    list.m_PictureArray.RemoveAll();
    delete pPicture;
    list.m_pSelectPicture = nullptr;
  }

  // A controller beyond the catalogue shows no tip instead of failing.
  CPictureStatic far(&list, 100, 30, L"", 1);
  far.SetIndex(9);
  ASSERT_TRUE(far.CreatePicture(0, 20, &list));
  list.m_InfoTip.Hide();
  far.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(list.m_InfoTip.IsWindowVisible());
}

}  // namespace
