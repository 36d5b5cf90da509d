// Codes of the rows added for new texts, also when another process adds rows
// at the same time, and lookups answered from memory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "PolyglotFixture.h"

using testsupport::TempDatabase;
using polyglot_test::PolyglotTest;

namespace {

// Adds texts "<prefix> 0" ... through the one-text lookup; started and ended here.
bool AddTexts(TempDatabase& db, const char* pszPrefix, int nCount, std::chrono::system_clock::time_point start) {
  // Starting comes before the wait, so that the time it takes does not eat into the period in
  // which both processes add rows.
  if (PolyglotStartup(db.Path()) != 1) return false;
  // The moment is absolute and was fixed before the fork, so both processes leave this wait
  // together and their inserts overlap.
  std::this_thread::sleep_until(start);
  bool bOk = true;
  for (int i = 0; i < nCount; ++i) {
    CString strText;
    // In a wide format string %S takes a narrow string: prefix "first" and i = 0 give "first 0".
    strText.Format(L"%S %d", pszPrefix, i);
    // After the first wrong answer the && stops further lookups, so the row counts checked later
    // fall short as well.
    bOk = bOk && Translate(strText) == strText;
  }
  PolyglotShutdown();
  return bOk;
}

// This is a plain TEST because the fixture would start the library before the fork. An SQLite
// connection must not be carried into a child process, so each process starts the library for
// itself in AddTexts.
TEST(PolyglotCodes, TwoProcessesAddingTextsGiveEveryRowItsOwnCode) {
  // The program folder's Language.db3 as the data build makes it.
  TempDatabase db(nullptr);
  // Without overwrite_existing the copy would fail if a file already stood at the temporary path.
  std::filesystem::copy_file("Language.db3", db.NativePath(), std::filesystem::copy_options::overwrite_existing);
  const int nCount = 150;
  // The 300 ms leave both processes time to start. If one needs longer, its wait returns at once
  // and the overlap is merely shorter.
  const auto start = std::chrono::system_clock::now() + std::chrono::milliseconds(300);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit leaves at once, so the child neither goes on with the remaining tests nor destroys its
  // copy of db while the parent works on the file. Its result reaches the parent only as the exit
  // status.
  if (child == 0) _exit(AddTexts(db, "second", nCount, start) ? 0 : 1);
  // A failure here must not end the test, because the child still has to be waited for.
  EXPECT_TRUE(AddTexts(db, "first", nCount, start));
  int nStatus = -1;
  ASSERT_EQ(waitpid(child, &nStatus, 0), child);
  EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);

  EXPECT_EQ(db.Column(L"select count(*) from Language where [INDEX] like 'first %'"), std::vector<CString>{L"150"});
  EXPECT_EQ(db.Column(L"select count(*) from Language where [INDEX] like 'second %'"), std::vector<CString>{L"150"});
  // The difference is 0 only if no code occurs twice. A NULL code would show too, as
  // count(distinct) passes over it.
  EXPECT_EQ(db.Column(L"select count(*) - count(distinct INDEX_CODE) from Language"), std::vector<CString>{L"0"});
  EXPECT_EQ(db.Column(L"select count(*) from Language where INDEX_CODE like 'LAN%'"), std::vector<CString>{L"300"});
}

TEST_F(PolyglotTest, CodesGivenFromMemoryStayTheLowestFree) {
  // With code 2 taken, the first new text gets 1, the second has to step over 2 to 3, and the
  // third gets 4.
  m_db.Exec(L"insert into Language (INDEX_CODE, [INDEX]) values ('LAN_0000000002', 'two')");
  EXPECT_EQ(Translate(L"first new"), CString(L"first new"));
  EXPECT_EQ(Translate(L"second new"), CString(L"second new"));
  EXPECT_EQ(NewTranslate(L"third new", L"n"), CString(L"third new"));
  EXPECT_EQ(m_db.Column(L"select INDEX_CODE || '=' || [INDEX] from Language where INDEX_CODE like 'LAN%' "
                        L"order by INDEX_CODE"),
            (std::vector<CString>{L"LAN_0000000001=first new", L"LAN_0000000002=two", L"LAN_0000000003=second new",
                                  L"LAN_0000000004=third new"}));
  // A code taken by another connection since is not given again.
  m_db.Exec(L"create unique index codes on Language (INDEX_CODE)");
  // Code 5 is the one that would follow 4. The unique index makes a second row with it fail, so
  // the next text has to end up with 6.
  m_db.Exec(L"insert into Language (INDEX_CODE, [INDEX]) values ('LAN_0000000005', 'five')");
  EXPECT_EQ(Translate(L"fourth new"), CString(L"fourth new"));
  EXPECT_EQ(m_db.Column(L"select INDEX_CODE from Language where [INDEX] = 'fourth new'"),
            std::vector<CString>{L"LAN_0000000006"});
  EXPECT_EQ(GetDefaultIndex(L""), CString(L"LAN_0000000007"));
}

TEST_F(PolyglotTest, LookupsFromMemoryFollowTheLanguage) {
  // The second pass repeats the same lookups, so an answer kept from the first must equal the one
  // first given.
  for (int nPass = 0; nPass < 2; ++nPass) {
    EXPECT_EQ(Translate(L"Total"), CString(L"Total"));
    EXPECT_EQ(TTranslate(L"Room"), CString(L"Room"));
  }
  // Answers kept for English must not be given after the switch; Total has to change to its
  // Chinese text.
  ASSERT_EQ(SetLanguage(L"Chinese"), 1);
  for (int nPass = 0; nPass < 2; ++nPass) {
    EXPECT_EQ(Translate(L"Total"), CString(L"合计"));
    EXPECT_EQ(TTranslate(L"Room"), CString(L"Room"));  // an empty cell gives the text
  }
  ASSERT_EQ(SetLanguage(L"English"), 1);
  EXPECT_EQ(Translate(L"Total"), CString(L"Total"));
  // Texts that have a row add none, not even Room with its empty Chinese cell.
  EXPECT_EQ(m_db.Count(L"Language"), 8);
}

}  // namespace
