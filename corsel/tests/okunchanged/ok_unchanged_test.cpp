// OK without an edit changes nothing. The demo project in a running main
// window, in a unit preset and a language: every dialog its symbols, pages and
// menus open is opened as a person opens it and closed with its OK as it
// stands; the project is saved before and after each, and the two files must
// be the same byte for byte, as must the settings files beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ControllersRes.h"
#include "DrawEquipmentEditor.h"
#include "ElectricSelectionDlg.h"
#include "FoundationRes.h"
#include "Language.h"
#include "MainWinRes.h"
#include "MainWindowFixture.h"
#include "NodeDrawing.h"
#include "OkUnchanged.h"
#include "PagesRes.h"
#include "PipeEditorRes.h"
#include "PipeLineEntity.h"
#include "PropertyDlg.h"
#include "SystemManagerDlg.h"
#include "UnitSystem.h"
#include "testsupport/Output.h"
#include "testsupport/Text.h"
#include "testsupport/Typing.h"

namespace {

namespace fs = std::filesystem;
using okunchanged::COkPresser;
using okunchanged::CompareSaves;
using okunchanged::ReadBytes;
using okunchanged::Setting;
using testsupport::Utf8;

// A double click at the window's point, after the click that selects.
void DoubleClickAt(CWnd* pWnd, CPoint pt) {
  port::user::Mouse(pWnd, WM_LBUTTONDOWN, pt, MK_LBUTTON);
  port::user::Mouse(pWnd, WM_LBUTTONUP, pt);
  port::user::Mouse(pWnd, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
  port::user::Mouse(pWnd, WM_LBUTTONUP, pt);
}

// A click that selects at the window's point, then a right click there.
void RightClickAt(CWnd* pWnd, CPoint pt) {
  port::user::Mouse(pWnd, WM_LBUTTONDOWN, pt, MK_LBUTTON);
  port::user::Mouse(pWnd, WM_LBUTTONUP, pt);
  port::user::Mouse(pWnd, WM_RBUTTONDOWN, pt, MK_RBUTTON);
  port::user::Mouse(pWnd, WM_RBUTTONUP, pt);
}

// The middle of the grid's cell, scrolled into view first as a person
// scrolls to it; false when the cell does not show.
bool CellPoint(CGridCtrl& grid, int nRow, int nColumn, CPoint& pt) {
  CRect rc, rcClient;
  if (grid.GetRowCount() <= nRow) return false;
  grid.EnsureVisible(nRow, nColumn);
  grid.GetClientRect(&rcClient);
  if (!grid.GetCellRect(nRow, nColumn, &rc) || rc.Width() <= 0 || !rcClient.PtInRect(rc.CenterPoint())) return false;
  pt = rc.CenterPoint();
  return true;
}

class OkUnchanged : public MainWindowTest, public ::testing::WithParamInterface<Setting> {
 public:
  // A double click on the symbol (a node's or a pipe line's), as a person
  // opens its dialog; null when none shows.
  static CPropertyDlg* OpenSymbol(CEntity* pEntity) {
    CDrawEquipmentEditor* pEditor = g_pDrawEquipmentEditor;
    if (pEntity == nullptr || pEditor == nullptr) return nullptr;
    CRect rc = pEntity->GetRect();
    rc.NormalizeRect();
    CPoint pt = rc.CenterPoint();
    // The first point of the symbol the editor finds there.
    for (int y = rc.top + 1; y < rc.bottom && pEditor->GetDiagramEntity(pt) != pEntity; y += 2)
      for (int x = rc.left + 1; x < rc.right; x += 2)
        if (pEditor->GetDiagramEntity(CPoint(x, y)) == pEntity) {
          pt = CPoint(x, y);
          break;
        }
    DoubleClickAt(pEditor, pt);
    CPropertyDlg* pDlg = pEntity->GetPropertyDialog();
    if (pDlg == nullptr || pDlg->GetSafeHwnd() == nullptr || !pDlg->IsWindowVisible()) return nullptr;
    return pDlg;
  }

  // OK pressed; false (the dialog then cancelled) when OK left it open.
  static bool PressOk(CPropertyDlg* pDlg) {
    if (pDlg == nullptr) return false;
    port::user::Click(pDlg->GetDlgItem(IDOK));
    if (!pDlg->IsWindowVisible()) return true;
    port::user::Click(pDlg->GetDlgItem(IDCANCEL));
    return false;
  }

  // The system shown on the piping page, by a double click in the system manager.
  static void ShowSystem(int nIndex) { port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, nIndex); }

 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
    for (const char* szFolder : {"help", "pic"})
      fs::copy(fs::current_path() / szFolder, m_folder.Path() / szFolder, fs::copy_options::recursive);
    m_output = testsupport::FreshOutputFolder(GetParam().szName);
    // The host writes the project where the test says, as the program's host
    // writes it to the project's path.
    m_host.onSave = [this] {
      return LRESULT(g_pProject != nullptr && g_pProject->SaveProjectToFile(CString(m_saveTo.wstring().c_str())) == 1);
    };
  }

