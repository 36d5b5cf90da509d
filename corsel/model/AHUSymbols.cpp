/*
 * Ties each piping symbol to its node and sets its kind; destruction clears the link without
 * deleting the node.
 */
#include "AHUSymbols.h"

CDrawAHUBoxMap::CDrawAHUBoxMap(CAHUBoxMap* pMap) : m_pMap(pMap) { m_nKind = 6; }
CDrawAHUBoxMap::~CDrawAHUBoxMap() { m_pMap = nullptr; }

CDrawAHUMap::CDrawAHUMap(CAHUMap* pMap) : m_pMap(pMap) { m_nKind = 7; }
CDrawAHUMap::~CDrawAHUMap() { m_pMap = nullptr; }

CDrawAHUMP2Map::CDrawAHUMP2Map(CAHUMP2Map* pMap) : m_pMap(pMap) { m_nKind = 8; }
CDrawAHUMP2Map::~CDrawAHUMP2Map() { m_pMap = nullptr; }
