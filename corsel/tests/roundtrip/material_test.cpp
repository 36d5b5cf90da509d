// The material a project counts is the same after Save and reopening it: the
// controllers the controller page gives the units when a person reaches it
// (each unit its default wired controller) are counted before the save and
// after the open alike. A system drawn on the piping page, with the controller
// page shown as Next shows it; and the demo in a running main window, its
// results page and the quotation of its Excel button, through the main menu's
// Save and Open. Models and quantities of every material list, and the
// quotation's lines and total, are compared. The controller page shows, per
// model, what the material list and the quotation count, on both.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Adolink.h"
#include "ChooserQuantity.h"
#include "ControlSystemCatalogue.h"
#include "ControllersRes.h"
#include "DrawEquipmentEditor.h"
#include "ElectricSelectionDlg.h"
#include "ExcelAutomation.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MainWindowFixture.h"
#include "okunchanged/OkUnchanged.h"
#include "NumberFields.h"
#include "PagesRes.h"
#include "SystemManagerDlg.h"
#include "Material.h"
#include "OutUnitMap.h"
#include "PriceSetDlg.h"
#include "PrintExcel.h"
#include "ResultDlg.h"
#include "ResultsRes.h"
#include "RoundTripFixture.h"
#include "UnitSystem.h"
#include "WireControllerDlg.h"
#include "port/responder.h"
#include "testsupport/Environment.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Utf8;

template <class TItem>
void Items(std::ostringstream& s, const char* szList, const CArray<TItem*, TItem*>& items) {
  for (const TItem* p : items)
    if (p != nullptr) s << szList << " " << Utf8(p->m_szModel) << " x" << p->m_nCount << "\n";
}

// Every list of the project's material totals as they were last collected:
// models with their quantities, pipe sizes with their lengths in millimetres.
std::string DescribeMaterial(const CProjectMaterial& m) {
  std::ostringstream s;
  Items(s, "unit", m.m_UnitAr);
  Items(s, "controller", m.m_ControllerAr);
  Items(s, "branch", m.m_BranchAr);
  Items(s, "mode box", m.m_MSBoxAr);
  Items(s, "distributor", m.m_MP4Ar);
  Items(s, "kit", m.m_AhuBoxAr);
  Items(s, "reducer", m.m_ZJTAr);
  for (const CGasPipe* p : m.m_PipeAr)
    if (p != nullptr) s << "pipe " << Utf8(p->m_szDN) << " " << std::lround(p->m_dbLength * 1000) << " mm\n";
  return s.str();
}

int ControllerCount(const CProjectMaterial& m, const wchar_t* szModel) {
  int n = 0;
  for (const CController* p : m.m_ControllerAr)
    if (p != nullptr && p->m_szModel == szModel) n += p->m_nCount;
  return n;
}

int IndoorUnits(const CProject& project) {
  int n = 0;
  for (CUnitSystem* pSystem : project.m_ArrayUnitSystem)
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) n += pNode->getType() == EQUIPMENT_IN ? 1 : 0;
  return n;
}

// What the quotation needs beside a program folder: its price list and
// template, a folder for the workbook it writes, and an opener that records
// the workbook instead of showing it.
class QuotationPlace {
 public:
  explicit QuotationPlace(const testsupport::TempFolder& folder) {
    fs::create_directories(folder.Path() / "result");
    fs::copy_file(fs::current_path() / "Price.mdb", folder.Native("Price.mdb"), fs::copy_options::overwrite_existing);
    fs::copy_file(fs::current_path() / "result" / "Quotation.xls", folder.Native("result/Quotation.xls"),
                  fs::copy_options::overwrite_existing);
    fs::create_directories(folder.Path() / "tmp");
    m_documents.emplace((folder.Path() / "tmp").string());
    m_pOpener = std::make_unique<testsupport::RecordingOpener>(folder.Path());
  }
  QuotationPlace(const QuotationPlace&) = delete;
  QuotationPlace& operator=(const QuotationPlace&) = delete;

