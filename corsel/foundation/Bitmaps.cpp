#include "Bitmaps.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "AnsweringWork.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"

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

namespace {

// The pixel size of the bitmap a metafile converts to on the screen: its
// frame at the screen's resolution, or with a non-zero nFixedSize its longer
// side 800 pixels; false for a metafile without extent.
bool ConvertedSize(HDC hScreen, const ENHMETAHEADER& header, int nFixedSize, int& nWidth, int& nHeight) {
  const double dbHorzRes = GetDeviceCaps(hScreen, HORZRES);
  const double dbVertRes = GetDeviceCaps(hScreen, VERTRES);
  const double dbHorzSize = GetDeviceCaps(hScreen, HORZSIZE);
  const double dbVertSize = GetDeviceCaps(hScreen, VERTSIZE);
  const int nLeft = static_cast<int>(header.rclFrame.left * dbHorzRes / (dbHorzSize * 100));
  const int nRight = static_cast<int>(header.rclFrame.right * dbHorzRes / (dbHorzSize * 100));
  const int nTop = static_cast<int>(header.rclFrame.top * dbVertRes / (dbVertSize * 100));
  const int nBottom = static_cast<int>(header.rclFrame.bottom * dbVertRes / (dbVertSize * 100));
  nWidth = std::abs(nLeft - nRight);
  nHeight = std::abs(nTop - nBottom);
  if (nWidth <= 0 || nHeight <= 0) return false;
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
  return true;
}

// The bytes of a file; false when it cannot be read whole.
bool ReadWhole(const CString& szPath, std::string& bytes) {
  CFile file;
  if (!file.Open(szPath, CFile::modeRead | CFile::shareDenyNone)) return false;
  const ULONGLONG nLength = file.GetLength();
  if (nLength > (ULONGLONG{64} << 20)) return false;
  bytes.resize(static_cast<size_t>(nLength));
  const UINT nRead = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  file.Close();
  return nRead == bytes.size();
}

}  // namespace

int CConvertEMFToBMP::ConvertToBMP(const CString& szEmfPath, const CString& szBmpPath, int nFixedSize) {
  HENHMETAFILE hEmf = GetEnhMetaFileW(szEmfPath);
  if (hEmf == nullptr) return 0;
  ENHMETAHEADER header{};
  if (GetEnhMetaFileHeader(hEmf, sizeof(header), &header) < sizeof(header)) {
    DeleteEnhMetaFile(hEmf);
    return 0;
  }

  HDC hScreen = port::CreateDisplayDC();
  int nWidth = 0, nHeight = 0;
  if (!ConvertedSize(hScreen, header, nFixedSize, nWidth, nHeight)) {
    // A metafile without extent gives no picture.
    DeleteDC(hScreen);
    DeleteEnhMetaFile(hEmf);
    return 0;
  }

  HDC hMem = CreateCompatibleDC(hScreen);
  // A large diagram's bitmap takes a while to make, to fill, to draw and to
  // write: work that lets the window answer does so between the parts. It
  // is filled once, white, a band at a time (the first picture of a program
  // fills memory never used before, which takes longest): the bitmap is made
  // unfilled, and the memory context's clip box is the whole bitmap.
  HBITMAP hBitmap = port::CreateUnfilledCompatibleBitmap(hScreen, nWidth, nHeight);
  HGDIOBJ hOld = SelectObject(hMem, hBitmap);
  SetBackColorToWhite(hMem);
  const RECT rcPlay = {0, 0, static_cast<int>(nWidth * 0.98), static_cast<int>(nHeight * 0.98)};
  PlayEnhMetaFile(hMem, hEmf, &rcPlay);
  SelectObject(hMem, hOld);
  AnswerIfDue();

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

  const int nResult = WriteBitmapRows(szBmpPath, hBitmap, hPal);
  if (hPal != nullptr) DeleteObject(hPal);
  DeleteObject(hBitmap);
  DeleteEnhMetaFile(hEmf);
  return nResult;
}

