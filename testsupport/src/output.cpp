#include "testsupport/Output.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

const std::string& ProgramName() {
  static const std::string s_name = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("tests") : exe.filename().string();
  }();
  return s_name;
}

fs::path OutputFolderPath() { return fs::path(SUITE_BUILD_DIR) / "test-output" / ProgramName(); }

fs::path OutputFolder() {
  const fs::path folder = OutputFolderPath();
  fs::create_directories(folder);
  return folder;
}

fs::path OutputPath(const std::string& name) { return OutputFolder() / name; }

fs::path FreshOutputFolder(const std::string& name) {
  const fs::path folder = OutputFolder() / name;
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  return folder;
}

fs::path CacheFolder() {
  const fs::path folder = fs::path(SUITE_BUILD_DIR) / "test-cache";
  fs::create_directories(folder);
  return folder;
}

}  // namespace testsupport
