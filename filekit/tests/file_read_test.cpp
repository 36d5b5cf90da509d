// Whole-file reads into both kinds of buffer: a vector, and room that is not
// cleared before it is read into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../src/FileIo.h"
#include "IDPEx.h"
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

// One text of the root read from the file's head gives what the whole tree
// gives for it; a child that is missing, or lies beyond a file cut short,
// and a file that is no tree data file give false and an empty text.
TEST_F(FileReadTest, ARootTextReadAloneIsTheTreesText) {
  CIDPEx doc;
  for (int i = 0; i < 40; ++i) {
    CString szPath;
    szPath.Format(L"Building\\%d\\Room%d", i, i);
    doc.SetSubValue(szPath, CString(L"A room of the building"));
  }
  doc.SetSubValue(L"Building", 40);
  doc.SetSubValue(L"Control", CString());
  doc.SetSubValue(L"Control\\Group", CString(L"G1"));
  doc.SetSubValue(L"DatabaseVersion", CString(L"V1.1"));
  doc.SetSubValue(L"Empty", CString());
  doc.SetSubValue(L"Name", CString(L"B\u00FCro Z\u00FCrich"));
  doc.SetSubValue(L"VER", CString(L"TALMO2.0"));
  doc.SetSubValue(L"m_nCount", 7);
  ASSERT_TRUE(doc.Save(Win("tree.vrf")));
  CIDPEx tree;
  ASSERT_TRUE(tree.Open(Win("tree.vrf")));
  for (const char* pszKey : {"Building", "Control", "DatabaseVersion", "Empty", "Name", "VER", "m_nCount", "Missing",
                             "Control\\Group", "database version"}) {
    SCOPED_TRACE(pszKey);
    CString szExpected, szText(L"old");
    const int bExpected = tree.GetSubValueFromKey(CString(pszKey)) != nullptr ? 1 : 0;
    if (bExpected) tree.GetSubValueFromKey(CString(pszKey))->GetValue(szExpected);
    EXPECT_EQ(filekit::ReadTreeFileRootText(Win("tree.vrf"), pszKey, szText), bExpected == 1);
    EXPECT_EQ(szText, szExpected);
  }

  // Damaged or other files.
  const std::string whole = Read("tree.vrf");
  const size_t nVersion = whole.size() - 10;  // a little before the end: the last child's value is cut off
  const struct {
    const char* pszName;
    std::string content;
  } files[] = {
      {"cut.vrf", whole.substr(0, nVersion)},
      {"header.vrf", whole.substr(0, 23)},
      {"text.vrf", std::string("DatabaseVersion V1.1 and more text than a header")},
      {"version2.vrf", whole.substr(0, 21) + std::string("\x02\x00", 2) + whole.substr(23)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.pszName);
    Write(f.pszName, f.content);
    CString szText(L"old");
    EXPECT_FALSE(filekit::ReadTreeFileRootText(Win(f.pszName), "m_nCount", szText));
    EXPECT_EQ(szText, CString());
  }
  CString szText(L"old");
  EXPECT_FALSE(filekit::ReadTreeFileRootText(Win("missing.vrf"), "VER", szText));
  EXPECT_EQ(szText, CString());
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
