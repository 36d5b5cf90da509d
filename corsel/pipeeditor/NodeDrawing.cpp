#include "NodeDrawing.h"

#include "AHUSymbols.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentLinks.h"
#include "EquipmentSymbols.h"
#include "Geometry.h"
#include "PipeLineEntity.h"
#include "Project.h"
#include "Units.h"

double PipingZoom() { return g_pDrawEquipmentEditor != nullptr ? g_pDrawEquipmentEditor->GetZoom() : 1.0; }

CPipeLineEntity* AddPipeLine(std::initializer_list<CPoint> points, CEquipmentMap* pNode, const CString& szTitle,
                             int nSelector) {
  // A line no diagram would hold is not made.
  if (g_pDrawEquipmentEditor == nullptr || g_pDrawEquipmentEditor->GetDiagramEntityContainer() == nullptr ||
      pNode == nullptr || points.size() == 0)
    return nullptr;
  const double dbZoom = g_pDrawEquipmentEditor->GetZoom();
  CList<CPoint, CPoint> list;
  for (const CPoint& pt : points)
    list.AddTail(CPoint(static_cast<int>(pt.x * dbZoom), static_cast<int>(pt.y * dbZoom)));
  auto* pLine = new CPipeLineEntity(list, pNode, nSelector);
  pLine->SetTitle(szTitle);
  g_pDrawEquipmentEditor->AddObject(pLine);
  g_pDrawEquipmentEditor->m_PipeLineEntityAr.Add(pLine);
  return pLine;
}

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

namespace {

// Clears the node's own pointer to its piping symbol.
void ForgetPipingSymbol(CEquipmentMap* pNode) {
  if (auto* p = dynamic_cast<CNILUnitMap*>(pNode)) p->m_pDrawNILUnitMap = nullptr;
  else if (auto* p = dynamic_cast<COutUnitMap*>(pNode)) p->m_pDrawOutMap = nullptr;
  else if (auto* p = dynamic_cast<CInUnitMap*>(pNode)) p->m_pDrawInMap = nullptr;
  else if (auto* p = dynamic_cast<CMP2Map*>(pNode)) p->m_pDrawMp2Map = nullptr;
  else if (auto* p = dynamic_cast<CMP4Map*>(pNode)) p->m_pDrawMp4Map = nullptr;
  else if (auto* p = dynamic_cast<CMSMap*>(pNode)) p->m_pDrawMSMap = nullptr;
  else if (auto* p = dynamic_cast<CAHUBoxMap*>(pNode)) p->m_pDrawAHUBoxMap = nullptr;
  else if (auto* p = dynamic_cast<CAHUMap*>(pNode)) p->m_pDrawAHUMap = nullptr;
  else if (auto* p = dynamic_cast<CAHUMP2Map*>(pNode)) p->m_pDrawAHUMP2Map = nullptr;
}

}  // namespace

void RemovePipingSymbol(CEquipmentMap* pNode) {
  if (pNode == nullptr) return;
  CEntity* pSymbol = TranslateDiagramEntity(pNode);
  if (pSymbol == nullptr) return;
  if (g_pDrawEquipmentEditor != nullptr) g_pDrawEquipmentEditor->RemoveAt(pSymbol);
  ForgetPipingSymbol(pNode);
}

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
  const int nSlots = GetOutletSlots(pNode, arSlots);
  for (int i = 0; i < nSlots; i++)
    if (*arSlots[i] != nullptr && (*arSlots[i])->getType() == EQUIPMENT_NIL) RemovePipingSymbol(*arSlots[i]);
}

void AddEmptyOutletSymbol(CNILUnitMap* pEmpty) {
  if (g_pDrawEquipmentEditor != nullptr) g_pDrawEquipmentEditor->AddObject(pEmpty->CreateDrawEntity());
}

void DiscardSymbol(CEquipmentEntity* pSymbol) {
  if (pSymbol == nullptr) return;
  if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->IsHave(pSymbol))
    g_pDrawEquipmentEditor->RemoveAt(pSymbol);
  else
    delete pSymbol;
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

int Mp2SpacingCount(CEquipmentMap* pNode) {
  if (pNode == nullptr) return 1;
  switch (pNode->getType()) {
    case EQUIPMENT_IN:
    case EQUIPMENT_AHUBOX:
    case EQUIPMENT_NIL: return 1;
    case EQUIPMENT_MP4: return 4;
    case EQUIPMENT_MS: return static_cast<CMSMap*>(pNode)->GetBranchAllMp2Count();
    case EQUIPMENT_MP2: return static_cast<CMP2Map*>(pNode)->GetBranchAllMp2Count();
    default: return 0;
  }
}

int MSSpacingCount(CEquipmentMap* pNode) {
  if (pNode != nullptr && pNode->getType() == EQUIPMENT_MP4) return 0;
  return Mp2SpacingCount(pNode);
}

int SpacingDrop(int nCount) { return nCount == 1 ? 60 : 72 * nCount; }

int InUnitColumn(CEquipmentMap* pHolder, CEquipmentMap* pOutlet, int x) {
  if (pOutlet == nullptr || pOutlet->getType() != EQUIPMENT_IN) return x;
  if (g_pProject == nullptr || g_pProject->m_nDrawMode != 1) return x;
  CUnitSystem* pSystem = pHolder != nullptr ? pHolder->GetUnitSystem() : nullptr;
  if (pSystem == nullptr) return x;
  return pSystem->GetMaxRightAxisInUnitPoint();
}

CEntity* TranslateDiagramEntity(CEquipmentMap* pNode) {
  if (pNode == nullptr) return nullptr;
  // Each kind keeps its piping symbol in a field of its own.
  switch (pNode->getType()) {
    case EQUIPMENT_NIL:
      if (auto* p = dynamic_cast<CNILUnitMap*>(pNode)) return p->m_pDrawNILUnitMap;
      break;
    case EQUIPMENT_OUT:
      if (auto* p = dynamic_cast<COutUnitMap*>(pNode)) return p->m_pDrawOutMap;
      break;
    case EQUIPMENT_IN:
      if (auto* p = dynamic_cast<CInUnitMap*>(pNode)) return p->m_pDrawInMap;
      break;
    case EQUIPMENT_MP2:
      if (auto* p = dynamic_cast<CMP2Map*>(pNode)) return p->m_pDrawMp2Map;
      break;
    case EQUIPMENT_MP4:
      if (auto* p = dynamic_cast<CMP4Map*>(pNode)) return p->m_pDrawMp4Map;
      break;
    case EQUIPMENT_MS:
      if (auto* p = dynamic_cast<CMSMap*>(pNode)) return p->m_pDrawMSMap;
      break;
    case EQUIPMENT_AHUBOX:
      if (auto* p = dynamic_cast<CAHUBoxMap*>(pNode)) return p->m_pDrawAHUBoxMap;
      break;
    case EQUIPMENT_AHU:
      if (auto* p = dynamic_cast<CAHUMap*>(pNode)) return p->m_pDrawAHUMap;
      break;
    case EQUIPMENT_AHUMP2:
      if (auto* p = dynamic_cast<CAHUMP2Map*>(pNode)) return p->m_pDrawAHUMP2Map;
      break;
    default:
      break;
  }
  return nullptr;
}
