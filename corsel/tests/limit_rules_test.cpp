// The rules of Limit_Rule.json over hand-built systems, with the file written
// into a temporary program folder.
#include <string>

#include "LimitRule.h"
#include "PipingTree.h"
#include "Project.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

// A kit without an AHU behind it: its capacity is its own.
class LoadedAhuKit : public CAHUBoxMap {
 public:
  LoadedAhuKit(const wchar_t* szModel, double dbLoad) : CAHUBoxMap(nullptr) {
    Model = szModel;
    SetCapacity(dbLoad);
  }
};

class LoadedAhu : public CAHUMap {
 public:
  LoadedAhu(double dbLoad, int bFresh) : CAHUMap(nullptr), m_dbLoad(dbLoad) { SetAhuFreshUnit(bFresh); }
  double GetLoad() override { return m_dbLoad; }
  double m_dbLoad;
};

class LimitRuleTest : public testsupport::ModalTest {
 protected:
  void WriteRules(std::string_view json) { testsupport::WriteFile(m_folder.Path() / "Limit_Rule.json", json); }

  // Runs every rule of the file; the message is kept.
  bool Check(CUnitSystem& system) {
    m_szMessage.Empty();
    return CheckThreePipeIduMaxCapacity(&system, m_szMessage);
  }

  testsupport::TempProgramFolder m_folder;
  CProject m_project;  // loads in kW
  CString m_szMessage;
};

// Three indoor units below the outdoor unit of a system of the style.
struct ThreeUnits : PipingTree {
  ThreeUnits(int nStyle, double dbLoad1, double dbLoad2, double dbLoad3) : PipingTree(nStyle) {
    CMP2Map* pJoint = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map());
    m_pUnits[0] = Put(pJoint->LEFT_EQUIPMENT, pJoint, new LoadedInUnit(dbLoad1));
    CMP2Map* pJoint2 = Put(pJoint->RIGHT_EQUIPMENT, pJoint, new CMP2Map());
    m_pUnits[1] = Put(pJoint2->LEFT_EQUIPMENT, pJoint2, new LoadedInUnit(dbLoad2));
    m_pUnits[2] = Put(pJoint2->RIGHT_EQUIPMENT, pJoint2, new LoadedInUnit(dbLoad3));
  }
  LoadedInUnit* m_pUnits[3];
};

TEST_F(LimitRuleTest, ThreePipeLimitInThreePipeSystemsOnly) {
  WriteRules(R"({"three_pipe_rule": {"max_idu_capacity": 16}})");
  ThreeUnits threePipe(1, 16, 16.1, 20);
  EXPECT_FALSE(Check(threePipe.m_system));
  // The limit in the display unit and the unit label with its leading blank.
  EXPECT_EQ(Utf8(m_szMessage), "For three pipe series, the IDU max capacity can not exceed 16.00  kW.");
  m_project.m_nUnit_Load = 0;
  EXPECT_FALSE(Check(threePipe.m_system));
  EXPECT_NE(m_szMessage.Find(L"Btu/h."), -1) << Utf8(m_szMessage);

  ThreeUnits twoPipe(-1, 16, 16.1, 20);
  EXPECT_TRUE(Check(twoPipe.m_system)) << Utf8(m_szMessage);
  ThreeUnits mini(2, 16, 16.1, 20);
  EXPECT_TRUE(Check(mini.m_system)) << Utf8(m_szMessage);
  ThreeUnits atTheLimit(1, 16, 16, 1);
  EXPECT_TRUE(Check(atTheLimit.m_system)) << Utf8(m_szMessage);
}

TEST_F(LimitRuleTest, MissingOrWrongTypedLimitIsZero) {
  // A limit written as text, an object or missing reads as 0: every unit
  // with a load fails; a unit without load passes.
  for (const char* szRule : {R"({"three_pipe_rule": {"note": 1}})", R"({"three_pipe_rule": {"max_idu_capacity": "16"}})",
                             R"({"three_pipe_rule": {"max_idu_capacity": {"kW": 16}}})"}) {
    WriteRules(szRule);
    ThreeUnits loads(1, 0.5, 0, 0);
    EXPECT_FALSE(Check(loads.m_system)) << szRule;
    ThreeUnits empty(1, 0, 0, 0);
    EXPECT_TRUE(Check(empty.m_system)) << szRule;
  }
  // A section of the wrong type is no section.
  WriteRules(R"({"three_pipe_rule": 16, "ahu_limit_rule": "on", "fresh_air_unit_rule": [1]})");
  ThreeUnits loads(1, 50, 50, 50);
  EXPECT_TRUE(Check(loads.m_system)) << Utf8(m_szMessage);
}

