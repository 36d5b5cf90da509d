// Enhanced metafiles: the metafile DC, metafile handles, and playback of the
// records this layer writes (and the common records of other writers).
#include <QFile>

#include <cmath>
#include <climits>
#include <cstring>
#include <map>

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
}

#include "mfclayer.h"
#include "gdi/gdiimpl.h"
#include "gdi/qtdib.h"
#include "win/files.h"
#include "win/paths.h"

using namespace port::gdi;

namespace {

// Records, stores and plays enhanced metafiles. CreateEnhMetaFileW makes a device context whose
// EmfWriter writes to a file, and CloseEnhMetaFile ends the recording and moves the bytes into an
// EnhMeta object behind the returned handle. The other handle functions load, copy, read out or
// delete those bytes. PlayEnhMetaFile checks them, maps the picture frame onto the target
// rectangle and passes the records in order to a Player, which repeats them on the target context.
// The target's state must be restored before the Player is destroyed, since the Player deletes the
// pens, brushes and fonts it made.
HENHMETAFILE NewMeta(std::vector<uint8_t> bytes) {
  auto* m = new EnhMeta;
  m->bytes = std::move(bytes);
  return reinterpret_cast<HENHMETAFILE>(static_cast<Object*>(m));
}

// A metafile's bytes are usable when the header is whole and every record
// lies inside the data.
bool Valid(const std::vector<uint8_t>& b) {
  if (b.size() < sizeof(ENHMETAHEADER)) return false;
  ENHMETAHEADER h;
  std::memcpy(&h, b.data(), sizeof(h));
  if (h.iType != U_EMR_HEADER || h.dSignature != ENHMETA_SIGNATURE || h.nSize < 88 || h.nSize > b.size()) return false;
  size_t off = 0;
  // The walk starts at offset 0 because the header is itself a record with a type and a size. With
  // a 108-byte header and a 20-byte end record it goes from 0 to 108 and succeeds there.
  while (off + 8 <= b.size()) {
    uint32_t type, size;
    std::memcpy(&type, b.data() + off, 4);
    std::memcpy(&size, b.data() + off + 4, 4);
    // A size of at least 8 makes each step advance, so the loop ends. Comparing with what is left,
    // instead of adding to off, cannot overflow.
    if (size < 8 || size % 4 || size > b.size() - off) return false;
    // Data without an end record is refused; whatever follows the end record is not looked at.
    if (type == U_EMR_EOF) return true;
    off += size;
  }
  return false;
}

std::wstring FirstString(LPCWSTR s) { return s ? std::wstring(s) : std::wstring(); }

}  // namespace

HDC CreateEnhMetaFileW(HDC hdcRef, LPCWSTR lpFilename, const RECT* lprc, LPCWSTR lpDesc) {
  Dc* ref = hdcRef ? GetDc(hdcRef) : nullptr;
  // No reference is allowed and keeps the new context's own metrics, but a handle that is not a
  // device context is an error.
  if (hdcRef && !ref) return nullptr;
  Dc* d = NewDc(Dc::Type::Metafile);
  if (ref) {
    d->deviceSize = ref->deviceSize;
    d->sizeMm = ref->sizeMm;
    d->dpiX = ref->dpiX;
    d->dpiY = ref->dpiY;
  }
  HDC self = reinterpret_cast<HDC>(static_cast<Object*>(d));
  // The size in pixels and in millimetres goes to the writer; playback later uses the ratio of the
  // two from the header to turn the frame into pixels.
  const SIZE px{d->deviceSize.width(), d->deviceSize.height()};
  const SIZE mm{GetDeviceCaps(self, HORZSIZE), GetDeviceCaps(self, VERTSIZE)};
  // Without a file name the metafile lives in memory; it is written to a
  // temporary file and read back when it is closed.
  std::string path;
  if (lpFilename && *lpFilename) {
    path = port::NativePath(lpFilename);
  } else {
    char tmpl[] = "/tmp/suite-emf-XXXXXX";
    // mkstemp writes the chosen name into tmpl, so that must be a writable array. It also creates
    // the file, which reserves the name; the descriptor is not needed.
    int fd = mkstemp(tmpl);
    if (fd < 0) {
      delete d;
      return nullptr;
    }
    close(fd);
    path = tmpl;
    // Any text here marks the file as temporary: CloseEnhMetaFile tests only whether printFile is
    // empty.
    d->printFile = QStringLiteral("temp");
  }
  d->emf = std::make_unique<EmfWriter>();
  // The description is taken up to its first zero only: reading further would
  // run past a single text given by the caller.
  if (!d->emf->Start(path, lprc, px, mm, FirstString(lpDesc))) {
    // The error is kept aside because deleting the context may change the last error.
    const DWORD error = GetLastError();
    delete d;
    SetLastError(error);
    return nullptr;
  }
  d->emfPath = path;
  d->technology = DT_METAFILE;
  return reinterpret_cast<HDC>(static_cast<Object*>(d));
}

