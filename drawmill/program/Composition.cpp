// The drawing compositions of the document: the piping drawing with its
// branch and pipe lists, and the wiring drawing with its controller zones and
// AHU-kit chains.
#include "Composition.h"

#include <algorithm>

#include "AHUGeoPlotter.h"
#include "DwgDocument.h"
#include "EquipmentMap.h"
#include "SymbolTools.h"
#include "UnitSystem.h"

namespace {

constexpr double kListText = 100.0;  // every table text
constexpr int kRowPitch = 180;       // 80 plus the text height

// Columns are given as offsets from the row's start, so callers move one point down per row and
// leave its x alone.
void ListText(CAHUGeoPlotter* pPlotter, const AcGePoint3d& pt, int nRight, const CString& szText) {
  pPlotter->DrawTextW(MovePointRight(pt, nRight), kListText, 0.0, szText);
}

// The style is tested before the cast, since only style 1 nodes are read as CInUnitMap; a null
// node simply does not match.
bool IsIndoorZone(CEquipmentMap* pNode, int nZone) {
  return pNode != nullptr && pNode->m_nStyle == 1 && static_cast<CInUnitMap*>(pNode)->m_nControlZoneNo == nZone;
}

}  // namespace

// Every composition checks this first, and DrawBranchAndPipeLists relies on it when it casts node
// 0 to COutUnitMap without a further test.
bool HasOutdoorRoot(CUnitSystem* pSystem) {
  if (pSystem == nullptr || pSystem->GetEquipmentMapCount() < 1) return false;
  CEquipmentMap* pRoot = pSystem->GetEquipmentMap(0);
  return pRoot != nullptr && pRoot->m_nStyle == 0;
}

// ---- piping drawing ------------------------------------------------------------

void ComposePipingDrawing(CUnitSystem* pSystem, const AcGePoint3d& ptOrigin, CAHUGeoPlotter* pPlotter) {
  if (!HasOutdoorRoot(pSystem)) return;
  // Every pipe label and the pipe list look pipes up by number.
  const CPipeNumberIndex pipeNumbers(pSystem);
  // These statics are shared by all nodes and outlive a drawing. They are reset before the layout
  // so that, for example, the columns set by an earlier wiring drawing do not carry over into the
  // alignment below.
  CEquipmentMap::s_bPipingMode = 1;
  CEquipmentMap::s_pLastAHUBox = nullptr;
  CEquipmentMap::s_dbMP4ColumnX = CEquipmentMap::s_dbMSColumnX = CEquipmentMap::s_dbUnitColumnX =
      AcGePoint3d(0, 0, 0);
  CEquipmentMap* pRoot = pSystem->GetEquipmentMap(0);
  pRoot->PlaceAt(ptOrigin);
  pRoot->LayoutChildren();

  const int nCount = pSystem->GetEquipmentMapCount();
  // An AHU joint whose left upstream lies right of its right upstream moves
  // 2000 right of the left one; a joint without both links stays.
  for (int i = 0; i < nCount; ++i) {
    auto* pJoint = dynamic_cast<CAHUMP2Map*>(pSystem->GetEquipmentMap(i));
    if (pJoint == nullptr || pJoint->m_pLastLeft == nullptr || pJoint->m_pLastRight == nullptr) continue;
    if (pJoint->m_pLastLeft->m_ptPosition.x > pJoint->m_pLastRight->m_ptPosition.x) {
      // With the left upstream at x 9000 and the right one at x 5000, the joint goes to x 11000 at
      // the height of the right one. Its children are laid out again because they were placed from
      // its old position.
      pJoint->PlaceAt(AcGePoint3d(pJoint->m_pLastLeft->m_ptPosition.x + 2000, pJoint->m_pLastRight->m_ptPosition.y, 0));
      pJoint->LayoutChildren();
    }
  }
  // Alignment comes before drawing within each node, so the symbol is drawn at the node's final
  // place.
  for (int i = 0; i < nCount; ++i) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr) continue;
    pNode->AlignToColumn(CEquipmentMap::s_dbMP4ColumnX, 3);
    pNode->AlignToColumn(CEquipmentMap::s_dbMSColumnX, 4);
    pNode->AlignToColumn(CEquipmentMap::s_dbUnitColumnX, 1);
    pNode->AlignToColumn(CEquipmentMap::s_dbUnitColumnX, 6);
    pNode->DrawPipingSymbol(pPlotter);
  }
  // Pipes need a pass of their own: in the loop above, nodes further down the list are not yet
  // aligned, and a pipe drawn there could end at a position that still changes.
  for (int i = 0; i < nCount; ++i)
    if (CEquipmentMap* pNode = pSystem->GetEquipmentMap(i)) pNode->DrawPipes(pPlotter);
  DrawBranchAndPipeLists(pSystem, pPlotter);
}

