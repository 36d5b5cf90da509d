// The wiring images of the demo project's systems: written at zoom 1 with
// the screen left at its zoom, copied for people to look at, checked before
// the results, and gone with their project.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Numbers.h"
#include "ControlPicListDlg.h"
#include "ControllerFixtures.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricEntity.h"
#include "ElectricLineEntity.h"
#include "InUnitMap.h"
#include "JsonkitConfig.h"
#include "CorselModule.h"
#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "MP2Map.h"
#include "MSMap.h"
#include "PipingTree.h"
#include "ResultFiles.h"
#include "Unit.h"
#include "Project.h"
#include "UnitSystem.h"
#include "UnopenedDocuments.h"
#include "WiringDraw.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
#include "port/drawnboxes.h"
#include "port/responder.h"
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
    return m_folder.Native(ResultPath("image/System") + std::to_string(i) + "_Electric" + szExtension);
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
    // The diagram on screen is that of zoom 2 again: the bus leaves the
    // outdoor unit at its picture's right edge, right of the middle of its
    // rectangle at zoom 2 (at zoom 1 it would stand left of it).
    ASSERT_NE(m_editor.m_pOutEntity, nullptr);
    const CRect rcOut = m_editor.m_pOutEntity->GetRect();
    EXPECT_GT(m_editor.m_pOutEntity->GetPtRightBottom().x, 2 * rcOut.CenterPoint().x);
    EXPECT_LE(m_editor.m_pOutEntity->GetPtRightBottom().x, 2 * rcOut.right);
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

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// On the way to the results a system without its images (an opened project
// has none) gets them drawn from its tree as the page draws them (on the
// page on the screen, which is not painted meanwhile); images there as the
// page wrote them are kept, a file written over them is not; a folder that
// cannot take them is named with the system.
TEST_F(WiringImagesTest, MissingImagesAreDrawnAsThePageDrawsThem) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0));
  CElectricDrawDlg page;
  ASSERT_TRUE(page.Create(IDD_ELECTRIC_DRAW, &host));
  host.ShowWindow(SW_SHOW);
  page.ShowWindow(SW_SHOW);
  // Each system's images as the page writes them while it shows it.
  for (int i : {0, 1}) {
    m_drawing.m_pUnitSystem = System(i);
    page.m_Editor.DrawAllEquipmentMap();
    page.m_Editor.CreateBMP();
  }
  const std::string shown = FileText(Image(1, ".bmp"));
  port::FileIdentity kept[2];
  auto identity = [&](const char* szExtension, port::FileIdentity& found) {
    return port::GetFileIdentity(CString(port::WindowsPath(Image(0, szExtension)).c_str()), found);
  };
  for (int k : {0, 1}) ASSERT_TRUE(identity(k ? ".bmp" : ".emf", kept[k]));
  fs::remove(Image(1, ".emf"));
  fs::remove(Image(1, ".bmp"));
  m_drawing.m_pUnitSystem = System(0);
  EXPECT_EQ(page.MakeMissingImages(), 1);
  EXPECT_TRUE(TakeFailures().empty());
  for (int k : {0, 1}) {
    port::FileIdentity now;
    ASSERT_TRUE(identity(k ? ".bmp" : ".emf", now));
    EXPECT_TRUE(now == kept[k]);
  }
  EXPECT_TRUE(FileText(Image(1, ".bmp")) == shown);
  const std::string first = FileText(Image(0, ".bmp"));
  {
    std::ofstream over(Image(0, ".bmp"), std::ios::binary);
    over << "written over";
  }
  EXPECT_EQ(page.MakeMissingImages(), 1);
  EXPECT_TRUE(FileText(Image(0, ".bmp")) == first);
  EXPECT_EQ(page.JusticeUnitSystemRight(), 1);
  // The page's editor holds the piping page's system again.
  EXPECT_EQ(page.m_Editor.m_pUnitSystem, System(0));

  fs::remove_all(m_folder.Path() / ResultPath("image"));
  {
    std::ofstream blocker(m_folder.Native(ResultPath("image")), std::ios::binary);
    blocker << "not a folder";
  }
  EXPECT_EQ(page.MakeMissingImages(), 0);
  const auto messages = TakeFailures();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("The wiring diagram of System1 could not be written to"), std::string::npos) << messages[0];
  // The picture as a person finds it, and why.
  const std::string emf = port::WideToMultiByte(port::DisplayPath(WiringImagePath(*System(0), L".emf").str()), CP_UTF8);
  EXPECT_NE(messages[0].find(" could not be written to " + emf + ". The folder is missing and could not be made."),
            std::string::npos)
      << messages[0];
  page.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace

