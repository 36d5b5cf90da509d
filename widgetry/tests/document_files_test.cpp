// The files the document stand-ins show: a name taken is never taken again,
// whoever took it, at whatever moment; a link of the name is never followed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DocumentFiles.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"
#include "win/paths.h"

namespace {

using DocumentFiles = testsupport::TempFolderTest;

// One program's documents of one second, after another program's under the
// first name and a link of the second: each goes to a name of its own, the
// other file and the link's target stay as they were.
TEST_F(DocumentFiles, ANameTakenIsNeverTakenAgain) {
  const CString szFolder = CString(port::WindowsPath(Path().string()).c_str()) + L"\\";
  Write("Report 2026-03-09 120000.docx", "another program's report");
  ASSERT_EQ(0, ::symlink(Native("elsewhere.docx").c_str(), Native("Report 2026-03-09 120000 (2).docx").c_str()));
  std::vector<std::string> names;
  for (const char* bytes : {"first", "second"}) {
    CString szPath;
    ASSERT_EQ(widgetry_documents::WriteNewFile(szFolder, L"Report 2026-03-09 120000", L"docx", bytes, szPath),
              static_cast<DWORD>(ERROR_SUCCESS));
    names.push_back(std::filesystem::path(port::NativePath(szPath.GetString())).filename().string());
    EXPECT_EQ(Read(names.back()), bytes);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Report 2026-03-09 120000 (3).docx", "Report 2026-03-09 120000 (4).docx"}));
  EXPECT_EQ(Read("Report 2026-03-09 120000.docx"), "another program's report");
  EXPECT_TRUE(std::filesystem::is_symlink(Native("Report 2026-03-09 120000 (2).docx")));
  EXPECT_FALSE(Exists("elsewhere.docx"));
}

// Documents of one name written at the same moment each get a file of their
// own, whole; none replaces another.
TEST_F(DocumentFiles, DocumentsWrittenAtOnceNeverShareAFile) {
  const CString szFolder = CString(port::WindowsPath(Path().string()).c_str()) + L"\\";
  constexpr int kWriters = 8;
  std::vector<std::string> contents(kWriters);
  std::vector<CString> paths(kWriters);
  std::vector<DWORD> errors(kWriters, ERROR_FILE_EXISTS);
  for (int i = 0; i < kWriters; i++) contents[i] = std::string(200000, static_cast<char>('a' + i));
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; i++)
    writers.emplace_back([&, i] {
      errors[i] = widgetry_documents::WriteNewFile(szFolder, L"Quotation", L"xlsx", contents[i], paths[i]);
    });
  for (std::thread& t : writers) t.join();
  std::vector<std::string> seen;
  for (int i = 0; i < kWriters; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(errors[i], static_cast<DWORD>(ERROR_SUCCESS));
    const std::string native = port::NativePath(paths[i].GetString());
    EXPECT_EQ(testsupport::ReadFile(native), contents[i]);
    seen.push_back(native);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  size_t nFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Path())) nFiles += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(nFiles, static_cast<size_t>(kWriters));
}

// The documents folder is the desktop's, found as xdg-user-dir finds it: the
// environment's, else the one user-dirs.dirs names (under $HOME or absolute),
// else the home folder.
TEST_F(DocumentFiles, TheDocumentsFolderIsTheDesktops) {
  testsupport::ScopedEnvironment home("HOME", Native("home"));
  testsupport::ScopedEnvironment config("XDG_CONFIG_HOME", Native("config"));
  MakeFolder("config");
  const struct {
    const char* szWhat;
    const char* szEnvironment;  // XDG_DOCUMENTS_DIR; empty: not set
    const char* szUserDirs;     // user-dirs.dirs; null: none
    std::string folder;
  } cases[] = {
      {"the environment's", "/srv/papers", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/srv/papers"},
      {"under $HOME", "", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", Native("home") + "/Dokumente"},
      {"absolute", "", "  XDG_DOCUMENTS_DIR=\"/data/docs\"\n", "/data/docs"},
      {"no documents named", "", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", Native("home")},
      {"no user-dirs.dirs", "", nullptr, Native("home")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    testsupport::ScopedEnvironment documents("XDG_DOCUMENTS_DIR", c.szEnvironment);
    std::error_code ec;
    std::filesystem::remove(Native("config/user-dirs.dirs"), ec);
    if (c.szUserDirs != nullptr) Write("config/user-dirs.dirs", c.szUserDirs);
    EXPECT_EQ(port::NativePath(widgetry_documents::DocumentsFolder().GetString()), c.folder + "/");
  }
}

}  // namespace
