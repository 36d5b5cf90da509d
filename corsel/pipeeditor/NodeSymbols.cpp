// The piping-diagram symbols of the equipment nodes: the bodies of the nodes'
// CreateDrawEntity and its kin, which belong to the piping diagram rather than
// to the model that declares them.
#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "EquipmentSymbols.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "OutUnitMap.h"

// Builds the symbol that stands for a node in the diagram. Each method creates the symbol with the
// node as its argument, stores it in the node's own field, places it at m_LeftPt and returns it.
// Placing goes through SetPoint or MoveTo, depending on the kind. The bodies do not add the symbol
// to the diagram; that is left to the caller, as in AddEmptySymbol.
CDrawNILUnitMap* CNILUnitMap::CreateDrawEntity() {
  m_pDrawNILUnitMap = new CDrawNILUnitMap(this);
  m_pDrawNILUnitMap->SetPoint(m_LeftPt);
  return m_pDrawNILUnitMap;
}

CDrawMp4Map* CMP4Map::CreateDrawMp4Map() {
  m_pDrawMp4Map = new CDrawMp4Map(this);
  m_pDrawMp4Map->SetPoint(m_LeftPt);
  return m_pDrawMp4Map;
}

CDrawOutMap* COutUnitMap::CreateDrawEntity() {
  // Must come before the assignment below, which overwrites the only pointer the node has to its
  // earlier symbol. On the first call the pointer may be null, which DiscardSymbol accepts.
  DiscardSymbol(m_pDrawOutMap);
  m_pDrawOutMap = new CDrawOutMap(this);
  m_pDrawOutMap->MoveTo(m_LeftPt.x, m_LeftPt.y);
  return m_pDrawOutMap;
}

CDrawAHUBoxMap* CAHUBoxMap::CreateDrawEntity() {
  m_pDrawAHUBoxMap = new CDrawAHUBoxMap(this);
  m_pDrawAHUBoxMap->MoveTo(m_LeftPt.x, m_LeftPt.y);
  return m_pDrawAHUBoxMap;
}

CDrawInMap* CInUnitMap::CreateDrawEntity() {
  DiscardSymbol(m_pDrawInMap);
  m_pDrawInMap = new CDrawInMap(this);
  m_pDrawInMap->MoveTo(m_LeftPt.x, m_LeftPt.y);
  return m_pDrawInMap;
}

CDrawMp2Map* CMP2Map::CreateDrawEntity() {
  m_pDrawMp2Map = new CDrawMp2Map(this);
  m_pDrawMp2Map->SetPoint(m_LeftPt);
  return m_pDrawMp2Map;
}

CDrawMSMap* CMSMap::CreateDrawMSMap() {
  m_pDrawMSMap = new CDrawMSMap(this);
  m_pDrawMSMap->SetPoint(m_LeftPt);
  // Passes the node's present count through its setter again, now that m_pDrawMSMap points to the
  // new symbol.
  SetCount(Count);
  return m_pDrawMSMap;
}

CDrawAHUMap* CAHUMap::CreateDrawEntity() {
  m_pDrawAHUMap = new CDrawAHUMap(this);
  m_pDrawAHUMap->MoveTo(m_LeftPt.x, m_LeftPt.y);
  return m_pDrawAHUMap;
}

CDrawAHUMP2Map* CAHUMP2Map::CreateDrawEntity() {
  m_pDrawAHUMP2Map = new CDrawAHUMP2Map(this);
  m_pDrawAHUMP2Map->MoveTo(m_LeftPt.x, m_LeftPt.y);
  return m_pDrawAHUMP2Map;
}
