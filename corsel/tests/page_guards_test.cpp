// The guards of the main window's page commands in a running main window:
// each locked step's command does nothing, the RESULT button asks for the
// controller step whatever the result step says, the pages that save first
// ask the host to save when configured; and the load check that builds the
// project's room rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "EditOutUnit.h"
#include "EquipmentSymbols.h"
#include "NodeDrawing.h"
#include "OutUnitMap.h"
#include "ElectricDrawEditor.h"
#include "CorselModule.h"
#include "ControlPicListDlg.h"
#include "EndDialog.h"
#include "Floor.h"
#include "JsonkitConfig.h"
#include "MainWindowFixture.h"
#include "ProjectSetDlg.h"
#include "ResultDlg.h"
#include "RowData.h"

namespace {

using PageGuardTest = MainWindowTest;

struct Command {
  const char* szName;
  void (CMProjectDlg::*run)();
  int nPage;         // the page state the command sets
  int CMProjectDlg::*pGuard;  // the step flag it needs; null: none
  bool bSavesFirst;  // asks the host to save first when configured
};

const Command s_commands[] = {
    {"PROJECT", &CMProjectDlg::OnButtonProject, 1, nullptr, false},
    {"PIPING DRAWING", &CMProjectDlg::OnButtonDraw, 2, &CMProjectDlg::m_bPipeDraw, true},
    {"INDOOR UNITS", &CMProjectDlg::OnBnClickedButtonIndoor, 2, &CMProjectDlg::m_bPipeDraw, true},
    {"OUTDOOR UNITS", &CMProjectDlg::OnBnClickedButtonOutdoorunits, 2, &CMProjectDlg::m_bPipeDraw, true},
    {"CONTROLLER", &CMProjectDlg::OnButtonController, 3, &CMProjectDlg::m_bControlSelct, false},
    {"WIRING", &CMProjectDlg::OnButtonElectricDraw, 4, &CMProjectDlg::m_bElectricDraw, true},
    {"RESULT", &CMProjectDlg::OnButtonResult, 5, &CMProjectDlg::m_bControlSelct, false},
    {"END", &CMProjectDlg::OnButtonEnd, 6, nullptr, true},
};

// From the project page with every step flag set but the command's own, the
// command leaves the page; with only its own flag set, it switches.
TEST_F(PageGuardTest, EachCommandNeedsItsOwnStepFlagOnly) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    LoadDemoProject();  // the piping check before the results passes
    main.ShowAllBtn(1);
    for (const Command& c : s_commands) {
      for (bool bOwnSet : {false, true}) {
        SCOPED_TRACE(std::string(c.szName) + (bOwnSet ? " with its flag" : " without its flag"));
        main.OnButtonProject();
        int* flags[] = {&main.m_bPipeDraw, &main.m_bControlSelct, &main.m_bElectricDraw, &main.m_bResult};
        for (int* pFlag : flags) *pFlag = c.pGuard ? !bOwnSet : 0;
        if (c.pGuard) main.*(c.pGuard) = bOwnSet ? 1 : 0;
        (main.*(c.run))();
        const bool bSwitched = bOwnSet || c.pGuard == nullptr;
        EXPECT_EQ(main.m_nCurrentPage, bSwitched ? c.nPage : 1);
        EXPECT_EQ(main.m_pProjectPage->IsWindowVisible() != FALSE, !bSwitched || c.nPage == 1);
      }
    }
  });
}

