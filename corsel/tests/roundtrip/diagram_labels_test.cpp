// Labels a person can read on the diagrams the program paints: the demo's
// piping diagrams before and after the calculation, a drawn project's piping
// diagram and the wiring diagram of every system, in English, German and
// Russian. Every text painted is caught where it lands (its line box, its ink
// and the rectangle it is clipped to); no two texts overlap or touch, none is
// cut by its box, by a symbol's body or by the drawing's edge, no line runs
// through a text or touches it, and every wire of the wiring diagram ends at a
// drawn symbol or on another wire. Each diagram is kept as a picture under
// build/test-output/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DrawPictureStatic.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricEntity.h"
#include "ElectricLineEntity.h"
#include "ElectricSelectionDlg.h"
#include "InUnitMap.h"
#include "JsonkitConfig.h"
#include "Language.h"
#include "MP2Map.h"
#include "MSMap.h"
#include "OutUnitMap.h"
#include "PipeEditorRes.h"
#include "PipeLineEntity.h"
#include "RoundTripFixture.h"
#include "SystemManagerDlg.h"
#include "UnitSystem.h"
#include "WiringDraw.h"
#include "port/drawnboxes.h"
#include "testsupport/Output.h"
#include "testsupport/Text.h"
#include "testsupport/Typing.h"

