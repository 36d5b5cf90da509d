// Least forms of model questions that the piping rules ask and that the
// system's load sums answer once those are in the tree. Each names the member it stands in for; the rules call them through
// this namespace so that the real members replace them in one place.
#pragma once

#include "afx.h"

class CUnitSystem;

namespace piping_standin {

// CUnitSystem::IsHaveFreshUnit: 1 when an indoor unit is a fresh-air unit or
// an AHU node carries the fresh-air flag.
AFX_EXT_API int IsHaveFreshUnit(CUnitSystem* pSystem);
// CUnitSystem::GetAllInUnitLoad and GetAllFreshUnitLoad (kW): the loads of the
// indoor units and AHUs, and of those among them that take fresh air.
AFX_EXT_API double GetAllInUnitLoad(CUnitSystem* pSystem);
AFX_EXT_API double GetAllFreshUnitLoad(CUnitSystem* pSystem);
// CUnitSystem::GetRatioAllFreshUnitToAllIDU: the fresh-air share of the indoor
// load; 0 without indoor load.
AFX_EXT_API double GetRatioAllFreshUnitToAllIDU(CUnitSystem* pSystem);
// CUnitSystem::GetDrawRatio: the indoor load over the outdoor node's load as a
// fraction; 0 when the outdoor load is not above 0.
AFX_EXT_API double GetDrawRatio(CUnitSystem* pSystem);

}  // namespace piping_standin
