// Drawing steps of the wiring diagram's symbols and lines: texts in boxes,
// polylines and pictures fitted into boxes. Each step can be noted in a trace
// (null while nobody listens), so that what a symbol drew can be read back.
#pragma once

#include <vector>

#include "afxwin.h"

namespace wiring {

constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kLeftBottom = DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kRightBottom = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kPlain = DT_NOPREFIX;

// k times the zoom, cut to a whole number.
inline int Z(double k, double z) { return static_cast<int>(k * z); }

// The pixels between a line and the bottom of a text standing on it, so that
// no descender touches the line (at every zoom).
constexpr int kLineClear = 2;

// What was drawn, in drawing order per kind.
struct STrace {
  struct Text {
    CString szText;
    CRect box;
    UINT nFormat;
    int nHeight;  // the font's height
  };
  struct Line {
    std::vector<CPoint> points;
    COLORREF cr;
    int nStyle;
  };
  struct Picture {
    CString szFile;
    CRect box;  // the fitted box
  };
  std::vector<Text> texts;
  std::vector<Line> lines;
  std::vector<Picture> pictures;
  std::vector<CRect> boxes;  // outlines
};

AFX_EXT_DATA extern STrace* g_pTrace;

// Selects Arial of the size times the zoom (height −round) with a transparent
// background; the default GUI font and the previous mode come back at its end.
class CWireFont {
 public:
  CWireFont(CDC* pDC, double dbSize, double dbZoom);
  ~CWireFont();
  CWireFont(const CWireFont&) = delete;
  CWireFont& operator=(const CWireFont&) = delete;
  int Height() const { return m_nHeight; }

 private:
  CDC* m_pDC;
  CFont m_font;
  int m_nOldMode;
  int m_nHeight;
};

// The text in the box with the format, in the font selected now.
AFX_EXT_API void Text(CDC* pDC, const CString& szText, CRect box, UINT nFormat, int nHeight);
// A polyline with a pen of width 1.
AFX_EXT_API void Lines(CDC* pDC, const std::vector<CPoint>& points, COLORREF cr, int nStyle = PS_SOLID);
// An outline rectangle with the pen and brush selected now.
AFX_EXT_API void Box(CDC* pDC, CRect box);
// The bitmap file fitted into the box in proportion with the halftone stretch;
// the fitted box, or the box itself (and *pbDrawn false) when the file is
// missing or unreadable.
AFX_EXT_API CRect Picture(CDC* pDC, const CString& szFile, CRect box, bool* pbDrawn = nullptr);
// The current language's text of the key (the key without a language).
AFX_EXT_API CString GetString(const CString& szKey);
// True when "is_enable_…" of section "config" is true; false without a setting.
AFX_EXT_API bool ConfigSwitch(const char* szKey);

}  // namespace wiring