namespace {

// Indoor-unit symbols with controllers, read from what they drew.
class WiringIndoorTest : public WiringImagesTest {
 protected:
  static HController Entry(const wchar_t* szModel, int nNum, int nType) {
    HController entry;
    entry.m_szModel = szModel;
    entry.m_nNum = nNum;
    entry.m_nType = nType;
    return entry;
  }
  CInUnitMap* Unit(int nZone) {
    auto* pUnit = new CInUnitMap();
    pUnit->m_pOwnUnit = new CUnit();
    pUnit->m_pUnit = pUnit->m_pOwnUnit;
    pUnit->m_pUnit->m_szModel = L"CS4-56";
    pUnit->m_nControlZoneNo = nZone;
    return pUnit;
  }
  // Builds the diagram of the tree's system at zoom 1, noting what it drew.
  void Draw(PipingTree& tree) {
    wiring::g_pTrace = &m_trace;
    m_drawing.m_pUnitSystem = &tree.m_system;
    m_editor.SetZoom(1.0);
    m_editor.DrawAllEquipmentMap();
    wiring::g_pTrace = nullptr;
  }
  bool HasLine(const std::vector<CPoint>& points, COLORREF cr) const {
    for (const auto& line : m_trace.lines)
      if (line.points == points && line.cr == cr) return true;
    return false;
  }
  const wiring::STrace::Text* FindText(const CString& szText) const {
    for (const auto& text : m_trace.texts)
      if (text.szText == szText) return &text;
    return nullptr;
  }
  // The left edge of the picture of the file drawn across the height y: the
  // controllers' lines end there; -1 when there is none.
  int PictureLeftAt(const CString& szFile, int y) const {
    for (const auto& picture : m_trace.pictures)
      if (picture.szFile == szFile && picture.box.top <= y && y <= picture.box.bottom) return picture.box.left;
    return -1;
  }
  int Pictures(const CString& szFile) const {
    int n = 0;
    for (const auto& picture : m_trace.pictures) n += picture.szFile == szFile;
    return n;
  }
  void TearDown() override {
    m_editor.RemoveAllEntity();
    m_pTree.reset();
    WiringImagesTest::TearDown();
  }

  std::unique_ptr<PipingTree> m_pTree;
  wiring::STrace m_trace;
};

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

// Three units of zone 1 in a two-pipe system and one alone in zone 2: the
// zone's first unit draws the group controller with its quantity and zone
// label, the others a bracket up to the bus with their terminal text; the
// lone unit draws none though its list holds one. A wired controller of
// quantity 2 is drawn twice with the lower line straight from the unit.
TEST_F(WiringIndoorTest, ZoneGroupControllerAndWiredControllers) {
  m_pTree = std::make_unique<PipingTree>(-1);
  PipingTree& tree = *m_pTree;
  CMP2Map* j1 = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map());
  CInUnitMap* a = tree.Put(j1->LEFT_EQUIPMENT, j1, Unit(1));
  CMP2Map* j2 = tree.Put(j1->RIGHT_EQUIPMENT, j1, new CMP2Map());
  CInUnitMap* b = tree.Put(j2->LEFT_EQUIPMENT, j2, Unit(1));
  CMP2Map* j3 = tree.Put(j2->RIGHT_EQUIPMENT, j2, new CMP2Map());
  CInUnitMap* c = tree.Put(j3->LEFT_EQUIPMENT, j3, Unit(1));
  CInUnitMap* alone = tree.Put(j3->RIGHT_EQUIPMENT, j3, Unit(2));
  a->m_ArrayGroupController.Add(Entry(L"GRC-16", 3, 4));
  alone->m_ArrayGroupController.Add(Entry(L"GRC-310", 1, 4));
  c->m_ArrayStandardController.Add(Entry(L"WRC-10", 2, 1));
  Draw(tree);

