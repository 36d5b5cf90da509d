// Pipe sizes on the way from an indoor unit to the first branch joint, over
// the demo catalogue's pipe-size table.
#include "ProductDbHeadless.h"
#include "ProjectSamples.h"

namespace {

// The diameter sign that starts each pipe size text; comparisons must include it.
const CString kPipeMark(L"\u00D8");

// Builds one chain for each test: outdoor unit, first joint, second joint in its right outlet,
// indoor unit in the left outlet of that one. The nodes are made with new and handed to the
// system; the fixture deletes none of them.
class PipeWalksTest : public HeadlessProductDbTest {
 protected:
  void SetUp() override {
    HeadlessProductDbTest::SetUp();
    m_pProject = std::make_unique<CProject>();
    m_pSystem = AddTestSystem(*m_pProject, L"S");
    m_pSystem->SetConnectPipeStyle(1);  // no sizes skipped
    auto* pOdu = new COutUnitMap;
    m_pSystem->AddEquipmentMap(pOdu);
    m_pFirst = samples::Put(*m_pSystem, pOdu->NEXTEQUIPMENT, pOdu, new CMP2Map);
    m_pJoint = samples::Put(*m_pSystem, m_pFirst->RIGHT_EQUIPMENT, m_pFirst, new CMP2Map);
    m_pUnit = samples::Put(*m_pSystem, m_pJoint->LEFT_EQUIPMENT, m_pJoint, new CInUnitMap);
    Sizes(m_pFirst, L"1/2", L"1/4");
    Sizes(m_pJoint, L"1/2", L"1/4");
    Sizes(m_pUnit, L"3/8", L"1/4");
  }
  // Undoes SetUp in reverse: the project goes while the base fixture's set-up still stands.
  void TearDown() override {
    m_pProject.reset();
    HeadlessProductDbTest::TearDown();
  }
  // Leaves the second gas size, m_szGasPipe1, untouched; tests that need it set it themselves.
  static void Sizes(CEquipmentMap* pNode, const wchar_t* szGas, const wchar_t* szLiquid) {
    pNode->pipe.m_szGasPipe = kPipeMark + szGas;
    pNode->pipe.m_szLiquitPipe = kPipeMark + szLiquid;
  }

  std::unique_ptr<CProject> m_pProject;
  // This and the node pointers below lead into m_pProject and dangle once it is reset.
  CUnitSystem* m_pSystem = nullptr;
  CMP2Map* m_pFirst = nullptr;
  CMP2Map* m_pJoint = nullptr;
  CInUnitMap* m_pUnit = nullptr;
};

TEST_F(PipeWalksTest, ThePathRunsFromTheUnitUpToTheFirstBranch) {
  CArray<CEquipmentMap*, CEquipmentMap*> path;
  m_pSystem->FindAmplifyEquipment(m_pFirst, m_pUnit, path);
  // The unit comes first and the first branch is left out, so the path holds two nodes and not
  // three.
  ASSERT_EQ(path.GetSize(), 2);
  EXPECT_EQ(path[0], m_pUnit);
  EXPECT_EQ(path[1], m_pJoint);
}

TEST_F(PipeWalksTest, AmplifyOnceAlongThePath) {
  m_pJoint->pipe.m_szGasPipe1 = kPipeMark + L"3/8";
  m_pUnit->pipe.m_bCustomPipeDN = 0;
  CArray<CEquipmentMap*, CEquipmentMap*> done;
  // Both rounds share the done list, so the second finds the nodes already handled. The unit's gas
  // pipe goes from 3/8 to 1/2 and stops there; a second step would make it 5/8.
  for (int i = 0; i < 2; i++) m_pSystem->AmplifyPipeDNEquipmentToFirstBranch(m_pUnit, m_pFirst, done);
  EXPECT_EQ(m_pUnit->pipe.m_szGasPipe, kPipeMark + L"1/2");
  EXPECT_EQ(m_pUnit->pipe.m_szLiquitPipe, kPipeMark + L"3/8");
  // An empty second gas size stays empty, while the joint's filled one grows from 3/8 to 1/2.
  EXPECT_TRUE(m_pUnit->pipe.m_szGasPipe1.IsEmpty());
  EXPECT_EQ(m_pJoint->pipe.m_szGasPipe, kPipeMark + L"5/8");
  EXPECT_EQ(m_pJoint->pipe.m_szGasPipe1, kPipeMark + L"1/2");
  EXPECT_EQ(m_pFirst->pipe.m_szGasPipe, kPipeMark + L"1/2");  // the first branch itself stays
  // Hand-sized pipes and a start at the first branch change nothing.
  m_pUnit->pipe.m_bCustomPipeDN = 1;
  // A new list, so that the custom flag alone must keep the unit from growing.
  CArray<CEquipmentMap*, CEquipmentMap*> fresh;
  m_pSystem->AmplifyPipeDNEquipmentToFirstBranch(m_pUnit, m_pFirst, fresh);
  EXPECT_EQ(m_pUnit->pipe.m_szGasPipe, kPipeMark + L"1/2");
  m_pSystem->AmplifyPipeDNEquipmentToFirstBranch(m_pFirst, m_pFirst, fresh);
  EXPECT_EQ(m_pFirst->pipe.m_szGasPipe, kPipeMark + L"1/2");
}

TEST_F(PipeWalksTest, CheckReducesOneSizeWhereLargerThanUpstream) {
  Sizes(m_pJoint, L"3/4", L"1/4");  // two sizes above the first branch's 1/2
  Sizes(m_pUnit, L"3/4", L"3/8");
  CArray<CEquipmentMap*, CEquipmentMap*> path, done;
  m_pSystem->FindAmplifyEquipment(m_pFirst, m_pUnit, path);
  // The path is worked from the joint down to the unit, against its stored order. The joint drops
  // from 3/4 to 5/8, and the unit's 3/4 is then larger than that and drops too. Compared with the
  // joint's old 3/4 it would have stayed.
  m_pSystem->CheckPipeDNEquipmentToFirstBranch(m_pFirst, path, done);
  EXPECT_EQ(m_pJoint->pipe.m_szGasPipe, kPipeMark + L"5/8");   // one step only
  EXPECT_EQ(m_pUnit->pipe.m_szGasPipe, kPipeMark + L"5/8");    // above the joint's new 5/8
  EXPECT_EQ(m_pUnit->pipe.m_szLiquitPipe, kPipeMark + L"1/4");  // above the joint's 1/4
  CArray<CEquipmentMap*, CEquipmentMap*> again;
  m_pUnit->pipe.m_bCustomPipeDN = 1;
  Sizes(m_pUnit, L"7/8", L"3/8");
  // The unit's 7/8 is larger than the joint's pipe, yet the custom flag keeps it.
  m_pSystem->CheckPipeDNEquipmentToFirstBranch(m_pFirst, path, again);
  EXPECT_EQ(m_pUnit->pipe.m_szGasPipe, kPipeMark + L"7/8");
}

}  // namespace