namespace {

using testsupport::Utf8;

// What a diagram painted: its texts, the bodies of its symbols (what a text
// may not cover), every line (which a text may not lie across) and the wires
// whose two ends must reach a symbol.
struct SPainted {
  struct Body {
    CRect rc;
    std::string what;
  };
  std::vector<port::CDrawnTextBoxes::Placed> texts;
  std::vector<Body> bodies;
  std::vector<std::vector<CPoint>> lines;
  std::vector<std::vector<CPoint>> wires;
};

std::string BoxText(const CRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// What is read of a text: its line box less the room above the capitals and
// below the descenders that a font keeps, and a pixel at each side.
CRect Core(const CRect& rc) {
  CRect core = rc;
  core.DeflateRect(1, 2);
  return core;
}

bool Meets(const CRect& a, const CRect& b) {
  CRect both;
  return both.IntersectRect(&a, &b) != FALSE;
}

// True when the segment passes through the inside of the rectangle.
bool Crosses(CPoint a, CPoint b, const CRect& rc) {
  // Liang-Barsky over the open rectangle.
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - (rc.left + 0.0), (rc.right + 0.0) - a.x, a.y - (rc.top + 0.0), (rc.bottom + 0.0) - a.y};
  for (int i = 0; i < 4; i++) {
    if (p[i] == 0) {
      if (q[i] <= 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 >= t1) return false;
  }
  return true;
}

double DistanceToSegment(CPoint pt, CPoint a, CPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = dx * dx + dy * dy;
  double t = len > 0 ? ((pt.x - a.x) * dx + (pt.y - a.y) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(pt.x - (a.x + t * dx), pt.y - (a.y + t * dy));
}

double DistanceToRect(CPoint pt, const CRect& rc) {
  const double dx = std::max({static_cast<double>(rc.left - pt.x), 0.0, static_cast<double>(pt.x - rc.right)});
  const double dy = std::max({static_cast<double>(rc.top - pt.y), 0.0, static_cast<double>(pt.y - rc.bottom)});
  return std::hypot(dx, dy);
}

// How far from a drawn symbol a wire may end and still be seen joined to it.
constexpr double kReach = 6;

// What a text covers: its ink, as the font draws its glyphs; for a text the
// record has no ink of, its line box less the room above the capitals and
// below the descenders that a font keeps.
CRect Ink(const port::CDrawnTextBoxes::Placed& t) { return t.rcInk.IsRectEmpty() ? Core(t.rcText) : t.rcInk; }

// Every fault a person would see, one a line; empty when the diagram reads.
// nClear: the clear pixels a text keeps from another text and from a line
// (1 at the zooms a person reads at: no text touches another or a line; 0
// below, where the fonts are a few pixels high and only overlaps count).
std::string Faults(const SPainted& p, int nClear) {
  std::string found;
  auto name = [](const port::CDrawnTextBoxes::Placed& t) { return "\"" + Utf8(t.strText) + "\" " + BoxText(t.rcText); };
  for (size_t i = 0; i < p.texts.size(); i++) {
    const auto& t = p.texts[i];
    const CRect core = Core(t.rcText);
    CRect reach = Ink(t);  // with the room it keeps clear around it
    reach.InflateRect(nClear, nClear);
    if (t.bClipped && (t.rcText.left < t.rcClip.left - 1 || t.rcText.right > t.rcClip.right + 1 ||
                       t.rcText.top < t.rcClip.top - 2 || t.rcText.bottom > t.rcClip.bottom + 2))
      found += "\n  cut by its box " + BoxText(t.rcClip) + ": " + name(t);
    if (core.left < 0 || core.top < 0) found += "\n  cut by the drawing's edge: " + name(t);
    for (size_t j = i + 1; j < p.texts.size(); j++)
      if (Meets(reach, Ink(p.texts[j])))
        found += std::string(nClear > 0 ? "\n  touching each other: " : "\n  over each other: ") + name(t) + " and " +
                 name(p.texts[j]);
    for (const auto& body : p.bodies) {
      CRect inner = body.rc;
      inner.DeflateRect(1, 1);
      if (Meets(core, inner)) found += "\n  over the " + body.what + " " + BoxText(body.rc) + ": " + name(t);
    }
    for (const auto& line : p.lines)
      for (size_t k = 0; k + 1 < line.size(); k++)
        if (Crosses(line[k], line[k + 1], reach)) {
          found += std::string(nClear > 0 ? "\n  a line through or touching " : "\n  a line through ") + name(t) +
                   ": (" + std::to_string(line[k].x) + "," + std::to_string(line[k].y) + ")-(" +
                   std::to_string(line[k + 1].x) + "," + std::to_string(line[k + 1].y) + ")";
          break;
        }
  }
  for (size_t w = 0; w < p.wires.size(); w++) {
    const auto& wire = p.wires[w];
    for (CPoint end : {wire.front(), wire.back()}) {
      bool bJoined = false;
      for (const auto& body : p.bodies) bJoined |= DistanceToRect(end, body.rc) <= kReach;
      // A stub ends at the text that names where it leads.
      for (const auto& t : p.texts)
        bJoined |= std::abs(t.rcText.left - end.x) <= 4 && end.y >= t.rcText.top && end.y <= t.rcText.bottom + 2;
      for (size_t o = 0; o < p.wires.size() && !bJoined; o++) {
        if (o == w) continue;
        for (size_t k = 0; k + 1 < p.wires[o].size(); k++)
          bJoined |= DistanceToSegment(end, p.wires[o][k], p.wires[o][k + 1]) <= 1;
      }
      if (!bJoined)
        found += "\n  a wire ending in nothing at (" + std::to_string(end.x) + "," + std::to_string(end.y) + ")";
    }
  }
  return found;
}

// The extent of what was painted.
CRect Extent(const SPainted& p) {
  CRect all(0, 0, 1, 1);
  for (const auto& t : p.texts) all.UnionRect(&all, &t.rcText);
  for (const auto& b : p.bodies) all.UnionRect(&all, &b.rc);
  for (const auto& line : p.lines)
    for (CPoint pt : line) all.UnionRect(&all, CRect(pt, CSize(1, 1)));
  return all;
}

// Paints the objects at the zoom into a memory canvas, noting where each
// text lands, then once more onto a white picture of the drawing's size,
// kept under the name.
template <class TNote>
SPainted Paint(CContainer* pObjects, double z, const std::string& picture, TNote note) {
  SPainted painted;
  auto paintAll = [&](CDC& dc) {
    for (int i = 0; i < pObjects->GetSize(); i++) pObjects->GetAt(i)->DrawObject(&dc, z);
  };
  {
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    bitmap.CreateBitmap(1, 1, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    port::CDrawnTextBoxes boxes;
    wiring::STrace trace;
    wiring::g_pTrace = &trace;
    paintAll(dc);
    wiring::g_pTrace = nullptr;
    dc.SelectObject(pOld);
    painted.texts = boxes.Boxes();
    note(painted, trace);
  }
  const CRect extent = Extent(painted);
  const CSize size(extent.right + 20, extent.bottom + 20);
  CWnd frame;
  EXPECT_TRUE(frame.CreateEx(0, nullptr, L"Diagram", WS_POPUP, 0, 0, size.cx, size.cy, nullptr, nullptr));
  CStatic shown;
  EXPECT_TRUE(shown.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(CPoint(0, 0), size), &frame));
  CBitmap canvas;
  {
    CClientDC screen(&frame);
    canvas.CreateCompatibleBitmap(&screen, size.cx, size.cy);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* pOld = dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
    paintAll(dc);
    dc.SelectObject(pOld);
  }
  shown.SetBitmap(canvas);
  shown.MoveWindow(0, 0, size.cx, size.cy);
  frame.ShowWindow(SW_SHOWNA);
  port::GrabWindow(&shown, testsupport::WinPath(testsupport::OutputPath(picture + ".png")));
  shown.SetBitmap(nullptr);
  frame.DestroyWindow();
  return painted;
}

// The piping editor's diagram: its symbols are bodies, its pipes lines.
SPainted PaintPiping(CDrawEquipmentEditor* pEditor, const std::string& picture) {
  const double z = pEditor->GetZoom();
  CContainer* pObjects = pEditor->GetDiagramEntityContainer();
  return Paint(pObjects, z, picture, [&](SPainted& p, const wiring::STrace&) {
    for (int i = 0; i < pObjects->GetSize(); i++) {
      CEntity* pObject = pObjects->GetAt(i);
      if (auto* pLine = dynamic_cast<CPipeLineEntity*>(pObject)) {
        CArray<CPoint, CPoint> drawn;
        pLine->GetDrawnPoints(z, drawn);
        p.lines.emplace_back(drawn.GetData(), drawn.GetData() + drawn.GetSize());
        continue;
      }
      if (dynamic_cast<CEquipmentEntity*>(pObject) == nullptr || pObject->GetType() == L"TEXT") continue;
      const CRect rc(static_cast<int>(z * pObject->GetLeft() + 0.5), static_cast<int>(z * pObject->GetTop() + 0.5),
                     static_cast<int>(z * pObject->GetRight() + 0.5), static_cast<int>(z * pObject->GetBottom() + 0.5));
      p.bodies.push_back({rc, "symbol"});
    }
  });
}

// The wiring diagram: the pictures and outlines its symbols draw are bodies;
// every line is a line and, but for the dashed supply leads, a wire.
SPainted PaintWiring(CElectricDrawEditor& editor, const std::string& picture) {
  return Paint(editor.GetDiagramEntityContainer(), editor.GetZoom(), picture,
               [&](SPainted& p, const wiring::STrace& trace) {
                 for (const auto& picture : trace.pictures) p.bodies.push_back({picture.box, "picture"});
                 for (const CRect& box : trace.boxes) p.bodies.push_back({box, "outline"});
                 for (const auto& line : trace.lines) {
                   p.lines.push_back(line.points);
                   if (line.nStyle != PS_DASH) p.wires.push_back(line.points);
                 }
               });
}

// The clear pixels a text keeps around it at a zoom (see Faults).
int Clearance(double dbZoom) { return dbZoom >= 1 ? 1 : 0; }

class DiagramLabels : public RoundTripTest {
 protected:
  void SetUp() override {
    RoundTripTest::SetUp();
    m_wiring.SetDiagramEntityContainer(&m_container);
  }
  void TearDown() override {
    m_wiring.RemoveAllEntity();
    if (g_pLanguage != nullptr) g_pLanguage->SetLanguage(L"English");
    RoundTripTest::TearDown();
  }

  // Looks at the shown system's piping diagram and notes what cannot be read.
  void LookAtPiping(const std::string& name) {
    Editor()->DrawAllEquipmentMap();
    const std::string faults = Faults(PaintPiping(Editor(), name), Clearance(Editor()->GetZoom()));
    if (!faults.empty()) m_faults += "\n" + name + ":" + faults;
  }
  // The same for the wiring diagram of the shown system.
  void LookAtWiring(const std::string& name, double dbZoom = 1.0) {
    m_wiring.SetZoom(dbZoom);
    m_wiring.DrawSystem(System());
    ASSERT_NE(m_wiring.m_pOutEntity, nullptr);
    const std::string faults = Faults(PaintWiring(m_wiring, name), Clearance(dbZoom));
    if (!faults.empty()) m_faults += "\n" + name + ":" + faults;
  }
  // The shown system's piping before and after its calculation, then its
  // wiring.
  void LookAtCalculated(const std::string& name) {
    LookAtPiping(name + "-piping");
    CalculateShown();
    LookAtPiping(name + "-piping-calculated");
    LookAtWiring(name + "-wiring");
  }

  CContainer m_container;
  CElectricDrawEditor m_wiring;
  std::string m_faults;
};

const char* const kLanguages[] = {"English", "German", "Russian"};

// The demo's two systems: the piping diagram as opened and after the
// calculation (the branch joints' models at the pipes' ends), and the
// wiring diagram (a single outdoor model, and a combination of modules).
TEST_F(DiagramLabels, DemoDiagramsReadInEveryLanguage) {
  OpenDemo(0);
  for (const char* szLanguage : kLanguages) {
    g_pLanguage->SetLanguage(CString(szLanguage));
    for (int i = 0; i < m_pProject->m_ArrayUnitSystem.GetSize(); i++) {
      ShowSystem(i);
      const std::string name = "labels-demo-" + std::string(szLanguage) + "-system" + std::to_string(i + 1);
      LookAtCalculated(name);
      // The piping page's smallest and largest zoom of its slider; the wiring
      // page zoomed in by its wheel.
      for (double dbZoom : {0.3, 1.7}) {
        Editor()->SetZoom(dbZoom);
        LookAtPiping(name + "-piping-zoom" + std::to_string(static_cast<int>(dbZoom * 10)));
        Editor()->SetZoom(1.0);
      }
      LookAtWiring(name + "-wiring-zoom20", 2.0);
    }
  }
  EXPECT_TRUE(m_faults.empty()) << "labels that cannot be read:" << m_faults;
}

// The wiring diagrams of the demo with the notice below them and the power
// lead of a single outdoor model switched on.
TEST_F(DiagramLabels, NoticeAndPowerLeadReadInEveryLanguage) {
  OpenDemo(0);
  JsonkitConfig config;
  JsonkitConfig* pBefore = g_pJsonConfig;
  g_pJsonConfig = &config;
  config.setValue("config", "is_enable_draw_notice_for_eletric_diagram", true);
  config.setValue("config", "is_enable_draw_power_line_for_odu", true);
  for (const char* szLanguage : kLanguages) {
    g_pLanguage->SetLanguage(CString(szLanguage));
    for (int i = 0; i < m_pProject->m_ArrayUnitSystem.GetSize(); i++) {
      ShowSystem(i);
      LookAtWiring("labels-notice-" + std::string(szLanguage) + "-system" + std::to_string(i + 1));
      EXPECT_EQ(m_wiring.m_TextArray.GetSize(), 1);
    }
  }
  g_pJsonConfig = pBefore;
  EXPECT_TRUE(m_faults.empty()) << "labels that cannot be read:" << m_faults;
}

// A system a person draws: a chain of six joints with seven wall units whose
// names and rooms are long and written in Latin with umlauts and in Cyrillic,
// and an outdoor unit with a long name; the piping diagram as drawn and after
// the calculation, and its wiring diagram, in every language.
TEST_F(DiagramLabels, DrawnSystemOfLongNamesReadsInEveryLanguage) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Система Крыша Süd"));
  const wchar_t* const kNames[] = {L"Großraumbüro Süd-Ost", L"Переговорная комната", L"Empfang Erdgeschoß",
                                   L"Серверная восточная", L"Küche Öffentlich", L"Бухгалтерия отдел",
                                   L"Geschäftsführung"};
  auto* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
  CMP2Map* pParent = nullptr;  // the outlet is the outdoor unit's, then the last joint's main one
  auto outlet = [&] { return pParent == nullptr ? pOdu->NEXTEQUIPMENT : pParent->RIGHT_EQUIPMENT; };
  for (int i = 0; i < 6; i++) {
    ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, outlet()));
    auto* pJoint = dynamic_cast<CMP2Map*>(outlet());
    ASSERT_NE(pJoint, nullptr);
    CString szName, szRoom;
    szName.Format(L"%s %d", kNames[i], i + 1);
    szRoom.Format(L"%s %d", kNames[6 - i], i + 1);
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJoint->LEFT_EQUIPMENT, L"WAL-22", szName, szRoom, 4.5 + i));
    pParent = pJoint;
  }
  ASSERT_NO_FATAL_FAILURE(DropUnit(outlet(), L"WAL-28", CString(kNames[6]) + L" 7", L"Flur", 12.25));
  ASSERT_EQ(System()->GetInUnitCount(0), 7);
  pOdu->GetOutUnit()->m_szNo = L"Außeneinheit Dach Süd";
  for (const char* szLanguage : kLanguages) {
    g_pLanguage->SetLanguage(CString(szLanguage));
    LookAtCalculated("labels-drawn-" + std::string(szLanguage));
  }
  EXPECT_TRUE(m_faults.empty()) << "labels that cannot be read:" << m_faults;
  g_pLanguage->SetLanguage(L"English");
  ExpectRoundTrip("labels-drawn");
}

