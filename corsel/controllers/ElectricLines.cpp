// The wiring lines of the diagram: the bus from the outdoor unit to the boxes
// and units, the brackets between neighbours, the links under an AHU's kits
// and the group-control wiring on the right of the units. Every point is a
// link point of the symbols' last paint.
#include <cstdlib>
#include <map>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "AhuWalks.h"
#include "ElectricDrawEditor.h"
#include "ElectricEntity.h"
#include "ElectricLineEntity.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Numbers.h"
#include "MP2Map.h"
#include "MSBoxWalks.h"
#include "MSMap.h"
#include "MSModel.h"
#include "ProductRules.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "WiringNodes.h"

namespace {

using wiring::AsInUnit;
using wiring::AsKit;



// Gives the paint symbol of an indoor unit or an AHU kit and null for other nodes. A unit or kit
// may itself have no symbol yet, so callers test the result before they ask it for a point.
CElectricEntity* SymbolOf(CEquipmentMap* pNode) {
  if (CInUnitMap* pIn = AsInUnit(pNode)) return pIn->m_pElectricInEntity;
  if (CAHUBoxMap* pKit = AsKit(pNode)) return pKit->m_pElectricAhuBoxEntity;
  return nullptr;
}

// Replaces what the list held, so one list can serve line after line without points of the line
// before slipping in.
void SetPoints(CList<CPoint, CPoint>& points, std::initializer_list<CPoint> list) {
  points.RemoveAll();
  for (const CPoint& pt : list) points.AddTail(pt);
}

// The list must hold at least one point. After MakeSideBracket this is the end at the second
// symbol, and it has to be read before DrawInfoLine empties the list.
CPoint LastPoint(const CList<CPoint, CPoint>& points) { return points.GetTail(); }

// The signal-wire and power texts of the models met while the lines of one
// diagram are built: each model is looked up in the product database once.
std::map<CString, CString> s_signalWires;

// An empty answer is stored as well, so a model the database does not know is not asked for again.
// The stored text keeps its own decimal mark; it is turned into the shown form on each return.
CString SignalWireText(const CString& szModel) {
  auto it = s_signalWires.find(szModel);
  if (it == s_signalWires.end()) it = s_signalWires.emplace(szModel, GetSignalWireOfModel(szModel)).first;
  return ShownDecimals(it->second);  // "2 x 0,75 mm²" where the comma is the decimal mark
}

// The signal-wire text of a unit's model, or of its product name.
CString SignalWireOf(CUnit* pUnit) {
  // The product name is tried when the model gives no text. Without a unit the text is empty and
  // the callers' title is just the bus name.
  if (pUnit == nullptr) return CString();
  CString szText = SignalWireText(pUnit->m_szModel);
  if (szText.IsEmpty()) szText = SignalWireText(pUnit->m_szProductName);
  return szText;
}

// Such units get no group-control stub in DrawPipesIncludeMS.
bool IsDrawingUnit(CInUnitMap* pUnit) { return pUnit->m_bZoneController != 0; }

// The group controllers are read from the unit FindZoneControllerUnit gives, not from pUnit, so
// all the units of a zone get the answer of that one unit.
bool ZoneHasGroupController(CInUnitMap* pUnit) {
  CInUnitMap* pDrawing = pUnit->FindZoneControllerUnit();
  return pDrawing != nullptr && !pDrawing->m_ArrayGroupController.IsEmpty();
}

}  // namespace

// ---------------------------------------------------------------- unit lists

