// The decoration panels that a system's indoor units need, and the control
// zones of its indoor units.
#include <algorithm>
#include <vector>

#include "ControlSystemCatalogue.h"
#include "InUnitMap.h"
#include "Material.h"
#include "ProductCatalogue.h"
#include "UnitSystem.h"

// ---------------------------------------------------------------------------
// Panels

void CUnitSystem::InitPanelAr() {
  for (CPanelInfo* pPanel : m_PanelAr) delete pPanel;
  m_PanelAr.RemoveAll();
  if (g_pProductCatalogue == nullptr) return;
  for (const CIndexContent& record : g_pProductCatalogue->m_arrIndexContent) {
    if (record.m_szCassetteDecoPanel.IsEmpty()) continue;
    auto* pPanel = new CPanelInfo;
    pPanel->m_szModel = record.m_szCassetteDecoPanel;
    m_PanelAr.Add(pPanel);
  }
}

namespace {

CString PanelOf(const CMUnit& item) {
  if (g_pProductCatalogue == nullptr) return CString();
  return g_pProductCatalogue
      ->GetIndexContent(item.m_szProductName, item.m_szContents, item.m_szRefrigerant, item.m_szSeries, item.m_szPrefix)
      .m_szCassetteDecoPanel;
}

}  // namespace

void CUnitSystem::StatisPanelAr() {
  InitPanelAr();
  for (CMUnit* pItem : m_Material.m_UnitAr) {
    if (pItem == nullptr) continue;
    const CString szPanel = PanelOf(*pItem);
    for (CPanelInfo* pPanel : m_PanelAr)
      if (pPanel->m_szModel == szPanel) pPanel->m_nQuantity += pItem->m_nCount;
  }
}

CPanelInfo* CUnitSystem::GetPanelInfo(CMUnit* pItem) {
  if (pItem == nullptr) return nullptr;
  const CString szPanel = PanelOf(*pItem);
  for (CPanelInfo* pPanel : m_PanelAr)
    if (pPanel->m_szModel == szPanel) return pPanel;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Control zones

int CUnitSystem::IsUsedControlZoneNo(int nZone) const {
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
    if (pIn != nullptr && pIn->m_nControlZoneNo == nZone) return 1;
  }
  return 0;
}

int CUnitSystem::GetDefaultControlZoneNo() const {
  int nZone = 1;
  while (IsUsedControlZoneNo(nZone)) nZone++;
  return nZone;
}

void CUnitSystem::InitAllZoneNo() {
  // Each unit without a zone, in order, gets the smallest zone not in use at
  // that moment, as GetDefaultControlZoneNo gives it; the zones in use are
  // gathered once, so a system of many such units is not walked per unit.
  std::vector<CInUnitMap*> units;
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) units.push_back(pIn);
  // Only zones up to one past the number of units can be the smallest free one.
  std::vector<bool> used(units.size() + 2, false);
  for (const CInUnitMap* pIn : units)
    if (pIn->m_nControlZoneNo >= 1 && static_cast<size_t>(pIn->m_nControlZoneNo) < used.size())
      used[static_cast<size_t>(pIn->m_nControlZoneNo)] = true;
  size_t nFree = 1;
  for (CInUnitMap* pIn : units) {
    if (pIn->m_nControlZoneNo != -1) continue;
    while (used[nFree]) nFree++;
    pIn->m_nControlZoneNo = static_cast<int>(nFree);
    used[nFree] = true;
  }
}

int CUnitSystem::GetQuantityInUnitOfNo(int nZone, CInUnitMap* pUnit) const {
  int nCount = 0;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
    if (pIn != nullptr && pIn != pUnit && pIn->m_nControlZoneNo == nZone) nCount++;
  }
  return nCount;
}

int CUnitSystem::FindAllZoneNo(CStringArray& arZones) {
  arZones.RemoveAll();
  std::vector<int> zones;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
    if (pIn == nullptr) continue;
    if (pIn->m_nControlZoneNo < 1) pIn->InitControlZoneNo();
    if (std::find(zones.begin(), zones.end(), pIn->m_nControlZoneNo) == zones.end())
      zones.push_back(pIn->m_nControlZoneNo);
  }
  std::sort(zones.begin(), zones.end());
  for (int nZone : zones) {
    CString szZone;
    szZone.Format(L"%d", nZone);
    arZones.Add(szZone);
  }
  return static_cast<int>(arZones.GetSize());
}

void CUnitSystem::CheckControllerOfZone() {
  CStringArray arZones;
  FindAllZoneNo(arZones);
  for (const CString& szZone : arZones) {
    const int nZone = _wtoi(szZone.GetString());
    for (CEquipmentMap* pNode : m_EquipmentAr) {
      auto* pUnit = dynamic_cast<CInUnitMap*>(pNode);
      if (pUnit == nullptr || pUnit->m_nControlZoneNo != nZone) continue;
      CArray<CEquipmentMap*, CEquipmentMap*> arSame;
      pUnit->GetSameZoneUnitsOfMS(arSame);
      if (arSame.GetSize() <= 1) continue;
      // The first unit with controllers keeps them, unless one of them
      // serves a single unit and is drawn; the later ones lose theirs.
      bool bMet = false;
      for (CEquipmentMap* pSame : arSame) {
        auto* pIn = static_cast<CInUnitMap*>(pSame);
        if (bMet) {
          pIn->ControllAr.RemoveAll();
          pIn->m_szControlModel.Empty();
          continue;
        }
        if (pIn->ControllAr.IsEmpty()) {
          pIn->m_szControlModel.Empty();
          continue;
        }
        bMet = true;
        const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
        if (pCatalogue == nullptr) continue;
        for (const Controller& controller : pIn->ControllAr) {
          const CControlStyle style = pCatalogue->GetControlStyle(controller.m_szControlModel);
          if (style.m_nMaxUnitNum <= 1 && style.m_bIsDraw) {
            pIn->ControllAr.RemoveAll();
            pIn->m_szControlModel.Empty();
            break;
          }
        }
      }
    }
  }
}