TEST_F(LimitRuleTest, MissingMalformedOrDeepFileSwitchesEveryRuleOff) {
  ThreeUnits loads(1, 50, 50, 50);
  EXPECT_TRUE(Check(loads.m_system)) << "no file";
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  for (const std::string& text : {std::string(R"({"three_pipe_rule": {"max_idu_capacity": 16)"), std::string("\xff\xfe"),
                                  std::string(), deep, std::string("[1, 2]")}) {
    WriteRules(text);
    EXPECT_TRUE(Check(loads.m_system)) << text.substr(0, 40);
    Json::Value* pRules = LoadLimitRuleJson();
    ASSERT_NE(pRules, nullptr);
    Json::Value section;
    EXPECT_FALSE(GetThreePipeRule(*pRules, section));
    FreeLimitRuleJson(pRules);
  }
}

// A three-pipe system with one mode-selection box whose ports hold the kits.
struct BoxWithKits : PipingTree {
  explicit BoxWithKits(double dbBoxLoad, const wchar_t* szBoxModel = L"MSX-4R") : PipingTree(1) {
    m_pBox = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new LoadedMSBox(dbBoxLoad));
    m_pBox->Model = szBoxModel;
  }
  LoadedAhuKit* Kit(int nPort, const wchar_t* szModel, double dbLoad) {
    return Put(*m_pBox->GetPortSlot(nPort), m_pBox, new LoadedAhuKit(szModel, dbLoad));
  }
  LoadedMSBox* m_pBox;
};

constexpr const char* kAhuRules = R"({"ahu_limit_rule": {
  "cs_port_connect_ahu": {"ahu_kit_model": "AHK-56", "connect_ahu_max_capacity": 7.1},
  "cs_connect_ahu_kit_capacity_range": {"MSX-4R": {"min_capacity": 5.6, "max_capacity": 45}}}})";

TEST_F(LimitRuleTest, KitsOnBoxPortsAndTheBoxRange) {
  WriteRules(kAhuRules);
  struct Case {
    const wchar_t* szKitModel;
    double dbKitLoad;
    double dbBoxLoad;
    const wchar_t* szBoxModel;
    const wchar_t* szMessage;  // null: passes
  } cases[] = {
      {L"AHK-56", 7.1, 20, L"MSX-4R", nullptr},  // a kit at the limit passes
      {L"AHK-56", 7.2, 20, L"MSX-4R", L"The AHU Capacity can not greater than 7.10 kW."},
      {L"AHK-112", 1, 20, L"MSX-4R", L"The AHU Kit model must be AHK-56."},
      {L"AHK-56", 5, 45.5, L"MSX-4R", L"The CS Capacity can not greater than 45.00 kW."},
      {L"AHK-56", 5, 5.5, L"MSX-4R", L"The CS Capacity can not less than 5.60 kW."},
      {L"AHK-56", 5, 45, L"MSX-4R", nullptr},
      {L"AHK-56", 5, 5.6, L"MSX-4R", nullptr},
      // A box model without a range gets no range test.
      {L"AHK-56", 5, 500, L"MSX-6R", nullptr},
  };
  for (const Case& c : cases) {
    BoxWithKits tree(c.dbBoxLoad, c.szBoxModel);
    tree.Put(*tree.m_pBox->GetPortSlot(1), tree.m_pBox, new LoadedInUnit(3));
    tree.Kit(2, c.szKitModel, c.dbKitLoad);
    const bool bOk = Check(tree.m_system);
    EXPECT_EQ(bOk, c.szMessage == nullptr) << "case " << (&c - cases);
    if (c.szMessage) {
      EXPECT_EQ(m_szMessage, CString(c.szMessage));
    }
  }
}

TEST_F(LimitRuleTest, ACheckerWithoutSystemOrRule) {
  BoxWithKits tree(20);
  CString szMessage;
  EXPECT_FALSE(CAhuLimitRule(Json::Value(Json::objectValue), &tree.m_system).Check(szMessage));
  EXPECT_EQ(szMessage, CString(L"No find AHU limit rule."));
  Json::Value rule;
  rule["cs_port_connect_ahu"]["ahu_kit_model"] = "AHK-56";
  EXPECT_FALSE(CAhuLimitRule(rule, nullptr).Check(szMessage));
  EXPECT_EQ(szMessage, CString(L"System is empty."));
  // An empty section in the file skips the AHU checks.
  WriteRules(R"({"ahu_limit_rule": {}})");
  tree.Kit(1, L"ANY", 100);
  EXPECT_TRUE(Check(tree.m_system)) << Utf8(m_szMessage);
}

