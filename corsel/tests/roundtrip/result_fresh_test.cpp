// RESULT shows what a fresh program shows for the same project, whatever was
// calculated and drawn on the way: the demo's results made, a change made
// through the program's own commands, the systems calculated one way (the
// system manager's Calculate, the piping editor's own Calculate, Calculate
// All on the piping page or on the wiring page, NEXT from the piping page),
// the change undone and RESULT clicked; then the project saved, opened in a
// fresh main window and RESULT clicked there. The two results pages read the same, and every picture of
// every system (the piping and wiring metafiles and bitmaps) has the same
// pixels.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Bitmaps.h"
#include "ControllersRes.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "EditInUnit.h"
#include "EditOutUnit.h"
#include "ElectricSelectionDlg.h"
#include "FileTools.h"
#include "FoundationRes.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP4Map.h"
#include "MainWindowFixture.h"
#include "PagesRes.h"
#include "PipeEditorRes.h"
#include "ProductDb.h"
#include "ResultDlg.h"
#include "ResultFolder.h"
#include "ResultRunFixture.h"
#include "RoundTripFixture.h"
#include "StartWindow.h"
#include "SystemManagerDlg.h"
#include "Unit.h"
#include "UnitSetDlg.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Utf8;

// What a results page shows: its text, and each picture of each system as
// its pixels (a metafile as it converts to a bitmap).
struct SResults {
  std::string page;
  std::map<std::string, std::string> pictures;
};

// The pixel rows of a bitmap file after its size and depth; the file's size
// when it cannot be read as a bitmap.
std::string BitmapPixels(const fs::path& path) {
  const std::string bytes = testsupport::ReadFile(path.string());
  auto u32 = [&](size_t at) {
    return at + 4 <= bytes.size() ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
                                        static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
                                        static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
                                        static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24
                                  : 0u;
  };
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || u32(10) >= bytes.size())
    return "not a bitmap, " + std::to_string(bytes.size()) + " bytes";
  return std::to_string(u32(18)) + "x" + std::to_string(u32(22)) + "x" + std::to_string(u32(28) & 0xFFFF) + ":" +
         bytes.substr(u32(10));
}

// A system's picture as the results page and the reports name it: the
// program's picture folder, the system's label with "/" made "_", the ending.
CString PicturePath(const CUnitSystem& system, const CString& szEnding) {
  CString szLabel = system.m_szSystemLabel;
  szLabel.Replace(L"/", L"_");
  return ResultFolder() + L"\\image\\" + szLabel + szEnding;
}

// The first line where two texts differ, with the line of each.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t nStart = 0;
  for (;;) {
    const size_t nEndA = a.find('\n', nStart), nEndB = b.find('\n', nStart);
    const std::string lineA = a.substr(nStart, nEndA == std::string::npos ? std::string::npos : nEndA - nStart);
    const std::string lineB = b.substr(nStart, nEndB == std::string::npos ? std::string::npos : nEndB - nStart);
    if (lineA != lineB) return "after the change: \"" + lineA + "\"\nfresh program:    \"" + lineB + "\"";
    if (nEndA == std::string::npos || nEndB == std::string::npos) return "the same";
    nStart = nEndA + 1;
  }
}

enum Way { kManagerCalculate, kEditorCalculate, kPipingCalculateAll, kWiringCalculateAll, kNext };

std::string WayName(const testing::TestParamInfo<Way>& info) {
  switch (info.param) {
    case kManagerCalculate:
      return "SystemManagerCalculate";
    case kEditorCalculate:
      return "PipingEditorCalculate";
    case kPipingCalculateAll:
      return "CalculateAllOnThePipingPage";
    case kWiringCalculateAll:
      return "CalculateAllOnTheWiringPage";
    case kNext:
      return "NextFromThePipingPage";
  }
  return "Unknown";
}

class ResultFreshTest : public ResultRunTest, public testing::WithParamInterface<Way> {
 protected:
  // ---- The person's roads ----

  static CDrawEquipmentEditor* Editor(CMProjectDlg& main) { return main.m_pDrawingPage->GetEditor(); }
  static CReportCtrl& Systems() { return g_pSystemManagerDlg->m_listSystem; }

