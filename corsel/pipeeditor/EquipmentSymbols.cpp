/*
 * Draws the nodes of a piping diagram (outdoor and indoor units, joints, boxes, empty outlets) and
 * free text. A node symbol keeps a pointer to its node, and its Draw reads models, numbers and
 * capacities from there, so changes in the node show at the next drawing. Drawing also writes
 * back: it moves the node to the drawn rectangle and fills in missing unit numbers and room names.
 * The unit and box symbols create their property dialog in the constructor, hand it to the base
 * class, and withdraw it from there before deleting it. Shared helpers at the top set up, place
 * and start the drawing of the symbols.
 */
#include "EquipmentSymbols.h"

#include <algorithm>

#include "DrawEquipmentEditor.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "NodeTexts.h"
#include "OutUnitMap.h"
#include "Project.h"
#include "PropertyDialogs.h"
#include "ResourceDll.h"
#include "SymbolDrawing.h"
#include "UnitSystem.h"
#include "Numbers.h"
#include "Units.h"

namespace sd = symboldraw;


namespace {

// The common set-up of a piping symbol: kind, picture, texts shown, a fixed
// size and the rectangle at the position (0, 0).
void InitSymbol(CEquipmentEntity& symbol, int nKind, const CString& szBmpFile, CSize size,
                const wchar_t* szType = L"EQUIPMENT") {
  symbol.m_nKind = nKind;
  symbol.m_szBmpFile = szBmpFile;
  symbol.m_bShowTitle = 1;
  symbol.m_size = size;
  symbol.SetConstraints(size, size);
  symbol.SetType(szType);
  // MoveTo works out the rectangle from m_size, so the size has to be set before this call.
  symbol.MoveTo(0, 0);
}

// The position rule of every symbol with the given size.
void PlaceSymbol(CEquipmentEntity& symbol, CPoint pt, CSize size) {
  // The size comes first because MoveTo builds the rectangle from it; pt is the left centre, not a
  // corner.
  symbol.m_size = size;
  symbol.MoveTo(pt.x, pt.y);
}

// The node's property dialog, made under the library's own resources; its
// window comes at the first showing.
template <class TDialog, class TNode>
TDialog* NewDialog(TNode* pNode) {
  // A named local, so that it lives until the dialog's constructor has run.
  HTempResource resource(L"Corsel.dll");
  return new TDialog(pNode, nullptr);
}

// Destroys the window while the object is still a full TDialog, so that its own handlers can run,
// then frees the object. A dialog that was never shown has no window to destroy. The caller's
// pointer is set to null, which makes a second call harmless.
template <class TDialog>
void DeleteDialog(TDialog*& pDialog) {
  if (pDialog == nullptr) return;
  if (pDialog->GetSafeHwnd() != nullptr) pDialog->DestroyWindow();
  delete pDialog;
  pDialog = nullptr;
}

// The start of every node symbol's draw: stock pen and brush, the node moved
// to the drawn rectangle's left centre.
void BeginDraw(CDC* pDC, CRect rect, CEquipmentMap* pNode) {
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  // The node's position therefore follows the rectangle last drawn; for top 100 and bottom 166 its
  // y becomes 133.
  pNode->MoveWindow(CPoint(rect.left, (rect.top + rect.bottom) / 2));
}

// A room load line: the load text (a dash when it parses as 0 or less), the
// covered share and the unit label; p is below 100 when the capacity falls short.
CString LoadLine(double dbLoad, double dbCapacity, double& dbPercent) {
  // A load of 5 with a capacity of 4 gives 80. When either is 0 or less the share is 0, which also
  // avoids a division by zero.
  dbPercent = dbLoad > 0 && dbCapacity > 0 ? dbCapacity / dbLoad * 100 : 0.0;
  CString szLoad = ConvertLoadFromKW(dbLoad, TRUE);
  CString szNumber = szLoad;
  // The commas are removed from the copy that is parsed, while szLoad keeps them for display:
  // "12,500" is tested as 12500.
  if (g_pProject != nullptr && g_pProject->m_nUnit_Load == 0) szNumber.Remove(L',');
  if (__tstof(szNumber) <= 0) szLoad = L"-";
  CString szLine;
  szLine.Format(L"%s(%s%%)%s", szLoad.GetString(), ToDisplayNumber(dbPercent, 1).GetString(),
                GetLoadUnitText(0).GetString());
  return szLine;
}

}  // namespace

