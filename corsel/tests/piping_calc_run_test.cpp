// The whole-system piping calculation on a copy of the demo catalogue: the
// eight-unit system end to end, and single changes to it that each stop at
// one design check, for both entry points.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "EditOutUnit.h"
#include "FileTools.h"
#include "Material.h"
#include "MP4Map.h"
#include "Metric.h"
#include "NodeDrawing.h"
#include "PipePermittedPara.h"
#include "PipingCalculation.h"
#include "PipingSystemBuilder.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "ResultFolder.h"
#include "RowData.h"
#include "UnitPresets.h"
#include "Units.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

// The sizes (mm) and branch part of the first row of the "HPX" pipe rule of
// the style whose capacity window holds the value and whose length window,
// where it has one, holds the length.
struct DemoRow {
  CString szLiquid, szGas;  // as the model holds them
  double dbGas = 0;          // mm
  CString szPart;
};

class PipingRunTest : public ProductDbTest {
 public:
  // Changes to the test's database copy; the catalogue index is read again.
  void ChangeData(const wchar_t* szSQL) {
    Execute(szSQL);
    m_pMain->ReadProductCatalogue();
  }

 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  DemoRow Row(const wchar_t* szStyle, double dbValue, double dbLength) {
    CString szSQL;
    szSQL.Format(L"select * from _PipeDimension where PipeCalRule = 'HPX' and STYLE = '%s' and Capacity_MIN <= %g and "
                 L"%g < Capacity_MAX and (LiquidPipeLength_Max = 0 or (LiquidPipeLength_Min <= %g and %g < "
                 L"LiquidPipeLength_Max)) order by ID",
                 szStyle, dbValue, dbValue, dbLength, dbLength);
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    DemoRow row;
    if (!rs.Open(szSQL) || rs.IsEOF()) return row;
    row.szLiquid = GetBritishPipeSize(FieldText(rs, L"Liquid"));
    row.szGas = GetBritishPipeSize(FieldText(rs, L"Gas"));
    row.dbGas = _wtof(FieldText(rs, L"Gas"));
    row.szPart = FieldText(rs, L"BranchPart");
    return row;
  }
  double Value(const CString& szSQL, const wchar_t* szColumn) {
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    if (!rs.Open(szSQL) || rs.IsEOF()) return -1;
    return _wtof(FieldText(rs, szColumn));
  }
  double Liquid(const wchar_t* szSize) {
    return Value(CString(L"select * from _AdditionalCharge where [_AdditionalCharge] = 'HPX' and [STYLE] = 'LIQUID' and "
                         L"[Pipetype] = '") + szSize + L"'",
                 L"Val");
  }

  CPipingCalculation& On(PipingSystemBuilder& system) {
    m_calc.m_pUnitSystem = system.m_pSystem;
    return m_calc;
  }

  std::unique_ptr<CProject> m_pProject;
  CPipingCalculation m_calc;
};

