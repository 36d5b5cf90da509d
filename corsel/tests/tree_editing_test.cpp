// Editing the piping tree in the editor as a user does: drops from the
// palette with the connection rules, new indoor units through their dialog,
// copy and paste of units and branches, deleting with the delete-choice
// dialog and folding of joints, the Delete key, default numbering, and the
// clipboard and drag faults. Every case checks that the tree stays whole:
// each node reachable from the outdoor unit, each indoor unit with its room row.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "DefaultInUnitNo.h"
#include "DeleteAskDlg.h"
#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "DrawingDlg.h"
#include "EditInUnit.h"
#include "EquipmentSymbols.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "MSModel.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "NodeTexts.h"
#include "PipingSystemBuilder.h"
#include "PipingWindows.h"
#include "ProjectWindow.h"
#include "ProductDbFixture.h"
#include "RowData.h"
#include "TreeEdit.h"
#include "port/responder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

class EditWindows : public HPipingWindows {
 public:
  void RefreshButtonStatus() override { calls.push_back("buttons"); }
  bool IsPipingPageVisible() const override { return true; }
  void ClearLaterPageFlags() override { calls.push_back("page flags"); }
  void ClearWiringDiagram() override { calls.push_back("wiring"); }
  std::vector<std::string> calls;
  bool Called(const std::string& sz) const { return std::find(calls.begin(), calls.end(), sz) != calls.end(); }
};

// A palette picture that is never shown: the source of the drops.
class PalettePicture : public CDrawPictureStatic {
 public:
  PalettePicture() : CDrawPictureStatic(nullptr, 60, 50, 0) {}
};

class TreeEditingTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pMain->SetSelectionMark(1);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    m_pProject->m_nSelection = 1;
    m_pBefore = g_pPipingWindows;
    g_pPipingWindows = &m_windows;
    m_pPageBefore = g_pDrawingDlg;
    g_pDrawingDlg = &m_page;
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, L"Piping", WS_POPUP | WS_VISIBLE, 0, 0, 1400, 900, nullptr, nullptr));
    ASSERT_TRUE(m_editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1400, 900), &m_frame, &m_container));
    m_editor.SetVirtualSize(CSize(15000, 15000));
    m_editor.ShowGrid(FALSE);
    m_editor.SetZoom(1.0);
  }
  void TearDown() override {
    m_page.m_pCurPicture = nullptr;
    m_page.m_bDragging = 0;
    m_editor.SetUnitSystem(nullptr);
    m_pProject.reset();
    m_editor.ClearDiagram();
    m_editor.DestroyWindow();
    m_frame.DestroyWindow();
    g_pDrawingDlg = m_pPageBefore;
    g_pPipingWindows = m_pBefore;
    for (CUnit* pUnit : m_units) delete pUnit;
    ProductDbTest::TearDown();
  }

  // A system of the demo catalogue: two-pipe heat pump (-1), three-pipe heat
  // recovery (1) or mini (2), shown in the editor with its outdoor unit.
  PipingSystemBuilder& System(int nStyle = -1) {
    const wchar_t* szModel = nStyle == 1 ? L"HRX-224" : nStyle == 2 ? L"MNX-140" : L"HPX-615";
    // Each system a name of its own, as the system manager gives them: a file
    // with two systems of one name opens with the later one renamed.
    CString szName(L"Test system");
    if (!m_systems.empty()) szName.AppendFormat(L" %d", static_cast<int>(m_systems.size()) + 1);
    m_systems.push_back(std::make_unique<PipingSystemBuilder>(*m_pProject, szModel, szName.GetString()));
    PipingSystemBuilder& b = *m_systems.back();
    CUnitSystem& s = *b.m_pSystem;
    s.SetConnectPipeStyle(nStyle);
    COutUnit& out = s.m_OutUnit;
    if (nStyle == 1) {
      s.m_szContents = out.m_szContents = L"Heat Recovery";
      s.m_szSeries = out.m_szSeries = L"VRF_3";
      out.m_szProductName = L"Heat recovery outdoor unit";
      out.m_szPrefix = L"HRX";
    } else if (nStyle == 2) {
      s.m_szContents = out.m_szContents = L"Mini";
      s.m_szSeries = out.m_szSeries = L"Mini HP";
      out.m_szProductName = L"Mini outdoor unit";
      out.m_szPrefix = L"MNX";
    }
    return b;
  }
  void Show(PipingSystemBuilder& b) {
    m_editor.SetUnitSystem(b.m_pSystem);
    port::PumpMessages();
  }
  // A catalogue unit record of the wall series (heat pump unless given).
  CUnit* Wall(const wchar_t* szModel, const wchar_t* szContents = L"Heat Pump", const wchar_t* szSeries = L"VRF_2") {
    auto* pUnit = new CUnit();
    pUnit->m_szProductName = L"Wall mounted unit";
    pUnit->m_szContents = szContents;
    pUnit->m_szSeries = szSeries;
    pUnit->m_szRefrigerant = L"R410A";
    pUnit->m_szPrefix = L"WAL";
    pUnit->m_szModel = szModel;
    pUnit->m_nStyle = 2;
    pUnit->ReadModelInfo();
    m_units.push_back(pUnit);
    return pUnit;
  }
  // The record a palette picture of a unit carries: with selection method 1
  // a catalogue record (the node gets a room row of its own as it joins the
  // system); with 0 the record of one of the system's room rows, as the
  // palette offers them.
  CUnit* PaletteUnit(CUnitSystem& s, const wchar_t* szModel) {
    CUnit* pUnit = Wall(szModel, s.m_OutUnit.m_szContents, s.m_OutUnit.m_szSeries);
    if (SelectionMethodInForce() != 0) return pUnit;
    auto* pRow = new CRowData;
    pRow->m_Unit.CopyFrom(*pUnit);
    m_pProject->m_ListRowData.AddTail(pRow);
    s.m_RowList.AddTail(pRow);
    return &pRow->m_Unit;
  }
  // An indoor unit with a room row, as the editor places one.
  CInUnitMap* Unit(PipingSystemBuilder& b, CEquipmentMap*& slot, CEquipmentMap* pHolder, const wchar_t* szModel,
                   int nNo = 0) {
    auto* pNode = new CInUnitMap();
    pNode->m_pUnit = PaletteUnit(*b.m_pSystem, szModel);
    pNode->SetNo(nNo);
    return PutNode(*b.m_pSystem, slot, pHolder, pNode, 5.0);
  }
  static CEntity* Symbol(CEquipmentMap* pNode) { return TranslateDiagramEntity(pNode); }
  static CPoint Centre(CEquipmentMap* pNode) { return TranslateDiagramEntity(pNode)->GetRect().CenterPoint(); }

  // A drag of a palette picture of the kind released over the node's symbol.
  void Drop(int nKind, CEquipmentMap* pTarget, CUnit* pUnit = nullptr) {
    ASSERT_NE(Symbol(pTarget), nullptr);
    DropAt(nKind, Centre(pTarget), pUnit);
  }
  void DropAt(int nKind, CPoint pt, CUnit* pUnit = nullptr) {
    m_picture.m_nStyle = nKind;
    m_picture.m_pUnit = pUnit;
    m_picture.m_bLayered = 0;
    m_page.m_pCurPicture = &m_picture;
    m_page.m_bDragging = 1;
    port::user::Mouse(&m_editor, WM_MOUSEMOVE, pt, MK_LBUTTON);
    port::user::Mouse(&m_editor, WM_LBUTTONUP, pt);
  }
  void Click(CEquipmentMap* pNode) {
    const CPoint pt = Centre(pNode);
    port::user::Mouse(&m_editor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&m_editor, WM_LBUTTONUP, pt);
  }
  // The node becomes the context entity as a right click would make it.
  void Pick(CEquipmentMap* pNode) { m_editor.m_pContextEntity = Symbol(pNode); }

  // The tree is whole: the node list is exactly what hangs from the outdoor
  // unit, every parent link matches its outlet, every empty outlet is drawn
  // at most once, and every indoor unit refers to a room row of the system.
  static void ExpectWhole(CUnitSystem& s) {
    SCOPED_TRACE("tree check");
    CEquipmentMap* pOdu = s.GetOutUnitMap();
    ASSERT_NE(pOdu, nullptr);
    const std::vector<CEquipmentMap*> reached = SubtreeNodes(pOdu);
    std::set<CEquipmentMap*> listed;
    for (CEquipmentMap* p : s.m_EquipmentAr) listed.insert(p);
    EXPECT_EQ(std::set<CEquipmentMap*>(reached.begin(), reached.end()), listed);
    EXPECT_EQ(listed.size(), static_cast<size_t>(s.GetEquipmentMapCount())) << "a node listed twice";
    for (CEquipmentMap* p : reached) {
      if (p->getType() != EQUIPMENT_IN) continue;
      auto* pIn = static_cast<CInUnitMap*>(p);
      bool bRow = false;
      for (POSITION pos = s.m_RowList.GetHeadPosition(); pos != nullptr;)
        if (&s.m_RowList.GetNext(pos)->m_Unit == pIn->m_pUnit) bRow = true;
      EXPECT_TRUE(bRow) << "indoor unit " << pIn->GetNo() << " without its room row";
    }
  }
  int Rows(CUnitSystem& s) const { return static_cast<int>(s.m_RowList.GetCount()); }
  // A system as a file keeps it: its node kinds in order, each indoor unit
  // with its model, and its row count.
  static std::string Kept(CUnitSystem& s) {
    std::string kept;
    for (CEquipmentMap* p : s.m_EquipmentAr) {
      kept += std::to_string(p->getType());
      if (auto* pIn = dynamic_cast<CInUnitMap*>(p))
        kept += pIn->m_pUnit != nullptr ? ":" + Utf8(pIn->m_pUnit->m_szModel) : ":-";
      kept += " ";
    }
    return kept + "rows " + std::to_string(s.m_RowList.GetCount());
  }
  // The project saved and opened again keeps every system as it was edited.
  void ExpectSavedAndReopened() {
    SCOPED_TRACE("saved and reopened");
    testsupport::TempFolder folder;
    const CString szPath = folder.Win("edited.prj");
    ASSERT_EQ(m_pProject->SaveProjectToFile(szPath), 1);
    CProject* const pCurrent = g_pProject;
    std::vector<std::string> back;
    {
      CProject reopened;
      EXPECT_EQ(reopened.OpenProjectData(szPath), 1);
      for (CUnitSystem* p : reopened.m_ArrayUnitSystem) back.push_back(Kept(*p));
    }
    g_pProject = pCurrent;
    std::vector<std::string> edited;
    for (CUnitSystem* p : m_pProject->m_ArrayUnitSystem) edited.push_back(Kept(*p));
    EXPECT_EQ(back, edited);
  }
  // The texts of the message boxes shown.
  static std::vector<std::string> Boxes(const port::CScriptedResponder& script) {
    std::vector<std::string> texts;
    for (const auto& r : script.Shown())
      if (r.kind == port::ModalKind::MessageBox) texts.push_back(Utf8(r.strText));
    return texts;
  }
  static std::string Tr(const wchar_t* szKey) { return Utf8(g_pLanguage->_GETString(szKey, CString())); }
  // The question before the indoor unit is replaced, naming it.
  static std::string ReplaceAsked(const CEquipmentMap* pUnit) {
    CString szText;
    szText.Format(g_pLanguage->_GETString(L"Replace the indoor unit %s?", CString()),
                  dynamic_cast<const CInUnitMap*>(pUnit)->m_szNo.GetString());
    return Utf8(szText);
  }

  std::unique_ptr<CProject> m_pProject;
  std::vector<std::unique_ptr<PipingSystemBuilder>> m_systems;
  std::vector<CUnit*> m_units;
  EditWindows m_windows;
  HPipingWindows* m_pBefore = nullptr;
  CDrawingDlg* m_pPageBefore = nullptr;
  CDrawingDlg m_page;
  PalettePicture m_picture;
  CWnd m_frame;
  CContainer m_container;
  CDrawEquipmentEditor m_editor;
};