// ---- Outdoor unit ----

CDrawOutMap::CDrawOutMap(COutUnitMap* pMap) : m_pMap(pMap) {
  // The picture path given here is replaced in Draw by the unit's own file.
  InitSymbol(*this, SYMBOL_OUT, BMPFilePath(), CSize(56, 66));
  m_pDlg = NewDialog<CEditOutUnit>(pMap);
  SetPropertyDialog(m_pDlg, IDD_EDIT_OUTUNIT);
}

// Clearing m_pMap first makes a Draw during the teardown return at once. The base class gives up
// the dialog before it is deleted, so it keeps no pointer to a freed object.
CDrawOutMap::~CDrawOutMap() {
  m_pMap = nullptr;
  SetPropertyDialog(nullptr, 0);
  DeleteDialog(m_pDlg);
}

void CDrawOutMap::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr || pDC == nullptr) return;
  BeginDraw(pDC, rect, m_pMap);
  const double z = GetZoom();
  COutUnit* pOut = m_pMap->GetOutUnit();

  CPen dashed;
  dashed.CreatePen(PS_DASH, 1, RGB(0, 0, 0));
  // The dashed pen is for the frame that stands in for a missing picture. It is deselected below,
  // before the local CPen is destroyed.
  CPen* pOldPen = pDC->SelectObject(&dashed);
  m_szBmpFile = pOut != nullptr ? pOut->GetBMPFile() : CString();
  bool bDrawn = false;
  // Success is reported through bDrawn, so a file that exists but cannot be drawn also ends in the
  // dashed frame.
  if (!m_szBmpFile.IsEmpty() && FileExists(m_szBmpFile)) sd::DrawPictureFile(pDC, m_szBmpFile, rect, &bDrawn);
  if (!bDrawn) pDC->Rectangle(rect);
  pDC->SelectObject(pOldPen);

  if (pOut != nullptr) {
    SetTitle(pOut->m_szModel);
    // Filled once, from the prefix and the node's number: prefix "A" and number 3 give "A3". A
    // number already present stays, even if the project's prefix changes later.
    if (pOut->m_szNo.IsEmpty() && g_pProject != nullptr)
      pOut->m_szNo.Format(L"%s%d", g_pProject->m_szOutdoorUnitPrefix.GetString(), m_pMap->m_nNo);
  }

  if (m_bShowTitle && pOut != nullptr) {
    {
      sd::CFontGuard font(pDC, z, 12);
      const int nTop = static_cast<int>(rect.top + 20 * z);
      sd::DrawBox(pDC, GetTitle(), CRect(rect.right + 1, nTop, static_cast<int>(rect.right + 1 + 220 * z), nTop + sd::Scaled(12, z)),
              sd::kLeftLine);
      // The line for the active load, just above the symbol and much wider than it: at zoom 1 a
      // symbol from 100 to 156 gets a band from 50 to 556.
      CRect band(static_cast<int>(rect.left - 50 * z), rect.top - sd::Scaled(12, z) - 1,
                 static_cast<int>(rect.right + 400 * z), rect.top - 1);
      // Keeps the texts from starting off the left edge: at zoom 1 a symbol at 40 would start its
      // band at -10. The line above uses band.left too, so both move together.
      if (band.left <= 10) band.left = sd::Scaled(10, z);
      CUnitSystem* pSystem = m_pMap->GetUnitSystem();
      // The text needs both a calculated capacity and the system; without them the band stays
      // blank but still places the next line.
      if (!pOut->m_szActualCapacityTH.IsEmpty() && pSystem != nullptr)
        sd::DrawBox(pDC, OutUnitActiveLoadText(*pSystem, *pOut), band, sd::kLeftLine);
      sd::CFontGuard bold(pDC, z, 15, FW_BOLD);
      // This is the bottom edge; the box grows upwards from it, so a taller font does not run into
      // the load line.
      const int nBottom = static_cast<int>(band.top - 13 * z);
      // The kind of system, in the person's language; its box as high as a
      // line of the bold font, so that no descender is cut.
      TEXTMETRIC tm{};
      // Measures the font selected at this moment, so it has to follow the bold guard.
      pDC->GetTextMetrics(&tm);
      const int nHeight = std::max<int>(sd::Scaled(15, z), tm.tmHeight);
      sd::DrawBox(pDC, pOut->m_szContents.IsEmpty() ? CString() : TranslateString(pOut->m_szContents),
              CRect(band.left, nBottom - nHeight, static_cast<int>(band.right + 200 * z), nBottom), sd::kLeftLine);
    }
  }
  // Comes last, after the font guards have gone out of scope, so that the mark lies over the
  // symbol.
  ShowError(pDC, rect);
}

