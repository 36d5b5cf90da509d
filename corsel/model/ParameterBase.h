// CParameterBase: what floors, rooms and the load items of a room have in
// common: 24 hourly loads of the design day (hour 0 to 23, W) and the load
// texts that the calculations leave.
#pragma once

#include "afx.h"

class CRoom;

class AFX_EXT_CLASS CParameterBase {
 public:
  CParameterBase();
  CParameterBase(const CParameterBase&) = delete;
  CParameterBase& operator=(const CParameterBase&) = delete;
  virtual ~CParameterBase();

  // Fills the hourly arrays and the load texts; nothing in the base.
  virtual void Calculate() {}
  // A default hourly load; nothing in the base.
  virtual void FillDefaultLoad() {}
  // Copies both hourly total arrays and the type code (not the sensible loads,
  // not the texts).
  virtual void CopyValues(const CParameterBase* pOther);

  // The largest hourly value, never below 0.
  double GetMaxLoad() const;
  double GetMaxSensibleLoad() const;
  // The same, also stored in m_szLoad / m_szSensibleLoad as "%.0f".
  CString GetMaxLoadText();
  CString GetMaxSensibleLoadText();
  // "EAST" 0, "NORTHEAST" 1, "NORTH" 2, "NORTHWEST" 3, "WEST" 4, "SOUTHWEST" 5,
  // "SOUTH" 6, "SOUTHEAST" 7 (exact texts); any other text 0.
  static int GetDirectionIndex(const CString& szDirection);

  double m_dbHourLoad[24];          // total cooling load, W
  double m_dbHourLoad2[24];         // a second array, summed by floors, filled by no calculation
  int nStyle;                       // load-item type code 1 to 12; 0 for floors and rooms
  double m_dbHourSensibleLoad[24];  // sensible cooling load, W
  CRoom* m_pRoom;                   // the owning room of a load item, not owned
  CString m_szLoad;                 // cooling load, W
  CString m_szHeatLoad;             // heating load, W
  CString m_szSensibleLoad;         // peak sensible cooling load, W
};
