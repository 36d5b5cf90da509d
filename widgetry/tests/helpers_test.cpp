/*
 * Exercises the free helpers for rounding, list selection, processes and modal prompts against
 * live controls and real child processes. The fixture gives every test a fresh host window and
 * drop-down combo, and tests that need other controls create them on the same host under ids of
 * their own. Selection helpers are checked both by their return value and by the control's state,
 * because the return value is a found flag and not the index. Modal helpers are called only after
 * a scripted responder has been given the answer.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "FileTools.h"
#include "ReportCtrl.h"
#include "SmallControls.h"
#include "WidgetryHelpers.h"
#include "widgetry_fixture.h"

namespace {

class HelpersTest : public WidgetryTest {
 protected:
  void SetUp() override {
    WidgetryTest::SetUp();
    ASSERT_TRUE(host.CreateHost());
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 200), &host, 100));
  }
  // The combo is created without CBS_SORT, so an item's index is its place in the argument list.
  // Clearing first makes the indexes start at 0 again for each refill.
  void Fill(std::initializer_list<const wchar_t*> items) {
    combo.ResetContent();
    for (const wchar_t* s : items) combo.AddString(s);
  }
  // Declared before combo, so it is destroyed after it: the child control goes before its parent
  // window.
  CHostWnd host;
  CComboBox combo;
};

TEST_F(HelpersTest, FormatDoubleKeepsEveryDigit) {
  struct Case {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {1.26, 1, 1.3},           {1.2345, 2, 1.23},      {2.0005, 3, 2.001},
      {1234567.8, 0, 1234568},  {1234567.891, 4, 1234567.891}, {0.1234567891, 8, 0.12345679},
      {1234567.8, -1, 1234567.8},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(FormatDouble(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
}

TEST_F(HelpersTest, NumericComboSelectsTheFirstItemReadingTheValue) {
  // A letter stands before the digits of each item, so the number has to be found behind it: the
  // second item reads as 25.
  Fill({L"\u042420", L"\u042425", L"\u042432"});
  EXPECT_EQ(UpdateCmbBox(25.0, combo), 1);
  EXPECT_EQ(combo.GetCurSel(), 1);
  // Both items read as 25, and the lower index wins.
  Fill({L"25 mm", L"25"});
  EXPECT_EQ(UpdateCmbBox(25.0, combo), 1);
  EXPECT_EQ(combo.GetCurSel(), 0);
  // Text without a number reads as 0, so "none" at index 1 is taken before the real "0" at index
  // 2.
  Fill({L"5", L"none", L"0"});
  EXPECT_EQ(UpdateCmbBox(0.0, combo), 1);
  EXPECT_EQ(combo.GetCurSel(), 1);
  Fill({L"2", L"3"});
  // The comparison has a tolerance: 3.00005 is 0.00005 away from 3 and matches, while 3.0002 below
  // is 0.0002 away and does not.
  EXPECT_EQ(UpdateCmbBox(3.00005, combo), 1);
  EXPECT_EQ(combo.GetCurSel(), 1);
  // Selecting another item first shows that a failed search leaves the selection where it was.
  combo.SetCurSel(0);
  EXPECT_EQ(UpdateCmbBox(3.0002, combo), 0);
  EXPECT_EQ(combo.GetCurSel(), 0);
}

// Case and trailing blanks both count, so "abc" matches neither "ABC" nor "abc ". The exact search
// built into a Windows combo ignores case and would have picked the first item.
TEST_F(HelpersTest, TextSelectionIsExact) {
  Fill({L"ABC", L"abc "});
  EXPECT_EQ(UpdateCmbBox(CString(L"abc"), combo), 0);
  EXPECT_EQ(UpdateCmbBox(CString(L"ABC"), combo), 1);
  EXPECT_EQ(combo.GetCurSel(), 0);

  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(10, 220, 200, 300), &host, 101));
  list.AddString(L"R410A");
  list.AddString(L"R32");
  EXPECT_EQ(UpdateListBox(L"R32", list), 1);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(UpdateListBox(L"r32", list), 0);
}

TEST_F(HelpersTest, ReportListSelectsTheMatchingRow) {
  CReportCtrl report;
  ASSERT_TRUE(report.Create(WS_CHILD | WS_VISIBLE, CRect(220, 10, 580, 300), &host, 102));
  CStringArray headers;
  headers.Add(L"Model");
  headers.Add(L"Capacity");
  report.SetColumnHeader(headers);
  for (const wchar_t* model : {L"W-22", L"W-28", L"D-56"}) {
    CStringArray row;
    row.Add(model);
    row.Add(L"2.8");
    report.InsertItemText(row);
  }
  // The result 1 means found; the row itself, 2 here, has to be read from the list.
  EXPECT_EQ(UpdateReportList(L"D-56", report, 0), 1);
  EXPECT_EQ(report.GetSelectionMark(), 2);
  EXPECT_EQ(report.GetItemState(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  // The last argument is the column searched. Column 1 holds "2.8" in each row, so the model name
  // is not found there.
  EXPECT_EQ(UpdateReportList(L"D-56", report, 1), 0);
}

TEST_F(HelpersTest, MultiChoiceComboChecksExactlyTheNamedItems) {
  CMultiComboBox multi;
  ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE, CRect(10, 310, 200, 400), &host, 103));
  CStringArray items;
  for (const wchar_t* s : {L"R22", L"R32", L"R410A", L"R&D"}) items.Add(s);
  multi.AddStrings(items);
  multi.SetCheck(0, 1);
  // An empty text returns 0 and leaves the checks as they are, so R22 stays checked.
  EXPECT_EQ(UpdateCmbBox(CString(), multi), 0);
  EXPECT_EQ(multi.GetCheck(0), 1);
  // A match replaces the earlier checks instead of adding to them: R22 is cleared while R32 and
  // R410A are set.
  EXPECT_EQ(UpdateCmbBox(CString(L"R32 / R410A"), multi), 1);
  EXPECT_EQ(multi.GetCheck(0), 0);
  EXPECT_EQ(multi.GetCheck(1), 1);
  EXPECT_EQ(multi.GetCheck(2), 1);
  EXPECT_EQ(multi.GetCheck(3), 0);
  CString face;
  multi.GetWindowText(face);
  EXPECT_EQ(face, L"R32 / R410A");
  CStringArray picked;
  // The result is a flag and not a count: it is 1 although two strings are returned.
  EXPECT_EQ(multi.GetSelectedStrings(picked), 1);
  ASSERT_EQ(picked.GetSize(), 2);
  EXPECT_EQ(picked[1], L"R410A");
  multi.SelectAll(0);
  // The array still holds two strings from the call above, so the size of 0 shows that it is
  // emptied even when nothing is checked.
  EXPECT_EQ(multi.GetSelectedStrings(picked), 0);
  EXPECT_EQ(picked.GetSize(), 0);
  // Toggling as a click in the open list does tells the parent.
  host.commands.clear();
  multi.ToggleItem(3);
  EXPECT_EQ(multi.GetFaceText(), L"R&D");
  ASSERT_FALSE(host.commands.empty());
  EXPECT_EQ(host.commands.back(), std::make_pair(103u, static_cast<UINT>(CBN_SELCHANGE)));
}

TEST_F(HelpersTest, ProcessHelpers) {
  EXPECT_EQ(FindProcess(L"no-such-program-here.exe"), 0u);
  // Having nothing to end counts as success.
  EXPECT_TRUE(killProcess(L"no-such-program-here.exe"));
  EXPECT_FALSE(RunExe(FilePath() + L"\\no\\such\\program.exe", false));
  const CString strUpdater = FilePath() + L"\\Patchrun\\Patchrun.exe";
  ASSERT_TRUE(FileExists(strUpdater));
  EXPECT_TRUE(RunExe(strUpdater, true));
}

// A killed child that nobody has waited for yet lingers as a zombie; it is gone
// for the process list, so killProcess reports success.
TEST_F(HelpersTest, KillProcessEndsAChildThatLingersUnwaited) {
  // A copy of sleep under a name of our own, short enough to be the whole
  // kernel name of the process.
  const std::string strName = "wlinger" + std::to_string(::getpid() % 10000000);
  // Seven letters and at most seven digits make 14 characters, within the 15 that Linux keeps of a
  // process name.
  const std::string strProgram = m_folder.Native(strName);
  std::filesystem::copy_file("/bin/sleep", strProgram);
  // The first argument stays "sleep" although the file has another name, so a search that went by
  // the arguments would not find the child.
  char arg0[] = "sleep";
  char arg1[] = "30";
  char* argv[] = {arg0, arg1, nullptr};
  struct Child {
    pid_t pid = 0;
    ~Child() {  // whatever the test's outcome, nothing is left running
      // Signalling pid 0 would hit the test's own process group, so a child that never started or
      // was already collected is skipped.
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } child;
  ASSERT_EQ(posix_spawn(&child.pid, strProgram.c_str(), nullptr, nullptr, argv, environ), 0);
  const CString strExe(port::MultiByteToWide(strName, CP_UTF8).c_str());
  // Without this wait the next check could pass for the wrong reason, since killProcess also
  // reports success when no such process is found.
  ASSERT_TRUE(port::PumpUntil([&] { return FindProcess(strExe) == static_cast<DWORD>(child.pid); }, 5000));

  EXPECT_TRUE(killProcess(strExe));
  EXPECT_EQ(FindProcess(strExe), 0u);
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);  // it was still there, unwaited
  // Once collected, the pid may be given to another process, so the destructor must not signal it.
  child.pid = 0;
  // Tells a child ended by a signal from one whose 30 seconds simply ran out.
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(HelpersTest, ModalHelpersGoThroughTheResponder) {
  port::CScriptedResponder script;
  // The answer has to be queued before the call, which would otherwise have no scripted reply to
  // return.
  script.OnMessageBox(IDCANCEL);
  EXPECT_EQ(MessageBoxNotice(L"Replace the file?", L"Copy"), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, L"Replace the file?");
  EXPECT_EQ(script.Shown()[0].nIcon, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_TRUE(script.Shown()[0].HasButton(IDOK));

  script.OnFolderDialog(L"");
  EXPECT_EQ(SelectDirectory(host.GetSafeHwnd(), L"Choose the project folder"), L"");
  script.OnFolderDialog(m_folder.Win());
  EXPECT_EQ(SelectDirectory(host.GetSafeHwnd(), L"Choose the project folder"), m_folder.Win());
  EXPECT_EQ(script.Shown().back().strText, L"Choose the project folder");
}

}  // namespace
