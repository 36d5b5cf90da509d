// Small helpers shared by the Filekit tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "afx.h"

namespace fs = std::filesystem;

// Readable CString values in test failures.
inline void PrintTo(const CString& s, std::ostream* os) {
  *os << '"' << port::WideToMultiByte(s.str(), CP_UTF8) << '"';
}

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/filekit_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_dir, ec);
  }
  // The native path of a file in the folder, and its Windows form for the suite.
  std::string Native(const std::string& name) const { return m_dir + "/" + name; }
  CString Path(const std::string& name) const { return CString(port::WindowsPath(Native(name))); }

  static std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::string m_dir;
};

// Switches the ANSI code page for one test and restores Windows-1252.
class ScopedCodePage {
 public:
  explicit ScopedCodePage(UINT cp) : m_old(GetACP()) { port::SetAnsiCodePage(cp); }
  ~ScopedCodePage() { port::SetAnsiCodePage(m_old); }

 private:
  UINT m_old;
};
