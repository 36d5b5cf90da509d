// The piping-diagram symbols of the equipment nodes: the bodies of the nodes'
// CreateDrawEntity and its kin, which belong to the piping diagram rather than
// to the model that declares them.
#include "AHUBoxMap.h"
#include "AHUSymbols.h"
#include "EquipmentSymbols.h"
#include "MP4Map.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "OutUnitMap.h"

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
