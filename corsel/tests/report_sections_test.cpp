// The data the report-engine sections hand to the engine, checked field by
// field against tables worked out here from the fixtures: the overview, the
// material lists, the unit tables, the piping tables and pictures, the section
// numbering, the quotation with its prices, and the appendix drawings.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FileTools.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "Material.h"
#include "OutUnit.h"
#include "PipingSystemBuilder.h"
#include "PriceList.h"
#include "Language.h"
#include "Numbers.h"
#include "ProductRules.h"
#include "ControlSystemCatalogue.h"
#include "ProductCatalogue.h"
#include "ReportRecording.h"
#include "ResultFiles.h"
#include "UnitPresets.h"
#include "UnitSystem.h"
#include "Units.h"
#include "WordAutomation.h"
#include "testsupport/Environment.h"
#include "testsupport/LibreOffice.h"
#include "testsupport/Output.h"

namespace report_sections_test {

using namespace report_recording;

std::string T(const wchar_t* pszKey) { return Utf8(TranslateString(pszKey)); }
std::string U(const CString& sz) { return Utf8(sz); }
std::string F(const char* pszFormat, double db) {
  char sz[64];
  snprintf(sz, sizeof sz, pszFormat, db);
  return sz;
}
// Money to the cent, half away from zero as a person rounds the decimal
// number (a product a little below its half cent by the arithmetic counts as
// the half).
double Cents(double db) { return std::round(db * 100 + std::copysign(1e-6, db)) / 100; }
// A foot in metres.
constexpr double kMetresPerFoot = 0.3048;

class ReportSectionsTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    LoadRecorder();
  }

  // The outdoor unit and two cassettes behind a joint, pipes sized and numbered.
  PipingSystemBuilder& AddSystem(const wchar_t* szName, const wchar_t* szOutdoor = L"HPX-224") {
    m_builders.push_back(std::make_unique<PipingSystemBuilder>(*m_pProject, szOutdoor, szName));
    PipingSystemBuilder& b = *m_builders.back();
    CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 20);
    b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
    b.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-71", 7.25, 0);
    int n = 1;
    for (CEquipmentMap* pNode : b.m_pSystem->m_EquipmentAr) {
      pNode->pipe.m_szGasPipe = L"15.88";
      pNode->pipe.m_szLiquitPipe = L"9.52";
      pNode->pipe.m_nNo = n;
      pNode->m_nNo = n++;
    }
    m_pProject->InitSystemName();
    return b;
  }
  const RecordedReport& Only(const Recording& rec, const std::string& tmpl) {
    const std::vector<long> ids = rec.Of(tmpl);
    EXPECT_EQ(ids.size(), 1u) << tmpl;
    return rec.At(ids.empty() ? 0 : ids.back());
  }

  std::vector<std::unique_ptr<PipingSystemBuilder>> m_builders;
};

// ---- Project sections ----

// Rows 0 to 16 in both humidity modes: labels, values in the display units,
// the relative humidities as numbers, the date month / day / year.
TEST_F(ReportSectionsTest, OverviewInBothHumidityModes) {
  CProject& p = *m_pProject;
  // The diameter sign becomes "φ"; a text that is no valid Unicode keeps its
  // length, the bad unit replaced.
  p.m_szProjectName = CString(L"Job \u00D8") + static_cast<wchar_t>(0xD800) + L"x";
  p.m_szCity = L"Town";
  p.m_Date = CTime(2025, 3, 14, 12, 0, 0);
  p.m_szAltitude = L"120";
  p.m_dbCoolTemp = 80.6;  // 27.0 °C
  p.m_dbCoolWet = 66.2;   // 19.0 °C
  p.m_dbCoolRH = 47.5;
  p.m_dbSummerDry = 95;   // 35.0 °C
  p.m_dbHeatTemp = 68;    // 20.0 °C
  p.m_dbWinterDry = 44.6; // 7.0 °C
  p.m_dbWinterWet = 42.8; // 6.0 °C
  p.m_dbWinterRH = 87;
  const std::string C = U(GetTempUnitText(0));
  for (int nHumidity : {0, 1}) {
    SCOPED_TRACE(nHumidity);
    p.m_nHumidity = nHumidity;
    void* h = m_page.ZPrintProjectInfo();
    ASSERT_NE(h, nullptr);
    const Recording live1 = Live();
    const RecordedReport& r = live1.At(reinterpret_cast<intptr_t>(h));
    EXPECT_EQ(r.tmpl, "Overview.grf");
    EXPECT_EQ(r.fields, (std::vector<std::string>{"Field1", "Field2"}));
    EXPECT_EQ(r.Param("TitleOverview"), "A." + T(L"Project Overview"));
    EXPECT_EQ(r.title, "A." + T(L"Project Overview"));
    const bool bWet = nHumidity == 0;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {T(L"Project Name"), "Job \xCF\x86\xEF\xBF\xBDx"},
        {T(L"Country"), ""},
        {T(L"State"), ""},
        {T(L"City"), "Town"},
        {T(L"Address"), ""},
        {T(L"Client name"), ""},
        {T(L"Client address"), ""},
        {T(L"Reference"), ""},
        {T(L"Revision"), ""},
        {T(L"Project date"), "3 / 14 / 2025"},
        {T(L"Altitude"), "120" + U(GetLengthUnitText(0))},
        {T(L"Cooling condition: indoor dry bulb"), "27.0" + C},
        {bWet ? T(L"Cooling condition: indoor wet bulb") : T(L"Cooling condition: indoor rel. humidity"),
         bWet ? "19.0" + C : "47.5"},
        {T(L"Cooling condition: outdoor dry bulb"), "35.0" + C},
        {T(L"Heating condition: indoor dry bulb"), "20.0" + C},
        {T(L"Heating condition: outdoor dry bulb"), "7.0" + C},
        {bWet ? T(L"Heating condition: outdoor wet bulb") : T(L"Heating condition: outdoor rel. humidity"),
         bWet ? "6.0" + C : "87"},
    };
    ASSERT_EQ(r.Rows(), 17);
    for (int i = 0; i < 17; i++) {
      EXPECT_EQ(r.Row(i, 2), (std::vector<std::string>{expected[i].first, expected[i].second})) << "row " << i;
      EXPECT_EQ(r.Kind(i, 1), !bWet && (i == 12 || i == 16) ? 'D' : 'S') << "row " << i;
    }
  }
}

