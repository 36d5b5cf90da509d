// Owner-drawn combo boxes: the owner measures and draws the face and every item
// of the open list, and a grab of the open list shows what it drew.
#include <set>

#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

namespace {

class OwnerDrawTest : public testsupport::ModalTest {};

// Paints checked items (item data 1) red and the others blue.
class CPaintedCombo : public CComboBox {
 public:
  std::set<int> m_drawn;
  std::vector<UINT> m_measured;
  UINT m_faceState = 0;

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_MEASUREITEM) {
      auto* pMIS = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
      m_measured.push_back(pMIS->CtlType);
      pMIS->itemHeight = 20;
      return TRUE;
    }
    if (message == WM_DRAWITEM) {
      auto* pDIS = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      const int nItem = static_cast<int>(pDIS->itemID);
      m_drawn.insert(nItem);
      if (nItem < 0) m_faceState = pDIS->itemState;
      CDC* pDC = CDC::FromHandle(pDIS->hDC);
      pDC->FillSolidRect(&pDIS->rcItem, nItem < 0 ? RGB(0, 160, 0) : pDIS->itemData ? RGB(255, 0, 0) : RGB(0, 0, 255));
      return TRUE;
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
  }
};

class CComboHost : public CWnd {};

TEST_F(OwnerDrawTest, OpenListIsMeasuredAndDrawnByTheOwner) {
  CComboHost host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"Host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr));
  CPaintedCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 160, 200), &host, 300));
  for (const wchar_t* s : {L"one", L"two", L"three"}) combo.AddString(s);
  combo.SetItemData(1, 1);

  const CString png = testsupport::WinPath(testsupport::OutputPath("list.png"));
  // The closed face: only the face is drawn by the owner.
  ASSERT_TRUE(port::GrabWindow(&combo, png));
  EXPECT_EQ(combo.m_drawn, std::set<int>{-1});
  EXPECT_TRUE(combo.m_faceState & 0x1000);  // ODS_COMBOBOXEDIT

  combo.ShowDropDown(TRUE);
  port::PumpMessages(50);
  ASSERT_TRUE(combo.GetDroppedState());
  ASSERT_TRUE(port::GrabWindow(&combo, png));
  EXPECT_EQ(combo.m_drawn, (std::set<int>{-1, 0, 1, 2}));
  ASSERT_FALSE(combo.m_measured.empty());
  EXPECT_EQ(combo.m_measured.front(), static_cast<UINT>(ODT_COMBOBOX));

  CRect rcCombo;
  combo.GetWindowRect(&rcCombo);
  HBITMAP hbm = static_cast<HBITMAP>(LoadImageW(nullptr, png, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hbm, nullptr);
  BITMAP bm{};
  CBitmap::FromHandle(hbm)->GetBitmap(&bm);
  ASSERT_GT(bm.bmHeight, rcCombo.Height() + 3 * 20);  // the list below the face
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hbm));
  // Down the middle of the list: blue rows, one red row of 20 pixels, blue rows.
  std::vector<COLORREF> rows;
  for (int y = rcCombo.Height(); y < bm.bmHeight; ++y) {
    const COLORREF c = dc.GetPixel(bm.bmWidth / 2, y);
    if (c == RGB(255, 0, 0) || c == RGB(0, 0, 255)) rows.push_back(c);
  }
  dc.SelectObject(pOld);
  DeleteObject(hbm);
  ASSERT_EQ(rows.size(), 60u);
  EXPECT_EQ(rows[10], RGB(0, 0, 255));
  EXPECT_EQ(rows[30], RGB(255, 0, 0));
  EXPECT_EQ(rows[50], RGB(0, 0, 255));

  combo.ShowDropDown(FALSE);
  combo.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
