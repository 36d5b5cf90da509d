// The controller button of a running main window: when the controller choice
// no longer fits the project's series, it asks before the controller page
// deletes the choice; No stays where the window was.
#include <gtest/gtest.h>

#include "ControllerProjects.h"
#include "ElectricSelectionDlg.h"
#include "MainWindowFixture.h"

namespace {

using ControllerButtonTest = MainWindowTest;

struct Case {
  const char* szName;
  SeriesKind kind;     // the project's one system
  bool bGroup;         // a central-controller group in the project
  bool bChosenBms;     // a BMS gateway chosen in the catalogue
  const wchar_t* szQuestion;
};

const Case s_cases[] = {
    {"became mixed", SeriesKind::Recovery, true, false,
     L"The Brio system is changed to a mixed system, all the selected controllers will be deleted. Click YES to "
     L"delete, and click NO to adjust the system."},
    {"became all Brio", SeriesKind::Brio, false, true,
     L"The mixed system is changed to a Brio system, all the selected controllers will be deleted. Click YES to "
     L"delete, and click NO to adjust the system."},
};

TEST_F(ControllerButtonTest, AMismatchAsksAndOnlyYesOpensThePageAndClears) {
  for (const Case& c : s_cases) {
    for (int nAnswer : {IDNO, IDYES}) {
      SCOPED_TRACE(std::string(c.szName) + (nAnswer == IDYES ? " Yes" : " No"));
      m_pProject = std::make_unique<CProject>();
      CUnitSystem* pSystem = AddSystem(*m_pProject, L"S1", c.kind, {L"HPX-224"}, 1);
      if (c.bGroup) {
        auto* pGroup = new CCenterControlGroup;
        pGroup->m_szGroupName = L"G1";
        pGroup->AddUnitSystem(pSystem);
        m_pProject->m_CenterControllers.Add(pGroup);
      }
      port::CScriptedResponder script;
      RunMain(script, [&](CMProjectDlg& main) {
        ASSERT_NE(g_pElectricSelectionDlg, nullptr);
        CControlSystemCatalogue& catalogue = g_pElectricSelectionDlg->m_ControlSystemCatalogue;
        if (c.bChosenBms) {
          ASSERT_GT(catalogue.m_BMSArray.GetSize(), 0);
          catalogue.m_BMSArray[0].m_bSelect = 1;
          catalogue.m_BMSArray[0].m_nNum = 1;
        }
        main.OnButtonProject();
        main.m_bControlSelct = 1;
        script.OnMessageBox(nAnswer);
        main.OnButtonController();
        ASSERT_EQ(script.Shown().size(), 2u);
        EXPECT_EQ(script.Shown()[1].strText, CString(c.szQuestion));
        EXPECT_EQ(script.Shown()[1].strCaption, L"Warning");
        const bool bYes = nAnswer == IDYES;
        EXPECT_EQ(main.m_nCurrentPage, bYes ? 3 : 1);
        EXPECT_EQ(g_pElectricSelectionDlg->IsWindowVisible() != FALSE, bYes);
        EXPECT_EQ(m_pProject->m_CenterControllers.GetSize(), c.bGroup && !bYes ? 1 : 0);
        if (c.bChosenBms) {
          EXPECT_EQ(catalogue.m_BMSArray[0].m_nNum, bYes ? 0 : 1);
        }
      });
    }
  }
}

}  // namespace
