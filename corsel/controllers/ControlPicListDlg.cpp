#include "ControlPicListDlg.h"

#include "ControllerPicture.h"
#include "ControllersRes.h"
#include "DesignControls.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "ProductDb.h"
#include "Unit.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_ControlPicListDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_ELECTRIC_SELECTION, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL,
               {
                   CTEXT(L"CONTROLLER", IDC_ELECTRIC_SELECTION_NAME, 7, 7, 540, 12),
               }),
        DIALOG(IDD_CONTROL_PIC_LIST, 0, 0, 53, 149, L"", WS_POPUP | WS_BORDER, {}),
    });

}  // namespace

CElectricSelectionDlg* g_pElectricSelectionDlg = nullptr;

CElectricSelectionDlg::CElectricSelectionDlg(CWnd* pParent) : CDialogEx(IDD_ELECTRIC_SELECTION, pParent) {
  g_pElectricSelectionDlg = this;
  g_pControllerCatalogueOwner = this;
}

CElectricSelectionDlg::~CElectricSelectionDlg() {
  if (g_pElectricSelectionDlg == this) g_pElectricSelectionDlg = nullptr;
  if (g_pControllerCatalogueOwner == this) g_pControllerCatalogueOwner = nullptr;
}

BOOL CElectricSelectionDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetLanguage();
  return TRUE;
}

void CElectricSelectionDlg::SetLanguage() {
  if (GetSafeHwnd() != nullptr) TranslateDialog(this, nullptr, {{IDC_ELECTRIC_SELECTION_NAME, L"CONTROLLER"}});
}

int CElectricSelectionDlg::GetStandardMatchControllers(CInUnitMap* pInUnitMap, CStringArray& arModels) {
  if (pInUnitMap == nullptr || pInUnitMap->m_pUnit == nullptr) return 0;
  const CUnit& unit = *pInUnitMap->m_pUnit;
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * from _controllerMatchRule where [product_name] = " +
                                  SqlQuoted(unit.m_szProductName) + L" or [model] = " + SqlQuoted(unit.m_szModel)))
      return 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szStandard;
      rs.GetValueString(szStandard, L"standard_match_controller_model");
      CStringArray arPieces;
      SplitCString(arPieces, szStandard, L"+");
      for (const CString& szModel : arPieces)
        if (!IsHaveString(szModel, arModels)) arModels.Add(szModel);
    }
  } catch (const _com_error&) {
  }
  return arModels.GetSize() > 0 ? 1 : 0;
}

CControlPicListDlg::CControlPicListDlg(CWnd* pParent) : CDialog(IDD_CONTROL_PIC_LIST, pParent) {}

CControlPicListDlg::~CControlPicListDlg() {
  for (CPictureStatic* p : m_arPictures) delete p;
}

void CControlPicListDlg::SelectedBitmap() {
  for (size_t i = 0; i < m_arPictures.size(); i++) {
    if (m_arPictures[i] != m_pSelectedPicture) continue;
    if (g_pElectricSelectionDlg) g_pElectricSelectionDlg->SaveControlModel(static_cast<int>(i));
    break;
  }
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}
