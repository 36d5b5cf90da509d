// RESULT calculates and draws again only the systems whose state changed
// since the results were last made: each kind of edit redoes exactly the
// systems it touched, a picture missing on disk is written again, and a
// project opened again is made whole. The wiring page's Calculate All writes
// the wiring pictures again on the same terms.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ElectricDrawEditor.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MainWindowFixture.h"
#include "RowData.h"
#include "SystemManagerDlg.h"
#include "Unit.h"
#include "UnitSystem.h"

namespace {

using ResultMarksTest = MainWindowTest;

// What RESULT did to a system's two pictures.
enum Redone { kLeft = 0, kOneOnly = 1, kBoth = 2 };

const char kMarker[] = "left as it was";

std::string Picture(int nSystem, const char* szEnding) {
  return "result/image/System" + std::to_string(nSystem) + szEnding;
}

// The first indoor-unit node of a system.
CInUnitMap* FirstIndoor(CUnitSystem& system, int nSkip = 0) {
  for (CEquipmentMap* pNode : system.m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pNode->getType() == EQUIPMENT_IN && nSkip-- == 0)
      return pIn;
  return nullptr;
}

// A marker written over each system's pictures of the given endings; then
// how many of each system's pictures a step wrote again (a picture missing
// counts as left).
struct SMarkedPictures {
  const testsupport::TempProgramFolder& folder;
  int nSystems;
  std::vector<const char*> endings;
  void Mark() const {
    for (int i = 0; i < nSystems; i++)
      for (const char* szEnding : endings) folder.Write(Picture(i, szEnding), kMarker);
  }
  std::vector<int> Redone() const {
    std::vector<int> counts;
    for (int i = 0; i < nSystems; i++) {
      int n = 0;
      for (const char* szEnding : endings)
        if (folder.Exists(Picture(i, szEnding)) && folder.Read(Picture(i, szEnding)) != kMarker) n++;
      counts.push_back(n);
    }
    return counts;
  }
};

TEST_F(ResultMarksTest, ResultRedoesExactlyTheChangedSystems) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoResults(script, main);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    CProject& project = *g_pProject;
    const int nSystems = static_cast<int>(project.m_ArrayUnitSystem.GetSize());
    ASSERT_EQ(nSystems, 2);
    CUnitSystem& first = *project.m_ArrayUnitSystem[0];
    CUnitSystem& second = *project.m_ArrayUnitSystem[1];

    // Each system's piping and wiring pictures get a marker; after RESULT,
    // what happened to each system's pair.
    const SMarkedPictures pictures{m_folder, nSystems, {".bmp", "_Electric.bmp"}};
    auto mark = [&] { pictures.Mark(); };
    auto result = [&] {
      main.OnButtonResult();
      EXPECT_EQ(main.m_nCurrentPage, 5);
      return pictures.Redone();
    };
    auto click = [&] {
      mark();
      return result();
    };
    const std::vector<int> none = {kLeft, kLeft}, all = {kBoth, kBoth};
    const std::vector<int> onlyFirst = {kBoth, kLeft}, onlySecond = {kLeft, kBoth};

    // The first RESULT makes every system; the next, with nothing changed, none.
    EXPECT_EQ(click(), all);
    EXPECT_EQ(click(), none);
    EXPECT_EQ(click(), none);

    CInUnitMap* pFirstUnit = FirstIndoor(first);
    CInUnitMap* pSecondUnit = FirstIndoor(second);
    ASSERT_NE(pFirstUnit, nullptr);
    ASSERT_NE(pSecondUnit, nullptr);
    ASSERT_NE(pFirstUnit->m_pUnit, nullptr);
    // Another indoor model of the first system, for the model's edit.
    CString szOtherModel;
    for (int k = 1; CInUnitMap* pOther = FirstIndoor(first, k); k++)
      if (pOther->m_pUnit != nullptr && pOther->m_pUnit->m_szModel != pFirstUnit->m_pUnit->m_szModel)
        szOtherModel = pOther->m_pUnit->m_szModel;
    ASSERT_FALSE(szOtherModel.IsEmpty()) << "the demo's first system has units of two models";
    const CString szLanguage = g_pLanguage->m_szLanguage;

