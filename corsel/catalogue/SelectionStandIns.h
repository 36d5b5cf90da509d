// Least forms of the system sums that the outdoor selection asks for, until
// the system answers them itself. Each names the CUnitSystem member it stands
// in for; the selection calls them through this namespace so that the real
// members replace them in one place.
#pragma once

#include "afx.h"

class CUnitSystem;

namespace selection_standin {

// CUnitSystem::CalAllATH / CalAllAHC: every indoor unit recomputes its actual
// capacities; the system keeps their sums (m_dbAllATH, m_dbAllAHC).
void CalAllATH(CUnitSystem* pSystem);
void CalAllAHC(CUnitSystem* pSystem);
// CUnitSystem::GetAllATH (plus the AHU loads when the system has AHU
// equipment) and GetAllAHC.
double GetAllATH(CUnitSystem* pSystem);
double GetAllAHC(CUnitSystem* pSystem);
// CUnitSystem::GetAllModelCapacityTH: the indoor units' model capacities (the
// heating capacities when the project selects by heating) and the AHU loads.
double GetAllModelCapacityTH(CUnitSystem* pSystem);
// CUnitSystem::GetAllCapacityTH / GetAllCapacityHC: rated indoor capacities.
double GetAllCapacityTH(CUnitSystem* pSystem);
double GetAllCapacityHC(CUnitSystem* pSystem);
// CUnitSystem::IsHaveAirUnit: 1 when an indoor unit is a fresh-air unit.
int IsHaveAirUnit(CUnitSystem* pSystem);

}  // namespace selection_standin