// Ends the recording and destroys the context, so hdc is invalid afterwards whether or not a
// handle comes back.
HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
  Dc* d = GetDc(hdc);
  if (!d || !d->IsMeta()) return nullptr;
  std::vector<uint8_t> bytes;
  const bool ok = d->emf->Finish(bytes);
  // The flag and the path are copied out now, since DeleteDC frees the object that holds them.
  const bool temp = !d->printFile.isEmpty();
  const std::string path = d->emfPath;
  // The writer goes before its file is removed below.
  d->emf.reset();
  DeleteDC(hdc);
  if (temp) std::remove(path.c_str());
  // Failure is reported only here, after the context and any temporary file have been cleaned up.
  if (!ok) return nullptr;
  return NewMeta(std::move(bytes));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE hmf) {
  auto* m = Get<EnhMeta>(hmf, Kind::EnhMeta);
  if (!m) return FALSE;
  delete m;
  return TRUE;
}

HENHMETAFILE GetEnhMetaFileW(LPCWSTR lpName) {
  if (!lpName) return nullptr;
  QFile f(QString::fromStdString(port::NativePath(lpName)));
  if (!f.open(QIODevice::ReadOnly)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Files above 1 GiB are refused before any of their bytes are read into memory.
  if (f.size() > (1LL << 30)) return nullptr;
  QByteArray data = f.readAll();
  std::vector<uint8_t> bytes(data.begin(), data.end());
  // Only whole metafiles get a handle, so a damaged file is refused at loading and not first at
  // playback.
  if (!Valid(bytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewMeta(std::move(bytes));
}

// Without a file name the copy exists in memory only. The new handle has its own bytes and must be
// deleted separately from the source.
HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE hEnh, LPCWSTR lpFileName) {
  auto* m = Get<EnhMeta>(hEnh, Kind::EnhMeta);
  if (!m) return nullptr;
  if (lpFileName) {
    // The file is written first, so a failed write yields no handle, only the error code.
    const DWORD error = port::WriteFileAtomically(port::NativePath(lpFileName), m->bytes.data(), m->bytes.size());
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
      return nullptr;
    }
  }
  return NewMeta(m->bytes);
}

UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader) {
  auto* m = Get<EnhMeta>(hemf, Kind::EnhMeta);
  if (!m || m->bytes.size() < sizeof(ENHMETAHEADER)) return 0;
  if (!lpEnhMetaHeader) return sizeof(ENHMETAHEADER);
  // A smaller buffer gets the front part of the header: nSize 88 copies and returns 88 bytes. A
  // null buffer, handled above, asks for the full size.
  const UINT n = std::min<UINT>(nSize, sizeof(ENHMETAHEADER));
  std::memcpy(lpEnhMetaHeader, m->bytes.data(), n);
  return n;
}

UINT GetEnhMetaFileBits(HENHMETAFILE hEMF, UINT nSize, LPBYTE lpData) {
  auto* m = Get<EnhMeta>(hEMF, Kind::EnhMeta);
  if (!m) return 0;
  if (!lpData) return static_cast<UINT>(m->bytes.size());
  // Unlike the header function this one copies all or nothing. Callers first pass a null buffer to
  // learn the size, then a buffer at least that big.
  if (nSize < m->bytes.size()) return 0;
  std::memcpy(lpData, m->bytes.data(), m->bytes.size());
  return static_cast<UINT>(m->bytes.size());
}

// ---------------------------------------------------------------------------
// Playback

