// The registry file under faults: names a line cannot hold, a damaged file
// that a failed write must not lose, a read-only file, temporaries left by a
// killed save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/Environment.h"
#include "testsupport/FileFaults.h"
#include "testsupport/TempFolder.h"
#include "windows.h"

namespace {

// Points the registry at the temporary folder and gives the tests short ways to set, read and
// count values through the public calls. The tests then damage or lock the file directly and look
// at both the values and the bytes on disk.
class RegistryFileTest : public testsupport::TempFolderTest {
 protected:
  // Must stay in front of m_file. Members are initialised in the order of their declaration, and
  // the path has to be asked for once the variable is set.
  testsupport::ScopedEnvironment m_config{"XDG_CONFIG_HOME", Native()};
  const std::string m_file = port::RegistryFilePath();

  // Returns the first error met. Tests rely on this to see a failed save, so the result of setting
  // the value is kept across closing the key.
  static LONG SetDword(const std::wstring& key, const std::wstring& name, DWORD value) {
    HKEY h = nullptr;
    LONG rc = RegCreateKeyW(HKEY_CURRENT_USER, key.c_str(), &h);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExW(h, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(h);
    return rc;
  }
  // The value, or ~0 when the key or value is missing.
  static DWORD GetDword(const std::wstring& key, const std::wstring& name) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return ~0u;
    // A stored FFFFFFFF could not be told from a missing value, so the tests use small numbers.
    DWORD value = ~0u, size = sizeof value;
    if (RegQueryValueExW(h, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
      value = ~0u;
    RegCloseKey(h);
    return value;
  }
  static DWORD ValueCount(const std::wstring& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return ~0u;
    DWORD count = 0;
    wchar_t name[256];
    // The call takes the buffer size in length and returns the length of the name there, so it is
    // set back to 256 before each round. The running count doubles as the index of the next value.
    for (DWORD length = 256; RegEnumValueW(h, count, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         length = 256)
      ++count;
    RegCloseKey(h);
    return count;
  }
  // What a program started later sees: the file is read again from the disk.
  void ReadAgainAsANewProcess() const {
    // The copy has the same bytes but is a different file once renamed into place, so lines
    // remembered from the old one no longer match it.
    const std::string copy = m_file + ".copy";
    std::filesystem::copy_file(m_file, copy);
    std::filesystem::rename(copy, m_file);
  }
  static std::string FileBytes(const std::string& path) { return testsupport::ReadFile(path); }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(m_file).parent_path()))
      names.push_back(e.path().filename().string());
    // Directory entries come in no fixed order, so they are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(RegistryFileTest, NamesWithControlCharactersAndLoneSurrogatesSurviveARestart) {
  // Each name serves as a key and as a value. The ones with line breaks or brackets would end a
  // line or open a section if they were written as they stand, and a lone surrogate has no valid
  // encoding in UTF-8.
  const std::wstring names[] = {
      L"line\nbreak", L"]\n[Other]", L"\"quoted\"", L"tab\tand\rreturn", L"bell\x07",
      std::wstring(L"high ") + wchar_t(0xD800) + L" alone", std::wstring(L"low ") + wchar_t(0xDFFF),
      L"[bracketed]", L"plain \u4e2d",
  };
  const std::wstring parent = L"Software\\Names";
  DWORD n = 1;
  for (const auto& name : names) ASSERT_EQ(ERROR_SUCCESS, SetDword(parent + L"\\" + name, name, n++));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(parent, L"own", 99));
  ReadAgainAsANewProcess();
  n = 1;
  for (const auto& name : names) EXPECT_EQ(n++, GetDword(parent + L"\\" + name, name)) << n;
  EXPECT_EQ(1u, ValueCount(parent));  // nothing strayed into the parent
  // The file read cleanly: the next write keeps nothing aside.
  ASSERT_EQ(ERROR_SUCCESS, SetDword(parent, L"own", 100));
  EXPECT_FALSE(std::filesystem::exists(m_file + ".damaged"));
}

TEST_F(RegistryFileTest, NamesNoCallCanGiveAreReadAsDamage) {
  // A value named twice (in other letters, in a second section of the same
  // key) and names holding a zero: a hand-edited or damaged file.
  const std::string file = "VRFSUITE REGISTRY 1\n\n[HKEY_CURRENT_USER\\Software\\D]\n\"v\"=dword:00000001\n"
                           "\"zero\\0name\"=dword:00000002\n\n[hkey_current_user\\software\\d]\n\"V\"=dword:00000003\n"
                           "\n[\"HKEY_CURRENT_USER\\\\Software\\\\Z\\0\"]\n\"z\"=dword:00000004\n";
  // Makes the registry create its file first, which the next line then overwrites.
  ASSERT_EQ(ERROR_SUCCESS, SetDword(L"Software\\D", L"other", 9));
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before the file is copied.
  std::ofstream(m_file, std::ios::trunc | std::ios::binary) << file;
  ReadAgainAsANewProcess();
  EXPECT_EQ(3u, GetDword(L"Software\\D", L"v"));  // the later one
  EXPECT_EQ(1u, ValueCount(L"Software\\D"));
  // The name with a zero in it is dropped, not cut short to "zero".
  EXPECT_EQ(~0u, GetDword(L"Software\\D", L"zero"));
  EXPECT_EQ(~0u, GetDword(L"Software\\Z", L"z"));
  // Reading alone sets nothing aside. This write replaces the file, so the damaged text must first
  // be kept, byte for byte.
  ASSERT_EQ(ERROR_SUCCESS, SetDword(L"Software\\D", L"w", 5));
  EXPECT_EQ(file, FileBytes(m_file + ".damaged"));
}

TEST_F(RegistryFileTest, ADamagedFileIsKeptWhenTheNextWriteFails) {
  ASSERT_EQ(ERROR_SUCCESS, SetDword(L"Software\\A", L"v", 1));
  const std::string garbage = "garbage, no registry\n";
  {
    std::ofstream(m_file, std::ios::trunc | std::ios::binary) << garbage;
  }
  {
    // The disk takes the copy aside but not the new file.
    testsupport::FileSizeLimit limit(garbage.size() + 8);
    EXPECT_NE(ERROR_SUCCESS, SetDword(L"Software\\A", L"v", 2));
  }
  // The failed save must leave the original in place, since the copy aside is no substitute until
  // a new file stands.
  EXPECT_EQ(garbage, FileBytes(m_file));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(L"Software\\A", L"v", 3));
  EXPECT_EQ(garbage, FileBytes(m_file + ".damaged"));
  ReadAgainAsANewProcess();
  EXPECT_EQ(3u, GetDword(L"Software\\A", L"v"));
}

