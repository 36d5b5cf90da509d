// RESULT calculates and draws again only what was not made from the systems'
// state now: each kind of edit redoes exactly the systems it touched, a
// picture that is not the file written (missing, written over, cut, a link)
// is written again, and a project opened again is made whole; the page made
// so reads as the page made with every system calculated and drawn anew.
// The wiring page's Calculate All writes the wiring pictures again on the
// same terms. The system manager's Calculate lets the window answer while it
// writes them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DrawEquipmentEditor.h"
#include "ElectricDrawEditor.h"
#include "InUnitMap.h"
#include "LoopPasses.h"
#include "Language.h"
#include "MainWindowFixture.h"
#include "ResultDlg.h"
#include "ResultMarks.h"
#include "ResultFiles.h"
#include "RowData.h"
#include "SystemManagerDlg.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "Units.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"
#include "win/paths.h"

namespace {

using ResultMarksTest = MainWindowTest;
using testsupport::Utf8;

std::string Picture(int nSystem, const char* szEnding) {
  return ResultPath("image/System") + std::to_string(nSystem) + szEnding;
}

// The first indoor-unit node of a system.
CInUnitMap* FirstIndoor(CUnitSystem& system, int nSkip = 0) {
  for (CEquipmentMap* pNode : system.m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pNode->getType() == EQUIPMENT_IN && nSkip-- == 0)
      return pIn;
  return nullptr;
}

// Each system's two metafiles (a drawing writes its metafile anew whatever
// it holds) as they stand; then, for each system, which of them a step wrote
// again: "P" the piping one, "W" the wiring one, "-" for one left.
struct SWrittenPictures {
  const testsupport::TempProgramFolder& folder;
  int nSystems;
  std::vector<port::FileIdentity> before;
  void Note() {
    before.clear();
    for (int i = 0; i < nSystems; i++)
      for (const char* szEnding : {".emf", "_Electric.emf"}) {
        port::FileIdentity identity;
        port::GetFileIdentity(folder.Win(Picture(i, szEnding)), identity);
        before.push_back(identity);
      }
  }
  std::vector<std::string> Redone() const {
    std::vector<std::string> redone;
    for (int i = 0; i < nSystems; i++) {
      std::string s;
      for (int k = 0; k < 2; k++) {
        port::FileIdentity now;
        const bool bThere = port::GetFileIdentity(folder.Win(Picture(i, k == 0 ? ".emf" : "_Electric.emf")), now);
        s += bThere && !(now == before[static_cast<size_t>(2 * i + k)]) ? (k == 0 ? "P" : "W") : "-";
      }
      redone.push_back(s);
    }
    return redone;
  }
};

// The page RESULT wrote, as the results page shows it (it reads the page
// again whenever it is shown).
std::string PageText(CMProjectDlg& main) {
  main.m_pResultPage->ShowWindow(SW_HIDE);
  main.m_pResultPage->ShowWindow(SW_SHOW);
  return Utf8(main.m_pResultPage->m_Browser.GetDocumentText());
}

// Every system's four pictures as they stand, by name.
std::map<std::string, std::string> PictureFiles() {
  std::map<std::string, std::string> files;
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
    for (ResultPart ePart : {RESULT_PIPING, RESULT_WIRING})
      for (const wchar_t* szExtension : {L".emf", L".bmp"}) {
        const std::string path = port::NativePath(ResultPicturePath(*pSystem, ePart, szExtension).GetString());
        files[std::filesystem::path(path).filename().string()] =
            std::filesystem::exists(path) ? testsupport::ReadFile(path) : "missing";
      }
  return files;
}

// The page RESULT makes after every system's notes are forgotten: each
// system calculated and drawn anew.
std::string PageMadeAnew(CMProjectDlg& main) {
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
    for (ResultPart ePart : {RESULT_PIPING, RESULT_WIRING}) ForgetResultMade(*pSystem, ePart);
  main.OnButtonResult();
  EXPECT_EQ(main.m_nCurrentPage, 5);
  return PageText(main);
}

// RESULT made the page and the pictures that RESULT makes with every system
// made anew.
void ExpectAsMadeAnew(CMProjectDlg& main) {
  const std::string page = PageText(main);
  const std::map<std::string, std::string> pictures = PictureFiles();
  EXPECT_TRUE(page == PageMadeAnew(main)) << page;
  for (const auto& [name, bytes] : PictureFiles()) {
    const auto it = pictures.find(name);
    EXPECT_TRUE(it != pictures.end() && it->second == bytes) << name << " is not the picture made anew";
  }
}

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

