// The AHU kit (type code 5): a refrigerant interface box with its own
// capacity range and one outlet that leads to an AHU, directly or through AHU
// branch joints. The walks over a whole AHU subsystem are in AhuWalks.h.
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

  // Places the outlet 120 units to the right of the kit; the result is the
  // last node placed, or the node that ends the kit's line.
  CEquipmentMap* CalculateNextEquipmentPoint() override;
  // Adds the line of the kit's outgoing pipe to the piping editor: to its
  // outlet, or into an extra interface of an AHU, or into the left input of
  // an AHU branch joint.
  void DrawLine() override;
  void DrawLine(int, CDC*) {}
  double GetLoad() override { return GetLinkAhuLoad(); }
  // Takes its piping symbol, and that of an empty outlet, out of the editor.
  void DeleteAllEntity() override;
  // Refreshes the wiring symbol's picture and number.
  void UpdateElectricEntity() override;

  // The load (kW) the kit serves: the AHU's load when the kit is the AHU's
  // only interface, else the kit's own capacity.
  double GetLinkAhuLoad();
  // Reads capacity and range from the kit's rule row for the AHU type of its
  // system while the range is unread (0 to 0); a model without a row keeps 0 to 0.
  void ReadCapacityRange();
  // Adds the kit's range (kW), read first when unread.
  void AddCapacityRange(double& dbMin, double& dbMax);

  // The piping symbol, placed with its left centre at the kit's left point.
  CDrawAHUBoxMap* CreateDrawEntity();
  // The wiring symbol, numbered with the kit's number, at its wiring position.
  CElectricAhuBoxEntity* CreateElectricEntity();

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
