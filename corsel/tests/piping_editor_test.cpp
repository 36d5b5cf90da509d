// The piping editor in a window over a copy of the demo catalogue: the
// picture rebuilt from the tree, the context menus, the double-click, the
// completeness tests, the calculation's images with print and preview, the
// switches and commands, the mouse, wheel and keys, and pictures of the
// diagram for people to look at.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "AhuWalks.h"
#include "CapacityTableDlg.h"
#include "CatalogueRes.h"
#include "CorselModule.h"
#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentSymbols.h"
#include "FileTools.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NodeDrawing.h"
#include "NILUnitMap.h"
#include "PipeLineEntity.h"
#include "PipingSystemBuilder.h"
#include "PipingWindows.h"
#include "ProductDbFixture.h"
#include "PropertyDialogs.h"
#include "ResultFiles.h"
#include "SymbolDrawing.h"
#include "UnopenedDocuments.h"
#include "port/responder.h"
#include "testsupport/FileFaults.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
#include "testsupport/PictureFiles.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Utf8;

// The windows around the editor, recording what the editor asks of them.
class RecordingWindows : public HPipingWindows {
 public:
  void RefreshButtonStatus() override { calls.push_back("buttons"); }
  bool IsPipingPageVisible() const override { return bPage; }
  bool IsPaletteCarrying() const override { return bCarrying; }
  void HidePictureList() override { calls.push_back("hide pictures"); }
  void ShowUnitSystem() override { calls.push_back("list"); }
  void ShowSystemManager(bool bShow) override { calls.push_back(bShow ? "show manager" : "hide manager"); }
  void ToggleSystemManager() override { calls.push_back("toggle manager"); }
  bool HasResultWindow() const override { return bResult; }
  void ShowResult(const CStringArray& arLines) override {
    calls.push_back("result " + std::to_string(arLines.GetSize()));
  }
  void ToggleResultWindow() override { calls.push_back("toggle result"); }

  std::vector<std::string> calls;
  bool bPage = true;
  bool bCarrying = false;
  bool bResult = false;
};

// The editor with its clipboard open to the tests.
class TestEditor : public CDrawEquipmentEditor {
 public:
  void DrawAllEquipmentMap() override {
    ++m_nRebuilds;
    CDrawEquipmentEditor::DrawAllEquipmentMap();
  }
  int m_nRebuilds = 0;
  void Copy(CInUnitMap* pIn, CMSMap* pMs, CMP2Map* pJoint, CMP4Map* pBox) {
    m_pCopyInUnitMap = pIn;
    m_pCopyMSMap = pMs;
    m_pCopyMP2Map = pJoint;
    m_pCopyMP4Map = pBox;
  }
};

struct Item {
  UINT nID;
  std::string szText;
  bool operator==(const Item&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Item& item) { return os << item.nID << " \"" << item.szText << "\""; }
using Items = std::vector<Item>;

// The picture's file name; a run on a real X display keeps its own pictures.
std::string PictureName(const std::string& szName) {
  const char* szPlatform = std::getenv("QT_QPA_PLATFORM");
  return (szPlatform != nullptr && std::string(szPlatform) == "xcb" ? "xvfb-" : "") + szName;
}

class PipingEditorTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pMain->SetSelectionMark(1);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    m_pBefore = g_pPipingWindows;
    g_pPipingWindows = &m_windows;
    fs::create_directories(m_folder.Path() / ResultPath("image"));
    // The equipment pictures of the program folder.
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, L"Piping", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 800, nullptr, nullptr));
    ASSERT_TRUE(m_editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &m_frame, &m_container));
    m_editor.SetVirtualSize(CSize(15000, 15000));
    m_editor.ShowGrid(FALSE);  // as the piping page shows it
    m_editor.SetZoom(1.0);
  }
  void TearDown() override {
    m_editor.SetUnitSystem(nullptr);  // the pipe lines go with the system shown
    m_pProject.reset();               // its systems take their symbols out of the picture
    m_editor.ClearDiagram();
    m_editor.DestroyWindow();
    m_frame.DestroyWindow();
    g_pPipingWindows = m_pBefore;
    ProductDbTest::TearDown();
  }

  // Shows the system in the editor and lets it paint.
  void Show(CUnitSystem* pSystem) {
    m_editor.SetUnitSystem(pSystem);
    port::PumpMessages();
  }
  // A new empty system of the demo heat-pump series.
  CUnitSystem* EmptySystem(const wchar_t* szModel = L"HPX-615") {
    CUnitSystem* pSystem = AddTestSystem(*m_pProject, L"Empty");
    pSystem->SetConnectPipeStyle(-1);
    COutUnit& out = pSystem->m_OutUnit;
    out.m_szModel = szModel;
    out.m_szProductName = L"Heat pump outdoor unit";
    out.m_szContents = L"Heat Pump";
    out.m_szRefrigerant = L"R410A";
    out.m_szSeries = L"VRF_2";
    out.m_szPrefix = L"HPX";
    return pSystem;
  }
  static CPoint Centre(CEntity* pEntity) { return pEntity->GetRect().CenterPoint(); }
  static CEntity* Symbol(CEquipmentMap* pNode) { return TranslateDiagramEntity(pNode); }

  // The items of the menu that a right click at the window point shows (none
  // when no menu comes), separators left out.
  Items RightClick(CPoint pt, bool bMenu = true) {
    port::CScriptedResponder script;
    if (bMenu) script.OnPopupMenu(0);
    port::user::Mouse(&m_editor, WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(&m_editor, WM_RBUTTONUP, pt);
    Items items;
    if (script.Shown().empty()) return items;
    for (const auto& item : script.Shown().back().menu)
      if (!(item.nFlags & MF_SEPARATOR)) items.push_back({item.nID, Utf8(item.strText)});
    return items;
  }
  void Click(CPoint pt) {
    port::user::Mouse(&m_editor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&m_editor, WM_LBUTTONUP, pt);
  }
  void DoubleClick(CPoint pt) {
    Click(pt);
    port::user::Mouse(&m_editor, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
    port::user::Mouse(&m_editor, WM_LBUTTONUP, pt);
  }
  int Count(int nKind) const {
    int n = 0;
    for (int i = 0; i < m_container.GetSize(); i++)
      if (auto* p = dynamic_cast<CEquipmentEntity*>(m_container.GetAt(i)); p && p->GetKind() == nKind) n++;
    return n;
  }

  std::unique_ptr<CProject> m_pProject;
  RecordingWindows m_windows;
  HPipingWindows* m_pBefore = nullptr;
  CWnd m_frame;
  CContainer m_container;
  TestEditor m_editor;
};

// ---- The picture rebuilt from the tree ----

TEST_F(PipingEditorTest, SystemWithOnlyItsOutdoorUnit) {
  CUnitSystem* pSystem = EmptySystem();
  Show(pSystem);
  ASSERT_EQ(pSystem->GetEquipmentMapCount(), 1);
  auto* pOut = static_cast<COutUnitMap*>(pSystem->GetEquipmentMap(0));
  EXPECT_EQ(pOut->GetOutUnit(), &pSystem->m_OutUnit);
  EXPECT_EQ(pSystem->m_OutUnit.m_szNo, CString(L"ODU1"));
  EXPECT_EQ(pSystem->m_nSystemStyle, 2);  // "VRF"
  EXPECT_EQ(pSystem->m_OutUnit.m_nStyle, 2);
  // The outdoor unit's left centre at (50, 80), its empty outlet drawn.
  EXPECT_EQ(pOut->m_pDrawOutMap->GetRect(), CRect(50, 47, 106, 113));
  EXPECT_TRUE(m_editor.IsHave(pOut->m_pDrawOutMap));
  auto* pEmpty = static_cast<CNILUnitMap*>(pOut->NEXTEQUIPMENT);
  ASSERT_NE(pEmpty->m_pDrawNILUnitMap, nullptr);
  EXPECT_TRUE(m_editor.IsHave(pEmpty->m_pDrawNILUnitMap));
  // The line to the empty outlet, and the empty notice 50 below the lowest
  // edge, as wide as the rightmost edge plus 180.
  EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 1);
  ASSERT_EQ(m_editor.m_TextEntityAr.GetSize(), 1);
  CDrawTextMap* pNotice = m_editor.m_TextEntityAr[0];
  double dbBottom = 0, dbRight = 0;
  for (CEntity* pEntity : {static_cast<CEntity*>(pOut->m_pDrawOutMap), static_cast<CEntity*>(pEmpty->m_pDrawNILUnitMap),
                           static_cast<CEntity*>(m_editor.m_PipeLineEntityAr[0])}) {
    dbBottom = std::max(dbBottom, pEntity->GetBottom());
    dbRight = std::max(dbRight, pEntity->GetRight());
  }
  EXPECT_EQ(pNotice->GetRect(), CRect(20, static_cast<int>(dbBottom) + 50 - 18, 220, static_cast<int>(dbBottom) + 50 + 18));
  EXPECT_EQ(pNotice->m_nTextWidth, static_cast<int>(dbRight) + 180);
  // The hit test holds a point strictly inside a rectangle: a border is outside.
  EXPECT_EQ(m_editor.GetDiagramEntity(CPoint(51, 48)), pOut->m_pDrawOutMap);
  EXPECT_NE(m_editor.GetDiagramEntity(CPoint(50, 80)), pOut->m_pDrawOutMap);
  EXPECT_NE(m_editor.GetDiagramEntity(CPoint(80, 47)), pOut->m_pDrawOutMap);
  EXPECT_EQ(m_editor.GetDiagramEntity(CPoint(1100, 700)), nullptr);
  // A rebuild replaces the notice and keeps the symbols.
  m_editor.DrawAllEquipmentMap();
  EXPECT_EQ(m_editor.m_TextEntityAr.GetSize(), 1);
  EXPECT_EQ(m_container.GetSize(), 4);
}

