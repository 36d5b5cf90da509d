// Enhanced metafile records through libuemf.
#include "mfclayer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

extern "C" {
#include <uemf.h>
}

#include "win/files.h"

namespace port::gdi {

namespace {

// These helpers change the type, not the units: a rectangle or point reaches its record with the
// numbers the caller gave.
U_RECTL ToRectl(const RECT& rc) { return U_RECTL{rc.left, rc.top, rc.right, rc.bottom}; }
U_POINTL ToPointl(POINT pt) { return U_POINTL{pt.x, pt.y}; }
U_SIZEL ToSizel(SIZE sz) { return U_SIZEL{sz.cx, sz.cy}; }
// The fourth byte of the COLORREF is not carried over; the record gets zero there, so flags kept
// in that byte are lost.
U_COLORREF ToColor(COLORREF cr) {
  return U_COLORREF{GetRValue(cr), GetGValue(cr), GetBValue(cr), 0};
}

// Characters above 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
// 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. Values past 0x10FFFF turn into U+FFFD.
// Embedded zeros are copied like other characters, which the description in Start relies on.
std::vector<uint16_t> ToUtf16(const std::wstring& text) {
  std::vector<uint16_t> out;
  for (wchar_t ch : text) {
    auto c = static_cast<uint32_t>(ch);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(c > 0x10FFFF ? 0xFFFD : c));
    }
  }
  return out;
}

}  // namespace

// A recording is open while et is set: Append refuses records without it, and Finish and Abandon
// both set it back to null. et holds the growing record buffer and the stream, eht hands out the
// metafile's handle numbers.
struct EmfWriter::Impl {
  EMFTRACK* et = nullptr;
  EMFHANDLES* eht = nullptr;
  // The records go to a temporary beside the file, which takes its place only
  // when the metafile is complete.
  std::unique_ptr<port::SaveTemporary> save;
  bool fixedFrame = false;
  RECT frame{};
  SIZE devicePx{};
  SIZE deviceMm{};
  // Tells "nothing drawn yet" apart from a real rectangle, so the first AddBounds is not merged
  // with zeros.
  bool haveBounds = false;
  RECT bounds{};
  // Object key to metafile handle number. The key is only compared, never read through.
  std::map<const void*, uint32_t> objects;
};

namespace {

// The writers alive, which a deleted object's handle must be taken from.
std::mutex& WritersMutex() {
  // Never destroyed, so a writer torn down while the program exits still finds a live mutex. The
  // set below is kept the same way and is touched only with this mutex held.
  static auto* s_pMutex = new std::mutex;
  return *s_pMutex;
}
std::set<EmfWriter*>& Writers() {
  static auto* s_pWriters = new std::set<EmfWriter*>;
  return *s_pWriters;
}

}  // namespace

EmfWriter::EmfWriter() : m(std::make_unique<Impl>()) {
  std::lock_guard<std::mutex> lock(WritersMutex());
  Writers().insert(this);
}

EmfWriter::~EmfWriter() {
  {
    // The writer leaves the set before its state is torn down, so ForgetEverywhere cannot reach a
    // half-destroyed Impl. The inner block lets go of the lock before Abandon closes files.
    std::lock_guard<std::mutex> lock(WritersMutex());
    Writers().erase(this);
  }
  Abandon();
}

// Drops the key from each live writer without adding a delete record, unlike Forget. Without this,
// a new object allocated at the same address would be taken for the old one and drawn with its
// handle.
void EmfWriter::ForgetEverywhere(const void* key) {
  std::lock_guard<std::mutex> lock(WritersMutex());
  for (EmfWriter* pWriter : Writers()) pWriter->m->objects.erase(key);
}