TEST_F(PipingRunTest, EightUnitSystemEndToEnd) {
  ChainSystem chain(*m_pProject);
  CPipingCalculation& calc = On(chain);
  ASSERT_EQ(calc.Calculate(1), 1);

  EXPECT_DOUBLE_EQ(calc.GetAllPipeLength(1), 115.5);
  EXPECT_DOUBLE_EQ(calc.GetOut_INMaxActualLength(), 60);
  EXPECT_DOUBLE_EQ(calc.GetOut_INMaxLength(), 63.5);
  EXPECT_DOUBLE_EQ(calc.GetFirstMP2ToMostFurthestInEquivalentLength(), 33);

  // Sizes from the demo rows: units by their capacity, joints by the
  // capacity behind them, the main pipe by the larger of the outdoor row and
  // the row of the indoor total; branch parts of the other joints by gas size.
  static const double s_capacities[8] = {14.0, 9.0, 7.1, 7.1, 5.6, 5.6, 2.8, 2.8};
  for (int i = 0; i < 8; i++) {
    const DemoRow row = Row(L"IDU", s_capacities[i] * 1000, 0);
    EXPECT_EQ(Utf8(chain.U[i]->pipe.m_szLiquitPipe), Utf8(row.szLiquid)) << "U" << i + 1;
    EXPECT_EQ(Utf8(chain.U[i]->pipe.m_szGasPipe), Utf8(row.szGas)) << "U" << i + 1;
  }
  static const double s_behind[7] = {54.0, 40.0, 31.0, 23.9, 16.8, 11.2, 5.6};
  for (int k = 1; k < 7; k++) {
    const DemoRow row = Row(L"MP2", s_behind[k] * 1000, 3);
    EXPECT_EQ(Utf8(chain.J[k]->pipe.m_szLiquitPipe), Utf8(row.szLiquid)) << "J" << k + 1;
    EXPECT_EQ(Utf8(chain.J[k]->pipe.m_szGasPipe), Utf8(row.szGas)) << "J" << k + 1;
    CString szPart;
    CString szSQL;
    szSQL.Format(L"select * from _Branch_part_Tolvane where rule_name = 'HPX' and gas > %g and gas < %g order by ID",
                 row.dbGas - 0.2, row.dbGas + 0.2);
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    if (rs.Open(szSQL) && !rs.IsEOF()) szPart = FieldText(rs, L"branch_part");
    EXPECT_EQ(Utf8(chain.J[k]->Model), Utf8(szPart.IsEmpty() ? row.szPart : szPart)) << "J" << k + 1;
  }
  const double dbHorse = Value(L"select * from _Metric where kW = 61.5", L"Horse");
  const DemoRow out = Row(L"OUT", dbHorse, 115.5);
  const DemoRow idu = Row(L"MP2", 54.0 * 1000, 0);
  auto larger = [](const CString& a, const CString& b) { return Utf8(GetDNValue(a) < GetDNValue(b) ? b : a); };
  EXPECT_EQ(Utf8(chain.J[0]->pipe.m_szLiquitPipe), larger(out.szLiquid, idu.szLiquid));
  EXPECT_EQ(Utf8(chain.J[0]->pipe.m_szGasPipe), larger(out.szGas, idu.szGas));
  const bool bOutdoorSmaller =
      GetDNValue(out.szLiquid) < GetDNValue(idu.szLiquid) || GetDNValue(out.szGas) < GetDNValue(idu.szGas);
  EXPECT_EQ(Utf8(chain.J[0]->Model), Utf8(bOutdoorSmaller ? idu.szPart : out.szPart));
  for (int i = 1; i < chain.m_pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = chain.m_pSystem->GetEquipmentMap(i);
    CEquipmentMap* pParent = pNode->m_pParent;
    if (!pParent || pParent->getType() == EQUIPMENT_OUT) continue;
    EXPECT_LE(GetDNValue(pNode->pipe.m_szLiquitPipe), GetDNValue(pParent->pipe.m_szLiquitPipe)) << i;
    EXPECT_LE(GetDNValue(pNode->pipe.m_szGasPipe), GetDNValue(pParent->pipe.m_szGasPipe)) << i;
  }

  // Liquid lengths per size: the pipes, 0.5 m per branch joint, the joint of
  // the modules at the main pipe and one metre of each unit pipe between the
  // modules ("22.22,9.52+25.4,12.7").
  const struct {
    const wchar_t* szSize;
    double dbLength;
  } lengths[] = {{L"6.35", 6 + 12}, {L"9.52", 10 + 8 + 8 + 8 + 6 + 6 + 5 * 3.5 + 1}, {L"12.7", 3.5 + 1},
                 {L"15.88", 30.5 + 0.5}};
  double dbCharge = 0;
  for (const auto& l : lengths) dbCharge += l.dbLength * Liquid(l.szSize);
  const double dbModules =
      Value(L"select * from _AdditionalCharge where [_AdditionalCharge] = 'HPX' and STYLE = 'ODU_MODEL' and Pipetype = 'HPX-280'",
            L"Val") +
      Value(L"select * from _AdditionalCharge where [_AdditionalCharge] = 'HPX' and STYLE = 'ODU_MODEL' and Pipetype = 'HPX-335'",
            L"Val");
  EXPECT_NEAR(chain.m_pSystem->m_OutUnit.m_dbAddRefriVolumn, dbCharge + dbModules, 1e-9);

  // The lines, in metres and kW.
  COutUnit& out1 = chain.m_pSystem->m_OutUnit;
  CPipePermittedPara permitted(L"HPX");
  const CString szCapacity = out1.GetCoolCapacity();
  CString szFormula;
  for (const auto& l : lengths) {
    CString szTerm;
    // The charge per metre as the table holds it: every digit, so that the
    // terms add up to the charge.
    szTerm.Format(L"%.2f(%s) * %g", l.dbLength, ConvertPipeSizeToDisplay(l.szSize).GetString(), Liquid(l.szSize));
    szFormula += (szFormula.IsEmpty() ? L"" : L" + ") + szTerm;
  }
  szFormula += L" + (HPX-280)0.50 + (HPX-335)0.60";
  szFormula.Remove(L'\x00D8');
  const double dbAdd = dbCharge + dbModules;
  auto format = [](const wchar_t* szFormat, auto... values) {
    CString szText;
    szText.Format(szFormat, values...);
    return Utf8(szText);
  };
  const std::string arExpected[] = {
      "IDU quantity: 8/36",
      format(L"Combination ratio: %.2f%%", 54.0 / 61.5 * 100),
      format(L"Additional refrigerant charge: %s kg \n = %s", FormatWeight(dbAdd).GetString(), szFormula.GetString()),
      format(L"Factory refrigerant charge: %s kg", FormatWeight(out1.m_dbBasicRefriVolumn).GetString()),
      format(L"Total refrigerant charge: %s kg", FormatWeight(out1.m_dbBasicRefriVolumn + dbAdd).GetString()),
      format(L"Total pipe length: 115.5 m / %g m", permitted.GetTotalLengthLimit(szCapacity)),
      format(L"Furthest actual: 60 m / %g m", permitted.GetFarthestActualLimit(szCapacity)),
      format(L"Furthest equivalent: 63.5 m / %g m", permitted.GetFarthestEquivalentLimit(szCapacity)),
      format(L"Furthest equivalent from first branch to IDU: 33 m / %g m", permitted.m_dbEquivalentLengthFromFirstBranch),
      format(L"Drop height between IDU and IDU: 5 m / %g m", permitted.m_dbDropInIn),
      format(L"Drop height between IDU and ODU(Above ODU): 2 m / %g m", permitted.m_dbDropDown),
      format(L"Drop height between IDU and ODU(Below ODU): 3 m / %g m", permitted.m_dbDropUp),
      format(L"Available Capacity Cooling: %.2f  kW", 61.5 * (0.6 + 0.004 * (54.0 / 61.5 * 100)) * 0.9479069),
      format(L"Available Capacity Heating: %.2f  kW", 69.2 * (0.6 + 0.004 * (54.0 / 61.5 * 100)) * 0.9790095),
      "1 branch = 0.5m copper pipe.",
  };
  const CStringArray& arLines = chain.m_pSystem->m_CalResultAr;
  ASSERT_EQ(arLines.GetSize(), 15);
  for (int i = 0; i < 15; i++) EXPECT_EQ(Utf8(arLines[i]), arExpected[i]) << "line " << i + 1;
}