TEST_F(PipingEditorTest, ModeBoxCountLoweredAndRaised) {
  PipingSystemBuilder system(*m_pProject, L"HPX-615");
  CMSMap* pBox = PutNode(*system.m_pSystem, system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, new CMSMap(1), 10);
  pBox->SetCount(4);
  system.Indoor(pBox->NEXTEQUIPMENT1, pBox, L"CS4-28", 5, 0);
  system.Indoor(pBox->NEXTEQUIPMENT2, pBox, L"CS4-28", 5, 0);
  system.Indoor(pBox->NEXTEQUIPMENT3, pBox, L"CS4-28", 5, 0);
  CMP2Map* pJoint = system.Joint(pBox->NEXTEQUIPMENT4, pBox, 3);
  system.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-28", 5, 0);
  system.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-28", 5, 0);
  Show(system.m_pSystem);
  ASSERT_EQ(system.m_pSystem->GetEquipmentMapCount(), 8);

  pBox->Count = 2;
  m_editor.DrawAllEquipmentMap();
  // Outlets 3 and 4 lost their equipment with everything below it; they hold
  // empty outlets that are not drawn.
  EXPECT_EQ(system.m_pSystem->GetEquipmentMapCount(), 4);
  for (CEquipmentMap* pOutlet : {pBox->NEXTEQUIPMENT3, pBox->NEXTEQUIPMENT4}) {
    ASSERT_EQ(pOutlet->getType(), EQUIPMENT_NIL);
    EXPECT_EQ(pOutlet->m_pParent, pBox);
    EXPECT_EQ(static_cast<CNILUnitMap*>(pOutlet)->m_pDrawNILUnitMap, nullptr);
  }
  EXPECT_EQ(Count(SYMBOL_IN), 2);
  EXPECT_EQ(Count(SYMBOL_MP2), 0);
  EXPECT_EQ(Count(SYMBOL_NIL), 0);  // outlets 5 and 6 were never drawn
  EXPECT_EQ(m_editor.IsCanSelect(), 1);

  pBox->Count = 4;
  m_editor.DrawAllEquipmentMap();
  EXPECT_EQ(Count(SYMBOL_NIL), 2);
  for (CEquipmentMap* pOutlet : {pBox->NEXTEQUIPMENT3, pBox->NEXTEQUIPMENT4})
    EXPECT_TRUE(m_editor.IsHave(static_cast<CNILUnitMap*>(pOutlet)->m_pDrawNILUnitMap));
  EXPECT_EQ(m_editor.IsCanSelect(), 0);
}

TEST_F(PipingEditorTest, DistributorOfOneUnitLosesTheUnitOnOutletThree) {
  PipingSystemBuilder system(*m_pProject, L"HPX-615");
  CMP4Map* pBox = PutNode(*system.m_pSystem, system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, new CMP4Map(), 10);
  system.Indoor(pBox->NEXTEQUIPMENT1, pBox, L"CS4-56", 5, 0);
  CInUnitMap* pThird = system.Indoor(pBox->NEXTEQUIPMENT3, pBox, L"CS4-56", 5, 0);
  Show(system.m_pSystem);
  ASSERT_TRUE(m_editor.IsHave(pThird->m_pDrawInMap));
  pBox->Count = 1;
  m_editor.DrawAllEquipmentMap();
  EXPECT_EQ(system.m_pSystem->GetEquipmentMapCount(), 3);
  EXPECT_EQ(pBox->NEXTEQUIPMENT3->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(Count(SYMBOL_IN), 1);
  EXPECT_EQ(Count(SYMBOL_NIL), 0);
  EXPECT_EQ(Count(SYMBOL_MP4), 1);
  EXPECT_EQ(m_editor.IsFinishDraw(), 1);
}

// An AHU branch joint whose right input ends left of its left input goes 120
// right of the left input's right centre, on the right input's line.
TEST_F(PipingEditorTest, AhuJointStraightened) {
  PipingSystemBuilder system(*m_pProject, L"HPX-615");
  CUnitSystem& s = *system.m_pSystem;
  CMP2Map* pJoint = system.Joint(system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, 10);
  CAHUBoxMap* pRightKit = PutNode(s, pJoint->LEFT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 3);
  CMP2Map* pSecond = system.Joint(pJoint->RIGHT_EQUIPMENT, pJoint, 3);
  system.Indoor(pSecond->LEFT_EQUIPMENT, pSecond, L"CS4-28", 3, 0);
  CAHUBoxMap* pLeftKit = PutNode(s, pSecond->RIGHT_EQUIPMENT, pSecond, new CAHUBoxMap(nullptr), 3);
  Show(&s);
  // The kit behind the second joint ends right of the one on the first joint's branch.
  ASSERT_LT(pRightKit->m_RightPt.x, pLeftKit->m_RightPt.x);
  RemovePipingSymbol(pRightKit->NEXTEQUIPMENT);  // the outlet's symbol goes before the outlet
  auto* pAhuJoint = PutNode(s, pRightKit->NEXTEQUIPMENT, pRightKit, new CAHUMP2Map(), 2);
  // The empty outlet's symbol goes before the outlet does.
  RemovePipingSymbol(pLeftKit->NEXTEQUIPMENT);
  CEquipmentMap::DeleteEmptyOutlet(pLeftKit->NEXTEQUIPMENT);
  pLeftKit->NEXTEQUIPMENT = pAhuJoint;
  pAhuJoint->LAST_LEFT_EQUIPMENT = pLeftKit;
  pAhuJoint->LAST_RIGHT_EQUIPMENT = pRightKit;
  m_editor.DrawAllEquipmentMap();
  const CPoint expected(pLeftKit->m_RightPt.x + 120, pRightKit->m_RightPt.y);
  EXPECT_EQ(pAhuJoint->m_LeftPt, expected);
  ASSERT_NE(pAhuJoint->m_pDrawAHUMP2Map, nullptr);
  EXPECT_EQ(pAhuJoint->m_pDrawAHUMP2Map->m_pt, expected);
  // Its empty outlet follows it.
  auto* pEmpty = static_cast<CNILUnitMap*>(pAhuJoint->NEXTEQUIPMENT);
  ASSERT_NE(pEmpty->m_pDrawNILUnitMap, nullptr);
  EXPECT_EQ(pEmpty->m_pDrawNILUnitMap->m_pt.x, pEmpty->m_LeftPt.x);
  EXPECT_GT(pEmpty->m_LeftPt.x, expected.x);
}

// A node without its record ends the rebuild at that node: no lines, no notice.
TEST_F(PipingEditorTest, IndoorNodeWithoutRecordEndsTheRebuild) {
  ChainSystem chain(*m_pProject);
  Show(chain.m_pSystem);
  ASSERT_GT(m_editor.m_PipeLineEntityAr.GetSize(), 0);
  CUnit* pUnit = chain.U[3]->m_pUnit;
  chain.U[3]->m_pUnit = nullptr;
  m_editor.DrawAllEquipmentMap();
  port::PumpMessages();
  EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 0);
  EXPECT_EQ(m_editor.m_TextEntityAr.GetSize(), 0);
  EXPECT_TRUE(m_editor.IsHave(chain.U[0]->m_pDrawInMap));
  chain.U[3]->m_pUnit = pUnit;
  m_editor.DrawAllEquipmentMap();
  EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 15);  // 7 joints and 8 units, each with its pipe
  EXPECT_EQ(m_editor.m_TextEntityAr.GetSize(), 1);

  // The outdoor unit without its record: nothing is drawn.
  COutUnit* pOut = chain.m_pOdu->GetOutUnit();
  chain.m_pOdu->SetOutUnit(nullptr);
  m_editor.DrawAllEquipmentMap();
  EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 0);
  chain.m_pOdu->SetOutUnit(pOut);
  m_editor.DrawAllEquipmentMap();

  // A system without nodes: nothing happens.
  CUnitSystem* pEmpty = AddTestSystem(*m_pProject, L"None");
  m_editor.m_pUnitSystem = pEmpty;
  m_editor.DrawAllEquipmentMap();
  EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 15);
  // No system: the lines and symbols, which point into the nodes of the
  // system that was shown, go with it, and its nodes hold no symbol that a
  // later emptying of the picture could free; a rebuild does nothing.
  m_editor.m_pUnitSystem = chain.m_pSystem;
  m_editor.DrawAllEquipmentMap();
  CEntity* pSymbol = chain.U[0]->m_pDrawInMap;
  ASSERT_TRUE(m_editor.IsHave(pSymbol));
  m_editor.SetUnitSystem(nullptr);
  EXPECT_EQ(m_editor.m_pUnitSystem, nullptr);
  EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 0);
  EXPECT_EQ(m_editor.m_TextEntityAr.GetSize(), 0);
  EXPECT_EQ(chain.U[0]->m_pDrawInMap, nullptr);
  EXPECT_EQ(chain.m_pOdu->m_pDrawOutMap, nullptr);
  EXPECT_FALSE(m_editor.IsHave(pSymbol));
  m_editor.DrawAllEquipmentMap();
  EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 0);
}

