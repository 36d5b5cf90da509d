// Patchrun: the suite's updater. This build has no update source, so it says
// that there is nothing to update and ends.
#include <cstdio>

int main() {
  std::puts("Patchrun: no updates are available.");
  return 0;
}