// ---- Default numbering ----

TEST_F(TreeEditingTest, DefaultIndoorNumbers) {
  struct Case {
    const char* szName;
    std::vector<std::pair<const wchar_t*, int>> units;  // name, number
    int nExpected;
  };
  const Case cases[] = {
      {"unnamed 1 and 3", {{L"", 1}, {L"", 3}}, 2},
      {"name IDU1 (number 7), unnamed 2", {{L"IDU1", 7}, {L"", 2}}, 3},
      {"a name in another case takes nothing", {{L"idu1", 0}}, 1},
      {"no units", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    PipingSystemBuilder& b = System();
    CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
    pJoint->SetNo(1);  // not an indoor unit: its number takes nothing
    CEquipmentMap** arSlots[2] = {&pJoint->LEFT_EQUIPMENT, &pJoint->RIGHT_EQUIPMENT};
    for (size_t i = 0; i < c.units.size(); i++) {
      CInUnitMap* pUnit = Unit(b, *arSlots[i], pJoint, L"WAL-22", c.units[i].second);
      pUnit->m_szNo = c.units[i].first;
    }
    CDefaultInUnitNo numbers(b.m_pSystem);
    EXPECT_EQ(numbers.GetDefaultInUnitNo(), c.nExpected);
  }
  // Names added by hand count; each question looks at the system afresh.
  PipingSystemBuilder& b = System();
  CDefaultInUnitNo numbers(b.m_pSystem);
  numbers.AddString(L"IDU1");
  numbers.AddString(2);
  EXPECT_EQ(numbers.IsHaveNo(1), 1);
  EXPECT_EQ(numbers.IsHaveNo(2), 1);
  EXPECT_EQ(numbers.IsHaveNo(3), 0);
  EXPECT_EQ(numbers.GetDefaultInUnitNo(), 1);  // Check rebuilt the list from the system
  CDefaultInUnitNo none;
  EXPECT_EQ(none.Check(), 0);
}

// ---- The delete-choice dialog ----

TEST_F(TreeEditingTest, DeleteChoiceDialog) {
  struct Case {
    int nKind;
    std::vector<UINT> shown;
    UINT nPress;
    int nChoice;
  };
  const std::vector<UINT> kAll = {IDC_DELASK_DELETE_ALL, IDC_DELASK_DELETE_UP, IDC_DELASK_DELETE_DOWN, IDCANCEL};
  const std::vector<UINT> kUnit = {IDC_DELASK_DELETE, IDC_DELASK_DELETE_BRANCH, IDCANCEL};
  const Case cases[] = {
      {0, kAll, IDC_DELASK_DELETE_ALL, 0}, {0, kAll, IDC_DELASK_DELETE_UP, 1}, {0, kAll, IDC_DELASK_DELETE_DOWN, 2},
      {0, kAll, IDCANCEL, -1},             {1, kUnit, IDC_DELASK_DELETE, 0},   {1, kUnit, IDC_DELASK_DELETE_BRANCH, 1},
      {1, kUnit, IDCANCEL, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " button " << c.nPress);
    port::CScriptedResponder script;
    script.OnDialog(IDD_DELETE_ASK, [&](port::CModalRequest& r) -> port::CModalReply {
      std::vector<UINT> shown;
      const UINT arIDs[] = {IDC_DELASK_DELETE_ALL, IDC_DELASK_DELETE,      IDC_DELASK_DELETE_UP,
                            IDC_DELASK_DELETE_BRANCH, IDC_DELASK_DELETE_DOWN, IDCANCEL};
      for (UINT nID : arIDs)
        if (r.pWnd->GetDlgItem(nID)->IsWindowVisible()) shown.push_back(nID);
      std::vector<UINT> expected = c.shown;
      std::sort(expected.begin(), expected.end());
      std::sort(shown.begin(), shown.end());
      EXPECT_EQ(shown, expected);
      CString szCaption;
      r.pWnd->GetWindowText(szCaption);
      EXPECT_EQ(szCaption, CString(L"Delete Confirm"));
      return static_cast<INT_PTR>(c.nPress);
    });
    CDeleteAskDlg dlg(c.nKind);
    dlg.DoModal();
    EXPECT_EQ(dlg.m_nChoice, c.nChoice);
  }
  // Esc is Cancel; the texts are translated (German).
  port::CScriptedResponder script;
  script.OnDialog(IDD_DELETE_ASK, [](port::CModalRequest& r) -> port::CModalReply {
    port::user::Key(r.pWnd, VK_ESCAPE);
    return 0;
  });
  CDeleteAskDlg dlg(0);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_nChoice, -1);

  CLanguage german(m_pMain->m_AdoConnection, L"German");
  CLanguage* pBefore = g_pLanguage;
  g_pLanguage = &german;
  ASSERT_EQ(german.UpdateData(L"V1.0"), 1);
  port::CScriptedResponder texts;
  texts.OnDialog(IDD_DELETE_ASK, [](port::CModalRequest& r) -> port::CModalReply {
    CString szText;
    r.pWnd->GetDlgItem(IDC_DELASK_DELETE_BRANCH)->GetWindowText(szText);
    EXPECT_EQ(szText, CString(L"Mit Abzweig löschen"));
    r.pWnd->GetDlgItem(IDCANCEL)->GetWindowText(szText);
    EXPECT_EQ(szText, CString(L"Abbrechen"));
    return IDCANCEL;
  });
  CDeleteAskDlg unitDlg(1);
  unitDlg.DoModal();
  g_pLanguage = pBefore;
}

// ---- Drops and the connection rules ----

// Each rule refuses with its message and lets the drop through at its limit.
// Units come from the rooms here (selection method 0), so that no dialog runs.
TEST_F(TreeEditingTest, ConnectionRulesOfADrop) {
  m_pMain->SetSelectionMark(0);
  m_pProject->m_nSelection = 0;
  const wchar_t* kFour = L"The quantity of each group downstream indoor units for each MS should be less than 4.";
  // A mode-selection box on the outdoor unit of a three-pipe system, with
  // its main flag; its group 1 holds a chain of joints whose places are
  // counted: each joint gives one unit place on its branch and the last
  // joint's main outlet is empty.
  struct Tree {
    PipingSystemBuilder* b;
    CMSMap* pBox;
    CEquipmentMap* pTarget;
  };
  auto boxWithChain = [&](int nJoints, bool bMainFlag) {
    PipingSystemBuilder& b = System(1);
    auto* pBox = PutNode(*b.m_pSystem, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMSMap(1), 10.0);
    pBox->MAIN_MS = bMainFlag ? 1 : 0;
    pBox->Model = L"MSX-2R";
    CEquipmentMap** pSlot = &pBox->NEXTEQUIPMENT1;
    CEquipmentMap* pHolder = pBox;
    for (int i = 0; i < nJoints; i++) {
      CMP2Map* pJoint = b.Joint(*pSlot, pHolder, 3);
      Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22");
      pHolder = pJoint;
      pSlot = &pJoint->RIGHT_EQUIPMENT;
    }
    return Tree{&b, pBox, *pSlot};
  };
  struct Case {
    const char* szCase;
    std::function<Tree()> build;
    int nKind;
    const wchar_t* szMessage;  // null: accepted
  };
  const std::vector<Case> cases = {
      {"1 box in a two-pipe system",
       [&] {
         PipingSystemBuilder& b = System(-1);
         return Tree{&b, nullptr, b.m_pOdu->NEXTEQUIPMENT};
       },
       PICTURE_MS, L"This series doesn't support three pipe."},
      {"1 box in a three-pipe system",
       [&] {
         PipingSystemBuilder& b = System(1);
         return Tree{&b, nullptr, b.m_pOdu->NEXTEQUIPMENT};
       },
       PICTURE_MS, nullptr},
      {"2 box below a box without main flag", [&] { return boxWithChain(0, false); }, PICTURE_MS,
       L"CS box already exists."},
      {"3 box below a group of a box with main flag", [&] { return boxWithChain(0, true); }, PICTURE_MS,
       L"CS box already exists."},
      {"3 box on the main outlet of a box with main flag",
       [&] {
         Tree t = boxWithChain(0, true);
         t.pTarget = t.pBox->NEXTEQUIPMENT_MAIN;
         return t;
       },
       PICTURE_MS, nullptr},
      {"4 four-way box below a four-way box",
       [&] {
         PipingSystemBuilder& b = System(2);
         auto* pBox = PutNode(*b.m_pSystem, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMP4Map(), 10.0);
         return Tree{&b, nullptr, pBox->NEXTEQUIPMENT1};
       },
       PICTURE_MP4, L"Another four-divergence box cannot be connected to below thefour-divergence box."},
      {"4 four-way box below a joint",
       [&] {
         PipingSystemBuilder& b = System(2);
         CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 10);
         return Tree{&b, nullptr, pJoint->LEFT_EQUIPMENT};
       },
       PICTURE_MP4, nullptr},
      {"5 joint below the one-unit box",
       [&] {
         Tree t = boxWithChain(0, false);
         t.pBox->Model = GetMS04E();
         return t;
       },
       PICTURE_JOINT, L"MSMODEL_04E can connect with one indoor unit only."},
      {"7 joint below the older two-group box",
       [&] {
         Tree t = boxWithChain(0, false);
         t.pBox->Model = GetMS02N1();
         return t;
       },
       PICTURE_JOINT, L"MSMODEL_02_OLD can connect with one indoor unit only."},
      {"8 joint at 4 places of a group", [&] { return boxWithChain(3, false); }, PICTURE_JOINT, kFour},
      {"8 joint at 3 places of a group", [&] { return boxWithChain(2, false); }, PICTURE_JOINT, nullptr},
      {"9 joint behind the main outlet holding 2 places",
       [&] {
         Tree t = boxWithChain(0, true);
         CMP2Map* pJoint = t.b->Joint(t.pBox->NEXTEQUIPMENT_MAIN, t.pBox, 3);
         t.pTarget = pJoint->LEFT_EQUIPMENT;
         return t;
       },
       PICTURE_JOINT, L"The quantity of each group downstream MS for each Main MS should be less than 2."},
      {"9 joint on the main outlet itself (1 place)",
       [&] {
         Tree t = boxWithChain(0, true);
         t.pTarget = t.pBox->NEXTEQUIPMENT_MAIN;
         return t;
       },
       PICTURE_JOINT, nullptr},
      {"10 four-way box at 4 places of a group", [&] { return boxWithChain(3, false); }, PICTURE_MP4, kFour},
      {"10 four-way box at 3 places of a group", [&] { return boxWithChain(2, false); }, PICTURE_MP4, nullptr},
      {"11 unit on the outdoor unit of a three-pipe system",
       [&] {
         PipingSystemBuilder& b = System(1);
         return Tree{&b, nullptr, b.m_pOdu->NEXTEQUIPMENT};
       },
       PICTURE_INDOOR, L"Indoor unit must be connected after MS box."},
      {"11 unit on the outdoor unit of a two-pipe system",
       [&] {
         PipingSystemBuilder& b = System(-1);
         return Tree{&b, nullptr, b.m_pOdu->NEXTEQUIPMENT};
       },
       PICTURE_INDOOR, nullptr},
      {"12 unit at 5 places of a group", [&] { return boxWithChain(4, false); }, PICTURE_INDOOR, kFour},
      {"12 unit at 4 places of a group", [&] { return boxWithChain(3, false); }, PICTURE_INDOOR, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    Tree t = c.build();
    CUnitSystem& s = *t.b->m_pSystem;
    Show(*t.b);
    const int nNodes = s.GetEquipmentMapCount();
    CEquipmentMap* pHolder = t.pTarget->m_pParent;
    CEquipmentMap** pSlot = OutletHolding(pHolder, t.pTarget);
    ASSERT_NE(pSlot, nullptr);
    port::CScriptedResponder script;
    if (c.szMessage != nullptr) script.OnMessageBox(IDOK);
    Drop(c.nKind, t.pTarget, c.nKind == PICTURE_INDOOR ? PaletteUnit(s, L"WAL-28") : nullptr);
    EXPECT_EQ(m_page.m_bDragging, 0);
    EXPECT_EQ(m_editor.m_pContextEntity, nullptr);
    if (c.szMessage == nullptr) {
      EXPECT_TRUE(Boxes(script).empty());
      EXPECT_EQ(s.GetEquipmentMapCount(), nNodes + 1);
      EXPECT_NE((*pSlot)->getType(), EQUIPMENT_NIL);
    } else {
      EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(c.szMessage)});
      EXPECT_EQ(s.GetEquipmentMapCount(), nNodes);
      EXPECT_EQ(*pSlot, t.pTarget);
    }
    ExpectWhole(s);
    m_editor.SetUnitSystem(nullptr);
  }
}

