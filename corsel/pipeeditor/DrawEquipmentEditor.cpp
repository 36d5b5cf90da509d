#include "DrawEquipmentEditor.h"

#include "Project.h"

CDrawEquipmentEditor* g_pDrawEquipmentEditor = nullptr;

CDrawEquipmentEditor::CDrawEquipmentEditor() { g_pDrawEquipmentEditor = this; }

CDrawEquipmentEditor::~CDrawEquipmentEditor() {
  m_PipeLineEntityAr.RemoveAll();
  m_pCopyInUnitMap = nullptr;
  m_pCopyMSMap = nullptr;
  m_pCopyMP2Map = nullptr;
  m_pCopyMP4Map = nullptr;
  if (g_pDrawEquipmentEditor == this) g_pDrawEquipmentEditor = nullptr;
}