  // The workbook written since the last look, line by line as the
  // workbook's reader shows it (a formula with the value it gives); kept
  // under build/test-output/ with the name given.
  std::vector<std::string> Written(const std::string& keep) {
    std::vector<std::string> lines;
    const std::vector<std::string> opened = m_pOpener->Opened();
    m_pOpener->Clear();
    EXPECT_EQ(opened.size(), 1u);
    if (opened.size() != 1) return lines;
    fs::copy_file(opened[0], testsupport::OutputPath(keep), fs::copy_options::overwrite_existing);
    Excel::_Application app;
    app.CreateDispatch(L"Excel.Application");
    Excel::_Worksheet sheet = app.GetWorkbooks()
                                  .Add(COleVariant(CString(port::WindowsPath(opened[0]).c_str())))
                                  .GetWorksheets()
                                  .Item(COleVariant(short{1}));
    for (int r = 1; r < 300; r++) {
      std::string line;
      for (wchar_t c = L'A'; c <= L'H'; c++) {
        CString szCell;
        szCell.Format(L"%c%d", c, r);
        Excel::Range range = sheet.GetRange(COleVariant(szCell), COleVariant(szCell));
        CString sz = range.GetFormula();
        if (sz.Left(1) == L"=") sz += L" -> " + CellValueText(range.GetValue());
        line += Utf8(sz) + "|";
      }
      lines.push_back(line);
    }
    while (!lines.empty() && lines.back() == "||||||||") lines.pop_back();
    return lines;
  }

 private:
  // The opener goes before the folders are restored.
  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
  std::unique_ptr<testsupport::RecordingOpener> m_pOpener;
};

using Counts = std::map<std::string, int>;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
  return fields;
}

// The controllers of the quotation: the rows under its "Controller" heading,
// model (C) and quantity (D), up to the empty row before the total.
Counts QuotedControllers(const std::vector<std::string>& lines) {
  Counts counts;
  bool bIn = false;
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = Fields(line);
    if (!bIn) {
      bIn = !fields.empty() && fields[0] == "Controller";
      continue;
    }
    if (fields.size() < 4 || fields[2].empty()) break;
    counts[fields[2]] += std::stoi(fields[3]);
  }
  return counts;
}

Counts ListedControllers(const CProjectMaterial& m) {
  Counts counts;
  for (const CController* p : m.m_ControllerAr)
    if (p != nullptr && p->m_nCount > 0) counts[Utf8(p->m_szModel)] += p->m_nCount;
  return counts;
}

// The controllers the controller page shows, per model. Each unit's row: its
// own controller (the picture of column 6, named in column 8) where those
// columns show, one each; the quantity columns of group (7), wireless (9),
// wired (10) controllers and accessories (11), a picture 1 and a figure its
// number, under the model the test chose for the column (a figure in a
// column without one fails). The central and gateway grids: each ticked row
// shown, its model and quantity.
Counts PageControllers(CElectricSelectionDlg& page, const std::map<int, std::string>& columnModels) {
  Counts counts;
  CGridCtrl& grid = page.m_Grid;
  const CControlSystemCatalogue& catalogue = page.m_ControlSystemCatalogue;
  const bool bOwnShown = grid.GetColumnWidth(6) > 0 && grid.GetColumnWidth(8) > 0;
  for (int r = 1; r < grid.GetRowCount(); r++) {
    const CString szName = grid.GetItemText(r, 8);
    if (bOwnShown && !szName.IsEmpty() && !grid.GetItemPicture(r, 6).IsEmpty()) {
      std::string model = "unnamed " + Utf8(szName);
      for (const CControlStyle& record : catalogue.m_ControllerArray)
        if (TranslateString(L"\"" + record.m_szControlName + L"\"") == szName) model = Utf8(record.m_szModel);
      counts[model]++;
    }
    for (int nCol : {7, 9, 10, 11}) {
      if (grid.GetColumnWidth(nCol) <= 0) continue;
      const int nShown = !grid.GetItemPicture(r, nCol).IsEmpty() ? 1 : _wtoi(grid.GetItemText(r, nCol));
      if (nShown == 0) continue;
      const auto it = columnModels.find(nCol);
      counts[it != columnModels.end() ? it->second : "column " + std::to_string(nCol)] += nShown;
    }
  }
  for (CGridCtrl* pCentral : {&page.m_CenGrid, &page.m_NetGrid}) {
    if (!pCentral->IsWindowVisible()) continue;
    for (int r = 1; r < pCentral->GetRowCount(); r++) {
      CString szTick = pCentral->GetItemPicture(r, 0);
      szTick.MakeLower();
      if (pCentral->GetRowHeight(r) == 0 || szTick.Right(9) != L"check.bmp" || szTick.Right(11) == L"uncheck.bmp") continue;
      counts[Utf8(pCentral->GetItemText(r, 2))] += _wtoi(pCentral->GetItemText(r, 3));
    }
  }
  return counts;
}

