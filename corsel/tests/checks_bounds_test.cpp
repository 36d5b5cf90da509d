// The design checks of the whole-system calculation at their bounds, on the
// eight-unit system of the demo catalogue: each permitted limit on the measured
// value and just below it, the combination-ratio windows of each kind of
// system and entry point, the small-system capacity rule, and which stopping
// checks clear the calculated flag for each entry point. Then the charge's own
// height check and the main-pipe sizes of the three first-branch methods.
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "CorselModule.h"
#include "JsonkitConfig.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "Metric.h"
#include "PipingCalculation.h"
#include "PipingSystemBuilder.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "TreeEdit.h"
#include "UnitPresets.h"
#include "Units.h"
#include "port/responder.h"

namespace {

std::string Text(const CString& szText) { return port::WideToMultiByte(szText.str(), CP_UTF8); }

// What one run showed and left.
struct Outcome {
  std::vector<std::string> texts;
  std::vector<UINT> icons;
  int nResult = -1;  // Calculate's result; -1 for OnMenuCal
  int nFlag = -1;    // the calculated flag afterwards (1 before the run)
  INT_PTR nLines = 0;
};

// A new holder takes the place of the node in the slot (on a 3 m pipe) and
// holds that node in the outlet the function names.
template <class THolder, class TOutlet>
THolder* InsertAbove(CUnitSystem& system, CEquipmentMap*& slot, CEquipmentMap* pParent, THolder* pHolder,
                     TOutlet outlet) {
  CEquipmentMap* pNode = slot;
  std::vector<CEquipmentMap*> taken;
  EXPECT_EQ(TakeOutSubtree(&system, pNode, taken), TREE_EDIT_DONE);
  PutNode(system, slot, pParent, pHolder, 3);
  PutIntoTree(&system, outlet(pHolder), pHolder, pNode);
  for (size_t i = 1; i < taken.size(); i++) system.AddEquipmentMap(taken[i]);
  return pHolder;
}
CEquipmentMap*& BranchOutlet(CMP2Map* p) { return p->LEFT_EQUIPMENT; }
CEquipmentMap*& FirstOutlet(CMP4Map* p) { return p->NEXTEQUIPMENT1; }
CEquipmentMap*& SecondOutlet(CMP4Map* p) { return p->NEXTEQUIPMENT2; }
CEquipmentMap*& FirstPort(CMSMap* p) { return *p->GetPortSlot(1); }

// A joint in U8's place on J7's main outlet, U8 on its branch outlet.
CMP2Map* JointAboveTheLastUnit(ChainSystem& c) {
  return InsertAbove(*c.m_pSystem, c.J[6]->RIGHT_EQUIPMENT, c.J[6], new CMP2Map(), BranchOutlet);
}

// A mode-selection box between the outdoor unit and J1, J1 on its first port.
CMSMap* BoxAtTheTop(ChainSystem& c) {
  return InsertAbove(*c.m_pSystem, c.m_pOdu->NEXTEQUIPMENT, c.m_pOdu, new CMSMap(1), FirstPort);
}

class DesignCheckTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    NewProject();
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  void NewProject() {
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
  }
  void WriteCustomIni(const std::string& szConfigLines) {
    m_folder.Write("Custom.ini", "\xEF\xBB\xBF[Config]\r\n" + szConfigLines);
  }
  // Gives the eight-unit system's combination another permitted rule.
  void ChangeRule(const wchar_t* szRule) {
    CString szSQL;
    szSQL.Format(L"UPDATE ODU_HPX_COMBINATION SET PERMITTEDCALRULE = '%s' WHERE [Model+Model+Model] = 'HPX-615'",
                 szRule);
    Execute(szSQL);
    m_pMain->ReadProductCatalogue();
  }
  // Sets one column of the permitted limits of the "HPX" rule.
  void Permit(const std::string& szAssignment) {
    Execute(CString(("UPDATE _PERMITTED SET " + szAssignment + " WHERE PipeCalRule = 'HPX'").c_str()));
  }
  Outcome Run(ChainSystem& chain, bool bMenu) {
    port::CScriptedResponder script;
    for (int i = 0; i < 5; i++) script.OnMessageBox(IDOK);
    m_calc.m_pUnitSystem = chain.m_pSystem;
    chain.m_pSystem->m_bCalculated = 1;
    chain.m_pSystem->m_CalResultAr.RemoveAll();
    Outcome outcome;
    if (bMenu)
      m_calc.OnMenuCal();
    else
      outcome.nResult = m_calc.Calculate(1);
    for (const port::CModalRequest& shown : script.Shown()) {
      outcome.texts.push_back(Text(shown.strText));
      outcome.icons.push_back(shown.nIcon);
    }
    script.Clear();
    outcome.nFlag = chain.m_pSystem->m_bCalculated;
    outcome.nLines = chain.m_pSystem->m_CalResultAr.GetSize();
    return outcome;
  }
  // Gives the eight units model capacities that sum to the ratio times the
  // outdoor unit's 61.5 kW; returns the ratio the system then has.
  static double SetRatio(ChainSystem& chain, double dbRatio) {
    CString szEach;
    szEach.Format(L"%.12g", dbRatio * 61.5 / 8);
    for (CInUnitMap* pUnit : chain.U) pUnit->m_pUnit->m_szModelCapacity = szEach;
    return chain.m_pSystem->GetDrawRatio(1);
  }

  std::unique_ptr<CProject> m_pProject;
  CPipingCalculation m_calc;
};

// A run that stops shows exactly the one message, writes no lines and leaves
// the system not calculated, whatever the check and the entry point; a run
// that passes every check shows nothing and writes its fifteen lines.
void ExpectStop(const Outcome& o, const std::string& szMessage, UINT nIcon = MB_ICONERROR) {
  ASSERT_EQ(o.texts.size(), 1u) << (o.texts.empty() ? "no message" : o.texts[0] + " | " + o.texts[1]);
  EXPECT_EQ(o.texts[0], szMessage);
  EXPECT_EQ(o.icons[0], nIcon);
  if (o.nResult != -1) {
    EXPECT_EQ(o.nResult, 0);
  }
  EXPECT_EQ(o.nLines, 0);
  EXPECT_EQ(o.nFlag, 0);
}
void ExpectPass(const Outcome& o) {
  EXPECT_TRUE(o.texts.empty()) << o.texts[0];
  if (o.nResult != -1) {
    EXPECT_EQ(o.nResult, 1);
  }
  EXPECT_EQ(o.nFlag, 1);
  EXPECT_EQ(o.nLines, 15);
}

