// The outdoor unit: a unit record with its series' combination table.
#pragma once

#include "Project.h"

class AFX_EXT_CLASS COutUnit : public CUnit {
 public:
  // "HorsePower" of the combination-table row of a module model; 0 when none.
  int GetHorsePower(CString szModel);
};
