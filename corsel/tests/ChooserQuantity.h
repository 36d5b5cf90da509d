// A quantity chosen in the controller chooser as a person chooses it: a
// click on the row's quantity cell opens its drop-down, and the item ("1",
// "2") is chosen.
#pragma once

#include <gtest/gtest.h>

#include "GridListCtrlEx.h"
#include "afxwin.h"

inline void ChooseChooserQuantity(CGridListCtrlEx* pList, int nRow, int nItem) {
  CRect rc;
  ASSERT_TRUE(pList->GetSubItemRect(nRow, 1, LVIR_BOUNDS, rc));
  port::user::Mouse(pList, WM_LBUTTONDOWN, POINT{rc.CenterPoint().x, rc.CenterPoint().y}, MK_LBUTTON);
  port::user::Mouse(pList, WM_LBUTTONUP, POINT{rc.CenterPoint().x, rc.CenterPoint().y});
  auto* pCombo = static_cast<CComboBox*>(pList->GetDlgItem(IDC_GRIDLIST_INPLACE_COMBO));
  ASSERT_NE(pCombo, nullptr);
  EXPECT_TRUE(port::user::SelectItem(pCombo, nItem));
}
