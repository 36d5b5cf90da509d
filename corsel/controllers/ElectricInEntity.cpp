// The indoor-unit wiring symbol: the unit's picture and label, the group
// controller of its control zone (at the zone's drawing unit) or the bracket
// that ties the unit to it, and up to two wired controllers with the terminal
// texts of their cables.
#include <algorithm>

#include "ControlSystemCatalogue.h"
#include "CustomSwitch.h"
#include "ElectricEntity.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Numbers.h"
#include "UnitSystem.h"
#include "WiringDraw.h"

using wiring::Z;

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

// Offsets top and bottom alike, so the lower controller box keeps the size of the upper one.
CRect MovedDown(CRect rect, int nBy) { return CRect(rect.left, rect.top + nBy, rect.right, rect.bottom + nBy); }

}  // namespace

// Works in a fixed order: link points, picture, controllers, title, anchor. The controllers need
// the link points as narrowed to the picture, and the title comes after them because it must dodge
// the line that DrawWiredControllers may lead out of the bottom edge.
void CElectricInEntity::Draw(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  // From here on GetPtLeftCent answers with the point of this paint instead of the entity
  // rectangle's.
  m_bPainted = 1;
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  const double z = GetZoom();
  const int cx = (rect.left + rect.right) / 2;
  const int cy = (rect.top + rect.bottom) / 2;
  m_ptLeftCent = CPoint(rect.left, cy);
  m_ptRightCent = CPoint(rect.right, cy);
  // Three quarters of the way across, not the middle: a rectangle from 100 to 300 gives 200 + 50 =
  // 250. The wired controllers' lines start here, off the centre where the title stands.
  m_ptMiddleBottom = CPoint(static_cast<int>(cx + rect.Width() / 4.0), rect.bottom);
  m_ptLeftBottom = CPoint(rect.left, rect.bottom);

  // The picture and the title box below it.
  const double dbSide = (rect.Width() - 80.0 * z) / 2.0;
  // The box is 80 wide at zoom 1 and centred: a width of 120 leaves 20 on each side. In a narrower
  // rectangle dbSide turns negative and the box reaches past both edges.
  const CRect rcBox(static_cast<int>(rect.left + dbSide), rect.top + 2, static_cast<int>(rect.right - dbSide),
                    static_cast<int>(rect.top + 2 + 36.0 * z));
  CRect rcTitle;
  bool bDrawn = false;
  CRect rcPicture = rect;
  if (!m_szBmpFile.IsEmpty() && FileExists(m_szBmpFile)) {
    // The title box is set only when the picture file exists. Otherwise it stays empty and the
    // title step below is skipped.
    rcTitle = CRect(rcBox.left, rcBox.bottom + 2, rcBox.right, rcBox.bottom + 2 + Z(12, z));
    rcPicture = wiring::Picture(pDC, m_szBmpFile, rcBox, &bDrawn);
    // A picture that failed to draw leaves the whole rectangle as the reference for the controller
    // boxes and link points.
    if (!bDrawn) rcPicture = rect;
  }
  // The bus meets the unit where it shows: its picture, narrower than its
  // rectangle.
  if (bDrawn) {
    // Only x moves in to the picture; y stays on the centre line of the rectangle, so level wires
    // stay level.
    m_ptLeftCent = CPoint(rcPicture.left, cy);
    m_ptRightCent = CPoint(rcPicture.right, cy);
  }

  // The controller boxes beside the unit.
  const int x0 = (rcPicture.left + rcPicture.right) / 2 + Z(160, z);
  const int a = Z(18, z);
  // Reaches a above and a below cy, so the box's centre is exactly cy and the line from the right
  // link point runs level into it.
  const CRect rcUp(x0, cy - a, x0 + Z(60, z), cy - a + 2 * a);
  const CRect rcDown = MovedDown(rcUp, Z(50, z));

  // Without the controller page there is no catalogue: no controllers.
  int xBottomLine = -1;
  if (m_pMap != nullptr && ControllerCatalogue() != nullptr) {
    // Must be read before the two calls below: the zone note and TerminalText both compare against
    // it.
    m_szSpecialModel = getSpecialControllerModel();
    DrawZoneController(pDC, rect, rcUp, x0);
    xBottomLine = DrawWiredControllers(pDC, rect, rcUp, rcDown, x0);
  }

  if (m_bShowTitle && !rcTitle.IsRectEmpty()) {
    wiring::CWireFont font(pDC, 10, z);
    // A label wider than the picture stays whole, centred under it.
    const int nNeeded = pDC->GetTextExtent(GetTitle()).cx + 2;
    if (nNeeded > rcTitle.Width()) {
      const int nCentre = (rcTitle.left + rcTitle.right) / 2;
      // Rounding the half up keeps the full width: with centre 200 and 101 needed, the box runs
      // from 149 to 250.
      rcTitle.left = nCentre - (nNeeded + 1) / 2;
      rcTitle.right = rcTitle.left + nNeeded;
    }
    // Clear of a controller's line that leaves the unit's bottom edge.
    if (xBottomLine >= 0 && rcTitle.left < xBottomLine + 3 && rcTitle.right > xBottomLine - 3) {
      rcTitle.right = xBottomLine - 3;
      // Width() is taken after the right edge has moved. With a box from 200 to 280 and the line
      // at 250, the right edge becomes 247 and 47 remain: a text needing 40 leaves the left edge
      // at 200, one needing 60 pushes it out to 187.
      rcTitle.left = rcTitle.right - std::max<int>(nNeeded, rcTitle.Width());
    }
    wiring::Text(pDC, GetTitle(), rcTitle, wiring::kCentred, font.Height());
  }

  // The anchor, times the zoom unlike the other symbols.
  const CRect rcEntity = GetRect();
  // The centre is halved as an integer before the zoom is applied: top 10 and bottom 45 give 27,
  // which at zoom 1.5 becomes 40.
  m_pt = CPoint(static_cast<int>(rcEntity.left * z), static_cast<int>((rcEntity.top + rcEntity.bottom) / 2 * z));
  if (m_pMap != nullptr) m_pMap->SetElectricPoint(m_pt.x, m_pt.y);
}

