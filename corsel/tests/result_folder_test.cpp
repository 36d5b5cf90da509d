// The program's own result folder: made at the start beside the folders of
// programs that still run, the folders of programs that are gone removed,
// and removed at the end. (Real programs side by side: host/tests/run_folders.py.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ResultFiles.h"
#include "ResultFolder.h"
#include "testsupport/TempFolder.h"

namespace result_folder_test {

namespace fs = std::filesystem;

// A lock file held as another running program holds its folder's: through an
// open file of its own, which the library's own opening cannot lock.
class CHeldLock {
 public:
  explicit CHeldLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
  ~CHeldLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Take() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

 private:
  int m_fd;
};

TEST(ResultFolderTest, StartClearsTheFoldersOfGoneProgramsOnlyAndTheEndRemovesItsOwn) {
  testsupport::TempProgramFolder folder;
  // What lies under "result" before the start.
  folder.Write("result/run-1-gone/lock", "");  // its program ended without its end
  folder.Write("result/run-1-gone/image/System0.bmp", "gone");
  folder.Write("result/run-2-unfinished/result.htm", "x");  // never locked
  folder.Write("result/run-3-live/image/System0.bmp", "live");
  std::optional<CHeldLock> live(folder.Native("result/run-3-live/lock"));
  ASSERT_TRUE(live->Take());
  folder.Write("result/run-4-file", "a file, no folder");
  folder.Write("elsewhere/System0.bmp", "outside");
  fs::create_directory_symlink(folder.Path() / "elsewhere", folder.Path() / "result" / "run-5-link");
  folder.Write("result/Quotation.xls", "template");
  folder.Write("result/image/System0.bmp", "an older program's");

  ASSERT_TRUE(OpenResultFolder());
  EXPECT_FALSE(folder.Exists("result/run-1-gone"));
  EXPECT_FALSE(folder.Exists("result/run-2-unfinished"));
  EXPECT_EQ(folder.Read("result/run-3-live/image/System0.bmp"), "live");
  for (const char* kept : {"result/run-4-file", "result/run-5-link", "elsewhere/System0.bmp", "result/Quotation.xls",
                           "result/image/System0.bmp"})
    EXPECT_TRUE(folder.Exists(kept)) << kept;
  // Its own: where ResultFolder says, with its picture folder, locked.
  EXPECT_TRUE(fs::is_directory(folder.Path() / ResultPath("image")));
  EXPECT_EQ(fs::path(ResultPath()).parent_path(), "result");
  EXPECT_FALSE(CHeldLock(folder.Native(ResultPath("lock"))).Take());
  // A second start of the library keeps it.
  folder.Write(ResultPath("image/System0.bmp"), "own");
  EXPECT_TRUE(OpenResultFolder());
  EXPECT_EQ(folder.Read(ResultPath("image/System0.bmp")), "own");

  CloseResultFolder();
  EXPECT_FALSE(folder.Exists(ResultPath()));
  EXPECT_EQ(folder.Read("result/run-3-live/image/System0.bmp"), "live");
  // The next start finds a live folder whose program has ended meanwhile.
  live.reset();
  ASSERT_TRUE(OpenResultFolder());
  EXPECT_FALSE(folder.Exists("result/run-3-live"));
  CloseResultFolder();
}

}  // namespace result_folder_test
