// The host program: stands in for the outside host that runs the design library.
#include <cstdio>

#include "afx.h"

int main(int argc, char** argv) {
  CString project = argc > 1 ? CString(argv[1]) : CString();
  std::printf("Selection: program started%s%s\n", project.IsEmpty() ? "" : " with project ",
              CStringA(project).GetString());
  return 0;
}