// The eight-unit system measures 115.5 m of equivalent pipe in all, 60 m
// actual and 63.5 m equivalent to its farthest unit (the eighth), 33 m from
// the first branch, 5 m between the highest and the lowest unit, 2 m above
// and 3 m below the outdoor unit. Each limit set to that value passes; a
// tenth less stops with the limit message.
TEST_F(DesignCheckTest, PermittedLimitsPassOnTheMeasuredValueAndStopJustBelowIt) {
  const struct {
    const char* szAssignment;
    const char* szMessage;  // null: the run passes
  } cases[] = {
      {"Pipe_Total_Length = '0,16,32,50+300,115.5,1000,1000'", nullptr},
      {"Pipe_Total_Length = '0,16,32,50+300,115.4,1000,1000'",
       "Total pipe length:115.5 m\nLimited length:115.4 m\nTotal pipe length exceed the limit"},
      // 22 horsepower lies in the second window, not in the first or the third.
      {"Pipe_Total_Length = '0,16,32,50+100,115.4,1000,1000'",
       "Total pipe length:115.5 m\nLimited length:115.4 m\nTotal pipe length exceed the limit"},
      {"Pipe_Total_Length = '0,16,32,50+1000,115.5,100,1000'", nullptr},
      {"Farthest_pipe_legth_actual = '60'", nullptr},
      {"Farthest_pipe_legth_actual = '59.9'",
       "Farthest pipe actual length:60 m\nLimited length:59.9 m\nFarthest pipe length exceed limit"},
      {"Farthest_pipe_legth_Equivalent = '63.5'", nullptr},
      {"Farthest_pipe_legth_Equivalent = '63.4'",
       "Farthest pipe equivalent length:63.5 m\nLimited length:63.4 m\nFarthest pipe length exceed limit"},
      {"Drop_IN_In = 5", nullptr},
      {"Drop_IN_In = 4.9", "IDU drop height:5 m\nMax.drop height:4.9 m\nIDU drop height exceed the limit"},
      {"Equivalent_length_from_first_branch = 33", nullptr},
      {"Equivalent_length_from_first_branch = 32.9",
       "Furthest equivalent from first branch to IDU:33 m\nMax.pipe length:32.9 m\nPipe length exceed limit"},
      // With the pipe-size check on, the length from the first branch is not compared.
      {"Equivalent_length_from_first_branch = 32.9, PIPE_DN_CHECK = '40+40,90+30,40+40'", nullptr},
      {"Drop_Down = 2", nullptr},
      {"Drop_Down = 1.9", "ODU lower than IDU:2 m\nMax.drop height:1.9 m\n"},
      {"Drop_Up = 3", nullptr},
      {"Drop_Up = 2.9", "ODU higher than IDU:3 m\nMax.drop height:2.9 m\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szAssignment);
    Execute(L"DELETE FROM _PERMITTED WHERE PipeCalRule = 'HPX'");
    Execute(L"INSERT INTO _PERMITTED ([PipeCalRule], [Pipe_Total_Length], [Farthest_pipe_legth_actual], "
            L"[Farthest_pipe_legth_Equivalent], [Equivalent_length_from_first_branch], [Drop_Down], [Drop_Up], "
            L"[Drop_IN_In], [PIPE_DN_CHECK], [idu_2_nerar_branch_max_length], [IsDoubleCalPipeLengthBetweenMP2]) "
            L"VALUES ('HPX', '0,16,32,50+300,500,1000,1000', '165', '190', 40, 50, 40, 15, '', 0, 0)");
    Permit(c.szAssignment);
    for (bool bMenu : {false, true}) {
      SCOPED_TRACE(bMenu ? "OnMenuCal" : "Calculate");
      NewProject();
      ChainSystem chain(*m_pProject);
      const Outcome o = Run(chain, bMenu);
      if (!c.szMessage) {
        ExpectPass(o);
        continue;
      }
      ExpectStop(o, c.szMessage);
    }
  }
}

// 40.5 m below the outdoor unit the lowest unit lies beyond the limit of
// 40 m, unless the system holds a four-way
// distributor box, whose systems take the 50 m of the other direction.
TEST_F(DesignCheckTest, BelowTheOutdoorUnitAFourWayBoxSystemTakesTheOtherLimit) {
  Permit("Drop_IN_In = 100");
  for (bool bBox : {false, true}) {
    SCOPED_TRACE(bBox ? "with a four-way box" : "without");
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.U[1]->m_Coordinate.z = chain.m_pOdu->m_Coordinate.z - 40.5;
    chain.U[1]->pipe.m_dbLength = 20;  // a path of 54 m
    if (bBox) {
      // The box takes U8's place on J7's main outlet and feeds U8.
      InsertAbove(*chain.m_pSystem, chain.J[6]->RIGHT_EQUIPMENT, chain.J[6], new CMP4Map(), FirstOutlet)->Count = 1;
    }
    const Outcome o = Run(chain, false);
    if (bBox) {
      // The box's warning of its unused outlets needs visible windows; headless only the run's end.
      EXPECT_TRUE(o.texts.empty()) << o.texts[0];
      EXPECT_EQ(o.nResult, 1);
    } else {
      ExpectStop(o, "ODU higher than IDU:40.5 m\nMax.drop height:40 m\n");
    }
  }
}

// r is the combination ratio. The two-pipe window is 0.4999 to 1.3001, so
// that 50.0 % and 130.0 % pass; the mini system's lower bound is 0.44999 for
// Calculate and 0.4499 for the menu command.
TEST_F(DesignCheckTest, RatioWindowsPerKindOfSystemAndEntryPoint) {
  WriteCustomIni("_8kWLimitModeOfMiniSystem =-1\r\n");  // the small-system rule off
  const char k50to130[] = "Combination ratio has to be between 50%-130%";
  const char k45to130[] = "Combination ratio has to be between 45%-130%";
  const struct {
    int nStyle;
    double dbRatio;
    const char* szCalculate;  // the window's message for Calculate; null: passes
    const char* szMenu;       // the same for OnMenuCal
  } cases[] = {
      {-1, 0.49995, nullptr, nullptr},
      {-1, 0.49985, k50to130, k50to130},
      {-1, 1.3, nullptr, nullptr},
      {-1, 1.30005, nullptr, nullptr},  // shown as 130.0 %
      {-1, 1.30009, nullptr, nullptr},
      {-1, 1.30011, k50to130, k50to130},
      {2, 0.47, nullptr, nullptr},  // below 50 %, inside the mini system's window
      {2, 0.449995, nullptr, nullptr},
      {2, 0.44995, k45to130, nullptr},
      {2, 0.44985, k45to130, k45to130},
      {2, 1.30009, nullptr, nullptr},
      {2, 1.30011, k45to130, k45to130},
  };
  for (const auto& c : cases) {
    for (bool bMenu : {false, true}) {
      SCOPED_TRACE(testing::Message() << "style " << c.nStyle << " ratio " << c.dbRatio
                                      << (bMenu ? " OnMenuCal" : " Calculate"));
      NewProject();
      ChainSystem chain(*m_pProject);
      chain.m_pSystem->SetConnectPipeStyle(c.nStyle);
      const double r = SetRatio(chain, c.dbRatio);
      ASSERT_NEAR(r, c.dbRatio, 1e-12);
      const Outcome o = Run(chain, bMenu);
      const char* szKey = bMenu ? c.szMenu : c.szCalculate;
      if (!szKey) {
        ExpectPass(o);
        continue;
      }
      CString szPercent;
      szPercent.Format(L"%.1f%%\n", r * 100);
      ExpectStop(o, Text(szPercent) + szKey);
    }
  }
}

// Ratios that are exactly the bounds (seven units of one text and an eighth
// that makes the quotient hit the bound) pass.
TEST_F(DesignCheckTest, RatiosExactlyOnTheBoundsPass) {
  WriteCustomIni("_8kWLimitModeOfMiniSystem =-1\r\n");
  const struct {
    int nStyle;
    bool bMenu;
    double dbBound;
    const wchar_t* szEach;
    const wchar_t* szLast;
  } cases[] = {
      {-1, false, 1.3001, L"9.99451875", L"9.994518750000005"},
      {-1, true, 1.3001, L"9.99451875", L"9.994518750000005"},
      {-1, false, 0.4999, L"3.84298125", L"3.84298125"},
      {2, false, 0.44999, L"3.45929813", L"3.45929809"},
      {2, true, 0.4499, L"3.45860625", L"3.4586062500000048"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.nStyle << " bound " << c.dbBound
                                    << (c.bMenu ? " OnMenuCal" : " Calculate"));
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->SetConnectPipeStyle(c.nStyle);
    for (CInUnitMap* pUnit : chain.U) pUnit->m_pUnit->m_szModelCapacity = c.szEach;
    chain.U[7]->m_pUnit->m_szModelCapacity = c.szLast;
    ASSERT_EQ(chain.m_pSystem->GetDrawRatio(1), c.dbBound);
    ExpectPass(Run(chain, c.bMenu));
  }
}

// A system with a fresh-air unit (U8 made one) keeps its ratio between
// 0.4499 and 1.0: below, Calculate stops and the menu command shows the
// message and goes on; neither clears the flag. Above 1.0 the fresh-air rule
// of the system stops the run first.
TEST_F(DesignCheckTest, RatioWindowOfASystemWithAFreshAirUnit) {
  const struct {
    double dbRatio;
    const char* szMessage;  // null: passes
    bool bWindow;           // the message is the window's
  } cases[] = {
      {0.44995, nullptr, false},
      {0.44985, "45.0%\nCombination ratio has to be between 50%-100%", true},
      {1.0, nullptr, false},
      {1.00005, "Combination ratio is:100%,and exceed 100%!", false},
  };
  for (const auto& c : cases) {
    for (bool bMenu : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.dbRatio << (bMenu ? " OnMenuCal" : " Calculate"));
      NewProject();
      ChainSystem chain(*m_pProject);
      CUnit& fresh = *chain.U[7]->m_pUnit;
      fresh.m_szProductName = L"Fresh air unit";
      fresh.m_szPrefix = L"FAU";
      ASSERT_EQ(chain.m_pSystem->IsHaveAirUnit(), 1);
      SetRatio(chain, c.dbRatio);
      const Outcome o = Run(chain, bMenu);
      if (!c.szMessage) {
        ExpectPass(o);
        continue;
      }
      ASSERT_EQ(o.texts.size(), 1u);
      EXPECT_EQ(o.texts[0], c.szMessage);
      EXPECT_EQ(o.icons[0], static_cast<UINT>(MB_ICONERROR));
      const bool bGoesOn = bMenu && c.bWindow;
      EXPECT_EQ(o.nLines, bGoesOn ? 15 : 0);
      if (!bMenu) {
        EXPECT_EQ(o.nResult, 0);
      }
      // The menu command warns and goes on to a good run; a run that stops is not one.
      EXPECT_EQ(o.nFlag, bGoesOn ? 1 : 0);
    }
  }
  // Exactly 0.4499 passes.
  NewProject();
  ChainSystem chain(*m_pProject);
  chain.U[7]->m_pUnit->m_szProductName = L"Fresh air unit";
  for (CInUnitMap* pUnit : chain.U) pUnit->m_pUnit->m_szModelCapacity = L"3.45860625";
  chain.U[7]->m_pUnit->m_szModelCapacity = L"3.4586062500000048";
  ASSERT_EQ(chain.m_pSystem->GetDrawRatio(1), 0.4499);
  ExpectPass(Run(chain, false));
}

// With MaxConnectRatioLimitMode 1 a ratio outside the window warns and the
// run goes on; the menu command still ends with the system calculated.
TEST_F(DesignCheckTest, RatioOutsideTheWindowOnlyWarnsInWarningMode) {
  WriteCustomIni("MaxConnectRatioLimitMode=1\r\n");
  for (bool bMenu : {false, true}) {
    SCOPED_TRACE(bMenu ? "OnMenuCal" : "Calculate");
    NewProject();
    ChainSystem chain(*m_pProject);
    SetRatio(chain, 1.4);
    const Outcome o = Run(chain, bMenu);
    ASSERT_EQ(o.texts.size(), 1u);
    EXPECT_EQ(o.texts[0], "140.0%\nCombination ratio has to be between 50%-130%");
    EXPECT_EQ(o.icons[0], static_cast<UINT>(MB_ICONWARNING));
    if (!bMenu) {
      EXPECT_EQ(o.nResult, 1);
    }
    EXPECT_EQ(o.nFlag, 1);
    EXPECT_EQ(o.nLines, 15);
  }
}