  // The project saved through the main window's Save command.
  fs::path Save(const std::string& name) {
    m_saveTo = m_output / (name + ".vrf");
    m_pMain->SendMessage(WM_COMMAND, ID_MENU_SAVE);
    EXPECT_TRUE(fs::exists(m_saveTo)) << name;
    return m_saveTo;
  }

  // The files beside the program and the product database, not the projects
  // saved by the test.
  std::map<std::string, std::string> SettingsFiles() {
    std::map<std::string, std::string> files;
    for (const fs::path& folder : {m_folder.Path(), m_folder.Path() / "Database"})
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".vrf")
          files[fs::relative(entry.path(), m_folder.Path()).string()] = ReadBytes(entry.path());
    return files;
  }

  CMProjectDlg* m_pMain = nullptr;
  fs::path m_output, m_saveTo;
};

// A road to a dialog: where a person goes first (the page, the system shown),
// then how the dialog opens and its OK is pressed. The project is saved
// between the two.
struct Road {
  std::string name;
  std::function<void(OkUnchanged&, CMProjectDlg&)> go;
  std::function<bool(OkUnchanged&, CMProjectDlg&, COkPresser&)> ok;  // false: no dialog showed
};

// The roads of the demo project: each symbol of both systems and the pipe into
// it, the outdoor unit's detail dialog, the system manager's rename, the
// controller page's choosers, the main menu's and the options' dialogs, the
// project page left by NEXT and by its Save.
std::vector<Road> DemoRoads(const CProject& project) {
  std::vector<Road> roads;
  for (int nSystem = 0; nSystem < project.m_ArrayUnitSystem.GetSize(); nSystem++) {
    CUnitSystem* pSystem = project.m_ArrayUnitSystem[nSystem];
    auto go = [nSystem](OkUnchanged& t, CMProjectDlg& m) {
      m.OnButtonDraw();
      t.ShowSystem(nSystem);
    };
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
      if (pNode->getType() == EQUIPMENT_NIL) continue;
      const std::string node = Utf8(pSystem->m_szSystemName) + " node " + std::to_string(i) + " (type " +
                               std::to_string(pNode->getType()) + ")";
      roads.push_back({node, go, [pNode](OkUnchanged&, CMProjectDlg&, COkPresser&) {
                         return OkUnchanged::PressOk(OkUnchanged::OpenSymbol(TranslateDiagramEntity(pNode)));
                       }});
      if (pNode->m_pParent != nullptr)
        roads.push_back({node + " pipe", go, [pNode](OkUnchanged&, CMProjectDlg&, COkPresser&) {
                           for (CPipeLineEntity* pLine : g_pDrawEquipmentEditor->m_PipeLineEntityAr)
                             if (pLine->m_pMap == pNode && pLine->m_nPipeKind == 0)
                               return OkUnchanged::PressOk(OkUnchanged::OpenSymbol(pLine));
                           return false;
                         }});
      if (pNode->getType() == EQUIPMENT_OUT)
        roads.push_back({node + " Detailed", go, [pNode](OkUnchanged&, CMProjectDlg&, COkPresser& p) {
                           CPropertyDlg* pDlg = OkUnchanged::OpenSymbol(TranslateDiagramEntity(pNode));
                           if (pDlg == nullptr) return false;
                           // A unit of one module offers no details.
                           if (!pDlg->GetDlgItem(IDC_ODU_BUTTON_DETAIL)->IsWindowVisible())
                             return OkUnchanged::PressOk(pDlg);
                           const size_t nShown = p.m_dialogs.size();
                           port::user::Click(pDlg->GetDlgItem(IDC_ODU_BUTTON_DETAIL));
                           const bool bDetail = p.m_dialogs.size() > nShown;
                           return OkUnchanged::PressOk(pDlg) && bDetail;
                         }});
    }
    roads.push_back({Utf8(pSystem->m_szSystemName) + " rename", go,
                     [nSystem](OkUnchanged&, CMProjectDlg&, COkPresser& p) {
                       CReportCtrl& list = g_pSystemManagerDlg->m_listSystem;
                       CRect rc;
                       list.GetItemRect(nSystem, &rc, LVIR_BOUNDS);
                       const size_t nShown = p.m_dialogs.size();
                       p.m_nMenuCommand = ID_MENU_RENAME_SYSTEM;
                       RightClickAt(&list, CPoint(rc.left + 10, rc.CenterPoint().y));
                       return p.m_dialogs.size() > nShown;
                     }});
  }
  auto controllerPage = [](OkUnchanged&, CMProjectDlg& m) { m.OnButtonController(); };
  for (int nColumn : {9, 10, 11})
    roads.push_back({"controller page, chooser of column " + std::to_string(nColumn), controllerPage,
                     [nColumn](OkUnchanged&, CMProjectDlg& m, COkPresser& p) {
                       CGridCtrl& grid = m.m_pControllerPage->m_Grid;
                       CPoint pt;
                       if (!CellPoint(grid, 1, nColumn, pt)) return false;
                       const size_t nShown = p.m_dialogs.size();
                       DoubleClickAt(&grid, pt);
                       return p.m_dialogs.size() > nShown;
                     }});
  roads.push_back({"controller page, copy to", controllerPage, [](OkUnchanged&, CMProjectDlg& m, COkPresser& p) {
                     CGridCtrl& grid = m.m_pControllerPage->m_Grid;
                     CPoint pt;
                     if (!CellPoint(grid, 1, 1, pt)) return false;
                     const size_t nShown = p.m_dialogs.size();
                     p.m_nMenuCommand = ID_UNITGRID_COPY_TO;
                     p.m_nOkInstead = IDC_BUTTON_COPY;  // "Copy to" with no unit chosen
                     RightClickAt(&grid, pt);
                     p.m_nOkInstead = IDOK;
                     return p.m_dialogs.size() > nShown;
                   }});
  auto projectPage = [](OkUnchanged&, CMProjectDlg& m) { m.OnButtonProject(); };
  auto menu = [](CButtonST CMProjectDlg::*pButton, UINT nCommand) {
    return [pButton, nCommand](OkUnchanged&, CMProjectDlg& m, COkPresser& p) {
      const size_t nShown = p.m_dialogs.size();
      p.m_nMenuCommand = nCommand;
      port::user::Click(&(m.*pButton));
      return p.m_dialogs.size() > nShown;
    };
  };
  roads.push_back({"unit preferences", projectPage, menu(&CMProjectDlg::m_btnClose, ID_MENU_SET)});
  roads.push_back({"auto save", projectPage, menu(&CMProjectDlg::m_btnClose, ID_MENU_AUTOSAVEW)});
  const std::pair<UINT, const char*> options[] = {{ID_OPTIONS_IMPORTPRICELIB, "price settings"},
                                                  {ID_OPTIONS_MANAGERDWG, "drawing management"},
                                                  {ID_OPTIONS_MODIFYUNITDESC, "unit descriptions"}};
  for (const auto& [nCommand, szName] : options)
    roads.push_back({szName, projectPage,
                     [nCommand = nCommand](OkUnchanged&, CMProjectDlg& m, COkPresser& p) {
                       const size_t nShown = p.m_dialogs.size();
                       m.SendMessage(WM_COMMAND, nCommand);
                       return p.m_dialogs.size() > nShown;
                     }});
  roads.push_back({"project page, NEXT", projectPage, [](OkUnchanged&, CMProjectDlg& m, COkPresser&) {
                     port::user::Click(&m.m_btnNext);
                     return true;
                   }});
  roads.push_back({"project page, SAVE (path not chosen)", projectPage,
                   [](OkUnchanged&, CMProjectDlg& m, COkPresser&) {
                     port::user::Click(&m.m_btnSave);
                     return true;
                   }});
  return roads;
}