// The project totals as last collected: a combination with its modules, no
// AHU kits, the water rows of a water-source system; "A." or "B." by the
// overview's choice.
TEST_F(ReportSectionsTest, ProjectMaterialList) {
  CProjectMaterial& m = m_pProject->m_ProjectMaterial;
  auto* pOut = new CMUnit;
  pOut->m_szModel = L"HPX-504";
  pOut->m_szProductName = L"Heat pump outdoor unit";
  pOut->m_szCombination = L"HPX-224+HPX-280";
  pOut->m_nCount = 2;
  m.m_UnitAr.Add(pOut);
  auto* pKit = new CAHUBox;
  pKit->m_szModel = L"AHB-1";
  pKit->m_nCount = 1;
  m.m_AhuBoxAr.Add(pKit);
  auto* pController = new CController;
  pController->m_szModel = L"WRC-10";
  pController->m_nCount = 3;
  pController->m_szControlName = L"Wired remote controller";
  m.m_ControllerAr.Add(pController);
  auto* pPipe = new CGasPipe;
  pPipe->SetDN(L"\u00D815.88");
  pPipe->m_dbLength = 12.26;
  m.m_PipeAr.Add(pPipe);
  const std::string product = U(GetProductNameText(L"Heat pump outdoor unit"));
  // A water-source system closes the list with the water pipes.
  CUnitSystem* pWater = AddTestSystem(*m_pProject, L"Water");
  COutUnit& water = pWater->m_OutUnit;
  water.m_szProductName = L"Water source outdoor unit";
  water.m_szContents = L"Water Source";
  water.m_szRefrigerant = L"R410A";
  water.m_szSeries = L"VRF_2";
  water.m_szPrefix = L"WSX";
  ASSERT_TRUE(m_pProject->IsHaveWSeries());
  for (int nOverview : {1, 0}) {
    SetItems(nOverview ? std::initializer_list<int>{0, 1} : std::initializer_list<int>{1});
    void* h = m_page.ZPrintMaterList();
    const Recording live2 = Live();
    const RecordedReport& r = live2.At(reinterpret_cast<intptr_t>(h));
    EXPECT_EQ(r.Param("TitleMaterialList"), (nOverview ? "B." : "A.") + T(L"Material List"));
    EXPECT_EQ(r.Param("Parameter2"), T(L"Qty"));
    const std::vector<std::vector<std::string>> expected = {
        {"HPX-504", "2", product},
        {"HPX-224", "2", product},
        {"HPX-280", "2", product},
        {"WRC-10", "3", T(L"Wired remote controller")},
        {U(ConvertPipeSizeToDisplay(pPipe->GetDN())), "12.3" + U(GetLengthUnitText(0)), T(L"Copper Pipe")},
        {T(L"DN32 or larger"), T(L"---"), T(L"Water inlet pipe.")},
        {T(L"DN32 or larger"), T(L"---"), T(L"Water outlet pipe.")},
    };
    ASSERT_EQ(r.Rows(), 7);
    for (int i = 0; i < 7; i++) EXPECT_EQ(r.Row(i, 3), expected[i]) << "row " << i;
    EXPECT_EQ(r.Kind(0, 1), 'I');
  }
}

// ---- System sections ----

// Only items with a count (pipes with a length) are listed; the counter goes on.
TEST_F(ReportSectionsTest, SystemMaterialListAndCounter) {
  PipingSystemBuilder& b = AddSystem(L"First");
  CUnitSystem* pSystem = b.m_pSystem;
  pSystem->Count();
  auto* pEmpty = new CMSBox;
  pEmpty->m_szModel = L"MSX-1R";
  pSystem->m_Material.m_MSBoxAr.Add(pEmpty);
  int c = 3;
  void* h = m_page.ZPrintSystem_MaterialList(pSystem, 2, c);
  EXPECT_EQ(c, 4);
  const Recording live3 = Live();
  const RecordedReport& r = live3.At(reinterpret_cast<intptr_t>(h));
  EXPECT_EQ(r.Param("TitleMaterialList"), "2.3 " + T(L"Material List"));
  std::vector<std::vector<std::string>> expected;
  const CMaterial& m = pSystem->m_Material;
  for (CMUnit* p : m.m_UnitAr) expected.push_back({U(p->m_szModel), std::to_string(p->m_nCount), U(GetProductNameText(p->m_szProductName))});
  for (CBranch* p : m.m_BranchAr)
    if (p->m_nCount > 0) expected.push_back({U(p->m_szModel), std::to_string(p->m_nCount), T(L"Distributor")});
  for (CGasPipe* p : m.m_PipeAr)
    if (p->m_dbLength > 0)
      expected.push_back({U(ConvertPipeSizeToDisplay(p->GetDN())), F("%.1f", p->m_dbLength) + U(GetLengthUnitText(0)),
                          T(L"Copper Pipe")});
  ASSERT_EQ(r.Rows(), static_cast<int>(expected.size()));
  for (int i = 0; i < r.Rows(); i++) EXPECT_EQ(r.Row(i, 3), expected[i]) << "row " << i;
  EXPECT_EQ(m_page.ZPrintSystem_MaterialList(nullptr, 1, c), nullptr);
}

// Indoor tables: names (own, else prefix and number), heads and units, and
// N/A only in the cell whose text is empty.
TEST_F(ReportSectionsTest, IndoorUnitTables) {
  PipingSystemBuilder& b = AddSystem(L"First");
  CUnitSystem* pSystem = b.m_pSystem;
  std::vector<CInUnitMap*> units;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
    if (pNode->getType() == EQUIPMENT_IN) units.push_back(static_cast<CInUnitMap*>(pNode));
  ASSERT_EQ(units.size(), 2u);
  units[0]->m_szNo = L"Office";
  units[1]->m_szNo = L"";
  m_pProject->m_szIndoorUnitPrefix = L"IU";
  // The catalogue's MCA of the second model is empty.
  Execute(L"update IDU_CS4 set [MinCurrentAmps+A] = NULL, [MinCurrent] = NULL where [Model+Model+Model] = 'CS4-71'");
  int c = 2;
  void* h = m_page.ZPrintSystem_IndoorUnitSpecifications(nullptr, pSystem, 1, c);
  EXPECT_EQ(c, 3);
  const Recording rec = Live();
  const RecordedReport& heading = rec.At(reinterpret_cast<intptr_t>(h));
  EXPECT_EQ(heading.tmpl, "title3.grf");
  EXPECT_EQ(heading.landscape, 1);
  EXPECT_EQ(heading.Param("Titletitle3"), "1.2 " + T(L"Indoor Unit Specifications"));
  ASSERT_EQ(heading.parts.size(), 2u);
  const RecordedReport& t1 = rec.At(heading.parts[0].second);
  const RecordedReport& t2 = rec.At(heading.parts[1].second);
  EXPECT_EQ(t1.tmpl, "indoor1-1.grf");
  EXPECT_EQ(t2.tmpl, "indoor1-2.grf");
  EXPECT_EQ(t1.paramOrder, (std::vector<std::string>{"PName", "PModel", "PSound", "PWeight", "PDimension",
                                                     "PPower supply", "PMCA", "PFuse", "BRACKET_UNIT_WEIGHT",
                                                     "BRACKET_UNIT_DIM"}));
  EXPECT_EQ(t1.Param("BRACKET_UNIT_WEIGHT"), U(GetWeightUnitText(1)));
  EXPECT_EQ(t2.Param("BRACKET_UNIT_AFR"), U(GetAirFlowUnitText(1)));
  EXPECT_EQ(t2.fields.size(), 12u);
  for (int i = 0; i < 2; i++) {
    CUnit& unit = *units[i]->m_pUnit;
    EXPECT_EQ(t1.Cell(i, 0), i == 0 ? "Office" : "IU" + std::to_string(units[1]->m_nNo));
    EXPECT_EQ(t1.Cell(i, 1), U(unit.m_szModel));
    EXPECT_EQ(t1.Cell(i, 3), U(FormatWeight(__tstof(unit.m_szWeight))));
    EXPECT_EQ(t1.Cell(i, 5), U(unit.m_szPower));
    EXPECT_EQ(t1.Cell(i, 7), U(unit.m_szFuse));
    EXPECT_EQ(t2.Cell(i, 0), t1.Cell(i, 0));
    EXPECT_EQ(t2.Cell(i, 3), U(ConvertLoadFromKW(unit.m_dbCoolRTC, TRUE)));
    EXPECT_EQ(t2.Cell(i, 4), U(ConvertLoadFromKW(units[i]->GetActiveTH(), TRUE)));
    EXPECT_EQ(t2.Cell(i, 2), F("%.1f", __tstof(ConvertTempFromFahrenheit(unit.m_szCoolDBT))) + "/" +
                                 F("%.1f", __tstof(ConvertTempFromFahrenheit(unit.m_szCoolWBT))));
  }
  EXPECT_NE(t1.Cell(0, 6), T(L"N/A"));
  EXPECT_EQ(t1.Cell(1, 6), T(L"N/A"));
  EXPECT_NE(t1.Cell(1, 7), T(L"N/A"));
  // A system without nodes makes nothing and keeps the counter.
  CUnitSystem empty(2);
  EXPECT_EQ(m_page.ZPrintSystem_IndoorUnitSpecifications(nullptr, &empty, 1, c), nullptr);
  EXPECT_EQ(c, 3);
}

