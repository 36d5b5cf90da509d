/*
 * Paints the symbols of a wiring diagram and works out the points where wires meet them. Each
 * symbol gets a kind number and a fixed size when made; its link points come out of painting, so
 * code that joins symbols with lines needs them painted first. The outdoor unit, the
 * mode-selection box, the AHU kit and the AHU also store the middle of their left edge as anchor
 * while painting and write it to the tree node they point to, if there is one. The outdoor unit
 * draws its own power lines and the bus between its modules, and the two power supplies share one
 * drawing routine.
 */
#include "ElectricEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "AhuWalks.h"
#include "FileTools.h"
#include "Geometry.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MSMap.h"
#include "OutUnit.h"
#include "OutUnitMap.h"
#include "ResourceDll.h"
#include "Units.h"
#include "WiringDraw.h"

using wiring::Z;

// The kinds passed in by the derived classes are 0 outdoor unit, 1 indoor unit, 2 and 3 the power
// supplies, 4 mode-selection box, 5 AHU kit and 6 AHU. The size is given as both limits of the
// constraints, which keeps the symbol from being resized.
CElectricEntity::CElectricEntity(CString szTitle, CString szBmpFile, int nKind, CSize size) {
  RegisterWiringSymbols();
  SetTitle(szTitle);
  m_szBmpFile = szBmpFile;
  m_bShowTitle = 1;
  m_nKind = nKind;
  m_size = size;
  SetConstraints(size, size);
  SetType(L"EQUIPMENT");
  MoveTo(0, 0);
}

// The same point as StoreAnchor works out, but read from the present rectangle without touching
// m_pt.
CPoint CElectricEntity::GetPtLeftCent() {
  CRect rect = GetRect();
  return CPoint(rect.left, (rect.top + rect.bottom) / 2);
}

// Works from the symbol's own rectangle, not from the one handed to Draw. A caller that paints
// several parts into shifted rectangles therefore stores the same anchor each time.
CPoint CElectricEntity::StoreAnchor() {
  const CRect rect = GetRect();
  m_pt = CPoint(rect.left, (rect.top + rect.bottom) / 2);
  return m_pt;
}

namespace {

// The wiring note in the length the project shows: its "1000 m" (in every
// language's words) becomes the whole feet below it where lengths are in
// feet, as the note gives a length to stay under.
CString WiringLengthNote(CString szNote) {
  // Any unit other than feet leaves the note as it is, so the metre wording needs no case of its
  // own.
  if (GetLengthUnitText(2) != L"ft") return szNote;
  CString szFeet;
  // The floor comes before the formatting because %.0f rounds to nearest: 1000 m is 3280.84 ft,
  // which would print as 3281, above the limit, instead of 3280.
  szFeet.Format(L"%.0f %s", std::floor(ConvertLengthFromMetre(1000.0)), GetLengthUnitText(2).GetString());
  for (const wchar_t* szMetres : {L"1000 m", L"1000 \u043C"}) szNote.Replace(szMetres, szFeet);
  return szNote;
}

// (L + (W − w·z)/2, T + 2, R − (W − w·z)/2, T + 2 + h·z), each side cut.
CRect CentredBox(CRect rect, double dbWidth, double dbHeight) {
  // The width and height arrive already zoomed. A picture 56 wide in a rectangle 60 wide leaves 2
  // on each side; in one 160 wide it leaves 52. A picture wider than the rectangle gives a
  // negative side and sticks out equally left and right.
  const double dbSide = (rect.Width() - dbWidth) / 2.0;
  return CRect(static_cast<int>(rect.left + dbSide), rect.top + 2, static_cast<int>(rect.right - dbSide),
               static_cast<int>(rect.top + 2 + dbHeight));
}

}  // namespace

// ---- Outdoor unit ----

CElectricOutEntity::CElectricOutEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 0, CSize(60, 96)) {}

