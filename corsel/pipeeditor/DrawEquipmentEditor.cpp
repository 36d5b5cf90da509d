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

int CDrawEquipmentEditor::GetDefaultOutNo() const {
  if (g_pProject == nullptr) return 1;
  auto isTaken = [](int nNo) {
    CString szNo;
    szNo.Format(L"%s%d", g_pProject->m_szOutdoorUnitPrefix.GetString(), nNo);
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
      if (pSystem != nullptr && pSystem->m_OutUnit.m_szNo == szNo) return true;
    return false;
  };
  int nNo = 1;
  while (isTaken(nNo)) nNo++;
  return nNo;
}
