// The controller rules over the demo rule tables and a database copy holding
// further cases: match rules, fan speeds, the quantity of central controllers,
// mutual exclusion, and the series checks and clean-ups over projects.
#include <gtest/gtest.h>

#include "ControllerFixtures.h"
#include "ControllerRules.h"
#include "port/responder.h"

namespace {

CStringArray Array(std::initializer_list<const wchar_t*> texts) {
  CStringArray array;
  for (const wchar_t* sz : texts) array.Add(sz);
  return array;
}

// Turns a list into one text, so a single comparison covers the number, the order and the content
// of its entries. An empty list gives an empty text.
CString Joined(const CStringArray& array) {
  CString sz;
  for (INT_PTR i = 0; i < array.GetSize(); i++) sz += (i ? L"," : L"") + array[i];
  return sz;
}

class RulesTest : public ControllerDbTest {};

TEST_F(RulesTest, MatchRulesOfTheDemoAndOfAUnitWithMustAndNotRows) {
  // The doubled quote is SQL for the model TST'1, which checks that a quote in a model does not
  // break the lookup. NULL and an empty text both stand for no model in that column, and the last
  // row carries a required and a forbidden model at once.
  Execute(
      L"INSERT INTO _controllerMatchRule (model, must_match_controller_model, not_match_controller_model) VALUES "
      L"('TST''1', 'A', NULL), ('TST''1', 'B', ''), ('TST''1', NULL, 'C'), ('TST''1', 'A', 'C')");
  struct Case {
    const wchar_t* szProduct;
    const wchar_t* szModel;
    std::initializer_list<const wchar_t*> chosen;
    const wchar_t* szMessage;  // empty: the choice passes
  };
  // One required model is enough, but one forbidden model refuses the whole choice. For TST'1 the
  // choice A and C meets the requirement through A and still fails because of C. Model A stands in
  // two rows, yet the message lists it once, as [A,B].
  const Case cases[] = {
      {L"High static duct unit", L"HSD-71", {L"WRC-10", L"IRC-20"},
       L"The controller IRC-20 can't be selected for the IDU(HSD-71)."},
      {L"High static duct unit", L"HSD'71", {L"IRC-10"}, L"The controller IRC-10 can't be selected for the IDU(HSD'71)."},
      {L"High static duct unit", L"HSD-71", {L"WRC-10"}, L""},
      {L"Fresh air unit", L"FAU-56", {L"WRC-30"}, L""},
      {L"Fresh air unit", L"FAU-56", {L"IRC-10"}, L"Please select at least one controller[WRC-10,WRC-30]."},
      {L"Fresh air unit", L"FAU-56", {}, L"Please select at least one controller[WRC-10,WRC-30]."},
      {L"Wall mounted unit", L"WAL-28", {L"IRC-10", L"IRC-20"}, L""},  // only a central controller's rows
      {L"Bob's unit", L"B'1", {L"IRC-10"}, L""},                          // no rows at all
      {L"", L"TST'1", {L"B"}, L""},                                       // one must model is enough
      {L"", L"TST'1", {L"a", L"b"}, L"Please select at least one controller[A,B]."},  // exact models
      {L"", L"TST'1", {L"A", L"C"}, L"The controller C can't be selected for the IDU(TST'1)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(c.szModel).GetString());
    CStringArray chosen = Array(c.chosen);
    // The marker text shows that a passing choice leaves the message alone; starting from an empty
    // text, a message that was cleared would look the same.
    CString szMessage = L"untouched";
    const bool bRight = IsRightControllerModelSelect(c.szProduct, c.szModel, chosen, szMessage);
    EXPECT_EQ(bRight, *c.szMessage == 0);
    EXPECT_EQ(szMessage, CString(*c.szMessage ? c.szMessage : L"untouched"));
  }
  const struct {
    const wchar_t* szProduct;
    const wchar_t* szModel;
    const wchar_t* szController;
    bool bAllowed;
  } offers[] = {
      {L"High static duct unit", L"HSD-71", L"IRC-10", false},
      {L"High static duct unit", L"HSD-71", L"IRC-20", false},
      {L"High static duct unit", L"HSD-71", L"irc-20", true},  // exact
      {L"High static duct unit", L"HSD-71", L"WRC-10", true},
      {L"", L"TST'1", L"C", false},
      {L"Wall mounted unit", L"WAL-28", L"IRC-10", true},
  };
  for (const auto& o : offers)
    EXPECT_EQ(IsCanBeSelectedForTheIDU(o.szProduct, o.szModel, o.szController), o.bAllowed)
        << CStringA(o.szController).GetString();

  // The list starts with a product that the rules for CCM-32 also name, so the result shows that
  // the call appends and skips what is already there. The two later calls return true as well but
  // add no product, so true does not mean that something was found.
  CStringArray products = Array({L"Console unit"}), models = Array({L"kept"});
  EXPECT_TRUE(getCanMatchModelAr(L"CCM-32", products, models));
  EXPECT_EQ(Joined(products), CString(L"Console unit,Wall mounted unit"));  // not emptied, no duplicate
  EXPECT_EQ(Joined(models), CString(L"kept"));
  EXPECT_TRUE(getCanMatchModelAr(L"CCM-64", products, models));
  EXPECT_TRUE(getCanMatchModelAr(L"CC'M", products, models));
  EXPECT_EQ(products.GetSize(), 2);
}

TEST_F(RulesTest, FanSpeedsOfTheUnitOrItsProduct) {
  // The rule names only the model, its product being NULL, so FS-3 is found by the model alone.
  // Its text is split at the plus signs into three speeds.
  Execute(L"INSERT INTO _fanSpeedRule (model, product_name, speed) VALUES ('FS-3', NULL, 'High+Middle+Low')");
  CStringArray speeds;
  EXPECT_EQ(getFanSpeedMode(L"Test unit", L"FS-3", speeds), 3);
  EXPECT_EQ(Joined(speeds), CString(L"High,Middle,Low"));
  // The list still holds three speeds from the call before; a rule that is found replaces them,
  // leaving two.
  EXPECT_EQ(getFanSpeedMode(L"Console unit", L"CNS-22", speeds), 2);
  EXPECT_EQ(Joined(speeds), CString(L"High,Low"));
  EXPECT_EQ(getFanSpeedMode(L"Wall mounted unit", L"WAL-28", speeds), 5);
  // Without a rule the result is the size of the list as it was passed in, here the five speeds of
  // the previous call. A caller that wants 0 for no rule has to empty the list first, as the next
  // lines do.
  EXPECT_EQ(getFanSpeedMode(L"Wall mounted unit", L"WAL-22", speeds), 5);  // no rule: the list stays
  speeds.RemoveAll();
  EXPECT_EQ(getFanSpeedMode(L"Wall mounted unit", L"WAL-22", speeds), 0);
  EXPECT_EQ(speeds.GetSize(), 0);

  // A table that cannot be opened gives 0, the list left as it was.
  speeds.Add(L"High");
  Execute(L"DROP TABLE _fanSpeedRule");
  // Here the result is 0 although the list holds one entry, so in this case it is not the size of
  // the list.
  EXPECT_EQ(getFanSpeedMode(L"Console unit", L"CNS-22", speeds), 0);
  EXPECT_EQ(Joined(speeds), CString(L"High"));
}

TEST_F(RulesTest, CentralControllersAGroupNeeds) {
  // A custom text has the form model, plus sign, count. The rows cover a third part, a count that
  // is no number, a count of zero, negative values with stray plus signs, and limits given as
  // text.
  Execute(
      L"INSERT INTO _controlleMaxConnectQuantity (model, max_odu_quantity, max_systems_quantity, max_idu_quantity, "
      L"custom_controller_model) VALUES "
      L"('M''1', 0, 0, 0, 'CCM-16'), ('M-3', 0, 0, 0, 'CCM-16+2+1'), ('M-X', 0, 0, 0, 'CCM-16+x'), "
      L"('M-0', 0, 0, 0, 'CCM-16+0'), ('M-NEG', -4, -1, -16, '+CCM-16+-2+'), ('M-T', 'x', '', '3 units', NULL)");
  // Three systems with 5 outdoor modules and 37 indoor units.
  CProject project;
  // The group is declared after the project, so it is destroyed first, while the systems it points
  // to still exist.
  CCenterControlGroup group;
  group.AddUnitSystem(AddSystem(project, L"S1", SeriesKind::Brio, {L"A", L"B", L"C"}, 13));
  group.AddUnitSystem(AddSystem(project, L"S2", SeriesKind::Brio, {L"D"}, 12));
  group.AddUnitSystem(AddSystem(project, L"S3", SeriesKind::Brio, {L"E"}, 12));
  // These three CCM-16 are what the custom limit of GTW-16 counts.
  group.m_ArrayController.Add(Entry(L"CCM-16", 3, 2));
  // The expected quantities below are worked out from 5 and 37, so the test stops here if the
  // setup gives other totals.
  ASSERT_EQ(group.GetOduQuantity(), 5);
  ASSERT_EQ(group.GetIduQuantity(), 37);

  CCenterControllerCal cal(&group);
  // Each limit gives a need that is rounded up, and the largest need wins. For GTW-16, three
  // systems at 8 per controller need 1, and three CCM-16 at 2 per controller need 2, so the answer
  // is 2. For M-T, 37 indoor units at 3 each give 12 with 1 left over, hence 13.
  const struct {
    const wchar_t* szModel;
    int nQuantity;
  } cases[] = {
      {L"CCM-16", 3},  // outdoor 2, indoor 3
      {L"CCM-48", 1},  // outdoor 1, indoor 1
      {L"GTW-16", 2},  // systems 1, custom: 3 CCM-16 at one per 2
      {L"ccm-16", 0},  // exact models
      {L"NONE", 0},
      {L"M'1", 0},     // malformed custom texts and limits give no need
      {L"M-3", 0},
      {L"M-X", 0},
      {L"M-0", 0},
      {L"M-NEG", 0},
      {L"M-T", 13},  // "3 units" reads 3: 37 indoor units need 13
  };
  for (const auto& c : cases) EXPECT_EQ(cal.CalculateQuantity(c.szModel), c.nQuantity) << CStringA(c.szModel).GetString();
  SControllerCal rule;
  ASSERT_EQ(cal.FindRule(L"GTW-16", rule), 1);
  EXPECT_EQ(rule.m_nMaxSystemsQuantity, 8);
  EXPECT_EQ(rule.m_szCustomControllerModel, CString(L"CCM-16"));
  EXPECT_EQ(rule.m_nCustomControllerCount, 2);
  // The same rule object is used again, so these checks also show that the model and count from
  // GTW-16 do not linger when the new custom text is malformed.
  ASSERT_EQ(cal.FindRule(L"M-3", rule), 1);
  EXPECT_EQ(rule.m_szCustomControllerModel, CString());
  EXPECT_EQ(rule.m_nCustomControllerCount, 0);
  // The negative count is kept as it was read. It is CalculateQuantity that ignores it, giving 0
  // for M-NEG above.
  ASSERT_EQ(cal.FindRule(L"M-NEG", rule), 1);
  EXPECT_EQ(rule.m_szCustomControllerModel, CString(L"CCM-16"));  // empty parts dropped
  EXPECT_EQ(rule.m_nCustomControllerCount, -2);
  EXPECT_EQ(cal.FindRule(L"NONE", rule), 0);

  // Every calculator reads the table afresh; without it there is no limit.
  Execute(L"DROP TABLE _controlleMaxConnectQuantity");
  CCenterControllerCal without(&group);
  EXPECT_EQ(without.m_arRules.GetSize(), 0);
  EXPECT_EQ(without.CalculateQuantity(L"CCM-16"), 0);
  // The first calculator read its rules when it was built, so it still answers 3 after the table
  // is gone.
  EXPECT_EQ(cal.CalculateQuantity(L"CCM-16"), 3);
  CCenterControllerCal noGroup(nullptr);
  EXPECT_EQ(noGroup.CalculateQuantity(L"CCM-16"), 0);
}

TEST_F(RulesTest, MutualExclusionOfGroupAndWiredControllers) {
  // In these texts a hash sign separates model and quantity, and a plus sign joins several
  // controllers. The three rows also vary the spelling of is_ok: False and no forbid the pair,
  // TRUE allows it.
  Execute(
      L"INSERT INTO _controllerMutexRule_IDU (group_control, wired_control, is_ok) VALUES "
      L"('GRC-16#1+GRC-26#1', 'WRC-10#2', 'False'), ('', 'WRC-11#1', 'no'), ('GRC-310#1', '', 'TRUE')");
  // A row applies when the chosen texts equal its texts or are contained in them. GRC-26#1 is part
  // of GRC-16#1+GRC-26#1, so with WRC-10#2 it is refused, while GRC-16#2 is part of no row. The
  // message shows the hash as an asterisk and the plus as the word and.
  const struct {
    const wchar_t* szGroup;
    const wchar_t* szWired;
    const wchar_t* szShown;  // empty: allowed
  } cases[] = {
      {L"", L"", L""},
      {L"GRC-16#1", L"IRC-10#1", L"GRC-16*1\nIRC-10*1\nThese controllers can't be connected at the same time."},
      {L"GRC-26#1", L"WRC-30#1", L""},  // "true" in lower case allows
      {L"GRC-26#1", L"WRC-10#2", L"GRC-26*1\nWRC-10*2\nThese controllers can't be connected at the same time."},
      {L"GRC-16#1+GRC-26#1", L"WRC-10#2",
       L"GRC-16*1 and GRC-26*1\nWRC-10*2\nThese controllers can't be connected at the same time."},
      {L"", L"WRC-11#1", L"\nWRC-11*1\nThese controllers can't be connected at the same time."},  // equal texts
      {L"", L"WRC-10#2", L""},  // an empty text is contained in nothing
      {L"GRC-310#1", L"", L""},
      {L"GRC-16#2", L"IRC-10#1", L""},  // no row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szGroup + CString(L"|") + c.szWired).GetString());
    port::CScriptedResponder script;
    // An answer is scripted only for the pairs that must be refused, since an allowed pair has to
    // pass without a message box.
    if (*c.szShown) script.OnMessageBox(IDOK);
    CControllerMutexCheck check(c.szGroup, c.szWired, nullptr);
    EXPECT_EQ(check.CheckMutexRule(), *c.szShown ? 0 : 1);
    if (*c.szShown) {
      // The test must stop here if no box was shown, because the next lines read the first one.
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].strText, CString(c.szShown));
      EXPECT_EQ(script.Shown()[0].strCaption, CString(L"Notice"));
      EXPECT_EQ(script.Shown()[0].nIcon, static_cast<UINT>(MB_ICONSTOP));
    } else {
      EXPECT_EQ(script.Shown().size(), 0u);
    }
  }
  Execute(L"DROP TABLE _controllerMutexRule_IDU");
  // This pair was refused with a message above; without the table no rule can forbid it.
  CControllerMutexCheck without(L"GRC-16#1", L"IRC-10#1", nullptr);
  EXPECT_EQ(without.CheckMutexRule(), 1);
}