  // a at (497, 148): right centre (587, 148), controller column at 542 + 160;
  // the line ends at the controller's picture, fitted into the column's box.
  const int xGroup = PictureLeftAt(Catalogue().GetBmpFile(L"GRC-16"), 148);
  EXPECT_GE(xGroup, 702);
  EXPECT_TRUE(HasLine({{587, 148}, {xGroup, 148}}, kRed));
  const auto* pModel = FindText(L"GRC-16 X 3");
  ASSERT_NE(pModel, nullptr);
  EXPECT_TRUE(pModel->box == CRect(662, 118, 802, 128));
  EXPECT_NE(FindText(L"GC:1"), nullptr);
  EXPECT_EQ(FindText(L"GC:2"), nullptr);
  EXPECT_EQ(FindText(L"GRC-310"), nullptr);
  // b and c at y 248 and 348 hang on brackets reaching 100 above them.
  ASSERT_NE(b->m_pElectricInEntity, nullptr);
  EXPECT_EQ(b->m_pElectricInEntity->GetPtRightCent(), CPoint(587, 248));
  EXPECT_TRUE(HasLine({{587, 148}, {647, 158}, {647, 238}, {587, 248}}, kRed));
  EXPECT_TRUE(HasLine({{587, 248}, {647, 258}, {647, 338}, {587, 348}}, kRed));
  int nTerminals = 0;
  for (const auto& text : m_trace.texts) nTerminals += text.szText == L"XYE";
  EXPECT_EQ(nTerminals, 2);
  // c's wired controller twice: both lines from its right centre.
  const CString szWrc = Catalogue().GetBmpFile(L"WRC-10");
  ASSERT_FALSE(szWrc.IsEmpty());
  EXPECT_EQ(Pictures(szWrc), 2);
  EXPECT_TRUE(HasLine({{587, 348}, {PictureLeftAt(szWrc, 398), 398}}, kBlack));
  EXPECT_TRUE(HasLine({{587, 348}, {PictureLeftAt(szWrc, 348), 348}}, kBlack));
  EXPECT_GE(PictureLeftAt(szWrc, 348), 702);
}

// Two different wired controllers: the one whose terminal text is "X1X2"
// takes the upper box; the lower line then runs down from three quarters
// across the unit. In a three-pipe system no bracket is drawn.
TEST_F(WiringIndoorTest, SwappedWiredControllersAndNoBracketInThreePipe) {
  m_pTree = std::make_unique<PipingTree>(1);
  PipingTree& tree = *m_pTree;
  CMP2Map* j1 = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map());
  CInUnitMap* a = tree.Put(j1->LEFT_EQUIPMENT, j1, Unit(1));
  CInUnitMap* b = tree.Put(j1->RIGHT_EQUIPMENT, j1, Unit(1));
  a->m_ArrayGroupController.Add(Entry(L"GRC-16", 1, 4));
  b->m_ArrayStandardController.Add(Entry(L"WRC-10", 1, 1));
  b->m_ArrayStandardController.Add(Entry(L"VXK-52T/RM", 1, 1));
  Draw(tree);

  ASSERT_NE(b->m_pElectricInEntity, nullptr);
  const CRect rect = b->m_pElectricInEntity->GetRect();  // zoom 1
  const int cy = (rect.top + rect.bottom) / 2;
  const auto* pUpper = FindText(L"VXK-52T/RM");
  ASSERT_NE(pUpper, nullptr);
  EXPECT_EQ(pUpper->box.bottom, cy - 18 - 2);
  const auto* pLower = FindText(L"WRC-10");
  ASSERT_NE(pLower, nullptr);
  EXPECT_EQ(pLower->box.bottom, cy - 18 + 50 - 2);
  const int xLower = PictureLeftAt(Catalogue().GetBmpFile(L"WRC-10"), cy + 50);
  EXPECT_GE(xLower, 702);
  EXPECT_TRUE(HasLine({{564, rect.bottom}, {564, cy + 50}, {xLower, cy + 50}}, kBlack));
  for (const auto& line : m_trace.lines) EXPECT_NE(line.points.size(), 4u);  // no bracket
}