    SWrittenPictures pictures{m_folder, nSystems, {}};
    // RESULT; what it wrote again of each system's pictures.
    auto result = [&] {
      main.OnButtonResult();
      EXPECT_EQ(main.m_nCurrentPage, 5);
      return pictures.Redone();
    };
    // The page RESULT made reads as the one made with every system made anew.
    auto expectPageAsMadeAnew = [&] {
      const std::string page = PageText(main);
      ExpectAsMadeAnew(main);
      // No factor of a unit that is none.
      for (const char* szNoNumber : {"* inf", "* nan", "* -nan"}) EXPECT_EQ(page.find(szNoNumber), std::string::npos);
    };
    auto click = [&] {
      pictures.Note();
      return result();
    };
    const std::vector<std::string> none = {"--", "--"}, all = {"PW", "PW"};
    const std::vector<std::string> onlyFirst = {"PW", "--"}, onlySecond = {"--", "PW"};

    // The demo reached the results by NEXT; the controller page gave its
    // units their controllers since they were calculated: the first RESULT
    // makes every system, the next, with nothing changed, none.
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
    ASSERT_EQ(project.m_nUnit_Length, 1) << "the demo's lengths are in metres";
    ASSERT_NE(g_pDrawEquipmentEditor, nullptr);
    const int nLabelView = g_pDrawEquipmentEditor->GetLabelMode();
    const std::string bitmap = Picture(1, ".bmp");

    const struct {
      const char* szEdit;
      std::function<void()> edit;
      std::vector<std::string> expected;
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
        // The unit's design temperatures are its own (a flag of its node);
        // then a temperature typed for it lives in its row alone.
        {"a unit's own design conditions", [&] { pFirstUnit->m_bCheckOverrideProjectDesignPara = 1; }, onlyFirst},
        {"a unit's cooling wet bulb, held in its row alone",
         [&] { pFirstUnit->m_pUnit->m_szCoolWBT = port::PointFormat(L"%.1f", CelsiusToFahrenheit(17.5)); }, onlyFirst},
        // The piping diagram's pictures show the pipes' labels as its view
        // does: its numbers and lengths, or its sizes and lengths.
        {"the piping diagram's label view", [&] { g_pDrawEquipmentEditor->ReDraw(nLabelView == 1 ? 0 : 1); }, all},
        {"the piping diagram's label view back", [&] { g_pDrawEquipmentEditor->ReDraw(nLabelView); }, all},
        {"a system's setting",
         [&] { second.m_nCalFirstBranchMedhod = second.m_nCalFirstBranchMedhod == 1 ? 2 : 1; }, onlySecond},
        {"the project's room labels", [&] { project.m_bShowRoomLabel = project.m_bShowRoomLabel ? 0 : 1; }, all},
        {"the language", [&] { g_pLanguage->SetLanguage(L"German"); }, all},
        {"the language back", [&] { g_pLanguage->SetLanguage(szLanguage); }, all},
        {"the lengths in feet", [&] { project.m_nUnit_Length = 0; }, all},
        {"the lengths in metres", [&] { project.m_nUnit_Length = 1; }, all},
        // A picture that is not the file written: the part it belongs to is
        // made again, the other part stands.
        {"a wiring bitmap deleted",
         [&] { std::filesystem::remove(m_folder.Native(Picture(1, "_Electric.bmp"))); }, {"--", "-W"}},
        {"a piping metafile deleted",
         [&] { std::filesystem::remove(m_folder.Native(Picture(0, ".emf"))); }, {"P-", "--"}},
        {"a bitmap cut", [&] { ASSERT_EQ(truncate(m_folder.Native(bitmap).c_str(), 10), 0); }, {"--", "P-"}},
        {"a bitmap replaced by another of the same bytes",
         [&] {
           const std::string bytes = m_folder.Read(bitmap);
           std::filesystem::remove(m_folder.Native(bitmap));
           m_folder.Write(bitmap, bytes);
         },
         {"--", "P-"}},
        {"a bitmap made a link to a file gone",
         [&] {
           std::filesystem::remove(m_folder.Native(bitmap));
           std::filesystem::create_symlink(m_folder.Native(ResultPath("image/gone.bmp")), m_folder.Native(bitmap));
         },
         {"--", "P-"}},
        {"a metafile made a link to a copy of itself",
         [&] {
           const std::string emf = Picture(0, "_Electric.emf");
           std::filesystem::copy_file(m_folder.Native(emf), m_folder.Native(ResultPath("image/copy.emf")));
           std::filesystem::remove(m_folder.Native(emf));
           std::filesystem::create_symlink(m_folder.Native(ResultPath("image/copy.emf")), m_folder.Native(emf));
         },
         {"-W", "--"}},
    };
    for (const auto& e : edits) {
      SCOPED_TRACE(e.szEdit);
      pictures.Note();
      e.edit();
      EXPECT_EQ(result(), e.expected);
      expectPageAsMadeAnew();
      EXPECT_EQ(click(), none) << "after " << e.szEdit;
      // A bitmap the step found wanting is a whole bitmap again.
      EXPECT_EQ(m_folder.Read(bitmap).substr(0, 2), "BM");
      EXPECT_FALSE(std::filesystem::is_symlink(m_folder.Native(Picture(0, "_Electric.emf"))));
    }