TEST_F(RulesTest, UnreadableMatchTablePermitsEverything) {
  Execute(L"DROP TABLE _controllerMatchRule");
  CStringArray chosen, products, models;
  CString szMessage = L"untouched";
  // With the table in place, the tests above see this controller refused and the empty choice for
  // FAU-56 rejected, so both results now come from the missing table alone.
  EXPECT_TRUE(IsCanBeSelectedForTheIDU(L"High static duct unit", L"HSD-71", L"IRC-10"));
  EXPECT_TRUE(IsRightControllerModelSelect(L"Fresh air unit", L"FAU-56", chosen, szMessage));
  EXPECT_EQ(szMessage, CString(L"untouched"));
  EXPECT_TRUE(getCanMatchModelAr(L"CCM-32", products, models));
  EXPECT_EQ(products.GetSize() + models.GetSize(), 0);
}

// Series checks and clean-ups over projects of the demo units.
class SeriesTest : public ControllerDbTest {
 protected:
  // Sets a unit's lists: its group controllers and its other controllers.
  static void Give(CInUnitMap* pUnit, std::initializer_list<HController> group,
                   std::initializer_list<HController> standard) {
    // Both lists are replaced rather than extended, so nothing from an earlier case stays on the
    // unit.
    pUnit->m_ArrayGroupController.RemoveAll();
    pUnit->m_ArrayStandardController.RemoveAll();
    for (const HController& c : group) pUnit->m_ArrayGroupController.Add(c);
    for (const HController& c : standard) pUnit->m_ArrayStandardController.Add(c);
  }
};