void DrawBranchAndPipeLists(CUnitSystem* pSystem, CAHUGeoPlotter* pPlotter) {
  if (!HasOutdoorRoot(pSystem)) return;
  auto* pOutdoor = static_cast<COutUnitMap*>(pSystem->GetEquipmentMap(0));
  // pt is the cursor for both lists and only moves down from here. For an outdoor unit 2000 wide
  // and 1000 high it starts 900 left of the unit's position and 800 below it.
  AcGePoint3d pt = MovePointDown(MovePointRight(pOutdoor->m_ptPosition, -0.45 * pOutdoor->m_dbWidth),
                                 pOutdoor->m_dbHeight / 2 + 300);
  ListText(pPlotter, pt, 0, L"Branch list");
  pt = MovePointDown(pt, 80);
  pPlotter->DrawLine(pt, MovePointRight(pt, 1600));
  pt = MovePointDown(pt, kRowPitch);
  ListText(pPlotter, pt, 0, L"SYMBOL");
  ListText(pPlotter, pt, 800, L"MODEL");
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr) continue;
    if (i == 0) {
      CString szModel;
      const int nModules = pSystem->GetModuleBranchModel(szModel);
      // Two, three or four modules give a row; any other count leaves the label null. The skip
      // happens before pt moves, so no blank row is left.
      const wchar_t* szLabel = nModules == 2 ? L"L" : nModules == 3 ? L"L+M" : nModules == 4 ? L"L+M+N" : nullptr;
      if (szLabel == nullptr) continue;
      pt = MovePointDown(pt, kRowPitch);
      ListText(pPlotter, pt, 0, szLabel);
      ListText(pPlotter, pt, 800, szModel);
    } else if (pNode->m_nStyle == 2) {
      pt = MovePointDown(pt, kRowPitch);
      CString szLabel;
      szLabel.Format(L"B%d", pNode->m_nNo);
      ListText(pPlotter, pt, 0, szLabel);
      ListText(pPlotter, pt, 800, static_cast<CMP2Map*>(pNode)->m_szModel);
    }
  }

  pt = MovePointDown(pt, 400);
  ListText(pPlotter, pt, 0, L"Pipe list");
  pt = MovePointDown(pt, 80);
  const int nStyle = pSystem->GetConnectPipeStyle();
  CString szId, szLiquid, szGas, szSecondGas, szLength;
  // Styles -1 and 2 get one gas column; the remaining styles fall through to the wider table with
  // two gas columns below.
  if (nStyle == -1 || nStyle == 2) {
    pPlotter->DrawLine(pt, MovePointRight(pt, 2600));
    pt = MovePointDown(pt, kRowPitch);
    ListText(pPlotter, pt, 0, L"SYMBOL");
    ListText(pPlotter, pt, 650, L"LIQUID");
    ListText(pPlotter, pt, 1300, L"GAS");
    ListText(pPlotter, pt, 1950, L"LENGTH");
    const int nPipes = pSystem->GetPipeCount();
    for (int n = 1; n <= nPipes; ++n) {
      // A number without texts is skipped before the cursor moves, so the rows stay evenly spaced.
      if (!pOutdoor->FindPipeTexts(n, szId, szLiquid, szGas, szLength)) continue;
      pt = MovePointDown(pt, kRowPitch);
      ListText(pPlotter, pt, 0, szId);
      ListText(pPlotter, pt, 650, szLiquid);
      ListText(pPlotter, pt, 1300, szGas);
      ListText(pPlotter, pt, 1950, szLength);
    }
    return;
  }
  pPlotter->DrawLine(pt, MovePointRight(pt, 3600));
  pt = MovePointDown(pt, kRowPitch);
  ListText(pPlotter, pt, 0, L"SYMBOL");
  ListText(pPlotter, pt, 720, L"LIQUID");
  ListText(pPlotter, pt, 1440, L"GAS(Hi)");
  ListText(pPlotter, pt, 2160, L"GAS(Low)");
  ListText(pPlotter, pt, 2880, L"LENGTH");
  // Here the numbers run below the node count, not up to GetPipeCount as in the narrower table;
  // those that find no texts are skipped.
  for (int m = 1; m < pSystem->GetEquipmentMapCount(); ++m) {
    if (!pOutdoor->FindPipeTexts3(m, szId, szLiquid, szSecondGas, szGas, szLength)) continue;
    pt = MovePointDown(pt, kRowPitch);
    ListText(pPlotter, pt, 0, szId);
    ListText(pPlotter, pt, 720, szLiquid);
    ListText(pPlotter, pt, 1440, szGas);
    ListText(pPlotter, pt, 2160, szSecondGas);
    ListText(pPlotter, pt, 2880, szLength);
  }
}

