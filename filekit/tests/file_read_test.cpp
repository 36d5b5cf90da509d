// Whole-file reads into both kinds of buffer: a vector, and room that is not
// cleared before it is read into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../src/FileIo.h"
#include "TreeFileBytes.h"
#include "testsupport/TempFolder.h"

namespace {

using testsupport::TempFolderTest;

std::string AsText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::string AsText(const filekit::CFileBytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class FileReadTest : public TempFolderTest {};

TEST_F(FileReadTest, BothBuffersHoldTheWholeFile) {
  // Empty, shorter and longer than the reader's probe of 4,096 bytes, and a
  // buffer that held a longer file before.
  filekit::CFileBytes reused;
  for (size_t nSize : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{70001}, size_t{3}}) {
    std::string content(nSize, '\0');
    for (size_t i = 0; i < nSize; ++i) content[i] = static_cast<char>((i * 131 + nSize) & 0xFF);
    Write("file.bin", content);
    std::vector<unsigned char> vector{1, 2, 3};
    ASSERT_TRUE(filekit::ReadWholeFile(Win("file.bin"), vector)) << nSize;
    EXPECT_EQ(AsText(vector), content) << nSize;
    ASSERT_TRUE(filekit::ReadWholeFile(Win("file.bin"), reused)) << nSize;
    EXPECT_EQ(AsText(reused), content) << nSize;
  }
}

TEST_F(FileReadTest, MissingFilesAndFoldersAreRefusedAndLeaveNothing) {
  MakeFolder("folder");
  for (const char* pszName : {"missing.bin", "folder"}) {
    filekit::CFileBytes bytes(reinterpret_cast<const unsigned char*>("old"), 3);
    EXPECT_FALSE(filekit::ReadWholeFile(Win(pszName), bytes)) << pszName;
    EXPECT_EQ(bytes.size(), 0u) << pszName;
  }
}

// A file whose size says nothing of its length (the kernel's files report
// 0) is read on to its end in pieces, each appended to what came before.
TEST(FileRead, AFileLongerThanItsSizeIsReadToItsEnd) {
  const CString szPath(L"\\proc\\kallsyms");
  std::vector<unsigned char> vector;
  filekit::CFileBytes bytes;
  if (!filekit::ReadWholeFile(szPath, vector) || vector.size() < 100000)
    GTEST_SKIP() << "no long kernel file to read here";
  ASSERT_TRUE(filekit::ReadWholeFile(szPath, bytes));
  EXPECT_EQ(AsText(bytes), AsText(vector));
}

}  // namespace

TEST(FileBytes, DescramblingCombinesEveryByteWhateverTheLengthAndPlace) {
  // Lengths around the steps of 64 and 8 bytes, from places that are not
  // aligned; the bytes around the range stay as they were.
  std::vector<unsigned char> bytes(400);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  for (size_t nAt : {size_t{0}, size_t{1}, size_t{7}, size_t{13}}) {
    for (size_t n = 0; n <= 200; ++n) {
      auto work = bytes;
      filekit::Descramble(work.data() + nAt, n);
      for (size_t i = 0; i < bytes.size(); ++i) {
        const bool bInside = i >= nAt && i < nAt + n;
        ASSERT_EQ(work[i], bInside ? bytes[i] ^ filekit::kTreeFileScramble : bytes[i]) << nAt << " " << n << " " << i;
      }
    }
  }
}
