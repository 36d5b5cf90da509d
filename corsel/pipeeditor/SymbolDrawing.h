// Drawing helpers shared by the piping symbols and pipe lines: a font guard
// that also sets a transparent background, the three text-box styles, and
// pictures drawn from their files or from the resource library.
#pragma once

#include "afxwin.h"

namespace symboldraw {

// Single line, vertically centred, left aligned or centred, no prefix
// processing; and word-wrapped.
constexpr UINT kLeftLine = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
constexpr UINT kCentredLine = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX;
constexpr UINT kWrapped = DT_WORDBREAK | DT_NOPREFIX;

// (int)(n · z), the distances of the symbols.
inline int Scaled(double dbN, double dbZoom) { return static_cast<int>(dbN * dbZoom); }

// Selects a font of the face and size (-(int)(size · z + 0.5) high) with a
// transparent background; the default GUI font and the previous background
// mode come back when the guard ends.
class CFontGuard {
 public:
  CFontGuard(CDC* pDC, double dbZoom, double dbSize, int nWeight = FW_NORMAL, const wchar_t* szFace = L"Arial");
  ~CFontGuard();
  CFontGuard(const CFontGuard&) = delete;
  CFontGuard& operator=(const CFontGuard&) = delete;

 private:
  CDC* m_pDC;
  CFont m_font;
  int m_nOldMode;
};

// Draws a text into a box with the flags.
void DrawBox(CDC* pDC, const CString& szText, CRect rect, UINT nFormat);

// The bitmap decoded from a picture file, kept for the next draw while the
// file's size and write time stay the same (a paint draws the same few
// pictures many times); nullptr when the file cannot be read. The bitmap
// belongs to the cache: it is neither deleted nor kept selected by a caller.
HBITMAP CachedPictureFile(const CString& szFile);

// Loads the bitmap file, fits it into the box in proportion (centred) and
// copies it with the halftone stretch mode; the fitted box, or the box itself
// when the file cannot be read.
CRect DrawPictureFile(CDC* pDC, const CString& szFile, CRect rcBox, bool* pbDrawn = nullptr);
// The resource library's bitmap of the name fitted and copied the same way,
// without changing the stretch mode; the box itself when there is none.
CRect DrawResourcePicture(CDC* pDC, const CString& szName, CRect rcBox);

}  // namespace symboldraw
