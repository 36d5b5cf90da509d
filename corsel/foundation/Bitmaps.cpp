#include "Bitmaps.h"

#include <cstdlib>
#include <deque>
#include <vector>

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "win/codepage.h"

namespace {

CString FromAnsi(const char* psz) {
  return psz == nullptr ? CString() : CString(port::MultiByteToWide(psz, CP_ACP).c_str());
}

// The bitmap path of a metafile path: the ".emf" ending becomes ".bmp"; empty
// when the path does not end in ".emf".
CString BmpPathOf(const CString& szEmfPath) {
  const int nLen = szEmfPath.GetLength();
  if (nLen <= 4 || szEmfPath.Right(4).CompareNoCase(L".emf") != 0) return CString();
  return szEmfPath.Left(nLen - 4) + L".bmp";
}

HBITMAP LoadBmpFile(const CString& szPath) {
  return static_cast<HBITMAP>(
      LoadImageW(nullptr, szPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

}  // namespace

int CConvertEMFToBMP::ConvertEMFToBMP(const char* pszEmfPath, const char* pszBmpPath, int nFixedSize) {
  return ConvertToBMP(FromAnsi(pszEmfPath), FromAnsi(pszBmpPath), nFixedSize);
}

int CConvertEMFToBMP::ConvertEMFToBMP(const CString& szEmfPath, const CString& szBmpPath, int nFixedSize) {
  return ConvertToBMP(szEmfPath, szBmpPath, nFixedSize);
}

int CConvertEMFToBMP::ConvertBMPToEMF(const char* pszBmpPath, const char* pszEmfPath) {
  HBITMAP hBitmap = LoadBmpFile(FromAnsi(pszBmpPath));
  if (hBitmap == nullptr) return 1;
  BITMAP bm{};
  GetObject(hBitmap, sizeof(bm), &bm);
  HDC hScreen = port::CreateDisplayDC();
  HDC hMem = CreateCompatibleDC(hScreen);
  HGDIOBJ hOld = SelectObject(hMem, hBitmap);
  HDC hMeta = CreateEnhMetaFileW(hMem, FromAnsi(pszEmfPath), nullptr, L"");
  if (hMeta != nullptr) {
    BitBlt(hMeta, 0, 0, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
    DeleteEnhMetaFile(CloseEnhMetaFile(hMeta));
  }
  SelectObject(hMem, hOld);
  DeleteDC(hMem);
  DeleteDC(hScreen);
  DeleteObject(hBitmap);
  return 1;
}

int CConvertEMFToBMP::ConvertBmpToJPG(const char* pszBmpPath, const char* pszJpgPath) {
  (void)pszBmpPath;
  (void)pszJpgPath;
  return 1;
}

int CConvertEMFToBMP::ConvertToBMP(const CString& szEmfPath, const CString& szBmpPath, int nFixedSize) {
  HENHMETAFILE hEmf = GetEnhMetaFileW(szEmfPath);
  if (hEmf == nullptr) return 0;
  ENHMETAHEADER header{};
  if (GetEnhMetaFileHeader(hEmf, sizeof(header), &header) < sizeof(header)) {
    DeleteEnhMetaFile(hEmf);
    return 0;
  }

  HDC hScreen = port::CreateDisplayDC();
  const double dbHorzRes = GetDeviceCaps(hScreen, HORZRES);
  const double dbVertRes = GetDeviceCaps(hScreen, VERTRES);
  const double dbHorzSize = GetDeviceCaps(hScreen, HORZSIZE);
  const double dbVertSize = GetDeviceCaps(hScreen, VERTSIZE);
  const int nLeft = static_cast<int>(header.rclFrame.left * dbHorzRes / (dbHorzSize * 100));
  const int nRight = static_cast<int>(header.rclFrame.right * dbHorzRes / (dbHorzSize * 100));
  const int nTop = static_cast<int>(header.rclFrame.top * dbVertRes / (dbVertSize * 100));
  const int nBottom = static_cast<int>(header.rclFrame.bottom * dbVertRes / (dbVertSize * 100));
  int nWidth = std::abs(nLeft - nRight);
  int nHeight = std::abs(nTop - nBottom);
  if (nWidth <= 0 || nHeight <= 0) {
    // A metafile without extent gives no picture.
    DeleteDC(hScreen);
    DeleteEnhMetaFile(hEmf);
    return 0;
  }
  if (nFixedSize != 0) {
    const double dbRatio = static_cast<double>(nWidth) / nHeight;
    if (dbRatio > 1) {
      nWidth = 800;
      nHeight = static_cast<int>(800 / dbRatio);
    } else {
      nHeight = 800;
      nWidth = static_cast<int>(dbRatio * 800);
    }
  }

  HDC hMem = CreateCompatibleDC(hScreen);
  HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, nWidth, nHeight);
  HGDIOBJ hOld = SelectObject(hMem, hBitmap);
  SetBackColorToWhite(hMem);
  const RECT rcPlay = {0, 0, static_cast<int>(nWidth * 0.98), static_cast<int>(nHeight * 0.98)};
  PlayEnhMetaFile(hMem, hEmf, &rcPlay);
  SelectObject(hMem, hOld);

  HPALETTE hPal = nullptr;
  if (GetDeviceCaps(hScreen, RASTERCAPS) & RC_PALETTE) {
    const UINT nEntries = 255;
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + nEntries * sizeof(PALETTEENTRY));
    auto* pLogPal = reinterpret_cast<LOGPALETTE*>(buf.data());
    pLogPal->palVersion = 0x300;
    pLogPal->palNumEntries = static_cast<WORD>(GetSystemPaletteEntries(hScreen, 0, nEntries, pLogPal->palPalEntry));
    hPal = CreatePalette(pLogPal);
  }
  DeleteDC(hMem);
  DeleteDC(hScreen);

  HANDLE hDIB = DDBToDIB(hBitmap, BI_RGB, hPal);
  int nResult = 0;
  if (hDIB != nullptr) {
    nResult = WriteDIB(szBmpPath, hDIB);
    GlobalFree(hDIB);
  }
  if (hPal != nullptr) DeleteObject(hPal);
  DeleteObject(hBitmap);
  DeleteEnhMetaFile(hEmf);
  return nResult;
}

int CConvertEMFToBMP::SetBackColorToWhite(HDC hDC) {
  CDC* pDC = CDC::FromHandle(hDC);
  CRect rcClip;
  pDC->GetClipBox(&rcClip);
  CBrush brush(RGB(255, 255, 255));
  CBrush* pOld = pDC->SelectObject(&brush);
  pDC->PatBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), PATCOPY);
  pDC->SelectObject(pOld);
  return 1;
}

