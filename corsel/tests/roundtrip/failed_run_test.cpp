// Designs the calculation cannot complete, drawn as a person draws them
// (palette drops, the symbols' dialogs, a file opened): each run names the node
// and the reason in its box, the result window says the run failed, the system
// stays not calculated, the piping page's check (what NEXT runs) refuses and
// names the system and the reason; the project is then saved, opened and
// compared.
#include <functional>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "AhuDialogs.h"
#include "DrawShowDialog.h"
#include "IDPEx.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "SystemManagerDlg.h"
#include "TreeEdit.h"
#include "testsupport/Output.h"
#include "testsupport/Text.h"
#include "win/paths.h"

namespace {

using testsupport::Utf8;
namespace fs = std::filesystem;

class FailedRunTest : public RoundTripTest {
 public:
  // The fixture's roads, for the table of designs below.
  using RoundTripTest::DropBox;
  using RoundTripTest::DropUnit;
  using RoundTripTest::NewProject;
  using RoundTripTest::Nodes;
  using RoundTripTest::System;
  using RoundTripTest::UnitNamed;

  COutUnitMap* Odu() { return static_cast<COutUnitMap*>(System()->GetOutUnitMap()); }
  // A joint dropped onto the empty outlet: the joint now in its place.
  CMP2Map* Joint(CEquipmentMap* pOutlet) {
    CEquipmentMap** pSlot = OutletHolding(pOutlet->m_pParent, pOutlet);
    if (pSlot == nullptr) return nullptr;
    DropBox(PICTURE_JOINT, pOutlet);
    return dynamic_cast<CMP2Map*>(*pSlot);
  }
  // The outdoor unit, a joint with a unit on its branch outlet and a joint on
  // its main outlet, that one with a unit on its branch and a joint with two
  // units: four units of the model, named U1 to U4.
  void FourUnits(const wchar_t* szModel) {
    CMP2Map* pJ1 = Joint(Odu()->NEXTEQUIPMENT);
    ASSERT_NE(pJ1, nullptr);
    DropUnit(pJ1->LEFT_EQUIPMENT, szModel, L"U1", L"R1", 4);
    CMP2Map* pJ2 = Joint(pJ1->RIGHT_EQUIPMENT);
    ASSERT_NE(pJ2, nullptr);
    DropUnit(pJ2->LEFT_EQUIPMENT, szModel, L"U2", L"R2", 5);
    CMP2Map* pJ3 = Joint(pJ2->RIGHT_EQUIPMENT);
    ASSERT_NE(pJ3, nullptr);
    DropUnit(pJ3->LEFT_EQUIPMENT, szModel, L"U3", L"R3", 6);
    DropUnit(pJ3->RIGHT_EQUIPMENT, szModel, L"U4", L"R4", 7);
  }
  // The AHU's dialog, opened by a double click: the capacity typed, OK.
  void AhuCapacity(CEquipmentMap* pAhu, const wchar_t* szCapacity) {
    DoubleClick(Centre(pAhu));
    auto* pDlg = dynamic_cast<CEditAhuDlg*>(Symbol(pAhu)->GetPropertyDialog());
    ASSERT_TRUE(pDlg != nullptr && pDlg->IsWindowVisible());
    CWnd* pEdit = pDlg->GetDlgItem(IDC_AHU_EDIT_CAPACITY);
    port::user::SetFocus(pEdit);
    pEdit->SetWindowText(L"");
    port::user::Type(pEdit, szCapacity);
    port::user::Click(pDlg->GetDlgItem(IDOK));
  }
  // The kit's dialog, opened by a double click: the model chosen, OK.
  void KitModel(CEquipmentMap* pKit, const wchar_t* szModel) {
    DoubleClick(Centre(pKit));
    auto* pDlg = dynamic_cast<CEditAhuBoxDlg*>(Symbol(pKit)->GetPropertyDialog());
    ASSERT_TRUE(pDlg != nullptr && pDlg->IsWindowVisible());
    ASSERT_TRUE(port::user::SelectItem(&pDlg->m_cbModel, pDlg->m_cbModel.FindStringExact(-1, szModel)));
    port::user::Click(pDlg->GetDlgItem(IDOK));
  }
  // Saves the project, changes the file as the function says, opens it into
  // a fresh project (answering what the open tells) and shows its first system.
  void ReopenChanged(const std::string& name, const std::function<void(CIDPEx&)>& change,
                     port::CScriptedResponder& script) {
    const fs::path file = m_output / (name + ".vrf");
    ASSERT_EQ(m_pProject->SaveProjectToFile(CString(port::WindowsPath(file.string()).c_str())), 1);
    CIDPEx tree;
    ASSERT_EQ(tree.Open(CString(port::WindowsPath(file.string()).c_str())), 1);
    change(tree);
    ASSERT_EQ(tree.Save(CString(port::WindowsPath(file.string()).c_str())), 1);
    const int nSelection = m_pMain->GetSelectionMark();
    m_pPage->ShowWindow(SW_HIDE);
    Editor()->SetUnitSystem(nullptr);
    m_pPage->m_pUnitSystem = nullptr;
    auto pFresh = std::make_unique<CProject>();
    ASSERT_EQ(pFresh->OpenProjectData(CString(port::WindowsPath(file.string()).c_str())), 1);
    (void)script;
    m_pProject = std::move(pFresh);
    g_pProject = m_pProject.get();
    m_pMain->SetSelectionMark(nSelection);
    ShowSystem(0);
  }
  static std::string ResultWindowText() {
    if (g_pDrawShowDialog == nullptr) return "no result window";
    CString szText;
    g_pDrawShowDialog->m_reText.GetWindowText(szText);
    szText.Replace(L"\r\n", L"\n");
    szText.Replace(L"\r", L"\n");
    return Utf8(szText);
  }
  static std::vector<std::string> Boxes(const port::CScriptedResponder& script) {
    std::vector<std::string> texts;
    for (const port::CModalRequest& r : script.Shown()) texts.push_back(Utf8(r.strText));
    return texts;
  }
};

struct BrokenDesign {
  const char* szName;
  // Draws the design; returns the node the message names (null: none).
  std::function<CEquipmentMap*(FailedRunTest&)> draw;
  // The box's text for the node drawn.
  std::function<std::string(CEquipmentMap*)> message;
  // Whether the run got as far as writing its lines (a failed sizing does).
  bool bLines;
  // What else the failed run must leave as it was.
  std::function<void(FailedRunTest&, CEquipmentMap*)> unchanged;
};

}  // namespace