// ---- Context menus ----

// A two-pipe system with a symbol of every kind: the outdoor unit, joints, an
// indoor unit, a distributor box, a mode-selection box, an AHU kit and empty outlets.
struct MixedSystem : PipingSystemBuilder {
  explicit MixedSystem(CProject& project) : PipingSystemBuilder(project, L"HPX-615", L"Mixed") {
    CUnitSystem& s = *m_pSystem;
    J1 = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu, 10);
    U1 = Indoor(J1->LEFT_EQUIPMENT, J1, L"CS4-56", 5, 0);
    J2 = Joint(J1->RIGHT_EQUIPMENT, J1, 3);
    Box = PutNode(s, J2->LEFT_EQUIPMENT, J2, new CMP4Map(), 3);
    Box->Count = 2;
    J3 = Joint(J2->RIGHT_EQUIPMENT, J2, 3);
    Ms = PutNode(s, J3->LEFT_EQUIPMENT, J3, new CMSMap(1), 3);
    Kit = PutNode(s, J3->RIGHT_EQUIPMENT, J3, new CAHUBoxMap(nullptr), 3);
  }
  CMP2Map *J1, *J2, *J3;
  CInUnitMap* U1;
  CMP4Map* Box;
  CMSMap* Ms;
  CAHUBoxMap* Kit;
};

TEST_F(PipingEditorTest, MenusOfEverySymbolKind) {
  MixedSystem mixed(*m_pProject);
  Show(mixed.m_pSystem);
  ASSERT_TRUE(mixed.m_pSystem->m_OutUnit.IsAllowLinkAhu());
  const struct {
    const char* szCase;
    CEquipmentMap* pNode;
    Items items;
  } cases[] = {
      {"outdoor unit",
       mixed.m_pOdu,
       {{32777, "Edit"}, {32831, "Delete"}, {32830, "Capacity Table"}, {32883, "Set the cal method of first branch"}}},
      {"distributor box", mixed.Box, {{32796, "Copy"}, {32777, "Edit"}, {32772, "Delete"}}},
      {"branch joint",
       mixed.J2,
       {{32796, "Copy"}, {32772, "Delete"}, {32777, "Edit"}, {32849, "Insert branch"}, {32865, "AHU Box"}}},
      {"mode-selection box",
       mixed.Ms,
       {{32796, "Copy"}, {32772, "Delete"}, {32777, "Edit"}, {32849, "Insert branch"}}},
      {"indoor unit, nothing copied", mixed.U1, {{32796, "Copy"}, {32772, "Delete"}, {32777, "Edit"}}},
      {"empty outlet, nothing copied", mixed.Box->NEXTEQUIPMENT1, {{32865, "AHU Box"}}},
      {"AHU kit", mixed.Kit, {{32867, "Delete AHU Branch"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    CEntity* pSymbol = Symbol(c.pNode);
    ASSERT_NE(pSymbol, nullptr);
    EXPECT_EQ(RightClick(Centre(pSymbol)), c.items);
    EXPECT_EQ(m_editor.m_pContextEntity, pSymbol);
    EXPECT_TRUE(pSymbol->IsSelected());
  }

  // The empty place keeps the context entity; "3Pipe To 2Pipe" never shows.
  CEntity* pBefore = m_editor.m_pContextEntity;
  const Items background = {{32776, "Calculate"},
                            {32784, "Calculation Result"},
                            {32785, "System manager"},
                            {32837, "Hide Load Label"},
                            {32869, "Manual calculate ahu model"},
                            {32881, "Show Room Label"},
                            {32792, "Print"},
                            {32810, "Preview"}};
  EXPECT_EQ(RightClick(CPoint(1100, 700)), background);
  EXPECT_EQ(m_editor.m_pContextEntity, pBefore);

  // The switches change the texts.
  m_pProject->m_nLabelLoad = 0;
  m_pProject->m_bManualCalAhu = 1;
  m_pProject->m_bShowRoomLabel = 1;
  const Items switched = RightClick(CPoint(1100, 700));
  ASSERT_EQ(switched.size(), background.size());
  EXPECT_EQ(switched[3], (Item{32837, "Show Load Label"}));
  EXPECT_EQ(switched[4], (Item{32869, "Auto calculate ahu model"}));
  EXPECT_EQ(switched[5], (Item{32881, "Hide Room Label"}));

  // A pipe line becomes the context entity without a menu.
  CPipeLineEntity* pLine = m_editor.m_PipeLineEntityAr[0];
  const CPoint ptLine = Centre(pLine);
  ASSERT_EQ(m_editor.GetDiagramEntity(ptLine), pLine);
  EXPECT_TRUE(RightClick(ptLine, false).empty());
  EXPECT_EQ(m_editor.m_pContextEntity, pLine);
}

TEST_F(PipingEditorTest, PasteItemsFollowTheClipboard) {
  MixedSystem mixed(*m_pProject);
  Show(mixed.m_pSystem);
  // J2 holds the unit's neighbour J3 below it: a joint copied above the
  // clicked node is not offered.
  m_editor.Copy(mixed.U1, mixed.Ms, mixed.J2, mixed.Box);
  EXPECT_EQ(RightClick(Centre(Symbol(mixed.U1))),
            (Items{{32796, "Copy"},
                   {32797, "Paste indoor unit"},
                   {32842, "Paste MSBox"},
                   {32848, "Paste branch"},
                   {32851, "Paste MP4"},
                   {32772, "Delete"},
                   {32777, "Edit"}}));
  // The empty outlet of the distributor lies below J2.
  EXPECT_EQ(RightClick(Centre(Symbol(mixed.Box->NEXTEQUIPMENT1))),
            (Items{{32797, "Paste"}, {32842, "Paste MSBox"}, {32851, "Paste MP4"},
                   {32865, "AHU Box"}}));
  m_editor.Copy(nullptr, nullptr, nullptr, nullptr);
}

// "AHU Box" on a branch joint needs rules of AHU type 2; on an empty outlet
// type 1 or 2; the AHU calculation switch either.
TEST_F(PipingEditorTest, AhuItemsFollowTheRuleTable) {
  MixedSystem mixed(*m_pProject);
  Show(mixed.m_pSystem);
  auto has = [](const Items& items, UINT nID) {
    for (const Item& item : items)
      if (item.nID == nID) return true;
    return false;
  };
  const struct {
    const wchar_t* szDelete;
    bool bJoint, bOutlet, bBackground;
  } cases[] = {
      {L"delete from AhuCalRule where AhuType = 2", false, true, true},
      {L"delete from AhuCalRule", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.szDelete));
    Execute(c.szDelete);
    EXPECT_EQ(has(RightClick(Centre(Symbol(mixed.J2))), 32865), c.bJoint);
    const Items outlet = RightClick(Centre(Symbol(mixed.Box->NEXTEQUIPMENT1)), c.bOutlet);
    EXPECT_EQ(has(outlet, 32865), c.bOutlet);
    EXPECT_EQ(has(RightClick(CPoint(1100, 700)), 32869), c.bBackground);
  }
}

TEST_F(PipingEditorTest, InsertBranchAboveAJointOnTheBoxMainOutlet) {
  PipingSystemBuilder system(*m_pProject, L"HPX-615");
  CUnitSystem& s = *system.m_pSystem;
  CMSMap* pBox = PutNode(s, system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, new CMSMap(1), 10);
  pBox->MAIN_MS = 1;
  CMP2Map* pJoint = system.Joint(pBox->NEXTEQUIPMENT_MAIN, pBox, 3);
  Show(&s);
  const int nBefore = s.GetEquipmentMapCount();
  RightClick(Centre(Symbol(pJoint)));
  m_windows.calls.clear();
  m_editor.SendMessage(WM_COMMAND, ID_MENU_INSERT_MP2, 0);
  ASSERT_EQ(s.GetEquipmentMapCount(), nBefore + 1);
  auto* pNew = dynamic_cast<CMP2Map*>(pBox->NEXTEQUIPMENT_MAIN);
  ASSERT_NE(pNew, nullptr);
  ASSERT_NE(pNew, pJoint);
  EXPECT_EQ(pNew->m_pParent, pBox);
  EXPECT_EQ(pNew->RIGHT_EQUIPMENT, pJoint);
  EXPECT_EQ(pJoint->m_pParent, pNew);
  EXPECT_EQ(pNew->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_NE(pNew->m_pDrawMp2Map, nullptr);
  EXPECT_EQ(m_windows.calls, std::vector<std::string>{"buttons"});

  // Without the selection mode nothing is inserted.
  m_pMain->SetSelectionMark(0);
  m_editor.SendMessage(WM_COMMAND, ID_MENU_INSERT_MP2, 0);
  EXPECT_EQ(s.GetEquipmentMapCount(), nBefore + 1);
}

// ---- Double-click, the outdoor unit's dialog, completeness ----

TEST_F(PipingEditorTest, DoubleClickOpensTheDialogAndClearsTheCalculatedFlag) {
  ASSERT_TRUE(CorselStartup());
  MixedSystem mixed(*m_pProject);  // incomplete: empty outlets
  Show(mixed.m_pSystem);
  CUnitSystem* pSystem = mixed.m_pSystem;
  auto* pOutSymbol = static_cast<CDrawOutMap*>(Symbol(mixed.m_pOdu));
  for (bool bSwitch : {true, false}) {
    SCOPED_TRACE(bSwitch);
    g_pJsonConfig->setValue("config", "is_enable_check_before_odu_edit", bSwitch);
    pSystem->m_bCalculated = 1;
    port::CScriptedResponder script;
    if (bSwitch) script.OnMessageBox(IDOK);
    DoubleClick(Centre(pOutSymbol));
    if (bSwitch) {
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].strText,
                CString(L"Design contains empty IDU ports. Please complete IDUs selection before selecting ODU."));
      EXPECT_EQ(pSystem->m_bCalculated, 1);
      EXPECT_EQ(pOutSymbol->m_pDlg->GetSafeHwnd(), nullptr);
    } else {
      EXPECT_TRUE(script.Shown().empty());
      EXPECT_EQ(pSystem->m_bCalculated, 0);
      ASSERT_NE(pOutSymbol->m_pDlg->GetSafeHwnd(), nullptr);
      EXPECT_TRUE(pOutSymbol->m_pDlg->IsWindowVisible());
      EXPECT_TRUE(m_editor.IsEditDlgVisible());
      pOutSymbol->m_pDlg->ShowWindow(SW_HIDE);
    }
  }
  // A complete tree without AHUs: the dialog opens at once.
  ChainSystem chain(*m_pProject);
  Show(chain.m_pSystem);
  g_pJsonConfig->setValue("config", "is_enable_check_before_odu_edit", true);
  {
    port::CScriptedResponder script;
    chain.m_pSystem->m_bCalculated = 1;
    DoubleClick(Centre(Symbol(chain.m_pOdu)));
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(chain.m_pSystem->m_bCalculated, 0);
  }
  // A complete tree whose AHU has no capacity yet: the second message.
  {
    PipingSystemBuilder system(*m_pProject, L"HPX-615", L"With AHU");
    CUnitSystem& s = *system.m_pSystem;
    CMP2Map* pJoint = system.Joint(system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, 10);
    system.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
    CAHUBoxMap* pKit = PutNode(s, pJoint->RIGHT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 3);
    PutNode(s, pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr), 3);
    Show(&s);
    ASSERT_EQ(m_editor.IsCanSelect(), 1);
    s.m_bCalculated = 1;
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    auto* pOut = static_cast<CDrawOutMap*>(Symbol(system.m_pOdu));
    DoubleClick(Centre(pOut));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText, CString(L"Please confirm the capacity of AHU IDUs before selecting ODU."));
    EXPECT_EQ(s.m_bCalculated, 1);
    EXPECT_EQ(pOut->m_pDlg->GetSafeHwnd(), nullptr);
    m_editor.SetUnitSystem(chain.m_pSystem);
    port::PumpMessages();
  }
  // A unit's dialog opens whatever the switch says.
  auto* pInSymbol = static_cast<CDrawInMap*>(Symbol(chain.U[2]));
  DoubleClick(Centre(pInSymbol));
  ASSERT_NE(pInSymbol->m_pDlg->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(pInSymbol->m_pDlg->IsWindowVisible());
  g_pJsonConfig->setValue("config", "is_enable_check_before_odu_edit", false);
  CorselShutdown();
}

