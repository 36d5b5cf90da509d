/*
 * Builds the label texts of units: the load lines of outdoor units, indoor units and AHUs, and a
 * node's display name. The outdoor and indoor lines take an optional save cache; with one, the
 * unit text, translations and active capacities come from it, and without one they are worked out
 * on the spot. Indoor texts are composed by local helpers from the active capacities, and with a
 * cache the finished text is asked for by the numbers it is made of. The AHU line and the node
 * name work without a cache.
 */
#include "NodeTexts.h"

#include "AHUMap.h"
#include "CustomSwitch.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "OutUnitMap.h"
#include "Project.h"
#include "ProjectSaveCache.h"
#include "UnitSystem.h"
#include "Unit.h"
#include "Units.h"

namespace {

// The capacity's share of the load in percent; 0 when either is not above 0.
double Percent(double dbCapacity, double dbLoad) {
  // The result is not capped: 4.5 kW against a load of 5 gives 90, and 6 kW gives 120.
  return dbLoad > 0 && dbCapacity > 0 ? dbCapacity / dbLoad * 100 : 0.0;
}

CString LoadText(double dbKW, CProjectSaveCache* pCache) {
  return pCache != nullptr ? pCache->LoadText(dbKW) : ConvertLoadFromKW(dbKW, TRUE);
}

}  // namespace

// A draw ratio of 1.0 or more, or ratio mode 1, selects the actual capacities; otherwise the TH100
// and HC100 values are shown. The indoor total follows in both cases.
CString OutUnitActiveLoadText(CUnitSystem& system, COutUnit& outUnit, CProjectSaveCache* pCache) {
  const CString szUnit = pCache != nullptr ? pCache->LoadUnitText() : GetLoadUnitText(0);
  const int nOduMode = pCache != nullptr ? pCache->OduCapacityModeForRatio() : getOdu_capacity_mode_for_ratio();
  const bool bActual = system.GetDrawRatio(1) >= 1.0 || nOduMode == 1;
  CString szText;
  if (bActual) {
    // The converted strings are temporaries that live until Format returns, so their buffers must
    // not be kept in pointers beyond this statement.
    szText.Format(L"ODU:%s/%s %s", ConvertLoadFromKW(outUnit.m_szActualCapacityTH, TRUE).GetString(),
                  ConvertLoadFromKW(outUnit.m_szActualCapacityHC, TRUE).GetString(), szUnit.GetString());
  } else {
    szText.Format(L"ODU:%s/%s%s", ConvertLoadFromKW(outUnit.m_szActualCapacityTH100, TRUE).GetString(),
                  ConvertLoadFromKW(outUnit.m_szActualCapacityHC100, TRUE).GetString(), szUnit.GetString());
  }
  CString szTotal;
  // The inner quotation marks are part of the key handed to the translation.
  const wchar_t* szTotalLabel = L"\"IDU Total\"";
  szTotal.Format(L"         %s:%s",
                 (pCache != nullptr ? pCache->Translated(szTotalLabel) : TranslateString(szTotalLabel)).GetString(),
                 system.GetIUTotal().GetString());
  return szText + szTotal;
}

namespace {

// The braces fill SActive by position, so the order of the three getters must match its members.
CInUnitMap::SActive ActiveOf(CInUnitMap& node, CProjectSaveCache* pCache) {
  if (pCache != nullptr) return pCache->Active(node);
  return {node.GetActiveTH(), node.GetActiveSH(), node.GetActiveHC()};
}

CString ActiveLoadText(const CInUnitMap::SActive& active, CProjectSaveCache* pCache) {
  const CString szUnit = pCache != nullptr ? pCache->LoadUnitText() : GetLoadUnitText(0);
  auto part = [&szUnit, pCache](const wchar_t* szLabel, double dbValue) {
    CString szPart;
    szPart.Format(L"%s:%s%s", (pCache != nullptr ? pCache->Translated(szLabel) : TranslateString(szLabel)).GetString(),
                  LoadText(dbValue, pCache).GetString(), szUnit.GetString());
    return szPart;
  };
  // Labels and field names cross here: dbTH stands under "TC", while "TH" labels dbHC.
  return part(L"\"TC\"", active.dbTH) + L"/" + part(L"\"SC\"", active.dbSH) + L"/" + part(L"\"TH\"", active.dbHC);
}

// Shows three room loads, each with the share the active capacity covers. The shares come from the
// unconverted numbers, so the display unit does not affect them: a load of 5 with 4.5 active gives
// "(90.0%)", and a load of 0 gives "(0.0%)".
CString RoomLoadText(const CUnit& unit, const CInUnitMap::SActive& active, CProjectSaveCache* pCache) {
  CString szText;
  szText.Format(L"%s(%.1f%%)/%s(%.1f%%)/%s(%.1f%%)%s", LoadText(unit.m_dbCoolRTC, pCache).GetString(),
                Percent(active.dbTH, unit.m_dbCoolRTC), LoadText(unit.m_dbCoolRSC, pCache).GetString(),
                Percent(active.dbSH, unit.m_dbCoolRSC), LoadText(unit.m_dbHeatRTC, pCache).GetString(),
                Percent(active.dbHC, unit.m_dbHeatRTC),
                (pCache != nullptr ? pCache->LoadUnitText() : GetLoadUnitText(0)).GetString());
  return szText;
}

}  // namespace

