// The program's own result folder: made at the start beside the folders of
// programs that still run, the folders of programs that are gone removed,
// and removed at the end. (Real programs side by side: host/tests/run_folders.py.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// A user other than the one the tests run as, for folders "of another user"
// (only root can give a folder away; other runs leave such cases out).
constexpr uid_t kOtherUser = 4321;
bool CanGiveAway() { return ::geteuid() == 0; }

// The entries of a folder, each with its kind and a file's bytes, seen without
// following links: what a test compares before and after.
std::map<std::string, std::string> Entries(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st {};
    ::lstat(it->path().c_str(), &st);
    std::string& entry = entries[it->path().lexically_relative(folder).string()];
    entry = std::to_string(st.st_uid) + ":";
    if (S_ISLNK(st.st_mode)) entry += "link to " + fs::read_symlink(it->path()).string();
    else if (S_ISDIR(st.st_mode)) entry += "folder";
    else if (S_ISREG(st.st_mode)) entry += testsupport::ReadFile(it->path());
    else entry += "other";
  }
  return entries;
}

// Its name holds the process id: two programs started in the same second
// from one program folder have names of their own.
TEST(ResultFolderTest, TheNameHoldsTheProcessId) {
  testsupport::TempProgramFolder folder;
  ASSERT_TRUE(OpenResultFolder());
  const std::string name = fs::path(ResultPath()).filename().string();
  EXPECT_EQ(name.rfind("run-" + std::to_string(::getpid()) + "-", 0), 0u) << name;
  CloseResultFolder();
}

// What a folder holds, without the entries under some of its names: the
// turns' lock file "result/runs.lock" always, and those given.
std::map<std::string, std::string> EntriesBut(const fs::path& folder, std::vector<std::string> except) {
  except.push_back("result/runs.lock");
  auto entries = Entries(folder);
  std::erase_if(entries, [&](const auto& entry) {
    return std::any_of(except.begin(), except.end(), [&](const std::string& e) { return entry.first.rfind(e, 0) == 0; });
  });
  return entries;
}

// Whatever lies at the program's own name when it starts (a link to a folder
// elsewhere, a file, a link to a file, another program's folder) is neither
// written into nor locked nor removed: the program makes its folder new at
// the next free name, and its end removes that folder only. Another user's
// folder whose program is gone is not cleared either; where the tests cannot
// give a folder away, the folder is this user's and its program still runs.
TEST(ResultFolderTest, AStartNeverWritesThroughWhatLiesAtItsNameAndTheEndRemovesOnlyItsOwn) {
  testsupport::TempProgramFolder folder;
  const std::string base = ResultPath();  // the name before anything is made
  folder.Write("elsewhere/result.htm", "someone's page");
  folder.Write("elsewhere/image/System0.bmp", "someone's picture");
  folder.MakeFolder("result");
  fs::create_directory_symlink(folder.Path() / "elsewhere", folder.Path() / base);
  folder.Write(base + "-1", "a file at the name");
  folder.Write(base + "-2/result.htm", "another program's page");
  folder.Write(base + "-2/lock", "");
  CHeldLock live(folder.Native(base + "-2/lock"));
  if (CanGiveAway()) {
    for (const char* name : {"-2", "-2/result.htm", "-2/lock"})
      ASSERT_EQ(::chown(folder.Native(base + name).c_str(), kOtherUser, kOtherUser), 0);
  } else {
    ASSERT_TRUE(live.Take());
  }
  fs::create_symlink(folder.Path() / "elsewhere" / "result.htm", folder.Path() / (base + "-3"));
  const auto before = Entries(folder.Path());

  ASSERT_TRUE(OpenResultFolder());
  const std::string own = ResultPath();
  EXPECT_EQ(own, base + "-4");
  EXPECT_FALSE(fs::is_symlink(folder.Path() / own));
  EXPECT_TRUE(fs::is_directory(folder.Path() / own / "image"));
  EXPECT_FALSE(CHeldLock(folder.Native(own + "/lock")).Take());
  folder.Write(own + "/result.htm", "the own page");
  folder.Write(own + "/image/System0.bmp", "the own picture");
  EXPECT_EQ(EntriesBut(folder.Path(), {own}), before);

  CloseResultFolder();
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / own)));
  EXPECT_EQ(EntriesBut(folder.Path(), {}), before);
}

// The folders of programs that are gone are cleared only where they are
// this user's folders: a link to a folder that looks like one is kept with
// its target, and so is another user's folder.
TEST(ResultFolderTest, TheClearingAtTheStartFollowsNoLinkAndKeepsOtherUsersFolders) {
  testsupport::TempProgramFolder folder;
  folder.Write("elsewhere/lock", "");
  folder.Write("elsewhere/image/System0.bmp", "outside");
  folder.MakeFolder("result");
  fs::create_directory_symlink(folder.Path() / "elsewhere", folder.Path() / "result" / "run-7-link");
  folder.Write("result/run-8-other/lock", "");
  folder.Write("result/run-8-other/image/System0.bmp", "another user's");
  if (CanGiveAway()) {
    for (const char* name : {"", "/lock", "/image", "/image/System0.bmp"})
      ASSERT_EQ(::chown(folder.Native(std::string("result/run-8-other") + name).c_str(), kOtherUser, kOtherUser), 0);
  }
  ::mkfifo(folder.Native("result/run-9-pipe").c_str(), 0644);
  folder.MakeFolder("result/run-10-gone");
  ::mkfifo(folder.Native("result/run-10-gone/lock").c_str(), 0644);  // no plain lock file: waited on by nobody
  auto expected = Entries(folder.Path());
  if (!CanGiveAway())  // then the tests' own folder, whose program is gone
    std::erase_if(expected, [](const auto& entry) { return entry.first.rfind("result/run-8-other", 0) == 0; });

  ASSERT_TRUE(OpenResultFolder());
  EXPECT_EQ(EntriesBut(folder.Path(), {ResultPath()}), expected);
  CloseResultFolder();
}

