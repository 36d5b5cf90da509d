// OK without an edit changes nothing, on systems a person draws on the piping
// page: a heat-recovery system with mode-selection boxes and a heat-pump
// system whose joint leads to AHU kits. Values with more decimals than the
// dialogs show are typed first (a pipe of 12.3456 m, heights of 2.9876 m, an
// AHU of 7.123456 kW); then, in a unit preset and a language, every symbol's
// dialog and every pipe's dialog is opened by a double click and closed with
// its OK as it stands, the project saved before and after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AhuDialogs.h"
#include "FoundationRes.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MSMap.h"
#include "OkUnchanged.h"
#include "OutUnitMap.h"
#include "PipeLineEntity.h"
#include "RoundTripFixture.h"
#include "UnitSetDlg.h"
#include "testsupport/Output.h"
#include "testsupport/Typing.h"

namespace {

namespace fs = std::filesystem;
using okunchanged::COkPresser;
using okunchanged::CompareSaves;
using okunchanged::Setting;
using testsupport::Utf8;

class DrawnOkUnchanged : public RoundTripTest, public ::testing::WithParamInterface<Setting> {
 protected:
  // The text typed into the dialog's edit, the focus then on its OK button.
  static void TypeInto(CPropertyDlg* pDlg, int nID, const wchar_t* szText) {
    ASSERT_NE(pDlg, nullptr);
    testsupport::TypeThenLeave(pDlg->GetDlgItem(nID), szText, pDlg->GetDlgItem(IDOK));
  }
  static void PressOk(CPropertyDlg* pDlg) {
    ASSERT_NE(pDlg, nullptr);
    port::user::Click(pDlg->GetDlgItem(IDOK));
    EXPECT_FALSE(pDlg->IsWindowVisible()) << "OK refused";
  }

  // The preset chosen in the unit dialog and the language taken.
  void ChooseSetting() {
    const Setting& setting = GetParam();
    {
      COkPresser presser;
      presser.m_onDialog = [&](port::CModalRequest& r) {
        port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_PRESET), setting.nPreset);
      };
      CUnitSetDlg dlg;
      EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    ASSERT_EQ(m_pProject->m_nUnit_Length, setting.nPreset);
    g_pLanguage->SetLanguage(CString(setting.szLanguage));
  }

  fs::path Save(const std::string& name) {
    const fs::path file = m_folderOut / (name + ".vrf");
    EXPECT_EQ(m_pProject->SaveProjectToFile(CString(file.wstring().c_str())), 1);
    return file;
  }

  // Every node's dialog and the dialog of the pipe into it, OK as it stands:
  // the project saved before and after each must be the same byte for byte.
  void EveryDialogOk(const std::string& system) {
    std::string table;
    int nStep = 0;
    COkPresser presser;  // what a dialog opens in turn is answered with OK too
    const std::vector<CEquipmentMap*> nodes(System()->m_EquipmentAr.GetData(),
                                            System()->m_EquipmentAr.GetData() + System()->m_EquipmentAr.GetSize());
    for (CEquipmentMap* pNode : nodes) {
      if (pNode->getType() == EQUIPMENT_NIL) continue;
      for (bool bPipe : {false, true}) {
        if (bPipe && !HasPipeLine(pNode)) continue;
        const std::string road = system + " node " + std::to_string(System()->GetEquipmentMapIndex(pNode)) +
                                 " (type " + std::to_string(pNode->getType()) + ")" + (bPipe ? " pipe" : "");
        SCOPED_TRACE(road);
        const fs::path before = Save(std::to_string(++nStep) + "-before");
        presser.m_messages.clear();
        CPropertyDlg* pDlg = bPipe ? OpenPipeDialog(pNode) : OpenNodeDialog(pNode);
        EXPECT_NE(pDlg, nullptr) << "no dialog showed";
        if (pDlg != nullptr) PressOk(pDlg);
        const std::string changed = CompareSaves(before, Save(std::to_string(nStep) + "-after"));
        EXPECT_EQ(changed, "");
        std::string verdict = changed.empty() ? "unchanged" : "CHANGED" + changed;
        for (const std::string& m : presser.m_messages) verdict += "\n    message: " + m;
        table += "\n  " + road + ": " + verdict;
      }
    }
    std::ofstream(m_folderOut / (system + ".txt")) << GetParam().szName << table << "\n";
  }