// The result line of the total counts the AHU kit's outgoing pipe as typed:
// 8 m, then 10 m, makes the line 2 m longer (the results page and the report
// print these lines). A joint on 10 m (10.5 m equivalent), a cassette on 5 m,
// a kit on 6 m with its outgoing pipe to an AHU of 11.2 kW, whose own pipe
// record (3 m) no line shows.
TEST_F(PipingRunTest, TheTotalLineFollowsTheKitsOutgoingPipe) {
  PipingSystemBuilder system(*m_pProject, L"HPX-280");
  CMP2Map* pJoint = system.Joint(system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, 10);
  system.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
  auto* pKit = PutNode(*system.m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 6);
  pKit->Model = L"AHK-56";
  auto* pAhu = PutNode(*system.m_pSystem, pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr), 3);
  pAhu->SetLoad(11.2);
  system.m_pSystem->setAhuType(1);
  CPipingCalculation& calc = On(system);
  const auto totalLine = [&](const CStringArray& arLines) {
    for (const CString& szLine : arLines)
      if (szLine.Find(L"Total pipe length: ") == 0) return Utf8(szLine.Left(szLine.Find(L" / ")));
    return std::string();
  };
  pKit->OutPipe.m_dbLength = 8;
  ASSERT_EQ(calc.Calculate(1), 1) << Utf8(calc.GetFailure());
  EXPECT_EQ(totalLine(system.m_pSystem->m_CalResultAr), "Total pipe length: 29.5 m");
  pKit->OutPipe.m_dbLength = 10;
  ASSERT_EQ(calc.Calculate(1), 1) << Utf8(calc.GetFailure());
  EXPECT_EQ(totalLine(system.m_pSystem->m_CalResultAr), "Total pipe length: 31.5 m");
}

// An AHU kit on the outdoor unit itself has no branch joint before it: its
// run from the first branch is 0, as a unit's on the outdoor unit is, never
// the kit-to-AHU pipe taken from nothing. No line shows a length below 0, in
// metres or in feet, and the first-branch line reads 0 of the unit shown.
TEST_F(PipingRunTest, AKitOnTheOutdoorUnitShowsNoNegativeLength) {
  for (const int nPreset : {1, 0}) {
    SCOPED_TRACE(nPreset == 0 ? "imperial" : "metric");
    ApplyUnitPreset(*m_pProject, nPreset);
    PipingSystemBuilder system(*m_pProject, L"HPX-280");
    auto* pKit = PutNode(*system.m_pSystem, system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, new CAHUBoxMap(nullptr), 6);
    pKit->Model = L"AHK-224";
    pKit->OutPipe.m_dbLength = 3;
    auto* pAhu = PutNode(*system.m_pSystem, pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr), 3);
    pAhu->SetLoad(20);
    system.m_pSystem->setAhuType(1);
    CPipingCalculation& calc = On(system);
    EXPECT_EQ(calc.GetFirstMP2ToMostFurthestInEquivalentLength(), 0);
    EXPECT_EQ(calc.GetMP2_Out_InMinLength(), 0);
    ASSERT_EQ(calc.Calculate(1), 1) << Utf8(calc.GetFailure());
    const CString szUnit = nPreset == 0 ? L" ft" : L" m";
    bool bFirstBranchLine = false;
    for (const CString& szLine : system.m_pSystem->m_CalResultAr) {
      const std::string line = Utf8(szLine);
      for (size_t i = line.find('-'); i != std::string::npos; i = line.find('-', i + 1))
        EXPECT_FALSE(i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])) &&
                     (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1]))))
            << line;
      if (szLine.Find(L"Furthest equivalent from first branch to IDU: ") == 0) {
        bFirstBranchLine = true;
        EXPECT_EQ(szLine.Left(szLine.Find(L" / ")), L"Furthest equivalent from first branch to IDU: 0" + szUnit) << line;
      }
    }
    EXPECT_TRUE(bFirstBranchLine);
  }
}

// A fresh-air AHU under outdoor design temperatures its rule refuses (the
// demo's: summer -5 to 43 °C, winter -7 to 16 °C): the box keeps the rule's
// words and names each design temperature it refuses with the limit passed,
// in the project's temperature unit (°F = °C × 1.8 + 32).
TEST_F(PipingRunTest, TheFreshAirRefusalNamesTheDesignTemperatureAndTheLimit) {
  const struct {
    int nPreset;
    double dbSummerF, dbWinterF;
    const char* szDetails;
  } cases[] = {
      {0, 113, 32, "\nSummer outdoor DBT: 113.0 \u00B0F (limit: at most 109.4 \u00B0F)"},
      {1, 113, 32, "\nSummer outdoor DBT: 45.0 \u00B0C (limit: at most 43.0 \u00B0C)"},
      {0, 95, 14, "\nWinter outdoor DBT: 14.0 \u00B0F (limit: at least 19.4 \u00B0F)"},
      {1, 113, 62.6,
       "\nSummer outdoor DBT: 45.0 \u00B0C (limit: at most 43.0 \u00B0C)"
       "\nWinter outdoor DBT: 17.0 \u00B0C (limit: at most 16.0 \u00B0C)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szDetails);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    ApplyUnitPreset(*m_pProject, c.nPreset);
    m_pProject->m_dbSummerDry = c.dbSummerF;
    m_pProject->m_dbWinterDry = c.dbWinterF;
    PipingSystemBuilder system(*m_pProject, L"HPX-280");
    auto* pKit = PutNode(*system.m_pSystem, system.m_pOdu->NEXTEQUIPMENT, system.m_pOdu, new CAHUBoxMap(nullptr), 6);
    pKit->Model = L"AHK-224";
    pKit->OutPipe.m_dbLength = 3;
    auto* pAhu = PutNode(*system.m_pSystem, pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr), 3);
    pAhu->SetLoad(20);
    pAhu->SetAhuFreshUnit(1);
    system.m_pSystem->setAhuType(1);
    CPipingCalculation& calc = On(system);
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    EXPECT_EQ(calc.Calculate(1), 0);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(Utf8(script.Shown()[0].strText),
              std::string("The outdoor temp exceeds the temp. Limit for fresh air unit.") + c.szDetails);
    EXPECT_EQ(system.m_pSystem->m_bCalculated, 0);
  }
}