    const struct {
      const char* szEdit;
      std::function<void()> edit;
      std::vector<int> expected;
    } edits[] = {
        // A reading of the power supply leaves the outdoor unit's supply and
        // currents as the row it read gives them (the combination's or its
        // first module's): nothing the pictures are made from.
        {"the supply's currents of another row", [&] {
           second.m_OutUnit.m_szMinCurrent += L"5";
           second.m_OutUnit.m_szCurrent += L"5";
           second.m_OutUnit.m_szPowerSupply += L" ";
         }, none},
        {"a pipe's length", [&] { pSecondUnit->pipe.m_dbLength += 0.5; }, onlySecond},
        {"a unit's model", [&] { pFirstUnit->m_pUnit->m_szModel = szOtherModel; }, onlyFirst},
        {"a unit's number", [&] { pSecondUnit->m_szNo += L"A"; }, onlySecond},
        {"a unit's controller", [&] { pFirstUnit->m_szControlModel += L"X"; }, onlyFirst},
        {"a system's setting",
         [&] { second.m_nCalFirstBranchMedhod = second.m_nCalFirstBranchMedhod == 1 ? 2 : 1; }, onlySecond},
        {"the project's room labels", [&] { project.m_bShowRoomLabel = project.m_bShowRoomLabel ? 0 : 1; }, all},
        {"the language", [&] { g_pLanguage->SetLanguage(L"German"); }, all},
        {"the language back", [&] { g_pLanguage->SetLanguage(szLanguage); }, all},
        {"the length unit", [&] { project.m_nUnit_Length = project.m_nUnit_Length == 1 ? 0 : 1; }, all},
        {"a wiring picture deleted",
         [&] { std::filesystem::remove(m_folder.Native(Picture(1, "_Electric.bmp"))); }, onlySecond},
        {"a piping metafile deleted", [&] { std::filesystem::remove(m_folder.Native(Picture(0, ".emf"))); }, onlyFirst},
    };
    for (const auto& e : edits) {
      // The marker goes on the pictures first, then the edit (a deletion).
      mark();
      e.edit();
      EXPECT_EQ(result(), e.expected) << e.szEdit;
      EXPECT_EQ(click(), none) << "after " << e.szEdit;
    }

    // Saved and opened again: the edits are in the file, and the first
    // RESULT makes every system again (the marks are not kept).
    const double dbLength = pSecondUnit->pipe.m_dbLength;
    const CString szNo = pSecondUnit->m_szNo;
    ASSERT_EQ(project.SaveProjectToFile(m_folder.Win("Edited.vrf")), 1);
    ASSERT_EQ(project.OpenProjectData(m_folder.Win("Edited.vrf")), 1);
    main.m_pProjectPage->OnButtonOpen(CString());
    CInUnitMap* pReopened = FirstIndoor(*project.m_ArrayUnitSystem[1]);
    ASSERT_NE(pReopened, nullptr);
    EXPECT_DOUBLE_EQ(pReopened->pipe.m_dbLength, dbLength);
    EXPECT_EQ(pReopened->m_szNo, szNo);
    main.m_bControlSelct = 1;
    EXPECT_EQ(click(), all);
    EXPECT_EQ(click(), none);
  });
}

