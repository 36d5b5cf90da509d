#include "EquipmentSymbols.h"

#include "ResourceDll.h"

namespace {

// The common set-up of a piping symbol: kind, picture, texts shown, a fixed
// size and the rectangle at the position (0, 0).
void InitSymbol(CEquipmentEntity& symbol, int nKind, const CString& szBmpFile, CSize size) {
  symbol.m_nKind = nKind;
  symbol.m_szBmpFile = szBmpFile;
  symbol.m_bShowTitle = 1;
  symbol.m_size = size;
  symbol.SetConstraints(size, size);
  symbol.SetType(L"EQUIPMENT");
  symbol.MoveTo(0, 0);
}

// The position rule of every symbol with the given size.
void PlaceSymbol(CEquipmentEntity& symbol, CPoint pt, CSize size) {
  symbol.m_size = size;
  symbol.MoveTo(pt.x, pt.y);
}

}  // namespace

CDrawOutMap::CDrawOutMap(COutUnitMap* pMap) : m_pMap(pMap) { InitSymbol(*this, SYMBOL_OUT, BMPFilePath(), CSize(56, 66)); }
CDrawOutMap::~CDrawOutMap() { m_pMap = nullptr; }

CDrawInMap::CDrawInMap(CInUnitMap* pMap) : m_pMap(pMap) { InitSymbol(*this, SYMBOL_IN, CString(), CSize(80, 36)); }
CDrawInMap::~CDrawInMap() { m_pMap = nullptr; }

CDrawMp2Map::CDrawMp2Map(CMP2Map* pMap) : m_pMap(pMap) {
  InitSymbol(*this, SYMBOL_MP2, BMPFilePath() + L"mp2.bmp", CSize(50, 24));
}
CDrawMp2Map::~CDrawMp2Map() { m_pMap = nullptr; }
void CDrawMp2Map::SetPoint(CPoint pt) { PlaceSymbol(*this, pt, CSize(50, 24)); }

CDrawMp4Map::CDrawMp4Map(CMP4Map* pMap) : m_pMap(pMap) {
  InitSymbol(*this, SYMBOL_MP4, BMPFilePath() + L"mp4.bmp", CSize(50, 24));
}
CDrawMp4Map::~CDrawMp4Map() { m_pMap = nullptr; }
void CDrawMp4Map::SetPoint(CPoint pt) { PlaceSymbol(*this, pt, CSize(50, 24)); }

CDrawMSMap::CDrawMSMap(CMSMap* pMap) : m_pMap(pMap) {
  InitSymbol(*this, SYMBOL_MS, BMPFilePath() + L"cs.bmp", CSize(50, 24));
}
CDrawMSMap::~CDrawMSMap() { m_pMap = nullptr; }
void CDrawMSMap::SetPoint(CPoint pt) { PlaceSymbol(*this, pt, CSize(50, 24)); }

CDrawNILUnitMap::CDrawNILUnitMap(CNILUnitMap* pMap) : m_pMap(pMap) {
  InitSymbol(*this, SYMBOL_NIL, CString(), CSize(40, 40));
}
CDrawNILUnitMap::~CDrawNILUnitMap() { m_pMap = nullptr; }
void CDrawNILUnitMap::SetPoint(CPoint pt) { PlaceSymbol(*this, pt, CSize(80, 25)); }