TEST_F(PipingEditorTest, OutdoorDialogFromTheMainWindowOnlyWhenComplete) {
  MixedSystem mixed(*m_pProject);
  Show(mixed.m_pSystem);
  auto* pOutSymbol = static_cast<CDrawOutMap*>(Symbol(mixed.m_pOdu));
  m_editor.ShowOutdoorUnitEditDlg();
  EXPECT_EQ(pOutSymbol->m_pDlg->GetSafeHwnd(), nullptr);

  ChainSystem chain(*m_pProject);
  Show(chain.m_pSystem);
  chain.m_pSystem->m_bCalculated = 1;
  m_editor.ShowOutdoorUnitEditDlg();
  auto* pChainOut = static_cast<CDrawOutMap*>(Symbol(chain.m_pOdu));
  ASSERT_NE(pChainOut->m_pDlg->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(pChainOut->m_pDlg->IsWindowVisible());
  EXPECT_EQ(chain.m_pSystem->m_bCalculated, 1);
}

TEST_F(PipingEditorTest, CompletenessOfTheTree) {
  PipingSystemBuilder system(*m_pProject, L"HPX-615");
  CUnitSystem& s = *system.m_pSystem;
  CMP2Map* pJoint = system.Joint(system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, 10);
  CMSMap* pMs = PutNode(s, pJoint->LEFT_EQUIPMENT, pJoint, new CMSMap(1), 3);
  CMP4Map* pBox = PutNode(s, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map(), 3);
  system.Indoor(pMs->NEXTEQUIPMENT1, pMs, L"CS4-28", 3, 0);
  system.Indoor(pMs->NEXTEQUIPMENT2, pMs, L"CS4-28", 3, 0);
  system.Indoor(pBox->NEXTEQUIPMENT1, pBox, L"CS4-28", 3, 0);
  system.Indoor(pBox->NEXTEQUIPMENT2, pBox, L"CS4-28", 3, 0);
  m_editor.m_pUnitSystem = &s;
  const struct {
    const char* szCase;
    int nMsCount, nBoxCount;
    int nCanSelect, nFinished;
  } cases[] = {
      // Outlets 3 to 6 of the box and 3, 4 of the distributor are empty.
      {"counts 2 and 2", 2, 2, 1, 1},
      {"box count 3", 3, 2, 0, 0},
      {"distributor count 3", 2, 3, 0, 0},
      {"box count 6: outlet 6 empty", 6, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    pMs->Count = c.nMsCount;
    pBox->Count = c.nBoxCount;
    s.m_bCalculated = 1;
    m_windows.calls.clear();
    EXPECT_EQ(m_editor.IsCanSelect(), c.nCanSelect);
    EXPECT_EQ(m_editor.IsFinishDraw(), c.nFinished);
    EXPECT_EQ(s.m_bCalculated, c.nFinished);
    EXPECT_EQ(m_windows.calls.size(), c.nFinished ? 0u : 1u);
  }
  // Group outlet 6 empty with count 5: complete for the completion test; the
  // main outlet and the outdoor unit's own outlet are never examined by it.
  for (int k = 3; k <= 5; k++)
    system.Indoor(*pMs->GetPortSlot(k), pMs, L"CS4-28", 3, 0);
  pMs->Count = 5;
  pMs->MAIN_MS = 1;
  EXPECT_EQ(m_editor.IsFinishDraw(), 1);
  EXPECT_EQ(m_editor.IsCanSelect(), 1);
  // Without an outdoor model the drawing is unfinished.
  s.m_OutUnit.m_szModel.Empty();
  EXPECT_EQ(m_editor.IsFinishDraw(), 0);
  EXPECT_EQ(m_editor.IsCanSelect(), 1);
  // No system: neither.
  m_editor.m_pUnitSystem = nullptr;
  EXPECT_EQ(m_editor.IsFinishDraw(), 0);
  EXPECT_EQ(m_editor.IsCanSelect(), 0);
}

TEST_F(PipingEditorTest, ModeBoxBelowANode) {
  MixedSystem mixed(*m_pProject);
  EXPECT_EQ(m_editor.IsHaveMSOfChildEquipment(mixed.m_pOdu), 1);
  EXPECT_EQ(m_editor.IsHaveMSOfChildEquipment(mixed.J1), 1);
  EXPECT_EQ(m_editor.IsHaveMSOfChildEquipment(mixed.Ms), 1);
  EXPECT_EQ(m_editor.IsHaveMSOfChildEquipment(mixed.U1), 0);
  EXPECT_EQ(m_editor.IsHaveMSOfChildEquipment(nullptr), 0);
  // Units, a distributor and empty outlets only.
  ChainSystem chain(*m_pProject);
  EXPECT_EQ(m_editor.IsHaveMSOfChildEquipment(chain.m_pOdu), 0);
  EXPECT_EQ(m_editor.IsHaveMSOfChildEquipment(chain.J[2]), 0);
  EXPECT_EQ(m_editor.CheckMSCapacity(chain.U[1], 2.8), 1);
}

// ---- The calculation's images, print and preview ----

class PipingImagesTest : public PipingEditorTest {
 protected:
  void SetUp() override {
    PipingEditorTest::SetUp();
    // A folder of this test's own: the tests of this fixture run side by side
    // and count the pages in it.
    m_printed = testsupport::FreshOutputFolder(std::string("piping-print-") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    port::SetPrintToFileOnly(true);
    port::SetPrintToFileFolder(testsupport::WinPath(m_printed));
  }
  void TearDown() override {
    port::SetPrintToFileOnly(false);
    PipingEditorTest::TearDown();
  }
  size_t PrintedPages() const {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(m_printed))
      if (e.path().extension() == ".pdf") n++;
    return n;
  }
  fs::path m_printed;
  testsupport::RecordingOpener m_opener{m_folder.Path()};
};

TEST_F(PipingImagesTest, CalculationWritesTheImagesAndGivesTheResultLines) {
  ChainSystem chain(*m_pProject);
  m_pProject->InitSystemName();
  Show(chain.m_pSystem);
  m_windows.bResult = true;
  m_editor.SetZoom(0.6);
  m_editor.ReDraw(1);
  m_windows.calls.clear();
  m_editor.SendMessage(WM_COMMAND, ID_MENU_CAL, 0);
  const fs::path image = m_folder.Path() / ResultPath("image");
  ASSERT_TRUE(fs::exists(image / "System0.emf"));
  ASSERT_TRUE(fs::exists(image / "System0.bmp"));
  EXPECT_EQ(chain.m_pSystem->m_bCalculated, 1);
  EXPECT_EQ(m_windows.calls,
            (std::vector<std::string>{"hide manager", "result 15", "show manager", "list", "buttons"}));
  // The zoom and the label mode are back; the pipes carry their sizes.
  EXPECT_DOUBLE_EQ(m_editor.GetZoom(), 0.6);
  EXPECT_EQ(m_editor.m_nLabelMode, 1);
  CString szLength, szDiameter, szNote;
  static_cast<CPipeLineEntity*>(m_editor.m_PipeLineEntityAr[0])->GetLabelTexts(szLength, szDiameter, szNote);
  EXPECT_FALSE(szDiameter.IsEmpty());
  fs::copy_file(image / "System0.bmp", testsupport::OutputPath("piping-System0.bmp"),
                fs::copy_options::overwrite_existing);
}

TEST_F(PipingImagesTest, PrintAndPreviewAfterTheCalculation) {
  AddTestSystem(*m_pProject, L"First");
  ChainSystem chain(*m_pProject);  // the second system: "System1"
  chain.m_pSystem->SetSystemName(L"Hall a/b");
  Show(chain.m_pSystem);
  {
    port::CScriptedResponder script;
    script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
    m_editor.SendMessage(WM_COMMAND, ID_MENU_PRINT, 0);
    EXPECT_EQ(script.Shown().size(), 1u);
  }
  EXPECT_EQ(PrintedPages(), 1u);
  EXPECT_TRUE(fs::exists(m_folder.Path() / ResultPath("image") / "System1.bmp"));
  m_editor.SendMessage(WM_COMMAND, ID_MENU_PREVIEW, 0);
  const std::vector<std::string> opened = m_opener.Opened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]).filename(), "System1.bmp");
}

