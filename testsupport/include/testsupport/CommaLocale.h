// Test support: sets a process locale with a decimal comma for one scope, to
// show that file formats keep the point whatever the user's locale is.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

namespace testsupport {

// When no such locale is installed, one is compiled into the given folder
// (glibc reads LOCPATH at each change). active() tells whether one is set.
class ScopedCommaLocale {
 public:
  explicit ScopedCommaLocale(const std::string& folder) {
    m_old = std::setlocale(LC_ALL, nullptr);
    m_active = TrySet();
    if (!m_active && std::system("command -v localedef >/dev/null 2>&1") == 0) {
      std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
      if (std::system(command.c_str()) == 0) {
        setenv("LOCPATH", folder.c_str(), 1);
        m_active = TrySet();
      }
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
  std::string m_old;
  bool m_active = false;
};

}  // namespace testsupport
