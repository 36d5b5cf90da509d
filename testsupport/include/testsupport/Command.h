// What a command of the shell writes to its standard output, for tests that
// have an independent program read what they wrote (a PDF's text, a page).
#pragma once

#include <stdio.h>

#include <string>

namespace testsupport {

// The command's standard output; empty when it cannot be started. With
// pStatus, the status pclose gives (0 when the command succeeded).
inline std::string CommandOutput(const std::string& command, int* pStatus = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (pStatus) *pStatus = -1;
    return out;
  }
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int nStatus = pclose(pipe);
  if (pStatus) *pStatus = nStatus;
  return out;
}

}  // namespace testsupport