void CollectBranchUnits(CEquipmentMap* pNode, CEquipmentMapArray& arUnits) {
  // Walks the joints depth first and appends the indoor units found at the outlets. Nodes that are
  // neither indoor units nor joints are passed over, and the list is not cleared first.
  if (pNode == nullptr || pNode->getType() != EQUIPMENT_MP2) return;
  auto* pJoint = static_cast<CMP2Map*>(pNode);
  CEquipmentMap* pFirst = pJoint->RIGHT_EQUIPMENT;
  CEquipmentMap* pSecond = pJoint->LEFT_EQUIPMENT;
  CUnitSystem* pSystem = pJoint->GetUnitSystem();
  // The outlet with the lower index in the system's equipment list goes first: with the right one
  // at 7 and the left one at 4, the left one is walked first. With one outlet empty there is
  // nothing to order.
  if (pSystem != nullptr && pFirst != nullptr && pSecond != nullptr &&
      pSystem->GetEquipmentMapIndex(pSecond) < pSystem->GetEquipmentMapIndex(pFirst))
    std::swap(pFirst, pSecond);
  for (CEquipmentMap* pOutlet : {pFirst, pSecond}) {
    if (pOutlet == nullptr) continue;
    if (pOutlet->getType() == EQUIPMENT_IN)
      arUnits.Add(pOutlet);
    else if (pOutlet->getType() == EQUIPMENT_MP2)
      CollectBranchUnits(pOutlet, arUnits);
  }
}

// nPort counts from 1, so callers pass their zero-based port index plus 1. Units are appended,
// which lets one list gather the units of several ports.
void GetMSPortUnits(CMSMap* pBox, CEquipmentMapArray& arUnits, int nPort) {
  if (pBox == nullptr || pBox->GetCount() <= 0) return;
  CEquipmentMap* pNode = pBox->GetPort(nPort);
  if (pNode == nullptr) return;
  // An AHU kit is taken only when it sits directly on the port; below a joint CollectBranchUnits
  // takes indoor units alone.
  if (pNode->getType() == EQUIPMENT_IN || pNode->getType() == EQUIPMENT_AHUBOX)
    arUnits.Add(pNode);
  else if (pNode->getType() == EQUIPMENT_MP2)
    CollectBranchUnits(pNode, arUnits);
}

// Compares the node pointers, so two nodes with equal contents still count as different.
int IsHaveEquipmentMap(CEquipmentMap* pNode, const CEquipmentMapArray& arList) {
  for (CEquipmentMap* pItem : arList)
    if (pItem == pNode) return 1;
  return 0;
}

// Appends the units of pUnit's zone in the order of arList. Units already in arOut are left out,
// so calling this for a second unit of the same zone adds nothing.
void CollectZoneUnits(CInUnitMap* pUnit, const CEquipmentMapArray& arList, CEquipmentMapArray& arOut) {
  if (pUnit == nullptr) return;
  for (CEquipmentMap* pNode : arList) {
    CInUnitMap* pIn = AsInUnit(pNode);
    if (pIn != nullptr && pIn->m_nControlZoneNo == pUnit->m_nControlZoneNo && !IsHaveEquipmentMap(pIn, arOut))
      arOut.Add(pIn);
  }
}

// Puts the units of a zone side by side, zones in the order they are first met: units of zones 1,
// 2, 1 become 1, 1, 2. A kit is added when the walk reaches it. The new order is built in a second
// list because arList is still being read.
void GroupByControlZone(CEquipmentMapArray& arList) {
  CEquipmentMapArray arOrder;
  for (CEquipmentMap* pNode : arList) {
    if (CInUnitMap* pIn = AsInUnit(pNode))
      CollectZoneUnits(pIn, arList, arOrder);
    else if (AsKit(pNode) != nullptr)
      arOrder.Add(pNode);
  }
  arList.Copy(arOrder);
}