TEST_F(SeriesTest, AnAllBrioProjectTakesOnlyBrioOnlyControllers) {
  CProject project;
  // The series checks take no project as argument; they work on the current one, which is the
  // project created above.
  CUnitSystem* pSystem = AddSystem(project, L"S1", SeriesKind::Brio, {L"HPX-280"}, 2);
  ASSERT_EQ(project.IsAllBrioSystem(), 1);
  std::vector<CInUnitMap*> units = Indoors(*pSystem);
  ASSERT_EQ(units[0]->IsBrioIdu(), 1);
  Give(units[0], {Entry(L"GRC-26", 1, 4)}, {Entry(L"WRC-30", 1, 1), Entry(L"ACC-01", 1, 2)});
  // The lower-case model has to pass here, whereas the match rules compare models exactly.
  Give(units[1], {}, {Entry(L"irc-20", 1, 0)});
  EXPECT_EQ(CheckInUnitControllerSeries(), 1);
  const struct {
    HController controller;
    bool bGroupList;
    int nFits;
  } cases[] = {
      {Entry(L"WRC-10", 1, 1), false, 0},  // not Brio-only
      {Entry(L"ACC-02", 1, 2), false, 1},  // accessories always fit
      {Entry(L"GRC-16", 1, 4), true, 0},
      {Entry(L"CCM-256", 1, 4), true, 1},
      {Entry(L"NONE", 1, 1), false, 0},  // unknown to the catalogue
  };
  // Each controller is first checked alone, then put on the second unit, where the check over the
  // whole project must agree. The unit then gets its fitting list back, because one misfit left
  // behind would fail every later case.
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.controller.m_szModel).GetString());
    EXPECT_EQ(CheckControllerSeries(c.controller), c.nFits);
    (c.bGroupList ? units[1]->m_ArrayGroupController : units[1]->m_ArrayStandardController).Add(c.controller);
    EXPECT_EQ(CheckInUnitControllerSeries(), c.nFits);
    Give(units[1], {}, {Entry(L"irc-20", 1, 0)});
  }

  // Central equipment of the grids in an all-Brio project.
  EXPECT_EQ(CheckCenterControlMode(), 0);
  // This is a copy of the catalogue's entry, so a change counts only after SetAt has written it
  // back.
  CControlStyle gateway = Catalogue().GetControlStyle(L"GTW-16");
  gateway.m_bSelect = 1;
  gateway.m_bIsShow = 1;
  Catalogue().SetAt(gateway);
  EXPECT_EQ(CheckCenterControlMode(), 0);  // chosen with quantity 0
  gateway.m_nNum = 1;
  Catalogue().SetAt(gateway);
  // The mode is 2 once an all-Brio project has equipment chosen in the grids with a quantity above
  // 0. Adding a group does not change that.
  EXPECT_EQ(CheckCenterControlMode(), 2);
  project.m_CenterControllers.Add(new CCenterControlGroup);
  EXPECT_EQ(CheckCenterControlMode(), 2);  // groups belong here

  // Clearing the grids' choice keeps the central list's entries.
  project.m_CenterControlGroup.m_ArrayController.Add(Entry(L"GTW-16", 1, 2, true));
  // With 0 the call clears the choice in the catalogue and the check mark and quantity in the
  // central list. The list's entries and the project's groups stay, and the mode falls back to 0
  // although a group is still there.
  ClearCenterControlSelection(0);
  ASSERT_EQ(project.m_CenterControlGroup.m_ArrayController.GetSize(), 1);
  EXPECT_FALSE(project.m_CenterControlGroup.m_ArrayController[0].m_bCheck);
  EXPECT_EQ(project.m_CenterControlGroup.m_ArrayController[0].m_nNum, 0);
  const CControlStyle cleared = Catalogue().GetControlStyle(L"GTW-16");
  EXPECT_EQ(cleared.m_bSelect + cleared.m_nNum + cleared.m_bIsShow, 0);
  EXPECT_EQ(project.m_CenterControllers.GetSize(), 1);
  EXPECT_EQ(CheckCenterControlMode(), 0);

  // Without the controller page nothing can be checked against the catalogue.
  m_pPage.reset();
  // WRC-10 was refused above; with the page gone there is no catalogue to look it up in, and it
  // passes.
  EXPECT_EQ(CheckControllerSeries(Entry(L"WRC-10", 1, 1)), 1);
  EXPECT_EQ(CheckGroupControllerSeries(units[0], Entry(L"GRC-16", 1, 4)), 1);
  EXPECT_EQ(CheckCenterControlMode(), 0);
}

