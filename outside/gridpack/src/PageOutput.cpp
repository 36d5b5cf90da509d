// PDF and printed output: the report laid out on pages of a printer or PDF
// device context. A4 pages with 15 mm margins; a report starts a new page
// when it asks for one (NewPage) or turns the orientation; tables break over
// pages with their head row repeated; pictures keep their proportions inside
// their box and the page.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Output.h"
#include "afxgdi.h"
#include "win/paths.h"
#include "windows.h"

namespace gridpack {

namespace {

const double kMarginMm = 15.0;
const double kPadMm = 1.0;
const double kGapMm = 3.0;
const COLORREF kHeadFill = RGB(0xE4, 0xE8, 0xEE);

enum class PictureKind { None, Emf, Bmp };

PictureKind KindOf(const std::wstring& path) {
  std::ifstream in(port::NativePath(path), std::ios::binary);
  unsigned char head[44] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) && in.gcount() < 2) return PictureKind::None;
  if (head[0] == 'B' && head[1] == 'M') return PictureKind::Bmp;
  if (in.gcount() == sizeof head && head[0] == 1 && head[1] == 0 && head[2] == 0 && head[3] == 0 &&
      std::memcmp(head + 40, " EMF", 4) == 0) {
    return PictureKind::Emf;
  }
  return PictureKind::None;
}

class PageWriter {
 public:
  explicit PageWriter(HDC dc) : m_dc(dc) {
    m_dpi = std::max(72, GetDeviceCaps(dc, LOGPIXELSX));
    m_fontText = MakeFont(10, false);
    m_fontBold = MakeFont(10, true);
    m_fontHeading = MakeFont(14, true);
    m_fontCell = MakeFont(8, false);
    m_fontHead = MakeFont(8, true);
    m_pen = CreatePen(PS_SOLID, std::max(1, Dev(0.2)), RGB(0x40, 0x40, 0x40));
    m_fill = CreateSolidBrush(kHeadFill);
    SetBkMode(dc, TRANSPARENT);
  }
  ~PageWriter() {
    for (HFONT f : {m_fontText, m_fontBold, m_fontHeading, m_fontCell, m_fontHead}) DeleteObject(f);
    DeleteObject(m_pen);
    DeleteObject(m_fill);
  }
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  bool Run(const Report& report, const std::wstring& docName) {
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = docName.c_str();
    // A printer takes its orientation only before the document starts.
    m_wantLandscape = report.Landscape(false);
    port::SetPageLandscape(m_dc, m_wantLandscape);
    if (StartDocW(m_dc, &di) <= 0) return false;
    Render(report, false, 0);
    if (!m_pageOpen) OpenPage();  // a document has at least one page
    if (m_pageOpen) ClosePage();
    if (!m_ok) {
      AbortDoc(m_dc);
      return false;
    }
    return EndDoc(m_dc) > 0;
  }

 private:
  int Dev(double mm) const { return static_cast<int>(mm * m_dpi / 25.4 + 0.5); }

