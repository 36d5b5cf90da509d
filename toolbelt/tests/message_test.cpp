/*
 * Checks what HSendMessage and HTime send to the target window, how HTempResource switches the
 * resource module, and how HVersion reads Version.ini. For the message tests a real window records
 * the number, text and lParam of each message it handles, and the fixture makes it the target
 * before each test. Debug output also depends on Custom.ini in the program folder, which tests
 * rewrite while they run. The resource and version tests stand alone without the window. Several
 * classes act in their destructors, so the tests use inner blocks to set the moment at which that
 * happens.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "HSendMessage.h"
#include "HTempResource.h"
#include "HVersion.h"
#include "testsupport/TempFolder.h"

namespace {

using testsupport::TempProgramFolder;

// A main window that records every message the toolbelt sends it.
class CRecordingWnd : public CWnd {
 public:
  // Holds its own copy of the text, so the record stays valid whatever the sender does with its
  // buffer after the message.
  struct Received {
    UINT nMessage;
    std::wstring strText;  // wParam's text, empty for wParam 0
    LPARAM lParam;
  };
  std::vector<Received> m_arReceived;

 protected:
  // Treats wParam as a pointer to a wide text, with 0 standing for no text. A null pointer and an
  // empty text therefore look the same in the record.
  LRESULT Record(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    const wchar_t* psz = reinterpret_cast<const wchar_t*>(wParam);
    m_arReceived.push_back({nMessage, psz ? std::wstring(psz) : std::wstring(), lParam});
    return 0;
  }
  // A handler is not told which message called it, so each one passes its own number on. A further
  // message needs a handler here and an entry in the map below, otherwise it goes unrecorded.
  afx_msg LRESULT OnStatus(WPARAM w, LPARAM l) { return Record(WM_HMSG_STATUS, w, l); }
  afx_msg LRESULT OnNote(WPARAM w, LPARAM l) { return Record(WM_HMSG_NOTE, w, l); }
  afx_msg LRESULT OnOutput(WPARAM w, LPARAM l) { return Record(WM_HMSG_OUTPUT, w, l); }
  afx_msg LRESULT OnAlert(WPARAM w, LPARAM l) { return Record(WM_HMSG_ALERT, w, l); }
  afx_msg LRESULT OnSaveUndo(WPARAM w, LPARAM l) { return Record(WM_HMSG_SAVEUNDO, w, l); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
  ON_MESSAGE(WM_HMSG_STATUS, &CRecordingWnd::OnStatus)
  ON_MESSAGE(WM_HMSG_NOTE, &CRecordingWnd::OnNote)
  ON_MESSAGE(WM_HMSG_OUTPUT, &CRecordingWnd::OnOutput)
  ON_MESSAGE(WM_HMSG_ALERT, &CRecordingWnd::OnAlert)
  ON_MESSAGE(WM_HMSG_SAVEUNDO, &CRecordingWnd::OnSaveUndo)
END_MESSAGE_MAP()

class MessageTest : public ::testing::Test {
 protected:
  // The target window is static in HSendMessage and shared by the whole process, so it is set anew
  // for each test and cleared again in TearDown.
  void SetUp() override {
    ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    HSendMessage::SetTargetWindow(m_wnd.GetSafeHwnd());
  }
  void TearDown() override {
    // The target is cleared before the window is destroyed, so no message can go to a handle that
    // is no longer valid.
    HSendMessage::SetTargetWindow(nullptr);
    m_wnd.DestroyWindow();
  }
  // Replaces the whole file, so it can be called repeatedly in one test. The tests expect the new
  // value to count at once, which means the setting must not be remembered from an earlier call.
  void SetDebugMode(const char* value) {
    m_folder.Write("Custom.ini", std::string("[Global]\r\ndebug_mode=") + value + "\r\n");
  }
  const std::vector<CRecordingWnd::Received>& Received() const { return m_wnd.m_arReceived; }

  TempProgramFolder m_folder;
  // Declared before m_wnd, so the application object exists before the window object and outlives
  // it.
  CWinApp m_app{L"ToolbeltTest"};
  CRecordingWnd m_wnd;
};

TEST_F(MessageTest, TextsAreSplitAtBackslashNAndSentAsTheirTypesMessage) {
  // The separator is the two characters backslash and n, as typed in a source text, and empty
  // parts are dropped: "one\n\ntwo\n" in that form gives only "one" and "two". Cases without lines
  // have 0 as their message, which is never compared.
  struct Case {
    const wchar_t* text;
    MSG_TYPE nType;
    UINT nMessage;
    std::vector<std::wstring> lines;
  } cases[] = {
      {L"A\\nB", MSG_NOTE, WM_HMSG_NOTE, {L"A", L"B"}},
      {L"A\nB", MSG_NOTE, WM_HMSG_NOTE, {L"A\nB"}},  // a real line break does not split
      {L"one\\n\\ntwo\\n", MSG_OUTPUT, WM_HMSG_OUTPUT, {L"one", L"two"}},
      {L"careful", MSG_ALERT, WM_HMSG_ALERT, {L"careful"}},
      {L"", MSG_OUTPUT, 0, {}},
      // 7 is the largest value the type holds (its values need three bits) and no type of its own.
      {L"ignored", static_cast<MSG_TYPE>(7), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.nType);
    // The window collects messages across the cases, so the list is emptied to let the counts and
    // indexes start from 0.
    m_wnd.m_arReceived.clear();
    HSendMessage::SendStringToWnd(c.text, c.nType);
    // Stops the test when the counts differ, as the loop below would otherwise read past the end
    // of the received messages.
    ASSERT_EQ(c.lines.size(), Received().size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(c.nMessage, Received()[i].nMessage);
      EXPECT_EQ(c.lines[i], Received()[i].strText);
      EXPECT_EQ(0, Received()[i].lParam);
    }
  }
}

TEST_F(MessageTest, ClearTypesSendOneMessageWithLParamOne) {
  HSendMessage::SendStringToWnd(L"text that is not sent", MSG_CLEAR_OUTPUT);
  ASSERT_EQ(1u, Received().size());
  // Clearing uses the same message number as output text, and lParam 1 is what tells the two
  // apart. The number is written out instead of using the constant, so a change of the constant
  // fails here.
  EXPECT_EQ(static_cast<UINT>(WM_USER + 102), Received()[0].nMessage);
  EXPECT_TRUE(Received()[0].strText.empty());
  EXPECT_EQ(1, Received()[0].lParam);

  m_wnd.m_arReceived.clear();
  HSendMessage::SendStringToWnd(L"", MSG_CLEAR_NOTE);
  ASSERT_EQ(1u, Received().size());
  EXPECT_EQ(static_cast<UINT>(WM_USER + 101), Received()[0].nMessage);
  EXPECT_EQ(1, Received()[0].lParam);
}

TEST_F(MessageTest, StatusObjectBracketsAnOperationWithReady) {
  {
    HSendMessage status(L"Calculating\\nstep 1", MSG_STATUS);
    // The constructor has already sent both lines, "Calculating" and "step 1". The third message
    // can therefore come only from the destructor at the end of the block.
    ASSERT_EQ(2u, Received().size());
    EXPECT_EQ(static_cast<UINT>(WM_USER + 100), Received()[0].nMessage);
    EXPECT_EQ(L"step 1", Received()[1].strText);
  }
  ASSERT_EQ(3u, Received().size());
  EXPECT_EQ(static_cast<UINT>(WM_USER + 100), Received()[2].nMessage);
  EXPECT_EQ(L"Ready", Received()[2].strText);

  m_wnd.m_arReceived.clear();
  { HSendMessage note(L"n", MSG_NOTE); }
  EXPECT_EQ(1u, Received().size());  // only status objects send Ready
}

TEST_F(MessageTest, DebugTextsNeedDebugMode) {
  HSendMessage::SendStringToWnd(L"hidden", MSG_DEBUG);  // no Custom.ini
  EXPECT_TRUE(Received().empty());
  EXPECT_FALSE(HSendMessage::IsDebugMode());

  SetDebugMode("false");
  HSendMessage::SendStringToWnd(L"hidden", MSG_DEBUG);
  EXPECT_TRUE(Received().empty());

  // Upper case must count as true as well. The text then arrives under the number of output
  // messages, so debug mode needs no handler of its own.
  SetDebugMode("TRUE");
  EXPECT_TRUE(HSendMessage::IsDebugMode());
  HSendMessage::SendStringToWnd(L"shown", MSG_DEBUG);
  ASSERT_EQ(1u, Received().size());
  EXPECT_EQ(static_cast<UINT>(WM_USER + 102), Received()[0].nMessage);
  EXPECT_EQ(L"shown", Received()[0].strText);
}

TEST_F(MessageTest, SaveUndoStep) {
  HSendMessage::SendMsgToSaveUndoStep();
  ASSERT_EQ(1u, Received().size());
  EXPECT_EQ(static_cast<UINT>(WM_USER + 148), Received()[0].nMessage);
  EXPECT_EQ(0, Received()[0].lParam);
}

TEST_F(MessageTest, NothingIsSentWithoutATargetWindow) {
  // The application's main window is the host, which must never see these numbers.
  m_app.m_pMainWnd = &m_wnd;
  // The recording window has just become the application's main window, so a fallback to it would
  // show up as a received message.
  HSendMessage::SetTargetWindow(nullptr);
  HSendMessage::SendStringToWnd(L"lost", MSG_NOTE);
  HSendMessage::SendMsgToSaveUndoStep();
  EXPECT_TRUE(Received().empty());
}

TEST_F(MessageTest, StopwatchReportsNumberedLapsInDebugMode) {
  SetDebugMode("true");
  {
    // Reports three laps in all: one for each Pasue call and one from the destructor at the end of
    // the block. The numbers run from 1, and the last lap repeats the label "load".
    HTime time;
    time.Pasue(L"");
    time.Pasue(L"load");
  }
  ASSERT_EQ(3u, Received().size());
  // The times differ from run to run, so only their form is checked. regex_match has to cover the
  // whole text, which also rules out anything before or after it.
  const std::wregex expected[] = {
      std::wregex(L"1>>>Debug Time:\\[\\d+ ms\\]"),
      std::wregex(L"2>>>load\\[\\d+ ms\\]"),
      std::wregex(L"3>>>load\\[\\d+ ms\\]"),  // the end reports with the last label
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<UINT>(WM_USER + 102), Received()[i].nMessage);
    EXPECT_TRUE(std::regex_match(Received()[i].strText, expected[i])) << Received()[i].strText;
  }

  // Debug mode is switched off before the next stopwatch is made, so neither its start nor its end
  // may send anything.
  SetDebugMode("false");
  m_wnd.m_arReceived.clear();
  { HTime quiet(L"x"); }
  EXPECT_TRUE(Received().empty());
}

TEST(HTempResource, NestedGuardsRestoreTheModuleBeforeThem) {
  // The handle in force before the first guard is noted, as the outermost guard has to bring back
  // exactly this one.
  const HINSTANCE hProgram = AfxGetResourceHandle();
  const HINSTANCE hFilekit = GetModuleHandleW(L"Filekit.dll");
  const HINSTANCE hJsonkit = GetModuleHandleW(L"Jsonkit.dll");
  ASSERT_NE(nullptr, hFilekit);
  ASSERT_NE(nullptr, hJsonkit);
  {
    // Each guard remembers the handle it finds and puts it back in its destructor, so guards must
    // end in the reverse order of their creation. The nested blocks ensure that.
    HTempResource outer(L"Filekit.dll");
    EXPECT_EQ(hFilekit, AfxGetResourceHandle());
    {
      HTempResource inner(L"Jsonkit.dll");
      EXPECT_EQ(hJsonkit, AfxGetResourceHandle());
      {
        HTempResource missing(L"NotLoaded.dll");
        // A module that is not loaded sets the handle to null instead of leaving the previous
        // module active. The guard still restores Jsonkit when it ends.
        EXPECT_EQ(nullptr, AfxGetResourceHandle());
      }
      EXPECT_EQ(hJsonkit, AfxGetResourceHandle());
    }
    EXPECT_EQ(hFilekit, AfxGetResourceHandle());
  }
  EXPECT_EQ(hProgram, AfxGetResourceHandle());
}

TEST(HTempResource, DialogsAreLoadedFromTheGuardedModule) {
  // Both modules get a dialog with this same number, so only the active resource handle decides
  // which caption is found.
  const UINT kDialog = 4711;
  using namespace port::rc;
  const port::ResourceModule filekit(GetModuleHandleW(L"Filekit.dll"),
                                     {DIALOG(kDialog, 0, 0, 100, 50, L"From Filekit", WS_POPUP, {})});
  const port::ResourceModule jsonkit(GetModuleHandleW(L"Jsonkit.dll"),
                                     {DIALOG(kDialog, 0, 0, 100, 50, L"From Jsonkit", WS_POPUP, {})});
  {
    // Picks the module registered last, while the guard after the block picks the first. Together
    // they show that the order of registration does not decide the search.
    HTempResource guard(L"Jsonkit.dll");
    const port::DialogTemplate* pTemplate = port::FindDialogTemplate(MAKEINTRESOURCE(kDialog));
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_EQ(CString(L"From Jsonkit"), pTemplate->strCaption);
  }
  HTempResource guard(L"Filekit.dll");
  const port::DialogTemplate* pTemplate = port::FindDialogTemplate(MAKEINTRESOURCE(kDialog));
  ASSERT_NE(nullptr, pTemplate);
  EXPECT_EQ(CString(L"From Filekit"), pTemplate->strCaption);
}

TEST(HVersion, ReadsTheVersionRecord) {
  TempProgramFolder folder;
  {
    // This object is made while there is no Version.ini, and its fields stay empty without an
    // error. The block ends it, and a new object made after the file is written shows the stored
    // values.
    HVersion missing;
    EXPECT_TRUE(missing.GetVersion().IsEmpty());
    EXPECT_TRUE(missing.GetSoftwareName().IsEmpty());
    EXPECT_TRUE(missing.GetDatabaseVersion().IsEmpty());
  }
  folder.Write("Version.ini", "[SoftwareInfo]\r\nsoftwarename=Coolplan\r\nversion=2.4.1\r\n");
  HVersion version;
  EXPECT_EQ(CString(L"Coolplan"), version.GetSoftwareName());
  EXPECT_EQ(CString(L"2.4.1"), version.GetVersion());
  EXPECT_TRUE(version.GetDatabaseVersion().IsEmpty());
  version.setDatabaseVersion(L"V1.0");
  // getVersion with a small g gives access to the stored text itself, so the appended "b" turns
  // 2.4.1 into 2.4.1b for GetVersion as well.
  version.getVersion() += L"b";
  EXPECT_EQ(CString(L"V1.0"), version.GetDatabaseVersion());
  EXPECT_EQ(CString(L"2.4.1b"), version.GetVersion());
  EXPECT_EQ(std::string::npos, folder.Read("Version.ini").find("V1.0"));  // memory only
}

}  // namespace
