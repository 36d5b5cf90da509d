// The piping diagram shows after Save and reopening what it showed before:
// every text its unit symbols paint (the indoor units' capacities and loads,
// the outdoor unit's capacity line, the AHUs' capacities, names, models),
// before any calculation of the reopened project. The demo's systems
// calculated, and a system a person draws whose indoor units ask for more
// than its outdoor unit gives.
#include <algorithm>
#include <string>
#include <vector>

#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "UnitSystem.h"
#include "port/drawnboxes.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

class ReopenedFigures : public RoundTripTest {
 protected:
  // The shown system calculated on the piping page, and the run not failed.
  void Calculate() {
    ASSERT_NO_FATAL_FAILURE(CalculateShown());
    ASSERT_TRUE(Editor()->GetFailure().IsEmpty()) << Utf8(Editor()->GetFailure());
  }
  // Every text the shown system's unit symbols paint (outdoor unit, indoor
  // units, AHUs), in the order painted.
  std::vector<std::string> Painted() {
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    bitmap.CreateBitmap(1, 1, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    port::CDrawnTextBoxes boxes;
    for (int nType : {EQUIPMENT_OUT, EQUIPMENT_IN, EQUIPMENT_AHU})
      for (CEquipmentMap* pNode : Nodes(nType))
        if (CEntity* pSymbol = Symbol(pNode)) pSymbol->DrawObject(&dc, Editor()->GetZoom());
    dc.SelectObject(pOld);
    std::vector<std::string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(Utf8(box.strText));
    return texts;
  }
  // The diagrams of every system of the project, one after the other.
  std::vector<std::vector<std::string>> AllPainted() {
    std::vector<std::vector<std::string>> all;
    for (int i = 0; i < m_pProject->m_ArrayUnitSystem.GetSize(); i++) {
      ShowSystem(i);
      all.push_back(Painted());
    }
    return all;
  }
  // Saves, reopens and compares what every diagram paints.
  void ExpectSameFigures(const std::string& name) {
    const auto before = AllPainted();
    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(name));
    const auto after = AllPainted();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); i++) {
      SCOPED_TRACE("system " + std::to_string(i + 1));
      ASSERT_EQ(after[i].size(), before[i].size());
      std::string changed;
      for (size_t k = 0; k < before[i].size(); k++)
        if (after[i][k] != before[i][k]) changed += "\n  \"" + before[i][k] + "\" -> \"" + after[i][k] + "\"";
      EXPECT_TRUE(changed.empty()) << "figures shown otherwise after reopening:" << changed;
    }
  }
};

// The demo's systems, each calculated, with the capacity and load lines
// shown: their indoor units ask for less than their outdoor units give (the
// outdoor line shows the capacities at the full combination ratio).
TEST_F(ReopenedFigures, DemoSystemsCalculated) {
  OpenDemo(0);
  m_pProject->m_nLabelLoad = 1;
  m_pProject->m_bShowRoomLabel = 1;
  for (int i = 0; i < m_pProject->m_ArrayUnitSystem.GetSize(); i++) {
    ShowSystem(i);
    ASSERT_NO_FATAL_FAILURE(Calculate());
    ASSERT_LT(System()->GetDrawRatio(1), 1.0);
  }
  ExpectSameFigures("figures-demo");
}

// A system a person draws whose five wall units and one AHU ask for more
// than its outdoor unit gives: each unit shows its share of the outdoor
// capacity, the AHU its capacity, the outdoor line the capacities at the
// system's ratio.
TEST_F(ReopenedFigures, DrawnSystemAskingMoreThanItsOutdoorUnitGives) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Over", L"Heat Pump", L"Two pipe system", L"HPX-280"));
  m_pProject->m_nLabelLoad = 1;
  CMP2Map* pLast = DropJointChain(5, L"WAL-56", L"Room");
  ASSERT_NE(pLast, nullptr);
  // An AHU of 5 kW on the last joint's free outlet, its kit's and its own
  // dialog closed with OK.
  ASSERT_TRUE(Choose(pLast->RIGHT_EQUIPMENT, ID_MENU_AHU_BOX));
  ASSERT_EQ(Nodes(EQUIPMENT_AHU).size(), 1u);
  ASSERT_NO_FATAL_FAILURE(ConfirmAhuDialogs(L"5"));
  ASSERT_NO_FATAL_FAILURE(Calculate());
  ASSERT_GE(System()->GetDrawRatio(1), 1.0);
  // The units show their shares, the AHU its capacity, the outdoor unit its line.
  for (CEquipmentMap* pNode : Nodes(EQUIPMENT_IN))
    EXPECT_TRUE(static_cast<CInUnitMap*>(pNode)->GetOutdoorLimits().bCooling);
  const std::vector<std::string> texts = Painted();
  auto shows = [&](const std::string& szPart) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(szPart) != std::string::npos; });
  };
  EXPECT_TRUE(shows("ODU:"));
  EXPECT_TRUE(shows("kW(")) << "the AHU's capacity";
  ExpectSameFigures("figures-drawn");
}

}  // namespace