    // Saved and opened again: the edits are in the file, and the first
    // RESULT makes every system again (the notes are not kept).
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

// Systems renumbered: the first system deleted, the next takes its place
// and its pictures' names. RESULT makes it again under those names (its
// state names its pictures, and its note names the files written then), and
// a picture left under the name by the deleted system is not taken for its
// own: here the next system is a copy of the first, so that its metafile
// comes out as the deleted system's did, and the bitmap beside that metafile
// was written over meanwhile (a picture of the same size, other pixels).
TEST_F(ResultMarksTest, ResultRemakesSystemsRenumberedUnderTheirNewNames) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoResults(script, main);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    ASSERT_EQ(g_pProject->m_ArrayUnitSystem.GetSize(), 2);
    ASSERT_NE(g_pSystemManagerDlg, nullptr);
    CUnitSystem* pFirst = g_pProject->m_ArrayUnitSystem[0];
    CUnitSystem* pSecond = g_pProject->m_ArrayUnitSystem[1];
    g_pSystemManagerDlg->CopyOverWriteSystem(pFirst, pSecond);
    main.OnButtonResult();
    ASSERT_EQ(main.m_nCurrentPage, 5);
    ASSERT_TRUE(m_folder.Read(Picture(0, ".emf")) == m_folder.Read(Picture(1, ".emf")))
        << "the copy's metafile comes out as its source's";
    // The first system's bitmap written over by another program: a picture
    // of the same size, its pixels inverted.
    std::string bitmap = m_folder.Read(Picture(0, ".bmp"));
    ASSERT_GT(bitmap.size(), 54u);
    for (size_t i = 54; i < bitmap.size(); i++) bitmap[i] = static_cast<char>(~bitmap[i]);
    m_folder.Write(Picture(0, ".bmp"), bitmap);

    // The first system deleted in the system manager.
    main.OnButtonDraw();
    ASSERT_TRUE(port::user::SelectItem(&g_pSystemManagerDlg->m_listSystem, 0));
    script.OnMessageBox(IDOK);
    g_pSystemManagerDlg->OnMenuDelSystem();
    ASSERT_EQ(g_pProject->m_ArrayUnitSystem.GetSize(), 1);
    ASSERT_EQ(g_pProject->m_ArrayUnitSystem[0], pSecond);
    EXPECT_EQ(pSecond->m_szSystemLabel, CString(L"System0"));
    // The deletion asks for the steps after the piping page again; the
    // controller page asks whether the system's controllers go.
    for (int i = 0; i < 3; i++) script.OnMessageBox(IDYES);
    for (int i = 0; i < 3 && main.m_nCurrentPage != 5; i++) main.OnButtonNext();
    main.OnButtonResult();
    ASSERT_EQ(main.m_nCurrentPage, 5);
    EXPECT_FALSE(m_folder.Read(Picture(0, ".bmp")) == bitmap) << "the bitmap written over is shown";
    ExpectAsMadeAnew(main);
    script.Clear();  // the answers no question asked for
  });
}

