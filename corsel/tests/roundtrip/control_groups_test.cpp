// Control groups as a person makes them on the piping page: units dropped
// from both indoor catalogues of a heat-pump system (the second-generation
// wall units and the DC cassettes) are in no group, and the check before
// leaving the page passes; a wall unit and a cassette put in one group in
// their dialogs are refused, the refusal naming the system, the group and its
// units; saved and reopened, the group is still a group and the unit left
// out of it still in none.
#include <string>
#include <vector>

#include "DrawingDlg.h"
#include "EditInUnit.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

class ControlGroups : public RoundTripTest {
 protected:
  // The indoor catalogue chosen in the page's combo.
  void ChooseCatalogue(const wchar_t* szCatalogue) {
    CComboBox& combo = m_pPage->m_cbIduCatalog;
    ASSERT_TRUE(port::user::SelectItem(&combo, combo.FindStringExact(-1, szCatalogue))) << Utf8(szCatalogue);
  }
  // The check NEXT makes before leaving the page, and the box it shows (empty
  // without one).
  std::string Check(int nExpected) {
    port::CScriptedResponder script;
    if (nExpected == 0) script.OnMessageBox(IDOK);
    EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), nExpected);
    return script.Shown().empty() ? std::string() : Utf8(script.Shown().back().strText);
  }
};

TEST_F(ControlGroups, UnitsInNoGroupPassAMixedGroupIsRefusedByName) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Groups"));
  auto* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pOdu->NEXTEQUIPMENT));
  auto* pFirst = dynamic_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pFirst->RIGHT_EQUIPMENT));
  auto* pSecond = dynamic_cast<CMP2Map*>(pFirst->RIGHT_EQUIPMENT);
  ASSERT_NE(pSecond, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pFirst->LEFT_EQUIPMENT, L"WAL-28", L"Wall", L"R1", 5));
  ASSERT_NO_FATAL_FAILURE(ChooseCatalogue(L"DC IDU"));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pSecond->LEFT_EQUIPMENT, L"CS4-56", L"Cassette", L"R2", 5, L"Four-way cassette"));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pSecond->RIGHT_EQUIPMENT, L"CS4-71", L"Corner", L"R3", 5, L"Four-way cassette"));
  CInUnitMap* pWall = UnitNamed(L"Wall");
  CInUnitMap* pCassette = UnitNamed(L"Cassette");
  ASSERT_NE(pWall, nullptr);
  ASSERT_NE(pCassette, nullptr);
  ASSERT_EQ(pWall->IsBrioIdu(), 1);
  ASSERT_EQ(pCassette->IsBrioIdu(), 0);

  // No one made a group: every unit is in none, and NEXT's check passes.
  EXPECT_EQ(Check(1), "");

  // The wall unit and the cassette put in one group, in their dialogs.
  ASSERT_NO_FATAL_FAILURE(EditUnit(pWall, L"Wall", L"R1", 1));
  ASSERT_NO_FATAL_FAILURE(EditUnit(pCassette, L"Cassette", L"R2", 1));
  const std::string refusal =
      "2nd DC IDU can't be divided into a group with AC IDU or DC IDU.\nGroups, group 1: Wall, Cassette";
  EXPECT_EQ(Check(0), refusal);

  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("control-groups"));
  pWall = UnitNamed(L"Wall");
  pCassette = UnitNamed(L"Cassette");
  CInUnitMap* pCorner = UnitNamed(L"Corner");
  ASSERT_TRUE(pWall != nullptr && pCassette != nullptr && pCorner != nullptr);
  EXPECT_TRUE(pWall->SharesZoneWith(pCassette));
  EXPECT_FALSE(pCorner->SharesZoneWith(pWall));
  EXPECT_EQ(Check(0), refusal);
}

// A group the person made of second-generation units only is of one
// generation: the check NEXT makes before leaving the page passes, and again
// once the project is saved and opened.
TEST_F(ControlGroups, AGroupOfSecondGenerationUnitsOnlyPasses) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Walls"));
  // Four wall units, enough for the outdoor unit's combination ratio.
  CMP2Map* pLast = DropJointChain(3, L"WAL-36", L"Wall");
  ASSERT_NE(pLast, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pLast->RIGHT_EQUIPMENT, L"WAL-36", L"Wall 4", L"R", 7));
  CInUnitMap* pFirst = UnitNamed(L"Wall 1");
  CInUnitMap* pSecond = UnitNamed(L"Wall 2");
  ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr);
  ASSERT_EQ(pFirst->IsBrioIdu(), 1);
  ASSERT_EQ(pSecond->IsBrioIdu(), 1);
  ASSERT_NO_FATAL_FAILURE(EditUnit(pFirst, L"Wall 1", L"R", 1));
  ASSERT_NO_FATAL_FAILURE(EditUnit(pSecond, L"Wall 2", L"R", 1));
  ASSERT_TRUE(pFirst->SharesZoneWith(pSecond));
  EXPECT_EQ(Check(1), "");

  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("control-groups-second-generation"));
  pFirst = UnitNamed(L"Wall 1");
  pSecond = UnitNamed(L"Wall 2");
  ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr);
  EXPECT_TRUE(pFirst->SharesZoneWith(pSecond));
  EXPECT_EQ(Check(1), "");
}

}  // namespace
