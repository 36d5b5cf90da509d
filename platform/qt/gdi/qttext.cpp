// Text output and measurement: TextOut, ExtTextOut, DrawText and the metrics.
// Sizes are in logical units: font heights are logical, so the metrics are too.
#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>

#include "mfclayer.h"
#include "gdi/gdiimpl.h"
#include "port/drawnboxes.h"

using namespace port::gdi;

namespace {

// One font's measures, taken once per call and handed on, so that measuring, alignment and drawing
// of a text share the same numbers.
struct Metrics {
  QFont font;
  // Kept unrounded for the baseline at which glyphs are painted; the boxes and the reported
  // metrics use the rounded ints below.
  double ascentF = 0;
  int ascent = 0;
  int descent = 0;
  int leading = 0;
};

// A handle that gives no font falls back to the stock system font, so the caller still gets usable
// metrics. Ascent and descent are rounded separately, and cell heights are the sum of the two:
// 12.4 and 3.4 give 12 + 3 = 15, although 15.8 would round to 16. Code that needs a height must
// add the two fields, or it can differ by one from the rest.
Metrics MetricsOf(Dc* d) {
  auto* f = Get<Font>(d->st.font, Kind::Font);
  if (!f) f = Get<Font>(Stock(SYSTEM_FONT), Kind::Font);
  Metrics m;
  m.font = QtFontOf(f);
  QFontMetricsF fm(m.font);
  m.ascentF = fm.ascent();
  m.ascent = static_cast<int>(std::lround(fm.ascent()));
  m.descent = static_cast<int>(std::lround(fm.descent()));
  // A font may report a negative leading; it is raised to 0 so that DT_EXTERNALLEADING cannot pull
  // lines together.
  m.leading = std::max(0, static_cast<int>(std::lround(fm.leading())));
  return m;
}

// Builds the UTF-16 form for a metafile record, where wchar_t may be 32 bits wide. Values past the
// Unicode range become U+FFFD.
std::u16string ToUtf16(const std::wstring& s) {
  std::u16string out;
  for (wchar_t ch : s) {
    auto c = static_cast<uint32_t>(ch);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // U+1F600 leaves 0xF600 here: its upper bits 0x3D give 0xD83D, its lower ten bits 0x200 give
      // 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
    }
  }
  return out;
}

QString ToQ(const std::wstring& s) { return QString::fromWCharArray(s.data(), static_cast<int>(s.size())); }

BOOL TextOutMeasured(Dc* d, const Metrics& m, int x, int y, UINT options, const RECT* rc, const std::wstring& text,
                     const INT* dx, const double* knownWidth);

// True when a text's box lies wholly outside the bitmap painted on, so that
// drawing it would change no pixel and its layout can be spared (the part of a
// diagram scrolled out of the window, symbols painted into a 1 x 1 canvas).
// Glyphs may reach beyond the box (overhangs, accents): it is widened by its
// height all round first.
// Whether a character's advance is its glyph's, so that it can be measured
// as itself instead of as a shaped string of one: a printable character of
// the basic plane, no mark, of a script whose letters take no other form
// beside others.
bool MeasuredAlone(wchar_t wc) {
  const auto c = static_cast<uint32_t>(wc);
  // Control characters, characters beyond the basic plane and surrogate halves go the long way, as
  // they cannot be measured as a single QChar.
  if (c < 0x20 || c >= 0x10000 || (c >= 0xD800 && c < 0xE000)) return false;
  const QChar ch(static_cast<char16_t>(c));
  if (!ch.isPrint() || ch.isMark()) return false;
  switch (ch.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han: return true;
    default: return false;
  }
}

// Answers true only for images, whose pixel size bounds what can show; for other devices the text
// is drawn regardless. The box is mapped by the painter's full transform, so it must be called
// after the rotation for escapement is set. A box 16 high is widened by 18 on each side.
bool OffCanvas(QPainter* p, const QRectF& box) {
  const QPaintDevice* device = p->device();
  if (!device || device->devType() != QInternal::Image) return false;
  const double margin = box.height() + 2;
  const QRectF reach = p->combinedTransform().mapRect(box.adjusted(-margin, -margin, margin, margin));
  return !reach.intersects(QRectF(0, 0, device->width(), device->height()));
}

}  // namespace

