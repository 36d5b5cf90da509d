/*
 * Exercises the private profile calls on real files in a temporary folder: reading values, lists
 * and numbers, and writing them back without disturbing the rest of the file. The fixture writes
 * one sample file before each test, and its helpers turn the raw buffers into comparable text.
 * Later tests turn to what happens around a single call: failed writes, two processes at once, and
 * changes on disk between reads. They compare file bytes, inodes or later reads, since a return
 * value alone would not show a lost or stale line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "afx.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::TempFolderTest;

class ProfileTest : public TempFolderTest {
 protected:
  void SetUp() override {
        // The sample mixes the forms the tests need: blanks around a name and value, matched and
        // unmatched quotes, an empty value, a comment between keys and a blank line between
        // sections. Several tests compare the file byte for byte, so a change here must be carried
        // into their expected text.
        Write("custom.ini",
               "; switches of the installation\r\n"
               "[Software info]\r\n"
               "Version = 3.2.1  \r\n"
               "Quoted=\" padded \"\r\n"
               "Single='x'\r\n"
               "Half=\"open\r\n"
               "\r\n"
               "[Config]\r\n"
               "Mode=-5\r\n"
               "; keep me\r\n"
               "Empty=\r\n"
               "\r\n"
               "[other]\r\n"
               "odu_capacity_mode_for_ratio=1\r\n");
    // Spelled in another case than the file on disk, so the tests that use m_file also depend on
    // file names being found without regard to case.
    m_file = Win(L"Custom.INI");
  }

  // The buffer holds 256 characters whatever size says, so size must not exceed 256. A smaller one
  // makes the call truncate.
  CString Get(const wchar_t* section, const wchar_t* key, const wchar_t* fallback = L"", DWORD size = 256,
              DWORD* copied = nullptr) {
    wchar_t buffer[256];
    DWORD n = GetPrivateProfileStringW(section, key, fallback, buffer, size, m_file);
    if (copied) *copied = n;
    return CString(buffer);
  }

  // A NUL-separated list as one text with '|' for each NUL; the character
  // after the final NUL shows as '#' when it was left alone.
  std::wstring List(const wchar_t* section, DWORD size, DWORD* copied) {
    wchar_t buffer[256];
    std::wmemset(buffer, L'#', 256);
    *copied = GetPrivateProfileStringW(section, nullptr, L"dflt", buffer, size, m_file);
    // Two characters past the count are taken to show how the list ends. A complete list gives its
    // closing NUL and then an untouched '#', while a truncated one gives two NULs. The count must
    // stay at 254 or below.
    std::wstring text(buffer, *copied + 2);
    for (auto& c : text)
      if (c == L'\0') c = L'|';
    return text;
  }

  CString m_file;
};

TEST_F(ProfileTest, ReadsValuesWithoutRegardToCaseAndBlanks) {
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
  } cases[] = {
      {L"software INFO", L"Version ", L"3.2.1"},  // the caller's key is trimmed too
      {L" Software info ", L"VERSION", L"3.2.1"},
      {L"Software info", L"Quoted", L" padded "},
      {L"Software info", L"Single", L"x"},
      {L"Software info", L"Half", L"\"open"},
      {L"config", L"empty", L""},
      {L"Config", L"; keep me", L"fallback"},  // comments are not keys
      {L"Config", L"missing", L"fallback"},
      {L"absent", L"Mode", L"fallback"},
  };
  for (const auto& c : cases) {
    // The trace gives only the length of the key, which is enough to pick out a failing row in
    // most cases.
    SCOPED_TRACE(CString(c.key).str().size());
    EXPECT_EQ(CString(c.value), Get(c.section, c.key, L"fallback"));
  }
}

TEST_F(ProfileTest, DefaultsLoseTrailingBlanksAndMissingFilesGiveThem) {
  DWORD n = 0;
  // The leading blank of the default stays and the two trailing ones go, which leaves 1 + 6 = 7
  // characters.
  EXPECT_EQ(CString(L" spaced"), Get(L"Config", L"missing", L" spaced  ", 256, &n));
  EXPECT_EQ(7u, n);
  m_file = Win(L"nowhere.ini");
  EXPECT_EQ(CString(L"d"), Get(L"Config", L"Mode", L"d", 256, &n));
  EXPECT_EQ(1u, n);
  EXPECT_EQ(7u, GetPrivateProfileIntW(L"Config", L"Mode", 7, m_file));
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(Exists("nowhere.ini"));
}

TEST_F(ProfileTest, TruncatesValuesAndListsAsWindowsReportsIt) {
  DWORD n = 0;
  EXPECT_EQ(CString(L"3.2"), Get(L"Software info", L"Version", L"", 4, &n));
  EXPECT_EQ(3u, n);  // nSize - 1
  EXPECT_EQ(CString(L"fal"), Get(L"Config", L"missing", L"fallback", 4, &n));
  EXPECT_EQ(3u, n);

  // The count includes the NUL after each name but not the one that closes the list: 14 + 7 + 6 =
  // 27.
  EXPECT_EQ(std::wstring(L"Software info|Config|other||#"), List(nullptr, 256, &n));
  EXPECT_EQ(27u, n);
  // With room for 19 characters, 17 are copied: "Software info", its NUL and "Con". The last two
  // places hold the NULs that end the list, so a caller walking it still stops inside the buffer.
  EXPECT_EQ(std::wstring(L"Software info|Con||"), List(nullptr, 19, &n));
  EXPECT_EQ(17u, n);  // nSize - 2, still ended by two NULs
  EXPECT_EQ(std::wstring(L"Mode|Empty||#"), List(L"CONFIG", 256, &n));
  EXPECT_EQ(11u, n);
  // The default "dflt" is not used when keys are listed. An absent section gives an empty list and
  // a count of 0.
  EXPECT_EQ(std::wstring(L"||"), List(L"absent", 256, &n));
  EXPECT_EQ(0u, n);

  wchar_t names[64];
  EXPECT_EQ(27u, GetPrivateProfileSectionNamesW(names, 64, m_file));
  wchar_t entries[64];
  DWORD length = GetPrivateProfileSectionW(L"config", entries, 64, m_file);
  // The explicit length 15 is needed because the text holds NULs: 7 + 1 for the first entry and 6
  // + 1 for the second. The comment line between them is not returned.
  EXPECT_EQ(std::wstring(L"Mode=-5\0Empty=\0", 15), std::wstring(entries, length));
}

TEST_F(ProfileTest, ReadsLeadingNumbersAsWindowsDoes) {
  // Digits are read up to the first other character, so "12abc" gives 12 and "abc" gives 0. An
  // empty value takes the default 99, as a missing key does. The number wraps at 32 bits:
  // 4294967297 is 2^32 + 1 and gives 1.
  Write("n.ini", "[n]\na=12abc\nb=-5\nc=0x1F\nd=abc\ne=\nf=  +7\ng=4294967297\n");
  m_file = Win(L"n.ini");
  struct Case {
    const wchar_t* key;
    int value;
  } cases[] = {{L"a", 12}, {L"b", -5}, {L"c", 31}, {L"d", 0}, {L"e", 99}, {L"f", 7}, {L"g", 1}, {L"none", 99}};
  for (const auto& c : cases)
    EXPECT_EQ(c.value, static_cast<int>(GetPrivateProfileIntW(L"N", c.key, 99, m_file))) << CString(c.key).str().size();
}

TEST_F(ProfileTest, WritesKeepCommentsOrderAndLineEnds) {
  // The value is replaced on its own line and the name keeps the spelling of the file, so the
  // result is "Mode=2" and not "MODE=2".
  ASSERT_TRUE(WritePrivateProfileStringW(L"config", L"MODE", L"2", m_file));
  // A new key goes behind the last line of its section that is not blank, which keeps the blank
  // line in front of the next section.
  ASSERT_TRUE(WritePrivateProfileStringW(L"Config", L"Added", L"yes", m_file));
  ASSERT_TRUE(WritePrivateProfileStringW(L"New section", L"k", L"v", m_file));
  // A null value deletes one key, and a null key, as in the next call, deletes the whole section.
  ASSERT_TRUE(WritePrivateProfileStringW(L"Software info", L"Single", nullptr, m_file));
  ASSERT_TRUE(WritePrivateProfileStringW(L"OTHER", nullptr, nullptr, m_file));
  // Deleting from a section that does not exist succeeds and must not add that section to the
  // file.
  ASSERT_TRUE(WritePrivateProfileStringW(L"absent", L"x", nullptr, m_file));
  EXPECT_EQ(std::string("; switches of the installation\r\n"
                        "[Software info]\r\n"
                        "Version = 3.2.1  \r\n"
                        "Quoted=\" padded \"\r\n"
                        "Half=\"open\r\n"
                        "\r\n"
                        "[Config]\r\n"
                        "Mode=2\r\n"
                        "; keep me\r\n"
                        "Empty=\r\n"
                        "Added=yes\r\n"
                        "\r\n"
                        "[New section]\r\n"
                        "k=v\r\n"),
            Read("custom.ini"));
}

TEST_F(ProfileTest, CreatesFilesAndKeepsTheirEncoding) {
  // a new file is ANSI text
  CString fresh = Win(L"fresh.ini");
  ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"Name", L"Caf\u00e9", fresh));
  // The accented letter is stored as the single byte E9, and a new file gets CR LF line ends.
  EXPECT_EQ("[S]\r\nName=Caf\xe9\r\n", Read("fresh.ini"));

  // a UTF-16 file stays UTF-16 and keeps what ANSI cannot hold
  std::wstring text = L"[S]\r\nA=\u4e2d\r\n";
  std::string bytes = "\xff\xfe";
  // Writes each character low byte first, to match the byte order mark FF FE. Two bytes per
  // character suffice because the text has no character above U+FFFF.
  for (wchar_t ch : text) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>(ch >> 8));
  }
  Write("wide.ini", bytes);
  CString wide = Win(L"wide.ini");
  ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"B", L"\u6587", wide));
  std::string after = Read("wide.ini");
  // The length 10 keeps the embedded NULs, at which a plain literal would stop. U+6587 appears as
  // the bytes 87 65.
  EXPECT_EQ(bytes + std::string("B\0=\0\x87\x65\r\0\n\0", 10), after);
  wchar_t value[16];
  EXPECT_EQ(1u, GetPrivateProfileStringW(L"s", L"a", L"", value, 16, wide));
  EXPECT_STREQ(L"\u4e2d", value);

  // a file with Unix line ends gets Unix line ends; a last line without one is ended
  Write("unix.ini", "[S]\nA=1");
  ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"B", L"2", Win(L"unix.ini")));
  EXPECT_EQ("[S]\nA=1\nB=2\n", Read("unix.ini"));
}

TEST_F(ProfileTest, FailedWritesLeaveTheFileWhole) {
  EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"k", L"v", Win(L"nofolder\\x.ini")));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
  std::string before = Read("custom.ini");
  MakeReadOnly("custom.ini");
  EXPECT_FALSE(WritePrivateProfileStringW(L"Config", L"Mode", L"9", m_file));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ(before, Read("custom.ini"));
  // A file that refuses writes can still be read, and the refused value 9 must not show up in
  // later reads.
  EXPECT_EQ(-5, static_cast<int>(GetPrivateProfileIntW(L"Config", L"Mode", 0, m_file)));
}

TEST_F(ProfileTest, AWriteThatChangesNothingLeavesTheFileAlone) {
  // A file replaced by a new one gets another inode even when the bytes are equal, so comparing
  // inodes shows whether a write replaced it. A failed stat gives 0, which the assertion below
  // rules out for the starting value.
  const auto inode = [&] {
    struct stat st {};
    return ::stat(Native("custom.ini").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const std::string before = Read("custom.ini");
  const auto original = inode();
  ASSERT_NE(original, 0u);
  // The value the file holds, written as the file writes it: not replaced.
  EXPECT_TRUE(WritePrivateProfileStringW(L"config", L"MODE", L"-5", m_file));
  EXPECT_EQ(before, Read("custom.ini"));
  EXPECT_EQ(original, inode());
  // The same value on a line written differently is written out as a write
  // always writes it; another value replaces the file.
  EXPECT_TRUE(WritePrivateProfileStringW(L"Software info", L"Version", L"3.2.1", m_file));
  EXPECT_NE(Read("custom.ini").find("Version=3.2.1\r\n"), std::string::npos);
  EXPECT_TRUE(WritePrivateProfileStringW(L"Config", L"Mode", L"7", m_file));
  EXPECT_EQ(7, static_cast<int>(GetPrivateProfileIntW(L"Config", L"Mode", 0, m_file)));
}

TEST_F(ProfileTest, LinesAWriteDoesNotChangeKeepTheirBytes) {
  // Bytes that do not decode in the file's encoding, on lines the write never touches.
  std::string wide = "\xff\xfe";
  // Appending a zero byte to each ASCII character gives its UTF-16 form with the low byte first.
  for (char c : std::string("[S]\r\nA=1\r\n")) wide += std::string(1, c) + '\0';
  // In each row the bad bytes must come back unchanged, which a save that decoded and encoded the
  // whole file again could not promise. In the UTF-16 row with an odd last byte the new line goes
  // in front of that byte, so the inserted characters stay aligned to two bytes.
  struct Case {
    const char* what;
    UINT codePage;
    std::string before;
    std::string after;
  } cases[] = {
      {"UTF-8 with invalid bytes", 1252, "\xEF\xBB\xBF[S]\r\nBad=\xFF\xC3(\r\nA=1\r\n",
       "\xEF\xBB\xBF[S]\r\nBad=\xFF\xC3(\r\nA=1\r\nK=v\r\n"},
      {"ANSI (936) with a broken pair", 936, "[S]\r\nBad=\x81 x\r\nA=1\r\n", "[S]\r\nBad=\x81 x\r\nA=1\r\nK=v\r\n"},
      {"UTF-16 with an odd last byte", 1252, wide + "\x41", wide + std::string("K\0=\0v\0\r\0\n\0\x41", 11)},
      {"UTF-16 with an unpaired surrogate", 1252, wide + std::string("\x00\xD8\r\0\n\0", 6),
       wide + std::string("\x00\xD8\r\0\n\0K\0=\0v\0\r\0\n\0", 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each row and undone at the end of the round, so the code page of one row does
    // not reach the next.
    testsupport::ScopedCodePage codePage(c.codePage);
    Write("kept.ini", c.before);
    EXPECT_TRUE(WritePrivateProfileStringW(L"S", L"K", L"v", Win(L"kept.ini")));
    EXPECT_EQ(c.after, Read("kept.ini"));
  }
}

// A write reads the file, changes a line and puts the whole file back. Without a lock between
// processes, one child could save a text read before the other's last key was added and so drop
// that key. The children use separate sections, so a lost key cannot be hidden by the other child
// writing the same name.
TEST_F(ProfileTest, TwoProcessesWritingAtOnceLoseNothing) {
  const int kKeys = 60;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      bool ok = true;
      for (int k = 0; k < kKeys; ++k) {
        const std::wstring key = L"p" + std::to_wstring(p) + L"k" + std::to_wstring(k);
        // The call stands before "&& ok", so the remaining keys are still written after one has
        // failed.
        ok = WritePrivateProfileStringW(p ? L"Second" : L"First", key.c_str(), L"1", m_file) && ok;
      }
      // _exit ends the child here. Returning instead would run the rest of the test and the
      // fixture's cleanup a second time, in a folder the parent still uses.
      _exit(ok ? 0 : 1);
    }
  }
  // Both children must have ended before the keys are counted.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int found = 0;
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < kKeys; ++k) {
      const std::wstring key = L"p" + std::to_wstring(p) + L"k" + std::to_wstring(k);
      // Each key holds 1 and a missing one gives the default 0, so the sum is the number of keys
      // that survived, 120 when none is lost.
      found += GetPrivateProfileIntW(p ? L"Second" : L"First", key.c_str(), 0, m_file);
    }
  EXPECT_EQ(2 * kKeys, found);
  EXPECT_EQ(CString(L"3.2.1"), Get(L"Software info", L"Version"));
}

TEST_F(ProfileTest, ReplacesAndDeletesWholeSections) {
  // The entries form a list closed by an empty string. The literal supplies the last NUL itself,
  // after the one written out behind "Two = 2".
  ASSERT_TRUE(WritePrivateProfileSectionW(L"config", L"One=1\0Two = 2\0", m_file));
  wchar_t entries[64];
  DWORD length = GetPrivateProfileSectionW(L"Config", entries, 64, m_file);
  // The blanks around the equals sign are gone on reading, so the length is 6 + 6 = 12.
  EXPECT_EQ(std::wstring(L"One=1\0Two=2\0", 12), std::wstring(entries, length));
  // Replacing the entries of a section leaves its comment lines in place.
  EXPECT_NE(std::string::npos, Read("custom.ini").find("; keep me"));
  ASSERT_TRUE(WritePrivateProfileSectionW(L"Config", nullptr, m_file));
  EXPECT_EQ(CString(L"gone"), Get(L"Config", L"One", L"gone"));
}

// Reads keep a file's lines while the file stays as it was; whatever changes
// it afterwards, in this process or behind it on disk, the next read sees.
// Each change comes both moments after the file was read (within one tick of
// the file system's clock) and once the file's times have settled.
TEST_F(ProfileTest, ReadsSeeEveryChangeMadeAfterThem) {
  const auto changed = [this](const char* content) { Write("custom.ini", content); };
  // The rows differ in what gives the change away. The rewrite in place keeps both the name and
  // the 20 bytes of size, the rename brings in a different file, and the removals leave no file to
  // compare with.
  const struct Case {
    const char* what;
    std::function<void()> change;
    const wchar_t* mode;  // Config/Mode afterwards
  } cases[] = {
      {"written by the program", [&] { WritePrivateProfileStringW(L"Config", L"Mode", L"-6", m_file); }, L"-6"},
      {"rewritten in place, same size", [&] { changed("[Config]\r\nMode=-7\r\n"); }, L"-7"},
      {"replaced by rename",
       [&] {
         Write("other.ini", "[Config]\r\nMode=8\r\n");
         std::filesystem::rename(Native("other.ini"), Native("custom.ini"));
       },
       L"8"},
      {"removed", [&] { std::filesystem::remove(Native("custom.ini")); }, L"none"},
      {"removed, then made anew under another case",
       [&] {
         std::filesystem::remove(Native("custom.ini"));
         // This read finds no file. The one made next, under another spelling, must still be
         // noticed, so a remembered absence may not outlive it.
         EXPECT_EQ(CString(L"none"), Get(L"Config", L"Mode", L"none"));
         Write("CUSTOM.ini", "[Config]\r\nMode=9\r\n");
       },
       L"9"},
  };
  // Waits until the file's and its folder's last changes lie well behind
  // the clock, as a file does that nobody touched for a while.
  const auto settle = [this] {
    // Uses the time of the last status change, which moves with writes and renames. A missing path
    // counts as infinitely old, so it does not hold up the wait below.
    const auto age = [](const std::string& path) {
      struct stat st {};
      if (stat(path.c_str(), &st) != 0) return std::chrono::nanoseconds::max();
      const auto changed = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(st.st_ctim.tv_sec) + std::chrono::nanoseconds(st.st_ctim.tv_nsec)));
      return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now() - changed);
    };
    // The younger of the two ages decides. The folder counts as well, because adding, renaming or
    // removing a file changes the folder and not just the file.
    while (std::min(age(Native("custom.ini")), age(Path().string())) < std::chrono::milliseconds(200))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  for (bool bSettled : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (bSettled ? ", settled" : ", at once"));
      // Both spellings are removed, since the last row leaves "CUSTOM.ini" behind and it would
      // compete with the file written next.
      for (const char* name : {"CUSTOM.ini", "custom.ini"}) std::filesystem::remove(Native(name));
      changed("[Config]\r\nMode=-5\r\n");
      if (bSettled) settle();
      EXPECT_EQ(CString(L"-5"), Get(L"Config", L"Mode", L"none"));
      // The second read may be answered from lines kept by the first, which is the state in which
      // the change has to be noticed.
      EXPECT_EQ(CString(L"-5"), Get(L"Config", L"Mode", L"none"));
      c.change();
      EXPECT_EQ(CString(c.mode), Get(L"Config", L"Mode", L"none"));
    }
  }
}

TEST_F(ProfileTest, AReadRunHoldsTheLinesUntilItEndsOrTheProgramWrites) {
  Write("custom.ini", "[Config]\r\nMode=-5\r\n");
  {
    const port::ProfileReadRun run;
    EXPECT_EQ(CString(L"-5"), Get(L"Config", L"Mode", L"none"));
    Write("custom.ini", "[Config]\r\nMode=-7\r\n");  // by another program
    EXPECT_EQ(CString(L"-5"), Get(L"Config", L"Mode", L"none"));
    {
      // Runs may nest. The end of the inner one must not release the lines the outer one holds, as
      // the read after this block shows.
      const port::ProfileReadRun nested;
      EXPECT_EQ(CString(L"-5"), Get(L"Config", L"Mode", L"none"));
    }
    EXPECT_EQ(CString(L"-5"), Get(L"Config", L"Mode", L"none"));
    // A write by the program itself starts from the file on disk, so afterwards the run sees its
    // own key and also the -7 it had ignored until then. From there it holds the new lines, and
    // the -8 written below stays hidden until the run ends.
    WritePrivateProfileStringW(L"Config", L"Other", L"1", m_file);
    EXPECT_EQ(CString(L"-7"), Get(L"Config", L"Mode", L"none"));
    EXPECT_EQ(CString(L"1"), Get(L"Config", L"Other", L"none"));
    Write("custom.ini", "[Config]\r\nMode=-8\r\n");
    EXPECT_EQ(CString(L"-7"), Get(L"Config", L"Mode", L"none"));
  }
  EXPECT_EQ(CString(L"-8"), Get(L"Config", L"Mode", L"none"));
  // A later run compares the file with the disk again.
  const port::ProfileReadRun later;
  // Written after the run began but before its first read. The run holds lines from that read on,
  // not from its own start, so -9 is seen.
  Write("custom.ini", "[Config]\r\nMode=-9\r\n");
  EXPECT_EQ(CString(L"-9"), Get(L"Config", L"Mode", L"none"));
}

TEST_F(ProfileTest, NamesWithoutAFolderAreTakenFromTheProgramFolder) {
  // Makes the temporary folder the program's folder while the test runs, so bare file names
  // resolve to it.
  testsupport::ScopedProgramFolder program(Path());
  wchar_t value[16];
  EXPECT_EQ(5u, GetPrivateProfileStringW(L"Software info", L"Version", L"", value, 16, L"custom.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(L"S", L"k", L"v", L"Version.ini"));
  EXPECT_TRUE(Exists("Version.ini"));
}

}  // namespace