TEST_P(OkUnchanged, EveryDialogOfTheDemoLeavesTheProjectAndTheSettingsAsTheyWere) {
  const Setting& setting = GetParam();
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    m_pMain = &main;
    main.MoveWindow(0, 0, 1280, 1024);
    ShowDemoProject(main);
    g_pLanguage->SetLanguage(CString(setting.szLanguage));
    main.SetLanguage();
    COkPresser presser;
    // The preset chosen in the unit dialog, from the main menu.
    presser.m_nMenuCommand = ID_MENU_SET;
    // The price ratio typed with a decimal, which the dialog once showed rounded.
    presser.m_onDialog = [&](port::CModalRequest& r) {
      if (r.nIDTemplate != IDD_UNITSET) return;
      port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_PRESET), setting.nPreset);
      testsupport::TypeThenLeave(r.pWnd->GetDlgItem(IDC_EDIT_PRICE_RATIO), L"85.5", r.pWnd->GetDlgItem(IDOK));
    };
    port::user::Click(&main.m_btnClose);
    presser.m_onDialog = nullptr;
    ASSERT_EQ(g_pProject->m_nUnit_Length, setting.nPreset);
    ASSERT_DOUBLE_EQ(g_pProject->m_dbPriceRatio, 0.855);
    main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 1;

    std::string table;
    int nStep = 0;
    for (const Road& road : DemoRoads(*g_pProject)) {
      SCOPED_TRACE(road.name);
      road.go(*this, main);
      const fs::path before = Save(std::to_string(++nStep) + "-before");
      const auto settingsBefore = SettingsFiles();
      presser.m_messages.clear();
      presser.m_refused.clear();
      const bool bShown = road.ok(*this, main, presser);
      const fs::path after = Save(std::to_string(nStep) + "-after");
      std::string verdict;
      const std::string changed = CompareSaves(before, after);
      if (!changed.empty()) verdict += "\n    project:" + changed;
      const auto settingsAfter = SettingsFiles();
      for (const auto& [name, bytes] : settingsAfter) {
        auto it = settingsBefore.find(name);
        if (it == settingsBefore.end() || it->second != bytes) verdict += "\n    settings file changed: " + name;
      }
      if (!bShown) verdict += "\n    no dialog showed";
      for (UINT nID : presser.m_refused) verdict += "\n    OK refused by dialog " + std::to_string(nID);
      for (const std::string& m : presser.m_messages) verdict += "\n    message: " + m;
      EXPECT_EQ(verdict, "") << road.name;
      table += "\n  " + road.name + ": " + (verdict.empty() ? "unchanged" : "CHANGED" + verdict);
    }
    // The table of this preset and language, for people to read.
    std::ofstream(m_output / "table.txt") << setting.szName << table << "\n";
  });
}

INSTANTIATE_TEST_SUITE_P(Demo, OkUnchanged, ::testing::ValuesIn(okunchanged::kSettings),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.szName); });

}  // namespace
