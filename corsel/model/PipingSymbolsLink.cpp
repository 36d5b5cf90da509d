// The model's side of the piping diagram's symbols (NodeDrawing.h): the rules
// of the layouts that need no diagram, and the questions to the symbols and
// the editor, which go to the answers the piping editor registers.
#include "NodeDrawing.h"

#include "EquipmentLinks.h"
#include "MP2Map.h"
#include "MSMap.h"
#include "Pipe.h"
#include "Project.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

// Null until an editor registers. The forwarding functions below then do nothing or return null,
// so model code can call them with no diagram present.
HPipingSymbols* g_pPipingSymbols = nullptr;

}  // namespace

// Replaces the earlier registration and only borrows the pointer: nothing here deletes it, so it
// must be reset to null before the object goes away.
void SetPipingSymbols(HPipingSymbols* pSymbols) { g_pPipingSymbols = pSymbols; }

HPipingSymbols* GetPipingSymbols() { return g_pPipingSymbols; }

CEntity* TranslateDiagramEntity(CEquipmentMap* pNode) {
  return g_pPipingSymbols != nullptr ? g_pPipingSymbols->SymbolOf(pNode) : nullptr;
}

// Null without a registered editor, so callers must check the result before using the line.
CPipeLineEntity* AddPipeLine(std::initializer_list<CPoint> points, CEquipmentMap* pNode, const CString& szTitle,
                             int nSelector) {
  return g_pPipingSymbols != nullptr ? g_pPipingSymbols->AddPipeLine(points, pNode, szTitle, nSelector) : nullptr;
}

void RemovePipingSymbol(CEquipmentMap* pNode) {
  if (g_pPipingSymbols != nullptr) g_pPipingSymbols->RemovePipingSymbol(pNode);
}

void AddEmptyOutletSymbol(CNILUnitMap* pEmpty) {
  if (g_pPipingSymbols != nullptr) g_pPipingSymbols->AddEmptyOutletSymbol(pEmpty);
}

// Joints of type EQUIPMENT_MP4 and AHU boxes fall to the default and keep their symbols.
void RemoveOutletSymbol(CEquipmentMap* pNode) {
  if (pNode == nullptr) return;
  switch (pNode->getType()) {
    case EQUIPMENT_NIL:
    case EQUIPMENT_IN:
    case EQUIPMENT_MP2:
    case EQUIPMENT_MS: RemovePipingSymbol(pNode); break;
    default: break;
  }
}

void RemoveEmptyOutletSymbols(CEquipmentMap* pNode) {
  CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
  // The slots are addresses of the node's outlet pointers, so each is dereferenced before its null
  // check. Only symbols go; the slots keep their nodes.
  const int nSlots = GetOutletSlots(pNode, arSlots);
  for (int i = 0; i < nSlots; i++)
    if (*arSlots[i] != nullptr && (*arSlots[i])->getType() == EQUIPMENT_NIL) RemovePipingSymbol(*arSlots[i]);
}

// Pipe number 3 at a displayed length of 5 gives "PG-3,PL-3,5.0" plus the unit in mode 0. Mode 1
// shows both sizes, or the length alone if either is missing; other modes give an empty title.
CString BranchLineTitle(const PIPE& pipe, int nLabelMode) {
  const double dbLength = ConvertLengthFromMetre(pipe.m_dbLength);
  const CString szUnit = GetLengthUnitText(0);
  CString szTitle;
  if (nLabelMode == 0) {
    szTitle.Format(L"PG-%d,PL-%d,%.1f%s", pipe.m_nNo, pipe.m_nNo, dbLength, szUnit.GetString());
  } else if (nLabelMode == 1) {
    if (pipe.m_szGasPipe.IsEmpty() || pipe.m_szLiquitPipe.IsEmpty())
      szTitle.Format(L"%.1f%s", dbLength, szUnit.GetString());
    else
      szTitle.Format(L"%s,%s,%.1f%s", pipe.m_szGasPipe.GetString(), pipe.m_szLiquitPipe.GetString(), dbLength,
                     szUnit.GetString());
  }
  return szTitle;
}

bool HasOwnLayout(const CEquipmentMap* pNode) {
  if (pNode == nullptr) return false;
  switch (pNode->getType()) {
    case EQUIPMENT_MP2:
    case EQUIPMENT_MS:
    case EQUIPMENT_MP4:
    case EQUIPMENT_AHUBOX: return true;
    default: return false;
  }
}

// A null outlet still takes one place, while an unlisted type takes none.
int Mp2SpacingCount(CEquipmentMap* pNode) {
  if (pNode == nullptr) return 1;
  // Bounded as the load walks are: a loop of joints ends the count.
  const CLoadWalkBound bound(pNode);
  if (!bound) return 1;
  switch (pNode->getType()) {
    case EQUIPMENT_IN:
    case EQUIPMENT_AHUBOX:
    case EQUIPMENT_NIL: return 1;
    case EQUIPMENT_MP4: return 4;
    // The static casts here and below rely on getType matching the node's real class.
    case EQUIPMENT_MS: return static_cast<CMSMap*>(pNode)->GetBranchAllMp2Count();
    case EQUIPMENT_MP2: return static_cast<CMP2Map*>(pNode)->GetBranchAllMp2Count();
    default: return 0;
  }
}

// Differs from Mp2SpacingCount only for EQUIPMENT_MP4, which counts 0 instead of 4.
int MSSpacingCount(CEquipmentMap* pNode) {
  if (pNode != nullptr && pNode->getType() == EQUIPMENT_MP4) return 0;
  return Mp2SpacingCount(pNode);
}

// Counts of 0, 1, 2 and 4 give 0, 60, 144 and 288.
int SpacingDrop(int nCount) { return nCount == 1 ? 60 : 72 * nCount; }

// Returns x unchanged unless the outlet is an indoor unit, the draw mode is 1 and the holder has a
// system; such units then share the system's rightmost axis.
int InUnitColumn(CEquipmentMap* pHolder, CEquipmentMap* pOutlet, int x) {
  if (pOutlet == nullptr || pOutlet->getType() != EQUIPMENT_IN) return x;
  if (g_pProject == nullptr || g_pProject->m_nDrawMode != 1) return x;
  CUnitSystem* pSystem = pHolder != nullptr ? pHolder->GetUnitSystem() : nullptr;
  if (pSystem == nullptr) return x;
  return pSystem->GetMaxRightAxisInUnitPoint();
}
