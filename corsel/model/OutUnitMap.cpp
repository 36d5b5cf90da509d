/*
 * Keeps the root node of a piping tree joined to its single outlet, NEXTEQUIPMENT, which starts as
 * an empty placeholder node, so layout and drawing have a target before a unit is connected.
 * Layout must run before the pipe is drawn, because the line is built from the two nodes' current
 * points. The catalogue methods read the model from the outdoor unit record set on the node and do
 * nothing without one.
 */
#include "OutUnitMap.h"

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "SystemPerformance.h"

COutUnitMap::COutUnitMap() : CEquipmentMap(EQUIPMENT_OUT), NEXTEQUIPMENT(new CNILUnitMap(this)) {
  m_Coordinate.z = 3.0;
}

// The outlet goes through DeleteEmptyOutlet; the symbols and the outdoor unit record are only let
// go of, not deleted here.
COutUnitMap::~COutUnitMap() {
  DeleteEmptyOutlet(NEXTEQUIPMENT);
  NEXTEQUIPMENT = nullptr;
  m_pDrawOutMap = nullptr;
  m_pElectricOutEntity = nullptr;
  m_pOutUnit = nullptr;
}

CEquipmentMap* COutUnitMap::CalculateNextEquipmentPoint() {
  if (NEXTEQUIPMENT == nullptr) return this;
  NEXTEQUIPMENT->MoveWindow(CPoint(m_BottomPt.x + 90, m_BottomPt.y + 38));
  NEXTEQUIPMENT->CalculateNextEquipmentPoint();
  return this;
}

void COutUnitMap::DrawLine() {
  if (NEXTEQUIPMENT == nullptr) return;
  const int bx = m_BottomPt.x, by = m_BottomPt.y;
  const int cx = NEXTEQUIPMENT->m_LeftPt.x, cy = NEXTEQUIPMENT->m_LeftPt.y;
  const int dx = cx - bx, dy = cy - by;
  const CPoint ptStart(bx, by), ptEnd(cx, cy);
  // An outlet above the start is reached from below and one to the lower right by a plain corner.
  // Otherwise the line passes 5 left of the outlet: from (100,50) to (60,80) it runs through
  // (100,55), (55,55) and (55,80).
  if (dy < 0)
    AddPipeLine({ptStart, CPoint(bx, by + 5), CPoint(bx + dx - 5, by + 5), CPoint(bx + dx - 5, cy), ptEnd},
                NEXTEQUIPMENT);
  else if (dx > 0)
    AddPipeLine({ptStart, CPoint(bx, cy), CPoint(cx, cy), ptEnd}, NEXTEQUIPMENT);
  else
    AddPipeLine({ptStart, ptStart, CPoint(bx, by + 5), CPoint(cx - 5, by + 5), CPoint(cx - 5, cy), ptEnd},
                NEXTEQUIPMENT);
}

void COutUnitMap::DeleteAllEntity() {
  // Only a placeholder's symbol goes along with this node's; a connected unit keeps its own.
  if (NEXTEQUIPMENT != nullptr && NEXTEQUIPMENT->getType() == EQUIPMENT_NIL) RemovePipingSymbol(NEXTEQUIPMENT);
  RemovePipingSymbol(this);
  m_pDrawOutMap = nullptr;
}

void COutUnitMap::ConnectOutlet() { RemoveOutletSymbol(NEXTEQUIPMENT); }

int COutUnitMap::GetModuleSymbolFiles(CStringArray& arPictures, CStringArray& arFuses) {
  if (m_pOutUnit == nullptr || g_pProductCatalogue == nullptr) return 0;
  const CString szIndexTable = g_pProductCatalogue->GetIndexContent(m_pOutUnit).m_szTableName;
  // For "ABC_COMBINATION" Find gives 4 and the model table is "ABC"; a result of 0 or -1 leaves no
  // name before the word, so there are no modules.
  const int nAt = szIndexTable.Find(L"COMBINATION");
  if (nAt <= 0) return 0;
  // The model table's name ends before the character that precedes "COMBINATION".
  const CString szModelTable = szIndexTable.Left(nAt - 1);
  CString szModules;
  try {
    CAdoRecordSet rs;
    if (!OpenProductTable(rs, szModelTable)) return 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      if (FieldText(rs, L"Model+Model+Model") == m_pOutUnit->m_szModel) szModules = FieldText(rs, L"_Model");
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database search Error\""));
    return 0;
  }
  if (szModules.IsEmpty()) return 0;
  CStringArray arModules;
  SplitCString(arModules, szModules, L"+");
  int nModules = 0;
  for (const CString& szModule : arModules) {
    // Each module borrows the combination's catalogue keys and differs only in its model, so its
    // picture and fuse are looked up as for a single unit. Both arrays grow together, one entry
    // per module.
    COutUnit module;
    module.m_szContents = m_pOutUnit->m_szContents;
    module.m_szProductName = m_pOutUnit->m_szProductName;
    module.m_szRefrigerant = m_pOutUnit->m_szRefrigerant;
    module.m_szSeries = m_pOutUnit->m_szSeries;
    module.m_szPrefix = m_pOutUnit->m_szPrefix;
    module.m_szModel = szModule;
    arPictures.Add(module.GetBmpFileFromTable());
    arFuses.Add(module.GetMaxFuseAmps());
    nModules++;
  }
  return nModules > 1 ? 1 : 0;
}

void COutUnitMap::CalActiveLoad() {
  if (m_pUnitSystem == nullptr || m_pOutUnit == nullptr) return;
  const SOutdoorCapacities capacities =
      GetOutdoorActualCapacities(m_pUnitSystem, m_pOutUnit->m_szContents, m_pOutUnit->m_szProductName,
                                 m_pOutUnit->m_szRefrigerant, m_pOutUnit->m_szSeries, m_pOutUnit->m_szPrefix,
                                 m_pOutUnit->m_szModel, 100.0);
  m_pOutUnit->m_szODUActualCapacityTH = port::PointFormat(L"%.1f", capacities.dbTH);
  m_pOutUnit->m_szODUActualCapacityHC = port::PointFormat(L"%.1f", capacities.dbHC);
}
