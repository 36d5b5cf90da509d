// Edits made on a zoomed piping diagram go into what the person clicked: a
// system drawn at 100 %, zoomed out with the page's "-" button (a unit
// dropped there) and in with its "+" button, each pipe's dialog opened by a
// double-click on its label and a length typed; every length lands in the
// pipe clicked, and the project saved and reopened holds them.
#include <map>
#include <string>

#include "InUnitMap.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "PipeEditorRes.h"
#include "RoundTripFixture.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

class ZoomedEdits : public RoundTripTest {
 protected:
  // The page's zoom button (IDC_BUTTON_ZOOM_IN shrinks the picture).
  void PressZoom(int nButton) { port::user::Click(m_pPage->GetDlgItem(nButton)); }
};

TEST_F(ZoomedEdits, PipeLengthsTypedOnAZoomedDiagramGoIntoThePipesClicked) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Zoomed"));
  auto* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
  // Two joints in a row, a unit on each branch and one at the end: pipes
  // side by side and one above the other.
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pOdu->NEXTEQUIPMENT));
  auto* pFirst = dynamic_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pFirst->LEFT_EQUIPMENT, L"WAL-22", L"West", L"R1", 5));
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pFirst->RIGHT_EQUIPMENT));
  auto* pSecond = dynamic_cast<CMP2Map*>(pFirst->RIGHT_EQUIPMENT);
  ASSERT_NE(pSecond, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pSecond->LEFT_EQUIPMENT, L"WAL-28", L"Middle", L"R2", 5));

  const struct {
    int nButton;
    int nPresses;
    double dbZoom;
  } zooms[] = {{IDC_BUTTON_ZOOM_IN, 2, 0.81}, {IDC_BUTTON_ZOOM_OUT, 4, 0.81 * 1.4641}};
  // The length typed into each pipe, by the node it leads to.
  std::map<CEquipmentMap*, double> typed;
  double dbLength = 7.25;
  for (const auto& zoom : zooms) {
    for (int i = 0; i < zoom.nPresses; i++) PressZoom(zoom.nButton);
    ASSERT_NEAR(Editor()->GetZoom(), zoom.dbZoom, 1e-9);
    // The last unit dropped on the zoomed diagram.
    if (UnitNamed(L"East") == nullptr) {
      ASSERT_NO_FATAL_FAILURE(DropUnit(pSecond->RIGHT_EQUIPMENT, L"WAL-36", L"East", L"R3", 5));
    }
    for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{UnitNamed(L"West"), pSecond, UnitNamed(L"Middle"),
                                                                      UnitNamed(L"East")}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom.dbZoom << ", the pipe into node " << pNode->m_nTemp);
      ASSERT_NO_FATAL_FAILURE(EditPipe(pNode, dbLength, 1));
      typed[pNode] = dbLength;
      dbLength += 1.5;
      for (const auto& [pInto, dbTyped] : typed) EXPECT_DOUBLE_EQ(pInto->pipe.m_dbLength, dbTyped);
      EXPECT_DOUBLE_EQ(pFirst->pipe.m_dbLength, 3.0);  // the pipe no one clicked
    }
  }
  std::map<std::string, double> byName;
  for (CEquipmentMap* pNode : Nodes(EQUIPMENT_IN))
    byName[Utf8(static_cast<CInUnitMap*>(pNode)->m_szNo)] = pNode->pipe.m_dbLength;
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("zoomed-edits"));
  for (CEquipmentMap* pNode : Nodes(EQUIPMENT_IN))
    EXPECT_DOUBLE_EQ(pNode->pipe.m_dbLength, byName[Utf8(static_cast<CInUnitMap*>(pNode)->m_szNo)]);
}

}  // namespace
