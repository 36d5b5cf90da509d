/*
 * Sets an empty outlet's parent, and at destruction drops the symbol pointer without deleting the
 * symbol.
 */
#include "NILUnitMap.h"


CNILUnitMap::CNILUnitMap(CEquipmentMap* pParent) : CEquipmentMap(EQUIPMENT_NIL) { m_pParent = pParent; }

CNILUnitMap::~CNILUnitMap() { m_pDrawNILUnitMap = nullptr; }