  HFONT MakeFont(int points, bool bold) {
    return CreateFontW(-points * m_dpi / 72, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  }

  void OpenPage() {
    port::SetPageLandscape(m_dc, m_wantLandscape);
    if (StartPage(m_dc) <= 0) m_ok = false;
    m_pageOpen = true;
    m_landscape = m_wantLandscape;
    m_width = GetDeviceCaps(m_dc, HORZRES);
    m_height = GetDeviceCaps(m_dc, VERTRES);
    m_left = Dev(kMarginMm);
    m_right = std::max(m_left + Dev(20), m_width - Dev(kMarginMm));
    m_top = Dev(kMarginMm);
    m_bottom = std::max(m_top + Dev(20), m_height - Dev(kMarginMm));
    m_y = m_top;
  }

  void ClosePage() {
    if (EndPage(m_dc) <= 0) m_ok = false;
    m_pageOpen = false;
  }

  // Makes room for an item h high: opens a page, or starts the next one when
  // the item does not fit below what the page holds already.
  void Room(int h) {
    if (!m_pageOpen) {
      OpenPage();
    } else if (m_y + h > m_bottom && m_y > m_top) {
      ClosePage();
      OpenPage();
    }
  }

  int BodyWidth() const { return m_right - m_left; }
  int BodyHeight() const { return m_bottom - m_top; }

  // A text laid out for a box: its lines (joined by line feeds) and their
  // height.
  struct Laid {
    std::wstring text;
    int height = 0;
  };

  int TextWidth(const wchar_t* p, size_t n) {
    SIZE size{};
    GetTextExtentPoint32W(m_dc, p, static_cast<int>(n), &size);
    return size.cx;
  }

  // How many characters of a word, from its start, fit the width: at least
  // one, so that every line takes something.
  size_t FittingCharacters(const wchar_t* p, size_t n, int width) {
    size_t fit = 1, over = n + 1;
    // Grow until the piece is too wide, then narrow down between the two.
    for (size_t k = 2; k <= n; k *= 2) {
      if (TextWidth(p, k) > width) {
        over = k;
        break;
      }
      fit = k;
    }
    if (over > n) over = std::min(n + 1, fit * 2);
    while (over - fit > 1) {
      const size_t mid = fit + (over - fit) / 2;
      (TextWidth(p, mid) <= width ? fit : over) = mid;
    }
    return std::min(fit, n);
  }

  // Lays a text out in lines no wider than the width: broken at blanks, and a
  // word wider than the width broken where it reaches it; only the lines that
  // the height can show are laid out (at least one), so that neither a long
  // word nor a long text is laid out beyond its box.
  Laid LayOut(HFONT font, const std::wstring& text, int width, int maxHeight) {
    Laid laid;
    if (text.empty()) return laid;
    SelectObject(m_dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(m_dc, &tm);
    const int lineHeight = std::max<int>(1, tm.tmHeight);
    const size_t maxLines = static_cast<size_t>(std::max(1, maxHeight / lineHeight));
    width = std::max(1, width);
    // No line of a box holds this many characters; a longer piece is broken
    // without measuring it whole.
    const size_t kMaxLineCharacters = 4096;
    const size_t kMeasuredWhole = 256;
    std::vector<std::wstring> lines;
    size_t at = 0;
    while (at <= text.size() && lines.size() < maxLines) {
      size_t end = text.find_first_of(L"\r\n", at);
      if (end == std::wstring::npos) end = text.size();
      std::wstring line;
      const size_t first = lines.size();
      size_t i = at;
      while (i < end && lines.size() < maxLines) {
        size_t j = i;
        while (j < end && text[j] == L' ') ++j;
        size_t k = j;
        while (k < end && text[k] != L' ') ++k;
        const size_t pieceLength = k - i;
        if (line.size() + pieceLength <= kMaxLineCharacters) {
          const std::wstring joined = line + text.substr(i, pieceLength);
          // A short line is measured whole; a long one only as far as the
          // width reaches, so that a long word costs no more than its lines.
          const bool fits = joined.size() <= kMeasuredWhole
                                ? TextWidth(joined.data(), joined.size()) <= width
                                : FittingCharacters(joined.data(), joined.size(), width) == joined.size();
          if (fits) {
            line = joined;
            i = k;
            continue;
          }
        }
        if (!line.empty()) {  // the word starts the next line; the blanks before it go
          lines.push_back(std::move(line));
          line.clear();
          i = j;
          continue;
        }
        // A word alone wider than the line: broken where it reaches the width.
        const size_t n = FittingCharacters(text.data() + j, std::min(k - j, kMaxLineCharacters), width);
        lines.push_back(text.substr(j, n));
        i = j + n;
      }
      if (lines.size() < maxLines && (!line.empty() || lines.size() == first)) lines.push_back(std::move(line));
      if (end >= text.size()) break;
      at = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
    }
    for (size_t i = 0; i < lines.size(); ++i) laid.text += (i ? L"\n" : L"") + lines[i];
    laid.height = static_cast<int>(lines.size()) * lineHeight;
    return laid;
  }

  // Draws laid-out lines inside the rectangle, clipped to it.
  void DrawLaid(HFONT font, const std::wstring& laid, RECT rc, UINT align) {
    if (laid.empty()) return;
    SelectObject(m_dc, font);
    DrawTextW(m_dc, laid.c_str(), static_cast<int>(laid.size()), &rc, align | DT_NOPREFIX);
  }

  void Paragraph(HFONT font, const std::wstring& text, UINT align = DT_LEFT) {
    if (text.empty()) return;
    if (!m_pageOpen) OpenPage();
    const Laid laid = LayOut(font, text, BodyWidth(), BodyHeight());
    const int h = std::min(laid.height, BodyHeight());
    Room(h);
    DrawLaid(font, laid.text, RECT{m_left, m_y, m_right, m_y + h}, align);
    m_y += h + Dev(kGapMm);
  }

  void Render(const Report& r, bool inherited, int depth) {
    if (depth > kMaxAppendDepth || ++m_visits > kMaxPartVisits) return;
    const bool landscape = r.Landscape(inherited);
    if (m_pageOpen && (r.newPage || landscape != m_landscape)) ClosePage();
    if (!m_pageOpen) m_wantLandscape = landscape;
    if (r.tpl) {
      for (const Block& b : r.tpl->blocks) Draw(r, b);
    }
    for (const Part& p : r.parts) Render(*p.report, landscape, depth + 1);
  }

  void Draw(const Report& r, const Block& b) {
    switch (b.kind) {
      case Block::Kind::Heading: Paragraph(m_fontHeading, b.param.empty() ? r.title : r.Param(b.param)); break;
      case Block::Kind::Text: Paragraph(m_fontText, b.text); break;
      case Block::Kind::Table: Table(r, b); break;
      case Block::Kind::Picture: Picture(r, b); break;
      case Block::Kind::Total: {
        std::wstring label = r.Param(b.param);
        std::wstring value = FieldTotalText(r, b.field);
        Paragraph(m_fontBold, label.empty() ? value : label + L"  " + value, DT_RIGHT);
        break;
      }
    }
  }

  static UINT AlignFlag(Align a) { return a == Align::Right ? DT_RIGHT : (a == Align::Center ? DT_CENTER : DT_LEFT); }

  // Row heights are capped at a page's body so that every row fits on a page;
  // the cells' texts are laid out for that height into laid.
  int RowHeight(HFONT font, const std::vector<std::wstring>& texts, const std::vector<int>& widths, int limit,
                std::vector<std::wstring>& laid) {
    const int pad = Dev(kPadMm);
    const int most = std::max(limit, 2 * pad + 1);
    int h = LayOut(font, L"X", 1000, most).height;
    laid.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      Laid cell = LayOut(font, texts[i], widths[i] - 2 * pad, most - 2 * pad);
      h = std::max(h, cell.height);
      laid[i] = std::move(cell.text);
    }
    return std::min(h + 2 * pad, most);
  }

  void Row(HFONT font, const std::vector<std::wstring>& laid, const std::vector<int>& widths,
           const std::vector<Column>& columns, int h, bool head) {
    const int pad = Dev(kPadMm);
    int x = m_left;
    SelectObject(m_dc, m_pen);
    SelectObject(m_dc, GetStockObject(NULL_BRUSH));
    for (size_t i = 0; i < laid.size(); ++i) {
      RECT cell{x, m_y, x + widths[i], m_y + h};
      if (head) FillRect(m_dc, &cell, m_fill);
      Rectangle(m_dc, cell.left, cell.top, cell.right, cell.bottom);
      DrawLaid(font, laid[i], RECT{cell.left + pad, cell.top + pad, cell.right - pad, cell.bottom - pad},
               AlignFlag(columns[i].align));
      x += widths[i];
    }
    m_y += h;
  }

  void Table(const Report& r, const Block& b) {
    if (b.columns.empty()) return;
    if (!m_pageOpen) OpenPage();
    // Column widths in device units, narrowed together when the page is too narrow.
    double total = 0;
    for (const Column& c : b.columns) total += c.widthMm;
    const double scale = std::min(1.0, BodyWidth() / std::max(1.0, total * m_dpi / 25.4));
    std::vector<int> widths;
    for (const Column& c : b.columns) widths.push_back(std::max(1, static_cast<int>(Dev(c.widthMm) * scale)));
    std::vector<std::wstring> heads;
    bool hasHead = false;
    for (const Column& c : b.columns) {
      heads.push_back(r.Head(c));
      hasHead = hasHead || !heads.back().empty();
    }
    std::vector<std::wstring> laidHeads, laid;
    const int headH = hasHead ? RowHeight(m_fontHead, heads, widths, BodyHeight() / 2, laidHeads) : 0;
    std::vector<int> index;
    for (const Column& c : b.columns) index.push_back(r.FieldIndex(c.field));
    const int rows = r.RowCount();
    bool first = true;
    std::vector<std::wstring> texts(b.columns.size());
    for (int row = 0; row < rows || first; ++row) {
      int h = 0;
      if (row < rows) {
        for (size_t i = 0; i < index.size(); ++i) {
          const Cell* cell = index[i] >= 0 ? r.At(row, index[i]) : nullptr;
          texts[i] = cell ? CellText(*cell, b.columns[i].decimals) : std::wstring();
        }
        h = RowHeight(m_fontCell, texts, widths, BodyHeight() - headH, laid);
      }
      const bool fits = m_y + h + (first ? headH : 0) <= m_bottom;
      if (!fits && m_y > m_top) {
        ClosePage();
        OpenPage();
        first = true;
      }
      if (first && hasHead) Row(m_fontHead, laidHeads, widths, b.columns, headH, true);
      first = false;
      if (row < rows) Row(m_fontCell, laid, widths, b.columns, h, false);
    }
    m_y += Dev(kGapMm);
  }

  void Picture(const Report& r, const Block& b) {
    auto it = r.pictures.find(b.box);
    if (it == r.pictures.end() || it->second.empty()) return;
    const std::wstring& path = it->second;
    const PictureKind kind = KindOf(path);
    if (kind == PictureKind::None) return;
    HENHMETAFILE emf = nullptr;
    HBITMAP bmp = nullptr;
    double w = 0, h = 0;  // natural size, any unit
    if (kind == PictureKind::Emf) {
      emf = GetEnhMetaFileW(path.c_str());
      ENHMETAHEADER hdr{};
      if (emf && GetEnhMetaFileHeader(emf, sizeof hdr, &hdr)) {
        w = hdr.rclFrame.right - hdr.rclFrame.left;
        h = hdr.rclFrame.bottom - hdr.rclFrame.top;
        if (w <= 0 || h <= 0) {
          w = hdr.rclBounds.right - hdr.rclBounds.left;
          h = hdr.rclBounds.bottom - hdr.rclBounds.top;
        }
      }
    } else {
      bmp = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
      BITMAP bm{};
      if (bmp && GetObjectW(bmp, sizeof bm, &bm)) {
        w = bm.bmWidth;
        h = bm.bmHeight;
      }
    }
    if (w > 0 && h > 0) {
      if (!m_pageOpen) OpenPage();
      // The box, never larger than a page's body; the picture inside it with its proportions.
      const double boxW = std::min<double>(Dev(b.widthMm), BodyWidth());
      const double boxH = std::min<double>(Dev(b.heightMm), BodyHeight());
      const double s = std::min(boxW / w, boxH / h);
      const int dw = std::max(1, static_cast<int>(w * s)), dh = std::max(1, static_cast<int>(h * s));
      Room(dh);
      const int x = m_left + (BodyWidth() - dw) / 2;
      RECT rc{x, m_y, x + dw, m_y + dh};
      if (emf) {
        PlayEnhMetaFile(m_dc, emf, &rc);
      } else {
        HDC mem = CreateCompatibleDC(m_dc);
        HGDIOBJ old = SelectObject(mem, bmp);
        SetStretchBltMode(m_dc, HALFTONE);
        StretchBlt(m_dc, rc.left, rc.top, dw, dh, mem, 0, 0, static_cast<int>(w), static_cast<int>(h), SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
      }
      m_y += dh + Dev(kGapMm);
    }
    if (emf) DeleteEnhMetaFile(emf);
    if (bmp) DeleteObject(bmp);
  }

  HDC m_dc;
  int m_dpi = 1200;
  HFONT m_fontText, m_fontBold, m_fontHeading, m_fontCell, m_fontHead;
  HPEN m_pen;
  HBRUSH m_fill;
  bool m_ok = true;
  bool m_pageOpen = false;
  bool m_landscape = false, m_wantLandscape = false;
  long m_visits = 0;
  int m_width = 0, m_height = 0, m_left = 0, m_right = 0, m_top = 0, m_bottom = 0, m_y = 0;
};

std::wstring DocName(const Report& report) { return report.title.empty() ? std::wstring(L"Report") : report.title; }

}  // namespace

bool WritePdf(const Report& report, const std::wstring& path) {
  // The device context writes the pages beside the file and puts them in its
  // place only when the document is complete (through a link, the file it
  // names); a folder or a read-only file there is refused.
  HDC dc = port::CreatePdfDC(CString(path.c_str()));
  if (!dc) return false;
  bool ok;
  DWORD nError = ERROR_SUCCESS;
  {
    PageWriter writer(dc);
    ok = writer.Run(report, DocName(report));
    if (!ok) nError = GetLastError();
  }
  DeleteDC(dc);
  SetLastError(nError);
  return ok;
}

bool PrintReport(const Report& report) {
  CPrintDialog dlg(FALSE);
  if (!dlg.GetDefaults()) return false;
  HDC dc = dlg.GetPrinterDC();
  if (!dc) return false;
  bool ok;
  {
    PageWriter writer(dc);
    ok = writer.Run(report, DocName(report));
  }
  DeleteDC(dc);
  return ok;
}

}  // namespace gridpack
