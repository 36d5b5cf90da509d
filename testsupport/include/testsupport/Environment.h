// Environment variables set for one scope: restored, or removed again when
// they were not set, when the object goes.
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

// A test's folder as both the temporary folder and the documents folder, for
// the object's lifetime: the program keeps its scratch files in the one and
// writes the documents it shows the person (reports, workbooks) into the other.
class ScopedDocumentsFolder {
 public:
  explicit ScopedDocumentsFolder(const std::string& folder)
      : m_temporary("TMPDIR", folder), m_documents("XDG_DOCUMENTS_DIR", folder) {}

 private:
  // Declared in the order they are set; the documents folder goes back first.
  ScopedEnvironment m_temporary;
  ScopedEnvironment m_documents;
};

}  // namespace testsupport