// The empty picture name matters: it is what makes Draw go through the module list instead of
// painting a single picture.
CElectricOutEntity::CElectricOutEntity(CString szTitle, CStringArray& arModulePictures, CStringArray& arLinkPictures)
    : CElectricEntity(szTitle, CString(), 0, CSize(160, 95)) {
  SetBmpFileAr(arModulePictures, arLinkPictures);
}

// Only the pointer is dropped. The node is neither deleted nor written to, so the symbol can be
// destroyed after its node.
CElectricOutEntity::~CElectricOutEntity() { m_pMap = nullptr; }

// Both lists are copied, so the caller's arrays may change or go afterwards. The module pictures
// are listed from the top one down.
void CElectricOutEntity::SetBmpFileAr(CStringArray& arModulePictures, CStringArray& arLinkPictures) {
  m_BmpFileAr.Copy(arModulePictures);
  m_LinkBmpFileAr.Copy(arLinkPictures);
}

// Paints either the single picture or the stack of modules, and leaves the link points for the
// whole unit: bottom left and top right from the first module, bottom right from the last module
// whose picture could be drawn.
void CElectricOutEntity::Draw(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  // LinkEle adds a box for each line it draws, so the list is emptied here; otherwise every
  // repaint would add the same boxes again.
  m_arPowerLineBoxes.clear();
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  if (!m_szBmpFile.IsEmpty()) {
    Draw(pDC, rect, m_szBmpFile, m_bShowTitle, m_ptLeftBottom, m_ptRightBottom, m_ptRightTop);
    return;
  }
  const double z = GetZoom();
  CPoint ptPrevious;
  for (int i = 0; i < m_BmpFileAr.GetSize(); i++) {
    // Modules are 80 apart at zoom 1 while the symbol is 95 high, so each rectangle overlaps the
    // one above by 15.
    const int nTop = rect.top + Z(80.0 * i, z);
    const CRect rcModule(rect.left, nTop, rect.right, nTop + rect.Height());
    CPoint bl, br, tr;
    // Only the first module carries the title and the note; on the others they would land on the
    // module above.
    const bool bDrawn = Draw(pDC, rcModule, m_BmpFileAr[i], i == 0 ? m_bShowTitle : 0, bl, br, tr);
    if (i == 0) {
      m_ptLeftBottom = bl;
      m_ptRightBottom = br;
      m_ptRightTop = tr;
    } else if (bDrawn) {
      // The modules stand over each other, each lower one reaching over the
      // one above's rectangle: the bus leaves below the lowest picture.
      m_ptRightBottom = br;
    }
    LinkEle(tr, pDC);
    // The bus runs from the bottom left of one module to that of the next, so the first module has
    // nothing to join yet.
    if (i > 0) LinkPt(ptPrevious, bl, pDC);
    ptPrevious = bl;
  }
}