// The RESULT button needs the controller step; the result step's own flag
// neither opens nor locks it, and marking RESULT current sets that flag.
TEST_F(PageGuardTest, ResultButtonFollowsTheControllerStep) {
  const struct {
    int nControl, nResult;
    int nPage;
  } cases[] = {{0, 1, 2}, {0, 0, 2}, {1, 0, 5}, {1, 1, 5}};
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    LoadDemoProject();  // the piping check before the results passes
    // The wiring images of every system, which the results need, drawn as
    // the wiring page draws them.
    ASSERT_NE(g_pElectricDrawEditor, nullptr);
    ASSERT_NE(g_pElectriDrawDlg, nullptr);
    ASSERT_NE(g_pDrawingDlg, nullptr);
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
      g_pDrawingDlg->m_pUnitSystem = pSystem;  // the wiring editor draws the piping page's system
      g_pElectriDrawDlg->m_pUnitSystem = pSystem;
      g_pElectricDrawEditor->DrawAllEquipmentMap();
      g_pElectricDrawEditor->CreateBMP();
    }
    bool bCalculated = false;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "controller " << c.nControl << ", result " << c.nResult);
      main.m_bPipeDraw = 1;
      main.OnButtonDraw();
      ASSERT_EQ(main.m_nCurrentPage, 2);
      main.m_bControlSelct = c.nControl;
      main.m_bResult = c.nResult;
      // The first check calculates every system; the demo's second shows a
      // notice about its distributor box's sealed inlet. Unchanged since,
      // the systems are not calculated again.
      if (c.nControl && !bCalculated) script.OnMessageBox(IDOK);
      if (c.nControl) bCalculated = true;
      main.OnButtonResult();
      EXPECT_EQ(main.m_nCurrentPage, c.nPage);
      EXPECT_EQ(main.m_pResultPage->IsWindowVisible() != FALSE, c.nPage == 5);
      EXPECT_EQ(main.m_bResult, c.nPage == 5 ? 1 : c.nResult);
    }
    // Previous on the end page goes back through the same guard.
    main.OnButtonEnd();
    main.m_bControlSelct = 0;
    main.OnButtonUp();
    EXPECT_EQ(main.m_nCurrentPage, 6);
    main.m_bControlSelct = 1;
    main.OnButtonUp();
    EXPECT_EQ(main.m_nCurrentPage, 5);
  });
}

// The controller page through the wiring editor's command: no guard, and
// neither the end page nor the buttons change.
TEST_F(PageGuardTest, ControllerThroughTheWiringCommandTakesNoGuard) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.ShowAllBtn(1);
    main.OnButtonEnd();
    main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 0;
    main.RefreshButtonStatus();
    ASSERT_FALSE(main.m_btnController.IsWindowEnabled());
    main.OnButtonElectricSelection();
    EXPECT_EQ(main.m_nCurrentPage, 3);
    EXPECT_TRUE(main.m_pControllerPage->IsWindowVisible());
    EXPECT_TRUE(main.m_pEndPage->IsWindowVisible());
    EXPECT_FALSE(main.m_btnController.IsWindowEnabled());
    EXPECT_EQ(main.m_bControlSelct, 0);
  });
}

// With "is_enable_first_save_project" on, the piping, wiring and end pages
// ask the host to save before they switch; the others never do, and a
// locked command asks nothing.
TEST_F(PageGuardTest, SaveFirstOnlyOnThePagesThatAskForIt) {
  ASSERT_TRUE(CorselStartup());
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    LoadDemoProject();  // the piping check before the results passes
    for (bool bConfigured : {false, true}) {
      g_pJsonConfig->setValue("config", "is_enable_first_save_project", bConfigured);
      for (const Command& c : s_commands) {
        SCOPED_TRACE(std::string(c.szName) + (bConfigured ? " configured" : ""));
        main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 1;
        main.OnButtonProject();
        int nBefore = m_host.nSaves;
        (main.*(c.run))();
        EXPECT_EQ(m_host.nSaves - nBefore, bConfigured && c.bSavesFirst ? 1 : 0);
        if (c.pGuard == nullptr) continue;
        main.OnButtonProject();
        main.*(c.pGuard) = 0;
        nBefore = m_host.nSaves;
        (main.*(c.run))();
        EXPECT_EQ(m_host.nSaves, nBefore);
      }
    }
    g_pJsonConfig->setValue("config", "is_enable_first_save_project", false);
  });
  CorselShutdown();
}