// What the run asks of the editor's windows, in order.
struct RecordingView : HPipingCalcView {
  bool IsEditDlgVisible() const override { return false; }
  void DrawAllEquipmentMap() override { calls.push_back("draw"); }
  CString ExportDiagramImages(const CString& szPath, bool bFromMenu, bool /*bTwinTrusted*/) override {
    calls.push_back(std::string("export ") + (bFromMenu ? "menu " : "") + Utf8(szPath));
    return CString();
  }
  void Repaint() override { calls.push_back("repaint"); }
  void ShowSystemManager(bool bShow) override { calls.push_back(bShow ? "show" : "hide"); }
  void SetSystemManagerTexts(const CString& szQuantity, const CString& szRatio) override {
    calls.push_back("texts " + Utf8(szQuantity) + " " + Utf8(szRatio));
  }
  void ShowUnitSystem() override { calls.push_back("list"); }
  void ShowResult(const CStringArray& arLines) override { calls.push_back("result " + std::to_string(arLines.GetSize())); }
  void RefreshButtonStatus() override { calls.push_back("buttons"); }
  std::vector<std::string> calls;
};

// The sizing pass works each joint's load out once: inside the pass (nested
// ones too) a joint carries the units behind it; the next pass sees a unit
// that changed meanwhile.
TEST_F(PipingRunTest, LoadsOfOneSizingPassAndTheNext) {
  ChainSystem chain(*m_pProject);
  double arLoads[8], dbTotal = 0;
  for (int i = 0; i < 8; i++) dbTotal += arLoads[i] = chain.U[i]->GetLoad();
  ASSERT_GT(arLoads[7], 0);
  {
    CNodeLoadMemo pass;
    EXPECT_DOUBLE_EQ(chain.J[0]->GetLoad(), dbTotal);
    CNodeLoadMemo nested;
    EXPECT_DOUBLE_EQ(chain.J[6]->GetLoad(), arLoads[6] + arLoads[7]);
    EXPECT_DOUBLE_EQ(chain.J[1]->GetLoad(), dbTotal - arLoads[0]);
  }
  CUnit* pUnit = chain.U[7]->m_pUnit;
  chain.U[7]->m_pUnit = nullptr;  // the last unit now counts nothing
  {
    CNodeLoadMemo pass;
    EXPECT_DOUBLE_EQ(chain.J[0]->GetLoad(), dbTotal - arLoads[7]);
    EXPECT_DOUBLE_EQ(chain.J[6]->GetLoad(), arLoads[6]);
  }
  chain.U[7]->m_pUnit = pUnit;
}

TEST_F(PipingRunTest, WindowsOfTheRunAndTheImagePath) {
  AddTestSystem(*m_pProject, L"First");
  ChainSystem chain(*m_pProject);  // the project's second system: "System1"
  chain.m_pSystem->SetSystemName(L"Hall a/b");
  RecordingView view;
  CPipingCalculation& calc = On(chain);
  calc.m_pCalcView = &view;
  const std::string szImage = Utf8(ResultFolder() + L"\\image\\System1.emf");
  ASSERT_EQ(calc.Calculate(1), 1);
  const std::vector<std::string> calculate = {
      "hide", "texts IDU quantity: 8/36 Combination ratio: 87.80%", "draw", "export " + szImage, "show", "result 15"};
  EXPECT_EQ(view.calls, calculate);

  view.calls.clear();
  chain.m_pSystem->m_szSystemLabel = L"Sys/tem";  // "/" of the label becomes "_"
  chain.m_pSystem->m_bCalculated = 0;
  calc.OnMenuCal();
  const std::vector<std::string> menu = {"hide",    "texts IDU quantity: 8/36 Combination ratio: 87.80%",
                                         "draw",    "export menu " + Utf8(ResultFolder() + L"\\image\\Sys_tem.emf"),
                                         "result 15", "repaint", "show", "list", "buttons"};
  EXPECT_EQ(view.calls, menu);
  EXPECT_EQ(chain.m_pSystem->m_bCalculated, 1);
}

// ---- Single changes, each stopping at one check ----

struct Change {
  const char* szName;
  std::function<void(ChainSystem&, PipingRunTest&)> apply;
  const wchar_t* szMessage;  // the box's text; null: no box
  UINT nIcon;
  int nCalculate;     // the result of Calculate(1)
};

class PipingChangeTest : public PipingRunTest, public ::testing::WithParamInterface<int> {};

void RunOnce(CPipingCalculation& calc, ChainSystem& chain, bool bMenu, std::vector<port::CModalRequest>& shown,
         int& nResult) {
  // Room for more boxes than expected, so that a second one shows in the count.
  port::CScriptedResponder script;
  for (int i = 0; i < 5; i++) script.OnMessageBox(IDOK);
  chain.m_pSystem->m_bCalculated = 1;
  if (bMenu) {
    calc.OnMenuCal();
    nResult = -1;
  } else {
    nResult = calc.Calculate(1);
  }
  shown = script.Shown();
  script.Clear();
}

