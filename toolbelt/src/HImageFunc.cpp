#include <unistd.h>

#include <cstdlib>
#include <cwchar>
#include <string>

#include "HHelpers.h"
#include "ToolbeltText.h"

namespace {

// The converter's entry: bitmap path and JPEG path, 8-bit in the ANSI code page.
typedef bool (*TransBmp2JpegFn)(const char* pszBmpPath, const char* pszJpgPath);

// The path as the converter takes it; false when the ANSI code page cannot
// spell every character of it.
bool AnsiSpelling(const CString& strPath, std::string& strAnsi) {
  strAnsi = toolbelt::PathToAnsi(strPath);
  return port::MultiByteToWide(strAnsi, CP_ACP) == strPath.str();
}

// A private folder under the system's temporary folder, named in ASCII, for
// files whose own paths the converter cannot be given; removed with its files.
class StagingFolder {
 public:
  StagingFolder() {
    std::string strTemplate = "/tmp/vrf-jpeg-XXXXXX";
    if (::mkdtemp(strTemplate.data())) m_strNative = strTemplate;
  }
  ~StagingFolder() {
    if (m_strNative.empty()) return;
    for (const char* pszName : {"/picture.bmp", "/picture.jpg"}) ::unlink((m_strNative + pszName).c_str());
    ::rmdir(m_strNative.c_str());
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  bool IsMade() const { return !m_strNative.empty(); }
  CString Path(const char* pszName) const { return CString(port::WindowsPath(m_strNative + "/" + pszName)); }

 private:
  std::string m_strNative;
};

}  // namespace

int HImageFunc::LoadBitmapFile(CString strPath, CBitmap& bitmap) {
  HANDLE hImage = LoadImageW(nullptr, strPath.GetString(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!hImage) return FALSE;
  bitmap.Attach(static_cast<HBITMAP>(hImage));
  return TRUE;
}

CBitmap* HImageFunc::GetBitmapFromFile(CString strPath) {
  CBitmap* pBitmap = new CBitmap;
  if (!LoadBitmapFile(strPath, *pBitmap)) {
    delete pBitmap;
    return nullptr;
  }
  return pBitmap;
}

void HImageFunc::ScaleBitmap(CBitmap* pSource, CBitmap& target, int nWidth, int nHeight) {
  if (!pSource || !pSource->GetSafeHandle()) return;
  CDC dcSource;
  CDC dcTarget;
  dcSource.CreateCompatibleDC(nullptr);
  dcTarget.CreateCompatibleDC(nullptr);
  BITMAP bm = {};
  pSource->GetBitmap(&bm);
  CBitmap* pOldSource = dcSource.SelectObject(pSource);
  target.DeleteObject();
  target.CreateCompatibleBitmap(&dcSource, nWidth, nHeight);
  CBitmap* pOldTarget = dcTarget.SelectObject(&target);
  dcTarget.SetStretchBltMode(HALFTONE);
  dcTarget.StretchBlt(0, 0, nWidth, nHeight, &dcSource, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  // Deselect before the contexts go, so both bitmaps stay usable.
  dcTarget.SelectObject(pOldTarget);
  dcSource.SelectObject(pOldSource);
  dcTarget.DeleteDC();
  dcSource.DeleteDC();
}

bool HImageFunc::BmpFileToJpeg(CString strBmpPath, CString strJpgPath) {
  HMODULE hLibrary = LoadLibraryW(L"Quickconv.dll");
  if (!hLibrary) return false;
  TransBmp2JpegFn pfnConvert = reinterpret_cast<TransBmp2JpegFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(hLibrary, "transBMP2JPEG")));
  if (!pfnConvert) {
    FreeLibrary(hLibrary);
    return false;
  }
  // The converter takes 8-bit paths in the ANSI code page. A path it cannot
  // spell goes through a copy in a staging folder: the bitmap is copied there
  // first, the JPEG copied from there to its place afterwards.
  std::string strBmp, strJpg;
  const bool bBmpDirect = AnsiSpelling(strBmpPath, strBmp);
  const bool bJpgDirect = AnsiSpelling(strJpgPath, strJpg);
  bool bResult = false;
  if (bBmpDirect && bJpgDirect) {
    bResult = pfnConvert(strBmp.c_str(), strJpg.c_str());
  } else if (StagingFolder staging; staging.IsMade()) {
    bResult = bBmpDirect || CopyFileW(strBmpPath, staging.Path("picture.bmp"), TRUE);
    if (!bBmpDirect) AnsiSpelling(staging.Path("picture.bmp"), strBmp);
    if (!bJpgDirect) AnsiSpelling(staging.Path("picture.jpg"), strJpg);
    bResult = bResult && pfnConvert(strBmp.c_str(), strJpg.c_str());
    // Copied, not moved: a copy replaces the old picture only once it is
    // whole, and through a link it reaches the file the link names.
    if (bResult && !bJpgDirect) bResult = CopyFileW(staging.Path("picture.jpg"), strJpgPath, FALSE);
  }
  FreeLibrary(hLibrary);
  return bResult;
}

HDcSetting::HDcSetting(CDC* pDC, int nPenStyle, int nPenWidth, COLORREF crPen, COLORREF crBrush) {
  set(pDC, nPenStyle, nPenWidth, crPen, crBrush);
}

HDcSetting::~HDcSetting() { Restore(); }

void HDcSetting::set(CDC* pDC, int nPenStyle, int nPenWidth, COLORREF crPen, COLORREF crBrush) {
  Restore();
  m_nPenStyle = nPenStyle;
  m_nPenWidth = nPenWidth;
  m_crPen = crPen;
  m_pDC = pDC;
  if (!m_pDC) return;
  m_pPen = new CPen(m_nPenStyle, m_nPenWidth, m_crPen);
  m_pBrush = new CBrush(crBrush);
  m_pOldBrush = m_pDC->SelectObject(m_pBrush);
  m_pOldPen = m_pDC->SelectObject(m_pPen);
}

void HDcSetting::Restore() {
  if (m_pDC) {
    if (m_pOldPen) m_pDC->SelectObject(m_pOldPen);
    if (m_pOldBrush) m_pDC->SelectObject(m_pOldBrush);
  }
  delete m_pPen;
  delete m_pBrush;
  m_pPen = nullptr;
  m_pBrush = nullptr;
  m_pOldPen = nullptr;
  m_pOldBrush = nullptr;
  m_pDC = nullptr;
}

CString HCommonFunc::getClipBoard(CWnd* pOwner) {
  CString strText;
  if (!::OpenClipboard(pOwner ? pOwner->GetSafeHwnd() : nullptr)) return strText;
  if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const wchar_t* pszText = static_cast<const wchar_t*>(::GlobalLock(hData))) {
      // Copied while the clipboard is open: its memory is not ours to keep. The
      // copy stops at the block's end even when the text lacks its terminator.
      const size_t nMax = ::GlobalSize(hData) / sizeof(wchar_t);
      strText = CString(pszText, static_cast<int>(wcsnlen(pszText, nMax)));
      ::GlobalUnlock(hData);
    }
  }
  ::CloseClipboard();
  return strText;
}

void HCommonFunc::EmptyClipboard(CWnd* pOwner) {
  if (!::OpenClipboard(pOwner ? pOwner->GetSafeHwnd() : nullptr)) return;
  ::EmptyClipboard();
  ::CloseClipboard();
}