void CDwgDocument::MakePipingDrawing() {
  // FinishDrawing leaves the document without a writer, so a second call on the same document
  // stops here.
  if (m_pWriter == nullptr || !HasOutdoorRoot(m_pSystem)) return;
  CAHUGeoPlotter plotter;
  ComposePipingDrawing(m_pSystem, m_ptOrigin, &plotter);
  FinishDrawing(&plotter, AfxGetMainWnd());
}

// ---- wiring drawing ------------------------------------------------------------

void LayoutWiringDrawing(CUnitSystem* pSystem, const AcGePoint3d& ptOrigin) {
  if (!HasOutdoorRoot(pSystem)) return;
  CEquipmentMap::s_bPipingMode = 0;
  CEquipmentMap::s_pLastAHUBox = nullptr;
  CEquipmentMap* pRoot = pSystem->GetEquipmentMap(0);
  pRoot->PlaceAt(ptOrigin);
  pRoot->LayoutChildren();
  const double dbColumn = ptOrigin.x + 5000;
  // Set after the layout, so these values hold whatever the layout did to them. Only x is
  // assigned; an origin at x 2000 puts all three columns at 7000.
  CEquipmentMap::s_dbMP4ColumnX.x = CEquipmentMap::s_dbMSColumnX.x = CEquipmentMap::s_dbUnitColumnX.x = dbColumn;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr) continue;
    pNode->AlignToColumn(CEquipmentMap::s_dbMP4ColumnX, 3);
    pNode->AlignToColumn(CEquipmentMap::s_dbMSColumnX, 4);
    pNode->AlignToColumn(CEquipmentMap::s_dbUnitColumnX, 1);
    pNode->AlignToColumn(CEquipmentMap::s_dbUnitColumnX, 5);  // AHU kits; AHUs stay
  }
}

void ComposeWiringDrawing(CUnitSystem* pSystem, const AcGePoint3d& ptOrigin, CAHUGeoPlotter* pPlotter) {
  if (!HasOutdoorRoot(pSystem)) return;
  LayoutWiringDrawing(pSystem, ptOrigin);
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr) continue;
    // AHUs (style 6) get no symbol here, because DrawWiringLinks draws each one beside its top
    // kit.
    switch (pNode->m_nStyle) {
      case 0:
      case 1:
      case 4:
      case 5: pNode->DrawWiringSymbol(pPlotter); break;
      default: break;
    }
  }
  DrawWiringLinks(pSystem, pPlotter);
}

