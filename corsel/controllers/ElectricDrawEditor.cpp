#include "ElectricDrawEditor.h"

#include <utility>

#include "DialogTexts.h"
#include "MP2Map.h"
#include "MSMap.h"
#include "UnitSystem.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_ElectricDrawEditorResources(port::ThisModule(),
                                       {
                                           DIALOG(IDD_ELECTRIC_DRAW, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL,
                                                  {
                                                      CTEXT(L"WIRING", IDC_ELECTRIC_DRAW_NAME, 7, 7, 540, 12),
                                                  }),
                                       });

}  // namespace

CElectricDrawEditor* g_pElectricDrawEditor = nullptr;
CElectricDrawDlg* g_pElectriDrawDlg = nullptr;

CElectricDrawDlg::CElectricDrawDlg(CWnd* pParent) : CDialogEx(IDD_ELECTRIC_DRAW, pParent) {
  m_Editor.SetDiagramEntityContainer(&m_Container);
}

CElectricDrawDlg::~CElectricDrawDlg() {
  if (g_pElectriDrawDlg == this) g_pElectriDrawDlg = nullptr;
}

BOOL CElectricDrawDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  g_pElectriDrawDlg = this;
  TranslateDialog(this, nullptr, {{IDC_ELECTRIC_DRAW_NAME, L"WIRING"}});
  return TRUE;
}

CElectricDrawEditor::CElectricDrawEditor() { g_pElectricDrawEditor = this; }

CElectricDrawEditor::~CElectricDrawEditor() {
  RemoveAllEntityRefs();
  if (g_pElectricDrawEditor == this) g_pElectricDrawEditor = nullptr;
}

void CElectricDrawEditor::RemoveAllEntityRefs() {
  m_pOutEntity = nullptr;
  m_EntityArray.RemoveAll();
  m_MSEntityArray.RemoveAll();
  m_AhuBoxEntityArray.RemoveAll();
  m_LineArray.RemoveAll();
  m_TextArray.RemoveAll();
}

namespace {

void CollectBranchUnits(CMP2Map* pJoint, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits);

void CollectUnit(CEquipmentMap* pNode, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits, bool bKits) {
  if (pNode == nullptr) return;
  if (pNode->getType() == EQUIPMENT_IN || (bKits && pNode->getType() == EQUIPMENT_AHUBOX))
    arUnits.Add(pNode);
  else if (auto* pJoint = dynamic_cast<CMP2Map*>(pNode))
    CollectBranchUnits(pJoint, arUnits);
}

void CollectBranchUnits(CMP2Map* pJoint, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits) {
  CEquipmentMap* pFirst = pJoint->RIGHT_EQUIPMENT;
  CEquipmentMap* pSecond = pJoint->LEFT_EQUIPMENT;
  CUnitSystem* pSystem = pJoint->GetUnitSystem();
  if (pSystem != nullptr && pFirst != nullptr && pSecond != nullptr &&
      pSystem->GetEquipmentMapIndex(pSecond) < pSystem->GetEquipmentMapIndex(pFirst))
    std::swap(pFirst, pSecond);
  // Below a joint only indoor units count; AHU kits are skipped.
  CollectUnit(pFirst, arUnits, false);
  CollectUnit(pSecond, arUnits, false);
}

}  // namespace

void GetMSLinkedInUnits(CMSMap* pBox, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits) {
  if (pBox == nullptr) return;
  for (int nPort = 1; nPort <= 6 && nPort <= pBox->GetCount(); nPort++) CollectUnit(pBox->GetPort(nPort), arUnits, true);
}