// The lengths in feet: the page gives the piping results in feet (to the
// tenth; the charge per foot of each size with the digits that make the terms
// add up to the charge) and none of the metric page's figures; back in metres
// it is the metric page again.
TEST_F(ResultMarksTest, ThePageInFeetReadsInFeet) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoResults(script, main);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    main.OnButtonResult();
    const std::string metric = PageText(main);
    const char* szMetricCharge = "1.38 kg = 5.00(6.35) * 0.0188 + 17.00(9.52) * 0.0522";
    EXPECT_NE(metric.find("Total pipe length\n22 m / 300 m"), std::string::npos) << metric;
    EXPECT_NE(metric.find(szMetricCharge), std::string::npos) << metric;
    g_pProject->m_nUnit_Length = 0;
    main.OnButtonResult();
    const std::string feet = PageText(main);
    EXPECT_NE(feet.find("Total pipe length\n72.2 ft / 984.3 ft"), std::string::npos) << feet;
    EXPECT_NE(feet.find("1.38 kg = 16.40(6.35) * 0.005730 + 55.77(9.52) * 0.015911"), std::string::npos) << feet;
    EXPECT_EQ(feet.find(szMetricCharge), std::string::npos) << feet;
    g_pProject->m_nUnit_Length = 1;
    main.OnButtonResult();
    EXPECT_EQ(PageText(main), metric);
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

    SWrittenPictures pictures{m_folder, 2, {}};
    // Calculate All on the wiring page; the page shows the last system
    // listed afterwards, drawn again or not.
    auto calculateAll = [&] {
      g_pSystemManagerDlg->OnMenuCalculateAll();
      EXPECT_EQ(g_pElectricDrawEditor->m_pDiagramSystem, g_pProject->m_ArrayUnitSystem[1]);
      EXPECT_GT(g_pElectricDrawEditor->m_EntityArray.GetSize(), 0);
      return pictures.Redone();
    };
    auto again = [&] {
      pictures.Note();
      return calculateAll();
    };
    const std::vector<std::string> none = {"--", "--"}, all = {"-W", "-W"};
    const std::vector<std::string> onlyFirst = {"-W", "--"}, onlySecond = {"--", "-W"};

    // Back to the wiring page from the results, to the results and to the
    // wiring page again: nothing is drawn again, nor by a second run.
    main.OnButtonElectricDraw();
    ASSERT_EQ(main.m_nCurrentPage, 4);
    main.OnButtonResult();
    ASSERT_EQ(main.m_nCurrentPage, 5);
    pictures.Note();
    main.OnButtonElectricDraw();
    ASSERT_EQ(main.m_nCurrentPage, 4);
    EXPECT_EQ(pictures.Redone(), none);
    EXPECT_EQ(again(), none);

    CInUnitMap* pFirstUnit = FirstIndoor(first);
    CInUnitMap* pSecondUnit = FirstIndoor(second);
    ASSERT_NE(pFirstUnit, nullptr);
    ASSERT_NE(pSecondUnit, nullptr);
    const CString szLanguage = g_pLanguage->m_szLanguage;
    const struct {
      const char* szEdit;
      std::function<void()> edit;
      std::vector<std::string> expected;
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
      pictures.Note();
      e.edit();
      EXPECT_EQ(calculateAll(), e.expected) << e.szEdit;
      EXPECT_EQ(again(), none) << "after " << e.szEdit;
    }

    // Saved and opened again: the edits are in the file, and the wiring page
    // draws every system again (the notes are not kept), then none.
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
    pictures.Note();
    main.OnButtonElectricDraw();
    ASSERT_EQ(main.m_nCurrentPage, 4);
    EXPECT_EQ(pictures.Redone(), all);
    EXPECT_EQ(again(), none);
  });
}

// The system manager's Calculate on the piping page lets the window answer
// within the system's work, as Calculate All does: the event loop runs while
// the system is calculated and its pictures are written, and the run's lines
// and pictures are those of the piping editor's own calculation.
TEST_F(ResultMarksTest, TheManagersCalculateAnswersWithinTheSystemsWork) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    main.OnButtonDraw();
    ASSERT_NE(g_pSystemManagerDlg, nullptr);
    ASSERT_NE(g_pDrawEquipmentEditor, nullptr);
    CUnitSystem& system = *g_pProject->m_ArrayUnitSystem[0];
    if (g_pDrawEquipmentEditor->m_pUnitSystem != &system)
      port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 0);
    ASSERT_EQ(g_pDrawEquipmentEditor->m_pUnitSystem, &system);
    // As at the first calculation of a session: no picture of the system yet.
    const std::string bitmap = port::NativePath(ResultPicturePath(system, RESULT_PIPING, L".bmp").GetString());
    for (const wchar_t* szExtension : {L".emf", L".bmp"}) DeleteFileW(ResultPicturePath(system, RESULT_PIPING, szExtension));
    system.m_CalResultAr.RemoveAll();

    CLoopPasses passes;
    ASSERT_TRUE(passes.Make());
    passes.Count(true);
    ASSERT_TRUE(port::user::Click(&g_pSystemManagerDlg->m_btnCalculation));
    passes.Count(false);
    EXPECT_GE(passes.m_nPasses, 1);
    ASSERT_GT(system.m_CalResultAr.GetSize(), 0);
    const std::string made = testsupport::ReadFile(bitmap);
    EXPECT_EQ(made.substr(0, 2), "BM");
    CStringArray lines;
    lines.Copy(system.m_CalResultAr);

    // The editor's own calculation, the window not answering, makes the same.
    DeleteFileW(ResultPicturePath(system, RESULT_PIPING, L".bmp"));
    EXPECT_EQ(g_pDrawEquipmentEditor->Calculate(1), 1);
    ASSERT_EQ(system.m_CalResultAr.GetSize(), lines.GetSize());
    for (INT_PTR i = 0; i < lines.GetSize(); i++) EXPECT_EQ(system.m_CalResultAr[i], lines[i]) << i;
    EXPECT_TRUE(testsupport::ReadFile(bitmap) == made);
    port::PumpMessages();
    passes.DestroyWindow();
  });
}

}  // namespace
