// The material a project counts is the same after Save and reopening it: the
// controllers the controller page gives the units when a person reaches it
// (each unit its default wired controller) are counted before the save and
// after the open alike. A system drawn on the piping page, with the controller
// page shown as Next shows it; and the demo in a running main window, its
// results page and the quotation of its Excel button, through the main menu's
// Save and Open. Models and quantities of every material list, and the
// quotation's lines and total, are compared.
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ControllersRes.h"
#include "ElectricSelectionDlg.h"
#include "ExcelAutomation.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MainWindowFixture.h"
#include "Material.h"
#include "OutUnitMap.h"
#include "PriceSetDlg.h"
#include "ResultDlg.h"
#include "ResultsRes.h"
#include "RoundTripFixture.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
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

  std::unique_ptr<CElectricSelectionDlg> m_pControllers;
};

TEST_F(DrawnMaterialTest, TheControllersThePageGaveAreCountedAfterReopening) {
  NewProject(L"S1");
  auto* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
  DropBox(PICTURE_JOINT, pOdu->NEXTEQUIPMENT);
  auto* pJoint = static_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT);
  DropBox(PICTURE_JOINT, pJoint->RIGHT_EQUIPMENT);
  auto* pSecond = static_cast<CMP2Map*>(pJoint->RIGHT_EQUIPMENT);
  DropUnit(pJoint->LEFT_EQUIPMENT, L"WAL-22", L"U1", L"R1", 4);
  DropUnit(pSecond->RIGHT_EQUIPMENT, L"WAL-28", L"U2", L"R2", 6);
  DropUnit(pSecond->LEFT_EQUIPMENT, L"WAL-36", L"U3", L"R3", 7.5);
  ShowControllerPage();
  const std::string before = Material();
  // Every unit has its default wired controller, and the list counts it.
  EXPECT_EQ(ControllerCount(m_pProject->m_ProjectMaterial, L"WRC-10"), 3) << before;

  // Saved, opened into a fresh project, the page reached again.
  const fs::path file = m_output / "material-drawn.vrf";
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
  EXPECT_EQ(Material(), before);
  EXPECT_EQ(ControllerCount(m_pProject->m_ProjectMaterial, L"WRC-10"), 3);
}

// ---------------------------------------------------------------------------
// The demo in a running main window

class DemoMaterialTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Native("Price.mdb"));
    fs::copy_file(fs::current_path() / "result" / "Quotation.xls", m_folder.Native("result/Quotation.xls"));
    fs::create_directories(m_folder.Path() / "tmp");
    const char* szOld = std::getenv("TMPDIR");
    m_oldTmp = szOld != nullptr ? szOld : "";
    setenv("TMPDIR", (m_folder.Path() / "tmp").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (m_folder.Path() / "tmp").c_str(), 1);  // the documents shown go there too
    m_pOpener = std::make_unique<testsupport::RecordingOpener>(m_folder.Path());
    m_file = m_folder.Win("Material.vrf");
    m_host.onSave = [this] {
      return LRESULT(g_pProject->SaveProjectToFile(g_pProject->m_szProjectFilePath) == 1 ? 1 : 0);
    };
    m_host.onOpen = [this] { return LRESULT(g_pProject->OpenProjectData(m_file) == 1 ? 1 : 0); };
  }
  void TearDown() override {
    m_pOpener.reset();
    unsetenv("XDG_DOCUMENTS_DIR");
    if (m_oldTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", m_oldTmp.c_str(), 1);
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
    std::vector<std::string> lines;
    CWnd* pButton = main.m_pResultPage->GetDlgItem(IDC_BUTTON_EXCEL);
    EXPECT_NE(pButton, nullptr);
    if (pButton == nullptr) return lines;
    port::user::Click(pButton);
    const std::vector<std::string> opened = m_pOpener->Opened();
    m_pOpener->Clear();
    EXPECT_EQ(opened.size(), 1u);
    if (opened.size() != 1) return lines;
    Excel::_Application app;
    app.CreateDispatch(L"Excel.Application");
    Excel::_Worksheet sheet =
        app.GetWorkbooks().Add(COleVariant(CString(port::WindowsPath(opened[0]).c_str()))).GetWorksheets().Item(COleVariant(short{1}));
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

  // The controller page reached by Next from the project page, then the
  // results page (which collects the material); the material and the quotation.
  void Collect(CMProjectDlg& main, std::string& material, std::vector<std::string>& quotation) {
    NextTo(main, 3);
    NextTo(main, 5);
    material = DescribeMaterial(g_pProject->m_ProjectMaterial);
    quotation = Quotation(main);
  }

  std::string m_oldTmp;
  std::unique_ptr<testsupport::RecordingOpener> m_pOpener;
  CString m_file;
};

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

}  // namespace