void DrawWiringLinks(CUnitSystem* pSystem, CAHUGeoPlotter* pPlotter) {
  if (pSystem == nullptr || pSystem->GetEquipmentMap(0) == nullptr) return;
  std::vector<CEquipmentMap*> units, boxes, ahus;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr) continue;
    if (pNode->m_nStyle == 1) units.push_back(pNode);
    if (pNode->m_nStyle == 6) ahus.push_back(pNode);
    if (pNode->m_nStyle == 4) {
      boxes.push_back(pNode);
      static_cast<CMSMap*>(pNode)->DrawSignalWiring(pPlotter, 0);
    }
  }
  // Sorting also numbers the nodes, and the zone helpers below compare those numbers, so it must
  // come before any of them.
  units = SortByHeight(units, true);
  boxes = SortByHeight(boxes, true);
  ahus = SortByHeight(ahus, true);

  // One controller per zone, beside the zone's top unit.
  std::vector<int> zones;
  for (CEquipmentMap* pNode : units) {
    auto* pUnit = static_cast<CInUnitMap*>(pNode);
    // Zone numbers of 0 or less mean no controller. As units run from top to bottom, the first
    // unit met for a zone is its highest one.
    if (pUnit->m_nControlZoneNo <= 0 || std::find(zones.begin(), zones.end(), pUnit->m_nControlZoneNo) != zones.end())
      continue;
    pUnit->DrawZoneController(pPlotter);
    zones.push_back(pUnit->m_nControlZoneNo);
  }
  // Narrow zones first, each on the lane outside the zones it encloses.
  std::vector<ZoneLevel> records;
  // The zone count is taken once, because TakeNarrowestZone removes an entry from zones on each
  // pass. All records exist before the first level is assigned.
  for (size_t k = 0, nZones = zones.size(); k < nZones; ++k) records.push_back({TakeNarrowestZone(units, zones), -1});
  for (size_t k = 0; k < records.size(); ++k) {
    const int nZone = records[k].nZone;
    const int nLevel = AssignZoneLevel(units, records, nZone);
    CInUnitMap* pPrevious = nullptr;
    for (CEquipmentMap* pNode : units) {
      if (!IsIndoorZone(pNode, nZone)) continue;
      auto* pUnit = static_cast<CInUnitMap*>(pNode);
      // The first unit of a zone gets a null predecessor; each later one is linked to the unit
      // above it in the same zone.
      pUnit->DrawZoneLink(pPlotter, pPrevious, nLevel);
      pPrevious = pUnit;
    }
  }
  // Each AHU beside its top kit, the kits linked one to the next.
  for (CEquipmentMap* pAhu : ahus) {
    AcArray<CEquipmentMap*> found;
    CollectAHUBoxes(pAhu, found);
    std::vector<CEquipmentMap*> kits;
    for (int i = 0; i < found.length(); ++i)
      if (found[i] != nullptr) kits.push_back(found[i]);
    kits = SortByHeight(kits, true);
    // front() needs at least one kit, so an AHU without kits is passed over.
    if (kits.empty()) continue;
    static_cast<CAHUBoxMap*>(kits.front())->DrawLinkedAHU(pPlotter, static_cast<CAHUMap*>(pAhu));
    CAHUBoxMap* pPrevious = nullptr;
    for (CEquipmentMap* pKit : kits) {
      static_cast<CAHUBoxMap*>(pKit)->DrawKitLink(pPlotter, pPrevious, 0);
      pPrevious = static_cast<CAHUBoxMap*>(pKit);
    }
  }
}

void CDwgDocument::MakeWiringDrawing() {
  if (m_pWriter == nullptr || !HasOutdoorRoot(m_pSystem)) return;
  CAHUGeoPlotter plotter;
  ComposeWiringDrawing(m_pSystem, m_ptOrigin, &plotter);
  FinishDrawing(&plotter, nullptr);
}

