// The wiring images of the demo project's systems: written at zoom 1 with
// the screen left at its zoom, copied for people to look at, checked before
// the results, and gone with their project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ControlPicListDlg.h"
#include "ControllerFixtures.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricEntity.h"
#include "InUnitMap.h"
#include "Project.h"
#include "UnitSystem.h"
#include "WiringDraw.h"
#include "testsupport/Output.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;

class WiringImagesTest : public ControllerDbTest {
 protected:
  void SetUp() override {
    ControllerDbTest::SetUp();
    m_folder.MakeFolder("pic");
    for (const auto& entry : fs::directory_iterator(fs::current_path() / "pic"))
      if (entry.path().extension() == ".bmp") fs::copy_file(entry.path(), m_folder.Path() / "pic" / entry.path().filename());
    m_pProject = std::make_unique<CProject>();
    const fs::path demo = fs::current_path() / "Projects" / "Demo.vrf";
    ASSERT_EQ(m_pProject->OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())), 1);
    m_pProject->InitSystemName();
    g_pProject = m_pProject.get();
    g_pDrawingDlg = &m_drawing;
    m_editor.SetDiagramEntityContainer(&m_container);
  }
  void TearDown() override {
    m_editor.RemoveAllEntity();
    g_pDrawingDlg = nullptr;
    g_pProject = nullptr;
    m_pProject.reset();
    ControllerDbTest::TearDown();
  }
  CUnitSystem* System(int i) { return m_pProject->m_ArrayUnitSystem[i]; }
  // Shows the system at the zoom, then writes its images.
  void Export(CUnitSystem* pSystem, double dbZoom) {
    m_drawing.m_pUnitSystem = pSystem;
    m_editor.SetZoom(dbZoom);
    m_editor.DrawAllEquipmentMap();
    m_editor.CreateBMP();
  }
  std::string Image(int i, const char* szExtension) {
    return m_folder.Native("result/image/System" + std::to_string(i) + "_Electric" + szExtension);
  }
  void Keep(int i, const std::string& name) {
    for (const char* szExtension : {".emf", ".bmp"})
      fs::copy_file(Image(i, szExtension), testsupport::OutputPath(name + szExtension), fs::copy_options::overwrite_existing);
  }

  std::unique_ptr<CProject> m_pProject;
  CDrawingDlg m_drawing;
  CContainer m_container;
  CElectricDrawEditor m_editor;
};

// Both systems at zoom 2: the images are drawn at zoom 1 (their symbols and
// lines are those of zoom 1) and the screen is left at zoom 2.
TEST_F(WiringImagesTest, EverySystemAtZoomOne) {
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    Export(System(i), 2.0);
    EXPECT_TRUE(fs::exists(Image(i, ".emf")));
    EXPECT_TRUE(fs::exists(Image(i, ".bmp")));
    EXPECT_DOUBLE_EQ(m_editor.GetZoom(), 2.0);
    // The diagram on screen is that of zoom 2 again.
    ASSERT_NE(m_editor.m_pOutEntity, nullptr);
    EXPECT_EQ(m_editor.m_pOutEntity->GetPtRightBottom().x, 2 * m_editor.m_pOutEntity->GetRect().right);
    EXPECT_FALSE(m_editor.m_LineArray.IsEmpty());
    Keep(i, "wiring_demo_System" + std::to_string(i));
  }
  // The first system's units are drawn with their pictures and titles, each
  // picture inside its symbol's column.
  wiring::STrace trace;
  wiring::g_pTrace = &trace;
  m_drawing.m_pUnitSystem = System(0);
  m_editor.SetZoom(1.0);
  m_editor.DrawAllEquipmentMap();
  wiring::g_pTrace = nullptr;
  ASSERT_EQ(m_editor.m_EntityArray.GetSize(), 3);
  for (int i = 0; i < 3; i++) {
    const CRect rect = m_editor.m_EntityArray[i]->GetRect();
    bool bInside = false;
    for (const auto& picture : trace.pictures)
      bInside |= picture.box.left >= rect.left && picture.box.right <= rect.right && picture.box.top >= rect.top &&
                 picture.box.bottom <= rect.bottom;
    EXPECT_TRUE(bInside) << i;
  }
}

// The check before the results names the first system without its image;
// emptying the project deletes the images of the previous one.
TEST_F(WiringImagesTest, CheckBeforeTheResults) {
  CElectricDrawDlg page;
  Export(System(0), 1.0);
  Export(System(1), 1.0);
  EXPECT_EQ(page.JusticeUnitSystemRight(), 1);
  EXPECT_TRUE(TakeFailures().empty());

  fs::remove(Image(1, ".emf"));
  EXPECT_EQ(page.JusticeUnitSystemRight(), 0);
  auto messages = TakeFailures();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("System2"), std::string::npos);

  // Another project opened while the program runs: the images of the first
  // are gone, so its second project's check fails for its first system.
  Export(System(1), 1.0);
  m_editor.RemoveAllEntity();
  m_pProject->DeleteAll();
  EXPECT_FALSE(fs::exists(Image(0, ".emf")));
  EXPECT_FALSE(fs::exists(Image(1, ".bmp")));
  const fs::path demo = fs::current_path() / "Projects" / "Demo.vrf";
  ASSERT_EQ(m_pProject->OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())), 1);
  m_pProject->InitSystemName();
  EXPECT_EQ(page.JusticeUnitSystemRight(), 0);
  messages = TakeFailures();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("System1"), std::string::npos);
}

}  // namespace