// ---- Indoor unit ----

CDrawInMap::CDrawInMap(CInUnitMap* pMap) : m_pMap(pMap) {
  InitSymbol(*this, SYMBOL_IN, CString(), CSize(80, 36));
  m_pDlg = NewDialog<CEditInUnit>(pMap);
  SetPropertyDialog(m_pDlg, IDD_EDIT_INUNIT);
}

CDrawInMap::~CDrawInMap() {
  m_pMap = nullptr;
  SetPropertyDialog(nullptr, 0);
  DeleteDialog(m_pDlg);
}

void CDrawInMap::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr || pDC == nullptr) return;
  BeginDraw(pDC, rect, m_pMap);
  CUnit* pUnit = m_pMap->m_pUnit;
  // A node without a unit has been moved by BeginDraw but draws nothing, not even an error mark.
  if (pUnit == nullptr) return;
  const double z = GetZoom();
  CProject* pProject = g_pProject;

  // The picture is looked up again in the catalogue on every draw.
  pUnit->m_szBmpFile.Empty();
  m_szBmpFile = pUnit->GetBmpFilePath();

  if (pProject != nullptr) {
    // Default names are written into the node at the first drawing that has a project; names
    // already there are kept. This has to come before SetTitle, or the first drawing would show an
    // empty name.
    if (m_pMap->m_szNo.IsEmpty())
      m_pMap->m_szNo.Format(L"%s%d", pProject->m_szIndoorUnitPrefix.GetString(), m_pMap->m_nNo);
    if (m_pMap->RoomName.IsEmpty())
      m_pMap->RoomName.Format(L"%s%d", pProject->m_szRoomPrefix.GetString(), m_pMap->m_nNo);
  }
  SetTitle(m_pMap->m_szNo);

  bool bDrawn = false;
  if (!m_szBmpFile.IsEmpty() && FileExists(m_szBmpFile)) sd::DrawPictureFile(pDC, m_szBmpFile, rect, &bDrawn);
  // The built-in picture stands in when the catalogue names no file or the file was not drawn.
  if (!bDrawn) sd::DrawResourcePicture(pDC, L"IDB_BITMAP_IN", rect);

  // Without a project there are no label settings, so both the room and the loads stay off.
  const bool bShowRoom = pProject != nullptr && pProject->m_bShowRoomLabel != 0;
  const bool bShowLoad = pProject != nullptr && pProject->m_nLabelLoad == 1;
  CRect rcRoom;
  if (bShowRoom) {
    // The room stands level with the unit and has its width: at zoom 1 a unit from 100 to 180 gets
    // a room box from 340 to 420.
    CRect rcBox(static_cast<int>(rect.left + 240 * z), rect.top, 0, rect.bottom);
    rcBox.right = rcBox.left + rect.Width();
    const CString szRoom = BMPFilePath() + L"Room.bmp";
    bool bRoomDrawn = false;
    // rcRoom is the rectangle the drawing call returns, not the box asked for; the connector and
    // the room's texts are placed by it. It is filled only when bShowRoom is set, and is used only
    // then.
    if (FileExists(szRoom)) rcRoom = sd::DrawPictureFile(pDC, szRoom, rcBox, &bRoomDrawn);
    if (!bRoomDrawn) rcRoom = sd::DrawResourcePicture(pDC, L"IDB_BITMAP_ROOM", rcBox);
    CPen connector;
    connector.CreatePen(PS_SOLID, 2, RGB(0, 90, 245));
    CPen* pOld = pDC->SelectObject(&connector);
    pDC->MoveTo(rect.right, (rect.top + rect.bottom) / 2);
    pDC->LineTo(rcRoom.left, (rcRoom.top + rcRoom.bottom) / 2);
    // The old pen goes back before the local connector pen is destroyed.
    pDC->SelectObject(pOld);
  }

  if (m_bShowTitle) {
    sd::CFontGuard font(pDC, z, 12);
    const int nLine = sd::Scaled(12, z);
    // Three lines to the right of the unit, one unit apart. With rect.top 100, zoom 1 and nLine 12
    // they run from 120 to 132, 133 to 145 and 146 to 158; the model stands above them from 106 to
    // 118.
    CRect l1(rect.right + 2, static_cast<int>(rect.top + 20 * z), static_cast<int>(rect.right + 2 + 200 * z), 0);
    l1.bottom = l1.top + nLine;
    const CRect l2(l1.left, l1.bottom + 1, l1.right, l1.bottom + 1 + l1.Height());
    const CRect l3(l1.left, l2.bottom + 1, l1.right, l2.bottom + 1 + l1.Height());
    const CString szUnit = GetLoadUnitText(0);
    auto capacity = [&szUnit](const wchar_t* szKey, double dbValue) {
      CString szText;
      szText.Format(L"%s:%s%s", TranslateString(szKey).GetString(), ConvertLoadFromKW(dbValue, TRUE).GetString(),
                    szUnit.GetString());
      return szText;
    };
    if (bShowLoad) {
      // The getters' names differ from the labels: GetActiveTH supplies TC, GetActiveHC supplies
      // TH and GetActiveSH supplies SC. The room lines further down pair the same getters with the
      // cooling and heating loads.
      const CString szTC = capacity(L"\"TC\"", m_pMap->GetActiveTH());
      const CString szTH = capacity(L"\"TH\"", m_pMap->GetActiveHC());
      sd::DrawBox(pDC, szTC, l1, sd::kLeftLine);
      // A fresh-air unit has no SC line, so TH moves up to the second line and leaves no gap.
      if (pUnit->IsFreshUnit()) {
        sd::DrawBox(pDC, szTH, l2, sd::kLeftLine);
      } else {
        sd::DrawBox(pDC, capacity(L"\"SC\"", m_pMap->GetActiveSH()), l2, sd::kLeftLine);
        sd::DrawBox(pDC, szTH, l3, sd::kLeftLine);
      }
    }
    sd::DrawBox(pDC, pUnit->m_szModel, CRect(l1.left, l1.top - 2 - nLine, l1.right, l1.top - 2), sd::kLeftLine);
    const int nWidth = rect.Width();
    // A distributor's outlets lie one line of texts apart: below a unit on one
    // stands the next outlet's unit with its name, which the code would
    // touch. There the code follows the unit's own name.
    const CString szCode = pUnit->GetCatalogueCode();
    // The parent is tested for null before its type is read. With an empty code this is false, so
    // no empty brackets appear after the name.
    const bool bCodeWithName =
        !szCode.IsEmpty() && m_pMap->m_pParent != nullptr && m_pMap->m_pParent->getType() == EQUIPMENT_MP4;
    // Under a distributor, name "B2" and code "XY" are drawn as "B2 (XY)". The box is twice as
    // wide as the unit, since these texts can be longer than the picture.
    sd::DrawBox(pDC, bCodeWithName ? GetTitle() + L" (" + szCode + L")" : GetTitle(),
            CRect(static_cast<int>(rect.left - 0.5 * nWidth), rect.top - nLine, static_cast<int>(rect.right + 0.5 * nWidth),
                  rect.top),
            sd::kCentredLine);
    if (!szCode.IsEmpty() && !bCodeWithName)
      sd::DrawBox(pDC, szCode, CRect(rect.left, rect.bottom + 2, rect.right, rect.bottom + 2 + nLine), sd::kCentredLine);

    if (bShowRoom) {
      sd::DrawBox(pDC, m_pMap->RoomName,
              CRect(rcRoom.right + 1, rcRoom.top, static_cast<int>(rcRoom.right + 1 + 120 * z), rcRoom.top + nLine),
              sd::kLeftLine);
      if (bShowLoad) {
        CRect m1(rcRoom.right + 1, static_cast<int>(rcRoom.top + 20 * z), static_cast<int>(rcRoom.right + 1 + 500 * z), 0);
        m1.bottom = m1.top + nLine;
        CRect m2(m1.left, static_cast<int>(m1.bottom + 1.0 * z), m1.right, 0);
        m2.bottom = m2.top + m1.Height();
        CRect m3(m1.left, static_cast<int>(m2.bottom + 1.0 * z), m1.right, 0);
        m3.bottom = m3.top + m1.Height();
        // Each row pairs what the room needs with what the unit delivers, in the order TC, SC, TH.
        const struct {
          double dbLoad, dbCapacity;
          CRect box;
        } lines[3] = {{pUnit->m_dbCoolRTC, m_pMap->GetActiveTH(), m1},
                      {pUnit->m_dbCoolRSC, m_pMap->GetActiveSH(), m2},
                      {pUnit->m_dbHeatRTC, m_pMap->GetActiveHC(), m3}};
        for (const auto& line : lines) {
          double dbPercent = 0;
          const CString szLine = LoadLine(line.dbLoad, line.dbCapacity, dbPercent);
          // Red marks a load that is not fully covered: a share of 80 is red, exactly 100 is
          // black. The old colour is restored after each line, so the next text does not inherit
          // it.
          const COLORREF crOld = pDC->SetTextColor(dbPercent < 100 ? RGB(255, 0, 0) : RGB(0, 0, 0));
          sd::DrawBox(pDC, szLine, line.box, sd::kLeftLine);
          pDC->SetTextColor(crOld);
        }
      }
    }
  }
  ShowError(pDC, rect);
}

