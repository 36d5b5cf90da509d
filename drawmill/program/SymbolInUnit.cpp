// The indoor unit's symbol: placement on the unit column, the block chosen
// from Block.ini and the block database, its piping and wiring symbols and the
// controller zones of the wiring drawing.
#include <algorithm>
#include <cmath>

#include "AHUGeoPlotter.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "SymbolTools.h"

namespace {

constexpr double kMillimetresPerInch = 25.399986284007404;

void InsertBox(CAHUGeoPlotter* pPlotter, const AcGePoint3d& pt, double dbLength, double dbWidth) {
  pPlotter->DrawBlock(pt, AcGeScale3d(dbLength / 1000.0, dbWidth / 1000.0, 1.0), L"In", GetBlockFile());
}

}  // namespace

void CInUnitMap::PlaceAt(AcGePoint3d pt) {
  CEquipmentMap::PlaceAt(pt);
  // The given point is the inlet on the left edge and the position is the centre, half a symbol
  // length further right. The shared column x is taken from the centre, so units of different
  // lengths line up by their middles.
  m_ptPosition = MovePointRight(pt, m_dbSymbolLength / 2);
  m_ptInlet = pt;
  s_dbUnitColumnX.x = std::max(s_dbUnitColumnX.x, m_ptPosition.x);
}

void CInUnitMap::AlignToColumn(AcGePoint3d ptColumn, int nType) {
  if (nType != 1) return;
  m_ptPosition.x = ptColumn.x;
  // The inlet has to follow the centre, because the pipes and signal lines end there.
  m_ptInlet = MovePointRight(m_ptPosition, -m_dbSymbolLength / 2);
}

CString CInUnitMap::FindSymbolBlock(int& nWidth, int& nLength, double& dbScaleX, double& dbScaleY,
                                    CString& szRefFile) {
  const CString szSetting = ReadBlockSetting(L"IDU_NAME");
  // A block name from the settings replaces the unit's own and stays in m_szDWGFile after the
  // call.
  if (!szSetting.IsEmpty()) m_szDWGFile = szSetting;
  nWidth = 1000;
  nLength = 1000;
  auto genericBox = [&]() {
    nWidth = nLength = 1000;
    // Both axes are scaled separately, so the generic box fills the symbol exactly: a length of
    // 1200 gives an x scale of 1.2.
    dbScaleX = m_dbSymbolLength / nLength;
    dbScaleY = m_dbSymbolWidth / nWidth;
    return CString(L"In");
  };
  // On this path szRefFile is left untouched, so the caller must pass in a usable drawing path, as
  // DrawPipingSymbol does with GetBlockFile().
  if (m_szDWGFile.IsEmpty() || !IsBlockInDatabase(m_szDWGFile)) return genericBox();
  CString g = m_szDWGFile;
  g.Replace(L".dwg", L"");
  // When ReadBlockSize returns false, the size check is skipped and scaling goes on with what
  // these two hold, so they need non-zero values beforehand.
  nWidth = 600;
  nLength = 800;
  szRefFile = GetBlockDrawingPath(g);
  if (!FileExists(szRefFile)) szRefFile = GetBlockFile();
  if (ReadBlockSize(g, kMillimetresPerInch, nWidth, nLength) && (nWidth <= 0 || nLength <= 0)) {
    // A record without usable sizes cannot be scaled: the generic box, as
    // for a block the database does not know.
    szRefFile = GetBlockFile();
    return genericBox();
  }
  // The smaller ratio keeps the block's proportions and fits it inside the symbol. A block 800
  // long and 600 wide in a symbol of 1000 by 900 gives ratios of 1.25 and 1.5, so it is drawn at
  // 1.25 and the sizes returned are 1000 and 750.
  const double s = std::min(m_dbSymbolLength / nLength, m_dbSymbolWidth / nWidth);
  dbScaleX = dbScaleY = s;
  nWidth = static_cast<int>(std::trunc(nWidth * s));
  nLength = static_cast<int>(std::trunc(nLength * s));
  return g;
}

void CInUnitMap::DrawPipingSymbol(CAHUGeoPlotter* pPlotter) {
  int w = 1000, l = 1000;
  double sx = 1.0, sy = 1.0;
  CString szRef = GetBlockFile();
  const CString szName = FindSymbolBlock(w, l, sx, sy, szRef);
  // The returned name alone tells the two cases apart. The generic box is inserted at its centre
  // and holds its texts inside; a database block is inserted at the left edge and has them above
  // it.
  if (szName == L"In") {
    pPlotter->DrawBlock(m_ptPosition, AcGeScale3d(sx, sy, 1.0), L"In", szRef);
    AcGePoint3d t = MovePointUp(MovePointRight(m_ptPosition, -0.45 * m_dbSymbolLength), 0.15 * m_dbSymbolWidth);
    pPlotter->DrawTextW(t, 100.0, 0.0, m_szModel);
    t = MovePointDown(t, 200);
    pPlotter->DrawTextW(t, 100.0, 0.0, m_szNo);
  } else {
    pPlotter->DrawBlock(MovePointRight(m_ptPosition, -m_dbSymbolLength / 2), AcGeScale3d(sx, sy, 1.0), szName, szRef);
    // w is now the scaled width, so the text clears the top of the block: a width of 750 puts it
    // 375 + 120 = 495 above the inlet.
    AcGePoint3d t = MovePointUp(m_ptInlet, w / 2.0 + 120);
    pPlotter->DrawTextW(t, 100.0, 0.0, m_szModel);
    t = MovePointUp(t, 120);
    pPlotter->DrawTextW(t, 100.0, 0.0, m_szNo);
  }
  const AcGePoint3d r = MovePointRight(m_ptPosition, m_dbSymbolLength / 2 + 100);
  pPlotter->DrawTextW(MovePointUp(r, 100), 100.0, 0.0, m_szActiveLoad);
  pPlotter->DrawTextW(MovePointDown(r, 100), 100.0, 0.0, RoomName + L" " + m_szRoomLoad);
}