// Sets up in a fixed order: temporary file, record track, handle table, header record. A failure
// at one step undoes the steps before it and returns false.
bool EmfWriter::Start(const std::string& nativePath, const RECT* pFrame, SIZE deviceSize, SIZE deviceMm,
                      const std::wstring& description) {
  m->save = std::make_unique<port::SaveTemporary>(nativePath);
  if (m->save->Error() != ERROR_SUCCESS) {
    SetLastError(m->save->Error());
    m->save.reset();
    return false;
  }
  // The track begins with 64 KB (1024 * 64 = 65536) and grows in steps of the same size. Records
  // gather in memory; Finish does the writing.
  if (emf_start(m->save->Path().c_str(), 1024 * 64, 1024 * 64, &m->et) != 0) {
    m->et = nullptr;
    SetLastError(ERROR_ACCESS_DENIED);
    m->save.reset();
    return false;
  }
  if (emf_htable_create(128, 128, &m->eht) != 0) {
    // The track and its stream exist from here on, so cleanup goes through Abandon. The error is
    // set afterwards, so that closing and deleting cannot overwrite it.
    Abandon();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  m->devicePx = deviceSize;
  m->deviceMm = deviceMm;
  if (pFrame) {
    m->fixedFrame = true;
    m->frame = *pFrame;
  }
  // The description: application name and picture name, each ending in a
  // zero, then one more zero, as Windows stores it.
  std::vector<uint16_t> desc;
  if (!description.empty()) {
    desc = ToUtf16(description);
    desc.push_back(0);
    desc.push_back(0);
    // An odd count gets one more zero so the text fills whole 4-byte units, as metafile records
    // need: 5 characters and 2 zeros make 7, padded to 8, or 16 bytes.
    if (desc.size() % 2) desc.push_back(0);
  }
  // Must be the first record. Its bounds and frame are zero for now, because they depend on what
  // is drawn; Finish fills them in at the start of the buffer.
  char* rec = U_EMRHEADER_set(U_RECTL{0, 0, 0, 0}, U_RECTL{0, 0, 0, 0}, nullptr,
                              static_cast<U_CBSTR>(desc.size()), desc.empty() ? nullptr : desc.data(),
                              ToSizel(deviceSize), ToSizel(deviceMm), 0);
  if (!Append(rec)) {
    Abandon();
    return false;
  }
  return true;
}

// The last argument makes libuemf free rec once it is copied, so callers must not touch rec
// afterwards. A null record gives false. Start and Finish act on the result; the drawing methods
// ignore it.
bool EmfWriter::Append(char* rec) {
  if (!rec || !m->et) return false;
  return emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), m->et, 1) == 0;
}

// Grows the picture's bounds to the union of the rectangles reported: {10,10,20,20} and then
// {5,15,12,40} give {5,10,20,40}. Empty or inverted rectangles are skipped, as they would stretch
// the union without covering a pixel.
void EmfWriter::AddBounds(const RECT& rc) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  if (!m->haveBounds) {
    m->bounds = rc;
    m->haveBounds = true;
    return;
  }
  m->bounds.left = std::min(m->bounds.left, rc.left);
  m->bounds.top = std::min(m->bounds.top, rc.top);
  m->bounds.right = std::max(m->bounds.right, rc.right);
  m->bounds.bottom = std::max(m->bounds.bottom, rc.bottom);
}

