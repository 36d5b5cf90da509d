/*
 * Keeps the project's central-controller groups and writes them to and reads them from a CIDPEx
 * tree. A group points at systems that the project owns, so it stores their names and looks the
 * pointers up again in g_pProject on reading. The project's systems must therefore be loaded
 * before the groups are read. CCenterControllers owns its groups: it creates them in ReadData and
 * deletes them in RemoveGroup, RemoveAll and its destructor.
 */
#include "CenterControl.h"

#include <algorithm>

#include "FileTools.h"
#include "IDPEx.h"
#include "Project.h"

void CCenterControlGroup::AddUnitSystem(CUnitSystem* pSystem) {
  if (!IsHaveUnitSystem(pSystem)) m_UnitSystemAr.Add(pSystem);
}

void CCenterControlGroup::RemoveUnitSystem(CUnitSystem* pSystem) {
  for (INT_PTR i = 0; i < m_UnitSystemAr.GetSize(); i++) {
    if (m_UnitSystemAr[i] == pSystem) {
      m_UnitSystemAr.RemoveAt(i);
      return;
    }
  }
}

int CCenterControlGroup::IsHaveUnitSystem(CUnitSystem* pSystem) const {
  for (CUnitSystem* pHeld : m_UnitSystemAr)
    if (pHeld == pSystem) return 1;
  return 0;
}

void CCenterControlGroup::SaveData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  pItem->SetSubValue(L"m_szGroupName", m_szGroupName);
  pItem->SetSubValue(L"m_szControllerName", m_szControllerName);
  pItem->SetSubValue(L"m_szControllerModel", m_szControllerModel);
  pItem->SetSubValue(L"m_nCount", m_nCount);
  // The item's own value holds the number of systems and its children hold the names, so the value
  // is set before the item is fetched to add children.
  pItem->SetSubValue(L"UnitSystemAr", static_cast<int>(m_UnitSystemAr.GetSize()));
  if (CIDPEx* pSystems = pItem->GetSubItem(L"UnitSystemAr")) {
    for (INT_PTR i = 0; i < m_UnitSystemAr.GetSize(); i++) {
      CString szKey;
      szKey.Format(L"UnitSystem%d", static_cast<int>(i));
      // A null slot is written as an empty name, which keeps the child numbers equal to the slot
      // numbers that ReadData counts through.
      pSystems->SetSubValue(szKey, m_UnitSystemAr[i] ? m_UnitSystemAr[i]->GetSystemName() : CString());
    }
  }
  m_ArrayController.SaveGroupData(pItem);
}

void CCenterControlGroup::ReadData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  // A missing key leaves the field as it was.
  CString szText;
  if (pItem->GetSubValue(L"m_szGroupName", szText)) m_szGroupName = szText;
  if (pItem->GetSubValue(L"m_szControllerName", szText)) m_szControllerName = szText;
  if (pItem->GetSubValue(L"m_szControllerModel", szText)) m_szControllerModel = szText;
  pItem->GetSubValue(L"m_nCount", m_nCount);
  // The systems are replaced even when the item has no "UnitSystemAr".
  m_UnitSystemAr.RemoveAll();
  if (CIDPEx* pSystems = pItem->GetSubItem(L"UnitSystemAr")) {
    int nCount = 0;
    pSystems->GetValue(nCount);
    // The stored count is only an upper bound: it is cut to IDP_MAX_CHILDREN, and a negative count
    // reads nothing.
    const int nLimit = std::min(nCount, IDP_MAX_CHILDREN);
    for (int i = 0; i < nLimit; i++) {
      CString szKey;
      szKey.Format(L"UnitSystem%d", i);
      CString szName;
      if (!pSystems->GetSubValue(szKey, szName)) continue;
      CUnitSystem* pSystem = g_pProject ? g_pProject->GetUnitSystem(szName) : nullptr;
      if (pSystem != nullptr) AddUnitSystem(pSystem);
    }
  }
  m_ArrayController.ReadGroupData(pItem);
}

int CCenterControlGroup::GetOduQuantity() const {
  int nModules = 0;
  for (CUnitSystem* pSystem : m_UnitSystemAr) {
    if (pSystem == nullptr) continue;
    CStringArray arModels;
    // One system can count several times: a combination of three models joined by "+" adds 3.
    SplitCString(arModels, pSystem->GetODUCombinationModels(), L"+");
    nModules += static_cast<int>(arModels.GetSize());
  }
  return nModules;
}