TEST_F(RegistryFileTest, AReadOnlyFileIsNotReplaced) {
  ASSERT_EQ(ERROR_SUCCESS, SetDword(L"Software\\A", L"v", 1));
  const std::string before = FileBytes(m_file);
  // Renaming over a file needs write permission on its folder, not on the file, so this mode alone
  // would not stop a save that works by replacement. The refusal has to come from a check of the
  // file itself.
  chmod(m_file.c_str(), 0444);
  EXPECT_EQ(ERROR_ACCESS_DENIED, SetDword(L"Software\\A", L"v", 2));
  EXPECT_EQ(before, FileBytes(m_file));
  // The refused value must not linger in memory either.
  EXPECT_EQ(1u, GetDword(L"Software\\A", L"v"));
}

TEST_F(RegistryFileTest, TemporariesOfAKilledSaveAreRemovedByTheNextSave) {
  ASSERT_EQ(ERROR_SUCCESS, SetDword(L"Software\\A", L"v", 1));
  // Both leftover names carry the number of a process that has ended, which marks them as
  // abandoned.
  const std::string dead = std::to_string(testsupport::EndedProcessId());
  for (const std::string& name : std::vector<std::string>{m_file + ".tmp" + dead, m_file + ".~" + dead + ".0.tmp"})
    std::ofstream(name) << "half a registry";
  ASSERT_EQ(ERROR_SUCCESS, SetDword(L"Software\\A", L"v", 2));
  // The lock file stays beside the registry after a save, so it belongs to the expected contents.
  EXPECT_EQ((std::vector<std::string>{"registry.reg", "registry.reg.lock"}), FolderEntries());
}

}  // namespace
