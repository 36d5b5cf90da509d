// An environment variable set for one scope: restored, or removed again when it
// was not set, when the object goes.
#pragma once

#include <stdlib.h>

#include <string>

namespace testsupport {

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_bHadOld = true;
      m_old = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (m_bHadOld)
      ::setenv(m_name.c_str(), m_old.c_str(), 1);
    else
      ::unsetenv(m_name.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_bHadOld = false;
};

}  // namespace testsupport