// Preview hands the picture to the desktop's opener and returns at once,
// the opener still running. No program that shows pictures (the opener says
// so at once or after the window answered meanwhile, or there is none)
// brings one box that names the picture's full path; an opener that runs on
// or takes the picture later brings none.
TEST_F(PipingImagesTest, PreviewWithoutAProgramThatShowsPicturesSaysWhereThePictureIs) {
  ChainSystem chain(*m_pProject);
  m_pProject->InitSystemName();
  Show(chain.m_pSystem);
  ExpectWhereFileIs(m_folder, kEveryOpener, [&] {
    m_editor.SendMessage(WM_COMMAND, ID_MENU_PREVIEW, 0);
    return (m_folder.Path() / ResultPath("image") / "System0.bmp").string();
  });
}

// A failed calculation has shown its message: nothing is printed or opened,
// and the previous image is not shown in its place.
TEST_F(PipingImagesTest, FailedCalculationPrintsAndOpensNothing) {
  ChainSystem chain(*m_pProject);
  m_pProject->InitSystemName();
  Show(chain.m_pSystem);
  // An image of an earlier run lies there.
  ASSERT_EQ(m_editor.Calculate(1), 1);
  chain.m_pSystem->m_OutUnit.m_szModel.Empty();
  for (UINT nCommand : {ID_MENU_PRINT, ID_MENU_PREVIEW}) {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    m_editor.SendMessage(WM_COMMAND, nCommand, 0);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].kind, port::ModalKind::MessageBox);
  }
  EXPECT_EQ(PrintedPages(), 0u);
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
}

// A picture that cannot be written fails the run that writes it: one box
// names the system, the file and why (a folder in whose place a file lies, a
// full disk), the system is not calculated, and no viewer opens an image of
// an earlier run. The folders the pictures go to are made when missing.
TEST_F(PipingImagesTest, APictureThatCannotBeWrittenSaysWhyAndForWhichSystem) {
  ChainSystem chain(*m_pProject);
  m_pProject->InitSystemName();
  Show(chain.m_pSystem);
  const fs::path result = m_folder.Path() / "result";
  const fs::path image = m_folder.Path() / ResultPath("image");
  const std::string szEmf = Utf8(port::DisplayPath(ResultFolder() + L"\\image\\System0.emf").c_str());
  const std::string szSystem = Utf8(chain.m_pSystem->GetSystemName());
  const struct {
    const char* szName;
    // Sets the fault up; what it returns lives while the run writes.
    std::function<std::unique_ptr<testsupport::FileSizeLimit>()> fault;
    const char* szReason;
  } cases[] = {
      {"a file where the folder would be",
       [&] {
         fs::remove_all(result);
         std::ofstream(result) << "not a folder";
         return std::unique_ptr<testsupport::FileSizeLimit>();
       },
       "The folder is missing and could not be made."},
      {"a full disk",
       [&] {
         fs::remove_all(result);
         fs::create_directories(image);
         return std::make_unique<testsupport::FileSizeLimit>(16);
       },
       "The disk is full."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    chain.m_pSystem->m_bCalculated = 1;
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    {
      const auto fault = c.fault();
      m_editor.SendMessage(WM_COMMAND, ID_MENU_PREVIEW, 0);
    }
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(Utf8(script.Shown()[0].strText),
              szSystem + ": The picture of the piping diagram could not be written to " + szEmf + ". " + c.szReason);
    EXPECT_EQ(script.Shown()[0].nIcon, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(chain.m_pSystem->m_bCalculated, 0);
    EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
  }
  // No result folder at all: it is made, and the pictures written.
  fs::remove_all(result);
  port::CScriptedResponder script;
  m_editor.SendMessage(WM_COMMAND, ID_MENU_CAL, 0);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_TRUE(fs::exists(image / "System0.emf"));
  EXPECT_TRUE(fs::exists(image / "System0.bmp"));
  EXPECT_EQ(chain.m_pSystem->m_bCalculated, 1);
}

// ---- Switches and commands ----

TEST_F(PipingEditorTest, SwitchesToggleAndRebuild) {
  ChainSystem chain(*m_pProject);
  Show(chain.m_pSystem);
  const struct {
    UINT nCommand;
    int CProject::*pFlag;
  } switches[] = {{ID_MENU_SHOW_LOAD, &CProject::m_nLabelLoad},
                  {ID_MENU_SHOW_ROOM, &CProject::m_bShowRoomLabel},
                  {ID_MENU_AUTO_CAL_AHU, &CProject::m_bManualCalAhu}};
  for (const auto& sw : switches) {
    const int nFirst = m_pProject.get()->*sw.pFlag;
    const int nRebuilds = m_editor.m_nRebuilds;
    m_editor.SendMessage(WM_COMMAND, sw.nCommand, 0);
    EXPECT_EQ(m_pProject.get()->*sw.pFlag, nFirst ? 0 : 1);
    EXPECT_EQ(m_editor.m_nRebuilds, nRebuilds + 1);
    m_editor.SendMessage(WM_COMMAND, sw.nCommand, 0);
    EXPECT_EQ(m_pProject.get()->*sw.pFlag, nFirst);
  }
  // The result window and the system manager.
  m_windows.calls.clear();
  m_editor.SendMessage(WM_COMMAND, ID_MENU_SHOW_RESULT, 0);
  m_windows.bResult = true;
  m_editor.SendMessage(WM_COMMAND, ID_MENU_SHOW_RESULT, 0);
  m_editor.SendMessage(WM_COMMAND, ID_MENU_SYSTEM_MANAGER, 0);
  EXPECT_EQ(m_windows.calls, (std::vector<std::string>{"toggle result", "toggle manager"}));
  // Three to two: no question for a two-pipe system; a three-pipe one is
  // asked, and No leaves it as it was.
  m_editor.SendMessage(WM_COMMAND, ID_MENU_3TO2, 0);
  chain.m_pSystem->SetConnectPipeStyle(1);
  port::CScriptedResponder script;
  script.OnMessageBox(IDNO);
  const int nRebuilds = m_editor.m_nRebuilds;
  m_editor.SendMessage(WM_COMMAND, ID_MENU_3TO2, 0);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"Do you want to 3 to 2?"));
  EXPECT_EQ(script.Shown()[0].strCaption, CString(L"Warning"));
  EXPECT_EQ(script.Shown()[0].nType & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(chain.m_pSystem->GetConnectPipeStyle(), 1);
  EXPECT_EQ(m_editor.m_nRebuilds, nRebuilds);
  chain.m_pSystem->SetConnectPipeStyle(-1);
}

// The capacity table opens with the combination's modules and the series'
// water flag: a two-module heat-pump combination and a water-source unit.
TEST_F(PipingEditorTest, CapacityTableOfTheModules) {
  ChainSystem chain(*m_pProject);
  Show(chain.m_pSystem);
  COutUnit& out = chain.m_pSystem->m_OutUnit;
  const CString szModules = out.GetCombinationModules();
  const int nPlus = szModules.Find(L'+');
  ASSERT_GT(nPlus, 0) << Utf8(szModules);
  struct Case {
    const char* szCase;
    std::vector<CString> modules;
    int bWater;
  };
  std::vector<Case> cases = {{"heat pump", {szModules.Left(nPlus), szModules.Mid(nPlus + 1)}, 0},
                             {"water source", {L"WSX-224"}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    if (c.bWater) {
      out.m_szModel = L"WSX-224";
      out.m_szProductName = L"Water source outdoor unit";
      out.m_szContents = L"Water Source";
      out.m_szPrefix = L"WSX";
    }
    port::CScriptedResponder script;
    std::vector<CString> seen;
    int bWater = -1;
    script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
      auto* pDlg = static_cast<CCapaticyTableDlg*>(r.pWnd);
      for (INT_PTR i = 0; i < pDlg->m_arNames.GetSize(); i++) seen.push_back(pDlg->m_arNames[i]);
      bWater = pDlg->m_bWater;
      return port::CModalReply(IDCANCEL);
    });
    m_editor.SendMessage(WM_COMMAND, ID_OUT_CAPACITYTABLE, 0);
    EXPECT_EQ(seen, c.modules);
    EXPECT_EQ(bWater, c.bWater);
  }
}

