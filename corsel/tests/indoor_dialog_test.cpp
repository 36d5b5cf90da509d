// The indoor unit's property dialog on a node of a small hand-built system
// over a copy of the demo product database, driven as a user drives it.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawEquipmentEditor.h"
#include "EditInUnit.h"
#include "InUnitMap.h"
#include "MP4Map.h"
#include "PipingTree.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "Unit.h"
#include "Units.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"

namespace {

CString FtoText(double dbCelsius) {
  CString s;
  s.Format(L"%.1f", CelsiusToFahrenheit(dbCelsius));
  return s;
}

class IndoorDialogTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    CProject& p = *m_pProject;
    p.m_szAltitude = L"0";
    p.m_nUnit_Load = 1;
    p.m_nUnit_Length = 1;
    p.m_nUnit_Temp = 1;
    p.m_nSelection = 1;
    p.m_nHumidity = 0;
    p.m_nSelectByCoolOrHeat = 0;
    p.m_szIndoorUnitPrefix = L"IDU";
    p.m_szRoomPrefix = L"Room";
    p.m_dbCoolTemp = CelsiusToFahrenheit(27);
    p.m_dbCoolWet = CelsiusToFahrenheit(19);
    p.m_dbCoolRH = 50;
    p.m_dbHeatTemp = CelsiusToFahrenheit(20);
    p.m_dbSummerDry = CelsiusToFahrenheit(35);
    p.m_dbSummeryWet = CelsiusToFahrenheit(24);
    p.m_dbWinterDry = CelsiusToFahrenheit(7);
    p.m_dbWinterWet = CelsiusToFahrenheit(6);
    m_pEditor = std::make_unique<CDrawEquipmentEditor>();
    g_pDrawEquipmentEditor = m_pEditor.get();
  }
  void TearDown() override {
    m_pTree.reset();
    g_pDrawEquipmentEditor = nullptr;
    m_pEditor.reset();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  // A system of the connect-pipe style ("Heat Pump" two-pipe, or "Heat
  // Recovery" three-pipe) shown by the piping editor.
  CUnitSystem& System(int nStyle = -1) {
    m_pTree = std::make_unique<PipingTree>(nStyle);
    CUnitSystem& system = m_pTree->m_system;
    system.m_szContents = nStyle == 1 ? L"Heat Recovery" : L"Heat Pump";
    system.m_szSeries = nStyle == 1 ? L"VRF_3" : L"VRF_2";
    system.m_szRefrigerant = L"R410A";
    m_pEditor->SetUnitSystem(&system);
    return system;
  }

  // An indoor unit of the series and model with its own unit record, in the
  // outlet of the holder (the outdoor unit when none is given).
  CInUnitMap* Indoor(const wchar_t* szProduct, const wchar_t* szModel, CEquipmentMap** pSlot = nullptr,
                     CEquipmentMap* pHolder = nullptr) {
    if (m_pTree == nullptr) System();
    auto* pNode = new CInUnitMap();
    pNode->m_pOwnUnit = new CUnit();
    pNode->m_pUnit = pNode->m_pOwnUnit;
    CUnit& unit = *pNode->m_pUnit;
    unit.m_szProductName = szProduct;
    unit.m_szModel = szModel;
    unit.m_szContents = m_pTree->m_system.m_szContents;
    unit.m_szSeries = m_pTree->m_system.m_szSeries;
    unit.m_szRefrigerant = L"R410A";
    unit.m_nStyle = 2;
    unit.m_nFanSpeed = 0;
    unit.m_szCoolDBT = FtoText(27);
    unit.m_szCoolWBT = FtoText(19);
    unit.m_szCoolRH = L"50";
    unit.m_szHeatDBT = FtoText(20);
    unit.ReadModelInfo();
    pNode->m_nNo = 1;
    if (pSlot == nullptr) {
      pSlot = &m_pTree->m_pOdu->NEXTEQUIPMENT;
      pHolder = m_pTree->m_pOdu;
    }
    return m_pTree->Put(*pSlot, pHolder, pNode);
  }

  // Runs the dialog modally over the node; each step sees the live dialog
  // and returns the button to press (0: none, the next step follows).
  INT_PTR Run(CInUnitMap* pNode, std::vector<std::function<INT_PTR(CEditInUnit&)>> steps,
              port::CScriptedResponder* pScript = nullptr) {
    std::unique_ptr<port::CScriptedResponder> own;
    if (pScript == nullptr) {
      own = std::make_unique<port::CScriptedResponder>();
      pScript = own.get();
    }
    for (auto& step : steps)
      pScript->OnDialog(IDD_EDIT_INUNIT, [step](port::CModalRequest& r) -> port::CModalReply {
        return step(*static_cast<CEditInUnit*>(r.pWnd));
      });
    CEditInUnit dlg(pNode, nullptr);
    return dlg.DoModal();
  }

  static CString Text(CWnd& dlg, int nID) {
    CString s;
    dlg.GetDlgItem(nID)->GetWindowText(s);
    return s;
  }
  // Replaces an edit's text as a user would: focus, clear, type.
  static void Enter(CWnd& dlg, int nID, const wchar_t* szText) {
    CWnd* pEdit = dlg.GetDlgItem(nID);
    port::user::SetFocus(pEdit);
    pEdit->SetWindowText(L"");
    port::user::Type(pEdit, szText);
  }
  static int RowOf(CEditInUnit& dlg, const wchar_t* szModel) {
    for (int i = 0; i < dlg.m_ListUnit.GetItemCount(); i++)
      if (dlg.m_ListUnit.GetItemText(i, 0) == szModel) return i;
    return -1;
  }
  static void ClickModel(CEditInUnit& dlg, const wchar_t* szModel) {
    const int nRow = RowOf(dlg, szModel);
    ASSERT_GE(nRow, 0) << "no row " << port::WideToMultiByte(szModel, CP_UTF8);
    port::user::SelectItem(&dlg.m_ListUnit, nRow);
  }

  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<CDrawEquipmentEditor> m_pEditor;
  std::unique_ptr<PipingTree> m_pTree;
};

TEST_F(IndoorDialogTest, ShowsTheNodeAndCancelLeavesIt) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  const double dbHeight = 2.5;
  pNode->m_Coordinate.z = dbHeight;
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_NAME), CString(L"IDU1"));
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_ROOM), CString(L"Room1"));
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_HEIGHT), CString(L"2.5"));
              EXPECT_GE(RowOf(dlg, L"WAL-28"), 0);
              EXPECT_EQ(dlg.m_ListUnit.GetNextItem(-1, LVNI_SELECTED), RowOf(dlg, L"WAL-28"));
              EXPECT_EQ(dlg.m_cbFan.GetCount(), 5);
              EXPECT_TRUE(testsupport::SavePicture(&dlg, "indoor_dialog_kw.png"));
              Enter(dlg, IDC_INUNIT_EDIT_NAME, L"Typed");
              return IDCANCEL;
            }}),
            IDCANCEL);
  EXPECT_EQ(pNode->m_szNo, CString(L"IDU1"));  // the default name stays, the typed one not
  EXPECT_EQ(pNode->m_pUnit->m_szModel, CString(L"WAL-28"));
}

}  // namespace
