/*
 * Finds the lowest free number for an indoor unit by trying 1, 2, 3 and so on against two sources:
 * names built from the units' numbers, and the units' own names.
 */
#include "DefaultInUnitNo.h"

#include "InUnitMap.h"
#include "Project.h"
#include "UnitSystem.h"

CDefaultInUnitNo::CDefaultInUnitNo(CUnitSystem* pSystem) : m_pUnitSystem(pSystem) {}

CDefaultInUnitNo::CDefaultInUnitNo() = default;

CDefaultInUnitNo::~CDefaultInUnitNo() {
  m_arNames.RemoveAll();
  m_pUnitSystem = nullptr;
}

CString CDefaultInUnitNo::CandidateName(int nNo) {
  CString szName;
  // Without a project the prefix is "IDU".
  szName.Format(L"%s%d", g_pProject != nullptr ? g_pProject->m_szIndoorUnitPrefix.GetString() : L"IDU", nNo);
  return szName;
}

void CDefaultInUnitNo::AddString(CString szText) { m_arNames.Add(szText); }

void CDefaultInUnitNo::AddString(int nNo) { m_arNames.Add(CandidateName(nNo)); }

int CDefaultInUnitNo::Check() {
  // Names added earlier through AddString are lost here.
  m_arNames.RemoveAll();
  if (m_pUnitSystem == nullptr) return 0;
  for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr)
    if (pNode != nullptr && pNode->getType() == EQUIPMENT_IN) AddString(pNode->GetNo());
  return 1;
}

int CDefaultInUnitNo::IsHaveNo(int nNo) {
  const CString szName = CandidateName(nNo);
  for (INT_PTR i = 0; i < m_arNames.GetSize(); i++)
    if (m_arNames[i] == szName) return 1;
  if (m_pUnitSystem == nullptr) return 0;
  for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pIn->m_szNo == szName) return 1;
  return 0;
}

int CDefaultInUnitNo::GetDefaultInUnitNo() {
  // Refreshes the list before searching. With units 1 and 2, where unit 2 is named like candidate
  // 3, the result is 4.
  Check();
  // Every taken name rules out at most one number, so the search ends.
  int nNo = 1;
  while (IsHaveNo(nNo)) nNo++;
  return nNo;
}