  static void ShowPiping(CMProjectDlg& main) {
    main.OnButtonDraw();
    ASSERT_EQ(main.m_nCurrentPage, 2);
  }
  // The indoor unit of the project numbered so.
  static CInUnitMap* Unit(const wchar_t* szNo) {
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
      for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
        if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pIn->m_szNo == szNo) return pIn;
    ADD_FAILURE() << "no unit " << Utf8(szNo);
    return nullptr;
  }
  // The piping page showing the node's system (a double click on its row
  // loads and calculates it, as it does for a person).
  static void ShowSystemOf(CMProjectDlg& main, CEquipmentMap* pNode) {
    ShowPiping(main);
    ASSERT_NE(pNode, nullptr);
    int nIndex = 0;
    while (nIndex < g_pProject->m_ArrayUnitSystem.GetSize() &&
           g_pProject->m_ArrayUnitSystem[nIndex] != pNode->GetUnitSystem())
      nIndex++;
    if (Editor(main)->m_pUnitSystem != pNode->GetUnitSystem()) {
      ASSERT_TRUE(port::user::DoubleClickItem(&Systems(), nIndex));
    }
    ASSERT_EQ(Editor(main)->m_pUnitSystem, pNode->GetUnitSystem());
  }
  // A row of the system manager selected and right clicked; the command chosen in its menu.
  static void ManagerCommand(CGoingOn& going, int nRow, UINT nCommand) {
    CRect rc;
    Systems().GetItemRect(nRow, &rc, LVIR_BOUNDS);
    const POINT pt{rc.left + 10, rc.CenterPoint().y};
    going.Menu(nCommand);
    port::user::Mouse(&Systems(), WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&Systems(), WM_LBUTTONUP, pt);
    port::user::Mouse(&Systems(), WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(&Systems(), WM_RBUTTONUP, pt);
    EXPECT_TRUE(going.m_steps.empty()) << "the menu offered no command " << nCommand;
  }
  // The unit's dialog opened by a double click: what the step types, then
  // OK (or Cancel).
  static void InUnitDialog(CMProjectDlg& main, CInUnitMap* pUnit, const std::function<void(CEditInUnit&)>& fill,
                           int nButton = IDOK) {
    ShowSystemOf(main, pUnit);
    CEditInUnit* pDlg = OpenIndoorDialogIn(Editor(main), pUnit);
    ASSERT_NE(pDlg, nullptr);
    fill(*pDlg);
    port::user::Click(pDlg->GetDlgItem(nButton));
    EXPECT_FALSE(pDlg->IsWindowVisible());
  }
  static CString Typed(CWnd& dlg, int nID) {
    CString sz;
    dlg.GetDlgItemText(nID, sz);
    return sz;
  }
  // The pipe into the node opened by a double click on its line: length and
  // bends typed, OK.
  static void EditPipe(CMProjectDlg& main, CEquipmentMap* pNode, double dbLength, int nBends) {
    ShowSystemOf(main, pNode);
    CPropertyDlg* pDlg = OpenPipeDialogIn(Editor(main), pNode);
    ASSERT_NE(pDlg, nullptr);
    Retype(pDlg->GetDlgItem(IDC_PIPE_EDIT_LENGTH), Number(dbLength));
    Retype(pDlg->GetDlgItem(IDC_PIPE_EDIT_BOW), Number(nBends));
    port::user::Click(pDlg->GetDlgItem(IDOK));
  }
  // Unit selection (MAIN's Set) answered with the length unit (0 ft, 1 m).
  static void ChooseLengthUnit(CMProjectDlg& main, CGoingOn& going, int nUnit) {
    going.Dialog([nUnit](port::CModalRequest& r) {
      port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_LENGTH), nUnit);
      return port::CModalReply(IDOK);
    });
    main.SendMessage(WM_COMMAND, ID_MENU_SET);
    EXPECT_EQ(g_pProject->m_nUnit_Length, nUnit);
  }
  // The start window's language choice: the language clicked in its list.
  static void ChooseLanguage(CMProjectDlg& main, CGoingOn& going, const wchar_t* szShown) {
    COpenDialog start(&main);
    ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
    going.Dialog([szShown](port::CModalRequest& r) {
      auto* pList = static_cast<CListCtrl*>(r.pWnd->GetDlgItem(IDC_LANGUAGE_LIST));
      for (int i = 0; i < pList->GetItemCount(); i++)
        pList->SetItemState(i, pList->GetItemText(i, 0) == szShown ? LVIS_SELECTED : 0, LVIS_SELECTED);
      return port::CModalReply(IDOK);
    });
    start.TransLanguage();
    start.DestroyWindow();
  }
  // The editor's background menu: a right click where no symbol is.
  static void BackgroundCommand(CMProjectDlg& main, CGoingOn& going, UINT nCommand) {
    CDrawEquipmentEditor* pEditor = Editor(main);
    CRect rc;
    pEditor->GetClientRect(&rc);
    CPoint pt(rc.left + 4, rc.top + 4);
    while (pEditor->GetDiagramEntity(pt) != nullptr && pt.y < rc.bottom - 4) pt.y += 8;
    going.Menu(nCommand);
    port::user::Mouse(pEditor, WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(pEditor, WM_RBUTTONUP, pt);
    EXPECT_TRUE(going.m_steps.empty()) << "the background menu offered no command " << nCommand;
  }
  // The distributor box's dialog opened by a double click: its unit count chosen, OK.
  static void BoxCount(CMProjectDlg& main, CMP4Map* pBox, int nCount) {
    CPropertyDlg* pDlg = OpenNodeDialogIn(Editor(main), pBox);
    ASSERT_NE(pDlg, nullptr);
    port::user::SelectItem(pDlg->GetDlgItem(IDC_BOX_COMBO_COUNT), nCount - 1);
    port::user::Click(pDlg->GetDlgItem(IDOK));
    EXPECT_EQ(pBox->Count, nCount);
  }
  // The controller page's quantity of a central controller typed.
  static void CentralQuantity(CMProjectDlg& main, const wchar_t* szModel, const wchar_t* szQuantity) {
    main.OnButtonController();
    ASSERT_EQ(main.m_nCurrentPage, 3);
    CGridCtrl& grid = main.m_pControllerPage->m_CenGrid;
    TypeQuantity(grid, RowOf(grid, 2, szModel), szQuantity);
  }

  // ---- The ways of calculating ----

  static void Calculate(CMProjectDlg& main, CGoingOn& going, Way way) {
    switch (way) {
      case kManagerCalculate:
        // Each system loaded by a double click on its row and calculated by the button.
        ShowPiping(main);
        for (int i = 0; i < Systems().GetItemCount(); i++) {
          port::user::DoubleClickItem(&Systems(), i);
          port::user::Click(&g_pSystemManagerDlg->m_btnCalculation);
        }
        break;
      case kEditorCalculate:
        // Each system shown by a double click on its row and calculated by
        // the piping editor's own Calculate (its menu where no symbol is).
        ShowPiping(main);
        for (int i = 0; i < Systems().GetItemCount(); i++) {
          port::user::DoubleClickItem(&Systems(), i);
          BackgroundCommand(main, going, ID_MENU_CAL);
        }
        break;
      case kPipingCalculateAll:
        ShowPiping(main);
        ManagerCommand(going, 0, ID_MENU_CALCULATE_ALL);
        break;
      case kWiringCalculateAll:
        // The wiring page (which runs Calculate All as it shows), then its
        // system manager's Calculate All.
        if (main.m_bElectricDraw) {
          main.OnButtonElectricDraw();
        } else {
          ShowPiping(main);
          NextTo(main, 4);
        }
        ASSERT_EQ(main.m_nCurrentPage, 4);
        ManagerCommand(going, 0, ID_MENU_CALCULATE_ALL);
        break;
      case kNext:
        ShowPiping(main);
        main.OnButtonNext();
        EXPECT_EQ(main.m_nCurrentPage, 3);
        break;
    }
  }

  // ---- The results ----

  static SResults Results(CMProjectDlg& main) {
    SResults results;
    results.page = ResultsPageText(main);
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
      for (const wchar_t* szPart : {L"", L"_Electric"}) {
        const std::string name = Utf8(pSystem->m_szSystemLabel + szPart);
        results.pictures[name + ".bmp"] =
            BitmapPixels(port::NativePath(PicturePath(*pSystem, CString(szPart) + L".bmp").GetString()));
        // The metafile as its pixels: converted where the test may write.
        const CString szConverted = ::FilePath() + L"\\converted.bmp";
        CConvertEMFToBMP convert;
        const bool bConverted =
            convert.ConvertEMFToBMP(PicturePath(*pSystem, CString(szPart) + L".emf"), szConverted, 0) != 0;
        results.pictures[name + ".emf"] =
            bConverted ? BitmapPixels(port::NativePath(szConverted.GetString())) : "no metafile";
      }
    return results;
  }

  struct SChange {
    const char* szName;
    std::function<void(CMProjectDlg&, CGoingOn&)> change, undo;
  };
  std::vector<SChange> Changes();
  // A number of a unit's dialog raised by the amount, then typed back as it read.
  SChange UnitField(const char* szName, const wchar_t* szUnit, int nField, double dbBy) {
    return {szName,
            [this, szUnit, nField, dbBy](CMProjectDlg& main, CGoingOn&) {
              InUnitDialog(main, Unit(szUnit), [&](CEditInUnit& dlg) {
                m_szKept = Typed(dlg, nField);
                Retype(dlg.GetDlgItem(nField), Number(__tstof(m_szKept) + dbBy));
              });
            },
            [this, szUnit, nField](CMProjectDlg& main, CGoingOn&) {
              InUnitDialog(main, Unit(szUnit), [&](CEditInUnit& dlg) { Retype(dlg.GetDlgItem(nField), m_szKept); });
            }};
  }

  // The change walked through the way; the results after it and those of a
  // fresh program on the saved project compared.
  void Walk(const SChange& change, Way way) {
    SCOPED_TRACE(change.szName);
    m_pProject = std::make_unique<CProject>();
    SResults changed, fresh;
    std::string boxes, unexpected;
    {
      port::CScriptedResponder script;
      RunMain(script, [&](CMProjectDlg& main) {
        CGoingOn going;
        struct SKeep {
          CGoingOn& going;
          std::string &boxes, &unexpected;
          ~SKeep() {
            boxes = going.m_boxes;
            unexpected = going.m_unexpected;
            EXPECT_TRUE(going.m_steps.empty());
          }
        } keep{going, boxes, unexpected};
        DemoToResults(main);
        if (HasFatalFailure()) return;
        change.change(main, going);
        if (HasFatalFailure()) return;
        Calculate(main, going, way);
        if (HasFatalFailure()) return;
        if (change.undo) change.undo(main, going);
        if (HasFatalFailure()) return;
        ClickResult(main);
        if (HasFatalFailure()) return;
        changed = Results(main);
        main.OnMenuSave();
      });
      EXPECT_EQ(unexpected, "");
    }
    if (HasFatalFailure()) return;
    InAFreshProgram<CGoingOn>([&](CMProjectDlg& main, CGoingOn& going) {
      fresh = Results(main);
      EXPECT_EQ(going.m_unexpected, "");
    });
    EXPECT_TRUE(changed.page == fresh.page) << FirstDifference(changed.page, fresh.page) << "\nboxes:\n" << boxes;
    EXPECT_FALSE(changed.page.empty());
    ASSERT_EQ(changed.pictures.size(), fresh.pictures.size());
    for (const auto& [name, pixels] : changed.pictures) {
      EXPECT_TRUE(pixels == fresh.pictures[name]) << name << " differs from the fresh program's";
      EXPECT_EQ(pixels.rfind("not a bitmap", 0), std::string::npos) << name << ": " << pixels;
    }
  }

  // What a change keeps to undo it.
  CString m_szKept;
  double m_dbKept = 0;
};