// The end removes the program's folder only while its name is the folder it
// made: a folder or a link put in its place meanwhile is left as it is.
TEST(ResultFolderTest, TheEndLeavesWhatWasPutInPlaceOfItsFolder) {
  testsupport::TempProgramFolder folder;
  folder.Write("elsewhere/result.htm", "someone's page");
  for (const bool bLink : {false, true}) {
    SCOPED_TRACE(bLink ? "a link" : "a folder");
    ASSERT_TRUE(OpenResultFolder());
    const fs::path own = folder.Path() / ResultPath();
    fs::rename(own, folder.Path() / "result" / (bLink ? "moved-1" : "moved-2"));
    if (bLink) {
      fs::create_directory_symlink(folder.Path() / "elsewhere", own);
    } else {
      folder.Write(ResultPath("result.htm"), "a page put there");
    }
    const auto before = Entries(folder.Path());
    CloseResultFolder();
    EXPECT_EQ(Entries(folder.Path()), before);
    fs::remove_all(own);
  }
}

}  // namespace result_folder_test

namespace result_folder_test {

// Links at every name the program's folder can take in order (its own name
// and "-1" to "-99"): it still gets a folder of its own, and nothing is
// written, made or removed through the links.
TEST(ResultFolderTest, LinksAtEveryNumberedNameLeaveItAFolderOfItsOwn) {
  testsupport::TempProgramFolder folder;
  const std::string base = ResultPath();
  folder.Write("elsewhere/result.htm", "someone's page");
  folder.MakeFolder("result");
  std::vector<std::string> planted{base};
  for (int n = 1; n < 100; n++) planted.push_back(base + "-" + std::to_string(n));
  for (const std::string& name : planted) fs::create_directory_symlink(folder.Path() / "elsewhere", folder.Path() / name);
  const auto before = Entries(folder.Path());

  ASSERT_TRUE(OpenResultFolder());
  const std::string own = ResultPath();
  EXPECT_EQ(std::find(planted.begin(), planted.end(), own), planted.end()) << own;
  EXPECT_EQ(own.rfind(base + "-", 0), 0u) << own;
  struct stat st {};
  ASSERT_EQ(::lstat(folder.Native(own).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_TRUE(MakeResultFolderPath(ResultFolder() + L"\\image"));
  folder.Write(own + "/result.htm", "the own page");
  EXPECT_EQ(EntriesBut(folder.Path(), {own}), before);
  CloseResultFolder();
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / own)));
  EXPECT_EQ(EntriesBut(folder.Path(), {}), before);
}

// A start that could not make the folder (here: a file lies where the result
// folder belongs) leaves the writers nothing to write into: a link put at
// the folder's name later is neither written through nor made anew, and the
// writer learns why (the folder is missing and could not be made).
TEST(ResultFolderTest, WithoutAFolderOfItsOwnTheWritersMakeNothingAtItsName) {
  testsupport::TempProgramFolder folder;
  folder.Write("result", "a file where the folder belongs");
  EXPECT_FALSE(OpenResultFolder());
  EXPECT_TRUE(ResultFolderFailed());
  fs::remove(folder.Path() / "result");
  folder.MakeFolder("result");
  folder.Write("elsewhere/result.htm", "someone's page");
  fs::create_directory_symlink(folder.Path() / "elsewhere", folder.Path() / ResultPath());
  const auto before = Entries(folder.Path());
  for (const CString& szFolder : {ResultFolder(), ResultFolder() + L"\\image"}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(MakeResultFolderPath(szFolder));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  }
  EXPECT_EQ(Entries(folder.Path()), before);
  // A folder elsewhere is made as ever.
  EXPECT_TRUE(MakeResultFolderPath(FilePath() + L"\\other\\image"));
  EXPECT_TRUE(fs::is_directory(folder.Path() / "other" / "image"));
  CloseResultFolder();
  EXPECT_FALSE(ResultFolderFailed());
}

// Once made, the folder's name replaced by a link (the folder moved away):
// the writers make nothing through it.
TEST(ResultFolderTest, AFolderReplacedByALinkIsNotWrittenThrough) {
  testsupport::TempProgramFolder folder;
  folder.Write("elsewhere/result.htm", "someone's page");
  ASSERT_TRUE(OpenResultFolder());
  const fs::path own = folder.Path() / ResultPath();
  fs::rename(own, folder.Path() / "result" / "moved");
  fs::create_directory_symlink(folder.Path() / "elsewhere", own);
  EXPECT_FALSE(MakeResultFolderPath(ResultFolder() + L"\\image"));
  EXPECT_FALSE(fs::exists(folder.Path() / "elsewhere" / "image"));
  CloseResultFolder();
  fs::remove(own);
}

}  // namespace result_folder_test
