// One room row of the project: a room's demand for one unit, with the unit
// record that realises it embedded. The project owns the rows; rooms and
// systems refer to them.
#pragma once

#include "Unit.h"

class AFX_EXT_CLASS CRowData {
 public:
  CRowData() = default;
  virtual ~CRowData() = default;

  CUnit m_Unit;
  CString m_szRoomName;
  CString m_szFloorName;
  CString m_szSystemName;
  CString m_szUnitCoolLoad;  // the unit's cooling capacity text
  CString m_szUnitHeatLoad;  // the unit's heating capacity text
};
