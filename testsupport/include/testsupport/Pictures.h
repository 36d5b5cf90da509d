// A picture of a window for people to look at, kept in the test program's
// output folder (see Output.h).
#pragma once

#include <string>

#include "afxwin.h"
#include "testsupport/TempFolder.h"

namespace testsupport {

// A picture left by an earlier run is removed first, so that the file exists
// afterwards only when this grab wrote it.
inline bool SavePicture(CWnd* pWnd, const std::string& name) {
  const std::filesystem::path path = OutputPath(name);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return port::GrabWindow(pWnd, WinPath(path)) != FALSE;
}

}  // namespace testsupport