// A picture of the diagram that cannot be written fails the run, by either
// entry point: the box names the system and what the writer said, the system
// is not calculated, and the result window shows the failure above the lines.
TEST_F(PipingRunTest, APictureThatCannotBeWrittenFailsTheRun) {
  struct FailingView : RecordingView {
    CString ExportDiagramImages(const CString& szPath, bool bFromMenu, bool bTwinTrusted) override {
      RecordingView::ExportDiagramImages(szPath, bFromMenu, bTwinTrusted);
      return L"The picture of the piping diagram could not be written to x.emf. The disk is full.";
    }
    void ShowFailedResult(const CString& szFailure, const CStringArray& arLines) override {
      calls.push_back("failed " + Utf8(szFailure) + " " + std::to_string(arLines.GetSize()));
    }
  };
  for (bool bMenu : {false, true}) {
    SCOPED_TRACE(bMenu ? "OnMenuCal" : "Calculate");
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->SetSystemName(L"Hall");
    FailingView view;
    CPipingCalculation& calc = On(chain);
    calc.m_pCalcView = &view;
    std::vector<port::CModalRequest> shown;
    int nResult = 0;
    RunOnce(calc, chain, bMenu, shown, nResult);
    const std::string szFailure =
        "Hall: The picture of the piping diagram could not be written to x.emf. The disk is full.";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Utf8(shown[0].strText), szFailure);
    if (!bMenu) {
      EXPECT_EQ(nResult, 0);
    }
    EXPECT_EQ(Utf8(calc.GetFailure()), szFailure);
    EXPECT_EQ(chain.m_pSystem->m_bCalculated, 0);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "failed " + szFailure + " 15"), view.calls.end());
    calc.m_pCalcView = nullptr;
  }
}

const wchar_t kRatioMessage[] = L"130.1%\nCombination ratio has to be between 50%-130%";

const Change s_changes[] = {
    {"NoOutdoorModel", [](ChainSystem& c, PipingRunTest&) { c.m_pSystem->m_OutUnit.m_szModel.Empty(); },
     L"Calculation cannot be completed until design is finished. Please complete the design.", MB_ICONERROR, 0},
    // The pipe is named by the number its label shows.
    {"ZeroPipe", [](ChainSystem& c, PipingRunTest&) { c.U[2]->pipe.m_dbLength = 0; }, L"Pls input pipe length (6)",
     MB_ICONERROR, 0},
    {"LongMainPipe", [](ChainSystem& c, PipingRunTest&) { c.J[0]->pipe.m_dbLength = 150; },
     L"Farthest pipe actual length:180 m\nLimited length:165 m\nFarthest pipe length exceed limit", MB_ICONERROR, 0},
    {"UnitsFarBelow",
     [](ChainSystem& c, PipingRunTest&) {
       for (CInUnitMap* pUnit : c.U) pUnit->m_Coordinate.z = c.m_pOdu->m_Coordinate.z - 40.2;
     },
     L"ODU higher than IDU:40.2 m\nMax.drop height:40 m\n", MB_ICONERROR, 0},
    {"RatioAbove130", [](ChainSystem& c, PipingRunTest&) { c.U[0]->m_pUnit->m_szModelCapacity = L"40"; }, kRatioMessage,
     MB_ICONERROR, 0},
    {"FourWayBoxInASeriesWithoutIt",
     [](ChainSystem& c, PipingRunTest& t) {
       t.ChangeData(L"UPDATE _INDEX SET ISMP4 = 'NO' WHERE _TableName = 'ODU_HPX_COMBINATION'");
       // The box takes U8's place on J7's main outlet and feeds U8.
       std::vector<CEquipmentMap*> taken;
       ASSERT_EQ(TakeOutSubtree(c.m_pSystem, c.U[7], taken), TREE_EDIT_DONE);
       auto* pBox = PutNode(*c.m_pSystem, c.J[6]->RIGHT_EQUIPMENT, c.J[6], new CMP4Map(), 3);
       PutIntoTree(c.m_pSystem, pBox->NEXTEQUIPMENT1, pBox, c.U[7]);
       pBox->Count = 1;
     },
     L"This series doesn't support MP4.", MB_ICONERROR, 0},
    // A file made with another database: the models it names are not in
    // this one. They are named, all in one box, before any check reads them.
    {"OutdoorModelNotInProductData",
     [](ChainSystem& c, PipingRunTest&) { c.m_pSystem->m_OutUnit.m_szModel = L"HPX-999"; },
     L"These models are not in the product database; choose them again: HPX-999 (Outdoor Unit)", MB_ICONERROR, 0},
    // Each model once, with the units that carry it.
    {"IndoorModelsNotInProductData",
     [](ChainSystem& c, PipingRunTest&) {
       c.U[1]->m_pUnit->m_szModel = L"WAL-999";
       c.U[1]->m_szNo = L"Hall 2";
       c.U[4]->m_pUnit->m_szModel = L"WAL-999";
       c.U[4]->m_szNo = L"Office 5";
       c.U[6]->m_pUnit->m_szModel = L"WAL-1";
       c.U[6]->m_szNo = L"Store 7";
     },
     L"These models are not in the product database; choose them again: WAL-999 (Hall 2, Office 5), WAL-1 (Store 7)",
     MB_ICONERROR, 0},
    // A customised combination's modules are each a row of the table.
    {"ModuleNotInProductData",
     [](ChainSystem& c, PipingRunTest&) {
       c.m_pSystem->SetCustomSelectMode(1);
       COutUnit& out = c.m_pSystem->m_OutUnit;
       for (const wchar_t* szModule : {L"HPX-280", L"HPX-333"}) out.m_szUnitModelAr.Add(szModule);
       out.m_szModel = L"HPX-280+HPX-333";
       out.m_szNo = L"Roof";
     },
     L"These models are not in the product database; choose them again: HPX-333 (Roof)", MB_ICONERROR, 0},
    // Modules of a file whose total no combination row has: named with
    // their total, not as models the database lacks (it holds each).
    {"ModulesWithoutACombinationOfTheirTotal",
     [](ChainSystem& c, PipingRunTest&) {
       c.m_pSystem->SetCustomSelectMode(1);
       COutUnit& out = c.m_pSystem->m_OutUnit;
       for (const wchar_t* szModule : {L"HPX-280", L"HPX-335", L"HPX-335"}) out.m_szUnitModelAr.Add(szModule);
       out.m_szModel = L"HPX-280+HPX-335+HPX-335";
     },
     L"The outdoor modules HPX-280+HPX-335+HPX-335 make 34 HP together, and the series has no combination of that "
     L"total; choose the modules again.",
     MB_ICONERROR, 0},
    {"MiniSystemWith9kW", [](ChainSystem& c, PipingRunTest&) { c.m_pSystem->SetConnectPipeStyle(2); },
     L"When the indoor units are connected more than 2, each indoor unit's capacity can't exceed  8.00  kW",
     MB_ICONERROR, 0},
};