CString InUnitActiveLoadText(CInUnitMap& node, CProjectSaveCache* pCache) {
  const CInUnitMap::SActive active = ActiveOf(node, pCache);
  if (pCache == nullptr) return ActiveLoadText(active, nullptr);
  // Units of one model and pipe length carry the same text.
  return pCache->Label(CProjectSaveCache::kActiveLoadLabel, {active.dbTH, active.dbSH, active.dbHC},
                       [&] { return ActiveLoadText(active, pCache); });
}

CString InUnitRoomLoadText(CInUnitMap& node, CProjectSaveCache* pCache) {
  const CUnit* pUnit = node.m_pUnit;
  // Tested before the capacities are asked for, because the room loads are read from the unit
  // record.
  if (pUnit == nullptr) return CString();
  const CInUnitMap::SActive active = ActiveOf(node, pCache);
  if (pCache == nullptr) return RoomLoadText(*pUnit, active, nullptr);
  // The key is the six numbers RoomLoadText reads: three room loads and three active capacities.
  return pCache->Label(CProjectSaveCache::kRoomLoadLabel,
                       {pUnit->m_dbCoolRTC, pUnit->m_dbCoolRSC, pUnit->m_dbHeatRTC, active.dbTH, active.dbSH,
                        active.dbHC},
                       [&] { return RoomLoadText(*pUnit, active, pCache); });
}

CString AhuActiveLoadText(CAHUMap& node) {
  // The load becomes text first, like the stored capacity, so both go through the same conversion;
  // %g keeps six significant digits, so 12.34567 becomes 12.3457.
  CString szLoad = port::PointFormat(L"%g", node.GetLoad());
  const CString szUnit = GetLoadUnitText(0);
  const CString szActual = node.m_pUnit != nullptr ? node.m_pUnit->m_szActualCapacityTH : CString();
  CString szText;
  szText.Format(L"%s %s(%s %s)", ConvertLoadFromKW(szLoad, FALSE).GetString(), szUnit.GetString(),
                ConvertLoadFromKW(szActual, FALSE).GetString(), szUnit.GetString());
  return szText;
}

// A node as the person finds it on the diagram: a unit's or AHU's name, the
// outdoor unit's model number, else its kind and the number its symbol shows.
CString NodeNameText(CEquipmentMap* pNode) {
  if (!pNode) return CString();
  CString szName;
  // The kinds handled here return directly; the casts rely on the type code matching the node's
  // class.
  switch (pNode->getType()) {
    case EQUIPMENT_IN: {
      auto* pUnit = static_cast<CInUnitMap*>(pNode);
      if (!pUnit->m_szNo.IsEmpty()) return pUnit->m_szNo;
      // Without a stored name the project's prefix and the number stand in: prefix "IDU-" and
      // number 3 give "IDU-3", and without a project just "3".
      szName.Format(L"%s%d", g_pProject ? g_pProject->m_szIndoorUnitPrefix.GetString() : L"", pUnit->m_nNo);
      return szName;
    }
    case EQUIPMENT_AHU: {
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      if (!pAhu->AhuName.IsEmpty()) return pAhu->AhuName;
      szName.Format(L"AHU-%d", pAhu->m_nNo);
      return szName;
    }
    case EQUIPMENT_OUT: {
      COutUnit* pOut = static_cast<COutUnitMap*>(pNode)->GetOutUnit();
      return pOut ? pOut->m_szNo : CString();
    }
    default:
      break;
  }
  // The kinds the palette names, with the number their symbol shows.
  const wchar_t* szKind = nullptr;
  switch (pNode->getType()) {
    case EQUIPMENT_MP2: szKind = L"Joint"; break;
    case EQUIPMENT_MP4: szKind = L"4-way"; break;
    case EQUIPMENT_MS: szKind = L"Mode box"; break;
    case EQUIPMENT_AHUBOX: szKind = L"AHU kit"; break;
    case EQUIPMENT_AHUMP2: szKind = L"AHU joint"; break;
    default: break;
  }
  // A kind not listed above leaves the name empty, so at most its number is shown.
  szName = szKind ? TranslateString(szKind) : CString();
  if (pNode->m_nNo > 0) {
    CString szNo;
    szNo.Format(L" (%d)", pNode->m_nNo);
    szName += szNo;
  }
  // Trimming matters when there is no kind name: " (3)" becomes "(3)".
  return szName.Trim();
}
