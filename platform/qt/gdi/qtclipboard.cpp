// The clipboard over QClipboard: Unicode text, ANSI text, bitmaps and DIBs.
// Handles given to SetClipboardData belong to the clipboard from then on; those
// returned by GetClipboardData stay the clipboard's and are valid until its
// content changes.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <map>

#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"
#include "gdi/qtdib.h"

using namespace port::gdi;

namespace {

// Bridges the Win32 clipboard calls to Qt's clipboard. A caller opens it, may empty it, sets or
// gets data and closes it; the setting, getting and emptying calls fail with ERROR_ACCESS_DENIED
// while the open flag is down. Data set here is converted for QClipboard, and the handle itself is
// kept in a map by format. A get looks in that map first and only then builds a handle from Qt's
// content, which goes into the map too, so that the clipboard owns every handle it gives out.
struct ClipboardState {
  bool open = false;
  HWND owner = nullptr;
  std::map<UINT, HANDLE> handles;  // what the clipboard owns
};

ClipboardState& State() {
  static ClipboardState s;
  return s;
}

// The format decides how a handle is freed: CF_BITMAP is a GDI object, while the text and DIB
// formats are global memory blocks. A handle stored under the wrong format would go to the wrong
// free call.
void FreeHandle(UINT format, HANDLE h) {
  if (!h) return;
  if (format == CF_BITMAP) {
    DeleteObject(h);
  } else {
    GlobalFree(h);
  }
}

void FreeAll() {
  for (auto& [format, h] : State().handles) FreeHandle(format, h);
  State().handles.clear();
}

// Takes ownership of a handle for its format. The handle that was there before is freed, except
// when the same one is set again: freeing it then would leave the map holding a dead handle.
void Keep(UINT format, HANDLE h) {
  auto& handles = State().handles;
  auto it = handles.find(format);
  if (it != handles.end() && it->second != h) FreeHandle(format, it->second);
  handles[format] = h;
}

// QGuiApplication::clipboard() needs an application object, so one is ensured first. Null means
// there is no clipboard to use, and callers have to check for it.
QClipboard* Clip() {
  if (!port::qt::EnsureApplication()) return nullptr;
  return QGuiApplication::clipboard();
}

HGLOBAL GlobalOf(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

}  // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
  if (State().open || !Clip()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  State().open = true;
  State().owner = hWndNewOwner;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!State().open) return FALSE;
  State().open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!State().open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  FreeAll();
  if (QClipboard* c = Clip()) c->clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  QClipboard* c = Clip();
  if (!State().open || !c || !hMem) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  switch (uFormat) {
    case CF_UNICODETEXT: {
      const auto* p = static_cast<const wchar_t*>(GlobalLock(hMem));
      if (!p) return nullptr;
      const size_t max = GlobalSize(hMem) / sizeof(wchar_t);
      // The count is bounded by the block's size, so text without a terminator ends at the end of
      // the block instead of being read past it.
      const size_t n = wcsnlen(p, max);
      c->setText(QString::fromWCharArray(p, static_cast<int>(n)));
      GlobalUnlock(hMem);
      break;
    }
    case CF_TEXT: {
      const auto* p = static_cast<const char*>(GlobalLock(hMem));
      if (!p) return nullptr;
      const size_t n = strnlen(p, GlobalSize(hMem));
      std::wstring w = port::MultiByteToWide(std::string(p, n), CP_ACP);
      c->setText(QString::fromStdWString(w));
      GlobalUnlock(hMem);
      break;
    }
    case CF_BITMAP: {
      QImage img = port::qt::BitmapImage(static_cast<HBITMAP>(hMem));
      if (img.isNull()) return nullptr;
      c->setImage(img);
      break;
    }
    case CF_DIB: {
      const auto* p = static_cast<const BITMAPINFO*>(GlobalLock(hMem));
      if (!p) return nullptr;
      const size_t size = GlobalSize(hMem);
      QImage img;
      if (size >= sizeof(BITMAPINFOHEADER)) {
        const BITMAPINFOHEADER& h = p->bmiHeader;
        // The pixels begin after the header, the palette and any bit field masks. With 8 bits per
        // pixel and biClrUsed 0 the palette has 1 << 8 = 256 entries, so a 40-byte header puts the
        // pixels at 40 + 256 * 4 = 1064. A block shorter than that leaves the image null and the
        // call fails.
        const size_t nPal = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
        const size_t info = h.biSize + nPal * 4 + (h.biCompression == BI_BITFIELDS ? 12 : 0);
        if (info <= size) {
          img = DibToImage(p, info, reinterpret_cast<const uint8_t*>(p) + info, size - info);
        }
      }
      GlobalUnlock(hMem);
      if (img.isNull()) return nullptr;
      c->setImage(img);
      break;
    }
    default: return nullptr;
  }
  // Ownership passes only here, after the conversion has worked. On the failing returns above, the
  // handle still belongs to the caller.
  Keep(uFormat, hMem);
  return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
  QClipboard* c = Clip();
  if (!State().open || !c) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto it = State().handles.find(uFormat);
  if (it != State().handles.end()) return it->second;
  const QMimeData* mime = c->mimeData();
  HANDLE h = nullptr;
  switch (uFormat) {
    case CF_UNICODETEXT: {
      if (!mime || !mime->hasText()) return nullptr;
      std::wstring w = c->text().toStdWString();
      // The size counts the terminator, since callers read the block as a zero-terminated string.
      h = GlobalOf(w.c_str(), (w.size() + 1) * sizeof(wchar_t));
      break;
    }
    case CF_TEXT: {
      if (!mime || !mime->hasText()) return nullptr;
      std::string a = port::WideToMultiByte(c->text().toStdWString(), CP_ACP);
      h = GlobalOf(a.c_str(), a.size() + 1);
      break;
    }
    case CF_BITMAP: {
      QImage img = c->image();
      if (img.isNull()) return nullptr;
      h = port::qt::CreateBitmapFromImage(img);
      break;
    }
    case CF_DIB: {
      QImage img = c->image();
      std::vector<uint8_t> dib;
      if (img.isNull() || !ImageToPackedDib(img, 32, dib)) return nullptr;
      h = GlobalOf(dib.data(), dib.size());
      break;
    }
    default: return nullptr;
  }
  if (h) State().handles[uFormat] = h;
  return h;
}

// Asks Qt's content alone and doesn't need the clipboard to be open. Both text formats are
// answered alike, as are both picture formats, because GetClipboardData makes either one of a pair
// from the same Qt text or image.
BOOL IsClipboardFormatAvailable(UINT format) {
  QClipboard* c = Clip();
  if (!c) return FALSE;
  const QMimeData* mime = c->mimeData();
  if (!mime) return FALSE;
  switch (format) {
    case CF_UNICODETEXT:
    case CF_TEXT: return mime->hasText();
    case CF_BITMAP:
    case CF_DIB: return mime->hasImage();
    default: return FALSE;
  }
}
