// The main of every test program. Before the tests it sets up what a run
// without a user needs, so that a program started by hand behaves as under
// CTest: no display, and the files that the platform layer and Qt keep per
// user (registry, desktop entries, runtime files, printed pages) inside the
// build folder instead of the user's home or the system's temporary folder.
// A variable that is already set is left as it is.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "testsupport/Output.h"

namespace fs = std::filesystem;

namespace {

void SetDefault(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 0); }

std::string BuildFolder(const char* relative) {
  const fs::path folder = fs::path(SUITE_BUILD_DIR) / relative;
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder.string();
}

}  // namespace

int main(int argc, char** argv) {
  SetDefault("QT_QPA_PLATFORM", "offscreen");
  SetDefault("XDG_CONFIG_HOME", BuildFolder("xdg/config"));
  SetDefault("XDG_DATA_HOME", BuildFolder("xdg/data"));
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    // Qt wants the runtime folder private to the user.
    const std::string runtime = BuildFolder("xdg/runtime");
    ::chmod(runtime.c_str(), 0700);
    SetDefault("XDG_RUNTIME_DIR", runtime);
  }
  SetDefault("SUITE_PRINT_FOLDER", testsupport::OutputFolderPath().string());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
