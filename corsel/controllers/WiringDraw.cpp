/*
 * Draws texts, polylines, outlines and pictures straight onto the caller's device context, and
 * looks up texts and switches. While g_pTrace is set, the drawing steps also append what they draw
 * to that trace, which the caller owns and must keep alive until it resets the pointer. A
 * CWireFont has to live around the Text calls that use it, and its device context must outlive it.
 */
#include "WiringDraw.h"

#include "CorselModule.h"
#include "FileTools.h"
#include "JsonkitConfig.h"
#include "Language.h"
#include "SymbolDrawing.h"

namespace wiring {

STrace* g_pTrace = nullptr;

CWireFont::CWireFont(CDC* pDC, double dbSize, double dbZoom) : m_pDC(pDC) {
  // A negative height asks for character height, not cell height; size 9 at zoom 0.5 gives 4.5 +
  // 0.5 = 5, so -5.
  m_nHeight = -static_cast<int>(dbSize * dbZoom + 0.5);
  m_font.CreateFont(m_nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  pDC->SelectObject(&m_font);
  m_nOldMode = pDC->SetBkMode(TRANSPARENT);
}

CWireFont::~CWireFont() {
  // The font must leave the context before DeleteObject, since GDI fonts should not be deleted
  // while selected.
  m_pDC->SelectStockObject(DEFAULT_GUI_FONT);
  m_pDC->SetBkMode(m_nOldMode);
  m_font.DeleteObject();
}

void Text(CDC* pDC, const CString& szText, CRect box, UINT nFormat, int nHeight) {
  // nHeight only goes into the trace; it does not change the drawn size.
  if (g_pTrace != nullptr) g_pTrace->texts.push_back({szText, box, nFormat, nHeight});
  pDC->DrawText(szText, szText.GetLength(), &box, nFormat);
}

void Lines(CDC* pDC, const std::vector<CPoint>& points, COLORREF cr, int nStyle) {
  if (points.size() < 2) return;
  if (g_pTrace != nullptr) g_pTrace->lines.push_back({points, cr, nStyle});
  CPen pen;
  pen.CreatePen(nStyle, 1, cr);
  CPen* pOld = pDC->SelectObject(&pen);
  pDC->Polyline(points.data(), static_cast<int>(points.size()));
  pDC->SelectObject(pOld);
}

void Box(CDC* pDC, CRect box) {
  if (g_pTrace != nullptr) g_pTrace->boxes.push_back(box);
  pDC->Rectangle(box);
}

CRect Picture(CDC* pDC, const CString& szFile, CRect box, bool* pbDrawn) {
  bool bDrawn = false;
  if (!szFile.IsEmpty() && FileExists(szFile)) box = symboldraw::DrawPictureFile(pDC, szFile, box, &bDrawn);
  // Noted after drawing, so the trace holds the fitted box and skips pictures that failed.
  if (bDrawn && g_pTrace != nullptr) g_pTrace->pictures.push_back({szFile, box});
  if (pbDrawn != nullptr) *pbDrawn = bDrawn;
  return box;
}

CString GetString(const CString& szKey) {
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, CString()) : szKey;
}

bool ConfigSwitch(const char* szKey) {
  if (g_pJsonConfig == nullptr) return false;
  bool bValue = false;
  g_pJsonConfig->getValue("config", szKey, bValue);
  return bValue;
}

}  // namespace wiring
