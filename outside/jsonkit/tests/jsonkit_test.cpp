/*
 * Saves and loads JSON files in the fixture's folder and checks both the values that come back and
 * what is left on disk. After a save, the number of entries in the folder shows whether a
 * temporary file stayed behind, and comparing the file's bytes shows whether a failed save left
 * the old content alone. Failures are provoked through the file system itself: permissions, a
 * folder in the target's place and a missing parent folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>

#include "Jsonkit.h"
#include "testsupport/TempFolder.h"
#include "windows.h"

namespace {

// A file that cannot be opened gives an empty text, so a check for content also shows that the
// file exists under that name.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class JsonkitTest : public testsupport::TempFolderTest {
 protected:
  // Files left in the folder besides the given one (temporary files).
  int EntryCount() const {
    int count = 0;
    // ls -A lists hidden names too but leaves out . and .., and prints one name per line into a
    // pipe. The target itself is counted, so 1 means that nothing else was left.
    std::string command = "ls -A '" + Native() + "' | wc -l";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      // Output that is no number gives -1, which no expected count matches.
      if (std::fscanf(pipe, "%d", &count) != 1) count = -1;
      ::pclose(pipe);
    }
    return count;
  }
};

TEST_F(JsonkitTest, SaveAndLoadRoundTrip) {
  Json::Value doc;
  doc["config"]["is_enable_autosave"] = true;
  doc["config"]["helpFileFormat"] = "pdf";
  doc["config"]["ratio"] = 1.3;
  doc["config"]["count"] = 7;
  doc["rules"].append(12.7);
  const std::string path = Native("config.json");
  ASSERT_TRUE(Jsonkit::saveJsonValueToFile(path, doc));

  Json::Value read;
  ASSERT_TRUE(Jsonkit::getJsonValueFromFile(path, read));
  // The comparison covers types as well as values, so the count 7 has to come back as an integer
  // and not as 7.0.
  EXPECT_EQ(read, doc);
  EXPECT_TRUE(read["config"]["is_enable_autosave"].asBool());
  EXPECT_DOUBLE_EQ(read["config"]["ratio"].asDouble(), 1.3);
  EXPECT_EQ(EntryCount(), 1);

  // A second save replaces the file.
  doc["config"]["count"] = 8;
  ASSERT_TRUE(Jsonkit::saveJsonValueToFile(path, doc));
  ASSERT_TRUE(Jsonkit::getJsonValueFromFile(path, read));
  EXPECT_EQ(read["config"]["count"].asInt(), 8);
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(JsonkitTest, WindowsFormPathMatchesIgnoringCase) {
  Json::Value doc;
  doc["a"] = 1;
  ASSERT_TRUE(Jsonkit::saveJsonValueToFile(Native("Limit_Rule.json"), doc));
  std::string windowsForm = Native() + "\\LIMIT_RULE.JSON";
  // Native() has forward slashes, so the whole path is converted and not just the last separator.
  for (auto& c : windowsForm)
    if (c == '/') c = '\\';
  Json::Value read;
  ASSERT_TRUE(Jsonkit::getJsonValueFromFile(windowsForm, read));
  EXPECT_EQ(read["a"].asInt(), 1);
  // A save through the other spelling writes the same file.
  doc["a"] = 2;
  ASSERT_TRUE(Jsonkit::saveJsonValueToFile(windowsForm, doc));
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(JsonkitTest, MissingOrMalformedFileLeavesTheValue) {
  struct {
    const char* content;  // nullptr: no file
  } cases[] = {{nullptr}, {"{ \"config\": "}, {"not json"}};
  for (const auto& c : cases) {
    // The cases share one path, so the file of the case before is removed first; otherwise the
    // case without a file could find an old one.
    const std::string path = Native("case.json");
    ::unlink(path.c_str());
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the load.
    if (c.content) std::ofstream(path) << c.content;
    Json::Value value;  // null, as the configuration object starts
    EXPECT_FALSE(Jsonkit::getJsonValueFromFile(path, value));
    EXPECT_TRUE(value.isNull());
    // The second load starts from a filled value, to show that a failure neither clears nor
    // overwrites it.
    Json::Value kept;
    kept["x"] = 1;
    EXPECT_FALSE(Jsonkit::getJsonValueFromFile(path, kept));
    EXPECT_EQ(kept["x"].asInt(), 1);
  }
}

TEST_F(JsonkitTest, FailedSaveIntoReadOnlyFolderKeepsTheOldFile) {
  const std::string path = Native("config.json");
  Json::Value doc;
  doc["config"]["old"] = true;
  ASSERT_TRUE(Jsonkit::saveJsonValueToFile(path, doc));
  const std::string before = ReadText(path);
  // The file keeps its own write permission; only new entries in the folder are barred, which
  // stops the temporary file beside the target.
  ASSERT_EQ(::chmod(Native().c_str(), 0555), 0);

  Json::Value changed;
  changed["config"]["new"] = true;
  bool saved = true;
  if (::geteuid() == 0) {
    // The superuser writes anywhere: save as an ordinary user in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group is changed first, because after setuid the process may no longer change it. The
      // exit code carries the result: 0 for a refused save, 1 for a successful one, 2 when the
      // user could not be changed. _exit keeps the child from running the exit handlers it
      // inherited from the test program.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      ::_exit(Jsonkit::saveJsonValueToFile(path, changed) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that crashed did not refuse the save, so only a regular exit counts.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    saved = WEXITSTATUS(status) == 1;
  } else {
    saved = Jsonkit::saveJsonValueToFile(path, changed);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadText(path), before);
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(JsonkitTest, FailedReplaceLeavesNoTemporaryFile) {
  // The target is a folder with content: the final rename fails.
  const std::string target = Native("taken.json");
  // A file cannot be renamed over a folder, so the save gets as far as its last step before it
  // fails.
  ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
  std::ofstream(target + "/inside") << "x";
  Json::Value doc;
  doc["a"] = 1;
  EXPECT_FALSE(Jsonkit::saveJsonValueToFile(target, doc));
  EXPECT_EQ(ReadText(target + "/inside"), "x");
  // The one entry is the folder taken.json itself; a temporary file left behind would make it 2.
  EXPECT_EQ(EntryCount(), 1);
  // A folder that does not exist.
  EXPECT_FALSE(Jsonkit::saveJsonValueToFile(Native("missing/config.json"), doc));
}

TEST_F(JsonkitTest, NumbersThatAreNotFiniteAreSavedAsNull) {
  Json::Value doc;
  doc["a"]["inf"] = std::numeric_limits<double>::infinity();
  // Values inside a list inside an object show that the replacement reaches every depth, and the
  // 2.5 beside them that finite neighbours keep their place and value.
  doc["a"]["list"].append(-std::numeric_limits<double>::infinity());
  doc["a"]["list"].append(2.5);
  doc["nan"] = std::nan("");
  const std::string path = Native("config.json");
  ASSERT_TRUE(Jsonkit::saveJsonValueToFile(path, doc));
  Json::Value read;
  ASSERT_TRUE(Jsonkit::getJsonValueFromFile(path, read));
  EXPECT_TRUE(read["a"]["inf"].isNull());
  EXPECT_TRUE(read["a"]["list"][0].isNull());
  EXPECT_DOUBLE_EQ(read["a"]["list"][1].asDouble(), 2.5);
  EXPECT_TRUE(read["nan"].isNull());
}

TEST_F(JsonkitTest, AReadOnlyFileIsNotReplaced) {
  const std::string path = Native("config.json");
  Json::Value doc;
  doc["old"] = true;
  ASSERT_TRUE(Jsonkit::saveJsonValueToFile(path, doc));
  const std::string before = ReadText(path);
  // Renaming over a file needs write permission on the folder only, which is still there, so the
  // save has to respect the file's own mode to fail here.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  doc["new"] = true;
  EXPECT_FALSE(Jsonkit::saveJsonValueToFile(path, doc));
  EXPECT_EQ(ReadText(path), before);
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(JsonkitTest, WidePathsReachNamesTheAnsiCodePageCannotSpell) {
  const std::wstring folder = port::MultiByteToWide(Native(), CP_UTF8) + L"/\u041f\u0440\u043e\u0435\u043a\u0442 \u9879\u76ee";
  // The folder is made with a direct system call on its UTF-8 name, so the setup does not depend
  // on the path handling under test.
  ASSERT_EQ(::mkdir(port::WideToMultiByte(folder, CP_UTF8).c_str(), 0755), 0);
  Json::Value doc;
  doc["n"] = 3;
  ASSERT_TRUE(Jsonkit::saveJsonValueToFile(folder + L"\\CONFIG.json", doc));
  // Read back under the exact spelling, which shows that a new file keeps the case it was given;
  // the load below then uses another case.
  EXPECT_FALSE(ReadText(port::WideToMultiByte(folder, CP_UTF8) + "/CONFIG.json").empty());
  Json::Value read;
  ASSERT_TRUE(Jsonkit::getJsonValueFromFile(folder + L"\\config.JSON", read));
  EXPECT_EQ(read["n"].asInt(), 3);
}

}  // namespace
