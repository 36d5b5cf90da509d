// Walks that find the mode-selection box of an indoor unit in a system's tree.
#pragma once

#include "afx.h"

class CEquipmentMap;
class CUnitSystem;

// The first mode-selection box among the node's ancestors; null when the top
// of the tree comes first.
AFX_EXT_API CEquipmentMap* FindMSBoxAbove(CEquipmentMap* pNode);
// In a three-pipe system, the box above the first indoor unit of the control
// zone that carries the zone's controller; that unit's controller model goes
// into szControlModel. Null in other systems or without such a unit.
AFX_EXT_API CEquipmentMap* FindCopyMSMap(int nControlZoneNo, CString& szControlModel, CUnitSystem* pSystem);
