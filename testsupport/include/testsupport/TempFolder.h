// The temporary folder of a test: a fresh folder in the system's temporary
// folder, named after the test program, removed with everything in it (read-only
// entries too) when the object goes. Paths come in both forms: native for the
// test's own checks, Windows form for the suite's code.
//
//   class ReaderTest : public testsupport::TempFolderTest {};
//   TEST_F(ReaderTest, ...) {
//     Write("a.ini", "[S]\r\nKey=1\r\n");
//     EXPECT_EQ(ReadKey(Win("a.ini")), 1);
//     EXPECT_EQ(Read("a.ini"), "...");
//   }
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "afxstr.h"
#include "testsupport/Output.h"
#include "win/paths.h"

namespace testsupport {

// The Windows form of a native path, as the suite's code takes it.
inline CString WinPath(const std::filesystem::path& path) { return CString(port::WindowsPath(path.string()).c_str()); }

// Whole files, read and written natively.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Makes the folders on the way.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Removes a folder with everything in it; entries a test made read-only do not
// keep it alive.
inline void RemoveFolder(const std::filesystem::path& path) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                            std::filesystem::perm_options::add, ec);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path, ec);
}

// The temporary folders alive in the process. Those of objects never destroyed
// (a benchmark's fixture, kept to the program's end) are removed as it ends.
class LiveTempFolders {
 public:
  static void Add(const std::filesystem::path& path) {
    static const bool s_bRegistered = std::atexit(&RemoveLeft) == 0;
    (void)s_bRegistered;
    std::lock_guard<std::mutex> lock(Mutex());
    Paths().insert(path.string());
  }
  static void Remove(const std::filesystem::path& path) {
    std::lock_guard<std::mutex> lock(Mutex());
    Paths().erase(path.string());
  }

 private:
  // Never destroyed: the exit handler reads them after static objects may be gone.
  static std::set<std::string>& Paths() {
    static auto* s_pPaths = new std::set<std::string>;
    return *s_pPaths;
  }
  static std::mutex& Mutex() {
    static auto* s_pMutex = new std::mutex;
    return *s_pMutex;
  }
  static void RemoveLeft() {
    std::set<std::string> left;
    {
      std::lock_guard<std::mutex> lock(Mutex());
      left.swap(Paths());
    }
    for (const std::string& path : left) RemoveFolder(path);
  }
};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / (ProgramName() + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder: " + pattern);
    m_path = pattern;
    LiveTempFolders::Add(m_path);
  }
  ~TempFolder() {
    RemoveFolder(m_path);
    LiveTempFolders::Remove(m_path);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // The folder, or a name in it ("a/b.txt"), natively.
  std::string Native(const std::string& relative = std::string()) const {
    return relative.empty() ? m_path.string() : m_path.string() + "/" + relative;
  }
  // The same in Windows form; a wide name is taken in Windows form ("a\\b.txt").
  CString Win(const std::string& relative = std::string()) const { return WinPath(Native(relative)); }
  CString Win(const wchar_t* relative) const {
    CString path = WinPath(m_path);
    if (relative && *relative) path += CString(L"\\") + relative;
    return path;
  }

  std::string Read(const std::string& relative) const { return ReadFile(Native(relative)); }
  void Write(const std::string& relative, std::string_view bytes) const { WriteFile(Native(relative), bytes); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Native(relative)); }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Native(relative)); }
  void MakeReadOnly(const std::string& relative) const { ::chmod(Native(relative).c_str(), 0444); }

 private:
  std::filesystem::path m_path;
};

// A test with a temporary folder of its own (see above).
class TempFolderTest : public ::testing::Test, public TempFolder {};

// Makes a folder the program folder (where the suite looks for its data) while
// it lives.
class ScopedProgramFolder {
 public:
  explicit ScopedProgramFolder(const std::filesystem::path& folder) {
    port::SetProgramFolder(port::WindowsPath(folder.string()));
  }
  ~ScopedProgramFolder() { port::SetProgramFolder(std::wstring()); }
  ScopedProgramFolder(const ScopedProgramFolder&) = delete;
  ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;
};

// A temporary folder that is the program folder while it lives.
class TempProgramFolder : public TempFolder {
 public:
  TempProgramFolder() : m_program(Path()) {}

 private:
  ScopedProgramFolder m_program;
};

}  // namespace testsupport
