/*
 * Finds pictures by name through a library loaded at run time: the name and a kind go to a
 * function that library exports, which answers with a file path, and the picture is then read from
 * that file. InitResourceDll sets the shared module handle, so it must run before ReadIcon and
 * ReadBitmap can find anything.
 */
#include "ResourceDll.h"

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "win/library.h"

namespace {

// The resource library last loaded; earlier ones stay loaded.
HMODULE s_hResourceDll = nullptr;

typedef BOOL (*PicturePathFn)(LPCWSTR lpszName, LPCWSTR lpszKind, LPWSTR lpszPath, DWORD nSize);

// The file of a picture of the resource library, empty when it has none.
CString PicturePath(const CString& szName, LPCWSTR lpszKind) {
  if (s_hResourceDll == nullptr || szName.IsEmpty()) return CString();
  auto pfn = reinterpret_cast<PicturePathFn>(reinterpret_cast<void (*)()>(GetProcAddress(s_hResourceDll, "PictoraPicturePath")));
  if (pfn == nullptr) return CString();
  wchar_t szPath[MAX_PATH] = {0};
  if (!pfn(szName, lpszKind, szPath, MAX_PATH)) return CString();
  return CString(szPath);
}

}  // namespace

void CResourceDll::InitResourceDll(CString szPath) {
  // A failed load puts null over an earlier handle, so later lookups find no pictures even if
  // another library was loaded before.
  s_hResourceDll = LoadLibraryW(szPath);
  if (s_hResourceDll == nullptr) _3MessageBox(L"Initialize resource file(Pictora.dll) failed!");
}

HICON CResourceDll::ReadIcon(CString szName) {
  CString szFile = PicturePath(szName, L"icon");
  if (szFile.IsEmpty()) return nullptr;
  // Zero sizes without LR_DEFAULTSIZE keep the picture's own size.
  return static_cast<HICON>(LoadImageW(nullptr, szFile, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
}

HBITMAP CResourceDll::ReadBitmap(CString szName) {
  CString szFile = PicturePath(szName, L"bitmap");
  if (szFile.IsEmpty()) return nullptr;
  // LR_CREATEDIBSECTION keeps the file's own colours instead of matching them to the display.
  return static_cast<HBITMAP>(LoadImageW(nullptr, szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

HICON CResourceDll::ReadIconFile(CString szPath) {
  return static_cast<HICON>(LoadImageW(nullptr, szPath, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
}

HMENU CResourceDll::ReadMenu(CString szName) { return LoadMenuW(AfxGetInstanceHandle(), szName); }

CString BMPFilePath() { return FilePath() + L"\\pic\\"; }