// The cases use the fixture's protected roads; they are members' friends by
// being written as lambdas inside the test body.
TEST_F(FailedRunTest, EveryBrokenDesignSaysWhatAndWhereAndStaysUncalculated) {
  const std::string kAhu = "The capacity of the AHU indoor unit is out of range.";
  const BrokenDesign designs[] = {
      {"ahu-of-0-kw",
       [](FailedRunTest& t) -> CEquipmentMap* {
         // A 28 kW outdoor unit, an AHU kit on a joint's branch outlet (its
         // AHU at the dialog's 0 kW) and 16.8 kW of units beside it; the
         // person chose the smallest kit.
         t.NewProject(L"S1", L"Heat Pump", L"Two pipe system", L"HPX-280");
         CMP2Map* pJ1 = t.Joint(t.Odu()->NEXTEQUIPMENT);
         t.DropBox(PICTURE_AHU_KIT, pJ1->LEFT_EQUIPMENT);
         CMP2Map* pJ2 = t.Joint(pJ1->RIGHT_EQUIPMENT);
         t.DropUnit(pJ2->LEFT_EQUIPMENT, L"WAL-56", L"U1", L"R1", 4);
         CMP2Map* pJ3 = t.Joint(pJ2->RIGHT_EQUIPMENT);
         t.DropUnit(pJ3->LEFT_EQUIPMENT, L"WAL-56", L"U2", L"R2", 5);
         t.DropUnit(pJ3->RIGHT_EQUIPMENT, L"WAL-56", L"U3", L"R3", 6);
         t.KitModel(t.Nodes(EQUIPMENT_AHUBOX).at(0), L"AHK-56");
         return t.Nodes(EQUIPMENT_AHU).at(0);
       },
       [&](CEquipmentMap*) { return "AHU-1: " + kAhu + " (0.00 kW)"; }, true,
       [](FailedRunTest& t, CEquipmentMap*) {
         EXPECT_EQ(Utf8(static_cast<CAHUBoxMap*>(t.Nodes(EQUIPMENT_AHUBOX).at(0))->Model), "AHK-56");
       }},
      {"ahu-beyond-every-kit",
       [](FailedRunTest& t) -> CEquipmentMap* {
         // A kit alone on a 28 kW outdoor unit, its AHU typed 30 kW: the
         // largest kit of the type ends at 28 kW.
         t.NewProject(L"S1", L"Heat Pump", L"Two pipe system", L"HPX-280");
         t.DropBox(PICTURE_AHU_KIT, t.Odu()->NEXTEQUIPMENT);
         CEquipmentMap* pAhu = t.Nodes(EQUIPMENT_AHU).at(0);
         t.AhuCapacity(pAhu, L"30");
         EXPECT_DOUBLE_EQ(pAhu->GetLoad(), 30);
         return pAhu;
       },
       [&](CEquipmentMap*) { return "AHU-1: " + kAhu + " (30.00 kW)"; }, true,
       [](FailedRunTest& t, CEquipmentMap*) {
         // No kit model chosen for it, and none of the ones tried left behind.
         EXPECT_EQ(Utf8(static_cast<CAHUBoxMap*>(t.Nodes(EQUIPMENT_AHUBOX).at(0))->Model), "");
       }},
      {"unit-without-a-model",
       [](FailedRunTest& t) -> CEquipmentMap* {
         // Four 5.6 kW units on 22.4 kW; the file loses U3's unit data (as
         // a file of an earlier version did) and is opened again.
         t.NewProject(L"S1");
         t.FourUnits(L"WAL-56");
         const int nIndex = t.System()->GetEquipmentMapIndex(t.UnitNamed(L"U3"));
         port::CScriptedResponder script;
         script.OnMessageBox([](port::CModalRequest& r) {
           EXPECT_NE(Utf8(r.strText).find("were opened without a model"), std::string::npos) << Utf8(r.strText);
           return port::CModalReply(IDOK);
         });
         t.ReopenChanged(
             "unit-without-a-model-opened",
             [nIndex](CIDPEx& tree) {
               CString szRecord;
               szRecord.Format(L"UnitSystem\\System0\\EquipmentAr\\Equipment%d", nIndex);
               CIDPEx* pRecord = tree.GetSubItem(szRecord);
               ASSERT_NE(pRecord, nullptr);
               pRecord->SetSubValue(L"InUnitIndex", -1);
             },
             script);
         EXPECT_EQ(script.Shown().size(), 1u);
         CInUnitMap* pUnit = t.UnitNamed(L"U3");
         EXPECT_TRUE(pUnit != nullptr && pUnit->m_pUnit->m_szModel.IsEmpty());
         return pUnit;
       },
       [](CEquipmentMap*) { return std::string("U3: The indoor unit has no model: its pipe cannot be sized."); },
       true, nullptr},
      {"empty-outlet",
       [](FailedRunTest& t) -> CEquipmentMap* {
         // A joint on the outdoor unit with a unit on its branch outlet only.
         t.NewProject(L"S1");
         CMP2Map* pJ1 = t.Joint(t.Odu()->NEXTEQUIPMENT);
         t.DropUnit(pJ1->LEFT_EQUIPMENT, L"WAL-56", L"U1", L"R1", 4);
         return pJ1;
       },
       [](CEquipmentMap*) {
         return std::string("Joint (1): Design contains empty IDU ports. Please complete the design before calculating.");
       },
       false, nullptr},
      {"pipe-without-length",
       [](FailedRunTest& t) -> CEquipmentMap* {
         // Four units; U2's pipe has no length (a file's, or one typed 0).
         t.NewProject(L"S1");
         t.FourUnits(L"WAL-56");
         CInUnitMap* pUnit = t.UnitNamed(L"U2");
         pUnit->pipe.m_dbLength = 0;
         return pUnit;
       },
       [](CEquipmentMap* pNode) { return "Pls input pipe length " + Utf8(pNode->pipe.GetNoText()); }, false, nullptr},
  };
  for (const BrokenDesign& d : designs) {
    SCOPED_TRACE(d.szName);
    CEquipmentMap* pNode = d.draw(*this);
    if (HasFatalFailure()) return;
    System()->m_bCalculated = 1;  // as after an earlier good run
    // The system manager's Calculate: one box, naming the node and the reason.
    {
      port::CScriptedResponder script;
      for (int i = 0; i < 3; i++) script.OnMessageBox(IDOK);
      port::user::Click(&g_pSystemManagerDlg->m_btnCalculation);
      const std::string szMessage = d.message(pNode);
      EXPECT_EQ(Boxes(script), std::vector<std::string>{szMessage});
      EXPECT_EQ(System()->m_bCalculated, 0);
      // The result window: the failure above whatever lines the run wrote.
      const std::string szWindow = ResultWindowText();
      EXPECT_EQ(szWindow.rfind("CALCULATION RESULT\n\nThe calculation failed:\n" + szMessage + "\n", 0), 0u) << szWindow;
      const bool bNote = szWindow.find("The figures below come from the run that failed; they are not a result.") !=
                         std::string::npos;
      EXPECT_EQ(bNote, d.bLines) << szWindow;
      if (d.bLines) {
        EXPECT_NE(szWindow.find("Total refrigerant charge"), std::string::npos) << szWindow;
        // The pipes the failed sizing could not size keep no sizes.
        for (CEquipmentMap* pUnit : Nodes(EQUIPMENT_IN)) EXPECT_TRUE(pUnit->pipe.m_szGasPipe.IsEmpty());
      }
      if (d.unchanged) d.unchanged(*this, pNode);
      script.Clear();
    }
    // NEXT's check: the same box, then the refusal naming the system.
    {
      port::CScriptedResponder script;
      for (int i = 0; i < 3; i++) script.OnMessageBox(IDOK);
      EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), 0);
      const std::string szMessage = d.message(pNode);
      EXPECT_EQ(Boxes(script),
                (std::vector<std::string>{szMessage, "The piping calculation did not complete:\nS1: " + szMessage}));
      EXPECT_EQ(System()->m_bCalculated, 0);
      script.Clear();
    }
    testsupport::SavePicture(Editor(), std::string("failed-run-") + d.szName + ".png");
    testsupport::SavePicture(g_pDrawShowDialog, std::string("failed-run-") + d.szName + "-result.png");
    ExpectRoundTrip(std::string("failed-run-") + d.szName);
    if (d.unchanged) d.unchanged(*this, nullptr);
    // The next case on a project of its own.
    m_pPage->ShowWindow(SW_HIDE);
    Editor()->SetUnitSystem(nullptr);
    m_pPage->m_pUnitSystem = nullptr;
    m_pProject = std::make_unique<CProject>();
    g_pProject = m_pProject.get();
  }
}
