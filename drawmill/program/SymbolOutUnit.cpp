// The outdoor unit's symbol: the root of every tree, with the title block of
// both drawings, the first pipe, and the signal wiring through every terminal
// of the system.
#include <algorithm>
#include <cmath>

#include "AHUGeoPlotter.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "Project.h"
#include "SymbolTools.h"

namespace {

// Places the outdoor unit, chooses and scales its block, and draws it for the piping or the wiring
// drawing. PlaceAt comes first, since it sets the position and outlet that the other steps read.
// DrawPipingSymbol then moves the outlet to the edge of the block it drew, so DrawPipes has to
// follow it to start there. DrawWiringSymbol leaves the outlet alone and links the terminals,
// gathered through m_pNext, one after the other. OutdoorPoints turns a braced list into the point
// array that the polylines take.
AcArray<AcGePoint3d> OutdoorPoints(std::initializer_list<AcGePoint3d> list) {
  AcArray<AcGePoint3d> points;
  for (const AcGePoint3d& pt : list) points.append(pt);
  return points;
}

// "System Name:", "Project Name:", the rule and the heading, from T upwards.
void DrawTitle(CAHUGeoPlotter* pPlotter, CUnitSystem* pSystem, AcGePoint3d t, const wchar_t* szHeading) {
  CString szText;
  // A missing system or project gives an empty name after its label, so the title is drawn in
  // either case.
  szText.Format(L"System Name:%s", pSystem != nullptr ? pSystem->m_szSystemName.GetString() : L"");
  pPlotter->DrawTextW(t, 150.0, 0.0, szText);
  // From a start at y 0 the project name lies at 250, the rule at 500 and the heading at 600.
  t = MovePointUp(t, 250);
  szText.Format(L"Project Name:%s", g_pProject != nullptr ? g_pProject->m_szProjectName.GetString() : L"");
  pPlotter->DrawTextW(t, 150.0, 0.0, szText);
  const AcGePoint3d a = MovePointUp(t, 250);
  pPlotter->DrawLine(a, MovePointRight(a, 3000));
  pPlotter->DrawTextW(MovePointUp(a, 100), 200.0, 0.0, szHeading);
}

}  // namespace

void COutUnitMap::PlaceAt(AcGePoint3d pt) {
  m_ptPosition = pt;
  // The program folder's "DWG" drawing of the model; the suite ships none.
  bool bDrawing = false;
  if (m_pOutUnit != nullptr && !m_pOutUnit->m_szOutDWG.IsEmpty()) {
    CString szName = m_pOutUnit->m_szOutDWG;
    szName.Replace(L".dwg", L".dxf");
    bDrawing = FileExists(FilePath() + L"\\DWG\\" + szName) != 0;
  }
  // With a model drawing the outlet is the position itself, otherwise it lies half the width to
  // the right.
  m_ptOutlet = bDrawing ? pt : MovePointRight(pt, m_dbWidth / 2);
}

void COutUnitMap::LayoutChildren() {
  if (m_pNext == nullptr) return;
  m_pNext->PlaceAt(MovePointRight(m_ptPosition, 3000));
  // Only styles 2 to 5 go on to lay out what follows them; a node of another style is placed and
  // the walk ends there.
  switch (m_pNext->m_nStyle) {
    case 2:
    case 3:
    case 4:
    case 5: m_pNext->LayoutChildren(); break;
    default: break;
  }
}