// Mode-selection boxes as a person draws them: two boxes, one with two units.
TEST_F(DiagramLabels, ModeSelectionBoxesReadInEveryLanguage) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Drei", L"Heat Recovery", L"Three pipe system", L"HRX-224"));
  auto* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pOdu->NEXTEQUIPMENT));
  auto* pJoint = static_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_MS, pJoint->RIGHT_EQUIPMENT));
  auto* pBox = dynamic_cast<CMSMap*>(pJoint->RIGHT_EQUIPMENT);
  ASSERT_NE(pBox, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pBox->NEXTEQUIPMENT1, L"WAL-22", L"Büro Nord 1", L"R1", 12.5));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pBox->NEXTEQUIPMENT2, L"WAL-28", L"Кабинет 2", L"R2", 4.2));
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_MS, pJoint->LEFT_EQUIPMENT));
  auto* pSecond = dynamic_cast<CMSMap*>(pJoint->LEFT_EQUIPMENT);
  ASSERT_NE(pSecond, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pSecond->NEXTEQUIPMENT1, L"WAL-36", L"Küche 3", L"R3", 7.75));
  // One control zone over both boxes, its group controller on the first unit:
  // brackets on the right of the first box's units, a stub at the other box's.
  CElectricSelectionDlg controllers;
  controllers.m_ControlSystemCatalogue.ReadControlSystemCatalogue();
  for (CEquipmentMap* pNode : Nodes(EQUIPMENT_IN)) static_cast<CInUnitMap*>(pNode)->m_nControlZoneNo = 1;
  HController group;
  group.m_szModel = L"GRC-16";
  group.m_nNum = 1;
  group.m_nType = 4;
  UnitNamed(L"Büro Nord 1")->m_ArrayGroupController.Add(group);
  for (const char* szLanguage : kLanguages) {
    g_pLanguage->SetLanguage(CString(szLanguage));
    LookAtCalculated("labels-boxes-" + std::string(szLanguage));
  }
  EXPECT_TRUE(m_faults.empty()) << "labels that cannot be read:" << m_faults;
}

