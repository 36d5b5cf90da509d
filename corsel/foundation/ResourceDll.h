// CResourceDll: icons and bitmaps of the resource library (Pictora), whose path
// the host passes in, and menus of the design library itself.
//
// The resource library keeps its pictures as files beside it; it tells their
// paths through its exported lookup "PictoraPicturePath". Every handle returned
// belongs to the caller. Without a loaded resource library, icons and bitmaps
// are null handles.
#pragma once

#include "afxwin.h"

class AFX_EXT_CLASS CResourceDll {
 public:
  CResourceDll() {}
  ~CResourceDll() {}
  CResourceDll(const CResourceDll&) {}
  CResourceDll& operator=(const CResourceDll&) { return *this; }

  // Loads the resource library; on failure shows an error box and keeps no library.
  static void InitResourceDll(CString szPath);
  static HICON ReadIcon(CString szName);
  static HBITMAP ReadBitmap(CString szName);
  static HICON ReadIconFile(CString szPath);
  static HMENU ReadMenu(CString szName);
};

// The folder of the equipment and controller pictures, with a trailing backslash.
AFX_EXT_API CString BMPFilePath();
