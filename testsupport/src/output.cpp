#include "testsupport/Output.h"

#include <unistd.h>

#include <cstdlib>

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

namespace {
// The desktop locale a run of the cases stands for ("@de_DE"), empty in C: the
// runs on a German and a Russian desktop go side by side with the C run and
// keep what they write apart from it.
std::string DesktopLocaleTag() {
  const char* all = std::getenv("LC_ALL");
  std::string locale = all ? all : "";
  locale = locale.substr(0, locale.find('.'));
  if (locale.empty() || locale == "C" || locale == "POSIX") return std::string();
  return "@" + locale;
}
}  // namespace

fs::path OutputFolderPath() {
  return fs::path(SUITE_BUILD_DIR) / "test-output" / (ProgramName() + DesktopLocaleTag());
}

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