// A band of rows at a time (a few megabytes), the window answering between
// the bands.
int CConvertEMFToBMP::SetBackColorToWhite(HDC hDC) {
  CDC* pDC = CDC::FromHandle(hDC);
  CRect rcClip;
  pDC->GetClipBox(&rcClip);
  CBrush brush(RGB(255, 255, 255));
  CBrush* pOld = pDC->SelectObject(&brush);
  const int nBand = std::max(1, (8 << 20) / (4 * std::max(1, static_cast<int>(rcClip.Width()))));
  for (int y = rcClip.top; y < rcClip.bottom; y += nBand) {
    pDC->PatBlt(rcClip.left, y, rcClip.Width(), std::min(nBand, static_cast<int>(rcClip.bottom) - y), PATCOPY);
    AnswerIfDue();
  }
  pDC->SelectObject(pOld);
  return 1;
}

int CConvertEMFToBMP::WriteBitmapRows(const CString& szPath, HBITMAP hBitmap, HPALETTE hPal) {
  if (hBitmap == nullptr) return 0;
  if (hPal == nullptr) hPal = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  BITMAP bm{};
  if (GetObject(hBitmap, sizeof(bm), &bm) == 0) return 0;
  // The header and colour table of a device-independent copy of the bitmap.
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof(BITMAPINFOHEADER);
  bi.biWidth = bm.bmWidth;
  bi.biHeight = bm.bmHeight;
  bi.biPlanes = 1;
  bi.biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
  // A picture of the screen's depth has no use for the fourth byte of its
  // pixels: the rows are written with three, a quarter less to write and to
  // read for every reader of the file.
  if (bi.biBitCount == 32) bi.biBitCount = 24;
  bi.biCompression = BI_RGB;
  const int nColors = bi.biBitCount <= 8 ? (1 << bi.biBitCount) : 0;
  const size_t cbHeader = bi.biSize + static_cast<size_t>(nColors) * sizeof(RGBQUAD);
  // Kept apart from the file header, whose 14 bytes would leave it unaligned.
  std::vector<BYTE> info(cbHeader);
  auto* pInfo = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  *pInfo = bi;

  HDC hDC = port::CreateDisplayDC();
  HPALETTE hOldPal = SelectPalette(hDC, hPal, FALSE);
  RealizePalette(hDC);
  int nResult = 0;
  GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(bi.biHeight), nullptr, reinterpret_cast<LPBITMAPINFO>(pInfo),
            DIB_RGB_COLORS);
  if (pInfo->biSizeImage == 0)
    pInfo->biSizeImage = ((((pInfo->biWidth * pInfo->biBitCount) + 31) & ~31) / 8) * pInfo->biHeight;
  const size_t cbStride = ((static_cast<size_t>(pInfo->biWidth) * pInfo->biBitCount + 31) & ~size_t{31}) / 8;
  const UINT nRows = static_cast<UINT>(pInfo->biHeight);
  if (cbStride > 0 && nRows > 0 && cbStride * nRows <= pInfo->biSizeImage) {
    BITMAPFILEHEADER bfh{};
    bfh.bfType = 0x4D42;  // "BM"
    bfh.bfSize = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + cbHeader + pInfo->biSizeImage);
    bfh.bfOffBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + cbHeader);
    // The rows go to the file a band at a time, bottom row first as a DIB
    // keeps them, through a buffer of a few megabytes: the picture's rows
    // are not gathered into a block of the file's size first, and a band is
    // large enough for the rows to be converted in parts at once.
    // The file replaces the old one in one step, without waiting for the disk
    // (it is made again from its metafile).
    port::SaveTemporary file(port::NativePath(szPath.str()));
    const UINT nBand = static_cast<UINT>(std::max<size_t>(1, (size_t{2} << 20) / cbStride));
    std::vector<BYTE> band(cbStride * std::min(nBand, nRows));
    std::vector<BYTE> rowInfo(cbHeader);  // the header and table each band is asked with
    unsigned long long nOffset = 0;
    bool bWritten = file.Error() == ERROR_SUCCESS;
    // Why the file was not written (a full disk, a folder that takes no
    // files) is kept as the last error for the caller to tell.
    DWORD nError = file.Error();
    if (bWritten) {
      std::vector<BYTE> header(sizeof(BITMAPFILEHEADER) + cbHeader);
      std::memcpy(header.data(), &bfh, sizeof(bfh));
      std::memcpy(header.data() + sizeof(bfh), info.data(), cbHeader);
      bWritten = file.WriteAt(nOffset, header.data(), header.size());
      nOffset += header.size();
    }
    for (UINT nRow = 0; bWritten && nRow < nRows; nRow += nBand) {
      const UINT nCount = std::min(nBand, nRows - nRow);
      std::memcpy(rowInfo.data(), pInfo, cbHeader);
      bWritten = GetDIBits(hDC, hBitmap, nRow, nCount, band.data(), reinterpret_cast<LPBITMAPINFO>(rowInfo.data()),
                           DIB_RGB_COLORS) == static_cast<int>(nCount) &&
                 file.WriteAt(nOffset, band.data(), cbStride * nCount);
      nOffset += cbStride * nCount;
      AnswerIfDue();
    }
    // (An image size beyond the rows is written as zeros.)
    if (bWritten && nOffset < bfh.bfSize) {
      const std::vector<BYTE> rest(bfh.bfSize - nOffset, 0);
      bWritten = file.WriteAt(nOffset, rest.data(), rest.size());
    }
    if (bWritten) {
      nError = file.Commit(false, /*bFlush=*/false);
      nResult = nError == ERROR_SUCCESS ? 1 : 0;
    } else {
      if (nError == ERROR_SUCCESS) nError = port::ErrorFromErrno(errno);
      file.Discard();
    }
    SelectPalette(hDC, hOldPal, FALSE);
    DeleteDC(hDC);
    SetLastError(nResult ? ERROR_SUCCESS : (nError != ERROR_SUCCESS ? nError : ERROR_WRITE_FAULT));
    return nResult;
  }
  SelectPalette(hDC, hOldPal, FALSE);
  DeleteDC(hDC);
  return nResult;
}

