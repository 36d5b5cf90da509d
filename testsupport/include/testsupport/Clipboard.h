// Text put on the clipboard as another program puts it there (CF_UNICODETEXT),
// for a test to paste.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "afxwin.h"

namespace testsupport {

inline void PutOnClipboard(const wchar_t* pszText) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const size_t cb = (wcslen(pszText) + 1) * sizeof(wchar_t);
  HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, cb);
  std::memcpy(GlobalLock(hMem), pszText, cb);
  GlobalUnlock(hMem);
  SetClipboardData(CF_UNICODETEXT, hMem);
  CloseClipboard();
}

}  // namespace testsupport