HANDLE CConvertEMFToBMP::DDBToDIB(HBITMAP hBitmap, DWORD dwCompression, HPALETTE hPal) {
  if (dwCompression == BI_BITFIELDS || hBitmap == nullptr) return nullptr;
  if (hPal == nullptr) hPal = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  BITMAP bm{};
  if (GetObject(hBitmap, sizeof(bm), &bm) == 0) return nullptr;

  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof(BITMAPINFOHEADER);
  bi.biWidth = bm.bmWidth;
  bi.biHeight = bm.bmHeight;
  bi.biPlanes = 1;
  bi.biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
  bi.biCompression = dwCompression;
  const int nColors = bi.biBitCount <= 8 ? (1 << bi.biBitCount) : 0;
  const SIZE_T cbHeader = bi.biSize + static_cast<SIZE_T>(nColors) * sizeof(RGBQUAD);

  HDC hDC = port::CreateDisplayDC();
  HPALETTE hOldPal = SelectPalette(hDC, hPal, FALSE);
  RealizePalette(hDC);
  HANDLE hDIB = nullptr;
  HGLOBAL hBlock = GlobalAlloc(GMEM_FIXED, cbHeader);
  if (hBlock != nullptr) {
    auto* pbi = static_cast<BITMAPINFOHEADER*>(GlobalLock(hBlock));
    *pbi = bi;
    GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(bi.biHeight), nullptr, reinterpret_cast<LPBITMAPINFO>(pbi),
              DIB_RGB_COLORS);
    bi = *pbi;
    GlobalUnlock(hBlock);
    if (bi.biSizeImage == 0) {
      bi.biSizeImage = ((((bi.biWidth * bi.biBitCount) + 31) & ~31) / 8) * bi.biHeight;
      if (dwCompression != BI_RGB) bi.biSizeImage = (bi.biSizeImage * 3) / 2;
    }
    HGLOBAL hGrown = GlobalReAlloc(hBlock, cbHeader + bi.biSizeImage, GMEM_MOVEABLE);
    if (hGrown == nullptr) {
      GlobalFree(hBlock);
    } else {
      hBlock = hGrown;
      auto* pBytes = static_cast<BYTE*>(GlobalLock(hBlock));
      auto* pInfo = reinterpret_cast<BITMAPINFOHEADER*>(pBytes);
      *pInfo = bi;
      const int nLines = GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(bi.biHeight), pBytes + cbHeader,
                                   reinterpret_cast<LPBITMAPINFO>(pInfo), DIB_RGB_COLORS);
      GlobalUnlock(hBlock);
      if (nLines == 0) {
        GlobalFree(hBlock);
      } else {
        hDIB = hBlock;
      }
    }
  }
  SelectPalette(hDC, hOldPal, FALSE);
  DeleteDC(hDC);
  return hDIB;
}

int CConvertEMFToBMP::WriteDIB(CString szPath, HANDLE hDIB) {
  if (hDIB == nullptr) return 0;
  const void* pDib = GlobalLock(hDIB);
  const bool bWritten = pDib != nullptr && port::WriteBmpFile(szPath, pDib, GlobalSize(hDIB));
  GlobalUnlock(hDIB);
  return bWritten ? 1 : 0;
}