// Two indoor units and an AHU that may take fresh air, below an outdoor unit
// of the given load.
struct FreshTree : PipingTree {
  FreshTree(double dbOutLoad, double dbIndoor, double dbAhu, int bFresh) : PipingTree(-1, dbOutLoad) {
    CMP2Map* pJoint = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map());
    // The system's sums read the capacity texts of the unit records.
    LoadedInUnit* pIndoor = Put(pJoint->LEFT_EQUIPMENT, pJoint, new LoadedInUnit(dbIndoor));
    pIndoor->m_pOwnUnit = pIndoor->m_pUnit = new CUnit;
    CString szCapacity;
    szCapacity.Format(L"%g", dbIndoor);
    pIndoor->m_pUnit->SetCoolCapacity(szCapacity);
    pIndoor->m_pUnit->m_szModelCapacity = szCapacity;
    szCapacity.Format(L"%g", dbOutLoad);
    m_system.m_OutUnit.SetCoolCapacity(szCapacity);
    m_system.m_OutUnit.m_szModelCapacity = szCapacity;
    Put(pJoint->RIGHT_EQUIPMENT, pJoint, new LoadedAhu(dbAhu, bFresh));
  }
};

TEST_F(LimitRuleTest, FreshAirRatios) {
  Json::Value rule;
  rule["all_idu_to_odu_max_ratio"] = 1.0;
  rule["fresh_idu_to_all_idu_max_ratio"] = 0.3;
  struct Case {
    double dbOut, dbIndoor, dbAhu;
    int bFresh;
    const wchar_t* szMessage;
  } cases[] = {
      {28, 20, 8, 1, nullptr},  // ratio 1.0, share 8/28
      {28, 20, 9, 1, L"The system combination Ratio has to be less than 100.00%."},
      {40, 20, 10, 1, L"The percentage that AHU fresh processor of all IDUs exceed 30.00%."},
      {40, 0, 10, 1, nullptr},   // fresh air only: share 1.0 passes
      {10, 20, 10, 0, nullptr},  // no fresh-air unit: no rule
  };
  for (const Case& c : cases) {
    FreshTree tree(c.dbOut, c.dbIndoor, c.dbAhu, c.bFresh);
    CString szMessage;
    EXPECT_EQ(CheckFreshAirUnitRule(&tree.m_system, rule, szMessage), c.szMessage == nullptr) << c.dbAhu;
    if (c.szMessage) {
      EXPECT_EQ(szMessage, CString(c.szMessage));
    }
  }
}

TEST_F(LimitRuleTest, AFailedThreePipeRuleStopsBeforeTheFreshAirRule) {
  WriteRules(R"({"three_pipe_rule": {"max_idu_capacity": 16},
                 "fresh_air_unit_rule": {"all_idu_to_odu_max_ratio": 0.1, "fresh_idu_to_all_idu_max_ratio": 0}})");
  FreshTree fresh(28, 20, 8, 1);
  fresh.m_system.SetConnectPipeStyle(1);
  EXPECT_FALSE(Check(fresh.m_system));
  EXPECT_EQ(m_szMessage.Find(L"For three pipe series"), 0) << Utf8(m_szMessage);
  fresh.m_system.SetConnectPipeStyle(-1);
  EXPECT_FALSE(Check(fresh.m_system));
  EXPECT_EQ(m_szMessage.Find(L"The system combination Ratio"), 0) << Utf8(m_szMessage);
}

TEST(LimitRuleFile, DemoFileHasEverySection) {
  // The program folder of the tests holds the shipped file.
  Json::Value* pRules = LoadLimitRuleJson();
  Json::Value section;
  EXPECT_TRUE(GetAhuLimitRule(*pRules, section));
  EXPECT_TRUE(section["cs_connect_ahu_kit_capacity_range"].isMember("MSX-4R"));
  EXPECT_TRUE(GetThreePipeRule(*pRules, section));
  EXPECT_TRUE(GetFreshAirUnitRule(*pRules, section));
  FreeLimitRuleJson(pRules);
}

}  // namespace