// The parent-kind table of a new node: which outlets of which parent take
// which palette kind, called on the empty outlet directly.
TEST_F(TreeEditingTest, NewNodeByParentKind) {
  m_pMain->SetSelectionMark(0);
  m_pProject->m_nSelection = 0;
  enum Parent { kOdu, kJointMain, kJointBranch, kBoxGroup, kBoxMain, kFourWay };
  struct Case {
    Parent parent;
    int nKind;
    int nExpectedType;  // EQUIPMENT_NIL: nothing placed
    int nBoxPorts;      // for a new mode-selection box: 2 with its group outlets
  };
  const Case cases[] = {
      {kOdu, PICTURE_INDOOR, EQUIPMENT_IN, 0},        {kOdu, PICTURE_JOINT, EQUIPMENT_MP2, 0},
      {kOdu, PICTURE_MP4, EQUIPMENT_MP4, 0},           {kOdu, PICTURE_MS, EQUIPMENT_MS, 2},
      {kJointMain, PICTURE_INDOOR, EQUIPMENT_IN, 0},   {kJointBranch, PICTURE_JOINT, EQUIPMENT_MP2, 0},
      {kJointMain, PICTURE_MP4, EQUIPMENT_MP4, 0},     {kJointBranch, PICTURE_MS, EQUIPMENT_MS, 2},
      {kBoxGroup, PICTURE_INDOOR, EQUIPMENT_IN, 0},    {kBoxGroup, PICTURE_JOINT, EQUIPMENT_MP2, 0},
      {kBoxGroup, PICTURE_MP4, EQUIPMENT_MP4, 0},      {kBoxGroup, PICTURE_MS, EQUIPMENT_NIL, 0},
      {kBoxMain, PICTURE_JOINT, EQUIPMENT_MP2, 0},     {kBoxMain, PICTURE_MS, EQUIPMENT_MS, 2},
      {kBoxMain, PICTURE_INDOOR, EQUIPMENT_NIL, 0},    {kFourWay, PICTURE_INDOOR, EQUIPMENT_IN, 0},
      {kFourWay, PICTURE_JOINT, EQUIPMENT_NIL, 0},     {kOdu, PICTURE_AHU_KIT, EQUIPMENT_NIL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent " << c.parent << " kind " << c.nKind);
    PipingSystemBuilder& b = System(1);
    CUnitSystem& s = *b.m_pSystem;
    CEquipmentMap* pHolder = b.m_pOdu;
    CEquipmentMap** pSlot = &b.m_pOdu->NEXTEQUIPMENT;
    if (c.parent == kJointMain || c.parent == kJointBranch) {
      CMP2Map* pJoint = b.Joint(*pSlot, pHolder, 3);
      pHolder = pJoint;
      pSlot = c.parent == kJointMain ? &pJoint->RIGHT_EQUIPMENT : &pJoint->LEFT_EQUIPMENT;
    } else if (c.parent == kBoxGroup || c.parent == kBoxMain) {
      auto* pBox = PutNode(s, *pSlot, pHolder, new CMSMap(1), 3.0);
      pBox->MAIN_MS = 1;
      pHolder = pBox;
      pSlot = c.parent == kBoxGroup ? &pBox->NEXTEQUIPMENT2 : &pBox->NEXTEQUIPMENT_MAIN;
    } else if (c.parent == kFourWay) {
      auto* pBox = PutNode(s, *pSlot, pHolder, new CMP4Map(), 3.0);
      pHolder = pBox;
      pSlot = &pBox->NEXTEQUIPMENT3;
    }
    Show(b);
    (*pSlot)->pipe.m_dbLength = 7.5;
    (*pSlot)->pipe.m_nBowCount = 3;
    CUnit* pUnit = PaletteUnit(s, L"WAL-28");
    m_picture.m_nStyle = c.nKind;
    m_picture.m_pUnit = pUnit;
    m_page.m_pCurPicture = &m_picture;
    const CPoint ptOutlet = (*pSlot)->m_LeftPt;
    m_editor.AddEquipment(static_cast<CNILUnitMap*>(*pSlot));
    m_page.m_pCurPicture = nullptr;
    ASSERT_NE(*pSlot, nullptr);
    EXPECT_EQ((*pSlot)->getType(), c.nExpectedType);
    EXPECT_EQ((*pSlot)->m_pParent, pHolder);
    if (c.nExpectedType != EQUIPMENT_NIL) {
      EXPECT_EQ((*pSlot)->m_LeftPt, ptOutlet);
    }
    if (c.nExpectedType == EQUIPMENT_IN) {
      auto* pIn = static_cast<CInUnitMap*>(*pSlot);
      // The outlet's pipe length; its bends only on the outdoor unit.
      EXPECT_DOUBLE_EQ(pIn->pipe.m_dbLength, 7.5);
      EXPECT_EQ(pIn->pipe.m_nBowCount, c.parent == kOdu ? 3 : 0);
    } else if (c.nExpectedType != EQUIPMENT_NIL) {
      EXPECT_DOUBLE_EQ((*pSlot)->pipe.m_dbLength, 3.0);
    }
    if (c.nExpectedType == EQUIPMENT_MS) {
      auto* pNew = static_cast<CMSMap*>(*pSlot);
      EXPECT_EQ(pNew->GetCount(), c.nBoxPorts);
      for (int k = 1; k <= 7; k++) EXPECT_TRUE(pNew->GetPort(k) != nullptr && pNew->GetPort(k)->getType() == EQUIPMENT_NIL);
    }
    m_editor.DrawAllEquipmentMap();
    ExpectWhole(s);
    m_editor.SetUnitSystem(nullptr);
  }
}

// A new unit in selection method 1: its dialog runs; OK places it with the
// lowest free number and the outlet's pipe, Cancel keeps the outlet. Under a
// four-way box a unit above 7.1 kW is refused and the dialog comes again.
TEST_F(TreeEditingTest, NewIndoorUnitThroughItsDialog) {
  PipingSystemBuilder& b = System();
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  CInUnitMap* pFirst = Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22", 1);
  pFirst->m_szNo = L"IDU1";
  auto* pBox = PutNode(s, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map(), 3.0);
  Show(b);
  const int nRows = Rows(s);
  CUnit* pPaletteUnit = Wall(L"CS4-90");
  pPaletteUnit->m_szProductName = L"Four-way cassette";
  pPaletteUnit->m_szPrefix = L"CS4";
  pPaletteUnit->ReadModelInfo();
  const CString szPaletteModel = pPaletteUnit->m_szModel;

  // Cancel: the outlet stays.
  {
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_INUNIT, IDCANCEL);
    Drop(PICTURE_INDOOR, pBox->NEXTEQUIPMENT1, pPaletteUnit);
  }
  EXPECT_EQ(pBox->NEXTEQUIPMENT1->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(Rows(s), nRows);
  // A drop that placed nothing leaves the empty outlet as the context entity.
  EXPECT_EQ(m_editor.m_pContextEntity, Symbol(pBox->NEXTEQUIPMENT1));

  // 9.0 kW: the message, then the dialog again, where 7.1 kW is chosen.
  {
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_INUNIT, IDOK);
    script.OnMessageBox(IDOK);
    script.OnDialog(IDD_EDIT_INUNIT, [](port::CModalRequest& r) -> port::CModalReply {
      auto& dlg = *static_cast<CEditInUnit*>(r.pWnd);
      for (int i = 0; i < dlg.m_ListUnit.GetItemCount(); i++) {
        if (dlg.m_ListUnit.GetItemText(i, 0) != L"CS4-71") continue;
        CRect rc;
        dlg.m_ListUnit.EnsureVisible(i, FALSE);
        dlg.m_ListUnit.GetItemRect(i, &rc, LVIR_BOUNDS);
        const POINT pt{rc.left + 20, rc.CenterPoint().y};
        port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONDOWN, pt, MK_LBUTTON);
        port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONUP, pt, 0);
      }
      return IDOK;
    });
    Drop(PICTURE_INDOOR, pBox->NEXTEQUIPMENT1, pPaletteUnit);
    EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(L"The indoor unit capacity can't exceed 24000 Btu/h(7.1 kW)")});
  }
  ASSERT_EQ(pBox->NEXTEQUIPMENT1->getType(), EQUIPMENT_IN);
  auto* pNew = static_cast<CInUnitMap*>(pBox->NEXTEQUIPMENT1);
  EXPECT_EQ(pNew->m_pUnit->m_szModel, CString(L"CS4-71"));
  EXPECT_EQ(pNew->GetNo(), 2);  // IDU1 is taken by a name
  EXPECT_EQ(Rows(s), nRows + 1);
  // The palette's record is not the dialog's: it keeps its model.
  EXPECT_EQ(pPaletteUnit->m_szModel, szPaletteModel);
  EXPECT_EQ(m_editor.m_pContextEntity, nullptr);
  EXPECT_TRUE(m_windows.Called("buttons"));
  ExpectWhole(s);
}