// ---- Branch joint, distributor box, mode-selection box ----

namespace {

// Decides where the model text goes: under a joint, to the right of a distributor, above the
// number of a mode box.
enum BoxVariant { BOX_JOINT, BOX_DISTRIBUTOR, BOX_MODE };

// Shared drawing of the three box kinds. The callers have already checked the node and the DC for
// null. The model becomes the symbol's title, and the node's number is drawn in brackets above the
// box.
void DrawBoxSymbol(CEquipmentEntity& symbol, CDC* pDC, CRect rect, CEquipmentMap* pNode, const CString& szModel,
                   const CString& szModel2, BoxVariant eVariant) {
  BeginDraw(pDC, rect, pNode);
  const double z = symbol.GetZoom();
  if (!symbol.m_szBmpFile.IsEmpty() && FileExists(symbol.m_szBmpFile))
    sd::DrawPictureFile(pDC, symbol.m_szBmpFile, rect);
  CString szNo;
  szNo.Format(L"(%d)", pNode->m_nNo);
  symbol.SetTitle(szModel);
  if (symbol.m_bShowTitle) {
    sd::CFontGuard font(pDC, z, 12);
    const int nLine = sd::Scaled(12, z);
    sd::DrawBox(pDC, szNo, CRect(rect.left - 20, rect.top - nLine - 1, rect.right + 20, rect.top - 1), sd::kCentredLine);
    switch (eVariant) {
      case BOX_JOINT: {
        // The second model gets its own, wider line below the first, and only if there is one.
        const CRect first(rect.left - 50, rect.bottom + 1, rect.right + 50, rect.bottom + 1 + nLine);
        sd::DrawBox(pDC, szModel, first, sd::kCentredLine);
        if (!szModel2.IsEmpty())
          sd::DrawBox(pDC, szModel2, CRect(rect.left - 100, first.bottom + 1, rect.right + 100, first.bottom + 1 + nLine),
                  sd::kCentredLine);
        break;
      }
      case BOX_DISTRIBUTOR: {
        // Right of the box: below it its outlets' pipes go down side by side.
        const int nWidth = pDC->GetTextExtent(szModel).cx + 2;
        // The width was measured with the font now selected, so the box fits a model name of any
        // length.
        sd::DrawBox(pDC, szModel, CRect(rect.right + 2, rect.top, rect.right + 2 + nWidth, rect.top + nLine),
                    sd::kLeftLine);
        break;
      }
      case BOX_MODE:
        // Stands one line higher than usual because the number already takes the line directly
        // above the box.
        sd::DrawBox(pDC, szModel, CRect(rect.left - 50, rect.top - 2 * nLine, rect.right + 50, rect.top - nLine),
                sd::kCentredLine);
        break;
    }
  }
  symbol.ShowError(pDC, rect);
}

}  // namespace

