// Test support: sets a process locale with a decimal comma for one scope, to
// show that file formats keep the point whatever the user's locale is.
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/Output.h"

namespace testsupport {

// When no such locale is installed, one is compiled once into the build's
// cache folder and kept for later runs (glibc reads LOCPATH at each change).
// active() tells whether one is set.
class ScopedCommaLocale {
 public:
  ScopedCommaLocale() {
    m_old = std::setlocale(LC_ALL, nullptr);
    m_active = TrySet();
    if (!m_active && CompiledLocale()) {
      setenv("LOCPATH", LocaleFolder().c_str(), 1);
      m_active = TrySet();
    }
  }
  ~ScopedCommaLocale() {
    std::setlocale(LC_ALL, m_old.c_str());
    unsetenv("LOCPATH");
  }
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;
  bool active() const { return m_active; }

 private:
  static bool TrySet() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') return true;
    return false;
  }
  static std::string LocaleFolder() { return (CacheFolder() / "locale").string(); }
  // Test programs run side by side: each compiles apart and the first to finish
  // puts its copy in place.
  static bool CompiledLocale() {
    namespace fs = std::filesystem;
    const fs::path target = fs::path(LocaleFolder()) / "de_DE.UTF-8";
    if (fs::exists(target / "LC_NUMERIC")) return true;
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) return false;
    fs::create_directories(target.parent_path());
    const fs::path part = target.string() + ".part" + std::to_string(::getpid());
    const std::string command = "localedef -i de_DE -f UTF-8 '" + part.string() + "' >/dev/null 2>&1";
    std::error_code ec;
    if (std::system(command.c_str()) == 0) fs::rename(part, target, ec);
    fs::remove_all(part, ec);
    return fs::exists(target / "LC_NUMERIC");
  }
  std::string m_old;
  bool m_active = false;
};

}  // namespace testsupport