// Selection method 0: the unit of a room is placed once, its picture marked.
// A drop on an existing unit replaces it after "Delete, Confirm?" (its picture
// loses the mark); Cancel changes nothing.
TEST_F(TreeEditingTest, RoomUnitsPlacedOnceAndReplacedOnADrop) {
  m_pMain->SetSelectionMark(0);
  m_pProject->m_nSelection = 0;
  PipingSystemBuilder& b = System();
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  CInUnitMap* pOld = Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22");
  Show(b);
  // The old unit's picture in the palette, marked as placed.
  auto* pOldPicture = new PalettePicture();
  pOldPicture->m_pUnit = pOld->m_pUnit;
  pOldPicture->m_bLayered = 1;
  m_page.m_PicAr.Add(pOldPicture);

  CUnit* pRoomUnit = PaletteUnit(s, L"WAL-45");
  {
    port::CScriptedResponder script;
    Drop(PICTURE_INDOOR, pJoint->RIGHT_EQUIPMENT, pRoomUnit);
  }
  ASSERT_EQ(pJoint->RIGHT_EQUIPMENT->getType(), EQUIPMENT_IN);
  EXPECT_EQ(static_cast<CInUnitMap*>(pJoint->RIGHT_EQUIPMENT)->m_pUnit->m_szModel, CString(L"WAL-45"));
  EXPECT_EQ(m_picture.m_bLayered, 1);

  // Cancel: nothing changes.
  const int nNodes = s.GetEquipmentMapCount();
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDCANCEL);
    const std::string asked = ReplaceAsked(pOld);
    Drop(PICTURE_JOINT, pOld);
    EXPECT_EQ(Boxes(script), std::vector<std::string>{asked});
  }
  EXPECT_EQ(pJoint->LEFT_EQUIPMENT, pOld);
  EXPECT_EQ(s.GetEquipmentMapCount(), nNodes);
  EXPECT_EQ(m_page.m_bDragging, 0);
  // OK: a joint with two empty outlets stands in the old unit's place.
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    Drop(PICTURE_JOINT, pOld);
  }
  ASSERT_EQ(pJoint->LEFT_EQUIPMENT->getType(), EQUIPMENT_MP2);
  auto* pNewJoint = static_cast<CMP2Map*>(pJoint->LEFT_EQUIPMENT);
  EXPECT_EQ(pNewJoint->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pNewJoint->RIGHT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pOldPicture->m_bLayered, 0);
  EXPECT_EQ(s.GetEquipmentMapCount(), nNodes);  // a unit went, a joint came
  EXPECT_TRUE(m_windows.Called("wiring"));
  ExpectWhole(s);
}

// An AHU kit goes only onto a joint or an empty outlet, not in a mini
// system, and not when the outdoor unit refuses AHU equipment, or before its
// model is chosen when no outdoor series of the system's kind takes any (a
// water-source system); a heat-pump system takes one before its model.
TEST_F(TreeEditingTest, AhuKitDrop) {
  struct Case {
    const char* szCase;
    int nStyle;
    const wchar_t* szContents;  // the system's kind before its outdoor model is chosen, else null
    bool bOnUnit;
    const wchar_t* szMessage;
    int nPlaced;  // nodes the drop adds: the kit and its AHU
  };
  const Case cases[] = {
      {"on an indoor unit", -1, nullptr, true, nullptr, 0},
      {"mini system", 2, nullptr, false, L"This series doesn't support AHU kit.", 0},
      {"three-pipe outdoor unit without AHU", 1, nullptr, false, L"The outdoor unit can't connect AHU equipment.", 0},
      {"water source before its outdoor model", -1, L"Water Source", false,
       L"The outdoor unit can't connect AHU equipment.", 0},
      {"heat pump before its outdoor model", -1, L"Heat Pump", false, nullptr, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    PipingSystemBuilder& b = System(c.nStyle);
    if (c.szContents != nullptr) {
      // As the system's name dialog leaves it: its kind, no model yet.
      COutUnit& out = b.m_pSystem->m_OutUnit;
      b.m_pSystem->m_szContents = out.m_szContents = c.szContents;
      out.m_szModel.Empty();
      out.m_szProductName.Empty();
      out.m_szPrefix.Empty();
    }
    CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
    CInUnitMap* pUnit = Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22");
    Show(b);
    const int nNodes = b.m_pSystem->GetEquipmentMapCount();
    port::CScriptedResponder script;
    if (c.szMessage != nullptr) script.OnMessageBox(IDOK);
    Drop(PICTURE_AHU_KIT, c.bOnUnit ? static_cast<CEquipmentMap*>(pUnit) : pJoint->RIGHT_EQUIPMENT);
    if (c.szMessage != nullptr)
      EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(c.szMessage)});
    else
      EXPECT_TRUE(Boxes(script).empty());
    EXPECT_EQ(b.m_pSystem->GetEquipmentMapCount(), nNodes + c.nPlaced);
    EXPECT_EQ(m_page.m_bDragging, 0);
    m_editor.SetUnitSystem(nullptr);
  }
}

// ---- Copy and paste ----

// The indoor units below a node in preorder of the node list, as numbers and names.
std::vector<std::pair<int, std::string>> UnitsBelow(CEquipmentMap* pRoot) {
  std::vector<std::pair<int, std::string>> units;
  for (CEquipmentMap* p : SubtreeNodes(pRoot))
    if (p->getType() == EQUIPMENT_IN) units.push_back({p->GetNo(), Utf8(static_cast<CInUnitMap*>(p)->m_szNo)});
  return units;
}

TEST_F(TreeEditingTest, CopySlots) {
  PipingSystemBuilder& b = System();
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  CInUnitMap* pUnit = Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22");
  auto* pBox = PutNode(*b.m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map(), 3.0);
  Show(b);
  Pick(pJoint);
  m_editor.OnMenuCopy();
  EXPECT_EQ(m_editor.GetCopyMP2Map(), pJoint);
  Pick(pUnit);
  m_editor.OnMenuCopy();
  EXPECT_EQ(m_editor.GetCopyInUnitMap(), pUnit);
  EXPECT_EQ(m_editor.GetCopyMP2Map(), nullptr);  // one slot at a time
  Pick(pBox);
  m_editor.OnMenuCopy();
  EXPECT_EQ(m_editor.GetCopyMP4Map(), pBox);
  EXPECT_EQ(m_editor.GetCopyInUnitMap(), nullptr);
  // Copy on an empty outlet empties the unit and mode-box slots only.
  Pick(pBox->NEXTEQUIPMENT1);
  m_editor.OnMenuCopy();
  EXPECT_EQ(m_editor.GetCopyMP4Map(), pBox);
}

TEST_F(TreeEditingTest, PasteIndoorUnit) {
  PipingSystemBuilder& b = System();
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  CInUnitMap* pSource = Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22", 4);
  pSource->RoomName = L"Office";
  CMP2Map* pJoint2 = b.Joint(pJoint->RIGHT_EQUIPMENT, pJoint, 3);
  CInUnitMap* pOther = Unit(b, pJoint2->LEFT_EQUIPMENT, pJoint2, L"WAL-28", 5);
  auto* pBox = PutNode(s, pJoint2->RIGHT_EQUIPMENT, pJoint2, new CMP4Map(), 3.0);
  Show(b);
  auto* pOtherPicture = new PalettePicture();
  pOtherPicture->m_pUnit = pOther->m_pUnit;
  pOtherPicture->m_bLayered = 1;
  m_page.m_PicAr.Add(pOtherPicture);
  Pick(pSource);
  m_editor.OnMenuCopy();

  // On itself: nothing, and no question to delete what stays.
  {
    port::CScriptedResponder script;
    Pick(pSource);
    m_editor.OnMenuPaste();
    EXPECT_TRUE(Boxes(script).empty());
  }
  EXPECT_EQ(pJoint->LEFT_EQUIPMENT, pSource);
  // On another unit: replaced by a copy with the next free number and no name.
  const int nRows = Rows(s);
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    const std::string asked = ReplaceAsked(pOther);
    Pick(pOther);
    m_editor.OnMenuPaste();
    EXPECT_EQ(Boxes(script), std::vector<std::string>{asked});
  }
  ASSERT_EQ(pJoint2->LEFT_EQUIPMENT->getType(), EQUIPMENT_IN);
  auto* pCopy = static_cast<CInUnitMap*>(pJoint2->LEFT_EQUIPMENT);
  EXPECT_EQ(pCopy->m_pUnit->m_szModel, CString(L"WAL-22"));
  EXPECT_EQ(pCopy->RoomName, CString(L"Office"));
  EXPECT_NE(pCopy->m_pUnit, pSource->m_pUnit);  // a row of its own
  EXPECT_EQ(Rows(s), nRows);                     // one row went, one came
  EXPECT_EQ(pOtherPicture->m_bLayered, 0);
  ExpectWhole(s);

  // Onto a four-way outlet: 9 kW is refused, 7.1 kW accepted.
  pSource->m_pUnit->m_szCapacityTH = L"9.0";
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    Pick(pBox->NEXTEQUIPMENT1);
    m_editor.OnMenuPaste();
    EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(L"The indoor unit capacity can't exceed 24000 Btu/h(7.1 kW)")});
  }
  EXPECT_EQ(pBox->NEXTEQUIPMENT1->getType(), EQUIPMENT_NIL);
  pSource->m_pUnit->m_szCapacityTH = L"7.1";
  Pick(pBox->NEXTEQUIPMENT1);
  m_editor.OnMenuPaste();
  EXPECT_EQ(pBox->NEXTEQUIPMENT1->getType(), EQUIPMENT_IN);
  ExpectWhole(s);

  // Selection method 0: pasting is not offered.
  m_pMain->SetSelectionMark(0);
  Pick(pBox->NEXTEQUIPMENT2);
  m_editor.OnMenuPaste();
  EXPECT_EQ(pBox->NEXTEQUIPMENT2->getType(), EQUIPMENT_NIL);
}

TEST_F(TreeEditingTest, PasteBranchJoint) {
  PipingSystemBuilder& b = System();
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pTop = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  CMP2Map* pSource = b.Joint(pTop->LEFT_EQUIPMENT, pTop, 4);
  pSource->Model = L"BJ-01";
  CInUnitMap* pLeft = Unit(b, pSource->LEFT_EQUIPMENT, pSource, L"WAL-22", 3);
  Unit(b, pSource->RIGHT_EQUIPMENT, pSource, L"WAL-28", 7);
  pLeft->m_szNo = L"Left unit";
  CMP2Map* pTarget = b.Joint(pTop->RIGHT_EQUIPMENT, pTop, 3);
  Show(b);
  Pick(pSource);
  m_editor.OnMenuCopy();
  // Into its own subtree: nothing, no question.
  {
    port::CScriptedResponder script;
    Pick(pLeft);
    m_editor.OnMenuPasteMP2();
  }
  EXPECT_EQ(pSource->LEFT_EQUIPMENT, pLeft);

  const int nNodes = s.GetEquipmentMapCount();
  const int nRows = Rows(s);
  Pick(pTarget->LEFT_EQUIPMENT);
  m_editor.OnMenuPasteMP2();
  ASSERT_EQ(pTarget->LEFT_EQUIPMENT->getType(), EQUIPMENT_MP2);
  auto* pCopy = static_cast<CMP2Map*>(pTarget->LEFT_EQUIPMENT);
  EXPECT_EQ(pCopy->Model, CString(L"BJ-01"));
  EXPECT_DOUBLE_EQ(pCopy->pipe.m_dbLength, 4.0);
  // The units lose their names and get the numbers whose names no unit of
  // the system shows (the sources show "Left unit" and IDU7), in the order
  // they are copied: the branch outlet's first; the picture names them from
  // the prefix. Each has a new row.
  auto units = UnitsBelow(pCopy);
  std::sort(units.begin(), units.end());
  EXPECT_EQ(units, (std::vector<std::pair<int, std::string>>{{1, "IDU1"}, {2, "IDU2"}}));
  EXPECT_EQ(s.GetEquipmentMapCount(), nNodes + 3);
  EXPECT_EQ(Rows(s), nRows + 2);
  // The new nodes joined the list in preorder: the joint, its branch, its main.
  const int nAt = s.GetEquipmentMapIndex(pCopy);
  EXPECT_EQ(s.GetEquipmentMap(nAt + 1), pCopy->LEFT_EQUIPMENT);
  EXPECT_EQ(s.GetEquipmentMap(nAt + 2), pCopy->RIGHT_EQUIPMENT);
  ExpectWhole(s);
}