TEST_F(SeriesTest, MixedProjectsCheckGroupControllersByTheUnitsSeries) {
  CProject project;
  CUnitSystem* pBrio = AddSystem(project, L"Brio", SeriesKind::Brio, {L"HPX-280"}, 1);
  CUnitSystem* pOther = AddSystem(project, L"Other", SeriesKind::Recovery, {L"HRX-280"}, 1, L"Four-way cassette");
  ASSERT_EQ(project.IsAllBrioSystem(), 0);
  CInUnitMap* pBrioUnit = Indoors(*pBrio)[0];
  CInUnitMap* pOtherUnit = Indoors(*pOther)[0];
  ASSERT_EQ(pOtherUnit->IsBrioIdu(), 0);
  const struct {
    CInUnitMap* pUnit;
    const wchar_t* szModel;
    int nType;
    int nFits;
  } cases[] = {
      {pBrioUnit, L"GRC-26", 4, 1},  {pBrioUnit, L"GRC-16", 4, 0},  // Brio units take Brio-only group controllers
      {pOtherUnit, L"GRC-26", 4, 0}, {pOtherUnit, L"GRC-16", 4, 1},  // the others must not
      {pOtherUnit, L"WRC-30", 1, 1}, {pBrioUnit, L"WRC-10", 1, 1},   // only group controllers are checked here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szModel).GetString());
    const HController controller = Entry(c.szModel, 1, c.nType);
    // The general check lets everything through in a mixed project, so the unit's own series has
    // to decide about group controllers. GRC-16 on the Brio unit gives 1 here, then 0 for the unit
    // and 0 for the project.
    EXPECT_EQ(CheckControllerSeries(controller), 1);  // a mixed project takes every controller
    EXPECT_EQ(CheckGroupControllerSeries(c.pUnit, controller), c.nFits);
    Give(c.pUnit, {controller}, {});
    EXPECT_EQ(CheckInUnitControllerSeries(), c.nFits);
    // The cases switch between two units, so a misfit left on one would spoil the project check
    // made for the other.
    Give(c.pUnit, {}, {});
  }
  EXPECT_EQ(CheckGroupControllerSeries(nullptr, Entry(L"GRC-26", 1, 4)), 1);

  // A mixed single system (Brio outdoor unit, one cassette among wall units).
  CProject single;
  // The earlier project is still alive, but the checks and clean-ups from here on act on the newer
  // one. A single cassette is enough to make it mixed, even with a Brio outdoor unit.
  CUnitSystem* pMixed = AddSystem(single, L"Mixed", SeriesKind::Brio, {L"HPX-280"}, 1);
  AddIndoor(*pMixed, L"Four-way cassette", L"CS4-56");
  EXPECT_EQ(single.IsAllBrioSystem(), 0);
  EXPECT_EQ(CheckControllerSeries(Entry(L"WRC-10", 1, 1)), 1);

  // Groups surviving in a mixed project, and the clean-ups.
  EXPECT_EQ(CheckCenterControlMode(), 0);
  single.m_CenterControllers.Add(new CCenterControlGroup);
  single.m_CenterControlGroup.m_ArrayController.Add(Entry(L"CCM-32", 2, 2, true));
  Give(Indoors(*pMixed)[0], {Entry(L"GRC-16", 1, 4)}, {Entry(L"WRC-10", 1, 1)});
  CControlStyle central = Catalogue().GetControlStyle(L"CCM-32");
  central.m_bSelect = 1;
  central.m_nNum = 2;
  Catalogue().SetAt(central);
  // The mode 1 reports a group in a project that is not all Brio.
  EXPECT_EQ(CheckCenterControlMode(), 1);
  // With 1 the call removes the groups and leaves the grids alone, the reverse of what 0 does. The
  // mode returns to 0 although the catalogue still holds a quantity of 2.
  ClearCenterControlSelection(1);
  EXPECT_EQ(single.m_CenterControllers.GetSize(), 0);
  EXPECT_EQ(Catalogue().GetControlStyle(L"CCM-32").m_nNum, 2);  // the catalogue untouched
  EXPECT_EQ(single.m_CenterControlGroup.m_ArrayController[0].m_nNum, 2);
  EXPECT_EQ(CheckCenterControlMode(), 0);
  // Both lists of every indoor unit are emptied, including the cassette's, which were empty
  // already.
  EXPECT_EQ(ClearInUnitControllers(), 1);
  for (CInUnitMap* pUnit : Indoors(*pMixed))
    EXPECT_EQ(pUnit->m_ArrayGroupController.GetSize() + pUnit->m_ArrayStandardController.GetSize(), 0);
}

TEST(SeriesWithoutProject, ChecksPassAndCleanUpsDoNothing) {
  // This needs the projects of earlier tests to be destroyed by now; they are local to their
  // tests, so the global pointer should be null again.
  ASSERT_EQ(g_pProject, nullptr);
  EXPECT_EQ(CheckInUnitControllerSeries(), 1);
  EXPECT_EQ(CheckCenterControlMode(), 0);
  // The result is 1 even with nothing to clear, so it does not tell whether a controller was
  // removed.
  EXPECT_EQ(ClearInUnitControllers(), 1);
  // These two calls have no result to check; they only have to return without reaching for a
  // project.
  ClearCenterControlSelection(0);
  ClearCenterControlSelection(1);
}

}  // namespace
