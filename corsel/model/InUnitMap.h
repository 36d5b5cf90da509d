// The indoor-unit node (type code 1): a leaf that puts one indoor unit into a
// system's tree. It refers to a unit record (its room row's, or its own while
// the main window's room-row flag is 0) and carries its controllers, control
// zone and its own copy of the design conditions. Loads, capacities, symbols,
// controller and zone operations come with the node kinds' code.
#pragma once

#include "ControllerLists.h"
#include "EquipmentMap.h"

class CDrawInMap;
class CElectricInEntity;
class CUnit;

class AFX_EXT_CLASS CInUnitMap : public CEquipmentMap {
 public:
  CInUnitMap();
  CInUnitMap(const CInUnitMap&) = delete;
  CInUnitMap& operator=(const CInUnitMap&) = delete;
  using CEquipmentMap::operator=;
  ~CInUnitMap() override;

  void SetCoolDryTemp(CString szValue) { m_szCoolDryTemp = szValue; }
  void SetCoolRH(CString szValue) { m_szCoolRH = szValue; }
  void SetCoolWetTemp(CString szValue) { m_szCoolWetTemp = szValue; }
  void SetHeatDryTemp(CString szValue) { m_szHeatDryTemp = szValue; }
  void SetElectricPoint(int x, int y) { m_ElePoint = CPoint(x, y); }
  CPoint GetElePoint() const { return m_ElePoint; }
  void SetLengthToFirstBranch(double dbLength) { m_dbLengthToFirstBranch = dbLength; }

  CUnit* m_pUnit = nullptr;  // the row's record (or m_pOwnUnit); not owned through this pointer
  // A record of the node's own, made when a system copy gives the node a unit
  // without a room row; released with the node.
  CUnit* m_pOwnUnit = nullptr;
  CString RoomName;
  CString m_szNo;
  int m_nControlZoneNo = -1;
  CDrawInMap* m_pDrawInMap = nullptr;
  CElectricInEntity* m_pElectricInEntity = nullptr;
  CArray<Controller, const Controller&> ControllAr;
  HArrayController m_ArrayGroupController;
  HArrayController m_ArrayStandardController;
  int m_bCheckOverrideProjectDesignPara = 0;
  int m_bIsSetedDefaultStandardControl = 0;
  int m_bDrawControlModel = 0;
  CString m_szControlModel;
  int m_bZoneController = 0;  // carries its control zone's controller; not stored
  int m_bSelectByRTC = 0;
  int m_bSelectByRSC = 0;
  double m_dbLengthToFirstBranch = 0.0;
  CPoint m_ElePoint;  // position of the wiring symbol
  // The unit's own design conditions (°F texts); not stored.
  CString m_szCoolDryTemp;
  CString m_szCoolRH;
  CString m_szCoolWetTemp;
  CString m_szHeatDryTemp;
};