// Ends the recording whether it succeeds or not: afterwards the track, the handle table and the
// object map are gone. bytes is assigned only on success and otherwise keeps what it held.
bool EmfWriter::Finish(std::vector<uint8_t>& bytes) {
  if (!m->et) return false;
  if (!Append(U_EMREOF_set(0, nullptr, m->et))) {
    Abandon();
    return false;
  }
  // The header's bounds are inclusive device pixels; the frame is in 0.01 mm
  // on the reference device, computed from the bounds when none was given.
  auto* hdr = reinterpret_cast<U_EMRHEADER*>(m->et->buf);
  RECT b = m->haveBounds ? m->bounds : RECT{0, 0, 0, 0};
  // The right and bottom edges kept here are exclusive, so one is taken off: 0 to 100 becomes 0 to
  // 99. The max keeps an empty picture at 0 instead of -1.
  hdr->rclBounds = U_RECTL{b.left, b.top, std::max(b.left, b.right - 1), std::max(b.top, b.bottom - 1)};
  if (m->fixedFrame) {
    hdr->rclFrame = ToRectl(m->frame);
  } else {
    // Hundredths of a millimetre per pixel. A device of 1000 pixels over 250 mm gives 25, so a
    // right edge at pixel 200 becomes 5000, or 50 mm. A device size of zero takes the fixed factor
    // instead of a division by zero.
    const double sx = m->devicePx.cx > 0 ? 100.0 * m->deviceMm.cx / m->devicePx.cx : 26.46;
    const double sy = m->devicePx.cy > 0 ? 100.0 * m->deviceMm.cy / m->devicePx.cy : 26.46;
    hdr->rclFrame = U_RECTL{static_cast<int32_t>(b.left * sx), static_cast<int32_t>(b.top * sy),
                            static_cast<int32_t>(b.right * sx), static_cast<int32_t>(b.bottom * sy)};
  }
  hdr->szlMicrometers = U_SIZEL{m->deviceMm.cx * 1000, m->deviceMm.cy * 1000};
  hdr->nBytes = static_cast<uint32_t>(m->et->used);
  hdr->nRecords = m->et->records;
  // Handle 0 stands for the metafile itself and counts too, so a highest handle of 3 gives 4.
  hdr->nHandles = static_cast<uint16_t>(m->eht->peak + 1);
  hdr->nPalEntries = m->et->PalEntries;
  // Written here rather than by libuemf, so that every write error is seen.
  FILE* fp = m->et->fp;
  // Taken out of the track so that the stream is closed once, below; Abandon closes whatever
  // et->fp still holds.
  m->et->fp = nullptr;
  bool ok = std::fwrite(m->et->buf, m->et->used, 1, fp) == 1;
  ok = std::fflush(fp) == 0 && ok;
  // Why the file could not be written (a full disk) is the caller's to tell.
  if (!ok) SetLastError(port::ErrorFromErrno(errno));
  // The stream is closed even after a failed write. A close error becomes the last error only if
  // writing went well, so the first cause is the one reported.
  const int nCloseErrno = std::fclose(fp) == 0 ? 0 : errno;
  if (ok && nCloseErrno != 0) SetLastError(port::ErrorFromErrno(nCloseErrno));
  ok = nCloseErrno == 0 && ok;
  // A metafile is a picture, made again from what it shows: it takes its
  // name in one step, without waiting for the disk (as a .bmp file does).
  if (ok) {
    const DWORD nCommit = m->save->Commit(false, /*bFlush=*/false);
    if (nCommit != ERROR_SUCCESS) SetLastError(nCommit);
    ok = nCommit == ERROR_SUCCESS;
  }
  m->save.reset();
  // The copy has to come before emf_free, which releases the buffer.
  if (ok) {
    const auto* p = reinterpret_cast<const uint8_t*>(m->et->buf);
    bytes.assign(p, p + m->et->used);
  }
  emf_free(&m->et);
  emf_htable_free(&m->eht);
  m->et = nullptr;
  m->eht = nullptr;
  m->objects.clear();
  return ok;
}

// May be called at any time and more than once, since each resource is tested and then cleared;
// the destructor calls it even after Finish. The stream is closed before the temporary it writes
// to is dropped.
void EmfWriter::Abandon() {
  if (m->et) {
    if (m->et->fp) {
      std::fclose(m->et->fp);
      m->et->fp = nullptr;
    }
    emf_free(&m->et);
    m->et = nullptr;
  }
  if (m->eht) {
    emf_htable_free(&m->eht);
    m->eht = nullptr;
  }
  m->objects.clear();
  m->save.reset();  // the temporary goes; the file keeps what it held
}