// The small-system rule of a mini system (style 2): applies below the
// minimum outdoor capacity with two indoor units or more; the units above
// the largest indoor capacity are marked; the box warns unless the mode is 0,
// and Calculate goes on unless the mode is 0, while the menu command stops.
TEST_F(DesignCheckTest, SmallSystemRuleBoundsAndModes) {
  const struct {
    const char* szName;
    std::string szIni;
    const char* szLimit;  // the largest indoor capacity as the message shows it; null: no message
    UINT nIcon;
    bool bCalculateGoesOn;
  } cases[] = {
      {"mode 1", "_8kWLimitModeOfMiniSystem =1\r\n", "8.00", MB_ICONWARNING, true},
      {"mode -1", "_8kWLimitModeOfMiniSystem =-1\r\n", nullptr, 0, true},
      // The largest unit has 14 kW: on the limit it passes, a tenth below it is marked.
      {"limit 14", "_8kWLimit_MaxIDUCapac\xE2\x81\xAAity=14\r\n", nullptr, 0, true},
      {"limit 13.9", "_8kWLimit_MaxIDUCapac\xE2\x81\xAAity=13.9\r\n", "13.90", MB_ICONERROR, false},
      // The outdoor unit has 61.5 kW: the rule applies only below the minimum.
      {"minimum 61", "_8kWLimit_MinODUCapac\xE2\x81\xAAity=61\r\n", nullptr, 0, true},
      {"minimum 62", "_8kWLimit_MinODUCapac\xE2\x81\xAAity=62\r\n", "8.00", MB_ICONERROR, false},
  };
  for (const auto& c : cases) {
    WriteCustomIni(c.szIni);
    for (bool bMenu : {false, true}) {
      SCOPED_TRACE(std::string(c.szName) + (bMenu ? " OnMenuCal" : " Calculate"));
      NewProject();
      ChainSystem chain(*m_pProject);
      chain.m_pSystem->SetConnectPipeStyle(2);
      const Outcome o = Run(chain, bMenu);
      if (!c.szLimit) {
        ExpectPass(o);
        continue;
      }
      ASSERT_EQ(o.texts.size(), 1u);
      EXPECT_EQ(o.texts[0], std::string("When the indoor units are connected more than 2, each indoor unit's capacity "
                                        "can't exceed  ") + c.szLimit + "  kW");
      EXPECT_EQ(o.icons[0], c.nIcon);
      const bool bGoesOn = !bMenu && c.bCalculateGoesOn;
      EXPECT_EQ(o.nLines, bGoesOn ? 15 : 0);
      if (!bMenu) {
        EXPECT_EQ(o.nResult, bGoesOn ? 1 : 0);
      }
      EXPECT_EQ(o.nFlag, bGoesOn ? 1 : 0);  // a run that stops is not a good one
    }
  }
}

// The rule applies only below the minimum outdoor capacity and with two
// indoor units or more: on a 56 kW outdoor unit with units of 14, 14 and 9 kW
// a minimum of 56 leaves the system alone and 57 stops it; two units of 14 kW
// are enough, one alone (its ratio raised to 53 %) is not.
TEST_F(DesignCheckTest, SmallSystemRuleStartsBelowTheMinimumAndAtTwoUnits) {
  const struct {
    int nMinimum;
    int nUnits;
    bool bStops;
  } cases[] = {{56, 3, false}, {57, 3, true}, {1000, 2, true}, {1000, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "minimum " << c.nMinimum << ", " << c.nUnits << " units");
    WriteCustomIni("_8kWLimit_MinODUCapac\xE2\x81\xAAity=" + std::to_string(c.nMinimum) + "\r\n");
    NewProject();
    PipingSystemBuilder mini(*m_pProject, L"HPX-560");
    mini.m_pSystem->SetConnectPipeStyle(2);
    if (c.nUnits == 1) {
      CInUnitMap* pUnit = mini.Indoor(mini.m_pOdu->NEXTEQUIPMENT, mini.m_pOdu, L"CS4-140", 10, 0);
      pUnit->m_pUnit->m_szModelCapacity = L"30";
    } else {
      CMP2Map* pFirst = mini.Joint(mini.m_pOdu->NEXTEQUIPMENT, mini.m_pOdu, 10);
      mini.Indoor(pFirst->LEFT_EQUIPMENT, pFirst, L"CS4-140", 5, 0);
      if (c.nUnits == 2) {
        mini.Indoor(pFirst->RIGHT_EQUIPMENT, pFirst, L"CS4-140", 5, 0);
      } else {
        CMP2Map* pSecond = mini.Joint(pFirst->RIGHT_EQUIPMENT, pFirst, 3);
        mini.Indoor(pSecond->LEFT_EQUIPMENT, pSecond, L"CS4-140", 5, 0);
        mini.Indoor(pSecond->RIGHT_EQUIPMENT, pSecond, L"CS4-90", 5, 0);
      }
    }
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    m_calc.m_pUnitSystem = mini.m_pSystem;
    const int nResult = m_calc.Calculate(1);
    if (!c.bStops) {
      EXPECT_TRUE(script.Shown().empty()) << Text(script.Shown()[0].strText);
      EXPECT_EQ(nResult, 1);
    } else {
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(Text(script.Shown()[0].strText),
                "When the indoor units are connected more than 2, each indoor unit's capacity can't exceed  8.00  kW");
      EXPECT_EQ(nResult, 0);
    }
    script.Clear();
  }
}

// Single changes to the system that stop the run at one tree check; each
// leaves the system not calculated (1 before the run).
struct TreeChange {
  const char* szName;
  std::function<void(ChainSystem&)> apply;
  const char* szMessage;
};

// A mode-selection box on J7's main outlet in place of U8, feeding U8 on its first port.
CMSMap* BoxForTheLastUnit(ChainSystem& c) {
  CMSMap* pBox = InsertAbove(*c.m_pSystem, c.J[6]->RIGHT_EQUIPMENT, c.J[6], new CMSMap(1), FirstPort);
  pBox->SetCount(1);
  return pBox;
}

const TreeChange s_treeChanges[] = {
    {"TwoPipeWithModeBox", [](ChainSystem& c) { BoxForTheLastUnit(c); }, "This series doesn't support three pipe."},
    {"ThreePipeWithoutModeBox", [](ChainSystem& c) { c.m_pSystem->SetConnectPipeStyle(1); },
     "This system must contain at least one MSBox."},
    {"UnitOutsideTheModeBox",
     [](ChainSystem& c) {
       c.m_pSystem->SetConnectPipeStyle(1);
       BoxForTheLastUnit(c);
     },
     "This indoor unit must be connected to one MSBox."},
    // The new joint, last of the list, is the eighth joint.
    {"JointWithAnEmptyMainOutlet",
     [](ChainSystem& c) { JointAboveTheLastUnit(c); },
     "Joint (8): Design contains empty IDU ports. Please complete the design before calculating."},
    // U1's path to the outdoor unit is 40.5 m (10 m, the main pipe 30 m and its joint 0.5 m).
    {"UnitFurtherBelowThanItsPath",
     [](ChainSystem& c) { c.U[0]->m_Coordinate.z = c.m_pOdu->m_Coordinate.z - 40.6; },
     "The pipe length less than height between IDU and ODU"},
};

class TreeChangeTest : public DesignCheckTest, public ::testing::WithParamInterface<int> {};