// Outdoor tables: the capacity texts by ratio and switch, the efficiency
// table by connect-pipe style.
TEST_F(ReportSectionsTest, OutdoorUnitTables) {
  PipingSystemBuilder& b = AddSystem(L"First");
  CUnitSystem* pSystem = b.m_pSystem;
  COutUnit& out = pSystem->m_OutUnit;
  const double dbRatio = pSystem->GetDrawRatio(0);
  ASSERT_LT(dbRatio, 1.0);
  const struct {
    const char* szSwitch;
    int nStyle;
    bool bFirstPair;
    const char* szTable3;
  } cases[] = {{"0", -1, false, "indoor2-3.grf"}, {"1", 2, true, "indoor2-4.grf"}};
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.szSwitch);
    m_folder.Write("Custom.ini", std::string("[other]\r\nodu_capacity_mode_for_ratio=") + cs.szSwitch + "\r\n");
    pSystem->SetConnectPipeStyle(cs.nStyle);
    out.m_szActualCapacityTH = L"30.5";
    out.m_szActualCapacityHC = L"33";
    out.m_szActualCapacityTH100 = L"22.4";
    out.m_szActualCapacityHC100 = L"25";
    int c = 3;
    void* h = m_page.ZPrintSystem_OutdoorUnitSpecifications(nullptr, pSystem, 1, c);
    const Recording rec = Live();
    const RecordedReport& heading = rec.At(reinterpret_cast<intptr_t>(h));
    EXPECT_EQ(heading.Param("Titletitle3"), "1.3 " + T(L"Outdoor Unit Specifications"));
    ASSERT_EQ(heading.parts.size(), 3u);
    const RecordedReport& t1 = rec.At(heading.parts[0].second);
    const RecordedReport& t2 = rec.At(heading.parts[1].second);
    const RecordedReport& t3 = rec.At(heading.parts[2].second);
    EXPECT_EQ(t1.paramOrder.front(), "BRACKET_UNIT_DIM");
    EXPECT_EQ(t1.Row(0, 2), (std::vector<std::string>{U(out.m_szNo), U(out.m_szModel)}));
    EXPECT_EQ(t1.Cell(0, 6), U(out.GetPowerSupply()));
    EXPECT_EQ(t2.Param("PTem"), T(L"Temp") + U(GetTempUnitText(1)));
    EXPECT_EQ(t2.Param("PReq HC"), T(L"Req.TH") + U(GetLoadUnitText(1)));
    EXPECT_EQ(t2.Cell(0, 2), F("%.2f", dbRatio * 100.0));
    EXPECT_EQ(t2.Cell(0, 4), U(ConvertLoadFromKW(CString(cs.bFirstPair ? L"30.5" : L"22.4"), TRUE)));
    EXPECT_EQ(t2.Cell(0, 7), U(ConvertLoadFromKW(CString(cs.bFirstPair ? L"33" : L"25"), TRUE)));
    EXPECT_EQ(t2.Cell(0, 5), U(ConvertLoadFromKW(pSystem->GetAllCoolingLoad(), TRUE)));
    EXPECT_EQ(t3.tmpl, cs.szTable3);
    if (cs.nStyle == 2) {
      EXPECT_EQ(t3.Param("PEER"), T(L"EER(95F)"));
      EXPECT_EQ(t3.Row(0, 5), (std::vector<std::string>{U(out.m_szNo), U(out.m_szModel), U(out.m_szEER),
                                                         U(out.m_szSEER), U(out.m_szHSPF)}));
    } else {
      EXPECT_EQ(t3.Param("PCOP_N"), T(L"COP(Non-Ducted)"));
      EXPECT_EQ(t3.Row(0, 6), (std::vector<std::string>{U(out.m_szNo), U(out.m_szModel), U(out.m_szEERDucted),
                                                         U(out.m_szCOPDucted), U(out.m_szEERNonDucted),
                                                         U(out.m_szCOPNonDucted)}));
    }
  }
}

// Every unit's dimensions print whole under both presets: a unit's three (W x
// H x D as the catalogue writes them), and a combination's modules grouped
// with their count; in inches each is whole inches and 64ths.
TEST_F(ReportSectionsTest, DimensionsPrintWholeUnderBothPresets) {
  PipingSystemBuilder& b = AddSystem(L"First", L"HPX-504");
  CUnitSystem* pSystem = b.m_pSystem;
  const struct {
    const char* szPreset;
    int nPreset;
    const char* szIndoor;   // CS4-56 and CS4-71: 840x250x840 mm
    const char* szOutdoor;  // HPX-224 and HPX-280: 930x1690x765 mm each
  } presets[] = {
      {"English", 0, "33-5/64x9-27/32x33-5/64", "(36-5/8x66-35/64x30-1/8)*2"},
      {"metric", 1, "840x250x840", "(930x1690x765)*2"},
  };
  for (const auto& p : presets) {
    SCOPED_TRACE(p.szPreset);
    ApplyUnitPreset(*m_pProject, p.nPreset);
    int c = 2;
    void* hIndoor = m_page.ZPrintSystem_IndoorUnitSpecifications(nullptr, pSystem, 1, c);
    void* hOutdoor = m_page.ZPrintSystem_OutdoorUnitSpecifications(nullptr, pSystem, 1, c);
    const Recording rec = Live();
    const RecordedReport& indoor = rec.At(reinterpret_cast<intptr_t>(hIndoor));
    const RecordedReport& outdoor = rec.At(reinterpret_cast<intptr_t>(hOutdoor));
    ASSERT_FALSE(indoor.parts.empty());
    ASSERT_FALSE(outdoor.parts.empty());
    const RecordedReport& units = rec.At(indoor.parts[0].second);
    ASSERT_EQ(units.Rows(), 2);
    for (int i = 0; i < 2; i++) EXPECT_EQ(units.Cell(i, 4), p.szIndoor) << i;
    EXPECT_EQ(rec.At(outdoor.parts[0].second).Cell(0, 2), p.szOutdoor);
  }
}

// With only the diagrams chosen, the piping diagram is section 1, its second
// page takes no number, the wiring diagram is section 2; a system without
// nodes gets its title page (and material list) only.
TEST_F(ReportSectionsTest, NumberingWithDiagramsOnly) {
  PipingSystemBuilder& b = AddSystem(L"First/A");
  CUnitSystem* pSystem = b.m_pSystem;
  m_folder.Write(ResultPath("image/System0.emf"), "x");
  SetItems({5, 6});
  m_page.m_Report.m_nReportType = REPORT_TYPE_PDF;
  m_page.m_Report.m_hReport = m_page.m_Report.NewReport(L"\\Report\\main.grf");
  EXPECT_EQ(m_page.ZPrintSystem(pSystem, 3), nullptr);
  const Recording rec = Live();
  const RecordedReport& page = Only(rec, "mainpic.grf");
  EXPECT_EQ(page.Param("Titlepic"), "3.1 " + T(L"Piping Diagram"));
  EXPECT_EQ(page.pictures.at("PictureBox1"), U(m_folder.Win(ResultPath("image/System0.emf"))));
  const std::vector<long> headings = rec.Of("title3.grf");
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_EQ(rec.At(headings[0]).Param("Titletitle3"), "3.2 " + T(L"Wiring Diagram"));
  EXPECT_EQ(rec.At(headings[0]).title, "3.2 " + T(L"Wiring Diagram"));
  std::vector<std::string> order;
  rec.Walk(1, order);
  EXPECT_EQ(order, (std::vector<std::string>{"main.grf", "title2.grf", "null.grf", "mainpic.grf", "null", "title3.grf"}));
  EXPECT_EQ(rec.At(1).title, "First/A");

  CUnitSystem empty(2);
  empty.SetSystemName(L"Empty");
  SetItems({2, 3, 4, 5, 6});
  m_page.m_Report.m_hReport = m_page.m_Report.NewReport(L"\\Report\\main.grf");
  const long main = reinterpret_cast<intptr_t>(m_page.m_Report.m_hReport);
  m_page.ZPrintSystem(&empty, 1);
  std::vector<std::string> emptyOrder;
  Live().Walk(main, emptyOrder);
  EXPECT_EQ(emptyOrder, (std::vector<std::string>{"main.grf", "title2.grf", "MaterialList.grf"}));
}