// The wire texts a person reads on the wiring page and in the report's
// wiring image (the controllers' terminal wires, a zone's group controller
// wire) show their decimals in the language's mark:
// "2 x 0,75 mm²" in German and Russian, "2 x 0.75 mm²" in English. Model
// names and terminal letters stay as they are.
TEST_F(WiringIndoorTest, WireTextsShowTheLanguagesDecimalMark) {
  m_pTree = std::make_unique<PipingTree>(-1);
  PipingTree& tree = *m_pTree;
  CMP2Map* j1 = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map());
  CInUnitMap* a = tree.Put(j1->LEFT_EQUIPMENT, j1, Unit(1));
  CMP2Map* j2 = tree.Put(j1->RIGHT_EQUIPMENT, j1, new CMP2Map());
  CInUnitMap* b = tree.Put(j2->LEFT_EQUIPMENT, j2, Unit(1));
  CInUnitMap* c = tree.Put(j2->RIGHT_EQUIPMENT, j2, Unit(2));
  a->m_ArrayGroupController.Add(Entry(L"GRC-16", 1, 4));
  b->m_ArrayStandardController.Add(Entry(L"WRC-10", 1, 1));
  c->m_ArrayStandardController.Add(Entry(L"WRC-10", 1, 1));
  c->m_ArrayStandardController.Add(Entry(L"WRC-20", 1, 1));
  tree.m_system.m_szSystemLabel = L"System0";
  const CString szWire = L"2 x 0.75 mm\u00B2";
  const struct {
    const wchar_t* szLanguage;
    const wchar_t* szLocale;
    const wchar_t* szShown;
  } languages[] = {{L"English", L"en", L"2 x 0.75 mm\u00B2"},
                   {L"German", L"de-DE", L"2 x 0,75 mm\u00B2"},
                   {L"Russian", L"ru-RU", L"2 x 0,75 mm\u00B2"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(Utf8(l.szLanguage));
    g_pLanguage->SetLanguage(l.szLanguage);
    SetNumberDisplayLocale(l.szLocale);
    // The page: its symbols and lines painted as its window paints them.
    Draw(tree);
    std::vector<port::CDrawnTextBoxes::Placed> page, image;
    {
      port::CDrawnTextBoxes record;
      CDC dc;
      ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
      CBitmap bitmap;
      bitmap.CreateBitmap(1, 1, 1, 32, nullptr);
      CBitmap* pOld = dc.SelectObject(&bitmap);
      for (int i = 0; i < m_container.GetSize(); i++) m_container.GetAt(i)->DrawObject(&dc, 1.0);
      dc.SelectObject(pOld);
      page = record.Boxes();
    }
    // The report's picture: the images written for it.
    {
      port::CDrawnTextBoxes record;
      m_editor.CreateBMP();
      image = record.Boxes();
    }
    ASSERT_TRUE(fs::exists(Image(0, ".bmp")));
    // Every drawing of the diagram (the page's, each image's) holds a's
    // group controller wire, b's wired controller wire and c's two, in the
    // language's mark; no text holds the other mark.
    for (const auto* pDrawn : {&page, &image}) {
      const char* szWhere = pDrawn == &page ? "page" : "image";
      int nWires = 0;
      for (const auto& text : *pDrawn) {
        EXPECT_EQ(text.strText.Find(szWire == l.szShown ? L"0,75" : L"0.75"), -1) << szWhere << " " << Utf8(text.strText);
        nWires += text.strText == l.szShown;
      }
      if (pDrawn == &page)
        EXPECT_EQ(nWires, 4);
      else
        EXPECT_TRUE(nWires > 0 && nWires % 4 == 0) << nWires;
    }
    EXPECT_NE(FindText(L"GRC-16"), nullptr);
    Keep(0, std::string("wiring_wire_texts_") + Utf8(l.szLocale));
  }
  g_pLanguage->SetLanguage(L"English");
}

}  // namespace