std::vector<ResultFreshTest::SChange> ResultFreshTest::Changes() {
  return {
      {"the length unit",
       [](CMProjectDlg& main, CGoingOn& going) {
         ShowPiping(main);
         ChooseLengthUnit(main, going, g_pProject->m_nUnit_Length == 1 ? 0 : 1);
       },
       [](CMProjectDlg& main, CGoingOn& going) {
         ChooseLengthUnit(main, going, g_pProject->m_nUnit_Length == 1 ? 0 : 1);
       }},
      {"the language", [](CMProjectDlg& main, CGoingOn& going) { ChooseLanguage(main, going, L"Deutsch"); },
       [](CMProjectDlg& main, CGoingOn& going) { ChooseLanguage(main, going, L"English"); }},
      {"the room labels",
       [](CMProjectDlg& main, CGoingOn& going) {
         ShowPiping(main);
         BackgroundCommand(main, going, ID_MENU_SHOW_ROOM);
       },
       [](CMProjectDlg& main, CGoingOn& going) {
         ShowPiping(main);
         BackgroundCommand(main, going, ID_MENU_SHOW_ROOM);
       }},
      {"a unit's name",
       [](CMProjectDlg& main, CGoingOn&) {
         InUnitDialog(main, Unit(L"IDU2"),
                      [](CEditInUnit& dlg) { Retype(dlg.GetDlgItem(IDC_INUNIT_EDIT_NAME), L"Lobby"); });
       },
       [](CMProjectDlg& main, CGoingOn&) {
         InUnitDialog(main, Unit(L"Lobby"),
                      [](CEditInUnit& dlg) { Retype(dlg.GetDlgItem(IDC_INUNIT_EDIT_NAME), L"IDU2"); });
       }},
      {"a unit's model, in its dialog",
       [this](CMProjectDlg& main, CGoingOn&) {
         CInUnitMap* pUnit = Unit(L"IDU1");
         ASSERT_NE(pUnit, nullptr);
         m_szKept = pUnit->m_pUnit->m_szModel;
         InUnitDialog(main, pUnit, [&](CEditInUnit& dlg) {
           for (int i = 0; i < dlg.m_ListUnit.GetItemCount(); i++)
             if (dlg.m_ListUnit.GetItemText(i, 0) != m_szKept) {
               EXPECT_TRUE(ClickRow(dlg.m_ListUnit, dlg.m_ListUnit.GetItemText(i, 0)));
               break;
             }
         });
         EXPECT_NE(pUnit->m_pUnit->m_szModel, m_szKept);
       },
       [this](CMProjectDlg& main, CGoingOn&) {
         InUnitDialog(main, Unit(L"IDU1"), [&](CEditInUnit& dlg) { EXPECT_TRUE(ClickRow(dlg.m_ListUnit, m_szKept)); });
       }},
      UnitField("a room's required cooling, in its unit's dialog", L"IDU3", IDC_INUNIT_EDIT_RTC, 0.5),
      UnitField("a unit's indoor temperature, in its dialog", L"IDU5", IDC_INUNIT_EDIT_COOL_DBT, 3),
      {"a pipe's length",
       [this](CMProjectDlg& main, CGoingOn&) {
         CInUnitMap* pUnit = Unit(L"IDU1");
         ASSERT_NE(pUnit, nullptr);
         m_dbKept = pUnit->pipe.m_dbLength;
         EditPipe(main, pUnit, m_dbKept + 4, pUnit->pipe.m_nBowCount);
       },
       [this](CMProjectDlg& main, CGoingOn&) {
         CInUnitMap* pUnit = Unit(L"IDU1");
         EditPipe(main, pUnit, m_dbKept, pUnit->pipe.m_nBowCount);
       }},
      {"a pipe's bends",
       [this](CMProjectDlg& main, CGoingOn&) {
         CInUnitMap* pUnit = Unit(L"IDU8");
         ASSERT_NE(pUnit, nullptr);
         m_dbKept = pUnit->pipe.m_nBowCount;
         EditPipe(main, pUnit, pUnit->pipe.m_dbLength, pUnit->pipe.m_nBowCount + 6);
       },
       [this](CMProjectDlg& main, CGoingOn&) {
         CInUnitMap* pUnit = Unit(L"IDU8");
         EditPipe(main, pUnit, pUnit->pipe.m_dbLength, static_cast<int>(m_dbKept));
       }},
      {"a unit pasted, then deleted",
       [](CMProjectDlg& main, CGoingOn&) {
         // The distributor box's fourth outlet opened (its dialog's unit
         // count), a copy of a unit pasted into it.
         CInUnitMap* pSource = Unit(L"IDU5");
         ShowSystemOf(main, pSource);
         auto* pBox = dynamic_cast<CMP4Map*>(pSource->m_pParent);
         ASSERT_NE(pBox, nullptr);
         BoxCount(main, pBox, 4);
         const int nUnits = pSource->GetUnitSystem()->GetInUnitCount(0);
         ASSERT_TRUE(ChooseOnSymbol(Editor(main), pSource, ID_MENU_COPY));
         ASSERT_TRUE(ChooseOnSymbol(Editor(main), pBox->GetOutlet(4), ID_MENU_PASTE));
         EXPECT_EQ(pSource->GetUnitSystem()->GetInUnitCount(0), nUnits + 1);
       },
       [](CMProjectDlg& main, CGoingOn&) {
         CInUnitMap* pSource = Unit(L"IDU5");
         ShowSystemOf(main, pSource);
         auto* pBox = dynamic_cast<CMP4Map*>(pSource->m_pParent);
         ASSERT_NE(pBox, nullptr);
         const int nUnits = pSource->GetUnitSystem()->GetInUnitCount(0);
         ASSERT_TRUE(ChooseOnSymbol(Editor(main), pBox->GetOutlet(4), ID_MENU_DEL));
         EXPECT_EQ(pSource->GetUnitSystem()->GetInUnitCount(0), nUnits - 1);
         BoxCount(main, pBox, 3);
       }},
      {"the first system deleted, the second taking its pictures' names",
       [](CMProjectDlg& main, CGoingOn& going) {
         ShowPiping(main);
         ManagerCommand(going, 0, ID_MENU_DEL_SYSTEM);
         EXPECT_EQ(g_pProject->m_ArrayUnitSystem.GetSize(), 1);
       },
       {}},
      {"a central controller's quantity", [](CMProjectDlg& main, CGoingOn&) { CentralQuantity(main, L"CCM-64", L"3"); },
       [](CMProjectDlg& main, CGoingOn&) { CentralQuantity(main, L"CCM-64", L"1"); }},
      {"the summer condition, in the outdoor unit's dialog",
       [this](CMProjectDlg& main, CGoingOn&) {
         CEquipmentMap* pOdu = g_pProject->m_ArrayUnitSystem[0]->GetOutUnitMap();
         ShowSystemOf(main, pOdu);
         CEditOutUnit* pDlg = OpenOutdoorDialogIn(Editor(main), pOdu);
         ASSERT_NE(pDlg, nullptr);
         m_szKept = Typed(*pDlg, IDC_ODU_EDIT_SUMMER_DBT);
         Retype(pDlg->GetDlgItem(IDC_ODU_EDIT_SUMMER_DBT), Number(__tstof(m_szKept) + 2));
         port::user::Click(pDlg->GetDlgItem(IDOK));
       },
       [this](CMProjectDlg& main, CGoingOn&) {
         CEquipmentMap* pOdu = g_pProject->m_ArrayUnitSystem[0]->GetOutUnitMap();
         ShowSystemOf(main, pOdu);
         CEditOutUnit* pDlg = OpenOutdoorDialogIn(Editor(main), pOdu);
         ASSERT_NE(pDlg, nullptr);
         Retype(pDlg->GetDlgItem(IDC_ODU_EDIT_SUMMER_DBT), m_szKept);
         port::user::Click(pDlg->GetDlgItem(IDOK));
       }},
      {"a unit's dialog changed and cancelled",
       [](CMProjectDlg& main, CGoingOn&) {
         CInUnitMap* pUnit = Unit(L"IDU1");
         ASSERT_NE(pUnit, nullptr);
         const CString szModel = pUnit->m_pUnit->m_szModel;
         InUnitDialog(
             main, pUnit,
             [&](CEditInUnit& dlg) {
               for (int i = 0; i < dlg.m_ListUnit.GetItemCount(); i++)
                 if (dlg.m_ListUnit.GetItemText(i, 0) != szModel) {
                   EXPECT_TRUE(ClickRow(dlg.m_ListUnit, dlg.m_ListUnit.GetItemText(i, 0)));
                   break;
                 }
               Retype(dlg.GetDlgItem(IDC_INUNIT_EDIT_NAME), L"Lobby");
             },
             IDCANCEL);
         EXPECT_EQ(pUnit->m_pUnit->m_szModel, szModel);
       },
       {}},
  };
}

TEST_P(ResultFreshTest, ChangeCalculateUndoThenResultShowsWhatAFreshProgramShows) {
  for (const SChange& change : Changes()) {
    Walk(change, GetParam());
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EachWay, ResultFreshTest,
                         testing::Values(kManagerCalculate, kEditorCalculate, kPipingCalculateAll, kWiringCalculateAll,
                                         kNext),
                         WayName);

}  // namespace