// Calculation lines, pipe rows (a three-pipe gas pair joined by a comma),
// device tables only when the system has such nodes, the bend table.
TEST_F(ReportSectionsTest, PipingAndDevices) {
  PipingSystemBuilder& b = AddSystem(L"First");
  CUnitSystem* pSystem = b.m_pSystem;
  const CString szBranch = TranslateString(L"\"1 branch = 0.5m copper pipe.\"");
  for (const CString& sz : {CString(L"Total length : 32.0 m"), CString(L"a:b:c"), szBranch,
                            TranslateString(L"\"CORRECTION COEFFICIENTS\""), CString(L"no colon")})
    pSystem->m_CalResultAr.Add(sz);
  pSystem->m_EquipmentAr[1]->pipe.m_szGasPipe1 = L"12.7";
  int c = 4;
  void* h = m_page.ZPrintSystem_PipingandModeSelectionDevices(pSystem, 2, c);
  EXPECT_EQ(c, 5);
  const Recording rec = Live();
  const RecordedReport& base = rec.At(reinterpret_cast<intptr_t>(h));
  EXPECT_EQ(base.Param("Titletitle3"), "2.4 " + T(L"Piping and Mode Selection Devices"));
  std::vector<std::string> parts;
  for (const auto& [kind, part] : base.parts) parts.push_back(rec.At(part).tmpl);
  // No MS boxes, no four-way boxes: the joints' table and the bends follow the pipes.
  EXPECT_EQ(parts, (std::vector<std::string>{"C2.grf", "pipe.grf", "C3T.grf", "C2T.grf"}));
  const RecordedReport& lines = Only(rec, "C2.grf");
  EXPECT_EQ(lines.Row(0, 2), (std::vector<std::string>{"Total length ", " 32.0 m"}));
  EXPECT_EQ(lines.Row(1, 2), (std::vector<std::string>{"", ""}));
  CStringArray halves;
  SplitCString(halves, szBranch, L"=");
  EXPECT_EQ(lines.Row(2, 2), (std::vector<std::string>{U(halves[0]), U(halves[1])}));
  EXPECT_EQ(lines.Row(3, 2), (std::vector<std::string>{T(L"CORRECTION COEFFICIENTS"), ""}));
  EXPECT_EQ(lines.Rows(), 4);
  const RecordedReport& pipes = Only(rec, "pipe.grf");
  EXPECT_EQ(pipes.Param("Titlepipe"), T(L"pipe"));
  ASSERT_EQ(pipes.Rows(), 3);  // every node but the outdoor unit
  const std::string gas = U(ConvertPipeSizeToDisplay(L"15.88"));
  EXPECT_EQ(pipes.Row(0, 4), (std::vector<std::string>{"(2)", "20.0" + U(GetLengthUnitText(0)), gas + "," +
                                                        U(ConvertPipeSizeToDisplay(L"12.7")),
                                                        U(ConvertPipeSizeToDisplay(L"9.52"))}));
  EXPECT_EQ(pipes.Row(2, 2), (std::vector<std::string>{"(4)", F("%.1f", 7.25) + U(GetLengthUnitText(0))}));
  const RecordedReport& joints = Only(rec, "C3T.grf");
  EXPECT_EQ(joints.Param("TitleC3T"), T(L"Distributor"));
  EXPECT_EQ(joints.Param("Parameter2"), T(L"Load") + U(GetLoadUnitText(0)));
  CEquipmentMap* pJoint = pSystem->m_EquipmentAr[1];
  CString szLoad;
  szLoad.Format(L"%g", pJoint->GetLoad());
  EXPECT_EQ(joints.Row(0, 3), (std::vector<std::string>{"(2)", U(ConvertLoadFromKW(szLoad, TRUE)), U(pJoint->GetModel())}));
  const RecordedReport& bends = Only(rec, "C2T.grf");
  EXPECT_EQ(bends.Param("Parameter1"), T(L"Pipe diameter of bend") + U(GetPipeUnitText(1)));
  EXPECT_EQ(bends.Param("Parameter2"), T(L"Equivalent length") + U(GetLengthUnitText(1)));
}

// Outdoor pictures only for more than one module; missing pictures skipped;
// the wiring page with the controller pictures even without its own image.
TEST_F(ReportSectionsTest, DiagramPictures) {
  PipingSystemBuilder& b = AddSystem(L"First");
  CUnitSystem* pSystem = b.m_pSystem;
  int c = 1;
  ASSERT_LE(pSystem->m_OutUnit.GetModuleCount(), 1);
  void* single = m_page.ZPrintSystem_PipingDiagram2(pSystem, 1, c);
  EXPECT_EQ(c, 1);
  const Recording liveSingle = Live();
  EXPECT_TRUE(liveSingle.At(reinterpret_cast<intptr_t>(single)).parts.empty());
  // Wiring: no image of its own; the chosen central controllers' link pictures.
  m_folder.Write("pic/link.bmp", "BM");
  CStringArray arFiles;
  Catalogue().GetControlFileAr(arFiles);
  void* wiring = m_page.ZPrintSystem_WiringDiagram(pSystem, 1, c);
  EXPECT_EQ(c, 2);
  const Recording rec = Live();
  const RecordedReport& w = rec.At(reinterpret_cast<intptr_t>(wiring));
  EXPECT_EQ(w.Param("Titletitle3"), "1.1 " + T(L"Wiring Diagram"));
  int nExisting = 0;
  for (INT_PTR i = 0; i < arFiles.GetSize(); i++)
    if (!arFiles[i].IsEmpty() && FileExists(arFiles[i])) nExisting++;
  EXPECT_EQ(static_cast<int>(w.parts.size()), nExisting);
  // With the image the picture report comes first.
  m_folder.Write(ResultPath("image/System0_Electric.emf"), "x");
  void* again = m_page.ZPrintSystem_WiringDiagram(pSystem, 1, c);
  const Recording rec2 = Live();
  const RecordedReport& w2 = rec2.At(reinterpret_cast<intptr_t>(again));
  ASSERT_FALSE(w2.parts.empty());
  const RecordedReport& pic = rec2.At(w2.parts[0].second);
  EXPECT_EQ(pic.tmpl, "pic.grf");
  EXPECT_EQ(pic.pictures.at("PictureBox1"), U(m_folder.Win(ResultPath("image/System0_Electric.emf"))));
  EXPECT_EQ(m_page.ZPrintAddPic(m_folder.Win(ResultPath("image/none.emf"))), nullptr);
  EXPECT_EQ(m_page.ZPrintAddPic(CString()), nullptr);
}

// ---- The quotation ----