TEST_F(TreeEditingTest, PasteRefusalsInThreePipeAndBelowFourWayBoxes) {
  // A joint of units onto an outlet with no mode-selection box above it.
  PipingSystemBuilder& b = System(1);
  CUnitSystem& s = *b.m_pSystem;
  auto* pBox = PutNode(s, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMSMap(1), 3.0);
  CMP2Map* pSource = b.Joint(pBox->NEXTEQUIPMENT1, pBox, 3);
  Unit(b, pSource->LEFT_EQUIPMENT, pSource, L"WAL-22");
  Unit(b, pSource->RIGHT_EQUIPMENT, pSource, L"WAL-22");
  PipingSystemBuilder& other = System(1);
  Show(b);
  Pick(pSource);
  m_editor.OnMenuCopy();  // a source of another system than the one edited next
  Show(other);
  const int nNodes = other.m_pSystem->GetEquipmentMapCount();
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    Pick(other.m_pOdu->NEXTEQUIPMENT);
    m_editor.OnMenuPasteMP2();
    EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(L"Indoor unit must be connected after MS box.")});
  }
  EXPECT_EQ(other.m_pSystem->GetEquipmentMapCount(), nNodes);
  EXPECT_EQ(m_editor.m_pContextEntity, nullptr);  // reset
  // Below a box it is accepted, into the edited system.
  RemovePipingSymbol(other.m_pOdu->NEXTEQUIPMENT);  // the shown outlet's symbol goes before the outlet
  auto* pOtherBox = PutNode(*other.m_pSystem, other.m_pOdu->NEXTEQUIPMENT, other.m_pOdu, new CMSMap(1), 3.0);
  m_editor.DrawAllEquipmentMap();
  Pick(pOtherBox->NEXTEQUIPMENT2);
  m_editor.OnMenuPasteMP2();
  EXPECT_EQ(pOtherBox->NEXTEQUIPMENT2->getType(), EQUIPMENT_MP2);
  EXPECT_EQ(other.m_pSystem->GetEquipmentMapCount(), nNodes + 4);
  ExpectWhole(*other.m_pSystem);
  ExpectWhole(s);
  // A box pasted below itself: nothing, no message; below another box of a
  // three-pipe system: refused.
  Show(b);
  Pick(pBox);
  m_editor.OnMenuCopy();
  Pick(pBox->NEXTEQUIPMENT2);
  m_editor.OnMenuPasteMSBox();
  EXPECT_EQ(pBox->NEXTEQUIPMENT2->getType(), EQUIPMENT_NIL);
  Show(other);
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    Pick(pOtherBox->NEXTEQUIPMENT1);
    m_editor.OnMenuPasteMSBox();
    EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(L"CS box can't be connected after MS box.")});
  }
  EXPECT_EQ(pOtherBox->NEXTEQUIPMENT1->getType(), EQUIPMENT_NIL);
  ExpectWhole(*other.m_pSystem);
}

TEST_F(TreeEditingTest, PasteFourWayAndModeSelectionBoxes) {
  PipingSystemBuilder& b = System(1);
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pTop = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  // A four-way box of count 3 with outlets 1 and 3 filled.
  auto* pFourWay = PutNode(s, pTop->LEFT_EQUIPMENT, pTop, new CMP4Map(), 3.0);
  pFourWay->Count = 3;
  pFourWay->Model = L"MPX-4";
  Unit(b, pFourWay->NEXTEQUIPMENT1, pFourWay, L"WAL-22", 1);
  Unit(b, pFourWay->NEXTEQUIPMENT3, pFourWay, L"WAL-22", 2);
  // A box of count 2 with a unit in each group, a joint in group 3 (beyond
  // the count) and a second box on its main outlet.
  CMP2Map* pJoint = b.Joint(pTop->RIGHT_EQUIPMENT, pTop, 3);
  auto* pBox = PutNode(s, pJoint->LEFT_EQUIPMENT, pJoint, new CMSMap(1), 3.0);
  pBox->Model = L"MSX-2R";
  pBox->MAIN_MS = 1;
  Unit(b, pBox->NEXTEQUIPMENT1, pBox, L"WAL-22", 3);
  Unit(b, pBox->NEXTEQUIPMENT2, pBox, L"WAL-22", 4);
  PutNode(s, pBox->NEXTEQUIPMENT_MAIN, pBox, new CMSMap(1), 3.0);
  CMP2Map* pEnd = b.Joint(pJoint->RIGHT_EQUIPMENT, pJoint, 3);
  Show(b);

  Pick(pFourWay);
  m_editor.OnMenuCopy();
  Pick(pEnd->LEFT_EQUIPMENT);
  m_editor.OnMenuPasteMP4();
  ASSERT_EQ(pEnd->LEFT_EQUIPMENT->getType(), EQUIPMENT_MP4);
  auto* pFourCopy = static_cast<CMP4Map*>(pEnd->LEFT_EQUIPMENT);
  EXPECT_EQ(pFourCopy->Count, 3);
  EXPECT_EQ(pFourCopy->Model, CString(L"MPX-4"));
  EXPECT_EQ(pFourCopy->NEXTEQUIPMENT1->getType(), EQUIPMENT_IN);
  EXPECT_EQ(pFourCopy->NEXTEQUIPMENT2->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pFourCopy->NEXTEQUIPMENT3->getType(), EQUIPMENT_IN);
  // A four-way box is not pasted below one.
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    Pick(pFourCopy->NEXTEQUIPMENT2);
    m_editor.OnMenuPasteMP4();
    EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(L"MP4 can't be connected after MP4.")});
  }

  Pick(pBox);
  m_editor.OnMenuCopy();
  const int nNodes = s.GetEquipmentMapCount();
  Pick(pEnd->RIGHT_EQUIPMENT);
  m_editor.OnMenuPasteMSBox();
  ASSERT_EQ(pEnd->RIGHT_EQUIPMENT->getType(), EQUIPMENT_MS);
  auto* pBoxCopy = static_cast<CMSMap*>(pEnd->RIGHT_EQUIPMENT);
  EXPECT_EQ(pBoxCopy->GetCount(), 2);
  EXPECT_EQ(pBoxCopy->Model, CString(L"MSX-2R"));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT_MAIN->getType(), EQUIPMENT_NIL);  // the second box is not copied
  EXPECT_EQ(s.GetEquipmentMapCount(), nNodes + 3);
  // Group 1 gets the system's next free name, group 2 the first number no
  // unit has: no two units of the system show one name.
  ASSERT_EQ(pBoxCopy->NEXTEQUIPMENT1->getType(), EQUIPMENT_IN);
  ASSERT_EQ(pBoxCopy->NEXTEQUIPMENT2->getType(), EQUIPMENT_IN);
  std::set<int> used;
  for (CEquipmentMap* p : s.m_EquipmentAr)
    if (p->getType() == EQUIPMENT_IN && p != pBoxCopy->NEXTEQUIPMENT2) used.insert(p->GetNo());
  EXPECT_EQ(used.count(pBoxCopy->NEXTEQUIPMENT2->GetNo()), 0u);
  m_editor.DrawAllEquipmentMap();
  std::set<std::string> names;
  int nUnits = 0;
  for (CEquipmentMap* p : s.m_EquipmentAr)
    if (p->getType() == EQUIPMENT_IN) {
      names.insert(Utf8(NodeNameText(p)));
      nUnits++;
    }
  EXPECT_EQ(names.size(), static_cast<size_t>(nUnits));
  ExpectWhole(s);
}

// Pasted units are named as a new unit is: with a name no other unit of
// their system shows, whatever the source was called or numbered. A system
// of units named as a file holds them (IDU1 to IDU5 typed, their numbers 0);
// a unit, a joint with two units and a four-way box with three pasted into it
// one after the other; then the joint pasted into a second system whose units
// show IDU1 (typed) and IDU2 (its number).
TEST_F(TreeEditingTest, PastedUnitsAreNamedAsNoOtherUnitOfTheirSystem) {
  PipingSystemBuilder& a = System();
  CMP2Map* pTop = a.Joint(a.m_pOdu->NEXTEQUIPMENT, a.m_pOdu, 3);
  CMP2Map* pJoint = a.Joint(pTop->LEFT_EQUIPMENT, pTop, 3);
  Unit(a, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22")->m_szNo = L"IDU1";
  Unit(a, pJoint->RIGHT_EQUIPMENT, pJoint, L"WAL-28")->m_szNo = L"IDU2";
  CMP2Map* pNext = a.Joint(pTop->RIGHT_EQUIPMENT, pTop, 3);
  auto* pBox = PutNode(*a.m_pSystem, pNext->LEFT_EQUIPMENT, pNext, new CMP4Map(), 3.0);
  pBox->Count = 3;
  for (int i = 1; i <= 3; i++) {
    CString szName;
    szName.Format(L"IDU%d", i + 2);
    Unit(a, *pBox->GetOutletSlot(i), pBox, L"WAL-22")->m_szNo = szName;
  }
  CMP2Map* pFree = a.Joint(pNext->RIGHT_EQUIPMENT, pNext, 3);
  CMP2Map* pLast = a.Joint(pFree->RIGHT_EQUIPMENT, pFree, 3);
  Show(a);
  // The names the system's units show, each once; none numbered 0.
  auto names = [](CUnitSystem& s) {
    std::multiset<std::string> shown;
    for (CEquipmentMap* p : s.m_EquipmentAr)
      if (p->getType() == EQUIPMENT_IN) shown.insert(Utf8(NodeNameText(p)));
    return shown;
  };
  auto expectDistinct = [&](CUnitSystem& s) {
    m_editor.DrawAllEquipmentMap();  // the picture names the pasted units
    const auto shown = names(s);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size())
        << "a name shown twice: " << testing::PrintToString(shown);
    EXPECT_EQ(shown.count("IDU0"), 0u);
  };
  const struct {
    const char* szWhat;
    CEquipmentMap* pSource;
    CEquipmentMap** pSlot;  // the outlet pasted into, empty before
    void (CDrawEquipmentEditor::*paste)();
    std::vector<std::pair<int, std::string>> expected;  // the pasted units by number
  } pastes[] = {
      {"a unit", pJoint->LEFT_EQUIPMENT, &pFree->LEFT_EQUIPMENT, &CDrawEquipmentEditor::OnMenuPaste, {{6, "IDU6"}}},
      {"a joint with two units", pJoint, &pLast->LEFT_EQUIPMENT, &CDrawEquipmentEditor::OnMenuPasteMP2,
       {{7, "IDU7"}, {8, "IDU8"}}},
      {"a four-way box with three units", pBox, &pLast->RIGHT_EQUIPMENT, &CDrawEquipmentEditor::OnMenuPasteMP4,
       {{9, "IDU9"}, {10, "IDU10"}, {11, "IDU11"}}},
  };
  for (const auto& paste : pastes) {
    SCOPED_TRACE(paste.szWhat);
    Pick(paste.pSource);
    m_editor.OnMenuCopy();
    Pick(*paste.pSlot);
    (m_editor.*paste.paste)();
    ASSERT_NE((*paste.pSlot)->getType(), EQUIPMENT_NIL);
    auto units = UnitsBelow(*paste.pSlot);
    std::sort(units.begin(), units.end());
    EXPECT_EQ(units, paste.expected);
    expectDistinct(*a.m_pSystem);
  }
  ExpectWhole(*a.m_pSystem);

  // Into another system, whose units show the names the copies' sources have.
  PipingSystemBuilder& b = System();
  CMP2Map* pOther = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  Unit(b, pOther->LEFT_EQUIPMENT, pOther, L"WAL-22")->m_szNo = L"IDU1";
  CMP2Map* pTarget = b.Joint(pOther->RIGHT_EQUIPMENT, pOther, 3);
  Unit(b, pTarget->RIGHT_EQUIPMENT, pTarget, L"WAL-22", 2);  // unnamed: it shows IDU2
  Pick(pJoint);
  m_editor.OnMenuCopy();
  Show(b);
  Pick(pTarget->LEFT_EQUIPMENT);
  m_editor.OnMenuPasteMP2();
  ASSERT_EQ(pTarget->LEFT_EQUIPMENT->getType(), EQUIPMENT_MP2);
  auto units = UnitsBelow(pTarget->LEFT_EQUIPMENT);
  std::sort(units.begin(), units.end());
  EXPECT_EQ(units, (std::vector<std::pair<int, std::string>>{{3, "IDU3"}, {4, "IDU4"}}));
  expectDistinct(*b.m_pSystem);
  ExpectWhole(*b.m_pSystem);
  ExpectSavedAndReopened();
}