CDrawMp2Map::CDrawMp2Map(CMP2Map* pMap) : m_pMap(pMap) {
  InitSymbol(*this, SYMBOL_MP2, BMPFilePath() + L"mp2.bmp", CSize(50, 24));
  m_pDlg = NewDialog<CEditMp2Dlg>(pMap);
  SetPropertyDialog(m_pDlg, IDD_EDIT_MP2);
}

CDrawMp2Map::~CDrawMp2Map() {
  SetPropertyDialog(nullptr, 0);
  DeleteDialog(m_pDlg);
  m_pMap = nullptr;
}

// Sets the same size as the constructor; the two have to be changed together.
void CDrawMp2Map::SetPoint(CPoint pt) { PlaceSymbol(*this, pt, CSize(50, 24)); }

void CDrawMp2Map::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr || pDC == nullptr) return;
  // The joint is the one kind that can carry a second model; the other two pass an empty text.
  DrawBoxSymbol(*this, pDC, rect, m_pMap, m_pMap->Model, m_pMap->GetModel2(), BOX_JOINT);
}

CDrawMp4Map::CDrawMp4Map(CMP4Map* pMap) : m_pMap(pMap) {
  InitSymbol(*this, SYMBOL_MP4, BMPFilePath() + L"mp4.bmp", CSize(50, 24));
  m_pDlg = NewDialog<CEditMp4Dlg>(pMap);
  SetPropertyDialog(m_pDlg, IDD_EDIT_MP4);
}

