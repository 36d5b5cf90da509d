// Where the program's result page and diagram pictures lie, for a test or a
// benchmark that makes them, reads them or looks for them in its program folder.
#pragma once

#include <string>

#include "FileTools.h"
#include "ResultFolder.h"
#include "win/codepage.h"

// The program's result folder relative to the program folder, with "/"
// ("result/run-<process id>-<start time>"), or a name in it ("image/System0.bmp").
inline std::string ResultPath(const std::string& relative = std::string()) {
  CString szFolder = ResultFolder().Mid(FilePath().GetLength() + 1);
  szFolder.Replace(L"\\", L"/");
  const std::string folder = port::WideToMultiByte(szFolder.str(), CP_UTF8);
  return relative.empty() ? folder : folder + "/" + relative;
}
