// The demo's units opened as a person opens them: a double click on the symbol
// on the piping page. Each dialog offers the products of its unit's family and
// the models of its series with the unit's own model chosen, and takes OK as it
// stands; the project survives the round trip.
#include "InUnitMap.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

class DemoDialogsTest : public RoundTripTest {
 protected:
  static CString Selected(CComboBox& combo) {
    CString sz;
    if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), sz);
    return sz;
  }
  static CString SelectedRow(CListCtrl& list) {
    const int nRow = list.GetNextItem(-1, LVNI_SELECTED);
    return nRow >= 0 ? list.GetItemText(nRow, 0) : CString();
  }
  static bool Lists(CListCtrl& list, const wchar_t* szModel) {
    for (int i = 0; i < list.GetItemCount(); i++)
      if (list.GetItemText(i, 0) == szModel) return true;
    return false;
  }
};

TEST_F(DemoDialogsTest, TheOutdoorAndAnIndoorUnitOfferTheirProductsAndModelsWithTheirOwnChosen) {
  ASSERT_NO_FATAL_FAILURE(OpenDemo(1));
  port::CScriptedResponder script;  // a box (no model in the list, say) fails the test

  // The outdoor unit HPX-224 of the heat-pump series: the prefix and product
  // of its record, the series' combinations, HPX-224 among them and chosen.
  CEditOutUnit* pOdu = OpenOutdoorDialog(System()->GetOutUnitMap());
  ASSERT_NE(pOdu, nullptr);
  CEditOutUnit& odu = *pOdu;
  EXPECT_TRUE(testsupport::SavePicture(&odu, "demo_outdoor_unit_dialog.png"));
  EXPECT_EQ(Utf8(Selected(odu.m_cbPrefix)), "HPX");
  EXPECT_EQ(Utf8(Selected(odu.m_cbProductName)), "Heat pump outdoor unit");
  EXPECT_GT(odu.m_List.GetItemCount(), 1);
  EXPECT_TRUE(Lists(odu.m_List, L"HPX-280"));
  EXPECT_EQ(Utf8(SelectedRow(odu.m_List)), "HPX-224");
  port::user::Click(odu.GetDlgItem(IDOK));
  EXPECT_FALSE(odu.IsWindowVisible());
  EXPECT_EQ(Utf8(System()->m_OutUnit.m_szModel), "HPX-224");

  // IDU3, a wall unit WAL-56: its product among the family's indoor products
  // of its kind, the wall units' models, WAL-56 chosen.
  CInUnitMap* pIdu = UnitNamed(L"IDU3");
  ASSERT_NE(pIdu, nullptr);
  CEditInUnit* pInDlg = OpenIndoorDialog(pIdu);
  ASSERT_NE(pInDlg, nullptr);
  CEditInUnit& idu = *pInDlg;
  EXPECT_TRUE(testsupport::SavePicture(&idu, "demo_indoor_unit_dialog.png"));
  EXPECT_EQ(Utf8(Selected(idu.m_cbSeries)), "Wall mounted unit");
  EXPECT_TRUE(Lists(idu.m_ListUnit, L"WAL-45"));
  EXPECT_EQ(Utf8(SelectedRow(idu.m_ListUnit)), "WAL-56");
  port::user::Click(idu.GetDlgItem(IDOK));
  EXPECT_FALSE(idu.IsWindowVisible());
  EXPECT_EQ(Utf8(pIdu->m_pUnit->m_szModel), "WAL-56");

  EXPECT_TRUE(script.Shown().empty()) << Utf8(script.Shown().front().strText);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("demo-unit-dialogs"));
}

}  // namespace