// The first use of a key adds a create record and remembers the number libuemf assigns through ih;
// later uses return that number without looking at lp. A key whose pen has changed therefore needs
// Forget first. BrushIndex and FontIndex work the same way.
uint32_t EmfWriter::PenIndex(const void* key, const LOGPEN& lp) {
  auto it = m->objects.find(key);
  if (it != m->objects.end()) return it->second;
  uint32_t ih = 0;
  // A pen's width is in x alone; y is written as zero.
  U_LOGPEN ulp{lp.lopnStyle, U_POINT{lp.lopnWidth.x, 0}, ToColor(lp.lopnColor)};
  Append(createpen_set(&ih, m->eht, ulp));
  m->objects[key] = ih;
  return ih;
}

uint32_t EmfWriter::BrushIndex(const void* key, const LOGBRUSH& lb) {
  auto it = m->objects.find(key);
  if (it != m->objects.end()) return it->second;
  uint32_t ih = 0;
  // The record has 32 bits for the hatch: a hatch style fits, while a pointer or handle would mean
  // nothing in a file.
  U_LOGBRUSH ulb{lb.lbStyle, ToColor(lb.lbColor), static_cast<uint32_t>(lb.lbHatch)};
  Append(createbrushindirect_set(&ih, m->eht, ulb));
  m->objects[key] = ih;
  return ih;
}

uint32_t EmfWriter::FontIndex(const void* key, const LOGFONTW& lf) {
  auto it = m->objects.find(key);
  if (it != m->objects.end()) return it->second;
  uint16_t face[U_LF_FACESIZE] = {};
  // wcsnlen stops at LF_FACESIZE, because a name that fills the array may have no ending zero.
  std::vector<uint16_t> f = ToUtf16(std::wstring(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE)));
  // One unit less than the array is copied, so the zero it was initialised with still ends the
  // name. The limit applies after conversion, where surrogate pairs can make the name longer.
  std::copy_n(f.begin(), std::min<size_t>(f.size(), U_LF_FACESIZE - 1), face);
  U_LOGFONT ulf = logfont_set(lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight,
                              lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                              lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily, face);
  uint32_t ih = 0;
  Append(extcreatefontindirectw_set(&ih, m->eht, reinterpret_cast<const char*>(&ulf), nullptr));
  m->objects[key] = ih;
  return ih;
}

// Adds a delete record, after which the handle number can be given out again. The number is copied
// out first, since erasing invalidates the iterator. An unknown key does nothing, which includes
// every key after Finish or Abandon.
void EmfWriter::Forget(const void* key) {
  auto it = m->objects.find(key);
  if (it == m->objects.end()) return;
  uint32_t ih = it->second;
  m->objects.erase(it);
  if (m->eht) Append(deleteobject_set(&ih, m->eht));
}

// ih comes from PenIndex, BrushIndex or FontIndex, or from StockIndex, whose top bit marks a stock
// object that needs no create record.
void EmfWriter::Select(uint32_t ih) { Append(selectobject_set(ih, m->eht)); }