namespace port::gdi {

// The width is that of the whole text shaped at once and stays fractional; the height is the
// rounded cell height and does not depend on the text.
QSizeF TextExtentF(Dc* d, const std::wstring& text) {
  Metrics m = MetricsOf(d);
  QFontMetricsF fm(m.font);
  return QSizeF(fm.horizontalAdvance(ToQ(text)), m.ascent + m.descent);
}

BOOL TextOutImpl(Dc* d, int x, int y, UINT options, const RECT* rc, const std::wstring& text, const INT* dx) {
  if (!d) return FALSE;
  // An empty text (the opaque fill FillSolidRect makes) is never measured:
  // its font is not looked up.
  return TextOutMeasured(d, text.empty() ? Metrics() : MetricsOf(d), x, y, options, rc, text, dx, nullptr);
}

}  // namespace port::gdi

namespace {

// The recorders that TextOutMeasured feeds; null means that nothing is recorded. The recorder
// objects set and clear them, and this code does not own them.
port::CDrawnTextRecord* s_pDrawnTexts = nullptr;
port::CDrawnTextBoxes* s_pDrawnBoxes = nullptr;

// TextOutImpl with the DC's metrics at hand and, for a text without advances,
// its width when the caller has measured it already.
BOOL TextOutMeasured(Dc* d, const Metrics& m, int x, int y, UINT options, const RECT* rc, const std::wstring& text,
                     const INT* dx, const double* knownWidth) {
  // Works in a fixed order: find the reference point, measure, align, move the current position,
  // feed the recorders, then either write a metafile record or paint. All text output of this unit
  // ends here, so a change to alignment or width reaches DrawText and both TextOut forms.
  QFontMetricsF fm(m.font);
  const UINT align = d->st.textAlign;
  // With TA_UPDATECP the x and y passed in are ignored and the DC's current position is the
  // reference point.
  if (align & TA_UPDATECP) {
    x = d->st.current.x;
    y = d->st.current.y;
  }
  EmfWriter* recorder = Recorder(d);
  // Advances of the characters, in logical units: given, or measured for a
  // metafile's record; a painted text without them needs only its width.
  std::vector<double> adv;
  double width = 0;
  if (dx || recorder) {
    adv.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      double a = dx                      ? dx[i]
                 : MeasuredAlone(text[i]) ? fm.horizontalAdvance(QChar(static_cast<char16_t>(text[i])))
                                          : fm.horizontalAdvance(QString::fromWCharArray(&text[i], 1));
      adv.push_back(a);
      width += a;
    }
  }
  // Without given advances the sum from the loop is replaced by the width of the shaped whole,
  // since kerning and ligatures can make the two differ. The advances themselves stay in use for
  // the metafile record.
  if (!dx && !text.empty()) width = knownWidth ? *knownWidth : fm.horizontalAdvance(ToQ(text));
  double x0 = x;
  // TA_CENTER contains the bit of TA_RIGHT, so it has to be compared whole and tested first;
  // otherwise centred text would be taken as right-aligned. With x 100 and width 40, centred text
  // starts at 80 and right-aligned text at 60.
  if ((align & TA_CENTER) == TA_CENTER) {
    x0 = x - width / 2;
  } else if (align & TA_RIGHT) {
    x0 = x - width;
  }
  double top = y;
  // The same holds here: TA_BASELINE includes the TA_BOTTOM bit and must be tested before it.
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top = y - m.ascent;
  } else if (align & TA_BOTTOM) {
    top = y - (m.ascent + m.descent);
  }
  // The current position moves to the far end of the text: left for right-aligned text, right for
  // left-aligned. Centred text leaves it where it was, hence the empty branch.
  if (align & TA_UPDATECP) {
    if ((align & TA_CENTER) == TA_CENTER) {
    } else if (align & TA_RIGHT) {
      d->st.current.x = static_cast<LONG>(std::lround(x - width));
    } else {
      d->st.current.x = static_cast<LONG>(std::lround(x + width));
    }
  }
  const QRectF box(x0, top, width, m.ascent + m.descent);
  // Both recorders are fed before the metafile and painter branches, so they also receive text
  // that is later skipped as off the canvas or has no painter. Empty texts are left out.
  if (s_pDrawnTexts != nullptr && !text.empty()) s_pDrawnTexts->Add(CString(text));
  if (s_pDrawnBoxes != nullptr && !text.empty()) {
    const QTransform toDevice = d->LogicalToDevice();
    // Rounds outwards to whole pixels, with a slack of 0.001 against floating-point noise: a right
    // edge of 10.0004 gives 10, not 11, and a left edge of 9.9995 gives 10, not 9.
    auto pixels = [](const QRectF& r) {
      return CRect(static_cast<int>(std::floor(r.left() + 0.001)), static_cast<int>(std::floor(r.top() + 0.001)),
                   static_cast<int>(std::ceil(r.right() - 0.001)), static_cast<int>(std::ceil(r.bottom() - 0.001)));
    };
    port::CDrawnTextBoxes::Placed placed{CString(text), pixels(toDevice.mapRect(box)), false, CRect(),
                                         reinterpret_cast<HDC>(d), CRect()};
    // The glyphs' outlines, those of fallback fonts too (a tight bounding
    // rectangle of the metrics leaves the later scripts of a text out).
    QPainterPath outline;
    // The outline is laid with its baseline at the origin; the translation below moves it to the
    // text's start and baseline. A text of blanks has no outline and leaves rcInk empty.
    outline.addText(0, 0, m.font, ToQ(text));
    const QRectF ink = outline.boundingRect();
    if (!ink.isEmpty()) placed.rcInk = pixels(toDevice.mapRect(ink.translated(x0, top + m.ascent)));
    if ((options & ETO_CLIPPED) && rc) {
      placed.bClipped = true;
      placed.rcClip = pixels(toDevice.mapRect(QRectF(QPointF(rc->left, rc->top), QPointF(rc->right, rc->bottom)).normalized()));
    }
    s_pDrawnBoxes->Add(placed);
  }

  if (EmfWriter* w = recorder) {
    std::u16string u = ToUtf16(text);
    std::vector<int32_t> units;
    // One advance per UTF-16 unit: a character written as a surrogate pair gives its whole advance
    // to the first half and 0 to the second, to stay in step with ToUtf16.
    for (size_t i = 0; i < text.size(); ++i) {
      units.push_back(static_cast<int32_t>(std::lround(adv[i])));
      if (static_cast<uint32_t>(text[i]) >= 0x10000) units.push_back(0);
    }
    QRectF b = text.empty() ? QRectF() : box;
    // The clip is applied before the opaque rectangle is added, because the fill covers the whole
    // rectangle however little of the text shows in it.
    if ((options & ETO_CLIPPED) && rc) b = b.intersected(QRectF(QPointF(rc->left, rc->top), QPointF(rc->right, rc->bottom)));
    if ((options & ETO_OPAQUE) && rc) b = b.united(QRectF(QPointF(rc->left, rc->top), QPointF(rc->right, rc->bottom)));
    QRectF db = d->LogicalToDevice().mapRect(b);
    RECT bounds{static_cast<LONG>(std::floor(db.left())), static_cast<LONG>(std::floor(db.top())),
                static_cast<LONG>(std::ceil(db.right())), static_cast<LONG>(std::ceil(db.bottom()))};
    // The record takes the reference point, not the aligned start x0, since alignment is a state
    // of its own in a metafile (DrawTextImpl records its changes). Its bounds are in device units,
    // whereas RecordBounds is given the logical box.
    w->ExtTextOut(POINT{x, y}, options & (ETO_OPAQUE | ETO_CLIPPED), rc, u, units, bounds);
    RecordBounds(d, b);
    return TRUE;
  }

  QPainter* p = d->Painter();
  // Having nothing to paint on counts as success.
  if (!p) return TRUE;
  d->ApplyState(p, true);
  const QRectF r = rc ? QRectF(QPointF(rc->left, rc->top), QPointF(rc->right, rc->bottom)).normalized() : QRectF();
  // The fill comes before the test for an empty text, because an opaque rectangle without text
  // must still be painted.
  if ((options & ETO_OPAQUE) && rc) p->fillRect(r, Color(d->st.bkColor));
  if (text.empty()) return TRUE;
  // Fill and clip are set before the rotation below, so the rectangle stays upright while the text
  // turns. A clip already on the painter is narrowed, not replaced.
  if ((options & ETO_CLIPPED) && rc) p->setClipRect(r, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  auto* f = Get<Font>(d->st.font, Kind::Font);
  // Escapement is in tenths of a degree, counter-clockwise, while QPainter turns clockwise for
  // positive angles, hence the minus: 900 becomes -90. The two translations make the reference
  // point the centre of the turn.
  if (f && f->lf.lfEscapement != 0) {
    p->translate(x, y);
    p->rotate(-(f->lf.lfEscapement / 10.0));
    p->translate(-x, -y);
  }
  // Painted after the rotation and under the clip, so the background turns with the text and is
  // cut along with it.
  if (d->st.bkMode == OPAQUE) p->fillRect(box, Color(d->st.bkColor));
  p->setFont(m.font);
  p->setPen(Color(d->st.textColor));
  if (OffCanvas(p, box)) return TRUE;
  const double baseline = top + m.ascentF;
  // Given advances place each character by itself: from x0 100 with advances 10 and 12, the
  // characters start at 100, 110 and 122. Without them the text is drawn whole, so that Qt can
  // shape it.
  if (dx) {
    double cx = x0;
    for (size_t i = 0; i < text.size(); ++i) {
      p->drawText(QPointF(cx, baseline), QString::fromWCharArray(&text[i], 1));
      cx += adv[i];
    }
  } else {
    p->drawText(QPointF(x0, baseline), ToQ(text));
  }
  return TRUE;
}

