// The AHU commands as a user gives them: a right click on a symbol of the
// piping editor's window, the command chosen from its menu, the picture
// rebuilt from the tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "AhuWalks.h"
#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "NodeDrawing.h"
#include "PipingSystemBuilder.h"
#include "ProductDbFixture.h"
#include "testsupport/Pictures.h"

namespace {

namespace fs = std::filesystem;

// The editor lives here as a visible child of a real frame window, so a command travels from mouse
// message through popup menu to handler, and the tests then read the result from the equipment
// tree.
class AhuCommandsWindowTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pMain->SetSelectionMark(1);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, L"Piping", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr));
    ASSERT_TRUE(m_editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &m_frame, &m_container));
    m_editor.SetVirtualSize(CSize(15000, 15000));
    m_editor.ShowGrid(FALSE);
    m_editor.SetZoom(1.0);
  }
  void TearDown() override {
    // The editor still holds the system pointer a test gave it, so it lets go before the project
    // is destroyed; the child window then goes before its frame.
    m_editor.SetUnitSystem(nullptr);
    m_pProject.reset();
    m_editor.ClearDiagram();
    m_editor.DestroyWindow();
    m_frame.DestroyWindow();
    ProductDbTest::TearDown();
  }
  // Right-clicks the node's symbol; the script chooses from its menu.
  void RightClick(CEquipmentMap* pNode) {
    // The symbol's centre is used as the mouse point without conversion, which relies on the zoom
    // of 1.0 from SetUp. A responder script must already exist when this is called, since the menu
    // opens during the click.
    CEntity* pSymbol = TranslateDiagramEntity(pNode);
    ASSERT_NE(pSymbol, nullptr);
    const CPoint pt = pSymbol->GetRect().CenterPoint();
    port::user::Mouse(&m_editor, WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(&m_editor, WM_RBUTTONUP, pt);
    port::PumpMessages();
  }
  int Count(CUnitSystem* pSystem, int nType) const {
    int n = 0;
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++)
      if (pSystem->GetEquipmentMap(i)->getType() == nType) n++;
    return n;
  }

  std::unique_ptr<CProject> m_pProject;
  CWnd m_frame;
  CContainer m_container;
  CDrawEquipmentEditor m_editor;
};

TEST_F(AhuCommandsWindowTest, AhuBoxFromTheMenuThenDeleteAhuBranch) {
  PipingSystemBuilder system(*m_pProject, L"HPX-615");
  CMP2Map* pJoint = system.Joint(system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, 10);
  CMP2Map* pInner = system.Joint(pJoint->RIGHT_EQUIPMENT, pJoint, 3);
  system.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
  system.Indoor(pInner->LEFT_EQUIPMENT, pInner, L"CS4-56", 5, 0);
  system.Indoor(pInner->RIGHT_EQUIPMENT, pInner, L"CS4-56", 5, 0);
  m_editor.SetUnitSystem(system.m_pSystem);
  port::PumpMessages();
  {
    // The inner block ends this script before the next one is made, so each right click meets only
    // its own menu choice.
    port::CScriptedResponder script;
    script.OnPopupMenu(ID_MENU_AHU_BOX);
    RightClick(pJoint);
  }
  // Three indoor units hang below pJoint, one on its left and two under pInner. Each outlet
  // becomes a kit, and two branch joints are enough to bring three kits together.
  EXPECT_EQ(Count(system.m_pSystem, EQUIPMENT_IN), 0);
  EXPECT_EQ(Count(system.m_pSystem, EQUIPMENT_AHUBOX), 3);
  EXPECT_EQ(Count(system.m_pSystem, EQUIPMENT_AHUMP2), 2);
  ASSERT_NE(FindLastAhu(pJoint), nullptr);
  EXPECT_EQ(system.m_pSystem->m_bCalculated, 0);
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, "ahu_branch_built.png"));

  port::CScriptedResponder script;
  script.OnPopupMenu(ID_MENU_DELETE_AHU_BRANCH).OnMessageBox(IDYES);
  // The click lands on a single kit, yet all three go, because the command removes the whole AHU
  // branch.
  RightClick(pInner->LEFT_EQUIPMENT);
  EXPECT_EQ(Count(system.m_pSystem, EQUIPMENT_AHUBOX), 0);
  EXPECT_EQ(Count(system.m_pSystem, EQUIPMENT_AHU), 0);
  // An emptied outlet holds a node of type EQUIPMENT_NIL, not a null pointer. It is read again
  // through pInner because the kit that stood there has been replaced.
  EXPECT_EQ(pInner->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_NE(TranslateDiagramEntity(pInner->LEFT_EQUIPMENT), nullptr);  // the empty outlet is drawn
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, "ahu_branch_deleted.png"));
}

}  // namespace