// The zone's drawing unit paints the group controller in the upper box; other units of the zone
// paint a bracket up to the unit above. Needs m_pMap, the catalogue and the link points of this
// paint, all of which Draw has checked or set.
void CElectricInEntity::DrawZoneController(CDC* pDC, CRect rect, CRect rcUp, int x0) {
  CArray<CEquipmentMap*, CEquipmentMap*> arZone;
  if (m_pMap->GetSameZoneUnitsOfMS(arZone) != 0) return;  // alone in its zone
  const CControlSystemCatalogue& catalogue = *ControllerCatalogue();
  const double z = GetZoom();
  const CPoint rc = m_ptRightCent;
  const int cy = rc.y;
  const CString u = m_pMap->GetControllerModelOfKind(4);
  const bool bDrawingUnit = m_pMap->m_bZoneController != 0;
  if (bDrawingUnit) {
    bool bPicture = false;
    const CRect rcFitted = wiring::Picture(pDC, catalogue.GetBmpFile(u), rcUp, &bPicture);
    if (u.IsEmpty()) return;
    // The lines end where the controller shows: its picture.
    const int xEnd = bPicture ? rcFitted.left : x0;
    wiring::Lines(pDC, {rc, CPoint(xEnd, cy)}, kRed);
    if (m_pMap->IsBrioIdu())
      wiring::Lines(pDC, {CPoint(rc.x, cy - Z(5, z)), CPoint(xEnd, cy - Z(5, z))}, kRed);
    wiring::CWireFont font(pDC, 10, z);
    const CControlStyle style = catalogue.GetControlStyle(u);
    // Both texts end just short of the controller box. The first sits above the height of the
    // second line, so it is clear whether or not that line is drawn; the other hangs below the
    // centre line.
    wiring::Text(pDC, ShownDecimals(style.m_szLinkLineDesc),
                 CRect(rect.right, cy - Z(5, z) - Z(10, z), x0 - Z(5, z), cy - Z(5, z)), wiring::kRight, font.Height());
    wiring::Text(pDC, ShownDecimals(style.m_szDesc2), CRect(rect.right, cy, x0 - Z(5, z), cy + Z(10, z)),
                 wiring::kRight, font.Height());
    CString szModel = u;
    HController entry;
    // More than one of the same model shows as one picture with the count in its label, such as
    // "GRC-310 X 2".
    if (m_pMap->m_ArrayGroupController.FindByModel(u, entry) && entry.m_nNum > 1)
      szModel.Format(L"%s X %d", u.GetString(), entry.m_nNum);
    wiring::Text(pDC, szModel, CRect(rcUp.left - 40, rcUp.top - 2 - Z(10, z), rcUp.right + 40, rcUp.top - 2),
                 wiring::kCentred, font.Height());
    const int cyU = (rcUp.top + rcUp.bottom) / 2;
    CString szZone;
    szZone.Format(L"%s:%d", TranslateString(L"GC").GetString(), m_pMap->m_nControlZoneNo);
    wiring::Text(pDC, szZone, CRect(rcUp.right + Z(5, z), cyU - Z(10, z), rcUp.right + 40, cyU), wiring::kLeft,
                 font.Height());
    CString szNote;
    const CString& szSpecial = m_szSpecialModel;
    // The label may carry a count by now, so the models are searched for within it; an equality
    // test would miss "GRC-310 X 2". The special model is tested first and wins if both fit.
    if (!szSpecial.IsEmpty() && szModel.Find(szSpecial) >= 0)
      szNote = TranslateString(L"Note: group controllers can be connected to the first or last unit of grouped indoor units.");
    else if (szModel.Find(L"GRC-310") >= 0)
      szNote = TranslateString(
          L"Note\xFF1aGRC-310 must work with wired controller or remote controller to realize the group control function.");
    if (!szNote.IsEmpty())
      wiring::Text(pDC, szNote,
                   CRect(rcUp.right + Z(5, z), cyU + Z(2, z), rcUp.right + Z(5, z) + Z(500, z), cyU + Z(2, z) + Z(10, z)),
                   wiring::kLeft, font.Height());
    return;
  }
  CUnitSystem* pSystem = m_pMap->GetUnitSystem();
  if (pSystem == nullptr || pSystem->GetConnectPipeStyle() == 1) return;
  CInUnitMap* pDrawing = m_pMap->FindZoneControllerUnit();
  // A bracket makes sense only when some unit of the zone really shows a group controller.
  if (pDrawing == nullptr || pDrawing->m_ArrayGroupController.IsEmpty()) return;
  // From the right edge of the picture (of the rectangle without one), as
  // the unit above's wire leaves it.
  const int xRight = rc.x;
  // With the right link point at (300, 500) and zoom 1 the bracket runs (300, 400), (360, 410),
  // (360, 490), (300, 500). The 100 is fixed, not read from the neighbour, so the bracket meets
  // the unit above only while units are spaced that far apart.
  wiring::Lines(pDC,
                {CPoint(xRight, cy - Z(100, z)), CPoint(xRight + Z(60, z), cy - Z(100, z) + Z(10, z)),
                 CPoint(xRight + Z(60, z), cy - Z(10, z)), CPoint(xRight, cy)},
                kRed);
  wiring::CWireFont font(pDC, 12, z);
  // Right of the bracket's riser: below the unit's right edge the next
  // unit's bracket sets out, above it this one comes in.
  const int xText = xRight + Z(60, z) + 3;
  wiring::Text(pDC, m_pMap->IsBrioIdu() ? L"D1D2" : L"XYE", CRect(xText, cy - Z(13, z), xText + Z(100, z), cy - 1),
               wiring::kLeftBottom, font.Height());
}