// Returns the block's name and gives its drawn size and scale. When no named block is found,
// szBlockFile stays as it came in, so the caller has to pass the generic file.
CString COutUnitMap::FindBlock(int& nHeight, int& nLength, double& dbScaleX, double& dbScaleY, CString& szBlockFile) {
  const CString szSetting = ReadBlockSetting(L"ODU_NAME");
  // The setting wins over the unit's own file name and stays in the member afterwards.
  if (!szSetting.IsEmpty()) m_szDWGFile = szSetting;
  nHeight = nLength = 1000;
  auto genericBlock = [&]() {
    nHeight = nLength = 1000;
    dbScaleX = m_dbWidth / nLength;
    dbScaleY = m_dbHeight / nHeight;
    return CString(L"In");
  };
  if (m_szDWGFile.IsEmpty() || !IsBlockInDatabase(m_szDWGFile)) return genericBlock();
  CString g = m_szDWGFile;
  g.Replace(L".dwg", L"");
  szBlockFile = GetBlockDrawingPath(g);
  if (!FileExists(szBlockFile)) szBlockFile = GetBlockFile();
  nHeight = 600;
  nLength = 800;
  // When the record cannot be read, 600 and 800 stay in force. The first output is the database's
  // Width, which serves as the height here.
  if (ReadBlockSize(g, 1.0, nHeight, nLength) && (nHeight <= 0 || nLength <= 0)) {
    // A record without usable sizes cannot be scaled: the generic block.
    szBlockFile = GetBlockFile();
    return genericBlock();
  }
  // One scale for both directions keeps the proportions: a block 800 long and 600 high in a space
  // of 1000 by 1000 gets min(1.25, 1.67) = 1.25 and is drawn 1000 by 750.
  const double s = std::min(m_dbWidth / nLength, m_dbHeight / nHeight);
  dbScaleX = dbScaleY = s;
  nHeight = static_cast<int>(std::trunc(nHeight * s));
  nLength = static_cast<int>(std::trunc(nLength * s));
  return g;
}

void COutUnitMap::DrawPipingSymbol(CAHUGeoPlotter* pPlotter) {
  if (m_pOutUnit == nullptr) return;
  int hb = 1000, lb = 1000;
  double sx = 1.0, sy = 1.0;
  CString szFile = GetBlockFile();
  const CString szName = FindBlock(hb, lb, sx, sy, szFile);
  if (szName == L"In") {
    AcGePoint3d t = MovePointRight(m_ptPosition, -0.45 * m_dbWidth);
    pPlotter->DrawTextW(t, 150.0, 0.0, m_szNo);
    t = MovePointUp(t, 0.45 * m_dbHeight - 100);
    pPlotter->DrawTextW(t, 100.0, 0.0, m_szModel);
    t = MovePointUp(t, 200);
    pPlotter->DrawTextW(t, 100.0, 0.0, m_szActiveLoad);
    DrawTitle(pPlotter, m_pUnitSystem, MovePointUp(t, 0.5 * m_dbHeight + 100), L"Piping Diagram");
    pPlotter->DrawBlock(m_ptPosition, AcGeScale3d(sx, sy, 1.0), L"In", szFile);
    m_ptOutlet = MovePointRight(m_ptPosition, 0.5 * m_dbWidth);
    return;
  }
  // lb and hb come back from FindBlock already scaled, so half of lb is half the drawn length.
  AcGePoint3d t = MovePointUp(MovePointRight(m_ptPosition, -0.5 * lb), 0.8 * hb + 200);
  pPlotter->DrawTextW(t, 150.0, 0.0, m_szNo);
  t = MovePointUp(t, 200);
  pPlotter->DrawTextW(t, 100.0, 0.0, m_szModel);
  t = MovePointUp(t, 200);
  pPlotter->DrawTextW(t, 100.0, 0.0, m_szActiveLoad);
  DrawTitle(pPlotter, m_pUnitSystem, MovePointUp(t, 0.8 * hb + 100), L"Piping Diagram");
  m_ptOutlet = MovePointRight(m_ptPosition, 0.5 * lb);
  // A named block is inserted at the outlet, not at the position as "In" is. sx serves both
  // directions because FindBlock gives a named block equal scales.
  pPlotter->DrawBlock(m_ptOutlet, AcGeScale3d(sx, sx, 1.0), szName, szFile);
}

