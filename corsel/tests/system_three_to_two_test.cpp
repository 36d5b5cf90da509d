// A three-pipe system turned into a two-pipe one over the demo catalogue's
// "_3To2_INDEX": identities, style and the joints that replace the boxes.
#include <functional>
#include <string>

#include "ProductDbHeadless.h"
#include "Project.h"
#include "ProjectSamples.h"

namespace {

// Holds a three-pipe project that NewSystem can rebuild at any point, because a conversion
// rewrites the system in place and leaves nothing to start from again.
class SystemThreeToTwoTest : public HeadlessProductDbTest {
 protected:
  void SetUp() override {
    HeadlessProductDbTest::SetUp();
    NewSystem();
  }
  // A project of one three-pipe system with its outdoor unit.
  void NewSystem() {
    // Destroys the old project before the new one is built; assignment alone would have both alive
    // for a moment.
    m_pProject.reset();
    m_pProject = std::make_unique<CProject>();
    m_pSystem = AddTestSystem(*m_pProject, L"S");
    m_pSystem->SetConnectPipeStyle(1);
    // Series and contents stand both on the system and on its outdoor unit; the conversion has to
    // change them in both places.
    m_pSystem->m_szSeries = L"VRF_3";
    m_pSystem->m_szContents = L"Heat Recovery";
    COutUnit& out = m_pSystem->m_OutUnit;
    out.m_szProductName = L"Heat recovery outdoor unit";
    out.m_szContents = L"Heat Recovery";
    out.m_szModel = L"HRX-280";
    out.m_szSeries = L"VRF_3";
    m_pOdu = new COutUnitMap;
    m_pOdu->SetOutUnit(&out);
    m_pSystem->AddEquipmentMap(m_pOdu);
  }
  void TearDown() override {
    // The project goes first, while the base fixture's set-up still stands.
    m_pProject.reset();
    HeadlessProductDbTest::TearDown();
  }

  // The slot is passed by reference because the new node is placed in that outlet of the holder.
  // The default model has a two-pipe counterpart.
  CInUnitMap* Indoor(CEquipmentMap*& slot, CEquipmentMap* pHolder, const wchar_t* szModel = L"WAL-28",
                     const wchar_t* szProduct = L"Wall mounted unit") {
    auto* pNode = new CInUnitMap;
    pNode->m_pOwnUnit = pNode->m_pUnit = new CUnit;
    pNode->m_pUnit->m_szProductName = szProduct;
    pNode->m_pUnit->m_szContents = L"Heat Recovery";
    pNode->m_pUnit->m_szModel = szModel;
    pNode->m_pUnit->m_szSeries = L"VRF_3";
    return samples::Put(*m_pSystem, slot, pHolder, pNode);
  }

