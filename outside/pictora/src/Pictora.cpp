// The resource library: answers the file of a picture by resource name.
// Icons are PNG files, bitmaps BMP files, in the folder "pictora" beside the
// library: "<folder>\pictora\IDI_ICON_PRINT.png", "<folder>\pictora\IDB_BITMAP_IN.bmp" (or .png).
#include <vector>

#include "afxstr.h"
#include "windows.h"
#include "win/paths.h"

namespace {

// A resource name is a plain identifier; anything else names no picture.
bool IsResourceName(LPCWSTR lpszName) {
  if (lpszName == nullptr || *lpszName == 0) return false;
  for (LPCWSTR p = lpszName; *p; ++p) {
    wchar_t c = *p;
    if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_')) return false;
  }
  return true;
}

}  // namespace

// lpszKind "icon" or "bitmap". TRUE with the full path when the picture exists.
extern "C" __attribute__((visibility("default"))) BOOL PictoraPicturePath(LPCWSTR lpszName, LPCWSTR lpszKind,
                                                                          LPWSTR lpszPath, DWORD nSize) {
  if (!IsResourceName(lpszName) || lpszKind == nullptr || lpszPath == nullptr || nSize == 0) return FALSE;
  // Icons are PNG files; a bitmap is a BMP file or, failing that, a PNG file.
  std::vector<const wchar_t*> exts;
  if (CString(lpszKind) == L"icon")
    exts = {L".png"};
  else if (CString(lpszKind) == L"bitmap")
    exts = {L".bmp", L".png"};
  else
    return FALSE;
  wchar_t szModule[MAX_PATH] = {0};
  if (GetModuleFileNameW(port::ThisModule(), szModule, MAX_PATH) == 0) return FALSE;
  CString szFolder(szModule);
  int nSlash = szFolder.ReverseFind(L'\\');
  if (nSlash < 0) return FALSE;
  for (const wchar_t* szExt : exts) {
    CString szFile = szFolder.Left(nSlash) + L"\\pictora\\" + lpszName + szExt;
    if (!PathFileExistsW(szFile)) continue;
    if (static_cast<DWORD>(szFile.GetLength()) >= nSize) return FALSE;
    wcscpy(lpszPath, szFile.GetString());
    return TRUE;
  }
  return FALSE;
}
