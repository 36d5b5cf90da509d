#include "SymbolDrawing.h"

#include "Geometry.h"
#include "ResourceDll.h"

namespace symboldraw {

CFontGuard::CFontGuard(CDC* pDC, double dbZoom, double dbSize, int nWeight, const wchar_t* szFace) : m_pDC(pDC) {
  m_font.CreateFont(-static_cast<int>(dbSize * dbZoom + 0.5), 0, 0, 0, nWeight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, szFace);
  pDC->SelectObject(&m_font);
  m_nOldMode = pDC->SetBkMode(TRANSPARENT);
}

CFontGuard::~CFontGuard() {
  m_pDC->SelectStockObject(DEFAULT_GUI_FONT);
  m_pDC->SetBkMode(m_nOldMode);
  m_font.DeleteObject();
}

void DrawBox(CDC* pDC, const CString& szText, CRect rect, UINT nFormat) {
  pDC->DrawText(szText, szText.GetLength(), &rect, nFormat);
}

namespace {

CRect BlitBitmap(CDC* pDC, HBITMAP hBitmap, CRect rcBox, bool bHalftone) {
  CBitmap bitmap;
  bitmap.Attach(hBitmap);
  BITMAP bm{};
  bitmap.GetBitmap(&bm);
  if (bm.bmWidth <= 0 || bm.bmHeight <= 0) return rcBox;
  const CRect rect = StretchRect(rcBox, bm.bmWidth, bm.bmHeight);
  CDC memDC;
  if (memDC.CreateCompatibleDC(pDC)) {
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    const int nOldMode = bHalftone ? pDC->SetStretchBltMode(HALFTONE) : 0;
    pDC->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memDC, 0, 0, bm.bmWidth, bm.bmHeight,
                    SRCCOPY);
    if (bHalftone) pDC->SetStretchBltMode(nOldMode);
    memDC.SelectObject(pOld);
  }
  return rect;
}

}  // namespace

CRect DrawPictureFile(CDC* pDC, const CString& szFile, CRect rcBox, bool* pbDrawn) {
  if (pbDrawn) *pbDrawn = false;
  auto hBitmap =
      static_cast<HBITMAP>(LoadImageW(nullptr, szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (hBitmap == nullptr) return rcBox;
  if (pbDrawn) *pbDrawn = true;
  return BlitBitmap(pDC, hBitmap, rcBox, true);
}

CRect DrawResourcePicture(CDC* pDC, const CString& szName, CRect rcBox) {
  HBITMAP hBitmap = CResourceDll::ReadBitmap(szName);
  if (hBitmap == nullptr) return rcBox;
  return BlitBitmap(pDC, hBitmap, rcBox, false);
}

}  // namespace symboldraw