std::string Text(const Counts& counts) {
  std::string s;
  for (const auto& [model, n] : counts) s += model + " x" + std::to_string(n) + "\n";
  return s;
}

// ---------------------------------------------------------------------------
// A system drawn on the piping page

class DrawnMaterialTest : public RoundTripTest {
 protected:
  void SetUp() override {
    RoundTripTest::SetUp();
    if (HasFatalFailure()) return;
    m_pControllers = std::make_unique<CElectricSelectionDlg>();
    ASSERT_TRUE(m_pControllers->Create(IDD_ELECTRIC_SELECTION, &m_host));
    m_pControllers->ShowWindow(SW_HIDE);
  }
  void TearDown() override {
    if (m_pControllers && m_pControllers->GetSafeHwnd()) m_pControllers->DestroyWindow();
    m_pControllers.reset();
    RoundTripTest::TearDown();
  }
  // Next from the piping page: the controller page shows in its place.
  void ShowControllerPage() {
    m_pPage->ShowWindow(SW_HIDE);
    m_pControllers->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_pControllers->IsWindowVisible());
  }
  std::string Material() {
    m_pProject->m_ProjectMaterial.Collect();
    return DescribeMaterial(m_pProject->m_ProjectMaterial);
  }
  // Saved under build/test-output/ with the name, opened into a fresh
  // project, the piping page and then the controller page shown again.
  void Reopen(const std::string& name) {
    const fs::path file = m_output / name;
    ASSERT_EQ(m_pProject->SaveProjectToFile(CString(port::WindowsPath(file.string()).c_str())), 1);
    m_pControllers->ShowWindow(SW_HIDE);
    Editor()->SetUnitSystem(nullptr);
    m_pPage->m_pUnitSystem = nullptr;
    auto pFresh = std::make_unique<CProject>();
    ASSERT_EQ(pFresh->OpenProjectData(CString(port::WindowsPath(file.string()).c_str())), 1);
    m_pProject = std::move(pFresh);
    g_pProject = m_pProject.get();
    m_pPage->m_pUnitSystem = m_pProject->m_ArrayUnitSystem[0];
    m_pPage->ShowWindow(SW_SHOW);
    ShowControllerPage();
  }
  // Three wall units on two joints.
  void DrawThreeUnits() {
    NewProject(L"S1");
    auto* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
    DropBox(PICTURE_JOINT, pOdu->NEXTEQUIPMENT);
    auto* pJoint = static_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT);
    DropBox(PICTURE_JOINT, pJoint->RIGHT_EQUIPMENT);
    auto* pSecond = static_cast<CMP2Map*>(pJoint->RIGHT_EQUIPMENT);
    DropUnit(pJoint->LEFT_EQUIPMENT, L"WAL-22", L"U1", L"R1", 4);
    DropUnit(pSecond->RIGHT_EQUIPMENT, L"WAL-28", L"U2", L"R2", 6);
    DropUnit(pSecond->LEFT_EQUIPMENT, L"WAL-36", L"U3", L"R3", 7.5);
  }

  std::unique_ptr<CElectricSelectionDlg> m_pControllers;
};

TEST_F(DrawnMaterialTest, TheControllersThePageGaveAreCountedAfterReopening) {
  DrawThreeUnits();
  ShowControllerPage();
  const std::string before = Material();
  // Every unit has its default wired controller, and the list counts it.
  EXPECT_EQ(ControllerCount(m_pProject->m_ProjectMaterial, L"WRC-10"), 3) << before;

  // Saved, opened into a fresh project, the page reached again.
  ASSERT_NO_FATAL_FAILURE(Reopen("material-drawn.vrf"));
  EXPECT_EQ(Material(), before);
  EXPECT_EQ(ControllerCount(m_pProject->m_ProjectMaterial, L"WRC-10"), 3);
}

