// The report list with column traits: check boxes clicked as a user clicks
// them, the hit test on a row's check box at the last mouse message, and a
// column edited in place through a drop-down of fixed items.
#include <gtest/gtest.h>

#include <vector>

#include "GridListCtrlEx.h"

namespace {

// Drives a real list window through simulated mouse input and checks what its parent hears. The
// fixture builds a three-column list inside a parent that records check-box and end-of-edit
// notifications; each test acts on the list, then reads that record along with the list's own
// state. Because clicks and insertions can add entries as well, the record is cleared before a
// step whose entries are counted.
const UINT kListId = 120;

struct Heard {
  UINT nCode;
  int nItem;
  int nSubItem;
  bool bStateChanged;  // LVN_ITEMCHANGED of the check box
  UINT nHitFlags;      // the hit test at the last mouse message's position
  int nHitItem;
  CString szText;      // LVN_ENDLABELEDIT's text
  LPARAM lParam;
};

class CListParent : public CWnd {
 public:
  std::vector<Heard> m_heard;
  CGridListCtrlEx* m_pList = nullptr;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The list's own handlers (its reflected clicks) first.
    if (hdr->idFrom != kListId || (hdr->code != LVN_ITEMCHANGED && hdr->code != LVN_ENDLABELEDIT))
      return CWnd::OnNotify(wParam, lParam, pResult);
    *pResult = 0;
    if (hdr->code == LVN_ITEMCHANGED) {
      const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
      const DWORD dwPos = GetMessagePos();
      // The casts to short keep negative screen coordinates: a low word of 0xFFF6 becomes -10, not
      // 65526.
      CPoint pt(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
      m_pList->ScreenToClient(&pt);
      UINT nFlags = 0;
      const int nHit = m_pList->HitTest(pt, &nFlags);
      // The box is a state image, so only those bits are compared. Unchecked 0x1000 to checked
      // 0x2000 differs by 0x3000 and counts; a mere selection change leaves 0 under the mask.
      m_heard.push_back({hdr->code, nm->iItem, nm->iSubItem,
                         ((nm->uNewState ^ nm->uOldState) & LVIS_STATEIMAGEMASK) != 0, nFlags, nHit, L"", 0});
    } else if (hdr->code == LVN_ENDLABELEDIT) {
      const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
      m_heard.push_back({hdr->code, info->item.iItem, info->item.iSubItem, false, 0, -1, info->item.pszText,
                         info->item.lParam});
    }
    return TRUE;
  }
};

class GridList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 360, 200, nullptr,
                                  nullptr));
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 360, 200), &m_parent,
                              kListId));
    // Must precede the style and row calls below, since OnNotify uses this pointer for every
    // LVN_ITEMCHANGED.
    m_parent.m_pList = &m_list;
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    auto* pCombo = new CGridColumnTraitCombo;
    pCombo->AddItem(1, L"1");
    pCombo->AddItem(2, L"2");
    m_list.InsertColumnTrait(0, L"Model", LVCFMT_LEFT, 100, 0, nullptr);
    m_list.InsertColumnTrait(1, L"Quantity", LVCFMT_LEFT, 100, 1, pCombo);
    m_list.InsertColumnTrait(2, L"Note", LVCFMT_LEFT, 140, 2, nullptr);
    for (int i = 0; i < 3; i++) {
      CString sz;
      sz.Format(L"M%d", i);
      m_list.InsertItem(i, sz);
      // "0" is not among the drop-down's items, so an untouched cell can be told from an edited
      // one.
      m_list.SetItemText(i, 1, L"0");
    }
    m_parent.m_heard.clear();
  }
  void TearDown() override { m_parent.DestroyWindow(); }
  void ClickCell(int nItem, int nSub, UINT nMessage = WM_LBUTTONUP) {
    CRect rc;
    m_list.GetSubItemRect(nItem, nSub, LVIR_BOUNDS, rc);
    // A list view's bounds for subitem 0 span the whole row: 340 wide here, with its centre at
    // 170, inside column 1. An offset of 60 stays in column 0 and clears the check box.
    const POINT pt{nSub == 0 ? rc.left + 60 : rc.CenterPoint().x, rc.CenterPoint().y};
    if (nMessage == WM_LBUTTONUP) port::user::Mouse(&m_list, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&m_list, nMessage, pt, nMessage == WM_LBUTTONUP ? 0 : MK_LBUTTON);
  }

  CListParent m_parent;
  CGridListCtrlEx m_list;
};

