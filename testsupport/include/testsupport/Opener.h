// The desktop's opener replaced, while the object lives, by a script that
// notes each document it is given, one line each, in "opened.txt" of a folder.
//
// The suite starts the opener and goes on without waiting for it, so a note
// may come after the action that caused it. Opened() first waits until no
// opener that this process started runs any more: what it returns is all that
// was opened, and a check that nothing was opened cannot pass while an opener
// is on its way. The object's end waits the same way, so no opener writes into
// a folder that is being removed; it must therefore end before the folder
// does (a member declared after the folder, or one of a derived fixture).
//
//   class ReportTest : public testsupport::TempFolderTest {
//     testsupport::RecordingOpener m_opener{Path()};
//   };
//   TEST_F(ReportTest, ...) {
//     ...show the document...
//     EXPECT_EQ(m_opener.Opened(), (std::vector<std::string>{Native("a.docx")}));
//   }
//
// WaitForChildren(program) waits the same way for any program the suite starts
// and does not wait for.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/TempFolder.h"
#include "win/shell.h"

namespace testsupport {

// Whether a child of this process runs `program` (a program's or a script's
// path, as it was started) and has not ended. The platform starts programs
// with posix_spawn, which returns once the child has begun to load the new
// program: the child is there from then on until it has ended (an ended child
// waiting to be collected runs nothing more). Its arguments show only once the
// program is loaded, a little later; a child that shows none yet may be the
// program and counts as running it.
inline bool ChildRuns(const std::string& program) {
  const pid_t self = ::getpid();
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return false;
  bool bRuns = false;
  while (!bRuns) {
    const dirent* entry = ::readdir(proc);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string base = "/proc/" + name;
    std::string stat;
    std::getline(std::ifstream(base + "/stat"), stat);
    const size_t close = stat.rfind(')');
    char state = 0;
    int parent = 0;
    if (close == std::string::npos || std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    if (parent != self || state == 'Z' || state == 'X') continue;
    // Its arguments: a script runs as "/bin/sh <script> ...".
    std::ifstream in(base + "/cmdline", std::ios::binary);
    const std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bRuns = command.empty() && ::access(base.c_str(), F_OK) == 0;
    for (size_t from = 0; from < command.size() && !bRuns;) {
      const size_t end = std::min(command.find('\0', from), command.size());
      bRuns = command.compare(from, end - from, program) == 0;
      from = end + 1;
    }
  }
  ::closedir(proc);
  return bRuns;
}

// Waits until no child of this process runs `program` any more. One that runs
// on after a minute fails the test (false).
inline bool WaitForChildren(const std::string& program) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (ChildRuns(program)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << program << " still runs after a minute";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class RecordingOpener {
 public:
  explicit RecordingOpener(const std::filesystem::path& folder)
      : m_script((folder / "opener.sh").string()), m_notes(folder / "opened.txt") {
    WriteFile(m_script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + Quoted(m_notes.string()) + "\n");
    ::chmod(m_script.c_str(), 0755);
    port::SetShellOpener(m_script);
  }
  ~RecordingOpener() {
    Settle();
    port::SetShellOpener("");
  }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // The documents the openers were given, in the order they noted them, once
  // every opener started so far has ended.
  std::vector<std::string> Opened() const {
    Settle();
    std::vector<std::string> lines;
    std::ifstream in(m_notes);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The last of them; empty when nothing was opened.
  std::string Last() const {
    const std::vector<std::string> lines = Opened();
    return lines.empty() ? std::string() : lines.back();
  }
  // Forgets what was opened so far (once its openers have ended).
  void Clear() const {
    Settle();
    std::error_code ec;
    std::filesystem::remove(m_notes, ec);
  }

  // Waits until no opener started by this process still runs.
  bool Settle() const { return WaitForChildren(m_script); }

 private:
  static std::string Quoted(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  std::string m_script;
  std::filesystem::path m_notes;
};

}  // namespace testsupport
