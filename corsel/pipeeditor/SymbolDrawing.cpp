/*
 * Draws text and bitmaps for the piping symbols on a caller's device context. Both picture routes
 * end in one blit that fits the bitmap into the box and returns the fitted rectangle; they differ
 * in who owns the handle. File pictures come from a process-wide cache that keeps ownership, while
 * resource pictures are deleted after the draw. The cache has no lock, so calls must come from one
 * thread at a time.
 */
#include "SymbolDrawing.h"

#include <string>
#include <unordered_map>

#include "Geometry.h"
#include "ResourceDll.h"

namespace symboldraw {

CFontGuard::CFontGuard(CDC* pDC, double dbZoom, double dbSize, int nWeight, const wchar_t* szFace) : m_pDC(pDC) {
  // A negative height asks GDI for character height, without the internal leading. Adding 0.5
  // rounds to the nearest pixel: size 9 at zoom 1.5 gives 13.5, then 14, so the height is -14.
  m_font.CreateFont(-static_cast<int>(dbSize * dbZoom + 0.5), 0, 0, 0, nWeight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, szFace);
  pDC->SelectObject(&m_font);
  m_nOldMode = pDC->SetBkMode(TRANSPARENT);
}

CFontGuard::~CFontGuard() {
  // The stock font goes in first because a font must not be deleted while a device context still
  // has it selected.
  m_pDC->SelectStockObject(DEFAULT_GUI_FONT);
  m_pDC->SetBkMode(m_nOldMode);
  m_font.DeleteObject();
}

void DrawBox(CDC* pDC, const CString& szText, CRect rect, UINT nFormat) {
  pDC->DrawText(szText, szText.GetLength(), &rect, nFormat);
}

namespace {

// bOwned: the bitmap is deleted when drawn (otherwise it stays its owner's).
CRect BlitBitmap(CDC* pDC, HBITMAP hBitmap, CRect rcBox, bool bHalftone, bool bOwned) {
  CBitmap bitmap;
  bitmap.Attach(hBitmap);
  // Declared after the bitmap, so destroyed before it: a cached handle is detached before
  // CBitmap's destructor could delete it, on the early return too.
  struct Keep {
    CBitmap& bitmap;
    bool bOwned;
    ~Keep() {
      if (!bOwned) bitmap.Detach();
    }
  } keep{bitmap, bOwned};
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
    // GDI allows a bitmap in only one device context at a time, so it is released here for the
    // next draw or for deletion.
    memDC.SelectObject(pOld);
  }
  return rect;
}

struct CachedPicture {
  HBITMAP hBitmap = nullptr;
  DWORD nSizeHigh = 0, nSizeLow = 0;
  FILETIME written{};
};

}  // namespace

HBITMAP CachedPictureFile(const CString& szFile) {
  // Kept to the end of the process (never destroyed, so still reachable).
  static auto& s_pictures = *new std::unordered_map<std::wstring, CachedPicture>;
  // The attributes are read on every call, which is how a file overwritten in place gets noticed.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(szFile, GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return nullptr;
  const std::wstring key(szFile.GetString());
  auto it = s_pictures.find(key);
  if (it != s_pictures.end()) {
    const CachedPicture& p = it->second;
    if (p.nSizeHigh == data.nFileSizeHigh && p.nSizeLow == data.nFileSizeLow &&
        p.written.dwLowDateTime == data.ftLastWriteTime.dwLowDateTime &&
        p.written.dwHighDateTime == data.ftLastWriteTime.dwHighDateTime)
      return p.hBitmap;
    DeleteObject(p.hBitmap);
    s_pictures.erase(it);
  }
  auto hBitmap =
      static_cast<HBITMAP>(LoadImageW(nullptr, szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (hBitmap == nullptr) return nullptr;
  // The pictures of a program folder are a few dozen; a folder of many is
  // not kept whole.
  if (s_pictures.size() >= 512) {
    // Emptied before the new entry goes in, so the bitmap just loaded survives. Handles returned
    // earlier die here, so callers should fetch again for each draw.
    for (auto& entry : s_pictures) DeleteObject(entry.second.hBitmap);
    s_pictures.clear();
  }
  s_pictures.emplace(key, CachedPicture{hBitmap, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime});
  return hBitmap;
}

CRect DrawPictureFile(CDC* pDC, const CString& szFile, CRect rcBox, bool* pbDrawn) {
  if (pbDrawn) *pbDrawn = false;
  HBITMAP hBitmap = CachedPictureFile(szFile);
  if (hBitmap == nullptr) return rcBox;
  if (pbDrawn) *pbDrawn = true;
  return BlitBitmap(pDC, hBitmap, rcBox, true, false);
}

CRect DrawResourcePicture(CDC* pDC, const CString& szName, CRect rcBox) {
  HBITMAP hBitmap = CResourceDll::ReadBitmap(szName);
  if (hBitmap == nullptr) return rcBox;
  return BlitBitmap(pDC, hBitmap, rcBox, false, true);
}

}  // namespace symboldraw