void CInUnitMap::DrawWiringSymbol(CAHUGeoPlotter* pPlotter) {
  // The wiring drawing uses the plain box even for a unit whose piping symbol comes from the block
  // database.
  InsertBox(pPlotter, m_ptPosition, m_dbSymbolLength, m_dbSymbolWidth);
  AcGePoint3d t = MovePointUp(MovePointRight(m_ptPosition, -0.45 * m_dbSymbolLength), 0.15 * m_dbSymbolWidth);
  pPlotter->DrawTextW(t, 100.0, 0.0, m_szModel);
  t = MovePointDown(t, 200);
  pPlotter->DrawTextW(t, 100.0, 0.0, m_szNo);
  if (m_szPowersupply.IsEmpty()) return;
  // The supply line starts on the bottom edge, 46 in from the left corner, and runs downwards,
  // whereas that of the mode-selection box leaves from the top.
  const AcGePoint3d c = MovePointDown(MovePointRight(m_ptPosition, 46 - m_dbSymbolLength / 2), m_dbSymbolWidth / 2);
  DrawTerminalMark(pPlotter, c);
  const AcGePoint3d d = MovePointDown(c, 188);
  const AcGePoint3d e = MovePointRight(d, 245);
  AcArray<AcGePoint3d> points;
  points.append(c);
  points.append(d);
  points.append(e);
  pPlotter->DrawPolyline(points, 0);
  pPlotter->DrawTextW(MovePointDown(MovePointRight(e, 20), 30), 100.0, 0.0, m_szPowersupply);
}

void CInUnitMap::DrawZoneController(CAHUGeoPlotter* pPlotter) {
  // Adding a whole symbol length to the distance between centres leaves exactly 2600 between the
  // facing edges, which the line below spans.
  const AcGePoint3d z = MovePointRight(m_ptPosition, m_dbSymbolLength + 2600);
  InsertBox(pPlotter, z, m_dbSymbolLength, m_dbSymbolWidth);
  pPlotter->DrawLine(MovePointRight(m_ptPosition, m_dbSymbolLength / 2), MovePointRight(z, -m_dbSymbolLength / 2));
  // The zone's controller model: this unit's, else that of the first indoor
  // unit of the zone that names one.
  CString szModel = m_szControlModel;
  if (szModel.IsEmpty() && m_pUnitSystem != nullptr) {
    for (int i = 0; i < m_pUnitSystem->GetEquipmentMapCount(); ++i) {
      // The system also holds nodes of other types and may hold null entries; the cast gives null
      // for both, and the test below skips them.
      auto* pUnit = dynamic_cast<CInUnitMap*>(m_pUnitSystem->GetEquipmentMap(i));
      if (pUnit != nullptr && pUnit->m_nControlZoneNo == m_nControlZoneNo && !pUnit->m_szControlModel.IsEmpty()) {
        szModel = pUnit->m_szControlModel;
        break;
      }
    }
  }
  AcGePoint3d t = MovePointUp(MovePointRight(z, -0.45 * m_dbSymbolLength), 0.15 * m_dbSymbolWidth);
  pPlotter->DrawTextW(t, 100.0, 0.0, szModel);
  t = MovePointDown(t, 200);
  CString szZone;
  szZone.Format(L"Controller Zone No.:%d", m_nControlZoneNo);
  pPlotter->DrawTextW(t, 90.0, 0.0, szZone);
  DrawTerminalMark(pPlotter, MovePointRight(m_ptPosition, m_dbSymbolLength / 2));
}

void CInUnitMap::DrawZoneLink(CAHUGeoPlotter* pPlotter, CInUnitMap* pPrevious, int nLane) {
  // The first unit of a chain has no predecessor and so gets no link.
  if (pPrevious == nullptr) return;
  const double d1 = 728 + 300 * nLane;
  // Scaling this with d1 keeps the slanted ends parallel from lane to lane: 728 and 150 in lane 0,
  // 1028 and about 212 in lane 1.
  const double d2 = 150 * d1 / 728;
  const AcGePoint3d a = MovePointRight(pPrevious->m_ptPosition, m_dbSymbolLength / 2);
  // The link bulges out to the right of the units, away from the inlets, and drops between two
  // slanted ends, so this unit is expected to lie below the previous one.
  const AcGePoint3d b = MovePointDown(MovePointRight(a, d1), d2);
  const AcGePoint3d c = MovePointRight(m_ptPosition, m_dbSymbolLength / 2);
  const AcGePoint3d d = MovePointUp(MovePointRight(c, d1), d2);
  AcArray<AcGePoint3d> points;
  points.append(a);
  points.append(b);
  points.append(d);
  points.append(c);
  pPlotter->DrawPolyline(points, 0);
  // Only this unit's end is marked here. DrawZoneController marks the same edge point on the unit
  // that carries the controller.
  DrawTerminalMark(pPlotter, c);
}
