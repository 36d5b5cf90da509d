#include "ElectricDrawEditor.h"

#include <utility>

#include "DialogTexts.h"
#include "DrawEquipmentEditor.h"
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

void CElectricDrawEditor::ForgetProject() {
  EmptyDiagram(this);
  m_pUnitSystem = nullptr;
  RemoveAllEntityRefs();
}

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