// Next on the project page with manual saving asks for no path; it unlocks
// the piping step in any case, but switches only while the design conditions
// are in range.
TEST_F(PageGuardTest, NextFromTheProjectPageNeedsConditionsInRange) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.m_nSaveStyle = 1;
    for (bool bInRange : {false, true}) {
      SCOPED_TRACE(bInRange ? "in range" : "out of range");
      main.OnButtonProject();
      main.m_bPipeDraw = 0;
      g_pProject->m_bPipeDraw = 0;
      main.m_pProjectPage->m_Cond.szSummerDry = bInRange ? L"95" : L"200";  // °F
      const size_t nBefore = script.Shown().size();
      if (!bInRange) script.OnMessageBox(IDOK);
      main.OnButtonNext();
      EXPECT_EQ(script.Shown().size(), nBefore + (bInRange ? 0 : 1));  // no path dialog, the range message only
      EXPECT_EQ(main.m_bPipeDraw, 1);
      EXPECT_EQ(g_pProject->m_bPipeDraw, 1);
      EXPECT_EQ(main.m_nCurrentPage, bInRange ? 2 : 1);
      EXPECT_TRUE(g_pProject->m_szProjectFilePath.IsEmpty());
    }
  });
}

// Next on the piping page of a complete tree whose outdoor unit has no model
// yet opens the outdoor unit's dialog (the column marks the outdoor step) and
// goes no further; with a model it runs the page check and moves on to the
// controllers.
TEST_F(PageGuardTest, NextFromThePipingPageAsksForTheOutdoorModelFirst) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    LoadDemoProject();
    main.ShowAllBtn(1);
    main.m_bPipeDraw = 1;
    main.OnButtonDraw();
    ASSERT_EQ(main.m_nCurrentPage, 2);
    CDrawEquipmentEditor* pEditor = main.m_pDrawingPage->GetEditor();
    ASSERT_NE(pEditor->m_pUnitSystem, nullptr);
    COutUnitMap* pOdu = nullptr;
    for (int i = 0; i < pEditor->m_pUnitSystem->GetEquipmentMapCount() && pOdu == nullptr; i++)
      pOdu = dynamic_cast<COutUnitMap*>(pEditor->m_pUnitSystem->GetEquipmentMap(i));
    ASSERT_NE(pOdu, nullptr);
    auto* pSymbol = dynamic_cast<CDrawOutMap*>(TranslateDiagramEntity(pOdu));
    ASSERT_NE(pSymbol, nullptr);
    const CString szModel = pEditor->m_pUnitSystem->m_OutUnit.m_szModel;
    pEditor->m_pUnitSystem->m_OutUnit.m_szModel.Empty();
    main.OnButtonNext();
    EXPECT_EQ(main.m_nCurrentPage, 8);  // the outdoor step of the column
    EXPECT_FALSE(main.m_pControllerPage->IsWindowVisible());
    ASSERT_NE(pSymbol->m_pDlg, nullptr);
    ASSERT_NE(pSymbol->m_pDlg->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pSymbol->m_pDlg->IsWindowVisible());
    pSymbol->m_pDlg->ShowWindow(SW_HIDE);

    pEditor->m_pUnitSystem->m_OutUnit.m_szModel = szModel;
    script.OnMessageBox(IDOK);  // the demo's distributor box with three units
    main.OnButtonNext();
    EXPECT_EQ(main.m_nCurrentPage, 3);
    EXPECT_TRUE(main.m_pControllerPage->IsWindowVisible());
  });
}

// ---------------------------------------------------------------------------
// The load check: a project needs a floor, and every room a cooling load
// above 0 (estimated: index × area, W); then each room gets one row, with its
// loads in kW, and a second check refreshes the rows instead of adding.