// ---- Mouse, wheel and keys ----

TEST_F(PipingEditorTest, WheelZoomsAndRebuildsKeysAndDragsChangeNothing) {
  ChainSystem chain(*m_pProject);
  Show(chain.m_pSystem);
  CEntity* pSymbol = Symbol(chain.U[1]);
  const CRect before = pSymbol->GetRect();
  const int nRebuilds = m_editor.m_nRebuilds;
  // Turning away zooms in and rebuilds.
  port::user::Wheel(&m_editor, CPoint(300, 300), 120);
  EXPECT_GT(m_editor.GetZoom(), 1.0);
  EXPECT_EQ(m_editor.m_nRebuilds, nRebuilds + 1);
  port::user::Wheel(&m_editor, CPoint(300, 300), -120);
  EXPECT_DOUBLE_EQ(m_editor.GetZoom(), 1.0);
  m_editor.DrawAllEquipmentMap();
  port::PumpMessages();
  ASSERT_EQ(pSymbol->GetRect(), before);

  // Arrows and Ctrl+Z with a symbol selected change nothing (the Delete key
  // deletes: the tree-editing tests).
  Click(Centre(pSymbol));
  ASSERT_TRUE(pSymbol->IsSelected());
  const int nObjects = m_container.GetSize();
  for (UINT nKey : {VK_LEFT, VK_DOWN}) port::user::Key(&m_editor, nKey);
  port::user::Key(&m_editor, 'Z', MK_CONTROL);
  EXPECT_EQ(pSymbol->GetRect(), before);
  EXPECT_EQ(m_container.GetSize(), nObjects);

  // Pressing and dragging a symbol leaves it where the tree puts it.
  const CPoint from = Centre(pSymbol);
  port::user::Mouse(&m_editor, WM_LBUTTONDOWN, from, MK_LBUTTON);
  port::user::Mouse(&m_editor, WM_MOUSEMOVE, from + CSize(60, 40), MK_LBUTTON);
  port::user::Mouse(&m_editor, WM_MOUSEMOVE, from + CSize(120, 80), MK_LBUTTON);
  port::user::Mouse(&m_editor, WM_LBUTTONUP, from + CSize(120, 80));
  EXPECT_EQ(pSymbol->GetRect(), before);
  EXPECT_EQ(m_windows.calls.back(), "hide pictures");

  // The drag cursor while the palette carries an item.
  m_windows.bCarrying = true;
  port::user::Mouse(&m_editor, WM_MOUSEMOVE, CPoint(700, 600));
  HICON hPicture = nullptr;
  POINT ptHot{};
  EXPECT_EQ(port::ShownCursor(&m_editor, &hPicture, &ptHot), nullptr);
  ASSERT_NE(hPicture, nullptr);  // the library's own drag cursor
  EXPECT_EQ(ptHot.x, 1);
  DestroyIcon(hPicture);
  m_windows.bCarrying = false;
  port::user::Mouse(&m_editor, WM_MOUSEMOVE, CPoint(700, 600));
  EXPECT_EQ(port::ShownCursor(&m_editor), LoadCursorW(nullptr, IDC_ARROW));
}

// ---- Picks at every zoom and scroll position ----

// The rectangle a diagram rectangle is drawn in at the zoom.
CRect Drawn(const CRect& rc, double dbZoom) {
  return CRect(static_cast<int>(dbZoom * rc.left + 0.5), static_cast<int>(dbZoom * rc.top + 0.5),
               static_cast<int>(dbZoom * rc.right + 0.5), static_cast<int>(dbZoom * rc.bottom + 0.5));
}

// A node as a person names it: its kind and its number.
std::string KindText(const CEquipmentMap* pNode) {
  static const char* const kKinds[] = {"empty outlet", "outdoor unit",   "indoor unit", "branch joint",
                                       "distributor box", "mode-selection box", "AHU kit", "AHU", "AHU branch joint"};
  if (pNode == nullptr) return "nothing";
  const int nType = const_cast<CEquipmentMap*>(pNode)->getType();
  const std::string szKind = nType >= -1 && nType <= 7 ? kKinds[nType + 1] : "node";
  return szKind + " (" + std::to_string(pNode->m_nNo) + ")";
}

// The zooms the piping page offers: its slider's ends, two presses of each
// zoom button from 100 %, and 100 %.
const double kPageZooms[] = {0.3, 0.9 * 0.9, 1.0, 1.1 * 1.1, 1.7};

// What a click, a right click and a double-click find at a point of a symbol
// or a pipe, in a window smaller than the drawing, scrolled by its bars to
// the point: every symbol kind inside its corners and at its middle, and not
// just beyond its corners; every pipe on its line and on its length label,
// whose double-click opens that pipe's dialog and no other.
TEST_F(PipingEditorTest, PicksFindWhatIsUnderThePointAtEveryZoomAndScroll) {
  MixedSystem mixed(*m_pProject);
  CAHUMap* pAhu = PutNode(*mixed.m_pSystem, mixed.Kit->NEXTEQUIPMENT, mixed.Kit, new CAHUMap(nullptr), 3);
  Show(mixed.m_pSystem);
  m_editor.MoveWindow(0, 0, 420, 260);
  // Moves the scroll bars so that the point of the drawn picture lies in the
  // middle of the window where they can; the window point it shows at.
  auto scrolledTo = [&](CPoint ptDrawn) {
    CRect rc;
    m_editor.GetClientRect(&rc);
    m_editor.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, std::max(0, ptDrawn.x - rc.Width() / 2)), 0);
    m_editor.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, std::max(0, ptDrawn.y - rc.Height() / 2)), 0);
    return CSize(-m_editor.GetScrollPos(SB_HORZ), -m_editor.GetScrollPos(SB_VERT));
  };
  const struct {
    const char* szKind;
    CEquipmentMap* pNode;
  } symbols[] = {
      {"outdoor unit", mixed.m_pOdu}, {"branch joint", mixed.J2}, {"indoor unit", mixed.U1},
      {"distributor box", mixed.Box}, {"mode-selection box", mixed.Ms}, {"AHU kit", mixed.Kit},
      {"AHU", pAhu},                  {"empty outlet", mixed.Box->NEXTEQUIPMENT2},
  };
  // The pipes into these nodes: side by side, one above the other, and a
  // short one between two joints.
  CEquipmentMap* const pipesInto[] = {mixed.U1, mixed.J2, mixed.Box, mixed.J3, mixed.Ms};
  bool bScrolled = false;
  for (double dbZoom : kPageZooms) {
    m_editor.SetZoom(dbZoom);
    m_editor.DrawAllEquipmentMap();
    port::PumpMessages();
    for (const auto& symbol : symbols) {
      CEntity* pSymbol = Symbol(symbol.pNode);
      ASSERT_NE(pSymbol, nullptr) << symbol.szKind;
      const CRect drawn = Drawn(pSymbol->GetRect(), dbZoom);
      const CSize shift = scrolledTo(drawn.CenterPoint());
      bScrolled = bScrolled || shift != CSize(0, 0);
      const struct {
        const char* szWhere;
        CPoint pt;
        bool bOn;
      } points[] = {
          {"middle", drawn.CenterPoint(), true},
          {"inside the top left corner", drawn.TopLeft() + CSize(2, 2), true},
          {"inside the bottom right corner", drawn.BottomRight() - CSize(2, 2), true},
          {"beyond the top left corner", drawn.TopLeft() - CSize(3, 3), false},
          {"beyond the bottom right corner", drawn.BottomRight() + CSize(3, 3), false},
      };
      for (const auto& point : points) {
        SCOPED_TRACE(testing::Message() << symbol.szKind << ", " << point.szWhere << ", zoom " << dbZoom);
        const CPoint pt = point.pt + shift;
        EXPECT_EQ(m_editor.GetDiagramEntity(pt) == pSymbol, point.bOn);
        Click(pt);
        EXPECT_EQ(pSymbol->IsSelected() != FALSE, point.bOn);
        if (!point.bOn) continue;
        EXPECT_EQ(m_editor.GetSelectCount(), 1);
        EXPECT_EQ(m_editor.m_pContextEntity, pSymbol);
        m_editor.m_pContextEntity = nullptr;
        EXPECT_FALSE(RightClick(pt).empty());
        EXPECT_EQ(m_editor.m_pContextEntity, pSymbol);
        EXPECT_EQ(m_editor.GetSelectCount(), 1);
      }
    }
    for (CEquipmentMap* pInto : pipesInto) {
      CPipeLineEntity* pLine = nullptr;
      for (CPipeLineEntity* p : m_editor.m_PipeLineEntityAr)
        if (p->m_pMap == pInto && p->m_nPipeKind == 0) pLine = p;
      ASSERT_NE(pLine, nullptr);
      const CPipeLineEntity::LabelLayout layout = pLine->GetLabelLayout(dbZoom);
      const struct {
        const char* szWhere;
        CPoint pt;
      } points[] = {{"on its line", layout.ptLabel}, {"on its length label", layout.rcLength.CenterPoint()}};
      for (const auto& point : points) {
        SCOPED_TRACE(testing::Message() << "the pipe into the " << KindText(pInto) << ", " << point.szWhere
                                        << ", zoom " << dbZoom);
        const CPoint pt = point.pt + scrolledTo(point.pt);
        EXPECT_EQ(m_editor.GetDiagramEntity(pt), pLine);
        DoubleClick(pt);
        EXPECT_EQ(m_editor.GetSelectCount(), 1);
        EXPECT_TRUE(pLine->IsSelected());
        for (CPipeLineEntity* p : m_editor.m_PipeLineEntityAr) {
          const bool bShown = p->m_pDlg->GetSafeHwnd() != nullptr && p->m_pDlg->IsWindowVisible();
          EXPECT_EQ(bShown, p == pLine) << "the dialog of the pipe into the " << KindText(p->m_pMap);
          if (bShown) p->m_pDlg->ShowWindow(SW_HIDE);
        }
      }
    }
  }
  EXPECT_TRUE(bScrolled);
}