namespace {

// Copies a record into its struct, which avoids unaligned access into the byte buffer. A record
// shorter than the struct is refused; a longer one is fine, as the rest is variable data.
template <class T>
bool Read(const uint8_t* rec, uint32_t size, T& out) {
  if (size < sizeof(T)) return false;
  std::memcpy(&out, rec, sizeof(T));
  return true;
}

RECT R(const U_RECTL& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
COLORREF C(const U_COLORREF& c) { return RGB(c.Red, c.Green, c.Blue); }

// Replays metafile records on one device context, reached both as a handle and as a CDC because
// some calls are made through the CDC. It owns the objects that the records create and remembers
// them by the index the metafile uses.
class Player {
 public:
  Player(HDC hdc, CDC* dc) : m_hdc(hdc), m_dc(dc) {}
  // Deletes what the metafile created but did not delete itself. None of it may still be selected
  // at this point, which PlayEnhMetaFile ensures by restoring the state first.
  ~Player() {
    for (auto& [ih, h] : m_objects) DeleteObject(h);
  }

  void Record(uint32_t type, const uint8_t* rec, uint32_t size);
  // The clip in force when playback starts, in the metafile's own coordinates; an empty optional
  // means no clipping.
  std::optional<QRegion> baseClip;

 private:
  void Select(uint32_t ih);
  void Delete(uint32_t ih);
  void Poly(const uint8_t* rec, uint32_t size, bool polygon, bool sixteen, bool bezier);
  void Text(const uint8_t* rec, uint32_t size);
  void Blt(const uint8_t* rec, uint32_t size, bool stretchDib);

  HDC m_hdc;
  CDC* m_dc;
  // Keyed by the index in the create record, not by a real handle. Each entry is owned here.
  std::map<uint32_t, HGDIOBJ> m_objects;
  // Saves made by the metafile and not yet restored; this limits how far its restore records may
  // go.
  int m_saves = 0;
};

void Player::Select(uint32_t ih) {
  // The high bit marks a stock object and the remaining bits are its number: 0x80000007 selects
  // stock object 7.
  if (ih & 0x80000000u) {
    HGDIOBJ h = GetStockObject(static_cast<int>(ih & 0x7FFFFFFFu));
    if (h) SelectObject(m_hdc, h);
    return;
  }
  auto it = m_objects.find(ih);
  // An index that no create record has filled is ignored, and the current selection stays.
  if (it != m_objects.end()) SelectObject(m_hdc, it->second);
}

void Player::Delete(uint32_t ih) {
  auto it = m_objects.find(ih);
  // An unknown index is no error: the create records call this first to free a slot that may or
  // may not be in use.
  if (it == m_objects.end()) return;
  Dc* d = GetDc(m_hdc);
  // An object still selected is replaced by the stock one of its kind first.
  if (d) {
    if (d->st.pen == it->second) SelectObject(m_hdc, GetStockObject(BLACK_PEN));
    if (d->st.brush == it->second) SelectObject(m_hdc, GetStockObject(WHITE_BRUSH));
    if (d->st.font == it->second) SelectObject(m_hdc, GetStockObject(SYSTEM_FONT));
  }
  DeleteObject(it->second);
  m_objects.erase(it);
}

void Player::Poly(const uint8_t* rec, uint32_t size, bool polygon, bool sixteen, bool bezier) {
  // rclBounds (16 bytes) and the point count follow the 8-byte record head.
  if (size < 28) return;
  uint32_t count;
  std::memcpy(&count, rec + 24, 4);
  // A point is two 16-bit or two 32-bit numbers, thus 4 or 8 bytes.
  const size_t each = sixteen ? 4 : 8;
  // Dividing the space left avoids the overflow that count * each could have. A 44-byte record
  // with 16-bit points has room for (44 - 28) / 4 = 4, so a count of 5 is refused.
  if (count > (size - 28) / each) return;
  std::vector<POINT> pts(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (sixteen) {
      // Signed, so that negative coordinates survive the widening to POINT.
      int16_t xy[2];
      std::memcpy(xy, rec + 28 + i * 4, 4);
      pts[i] = POINT{xy[0], xy[1]};
    } else {
      int32_t xy[2];
      std::memcpy(xy, rec + 28 + i * 8, 8);
      pts[i] = POINT{xy[0], xy[1]};
    }
  }
  // The bezier flag is tested first, so polygon has no effect when both are set.
  if (bezier) {
    m_dc->PolyBezier(pts.data(), static_cast<int>(count));
  } else if (polygon) {
    Polygon(m_hdc, pts.data(), static_cast<int>(count));
  } else {
    Polyline(m_hdc, pts.data(), static_cast<int>(count));
  }
}

void Player::Text(const uint8_t* rec, uint32_t size) {
  U_EMREXTTEXTOUTW t;
  if (!Read(rec, size, t)) return;
  const uint32_t n = t.emrtext.nChars;
  const uint32_t off = t.emrtext.offString;
  // The string offset counts from the start of the record and each character takes two bytes. The
  // offset is tested first so that size - off cannot wrap around.
  if (off > size || n > (size - off) / 2) return;
  std::wstring text;
  std::vector<uint16_t> units(n);
  // The data pointer of an empty vector may be null, which memcpy must not be given.
  if (n) std::memcpy(units.data(), rec + off, n * 2);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t c = units[i];
    // Joins a UTF-16 surrogate pair into one wide character: D83D DE00 becomes 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600. A half without its partner is passed on as it is.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    text.push_back(static_cast<wchar_t>(c));
  }
  // The clipping rectangle follows the text header unless ETO_NO_RECT is set.
  const UINT options = t.emrtext.fOptions;
  RECT rc{};
  const RECT* prc = nullptr;
  const size_t rectAt = sizeof(U_EMR) + sizeof(U_RECTL) + 4 + 8 + sizeof(U_EMRTEXT);
  if (!(options & 0x100) && size >= rectAt + sizeof(U_RECTL)) {
    U_RECTL r;
    std::memcpy(&r, rec + rectAt, sizeof(r));
    rc = R(r);
    // A rectangle with neither width nor height counts as absent, so no clipping or filling is
    // done with it.
    if (rc.right > rc.left || rc.bottom > rc.top) prc = &rc;
  }
  // Only the opaque and clipped flags are passed on; other option bits describe the record or are
  // not used here.
  m_dc->ExtTextOut(t.emrtext.ptlReference.x, t.emrtext.ptlReference.y, options & (ETO_OPAQUE | ETO_CLIPPED), prc,
                   text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

// Draws a bitmap record. Both layouts are first brought into the same variables, so the bounds
// check and the drawing below are shared.
void Player::Blt(const uint8_t* rec, uint32_t size, bool stretchDib) {
  int32_t x, y, w, h, xs, ys, ws, hs;
  uint32_t offBmi, cbBmi, offBits, cbBits, rop;
  if (stretchDib) {
    U_EMRSTRETCHDIBITS s;
    if (!Read(rec, size, s)) return;
    x = s.Dest.x;
    y = s.Dest.y;
    w = s.cDest.x;
    h = s.cDest.y;
    xs = s.Src.x;
    ys = s.Src.y;
    ws = s.cSrc.x;
    hs = s.cSrc.y;
    offBmi = s.offBmiSrc;
    cbBmi = s.cbBmiSrc;
    offBits = s.offBitsSrc;
    cbBits = s.cbBitsSrc;
    rop = s.dwRop;
  } else {
    U_EMRBITBLT b;
    if (!Read(rec, size, b)) return;
    x = b.Dest.x;
    y = b.Dest.y;
    w = b.cDest.x;
    h = b.cDest.y;
    xs = b.Src.x;
    ys = b.Src.y;
    // This record has no source size, so the source area is as large as the destination and is not
    // scaled.
    ws = w;
    hs = h;
    offBmi = b.offBmiSrc;
    cbBmi = b.cbBmiSrc;
    offBits = b.offBitsSrc;
    cbBits = b.cbBitsSrc;
    rop = b.dwRop;
    // Without a bitmap the record is a pattern fill with the current brush.
    if (cbBmi == 0) {
      PatBlt(m_hdc, x, y, w, h, rop);
      return;
    }
  }
  // Header and pixels must both lie inside the record. Each offset is tested before it is
  // subtracted, so the unsigned differences cannot wrap.
  if (offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits) return;
  QImage img = DibToImage(reinterpret_cast<const BITMAPINFO*>(rec + offBmi), cbBmi, rec + offBits, cbBits);
  if (img.isNull()) return;
  // A DIB source counts rows from the bottom; a row beyond the int range is no row.
  const long long bottomUp = static_cast<long long>(img.height()) - ys - hs;
  if (stretchDib && (bottomUp < INT_MIN || bottomUp > INT_MAX)) return;
  const int srcTop = stretchDib ? static_cast<int>(bottomUp) : ys;
  // The image goes through a bitmap in a memory context so that StretchBlt handles scaling, the
  // target's mapping and the raster operation together.
  HBITMAP hbm = NewBitmap(img, 32);
  HDC mem = CreateCompatibleDC(m_hdc);
  HGDIOBJ old = SelectObject(mem, hbm);
  StretchBlt(m_hdc, x, y, w, h, mem, xs, srcTop, ws, hs, rop);
  // The bitmap must leave the memory context before either of them is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(hbm);
}

// Carries out one record. Types with the same layout share a case and one struct, then branch on
// the type; a record too short for its struct does nothing.
void Player::Record(uint32_t type, const uint8_t* rec, uint32_t size) {
  switch (type) {
    case U_EMR_SETTEXTCOLOR:
    case U_EMR_SETBKCOLOR: {
      U_EMRSETTEXTCOLOR r;
      if (!Read(rec, size, r)) return;
      if (type == U_EMR_SETTEXTCOLOR) {
        SetTextColor(m_hdc, C(r.crColor));
      } else {
        SetBkColor(m_hdc, C(r.crColor));
      }
      return;
    }
    case U_EMR_SETBKMODE:
    case U_EMR_SETROP2:
    case U_EMR_SETSTRETCHBLTMODE:
    case U_EMR_SETTEXTALIGN:
    case U_EMR_SETMAPMODE:
    case U_EMR_SETPOLYFILLMODE: {
      U_EMRSETBKMODE r;
      if (!Read(rec, size, r)) return;
      const int v = static_cast<int>(r.iMode);
      if (type == U_EMR_SETBKMODE) SetBkMode(m_hdc, v);
      if (type == U_EMR_SETROP2) SetROP2(m_hdc, v);
      if (type == U_EMR_SETSTRETCHBLTMODE) SetStretchBltMode(m_hdc, v);
      if (type == U_EMR_SETTEXTALIGN) m_dc->SetTextAlign(static_cast<UINT>(v));
      if (type == U_EMR_SETMAPMODE) SetMapMode(m_hdc, v);
      if (type == U_EMR_SETPOLYFILLMODE) {
        // Any value other than WINDING is taken as ALTERNATE, so the state never holds an unknown
        // mode.
        if (Dc* d = GetDc(m_hdc)) d->st.polyFillMode = v == WINDING ? WINDING : ALTERNATE;
      }
      return;
    }
    case U_EMR_SETWINDOWORGEX:
    case U_EMR_SETVIEWPORTORGEX:
    case U_EMR_MOVETOEX:
    case U_EMR_LINETO: {
      U_EMRSETWINDOWORGEX r;
      if (!Read(rec, size, r)) return;
      const int px = r.ptlOrigin.x, py = r.ptlOrigin.y;
      if (type == U_EMR_SETWINDOWORGEX) m_dc->SetWindowOrg(px, py);
      if (type == U_EMR_SETVIEWPORTORGEX) m_dc->SetViewportOrg(px, py);
      if (type == U_EMR_MOVETOEX) MoveToEx(m_hdc, px, py, nullptr);
      if (type == U_EMR_LINETO) LineTo(m_hdc, px, py);
      return;
    }
    case U_EMR_SETWINDOWEXTEX:
    case U_EMR_SETVIEWPORTEXTEX: {
      U_EMRSETWINDOWEXTEX r;
      if (!Read(rec, size, r)) return;
      if (type == U_EMR_SETWINDOWEXTEX) {
        m_dc->SetWindowExt(r.szlExtent.cx, r.szlExtent.cy);
      } else {
        m_dc->SetViewportExt(r.szlExtent.cx, r.szlExtent.cy);
      }
      return;
    }
    case U_EMR_SAVEDC:
      SaveDC(m_hdc);
      // Counted so that U_EMR_RESTOREDC can tell the metafile's saves from those made before
      // playback.
      ++m_saves;
      return;
    case U_EMR_RESTOREDC: {
      U_EMRRESTOREDC r;
      if (!Read(rec, size, r)) return;
      // Only the metafile's own saves may be restored (the lowest level has no
      // positive twin, so the count is taken in 64 bits).
      const long long back = r.iRelative < 0 ? -static_cast<long long>(r.iRelative) : 1;
      // Going further back would undo the save made by PlayEnhMetaFile or those of its caller.
      // With one open save a level of -3 is ignored as a whole, not cut down to one.
      if (back <= m_saves) {
        RestoreDC(m_hdc, -static_cast<int>(back));
        m_saves -= static_cast<int>(back);
      }
      return;
    }
    case U_EMR_INTERSECTCLIPRECT:
    case U_EMR_EXCLUDECLIPRECT: {
      U_EMRINTERSECTCLIPRECT r;
      if (!Read(rec, size, r)) return;
      if (type == U_EMR_INTERSECTCLIPRECT) {
        m_dc->IntersectClipRect(r.rclClip.left, r.rclClip.top, r.rclClip.right, r.rclClip.bottom);
      } else {
        m_dc->ExcludeClipRect(r.rclClip.left, r.rclClip.top, r.rclClip.right, r.rclClip.bottom);
      }
      return;
    }
    case U_EMR_EXTSELECTCLIPRGN: {
      U_EMREXTSELECTCLIPRGN r;
      if (!Read(rec, size, r)) return;
      // Copy mode without region data resets the clipping. It returns to the clip found at the
      // start, not to none, so the picture cannot draw outside the caller's clip.
      if (r.iMode == U_RGN_COPY && r.cbRgnData == 0) {
        if (Dc* d = GetDc(m_hdc)) d->st.clip = baseClip;
      }
      return;
    }
    case U_EMR_RECTANGLE:
    case U_EMR_ELLIPSE: {
      U_EMRRECTANGLE r;
      if (!Read(rec, size, r)) return;
      RECT b = R(r.rclBox);
      if (type == U_EMR_RECTANGLE) {
        Rectangle(m_hdc, b.left, b.top, b.right, b.bottom);
      } else {
        Ellipse(m_hdc, b.left, b.top, b.right, b.bottom);
      }
      return;
    }
    case U_EMR_ROUNDRECT: {
      U_EMRROUNDRECT r;
      if (!Read(rec, size, r)) return;
      m_dc->RoundRect(r.rclBox.left, r.rclBox.top, r.rclBox.right, r.rclBox.bottom, r.szlCorner.cx, r.szlCorner.cy);
      return;
    }
    case U_EMR_ARC:
    case U_EMR_PIE:
    case U_EMR_CHORD: {
      U_EMRARC r;
      if (!Read(rec, size, r)) return;
      const RECT b = R(r.rclBox);
      if (type == U_EMR_ARC) m_dc->Arc(b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x, r.ptlEnd.y);
      if (type == U_EMR_PIE) m_dc->Pie(b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x, r.ptlEnd.y);
      if (type == U_EMR_CHORD) {
        m_dc->Chord(b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x, r.ptlEnd.y);
      }
      return;
    }
    case U_EMR_POLYLINE: Poly(rec, size, false, false, false); return;
    case U_EMR_POLYGON: Poly(rec, size, true, false, false); return;
    case U_EMR_POLYBEZIER: Poly(rec, size, false, false, true); return;
    case U_EMR_POLYLINE16: Poly(rec, size, false, true, false); return;
    case U_EMR_POLYGON16: Poly(rec, size, true, true, false); return;
    case U_EMR_POLYBEZIER16: Poly(rec, size, false, true, true); return;
    case U_EMR_SETPIXELV: {
      U_EMRSETPIXELV r;
      if (!Read(rec, size, r)) return;
      m_dc->SetPixel(r.ptlPixel.x, r.ptlPixel.y, C(r.crColor));
      return;
    }
    case U_EMR_CREATEPEN: {
      U_EMRCREATEPEN r;
      if (!Read(rec, size, r)) return;
      // A metafile may use an index again, so the earlier object is freed before its entry is
      // overwritten. The brush and font records do the same.
      Delete(r.ihPen);
      // The width is stored as a point, of which only x is used.
      m_objects[r.ihPen] = CreatePen(static_cast<int>(r.lopn.lopnStyle), r.lopn.lopnWidth.x, C(r.lopn.lopnColor));
      return;
    }
    case U_EMR_CREATEBRUSHINDIRECT: {
      U_EMRCREATEBRUSHINDIRECT r;
      if (!Read(rec, size, r)) return;
      Delete(r.ihBrush);
      LOGBRUSH lb{r.lb.lbStyle, C(r.lb.lbColor), r.lb.lbHatch};
      m_objects[r.ihBrush] = CreateBrushIndirect(&lb);
      return;
    }
    case U_EMR_EXTCREATEFONTINDIRECTW: {
      // The record holds at least a LOGFONTW after the handle index.
      if (size < sizeof(U_EMR) + 4 + sizeof(U_LOGFONT)) return;
      uint32_t ih;
      std::memcpy(&ih, rec + 8, 4);
      U_LOGFONT ulf;
      std::memcpy(&ulf, rec + 12, sizeof(ulf));
      LOGFONTW lf{};
      lf.lfHeight = ulf.lfHeight;
      lf.lfWidth = ulf.lfWidth;
      lf.lfEscapement = ulf.lfEscapement;
      lf.lfOrientation = ulf.lfOrientation;
      lf.lfWeight = ulf.lfWeight;
      lf.lfItalic = ulf.lfItalic;
      lf.lfUnderline = ulf.lfUnderline;
      lf.lfStrikeOut = ulf.lfStrikeOut;
      lf.lfCharSet = ulf.lfCharSet;
      lf.lfOutPrecision = ulf.lfOutPrecision;
      lf.lfClipPrecision = ulf.lfClipPrecision;
      lf.lfQuality = ulf.lfQuality;
      lf.lfPitchAndFamily = ulf.lfPitchAndFamily;
      // Copied one by one because the record has 16-bit units, which need not be the size of
      // wchar_t. At most LF_FACESIZE - 1 are taken, and the zeroed lf supplies the terminator.
      for (int i = 0; i < LF_FACESIZE - 1 && ulf.lfFaceName[i]; ++i) lf.lfFaceName[i] = ulf.lfFaceName[i];
      Delete(ih);
      m_objects[ih] = CreateFontIndirectW(&lf);
      return;
    }
    case U_EMR_SELECTOBJECT: {
      U_EMRSELECTOBJECT r;
      if (!Read(rec, size, r)) return;
      Select(r.ihObject);
      return;
    }
    case U_EMR_DELETEOBJECT: {
      U_EMRDELETEOBJECT r;
      if (!Read(rec, size, r)) return;
      Delete(r.ihObject);
      return;
    }
    case U_EMR_EXTTEXTOUTW: Text(rec, size); return;
    case U_EMR_BITBLT: Blt(rec, size, false); return;
    case U_EMR_STRETCHDIBITS: Blt(rec, size, true); return;
    default: return;  // records this layer does not draw are skipped
  }
}

}  // namespace

// Draws the metafile scaled into lprect, given in logical units of hdc, and leaves the context's
// state as it was. Playing into a metafile context is refused.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect) {
  Dc* d = GetDc(hdc);
  auto* m = Get<EnhMeta>(hmf, Kind::EnhMeta);
  if (!d || !m || !lprect || !Valid(m->bytes) || d->IsMeta()) return FALSE;
  ENHMETAHEADER h;
  std::memcpy(&h, m->bytes.data(), sizeof(h));
  // The picture frame (0.01 mm) in the reference device's pixels is mapped
  // onto the destination rectangle.
  const double pxPerMmX = h.szlMillimeters.cx > 0 ? static_cast<double>(h.szlDevice.cx) / h.szlMillimeters.cx : 96 / 25.4;
  const double pxPerMmY = h.szlMillimeters.cy > 0 ? static_cast<double>(h.szlDevice.cy) / h.szlMillimeters.cy : 96 / 25.4;
  QRectF frame(QPointF(h.rclFrame.left * pxPerMmX / 100.0, h.rclFrame.top * pxPerMmY / 100.0),
               QPointF(h.rclFrame.right * pxPerMmX / 100.0, h.rclFrame.bottom * pxPerMmY / 100.0));
  // An empty frame is replaced by the bounds, whose right and bottom edges are inclusive: 0 to 99
  // is 100 pixels wide, hence the + 1.
  if (frame.width() <= 0 || frame.height() <= 0) {
    frame = QRectF(QPointF(h.rclBounds.left, h.rclBounds.top), QPointF(h.rclBounds.right + 1, h.rclBounds.bottom + 1));
  }
  // A picture without area has nothing to draw, which counts as success.
  if (frame.width() <= 0 || frame.height() <= 0) return TRUE;
  // Taken now, while the caller's mapping is still in force; the fresh state below replaces it.
  const QRectF dest = d->LogicalToDevice().mapRect(
      QRectF(QPointF(lprect->left, lprect->top), QPointF(lprect->right, lprect->bottom)));
  // Qt applies these from left to right: frame corner to zero, scale, then move. For a frame 200
  // wide from 0 and a target from 100 to 500, x = 50 becomes 50 * 2 + 100 = 200.
  QTransform toDest = QTransform::fromTranslate(-frame.left(), -frame.top()) *
                      QTransform::fromScale(dest.width() / frame.width(), dest.height() / frame.height()) *
                      QTransform::fromTranslate(dest.left(), dest.top());

  CDC* wrapper = CDC::FromHandle(hdc);
  const int level = SaveDC(hdc);
  // Kept by hand because outer belongs to the context itself and not to the state st that is
  // replaced below.
  const QTransform oldOuter = d->outer;
  // The metafile draws in a fresh state through its own device space.
  DcState fresh;
  fresh.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  fresh.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  fresh.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  // Bitmap and palette belong to the target, not to the picture, so they are carried over.
  fresh.bitmap = d->st.bitmap;
  fresh.palette = d->st.palette;
  // The caller's clip is moved back through the inverse transform, so that it still covers the
  // same place once toDest applies to the drawing.
  if (d->st.clip) fresh.clip = toDest.inverted().map(*d->st.clip);
  d->st = fresh;
  // Metafile coordinates pass through toDest first and then through whatever outer transform was
  // already set, as when one playback is placed inside another.
  d->outer = toDest * oldOuter;
  {
    // The inner block ends the Player's life after the restore at its bottom and not at the end of
    // the function.
    Player player(hdc, wrapper);
    player.baseClip = fresh.clip;  // what a reset of the metafile's clipping returns to
    // Playback begins behind the header, which is a record too but draws nothing.
    size_t off = h.nSize;
    const auto& b = m->bytes;
    while (off + 8 <= b.size()) {
      uint32_t type, size;
      std::memcpy(&type, b.data() + off, 4);
      std::memcpy(&size, b.data() + off + 4, 4);
      if (size < 8 || size > b.size() - off || type == U_EMR_EOF) break;
      // The library checks the inner sizes and offsets of the record. One that fails is skipped,
      // and the walk goes on with the next, since its outer size is already known to fit.
      if (U_emf_record_safe(reinterpret_cast<const char*>(b.data() + off))) {
        player.Record(type, b.data() + off, size);
      }
      off += size;
    }
    // Selections made by the metafile go before its objects are deleted.
    Dc* dd = GetDc(hdc);
    if (dd) {
      // The transform is reset directly; the state is then unwound to the level saved above,
      // including saves the metafile left open.
      dd->outer = oldOuter;
      while (static_cast<int>(dd->saved.size()) > level) RestoreDC(hdc, -1);
      RestoreDC(hdc, level);
    }
  }
  return TRUE;
}

BOOL CDC::PlayMetaFile(HENHMETAFILE hEnhMetaFile, LPCRECT lpBounds) {
  return ::PlayEnhMetaFile(m_hDC, hEnhMetaFile, lpBounds);
}

CMetaFileDC::~CMetaFileDC() {
  // A recording that was never closed is ended here, and its metafile is deleted because nobody
  // else holds the handle. After CloseEnhanced the member is null and nothing happens.
  if (m_hDC) {
    HENHMETAFILE h = CloseEnhanced();
    DeleteEnhMetaFile(h);
  }
}

BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCTSTR lpszFileName, LPCRECT lpBounds, LPCTSTR lpszDescription) {
  HDC h = ::CreateEnhMetaFileW(pDCRef ? pDCRef->m_hDC : nullptr, lpszFileName, lpBounds, lpszDescription);
  if (!h) return FALSE;
  return Attach(h);
}

// Detaches first because CloseEnhMetaFile destroys the context, which this object must no longer
// refer to. The caller owns the returned metafile, or gets null when the recording failed.
HENHMETAFILE CMetaFileDC::CloseEnhanced() { return ::CloseEnhMetaFile(Detach()); }
