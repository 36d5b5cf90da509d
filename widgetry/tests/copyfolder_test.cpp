/*
 * Checks a folder copy that gets its source, destination and window texts in the constructor and
 * has already counted the files before the copy call. The fixture lays out src, src/sub and dst
 * under a folder named after the running test, so the tests do not see each other's files. Each
 * test fills src, runs the copy, and then looks both at the files in dst and at what the object
 * reports.
 */
#include <filesystem>
#include <fstream>

#include "CopyFolder.h"
#include "widgetry_fixture.h"

namespace fs = std::filesystem;

namespace {

class CopyFolderTest : public WidgetryTest {
 protected:
  void SetUp() override {
    WidgetryTest::SetUp();
    root = m_folder.Path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run may have left; a path that does not exist is no error here.
    fs::remove_all(root);
    fs::create_directories(root / "src" / "sub");
    fs::create_directories(root / "dst");
  }
  void Write(const fs::path& p, const char* text) { std::ofstream(p) << text; }
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root;
};

TEST_F(CopyFolderTest, CopiesTheTreeAndStepsOncePerFile) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Write(root / "src" / name, name);
  Write(root / "src" / "sub" / "d.txt", "d");
  Write(root / "src" / "sub" / "e.txt", "e");
  Write(root / "dst" / "a.txt", "old");
  CCopyFolder copy(WinPath(root / "src"), WinPath(root / "dst") + L"\\", L"Copy", L"Copying project files");
  // Three files in src and two in src/sub; the old a.txt in dst is not counted.
  EXPECT_EQ(copy.GetFileCount(), 5);
  EXPECT_TRUE(copy.GetProgressWnd().IsModal());
  EXPECT_EQ(copy.GetProgressWnd().GetUpper(), 5);
  EXPECT_EQ(copy.GetProgressWnd().GetText(), L"Copying project files");
  EXPECT_EQ(copy.GetProgressWnd().GetTitle(), L"Progress");
  EXPECT_TRUE(copy.CopyFolderFilesToNewFlolder(L"", L""));
  EXPECT_EQ(copy.GetProgressWnd().GetStepCount(), 5);
  EXPECT_EQ(copy.GetCopiedCount(), 5);
  EXPECT_EQ(Read(root / "dst" / "a.txt"), "a.txt");  // replaced
  EXPECT_EQ(Read(root / "dst" / "sub" / "e.txt"), "e");
}

TEST_F(CopyFolderTest, EmptyTreeAndMissingSeparator) {
  fs::remove_all(root / "src" / "sub");
  {
    CCopyFolder copy(WinPath(root / "src"), WinPath(root / "dst"), L"Copy", L"Nothing");
    EXPECT_EQ(copy.GetFileCount(), 0);
    EXPECT_EQ(copy.GetProgressWnd().GetUpper(), 0);
    EXPECT_TRUE(copy.CopyFolderFilesToNewFlolder(L"", L""));
  }
  Write(root / "src" / "f.txt", "f");
  CCopyFolder copy(WinPath(root / "src"), WinPath(root / "dst"), L"Copy", L"One");
  EXPECT_TRUE(copy.CopyFolderFilesToNewFlolder(L"", L""));
  EXPECT_TRUE(fs::exists(root / "dst" / "f.txt"));
  // Joining dst and the file name without a separator would give this path beside the folder.
  EXPECT_FALSE(fs::exists(root / "dstf.txt"));
}

TEST_F(CopyFolderTest, AFileThatCannotBeCopiedIsReported) {
  Write(root / "src" / "ok.txt", "ok");
  Write(root / "src" / "blocked.txt", "blocked");
  // A folder of the same name in the destination: no one can copy a file over it.
  fs::create_directories(root / "dst" / "blocked.txt");
  CCopyFolder copy(WinPath(root / "src"), WinPath(root / "dst") + L"\\", L"Copy", L"Copying");
  EXPECT_FALSE(copy.CopyFolderFilesToNewFlolder(L"", L""));
  EXPECT_EQ(Read(root / "dst" / "ok.txt"), "ok");
  // The blocked file takes a step too, so the progress reaches its end although the copy returns
  // false.
  EXPECT_EQ(copy.GetProgressWnd().GetStepCount(), 2);
}

}  // namespace