// A click beside a pipe, off its line but within the editor's pick distance
// (in window pixels, whatever the zoom), finds and selects the pipe; one just
// beyond it, where no label of the pipe stands, does not. A click on a pipe's
// size label or its note finds the pipe as its line does; a note stands only
// on the pipe into the first kit of an AHU branch, here the kit on a joint
// beside an indoor unit.
TEST_F(PipingEditorTest, PicksBesideAPipeAndOnItsSizeLabelAndNote) {
  MixedSystem mixed(*m_pProject);
  PipingSystemBuilder ahu(*m_pProject, L"HPX-615", L"AHU");
  CMP2Map* pJoint = ahu.Joint(ahu.m_pOdu->NEXTEQUIPMENT, ahu.m_pOdu, 10);
  ahu.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
  CAHUBoxMap* pKit = PutNode(*ahu.m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 4);
  PutNode(*ahu.m_pSystem, pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr), 3)->AhuName = L"AHU-1";
  ASSERT_EQ(IsAhuSystemMp2(pKit), 1);
  const double kReach = CDrawEquipmentEditor::kPipeReach;
  for (auto [pSystem, bNotes] : {std::pair{mixed.m_pSystem, false}, std::pair{ahu.m_pSystem, true}}) {
    SCOPED_TRACE(bNotes ? "the system with an AHU branch" : "the mixed system");
    Show(pSystem);
    for (CPipeLineEntity* pLine : m_editor.m_PipeLineEntityAr) {  // sizes, as a calculation leaves them
      ASSERT_NE(pLine->m_pPipe, nullptr);
      pLine->m_pPipe->m_szGasPipe = L"15.88";
      pLine->m_pPipe->m_szLiquitPipe = L"9.52";
    }
    for (double dbZoom : {0.5, 2.0}) {
      m_editor.SetZoom(dbZoom);
      m_editor.ReDraw(1);  // the sizes on the labels
      port::PumpMessages();
      const CSize shift(-m_editor.GetScrollPos(SB_HORZ), -m_editor.GetScrollPos(SB_VERT));
      int nWithin = 0, nBeyond = 0, nSizes = 0, nNotes = 0;
      for (CPipeLineEntity* pLine : m_editor.m_PipeLineEntityAr) {
        SCOPED_TRACE(testing::Message() << "the pipe into the " << KindText(pLine->m_pMap) << ", zoom " << dbZoom);
        CArray<CPoint, CPoint> points;
        pLine->GetDrawnPoints(dbZoom, points);
        ASSERT_GE(points.GetSize(), 2);
        INT_PTR nLongest = 0;
        const auto length = [&](INT_PTR i) { return std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y); };
        for (INT_PTR i = 1; i + 1 < points.GetSize(); i++)
          if (length(i) > length(nLongest)) nLongest = i;
        const CPoint a = points[nLongest], b = points[nLongest + 1];
        const double dbLength = length(nLongest);
        ASSERT_GT(dbLength, 4 * kReach);
        const double nx = -(b.y - a.y) / dbLength, ny = (b.x - a.x) / dbLength;  // across the segment
        const CPoint middle((a.x + b.x) / 2, (a.y + b.y) / 2);
        const auto beside = [&](int nSide, double dbPixels) {
          return CPoint(static_cast<int>(std::lround(middle.x + nSide * nx * dbPixels)),
                        static_cast<int>(std::lround(middle.y + nSide * ny * dbPixels)));
        };
        const CPipeLineEntity::LabelLayout layout = pLine->GetLabelLayout(dbZoom);
        CRect drawnRect = Drawn(pLine->GetRect(), dbZoom);
        for (int nSide : {1, -1}) {
          const CPoint ptWithin = beside(nSide, kReach - 1) + shift;
          auto* pFound = dynamic_cast<CPipeLineEntity*>(m_editor.GetDiagramEntity(ptWithin));
          EXPECT_TRUE(pFound != nullptr || m_editor.GetDiagramEntity(ptWithin) != nullptr) << "side " << nSide;
          if (pFound == nullptr) continue;  // a symbol there, which wins
          const CPoint ptDiagram = m_editor.DiagramPoint(ptWithin);
          if (pFound != pLine) {
            // A pipe drawn beside it is nearer there.
            EXPECT_LE(pFound->DistanceTo(ptDiagram), pLine->DistanceTo(ptDiagram)) << "side " << nSide;
            continue;
          }
          Click(ptWithin);
          EXPECT_TRUE(pLine->IsSelected()) << "side " << nSide;
          nWithin++;
          // Beyond the reach, where neither the pipe's box nor a label of it is near.
          const CPoint ptBeyond = beside(nSide, kReach + 3);
          bool bLabelNear = false;
          for (CRect rc : {drawnRect, layout.rcDiameter, layout.rcNote, layout.rcLength}) {
            rc.InflateRect(static_cast<int>(kReach) + 2, static_cast<int>(kReach) + 2);
            bLabelNear = bLabelNear || rc.PtInRect(ptBeyond);
          }
          if (bLabelNear) continue;
          EXPECT_NE(m_editor.GetDiagramEntity(ptBeyond + shift), pLine) << "side " << nSide;
          nBeyond++;
        }
        // The note's far corner too: its middle lies within the reach of the
        // size label under it when the picture is small.
        const CRect rcNoteCorner(layout.rcNote.TopLeft(), layout.rcNote.TopLeft() + CSize(2, 2));
        // And the size label's two ends: one of them lies beyond the reach of
        // the pipe's line.
        const CRect rcSizeStart(layout.rcDiameter.TopLeft(), layout.rcDiameter.TopLeft() + CSize(2, 2));
        const CRect rcSizeEnd(layout.rcDiameter.BottomRight() - CSize(2, 2), layout.rcDiameter.BottomRight());
        for (auto [szWhat, szText, rc, pCount] : {std::tuple{"its size label", layout.szDiameter, layout.rcDiameter, &nSizes},
                                                  std::tuple{"its size label's start", layout.szDiameter, rcSizeStart, &nSizes},
                                                  std::tuple{"its size label's end", layout.szDiameter, rcSizeEnd, &nSizes},
                                                  std::tuple{"its note", layout.szNote, layout.rcNote, &nNotes},
                                                  std::tuple{"its note's far corner", layout.szNote, rcNoteCorner, &nNotes}}) {
          if (szText.IsEmpty() || rc.IsRectEmpty()) continue;
          const CPoint pt = rc.CenterPoint() + shift;
          if (dynamic_cast<CEquipmentEntity*>(m_editor.GetDiagramEntity(pt)) != nullptr &&
              dynamic_cast<CPipeLineEntity*>(m_editor.GetDiagramEntity(pt)) == nullptr)
            continue;  // drawn over a symbol, which wins
          auto* pFound = dynamic_cast<CPipeLineEntity*>(m_editor.GetDiagramEntity(pt));
          if (pFound != nullptr && pFound != pLine && pFound->DistanceTo(m_editor.DiagramPoint(pt)) == 0) continue;  // labels of two pipes overlapping
          EXPECT_EQ(pFound, pLine) << szWhat;
          Click(pt);
          EXPECT_TRUE(pLine->IsSelected()) << szWhat;
          (*pCount)++;
        }
      }
      EXPECT_GT(nWithin, 0);
      // (Beside the small AHU system's pipes a label stands near every point
      // beyond the reach; the mixed system's have room.)
      if (!bNotes) {
        EXPECT_GT(nBeyond, 0);
      }
      EXPECT_GT(nSizes, 0);
      EXPECT_EQ(nNotes > 0, bNotes);
    }
  }
}

