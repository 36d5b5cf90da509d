// Bitmaps, metafiles and printing: the conversion of a diagram's enhanced
// metafile into the bitmap of the same name that reports and print commands use,
// the printing of a bitmap file, loading bitmap files, the red selection frame
// around a window and the test whether a folder tree holds any file.
#pragma once

#include <string>

#include "afxwin.h"

class AFX_EXT_CLASS CConvertEMFToBMP {
 public:
  CConvertEMFToBMP() = default;
  CConvertEMFToBMP(const CConvertEMFToBMP&) {}
  CConvertEMFToBMP& operator=(const CConvertEMFToBMP&) { return *this; }
  virtual ~CConvertEMFToBMP() = default;

  // Paths in the ANSI code page. A non-zero nFixedSize makes the longer side of
  // the bitmap 800 pixels. 1 done, 0 failed (also when the file was not written).
  int ConvertEMFToBMP(const char* pszEmfPath, const char* pszBmpPath, int nFixedSize);
  // The same for paths of any characters.
  int ConvertEMFToBMP(const CString& szEmfPath, const CString& szBmpPath, int nFixedSize);
  // A metafile holding the bitmap at its pixel size; always 1.
  int ConvertBMPToEMF(const char* pszBmpPath, const char* pszEmfPath);
  // JPEG conversion lives in the utility library; this does nothing.
  int ConvertBmpToJPG(const char* pszBmpPath, const char* pszJpgPath);

 private:
  int ConvertToBMP(const CString& szEmfPath, const CString& szBmpPath, int nFixedSize);
  int SetBackColorToWhite(HDC hDC);
  // The bitmap written as a .bmp file (its device-independent header, colour
  // table and rows), the rows taken a band at a time rather than gathered
  // into one block first; 1 written, 0 not (the old file stays).
  int WriteBitmapRows(const CString& szPath, HBITMAP hBitmap, HPALETTE hPal);
};

// Makes the folder (Windows form) and every folder above it that is missing;
// true when the folder is there afterwards. The last error says why not.
AFX_EXT_API bool MakeFolderPath(const CString& szFolder);
// Why a file could not be written, from the last error, in words a person can
// act on: a full disk, a folder that may not be written to or is missing (one
// the writer tried to make, or, without bFolderMade, one it leaves alone).
AFX_EXT_API CString WriteFailureReason(DWORD nError, bool bFolderMade = true);

// Writes the bitmap of the same name beside an .emf file (Sys1.emf gives
// Sys1.bmp); 1 done, 0 when the path does not end in ".emf", the metafile cannot
// be read or the bitmap cannot be written.
AFX_EXT_API int ConvertToBmp(CString szEmfPath);
// A metafile about to be written again and its bitmap twin (Sys1.emf and
// Sys1.bmp): made before the metafile is written, it keeps the metafile's
// bytes; Refresh, after, writes the twin again only when the metafile came
// out otherwise or the twin is not whole at the size the metafile converts
// to. 1 when the twin stands, 0 as ConvertToBmp fails (the last error says
// why). Without bTwinTrusted (the twin on disk is not known to be the one
// written with the metafile there) the twin is written again in any case.
class AFX_EXT_CLASS CBitmapTwin {
 public:
  explicit CBitmapTwin(const CString& szEmfPath, bool bTwinTrusted = true);
  int Refresh();

 private:
  bool TwinStands() const;
  CString m_szEmfPath;
  std::string m_before;
  bool m_bBefore = false;
};

// The print dialog, then the bitmap file on one page.
AFX_EXT_API void PrintBitmap(const wchar_t* pszBmpPath);
// The bitmap of a .bmp file, owned by the caller; null when it cannot be loaded.
AFX_EXT_API CBitmap* GetBitmapFromFile(CString szPath);
// Loads a .bmp file as a DIB section into the bitmap object; 1 loaded, 0 not.
AFX_EXT_API int LoadBitmapFile(CString szPath, CBitmap& bitmap);
// The pixel size of a .bmp file; (0, 0) when it cannot be loaded.
AFX_EXT_API CSize GetBmpSize(CString szPath);
// Gives the window the bitmap's pixel size, keeping its place in its parent.
AFX_EXT_API void SizeWindowToBitmap(CWnd* pWnd, HBITMAP hBitmap);
// A red frame, 2 pixels wide, along the window's edges.
AFX_EXT_API void DrawRect(CWnd* pWnd);
// 1 when the folder or any folder below it holds a file, else 0.
AFX_EXT_API int existFileInDir(wchar_t* pszFolder);