TEST_P(PipingChangeTest, EachCheckStopsWithItsMessage) {
  const Change& change = s_changes[GetParam()];
  for (bool bMenu : {false, true}) {
    SCOPED_TRACE(std::string(change.szName) + (bMenu ? " OnMenuCal" : " Calculate"));
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    ChainSystem chain(*m_pProject);
    change.apply(chain, *this);
    CPipingCalculation& calc = On(chain);
    std::vector<port::CModalRequest> shown;
    int nResult = 0;
    RunOnce(calc, chain, bMenu, shown, nResult);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Utf8(shown[0].strText), Utf8(change.szMessage));
    EXPECT_EQ(shown[0].nIcon, change.nIcon);
    if (!bMenu) {
      EXPECT_EQ(nResult, change.nCalculate);
    }
    // Whatever the check and the entry point, a system whose run stopped is
    // not calculated.
    EXPECT_EQ(chain.m_pSystem->m_bCalculated, 0);
    EXPECT_EQ(chain.m_pSystem->m_CalResultAr.GetSize(), 0);  // no lines from a stopped run
  }
}

// A sizing that fails (an indoor-unit pipe beyond the pipe-size check's
// limit) empties the pipes, still writes the lines, and the system does not
// count as calculated.
TEST_F(PipingRunTest, FailedSizingEmptiesThePipesAndLeavesTheSystemUncalculated) {
  ChangeData(L"UPDATE ODU_HPX_COMBINATION SET PERMITTEDCALRULE = 'HPX_LONG' WHERE [Model+Model+Model] = 'HPX-615'");
  for (bool bMenu : {false, true}) {
    SCOPED_TRACE(bMenu ? "OnMenuCal" : "Calculate");
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    ChainSystem chain(*m_pProject);
    chain.U[7]->pipe.m_dbLength = 41;
    CPipingCalculation& calc = On(chain);
    std::vector<port::CModalRequest> shown;
    int nResult = 0;
    RunOnce(calc, chain, bMenu, shown, nResult);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Utf8(shown[0].strText), "IDU0: The length should be less than 40.0 m");  // the unit named
    if (!bMenu) {
      EXPECT_EQ(nResult, 0);
    }
    EXPECT_EQ(chain.m_pSystem->m_bCalculated, 0);
    for (int i = 1; i < chain.m_pSystem->GetEquipmentMapCount(); i++) {
      const PIPE& pipe = chain.m_pSystem->GetEquipmentMap(i)->pipe;
      EXPECT_TRUE(pipe.m_szLiquitPipe.IsEmpty() && pipe.m_szGasPipe.IsEmpty()) << i;
    }
    EXPECT_EQ(chain.m_pSystem->m_CalResultAr.GetSize(), 15);
  }
}

// A system of the outdoor unit alone: Calculate stops silently (keeping the
// reason for those who ask), OnMenuCal says the design is unfinished; without
// any node the menu command stops silently. None leaves the system calculated.
TEST_F(PipingRunTest, SystemsWithoutAnIndoorSide) {
  PipingSystemBuilder lone(*m_pProject, L"HPX-615");
  CPipingCalculation& calc = On(lone);
  lone.m_pSystem->m_bCalculated = 1;
  EXPECT_EQ(calc.Calculate(1), 0);
  EXPECT_EQ(lone.m_pSystem->m_bCalculated, 0);
  EXPECT_EQ(Utf8(calc.GetFailure()),
            "Calculation cannot be completed until design is finished. Please complete the design.");
  lone.m_pSystem->m_bCalculated = 1;
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    calc.OnMenuCal();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(Utf8(script.Shown()[0].strText),
              "Calculation cannot be completed until design is finished. Please complete the design.");
  }
  EXPECT_EQ(lone.m_pSystem->m_bCalculated, 0);
  CUnitSystem empty(2);
  empty.m_bCalculated = 1;
  calc.m_pUnitSystem = &empty;
  calc.OnMenuCal();
  EXPECT_EQ(empty.m_bCalculated, 0);
}

