// A test's record of where the drawing layer puts each text while it lives
// (TextOut, ExtTextOut and each line of DrawText, on windows, bitmaps,
// metafiles and printers; not the texts that DT_CALCRECT only measures), in
// the device's pixels: the box of the text's line (its advance wide, the
// font's ascent and descent high) and, when it is clipped (DrawText without
// DT_NOCLIP, ExtTextOut with ETO_CLIPPED), the rectangle it is clipped to;
// and the box of its ink (what its glyphs cover, as the font draws them).
// One record at a time; the texts come in the order they are drawn.
#pragma once

#include <vector>

#include "afxwin.h"

namespace port {

class CDrawnTextBoxes {
 public:
  struct Placed {
    CString strText;
    CRect rcText;   // the text's line box
    bool bClipped;  // drawn clipped to rcClip
    CRect rcClip;
    HDC hDC;        // the device context it was drawn on
    CRect rcInk;    // the glyphs' ink; empty for a text of blanks
  };
  CDrawnTextBoxes();
  ~CDrawnTextBoxes();
  CDrawnTextBoxes(const CDrawnTextBoxes&) = delete;
  CDrawnTextBoxes& operator=(const CDrawnTextBoxes&) = delete;
  const std::vector<Placed>& Boxes() const { return m_placed; }
  void Clear() { m_placed.clear(); }
  void Add(const Placed& placed) { m_placed.push_back(placed); }

 private:
  std::vector<Placed> m_placed;
};

}  // namespace port