// ---- Deleting ----

// Deleting under a joint: the delete-choice dialog's answers, refilling and
// folding with summed pipe lengths. The joint J (4 m) hangs on the branch
// outlet of the top joint T, whose main outlet holds a unit.
TEST_F(TreeEditingTest, DeletingUnderAJoint) {
  enum Content { kEmpty, kUnit, kFourWay, kSubtree };
  struct Case {
    const char* szCase;
    Content main, branch;
    bool bOnUnitInMain;  // Delete on the unit in J's main outlet (else on J)
    UINT nButton;
    // Expected in T's branch outlet afterwards: the node that was in J's
    // main (1) or branch (2) outlet, J itself (0), or an empty outlet (-1);
    // the length expected there.
    int nResult;
    double dbLength;
    Content expectMainOfJ;  // when J stays: its main outlet's content
  };
  const Case cases[] = {
      {"unit, Delete", kUnit, kUnit, true, IDC_DELASK_DELETE, 0, 4, kEmpty},
      {"unit, Delete with branch onto a four-way box", kUnit, kFourWay, true, IDC_DELASK_DELETE_BRANCH, 2, 3 + 4, kEmpty},
      {"unit, Delete with branch, empty branch", kUnit, kEmpty, true, IDC_DELASK_DELETE_BRANCH, -1, 0, kEmpty},
      {"Delete Up: the branch's unit takes the joint's place", kSubtree, kUnit, false, IDC_DELASK_DELETE_UP, 2, 5 + 4,
       kEmpty},
      {"Delete Down: the main node takes the joint's place", kSubtree, kUnit, false, IDC_DELASK_DELETE_DOWN, 1, 3 + 4,
       kEmpty},
      {"Delete Up with an empty branch: the empty main outlet takes the place", kUnit, kEmpty, false,
       IDC_DELASK_DELETE_UP, -1, 3 + 4, kEmpty},
      {"Delete Down on an empty branch: nothing", kUnit, kEmpty, false, IDC_DELASK_DELETE_DOWN, 0, 4, kUnit},
      {"Delete All", kSubtree, kUnit, false, IDC_DELASK_DELETE_ALL, -1, 0, kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    PipingSystemBuilder& b = System();
    CUnitSystem& s = *b.m_pSystem;
    CMP2Map* pTop = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 10);
    Unit(b, pTop->RIGHT_EQUIPMENT, pTop, L"WAL-22");
    CMP2Map* pJ = b.Joint(pTop->LEFT_EQUIPMENT, pTop, 4);
    auto fill = [&](CEquipmentMap*& slot, Content content) -> CEquipmentMap* {
      switch (content) {
        case kUnit: return Unit(b, slot, pJ, L"WAL-28");
        case kFourWay: return PutNode(s, slot, pJ, new CMP4Map(), 3.0);
        case kSubtree: {
          CMP2Map* pSub = b.Joint(slot, pJ, 3);
          Unit(b, pSub->LEFT_EQUIPMENT, pSub, L"WAL-22");
          Unit(b, pSub->RIGHT_EQUIPMENT, pSub, L"WAL-22");
          return pSub;
        }
        default: return slot;
      }
    };
    CEquipmentMap* pMain = fill(pJ->RIGHT_EQUIPMENT, c.main);
    CEquipmentMap* pBranch = fill(pJ->LEFT_EQUIPMENT, c.branch);
    if (c.main == kEmpty) pMain = pJ->RIGHT_EQUIPMENT;
    if (c.branch == kEmpty) pBranch = pJ->LEFT_EQUIPMENT;
    if (c.main == kUnit) pMain->pipe.m_dbLength = 5;
    Show(b);
    m_windows.calls.clear();
    port::CScriptedResponder script;
    script.OnDialog(IDD_DELETE_ASK, static_cast<INT_PTR>(c.nButton));
    Pick(c.bOnUnitInMain ? pMain : pJ);
    m_editor.OnMenuDel();
    CEquipmentMap* pNow = pTop->LEFT_EQUIPMENT;
    switch (c.nResult) {
      case 0:
        EXPECT_EQ(pNow, pJ);
        EXPECT_EQ(pJ->RIGHT_EQUIPMENT->getType(), c.expectMainOfJ == kUnit ? EQUIPMENT_IN : EQUIPMENT_NIL);
        break;
      case 1: EXPECT_EQ(pNow, pMain); break;
      case 2: EXPECT_EQ(pNow, pBranch); break;
      default: EXPECT_EQ(pNow->getType(), EQUIPMENT_NIL); break;
    }
    EXPECT_EQ(pNow->m_pParent, pTop);
    if (c.dbLength > 0) {
      EXPECT_DOUBLE_EQ(pNow->pipe.m_dbLength, c.dbLength);
    }
    EXPECT_TRUE(m_windows.Called("page flags"));
    // A refilled outlet takes the context entity with it.
    if (c.expectMainOfJ != kUnit) {
      EXPECT_EQ(m_editor.m_pContextEntity, nullptr);
    }
    m_editor.DrawAllEquipmentMap();
    ExpectWhole(s);
    m_editor.SetUnitSystem(nullptr);
  }
}

TEST_F(TreeEditingTest, DeletingBoxesUnitsAndTheOutdoorUnit) {
  PipingSystemBuilder& b = System(1);
  CUnitSystem& s = *b.m_pSystem;
  auto* pUpper = PutNode(s, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMSMap(1), 3.0);
  pUpper->MAIN_MS = 1;
  CMP2Map* pGroupJoint = b.Joint(pUpper->NEXTEQUIPMENT1, pUpper, 3);
  Unit(b, pGroupJoint->LEFT_EQUIPMENT, pGroupJoint, L"WAL-22");
  CInUnitMap* pGroupUnit = Unit(b, pUpper->NEXTEQUIPMENT2, pUpper, L"WAL-22");
  auto* pLower = PutNode(s, pUpper->NEXTEQUIPMENT_MAIN, pUpper, new CMSMap(1), 3.0);
  Show(b);
  auto* pPicture = new PalettePicture();
  pPicture->m_pUnit = pGroupUnit->m_pUnit;
  pPicture->m_bLayered = 1;
  m_page.m_PicAr.Add(pPicture);

  // A unit on a group outlet: no question, the outlet is refilled, its picture unmarked.
  Pick(pGroupUnit);
  m_editor.OnMenuDel();
  EXPECT_EQ(pUpper->NEXTEQUIPMENT2->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pPicture->m_bLayered, 0);
  // The box on the upper box's main outlet: Cancel, then OK.
  for (int nAnswer : {IDCANCEL, IDOK}) {
    port::CScriptedResponder script;
    script.OnMessageBox(nAnswer);
    Pick(pLower);
    m_editor.OnMenuDel();
    EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(L"Do you want to delete MS?")});
  }
  EXPECT_EQ(pUpper->NEXTEQUIPMENT_MAIN->getType(), EQUIPMENT_NIL);
  // Delete All on a joint below a box: the group outlet holds an empty outlet.
  {
    port::CScriptedResponder script;
    script.OnDialog(IDD_DELETE_ASK, static_cast<INT_PTR>(IDC_DELASK_DELETE_ALL));
    Pick(pGroupJoint);
    m_editor.OnMenuDel();
  }
  EXPECT_EQ(pUpper->NEXTEQUIPMENT1->getType(), EQUIPMENT_NIL);
  ExpectWhole(s);
  EXPECT_EQ(s.GetEquipmentMapCount(), 2);

  // The outdoor unit's Delete clears its model only.
  s.m_OutUnit.m_szModel = L"HRX-224";
  for (int nAnswer : {IDCANCEL, IDOK}) {
    port::CScriptedResponder script;
    script.OnMessageBox(nAnswer);
    Pick(b.m_pOdu);
    m_editor.OnMenuDelOut();
    EXPECT_EQ(Boxes(script), std::vector<std::string>{Tr(L"Do you want to delete outdoor unit?")});
  }
  EXPECT_TRUE(s.m_OutUnit.m_szModel.IsEmpty());
  EXPECT_EQ(s.GetEquipmentMapCount(), 2);
  // The outdoor unit's symbol with Delete: the whole tree goes, no question.
  Pick(b.m_pOdu);
  m_editor.OnMenuDel();
  EXPECT_EQ(s.GetEquipmentMapCount(), 0);
  m_editor.SetUnitSystem(&s);  // a new outdoor unit
  EXPECT_EQ(s.GetEquipmentMapCount(), 1);
}

