// The AHU kit (type code 5): a refrigerant interface box with its own
// capacity range and one outlet that leads to an AHU, directly or through AHU
// branch joints. Layout, lines, loads, capacity ranges and symbols come with
// the AHU code.
#pragma once

#include "EquipmentMap.h"

class CDrawAHUBoxMap;
class CElectricAhuBoxEntity;

class AFX_EXT_CLASS CAHUBoxMap : public CEquipmentMap {
 public:
  explicit CAHUBoxMap(CEquipmentMap* pParent);
  CAHUBoxMap(const CAHUBoxMap&) = delete;
  // The base assignment, the model and the second text; the wiring symbol
  // pointer becomes null. Capacities and the outgoing pipe are not copied.
  CAHUBoxMap& operator=(const CAHUBoxMap& other);
  using CEquipmentMap::operator=;
  ~CAHUBoxMap() override;

  void SetAhuBoxModel(CString szModel) { Model = szModel; }
  CString GetAhuBoxModel() const { return Model; }
  void SetCapacity(double dbCapacity) { m_dbCapacity = dbCapacity; }
  double GetCapacity() const { return m_dbCapacity; }
  void SetCapacityMin(double dbCapacity) { m_dbCapacityMin = dbCapacity; }
  double& GetCapacityMin() { return m_dbCapacityMin; }
  void SetCapacityMax(double dbCapacity) { m_dbCapacityMax = dbCapacity; }
  double& GetCapacityMax() { return m_dbCapacityMax; }
  void SetElePoint(CPoint pt) { m_ElePoint = pt; }
  CPoint GetElePoint() const { return m_ElePoint; }

  CDrawAHUBoxMap* m_pDrawAHUBoxMap = nullptr;
  CEquipmentMap* NEXTEQUIPMENT;
  CString Model;
  CString m_szModel2;            // not stored
  double m_dbCapacity = 0;       // the rule's capacity, stored as "dbLoad"
  double m_dbCapacityMin = 0;    // min and max both 0: the range is not read yet
  double m_dbCapacityMax = 0;
  PIPE OutPipe;  // the pipe from the kit to its outlet node
  CElectricAhuBoxEntity* m_pElectricAhuBoxEntity = nullptr;
  CPoint m_ElePoint;  // position of the wiring symbol
};