int CCenterControlGroup::GetIduQuantity() const {
  int nUnits = 0;
  for (CUnitSystem* pSystem : m_UnitSystemAr)
    if (pSystem != nullptr) nUnits += pSystem->GetInUnitCount(1);
  return nUnits;
}

int CCenterControlGroup::GetCustomControllerModelCount(CString szModel) const {
  HController controller;
  return FindHControllerByModel(szModel, controller) ? controller.m_nNum : 0;
}

void CCenterControlGroup::ModifyController(HController controller) {
  for (HController& entry : m_ArrayController)
    if (entry.m_szModel == controller.m_szModel) entry = controller;
}

int CCenterControlGroup::FindHControllerByModel(CString szModel, HController& controller) const {
  return m_ArrayController.FindByModel(szModel, controller);
}

CString CCenterControlGroup::GetShowControllerText() const {
  CString szText;
  // Unchecked entries leave no stray "+": checked A with 2, unchecked B and checked C with 1 give
  // "AX2+CX1".
  for (const HController& entry : m_ArrayController) {
    if (!entry.m_bCheck) continue;
    CString szEntry;
    szEntry.Format(L"%sX%d", entry.m_szModel.GetString(), entry.m_nNum);
    if (!szText.IsEmpty()) szText += L"+";
    szText += szEntry;
  }
  return szText;
}

// The array base holds plain pointers, so the groups have to be deleted here.
CCenterControllers::~CCenterControllers() { RemoveAll(); }

int CCenterControllers::IsHaveGroupName(CString szName) const {
  for (CCenterControlGroup* pGroup : *this)
    if (pGroup != nullptr && pGroup->m_szGroupName == szName) return 1;
  return 0;
}

CCenterControlGroup* CCenterControllers::GetGroupOfUnitSystem(CUnitSystem* pSystem) const {
  for (CCenterControlGroup* pGroup : *this)
    if (pGroup != nullptr && pGroup->IsHaveUnitSystem(pSystem)) return pGroup;
  return nullptr;
}

void CCenterControllers::RemoveGroup(CCenterControlGroup* pGroup) {
  for (INT_PTR i = 0; i < GetSize(); i++) {
    if (GetAt(i) == pGroup) {
      // The caller's pointer is invalid after this; a group that is not in the list is left
      // undeleted.
      delete pGroup;
      RemoveAt(i);
      return;
    }
  }
}

void CCenterControllers::RemoveAll() {
  while (GetSize() > 0) {
    delete GetAt(0);
    RemoveAt(0);
  }
}

void CCenterControllers::SaveData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  // Counts the groups written, not the slots: a group, a null and a group become CenterController0
  // and CenterController1 with a count of 2.
  int nWritten = 0;
  for (CCenterControlGroup* pGroup : *this) {
    if (pGroup == nullptr) continue;
    CString szKey;
    szKey.Format(L"CenterController%d", nWritten);
    pItem->SetSubValue(szKey, CString());
    if (CIDPEx* pGroupItem = pItem->GetSubItem(szKey)) pGroup->SaveData(pGroupItem);
    nWritten++;
  }
  pItem->SetSubValue(L"CenterControllerCount", nWritten);
}

void CCenterControllers::ReadData(CIDPEx* pItem) {
  // Runs before the null test, so reading from a null item leaves an empty list.
  RemoveAll();
  if (pItem == nullptr) return;
  int nCount = 0;
  pItem->GetSubValue(L"CenterControllerCount", nCount);
  const int nLimit = std::min(nCount, IDP_MAX_CHILDREN);
  for (int i = 0; i < nLimit; i++) {
    CString szKey;
    szKey.Format(L"CenterController%d", i);
    CIDPEx* pGroupItem = pItem->GetSubItem(szKey);
    if (pGroupItem == nullptr) continue;
    auto* pGroup = new CCenterControlGroup;
    // Keys the item lacks keep the new group's defaults, such as a controller count of 1.
    pGroup->ReadData(pGroupItem);
    Add(pGroup);
  }
}