namespace {

// The notice below the diagram only with its switch; print to a PDF of the
// print folder; preview opens the bitmap it wrote through the shell, without
// waiting for it.
TEST_F(WiringImagesTest, NoticePrintAndPreview) {
  JsonkitConfig config;
  JsonkitConfig* pBefore = g_pJsonConfig;
  g_pJsonConfig = &config;
  m_drawing.m_pUnitSystem = System(0);
  m_editor.DrawAllEquipmentMap();
  EXPECT_TRUE(m_editor.m_TextArray.IsEmpty());
  config.setValue("config", "is_enable_draw_notice_for_eletric_diagram", true);
  m_editor.DrawAllEquipmentMap();
  ASSERT_EQ(m_editor.m_TextArray.GetSize(), 1);
  int nLowest = 0;
  for (int i = 0; i < m_editor.m_EntityArray.GetSize(); i++)
    nLowest = std::max(nLowest, static_cast<int>(m_editor.m_EntityArray[i]->GetRect().bottom));
  EXPECT_GT(m_editor.m_TextArray[0]->GetRect().top, nLowest);
  g_pJsonConfig = pBefore;

  const fs::path printed = testsupport::FreshOutputFolder("wiring_print");
  port::SetPrintToFileOnly(true);
  port::SetPrintToFileFolder(CString(port::WindowsPath(printed.string()).c_str()));
  {
    port::CScriptedResponder script;
    script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
    m_editor.OnMenuPrint();
  }
  port::SetPrintToFileOnly(false);
  const CString pdf = port::LastPrintFile();
  ASSERT_FALSE(pdf.IsEmpty());
  EXPECT_TRUE(fs::exists(port::NativePath(static_cast<LPCWSTR>(pdf))));

  testsupport::RecordingOpener opener(m_folder.Path());
  fs::remove(Image(0, ".bmp"));
  m_editor.OnMenuPreview();
  EXPECT_EQ(opener.Opened(), std::vector<std::string>{Image(0, ".bmp")});
  EXPECT_TRUE(fs::exists(Image(0, ".bmp")));

  // Preview returns at once, whatever the opener does; no program that shows
  // pictures, now or later, brings the box that says where the picture is.
  ExpectWhereFileIs(m_folder, kEveryOpener, [&] {
    m_editor.OnMenuPreview();
    return Image(0, ".bmp");
  });
}

}  // namespace