// A design made from nothing: the controller page shows every controller
// the material list and the quotation count, each unit's default wired
// controller (its own column, picture and name) and the controllers a
// person chose in the unit columns of the page, in the quantities chosen;
// so after the project is saved and opened again.
TEST_F(DrawnMaterialTest, ThePageShowsTheControllersTheListAndTheQuotationCount) {
  QuotationPlace quotation(m_folder);
  DrawThreeUnits();
  ShowControllerPage();
  m_pControllers->MoveWindow(0, 0, 1600, 800);
  CGridCtrl& grid = m_pControllers->m_Grid;
  // The models chosen in the unit columns (column: model).
  std::map<int, std::string> chosen;
  // A unit's column of a kind double-clicked: the chooser's first model, in
  // the quantity of the drop-down's item.
  const auto choose = [&](const wchar_t* szUnit, int nCol, int nItem) {
    port::CScriptedResponder script;
    script.OnDialog(IDD_WIRE_CONTROLLER, [&](port::CModalRequest& r) {
      auto* pList = static_cast<CGridListCtrlEx*>(r.pWnd->GetDlgItem(IDC_LIST_WIRE_CONTROLLER));
      if (pList == nullptr || pList->GetItemCount() == 0) {
        ADD_FAILURE() << "nothing offered in column " << nCol;
        return IDCANCEL;
      }
      chosen[nCol] = Utf8(pList->GetItemText(0, 0));
      ChooseChooserQuantity(pList, 0, nItem);
      return IDOK;
    });
    DoubleClickCell(grid, RowOf(grid, 3, szUnit), nCol);
    EXPECT_EQ(script.Pending(), 0u) << Utf8(szUnit) << " column " << nCol;
  };
  choose(L"R1", 9, 1);   // two wireless remote controllers
  choose(L"R3", 9, 0);   // one
  choose(L"R2", 11, 0);  // an accessory
  ASSERT_EQ(chosen.size(), 2u);
  const Counts expected{{chosen[9], 3}, {chosen[11], 1}, {"WRC-10", 3}};

  const Counts page = PageControllers(*m_pControllers, chosen);
  EXPECT_TRUE(testsupport::SavePicture(m_pControllers.get(), "material_drawn_controller_page.png"));
  m_pProject->m_ProjectMaterial.Collect();
  CPrintExcel().PrintQuotation();
  EXPECT_EQ(Text(ListedControllers(m_pProject->m_ProjectMaterial)), Text(expected));
  EXPECT_EQ(Text(page), Text(expected));
  EXPECT_EQ(Text(QuotedControllers(quotation.Written("material-drawn-quotation.xlsx"))), Text(expected));

  ASSERT_NO_FATAL_FAILURE(Reopen("material-drawn-chosen.vrf"));
  EXPECT_EQ(Text(PageControllers(*m_pControllers, chosen)), Text(expected));
  m_pProject->m_ProjectMaterial.Collect();
  EXPECT_EQ(Text(ListedControllers(m_pProject->m_ProjectMaterial)), Text(expected));
}

// ---------------------------------------------------------------------------
// The demo in a running main window

class DemoMaterialTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    m_pQuotation = std::make_unique<QuotationPlace>(m_folder);
    m_file = m_folder.Win("Material.vrf");
    m_host.onSave = [this] {
      return LRESULT(g_pProject->SaveProjectToFile(g_pProject->m_szProjectFilePath) == 1 ? 1 : 0);
    };
    m_host.onOpen = [this] { return LRESULT(g_pProject->OpenProjectData(m_file) == 1 ? 1 : 0); };
  }
  void TearDown() override {
    m_pQuotation.reset();
    MainWindowTest::TearDown();
  }

  // Next until the page shows; the notices answered.
  static void NextTo(CMProjectDlg& main, int nPage) {
    port::CScriptedResponder script;
    for (int i = 0; i < 6 && main.m_nCurrentPage != nPage; i++) {
      script.OnMessageBox(IDOK);
      main.OnButtonNext();
      script.Clear();
    }
    ASSERT_EQ(main.m_nCurrentPage, nPage);
  }

  // The quotation the results page's Excel button writes, line by line as
  // the workbook holds it (a formula with the value it gives).
  std::vector<std::string> Quotation(CMProjectDlg& main) {
    CWnd* pButton = main.m_pResultPage->GetDlgItem(IDC_BUTTON_EXCEL);
    EXPECT_NE(pButton, nullptr);
    if (pButton == nullptr) return {};
    port::user::Click(pButton);
    return m_pQuotation->Written("material-demo-quotation.xlsx");
  }

  // The controller page reached by Next from the project page, then the
  // results page (which collects the material); the material and the quotation.
  void Collect(CMProjectDlg& main, std::string& material, std::vector<std::string>& quotation) {
    NextTo(main, 3);
    NextTo(main, 5);
    material = DescribeMaterial(g_pProject->m_ProjectMaterial);
    quotation = Quotation(main);
  }

  std::unique_ptr<QuotationPlace> m_pQuotation;
  CString m_file;
};

