/*
 * Exercises the port's file layer against the real file system: path translation, Win32 file
 * calls, whole-file saves, and the MFC-style file, text and search classes. A typical test builds
 * its entries natively, calls the layer with a Windows path whose letter case often differs from
 * the disk's, then reads bytes, modes or names back natively. An error code from GetLastError is
 * read straight after the failing call, since a later call may overwrite it. The program folder,
 * environment, current folder and creation mask belong to the whole process, so tests that change
 * them also put them back.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "afx.h"
#include "testsupport/FileFaults.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WriterFaults.h"

namespace {

using testsupport::TempFolderTest;

// ---- the tests' own temporary folders ----

// A folder goes with its object; one whose object is never destroyed (a
// benchmark's fixture kept to the end) goes when the program ends, read-only
// entries and all.
TEST(TempFolderLife, FoldersGoWithTheirObjectOrWithTheProgram) {
  // Declared outside the block so that the path outlives the folder object whose removal is
  // checked.
  std::string destroyed;
  {
    testsupport::TempFolder folder;
    folder.Write("a/b.txt", "x");
    destroyed = folder.Native();
  }
  EXPECT_FALSE(std::filesystem::exists(destroyed));

  // The child gets its own copy of memory at the fork, so the parent can learn the kept folder's
  // name only through this pipe.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    // Only the pointer is static. No destructor runs for the object behind it, so its removal has
    // to come from what happens when the program ends.
    static auto* pKept = new testsupport::TempFolder;  // never destroyed, as a benchmark's fixture
    pKept->Write("db/x.mdb", "x");
    // An ordinary user cannot unlink x.mdb from a folder without write permission, so the clean-up
    // has to give that permission back first.
    pKept->MakeReadOnly("db");
    const std::string path = pKept->Native() + "\n";
    const bool bWritten = ::write(fds[1], path.data(), path.size()) == static_cast<ssize_t>(path.size());
    // std::exit runs the exit handlers and static destructors, which _exit would skip, and the
    // clean-up under test depends on them. Status 3 tells a failed pipe write from a normal end.
    std::exit(bWritten ? 0 : 3);
  }
  ::close(fds[1]);
  // The parent has closed its own writing end by now. Otherwise read would never return 0 after
  // the child ends, and the loop below would wait forever.
  std::string kept;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) kept.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  // The child removes its folder while it is exiting, so the parent must wait for its end before
  // looking for the folder.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_FALSE(kept.empty());
  // Takes off the line feed the child added after the path.
  kept.pop_back();
  EXPECT_FALSE(std::filesystem::exists(kept)) << kept;
}

// ---- path resolution ----

class PathTest : public TempFolderTest {
 protected:
  // The program folder set by a test holds for the whole process. TearDown also runs after a
  // failed ASSERT, so the next test does not inherit the folder.
  void TearDown() override { port::SetProgramFolder(L""); }
};

// Each row is appended to the temporary folder in both forms. Components found on disk take the
// disk's spelling, and from the first one not found the rest stays as typed: in
// \result\NewFolder\Sub\x.TXT only the first is found, giving /Result/NewFolder/Sub/x.TXT.
TEST_F(PathTest, MatchesExistingComponentsWithoutRegardToCase) {
  MakeFolder("Result/Image");
  Write("Result/Image/Plan.emf", "x");
  struct Case {
    const wchar_t* windows;
    std::string native;
  } cases[] = {
      {L"\\RESULT\\image\\plan.EMF", "/Result/Image/Plan.emf"},
      {L"\\result\\IMAGE\\New.emf", "/Result/Image/New.emf"},  // a new name keeps its case
      {L"\\result\\NewFolder\\Sub\\x.TXT", "/Result/NewFolder/Sub/x.TXT"},
      {L"/Result/image/", "/Result/Image/"},
      {L"\\\\result\\\\image", "/Result/Image"},
      // Paths that exist as written keep their form: doubled separators
      // collapse, a trailing one stays, ".." is kept as written.
      {L"\\Result\\Image\\Plan.emf", "/Result/Image/Plan.emf"},
      {L"\\\\Result\\\\Image\\\\", "/Result/Image/"},
      {L"\\Result\\..\\Result\\Image\\Plan.emf", "/Result/../Result/Image/Plan.emf"},
      {L"\\Result\\.\\Image", "/Result/./Image"},
      {L"\\Result\\.\\image\\..\\IMAGE\\plan.emf", "/Result/./Image/../Image/Plan.emf"},
  };
  for (const auto& c : cases) {
    // The trace holds only the length of the Windows name. It is 22 for the first row and also for
    // \Result\Image\Plan.emf, so the paths in the failure message are what tell such rows apart.
    SCOPED_TRACE(testing::Message() << CString(c.windows).str().size());
    EXPECT_EQ(Native() + c.native, port::NativePath(Win() + c.windows)) << port::NativePath(Win() + c.windows);
  }
}

// Needs a file system that tells letter case apart, or the two folders would be one. "Data"
// matches neither name exactly, and the order in which a folder lists its entries is not defined,
// so either answer is accepted.
TEST_F(PathTest, PrefersTheExactNameWhenSeveralDifferOnlyInCase) {
  MakeFolder("data");
  MakeFolder("DATA");
  EXPECT_EQ(Native("data"), port::NativePath(Win(L"data").str()));
  EXPECT_EQ(Native("DATA"), port::NativePath(Win(L"DATA").str()));
  std::string either = port::NativePath(Win(L"Data").str());
  EXPECT_TRUE(either == Native("data") || either == Native("DATA")) << either;
}

// A drive prefix has no native counterpart and is dropped before the components are matched. Going
// back, the UTF-8 bytes C3 A9 become the single character U+00E9 and the slashes become
// backslashes, so a native path survives the round trip.
TEST_F(PathTest, DropsADriveAndConvertsBackToWindowsForm) {
  MakeFolder("Sub");
  EXPECT_EQ(Native("Sub/f"), port::NativePath(L"C:" + Win(L"SUB\\f").str()));
  EXPECT_EQ(std::wstring(L"\\a\\b c\\\u00e9.txt"), port::WindowsPath("/a/b c/\xc3\xa9.txt"));
  EXPECT_EQ(Native("Sub"), port::NativePath(port::WindowsPath(Native("Sub"))));
  EXPECT_EQ("", port::NativePath(L""));
}

// The display form goes through the same matching as the native path: PROJECTS is shown as
// Projects, while the missing file name stays as typed.
TEST_F(PathTest, DisplayFormIsTheNativePathWithSlashes) {
  MakeFolder("Projects");
  const std::wstring shown = port::DisplayPath(Win(L"PROJECTS\\Demo \u00e9.vrf").str());
  EXPECT_EQ(shown, port::MultiByteToWide(Native("Projects/Demo \xc3\xa9.vrf"), CP_UTF8));
  EXPECT_EQ(shown.find(L'\\'), std::wstring::npos);
  // The drive goes even when nothing of the path exists, and a relative name stays relative
  // instead of being joined to the current folder.
  EXPECT_EQ(port::DisplayPath(L"C:\\NoSuchRoot7\\x.mdb"), std::wstring(L"/NoSuchRoot7/x.mdb"));
  EXPECT_EQ(port::DisplayPath(L"relative\\x.ini"), std::wstring(L"relative/x.ini"));
  EXPECT_EQ(port::DisplayPath(static_cast<const wchar_t*>(nullptr)), std::wstring());
}

// Walks up the order of precedence: the executable's own folder, then the environment variable,
// then the folder given to the setter. Afterwards it takes the upper two away and expects the
// first answer again.
TEST_F(PathTest, ProgramFolderFollowsTheSetterTheEnvironmentAndTheExecutable) {
  wchar_t exe[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
  std::wstring exeName = exe;
  // Cuts at the last backslash, so the folder has no trailing separator. That is the form
  // ProgramFolder is expected to return.
  std::wstring exeFolder = exeName.substr(0, exeName.rfind(L'\\'));

  unsetenv("SUITE_PROGRAM_FOLDER");
  EXPECT_EQ(exeFolder, port::ProgramFolder());

  // The trailing slash must not show in the result. ProgramFolder has already answered once by
  // now, so this also shows that the variable is looked up again and the first answer is not kept.
  setenv("SUITE_PROGRAM_FOLDER", (Native() + "/").c_str(), 1);
  EXPECT_EQ(Win().str(), port::ProgramFolder());

  // The variable is still set here, so the setter has to win over it.
  port::SetProgramFolder(Win(L"other\\").str());
  EXPECT_EQ(Win(L"other").str(), port::ProgramFolder());
  // module file names follow the folder set for tests
  ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
  // The folder part comes from the setter and only the last component from the real executable.
  // The substring starts at the backslash, which therefore joins the two.
  EXPECT_EQ(Win(L"other").str() + exeName.substr(exeName.rfind(L'\\')), std::wstring(exe));

  // An empty folder withdraws the override. The variable has to go as well before the executable's
  // folder counts again.
  port::SetProgramFolder(L"");
  unsetenv("SUITE_PROGRAM_FOLDER");
  EXPECT_EQ(exeFolder, port::ProgramFolder());
}

// A Windows module name is mapped to the shared library's name: MFCPORT.DLL finds libmfcport.so,
// with other letter case, a prefix and another extension.
TEST_F(PathTest, ModulesAreFoundByHandleAddressAndWindowsName) {
  unsetenv("SUITE_PROGRAM_FOLDER");
  HMODULE library = GetModuleHandleW(L"MFCPORT.DLL");
  ASSERT_NE(nullptr, library);
  // The address of a function inside the library must lead to the same handle as the lookup by
  // name.
  EXPECT_EQ(library, port::ModuleOfAddress(reinterpret_cast<const void*>(&GetModuleFileNameW)));
  wchar_t name[MAX_PATH];
  DWORD n = GetModuleFileNameW(library, name, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_TRUE(std::wstring(name).ends_with(L"\\libmfcport.so")) << name;
  // The tests are linked into the program itself, so the module of this code is the one a null
  // name stands for.
  EXPECT_EQ(GetModuleHandleW(nullptr), port::ThisModule());
  EXPECT_EQ(nullptr, GetModuleHandleW(L"NoSuchModule.dll"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());

  // a short buffer gets a cut, terminated name, as on Windows
  wchar_t small[5];
  // Five characters hold four letters and the terminator. The call returns the buffer size, 5, so
  // only the error code tells a cut name from one that fits.
  EXPECT_EQ(5u, GetModuleFileNameW(library, small, 5));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  EXPECT_EQ(std::wstring(name).substr(0, 4), std::wstring(small));
}

TEST_F(PathTest, CurrentAndTemporaryFolders) {
  MakeFolder("Work");
  // The current folder belongs to the process, so it is remembered here and set back before the
  // temporary-folder checks.
  wchar_t before[4096];
  ASSERT_GT(GetCurrentDirectoryW(4096, before), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(Win(L"WORK")));
  wchar_t now[4096];
  // On success the count leaves out the terminator. The folder was entered as WORK but is reported
  // in the disk's spelling, Work.
  EXPECT_EQ(Win(L"Work").GetLength(), static_cast<int>(GetCurrentDirectoryW(4096, now)));
  EXPECT_EQ(Win(L"Work"), now);
  // With room for only 3 characters the result is the size needed, terminator included. That is
  // one more than the length returned on success.
  EXPECT_EQ(Win(L"Work").GetLength() + 1, static_cast<int>(GetCurrentDirectoryW(3, now)));  // size needed
  EXPECT_FALSE(SetCurrentDirectoryW(Win(L"missing")));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  ASSERT_TRUE(SetCurrentDirectoryW(before));

  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  // Callers append a file name directly to the temporary path, so the closing backslash is part of
  // the contract.
  EXPECT_EQ(L'\\', temp[wcslen(temp) - 1]);

  wchar_t first[MAX_PATH], second[MAX_PATH];
  // Only the first three letters of the prefix count, so "idpx" and "idp" give names of the same
  // form. The number 0 asks for a unique name and makes the call create the file, which is why the
  // first one exists below and the second gets another name.
  UINT a = GetTempFileNameW(Win(), L"idpx", 0, first);
  UINT b = GetTempFileNameW(Win(), L"idp", 0, second);
  ASSERT_NE(0u, a);
  ASSERT_NE(0u, b);
  EXPECT_STRNE(first, second);
  EXPECT_TRUE(PathFileExistsW(first));
  EXPECT_TRUE(CString(first).Find(L"\\idp") > 0 && CString(first).Right(4) == L".TMP") << first;
  EXPECT_EQ(0u, GetTempFileNameW(Win(L"missing"), L"x", 0, first));
}

// ---- Win32 file and folder calls ----

class FileCallTest : public TempFolderTest {};

// Lists the names a pattern finds, in the order the layer gives them. error is written only when
// the search cannot start, so a caller that passes it must expect an empty list.
std::vector<std::wstring> FindAll(const CString& pattern, DWORD* error = nullptr) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return names;
  }
  // FindFirstFileW has already filled in the first entry, so it is stored before FindNextFileW is
  // asked for another.
  do names.push_back(data.cFileName);
  while (FindNextFileW(find, &data));
  // Tells a search that ran to its end from one that broke off, which would also return FALSE.
  EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
  EXPECT_TRUE(FindClose(find));
  return names;
}

// Names match in any letter case for files and folders alike. The third row is the only folder,
// and size is checked only for the file, whose five bytes "12345" give 5.
TEST_F(FileCallTest, AttributesOfAFileNamedAsWrittenOrInAnotherCase) {
  Write("Result/Plan.emf", "12345");
  struct Case {
    const wchar_t* name;
    bool bFound;
  } cases[] = {
      {L"Result\\Plan.emf", true}, {L"RESULT\\plan.EMF", true}, {L"Result", true}, {L"result\\none.emf", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.name).str().size());
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_EQ(GetFileAttributesExW(Win(c.name), GetFileExInfoStandard, &data), c.bFound ? TRUE : FALSE);
    if (!c.bFound) {
      EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
      continue;
    }
    const bool bFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    EXPECT_EQ(bFolder, std::wstring(c.name) == L"Result");
    if (!bFolder) {
      EXPECT_EQ(data.nFileSizeLow, 5u);
    }
    // A FILETIME counts 100-nanosecond steps from 1601. Its high half goes up about every seven
    // minutes, so it is nonzero for any present-day time, and zero would mean that the field was
    // not filled in.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  }
}

// A file's identity changes with every way another file can take its place
// or its bytes can change; a link, a folder or nothing has none.
TEST_F(FileCallTest, IdentityOfAFileChangesWhenItIsWrittenCutReplacedOrLinked) {
  MakeFolder("Result");
  const std::string name = "Result/Plan.bmp";
  const CString szName = Win(L"RESULT\\plan.BMP");
  // Saves 16 bytes by replacement, so even a rewrite with the same bytes puts a new file under the
  // name. An ASSERT inside a lambda leaves only the lambda, not the test.
  auto write = [&] { ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), port::WriteFileAtomically(Native(name), "0123456789abcdef", 16)); };
  const struct {
    const char* what;
    std::function<void()> change;
    bool bFound;
  } cases[] = {
      {"nothing", [] {}, true},
      {"written again with the same bytes", write, true},
      {"cut in place", [&] { ASSERT_EQ(0, truncate(Native(name).c_str(), 10)); }, true},
      {"its time moved by a nanosecond", [&] {
         struct stat st;
         ASSERT_EQ(0, stat(Native(name).c_str(), &st));
         // UTIME_OMIT leaves the access time alone, so only the modification time differs.
         timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
         // Nanoseconds must stay below 1000000000, so 999999999 wraps to 0, which is still a
         // different time.
         times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
         ASSERT_EQ(0, utimensat(AT_FDCWD, Native(name).c_str(), times, 0));
       }, true},
      // Only the identity of the file tells this one from the one before.
      {"replaced by a file of the same size and time", [&] {
         // Also 16 bytes, but with capital letters. Once its times are copied from the old file,
         // neither size nor time shows the exchange.
         Write("Result/Other.bmp", "0123456789ABCDEF");
         struct stat st;
         ASSERT_EQ(0, stat(Native(name).c_str(), &st));
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(0, utimensat(AT_FDCWD, Native("Result/Other.bmp").c_str(), times, 0));
         ASSERT_EQ(0, rename(Native("Result/Other.bmp").c_str(), Native(name).c_str()));
       }, true},
      {"replaced by a link to a copy", [&] {
         Write("Result/Other.bmp", "0123456789abcdef");
         ASSERT_EQ(0, unlink(Native(name).c_str()));
         ASSERT_EQ(0, symlink(Native("Result/Other.bmp").c_str(), Native(name).c_str()));
       }, false},
      {"a link to nothing", [&] {
         ASSERT_EQ(0, unlink(Native(name).c_str()));
         ASSERT_EQ(0, symlink(Native("Result/Gone.bmp").c_str(), Native(name).c_str()));
       }, false},
      {"removed", [&] { ASSERT_EQ(0, unlink(Native(name).c_str())); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier row may have left a link under this name, and a save through a link writes to the
    // file it points to. remove takes the link itself away, so each row starts from a plain file.
    std::filesystem::remove(Native(name));
    write();
    port::FileIdentity before, after;
    ASSERT_TRUE(port::GetFileIdentity(szName, before));
    EXPECT_EQ(before.size, 16u);
    c.change();
    EXPECT_EQ(port::GetFileIdentity(szName, after), c.bFound);
    if (!c.bFound) {
      // A failed call must hand back an empty identity, not leave an old one that could compare
      // equal later.
      EXPECT_EQ(after, port::FileIdentity());
    }
    // Equality is expected in the first row alone. Each other change, even a rewrite with the same
    // bytes, must give a different identity.
    EXPECT_EQ(after == before, std::string(c.what) == "nothing");
  }
  port::FileIdentity folder;
  EXPECT_FALSE(port::GetFileIdentity(Win(L"Result"), folder));
  EXPECT_FALSE(port::GetFileIdentity(L"", folder));
}

TEST_F(FileCallTest, FindsWithWildcardsAsWindowsDoes) {
  Write("a.txt", "1");
  Write("B.TXT", "22");
  Write("readme", "");
  Write("c.emf", "");
  Write("plan.emf.bak", "");
  MakeFolder("Sub");
  typedef std::vector<std::wstring> Names;
  struct Case {
    const wchar_t* pattern;
    Names expected;
  } cases[] = {
      {L"*.txt", {L"a.txt", L"B.TXT"}},
      {L"*.*", {L".", L"..", L"a.txt", L"B.TXT", L"c.emf", L"plan.emf.bak", L"readme", L"Sub"}},
      {L"*", {L".", L"..", L"a.txt", L"B.TXT", L"c.emf", L"plan.emf.bak", L"readme", L"Sub"}},
      {L"?.EMF", {L"c.emf"}},
      {L"READ*", {L"readme"}},
      {L"readme.*", {L"readme"}},
      {L"*.emf", {L"c.emf"}},
      {L"*.", {L".", L"..", L"readme", L"Sub"}},
      {L"sub", {L"Sub"}},
      {L"B.txt", {L"B.TXT"}},
  };
  // FindAll does not sort, so the order is part of what is checked: the dot entries first, then
  // the names without regard to case, which puts B.TXT between a.txt and c.emf.
  for (const auto& c : cases) EXPECT_EQ(c.expected, FindAll(Win(c.pattern))) << CString(c.pattern).str().size();

  DWORD error = 0;
  // A pattern that matches nothing in an existing folder and a folder that does not exist give
  // different errors.
  EXPECT_TRUE(FindAll(Win(L"nothing*"), &error).empty());
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), error);
  EXPECT_TRUE(FindAll(Win(L"missing\\*.*"), &error).empty());
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), error);

  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(Win(L"B.TXT"), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, find);
  EXPECT_EQ(2u, data.nFileSizeLow);
  // An ordinary file carries the archive flag and nothing else.
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), data.dwFileAttributes);
  FindClose(find);
}

// A folder that exists in another letter case counts as existing, and a missing parent is reported
// as a path error, not as a missing file. CreateDirectoryW makes one level only.
TEST_F(FileCallTest, FolderCallsSetWindowsErrors) {
  EXPECT_TRUE(CreateDirectoryW(Win(L"New"), nullptr));
  EXPECT_FALSE(CreateDirectoryW(Win(L"NEW"), nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_FALSE(CreateDirectoryW(Win(L"none\\child"), nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());

  Write("New/f", "x");
  // The folder still holds f, so it is refused. Once DeleteFileW has taken the file away, the same
  // call succeeds.
  EXPECT_FALSE(RemoveDirectoryW(Win(L"new")));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIR_NOT_EMPTY), GetLastError());
  EXPECT_TRUE(DeleteFileW(Win(L"NEW\\F")));
  EXPECT_TRUE(RemoveDirectoryW(Win(L"new")));
  EXPECT_FALSE(Exists("New"));

  // Makes all missing levels at once and returns the error code itself, so GetLastError is not
  // consulted.
  EXPECT_EQ(ERROR_SUCCESS, SHCreateDirectoryExW(nullptr, Win(L"x\\y\\z"), nullptr));
  EXPECT_TRUE(Exists("x/y/z"));
  EXPECT_EQ(ERROR_ALREADY_EXISTS, SHCreateDirectoryExW(nullptr, Win(L"X\\Y\\Z"), nullptr));
  // Everything up to the last backslash is taken as folders, so x/q/r appears but file.txt does
  // not. X is matched to the existing x instead of becoming a second folder.
  EXPECT_TRUE(MakeSureDirectoryPathExists(CStringA(Win(L"X\\q\\r\\file.txt"))));
  EXPECT_TRUE(Exists("x/q/r"));
  EXPECT_FALSE(Exists("x/q/r/file.txt"));

  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), GetFileAttributesW(Win(L"X")));
  // A missing last component is a file error. A missing folder on the way to it is a path error.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Win(L"gone")));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Win(L"gone\\deeper")));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
}

TEST_F(FileCallTest, DeleteCopyAndMoveKeepTargetsSafe) {
  Write("src.txt", "source");
  Write("dst.txt", "target");

  EXPECT_FALSE(DeleteFileW(Win(L"absent.txt")));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());

  // TRUE as the last argument forbids replacing. DST.TXT has to be recognised as the existing
  // dst.txt, or a second file would appear beside it.
  EXPECT_FALSE(CopyFileW(Win(L"SRC.txt"), Win(L"DST.TXT"), TRUE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
  EXPECT_EQ("target", Read("dst.txt"));
  EXPECT_TRUE(CopyFileW(Win(L"SRC.txt"), Win(L"DST.TXT"), FALSE));
  EXPECT_EQ("source", Read("dst.txt"));
  EXPECT_TRUE(CopyFileW(Win(L"src.txt"), Win(L"Copy.txt"), TRUE));
  EXPECT_EQ("source", Read("Copy.txt"));
  EXPECT_FALSE(CopyFileW(Win(L"absent"), Win(L"x"), FALSE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());

  MakeReadOnly("dst.txt");
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY), GetFileAttributesW(Win(L"dst.txt")));
  // Natively, unlink asks only for write permission on the folder and would remove this file. The
  // layer has to look at the file's own permissions to refuse as Windows does.
  EXPECT_FALSE(DeleteFileW(Win(L"dst.txt")));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_FALSE(CopyFileW(Win(L"Copy.txt"), Win(L"dst.txt"), FALSE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  // Setting the normal attribute clears the read-only one, after which the deletion goes through.
  EXPECT_TRUE(SetFileAttributesW(Win(L"dst.txt"), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(Win(L"dst.txt")));

  // Copy.txt was made further up, so the name copy.TXT is already taken and a plain move must not
  // replace it.
  EXPECT_FALSE(MoveFileW(Win(L"src.txt"), Win(L"copy.TXT")));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_TRUE(MoveFileExW(Win(L"src.txt"), Win(L"copy.TXT"), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(Exists("src.txt"));
  // The replaced file keeps the spelling it has on disk, not the one given in the move.
  EXPECT_EQ("source", Read("Copy.txt"));
  // a move to the same name in other letters changes the case
  EXPECT_TRUE(MoveFileW(Win(L"copy.txt"), Win(L"COPY.txt")));
  EXPECT_TRUE(Exists("COPY.txt"));
  EXPECT_FALSE(Exists("Copy.txt"));
}

// ---- whole-file replacement ----

class AtomicWriteTest : public TempFolderTest {
 protected:
  // Returns the Windows error code directly, so the tests compare the result and do not ask
  // GetLastError. The bytes go in with their length and may contain zeros.
  DWORD Save(const std::string& name, const std::string& bytes) {
    return port::WriteFileAtomically(Native(name), bytes.data(), bytes.size());
  }
  // Names in the folder other than the given ones.
  std::vector<std::string> Others(std::initializer_list<std::string> known) const {
    // Used to spot leftover temporaries. The names come in no defined order, so a caller that
    // compares more than emptiness has to sort them.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path())) {
      const std::string name = entry.path().filename().string();
      if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
    }
    return names;
  }
};

TEST_F(AtomicWriteTest, ReplacesContentsAndKeepsPermissions) {
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), Save("plan.xml", "new file"));
  EXPECT_EQ("new file", Read("plan.xml"));
  // The replacement is a new file under the old name, so the mode has to be carried over on
  // purpose. The mask 07777 below removes the file-type bits from st_mode.
  chmod(Native("plan.xml").c_str(), 0640);
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), Save("plan.xml", "second"));
  EXPECT_EQ("second", Read("plan.xml"));
  struct stat st;
  ASSERT_EQ(0, stat(Native("plan.xml").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  EXPECT_TRUE(Others({"plan.xml"}).empty());
}

TEST_F(AtomicWriteTest, FailuresKeepTheTargetAndLeaveNoTemporary) {
  Write("kept.vrf", "old contents");
  MakeFolder("folder.vrf");
  struct Case {
    const char* what;
    std::string name;
    DWORD error;
  } cases[] = {
      {"read-only file", "kept.vrf", ERROR_ACCESS_DENIED},
      {"folder", "folder.vrf", ERROR_ACCESS_DENIED},
      {"missing folder", "missing/x.vrf", ERROR_PATH_NOT_FOUND},
  };
  // The folder itself stays writable, so a bare rename would succeed in spite of the file's mode.
  // The refusal has to come from a check of the target.
  MakeReadOnly("kept.vrf");
  for (const auto& c : cases) EXPECT_EQ(c.error, Save(c.name, "new contents")) << c.what;
  EXPECT_EQ("old contents", Read("kept.vrf"));

  // A write that the disk cannot take (here a file-size limit).
  chmod(Native("kept.vrf").c_str(), 0644);
  {
    // The limit holds only within this block, so it no longer applies when the old contents are
    // read back. 100 bytes against 16 make the write fail part of the way through.
    testsupport::FileSizeLimit limit(16);
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), Save("kept.vrf", std::string(100, 'x')));
  }
  EXPECT_EQ("old contents", Read("kept.vrf"));
  EXPECT_TRUE(Others({"kept.vrf", "folder.vrf"}).empty());
}

TEST_F(AtomicWriteTest, RemovesTemporariesOfEndedProcessesOnly) {
  const std::string dead = std::to_string(testsupport::EndedProcessId());
  // The process that started the test serves as a saver that is still running.
  const std::string living = std::to_string(getppid());
  // A library given a temporary's path saves through a temporary of its own:
  // killed then, it leaves a temporary of the temporary, which goes once
  // none of its savers runs.
  const std::string nested = "plan.vrf.~" + dead + ".1.tmp.~" + dead + ".2.tmp";
  const std::string nestedLiving = "plan.vrf.~" + dead + ".1.tmp.~" + living + ".2.tmp";
  const std::string nestedInLiving = "plan.vrf.~" + living + ".1.tmp.~" + dead + ".2.tmp";
  // Three of these names must go: the two plain forms that carry the ended process's number, and
  // the nested one whose savers have both ended. The rest belong to another file, name a running
  // process, or do not fit the pattern, such as an "x" where the counter belongs.
  for (const std::string& name : std::vector<std::string>{"plan.vrf.~" + dead + ".0.tmp", "plan.vrf.tmp" + dead,
                                                         "plan.vrf.~" + living + ".3.tmp", "other.vrf.~" + dead + ".0.tmp",
                                                         "plan.vrf.~" + dead + ".x.tmp", "plan.vrf.~notes", nested,
                                                         nestedLiving, nestedInLiving,
                                                         "plan.vrf.~" + dead + ".1.tmp.~" + dead + ".tmp"})
    Write(name, "left behind");
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), Save("plan.vrf", "saved"));
  auto others = Others({"plan.vrf"});
  // A name that fits the pattern only in part stays, even with an ended process's number in it,
  // because it could be a user's own file.
  std::vector<std::string> kept = {"other.vrf.~" + dead + ".0.tmp", "plan.vrf.~" + dead + ".x.tmp",
                                   "plan.vrf.~" + living + ".3.tmp", "plan.vrf.~notes", nestedLiving, nestedInLiving,
                                   "plan.vrf.~" + dead + ".1.tmp.~" + dead + ".tmp"};
  std::sort(others.begin(), others.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, others);
}

TEST_F(AtomicWriteTest, SavingThroughALinkReplacesTheFileItPointsTo) {
  MakeFolder("real");
  Write("real/plan.vrf", "old contents");
  chmod(Native("real/plan.vrf").c_str(), 0640);
  const bool bRoot = geteuid() == 0;  // only then may the owner be someone else
  if (bRoot) {
    ASSERT_EQ(0, chown(Native("real/plan.vrf").c_str(), 4321, 4322));
  }
  // A relative link, and an absolute link to that link.
  ASSERT_EQ(0, symlink("real/plan.vrf", Native("plan.vrf").c_str()));
  // alias.vrf reaches the file in two steps, so the save has to follow links until it meets
  // something that is not one.
  ASSERT_EQ(0, symlink(Native("plan.vrf").c_str(), Native("alias.vrf").c_str()));
  // A link to a file not yet made, and two links pointing at each other.
  ASSERT_EQ(0, symlink("real/fresh.vrf", Native("fresh.vrf").c_str()));
  ASSERT_EQ(0, symlink("loop-b", Native("loop-a").c_str()));
  ASSERT_EQ(0, symlink("loop-a", Native("loop-b").c_str()));

  for (const char* name : {"plan.vrf", "alias.vrf"}) {
    SCOPED_TRACE(name);
    // The text names the link in use, so the second pass cannot succeed on bytes left by the
    // first.
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), Save(name, std::string("through ") + name));
    EXPECT_EQ(std::string("through ") + name, Read("real/plan.vrf"));
    struct stat st;
    ASSERT_EQ(0, stat(Native("real/plan.vrf").c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    if (bRoot) {
      EXPECT_EQ(4321u, st.st_uid);
      EXPECT_EQ(4322u, st.st_gid);
    }
  }
  // The link points to a file that does not exist yet. The save makes that file and leaves the
  // link in place.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), Save("fresh.vrf", "new file"));
  EXPECT_EQ("new file", Read("real/fresh.vrf"));
  // Two links that point at each other lead to no file. Only the failure is required, not a
  // particular error code.
  EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), Save("loop-a", "nowhere"));
  for (const char* link : {"plan.vrf", "alias.vrf", "fresh.vrf", "loop-a", "loop-b"})
    EXPECT_TRUE(std::filesystem::is_symlink(Native(link))) << link;
  EXPECT_TRUE(Others({"real", "plan.vrf", "alias.vrf", "fresh.vrf", "loop-a", "loop-b"}).empty());
  // Exactly plan.vrf and fresh.vrf are in the real folder. A temporary left beside the file a link
  // points to would show up here, not in the check above.
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(Native("real")), std::filesystem::directory_iterator()));
}

// The layer's writers of whole files (a save, a copy) under a full disk, a
// read-only folder, a folder in the file's place and a link.
TEST_F(AtomicWriteTest, WholeFileWritersKeepTheOldFileUnderFaults) {
  // The saves write 200 letters n and the copy writes 200 letters s, so the bytes found in a
  // target show which writer made them.
  const std::string bytes(200, 'n');
  Write("source.dxf", std::string(200, 's'));
  const CString szSource = Win("source.dxf");
  // A row holds a label, the target's name, a writer that reports success as true, and a test of
  // the bytes it should have left.
  const testsupport::WriterCase cases[] = {
      {"save", "plan.vrf",
       [&](const std::filesystem::path& target) {
         return port::WriteFileAtomically(target.string(), bytes.data(), bytes.size()) == ERROR_SUCCESS;
       },
       [&](const std::string& written) { return written == bytes; }},
      // A picture, replaced without waiting for the disk.
      {"save without flush", "diagram.bmp",
       [&](const std::filesystem::path& target) {
         const port::FilePiece piece{bytes.data(), bytes.size()};
         return port::WriteFileAtomically(target.string(), &piece, 1, false) == ERROR_SUCCESS;
       },
       [&](const std::string& written) { return written == bytes; }},
      {"copy", "drawing.dxf",
       [&](const std::filesystem::path& target) {
         return CopyFileW(szSource, testsupport::WinPath(target), FALSE) != FALSE;
       },
       [&](const std::string& written) { return written == std::string(200, 's'); }},
  };
  for (const auto& c : cases) testsupport::ExpectWriterKeepsOldFile(c);
}

// A copy that must not replace anything refuses a link of the target's name,
// even one that points nowhere, and leaves nothing behind.
TEST_F(AtomicWriteTest, ACopyThatMayNotReplaceRefusesEveryEntryOfTheName) {
  Write("source.txt", "source");
  ASSERT_EQ(0, symlink("nowhere.txt", Native("dangling.txt").c_str()));
  // A check that follows links would find nothing at dangling.txt and go ahead. The refusal
  // requires looking at the entry itself.
  EXPECT_FALSE(CopyFileW(Win("source.txt"), Win("dangling.txt"), TRUE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
  EXPECT_TRUE(std::filesystem::is_symlink(Native("dangling.txt")));
  EXPECT_FALSE(Exists("nowhere.txt"));
  EXPECT_TRUE(CopyFileW(Win("source.txt"), Win("new.txt"), TRUE));
  EXPECT_EQ("source", Read("new.txt"));
  EXPECT_TRUE(Others({"source.txt", "dangling.txt", "new.txt"}).empty());
}

// A writer that replaces its temporary under its path (as a library writing
// to a path does) still has the new file put in the target's place, with the
// old file's permissions; one that is dropped leaves nothing.
TEST_F(AtomicWriteTest, AStreamedTemporaryReplacesTheTargetOnlyWhenCommitted) {
  Write("page.htm", "old page");
  chmod(Native("page.htm").c_str(), 0640);
  {
    // The block sets the temporary's lifetime: the destructor runs at its end, whether or not
    // Commit was called.
    port::SaveTemporary temp(Native("page.htm"));
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), temp.Error());
    EXPECT_EQ(temp.Target(), Native("page.htm"));
    EXPECT_TRUE(port::IsSaveTemporary(temp.Path()));
    // Acts as such a library: it writes a second file and renames it over the temporary. The
    // descriptor opened by the temporary then no longer refers to the file at Path(), so Commit
    // has to go by the path.
    testsupport::WriteFile(temp.Path() + ".lib", "new page");
    ASSERT_EQ(0, rename((temp.Path() + ".lib").c_str(), temp.Path().c_str()));
    EXPECT_EQ("old page", Read("page.htm"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), temp.Commit());
  }
  EXPECT_EQ("new page", Read("page.htm"));
  struct stat st;
  ASSERT_EQ(0, stat(Native("page.htm").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  {
    // Commit is left out here, so the half-written text must disappear with the object and the
    // page must keep its contents.
    port::SaveTemporary temp(Native("page.htm"));
    const std::string text = "half a page";
    ASSERT_EQ(static_cast<ssize_t>(text.size()), ::write(temp.Descriptor(), text.data(), text.size()));
  }
  EXPECT_EQ("new page", Read("page.htm"));
  EXPECT_TRUE(Others({"page.htm"}).empty());
}

// While a file is saved, its temporary beside it is the owner's alone (a
// private project has no readable copy); the saved file has the old file's
// permissions, a new file those the creation mask leaves.
TEST_F(AtomicWriteTest, TemporariesAreTheOwnersAloneUntilCommitted) {
  // The creation mask belongs to the process, so the old one is kept and set back at the end of
  // the test.
  const mode_t mask = umask(027);
  // The mask 027 would strip bits from 0644 and 0664, giving 0640 for both. These modes come
  // through only if they are set explicitly on the saved file.
  for (const mode_t mode : {mode_t{0600}, mode_t{0644}, mode_t{0664}}) {
    SCOPED_TRACE(mode);
    Write("private.vrf", "old");
    ASSERT_EQ(0, chmod(Native("private.vrf").c_str(), mode));
    port::SaveTemporary temp(Native("private.vrf"));
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), temp.Error());
    struct stat st;
    ASSERT_EQ(0, stat(temp.Path().c_str(), &st));
    // Checked before the first byte is written, so the temporary has to be private from the start
    // and not only by the time it is committed.
    EXPECT_EQ(0600u, st.st_mode & 07777);
    ASSERT_TRUE(temp.Append("new", 3));
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), temp.Commit());
    ASSERT_EQ(0, stat(Native("private.vrf").c_str(), &st));
    EXPECT_EQ(mode, st.st_mode & 07777);
  }
  std::filesystem::remove(Native("private.vrf"));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), Save("fresh.vrf", "new file"));
  struct stat st;
  ASSERT_EQ(0, stat(Native("fresh.vrf").c_str(), &st));
  // A new file has no older mode to take over. 0666 without the bits of 027 gives 0640.
  EXPECT_EQ(0640u, st.st_mode & 07777);
  umask(mask);
  EXPECT_TRUE(Others({"fresh.vrf"}).empty());
}

// Judges the text alone, so the files need not exist. The last component must have a name before
// ".~", then a process number, a counter and ".tmp" at its very end. An earlier ".~b" does no
// harm, while "/p/.~1.0.tmp" has no name in front and ".~123.tmp" has no counter.
TEST_F(AtomicWriteTest, TemporariesAreKnownByName) {
  const struct Case {
    const char* path;
    bool bTemporary;
  } cases[] = {
      {"/p/plan.vrf.~123.0.tmp", true}, {"/p/a.~b.vrf.~9.17.tmp", true}, {"plan.vrf.~123.0.tmp", true},
      {"/p/plan.vrf", false},           {"/p/plan.vrf.~x.0.tmp", false}, {"/p/plan.vrf.~123.tmp", false},
      {"/p/.~1.0.tmp", false},          {"/p/plan.vrf.~123.0.tmp/x", false},
      {"/p/plan.vrf.~12.0.tmp.~12.1.tmp", true}, {"/p/plan.vrf.~12.0.tmp.~12.tmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bTemporary, port::IsSaveTemporary(c.path)) << c.path;
}

// ---- CFile ----

class CFileTest : public TempFolderTest {};

TEST_F(CFileTest, WritesReadsSeeksAndSizes) {
  {
    CFile file;
    ASSERT_TRUE(file.Open(Win(L"data.bin"), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite));
    file.Write("hello world", 11);
    EXPECT_EQ(11u, file.GetLength());
    EXPECT_EQ(11u, file.GetPosition());
    file.SeekToBegin();
    char buffer[16] = {};
    EXPECT_EQ(5u, file.Read(buffer, 5));
    EXPECT_STREQ("hello", buffer);
    // Two bytes back from the end of 11 gives position 9, so the next read gets 2 of the 10 bytes
    // asked for and the one after it gets 0.
    EXPECT_EQ(9u, file.Seek(-2, CFile::end));
    EXPECT_EQ(2u, file.Read(buffer, 10));  // a short read at the end
    EXPECT_EQ(0u, file.Read(buffer, 10));
    // Cuts "hello world" to its first four bytes, which leaves "hell" on disk.
    file.SetLength(4);
    EXPECT_EQ(4u, file.SeekToEnd());
    EXPECT_EQ(Win(L"data.bin"), file.GetFilePath());
    EXPECT_EQ(CString(L"data.bin"), file.GetFileName());
    EXPECT_EQ(CString(L"data"), file.GetFileTitle());
    file.Close();
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);
  }
  EXPECT_EQ("hell", Read("data.bin"));

  {
    // With modeNoTruncate, modeCreate opens an existing file without emptying it. DATA.BIN must
    // find data.bin, so the added letter turns "hell" into "hello".
    CFile file(Win(L"DATA.BIN"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    file.SeekToEnd();
    file.Write("o", 1);
  }
  EXPECT_EQ("hello", Read("data.bin"));
  {
    // Without modeNoTruncate, opening is enough to empty the file, even when nothing is written.
    CFile file(Win(L"data.bin"), CFile::modeCreate | CFile::modeWrite);
  }
  EXPECT_EQ("", Read("data.bin"));

  CFileStatus status;
  Write("data.bin", "12345");
  ASSERT_TRUE(CFile::GetStatus(Win(L"Data.bin"), status));
  EXPECT_EQ(5u, status.m_size);
  EXPECT_EQ(CFile::archive, status.m_attribute);
  // Allows a minute either way, because the test needs only a plausible time in the right unit and
  // epoch, not an exact one.
  EXPECT_LT(std::abs(static_cast<long long>(CTime::GetCurrentTime().GetTime() - status.m_mtime.GetTime())), 60);
  EXPECT_FALSE(CFile::GetStatus(Win(L"none"), status));
}

// The causes keep a missing file and a missing folder apart. Opening a folder for reading would
// succeed natively, so the layer has to refuse it, and a refused modeCreate must not have emptied
// locked.txt first.
TEST_F(CFileTest, OpenFailuresGiveTheCauseAndTheConstructorThrows) {
  MakeFolder("Folder");
  Write("locked.txt", "keep");
  MakeReadOnly("locked.txt");
  struct Case {
    const wchar_t* name;
    UINT flags;
    int cause;
  } cases[] = {
      {L"missing.txt", CFile::modeRead, CFileException::fileNotFound},
      {L"nofolder\\x.txt", CFile::modeRead, CFileException::badPath},
      {L"nofolder\\x.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
      {L"Folder", CFile::modeRead, CFileException::accessDenied},
      {L"locked.txt", CFile::modeWrite, CFileException::accessDenied},
      {L"locked.txt", CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.name).str().size());
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Win(c.name), c.flags, &error));
    EXPECT_EQ(c.cause, error.m_cause);
    EXPECT_EQ(Win(c.name), error.m_strFileName);

    // -1 stands for "nothing was thrown", so a constructor that fails silently cannot pass.
    int thrown = -1;
    try {
      CFile throwing(Win(c.name), c.flags);
    } catch (CFileException* e) {
      // MFC exceptions are thrown as pointers. The cause has to be read before Delete frees the
      // object.
      thrown = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(c.cause, thrown);
  }
  EXPECT_EQ("keep", Read("locked.txt"));
  CFile file;
  EXPECT_TRUE(file.Open(Win(L"locked.txt"), CFile::modeRead));

  CFileException error(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, L"\\x\\plan.dat");
  wchar_t message[64];
  ASSERT_TRUE(error.GetErrorMessage(message, 64));
  EXPECT_STREQ(L"\\x\\plan.dat was not found.", message);
  // Six characters leave room for five and the terminator, so the message is cut to "\x\pl" and
  // the call still succeeds.
  ASSERT_TRUE(error.GetErrorMessage(message, 6));
  EXPECT_STREQ(L"\\x\\pl", message);
}

TEST_F(CFileTest, ReadWriteAndSeekErrorsThrow) {
  Write("in.txt", "abc");
  CFile file(Win(L"in.txt"), CFile::modeRead);
  // Runs an action and returns the cause it threw, or -1 if it threw nothing. The last calls below
  // therefore expect -1 as the sign of success.
  auto causeOf = [](auto action) {
    try {
      action();
    } catch (CFileException* e) {
      int cause = e->m_cause;
      e->Delete();
      return cause;
    }
    return -1;
  };
  EXPECT_EQ(CFileException::accessDenied, causeOf([&] { file.Write("x", 1); }));
  EXPECT_EQ(CFileException::badSeek, causeOf([&] { file.Seek(-10, CFile::begin); }));
  EXPECT_EQ(CFileException::fileNotFound, causeOf([&] { CFile::Remove(Win(L"none.txt")); }));
  EXPECT_EQ(CFileException::fileNotFound, causeOf([&] { CFile::Rename(Win(L"none.txt"), Win(L"b.txt")); }));
  // The file is still open through the object above, which does not stop a native rename. Neither
  // name is given in the disk's own spelling in this call or the removal after it, except for the
  // new name.
  EXPECT_EQ(-1, causeOf([&] { CFile::Rename(Win(L"IN.TXT"), Win(L"moved.txt")); }));
  EXPECT_TRUE(Exists("moved.txt"));
  EXPECT_EQ(-1, causeOf([&] { CFile::Remove(Win(L"Moved.txt")); }));
  EXPECT_FALSE(Exists("moved.txt"));
}

// Writes beyond a file-size limit throw as a full disk does; the signal such
// a write raises, which would end the process, is never delivered.
TEST_F(CFileTest, WritesBeyondAFileSizeLimitThrowInsteadOfEndingTheProcess) {
  const std::string bytes(100, 'x');
  const struct Case {
    const char* szName;
    std::function<void()> write;
  } cases[] = {
      {"CFile::Write",
       [&] {
         CFile file(Win(L"a.bin"), CFile::modeCreate | CFile::modeWrite);
         file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
       }},
      {"CFile::SetLength",
       [&] {
         CFile file(Win(L"b.bin"), CFile::modeCreate | CFile::modeWrite);
         file.SetLength(1000);
       }},
      {"CStdioFile::Close",
       [&] {
         // Buffered text may reach the disk only when the file is closed, so writing and closing
         // both lie inside the action whose exception is caught.
         CStdioFile file(Win(L"c.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
         file.WriteString(CString(bytes.c_str()));
         file.Close();
       }},
      {"CStdioFileEx::WriteString",
       [&] {
         CStdioFileEx file;
         file.Open(Win(L"d.htm"), CFile::modeCreate | CFile::modeWrite | CFile::typeText | CStdioFileEx::modeWriteUnicode);
         // 100 texts of 100 characters make 20000 bytes in UTF-16, far beyond the limit of 16.
         for (int i = 0; i < 100; ++i) file.WriteString(CString(bytes.c_str()));
         file.Close();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    // A new limit for each row, so the signals it counts belong to that row alone. It must outlive
    // the write, including the file object's destructor.
    testsupport::FileSizeLimit limit(16);
    DWORD error = ERROR_SUCCESS;
    try {
      c.write();
    } catch (CFileException* e) {
      error = static_cast<DWORD>(e->m_lOsError);
      e->Delete();
    }
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), error);
    EXPECT_EQ(0, limit.Raised());
  }
}

// ---- CStdioFile ----

class StdioFileTest : public TempFolderTest {
 protected:
  // Reads until ReadString reports the end. A last line without a line end still counts, while an
  // end after the last line adds no empty one. The flags decide whether the file is read as text
  // or as raw units.
  std::vector<std::wstring> Lines(const CString& path, UINT flags = CFile::modeRead | CFile::typeText) {
    std::vector<std::wstring> lines;
    CStdioFile file;
    EXPECT_TRUE(file.Open(path, flags));
    CString line;
    while (file.ReadString(line)) lines.push_back(line.str());
    return lines;
  }
};

TEST_F(StdioFileTest, ReadsAnsiAndUtf16TextLineByLine) {
  typedef std::vector<std::wstring> Lines_;
  // The bytes FC, DF and 80 are letters of the ANSI code page, and 80 must come back as the euro
  // sign. Both CR LF and a bare LF end a line, and the empty line between them is kept.
  Write("ansi.txt", "Gr\xfc\xdf\r\n\r\nline\n\x80 last");
  EXPECT_EQ((Lines_{L"Gr\u00fc\u00df", L"", L"line", L"\u20ac last"}), Lines(Win(L"ANSI.txt")));

  std::string utf16 = "\xff\xfe";
  for (wchar_t ch : std::wstring(L"\u4e2d\u6587\r\nzwei\r\n")) {
    // Low byte first, as the mark FF FE announces. One pair of bytes is enough for each of these
    // characters, since none lies beyond U+FFFF.
    utf16.push_back(static_cast<char>(ch & 0xFF));
    utf16.push_back(static_cast<char>(ch >> 8));
  }
  // U+1F600 is the pair D83D DE00, stored as 3D D8 00 DE. The length 4 is given because the text
  // contains a zero byte. Read back, the pair becomes a single wide character.
  utf16 += std::string("\x3d\xd8\x00\xde", 4);  // U+1F600 as a surrogate pair
  Write("wide.txt", utf16);
  EXPECT_EQ((Lines_{L"\u4e2d\u6587", L"zwei", L"\U0001F600"}), Lines(Win(L"wide.txt")));
  // binary mode reads raw UTF-16 units: the byte-order mark and "\r" stay
  EXPECT_EQ((Lines_{L"\ufeff\u4e2d\u6587\r", L"zwei\r", L"\U0001F600"}),
            Lines(Win(L"wide.txt"), CFile::modeRead | CFile::typeBinary));

  Write("empty.txt", "");
  EXPECT_TRUE(Lines(Win(L"empty.txt")).empty());
}

TEST_F(StdioFileTest, ReadStringIntoABufferKeepsTheLineEndAndHonoursTheLimit) {
  Write("t.txt", "abcdef\r\ngh");
  CStdioFile file(Win(L"t.txt"), CFile::modeRead | CFile::typeText);
  // Room for four characters and the terminator. The line "abcdef" therefore comes in two parts,
  // "abcd" and "ef" with its line end, where CR LF has become a single line feed. After "gh" the
  // next call returns null.
  wchar_t buffer[5];
  ASSERT_NE(nullptr, file.ReadString(buffer, 5));
  EXPECT_STREQ(L"abcd", buffer);
  ASSERT_NE(nullptr, file.ReadString(buffer, 5));
  EXPECT_STREQ(L"ef\n", buffer);
  ASSERT_NE(nullptr, file.ReadString(buffer, 5));
  EXPECT_STREQ(L"gh", buffer);
  EXPECT_EQ(nullptr, file.ReadString(buffer, 5));
}

TEST_F(StdioFileTest, WritesTextInTheAnsiCodePageWithWindowsLineEnds) {
  {
    // The file closes at the end of its block, so all the text is on disk before it is read back.
    CStdioFile file(Win(L"out.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString(L"Gr\u00fc\u00df\nzwei\n");
  }
  EXPECT_EQ("Gr\xfc\xdf\r\nzwei\r\n", Read("out.txt"));
  {
    // writing without emptying the file appends, as MFC's stream modes do
    CStdioFile file(Win(L"OUT.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText);
    file.WriteString(L"drei");
  }
  EXPECT_EQ("Gr\xfc\xdf\r\nzwei\r\ndrei", Read("out.txt"));
  {
    CStdioFile file(Win(L"raw.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString(L"a\n\u4e2d");
  }
  // Binary mode writes each character as a two-byte unit and adds no carriage return: 61 00, 0A
  // 00, 2D 4E. The length 6 keeps the zero bytes in the expected text.
  EXPECT_EQ(std::string("a\0\n\0\x2d\x4e", 6), Read("raw.txt"));
}

TEST_F(StdioFileTest, UnicodeKitWritesTheByteOrderMarkOnceAndRawUnits) {
  {
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(Win(L"page.htm"), CFile::modeCreate | CFile::modeWrite | CFile::typeText |
                                                 CStdioFileEx::modeWriteUnicode));
    file.WriteString(L"<p>");
    // A second write shows that the mark is not repeated. The line feed stays a single unit,
    // although the file is opened as text.
    file.WriteString(L"\n\u00e9</p>");
    file.Close();
  }
  // Two bytes for the mark and nine units of two bytes each make 20. The length is needed because
  // the text is full of zero bytes.
  const std::string expected("\xff\xfe<\0p\0>\0\n\0\xe9\0<\0/\0p\0>\0", 20);
  EXPECT_EQ(expected, Read("page.htm"));
  std::vector<std::wstring> lines = Lines(Win(L"page.htm"));
  EXPECT_EQ((std::vector<std::wstring>{L"<p>", L"\u00e9</p>"}), lines);
}

// A text longer than the writers' pieces, with line feeds and letters beyond
// the code page: the same bytes as the whole text converted at once, in each
// of the writers' encodings.
TEST_F(StdioFileTest, LongTextsAreWrittenAsWholeTextsConvert) {
  std::wstring text;
  // Every 50th character is a line feed and every 7th is U+0416. At i = 49 both rules apply and
  // the line feed wins.
  for (int i = 0; text.size() < 200000; i++)
    text += (i % 50 == 49) ? L'\n' : (i % 7 == 0) ? L'\u0416' : static_cast<wchar_t>(L'a' + i % 26);
  // What the text modes should write: a carriage return before each line feed. The binary and
  // Unicode rows compare with the text as it is.
  std::wstring withCrLf;
  for (wchar_t ch : text) {
    if (ch == L'\n') withCrLf += L'\r';
    withCrLf += ch;
  }
  struct Case {
    const char* szCase;
    std::string head;  // what the file holds before the write
    UINT nFlags;
    bool bKit;
    std::string expected;
  } cases[] = {
      {"ANSI text", "", CFile::modeCreate | CFile::modeWrite | CFile::typeText, false,
       port::WideToMultiByte(withCrLf, CP_ACP)},
      {"UTF-8 text", "\xEF\xBB\xBF", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText,
       false, "\xEF\xBB\xBF" + port::WideToMultiByte(withCrLf, CP_UTF8)},
      {"binary", "", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, false, port::ToUtf16LE(text)},
      {"Unicode kit", "", CFile::modeCreate | CFile::modeWrite | CFile::typeText | CStdioFileEx::modeWriteUnicode, true,
       "\xff\xfe" + port::ToUtf16LE(text)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    // In the UTF-8 row the mark must already be in the file when it is opened without being
    // emptied, because the writer takes its encoding from there. The other rows start empty.
    Write("long.txt", c.head);
    if (c.bKit) {
      CStdioFileEx file;
      ASSERT_TRUE(file.Open(Win(L"long.txt"), c.nFlags));
      file.WriteString(text.c_str());
    } else {
      CStdioFile file(Win(L"long.txt"), c.nFlags);
      file.WriteString(text.c_str());
    }
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both texts, hundreds of thousands
    // of bytes, on a failure.
    EXPECT_TRUE(Read("long.txt") == c.expected) << "the bytes differ from the whole text's";
  }
}

// ---- CFileFind ----

class FileFindTest : public TempFolderTest {};

TEST_F(FileFindTest, VisitsEveryEntryIncludingTheLast) {
  MakeFolder("Plans/Old");
  Write("Plans/first.dat", "1234");
  Write("Plans/Second.DAT", "");
  CFileFind finder;
  std::vector<std::wstring> names, paths;
  BOOL more = finder.FindFile(Win(L"PLANS\\*.*"));
  ASSERT_TRUE(more);
  int dots = 0, folders = 0;
  while (more) {
    // FindFile alone makes no entry current, so the first one is fetched here too. The call
    // returns FALSE when it has just reached the last entry, so the body must still handle that
    // entry before the loop ends.
    more = finder.FindNextFile();
    if (finder.IsDots()) {
      ++dots;
      continue;
    }
    if (finder.IsDirectory()) ++folders;
    names.push_back(finder.GetFileName().str());
    paths.push_back(finder.GetFilePath().str());
    if (finder.GetFileName() == L"first.dat") {
      EXPECT_EQ(4u, finder.GetLength());
      EXPECT_EQ(CString(L"first"), finder.GetFileTitle());
    }
  }
  EXPECT_EQ(2, dots);
  EXPECT_EQ(1, folders);
  EXPECT_EQ((std::vector<std::wstring>{L"first.dat", L"Old", L"Second.DAT"}), names);
  // The folder part repeats the pattern as typed, PLANS, and only the name comes from the disk.
  EXPECT_EQ(Win(L"PLANS\\first.dat").str(), paths[0]);

  // an empty folder still holds its dots, so a folder test finds it
  EXPECT_TRUE(finder.FindFile(Win(L"plans\\old\\*.*")));
  EXPECT_FALSE(finder.FindFile(Win(L"plans\\none\\*.*")));
  EXPECT_TRUE(finder.FindFile(Win(L"Plans\\Old")));
  // The entry's properties can be asked for only after this call, even when the pattern names a
  // single folder.
  finder.FindNextFile();
  EXPECT_TRUE(finder.IsDirectory());
  EXPECT_FALSE(finder.IsDots());
  finder.Close();
  // Closing the search drops the current entry, so its name is empty again.
  EXPECT_EQ(CString(), finder.GetFileName());
}

}  // namespace