// AHU kits as a person makes them: a joint's two units made kits of one AHU
// from the joint's menu, each kit's and the AHU's dialog closed with OK.
TEST_F(DiagramLabels, AhuKitsReadInEveryLanguage) {
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Luft", L"Heat Pump", L"Two pipe system", L"HPX-280"));
  auto* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pOdu->NEXTEQUIPMENT));
  auto* pJoint = static_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJoint->LEFT_EQUIPMENT, L"WAL-22", L"Halle Süd 1", L"R1", 5.5));
  ASSERT_NO_FATAL_FAILURE(DropUnit(pJoint->RIGHT_EQUIPMENT, L"WAL-28", L"Зал 2", L"R2", 6));
  ASSERT_TRUE(Choose(pJoint, ID_MENU_AHU_BOX));
  ASSERT_FALSE(Nodes(EQUIPMENT_AHU).empty());
  ASSERT_NO_FATAL_FAILURE(ConfirmAhuDialogs(L"7.5"));
  for (const char* szLanguage : kLanguages) {
    g_pLanguage->SetLanguage(CString(szLanguage));
    LookAtCalculated("labels-kits-" + std::string(szLanguage));
  }
  EXPECT_TRUE(m_faults.empty()) << "labels that cannot be read:" << m_faults;
}

