// A fresh folder per fuzz test, and whole-file reads and writes in it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "afx.h"

namespace fuzz {

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/suite_fuzz_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  std::string Native(const std::string& name) const { return m_dir + "/" + name; }
  CString Path(const std::string& name) const { return CString(port::WindowsPath(Native(name))); }
  // Written whole under a new inode, as a program that saves a file does.
  void Write(const std::string& name, const std::string& bytes) const {
    const std::string temp = Native(name) + ".new";
    std::ofstream(temp, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::rename(temp, Native(name));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string m_dir;
};

}  // namespace fuzz
