// A document shown through the desktop's opener, which the program hands it
// to and never waits for: the showing returns while the opener still runs.
// When no program takes the document (the opener says so at once, or later,
// whenever that is, as xdg-open does after some seconds on a machine without
// a program for the kind of file), or there is no opener, the person gets one
// box, in the program's language, that names the full path of the file, as a
// person reads it: a written document is there, in the documents folder; a
// picture of a diagram where the program wrote it. An opener that runs on
// (the program it became) or takes the document later gives no box. The late
// opener says its "no" only once the showing has returned and a window of
// the program has answered after that, so a showing that waited for it never
// returns and fails the case.
//
//   ExpectWhereDocumentIs(folder, documents, kEveryOpener, [] { ...write and show... });
//   ExpectWhereFileIs(folder, kEveryOpener, [] { ...show...; return file; });
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DocumentOpeners.h"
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
  bool bBox;           // whether no program takes the document: the box names where it is
};

inline constexpr const char* kNoAtOnce = "echo 'xdg-open: no method available' >&2\nexit 3\n";
// Says no once the showing has returned ("<script>.returned") and a window of
// the program has answered since ("<script>.answered").
inline constexpr const char* kNoLater =
    ": > \"$0.started\"\nwhile [ ! -e \"$0.answered\" ]; do sleep 0.05; done\nexit 3\n";
// Runs on, saying nothing, until the test is done with it ("<script>.done"),
// then says a program took the document.
inline constexpr const char* kSilent = "while [ ! -e \"$0.done\" ]; do sleep 0.05; done\n";
// Takes the document once the showing has returned and a window answered.
inline constexpr const char* kTakesItLater =
    ": > \"$0.started\"\nwhile [ ! -e \"$0.answered\" ]; do sleep 0.05; done\nexit 0\n";

// A window that, once the showing has returned, notes that it answered: each
// pass of the event loop delivers the message it posted last, and it posts
// the next.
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
    if (m_bOn && ::stat((m_script + ".returned").c_str(), &st) == 0)
      testsupport::WriteFile(m_script + ".answered", "");
    if (m_bOn) PostMessage(kPass);
    return 0;
  }

 private:
  std::string m_script;
  bool m_bOn = true;
};

// Every opener a person may meet: one that says no at once, none at all, one
// that says no only later, one that runs on (the program it became), one that
// takes the document later.
inline constexpr OpenerCase kEveryOpener[] = {{"no method available", kNoAtOnce, true},
                                              {"no opener", nullptr, true},
                                              {"no method available later", kNoLater, true},
                                              {"runs on, then took it", kSilent, false},
                                              {"took it later", kTakesItLater, false}};

// Shows a file under each case's opener, written into `folder`: show() shows
// it and gives the file it handed over (its native path; empty when it failed
// the case itself). A box, when the case brings one, is the only one and names
// that file as a person reads it. The recording opener of `folder`
// ("opener.sh") is the opener again afterwards.
template <size_t N>
void ExpectWhereFileIs(const testsupport::TempFolder& folder, const OpenerCase (&cases)[N],
                       const std::function<std::string()>& show) {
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
    if (c.bBox) responder.OnMessageBox(IDOK);  // any other box fails the case
    std::string native;
    {
      CAnsweringWindow answering(script);
      native = show();
      testsupport::WriteFile(script + ".returned", "");
      if (c.szBody != nullptr && c.szBody != kNoAtOnce) {
        EXPECT_TRUE(testsupport::ChildRuns(script)) << "the showing waited for the opener";
      }
      // The opener's end, whenever it comes, is watched from the event loop.
      if (c.szBody == kSilent) {
        // The program answers while the opener runs on, and shows nothing.
        EXPECT_TRUE(port::PumpUntil([&] { return fs::exists(script + ".answered"); }, 60000));
        EXPECT_TRUE(responder.Shown().empty());
        testsupport::WriteFile(script + ".done", "");
      }
      EXPECT_TRUE(port::PumpUntil([] { return widgetry_documents::OpenersWatched() == 0; }, 60000))
          << "the opener's end was not told";
    }
    testsupport::WriteFile(script + ".done", "");
    testsupport::WaitForChildren(script);
    port::SetShellOpener(folder.Native("opener.sh"));
    if (native.empty()) continue;
    EXPECT_TRUE(fs::is_regular_file(native)) << native;
    if (!c.bBox) {
      EXPECT_TRUE(responder.Shown().empty()) << "a box after the document was taken";
      continue;
    }
    ASSERT_EQ(responder.Shown().size(), 1u);
    const CString szHead = TranslateString(L"No program on this computer could open the document. It is saved as:");
    EXPECT_EQ(port::WideToMultiByte(responder.Shown()[0].strText.GetString(), CP_UTF8),
              port::WideToMultiByte((szHead + L"\n").GetString(), CP_UTF8) + native);
  }
}

// The same for a document the showing writes as a new file of `documents`,
// the documents folder: the box names the one file the showing added there.
template <size_t N>
void ExpectWhereDocumentIs(const testsupport::TempFolder& folder, const std::filesystem::path& documents,
                           const OpenerCase (&cases)[N], const std::function<void()>& show) {
  ExpectWhereFileIs(folder, cases, [&]() -> std::string {
    const std::vector<std::string> before = testsupport::FolderNames(documents);
    show();
    std::vector<std::string> added;
    for (const std::string& name : testsupport::FolderNames(documents))
      if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
    EXPECT_EQ(added.size(), 1u);
    if (added.size() != 1u) return std::string();
    const std::string native = (documents / added[0]).string();
    EXPECT_EQ(native.rfind(documents.string() + "/", 0), 0u) << native;
    return native;
  });
}