// Each setter adds one record and keeps no state here, so a repeated value is recorded again. The
// order of calls is the order of playback, so state has to be set before the drawing it affects.
void EmfWriter::SetTextColor(COLORREF cr) { Append(U_EMRSETTEXTCOLOR_set(ToColor(cr))); }
void EmfWriter::SetBkColor(COLORREF cr) { Append(U_EMRSETBKCOLOR_set(ToColor(cr))); }
void EmfWriter::SetBkMode(int mode) { Append(U_EMRSETBKMODE_set(static_cast<uint32_t>(mode))); }
void EmfWriter::SetROP2(int mode) { Append(U_EMRSETROP2_set(static_cast<uint32_t>(mode))); }
void EmfWriter::SetStretchBltMode(int mode) { Append(U_EMRSETSTRETCHBLTMODE_set(static_cast<uint32_t>(mode))); }
void EmfWriter::SetTextAlign(UINT align) { Append(U_EMRSETTEXTALIGN_set(align)); }
void EmfWriter::SetMapMode(int mode) { Append(U_EMRSETMAPMODE_set(static_cast<uint32_t>(mode))); }
void EmfWriter::SetWindowOrg(POINT pt) { Append(U_EMRSETWINDOWORGEX_set(ToPointl(pt))); }
void EmfWriter::SetWindowExt(SIZE sz) { Append(U_EMRSETWINDOWEXTEX_set(ToSizel(sz))); }
void EmfWriter::SetViewportOrg(POINT pt) { Append(U_EMRSETVIEWPORTORGEX_set(ToPointl(pt))); }
void EmfWriter::SetViewportExt(SIZE sz) { Append(U_EMRSETVIEWPORTEXTEX_set(ToSizel(sz))); }
void EmfWriter::SaveDC() { Append(U_EMRSAVEDC_set()); }
// A negative value counts back from the latest SaveDC, -1 being the latest.
void EmfWriter::RestoreDC(int relative) { Append(U_EMRRESTOREDC_set(relative)); }
void EmfWriter::IntersectClipRect(const RECT& rc) { Append(U_EMRINTERSECTCLIPRECT_set(ToRectl(rc))); }
void EmfWriter::ExcludeClipRect(const RECT& rc) { Append(U_EMREXCLUDECLIPRECT_set(ToRectl(rc))); }

void EmfWriter::SelectClipRect(const RECT* rc) {
  if (!rc) {
    // RGN_COPY with no region data resets the clipping region.
    Append(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, nullptr));
    return;
  }
  // Reset first, because the intersect record can only shrink the current clipping. A rectangle in
  // this form is in logical units, whereas region data would be in device units.
  Append(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, nullptr));
  Append(U_EMRINTERSECTCLIPRECT_set(ToRectl(*rc)));
}

void EmfWriter::MoveTo(POINT pt) { Append(U_EMRMOVETOEX_set(ToPointl(pt))); }
void EmfWriter::LineTo(POINT pt) { Append(U_EMRLINETO_set(ToPointl(pt))); }
void EmfWriter::Rectangle(const RECT& rc) { Append(U_EMRRECTANGLE_set(ToRectl(rc))); }
void EmfWriter::Ellipse(const RECT& rc) { Append(U_EMRELLIPSE_set(ToRectl(rc))); }
void EmfWriter::RoundRect(const RECT& rc, SIZE corner) {
  Append(U_EMRROUNDRECT_set(ToRectl(rc), ToSizel(corner)));
}
// For Arc, Pie and Chord, s and e need not lie on the ellipse: the curve's ends are where the
// lines from its centre through them cross it.
void EmfWriter::Arc(const RECT& rc, POINT s, POINT e) {
  Append(U_EMRARC_set(ToRectl(rc), ToPointl(s), ToPointl(e)));
}
void EmfWriter::Pie(const RECT& rc, POINT s, POINT e) {
  Append(U_EMRPIE_set(ToRectl(rc), ToPointl(s), ToPointl(e)));
}
void EmfWriter::Chord(const RECT& rc, POINT s, POINT e) {
  Append(U_EMRCHORD_set(ToRectl(rc), ToPointl(s), ToPointl(e)));
}