CRoom* AddRoom(CFloor& floor, const wchar_t* szIndex, const wchar_t* szArea, const wchar_t* szHeatIndex) {
  CRoom* pRoom = floor.AddRoom();
  pRoom->m_bLoadCalculate = 1;
  pRoom->m_szIndex = szIndex;
  pRoom->m_szEstimateArea = szArea;
  pRoom->m_szHeatIndex = szHeatIndex;
  return pRoom;
}

TEST_F(PageGuardTest, LoadCheckNeedsAFloorAndALoadInEveryRoom) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CProject& project = *g_pProject;
    project.m_nLoadCalculation = 1;
    project.DeleteAllRowData();
    while (project.GetFloorCount() > 0) project.DelFloor(project.GetFloor(0)->m_szName);
    const size_t nBefore = script.Shown().size();
    script.OnMessageBox(IDOK);
    EXPECT_EQ(main.JusticeLoadRight(), 0);
    ASSERT_EQ(script.Shown().size(), nBefore + 1);
    EXPECT_EQ(script.Shown().back().strText, CString(L"Haven't finished load calculation,Floor quantity less than 1"));

    project.AddFloor();  // a floor without rooms passes
    EXPECT_EQ(main.JusticeLoadRight(), 1);
    EXPECT_EQ(project.m_ListRowData.GetCount(), 0);

    CFloor& floor = *project.GetFloor(0);
    AddRoom(floor, L"150", L"10", L"200");
    CRoom* pEmpty = AddRoom(floor, L"0", L"10", L"200");
    pEmpty->m_szRoomName = L"Store";
    project.AddFloor();
    AddRoom(*project.GetFloor(1), L"100", L"0.01", L"100");  // 1 W is a load
    const size_t nShown = script.Shown().size();
    script.OnMessageBox(IDOK);
    EXPECT_EQ(main.JusticeLoadRight(), 0);
    ASSERT_EQ(script.Shown().size(), nShown + 1);
    EXPECT_EQ(script.Shown().back().strText, CString(L"Store Load haven't been calculated"));
    EXPECT_EQ(project.m_ListRowData.GetCount(), 0);  // no row before every room has its load

    pEmpty->m_szIndex = L"-1";  // below 0 stops as well
    script.OnMessageBox(IDOK);
    EXPECT_EQ(main.JusticeLoadRight(), 0);
    EXPECT_EQ(script.Shown().back().strText, CString(L"Store Load haven't been calculated"));

    pEmpty->m_szIndex = L"120";
    ASSERT_EQ(main.JusticeLoadRight(), 1);
    ASSERT_EQ(project.m_ListRowData.GetCount(), 3);
    const struct {
      const wchar_t* szCool;
      const wchar_t* szHeat;
    } expected[] = {{L"1.5", L"2.0"}, {L"1.2", L"2.0"}, {L"0.0", L"0.0"}};
    int i = 0;
    for (POSITION pos = project.m_ListRowData.GetHeadPosition(); pos != nullptr; i++) {
      CRowData* pRow = project.m_ListRowData.GetNext(pos);
      SCOPED_TRACE(i);
      EXPECT_EQ(pRow->m_szNoofIDU, CString(L"1"));
      EXPECT_EQ(pRow->m_szCoolLoad, CString(expected[i].szCool));
      EXPECT_EQ(pRow->m_szHeatLoad, CString(expected[i].szHeat));
      EXPECT_EQ(pRow->m_szFloorName, project.GetFloor(i < 2 ? 0 : 1)->m_szName);
    }

    // Again: the rows are refreshed with the new loads, none is added.
    floor.GetRoom(0)->m_szIndex = L"300";
    ASSERT_EQ(main.JusticeLoadRight(), 1);
    ASSERT_EQ(project.m_ListRowData.GetCount(), 3);
    EXPECT_EQ(project.m_ListRowData.GetHead()->m_szCoolLoad, CString(L"3.0"));
    EXPECT_EQ(project.m_ListRowData.GetHead()->m_pRoom, floor.GetRoom(0));
  });
}

}  // namespace
