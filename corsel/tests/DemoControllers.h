// The demo project with controllers of every list a file keeps: each indoor
// unit its standard wired controller, an accessory of two and a group
// controller (and one of the older kind), the project's central list a
// gateway of two, a central-controller group one central controller.
#pragma once

#include "CenterControl.h"
#include "ControlSystemCatalogue.h"
#include "InUnitMap.h"
#include "Project.h"
#include "UnitSystem.h"

inline void AddDemoControllers(CProject& project, const CControlSystemCatalogue& catalogue) {
  auto entry = [&catalogue](const wchar_t* szModel, int nNum, int bStandard) {
    HController c;
    c.m_szModel = szModel;
    c.m_nType = catalogue.GetControlStyle(szModel).m_nType;
    c.m_nNum = nNum;
    c.m_bCheck = true;
    c.m_bIsStandard = bStandard;
    return c;
  };
  for (CUnitSystem* pSystem : project.m_ArrayUnitSystem) {
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      if (pNode->getType() != EQUIPMENT_IN) continue;
      auto* pIn = static_cast<CInUnitMap*>(pNode);
      pIn->m_ArrayStandardController.Add(entry(L"WRC-10", 1, 1));
      pIn->m_ArrayStandardController.Add(entry(L"ACC-01", 2, 0));
      pIn->m_ArrayGroupController.Add(entry(L"GRC-16", 1, 0));
      Controller own;
      own.m_szControlModel = L"WRC-10";
      own.m_nNum = 1;
      pIn->ControllAr.Add(own);
    }
  }
  project.m_CenterControlGroup.m_ArrayController.Add(entry(L"GTW-128", 2, 0));
  auto* pGroup = new CCenterControlGroup;
  pGroup->m_szGroupName = L"Group A";
  pGroup->m_ArrayController.Add(entry(L"CCM-16", 1, 0));
  pGroup->AddUnitSystem(project.m_ArrayUnitSystem[0]);
  project.m_CenterControllers.Add(pGroup);
}