// A unit on a four-way box's outlet or a mode-selection box's group outlet
// is deleted without a question, with either selection method: the outlet
// gets an empty outlet, the unit's picture loses its mark, and its room row
// leaves the system only where units have rows of their own (method 1); with
// method 0 the row stays with its room, for the next placement.
TEST_F(TreeEditingTest, DeletingAUnitOnABoxByEitherSelectionMethod) {
  const struct Case {
    const char* szWhat;
    int nSelection;
    bool bModeSelection;  // under a mode-selection box (else a four-way box)
  } cases[] = {
      {"four-way box, method 1", 1, false},
      {"four-way box, method 0", 0, false},
      {"mode-selection box, method 1", 1, true},
      {"mode-selection box, method 0", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szWhat);
    m_pMain->SetSelectionMark(c.nSelection);
    m_pProject->m_nSelection = c.nSelection;
    PipingSystemBuilder& b = System(c.bModeSelection ? 1 : -1);
    CUnitSystem& s = *b.m_pSystem;
    CEquipmentMap* pBox = nullptr;
    CEquipmentMap** pOutlet = nullptr;
    if (c.bModeSelection) {
      auto* pMs = PutNode(s, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMSMap(1), 3.0);
      pBox = pMs;
      pOutlet = &pMs->NEXTEQUIPMENT3;
    } else {
      auto* pMp4 = PutNode(s, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMP4Map(), 3.0);
      pBox = pMp4;
      pOutlet = &pMp4->NEXTEQUIPMENT3;
    }
    CInUnitMap* pKept = Unit(b, c.bModeSelection ? static_cast<CMSMap*>(pBox)->NEXTEQUIPMENT1
                                                 : static_cast<CMP4Map*>(pBox)->NEXTEQUIPMENT1,
                             pBox, L"WAL-22");
    CInUnitMap* pUnit = Unit(b, *pOutlet, pBox, L"WAL-28");
    CRowData* pRow = nullptr;
    for (POSITION pos = s.m_RowList.GetHeadPosition(); pos != nullptr;) {
      CRowData* p = s.m_RowList.GetNext(pos);
      if (&p->m_Unit == pUnit->m_pUnit) pRow = p;
    }
    ASSERT_NE(pRow, nullptr);
    Show(b);
    auto* pPicture = new PalettePicture();
    pPicture->m_pUnit = pUnit->m_pUnit;
    pPicture->m_bLayered = 1;
    m_page.m_PicAr.Add(pPicture);
    const int nNodes = s.GetEquipmentMapCount();
    const int nRows = Rows(s);
    {
      port::CScriptedResponder script;  // no question: a box would fail the test
      Pick(pUnit);
      m_windows.calls.clear();
      m_editor.OnMenuDel();
      EXPECT_TRUE(script.Shown().empty());
    }
    EXPECT_EQ((*pOutlet)->getType(), EQUIPMENT_NIL);
    EXPECT_EQ((*pOutlet)->m_pParent, pBox);
    EXPECT_EQ(s.GetEquipmentMapCount(), nNodes - 1);
    EXPECT_EQ(pPicture->m_bLayered, 0);
    EXPECT_TRUE(m_windows.Called("page flags"));
    bool bRowStays = false;
    for (POSITION pos = s.m_RowList.GetHeadPosition(); pos != nullptr;)
      if (s.m_RowList.GetNext(pos) == pRow) bRowStays = true;
    EXPECT_EQ(bRowStays, c.nSelection == 0);
    EXPECT_EQ(Rows(s), c.nSelection == 0 ? nRows : nRows - 1);
    // The other unit on the box stays with its row.
    EXPECT_EQ(pKept->m_pParent, pBox);
    ExpectWhole(s);
    ExpectSavedAndReopened();
    m_page.m_PicAr.RemoveAll();
    delete pPicture;
  }
}

