#include "Material.h"

CMaterial::~CMaterial() {
  for (CMUnit* pUnit : m_UnitAr) delete pUnit;
  m_UnitAr.RemoveAll();
  m_pUnitSystem = nullptr;
}