// The demo as it opens: the controller page shows the controllers the
// material list and the quotation count, the default wired controller of
// each unit (its own column, picture and name) and the central controller
// ticked in its grid.
TEST_F(DemoMaterialTest, ThePageShowsTheControllersTheListAndTheQuotationCount) {
  Counts page, listed, quoted;
  int nUnits = 0;
  port::CScriptedResponder none;
  RunMain(none, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    NextTo(main, 3);
    page = PageControllers(*main.m_pControllerPage, {});
    EXPECT_TRUE(testsupport::SavePicture(&main, "material_demo_controller_page.png"));
    NextTo(main, 5);
    listed = ListedControllers(g_pProject->m_ProjectMaterial);
    quoted = QuotedControllers(Quotation(main));
    nUnits = IndoorUnits(*g_pProject);
  });
  EXPECT_EQ(Text(listed), "CCM-64 x1\nWRC-10 x" + std::to_string(nUnits) + "\n");
  EXPECT_EQ(Text(page), Text(listed));
  EXPECT_EQ(Text(quoted), Text(listed));
}

TEST_F(DemoMaterialTest, SaveThenOpenKeepsTheMaterialAndTheQuotation) {
  std::string material;
  std::vector<std::string> quotation;
  int nUnits = 0;
  port::CScriptedResponder none;
  RunMain(none, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    g_pProject->m_szProjectFilePath = m_file;
    Collect(main, material, quotation);
    nUnits = IndoorUnits(*g_pProject);
    main.OnMenuSave();
    ASSERT_EQ(m_host.nSaves, 1);
  });
  // Each unit of the demo has its wired controller, which the quotation lists.
  EXPECT_GT(nUnits, 0);
  EXPECT_EQ(ControllerCount(g_pProject->m_ProjectMaterial, L"WRC-10"), nUnits) << material;
  ASSERT_FALSE(quotation.empty());
  EXPECT_EQ(quotation.back().substr(0, 13), "Total Amount|");
  bool bListed = false;
  for (const std::string& line : quotation) bListed = bListed || line.find("|WRC-10|") != std::string::npos;
  EXPECT_TRUE(bListed);

  // A fresh main window opens the file through the main menu.
  m_pProject = std::make_unique<CProject>();
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    main.ShowAllBtn(1);
    main.OnMenuOpen();
    ASSERT_EQ(m_host.nOpens, 1);
    std::string reopened;
    std::vector<std::string> requoted;
    Collect(main, reopened, requoted);
    EXPECT_EQ(reopened, material);
    EXPECT_EQ(requoted, quotation);
  });
}

