// The AHU (type code 6): the air-handling unit at the end of an AHU
// connection. Its parent is the kit or AHU branch joint that leads to it in
// the tree; up to three further kits or joints reach it through the extra
// links.
#pragma once

#include "EquipmentMap.h"
#include "Unit.h"

class CDrawAHUMap;
class CElectricAhuEntity;

class AFX_EXT_CLASS CAHUMap : public CEquipmentMap {
 public:
  explicit CAHUMap(CEquipmentMap* pParent);
  CAHUMap(const CAHUMap&) = delete;
  // The base assignment, style, model, name, load, fresh-air flag and
  // direction; the three extra links become null. The other texts and the
  // unit record are not copied.
  CAHUMap& operator=(const CAHUMap& other);
  using CEquipmentMap::operator=;
  ~CAHUMap() override;

  // Refreshes the wiring symbol's picture and empties its title.
  void UpdateElectricEntity() override;
  double GetLoad() override { return m_dbLoad; }
  // The load, or the unit record's actual total cooling capacity when that
  // is not above it (kW).
  double GetActualCapcity() override;
  // Takes its piping symbol out of the editor.
  void DeleteAllEntity() override;

  // 1 to 3 when the node is that extra link of the AHU, else 0.
  int GetExtraLinkIndex(const CEquipmentMap* pNode) const;

  // Stores the load (kW) and writes it as the unit record's cooling capacity.
  void SetLoad(double dbLoad);
  // Adds the capacity ranges (kW) of the kits behind the AHU's parent link;
  // the extra links are not counted. Always 1.
  int GetAhuBoxCapacityRange(double& dbMin, double& dbMax);

  // The piping symbol, placed with its left centre at the AHU's left point.
  CDrawAHUMap* CreateDrawEntity();
  // The wiring symbol, untitled, at the AHU's wiring position.
  CElectricAhuEntity* CreateElectricEntity();

  void SetStyle(CString szStyle) { m_szStyle = szStyle; }
  CString& GetStyle() { return m_szStyle; }
  void SetAhuName(CString szName) { AhuName = szName; }
  CString& GetAhuName() { return AhuName; }
  void SetDirection(CString szDirection) { m_szDirection = szDirection; }
  CString& GetDirection() { return m_szDirection; }
  void SetLeft(int bLeft) { m_bLeft = bLeft; }
  int& GetLeft() { return m_bLeft; }
  void SetHeatLoad(CString szValue) { m_szHeatLoad = szValue; }
  CString& GetHeatLoad() { return m_szHeatLoad; }
  void SetAirFlux(CString szValue) { m_szAirFlux = szValue; }
  CString& GetAirFlux() { return m_szAirFlux; }
  void SetESP(CString szValue) { m_szESP = szValue; }
  CString& GetESP() { return m_szESP; }
  void SetWeight(CString szValue) { m_szWeight = szValue; }
  CString& GetWeight() { return m_szWeight; }
  void SetPowerSupply(CString szValue) { m_szPowerSupply = szValue; }
  CString& GetPowerSupply() { return m_szPowerSupply; }
  void SetDimension(CString szValue) { m_szDimension = szValue; }
  CString& GetDimension() { return m_szDimension; }
  void SetModelString(CString szValue) { m_szModelString = szValue; }
  CString& GetModelString() { return m_szModelString; }
  void SetAhuFreshUnit(int bFresh) { AhuFreshUnit = bFresh; }
  int& GetAhuFreshUnit() { return AhuFreshUnit; }
  void SetElePoint(CPoint pt) { m_ElePoint = pt; }
  CPoint GetElePoint() const { return m_ElePoint; }

  CDrawAHUMap* m_pDrawAHUMap = nullptr;
  CEquipmentMap* LAST_EQUIPMENT1 = nullptr;
  CEquipmentMap* LAST_EQUIPMENT2 = nullptr;
  CEquipmentMap* LAST_EQUIPMENT3 = nullptr;
  // The AHU's own unit record, released with the node. m_pUnit points to it,
  // or to the record of the AHU's room row once it joins a system with
  // selection method 1 (SelectionMethodInForce); the row's record belongs to the row.
  CUnit m_Unit;
  CUnit* m_pUnit = &m_Unit;
  CString m_szStyle;
  CString AhuName;  // empty: the symbol shows "AHU-%d" of the number
  CString m_szDirection;
  int m_bLeft = 0;
  double m_dbLoad = 0;  // stored as "Load"
  CString m_szHeatLoad;
  CString m_szAirFlux;
  CString m_szESP;
  CString m_szWeight;
  CString m_szPowerSupply;
  CString m_szDimension;
  CString m_szReserved1, m_szReserved2, m_szReserved3;  // not stored
  CString m_szModelString;  // the model text shown under the symbol
  int AhuFreshUnit = 0;
  CString m_szReserved4;  // not stored
  CPoint m_ElePoint;      // position of the wiring symbol
  CElectricAhuEntity* m_pElectricAhuEntity = nullptr;
};