// Commands with no system shown, or with no context entity: nothing happens,
// nothing is asked.
TEST_F(PipingEditorTest, CommandsWithoutSystemOrContextEntity) {
  for (UINT nCommand : {ID_MENU_INSERT_MP2, ID_OUT_CAPACITYTABLE, ID_MENU_3TO2, ID_MENU_PRINT, ID_MENU_PREVIEW,
                        ID_MENU_SHOW_RESULT, ID_MENU_CAL}) {
    SCOPED_TRACE(nCommand);
    m_editor.SendMessage(WM_COMMAND, nCommand, 0);
  }
  EXPECT_EQ(RightClick(CPoint(600, 400)).size(), 8u);
  DoubleClick(CPoint(600, 400));
  ChainSystem chain(*m_pProject);
  Show(chain.m_pSystem);
  ASSERT_EQ(m_editor.m_pContextEntity, nullptr);
  const int nNodes = chain.m_pSystem->GetEquipmentMapCount();
  m_editor.SendMessage(WM_COMMAND, ID_MENU_INSERT_MP2, 0);
  EXPECT_EQ(chain.m_pSystem->GetEquipmentMapCount(), nNodes);
  // An indoor unit as context entity: no branch is inserted above it.
  RightClick(Centre(Symbol(chain.U[4])));
  m_editor.SendMessage(WM_COMMAND, ID_MENU_INSERT_MP2, 0);
  EXPECT_EQ(chain.m_pSystem->GetEquipmentMapCount(), nNodes);
}

// The framework's smallest and largest zoom: the picture is rebuilt and
// painted without harm.
TEST_F(PipingEditorTest, ZoomAtTheFrameworksLimits) {
  ChainSystem chain(*m_pProject);
  Show(chain.m_pSystem);
  for (double dbZoom : {m_editor.GetZoomMin(), m_editor.GetZoomMax(), 1.0}) {
    SCOPED_TRACE(dbZoom);
    m_editor.SetZoom(dbZoom);
    m_editor.DrawAllEquipmentMap();
    port::PumpMessages();
    EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 15);
  }
  EXPECT_EQ(chain.m_pOdu->m_pDrawOutMap->GetRect(), CRect(50, 47, 106, 113));
}

// Without the picture files: the outdoor unit is a dashed rectangle, the
// joints and boxes show no picture, and the texts are drawn all the same.
TEST_F(PipingEditorTest, MissingPicturesFallBack) {
  fs::remove(m_folder.Path() / "pic");
  MixedSystem mixed(*m_pProject);
  Show(mixed.m_pSystem);
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, PictureName("mixed-without-pictures.png")));
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  for (CEquipmentMap* pNode : {static_cast<CEquipmentMap*>(mixed.m_pOdu), static_cast<CEquipmentMap*>(mixed.J1)}) {
    auto* pSymbol = static_cast<CEquipmentEntity*>(Symbol(pNode));
    const CRect rect = pSymbol->GetRect();
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, rect.right + 10, rect.bottom + 10));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, rect.right + 10, rect.bottom + 10), RGB(255, 255, 255));
    pSymbol->m_bShowTitle = 0;
    pSymbol->DrawObject(&dc, 1.0);
    pSymbol->m_bShowTitle = 1;
    int nInked = 0;
    for (int y = rect.top; y < rect.bottom; y++)
      for (int x = rect.left; x < rect.right; x++)
        if (dc.GetPixel(x, y) != RGB(255, 255, 255)) nInked++;
    dc.SelectObject(pOld);
    if (pNode == mixed.m_pOdu) {
      EXPECT_GT(nInked, 0);                                   // the dashed outline
      EXPECT_LT(nInked, 2 * (rect.Width() + rect.Height()));  // an outline, no picture
    } else {
      EXPECT_EQ(nInked, 0);
    }
  }
}

// ---- Pictures for people, and pictures inside their symbols ----


TEST_F(PipingEditorTest, PicturesOfTheDiagram) {
  ChainSystem chain(*m_pProject);
  for (int i = 0; i < 8; i++) chain.U[i]->SetNo(i + 1);  // as placing them numbers them
  m_pProject->InitSystemName();
  Show(chain.m_pSystem);
  ASSERT_EQ(m_editor.Calculate(1), 1);
  m_editor.ReDraw(0);
  port::PumpMessages();
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, PictureName("chain-zoom1-labels0.png")));
  m_editor.ReDraw(1);
  port::PumpMessages();
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, PictureName("chain-zoom1-labels1.png")));
  m_editor.SetZoom(0.6);
  m_editor.ReDraw(1);
  port::PumpMessages();
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, PictureName("chain-zoom0.6.png")));
  m_editor.SetZoom(1.0);
  m_pProject->m_bShowRoomLabel = 1;
  for (int i = 0; i < 8; i++) chain.U[i]->m_pUnit->m_dbCoolRTC = chain.U[i]->GetActiveTH() * (i % 2 ? 0.9 : 1.2);
  m_editor.ReDraw(1);
  port::PumpMessages();
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, PictureName("chain-rooms-loads.png")));
  EXPECT_LT(chain.m_pSystem->GetDrawRatio(0), 1.0);

  // Larger units than the outdoor unit's capacity: the other capacity pair.
  // (Every draw reads the unit's catalogue values again, so the model changes.)
  for (int i = 0; i < 8; i++) chain.U[i]->SetModel(L"CS4-140");
  ASSERT_GT(chain.m_pSystem->GetDrawRatio(0), 1.0);
  m_pProject->m_bShowRoomLabel = 0;
  m_editor.ReDraw(1);
  port::PumpMessages();
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, PictureName("chain-ratio-above-1.png")));
}

TEST_F(PipingEditorTest, PictureOfAFreshAirUnit) {
  PipingSystemBuilder system(*m_pProject, L"HPX-615");
  CInUnitMap* pUnit = system.Indoor(system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, L"CS4-56", 5, 0);
  CUnit& unit = *pUnit->m_pUnit;
  unit.m_szModel = L"FAU-125";
  unit.m_szProductName = L"Fresh air unit";
  unit.m_szPrefix = L"FAU";
  ASSERT_TRUE(unit.IsFreshUnit());
  Show(system.m_pSystem);
  EXPECT_TRUE(testsupport::SavePicture(&m_frame, PictureName("fresh-air-unit.png")));
}

// Each symbol's picture stays inside the symbol's rectangle.
TEST_F(PipingEditorTest, PicturesLieInsideTheirSymbols) {
  MixedSystem mixed(*m_pProject);
  Show(mixed.m_pSystem);
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  for (int i = 0; i < m_container.GetSize(); i++) {
    auto* pSymbol = dynamic_cast<CEquipmentEntity*>(m_container.GetAt(i));
    if (pSymbol == nullptr || pSymbol->GetKind() == SYMBOL_TEXT) continue;
    SCOPED_TRACE(pSymbol->GetKind());
    const CRect rect = pSymbol->GetRect();
    const CRect area(rect.left - 60, rect.top - 60, rect.right + 60, rect.bottom + 60);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, area.right, area.bottom));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, area.right, area.bottom), RGB(255, 255, 255));
    const int bShow = pSymbol->m_bShowTitle;
    pSymbol->m_bShowTitle = 0;
    pSymbol->DrawObject(&dc, 1.0);
    pSymbol->m_bShowTitle = bShow;
    CRect inked(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = std::max(0, area.top); y < area.bottom; y++)
      for (int x = std::max(0, area.left); x < area.right; x++)
        if (dc.GetPixel(x, y) != RGB(255, 255, 255)) {
          inked.left = std::min(inked.left, x);
          inked.top = std::min(inked.top, y);
          inked.right = std::max(inked.right, x + 1);
          inked.bottom = std::max(inked.bottom, y + 1);
        }
    dc.SelectObject(pOld);
    ASSERT_LT(inked.left, inked.right) << "nothing drawn";
    EXPECT_GE(inked.left, rect.left);
    EXPECT_GE(inked.top, rect.top);
    EXPECT_LE(inked.right, rect.right);
    EXPECT_LE(inked.bottom, rect.bottom);
  }
}

// A paint keeps the pictures it draws decoded: a file changed on the disk is
// drawn as it is now, and one removed is not drawn.
TEST(PictureFileCache, AChangedFileIsDrawnAsItIsNowAndARemovedOneNotAtAll) {
  testsupport::TempFolder folder;
  const std::filesystem::path file = folder.Path() / "symbol.bmp";
  const CString szFile = folder.Win("symbol.bmp");
  auto drawn = [&](bool& bDrawn) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap canvas;
    canvas.CreateBitmap(8, 8, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, 8, 8, RGB(1, 2, 3));
    symboldraw::DrawPictureFile(&dc, szFile, CRect(0, 0, 8, 8), &bDrawn);
    const COLORREF cr = dc.GetPixel(4, 4);
    dc.SelectObject(pOld);
    return cr;
  };
  struct Case {
    int nWidth;
    char nFill;
  } cases[] = {{4, '\x10'}, {4, '\x10'}, {5, '\xE0'}, {6, '\x40'}};
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << testsupport::BitmapFile(c.nWidth, 4, true, c.nFill);
    const int n = static_cast<unsigned char>(c.nFill);
    bool bDrawn = false;
    EXPECT_EQ(drawn(bDrawn), RGB(n, n, n)) << c.nWidth;
    EXPECT_TRUE(bDrawn);
  }
  std::filesystem::remove(file);
  bool bDrawn = true;
  EXPECT_EQ(drawn(bDrawn), RGB(1, 2, 3));
  EXPECT_FALSE(bDrawn);
}

}  // namespace