class QuotationTest : public ReportSectionsTest {
 protected:
  // Two systems: a two-module combination with two cassettes; a single
  // outdoor unit with one cassette on a 12.6 m pipe.
  void Build() {
    AddSystem(L"First", L"HPX-504");
    m_builders.push_back(std::make_unique<PipingSystemBuilder>(*m_pProject, L"HPX-224", L"Second"));
    PipingSystemBuilder& second = *m_builders.back();
    CInUnitMap* pUnit = second.Indoor(second.m_pOdu->NEXTEQUIPMENT, second.m_pOdu, L"CS4-56", 12.6, 0);
    pUnit->pipe.m_szGasPipe = L"15.88";
    pUnit->pipe.m_szLiquitPipe = L"6.35";
    m_pProject->InitSystemName();
    for (CUnitSystem* p : m_pProject->m_ArrayUnitSystem) p->Count();
    CPriceList& list = m_pProject->m_PriceList;
    list.m_bLoaded = 1;
    list.Add(L"", L"Heat pump outdoor unit", L"HPX-224", L"1000", L"1.1");
    list.Add(L"", L"Heat pump outdoor unit", L"HPX-280", L"1200.25", L"0.9");
    list.Add(L"", L"Four-way cassette", L"CS4-56", L"300", L"1");
    list.Add(L"", L"", L"WRC-10", L"25", L"1");
    list.Add(L"", L"", L"PNL-CS4", L"40", L"1");
    m_szPipe = SecondPipe()->GetDN();
    list.Add(L"", L"", m_szPipe, L"7.5", L"2");
    auto* pController = new CController;
    pController->m_szModel = L"WRC-10";
    pController->m_nCount = 4;
    m_pProject->m_ProjectMaterial.m_ControllerAr.Add(pController);
  }
  // The 12.6 m gas pipe item of the second system.
  CGasPipe* SecondPipe() {
    for (CGasPipe* p : m_pProject->m_ArrayUnitSystem[1]->m_Material.m_PipeAr)
      if (CGasPipe::DisplayedSize(p->GetDN()) == CGasPipe::DisplayedSize(L"\u00D815.88")) return p;
    return nullptr;
  }
  const RecordedReport& Quotation(void* hContainer) {
    m_rec = Live();
    const RecordedReport& container = m_rec.At(reinterpret_cast<intptr_t>(hContainer));
    EXPECT_EQ(container.tmpl, "null.grf");
    EXPECT_EQ(container.parts.size(), 1u);
    return m_rec.At(container.parts.empty() ? 0 : container.parts[0].second);
  }
  // The row whose model cell is the text, from a row.
  int Find(const RecordedReport& q, const std::string& model, int nFrom = 0) {
    for (int r = nFrom; r < q.Rows(); r++)
      if (q.Cell(r, 3) == model) return r;
    return -1;
  }
  // The same in one system's rows.
  int FindIn(const RecordedReport& q, const std::string& model, const std::string& system) {
    for (int r = 0; r < q.Rows(); r++)
      if (q.Cell(r, 3) == model && q.Cell(r, 9) == system) return r;
    return -1;
  }

  CString m_szPipe;
  Recording m_rec;
};

TEST_F(QuotationTest, RowsSerialsPricesAndTotal) {
  Build();
  const RecordedReport& q = Quotation(m_page.ZPrice());
  EXPECT_EQ(q.tmpl, "Quotation.grf");
  EXPECT_EQ(q.fields.size(), 10u);
  EXPECT_EQ(q.Param("TitleQ"), T(L"Project Quotation"));
  EXPECT_EQ(q.title, T(L"Project Quotation"));
  EXPECT_EQ(q.paramOrder.back(), "Parameter10");
  EXPECT_EQ(q.Param("Parameter10"), T(L"Total Amount"));

  // The combination: the sum of its modules' prices, the ratio of the last.
  const int nOut = Find(q, "HPX-504");
  ASSERT_GE(nOut, 0);
  EXPECT_EQ(q.Cell(nOut, 0), "1");
  EXPECT_EQ(q.Kind(nOut, 0), 'I');
  EXPECT_EQ(q.Cell(nOut, 6), "2200.25");
  EXPECT_EQ(q.Cell(nOut, 7), "0.9");
  EXPECT_EQ(q.Cell(nOut, 8), F("%.15g", Cents(1 * 2200.25 * 0.9)));
  EXPECT_EQ(q.Cell(nOut, 9), "First");
  // Its module rows: catalogue, model, count and system only.
  EXPECT_EQ(q.Row(nOut + 1, 10), (std::vector<std::string>{"", "", U(FindCatalog(L"HPX-224")), "HPX-224", "1", "",
                                                             "", "", "", "First"}));
  EXPECT_EQ(q.Cell(nOut + 2, 3), "HPX-280");
  // Serial numbers restart in the second system; the row counter goes on.
  const int nSecondOut = Find(q, "HPX-224", nOut + 3);
  ASSERT_GT(nSecondOut, nOut + 2);
  EXPECT_EQ(q.Cell(nSecondOut, 0), "1");
  EXPECT_EQ(q.Cell(nSecondOut, 9), "Second");
  EXPECT_EQ(q.Cell(nSecondOut, 8), F("%.15g", Cents(1 * 1000 * 1.1)));
  // The cassette row priced by product name and model.
  const int nCassette = Find(q, "CS4-56", nSecondOut);
  ASSERT_GT(nCassette, 0);
  EXPECT_EQ(q.Cell(nCassette, 8), "300");
  // The shared panel follows the last cassette that uses it, with the panel count.
  const int nPanel = FindIn(q, "PNL-CS4", "First");
  ASSERT_GT(nPanel, 0);
  EXPECT_EQ(q.Cell(nPanel - 1, 3), "CS4-71");
  EXPECT_EQ(q.Row(nPanel, 10), (std::vector<std::string>{q.Cell(nPanel, 0), T(L"Cassette Deco Panel"),
                                                          U(FindCatalog(L"PNL-CS4")), "PNL-CS4", "2", "", "40.00", "1",
                                                          "80", "First"}));
  EXPECT_EQ(q.Cell(FindIn(q, "PNL-CS4", "Second"), 8), "40");
  // The 12.6 m pipe shows 13 m and costs 13 m.
  const std::string size = U(ConvertPipeSizeToDisplay(m_szPipe));
  const int nPipe = FindIn(q, size, "Second");
  ASSERT_GT(nPipe, 0);
  EXPECT_EQ(q.Row(nPipe, 10), (std::vector<std::string>{q.Cell(nPipe, 0), T(L"Pipe"), "", size, "13",
                                                         U(GetLengthUnitText(0)), "7.50", "2", "195", "Second"}));
  EXPECT_EQ(q.Kind(nPipe, 4), 'S');
  // Controllers after every system, numbered from 1, described by the catalogue.
  const int nController = Find(q, "WRC-10");
  ASSERT_EQ(nController, q.Rows() - 1);
  EXPECT_EQ(q.Row(nController, 10),
            (std::vector<std::string>{"1", U(Catalogue().GetControlStyle(L"WRC-10").m_szDesc), U(FindCatalog(L"WRC-10")),
                                      "WRC-10", "4", "", "25.00", "1", "100", T(L"Controller")}));
  // Serials count the numbered rows only; no row is left empty.
  int nSerial = 0;
  for (int r = 0; r < q.Rows(); r++) {
    if (q.Cell(r, 9) != q.Cell(r > 0 ? r - 1 : 0, 9)) nSerial = 0;
    if (!q.Cell(r, 0).empty()) {
      EXPECT_EQ(q.Cell(r, 0), std::to_string(++nSerial)) << "row " << r;
    }
  }
}

// A single-module outdoor unit (its module list one model) takes one row,
// priced as itself, and no module row follows it: the next row is the
// system's cassette.
TEST_F(QuotationTest, ASingleModuleOutdoorUnitHasOneRowAndNoModuleRow) {
  Build();
  const RecordedReport& q = Quotation(m_page.ZPrice());
  const CMUnit* pItem = nullptr;
  for (CMUnit* p : m_pProject->m_ArrayUnitSystem[1]->m_Material.m_UnitAr)
    if (p != nullptr && p->m_szModel == L"HPX-224") pItem = p;
  ASSERT_NE(pItem, nullptr);
  EXPECT_EQ(pItem->m_szCombination, CString(L"HPX-224"));
  const int nOut = FindIn(q, "HPX-224", "Second");
  ASSERT_GE(nOut, 0);
  EXPECT_EQ(q.Row(nOut, 10), (std::vector<std::string>{"1", Utf8(pItem->m_szKind), U(FindCatalog(L"HPX-224")), "HPX-224",
                                                        "1", "", "1000.00", "1.1", F("%.15g", Cents(1 * 1000 * 1.1)), "Second"}));
  EXPECT_EQ(q.Cell(nOut + 1, 3), "CS4-56");
  EXPECT_EQ(q.Cell(nOut + 1, 0), "2");
  int nRows = 0;
  for (int r = 0; r < q.Rows(); r++)
    if (q.Cell(r, 3) == "HPX-224" && q.Cell(r, 9) == "Second") nRows++;
  EXPECT_EQ(nRows, 1);
}