TEST_P(TreeChangeTest, StopsWithItsMessageAndClearsTheFlag) {
  const TreeChange& change = s_treeChanges[GetParam()];
  for (bool bMenu : {false, true}) {
    SCOPED_TRACE(bMenu ? "OnMenuCal" : "Calculate");
    NewProject();
    ChainSystem chain(*m_pProject);
    change.apply(chain);
    const Outcome o = Run(chain, bMenu);
    ExpectStop(o, change.szMessage);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, TreeChangeTest, ::testing::Range(0, static_cast<int>(std::size(s_treeChanges))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(s_treeChanges[info.param].szName);
                         });

// A unit exactly as far below the outdoor unit as its path passes the height
// check (the drop limits raised out of the way); a tenth more stops it
// (above).
TEST_F(DesignCheckTest, HeightEqualToThePathPasses) {
  Permit("Drop_Up = 100, Drop_IN_In = 100");
  NewProject();
  ChainSystem chain(*m_pProject);
  chain.U[0]->m_Coordinate.z = chain.m_pOdu->m_Coordinate.z - 40.5;
  chain.J[2]->m_Coordinate.z = chain.m_pOdu->m_Coordinate.z - 100;  // joints are not compared
  ExpectPass(Run(chain, false));
}

// The result lines of the units' heights to the outdoor unit: above and below
// each have a line when there is a unit there; only a system whose units are
// all level with the outdoor unit gets the line of 0 (limit 40 m).
TEST_F(DesignCheckTest, HeightLinesOfTheResult) {
  const struct {
    double dbUpper, dbLower;  // heights (m) of U1-U4 and U5-U8 to the outdoor unit
    std::vector<std::string> lines;
  } cases[] = {
      {-3,
       2,
       {"Drop height between IDU and ODU(Above ODU): 2 m / 50 m",
        "Drop height between IDU and ODU(Below ODU): 3 m / 40 m"}},
      {0, 0, {"Drop height between IDU and ODU: 0 m / 40 m"}},
      {-3, -1, {"Drop height between IDU and ODU(Below ODU): 3 m / 40 m"}},
      {0, 2, {"Drop height between IDU and ODU(Above ODU): 2 m / 50 m"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dbUpper << " " << c.dbLower);
    NewProject();
    ChainSystem chain(*m_pProject);
    for (int i = 0; i < 8; i++)
      chain.U[i]->m_Coordinate.z = chain.m_pOdu->m_Coordinate.z + (i < 4 ? c.dbUpper : c.dbLower);
    const Outcome o = Run(chain, false);
    ASSERT_EQ(o.nResult, 1);
    const CStringArray& arLines = chain.m_pSystem->m_CalResultAr;
    // The height lines follow the line of the drop between indoor units.
    INT_PTR nAt = -1;
    for (INT_PTR i = 0; i < arLines.GetSize(); i++)
      if (Text(arLines[i]).rfind("Drop height between IDU and IDU", 0) == 0) nAt = i;
    ASSERT_GE(nAt, 0);
    ASSERT_EQ(arLines.GetSize(), 13 + static_cast<INT_PTR>(c.lines.size()));
    for (size_t k = 0; k < c.lines.size(); k++) EXPECT_EQ(Text(arLines[nAt + 1 + k]), c.lines[k]);
    EXPECT_EQ(Text(arLines[nAt + 1 + c.lines.size()]).rfind("Available Capacity Cooling", 0), 0u);
  }
}

// With a pipe-size check in the permitted limits the line of the first
// branch shows both of its bands (40 and 90 m for "HPX_LONG") instead of the
// single limit.
TEST_F(DesignCheckTest, FirstBranchLineShowsTheBandsOfThePipeSizeCheck) {
  for (const wchar_t* szRule : {L"HPX", L"HPX_LONG"}) {
    ChangeRule(szRule);
    NewProject();
    ChainSystem chain(*m_pProject);
    ASSERT_EQ(Run(chain, false).nResult, 1);
    const CStringArray& arLines = chain.m_pSystem->m_CalResultAr;
    std::string line;
    for (INT_PTR i = 0; i < arLines.GetSize(); i++)
      if (Text(arLines[i]).rfind("Furthest equivalent from first branch to IDU", 0) == 0) line = Text(arLines[i]);
    EXPECT_EQ(line, CString(szRule) == L"HPX" ? "Furthest equivalent from first branch to IDU: 33 m / 40 m"
                                              : "Furthest equivalent from first branch to IDU: 33 m / 40(90) m");
  }
}

// The footnotes of the result: the branch joint's equivalent pipe in the
// project's length unit, and for the three-pipe series ("VRF_3", any case)
// the mode-selection box's.
TEST_F(DesignCheckTest, ResultFootnotesByLengthUnitAndSeries) {
  const struct {
    int nUnitLength;
    const wchar_t* szSeries;
    std::vector<std::string> notes;
  } cases[] = {
      {1, L"VRF_2", {"1 branch = 0.5m copper pipe."}},
      {0, L"VRF_2", {"1 branch = 1.6ft copper pipe."}},
      {1, L"vrf_3", {"1 branch = 0.5m copper pipe.", "1 MS = 1.0m copper pipe."}},
      {0, L"VRF_3", {"1 branch = 1.6ft copper pipe.", "1 MS = 3.2ft copper pipe."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nUnitLength << " " << CStringA(c.szSeries).GetString());
    NewProject();
    m_pProject->m_nUnit_Length = c.nUnitLength;
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->m_szSeries = c.szSeries;
    ASSERT_EQ(Run(chain, false).nResult, 1);
    const CStringArray& arLines = chain.m_pSystem->m_CalResultAr;
    const INT_PTR nFirst = arLines.GetSize() - static_cast<INT_PTR>(c.notes.size());
    ASSERT_GT(nFirst, 0);
    EXPECT_EQ(Text(arLines[nFirst - 1]).rfind("Available Capacity Heating", 0), 0u);
    for (size_t k = 0; k < c.notes.size(); k++) EXPECT_EQ(Text(arLines[nFirst + k]), c.notes[k]);
  }
}

// The outdoor unit's maximum number of indoor units: eight units on a
// maximum of 8 pass, on 7 the run stops; only the menu command clears the
// flag. AHU kits count.
TEST_F(DesignCheckTest, IndoorUnitCountAgainstTheOutdoorMaximum) {
  for (int nMax : {8, 7}) {
    CString szSQL;
    szSQL.Format(L"UPDATE ODU_HPX_COMBINATION SET [MaxIndoorUnitNos+MaxIndoorUnitNos+Pieces] = '%d' WHERE "
                 L"[Model+Model+Model] = 'HPX-615'",
                 nMax);
    Execute(szSQL);
    for (bool bMenu : {false, true}) {
      SCOPED_TRACE(testing::Message() << "maximum " << nMax << (bMenu ? " OnMenuCal" : " Calculate"));
      NewProject();
      ChainSystem chain(*m_pProject);
      const Outcome o = Run(chain, bMenu);
      if (nMax == 8) {
        ExpectPass(o);
        EXPECT_EQ(Text(chain.m_pSystem->m_CalResultAr[0]), "IDU quantity: 8/8");
        continue;
      }
      ExpectStop(o, "Max.IDU quantity of ODU connected is:7\nIDU quantity exceed the max.quantity of ODU connected");
    }
  }
  // An AHU kit counts as an indoor unit: eight units and a kit on a maximum of 8.
  Execute(L"UPDATE ODU_HPX_COMBINATION SET [MaxIndoorUnitNos+MaxIndoorUnitNos+Pieces] = '8' WHERE "
          L"[Model+Model+Model] = 'HPX-615'");
  NewProject();
  ChainSystem chain(*m_pProject);
  CMP2Map* pJoint = JointAboveTheLastUnit(chain);
  PutNode(*chain.m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 3);
  ExpectStop(Run(chain, false),
             "Max.IDU quantity of ODU connected is:8\nIDU quantity exceed the max.quantity of ODU connected");
}

// An AHU kit in a series that takes none: Calculate clears the flag, the
// menu command leaves it.
TEST_F(DesignCheckTest, AhuKitInASeriesWithoutKits) {
  for (INT_PTR i = 0; i < g_pProductCatalogue->m_arrIndexContent.GetSize(); i++)
    if (g_pProductCatalogue->m_arrIndexContent[i].m_szTableName == L"ODU_HPX_COMBINATION")
      g_pProductCatalogue->m_arrIndexContent[i].m_bAllowLinkAhu = 0;
  for (bool bMenu : {false, true}) {
    SCOPED_TRACE(bMenu ? "OnMenuCal" : "Calculate");
    NewProject();
    ChainSystem chain(*m_pProject);
    // A joint in U8's place holds U8 on its branch outlet and the kit on its main outlet.
    CMP2Map* pJoint = JointAboveTheLastUnit(chain);
    PutNode(*chain.m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 3);
    const Outcome o = Run(chain, bMenu);
    ExpectStop(o, "This series doesn't support AHU kit.");
  }
}

// The additional charge checks each unit's height against its own path to
// the outdoor unit (U1's is 40.5 m): equal passes, a tenth more stops, above
// as below; joints are not checked; a pipe of no length stops first.
TEST_F(DesignCheckTest, ChargeChecksHeightsAgainstThePathAndLengths) {
  const struct {
    const char* szName;
    std::function<void(ChainSystem&)> apply;
    const char* szMessage;  // null: the charge is worked out
  } cases[] = {
      {"unit 40.5 m below", [](ChainSystem& c) { c.U[0]->m_Coordinate.z -= 40.5 - 3; }, nullptr},
      {"unit 40.6 m below", [](ChainSystem& c) { c.U[0]->m_Coordinate.z -= 40.6 - 3; },
       "The pipe length less than height between IDU and ODU"},
      {"unit 40.5 m above", [](ChainSystem& c) { c.U[0]->m_Coordinate.z += 40.5 + 3; }, nullptr},
      {"unit 40.6 m above", [](ChainSystem& c) { c.U[0]->m_Coordinate.z += 40.6 + 3; },
       "The pipe length less than height between IDU and ODU"},
      {"joint far below", [](ChainSystem& c) { c.J[1]->m_Coordinate.z -= 100; }, nullptr},
      {"pipe of 0.01 m", [](ChainSystem& c) { c.U[2]->pipe.m_dbLength = 0.01; }, nullptr},
      {"pipe of no length", [](ChainSystem& c) { c.U[2]->pipe.m_dbLength = 0; }, "Pls input pipe length"},
      {"no length before a height fault",
       [](ChainSystem& c) {
         c.U[0]->m_Coordinate.z -= 60;
         c.J[3]->pipe.m_dbLength = 0;
       },
       "Pls input pipe length"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    NewProject();
    ChainSystem chain(*m_pProject);
    c.apply(chain);
    m_calc.m_pUnitSystem = chain.m_pSystem;
    chain.m_pSystem->m_OutUnit.m_dbAddRefriVolumn = -1;
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    CString szFormula = L"before";
    const double dbCharge = m_calc.CalculateFillerLoad(szFormula);
    if (!c.szMessage) {
      EXPECT_TRUE(script.Shown().empty()) << Text(script.Shown()[0].strText);
      EXPECT_GT(dbCharge, 0);
      EXPECT_EQ(chain.m_pSystem->m_OutUnit.m_dbAddRefriVolumn, dbCharge);
      EXPECT_EQ(Text(szFormula).substr(0, 3), " = ");
    } else {
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(Text(script.Shown()[0].strText), c.szMessage);
      EXPECT_EQ(dbCharge, 0);
      EXPECT_EQ(Text(szFormula), "before");
      EXPECT_EQ(chain.m_pSystem->m_OutUnit.m_dbAddRefriVolumn, -1);
    }
    script.Clear();
  }
}

// The terms of the charge beyond the liquid pipes: each outdoor module's own
// charge (HPX-280 0.50 kg, HPX-335 0.60 kg) unless it is 0, and in a mini
// system 0.1 kg per two-way joint (seven here). Without liquid rows the
// formula starts with a module term's " + ".
TEST_F(DesignCheckTest, ChargeTermsOfModulesAndMiniSystemJoints) {
  auto charge = [&](int nStyle, CString& szFormula) {
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->SetConnectPipeStyle(nStyle);
    m_calc.m_pUnitSystem = chain.m_pSystem;
    return m_calc.CalculateFillerLoad(szFormula);
  };
  CString szTwoPipe, szMini;
  const double dbTwoPipe = charge(-1, szTwoPipe);
  const std::string twoPipe = Text(szTwoPipe);
  ASSERT_GT(twoPipe.size(), 40u);
  // Unsized, only the unit pipes between the modules (1 m each) are liquid
  // pipes; the first liquid term opens the formula.
  EXPECT_EQ(twoPipe.substr(0, 8), " = 1.00(") << twoPipe;
  EXPECT_EQ(twoPipe.substr(twoPipe.size() - 32), " + (HPX-280)0.50 + (HPX-335)0.60");
  EXPECT_NEAR(charge(2, szMini), dbTwoPipe + 0.7, 1e-9);
  EXPECT_EQ(Text(szMini), twoPipe + " +  7 * 0.1");

  Execute(L"UPDATE _AdditionalCharge SET Val = '0' WHERE [_AdditionalCharge] = 'HPX' AND STYLE = 'ODU_MODEL' AND "
          L"Pipetype = 'HPX-280'");
  CString szNoModule;
  EXPECT_NEAR(charge(-1, szNoModule), dbTwoPipe - 0.5, 1e-9);
  EXPECT_EQ(Text(szNoModule), twoPipe.substr(0, twoPipe.size() - 32) + " + (HPX-335)0.60");

  Execute(L"DELETE FROM _AdditionalCharge WHERE [_AdditionalCharge] = 'HPX' AND STYLE = 'LIQUID'");
  CString szNoLiquid;
  EXPECT_NEAR(charge(-1, szNoLiquid), 0.6, 1e-9);
  EXPECT_EQ(Text(szNoLiquid), " =  + (HPX-335)0.60");
}

// The formula of the charge adds up as it is printed, in the unit of the
// charge beside it: a chain of three joints on the HPX-615 combination with
// the unit pipes between its modules, four distributor boxes of 0.2 kg, the two
// modules (0.5 and 0.6 kg) and, as a mini system, 0.1 kg per joint, in kilograms and metres and in pounds and
// feet (2.204622621848 lb per kg). Each term evaluated as printed (length
// times charge per length, count times charge per box, a module's charge)
// and summed gives the printed charge to its last digit's rounding.
TEST_F(DesignCheckTest, ChargeFormulaAddsUpAsPrintedInEveryUnit) {
  const double kLbPerKg = 2.204622621848;
  // A number of a term as printed: the point or the language's comma.
  const auto number = [](const std::wstring& szText) { return __tstof(CString(szText.c_str())); };
  for (const int nPreset : {1, 0}) {
    SCOPED_TRACE(nPreset == 0 ? "pounds and feet" : "kilograms and metres");
    NewProject();
    ApplyUnitPreset(*m_pProject, nPreset);
    // Three joints in a chain, a box on each branch outlet and one on the
    // last main outlet. Unsized, the liquid terms are the unit pipes between
    // the modules.
    PipingSystemBuilder system(*m_pProject, L"HPX-615");
    system.m_pSystem->SetConnectPipeStyle(2);
    CEquipmentMap* pHolder = system.m_pOdu;
    CEquipmentMap** pSlot = &system.m_pOdu->NEXTEQUIPMENT;
    for (int i = 0; i < 3; i++) {
      CMP2Map* pJoint = system.Joint(*pSlot, pHolder, i == 0 ? 23.7 : 4.35);
      PutNode(*system.m_pSystem, pJoint->LEFT_EQUIPMENT, pJoint, new CMP4Map(), 6.4)->Model = L"MPX-4";
      pHolder = pJoint;
      pSlot = &pJoint->RIGHT_EQUIPMENT;
    }
    PutNode(*system.m_pSystem, *pSlot, pHolder, new CMP4Map(), 7.9)->Model = L"MPX-4";
    m_calc.m_pUnitSystem = system.m_pSystem;
    CString szFormula;
    const double dbKg = m_calc.CalculateFillerLoad(szFormula);
    const std::wstring formula(szFormula.GetString());
    ASSERT_EQ(formula.substr(0, 3), L" = ") << Text(szFormula);
    // The terms each kind adds, from the table's constants.
    const double dbBoxes = 4 * 0.2, dbModules = 0.5 + 0.6, dbJoints = 3 * 0.1;
    const double dbUnit = nPreset == 0 ? kLbPerKg : 1.0;
    const std::wregex pipe(LR"(^\s*([0-9.,]+)\(([^)]*)\) \* ([0-9.,]+)$)");
    const std::wregex module(LR"(^\s*\(([^)]*)\)([0-9.,]+)$)");
    const std::wregex joints(LR"(^\s*([0-9]+) \* ([0-9.,]+)$)");
    double dbSum = 0, dbBoxTerms = 0, dbModuleTerms = 0, dbJointTerms = 0;
    const std::wregex plus(L" \\+ ");
    const std::wstring terms = formula.substr(3);
    for (std::wsregex_token_iterator it(terms.begin(), terms.end(), plus, -1), end; it != end; ++it) {
      const std::wstring term = *it;
      if (term.empty()) continue;
      std::wsmatch m;
      if (std::regex_match(term, m, pipe)) {
        const double dbTerm = number(m[1]) * number(m[3]);
        dbSum += dbTerm;
        if (m[2] == L"MPX-4") dbBoxTerms += dbTerm;
      } else if (std::regex_match(term, m, module)) {
        dbSum += number(m[2]);
        dbModuleTerms += number(m[2]);
      } else if (std::regex_match(term, m, joints)) {
        dbSum += number(m[1]) * number(m[2]);
        dbJointTerms += number(m[1]) * number(m[2]);
      } else {
        ADD_FAILURE() << "a term that is no product: " << Text(CString(term.c_str()));
      }
    }
    EXPECT_NEAR(dbBoxTerms, dbBoxes * dbUnit, 0.01) << Text(szFormula);
    EXPECT_NEAR(dbModuleTerms, dbModules * dbUnit, 0.01) << Text(szFormula);
    EXPECT_NEAR(dbJointTerms, dbJoints * dbUnit, 0.01) << Text(szFormula);
    EXPECT_NEAR(dbSum, __tstof(FormatWeight(dbKg)), 0.01) << Text(szFormula);
    EXPECT_NEAR(__tstof(FormatWeight(dbKg)), dbKg * dbUnit, 0.005);
  }
}

// The main pipe (outdoor unit to the first branch J1) of the eight-unit
// system, whose indoor total of 54 kW takes the joint row 15.88 / 28.58 mm
// with BJ-03, against outdoor rows written by the test. Method 2 takes the
// larger of each size and the joint of the indoor row once the outdoor row
// is smaller in either size; method 1 the indoor row; method 0 the outdoor
// row. A fixed main pipe (6.35 / 9.52 mm) keeps its sizes through the first
// sizing, its joint still takes the chosen row's, and the second pass after
// the checks raises it to the outdoor row (method 2) or sets it (method 0);
// with method 1 only the pipe below (J2's 12.7 / 28.58 mm) raises it.
TEST_F(DesignCheckTest, MainPipeByFirstBranchMethod) {
  const struct {
    const wchar_t* szOutLiquid;
    const wchar_t* szOutGas;
    int nMethod;
    bool bFixed;
    const wchar_t* szLiquid;
    const wchar_t* szGas;
    const wchar_t* szJoint;
  } cases[] = {
      {L"12.7", L"31.75", 2, false, L"15.88", L"31.75", L"BJ-03"},
      {L"12.7", L"31.75", 1, false, L"15.88", L"28.58", L"BJ-03"},
      {L"12.7", L"31.75", 0, false, L"12.7", L"31.75", L"BJ-OUT"},
      {L"15.88", L"28.58", 2, false, L"15.88", L"28.58", L"BJ-OUT"},  // equal rows: the outdoor joint stays
      {L"19.05", L"25.4", 2, false, L"19.05", L"28.58", L"BJ-03"},    // only the gas size is smaller
      {L"12.7", L"31.75", 2, true, L"12.7", L"31.75", L"BJ-03"},
      {L"12.7", L"31.75", 1, true, L"12.7", L"28.58", L"BJ-03"},  // raised only to J2's pipe below it
      {L"12.7", L"31.75", 0, true, L"12.7", L"31.75", L"BJ-OUT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << CStringA(c.szOutLiquid).GetString() << "/" << CStringA(c.szOutGas).GetString()
                                    << " method " << c.nMethod << (c.bFixed ? " fixed" : ""));
    CString szSQL;
    szSQL.Format(L"UPDATE _PipeDimension SET Liquid = '%s', Gas = '%s', BranchPart = 'BJ-OUT' WHERE PipeCalRule = "
                 L"'HPX' AND STYLE = 'OUT'",
                 c.szOutLiquid, c.szOutGas);
    Execute(szSQL);
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->setCalFirstBranchMedhod(c.nMethod);
    if (c.bFixed) {
      chain.J[0]->pipe.m_bCustomPipeDN = 1;
      chain.J[0]->pipe.m_szLiquitPipe = GetBritishPipeSize(L"6.35");
      chain.J[0]->pipe.m_szGasPipe = GetBritishPipeSize(L"9.52");
    }
    m_calc.m_pUnitSystem = chain.m_pSystem;
    ASSERT_EQ(m_calc.CalculatePipeEtcSize(), 1);
    EXPECT_EQ(Text(chain.J[0]->pipe.m_szLiquitPipe), Text(GetBritishPipeSize(c.szLiquid)));
    EXPECT_EQ(Text(chain.J[0]->pipe.m_szGasPipe), Text(GetBritishPipeSize(c.szGas)));
    EXPECT_EQ(Text(chain.J[0]->Model), Text(c.szJoint));
  }
}

// The pipe-size check of the permitted limits ("A+B1,B2+C1,C2+D") on the
// eight-unit system: its longest unit pipe is 12 m (U8), the farthest unit
// lies 33 m and the nearest 10 m from the first branch, the highest unit 2 m
// above the outdoor unit. Up to B1 the main pipe's liquid size grows one step
// when a unit is C1 or more above the outdoor unit; up to B2 the pipes between
// the joints grow when the difference of 23 m is at most D; beyond B2 the
// check fails. Every bound passes on the measured value.
TEST_F(DesignCheckTest, PipeSizeCheckBands) {
  ChangeRule(L"HPX_LONG");
  const struct {
    const wchar_t* szCheck;
    const char* szMessage;  // null: passes
    const wchar_t* szMainLiquid;  // the main pipe's liquid size afterwards (from 15.88)
    const wchar_t* szJointGas;    // J2's gas size afterwards (from 15.88)
  } cases[] = {
      {L"12+33,90+2,40+40", nullptr, L"19.05", L"15.88"},
      // The box names the unit (the fixture's units show "IDU" and number 0).
      {L"11.9+33,90+2,40+40", "IDU0: The length should be less than 11.9 m", L"15.88", L"15.88"},
      {L"12+33,90+2.1,40+40", nullptr, L"15.88", L"15.88"},
      {L"12+32.9,33+2,40+23", nullptr, L"15.88", L"19.05"},
      {L"12+32.9,33+2,40+22.9",
       "The length difference between the first branch joint to the farthest IDU and the first branch joint to the "
       "nearest IDU should be less than 22.9 m",
       L"15.88", L"15.88"},
      {L"12+32,32.9+2,40+40",
       "\nError: The length from the first branch joint to the farthest indoor unit should be less than 32.9 m",
       L"15.88", L"15.88"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szCheck).GetString());
    CString szSQL;
    szSQL.Format(L"UPDATE _PERMITTED SET PIPE_DN_CHECK = '%s' WHERE PipeCalRule = 'HPX_LONG'", c.szCheck);
    Execute(szSQL);
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.J[0]->pipe.m_szGasPipe = GetBritishPipeSize(L"28.58");
    chain.J[0]->pipe.m_szLiquitPipe = GetBritishPipeSize(L"15.88");
    for (int i = 1; i < 7; i++) {
      chain.J[i]->pipe.m_szGasPipe = GetBritishPipeSize(L"15.88");
      chain.J[i]->pipe.m_szLiquitPipe = GetBritishPipeSize(L"9.52");
    }
    m_calc.m_pUnitSystem = chain.m_pSystem;
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    CString szMessage;
    const int nResult = m_calc.CheckPipeEtcSize(szMessage);
    if (c.szMessage) {
      EXPECT_EQ(nResult, 0);
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(Text(script.Shown()[0].strText), c.szMessage);
      EXPECT_EQ(Text(szMessage), c.szMessage);
    } else {
      EXPECT_EQ(nResult, 1);
      EXPECT_TRUE(script.Shown().empty()) << Text(script.Shown()[0].strText);
    }
    script.Clear();
    EXPECT_EQ(Text(chain.J[0]->pipe.m_szLiquitPipe), Text(GetBritishPipeSize(c.szMainLiquid)));
    EXPECT_EQ(Text(chain.J[1]->pipe.m_szGasPipe), Text(GetBritishPipeSize(c.szJointGas)));
  }
  // Without a pipe-size check the answer is 0, without any message.
  Execute(L"UPDATE _PERMITTED SET PIPE_DN_CHECK = '' WHERE PipeCalRule = 'HPX_LONG'");
  NewProject();
  ChainSystem chain(*m_pProject);
  m_calc.m_pUnitSystem = chain.m_pSystem;
  CString szMessage;
  EXPECT_EQ(m_calc.CheckPipeEtcSize(szMessage), 0);
}

// The name of the permitted limits when the outdoor model names none: the
// series' pipe rule, with the small units of two rules sent to rules of their
// own by the outdoor unit's cooling capacity (kW).
struct RuleNames : CPipingCalculation {
  using CPipingCalculation::PermittedRuleName;
};

TEST_F(DesignCheckTest, PermittedRuleNameBySeriesRuleAndCapacity) {
  const struct {
    const wchar_t* szPermitted;  // of the outdoor model
    const wchar_t* szPipeRule;   // of the series
    const wchar_t* szCapacity;
    const wchar_t* szExpected;
  } cases[] = {
      {L"", L"R22_Tesk", L"13", L"R22_Tesk_10"},
      {L"", L"R22_Tesk", L"13.01", L"R22_Tesk_14"},
      {L"", L"R22_Tesk", L"14.99", L"R22_Tesk_14"},
      {L"", L"R22_Tesk", L"15", L"R22_Tesk"},
      {L"", L"R410A_Quarn", L"16", L"R22_Tesk_10"},
      {L"", L"R410A_Quarn", L"16.01", L"R410A_Quarn"},
      {L"", L"HPX", L"10", L"HPX"},
      {L"HPX_LONG", L"R22_Tesk", L"10", L"HPX_LONG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << CStringA(c.szPipeRule).GetString() << " " << CStringA(c.szCapacity).GetString());
    CString szSQL;
    szSQL.Format(L"UPDATE _INDEX SET PipeCalRule = '%s' WHERE _TableName = 'ODU_HPX_COMBINATION'", c.szPipeRule);
    Execute(szSQL);
    ChangeRule(c.szPermitted);
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->m_OutUnit.m_szCapacityTH = c.szCapacity;
    ASSERT_EQ(chain.m_pSystem->m_OutUnit.GetCoolCapacity(), CString(c.szCapacity));
    RuleNames names;
    names.m_pUnitSystem = chain.m_pSystem;
    EXPECT_EQ(names.PermittedRuleName(), CString(c.szExpected));
  }
}

// The first-branch path rule: when a unit's run from the first branch lies
// strictly between the rule's two lengths, the pipes between the joints grow
// one step. The runs from J1 are 10, 11.5, 15, 18.5, 20, 23.5, 27 and 33 m;
// J2 (40 kW behind it) has a liquid size of 12.7 mm from its row, 15.88 mm
// when it grows; its gas size (28.58 mm) steps over the size a two-pipe
// system skips to 34.92 mm and back below J1's 31.75 mm.
TEST_F(DesignCheckTest, FirstBranchPathRuleBetweenItsLengthsOnly) {
  const struct {
    const wchar_t* szRule;
    const wchar_t* szLiquid;  // J2's liquid size afterwards
  } cases[] = {
      {L"NO", L"12.7"},       {L"YES+33+90", L"12.7"}, {L"YES+32.9+90", L"15.88"},
      {L"YES+27+33", L"12.7"}, {L"YES+26.9+33", L"15.88"}, {L"YES+27+33.1", L"15.88"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szRule).GetString());
    CString szSQL;
    szSQL.Format(L"UPDATE _PipeDimension SET FIRST_BRANCH2UNIT_PATH = '%s' WHERE PipeCalRule = 'HPX'", c.szRule);
    Execute(szSQL);
    Execute(L"DELETE FROM __rule_unit_type WHERE model = 'CS4-90'");
    Execute(L"INSERT INTO __rule_unit_type (product_name, model, is_high_middle_static_press, is_large_capacity) "
            L"VALUES ('Four-way cassette', 'CS4-90', 1, 0)");
    NewProject();
    ChainSystem chain(*m_pProject);
    m_calc.m_pUnitSystem = chain.m_pSystem;
    ASSERT_EQ(m_calc.CalculatePipeEtcSize(), 1);
    EXPECT_EQ(Text(chain.J[1]->pipe.m_szLiquitPipe), Text(GetBritishPipeSize(c.szLiquid)));
    EXPECT_EQ(Text(chain.J[1]->pipe.m_szGasPipe), Text(GetBritishPipeSize(L"28.58")));
    // U2, a high-static-pressure unit on J2's branch outlet, grows with the joints.
    const bool bGrown = CString(c.szLiquid) == L"15.88";
    EXPECT_EQ(Text(chain.U[1]->pipe.m_szLiquitPipe), Text(GetBritishPipeSize(bGrown ? L"12.7" : L"9.52")));
    EXPECT_EQ(Text(chain.U[1]->pipe.m_szGasPipe), Text(GetBritishPipeSize(bGrown ? L"19.05" : L"15.88")));
  }
}

// With the first-branch path rule on, the first branch's pipe grows one step
// in both sizes when a size of the joint below it is larger. In the test's
// copy the joint row of 33 to 46 kW is 19.05 / 22.22 mm, so J2 (40 kW) is
// first given a larger liquid size than the main pipe's indoor row (15.88 /
// 28.58 mm, first-branch method 1); J2 grows to 22.22 / 28.58 mm and its
// liquid size falls back to 19.05 mm under the main pipe. The main pipe then
// grows to 19.05 / 34.92 mm (a two-pipe system skips 31.75 mm). A fixed main
// pipe does not grow; the pipes below raise it to 19.05 / 28.58 mm.
TEST_F(DesignCheckTest, FirstBranchGrowsOverTheJointBelowIt) {
  Execute(L"UPDATE _PipeDimension SET FIRST_BRANCH2UNIT_PATH = 'YES+32.9+90' WHERE PipeCalRule = 'HPX'");
  Execute(L"UPDATE _PipeDimension SET Liquid = '19.05', Gas = '22.22' WHERE PipeCalRule = 'HPX' AND STYLE = 'MP2' "
          L"AND Capacity_MIN = 33000");
  for (bool bFixed : {false, true}) {
    SCOPED_TRACE(bFixed ? "fixed main pipe" : "");
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->setCalFirstBranchMedhod(1);
    if (bFixed) {
      chain.J[0]->pipe.m_bCustomPipeDN = 1;
      chain.J[0]->pipe.m_szLiquitPipe = GetBritishPipeSize(L"15.88");
      chain.J[0]->pipe.m_szGasPipe = GetBritishPipeSize(L"28.58");
    }
    m_calc.m_pUnitSystem = chain.m_pSystem;
    ASSERT_EQ(m_calc.CalculatePipeEtcSize(), 1);
    EXPECT_EQ(Text(chain.J[1]->pipe.m_szLiquitPipe), Text(GetBritishPipeSize(L"19.05")));
    EXPECT_EQ(Text(chain.J[1]->pipe.m_szGasPipe), Text(GetBritishPipeSize(L"28.58")));
    EXPECT_EQ(Text(chain.J[0]->pipe.m_szLiquitPipe), Text(GetBritishPipeSize(L"19.05")));
    EXPECT_EQ(Text(chain.J[0]->pipe.m_szGasPipe), Text(GetBritishPipeSize(bFixed ? L"28.58" : L"34.92")));
  }
}

// Mode-selection boxes without a model are reported once, however many, and
// the sizing goes on (a three-pipe system: a box between the outdoor unit and
// J1, a second box on its second port feeding a unit; a box with its model
// says nothing).
TEST_F(DesignCheckTest, BoxesWithoutAModelAreReportedOnce) {
  for (int nBoxes : {0, 1, 2}) {
    SCOPED_TRACE(nBoxes);
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->SetConnectPipeStyle(1);
    CMSMap* pBox = BoxAtTheTop(chain);
    pBox->SetCount(nBoxes == 2 ? 2 : 1);
    if (nBoxes > 0) pBox->Model.Empty();
    if (nBoxes == 2) {
      auto* pSecond = PutNode(*chain.m_pSystem, *pBox->GetPortSlot(2), pBox, new CMSMap(1), 3);
      pSecond->SetCount(1);
      pSecond->Model.Empty();
      chain.Indoor(*pSecond->GetPortSlot(1), pSecond, L"CS4-28", 5, 0);
    }
    m_calc.m_pUnitSystem = chain.m_pSystem;
    port::CScriptedResponder script;
    if (nBoxes > 0) script.OnMessageBox(IDOK);
    EXPECT_EQ(m_calc.CalculatePipeEtcSize(), 1);
    ASSERT_EQ(script.Shown().size(), nBoxes > 0 ? 1u : 0u);
    // The box names the boxes (numbered only by a whole run); the sizing
    // goes on, but a run that meets this does not count as a good one.
    if (nBoxes > 0) {
      EXPECT_EQ(Text(script.Shown()[0].strText),
                (nBoxes == 2 ? "Mode box, Mode box: " : "Mode box: ") + std::string("The model of the MSBox does not identify."));
      EXPECT_EQ(m_calc.GetFailure(), script.Shown()[0].strText);
    } else {
      EXPECT_TRUE(m_calc.GetFailure().IsEmpty());
    }
    script.Clear();
  }
}

// The unit-pipe rule of the pipe sizing: a unit whose pipe is longer than the
// rule's length takes liquid and gas one step larger where they stay within
// its joint's sizes, the second pass testing each size alone. U5 made a 9 kW
// unit (9.52 / 15.88 mm) hangs on J5 (20.2 kW: 9.52 / 19.05 mm), so only its
// gas size fits one step up; U1 (14 kW, 10 m) is on the rule's bound at 10 m;
// U8 (2.8 kW, 6.35 / 9.52 mm) on a 12 m pipe under J7 (9.52 / 15.88 mm).
TEST_F(DesignCheckTest, UnitPipeRuleByLengthAndJointSizes) {
  const struct {
    const wchar_t* szRule;
    bool bHighStatic;  // U5's model marked as a high-static-pressure unit
    const wchar_t* szU5[2];  // liquid, gas (mm)
    const wchar_t* szU1[2];
    const wchar_t* szU8[2];
  } cases[] = {
      {L"NO", false, {L"9.52", L"15.88"}, {L"9.52", L"15.88"}, {L"6.35", L"9.52"}},
      {L"YES+5", false, {L"9.52", L"19.05"}, {L"12.7", L"19.05"}, {L"9.52", L"12.7"}},
      {L"YES+5", true, {L"9.52", L"15.88"}, {L"12.7", L"19.05"}, {L"9.52", L"12.7"}},
      {L"YES+10", false, {L"9.52", L"15.88"}, {L"9.52", L"15.88"}, {L"9.52", L"12.7"}},
      {L"YES+9.9", false, {L"9.52", L"15.88"}, {L"12.7", L"19.05"}, {L"9.52", L"12.7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << CStringA(c.szRule).GetString() << (c.bHighStatic ? " high static" : ""));
    CString szSQL;
    szSQL.Format(L"UPDATE _PipeDimension SET UNIT_PIPE_DN_AMPLIFY = '%s' WHERE PipeCalRule = 'HPX'", c.szRule);
    Execute(szSQL);
    Execute(L"DELETE FROM __rule_unit_type WHERE model = 'CS4-90'");
    if (c.bHighStatic)
      Execute(L"INSERT INTO __rule_unit_type (product_name, model, is_high_middle_static_press, is_large_capacity) "
              L"VALUES ('Four-way cassette', 'CS4-90', 1, 0)");
    NewProject();
    ChainSystem chain(*m_pProject);
    CUnit& u5 = *chain.U[4]->m_pUnit;
    u5.m_szModel = L"CS4-90";
    u5.m_szCapacityTH = L"9";
    u5.m_szModelCapacity = L"9";
    m_calc.m_pUnitSystem = chain.m_pSystem;
    ASSERT_EQ(m_calc.CalculatePipeEtcSize(), 1);
    auto expect = [](CInUnitMap* pUnit, const wchar_t* const (&sizes)[2], const char* szName) {
      EXPECT_EQ(Text(pUnit->pipe.m_szLiquitPipe), Text(GetBritishPipeSize(sizes[0]))) << szName;
      EXPECT_EQ(Text(pUnit->pipe.m_szGasPipe), Text(GetBritishPipeSize(sizes[1]))) << szName;
    };
    expect(chain.U[4], c.szU5, "U5");
    expect(chain.U[0], c.szU1, "U1");
    expect(chain.U[7], c.szU8, "U8");
  }
}

// A four-way distributor box in U8's place on J7's main outlet, U8 on its
// first outlet; Count connected units.
CMP4Map* FourWayBox(ChainSystem& c, int nCount) {
  CMP4Map* pBox = InsertAbove(*c.m_pSystem, c.J[6]->RIGHT_EQUIPMENT, c.J[6], new CMP4Map(), FirstOutlet);
  pBox->Count = nCount;
  return pBox;
}

const char kEmptyPorts[] = "Design contains empty IDU ports. Please complete the design before calculating.";
// The box names the joint or box whose outlet is empty, by the number the run gives it.
std::string EmptyPortsOf(const char* szNode) { return std::string(szNode) + ": " + kEmptyPorts; }

// Which empty outlets of a four-way box stop the run: the first always; the
// second and third once at least that many units are connected; the fourth
// only with four.
TEST_F(DesignCheckTest, EmptyOutletsOfAFourWayBoxByItsUnitCount) {
  const struct {
    std::vector<int> filled;  // besides the first outlet
    int nCount;
    bool bStops;
  } cases[] = {
      {{}, 1, false}, {{}, 2, true}, {{2}, 2, false}, {{2}, 3, true}, {{2, 3}, 3, false}, {{2, 3}, 4, true},
      {{2, 3, 4}, 4, false}, {{3}, 1, false}, {{3}, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filled.size() << " more outlets filled, count " << c.nCount);
    NewProject();
    ChainSystem chain(*m_pProject);
    CMP4Map* pBox = FourWayBox(chain, c.nCount);
    for (int k : c.filled) chain.Indoor(*pBox->GetOutletSlot(k), pBox, L"CS4-28", 5, 0);
    const Outcome o = Run(chain, false);
    if (c.bStops)
      ExpectStop(o, EmptyPortsOf("4-way (1)"));
    else
      ExpectPass(o);
  }
  // The first outlet empty stops whatever the count: U8 on the second.
  NewProject();
  ChainSystem chain(*m_pProject);
  InsertAbove(*chain.m_pSystem, chain.J[6]->RIGHT_EQUIPMENT, chain.J[6], new CMP4Map(), SecondOutlet)->Count = 1;
  ExpectStop(Run(chain, false), EmptyPortsOf("4-way (1)"));
}

// The four-way box's warning about its unused outlets: the menu command
// always shows it, Calculate only while the editor and the piping page are
// visible; once per run with two such boxes; the run goes on.
TEST_F(DesignCheckTest, FourWayBoxWarningOncePerRunAndOnlyWhereSeen) {
  struct View : HPipingCalcView {
    bool IsEditDlgVisible() const override { return false; }
    bool IsEditorAndPipingPageVisible() const override { return bVisible; }
    bool bVisible = false;
  } view;
  const char kWarning[] =
      "Fewer than four indoor units are connected to the Four divergence box; seal its unused outlets when installing.";
  const struct {
    bool bMenu;
    bool bVisible;
    int nBoxes;
    bool bWarns;
  } cases[] = {{true, false, 1, true}, {false, false, 1, false}, {false, true, 1, true}, {true, false, 2, true},
               {false, true, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bMenu ? "OnMenuCal" : "Calculate") << (c.bVisible ? " visible" : "") << " "
                                    << c.nBoxes << " boxes");
    NewProject();
    ChainSystem chain(*m_pProject);
    FourWayBox(chain, 1);
    if (c.nBoxes == 2) {
      // A second box in U7's place on J7's branch outlet.
      InsertAbove(*chain.m_pSystem, chain.J[6]->LEFT_EQUIPMENT, chain.J[6], new CMP4Map(), FirstOutlet)->Count = 1;
    }
    view.bVisible = c.bVisible;
    m_calc.m_pCalcView = &view;
    const Outcome o = Run(chain, c.bMenu);
    m_calc.m_pCalcView = nullptr;
    ASSERT_EQ(o.texts.size(), c.bWarns ? 1u : 0u);
    if (c.bWarns) {
      EXPECT_EQ(o.texts[0], kWarning);
      EXPECT_EQ(o.icons[0], static_cast<UINT>(MB_ICONWARNING));
    }
    EXPECT_EQ(o.nLines, 15);
    EXPECT_EQ(o.nFlag, 1);
  }
}

// More than eight large-capacity indoor units: a message after the sizing,
// and the run completes; eight give none.
TEST_F(DesignCheckTest, LargeCapacityUnitsAboveEight) {
  Execute(L"INSERT INTO __rule_unit_type (product_name, model, is_high_middle_static_press, is_large_capacity) VALUES "
          L"('Four-way cassette', NULL, 0, 1)");
  for (int nUnits : {8, 9}) {
    SCOPED_TRACE(nUnits);
    NewProject();
    ChainSystem chain(*m_pProject);
    if (nUnits == 9) {
      // A joint in U8's place holds U8 and a ninth unit.
      CMP2Map* pJoint = JointAboveTheLastUnit(chain);
      chain.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-28", 5, 0);
    }
    for (bool bMenu : {false, true}) {
      const Outcome o = Run(chain, bMenu);
      ASSERT_EQ(o.texts.size(), nUnits == 9 ? 1u : 0u) << bMenu;
      if (nUnits == 9) {
        EXPECT_EQ(o.texts[0], "There are more than 8 large-capacity indoor units, please contact the supplier to "
                              "confirm the feasibility of this system.");
        EXPECT_EQ(o.icons[0], static_cast<UINT>(MB_ICONERROR));
      }
      EXPECT_EQ(o.nLines, 15);
      EXPECT_EQ(o.nFlag, 1);
    }
  }
}

// Which empty ports of a mode-selection box stop the run (a three-pipe
// system, the box between the outdoor unit and J1): port 1 always; ports 2
// to 5 once the box's port count reaches them; port 6 only with a count of
// 6.
TEST_F(DesignCheckTest, EmptyPortsOfAModeSelectionBoxByItsPortCount) {
  const struct {
    int nJointPort;           // the port that holds J1
    std::vector<int> filled;  // ports holding a new unit
    int nCount;
    bool bStops;
  } cases[] = {
      {1, {}, 1, false},         {1, {}, 2, true},           {1, {2}, 2, false},          {1, {2, 3, 4}, 5, true},
      {1, {2, 3, 4, 5}, 5, false}, {1, {2, 3, 4, 5}, 6, true}, {1, {2, 3, 4, 5, 6}, 6, false}, {2, {}, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "J1 on port " << c.nJointPort << ", " << c.filled.size()
                                    << " more ports, count " << c.nCount);
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.m_pSystem->SetConnectPipeStyle(1);
    CMSMap* pBox = InsertAbove(*chain.m_pSystem, chain.m_pOdu->NEXTEQUIPMENT, chain.m_pOdu, new CMSMap(1),
                               [&c](CMSMap* p) -> CEquipmentMap*& { return *p->GetPortSlot(c.nJointPort); });
    for (int k : c.filled) chain.Indoor(*pBox->GetPortSlot(k), pBox, L"CS4-28", 5, 0);
    pBox->SetCount(c.nCount);
    const Outcome o = Run(chain, false);
    if (c.bStops) {
      ExpectStop(o, EmptyPortsOf("Mode box (1)"));
    } else {
      // The chain of seven units on port 1 is more than the box rules take:
      // the run has passed this check when it stops at them.
      ASSERT_EQ(o.texts.size(), 1u);
      EXPECT_NE(o.texts[0].find("The quantity of each group downstream indoor units"), std::string::npos) << o.texts[0];
    }
  }
}

// Indoor models tied to some outdoor products: the run goes on when the
// outdoor unit's product is in the list (exact, with case), else it stops
// naming the allowed products in table order; neither entry point clears
// the flag.
TEST_F(DesignCheckTest, IndoorModelsTiedToOutdoorProducts) {
  const struct {
    const wchar_t* szProducts;  // as the rule row lists them
    const char* szMessage;
  } cases[] = {
      {L"Mini outdoor unit#Heat pump outdoor unit", nullptr},
      {L"Mini outdoor unit#heat pump outdoor unit",
       "The model only support:\nMini outdoor unit\nheat pump outdoor unit"},
      {L"Unitary outdoor unit", "The model only support:\nUnitary outdoor unit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szMessage ? c.szMessage : "allowed");
    Execute(L"DELETE FROM _fix_connect_odu WHERE idu_name = 'CS4-28'");
    CString szSQL;
    szSQL.Format(L"INSERT INTO _fix_connect_odu (idu_name, odu_product_name) VALUES ('CS4-28', '%s')", c.szProducts);
    Execute(szSQL);
    for (bool bMenu : {false, true}) {
      NewProject();
      ChainSystem chain(*m_pProject);
      const Outcome o = Run(chain, bMenu);
      if (!c.szMessage) {
        ExpectPass(o);
        continue;
      }
      ExpectStop(o, c.szMessage);
    }
  }
}

// Calculate without recomputing sizes the pipes only of a system that is
// not yet calculated; the menu command always sizes them.
TEST_F(DesignCheckTest, SizingRunsForRecomputeOrAnUncalculatedSystem) {
  const struct {
    bool bMenu;
    int nRecompute;
    int nFlagBefore;
    bool bSized;
  } cases[] = {{false, 0, 1, false}, {false, 0, 0, true}, {false, 1, 1, true}, {true, 0, 1, true}};
  const CString szMarker = GetBritishPipeSize(L"22.22");  // U1's own size is 9.52 mm
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bMenu ? "OnMenuCal" : "Calculate") << " " << c.nRecompute << ", flag "
                                    << c.nFlagBefore);
    NewProject();
    ChainSystem chain(*m_pProject);
    chain.U[0]->pipe.m_szLiquitPipe = szMarker;
    chain.m_pSystem->m_bCalculated = c.nFlagBefore;
    m_calc.m_pUnitSystem = chain.m_pSystem;
    if (c.bMenu) {
      m_calc.OnMenuCal();
    } else {
      EXPECT_EQ(m_calc.Calculate(c.nRecompute), 1);
    }
    EXPECT_EQ(chain.U[0]->pipe.m_szLiquitPipe == szMarker, !c.bSized);
    EXPECT_EQ(chain.m_pSystem->m_CalResultAr.GetSize(), 15);
  }
}

// The host's main window counts the requests to save the project now.
class SaveCountingHost : public CWnd {
 public:
  LRESULT OnSaveNow(WPARAM, LPARAM) {
    m_nSaves++;
    return 1;
  }
  int m_nSaves = 0;
  DECLARE_MESSAGE_MAP()
};

}  // namespace

BEGIN_MESSAGE_MAP(SaveCountingHost, CWnd)
  ON_MESSAGE(WM_USER + 100, &SaveCountingHost::OnSaveNow)
END_MESSAGE_MAP()

namespace {

// With "is_enable_first_save_project" on, the menu command asks the host to
// save before it calculates; Calculate never does.
TEST_F(DesignCheckTest, MenuCommandSavesFirstWhenConfigured) {
  ASSERT_TRUE(CorselStartup());
  CWinApp app(L"Selection");
  SaveCountingHost host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app.m_pMainWnd = &host;
  for (bool bConfigured : {false, true}) {
    g_pJsonConfig->setValue("config", "is_enable_first_save_project", bConfigured);
    for (bool bMenu : {false, true}) {
      SCOPED_TRACE(testing::Message() << (bConfigured ? "configured " : "") << (bMenu ? "OnMenuCal" : "Calculate"));
      NewProject();
      ChainSystem chain(*m_pProject);
      const int nBefore = host.m_nSaves;
      ExpectPass(Run(chain, bMenu));
      EXPECT_EQ(host.m_nSaves - nBefore, bConfigured && bMenu ? 1 : 0);
    }
  }
  g_pJsonConfig->setValue("config", "is_enable_first_save_project", false);
  app.m_pMainWnd = nullptr;
  host.DestroyWindow();
  CorselShutdown();
}

}  // namespace