// Pasting a unit onto a unit on a four-way box's outlet asks first, then
// puts a copy in that outlet in its place (with a room row of its own, the
// replaced unit's row gone); a copy above the box's 7.1 kW is refused after
// the question and the unit stays.
TEST_F(TreeEditingTest, PasteAUnitOverAUnitOnAFourWayBox) {
  PipingSystemBuilder& b = System();
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  CInUnitMap* pSource = Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22", 4);
  auto* pBox = PutNode(s, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map(), 3.0);
  CInUnitMap* pTarget = Unit(b, pBox->NEXTEQUIPMENT2, pBox, L"WAL-28", 5);
  Show(b);
  Pick(pSource);
  m_editor.OnMenuCopy();
  const struct Case {
    const char* szWhat;
    const wchar_t* szCapacity;  // the copied unit's cooling capacity, kW
    std::vector<std::string> boxes;
    bool bReplaced;
  } cases[] = {
      {"9 kW: refused", L"9.0",
       {ReplaceAsked(pTarget), Tr(L"The indoor unit capacity can't exceed 24000 Btu/h(7.1 kW)")}, false},
      {"7.1 kW: replaced", L"7.1", {ReplaceAsked(pTarget)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szWhat);
    pSource->m_pUnit->m_szCapacityTH = c.szCapacity;
    const int nRows = Rows(s);
    const int nNodes = s.GetEquipmentMapCount();
    const CUnit* const pTargetUnit = pTarget->m_pUnit;
    {
      port::CScriptedResponder script;
      for (size_t i = 0; i < c.boxes.size(); i++) script.OnMessageBox(IDOK);
      Pick(pTarget);
      m_editor.OnMenuPaste();
      EXPECT_EQ(Boxes(script), c.boxes);
    }
    ASSERT_EQ(pBox->NEXTEQUIPMENT2->getType(), EQUIPMENT_IN);
    auto* pNow = static_cast<CInUnitMap*>(pBox->NEXTEQUIPMENT2);
    EXPECT_EQ(pNow->m_pParent, pBox);
    EXPECT_EQ(s.GetEquipmentMapCount(), nNodes);
    EXPECT_EQ(Rows(s), nRows);  // one row went, one came, or none
    if (c.bReplaced) {
      EXPECT_EQ(pNow->m_pUnit->m_szModel, CString(L"WAL-22"));
      EXPECT_NE(pNow->m_pUnit, pSource->m_pUnit);  // a row of its own
    } else {
      EXPECT_EQ(pNow, pTarget);
      EXPECT_EQ(pNow->m_pUnit, pTargetUnit);
      EXPECT_EQ(pNow->m_pUnit->m_szModel, CString(L"WAL-28"));
    }
    ExpectWhole(s);
  }
  ExpectSavedAndReopened();
}

// Cancel in the unit's delete-choice dialog changes nothing and skips the
// completion; a copied four-way box that is deleted is no longer pasted.
TEST_F(TreeEditingTest, DeletingEmptiesTheClipboardAndCancelChangesNothing) {
  PipingSystemBuilder& b = System();
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  CInUnitMap* pUnit = Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22");
  auto* pBox = PutNode(s, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map(), 3.0);
  Show(b);
  Pick(pBox);
  m_editor.OnMenuCopy();
  {
    port::CScriptedResponder script;
    script.OnDialog(IDD_DELETE_ASK, IDCANCEL);
    Pick(pUnit);
    m_windows.calls.clear();
    m_editor.OnMenuDel();
  }
  EXPECT_EQ(pJoint->LEFT_EQUIPMENT, pUnit);
  EXPECT_FALSE(m_windows.Called("page flags"));
  EXPECT_EQ(m_editor.GetCopyMP4Map(), nullptr);  // emptied before the question
  Pick(pBox);
  m_editor.OnMenuCopy();
  Pick(pBox);
  m_editor.OnMenuDel();
  EXPECT_EQ(pJoint->RIGHT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  Pick(pJoint->RIGHT_EQUIPMENT);
  m_editor.OnMenuPasteMP4();
  EXPECT_EQ(pJoint->RIGHT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  ExpectWhole(s);
}

// The Delete key acts by the kind of the context entity.
TEST_F(TreeEditingTest, DeleteKeyByKind) {
  struct Case {
    const char* szCase;
    std::function<CEquipmentMap*(PipingSystemBuilder&)> pick;
    port::ModalKind kind;  // the question it asks (answered Cancel); Any: none
    UINT nTemplate;
  };
  const Case cases[] = {
      {"outdoor unit", [](PipingSystemBuilder& b) { return b.m_pOdu; }, port::ModalKind::MessageBox, 0},
      {"branch joint", [](PipingSystemBuilder& b) { return b.m_pOdu->NEXTEQUIPMENT; }, port::ModalKind::Dialog,
       IDD_DELETE_ASK},
      {"mode-selection box",
       [](PipingSystemBuilder& b) { return static_cast<CMP2Map*>(b.m_pOdu->NEXTEQUIPMENT)->RIGHT_EQUIPMENT; },
       port::ModalKind::MessageBox, 0},
      {"AHU kit",
       [](PipingSystemBuilder& b) {
         return static_cast<CMP2Map*>(static_cast<CMP2Map*>(b.m_pOdu->NEXTEQUIPMENT)->LEFT_EQUIPMENT)->RIGHT_EQUIPMENT;
       },
       port::ModalKind::MessageBox, 0},
      {"four-way box",
       [](PipingSystemBuilder& b) {
         return static_cast<CMP2Map*>(static_cast<CMP2Map*>(b.m_pOdu->NEXTEQUIPMENT)->LEFT_EQUIPMENT)->LEFT_EQUIPMENT;
       },
       port::ModalKind::Any, 0},
      {"empty outlet",
       [](PipingSystemBuilder& b) {
         return static_cast<CMP4Map*>(
                    static_cast<CMP2Map*>(static_cast<CMP2Map*>(b.m_pOdu->NEXTEQUIPMENT)->LEFT_EQUIPMENT)->LEFT_EQUIPMENT)
             ->NEXTEQUIPMENT1;
       },
       port::ModalKind::Any, 0},
  };
  PipingSystemBuilder& b = System(1);
  CUnitSystem& s = *b.m_pSystem;
  s.m_OutUnit.m_szModel = L"HRX-224";
  CMP2Map* pTop = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  PutNode(s, pTop->RIGHT_EQUIPMENT, pTop, new CMSMap(1), 3.0);
  CMP2Map* pSecond = b.Joint(pTop->LEFT_EQUIPMENT, pTop, 3);
  PutNode(s, pSecond->LEFT_EQUIPMENT, pSecond, new CMP4Map(), 3.0);
  PutNode(s, pSecond->RIGHT_EQUIPMENT, pSecond, new CAHUBoxMap(nullptr), 3.0);
  Show(b);
  const int nNodes = s.GetEquipmentMapCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    port::CScriptedResponder script;
    if (c.kind == port::ModalKind::Dialog) script.OnDialog(c.nTemplate, IDCANCEL);
    if (c.kind == port::ModalKind::MessageBox) script.OnMessageBox(IDCANCEL);
    Pick(c.pick(b));
    port::user::Key(&m_editor, VK_DELETE);
    EXPECT_EQ(script.Shown().size(), c.kind == port::ModalKind::Any ? 0u : 1u);
    EXPECT_EQ(s.GetEquipmentMapCount(), nNodes);
  }
  // An indoor unit goes at once; without a context entity the key does nothing.
  RemovePipingSymbol(static_cast<CMSMap*>(pTop->RIGHT_EQUIPMENT)->NEXTEQUIPMENT1);
  CInUnitMap* pUnit = Unit(b, static_cast<CMSMap*>(pTop->RIGHT_EQUIPMENT)->NEXTEQUIPMENT1, pTop->RIGHT_EQUIPMENT, L"WAL-22");
  m_editor.DrawAllEquipmentMap();
  Pick(pUnit);
  port::user::Key(&m_editor, VK_DELETE);
  EXPECT_EQ(s.GetEquipmentMapCount(), nNodes);
  m_editor.m_pContextEntity = nullptr;
  port::user::Key(&m_editor, VK_DELETE);
  EXPECT_EQ(s.GetEquipmentMapCount(), nNodes);
  ExpectWhole(s);
}

// ---- The faults mended ----

// A clipboard slot whose node left the tree by a road that does not empty
// the slots is treated as empty: the menu offers no paste and a paste does
// nothing (run in the sanitizer build, a read of the freed node would fail).
TEST_F(TreeEditingTest, ClipboardNodeRemovedElsewhere) {
  struct Case {
    const char* szCase;
    std::function<void(PipingSystemBuilder&, CEquipmentMap*)> remove;
  };
  const Case cases[] = {
      {"AHU branch editing",
       [this](PipingSystemBuilder& b, CEquipmentMap*) { m_editor.DeleteDownStreamMP2Content(b.m_pOdu->NEXTEQUIPMENT); }},
      {"box count lowered, then the rebuild",
       [this](PipingSystemBuilder&, CEquipmentMap* pBox) {
         static_cast<CMSMap*>(pBox)->Count = 1;
         m_editor.DrawAllEquipmentMap();
       }},
      {"system deleted",
       [this](PipingSystemBuilder& b, CEquipmentMap*) {
         CUnitSystem* pSystem = b.m_pSystem;
         b.m_pSystem = nullptr;
         m_pProject->DeleteUnitSystem(pSystem);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    PipingSystemBuilder& b = System(1);
    CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
    auto* pBox = PutNode(*b.m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CMSMap(1), 3.0);
    CInUnitMap* pCopied = Unit(b, pBox->NEXTEQUIPMENT2, pBox, L"WAL-22");
    CInUnitMap* pCopiedJointUnit = Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22");
    PipingSystemBuilder& target = System(-1);
    CMP2Map* pTargetJoint = target.Joint(target.m_pOdu->NEXTEQUIPMENT, target.m_pOdu, 3);
    Show(b);
    Pick(c.szCase[0] == 'A' ? pCopiedJointUnit : pCopied);
    m_editor.OnMenuCopy();
    ASSERT_NE(m_editor.GetCopyInUnitMap(), nullptr);
    c.remove(b, pBox);
    Show(target);
    const int nNodes = target.m_pSystem->GetEquipmentMapCount();
    {
      port::CScriptedResponder script;
      script.OnPopupMenu(0);
      const CPoint pt = Centre(pTargetJoint->LEFT_EQUIPMENT);
      port::user::Mouse(&m_editor, WM_RBUTTONDOWN, pt, MK_RBUTTON);
      port::user::Mouse(&m_editor, WM_RBUTTONUP, pt);
      ASSERT_EQ(script.Shown().size(), 1u);
      for (const auto& item : script.Shown()[0].menu) EXPECT_NE(item.nID, static_cast<UINT>(ID_MENU_PASTE));
    }
    m_editor.OnMenuPaste();
    EXPECT_EQ(pTargetJoint->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
    EXPECT_EQ(target.m_pSystem->GetEquipmentMapCount(), nNodes);
    EXPECT_EQ(m_editor.GetCopyInUnitMap(), nullptr);
    m_editor.SetUnitSystem(nullptr);
  }
}

// A drag that outlived its button: a release over the editor whose picture
// is gone ends it, and so does a move over the editor without the button;
// the next click then selects instead of dropping.
TEST_F(TreeEditingTest, DragThatOutlivedItsButtonEnds) {
  m_pMain->SetSelectionMark(0);
  m_pProject->m_nSelection = 0;
  PipingSystemBuilder& b = System();
  Show(b);
  CEquipmentMap* pOutlet = b.m_pOdu->NEXTEQUIPMENT;
  const CPoint pt = Centre(pOutlet);

  // The palette was rebuilt during the drag: its picture is gone.
  m_page.m_bDragging = 1;
  m_page.m_pCurPicture = nullptr;
  port::user::Mouse(&m_editor, WM_LBUTTONUP, pt);
  EXPECT_EQ(m_page.m_bDragging, 0);
  EXPECT_EQ(port::ShownCursor(&m_editor), LoadCursorW(nullptr, IDC_ARROW));

  // The button came up over the page's background.
  m_picture.m_nStyle = PICTURE_JOINT;
  m_page.m_pCurPicture = &m_picture;
  m_page.m_bDragging = 1;
  port::user::Mouse(&m_editor, WM_MOUSEMOVE, pt, 0);
  EXPECT_EQ(m_page.m_bDragging, 0);
  EXPECT_EQ(port::ShownCursor(&m_editor), LoadCursorW(nullptr, IDC_ARROW));
  // A plain click now selects the outlet; nothing is dropped.
  port::user::Mouse(&m_editor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
  port::user::Mouse(&m_editor, WM_LBUTTONUP, pt);
  EXPECT_EQ(b.m_pOdu->NEXTEQUIPMENT, pOutlet);
  EXPECT_EQ(m_editor.m_pContextEntity, Symbol(pOutlet));
  // While the button is held the drag goes on, and the release drops.
  m_page.m_bDragging = 1;
  port::user::Mouse(&m_editor, WM_MOUSEMOVE, pt, MK_LBUTTON);
  EXPECT_EQ(m_page.m_bDragging, 1);
  port::user::Mouse(&m_editor, WM_LBUTTONUP, pt);
  EXPECT_EQ(b.m_pOdu->NEXTEQUIPMENT->getType(), EQUIPMENT_MP2);
  ExpectWhole(*b.m_pSystem);
}

// ---- Bad input ----

// Every palette kind dropped on every symbol of a mixed tree, on a pipe line
// and outside any symbol, each question answered Cancel: nothing breaks, the
// tree stays whole, the drag always ends. Commands without a system, a
// context entity or a clipboard node do nothing.
TEST_F(TreeEditingTest, DropsEverywhereAndCommandsWithoutTheirObjects) {
  PipingSystemBuilder& b = System();
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 3);
  Unit(b, pJoint->LEFT_EQUIPMENT, pJoint, L"WAL-22");
  CMP2Map* pSecond = b.Joint(pJoint->RIGHT_EQUIPMENT, pJoint, 3);
  auto* pBox = PutNode(s, pSecond->LEFT_EQUIPMENT, pSecond, new CMP4Map(), 3.0);
  Unit(b, pBox->NEXTEQUIPMENT1, pBox, L"WAL-22");
  PutNode(s, pSecond->RIGHT_EQUIPMENT, pSecond, new CAHUBoxMap(nullptr), 3.0);
  Show(b);
  std::vector<CPoint> points;
  for (int i = 0; i < m_container.GetSize(); i++) points.push_back(m_container.GetAt(i)->GetRect().CenterPoint());
  points.push_back(CPoint(1300, 850));  // outside any symbol
  // Every answer is Cancel (or no to a question), whatever comes.
  port::CScriptedResponder::Handler cancel = [](port::CModalRequest& r) -> port::CModalReply {
    return r.HasButton(IDCANCEL) ? IDCANCEL : r.HasButton(IDNO) ? IDNO : IDOK;
  };
  for (int nKind : {PICTURE_INDOOR, PICTURE_JOINT, PICTURE_MP4, PICTURE_MS, PICTURE_AHU_KIT}) {
    for (const CPoint& pt : points) {
      SCOPED_TRACE(testing::Message() << "kind " << nKind << " at " << pt.x << "," << pt.y);
      port::CScriptedResponder script;
      for (int i = 0; i < 4; i++) script.On(port::ModalKind::Any, cancel);
      const int nNodes = s.GetEquipmentMapCount();
      DropAt(nKind, pt, Wall(L"WAL-28"));
      script.Clear();
      EXPECT_EQ(m_page.m_bDragging, 0);
      // Only a drop on an empty outlet may place (the AHU kit's questions were cancelled).
      EXPECT_LE(s.GetEquipmentMapCount(), nNodes + 1);
      m_editor.DrawAllEquipmentMap();
      ExpectWhole(s);
    }
  }
  // Commands on nothing.
  m_editor.m_pContextEntity = nullptr;
  for (auto command : {&CDrawEquipmentEditor::OnMenuCopy, &CDrawEquipmentEditor::OnMenuPaste,
                       &CDrawEquipmentEditor::OnMenuPasteMP2, &CDrawEquipmentEditor::OnMenuPasteMP4,
                       &CDrawEquipmentEditor::OnMenuPasteMSBox, &CDrawEquipmentEditor::OnMenuDel,
                       &CDrawEquipmentEditor::OnMenuDelOut})
    (m_editor.*command)();
  ExpectWhole(s);
  m_editor.SetUnitSystem(nullptr);
  Pick(pJoint);
  for (auto command : {&CDrawEquipmentEditor::OnMenuEdit, &CDrawEquipmentEditor::OnMenuCopy,
                       &CDrawEquipmentEditor::OnMenuPaste, &CDrawEquipmentEditor::OnMenuDel,
                       &CDrawEquipmentEditor::OnMenuDelOut})
    (m_editor.*command)();
  m_editor.AddEquipment(nullptr);
  m_editor.AddMP2(nullptr, pJoint);
  m_editor.DeleteMp2AndLikeNextToUp(nullptr);
  m_editor.OnMenuDeleteBranchNew(nullptr);
}

// A 64-unit tree: its left half (32 units) pasted in place of a unit of the
// right half; the tree and the rows stay consistent.
TEST_F(TreeEditingTest, HalfOfA64UnitTreePastedIntoItself) {
  BinaryTreeSystem tree(*m_pProject, 6);
  CUnitSystem& s = *tree.m_pSystem;
  // The tree's units get rows of their own as the editor's would.
  for (CEquipmentMap* p : s.m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(p)) {
      auto* pRow = new CRowData;
      pRow->m_Unit.CopyFrom(*pIn->m_pUnit);
      s.m_RowList.AddTail(pRow);
      m_pProject->m_ListRowData.AddTail(pRow);
      pIn->m_pUnit = &pRow->m_Unit;
    }
  m_editor.SetUnitSystem(&s);
  auto* pRoot = static_cast<CMP2Map*>(tree.m_pOdu->NEXTEQUIPMENT);
  CEquipmentMap* pTarget = pRoot->RIGHT_EQUIPMENT;
  while (pTarget->getType() == EQUIPMENT_MP2) pTarget = static_cast<CMP2Map*>(pTarget)->LEFT_EQUIPMENT;
  Pick(pRoot->LEFT_EQUIPMENT);
  m_editor.OnMenuCopy();
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    Pick(pTarget);
    m_editor.OnMenuPasteMP2();
  }
  EXPECT_EQ(s.GetInUnitCount(0), 64 - 1 + 32);
  ExpectWhole(s);
  // The root pasted into its own subtree: nothing.
  Pick(pRoot);
  m_editor.OnMenuCopy();
  const int nNodes = s.GetEquipmentMapCount();
  CEquipmentMap* pLeaf = pRoot->LEFT_EQUIPMENT;
  while (pLeaf->getType() == EQUIPMENT_MP2) pLeaf = static_cast<CMP2Map*>(pLeaf)->LEFT_EQUIPMENT;
  Pick(pLeaf);
  m_editor.OnMenuPasteMP2();
  EXPECT_EQ(s.GetEquipmentMapCount(), nNodes);
  m_editor.SetUnitSystem(nullptr);
}

}  // namespace