// The person's choices on the controller page stay through every later step
// of the run: two wireless remote controllers chosen for a unit in its
// chooser, a central controller ticked, a gateway ticked and unticked, the
// central controller's quantity typed 999, then 1000 (refused), then 1; NEXT
// to the wiring page and to the results; the side buttons; Calculate All in
// the system manager; RESULT. The page, the material list and the quotation
// count the same controllers at the end as just after the choices, and so
// after Save and the main menu's Open in a fresh main window.
TEST_F(DemoMaterialTest, ChoicesOfThePageStayThroughEveryLaterStep) {
  const std::map<int, std::string> columns{{9, "IRC-20"}, {10, "WRC-10"}};
  Counts chosen, page, listed, quoted;
  std::vector<std::string> messages;
  port::CScriptedResponder none;
  RunMain(none, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    g_pProject->m_szProjectFilePath = m_file;
    NextTo(main, 3);
    // Every notice on the way is answered with its first button, as a person
    // reads it; the chooser gets the person's choice.
    okunchanged::COkPresser person;
    CElectricSelectionDlg& controllers = *main.m_pControllerPage;
    CGridCtrl& grid = controllers.m_Grid;
    // Two of a model chosen in a unit's chooser of a kind (its column).
    const auto chooseTwo = [&](int nRow, int nCol, const wchar_t* szModel) {
      person.m_onDialog = [&](port::CModalRequest& r) {
        auto* pList = static_cast<CGridListCtrlEx*>(r.pWnd->GetDlgItem(IDC_LIST_WIRE_CONTROLLER));
        int nItem = -1;
        for (int i = 0; pList != nullptr && i < pList->GetItemCount(); i++)
          if (pList->GetItemText(i, 0) == szModel) nItem = i;
        if (nItem < 0) {
          ADD_FAILURE() << "the chooser offers no " << Utf8(szModel);
          return;
        }
        ChooseChooserQuantity(pList, nItem, 1);
      };
      person.m_dialogs.clear();
      DoubleClickCell(grid, nRow, nCol);
      person.m_onDialog = nullptr;
      ASSERT_EQ(person.m_dialogs, std::vector<UINT>{IDD_WIRE_CONTROLLER});
      EXPECT_EQ(grid.GetItemText(nRow, nCol), CString(L"2"));
    };
    // Two wireless remote controllers for the first unit; the second unit's
    // wired controller (its default) two.
    chooseTwo(1, 9, L"IRC-20");
    chooseTwo(2, 10, L"WRC-10");
    // The central controller and a gateway.
    CGridCtrl& cen = controllers.m_CenGrid;
    CGridCtrl& net = controllers.m_NetGrid;
    const int nCcm = RowOf(cen, 2, L"CCM-16"), nGateway = RowOf(net, 2, L"GTW-16");
    ASSERT_GT(nCcm, 0);
    ASSERT_GT(nGateway, 0);
    ASSERT_TRUE(port::user::ClickCell(&cen, nCcm, 0));
    ASSERT_TRUE(port::user::ClickCell(&net, nGateway, 0));
    ASSERT_TRUE(port::user::ClickCell(&net, nGateway, 0));
    TypeQuantity(cen, nCcm, L"999");
    person.m_messages.clear();
    TypeQuantity(cen, nCcm, L"1000");  // refused where it was typed
    EXPECT_TRUE(port::PumpUntil([] { return !CNumberFields::AnyPending(); }, 5000));
    EXPECT_EQ(person.m_messages.size(), 1u) << "1000 was not refused";
    TypeQuantity(cen, nCcm, L"1");
    chosen = PageControllers(controllers, columns);
    EXPECT_EQ(chosen["IRC-20"], 2) << Text(chosen);
    EXPECT_EQ(chosen["CCM-16"], 1) << Text(chosen);
    EXPECT_EQ(chosen.count("GTW-16"), 0u) << Text(chosen);

    // NEXT to the wiring page and the results; the side buttons.
    NextTo(main, 4);
    NextTo(main, 5);
    for (CButtonST* pButton : {&main.m_btnProject, &main.m_btnDraw, &main.m_btnController, &main.m_btnWiring,
                               &main.m_btnResult, &main.m_btnDraw})
      port::user::Click(pButton);
    // Calculate All in the system manager's menu, on the piping page; RESULT.
    ASSERT_EQ(main.m_nCurrentPage, 2);
    ASSERT_NE(g_pSystemManagerDlg, nullptr);
    CListCtrl& systems = g_pSystemManagerDlg->m_listSystem;
    CRect rc;
    systems.GetItemRect(0, &rc, LVIR_BOUNDS);
    const POINT pt{rc.left + 10, rc.CenterPoint().y};
    // The system manager marks the system the diagram shows.
    const auto expectMark = [&](const char* szAfter) {
      const CString szShown = g_pDrawEquipmentEditor->m_pUnitSystem->GetSystemName();
      for (int i = 0; i < systems.GetItemCount(); i++)
        EXPECT_EQ(systems.GetItemText(i, 1) == L"*", systems.GetItemText(i, 0) == szShown)
            << "row " << i << " after " << szAfter << "; the diagram shows " << Utf8(szShown);
    };
    port::user::DoubleClickItem(&systems, 1);
    expectMark("a double click on the second system");
    person.m_nMenuCommand = ID_MENU_CALCULATE_ALL;
    port::user::Mouse(&systems, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&systems, WM_LBUTTONUP, pt);
    port::user::Mouse(&systems, WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(&systems, WM_RBUTTONUP, pt);
    EXPECT_EQ(person.m_nMenuCommand, 0u) << "no menu came";
    expectMark("Calculate All");
    port::user::Click(&main.m_btnResult);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    port::user::Click(&main.m_btnDraw);
    expectMark("RESULT");
    port::user::Click(&main.m_btnResult);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    listed = ListedControllers(g_pProject->m_ProjectMaterial);
    quoted = QuotedControllers(Quotation(main));
    port::user::Click(&main.m_btnController);
    ASSERT_EQ(main.m_nCurrentPage, 3);
    page = PageControllers(controllers, columns);
    main.OnMenuSave();
    ASSERT_EQ(m_host.nSaves, 1);
    messages = person.m_messages;
  });
  std::string told;
  for (const std::string& m : messages) told += "\n  " + m;
  EXPECT_EQ(Text(page), Text(chosen)) << told;
  EXPECT_EQ(Text(listed), Text(chosen));
  EXPECT_EQ(Text(quoted), Text(chosen));

  // A fresh main window opens the file through the main menu.
  m_pProject = std::make_unique<CProject>();
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    main.ShowAllBtn(1);
    main.OnMenuOpen();
    ASSERT_EQ(m_host.nOpens, 1);
    NextTo(main, 3);
    EXPECT_EQ(Text(PageControllers(*main.m_pControllerPage, columns)), Text(chosen));
    NextTo(main, 5);
    EXPECT_EQ(Text(ListedControllers(g_pProject->m_ProjectMaterial)), Text(chosen));
    EXPECT_EQ(Text(QuotedControllers(Quotation(main))), Text(chosen));
  });
}