// A null pointer gives an empty text and a negative count reads up to the terminator. Otherwise
// exactly n characters are taken, so the buffer must hold that many.
std::wstring TextOf(LPCTSTR s, int n) {
  if (!s) return {};
  if (n < 0) return std::wstring(s);
  return std::wstring(s, static_cast<size_t>(n));
}

// Removes the & markers of mnemonic prefixes ("&&" is one ampersand).
std::wstring StripPrefix(const std::wstring& s) {
  std::wstring out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == L'&') {
      if (i + 1 < s.size() && s[i + 1] == L'&') {
        out.push_back(L'&');
        ++i;
      }
      // A single marker is dropped, even at the very end: "Save && E&xit" becomes "Save & Exit".
      continue;
    }
    out.push_back(s[i]);
  }
  return out;
}

std::wstring ExpandTabs(const std::wstring& s) {
  std::wstring out;
  for (wchar_t c : s) {
    if (c == L'\t') {
      // A tab gives at least one blank and then fills up to the next multiple of 8: after "ab" it
      // adds 6, after eight characters it adds 8.
      do out.push_back(L' ');
      while (out.size() % 8);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// CR, LF and CR LF each count as one break. The result has at least one line, and a break at the
// end of the text adds an empty last line.
std::vector<std::wstring> SplitLines(const std::wstring& s) {
  std::vector<std::wstring> lines;
  std::wstring cur;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == L'\r' || s[i] == L'\n') {
      lines.push_back(cur);
      cur.clear();
      if (s[i] == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') ++i;
    } else {
      cur.push_back(s[i]);
    }
  }
  lines.push_back(cur);
  return lines;
}

// Breaks a paragraph at blanks so that each line fits the width; a word wider
// than the width stays whole on its own line, as Windows does.
std::vector<std::wstring> Wrap(const std::wstring& para, double width, const QFontMetricsF& fm) {
  std::vector<std::wstring> out;
  std::wstring line;
  size_t i = 0;
  // Widths rounded as the text extents report them, so that a text measured
  // to fit a width is laid out in it whole.
  auto w = [&](const std::wstring& s) { return static_cast<double>(std::lround(fm.horizontalAdvance(ToQ(s)))); };
  while (i < para.size()) {
    size_t j = i;
    while (j < para.size() && para[j] == L' ') ++j;
    size_t k = j;
    while (k < para.size() && para[k] != L' ') ++k;
    const std::wstring spaces = para.substr(i, j - i);
    const std::wstring word = para.substr(j, k - j);
    // Blanks at a break are dropped, while those inside a line or before its first word stay. With
    // 10 units a character and a width of 70, "aaa bbb ccc" gives "aaa bbb" and "ccc". The test
    // for an empty line lets an overlong word through, so the loop always moves on.
    if (!line.empty() && w(line + spaces + word) > width + 0.01) {
      out.push_back(line);
      line = word;
    } else {
      line += spaces + word;
    }
    i = k;
  }
  out.push_back(line);
  return out;
}

std::wstring EndEllipsis(const std::wstring& s, double width, const QFontMetricsF& fm) {
  // (the rounded width, as the text extents report it: a text measured to fit is not cut)
  if (std::lround(fm.horizontalAdvance(ToQ(s))) <= width + 0.01) return s;
  // Characters go from the end until the rest fits together with the dots: at 10 units each and a
  // width of 50, "abcdef" becomes "ab...". If not even the dots fit, they are returned alone.
  std::wstring cut = s;
  while (!cut.empty() && fm.horizontalAdvance(ToQ(cut + L"...")) > width + 0.01) cut.pop_back();
  return cut + L"...";
}

// Lays the text out as a list of lines, then either reports its size in the rectangle
// (DT_CALCRECT) or draws line by line through TextOutMeasured. Returns 0 for a bad DC or a missing
// rectangle.
int DrawTextImpl(HDC hdc, const std::wstring& input, LPRECT lpRect, UINT fmt) {
  Dc* d = GetDc(hdc);
  if (!d || !lpRect) return 0;
  Metrics m = MetricsOf(d);
  QFontMetricsF fm(m.font);
  const int lineH = m.ascent + m.descent + ((fmt & DT_EXTERNALLEADING) ? m.leading : 0);
  std::wstring text = input;
  // Markers go before tabs are expanded, so that an & takes up no column in front of a tab stop.
  if (!(fmt & DT_NOPREFIX)) text = StripPrefix(text);
  if (fmt & DT_EXPANDTABS) text = ExpandTabs(text);
  const double width = lpRect->right - lpRect->left;

  std::vector<std::wstring> lines;
  // Breaks are removed, not turned into blanks, and DT_WORDBREAK has no effect on a single line.
  if (fmt & DT_SINGLELINE) {
    std::wstring one;
    for (wchar_t c : text) {
      if (c != L'\r' && c != L'\n') one.push_back(c);
    }
    lines.push_back(one);
  } else {
    for (const auto& para : SplitLines(text)) {
      if (fmt & DT_WORDBREAK) {
        for (auto& l : Wrap(para, width, fm)) lines.push_back(l);
      } else {
        lines.push_back(para);
      }
    }
  }
  if (text.empty()) lines.assign(1, std::wstring());
  // Skipped when measuring, so that DT_CALCRECT reports the size of the uncut text.
  if ((fmt & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) && !(fmt & DT_CALCRECT)) {
    for (auto& l : lines) l = EndEllipsis(l, width, fm);
  }
  // Measured after the cut, as these widths position the lines and are passed on to
  // TextOutMeasured as known.
  std::vector<double> widths;
  widths.reserve(lines.size());
  double maxW = 0;
  for (const auto& l : lines) {
    widths.push_back(fm.horizontalAdvance(ToQ(l)));
    maxW = std::max(maxW, widths.back());
  }
  const int total = static_cast<int>(lines.size()) * lineH;

  if (fmt & DT_CALCRECT) {
    // With word break the right edge only moves in, when the widest line is narrower than the
    // rectangle; otherwise it is set to the text's width. Left 10 and a widest line of 79.6 give
    // right 90.
    if (!(fmt & DT_WORDBREAK) || maxW < width || (fmt & DT_SINGLELINE)) {
      lpRect->right = lpRect->left + static_cast<LONG>(std::lround(maxW));
    }
    lpRect->bottom = lpRect->top + (text.empty() ? lineH : total);
    return text.empty() ? lineH : total;
  }

  int y = lpRect->top;
  if (fmt & DT_SINGLELINE) {
    if (fmt & DT_VCENTER) {
      y = (lpRect->top + lpRect->bottom - lineH) / 2;
    } else if (fmt & DT_BOTTOM) {
      y = lpRect->bottom - lineH;
    }
  }
  // Lines are drawn with the text aligned at their top-left corner.
  const UINT oldAlign = d->st.textAlign;
  EmfWriter* w = Recorder(d);
  if (oldAlign != (TA_LEFT | TA_TOP)) {
    // This also switches off TA_UPDATECP, so the current position is neither used nor moved by the
    // lines. A metafile gets the same change, or it would replay the lines with the old alignment;
    // both are put back after the loop.
    d->st.textAlign = TA_LEFT | TA_TOP;
    if (w) w->SetTextAlign(TA_LEFT | TA_TOP);
  }
  const UINT options = (fmt & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  const int start = y;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::wstring& l = lines[i];
    const double lw = widths[i];
    int x = lpRect->left;
    if (fmt & DT_CENTER) {
      x = lpRect->left + static_cast<int>(std::lround((width - lw) / 2));
    } else if (fmt & DT_RIGHT) {
      x = lpRect->right - static_cast<int>(std::lround(lw));
    }
    // An empty line draws nothing but still takes up its height.
    if (!l.empty()) TextOutMeasured(d, m, x, y, options, lpRect, l, nullptr, &lw);
    y += lineH;
  }
  if (oldAlign != (TA_LEFT | TA_TOP)) {
    d->st.textAlign = oldAlign;
    if (w) w->SetTextAlign(oldAlign);
  }
  (void)start;
  // Counted from the top of the rectangle, so the offset of DT_VCENTER or DT_BOTTOM is included:
  // height 30 and line height 15 centre the line at 7 and return 22.
  return y - lpRect->top;
}

}  // namespace

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  return TextOutImpl(GetDc(hdc), x, y, 0, nullptr, TextOf(lpString, c), nullptr);
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  return DrawTextImpl(hdc, TextOf(lpchText, cchText), lprc, format);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  Dc* d = GetDc(hdc);
  if (!d || !psizl) return FALSE;
  QSizeF s = TextExtentF(d, TextOf(lpString, c));
  // Wrap and EndEllipsis round widths the same way; change one and a text measured here may be
  // broken or cut in a rectangle of just this size.
  psizl->cx = static_cast<LONG>(std::lround(s.width()));
  psizl->cy = static_cast<LONG>(std::lround(s.height()));
  return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
  Dc* d = GetDc(hdc);
  if (!d || !tm) return FALSE;
  Metrics m = MetricsOf(d);
  QFontMetricsF fm(m.font);
  // May be null even though MetricsOf found a stock font; weight and character set then take their
  // defaults below.
  auto* f = Get<Font>(d->st.font, Kind::Font);
  *tm = TEXTMETRICW{};
  tm->tmHeight = m.ascent + m.descent;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  // The part of the cell height beyond the font's pixel size: height 19 at size 16 gives 3.
  tm->tmInternalLeading = std::max(0, tm->tmHeight - m.font.pixelSize());
  tm->tmExternalLeading = m.leading;
  tm->tmAveCharWidth = static_cast<LONG>(std::lround(fm.averageCharWidth()));
  tm->tmMaxCharWidth = static_cast<LONG>(std::lround(fm.maxWidth()));
  tm->tmWeight = f && f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = m.font.italic();
  tm->tmUnderlined = m.font.underline();
  tm->tmStruckOut = m.font.strikeOut();
  // TMPF_FIXED_PITCH set means a variable-pitch font; 0x6 is vector TrueType.
  tm->tmPitchAndFamily = static_cast<BYTE>((m.font.fixedPitch() ? 0 : 1) | 0x6 | FF_SWISS);
  tm->tmCharSet = f ? f->lf.lfCharSet : DEFAULT_CHARSET;
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
  return TextOutImpl(GetDc(m_hDC), x, y, 0, nullptr, TextOf(lpszString, nCount), nullptr);
}
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
  return TextOutImpl(GetDc(m_hDC), x, y, nOptions, lpRect, lpszString ? TextOf(lpszString, static_cast<int>(nCount)) : std::wstring(),
                     lpDxWidths);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
  return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
}
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return DrawTextImpl(m_hDC, TextOf(lpszString, nCount), lpRect, nFormat);
}
// Through the virtual form, as MFC's: a device context that draws its text
// its own way sees this call too.
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText(static_cast<LPCTSTR>(str), str.GetLength(), lpRect, nFormat);
}
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  // Stays 0 by 0 if the measurement fails, so a bad DC yields an empty size.
  SIZE s{0, 0};
  ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &s);
  return CSize(s);
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
CSize CDC::GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }
int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const {
  Dc* d = GetDc(m_hDC);
  auto* f = d ? Get<Font>(d->st.font, Kind::Font) : nullptr;
  if (!f || !lpszFacename || nCount <= 0) return 0;
  // Limited by the name field, which might lack a terminator, and by the caller's buffer less one
  // for the terminator: "Arial" with nCount 5 copies "Aria" and returns 4.
  const size_t n = std::min<size_t>(wcsnlen(f->lf.lfFaceName, LF_FACESIZE), static_cast<size_t>(nCount - 1));
  wmemcpy(lpszFacename, f->lf.lfFaceName, n);
  lpszFacename[n] = 0;
  return static_cast<int>(n);
}
int CDC::GetTextFace(CString& rString) const {
  wchar_t buf[LF_FACESIZE] = {};
  int n = GetTextFace(LF_FACESIZE, buf);
  rString = buf;
  return n;
}

// The latest recorder takes over from an earlier one. Its end stops the recording and does not
// bring the earlier one back.
port::CDrawnTextRecord::CDrawnTextRecord() { s_pDrawnTexts = this; }
port::CDrawnTextRecord::~CDrawnTextRecord() {
  // A recorder that has been replaced must not switch off its successor.
  if (s_pDrawnTexts == this) s_pDrawnTexts = nullptr;
}

port::CDrawnTextBoxes::CDrawnTextBoxes() { s_pDrawnBoxes = this; }
port::CDrawnTextBoxes::~CDrawnTextBoxes() {
  if (s_pDrawnBoxes == this) s_pDrawnBoxes = nullptr;
}