// Repeatedly takes the node with the greatest y. Heights -100, -300 and -200 come out as -100,
// -200, -300 with sequence numbers 2, 1, 0. The numbers are written into the nodes themselves, and
// null entries are not allowed.
std::vector<CEquipmentMap*> SortByHeight(const std::vector<CEquipmentMap*>& nodes, bool bNumber) {
  std::vector<CEquipmentMap*> remaining = nodes;
  std::vector<CEquipmentMap*> sorted;
  while (!remaining.empty()) {
    size_t nCandidate = remaining.size() - 1;
    for (size_t i = 0; i + 1 < remaining.size(); ++i)
      if (remaining[i]->m_ptPosition.y > remaining[nCandidate]->m_ptPosition.y) nCandidate = i;
    CEquipmentMap* pTaken = remaining[nCandidate];
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(nCandidate));
    if (bNumber) pTaken->m_nSequence = static_cast<int>(remaining.size());
    sorted.push_back(pTaken);
  }
  return sorted;
}

// Without a matching unit the result is false and the range stays inverted, 0 to 9999.
// AssignZoneLevel ignores the result, because no sequence number lies inside such a range.
bool GetZoneRange(const std::vector<CEquipmentMap*>& units, int nZone, int& nMax, int& nMin) {
  nMax = 0;
  nMin = 9999;
  bool bFound = false;
  for (CEquipmentMap* pNode : units) {
    if (!IsIndoorZone(pNode, nZone)) continue;
    nMax = std::max(nMax, pNode->m_nSequence);
    nMin = std::min(nMin, pNode->m_nSequence);
    bFound = true;
  }
  return bFound;
}

// A zone whose units have numbers 5 and 2 spans 3; a zone with one unit, or none, spans 0.
int GetZoneSpan(const std::vector<CEquipmentMap*>& units, int nZone) {
  int nMax = 0, nMin = 0;
  return GetZoneRange(units, nZone, nMax, nMin) ? nMax - nMin : 0;
}

int TakeNarrowestZone(const std::vector<CEquipmentMap*>& units, std::vector<int>& zones) {
  if (zones.empty()) return -1;
  size_t nBest = 0;
  // The strict comparison keeps the earlier entry on a tie, so of two equally narrow zones the one
  // listed first is taken.
  for (size_t i = 1; i < zones.size(); ++i)
    if (GetZoneSpan(units, zones[i]) < GetZoneSpan(units, zones[nBest])) nBest = i;
  const int nZone = zones[nBest];
  zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(nBest));
  return nZone;
}

// Zones must come narrowest first, so that enclosed zones already have their levels. With zone 1
// on units 4 and 0, zone 2 on 3 and 1 and zone 3 on 2, zone 3 gets level 0, zone 2 gets 1 and zone
// 1 gets 2.
int AssignZoneLevel(const std::vector<CEquipmentMap*>& units, std::vector<ZoneLevel>& records, int nZone) {
  int nMax = 0, nMin = 9999;
  GetZoneRange(units, nZone, nMax, nMin);
  bool bEncloses = false;
  int nDeepest = 0;
  for (CEquipmentMap* pNode : units) {
    auto* pUnit = static_cast<CInUnitMap*>(pNode);
    // Units on the zone's own end positions do not count as enclosed; only numbers strictly
    // between them do.
    if (pUnit->m_nControlZoneNo == nZone || pUnit->m_nSequence <= nMin || pUnit->m_nSequence >= nMax) continue;
    bEncloses = true;
    // A unit without a zone has no record and counts as level 0, so enclosing it still moves the
    // zone out to lane 1. A zone not yet placed yields -1, which the maximum ignores.
    nDeepest = std::max(nDeepest, FindZoneLevel(records, pUnit->m_nControlZoneNo));
  }
  const int nLevel = bEncloses ? nDeepest + 1 : 0;
  SetZoneLevel(records, nZone, nLevel);
  return nLevel;
}

int FindZoneLevel(const std::vector<ZoneLevel>& records, int nZone) {
  for (const ZoneLevel& record : records)
    if (record.nZone == nZone) return record.nLevel;
  return 0;
}

// Changes an existing record only; an unknown zone is not added, which is why the records are
// filled beforehand.
void SetZoneLevel(std::vector<ZoneLevel>& records, int nZone, int nLevel) {
  for (ZoneLevel& record : records) {
    if (record.nZone == nZone) {
      record.nLevel = nLevel;
      return;
    }
  }
}
