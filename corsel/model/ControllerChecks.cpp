// The controller rules that stand on the project model: the quantity of a
// central-controller group, and the series checks and clean-ups that run
// when the controller page is shown.
#include <algorithm>

#include "CenterControl.h"
#include "ControlSystemCatalogue.h"
#include "ControllerRules.h"
#include "InUnitMap.h"
#include "Project.h"
#include "UnitSystem.h"

namespace {

// The count divided by the limit, rounded up; 0 when the limit is not above 0.
int Need(int nCount, int nLimit) {
  // A limit of zero or less asks for nothing, and returning here also avoids a division by zero.
  // Otherwise 17 items at 16 each give 1 + 1 = 2, while 16 items give exactly 1.
  if (nLimit <= 0) return 0;
  return nCount / nLimit + (nCount % nLimit != 0 ? 1 : 0);
}

// Calls visit for every indoor-unit node of the project; visit returns false
// to stop the walk.
template <class Visit>
bool ForEachInUnit(CProject& project, Visit visit) {
  for (CUnitSystem* pSystem : project.m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
      // The type test has to come first, because the static_cast below checks nothing itself.
      if (pNode == nullptr || pNode->getType() != EQUIPMENT_IN) continue;
      if (!visit(*static_cast<CInUnitMap*>(pNode))) return false;
    }
  }
  return true;
}

// CheckControllerSeries with the project's all-Brio answer already known.
int FitsProjectSeries(const HController& controller, const CControlSystemCatalogue* pCatalogue, bool bAllBrio) {
  // Accessories (kind 2) fit every project; without a catalogue, or when the project is not all
  // Brio, no controller is refused.
  if (pCatalogue == nullptr || controller.m_nType == 2 || !bAllBrio) return 1;
  // An unknown model yields a default record, whose m_bIsOnlyBrio is 0, so an all-Brio project
  // refuses it.
  return pCatalogue->GetControlStyle(controller.m_szModel).m_bIsOnlyBrio ? 1 : 0;
}

}  // namespace

// Takes the largest of four separate needs, not their sum: needs of 2, 1, 0 and 3 give 3. Without
// a group or a rule for the model the result is 0, and a rule limit of 0 has no influence on the
// maximum.
int CCenterControllerCal::CalculateQuantity(CString szModel) {
  SControllerCal rule;
  if (m_pGroup == nullptr || !FindRule(szModel, rule)) return 0;
  const int nOdu = Need(m_pGroup->GetOduQuantity(), rule.m_nMaxOduQuantity);
  const int nSystems = Need(m_pGroup->GetSysQuantity(), rule.m_nMaxSystemsQuantity);
  const int nCustom =
      Need(m_pGroup->GetCustomControllerModelCount(rule.m_szCustomControllerModel), rule.m_nCustomControllerCount);
  const int nIdu = Need(m_pGroup->GetIduQuantity(), rule.m_nMaxIduQuantity);
  return std::max({nOdu, nSystems, nCustom, nIdu});
}

int CheckControllerSeries(HController controller) {
  return FitsProjectSeries(controller, ControllerCatalogue(), g_pProject != nullptr && g_pProject->IsAllBrioSystem());
}

// Tests group controllers only, and strictly both ways: a Brio-only controller needs a Brio unit,
// and any other one needs a non-Brio unit.
int CheckGroupControllerSeries(CInUnitMap* pUnit, HController controller) {
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  if (pUnit == nullptr || pCatalogue == nullptr || controller.m_nType != 4) return 1;
  const bool bBrioOnly = pCatalogue->GetControlStyle(controller.m_szModel).m_bIsOnlyBrio != 0;
  return bBrioOnly == (pUnit->IsBrioIdu() != 0) ? 1 : 0;
}

int CheckInUnitControllerSeries() {
  if (g_pProject == nullptr) return 1;
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  // One answer for the whole walk: the systems do not change during it.
  const bool bAllBrio = g_pProject->IsAllBrioSystem() != 0;
  // The first misfit makes the lambda return false, which ends the whole walk and leaves bFits
  // false.
  const bool bFits = ForEachInUnit(*g_pProject, [&](CInUnitMap& unit) {
    // Group controllers must pass the project test and the unit test; the standard ones below take
    // only the project test.
    for (const HController& controller : unit.m_ArrayGroupController)
      if (!FitsProjectSeries(controller, pCatalogue, bAllBrio) || !CheckGroupControllerSeries(&unit, controller))
        return false;
    for (const HController& controller : unit.m_ArrayStandardController)
      if (!FitsProjectSeries(controller, pCatalogue, bAllBrio)) return false;
    return true;
  });
  return bFits ? 1 : 0;
}

// Returns 2 when an all-Brio project has a selected central or BMS record with a quantity above 0,
// 1 when any other project has entries in m_CenterControllers, and 0 otherwise.
int CheckCenterControlMode() {
  if (g_pProject == nullptr) return 0;
  if (g_pProject->IsAllBrioSystem()) {
    const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
    if (pCatalogue == nullptr) return 0;
    for (const auto* pList : {&pCatalogue->m_BMSArray, &pCatalogue->m_ZPNArray})
      for (const CControlStyle& style : *pList)
        if (style.m_bSelect && style.m_nNum > 0) return 2;
    return 0;
  }
  return g_pProject->m_CenterControllers.GetSize() > 0 ? 1 : 0;
}

int ClearInUnitControllers() {
  if (g_pProject == nullptr) return 1;
  ForEachInUnit(*g_pProject, [](CInUnitMap& unit) {
    unit.m_ArrayStandardController.RemoveAll();
    unit.m_ArrayGroupController.RemoveAll();
    // Returning true keeps the walk going; false would leave the remaining units uncleared.
    return true;
  });
  return 1;
}

// Clears one of two stores. A non-zero argument empties only m_CenterControllers; 0 leaves that
// list alone and resets the group's entries and the catalogue's records, which themselves stay in
// their lists.
void ClearCenterControlSelection(int nGroups) {
  if (nGroups != 0) {
    if (g_pProject != nullptr) g_pProject->m_CenterControllers.RemoveAll();
    return;
  }
  if (g_pProject != nullptr) {
    for (HController& entry : g_pProject->m_CenterControlGroup.m_ArrayController) {
      entry.m_bCheck = false;
      entry.m_nNum = 0;
    }
  }
  if (CControlSystemCatalogue* pCatalogue = ControllerCatalogue()) {
    for (auto* pList : {&pCatalogue->m_BMSArray, &pCatalogue->m_ZPNArray}) {
      for (CControlStyle& style : *pList) {
        style.m_bSelect = 0;
        style.m_nNum = 0;
        style.m_bIsShow = 0;
      }
    }
  }
}
