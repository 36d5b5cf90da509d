/*
 * Converts a document by running soffice as a child process and reports the outcome so that a test
 * can assert on it. The conversion empties its output folder, gives the child a throwaway profile
 * and a file for what it prints, then polls until the child ends or the time limit passes. Exit
 * status, printed text and expected file name travel in the result, which Succeeded() judges
 * afterwards. The PATH search is separate: the conversion does not call it.
 */
#include "testsupport/LibreOffice.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "testsupport/Output.h"

extern char** environ;

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// A file URL of an absolute path, every byte but the unreserved ones and '/'
// escaped, as -env:UserInstallation wants it.
std::string FileUrl(const fs::path& path) {
  std::string url = "file://";
  // Unsigned, since a negative char would be invalid for isalnum and would index outside kHex.
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
      url += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// For failure messages only; the child gets the arguments unquoted.
std::string Quoted(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += (text.empty() ? "'" : " '") + arg + "'";
  return text;
}

// A folder of its own in the temporary folder, removed with what is in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "libreoffice-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure m_path stays empty, which the user of the
    // object must check.
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!m_path.empty()) fs::remove_all(m_path, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

}  // namespace

bool LibreOfficeInstalled() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path program = fs::path(folder.empty() ? "." : folder) / "soffice";
    // Folders commonly pass the X_OK test too, hence the second check.
    if (::access(program.c_str(), X_OK) == 0 && !fs::is_directory(program)) return true;
  }
  return false;
}

::testing::AssertionResult LibreOfficeConversion::Succeeded() const {
  std::error_code ec;
  const bool there = fs::exists(file, ec);
  // Both are required: an exit status of 0 without the file still counts as a failure.
  if (status == 0 && there) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "LibreOffice did not convert " << document << ": ";
  // Tested first, because a killed child also has an exit status, 137.
  if (timedOut)
    failure << "killed at the time limit";
  else if (status == -1)
    failure << "soffice could not be started";
  else
    failure << "exit status " << status;
  failure << ", " << file << (there ? " written" : " missing") << "\n" << command << "\nsoffice printed:\n"
          << (output.empty() ? std::string("(nothing)") : output);
  return failure;
}

LibreOfficeConversion ConvertWithLibreOffice(const fs::path& document, const std::string& format, const std::string& folder,
                                             std::chrono::seconds timeLimit) {
  LibreOfficeConversion result;
  result.document = fs::absolute(document);
  // Emptied first, so a file left by an earlier run is not taken for this one's. A second
  // conversion into the same folder name deletes the first one's output.
  const fs::path outFolder = FreshOutputFolder(folder);
  // "plan.odt" with "pdf:writer_pdf_Export" gives "plan.pdf"; without a colon, find returns npos
  // and the whole format is the extension.
  result.file = outFolder / (result.document.stem().string() + "." + format.substr(0, format.find(':')));

  // Lives until the return, so the printed text must be read before then.
  const ScratchFolder scratch;
  if (scratch.Path().empty()) {
    result.output = "no temporary folder for the profile";
    return result;
  }
  const fs::path printed = scratch.Path() / "output.txt";
  const std::vector<std::string> args = {"soffice",
                                         "-env:UserInstallation=" + FileUrl(scratch.Path() / "profile"),
                                         "--headless",
                                         "--convert-to",
                                         format,
                                         "--outdir",
                                         outFolder.string(),
                                         result.document.string()};
  result.command = Quoted(args);

  std::vector<char*> argv;
  // These pointers refer into args, which must stay unchanged until the spawn.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // Both streams into one file; soffice in a process group of its own, so that
  // the time limit ends soffice.bin too and not only the script that starts it.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Duplicated after the open, so both streams share one file offset and do not overwrite each
  // other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's pid the group's id, which the kill of -pid relies on.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  // The reader's own output (a CSV's numbers) keeps the point whatever
  // desktop the tests run on: it runs in C.UTF-8.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LANG=", 0) == 0 || entry.rfind("LANGUAGE=", 0) == 0 || entry.rfind("LC_", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back("LC_ALL=C.UTF-8");
  std::vector<char*> envp;
  // Taken only once env is complete, as a later push_back could move the strings.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const int spawned = ::posix_spawnp(&pid, "soffice", &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    // posix_spawnp returns the error number itself.
    result.output = std::string("posix_spawnp: ") + std::strerror(spawned);
    return result;
  }

  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  int waitStatus = 0;
  pid_t done = 0;
  // 0 means still running; an interrupted wait is retried, and any other result ends the loop.
  while (done == 0 || (done == -1 && errno == EINTR)) {
    done = ::waitpid(pid, &waitStatus, WNOHANG);
    if (done != 0) continue;
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timedOut = true;
      ::kill(-pid, SIGKILL);
      // Blocks until the killed child is reaped, which also fills waitStatus for the code below.
      while ((done = ::waitpid(pid, &waitStatus, 0)) == -1 && errno == EINTR) {
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (done == pid && WIFEXITED(waitStatus))
    result.status = WEXITSTATUS(waitStatus);
  else if (done == pid && WIFSIGNALED(waitStatus))
    result.status = 128 + WTERMSIG(waitStatus);
  // Read after a timeout too, so the failure message shows how far soffice got.
  std::ifstream in(printed, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  result.output = text.str();
  return result;
}

}  // namespace testsupport