// A model other than the special one keeps its catalogue text. The special one changes to "ABCDE"
// as soon as one condition holds: the unit fails IsBrioIdu, it has an NTA-2 or NTA-4, the zone's
// drawing unit holds the special model, or, for a pair, the partner is the VXK-52T/RM.
CString CElectricInEntity::TerminalText(const CString& szModel, const CString& szOther, bool bCheckOther) {
  const CControlSystemCatalogue& catalogue = *ControllerCatalogue();
  const CControlStyle style = catalogue.GetControlStyle(szModel);
  const CString& szSpecial = m_szSpecialModel;
  // The empty test comes first, or an unset special model would match a style whose model is empty
  // too.
  if (szSpecial.IsEmpty() || style.m_szModel != szSpecial) return style.m_szLinkLineDesc;
  HController found;
  bool bOverride = !m_pMap->IsBrioIdu() || m_pMap->FindController(L"NTA-2", 1, found) ||
                   m_pMap->FindController(L"NTA-4", 1, found);
  if (!bOverride) {
    CInUnitMap* pDrawing = m_pMap->FindZoneControllerUnit();
    bOverride = pDrawing != nullptr && pDrawing->m_ArrayGroupController.FindByModel(szSpecial, found);
  }
  if (!bOverride && bCheckOther) bOverride = szOther == L"VXK-52T/RM";
  return bOverride ? CString(L"ABCDE") : style.m_szLinkLineDesc;
}