// The chain system's outdoor unit chosen module by module in its dialog
// (Customize, each module's quantity from the menu) and calculated: every
// figure of the result is worked out from the modules' catalogue rows: the
// capacities, the indoor-unit limit of the horsepower they add up to, the
// combination ratio, the unit pipes and joints of the custom rules, the
// factory and additional charges. First the modules of a catalogue
// combination (HPX-615), then a set that no row combines. Saved and read
// back, the outdoor unit and the calculated tree are the same.
TEST_F(PipingRunTest, AnOutdoorUnitChosenModuleByModuleCalculatesToItsModules) {
  const std::vector<std::vector<std::pair<const wchar_t*, int>>> sets = {
      {{L"HPX-280", 1}, {L"HPX-335", 1}},
      {{L"HPX-224", 2}, {L"HPX-280", 1}},
  };
  const auto text = [this](const CString& szSQL, const wchar_t* szColumn) {
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    return rs.Open(szSQL) && !rs.IsEOF() ? FieldText(rs, szColumn) : CString();
  };
  const auto module = [&](const CString& szModel, const wchar_t* szColumn) {
    return _wtof(text(L"select * from ODU_HPX_COMBINATION where [Model+Model+Model] = '" + szModel + L"'", szColumn));
  };
  for (const auto& set : sets) {
    CStringArray arModules;
    for (const auto& m : set)
      for (int k = 0; k < m.second; k++) arModules.Add(m.first);
    const int n = static_cast<int>(arModules.GetSize());
    SCOPED_TRACE(n);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    ChainSystem chain(*m_pProject);
    // Each indoor unit's record in a room row of its own, as a file keeps it.
    for (CInUnitMap* pUnit : chain.U) {
      auto* pRow = new CRowData;
      pRow->m_szSystemName = chain.m_pSystem->GetSystemName();
      pRow->m_szRoomName.Format(L"R%d", chain.m_pSystem->GetRowDataCount() + 1);
      pRow->m_Unit.CopyFrom(*pUnit->m_pOwnUnit);
      pRow->m_Unit.m_szModelCapacity = pUnit->m_pOwnUnit->m_szModelCapacity;
      chain.m_pSystem->AddRowData(pRow);
      m_pProject->m_ListRowData.AddTail(pRow);
      pUnit->m_pUnit = &pRow->m_Unit;
      delete pUnit->m_pOwnUnit;
      pUnit->m_pOwnUnit = nullptr;
    }
    COutUnit& out = chain.m_pSystem->m_OutUnit;
    out.m_nStyle = 2;  // a product of the catalogue's VRF family

    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
      auto& dlg = *static_cast<CEditOutUnit*>(r.pWnd);
      port::user::SelectItem(dlg.GetDlgItem(IDC_ODU_COMBO_SELECT_MODE), 1);
      for (const auto& m : set) {
        int nRow = -1;
        for (int i = 0; i < dlg.m_List.GetItemCount() && nRow < 0; i++)
          if (dlg.m_List.GetItemText(i, 0) == m.first) nRow = i;
        port::user::SelectItem(&dlg.m_List, nRow);
        dlg.clickMenu(m.second);
      }
      return IDOK;
    });
    CEditOutUnit dlg(chain.m_pOdu, nullptr);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(out.m_nCustomSelectMode, 1);
    ASSERT_EQ(out.m_szUnitModelAr.GetSize(), n);

    CPipingCalculation& calc = On(chain);
    ASSERT_EQ(calc.Calculate(1), 1) << Utf8(calc.GetFailure());

    // The modules' rows.
    double dbCool = 0, dbHeat = 0, dbModelCapacity = 0, dbBase = 0, dbModuleCharge = 0;
    int nHorse = 0;
    for (int i = 0; i < n; i++) {
      dbCool += module(arModules[i], L"Capacity+Cooling+kW");
      dbHeat += module(arModules[i], L"Capacity+Heating+kW");
      dbModelCapacity += module(arModules[i], L"ModelCapacity");
      dbBase += module(arModules[i], L"BaseRefr+kg");
      nHorse += static_cast<int>(module(arModules[i], L"HorsePower"));
      dbModuleCharge += Value(L"select * from _AdditionalCharge where [_AdditionalCharge] = 'HPX' and STYLE = "
                              L"'ODU_MODEL' and Pipetype = '" + arModules[i] + L"'",
                              L"Val");
    }
    // The indoor-unit limit of the first combination whose modules' horsepower adds up the same.
    int nMaxIndoor = -1;
    {
      CAdoRecordSet rs(&m_pMain->m_AdoConnection);
      ASSERT_TRUE(rs.Open(L"select * from ODU_HPX_COMBINATION"));
      for (; !rs.IsEOF() && nMaxIndoor < 0; rs.MoveNext()) {
        CStringArray arHorse;
        SplitCString(arHorse, FieldText(rs, L"HorsePower"), L"+");
        int nSum = 0;
        for (int i = 0; i < arHorse.GetSize(); i++) nSum += _wtoi(arHorse[i]);
        if (nSum == nHorse) nMaxIndoor = _wtoi(FieldText(rs, L"MaxIndoorUnitNos+MaxIndoorUnitNos+Pieces"));
      }
    }
    // The unit pipes: the custom template of n modules, each module's own pipe in its place.
    CString szRule;
    szRule.Format(L"select * from _custom_odu_pipe_rule where model_string = 'HPX' and odu_quantity = %d", n);
    CString szPipes = text(szRule, L"pipe_model");
    for (int i = n; i >= 1; i--) {
      CString szMark;
      szMark.Format(L"UNIT%d", i);
      szPipes.Replace(szMark, text(L"select * from _custom_single_odu_pipe_rule where model_string = 'HPX' and "
                                   L"odu_model = '" + arModules[i - 1] + L"'",
                                   L"pipe_model"));
    }
    EXPECT_EQ(Utf8(out.GetUnitPipe()), Utf8(szPipes));
    CStringArray arJoints, arPipes;
    SplitCString(arJoints, text(szRule, L"branch_model"), L"+");
    ASSERT_EQ(out.m_BranchAr.GetSize(), arJoints.GetSize());
    for (int i = 0; i < arJoints.GetSize(); i++) EXPECT_EQ(Utf8(out.m_BranchAr[i]->m_szModel), Utf8(arJoints[i]));

    // Liquid metres by size: the chain's pipes (the main pipe's size is the
    // sizing's), 0.5 m for each joint and for the main pipe at the outdoor
    // unit, one metre of each unit pipe and 0.5 m for a joint of the modules
    // (the fourth of four unit pipes).
    std::map<double, double> liquid = {{6.35, 6 + 12}, {9.52, 10 + 8 + 8 + 8 + 6 + 6 + 5 * 3.5}, {12.7, 3.5}};
    CString szMain = chain.J[0]->pipe.m_szLiquitPipe;
    szMain.Remove(L'\x00D8');
    liquid[_wtof(text(L"select * from _Metric where British = '" + szMain + L"'", L"Metric"))] += 30.5 + 0.5;
    SplitCString(arPipes, szPipes, L"+");
    for (int i = 0; i < arPipes.GetSize(); i++) {
      CStringArray arSizes;
      SplitCString(arSizes, arPipes[i], L",");
      liquid[_wtof(arSizes[arSizes.GetSize() - 1])] += 1.0 + (arPipes.GetSize() == 4 && i == 3 ? 0.5 : 0);
    }
    double dbCharge = dbModuleCharge;
    for (const auto& l : liquid) {
      CString szSize;
      szSize.Format(L"%g", l.first);
      const double dbPerMetre = Liquid(szSize);
      ASSERT_GE(dbPerMetre, 0) << l.first;
      dbCharge += l.second * dbPerMetre;
    }
    EXPECT_NEAR(out.m_dbAddRefriVolumn, dbCharge, 1e-9);
    EXPECT_NEAR(out.m_dbBasicRefriVolumn, dbBase, 1e-9);

    const double dbRatio = 54.0 / dbModelCapacity * 100;
    const auto line = [](const wchar_t* szFormat, auto... values) {
      CString szText;
      szText.Format(szFormat, values...);
      return Utf8(szText);
    };
    const CStringArray& arLines = chain.m_pSystem->m_CalResultAr;
    ASSERT_EQ(arLines.GetSize(), 15);
    EXPECT_EQ(Utf8(arLines[0]), line(L"IDU quantity: 8/%d", nMaxIndoor));
    EXPECT_EQ(Utf8(arLines[1]), line(L"Combination ratio: %.2f%%", dbRatio));
    EXPECT_EQ(Utf8(arLines[2]).substr(0, Utf8(arLines[2]).find(" \n")),
              line(L"Additional refrigerant charge: %s kg", FormatWeight(dbCharge).GetString()));
    EXPECT_EQ(Utf8(arLines[3]), line(L"Factory refrigerant charge: %s kg", FormatWeight(dbBase).GetString()));
    EXPECT_EQ(Utf8(arLines[4]), line(L"Total refrigerant charge: %s kg", FormatWeight(dbBase + dbCharge).GetString()));
    EXPECT_EQ(Utf8(arLines[12]),
              line(L"Available Capacity Cooling: %.2f  kW", dbCool * (0.6 + 0.004 * dbRatio) * 0.9479069));
    EXPECT_EQ(Utf8(arLines[13]),
              line(L"Available Capacity Heating: %.2f  kW", dbHeat * (0.6 + 0.004 * dbRatio) * 0.9790095));

    // Saved and read back: the same modules, charges, capacities and pipes
    // (the available capacities a file does not keep: they are worked out again).
    const auto describe = [](CUnitSystem& system) {
      COutUnit& o = system.m_OutUnit;
      std::string s = std::to_string(o.m_nCustomSelectMode) + " " + Utf8(o.m_szModel) + " " +
                      Utf8(o.GetCombinationModules()) + " " + Utf8(o.GetCoolCapacity()) + " " +
                      Utf8(o.GetModelCapacity()) + " " + Utf8(o.GetUnitPipe()) + " " +
                      std::to_string(o.m_dbAddRefriVolumn) + " " + std::to_string(o.m_dbBasicRefriVolumn);
      for (int i = 1; i < system.GetEquipmentMapCount(); i++)
        s += " " + Utf8(system.GetEquipmentMap(i)->pipe.m_szLiquitPipe) + "/" +
             Utf8(system.GetEquipmentMap(i)->pipe.m_szGasPipe);
      return s;
    };
    const CString szPath = m_folder.Win("modules.vrf");
    ASSERT_EQ(m_pProject->SaveProjectToFile(szPath), 1);
    const std::string calculated = describe(*chain.m_pSystem);
    CProject reopened;
    ASSERT_EQ(reopened.OpenProjectData(szPath), 1);
    ASSERT_EQ(reopened.m_ArrayUnitSystem.GetSize(), 1);
    EXPECT_EQ(describe(*reopened.m_ArrayUnitSystem[0]), calculated);
    g_pProject = m_pProject.get();
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, PipingChangeTest, ::testing::Range(0, static_cast<int>(std::size(s_changes))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(s_changes[info.param].szName); });

}  // namespace
