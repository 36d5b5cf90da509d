// A document shown through the desktop's opener when no program takes it: the
// opener says so at once, after seven seconds (as xdg-open does on a machine
// without a program for the kind of file), or not at all; or there is no
// opener. Each time the person gets one box, in the program's language, that
// says so and names the full path of the written file, as a person reads it;
// the file is there, in the documents folder. While the opener takes its time
// the program's windows go on answering: the slow opener says its "no" only
// once a window has answered after it started, so an opener waited for with
// the windows blocked ends in the unanswered box instead and fails the case.
//
//   ExpectWhereDocumentIs(folder, documents, kReportOpeners, [] { ...show... });
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Language.h"
#include "afxwin.h"
#include "port/responder.h"
#include "testsupport/Opener.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WriterFaults.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/shell.h"

struct OpenerCase {
  const char* szWhat;
  const char* szBody;  // the opener script after its first line; null: no opener there
  bool bAnswers;       // whether the opener says (no) before the program stops waiting
};

inline constexpr const char* kNoAtOnce = "echo 'xdg-open: no method available' >&2\nexit 3\n";
// Says no seven seconds after it started, and only once a window of the
// program has answered meanwhile (it notes "<script>.started" at once and
// waits for "<script>.answered").
inline constexpr const char* kNoAfterSevenSeconds =
    ": > \"$0.started\"\nsleep 7\nwhile [ ! -e \"$0.answered\" ]; do sleep 0.05; done\nexit 3\n";
// Runs on, saying nothing, until the test is done with it ("<script>.done").
inline constexpr const char* kSilent = "while [ ! -e \"$0.done\" ]; do sleep 0.05; done\n";

// A window that, while the opener runs, notes that it answered: each pass of
// the event loop delivers the message it posted last, and it posts the next.
class CAnsweringWindow : public CWnd {
 public:
  static constexpr UINT kPass = WM_APP + 9;
  explicit CAnsweringWindow(std::string script) : m_script(std::move(script)) {
    CreateEx(0, nullptr, L"Answering", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    PostMessage(kPass);
  }
  ~CAnsweringWindow() override {
    m_bOn = false;
    port::PumpMessages();
    DestroyWindow();
  }
  CAnsweringWindow(const CAnsweringWindow&) = delete;
  CAnsweringWindow& operator=(const CAnsweringWindow&) = delete;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kPass) return CWnd::WindowProc(message, wParam, lParam);
    struct stat st {};
    if (m_bOn && ::stat((m_script + ".started").c_str(), &st) == 0)
      testsupport::WriteFile(m_script + ".answered", "");
    if (m_bOn) PostMessage(kPass);
    return 0;
  }

 private:
  std::string m_script;
  bool m_bOn = true;
};

// Shows the document under each case's opener, written into `folder`, and
// checks the one box it gives: it names the one file the showing added to
// `documents`, the documents folder. The recording opener of `folder`
// ("opener.sh") is the opener again afterwards.
template <size_t N>
void ExpectWhereDocumentIs(const testsupport::TempFolder& folder, const std::filesystem::path& documents,
                           const OpenerCase (&cases)[N], const std::function<void()>& show) {
  namespace fs = std::filesystem;
  for (const OpenerCase& c : cases) {
    SCOPED_TRACE(c.szWhat);
    const std::string script = folder.Native("opener-" + std::to_string(&c - cases) + ".sh");
    if (c.szBody != nullptr) {
      testsupport::WriteFile(script, std::string("#!/bin/sh\n") + c.szBody);
      fs::permissions(script, fs::perms::owner_all);
    }
    port::SetShellOpener(script);
    port::CScriptedResponder responder;
    responder.OnMessageBox(IDOK);
    const std::vector<std::string> before = testsupport::FolderNames(documents);
    {
      CAnsweringWindow answering(script);
      show();
    }
    std::vector<std::string> added;
    for (const std::string& name : testsupport::FolderNames(documents))
      if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
    ASSERT_EQ(added.size(), 1u);
    testsupport::WriteFile(script + ".done", "");
    testsupport::WaitForChildren(script);
    port::SetShellOpener(folder.Native("opener.sh"));
    ASSERT_EQ(responder.Shown().size(), 1u);
    const CString szHead = TranslateString(c.bAnswers ? L"No program on this computer could open the document. It is saved as:"
                                                      : L"No program has said yet that it opened the document. It is saved as:");
    const std::string native = (documents / added[0]).string();
    EXPECT_EQ(port::WideToMultiByte(responder.Shown()[0].strText.GetString(), CP_UTF8),
              port::WideToMultiByte((szHead + L"\n").GetString(), CP_UTF8) + native);
    EXPECT_EQ(native.rfind(documents.string() + "/", 0), 0u) << native;
    EXPECT_TRUE(fs::is_regular_file(native)) << native;
  }
}