int ConvertToBmp(CString szEmfPath) {
  const CString szBmpPath = BmpPathOf(szEmfPath);
  if (szBmpPath.IsEmpty()) return 0;
  CConvertEMFToBMP convert;
  return convert.ConvertEMFToBMP(szEmfPath, szBmpPath, 0);
}

void PrintBitmap(const wchar_t* pszBmpPath) {
  CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION);
  if (dlg.DoModal() != IDOK) return;
  HDC hPrinter = dlg.GetPrinterDC();
  if (hPrinter == nullptr) {
    _TRS_AfxMessageBox(TranslateString(L"\"No printer found!\""), 0);
    return;
  }
  CDC dc;
  dc.Attach(hPrinter);
  DOCINFO di{};
  di.cbSize = sizeof(DOCINFO);
  di.lpszDocName = pszBmpPath;
  const BOOL bDocStarted = dc.StartDoc(&di) > 0;
  BOOL bPrinted = bDocStarted;
  if (bPrinted) bPrinted = dc.StartPage() > 0;

  CBitmap bitmap;
  if (!LoadBitmapFile(pszBmpPath != nullptr ? CString(pszBmpPath) : CString(), bitmap)) {
    // Without its picture the page is not printed: the job is abandoned.
    _TRS_AfxMessageBox(TranslateString(L"\"Error loading bitmap!\""), 0);
    if (bDocStarted) dc.AbortDoc();
    dc.DeleteDC();
    return;
  }
  if (bPrinted) {
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    memDC.SetMapMode(dc.GetMapMode());
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    dc.SetStretchBltMode(HALFTONE);
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    const int w = bm.bmWidth, h = bm.bmHeight;
    const int nPageW = dc.GetDeviceCaps(HORZRES), nPageH = dc.GetDeviceCaps(VERTRES);
    if (20 * w < nPageW && 20 * h < nPageH)
      dc.StretchBlt(0, 0, 20 * w, 20 * h, &memDC, 0, 0, w, h, SRCCOPY);
    else if (w > 0)
      dc.StretchBlt(0, 0, nPageW, nPageW * h / w, &memDC, 0, 0, w, h, SRCCOPY);
    memDC.SelectObject(pOld);
    memDC.DeleteDC();
    bPrinted = dc.EndPage() > 0;
  }
  if (bPrinted)
    dc.EndDoc();
  else if (bDocStarted)
    dc.AbortDoc();
  dc.DeleteDC();
}

CBitmap* GetBitmapFromFile(CString szPath) {
  CBitmap* pBitmap = new CBitmap;
  if (!LoadBitmapFile(szPath, *pBitmap)) {
    delete pBitmap;
    return nullptr;
  }
  return pBitmap;
}

int LoadBitmapFile(CString szPath, CBitmap& bitmap) {
  HBITMAP hBitmap = LoadBmpFile(szPath);
  if (hBitmap == nullptr) return 0;
  bitmap.DeleteObject();
  bitmap.Attach(hBitmap);
  return 1;
}

CSize GetBmpSize(CString szPath) {
  HBITMAP hBitmap = LoadBmpFile(szPath);
  if (hBitmap == nullptr) return CSize(0, 0);
  BITMAP bm{};
  GetObject(hBitmap, sizeof(bm), &bm);
  DeleteObject(hBitmap);
  return CSize(bm.bmWidth, bm.bmHeight);
}

void SizeWindowToBitmap(CWnd* pWnd, HBITMAP hBitmap) {
  BITMAP bm{};
  GetObject(hBitmap, sizeof(bm), &bm);
  CRect rc;
  pWnd->GetWindowRect(&rc);
  if (CWnd* pParent = pWnd->GetParent()) pParent->ScreenToClient(&rc);
  pWnd->MoveWindow(rc.left, rc.top, bm.bmWidth, bm.bmHeight);
}

void DrawRect(CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return;
  CRect rc;
  pWnd->GetClientRect(&rc);
  CDC* pDC = pWnd->GetDC();
  if (pDC == nullptr) return;
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&pen);
  CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(&rc);
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
  pWnd->ReleaseDC(pDC);
}

int existFileInDir(wchar_t* pszFolder) {
  if (pszFolder == nullptr) return 0;
  std::deque<CString> queue;
  queue.emplace_back(pszFolder);
  while (!queue.empty()) {
    CString szFolder = queue.front();
    queue.pop_front();
    if (szFolder.Right(1) != L"\\") szFolder += L"\\";
    CFileFind finder;
    BOOL bMore = finder.FindFile(szFolder + L"*.*");
    while (bMore) {
      bMore = finder.FindNextFile();
      if (finder.IsDots()) continue;
      if (finder.IsDirectory())
        queue.push_back(finder.GetFilePath());
      else
        return 1;
    }
  }
  return 0;
}