// A product database whose rules give every wall unit (a second-generation
// unit) a group controller of the other generation as its standard one: the
// controller page, as it shows, adds no such controller (it would not fit the
// unit) and deletes nothing the person chose. Two wireless remote controllers
// chosen for a unit, the page left for the wiring page and shown again: they
// stay, with the central controller, in the page, the material list and the
// quotation; nothing was asked.
TEST_F(DemoMaterialTest, AStandardControllerThatDoesNotFitDeletesNoChoice) {
  {
    CAdoConnection connection;
    ASSERT_TRUE(connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                      m_folder.Win("Database/ProductV1.0.mdb")));
    connection.Execute(L"INSERT INTO _controllerMatchRule (product_name, standard_match_controller_model) "
                       L"VALUES ('Wall mounted unit', 'GRC-16')");
  }
  const std::map<int, std::string> columns{{9, "IRC-20"}};
  Counts chosen, page, listed, quoted;
  port::CScriptedResponder none;
  RunMain(none, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    g_pProject->m_szProjectFilePath = m_file;
    NextTo(main, 3);
    CElectricSelectionDlg& controllers = *main.m_pControllerPage;
    CGridCtrl& grid = controllers.m_Grid;
    {
      okunchanged::COkPresser person;
      person.m_onDialog = [&](port::CModalRequest& r) {
        auto* pList = static_cast<CGridListCtrlEx*>(r.pWnd->GetDlgItem(IDC_LIST_WIRE_CONTROLLER));
        for (int i = 0; pList != nullptr && i < pList->GetItemCount(); i++)
          if (pList->GetItemText(i, 0) == L"IRC-20") ChooseChooserQuantity(pList, i, 1);
      };
      DoubleClickCell(grid, 1, 9);
      EXPECT_TRUE(person.m_messages.empty());
    }
    chosen = PageControllers(controllers, columns);
    ASSERT_EQ(chosen["IRC-20"], 2) << Text(chosen);
    ASSERT_EQ(chosen["CCM-64"], 1) << Text(chosen);
    NextTo(main, 4);
    port::user::Click(&main.m_btnController);
    ASSERT_EQ(main.m_nCurrentPage, 3);
    page = PageControllers(controllers, columns);
    NextTo(main, 5);
    listed = ListedControllers(g_pProject->m_ProjectMaterial);
    quoted = QuotedControllers(Quotation(main));
  });
  EXPECT_EQ(Text(page), Text(chosen));
  EXPECT_EQ(Text(listed), Text(chosen));
  EXPECT_EQ(Text(quoted), Text(chosen));
}

}  // namespace