namespace {
// A negative n gives an empty list.
std::vector<U_POINTL> ToPoints(const POINT* pts, int n) {
  std::vector<U_POINTL> v(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = ToPointl(pts[i]);
  return v;
}
}  // namespace

// For the three point-list methods, bounds goes only into the record. The header's bounds grow
// through AddBounds alone, which the caller calls separately.
void EmfWriter::Polyline(const POINT* pts, int n, const RECT& bounds) {
  auto v = ToPoints(pts, n);
  Append(U_EMRPOLYLINE_set(ToRectl(bounds), static_cast<uint32_t>(v.size()), v.data()));
}
void EmfWriter::Polygon(const POINT* pts, int n, const RECT& bounds) {
  auto v = ToPoints(pts, n);
  Append(U_EMRPOLYGON_set(ToRectl(bounds), static_cast<uint32_t>(v.size()), v.data()));
}
void EmfWriter::PolyBezier(const POINT* pts, int n, const RECT& bounds) {
  auto v = ToPoints(pts, n);
  Append(U_EMRPOLYBEZIER_set(ToRectl(bounds), static_cast<uint32_t>(v.size()), v.data()));
}
void EmfWriter::SetPixel(POINT pt, COLORREF cr) { Append(U_EMRSETPIXELV_set(ToPointl(pt), ToColor(cr))); }

void EmfWriter::ExtTextOut(POINT ref, UINT options, const RECT* pRect, const std::u16string& text,
                           const std::vector<int32_t>& dx, const RECT& bounds) {
  std::vector<uint16_t> chars(text.begin(), text.end());
  std::vector<uint32_t> adv(chars.size(), 0);
  // Units without an advance keep 0 and surplus advances are ignored: three units with dx {7, 8}
  // get 7, 8, 0.
  for (size_t i = 0; i < adv.size() && i < dx.size(); ++i) adv[i] = static_cast<uint32_t>(dx[i]);
  if (chars.empty()) {
    chars.push_back(0);  // libuemf needs storage; the count stays 0
    adv.push_back(0);
  }
  // With no rectangle given, right and bottom of -1 make an empty one.
  U_RECTL rcl = pRect ? ToRectl(*pRect) : U_RECTL{0, 0, -1, -1};
  // The 2 is the size of a character in bytes. The count comes from text, not chars, so the filler
  // zero is not drawn.
  char* t = emrtext_set(ToPointl(ref), static_cast<U_NUM_STR>(text.size()), 2, chars.data(), options, rcl,
                        adv.data());
  if (!t) return;
  Append(U_EMREXTTEXTOUTW_set(ToRectl(bounds), U_GM_COMPATIBLE, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(t)));
  // The record holds its own copy of the text block, so the block is freed here; Append sees to
  // the record.
  std::free(t);
}

// A bit-block record with neither bitmap nor bits, so rop must be an operation that uses no
// source. The source origin, transform and colour are there only to fill the record.
void EmfWriter::PatBlt(const RECT& bounds, POINT dest, SIZE size, DWORD rop) {
  U_XFORM identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  Append(U_EMRBITBLT_set(ToRectl(bounds), ToPointl(dest), U_POINTL{size.cx, size.cy}, U_POINTL{0, 0}, identity,
                         U_COLORREF{0, 0, 0, 0}, U_DIB_RGB_COLORS, rop, nullptr, 0, nullptr));
}

void EmfWriter::StretchDIBits(const RECT& bounds, POINT dest, SIZE destSize, POINT src, SIZE srcSize,
                              const BITMAPINFOHEADER& bih, const void* bits, size_t cbBits, DWORD rop) {
  U_BITMAPINFOHEADER ubih;
  static_assert(sizeof(ubih) == sizeof(bih));
  // The two header structs belong to different headers but share one layout; the assertion above
  // stops the build if their sizes differ.
  std::memcpy(&ubih, &bih, sizeof(ubih));
  // No colour table is passed, which suits the 32-bit pixels this method takes. The result is a
  // separate allocation, freed below once the record has been built from it.
  PU_BITMAPINFO bmi = bitmapinfo_set(ubih, nullptr);
  if (!bmi) return;
  Append(U_EMRSTRETCHDIBITS_set(ToRectl(bounds), ToPointl(dest), U_POINTL{destSize.cx, destSize.cy},
                                ToPointl(src), U_POINTL{srcSize.cx, srcSize.cy}, U_DIB_RGB_COLORS, rop, bmi,
                                static_cast<uint32_t>(cbBits),
                                const_cast<char*>(static_cast<const char*>(bits))));
  std::free(bmi);
}

}  // namespace port::gdi