// Print-price off: units and panels unpriced, pipes and controllers still priced.
TEST_F(QuotationTest, PrintPriceOffLeavesUnitsUnpriced) {
  Build();
  m_pProject->m_bPrintPrice = 0;
  const RecordedReport& q = Quotation(m_page.ZPrice());
  for (const char* szModel : {"HPX-504", "CS4-56", "PNL-CS4"}) {
    const int r = Find(q, szModel);
    ASSERT_GE(r, 0);
    EXPECT_EQ(q.Row(r, 10)[6] + q.Row(r, 10)[7] + q.Row(r, 10)[8], "") << szModel;
  }
  EXPECT_EQ(q.Cell(FindIn(q, U(ConvertPipeSizeToDisplay(m_szPipe)), "Second"), 8), "195");
  EXPECT_EQ(q.Cell(Find(q, "WRC-10"), 8), "100");
}

// In feet a pipe is ordered in whole feet at the price of a foot: the price
// per metre over the feet of a metre, to the cent (7.50 a metre is 2.29 a
// foot), and its amount is the feet shown at that price.
TEST_F(QuotationTest, PipeInFeetIsPricedPerFoot) {
  Build();
  m_pProject->m_nUnit_Length = 0;
  const RecordedReport& q = Quotation(m_page.ZPrice());
  const int nPipe = FindIn(q, U(ConvertPipeSizeToDisplay(m_szPipe)), "Second");
  ASSERT_GE(nPipe, 0);
  EXPECT_EQ(q.Cell(nPipe, 4), F("%0.0f", std::ceil(12.6 / kMetresPerFoot)));  // 41.3 ft ordered as 42
  EXPECT_EQ(q.Cell(nPipe, 4), "42");
  EXPECT_EQ(q.Cell(nPipe, 5), U(GetLengthUnitText(0)));
  EXPECT_EQ(U(GetLengthUnitText(0)), " ft");
  const double dbPerFoot = Cents(7.5 * kMetresPerFoot);
  EXPECT_EQ(q.Cell(nPipe, 6), F("%.2f", dbPerFoot));
  EXPECT_EQ(q.Cell(nPipe, 6), "2.29");
  EXPECT_EQ(q.Cell(nPipe, 8), F("%.15g", Cents(42 * dbPerFoot * 2)));
}

// ---- The quotation in the Word report ----

// The texts of the cells of every row of a document's last table.
std::vector<std::vector<std::string>> LastTable(const std::string& xml) {
  std::vector<std::vector<std::string>> rows;
  const size_t start = xml.rfind("<w:tbl>");
  if (start == std::string::npos) return rows;
  const std::string table = xml.substr(start, xml.find("</w:tbl>", start) - start);
  size_t at = 0;
  while ((at = table.find("<w:tr", at)) != std::string::npos) {
    const size_t end = table.find("</w:tr>", at);
    const std::string row = table.substr(at, end - at);
    std::vector<std::string> cells;
    size_t c = 0;
    while ((c = row.find("<w:tc>", c)) != std::string::npos) {
      const size_t cend = row.find("</w:tc>", c);
      std::string text;
      for (size_t t = row.find("<w:t", c); t != std::string::npos && t < cend; t = row.find("<w:t", t + 1)) {
        const size_t open = row.find('>', t);
        if (row.compare(t, 5, "<w:t>") != 0 && row.compare(t, 5, "<w:t ") != 0) continue;
        text += row.substr(open + 1, row.find("</w:t>", open) - open - 1);
      }
      cells.push_back(text);
      c = cend;
    }
    rows.push_back(cells);
    at = end;
  }
  return rows;
}

class PrintPriceTest : public QuotationTest {
 protected:
  void SetUp() override {
    QuotationTest::SetUp();
    fs::copy_file(fs::current_path() / "result" / "VRF Selection Result.dot",
                  m_folder.Path() / "result" / "VRF Selection Result.dot");
  }
  // A report document from the template, the quotation written into it,
  // saved under the output folder and read back.
  std::string WriteAndRead(const std::string& name) {
    Word::_Application app;
    EXPECT_TRUE(app.CreateDispatch(L"Word.Application"));
    m_page.m_doc = app.GetDocuments().Add(m_folder.Win("result/VRF Selection Result.dot"));
    m_page.m_range = m_page.m_doc.GetCharacters().Last();
    m_page.PrintPrice();
    const fs::path path = testsupport::OutputPath(name);
    fs::remove(path);
    EXPECT_TRUE(m_page.m_doc.SaveAs(CString(port::WindowsPath(path.string()).c_str())));
    std::string xml;
    Word::ReadPackagePart(CString(port::WindowsPath(path.string()).c_str()), "word/document.xml", xml);
    return xml;
  }
  static const std::vector<std::string>* RowOf(const std::vector<std::vector<std::string>>& rows,
                                               const std::string& model, const std::string& after = std::string()) {
    bool bPast = after.empty();
    for (const auto& row : rows) {
      if (!bPast && !row.empty() && row[0] == after) bPast = true;
      if (bPast && row.size() > 3 && row[3] == model) return &row;
    }
    return nullptr;
  }
};

// The table built in the document: heads, a title row per system, unit,
// module, panel, pipe and fitting rows, the controllers, the total; amounts
// with "%g", a pipe's amount on its whole metres ordered.
TEST_F(PrintPriceTest, TableBuiltInTheDocument) {
  Build();
  m_page.FreeReportDLL();
  const std::string xml = WriteAndRead("print-price-table.docx");
  EXPECT_NE(xml.find(T(L"Project Quotation")), std::string::npos);
  EXPECT_NE(xml.find("w:orient=\"landscape\""), std::string::npos);
  const auto rows = LastTable(xml);
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{T(L"Series No."), T(L"Name"), T(L"Catalog"), T(L"Model"), T(L"Quantity"),
                                               T(L"Unit"), T(L"Unit Price(US Dollar)"), T(L"Ratio"),
                                               T(L"Total Amount(US Dollar)")}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"First", ""}));

  const auto* pOut = RowOf(rows, "HPX-504");
  ASSERT_NE(pOut, nullptr);
  EXPECT_EQ(*pOut, (std::vector<std::string>{"1", U(m_pProject->m_ArrayUnitSystem[0]->m_Material.m_UnitAr[0]->m_szKind),
                                             U(FindCatalog(L"HPX-504")), "HPX-504", "1", "", "2200.25", "0.9",
                                             F("%.2f", Cents(2200.25 * 0.9))}));
  EXPECT_EQ((*RowOf(rows, "HPX-280"))[4], "1");
  const auto* pPanel = RowOf(rows, "PNL-CS4");
  ASSERT_NE(pPanel, nullptr);
  EXPECT_EQ((*pPanel)[4], "2");
  EXPECT_EQ((*pPanel)[8], "80.00");
  // The document's own table keeps the diameter sign.
  const std::string size = port::WideToMultiByte(ConvertPipeSizeToDisplay(m_szPipe).str(), CP_UTF8);
  const auto* pPipe = RowOf(rows, size, "Second");
  ASSERT_NE(pPipe, nullptr);
  EXPECT_EQ(*pPipe, (std::vector<std::string>{(*pPipe)[0], T(L"Pipe"), "", size, "13", U(GetLengthUnitText(0)), "7.50",
                                              "2", "195.00"}));  // 13 m ordered, as shown
  const auto* pController = RowOf(rows, "WRC-10");
  ASSERT_NE(pController, nullptr);
  EXPECT_EQ((*pController)[0], "1");
  EXPECT_EQ((*pController)[8], "100.00");
  // The total sums the priced rows' amounts.
  double dbTotal = 0;
  for (size_t r = 1; r + 1 < rows.size(); r++)
    if (rows[r].size() == 9 && !rows[r][8].empty()) dbTotal += std::stod(rows[r][8]);
  EXPECT_EQ(rows.back(), (std::vector<std::string>{T(L"Total Amount"), F("%.2f", dbTotal)}));
  EXPECT_EQ(rows[rows.size() - 3], (std::vector<std::string>{T(L"Controller"), ""}));
}