// Controllers on the wiring diagram: a zone of three units whose first
// carries a group controller of quantity 3 (the others hang on brackets), a
// unit with one wired controller twice, and one with two different wired
// controllers, their models and terminal texts beside the units; one unit
// has no model (its product only). The piping diagram of the same system too.
TEST_F(DiagramLabels, ControllersOnTheWiringReadInEveryLanguage) {
  CElectricSelectionDlg controllers;  // the catalogue of controllers the symbols read
  controllers.m_ControlSystemCatalogue.ReadControlSystemCatalogue();
  ASSERT_NO_FATAL_FAILURE(NewProject(L"Steuerung"));
  CMP2Map* pLast = DropJointChain(4, L"WAL-22", L"Besprechung");
  ASSERT_NE(pLast, nullptr);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pLast->RIGHT_EQUIPMENT, L"WAL-22", L"Besprechung 5", L"R", 9));
  auto entry = [](const wchar_t* szModel, int nNum, int nType) {
    HController controller;
    controller.m_szModel = szModel;
    controller.m_nNum = nNum;
    controller.m_nType = nType;
    return controller;
  };
  std::vector<CInUnitMap*> units;
  for (CEquipmentMap* pNode : Nodes(EQUIPMENT_IN)) units.push_back(static_cast<CInUnitMap*>(pNode));
  ASSERT_EQ(units.size(), 5u);
  for (int i = 0; i < 5; i++) units[static_cast<size_t>(i)]->m_nControlZoneNo = i < 3 ? 1 : i;
  units[0]->m_ArrayGroupController.Add(entry(L"GRC-16", 3, 4));
  units[3]->m_ArrayStandardController.Add(entry(L"WRC-10", 2, 1));
  units[4]->m_ArrayStandardController.Add(entry(L"WRC-10", 1, 1));
  units[4]->m_ArrayStandardController.Add(entry(L"VXK-52T/RM", 1, 1));
  units[1]->m_pUnit->m_szModel.Empty();
  for (const char* szLanguage : kLanguages) {
    g_pLanguage->SetLanguage(CString(szLanguage));
    LookAtPiping("labels-controllers-" + std::string(szLanguage) + "-piping");
    LookAtWiring("labels-controllers-" + std::string(szLanguage) + "-wiring");
  }
  EXPECT_TRUE(m_faults.empty()) << "labels that cannot be read:" << m_faults;
}

