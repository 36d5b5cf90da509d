// A fresh temporary folder per test, with helpers that read and write bytes
// natively, so that tests check the layer against the real file system.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "afx.h"

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-files-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    m_native = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(m_native, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_native, ignored);
    port::SetProgramFolder(L"");
  }

  // The folder (or a name in it) in the Windows form the suite uses.
  CString Win(const wchar_t* relative = L"") const {
    CString path = port::WindowsPath(m_native).c_str();
    if (*relative) path += CString(L"\\") + relative;
    return path;
  }
  std::string Native(const std::string& relative) const { return m_native + "/" + relative; }

  void WriteBytes(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(Native(relative), std::ios::binary);
    out << bytes;
  }
  std::string ReadBytes(const std::string& relative) const {
    std::ifstream in(Native(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool ExistsNative(const std::string& relative) const { return std::filesystem::exists(Native(relative)); }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Native(relative)); }
  void MakeReadOnly(const std::string& relative) const { chmod(Native(relative).c_str(), 0444); }

  std::string m_native;
};