// Print-price off in the document's table: units and panels without prices,
// pipes and controllers priced.
TEST_F(PrintPriceTest, PrintPriceOffInTheDocument) {
  Build();
  m_pProject->m_bPrintPrice = 0;
  m_page.FreeReportDLL();
  const auto rows = LastTable(WriteAndRead("print-price-off.docx"));
  for (const char* szModel : {"HPX-504", "CS4-56", "PNL-CS4"}) {
    const auto* pRow = RowOf(rows, szModel);
    ASSERT_NE(pRow, nullptr) << szModel;
    EXPECT_EQ((*pRow)[6] + (*pRow)[7] + (*pRow)[8], "0.00") << szModel;
  }
  EXPECT_EQ((*RowOf(rows, "WRC-10"))[8], "100.00");
}

// A feet project orders whole feet in the document's table, at the price of
// a foot, and the amount is the feet shown at that price.
TEST_F(PrintPriceTest, PipeInFeetIsPricedPerFootInTheDocument) {
  Build();
  m_pProject->m_nUnit_Length = 0;
  m_page.FreeReportDLL();
  const auto rows = LastTable(WriteAndRead("print-price-feet.docx"));
  const auto* pPipe = RowOf(rows, port::WideToMultiByte(ConvertPipeSizeToDisplay(m_szPipe).str(), CP_UTF8), "Second");
  ASSERT_NE(pPipe, nullptr);
  EXPECT_EQ((*pPipe)[4], F("%0.0f", std::ceil(12.6 / kMetresPerFoot)));  // 41.3 ft ordered as 42
  EXPECT_EQ((*pPipe)[5], " ft");
  const double dbPerFoot = Cents(7.5 * kMetresPerFoot);
  EXPECT_EQ((*pPipe)[6], F("%.2f", dbPerFoot));
  EXPECT_EQ((*pPipe)[8], F("%.2f", Cents(42 * dbPerFoot * 2)));
}

// Pipe lengths of 10.2, 12.5 and 8.7 m are ordered as 11, 13 and 9 m, or as
// 34, 42 and 29 ft at the price of a foot, and every pipe row's amount is the
// quantity it shows times its unit price and ratio to the cent, in the
// engine's quotation (as the engine is handed it and as it writes it) and in
// the document's table; the totals add up those amounts. Each written
// document is read by LibreOffice too.
TEST_F(PrintPriceTest, PipeAmountsAreTheQuantityShownTimesThePrice) {
  PipingSystemBuilder& b = *m_builders.emplace_back(std::make_unique<PipingSystemBuilder>(*m_pProject, L"HPX-504", L"Hall"));
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 9.2);  // with the unit's own 1 m, 10.2 m
  pJoint->pipe.m_szGasPipe = L"19.05";
  pJoint->pipe.m_szLiquitPipe = L"9.52";
  CInUnitMap* pLeft = b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-28", 12.5, 0);
  pLeft->pipe.m_szGasPipe = L"12.7";
  pLeft->pipe.m_szLiquitPipe = L"6.35";
  CInUnitMap* pRight = b.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-28", 8.7, 0);
  pRight->pipe.m_szGasPipe = L"15.88";
  pRight->pipe.m_szLiquitPipe = L"9.52";
  m_pProject->InitSystemName();
  b.m_pSystem->Count();
  CPriceList& list = m_pProject->m_PriceList;
  list.m_bLoaded = 1;
  int nPriced = 0;
  std::map<std::string, double> pricePerMetre;  // by the size's number (each document writes its own sign)
  const auto number = [](const std::string& size) {
    const size_t at = size.find_first_of("0123456789");
    return at == std::string::npos ? size : size.substr(at);
  };
  for (CGasPipe* pPipe : b.m_pSystem->m_Material.m_PipeAr) {  // 6.26, 7.26, ... a metre; ratio 1.5
    const double dbPrice = 6.26 + nPriced++;
    CString szPrice;
    szPrice.Format(L"%g", dbPrice);
    list.Add(L"", L"", pPipe->GetDN(), szPrice, L"1.5");
    pricePerMetre[number(U(ShownPipeSize(pPipe->GetDN())))] = dbPrice;
  }
  ASSERT_GE(nPriced, 5);
  const struct Case {
    int nUnitLength;  // 1 metres, 0 feet
    double dbMetresPerUnit;
    std::map<std::string, std::string> ordered;  // the tree's three gas sizes: quantity
    const char* szName;
  } kCases[] = {{1, 1, {{"19.05", "11"}, {"12.7", "13"}, {"15.88", "9"}}, "metres"},
                {0, kMetresPerFoot, {{"19.05", "34"}, {"12.7", "42"}, {"15.88", "29"}}, "feet"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.szName);
    m_pProject->m_nUnit_Length = c.nUnitLength;
    const auto check = [&](const std::vector<std::string>& row, const char* pszAmountFormat, std::set<std::string>& seen) {
      SCOPED_TRACE(row[3]);
      for (const auto& [size, quantity] : c.ordered)
        if (row[3].find(size) != std::string::npos && row[3].size() - row[3].find(size) == size.size()) {
          EXPECT_EQ(row[4], quantity);
          seen.insert(size);
        }
      EXPECT_EQ(row[4], F("%0.0f", std::stod(row[4])));  // whole
      EXPECT_EQ(row[5], c.nUnitLength == 0 ? " ft" : " m");
      ASSERT_EQ(pricePerMetre.count(number(row[3])), 1u);
      EXPECT_EQ(row[6], F("%.2f", Cents(pricePerMetre[number(row[3])] * c.dbMetresPerUnit)));  // the unit shown's price
      EXPECT_EQ(row[8], F(pszAmountFormat, Cents(std::stod(row[4]) * std::stod(row[6]) * std::stod(row[7]))));
    };
    {
      SCOPED_TRACE("the engine's quotation");
      m_page.FreeReportDLL();
      LoadRecorder();
      const RecordedReport& q = Quotation(m_page.ZPrice());
      std::set<std::string> seen;
      for (int r = 0; r < q.Rows(); r++)
        if (q.Cell(r, 1) == T(L"Pipe")) check(q.Row(r, 10), "%.15g", seen);
      EXPECT_EQ(seen.size(), c.ordered.size());
    }
    {
      SCOPED_TRACE("the engine's quotation as it writes it");
      m_page.FreeReportDLL();
      UseEngine("real");
      ASSERT_TRUE(m_page.InitReportDLL());
      const fs::path path = testsupport::OutputPath(std::string("engine-price-") + c.szName + ".docx");
      fs::remove(path);
      ASSERT_NE(m_page.m_Report.GeneratRpt(m_page.ZPrice(), CString(port::WindowsPath(path.string()).c_str()),
                                           REPORT_TYPE_WORD), 0);
      m_page.FreeReportDLL();
      std::string xml;
      ASSERT_TRUE(Word::ReadPackagePart(CString(port::WindowsPath(path.string()).c_str()), "word/document.xml", xml));
      const auto rows = LastTable(xml);
      std::set<std::string> seen;
      double dbSum = 0;
      for (const auto& row : rows) {
        if (row.size() != 10 || row[0] == "No.") continue;
        if (row[1] == T(L"Pipe")) check(row, "%.2f", seen);
        if (!row[8].empty()) {
          EXPECT_EQ(row[8], F("%.2f", std::stod(row[8]))) << "one form for every amount";
          dbSum += std::stod(row[8]);
        }
      }
      EXPECT_EQ(seen.size(), c.ordered.size());
      // The total as the engine writes it: the sum of the amounts shown.
      const std::string total = T(L"Total Amount") + "  " + F("%.2f", Cents(dbSum));
      EXPECT_NE(xml.find(">" + total + "<"), std::string::npos) << total;
      if (testsupport::LibreOfficeInstalled()) {
        const auto text = testsupport::ConvertWithLibreOffice(path, "txt:Text", std::string("engine_price_") + c.szName);
        ASSERT_TRUE(text.Succeeded());
        EXPECT_NE(testsupport::ReadFile(text.file.string()).find(total), std::string::npos);
      }
    }
    SCOPED_TRACE("the document's table");
    m_page.FreeReportDLL();
    const std::string name = std::string("print-price-pipe-amounts-") + c.szName + ".docx";
    const auto rows = LastTable(WriteAndRead(name));
    ASSERT_GT(rows.size(), 2u);
    std::set<std::string> seen;
    double dbTotal = 0;
    for (size_t r = 1; r + 1 < rows.size(); r++) {
      if (rows[r].size() != 9) continue;
      if (rows[r][1] == T(L"Pipe")) check(rows[r], "%.2f", seen);
      if (!rows[r][8].empty()) dbTotal += std::stod(rows[r][8]);
    }
    EXPECT_EQ(seen.size(), c.ordered.size());
    EXPECT_EQ(rows.back(), (std::vector<std::string>{T(L"Total Amount"), F("%.2f", Cents(dbTotal))}));
    if (testsupport::LibreOfficeInstalled()) {
      const auto text = testsupport::ConvertWithLibreOffice(testsupport::OutputPath(name), "txt:Text",
                                                            std::string("print_price_") + c.szName);
      ASSERT_TRUE(text.Succeeded());
      EXPECT_NE(testsupport::ReadFile(text.file.string()).find(F("%.2f", Cents(dbTotal))), std::string::npos);
    }
  }
}

