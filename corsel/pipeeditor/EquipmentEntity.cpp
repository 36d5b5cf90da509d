/*
 * Gives a diagram symbol its geometry and basic drawing: a picture, a title above it and a red
 * error mark. A symbol is placed by its left centre point, from which MoveTo and the second
 * constructor work out the rectangle. Draw paints the picture first and hangs the title on the
 * rectangle that DrawPicture returns. ShowError is a separate step that draws nothing while
 * m_nError is 0.
 */
#include "EquipmentEntity.h"

#include "EquipmentSymbols.h"
#include "FileTools.h"
#include "Geometry.h"
#include "SymbolDrawing.h"

CEquipmentEntity::CEquipmentEntity() : m_size(0, 0) { RegisterPipingSymbols(); }

CEquipmentEntity::CEquipmentEntity(CString szTitle, CString szBmpFile, CSize size, CPoint ptLeftCentre)
    : m_pt(ptLeftCentre), m_size(size), m_szBmpFile(szBmpFile) {
  RegisterPipingSymbols();
  SetConstraints(size, size);
  SetType(L"EQUIPMENT");
  SetTitle(szTitle);
  m_bShowTitle = 0;
  SetRect(ptLeftCentre.x, ptLeftCentre.y - size.cy / 2, ptLeftCentre.x + size.cx, ptLeftCentre.y + size.cy);
}

void CEquipmentEntity::MoveTo(int x, int y) {
  m_pt = CPoint(x, y);
  SetRect(x, y - m_size.cy / 2, x + m_size.cx, y + m_size.cy);
}

CEntity* CEquipmentEntity::Clone() {
  auto* pClone = new CEquipmentEntity;
  pClone->Copy(this);
  return pClone;
}

// Returns a new entity that the caller owns, or null when FromString refuses the text.
CEntity* CEquipmentEntity::CreateFromString(const CString& str) {
  auto* pEntity = new CEquipmentEntity;
  if (!pEntity->FromString(str)) {
    delete pEntity;
    return nullptr;
  }
  return pEntity;
}

// The top is moved first and the bottom derived from it: with rect.top 100 and zoom 1 the band
// runs from 87 to 99.
CRect CEquipmentEntity::TitleBandRect(CRect rect, double dbZoom) {
  const int nHeight = static_cast<int>(dbZoom * 12);
  rect.top = rect.top - (nHeight + 1);
  rect.bottom = rect.top + nHeight;
  return rect;
}

// Lies above the title band, so both can show at once: with rect.top 100 and zoom 1 it runs from
// 74 to 86, and the title starts at 87. The 20 added at each side does not scale.
CRect CEquipmentEntity::ErrorMarkRect(CRect rect, double dbZoom) {
  rect.top = rect.top - (static_cast<int>(dbZoom * 25) + 1);
  rect.bottom = rect.top + static_cast<int>(dbZoom * 12);
  rect.left -= 20;
  rect.right += 20;
  return rect;
}

CRect CEquipmentEntity::DrawPicture(CDC* pDC, CRect rect) {
  pDC->SelectStockObject(BLACK_PEN);
  pDC->SelectStockObject(WHITE_BRUSH);
  // Without a usable picture the rectangle goes back unchanged, so the title still has its place.
  if (m_szBmpFile.IsEmpty() || !FileExists(m_szBmpFile)) return rect;
  HBITMAP hBitmap = symboldraw::CachedPictureFile(m_szBmpFile);
  if (hBitmap == nullptr) return rect;
  CBitmap bitmap;
  bitmap.Attach(hBitmap);
  BITMAP bm{};
  bitmap.GetBitmap(&bm);
  rect = StretchRect(rect, bm.bmWidth, bm.bmHeight);
  CDC memDC;
  if (memDC.CreateCompatibleDC(pDC)) {
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    const int nOldMode = pDC->SetStretchBltMode(HALFTONE);
    pDC->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memDC, 0, 0, bm.bmWidth, bm.bmHeight,
                    SRCCOPY);
    pDC->SetStretchBltMode(nOldMode);
    // The bitmap has to leave memDC and then the CBitmap, whose destructor would otherwise delete
    // a handle the cache still holds.
    memDC.SelectObject(pOld);
  }
  bitmap.Detach();  // the cache's
  return rect;
}

void CEquipmentEntity::Draw(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  const double dbZoom = GetZoom();
  rect = DrawPicture(pDC, rect);

  if (m_bShowTitle) {
    CFont font;
    font.CreateFont(static_cast<int>(dbZoom * 12 + 0.5), 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    pDC->SelectObject(&font);
    const int nOldBk = pDC->SetBkMode(TRANSPARENT);
    CRect band = TitleBandRect(rect, dbZoom);
    pDC->DrawText(GetTitle(), &band, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Takes the local font out of the DC before its destructor deletes it.
    pDC->SelectStockObject(DEFAULT_GUI_FONT);
    pDC->SetBkMode(nOldBk);
  }
}

void CEquipmentEntity::ShowError(CDC* pDC, CRect rect) {
  if (pDC == nullptr || m_nError == 0) return;
  const double dbZoom = GetZoom();
  CFont font;
  font.CreateFont(static_cast<int>(dbZoom * 15 + 0.5), 0, 0, 0, FW_BOLD, TRUE, FALSE, 0, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  pDC->SelectObject(&font);
  const int nOldBk = pDC->SetBkMode(TRANSPARENT);
  const COLORREF crOld = pDC->SetTextColor(RGB(255, 0, 0));
  CRect mark = ErrorMarkRect(rect, dbZoom);
  // A selected symbol shows the full error text, an unselected one just an exclamation mark.
  if (IsSelected())
    pDC->TextOut(mark.left, mark.top - 10, m_szError);
  else
    pDC->DrawText(L"!", 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->SetTextColor(crOld);
  pDC->SelectStockObject(DEFAULT_GUI_FONT);
  pDC->SetBkMode(nOldBk);
}

void CEquipmentEntity::DrawSelectionMarkers(CDC* pDC, CRect rect) const {
  if (pDC == nullptr) return;
  pDC->SelectStockObject(BLACK_BRUSH);
  for (UINT nMarker : {HIT_TOP_LEFT, HIT_TOP_RIGHT, HIT_BOTTOM_LEFT, HIT_BOTTOM_RIGHT})
    pDC->Rectangle(GetSelectionMarkerRect(nMarker, rect));
}