TEST_F(ResultMarksTest, WiringCalculateAllRedrawsExactlyTheChangedSystems) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoResults(script, main);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    CProject& project = *g_pProject;
    ASSERT_EQ(project.m_ArrayUnitSystem.GetSize(), 2);
    CUnitSystem& first = *project.m_ArrayUnitSystem[0];
    CUnitSystem& second = *project.m_ArrayUnitSystem[1];
    ASSERT_NE(g_pSystemManagerDlg, nullptr);
    ASSERT_NE(g_pElectricDrawEditor, nullptr);

    // Each system's two wiring pictures get a marker; what a step did to
    // each system's pair.
    const SMarkedPictures pictures{m_folder, 2, {"_Electric.emf", "_Electric.bmp"}};
    auto mark = [&] { pictures.Mark(); };
    auto redone = [&] { return pictures.Redone(); };
    // Calculate All on the wiring page; the page shows the last system
    // listed afterwards, drawn again or not.
    auto calculateAll = [&] {
      g_pSystemManagerDlg->OnMenuCalculateAll();
      EXPECT_EQ(g_pElectricDrawEditor->m_pDiagramSystem, g_pProject->m_ArrayUnitSystem[1]);
      EXPECT_GT(g_pElectricDrawEditor->m_EntityArray.GetSize(), 0);
      return redone();
    };
    auto again = [&] {
      mark();
      return calculateAll();
    };
    const std::vector<int> none = {kLeft, kLeft}, all = {kBoth, kBoth};
    const std::vector<int> onlyFirst = {kBoth, kLeft}, onlySecond = {kLeft, kBoth};

    // Back to the wiring page from the results (whose page fills the outdoor
    // units' records from the catalogue: each system is drawn again), to the
    // results and to the wiring page again: nothing is drawn again, nor by a
    // second run.
    main.OnButtonElectricDraw();
    ASSERT_EQ(main.m_nCurrentPage, 4);
    main.OnButtonResult();
    ASSERT_EQ(main.m_nCurrentPage, 5);
    mark();
    main.OnButtonElectricDraw();
    ASSERT_EQ(main.m_nCurrentPage, 4);
    EXPECT_EQ(redone(), none);
    EXPECT_EQ(again(), none);

    CInUnitMap* pFirstUnit = FirstIndoor(first);
    CInUnitMap* pSecondUnit = FirstIndoor(second);
    ASSERT_NE(pFirstUnit, nullptr);
    ASSERT_NE(pSecondUnit, nullptr);
    const CString szLanguage = g_pLanguage->m_szLanguage;
    const struct {
      const char* szEdit;
      std::function<void()> edit;
      std::vector<int> expected;
    } edits[] = {
        {"a pipe's length", [&] { pSecondUnit->pipe.m_dbLength += 0.5; }, onlySecond},
        {"a unit's number", [&] { pFirstUnit->m_szNo += L"A"; }, onlyFirst},
        {"a unit's controller", [&] { pSecondUnit->m_szControlModel += L"X"; }, onlySecond},
        {"a system's setting",
         [&] { first.m_nCalFirstBranchMedhod = first.m_nCalFirstBranchMedhod == 1 ? 2 : 1; }, onlyFirst},
        {"the project's room labels", [&] { project.m_bShowRoomLabel = project.m_bShowRoomLabel ? 0 : 1; }, all},
        {"the language", [&] { g_pLanguage->SetLanguage(L"German"); }, all},
        {"the language back", [&] { g_pLanguage->SetLanguage(szLanguage); }, all},
        {"a wiring bitmap deleted",
         [&] { std::filesystem::remove(m_folder.Native(Picture(0, "_Electric.bmp"))); }, onlyFirst},
        {"a wiring metafile deleted",
         [&] { std::filesystem::remove(m_folder.Native(Picture(1, "_Electric.emf"))); }, onlySecond},
    };
    for (const auto& e : edits) {
      mark();
      e.edit();
      EXPECT_EQ(calculateAll(), e.expected) << e.szEdit;
      EXPECT_EQ(again(), none) << "after " << e.szEdit;
    }

    // Saved and opened again: the edits are in the file, and the wiring page
    // draws every system again (the stamps are not kept), then none.
    const double dbLength = pSecondUnit->pipe.m_dbLength;
    const CString szNo = pFirstUnit->m_szNo;
    ASSERT_EQ(project.SaveProjectToFile(m_folder.Win("Edited.vrf")), 1);
    ASSERT_EQ(project.OpenProjectData(m_folder.Win("Edited.vrf")), 1);
    main.m_pProjectPage->OnButtonOpen(CString());
    ASSERT_NE(FirstIndoor(*project.m_ArrayUnitSystem[0]), nullptr);
    ASSERT_NE(FirstIndoor(*project.m_ArrayUnitSystem[1]), nullptr);
    EXPECT_EQ(FirstIndoor(*project.m_ArrayUnitSystem[0])->m_szNo, szNo);
    EXPECT_DOUBLE_EQ(FirstIndoor(*project.m_ArrayUnitSystem[1])->pipe.m_dbLength, dbLength);
    main.m_bControlSelct = main.m_bElectricDraw = 1;
    mark();
    main.OnButtonElectricDraw();
    ASSERT_EQ(main.m_nCurrentPage, 4);
    EXPECT_EQ(redone(), all);
    EXPECT_EQ(again(), none);
  });
}

}  // namespace