int ConvertToBmp(CString szEmfPath) {
  const CString szBmpPath = BmpPathOf(szEmfPath);
  if (szBmpPath.IsEmpty()) return 0;
  CConvertEMFToBMP convert;
  return convert.ConvertEMFToBMP(szEmfPath, szBmpPath, 0);
}

CBitmapTwin::CBitmapTwin(const CString& szEmfPath, bool bTwinTrusted) : m_szEmfPath(szEmfPath) {
  const CString szBmpPath = BmpPathOf(szEmfPath);
  m_bBefore = bTwinTrusted && !szBmpPath.IsEmpty() && FileExists(szBmpPath) && ReadWhole(szEmfPath, m_before);
}

int CBitmapTwin::Refresh() {
  if (m_bBefore && TwinStands()) {
    SetLastError(ERROR_SUCCESS);
    return 1;
  }
  return ConvertToBmp(m_szEmfPath);
}

bool CBitmapTwin::TwinStands() const {
  std::string after;
  if (!ReadWhole(m_szEmfPath, after) || after != m_before) return false;
  // The twin is whole, at the size the metafile converts to on this screen.
  HENHMETAFILE hEmf = GetEnhMetaFileW(m_szEmfPath);
  if (hEmf == nullptr) return false;
  ENHMETAHEADER header{};
  const bool bHeader = GetEnhMetaFileHeader(hEmf, sizeof(header), &header) >= sizeof(header);
  DeleteEnhMetaFile(hEmf);
  if (!bHeader) return false;
  HDC hScreen = port::CreateDisplayDC();
  int nWidth = 0, nHeight = 0;
  const bool bSize = ConvertedSize(hScreen, header, 0, nWidth, nHeight);
  DeleteDC(hScreen);
  return bSize && GetBmpSize(BmpPathOf(m_szEmfPath)) == CSize(nWidth, nHeight);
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
  // The size is read from the file's headers, not by decoding its pixels; a
  // file whose headers do not describe a bitmap the file holds whole gives
  // no size, as one that cannot be loaded.
  CFile file;
  if (!file.Open(szPath, CFile::modeRead | CFile::shareDenyNone)) return CSize(0, 0);
  unsigned char head[34] = {};
  const ULONGLONG nFile = file.GetLength();
  const UINT nRead = file.Read(head, sizeof(head));
  file.Close();
  auto u16 = [&](size_t i) { return static_cast<uint32_t>(head[i]) | (static_cast<uint32_t>(head[i + 1]) << 8); };
  auto u32 = [&](size_t i) { return u16(i) | (u16(i + 2) << 16); };
  if (nRead < 26 || head[0] != 'B' || head[1] != 'M') return CSize(0, 0);
  const uint32_t nOffBits = u32(10);
  const uint32_t nInfo = u32(14);
  int64_t nWidth = 0, nHeight = 0;
  uint32_t nPlanes = 0, nBits = 0, nCompression = BI_RGB;
  if (nInfo == 12) {  // the old core header: 16-bit sizes
    nWidth = u16(18);
    nHeight = u16(20);
    nPlanes = u16(22);
    nBits = u16(24);
  } else if (nInfo >= 40 && nRead >= 34) {
    nWidth = static_cast<int32_t>(u32(18));
    nHeight = static_cast<int32_t>(u32(22));
    if (nHeight < 0) nHeight = -nHeight;  // rows stored top down
    nPlanes = u16(26);
    nBits = u16(28);
    nCompression = u32(30);
  } else {
    return CSize(0, 0);
  }
  const bool bKnownDepth = nBits == 1 || nBits == 4 || nBits == 8 || nBits == 16 || nBits == 24 || nBits == 32;
  if (nWidth <= 0 || nHeight <= 0 || nPlanes != 1 || !bKnownDepth) return CSize(0, 0);
  // Rows stored plainly must all be in the file.
  if (nCompression == BI_RGB || nCompression == BI_BITFIELDS) {
    const uint64_t nStride = ((static_cast<uint64_t>(nWidth) * nBits + 31) & ~uint64_t{31}) / 8;
    if (static_cast<uint64_t>(nOffBits) + nStride * static_cast<uint64_t>(nHeight) > nFile) return CSize(0, 0);
  } else if (nOffBits >= nFile) {
    return CSize(0, 0);
  }
  return CSize(static_cast<int>(nWidth), static_cast<int>(nHeight));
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

bool MakeFolderPath(const CString& szFolder) {
  CString szPath = szFolder;
  szPath.TrimRight(L"\\");
  if (szPath.IsEmpty() || FolderIsExist(szPath)) return true;
  const int nSlash = szPath.ReverseFind(L'\\');
  if (nSlash > 0 && !MakeFolderPath(szPath.Left(nSlash))) return false;
  if (CreateDirectoryW(szPath, nullptr) != 0) return true;
  // Made meanwhile by someone else is as good.
  const DWORD nError = GetLastError();
  if (FolderIsExist(szPath)) return true;
  SetLastError(nError != ERROR_SUCCESS ? nError : ERROR_PATH_NOT_FOUND);
  return false;
}

CString WriteFailureReason(DWORD nError, bool bFolderMade) {
  switch (nError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return TranslateString(L"\"The disk is full.\"");
    case ERROR_ACCESS_DENIED:
      return TranslateString(L"\"The folder may not be written to.\"");
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_ALREADY_EXISTS:
      return bFolderMade ? TranslateString(L"\"The folder is missing and could not be made.\"")
                         : TranslateString(L"\"The folder does not exist.\"");
    case ERROR_SUCCESS:
      return TranslateString(L"\"The file could not be written.\"");
    default: {
      CString szText;
      szText.Format(TranslateString(L"\"The file could not be written (error %d).\"").GetString(),
                    static_cast<int>(nError));
      return szText;
    }
  }
}
