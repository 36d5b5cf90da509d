// The faults every writer of a whole file must come through with the old file
// intact: a full disk (a file-size limit), a folder it may not write into, a
// folder standing in the file's place, and a target that is a symbolic link
// (which stays a link; the file behind it gets the new contents).
//
//   testsupport::WriterCase c{"drawing", "plan.dxf", [](const fs::path& target) { return Write(target); }};
//   testsupport::ExpectWriterKeepsOldFile(c);
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/FileFaults.h"
#include "testsupport/TempFolder.h"

namespace testsupport {

struct WriterCase {
  const char* szName;
  // The target's file name in the folder the case makes for it.
  std::string fileName;
  // Writes the target (a native path); true when the writer reports success.
  std::function<bool(const std::filesystem::path& target)> write;
  // Whether bytes written through the link are the writer's complete output.
  std::function<bool(const std::string& bytes)> isComplete = {};
  // The file-size limit of the full disk: below the output's size.
  rlim_t nLimit = 16;
};

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the writer once under each fault, each time in a folder of its own.
// Under a failure the writer reports failure, raises no file-size signal, the
// old file stays byte for byte and nothing else is left beside it; through a
// link it succeeds and the link stays.
inline void ExpectWriterKeepsOldFile(const WriterCase& c) {
  namespace fs = std::filesystem;
  const std::string kOld = "the old file, kept byte for byte\n";
  SCOPED_TRACE(c.szName);
  // The writer run on an old file under a fault that `during` sets up while it writes.
  const auto expectKept = [&](const char* szFault, const std::function<bool(const fs::path&)>& during) {
    SCOPED_TRACE(szFault);
    TempFolder folder;
    const fs::path target = folder.Path() / c.fileName;
    WriteFile(target, kOld);
    EXPECT_FALSE(during(target));
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{c.fileName});
  };
  expectKept("full disk", [&](const fs::path& target) {
    FileSizeLimit limit(c.nLimit);
    const bool bWritten = c.write(target);
    EXPECT_EQ(limit.Raised(), 0) << "a write beyond the limit would have ended the process";
    return bWritten;
  });
  expectKept("read-only folder", [&](const fs::path& target) {
    const std::string folder = target.parent_path().string();
    ::chmod(folder.c_str(), 0555);
    bool bWritten = true;
    {
      WithoutRightsOverride rights;
      bWritten = c.write(target);
    }
    ::chmod(folder.c_str(), 0755);
    return bWritten;
  });
  {
    SCOPED_TRACE("a folder in the file's place");
    TempFolder folder;
    const fs::path target = folder.Path() / c.fileName;
    WriteFile(target / "inside.txt", kOld);
    EXPECT_FALSE(c.write(target));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(ReadFile(target / "inside.txt"), kOld);
    EXPECT_EQ(FolderNames(target), std::vector<std::string>{"inside.txt"});
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{c.fileName});
  }
  {
    SCOPED_TRACE("a link");
    TempFolder folder;
    const fs::path target = folder.Path() / c.fileName;
    WriteFile(folder.Path() / "real" / c.fileName, kOld);
    fs::create_symlink(fs::path("real") / c.fileName, target);
    EXPECT_TRUE(c.write(target));
    EXPECT_TRUE(fs::is_symlink(target));
    const std::string bytes = ReadFile(folder.Path() / "real" / c.fileName);
    EXPECT_NE(bytes, kOld);
    if (c.isComplete) {
      EXPECT_TRUE(c.isComplete(bytes));
    }
    std::vector<std::string> names{c.fileName, "real"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FolderNames(folder.Path()), names);
    EXPECT_EQ(FolderNames(folder.Path() / "real"), std::vector<std::string>{c.fileName});
  }
}

}  // namespace testsupport