// The palette of the piping page, its pictures as wide as their titles in
// the language, stays clear of the zoom row and the catalogue list beside
// it, on a page as wide as a screen of 1,024 pixels leaves it and on a wider one.
TEST_F(DiagramLabels, PaletteStaysClearOfTheZoomRowAndTheCatalogueList) {
  OpenDemo(1);
  std::string found;
  for (const char* szLanguage : kLanguages) {
    g_pLanguage->SetLanguage(CString(szLanguage));
    for (int nWidth : {785, 1040}) {
      for (int i = 0; i < m_pProject->m_ArrayUnitSystem.GetSize(); i++) {
        ShowSystem(i);
        m_pPage->SetWindowPos(nullptr, 0, 0, nWidth, 700, SWP_NOZORDER);
        m_pPage->InitCmbIduCatalog();
        for (int nCatalog = 0; nCatalog < m_pPage->m_cbIduCatalog.GetCount(); nCatalog++) {
        port::user::SelectItem(&m_pPage->m_cbIduCatalog, nCatalog);
        std::vector<CWnd*> row = {&m_pPage->m_sliderZoom, &m_pPage->m_btnZoomIn, &m_pPage->m_btnZoomOut,
                                  &m_pPage->m_btnUp, &m_pPage->m_btnDown, &m_pPage->m_cbIduCatalog};
        int nShown = 0;
        for (CDrawPictureStatic* pPicture : m_pPage->m_PicAr) {
          if ((pPicture->GetStyle() & WS_VISIBLE) == 0) continue;
          nShown++;
          CRect rcPicture;
          pPicture->GetWindowRect(&rcPicture);
          for (CWnd* pControl : row) {
            if ((pControl->GetStyle() & WS_VISIBLE) == 0) continue;
            CRect rcControl, both;
            pControl->GetWindowRect(&rcControl);
            if (both.IntersectRect(&rcPicture, &rcControl))
              found += "\n  " + std::string(szLanguage) + ", " + std::to_string(nWidth) + " wide, system " +
                       std::to_string(i + 1) + ", catalogue " + std::to_string(nCatalog + 1) + ": a picture at " + BoxText(rcPicture) + " under the control " +
                       std::to_string(pControl->GetDlgCtrlID()) + " at " + BoxText(rcControl);
          }
        }
        EXPECT_GE(nShown, 2) << szLanguage << " " << nWidth;  // the joint and a unit at least
        port::GrabWindow(m_pPage.get(), testsupport::WinPath(testsupport::OutputPath(
                                            "labels-palette-" + std::string(szLanguage) + "-" +
                                            std::to_string(nWidth) + "-system" + std::to_string(i + 1) + "-" +
                                            std::to_string(nCatalog + 1) + ".png")));
        }
      }
    }
  }
  EXPECT_TRUE(found.empty()) << "palette pictures under other controls:" << found;
}

}  // namespace