// A pair fills the upper and lower boxes; a single controller takes the lower one, leaving the
// upper to the zone's group controller.
int CElectricInEntity::DrawWiredControllers(CDC* pDC, CRect rect, CRect rcUp, CRect rcDown, int x0) {
  const CControlSystemCatalogue& catalogue = *ControllerCatalogue();
  const double z = GetZoom();
  const CPoint rc = m_ptRightCent;
  const CPoint mb = m_ptMiddleBottom;
  const int cyU = (rcUp.top + rcUp.bottom) / 2;
  const int cyD = (rcDown.top + rcDown.bottom) / 2;
  const CString m1 = m_pMap->GetControllerModelOfKind(1);
  CString s1, s2;
  bool bTwo = m_pMap->GetWiredControllerModels(1, s1, s2) != 0;
  if (!bTwo && !m1.IsEmpty()) {
    HController entry;
    // Two pieces of one model count as a pair, drawn twice under the same name.
    if (m_pMap->FindController(m1, 1, entry) && entry.m_nNum == 2) {
      bTwo = true;
      s1 = s2 = m1;
    }
  }
  if (bTwo) {
    CString t1 = TerminalText(s1, s2, true);
    CString t2 = TerminalText(s2, s1, true);
    // Puts the "X1X2" controller in the upper box, wired from the right edge. Texts must swap with
    // their models, or each label would end up at the other's cable.
    if (s1 != s2 && t2 == L"X1X2") {
      std::swap(s1, s2);
      std::swap(t1, t2);
    }
    // The pictures first: the lines end where they show.
    bool bUp = false, bDown = false;
    const CRect rcUpFitted = wiring::Picture(pDC, catalogue.GetBmpFile(s1), rcUp, &bUp);
    const CRect rcDownFitted = wiring::Picture(pDC, catalogue.GetBmpFile(s2), rcDown, &bDown);
    const int xUp = bUp ? rcUpFitted.left : rcUp.left;
    const int xDown = bDown ? rcDownFitted.left : rcDown.left;
    // Different texts mean different terminals, so the lower controller gets its own line from the
    // bottom edge. With equal texts both lines start at the right link point.
    if (t1 != t2)
      wiring::Lines(pDC, {mb, CPoint(mb.x, cyD), CPoint(xDown, cyD)}, kBlack);
    else
      wiring::Lines(pDC, {rc, CPoint(xDown, cyD)}, kBlack);
    wiring::Lines(pDC, {rc, CPoint(xUp, cyU)}, kBlack);
    wiring::CWireFont font(pDC, 10, z);
    if (bUp) {
      wiring::Text(pDC, s1, CRect(rcUp.left - 40, rcUp.top - 2 - Z(10, z), rcUp.right + 40, rcUp.top - 2),
                   wiring::kCentred, font.Height());
      wiring::Text(pDC, ShownDecimals(t1), CRect(rect.right, cyU, x0 - Z(5, z), cyU + Z(10, z)), wiring::kRight,
                   font.Height());
    }
    if (bDown) {
      wiring::Text(pDC, s2, CRect(rcDown.left - 40, rcDown.top - 2 - Z(10, z), rcDown.right + 40, rcDown.top - 2),
                   wiring::kCentred, font.Height());
      wiring::Text(pDC, ShownDecimals(t2), CRect(rect.right, cyD, x0 - Z(5, z), cyD + Z(10, z)), wiring::kRight,
                   font.Height());
    }
    // Only the line from the bottom edge can cross the title, so only then does Draw get an x to
    // avoid.
    return t1 != t2 ? mb.x : -1;
  }
  if (m1.IsEmpty()) return -1;
  bool bDrawn = false;
  const CRect rcFitted = wiring::Picture(pDC, catalogue.GetBmpFile(m1), rcDown, &bDrawn);
  wiring::Lines(pDC, {mb, CPoint(mb.x, cyD), CPoint(bDrawn ? rcFitted.left : rcDown.left, cyD)}, kBlack);
  // The line is already drawn even though the picture is not, so the title must still keep clear
  // of it.
  if (!bDrawn) return mb.x;
  wiring::CWireFont font(pDC, 10, z);
  wiring::Text(pDC, m1, CRect(rcDown.left - 40, rcDown.top - 2 - Z(10, z), rcDown.right + 40, rcDown.top - 2),
               wiring::kCentred, font.Height());
  // A single controller has no partner, so that condition is switched off.
  wiring::Text(pDC, ShownDecimals(TerminalText(m1, CString(), false)),
               CRect(rect.right, cyD, x0 - Z(5, z), cyD + Z(10, z)), wiring::kRight, font.Height());
  return mb.x;
}
