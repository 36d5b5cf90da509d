#include "DrawEquipmentEditor.h"

#include "DiagramContainer.h"
#include "PipeEditorRes.h"
#include "Project.h"

CDrawEquipmentEditor* g_pDrawEquipmentEditor = nullptr;

BEGIN_MESSAGE_MAP(CDrawEquipmentEditor, CDrawEditor)
  ON_COMMAND(ID_CMD_AHU_BOX, &CDrawEquipmentEditor::OnMenuAhuBox)
  ON_COMMAND(ID_CMD_KWS_AHU, &CDrawEquipmentEditor::OnInKwsahu)
  ON_COMMAND(ID_CMD_DELETE_AHU_BRANCH, &CDrawEquipmentEditor::OnMenuDeleteAhuBranch)
  ON_COMMAND(ID_CMD_FIRST_BRANCH_METHOD, &CDrawEquipmentEditor::OnOutFirstbranchcalmethod)
END_MESSAGE_MAP()

void EmptyDiagram(CDiagramEditor* pEditor) {
  pEditor->Clear();
  if (CContainer* pContainer = pEditor->GetDiagramEntityContainer()) pContainer->Clear();
}

CDrawEquipmentEditor::CDrawEquipmentEditor() {
  g_pDrawEquipmentEditor = this;
  g_pPipingDiagram = this;
}

CDrawEquipmentEditor::~CDrawEquipmentEditor() {
  m_PipeLineEntityAr.RemoveAll();
  m_pCopyInUnitMap = nullptr;
  m_pCopyMSMap = nullptr;
  m_pCopyMP2Map = nullptr;
  m_pCopyMP4Map = nullptr;
  if (g_pDrawEquipmentEditor == this) g_pDrawEquipmentEditor = nullptr;
  if (g_pPipingDiagram == this) g_pPipingDiagram = nullptr;
}

void CDrawEquipmentEditor::ForgetSystem(CUnitSystem* pSystem) {
  if (m_pUnitSystem == pSystem) m_pUnitSystem = nullptr;
}

void CDrawEquipmentEditor::ForgetProject() {
  ClearDiagram();
  m_pUnitSystem = nullptr;
}

void CDrawEquipmentEditor::ClearDiagram() {
  EmptyDiagram(this);
  m_PipeLineEntityAr.RemoveAll();
}

void CDrawEquipmentEditor::CalculateActualLoads(bool bWaterSeries) {
  if (bWaterSeries)
    CalculateWSeriealActiveLoad();
  else
    CalculateActiveLoad();
}