  void SetUp() override {
    RoundTripTest::SetUp();
    std::string name = std::string("drawn-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    m_folderOut = testsupport::FreshOutputFolder(name);
  }

  // Whether the diagram draws the pipe into the node as a line of its own.
  bool HasPipeLine(CEquipmentMap* pNode) {
    for (CPipeLineEntity* pLine : Editor()->m_PipeLineEntityAr)
      if (pLine->m_pMap == pNode && pLine->m_nPipeKind == 0) return true;
    return false;
  }
  // Each AHU kit and AHU given what its dialog gives a new one at its first
  // OK (the first model of the kit list with its capacities and the system's
  // AHU generation; an AHU's name "AHU-n"), as a person completes them.
  void CompleteAhuNodes() {
    for (int nType : {EQUIPMENT_AHUBOX, EQUIPMENT_AHU})
      for (CEquipmentMap* pNode : Nodes(nType)) PressOk(OpenNodeDialog(pNode));
  }
  COutUnitMap* Odu() { return static_cast<COutUnitMap*>(System()->GetOutUnitMap()); }

  fs::path m_folderOut;
};

TEST_P(DrawnOkUnchanged, HeatRecoveryWithModeSelectionBoxes) {
  NewProject(L"Three", L"Heat Recovery", L"Three pipe system", L"HRX-224");
  DropBox(PICTURE_JOINT, Odu()->NEXTEQUIPMENT);
  auto* pJoint = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  DropBox(PICTURE_MS, pJoint->RIGHT_EQUIPMENT);
  auto* pBox = dynamic_cast<CMSMap*>(pJoint->RIGHT_EQUIPMENT);
  ASSERT_NE(pBox, nullptr);
  DropUnit(pBox->NEXTEQUIPMENT1, L"WAL-22", L"M1", L"R1", 12.3456);
  DropUnit(pBox->NEXTEQUIPMENT2, L"WAL-28", L"M2", L"R2", 4.2);
  DropBox(PICTURE_MS, pJoint->LEFT_EQUIPMENT);
  auto* pSecond = dynamic_cast<CMSMap*>(pJoint->LEFT_EQUIPMENT);
  ASSERT_NE(pSecond, nullptr);
  DropUnit(pSecond->NEXTEQUIPMENT1, L"WAL-36", L"M3", L"R3", 7.77);
  // Heights finer than the dialogs show them, typed as a person types them.
  CPropertyDlg* pOutdoor = OpenNodeDialog(System()->GetOutUnitMap());
  TypeInto(pOutdoor, IDC_ODU_EDIT_HEIGHT, L"3.1234");
  PressOk(pOutdoor);
  CPropertyDlg* pIndoor = OpenNodeDialog(UnitNamed(L"M1"));
  TypeInto(pIndoor, IDC_INUNIT_EDIT_HEIGHT, L"2.9876");
  PressOk(pIndoor);
  ASSERT_NEAR(UnitNamed(L"M1")->m_Coordinate.z, 2.9876, 1e-9);
  ChooseSetting();
  EveryDialogOk("Three");
}

TEST_P(DrawnOkUnchanged, HeatPumpWithAhuKits) {
  NewProject(L"Air", L"Heat Pump", L"Two pipe system", L"HPX-280");  // HPX-224 takes no AHU kit
  DropBox(PICTURE_JOINT, Odu()->NEXTEQUIPMENT);
  auto* pJoint = static_cast<CMP2Map*>(Odu()->NEXTEQUIPMENT);
  DropUnit(pJoint->LEFT_EQUIPMENT, L"WAL-22", L"U1", L"R1", 5.4321);
  DropUnit(pJoint->RIGHT_EQUIPMENT, L"WAL-28", L"U2", L"R2", 6);
  // The joint's units become AHU kits, from the joint's menu.
  ASSERT_TRUE(Choose(pJoint, ID_MENU_AHU_BOX));
  std::vector<CEquipmentMap*> ahus = Nodes(EQUIPMENT_AHU);
  ASSERT_FALSE(ahus.empty());
  ASSERT_FALSE(Nodes(EQUIPMENT_AHUBOX).empty());
  // An AHU's capacity and height finer than "%g" showed them.
  CPropertyDlg* pAhu = OpenNodeDialog(ahus.front());
  TypeInto(pAhu, IDC_AHU_EDIT_CAPACITY, L"7.1234567");
  TypeInto(pAhu, IDC_AHU_EDIT_HEIGHT, L"2.98765432");
  PressOk(pAhu);
  CompleteAhuNodes();
  ChooseSetting();
  EveryDialogOk("Air");
}

INSTANTIATE_TEST_SUITE_P(Drawn, DrawnOkUnchanged, ::testing::ValuesIn(okunchanged::kSettings),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.szName); });

}  // namespace