// Paints one module or the single picture and returns whether the picture was drawn. The three
// corner points are set in either case: from the picture's rectangle, or from the whole rectangle
// when there is no picture, so the wires still have ends.
bool CElectricOutEntity::Draw(CDC* pDC, CRect rect, CString szPicture, int bShowTitle, CPoint& ptBottomLeft,
                              CPoint& ptBottomRight, CPoint& ptTopRight) {
  const double z = GetZoom();
  bool bDrawn = false;
  CRect rcPicture = wiring::Picture(pDC, szPicture, CentredBox(rect, 56.0 * z, 66.0 * z), &bDrawn);
  if (!bDrawn) rcPicture = rect;
  // The wires meet the module where it shows: its picture, which is smaller
  // than its rectangle.
  ptBottomLeft = CPoint(rcPicture.left, rcPicture.bottom);
  ptBottomRight = CPoint(rcPicture.right, rcPicture.bottom);
  ptTopRight = CPoint(rcPicture.right, rcPicture.top);
  // This line belongs to the setting and is drawn only for a unit without link pictures; the loop
  // over modules draws its power lines without asking the setting.
  if (wiring::ConfigSwitch("is_enable_draw_power_line_for_odu") && m_LinkBmpFileAr.IsEmpty()) LinkEle(ptTopRight, pDC);
  if (bShowTitle) {
    wiring::CWireFont font(pDC, 12, z);
    // The band ends 5 above the picture and is 10 high at zoom 1: with the picture's top at 100 it
    // spans 85 to 95.
    CRect rcBand(rcPicture.left, rcPicture.top - Z(10, z) - Z(5, z), rcPicture.right, rcPicture.top - Z(5, z));
    // The note stands by the band as given; the title's own box is as high
    // as a line of the font, which is taller than the band.
    const int nBandTop = rcBand.top;
    // The top and height of the band are taken before it is stretched for the font, because the
    // note is placed by them. With the band at 85 to 95 the note's box spans 55 to 75, whatever
    // the font's height.
    const int h = rcBand.Height();
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    rcBand.top = std::min<int>(rcBand.top, rcBand.bottom - tm.tmHeight);
    // A name wider than the picture stays whole, centred over it.
    const int nNeeded = pDC->GetTextExtent(GetTitle()).cx + 2;
    // With a band from 2 to 58 and 71 needed, the centre is 30 and the band becomes -6 to 65.
    if (nNeeded > rcBand.Width()) {
      const int cx = (rcBand.left + rcBand.right) / 2;
      rcBand.left = cx - (nNeeded + 1) / 2;
      rcBand.right = rcBand.left + nNeeded;
    }
    wiring::Text(pDC, GetTitle(), rcBand, wiring::kCentred, font.Height());
    // 600 wide, or as wide as the note is in the language and the zoom.
    const CString szNote =
        WiringLengthNote(wiring::GetString(L"Note:0.75mm*2 is for less than 1000 m of wiring length."));
    const int nNoteWidth = std::max<int>(600, pDC->GetTextExtent(szNote).cx + 2);
    wiring::Text(pDC, szNote, CRect(rcPicture.left, nBandTop - 3 * h, rcPicture.left + nNoteWidth, nBandTop - h),
                 wiring::kPlain, font.Height());
  }
  // The node gets the anchor on every paint, so it follows the symbol after a move.
  const CPoint pt = StoreAnchor();
  if (m_pMap != nullptr) m_pMap->m_ElePoint = pt;
  return bDrawn;
}

// Without a node or an outdoor unit the label falls back to two phases with an empty supply.
CString CElectricOutEntity::PowerLabel() const {
  COutUnit* pOut = m_pMap != nullptr ? m_pMap->GetOutUnit() : nullptr;
  const CString szPhase = pOut != nullptr && pOut->IsThreePhasePower() ? L"L1,L2,L3" : L"L1,L2";
  const CString szSupply = pOut != nullptr ? pOut->GetPowerSupply() : CString();
  CString szLabel;
  szLabel.Format(L"%s %s %s", szPhase.GetString(), szSupply.GetString(), L"");
  return szLabel;
}

// Draws the dashed power line from the given point to the right, 187 long at zoom 1, with its
// label above, and records the area both take up in m_arPowerLineBoxes.
void CElectricOutEntity::LinkEle(CPoint pt, CDC* pDC) {
  const double z = GetZoom();
  const CPoint ptEnd(pt.x + Z(187, z), pt.y);
  wiring::Lines(pDC, {pt, ptEnd}, RGB(0, 0, 255), PS_DASH);
  const CString szLabel = PowerLabel();
  if (szLabel.IsEmpty()) return;
  wiring::CWireFont font(pDC, 12, z);
  // As high as a line of the font, clear of the line below it.
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  const int nBottom = pt.y - wiring::kLineClear;
  const CRect box(pt.x + 2, nBottom - std::max<int>(Z(12, z), tm.tmHeight), ptEnd.x, nBottom);
  wiring::Text(pDC, szLabel, box, wiring::kCentred, font.Height());
  // The box covers label and line together. A rectangle's right and bottom edges lie outside it,
  // hence the 1 added to take in the line's last point.
  m_arPowerLineBoxes.push_back(CRect(pt.x, box.top, ptEnd.x + 1, pt.y + 1));
}

