// Floors and systems added to a project as the pages add them, for the tests
// of rooms, rows and systems.
#pragma once

#include "Project.h"

inline CFloor* AddTestFloor(CProject& project, int nNo, const wchar_t* szName) {
  auto* pFloor = new CFloor;
  pFloor->m_nFloorNo = nNo;
  pFloor->m_szName = szName;
  project.m_ArrayFloor.Add(pFloor);
  return pFloor;
}

inline CUnitSystem* AddTestSystem(CProject& project, const wchar_t* szName) {
  auto* pSystem = new CUnitSystem(2);
  pSystem->SetSystemName(szName);
  project.m_ArrayUnitSystem.Add(pSystem);
  return pSystem;
}