namespace {

// Images of two hand-built systems for people to look at: a two-pipe system
// with one zone of three units and an AHU fed by two kits, and a three-pipe
// system with two boxes, a zone spread over both, group and wired
// controllers. Both shown at zoom 2, exported at zoom 1.
TEST_F(WiringIndoorTest, ImagesOfTwoAndThreePipeSystems) {
  {
    m_pTree = std::make_unique<PipingTree>(-1);
    PipingTree& tree = *m_pTree;
    CMP2Map* j1 = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map());
    CInUnitMap* a = tree.Put(j1->LEFT_EQUIPMENT, j1, Unit(1));
    CMP2Map* j2 = tree.Put(j1->RIGHT_EQUIPMENT, j1, new CMP2Map());
    CAHUBoxMap* k1 = tree.Put(j2->LEFT_EQUIPMENT, j2, new CAHUBoxMap(nullptr));
    CAHUMap* ahu = tree.Put(k1->NEXTEQUIPMENT, k1, new CAHUMap(nullptr));
    CMP2Map* j3 = tree.Put(j2->RIGHT_EQUIPMENT, j2, new CMP2Map());
    CAHUBoxMap* k2 = tree.Put(j3->LEFT_EQUIPMENT, j3, new CAHUBoxMap(nullptr));
    ahu->LAST_EQUIPMENT1 = k2;
    CEquipmentMap::DeleteEmptyOutlet(k2->NEXTEQUIPMENT);
    k2->NEXTEQUIPMENT = ahu;
    k2->m_bConnectNextAHUMapIsAssist = 1;
    CMP2Map* j4 = tree.Put(j3->RIGHT_EQUIPMENT, j3, new CMP2Map());
    CInUnitMap* b = tree.Put(j4->LEFT_EQUIPMENT, j4, Unit(1));
    tree.Put(j4->RIGHT_EQUIPMENT, j4, Unit(1));
    a->m_ArrayGroupController.Add(Entry(L"GRC-16", 1, 4));
    b->m_ArrayStandardController.Add(Entry(L"WRC-10", 1, 1));
    tree.m_system.m_szSystemLabel = L"System0";
    Export(&tree.m_system, 2.0);
    EXPECT_DOUBLE_EQ(m_editor.GetZoom(), 2.0);
    ASSERT_TRUE(fs::exists(Image(0, ".bmp")));
    Keep(0, "wiring_two_pipe");
    m_editor.RemoveAllEntity();
  }
  {
    m_pTree = std::make_unique<PipingTree>(1);
    PipingTree& tree = *m_pTree;
    CMP2Map* j1 = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map());
    CMSMap* first = tree.Put(j1->LEFT_EQUIPMENT, j1, new CMSMap(1));
    CMSMap* second = tree.Put(j1->RIGHT_EQUIPMENT, j1, new CMSMap(1));
    first->Model = L"MSX-4R";
    second->Model = L"MSX-2R";
    first->SetCount(3);
    second->SetCount(2);
    CInUnitMap* units[5];
    const int zones[5] = {1, 1, 2, 1, 2};
    for (int i = 0; i < 3; i++) units[i] = tree.Put(*first->GetPortSlot(i + 1), first, Unit(zones[i]));
    for (int i = 3; i < 5; i++) units[i] = tree.Put(*second->GetPortSlot(i - 2), second, Unit(zones[i]));
    units[0]->m_ArrayGroupController.Add(Entry(L"GRC-16", 2, 4));
    units[2]->m_ArrayGroupController.Add(Entry(L"GRC-310", 1, 4));
    for (CInUnitMap* pUnit : units) pUnit->m_ArrayStandardController.Add(Entry(L"WRC-10", 1, 1));
    tree.m_system.m_szSystemLabel = L"System0";
    Export(&tree.m_system, 2.0);
    ASSERT_TRUE(fs::exists(Image(0, ".bmp")));
    Keep(0, "wiring_three_pipe");
    // The feed of the first box carries its signal wire; the zone's unit
    // behind the second box has its "GC" stub.
    bool bFeed = false, bStub = false;
    for (int i = 0; i < m_editor.m_LineArray.GetSize(); i++) {
      bFeed |= m_editor.m_LineArray[i]->GetTitle() == L"2 x 0.75 mm² shielded PQE";
      bStub |= m_editor.m_LineArray[i]->m_szLabelContent == L"GC:1";
    }
    EXPECT_TRUE(bFeed);
    EXPECT_TRUE(bStub);
    // Where the comma is the decimal mark the wire's size takes it too.
    SetNumberDisplayLocale(L"de-DE");
    Export(&tree.m_system, 2.0);
    SetNumberDisplayLocale(L"en");
    bool bCommaFeed = false;
    for (int i = 0; i < m_editor.m_LineArray.GetSize(); i++)
      bCommaFeed |= m_editor.m_LineArray[i]->GetTitle() == L"2 x 0,75 mm² shielded PQE";
    EXPECT_TRUE(bCommaFeed);
  }
}

}  // namespace