void COutUnitMap::DrawPipes(CAHUGeoPlotter* pPlotter) {
  if (m_pNext == nullptr) return;
  const AcGePoint3d o = m_ptOutlet;
  const AcGePoint3d q = m_pNext->m_ptInlet;
  const AcGePoint3d b = MovePointRight(o, 300);
  // From an outlet at (500, 0) to an inlet at (2000, -400) the pipe runs through (800, 0) and
  // (800, -400).
  const AcArray<AcGePoint3d> points = OutdoorPoints({o, b, MovePointDown(b, std::abs(o.y - q.y)), q});
  DrawPipeLabels(pPlotter, points, m_pNext, o.x, 0);
  pPlotter->DrawPolyline(points, 0);
}

void COutUnitMap::DrawWiringSymbol(CAHUGeoPlotter* pPlotter) {
  AcGePoint3d t = MovePointRight(m_ptPosition, -810);
  pPlotter->DrawTextW(t, 150.0, 0.0, m_szNo);
  pPlotter->DrawTextW(MovePointUp(t, 312), 100.0, 0.0, m_szModel);
  // The wiring drawing takes the generic block whatever the model; its size of 1000 is the one
  // FindBlock uses for "In".
  pPlotter->DrawBlock(m_ptPosition, AcGeScale3d(m_dbWidth / 1000.0, m_dbHeight / 1000.0, 1.0), L"In", GetBlockFile());
  if (!m_szPowersupply.IsEmpty()) {
    const AcGePoint3d p = MovePointDown(MovePointRight(m_ptPosition, -0.5 * m_dbWidth + 130), 0.5 * m_dbHeight - 40);
    pPlotter->DrawCircle(p, 19.4);
    const AcGePoint3d d = MovePointDown(p, 188);
    const AcGePoint3d e = MovePointRight(d, 245);
    pPlotter->DrawPolyline(OutdoorPoints({p, d, e}), 0);
    pPlotter->DrawTextW(MovePointDown(MovePointRight(e, 20), 30), 100.0, 0.0, m_szPowersupply);
  }
  // Signal wiring from the outlet through every terminal.
  AcArray<CEquipmentMap*> terminals;
  CollectTerminals(this, terminals);
  const AcGePoint3d o = m_ptOutlet;
  AcGePoint3d r;
  for (int i = 0; i < terminals.length(); ++i) {
    CEquipmentMap* pTerminal = terminals[i];
    AcGePoint3d q = pTerminal->m_ptInlet;
    // The cast is unchecked, so style 4 must mean a CMSMap. The wire then ends m_dbInletGap to the
    // right of the inlet.
    if (pTerminal->m_nStyle == 4) q = MovePointRight(q, static_cast<CMSMap*>(pTerminal)->m_dbInletGap);
    if (i == 0) {
      DrawTerminalMark(pPlotter, o);
      const AcGePoint3d b = MovePointRight(o, 600);
      pPlotter->DrawPolyline(OutdoorPoints({o, b, MovePointDown(b, std::abs(o.y - pTerminal->m_ptInlet.y)), q}), 0);
      pPlotter->DrawTextW(MovePointUp(MovePointRight(o, 300), 25), 100.0, 0.0, L"PQE");
    } else {
      // From r (3000, 0) to q (3000, -1000) the wire runs through (2272, -150) and (2272, -850).
      const AcGePoint3d c = MovePointDown(MovePointRight(r, -728), 150);
      pPlotter->DrawPolyline(OutdoorPoints({r, c, MovePointUp(MovePointRight(q, -728), 150), q}), 0);
      pPlotter->DrawTextW(MovePointDown(MovePointRight(c, -300), 125), 100.0, 0.0, L"PQE");
    }
    DrawTerminalMark(pPlotter, q);
    // The next wire starts where this one ended, which makes the terminals one chain in list
    // order.
    r = q;
  }
  DrawTitle(pPlotter, m_pUnitSystem, MovePointUp(MovePointRight(m_ptPosition, -0.5 * m_dbWidth), m_dbHeight),
            L"Wiring Diagram");
}

void COutUnitMap::CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) {
  // The unit does not list itself; pStart is handed on unchanged.
  if (m_pNext != nullptr) m_pNext->CollectTerminals(pStart, list);
}