  std::unique_ptr<CProject> m_pProject;
  CUnitSystem* m_pSystem = nullptr;
  COutUnitMap* m_pOdu = nullptr;
};

// The tree below a node as text: joints as (left,right), units by number.
std::string Shape(CEquipmentMap* pNode, const std::vector<CEquipmentMap*>& units) {
  // Ends the walk at an unused outlet, whether null or a nil node.
  if (pNode == nullptr || pNode->getType() == EQUIPMENT_NIL) return "-";
  if (pNode->getType() == EQUIPMENT_MP2) {
    auto* pJoint = static_cast<CMP2Map*>(pNode);
    // Checks the links back to the parent on the way down. The outlets are dereferenced before the
    // test for null above, so a joint must have a node in each.
    EXPECT_EQ(pJoint->LEFT_EQUIPMENT->m_pParent, pJoint);
    EXPECT_EQ(pJoint->RIGHT_EQUIPMENT->m_pParent, pJoint);
    return "(" + Shape(pJoint->LEFT_EQUIPMENT, units) + "," + Shape(pJoint->RIGHT_EQUIPMENT, units) + ")";
  }
  // Numbers start at 1, and null entries in the list match nothing because pNode is not null here.
  for (size_t i = 0; i < units.size(); i++)
    if (units[i] == pNode) return "U" + std::to_string(i + 1);
  // A node that is neither joint nor listed unit, such as a box left in place, shows up as a
  // question mark.
  return "?";
}

// Joining n units takes n - 1 joints: one unit alone moves straight into the box's place, and six
// need five. A unit on the main outlet adds one outer joint and becomes its right branch.
TEST_F(SystemThreeToTwoTest, BoxesOfOneToSixPortsWithAndWithoutTheMainOutlet) {
  struct Case {
    int nPorts;
    bool bMain;
    const char* szShape;
  } cases[] = {
      {1, false, "U1"},
      {2, false, "(U1,U2)"},
      {3, false, "((U1,U2),U3)"},
      {4, false, "((U1,U2),(U3,U4))"},
      {5, false, "((U1,U2),((U3,U4),U5))"},
      {6, false, "((U1,(U3,U4)),(U2,(U5,U6)))"},
      {1, true, "(U1,U7)"},
      {3, true, "(((U1,U2),U3),U7)"},
      {6, true, "(((U1,(U3,U4)),(U2,(U5,U6))),U7)"},
  };
  for (const Case& c : cases) {
    NewSystem();
    // The box hangs in the left outlet of a joint below the outdoor unit.
    CMP2Map* pJoint = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map);
    auto* pBox = samples::Put(*m_pSystem, pJoint->LEFT_EQUIPMENT, pJoint, new CMSMap(1));
    pBox->SetCount(c.nPorts);
    std::vector<CEquipmentMap*> units;
    for (int k = 1; k <= c.nPorts; k++) units.push_back(Indoor(*pBox->GetPortSlot(k), pBox));
    // Pads the list to six entries so that the main outlet's unit is U7 whatever the number of
    // ports.
    for (int k = c.nPorts; k < 6; k++) units.push_back(nullptr);
    if (c.bMain) units.push_back(Indoor(pBox->NEXTEQUIPMENT_MAIN, pBox));
    CEquipmentMap* pRight = Indoor(pJoint->RIGHT_EQUIPMENT, pJoint);

    EXPECT_EQ(m_pSystem->_3PipeTo2Pipe(), 1);
    EXPECT_EQ(m_pSystem->GetMSBoxMapCount(), 0);
    EXPECT_EQ(m_pSystem->GetConnectPipeStyle(), -1);
    // The neighbour in the joint's other outlet must not move when the box is replaced.
    EXPECT_EQ(pJoint->RIGHT_EQUIPMENT, pRight);
    EXPECT_EQ(Shape(pJoint->LEFT_EQUIPMENT, units), c.szShape) << c.nPorts << c.bMain;
    EXPECT_EQ(pJoint->LEFT_EQUIPMENT->m_pParent, pJoint);
    for (int i = 0; i < m_pSystem->GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = m_pSystem->GetEquipmentMap(i);
      // After the boxes are gone the nodes are numbered again by their place in the list.
      EXPECT_EQ(pNode->m_nTemp, i);
      if (i > 0) {
        // Each parent must still be in the list, so no node refers to a removed box. The first
        // node, the outdoor unit, is left out.
        EXPECT_GE(m_pSystem->GetEquipmentMapIndex(pNode->m_pParent), 0) << i;
      }
    }
  }
}

TEST_F(SystemThreeToTwoTest, UnitsTakeTheirTwoPipeIdentities) {
  auto* pBox = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMSMap(1));
  pBox->SetCount(2);
  CInUnitMap* pMapped = Indoor(pBox->NEXTEQUIPMENT1, pBox);
  CInUnitMap* pUnmapped = Indoor(pBox->NEXTEQUIPMENT2, pBox, L"CNS-45", L"Console unit");
  // An indoor unit without a counterpart does not stop the conversion; it keeps its three-pipe
  // identity.
  EXPECT_EQ(m_pSystem->_3PipeTo2Pipe(), 1);
  EXPECT_EQ(m_pSystem->m_OutUnit.m_szModel, CString(L"HPX-280"));
  EXPECT_EQ(m_pSystem->m_OutUnit.m_szContents, CString(L"Heat Pump"));
  EXPECT_EQ(m_pSystem->m_szSeries, CString(L"VRF_2"));
  EXPECT_EQ(m_pSystem->m_szContents, CString(L"Heat Pump"));
  EXPECT_EQ(pMapped->m_pUnit->m_szContents, CString(L"Heat Pump"));
  EXPECT_EQ(pMapped->m_pUnit->m_szSeries, CString(L"VRF_3"));  // the series stays
  EXPECT_EQ(pUnmapped->m_pUnit->m_szContents, CString(L"Heat Recovery"));
  EXPECT_EQ(pUnmapped->m_pUnit->m_szModel, CString(L"CNS-45"));
}

TEST_F(SystemThreeToTwoTest, AnOutdoorModelWithoutCounterpartChangesNothing) {
  m_pSystem->m_OutUnit.m_szModel = L"HRX-999";
  auto* pBox = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMSMap(1));
  pBox->SetCount(1);
  Indoor(pBox->NEXTEQUIPMENT1, pBox);
  // The outdoor unit, by contrast, must have a counterpart: without one the result is 0, and box
  // and pipe style stay as they were.
  EXPECT_EQ(m_pSystem->_3PipeTo2Pipe(), 0);
  auto modals = TakeFailures();
  // ASSERT, because the next line reads the first message.
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_NE(modals[0].find("No find fit model:\n\nHRX-999"), std::string::npos) << modals[0];
  EXPECT_EQ(m_pSystem->GetMSBoxMapCount(), 1);
  EXPECT_EQ(m_pSystem->GetConnectPipeStyle(), 1);
}

}  // namespace