// Draws the bus between two modules as a slanted part from a down to a bend level with b, then a
// flat part into b. The bend lies left of b by 0.8 of the height difference: modules 80 apart put
// it 64 to the left, which leaves room for the label over the flat part.
void CElectricOutEntity::LinkPt(CPoint a, CPoint b, CDC* pDC) {
  const double z = GetZoom();
  int x = static_cast<int>(b.x - 0.8 * std::abs(b.y - a.y));
  // Keeps the bend on the page when the unit stands near the left edge: with b at 60 and a drop of
  // 80 the bend would fall at -4 and is put at 10.
  if (x < 10) x = 10;
  const CPoint m(x, b.y);
  wiring::Lines(pDC, {a, m, b}, RGB(255, 0, 0));
  wiring::CWireFont font(pDC, 12, z);
  // Towards the module, clear of the slanted part that comes down to the bend
  // and of the line below it.
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  const int nBottom = m.y - wiring::kLineClear;
  wiring::Text(pDC, L"H1,H2,E", CRect(m.x, nBottom - std::max<int>(Z(12, z), tm.tmHeight), b.x - 2, nBottom),
               wiring::kRight, font.Height());
}

// ---- Indoor unit (drawing in ElectricInEntity.cpp) ----

CElectricInEntity::CElectricInEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 1, CSize(90, 38)) {}
CElectricInEntity::~CElectricInEntity() { m_pMap = nullptr; }

// ---- Mode-selection box ----

CElectricMSEntity::CElectricMSEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 4, CSize(90, 38)) {}
CElectricMSEntity::~CElectricMSEntity() { m_pMap = nullptr; }

// Sets the link points from the rectangle first and then moves some of them onto the picture, so
// they are usable even when the picture cannot be drawn; in that case the title is left out too.
void CElectricMSEntity::Draw(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  m_bPainted = 1;
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  const double z = GetZoom();
  const int cy = (rect.top + rect.bottom) / 2;
  m_ptLeftCent = CPoint(rect.left, cy);
  m_ptRightCent = CPoint(rect.right, cy);
  m_ptLeftBottom = CPoint(rect.left, rect.bottom);
  m_ptRightTop = CPoint(rect.right, rect.top);
  // Whole-number division: a height of 38 gives a spacing of 6. Ports 0 to 4 then lie 36, 30, 24,
  // 18 and 12 above the bottom edge, and port 5 on the edge itself.
  m_nPortSpacing = std::abs(rect.top - rect.bottom) / 6;
  for (int i = 0; i < 5; i++) m_ptPorts[i] = CPoint(rect.right, rect.bottom - (6 - i) * m_nPortSpacing);
  m_ptPorts[5] = CPoint(rect.right, rect.bottom);

  const CRect rcBox = CentredBox(rect, 80.0 * z, 36.0 * z);
  const CRect rcTitle(rcBox.left, rcBox.bottom + 2, rcBox.right, rcBox.bottom + 2 + Z(12, z));
  bool bDrawn = false;
  const CRect rcPicture = wiring::Picture(pDC, m_szBmpFile, rcBox, &bDrawn);
  if (bDrawn) {
    // The wires meet the box where it shows: its picture, narrower than its
    // rectangle; the ports keep their heights.
    m_ptLeftCent.x = rcPicture.left;
    m_ptRightCent.x = rcPicture.right;
    for (CPoint& ptPort : m_ptPorts) ptPort.x = rcPicture.right;
  }
  if (m_bShowTitle && bDrawn && !GetTitle().IsEmpty()) {
    wiring::CWireFont font(pDC, 10, z);
    wiring::Text(pDC, GetTitle(), rcTitle, wiring::kCentred, font.Height());
  }
  const CPoint pt = StoreAnchor();
  if (m_pMap != nullptr) m_pMap->m_ElePoint = pt;
}

// ---- AHU kit ----

