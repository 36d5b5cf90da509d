// Product rules asked of the model's nodes and systems: the unit-type flags of
// an indoor unit, whether every indoor unit is of the second DC catalogue, and
// whether a system skips some pipe sizes.
#pragma once

#include "afx.h"

class CInUnitMap;
class CUnitSystem;

AFX_EXT_API int IsAllBrioIdu(CArray<CInUnitMap*, CInUnitMap*>& arrInUnit);
AFX_EXT_API int IsSkipSomeDN(CUnitSystem* pSystem);
AFX_EXT_API bool IsHighOrMiddleStaticPressUnit(CInUnitMap* pNode);
AFX_EXT_API bool IsLargeCapacityUnit(CInUnitMap* pNode);
