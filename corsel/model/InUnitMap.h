// The indoor-unit node (type code 1): a leaf that puts one indoor unit into a
// system's tree. It refers to a unit record (its room row's; its own only
// before it joins a system) and carries its controllers, control
// zone and its own copy of the design conditions. A node without a unit
// record answers every unit-based question with 0 or an empty text.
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
  // The base assignment, the other unit record's values into this node's
  // record, the design conditions, number, room name, zone-controller flag and
  // standard controllers; the number text is emptied, the default controller
  // is to be set up again and the unit takes the system's default zone.
  CInUnitMap& operator=(const CInUnitMap& other);
  using CEquipmentMap::operator=;
  ~CInUnitMap() override;

  void UpdateElectricEntity() override;
  // The catalogue capacity: heating when the project selects by heating.
  double GetLoad() override;
  double GetActualCapcity() override;
  void DeleteAllEntity() override;

  // The actual capacities corrected for the pipe length to the first branch.
  double GetActiveTH();
  double GetActiveSH();
  double GetActiveHC();
  // Whether the system's indoor totals exceed its outdoor unit's actual
  // capacities, cooling and heating (each of the three above works it out over
  // the whole system); the same for every unit of the system while nothing
  // changes, so a save works it out once per system and passes it.
  struct SOutdoorLimits {
    bool bCooling = false;
    bool bHeating = false;
  };
  SOutdoorLimits GetOutdoorLimits() const;
  struct SActive {
    double dbTH = 0;
    double dbSH = 0;
    double dbHC = 0;
  };
  // The three at once under the limits given.
  SActive GetActive(const SOutdoorLimits& limits) const;

  // A new piping symbol at the left point; the previous one goes first.
  CDrawInMap* CreateDrawEntity();
  // The wiring symbol with the unit's picture and the wiring label.
  CElectricInEntity* CreateElectricEntity();
  // The title of the wiring symbol: the room number (with the unit's place
  // among the room's rows), else the number text, else prefix and number.
  CString GetElectricTitle();
  // What the piping editor's paste copies of another indoor unit.
  void CopyFrom(CInUnitMap* pOther);

  // Controllers.
  void InitDefaultController();
  CString GetControllerModelOfKind(int nKind);
  int GetWiredControllerModels(int nKind, CString& szFirst, CString& szSecond);
  int FindController(CString szModel, int nKind, HController& found);
  int IsHaveControllerModel(CString szModel, Controller& found);
  int IsHaveController(CString szModel);
  int IsDrawWiredController();

  // Control zones.
  void InitControlZoneNo();
  // The indoor units of this unit's zone (of the system's boxes in a
  // three-pipe system); 1 when at most one was found. A unit without a zone
  // (a number below 1: none was given to it) is in no group: its zone holds
  // itself alone.
  int GetSameZoneUnitsOfMS(CArray<CEquipmentMap*, CEquipmentMap*>& arUnits);
  // True when the other unit is in this unit's control zone (this unit itself
  // is; a unit without a zone shares it with no other).
  bool SharesZoneWith(const CInUnitMap* pOther) const;
  void RefreshDrawControlFlag();
  CInUnitMap* FindZoneControllerUnit();
  // 1 when the unit's series is of the indoor catalogue "2nd DC IDU".
  int IsBrioIdu();

 private:
  // True when the system's indoor cooling total exceeds the outdoor unit's
  // actual cooling capacity text and that text is not 0; the same for heating.
  bool IsCoolingLimited() const;
  bool IsHeatingLimited() const;
  double ActiveTH(bool bCoolingLimited) const;
  double ActiveSH(bool bCoolingLimited) const;
  double ActiveHC(bool bHeatingLimited) const;

 public:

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