CDrawMp4Map::~CDrawMp4Map() {
  SetPropertyDialog(nullptr, 0);
  DeleteDialog(m_pDlg);
  m_pMap = nullptr;
}

void CDrawMp4Map::SetPoint(CPoint pt) { PlaceSymbol(*this, pt, CSize(50, 24)); }

void CDrawMp4Map::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr || pDC == nullptr) return;
  DrawBoxSymbol(*this, pDC, rect, m_pMap, m_pMap->Model, CString(), BOX_DISTRIBUTOR);
}

CDrawMSMap::CDrawMSMap(CMSMap* pMap) : m_pMap(pMap) {
  InitSymbol(*this, SYMBOL_MS, BMPFilePath() + L"cs.bmp", CSize(50, 24));
  m_pDlg = NewDialog<CEditMSDlg>(pMap);
  SetPropertyDialog(m_pDlg, IDD_EDIT_MS);
}

CDrawMSMap::~CDrawMSMap() {
  SetPropertyDialog(nullptr, 0);
  DeleteDialog(m_pDlg);
  m_pMap = nullptr;
}

void CDrawMSMap::SetPoint(CPoint pt) { PlaceSymbol(*this, pt, CSize(50, 24)); }

void CDrawMSMap::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr || pDC == nullptr) return;
  DrawBoxSymbol(*this, pDC, rect, m_pMap, m_pMap->Model, CString(), BOX_MODE);
}