// The report prints on the paper of the desktop's locale, its portrait pages
// and its landscape quotation alike: Letter in the United States (a locale not
// installed here too), A4 in Germany and Russia; as written and as
// LibreOffice lays the pages out.
TEST_F(PrintPriceTest, ThePaperIsTheDesktops) {
  Build();
  m_page.FreeReportDLL();
  const struct {
    const char* szLocale;
    int nShort, nLong;             // twips
    double dbShortPt, dbLongPt;    // points
  } kCases[] = {{"en_US.UTF-8", 12240, 15840, 612, 792},
                {"de_DE.UTF-8", 11906, 16838, 595.3, 841.9},
                {"ru_RU.UTF-8", 11906, 16838, 595.3, 841.9}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szLocale);
    testsupport::ScopedEnvironment locale("LC_ALL", c.szLocale);
    const std::string name = std::string("paper-") + c.szLocale + ".docx";
    const std::string xml = WriteAndRead(name);
    const std::string portrait = "<w:pgSz w:w=\"" + std::to_string(c.nShort) + "\" w:h=\"" + std::to_string(c.nLong) + "\"/>";
    const std::string landscape = "<w:pgSz w:w=\"" + std::to_string(c.nLong) + "\" w:h=\"" + std::to_string(c.nShort) +
                                  "\" w:orient=\"landscape\"/>";
    EXPECT_NE(xml.find(portrait), std::string::npos) << portrait;
    EXPECT_NE(xml.find(landscape), std::string::npos) << landscape;
    if (!testsupport::LibreOfficeInstalled()) continue;
    const auto pdf = testsupport::ConvertWithLibreOffice(testsupport::OutputPath(name), "pdf",
                                                         std::string("paper_") + c.szLocale);
    ASSERT_TRUE(pdf.Succeeded());
    // Every page's box as the reader laid it out: width and height in points.
    const std::string bytes = testsupport::ReadFile(pdf.file);
    std::set<std::pair<long, long>> boxes;
    for (size_t at = bytes.find("/MediaBox"); at != std::string::npos; at = bytes.find("/MediaBox", at + 1)) {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (std::sscanf(bytes.c_str() + at, "/MediaBox [ %lf %lf %lf %lf", &x0, &y0, &x1, &y1) == 4 ||
          std::sscanf(bytes.c_str() + at, "/MediaBox[ %lf %lf %lf %lf", &x0, &y0, &x1, &y1) == 4)
        boxes.insert({std::lround(x1 - x0), std::lround(y1 - y0)});
    }
    // (The page tree's own box is a square that holds both.)
    boxes.erase({std::lround(c.dbLongPt), std::lround(c.dbLongPt)});
    const std::set<std::pair<long, long>> expected = {{std::lround(c.dbShortPt), std::lround(c.dbLongPt)},
                                                      {std::lround(c.dbLongPt), std::lround(c.dbShortPt)}};
    EXPECT_EQ(boxes, expected);
  }
}

// With the engine loaded its quotation is written as a word-processor file,
// its table copied into the document and the file deleted.
TEST_F(PrintPriceTest, EngineQuotationPasted) {
  Build();
  m_page.FreeReportDLL();
  UseEngine("real");
  ASSERT_TRUE(m_page.InitReportDLL());
  const std::string xml = WriteAndRead("print-price-engine.docx");
  m_page.FreeReportDLL();
  EXPECT_FALSE(fs::exists(m_folder.Path() / ResultPath("P-M.doc")));
  const auto rows = LastTable(xml);
  const auto* pOut = RowOf(rows, "HPX-504");
  ASSERT_NE(pOut, nullptr);
  EXPECT_EQ((*pOut)[6], "2200.25");
  EXPECT_EQ((*pOut)[9], "First");
  bool bPipe = false;
  for (const auto& row : rows)
    if (row.size() == 10 && row[3] == U(ConvertPipeSizeToDisplay(m_szPipe)) && row[9] == "Second") {
      EXPECT_EQ(row[4], "13");
      EXPECT_EQ(row[8], "195.00");
      bPipe = true;
    }
  EXPECT_TRUE(bPipe);
  EXPECT_NE(xml.find(T(L"Project Quotation")), std::string::npos);
}

// ---- The appendix drawings ----

TEST_F(ReportSectionsTest, AppendixListsEachDrawingOnce) {
  AddSystem(L"First");
  AddSystem(L"Second");
  m_pProject->m_ArrayUnitSystem.InsertAt(1, static_cast<CUnitSystem*>(nullptr));
  ASSERT_NE(g_pProductCatalogue, nullptr);
  std::vector<CString> expected{L"report.pdf"};
  for (CUnitSystem* pSystem : m_pProject->m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      const CUnit* pUnit = pNode->getType() == EQUIPMENT_OUT  ? &pSystem->m_OutUnit
                           : pNode->getType() == EQUIPMENT_IN ? static_cast<CInUnitMap*>(pNode)->m_pUnit
                                                              : nullptr;
      if (pUnit == nullptr) continue;
      const CString sz = g_pProductCatalogue->GetIndexContent(pUnit).m_szDrawingFileName;
      if (std::find(expected.begin(), expected.end(), sz) == expected.end()) expected.push_back(sz);
    }
  }
  ASSERT_GE(expected.size(), 3u);  // the outdoor unit's and the cassettes' drawings
  CStringArray list;
  list.Add(L"kept");
  EXPECT_EQ(m_page.FindAppendixPDF(list, m_pProject.get()), static_cast<int>(expected.size()) + 1);
  ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(expected.size()) + 1);
  EXPECT_EQ(list[0], L"kept");
  for (size_t i = 0; i < expected.size(); i++) EXPECT_EQ(list[i + 1], expected[i]) << i;
}

}  // namespace report_sections_test