CElectricAhuBoxEntity::CElectricAhuBoxEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 5, CSize(90, 38)) {}
CElectricAhuBoxEntity::~CElectricAhuBoxEntity() { m_pMap = nullptr; }

// Moves the kit and refreshes its two corner points at once, so they need not wait for the next
// paint. The side points are set only by Draw.
void CElectricAhuBoxEntity::SetPoint(CPoint pt) {
  MoveTo(pt.x, pt.y);
  const CRect rect = GetRect();
  m_ptLeftBottom = CPoint(rect.left, rect.bottom);
  m_ptRightTop = CPoint(rect.right, rect.top);
}

// Paints the kit and what follows it on the wire: its AHU when the kit serves one alone, or just a
// terminal label when several kits share the AHU.
void CElectricAhuBoxEntity::Draw(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  m_bPainted = 1;
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  const double z = GetZoom();
  const int cy = (rect.top + rect.bottom) / 2;
  m_ptLeftCent = CPoint(rect.left, cy);
  m_ptRightCent = CPoint(rect.right, cy);
  m_ptLeftBottom = CPoint(rect.left, rect.bottom);
  m_ptRightTop = CPoint(rect.right, rect.top);

  wiring::CWireFont font(pDC, 10, z);
  // Stays the whole rectangle when the picture file is missing, so the AHU or the label below is
  // still placed.
  CRect rcPicture = rect;
  const bool bFile = !m_szBmpFile.IsEmpty() && FileExists(m_szBmpFile);
  if (bFile) {
    const int nSide = (rect.Width() - 80) / 2;
    const CRect rcBox(rect.left + nSide, rect.top + 2, rect.right - nSide, rect.top + 2 + 36);
    const CRect rcTitle(rcBox.left, rect.top - Z(12, z), rcBox.right, rect.top);
    rcPicture = wiring::Picture(pDC, m_szBmpFile, rcBox);
    if (m_bShowTitle) wiring::Text(pDC, GetTitle(), rcTitle, wiring::kCentred, font.Height());
  }
  const CPoint pt = StoreAnchor();
  if (m_pMap != nullptr) m_pMap->SetElePoint(pt);

  // The kits are counted by way of the AHU this kit leads to. Without a node or an AHU the list
  // stays empty, which is handled like a single kit.
  CAhuBoxArray arKits;
  if (CAHUMap* pAhu = m_pMap != nullptr ? FindLastAhu(m_pMap) : nullptr) GetAllAhuBoxOfLinkAhu(pAhu, arKits);
  if (arKits.GetSize() < 2) {
    // The AHU's box is as large as the kit's picture and starts 100 to the right of it at zoom 1:
    // a picture from 5 to 85 puts it at 185 to 265.
    const CRect rcAhu(rcPicture.right + Z(100, z), rcPicture.top, rcPicture.right + Z(100, z) + rcPicture.Width(),
                      rcPicture.bottom);
    const CRect rcDrawn = wiring::Picture(pDC, BMPFilePath() + L"AHU.bmp", rcAhu);
    // The wire ends at the picture as drawn, not at the box it was fitted into, so that no gap is
    // left between them.
    wiring::Lines(pDC, {m_ptRightCent, CPoint(rcDrawn.left, m_ptRightCent.y)}, RGB(0, 0, 0));
  } else {
    wiring::Text(pDC, L"PQE", CRect(rcPicture.left, rcPicture.bottom + Z(15, z), rcPicture.right, rcPicture.bottom + Z(25, z)),
                 wiring::kCentred, font.Height());
  }
}

// ---- AHU ----

CElectricAhuEntity::CElectricAhuEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 6, CSize(90, 38)) {}
CElectricAhuEntity::~CElectricAhuEntity() { m_pMap = nullptr; }