// Returns 1 when the unit gets a label such as "GC:3" for zone 3. The text is already written when
// the later test returns 0, so callers must go by the result and not by szLabel.
int GetGroupControlLabel(CInUnitMap* pUnit, CString& szLabel) {
  if (pUnit == nullptr) return 0;
  CUnitSystem* pSystem = pUnit->GetUnitSystem();
  if (pSystem == nullptr || pSystem->GetConnectPipeStyle() != 1 || !ZoneHasGroupController(pUnit)) return 0;
  szLabel.Format(L"%s:%d", TranslateString(L"GC").GetString(), pUnit->m_nControlZoneNo);
  CString szModel;
  auto* pBox = dynamic_cast<CMSMap*>(FindCopyMSMap(pUnit->m_nControlZoneNo, szModel, pSystem));
  if (pBox != nullptr) {
    CEquipmentMapArray arUnits;
    GetMSLinkedInUnits(pBox, arUnits);
    // A unit linked to the very box found for its zone gets no label; when no box is found the
    // label stays.
    if (IsHaveEquipmentMap(pUnit, arUnits)) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------- line making

CString CElectricDrawEditor::GetLabelContent(CInUnitMap* pUnit) {
  return pUnit != nullptr && pUnit->IsBrioIdu() ? L"D1D2" : L"XYE";
}

// Builds a bracket that stands out 60 zoomed units beyond the outermost x, so it clears both
// symbols. For x 300 and 280, y 100 and 200, to the left at zoom 1: x is 280, px 220, dbTop 150 -
// 50 + 10 = 110 and the riser ends at 110 + 100 - 20 = 190, giving (280,100), (220,110),
// (220,190), (280,200). The riser's upper point comes first, so y1 is expected to be the upper
// end.
void CElectricDrawEditor::MakeSideBracket(int x1, int y1, int x2, int y2, int bLeft, double dbZoom,
                                          CList<CPoint, CPoint>& points) {
  const int x = bLeft ? std::min(x1, x2) : std::max(x1, x2);
  const int px = static_cast<int>(bLeft ? x - 60 * dbZoom : x + 60 * dbZoom);
  const double m = (y1 + y2) / 2.0;
  const double d = std::abs(y1 - y2);
  const double dbTop = m - d / 2 + 10 * dbZoom;
  SetPoints(points, {CPoint(x, y1), CPoint(px, static_cast<int>(dbTop)),
                     CPoint(px, static_cast<int>(dbTop + d - 20 * dbZoom)), CPoint(x, y2)});
}

// The line goes into both the diagram's objects and m_LineArray. Callers reach the line just made
// as the last entry of m_LineArray to set its title place.
void CElectricDrawEditor::AddLine(CElectricLineEntity* pLine) {
  AddObject(pLine);
  m_LineArray.Add(pLine);
}

// Takes the points over and empties the list for the next line. With an empty list no line is
// added, so a caller that then changes the last entry of m_LineArray must have filled the points.
void CElectricDrawEditor::DrawInfoLine(CList<CPoint, CPoint>& points, int bLabel, CPoint ptLabel, CUnit* pUnit) {
  if (points.IsEmpty()) return;
  auto* pLine = new CElectricLineEntity(points);
  pLine->SetPipeLineStyle(0);
  pLine->SetTitle(SignalWireOf(pUnit) + L" PQE");
  pLine->SetLabel(bLabel);
  pLine->SetLabelPoint(ptLabel);
  AddLine(pLine);
  points.RemoveAll();
}

// An empty text makes a bus line with the plain bus title; any other text makes a terminal line
// that carries it.
void CElectricDrawEditor::DrawInfoLine(CList<CPoint, CPoint>& points, int bLabel, CPoint ptLabel, CString szText) {
  if (points.IsEmpty()) return;
  auto* pLine = new CElectricLineEntity(points);
  pLine->SetPipeLineStyle(szText.IsEmpty() ? 0 : 2);
  pLine->SetTitle(szText.IsEmpty() ? CString(L" PQE") : szText);
  pLine->SetLabel(bLabel);
  pLine->SetLabelPoint(ptLabel);
  AddLine(pLine);
  points.RemoveAll();
}

// The terminal line with two labels. No label point is set, so the title's place follows from the
// line itself.
void CElectricDrawEditor::DrawInfoLine(CList<CPoint, CPoint>& points, CString szTitle, CString szContent) {
  if (points.IsEmpty()) return;
  auto* pLine = new CElectricLineEntity(points);
  pLine->SetPipeLineStyle(2);
  pLine->SetTitle(szTitle);
  pLine->SetLabel(1);
  pLine->SetLabelContent(szContent);
  AddLine(pLine);
  points.RemoveAll();
}

// Without a phase text "1ph" stands in, so szText "3x2.5" gives "L1,L2 1ph 3x2.5".
void CElectricDrawEditor::DrawPowerLine(CList<CPoint, CPoint>& points, int bLabel, CString szText, LABELSITE nSite,
                                        CString szPhase) {
  if (points.IsEmpty()) return;
  auto* pLine = new CElectricLineEntity(points);
  pLine->SetPipeLineStyle(1);
  CString szTitle;
  szTitle.Format(L"%s %s %s", L"L1,L2", szPhase.IsEmpty() ? L"1ph" : szPhase.GetString(), szText.GetString());
  pLine->SetTitle(szTitle);
  pLine->SetLabel(bLabel);
  pLine->SetLabelSite(nSite);
  pLine->m_nColorMode = 1;
  AddLine(pLine);
  points.RemoveAll();
}

// ---------------------------------------------------------------- the lines

void CElectricDrawEditor::DrawPipes() {
  // Lines are rebuilt, never stacked on the ones made before.
  RemoveLines();
  // The texts are kept for one build only, so the next build asks the database again.
  s_signalWires.clear();
  // The old lines are gone by now, so a diagram without an outdoor symbol or a system is left
  // without lines.
  if (m_pOutEntity == nullptr || m_pDiagramSystem == nullptr) return;
  if (m_pDiagramSystem->IsHaveMSBox())
    DrawPipesIncludeMS();
  else
    DrawPipesNoIncludeMS();
}

void CElectricDrawEditor::DrawPipesNoIncludeMS() {
  const double z = GetZoom();
  CList<CPoint, CPoint> points;
  // The point where the bus meets a symbol. For an AHU it moves left by 200 zoomed units for each
  // of its kits, so the bus meets the row of kits and not the AHU: two kits at zoom 0.5 move it by
  // 200.
  auto busPoint = [&](CElectricEntity* pSymbol) {
    CPoint pt = pSymbol->GetPtLeftCent();
    if (auto* pAhu = dynamic_cast<CElectricAhuEntity*>(pSymbol)) {
      CAhuBoxArray arKits;
      if (pAhu->m_pMap != nullptr) GetAllAhuBoxOfLinkAhu(pAhu->m_pMap, arKits);
      pt.x -= static_cast<int>(200 * z * arKits.GetSize());
    }
    return pt;
  };
  // Null for a symbol that is not an indoor unit's; SignalWireOf then gives an empty text.
  auto unitOf = [](CElectricEntity* pSymbol) -> CUnit* {
    auto* pIn = dynamic_cast<CElectricInEntity*>(pSymbol);
    return pIn != nullptr && pIn->m_pMap != nullptr ? pIn->m_pMap->m_pUnit : nullptr;
  };
  const int nCount = static_cast<int>(m_EntityArray.GetSize());
  if (nCount > 0) {
    const CPoint p = busPoint(m_EntityArray[0]);
    const CPoint o = m_pOutEntity->GetPtRightBottom();
    // The feed turns halfway between the outdoor unit and the first symbol. It is made as two
    // lines that meet at (mx, o.y), so each part can carry its own title: the cable on the first,
    // the signal wire on the second.
    const int mx = static_cast<int>((o.x + p.x) * 0.5);
    SetPoints(points, {o, CPoint(mx, o.y)});
    auto* pFeed = new CElectricLineEntity(points);
    pFeed->SetTitle(TranslateString(L"2-core shielded cable"));
    // Left of the outdoor unit's corner the title would stand over the unit:
    // it runs along its own line instead.
    pFeed->SetTitlePlace(CElectricLineEntity::TITLE_AFTER_START);
    AddLine(pFeed);
    SetPoints(points, {CPoint(mx, o.y), CPoint(mx, p.y), p});
    auto* pDown = new CElectricLineEntity(points);
    pDown->SetTitle(SignalWireOf(unitOf(m_EntityArray[0])) + L" PQE");
    // At the unit's end, clear of the cable's title and of the modules; beside
    // its riser where a module's power line runs at the unit's height.
    pDown->SetTitlePlace(CElectricLineEntity::TITLE_BEFORE_END);
    pDown->SetKeepClearOf(m_pOutEntity->GetPowerLineBoxes());
    AddLine(pDown);
    points.RemoveAll();
  }
  // Each symbol is joined to the next one, and the bracket is titled with the wire of the later
  // unit.
  for (int i = 0; i + 1 < nCount; i++) {
    const CPoint a = busPoint(m_EntityArray[i]);
    const CPoint b = busPoint(m_EntityArray[i + 1]);
    MakeSideBracket(a.x, a.y, b.x, b.y, 1, z, points);
    DrawInfoLine(points, 1, LastPoint(points), unitOf(m_EntityArray[i + 1]));
    // Left of the bracket's riser, which would otherwise run through it.
    m_LineArray[m_LineArray.GetSize() - 1]->SetTitlePlace(CElectricLineEntity::TITLE_LEFT_OF_BEND);
  }
  for (int i = 0; i < nCount; i++) {
    auto* pAhu = dynamic_cast<CElectricAhuEntity*>(m_EntityArray[i]);
    if (pAhu == nullptr || pAhu->m_pMap == nullptr) continue;
    CAhuBoxArray arKits;
    GetAllAhuBoxOfLinkAhu(pAhu->m_pMap, arKits);
    // Joins neighbouring kits from the last back to the first, so k stops at 1 and an AHU with one
    // kit gets no link.
    for (int k = static_cast<int>(arKits.GetSize()) - 1; k >= 1; k--) {
      CAHUBoxMap* pKit = AsKit(arKits[k]);
      CAHUBoxMap* pPrevious = AsKit(arKits[k - 1]);
      if (pKit == nullptr || pPrevious == nullptr || pKit->m_pElectricAhuBoxEntity == nullptr ||
          pPrevious->m_pElectricAhuBoxEntity == nullptr)
        continue;
      const CPoint a = pKit->m_pElectricAhuBoxEntity->GetPtMiddleBottom();
      const CPoint b = pPrevious->m_pElectricAhuBoxEntity->GetPtMiddleBottom();
      // A flat U below the kits: bottoms (400,300) and (250,300) give (400,300), (400,310),
      // (250,310), (250,300). Both ends use the height of the first kit, which takes the kits to
      // stand in one row.
      SetPoints(points, {a, CPoint(a.x, a.y + 10), CPoint(b.x, a.y + 10), CPoint(b.x, a.y)});
      DrawInfoLine(points, 0, CPoint((a.x + b.x) / 2, a.y + 10), CString());
    }
  }
  DrawPowerLineNoIncludeMS();
}

void CElectricDrawEditor::DrawPipesIncludeMS() {
  const double z = GetZoom();
  CList<CPoint, CPoint> points;
  const int nBoxes = static_cast<int>(m_MSEntityArray.GetSize());
  const CPoint o = m_pOutEntity->GetPtRightBottom();
  if (nBoxes >= 2) {
    const CPoint m = m_MSEntityArray[0]->GetPtLeftCent();
    // The riser stands at 0.6 of the sum of both x values, nearer to the box than the middle: 100
    // and 400 give 300.
    const int mx = static_cast<int>((o.x + m.x) * 0.6);
    SetPoints(points, {o, CPoint(mx, o.y), CPoint(mx, m.y), m});
    auto* pFeed = new CElectricLineEntity(points);
    CMSMap* pFirst = m_MSEntityArray[0]->m_pMap;
    pFeed->SetTitle(SignalWireText(pFirst != nullptr ? pFirst->getModel() : CString()) + L" PQE");
    // Along its first segment: before the box the bend's riser runs through it.
    pFeed->SetTitlePlace(CElectricLineEntity::TITLE_AFTER_START);
    AddLine(pFeed);
    for (int i = 0; i + 1 < nBoxes; i++) {
      const CPoint a = m_MSEntityArray[i]->GetPtLeftCent();
      const CPoint b = m_MSEntityArray[i + 1]->GetPtLeftCent();
      MakeSideBracket(a.x, a.y, b.x, b.y, 1, z, points);
      CMSMap* pNext = m_MSEntityArray[i + 1]->m_pMap;
      DrawInfoLine(points, 1, LastPoint(points), GetMSPower(pNext != nullptr ? pNext->getModel() : CString()));
      m_LineArray[m_LineArray.GetSize() - 1]->SetTitlePlace(CElectricLineEntity::TITLE_LEFT_OF_BEND);
    }
  } else if (nBoxes == 1) {
    // A single box is fed at its left bottom point, while boxes in a chain are joined at their
    // left centres.
    const CPoint m = m_MSEntityArray[0]->m_ptLeftBottom;
    const int mx = static_cast<int>((o.x + m.x) * 0.6);
    SetPoints(points, {o, CPoint(mx, o.y), CPoint(mx, m.y), m});
    auto* pFeed = new CElectricLineEntity(points);
    pFeed->SetTitle(L"PQE");
    pFeed->SetTitlePlace(CElectricLineEntity::TITLE_AFTER_START);
    AddLine(pFeed);
  }
  points.RemoveAll();

  for (int b = 0; b < nBoxes; b++) {
    CElectricMSEntity* pBoxSymbol = m_MSEntityArray[b];
    CMSMap* pBox = pBoxSymbol->m_pMap;
    if (pBox == nullptr) continue;
    const int s = pBoxSymbol->GetPortSpacing();
    // At most six ports of a box are wired. GetPort of the symbol counts from 0, GetMSPortUnits
    // from 1.
    for (int t = 0; t < pBox->GetCount() && t < 6; t++) {
      CEquipmentMapArray arUnits;
      GetMSPortUnits(pBox, arUnits, t + 1);
      if (arUnits.IsEmpty() || SymbolOf(arUnits[0]) == nullptr) continue;
      const CPoint w = SymbolOf(arUnits[0])->GetPtLeftCent();
      const CPoint p = pBoxSymbol->GetPort(t);
      if (p.y == w.y) {
        SetPoints(points, {p, w});
      } else {
        // Each port's riser stands one port spacing further left than the one before, so the
        // risers do not run over each other: w.x 500, zoom 1, spacing 8 and port index 2 give 500
        // - 60 - 16 = 424.
        const int v = (w.x - static_cast<int>(60 * z)) - t * s;
        SetPoints(points, {p, CPoint(v, p.y), CPoint(v, w.y), w});
      }
      if (CInUnitMap* pIn = AsInUnit(arUnits[0]))
        DrawInfoLine(points, 1, w, pIn->m_pUnit);
      else
        DrawInfoLine(points, 1, w, CString());
      // Beside the unit the ports' risers and lines stand close together:
      // the text goes above the unit.
      m_LineArray[m_LineArray.GetSize() - 1]->SetTitlePlace(CElectricLineEntity::TITLE_ABOVE_END);
      // Chains the units of one port, each to the next one that has a symbol. With A, B, C and no
      // symbol for B, one bracket joins A to C; the break keeps A from being joined to later units
      // too.
      for (int f = 0; f + 1 < arUnits.GetSize(); f++) {
        CElectricEntity* pFrom = SymbolOf(arUnits[f]);
        if (pFrom == nullptr) continue;
        for (int n = f + 1; n < arUnits.GetSize(); n++) {
          if (AsInUnit(arUnits[n]) == nullptr && AsKit(arUnits[n]) == nullptr) break;
          CElectricEntity* pTo = SymbolOf(arUnits[n]);
          if (pTo == nullptr) continue;
          const CPoint a = pFrom->GetPtLeftCent(), c = pTo->GetPtLeftCent();
          MakeSideBracket(a.x, a.y, c.x, c.y, 1, z, points);
          if (CInUnitMap* pIn = AsInUnit(arUnits[n]))
            DrawInfoLine(points, 1, LastPoint(points), pIn->m_pUnit);
          else
            DrawInfoLine(points, 1, LastPoint(points), CString());
          m_LineArray[m_LineArray.GetSize() - 1]->SetTitlePlace(CElectricLineEntity::TITLE_ABOVE_END);
          break;
        }
      }
    }
  }

  // Group-control wiring on the right of the units.
  auto rightOf = [](CInUnitMap* pUnit) -> CElectricInEntity* { return pUnit != nullptr ? pUnit->m_pElectricInEntity : nullptr; };
  // A short line to the right of a unit that names the bus and carries a group label as its second
  // text. A unit without a symbol gets none.
  auto stub = [&](CInUnitMap* pUnit, const CString& szContent) {
    CElectricInEntity* pSymbol = rightOf(pUnit);
    if (pSymbol == nullptr) return;
    const CPoint r = pSymbol->GetPtRightCent();
    SetPoints(points, {r, CPoint(r.x + 100, r.y)});
    DrawInfoLine(points, GetLabelContent(pUnit), szContent);
    // Left of its start the text would stand over the unit.
    m_LineArray[m_LineArray.GetSize() - 1]->SetTitlePlace(CElectricLineEntity::TITLE_AFTER_START);
  };
  for (int b = 0; b < nBoxes; b++) {
    CMSMap* pBox = m_MSEntityArray[b]->m_pMap;
    if (pBox == nullptr) continue;
    CEquipmentMapArray arList;
    for (int t = 0; t < pBox->GetCount() && t < 6; t++) GetMSPortUnits(pBox, arList, t + 1);
    // A box with a single unit has no neighbour to bracket, so the unit gets a stub labelled "1"
    // unless it is the zone's controller unit.
    if (arList.GetSize() == 1) {
      CInUnitMap* pIn = AsInUnit(arList[0]);
      if (pIn != nullptr && !IsDrawingUnit(pIn)) stub(pIn, L"1");
      continue;
    }
    if (arList.GetSize() < 2) continue;
    // The walk below compares neighbours only, so the units of a zone must stand together first.
    GroupByControlZone(arList);
    // Nonzero while u is the first unit met of its zone. For zones 1, 1, 2 the first unit may get
    // a stub and a bracket to the second, the second gets no stub, and the third is handled as the
    // last of the list.
    int bRun = 1;
    for (int i = 0; i + 1 < arList.GetSize(); i++) {
      CInUnitMap* u = AsInUnit(arList[i]);
      CInUnitMap* v = AsInUnit(arList[i + 1]);
      if (u == nullptr || v == nullptr) continue;
      CString szLabel;
      if (bRun && !IsDrawingUnit(u) && GetGroupControlLabel(u, szLabel)) stub(u, szLabel);
      if (u->m_nControlZoneNo == v->m_nControlZoneNo) {
        if (ZoneHasGroupController(u) && rightOf(u) != nullptr && rightOf(v) != nullptr) {
          const CPoint a = rightOf(u)->GetPtRightCent(), c = rightOf(v)->GetPtRightCent();
          MakeSideBracket(a.x, a.y, c.x, c.y, 0, z, points);
          const CString szText = GetLabelContent(u);
          DrawInfoLine(points, szText, szText);
          // Right of its riser: right of the unit the bracket comes in.
          m_LineArray[m_LineArray.GetSize() - 1]->SetContentRightOfBend(true);
        }
        bRun = 0;
      } else {
        bRun = 1;
        // The last unit never becomes u, so when it starts a zone of its own its stub has to be
        // made here.
        if (i + 2 == arList.GetSize() && !IsDrawingUnit(v) && GetGroupControlLabel(v, szLabel)) stub(v, szLabel);
      }
    }
  }
  DrawPowerLineIncludeMS();
}
