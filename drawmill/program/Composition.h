// The piping and wiring compositions of a system: the layout of its tree,
// every symbol and pipe, the branch and pipe lists, and the wiring drawing's
// controller zones and AHU-kit chains. The document's MakePipingDrawing and
// MakeWiringDrawing run them into a plotter and end the drawing.
#pragma once

#include <vector>

#include "acgeometry.h"

class CAHUGeoPlotter;
class CEquipmentMap;
class CInUnitMap;
class CUnitSystem;

// A system the compositions draw: its node 0 is the outdoor unit.
bool HasOutdoorRoot(CUnitSystem* pSystem);

// Steps of the piping drawing up to the ending: layout, AHU joints placed
// again, symbols, pipes, branch and pipe lists. Nothing without an outdoor root.
void ComposePipingDrawing(CUnitSystem* pSystem, const AcGePoint3d& ptOrigin, CAHUGeoPlotter* pPlotter);
// The branch list and the pipe list under the outdoor unit.
void DrawBranchAndPipeLists(CUnitSystem* pSystem, CAHUGeoPlotter* pPlotter);

// Layout of the wiring drawing (units, kits and boxes on columns 5000 right
// of the origin) and its symbols and links.
void LayoutWiringDrawing(CUnitSystem* pSystem, const AcGePoint3d& ptOrigin);
void ComposeWiringDrawing(CUnitSystem* pSystem, const AcGePoint3d& ptOrigin, CAHUGeoPlotter* pPlotter);
// Signal wiring of the mode-selection boxes, the controller zones with their
// lanes and the AHU kits' chains.
void DrawWiringLinks(CUnitSystem* pSystem, CAHUGeoPlotter* pPlotter);

// A copy of the nodes from top to bottom; with bNumber each node's sequence
// index becomes its place counted from the bottom (0 for the lowest).
std::vector<CEquipmentMap*> SortByHeight(const std::vector<CEquipmentMap*>& nodes, bool bNumber);

// A controller zone's lane while the wiring links are drawn.
struct ZoneLevel {
  int nZone = 0;
  int nLevel = -1;
};

// Zone helpers over indoor units numbered by SortByHeight.
bool GetZoneRange(const std::vector<CEquipmentMap*>& units, int nZone, int& nMax, int& nMin);
int GetZoneSpan(const std::vector<CEquipmentMap*>& units, int nZone);
int TakeNarrowestZone(const std::vector<CEquipmentMap*>& units, std::vector<int>& zones);
int AssignZoneLevel(const std::vector<CEquipmentMap*>& units, std::vector<ZoneLevel>& records, int nZone);
int FindZoneLevel(const std::vector<ZoneLevel>& records, int nZone);
void SetZoneLevel(std::vector<ZoneLevel>& records, int nZone, int nLevel);