TEST_F(GridList, ACheckBoxClickNotifiesAndHitsTheStateIcon) {
  ASSERT_TRUE(port::user::ClickCheckBox(&m_list, 1));
  EXPECT_TRUE(m_list.GetCheck(1));
  // Points into m_heard, so it must be used before the record is cleared or grows. The click may
  // also report selection changes; the loop keeps the last box change.
  const Heard* pCheck = nullptr;
  for (const Heard& h : m_parent.m_heard)
    if (h.bStateChanged) pCheck = &h;
  ASSERT_NE(pCheck, nullptr);
  EXPECT_EQ(pCheck->nItem, 1);
  EXPECT_EQ(pCheck->nHitItem, 1);
  EXPECT_EQ(pCheck->nHitFlags, static_cast<UINT>(LVHT_ONITEMSTATEICON));

  // Beside the box: the label, and the box keeps its state.
  m_parent.m_heard.clear();
  ClickCell(2, 0);
  EXPECT_FALSE(m_list.GetCheck(2));
  // Selection changes are allowed here, so the entries are examined rather than counted.
  for (const Heard& h : m_parent.m_heard) {
    EXPECT_FALSE(h.bStateChanged);
    EXPECT_EQ(h.nHitFlags, static_cast<UINT>(LVHT_ONITEMLABEL));
  }
  // A box changed by code notifies too.
  m_parent.m_heard.clear();
  m_list.SetCheck(0, TRUE);
  ASSERT_EQ(m_parent.m_heard.size(), 1u);
  EXPECT_TRUE(m_parent.m_heard[0].bStateChanged);
  EXPECT_EQ(m_parent.m_heard[0].nItem, 0);
}

TEST_F(GridList, AComboColumnIsEditedThroughItsDropDown) {
  ClickCell(0, 2);  // a plain column opens nothing
  EXPECT_FALSE(m_list.IsEditing());
  ClickCell(2, 1);
  ASSERT_TRUE(m_list.IsEditing());
  auto* pCombo = static_cast<CComboBox*>(m_list.GetDlgItem(IDC_GRIDLIST_INPLACE_COMBO));
  ASSERT_NE(pCombo, nullptr);
  ASSERT_EQ(pCombo->GetCount(), 2);
  CString szItem;
  pCombo->GetLBText(1, szItem);
  EXPECT_EQ(szItem, CString(L"2"));
  // Drops what the opening click recorded, so that the single entry expected below is the end of
  // the edit.
  m_parent.m_heard.clear();
  EXPECT_TRUE(port::user::SelectItem(pCombo, 1));
  EXPECT_FALSE(m_list.IsEditing());
  // The cell takes the text although OnNotify answers 0.
  EXPECT_EQ(m_list.GetItemText(2, 1), CString(L"2"));
  ASSERT_EQ(m_parent.m_heard.size(), 1u);
  const Heard& end = m_parent.m_heard[0];
  EXPECT_EQ(end.nCode, static_cast<UINT>(LVN_ENDLABELEDIT));
  EXPECT_EQ(end.nItem, 2);
  EXPECT_EQ(end.nSubItem, 1);
  EXPECT_EQ(end.szText, CString(L"2"));
  // The number paired with "2" in SetUp, not the drop-down index, which is 1.
  EXPECT_EQ(end.lParam, 2);
  // Leaving the drop-down without a choice changes nothing.
  ClickCell(0, 1);
  ASSERT_TRUE(m_list.IsEditing());
  m_list.EndEditing();
  EXPECT_FALSE(m_list.IsEditing());
  EXPECT_EQ(m_list.GetItemText(0, 1), CString(L"0"));
}

}  // namespace
