// A fresh temporary folder for one test, made the program folder while it lives.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "windows.h"

// Construction and destruction both set the program folder, so keep only one object alive at a
// time, and create it before the code under test looks up its files.
class TestFolder {
 public:
  TestFolder() {
    // mkdtemp replaces the X characters in place, which is why it gets a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "toolbelt-XXXXXX").string();
    m_path = ::mkdtemp(tmpl.data());
    port::SetProgramFolder(port::WindowsPath(m_path));
  }
  ~TestFolder() {
    port::SetProgramFolder(std::wstring());
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& Native() const { return m_path; }
  std::string Native(const std::string& name) const { return m_path + "/" + name; }
  // The Windows form the suite's code uses.
  CString Windows(const std::string& name) const { return CString(port::WindowsPath(Native(name))); }

  void Write(const std::string& name, const std::string& text) const {
    // Lets name contain subfolders that do not exist yet.
    std::filesystem::create_directories(std::filesystem::path(Native(name)).parent_path());
    // The temporary stream closes at the end of this statement, so the text can be read back at
    // once.
    std::ofstream(Native(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return ReadNative(Native(name)); }
  // A file that cannot be opened reads as an empty string.
  static std::string ReadNative(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::string m_path;
};