// Puts nothing on the page; painting only sets the link points and the anchor.
void CElectricAhuEntity::Draw(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  m_bPainted = 1;
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  m_ptLeftCent = CPoint(rect.left, (rect.top + rect.bottom) / 2);
  m_ptLeftBottom = CPoint(rect.left, rect.bottom);
  m_ptRightTop = CPoint(rect.right, rect.top);
  const CPoint pt = StoreAnchor();
  if (m_pMap != nullptr) m_pMap->SetElePoint(pt);
}

// ---- Power supplies ----

namespace {

// Terminal boxes side by side from L + 10, the circle in the next box, the
// junction and the lines joining the pairs of terminals through it.
void DrawPowerSymbol(CDC* pDC, CEntity* pEntity, CRect rect, const wchar_t* const* szLetters, int nLetters,
                     CPoint ptJunction, int bShowTitle) {
  // Offsets here are added to the rectangle's corner as plain numbers; the zoom enters only in the
  // font and the title's height. nLetters must not exceed 4, the size of the terminal array.
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  wiring::Box(pDC, rect);
  CRect rcTerminals[4];
  for (int i = 0; i < nLetters; i++) {
    // Each box is 15 wide and touches the next: the first spans 10 to 25 from the left edge, the
    // second 25 to 40.
    rcTerminals[i] = CRect(rect.left + 10 + 15 * i, rect.top + 5, rect.left + 25 + 15 * i, rect.top + 20);
    wiring::Box(pDC, rcTerminals[i]);
  }
  const CRect rcCircleBox(rect.left + 10 + 15 * nLetters + 5, rect.top + 5, rect.left + 10 + 15 * nLetters + 20,
                          rect.top + 20);
  const CRect rcCircle = CalRect(rcCircleBox.CenterPoint(), 10);
  // The ellipse goes straight to the device context, so its box is added to the trace by hand when
  // one is being kept.
  if (wiring::g_pTrace != nullptr) wiring::g_pTrace->boxes.push_back(rcCircle);
  pDC->Ellipse(rcCircle);
  auto bottomCentre = [&](int i) { return CPoint(rcTerminals[i].CenterPoint().x, rcTerminals[i].bottom); };
  // Takes the terminals two by two: two letters give one pair, four give the pairs 0-1 and 2-3,
  // and both pairs meet in the same junction.
  for (int i = 0; i + 1 < nLetters; i += 2)
    wiring::Lines(pDC, {bottomCentre(i), ptJunction, bottomCentre(i + 1)}, RGB(0, 0, 0));
  // Leaving out the title also leaves out the letters in the terminals.
  if (!bShowTitle) return;
  wiring::CWireFont font(pDC, 12, pEntity->GetZoom());
  const double z = pEntity->GetZoom();
  wiring::Text(pDC, pEntity->GetTitle(), CRect(rect.left, rect.top - Z(12, z) - 1, rect.right, rect.top - 1),
               wiring::kCentred, font.Height());
  for (int i = 0; i < nLetters; i++) wiring::Text(pDC, szLetters[i], rcTerminals[i], wiring::kCentred, font.Height());
}

}  // namespace

CElectricPower220Entity::CElectricPower220Entity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 2, CSize(66, 25)) {}

void CElectricPower220Entity::Draw(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  static const wchar_t* const kLetters[] = {L"L", L"N"};
  // Two terminals span 10 to 40, so 25 is their middle. The junction lies 10 below their bottom
  // edge at 20, which is 5 below the symbol's height of 25.
  m_ptJunction = CPoint(rect.left + 25, rect.top + 30);
  DrawPowerSymbol(pDC, this, rect, kLetters, 2, m_ptJunction, m_bShowTitle);
}

CElectricPower380Entity::CElectricPower380Entity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 3, CSize(100, 25)) {}

void CElectricPower380Entity::Draw(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  static const wchar_t* const kLetters[] = {L"A", L"B", L"C", L"N"};
  // Four terminals span 10 to 70, so the middle is at 40, between the second and the third box.
  m_ptJunction = CPoint(rect.left + 40, rect.top + 30);
  DrawPowerSymbol(pDC, this, rect, kLetters, 4, m_ptJunction, m_bShowTitle);
}