// ---- Empty outlet ----

CDrawNILUnitMap::CDrawNILUnitMap(CNILUnitMap* pMap) : m_pMap(pMap) {
  // An empty outlet has no property dialog, so its destructor has none to withdraw or delete.
  InitSymbol(*this, SYMBOL_NIL, CString(), CSize(40, 40));
}

CDrawNILUnitMap::~CDrawNILUnitMap() { m_pMap = nullptr; }

void CDrawNILUnitMap::SetPoint(CPoint pt) { PlaceSymbol(*this, pt, CSize(80, 25)); }

void CDrawNILUnitMap::Draw(CDC* pDC, CRect rect) {
  if (m_pMap == nullptr || pDC == nullptr) return;
  BeginDraw(pDC, rect, m_pMap);
  const double z = GetZoom();
  CPen dotted;
  dotted.CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  CPen* pOld = pDC->SelectObject(&dotted);
  pDC->SelectStockObject(WHITE_BRUSH);
  pDC->Rectangle(rect);
  // The dotted pen must be out of the DC before it is destroyed at the end of the method.
  pDC->SelectObject(pOld);
  if (m_bShowTitle) {
    sd::CFontGuard font(pDC, z, 12, FW_NORMAL, L"Times New Roman");
    // Draw does not set the title of an empty outlet, so this shows what SetTitle was last given
    // elsewhere.
    sd::DrawBox(pDC, GetTitle(), CRect(rect.left, rect.top - sd::Scaled(12, z) - 1, rect.right, rect.top - 1), sd::kCentredLine);
  }
}

// ---- Free text ----

CDrawTextMap::CDrawTextMap(CString szText) : m_szText(std::move(szText)) {
  InitSymbol(*this, SYMBOL_TEXT, CString(), CSize(200, 36), L"TEXT");
}

CDrawTextMap::~CDrawTextMap() { m_szText.Empty(); }

void CDrawTextMap::SetPoint(CPoint pt, int nWidth) {
  MoveTo(pt.x, pt.y);
  // Kept without zoom; Draw multiplies it by the current zoom.
  m_nTextWidth = nWidth;
  m_size.cy = nWidth;
}

void CDrawTextMap::Draw(CDC* pDC, CRect rect) {
  // The text has no node to check; it is drawn only while an equipment editor exists.
  if (g_pDrawEquipmentEditor == nullptr || pDC == nullptr) return;
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  // Copied at every drawing, so a changed m_szText shows at the next one.
  SetTitle(m_szText);
  if (m_bShowTitle) {
    const double z = GetZoom();
    sd::CFontGuard font(pDC, z, 14);
    // The indent of 50 is fixed while the width scales: with left 10, width 200 and zoom 1.5 the
    // text wraps between 60 and 360.
    sd::DrawBox(pDC, GetTitle(),
            CRect(rect.left + 50, rect.top, static_cast<int>(rect.left + 50 + m_nTextWidth * z),
                  rect.top + sd::Scaled(120, z)),
            sd::kWrapped);
  }
}
