// Central-controller groups: a group names a set of the project's systems and
// holds the central controllers that serve them. The project holds a list of
// groups and one group of its own whose controller list is the project's
// central list.
#pragma once

#include "ControllerLists.h"

class CUnitSystem;

class AFX_EXT_CLASS CCenterControlGroup {
 public:
  CCenterControlGroup() = default;
  ~CCenterControlGroup() = default;

  CString& getGroupName() { return m_szGroupName; }
  const CString& GetGroupName() const { return m_szGroupName; }
  void setGroupName(const CString& szName) { m_szGroupName = szName; }
  CString& getControllerName() { return m_szControllerName; }
  const CString& GetControllerName() const { return m_szControllerName; }
  void setControllerName(const CString& szName) { m_szControllerName = szName; }
  CString& getControllerModel() { return m_szControllerModel; }
  const CString& GetControllerModel() const { return m_szControllerModel; }
  void setControllerModel(const CString& szModel) { m_szControllerModel = szModel; }
  int& getControllerCount() { return m_nCount; }
  const int& GetControllerCount() const { return m_nCount; }
  void setControllerCount(const int& nCount) { m_nCount = nCount; }

  // Appends the system unless the group holds it already.
  void AddUnitSystem(CUnitSystem* pSystem);
  // Removes the first occurrence of the system.
  void RemoveUnitSystem(CUnitSystem* pSystem);
  void RemoveAllUnitSystem() { m_UnitSystemAr.RemoveAll(); }
  int IsHaveUnitSystem(CUnitSystem* pSystem) const;
  CUnitSystem* GetUnitSystem(int nIndex) const { return m_UnitSystemAr.GetAt(nIndex); }
  int GetSysQuantity() const { return static_cast<int>(m_UnitSystemAr.GetSize()); }
  int GetUnitSystemCount() const { return GetSysQuantity(); }
  // The outdoor modules of the group's systems (each combination's models).
  int GetOduQuantity() const;
  // The indoor units and AHU kits of the group's systems.
  int GetIduQuantity() const;
  // The quantity of the first controller entry of the model (exact); 0 when none.
  int GetCustomControllerModelCount(CString szModel) const;
  // Replaces every controller entry of the entry's model (exact) by a copy of it.
  void ModifyController(HController controller);
  // The first controller entry of the model (exact); 0 when none.
  int FindHControllerByModel(CString szModel, HController& controller) const;
  // "modelXquantity" of every chosen controller entry, joined with "+".
  CString GetShowControllerText() const;

  // The group's names, model and count, its systems by name under
  // "UnitSystemAr" and its controllers under "m_ArrayController". Reading finds
  // the systems among the open project's by name, skips names it cannot find
  // and keeps a system named twice once; the controllers read are appended.
  void SaveData(CIDPEx* pItem);
  void ReadData(CIDPEx* pItem);

  CString m_szGroupName;
  CString m_szControllerName;
  CString m_szControllerModel;
  int m_nCount = 1;
  CArray<CUnitSystem*, CUnitSystem*> m_UnitSystemAr;  // the project's systems, not owned
  HArrayController m_ArrayController;
};

// The project's list of groups; it owns them.
class AFX_EXT_CLASS CCenterControllers : public CArray<CCenterControlGroup*, CCenterControlGroup*> {
 public:
  CCenterControllers() = default;
  CCenterControllers(const CCenterControllers&) = delete;
  CCenterControllers& operator=(const CCenterControllers&) = delete;
  ~CCenterControllers() override;

  int IsUnitSystemGrouped(CUnitSystem* pSystem) const { return GetGroupOfUnitSystem(pSystem) != nullptr ? 1 : 0; }
  CCenterControlGroup* GetGroupOfUnitSystem(CUnitSystem* pSystem) const;
  // 1 when a group has exactly this name.
  int IsHaveGroupName(CString szName) const;
  // Deletes the group and removes its slot when the list holds it.
  void RemoveGroup(CCenterControlGroup* pGroup);
  // Removes and deletes every group.
  void RemoveAll();

  // One "CenterController%d" per group, numbered without gaps, then
  // "CenterControllerCount".
  void SaveData(CIDPEx* pItem);
  // Replaces the groups by those stored in the item; a missing child is skipped.
  void ReadData(CIDPEx* pItem);
};
