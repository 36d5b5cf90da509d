// A main window whose host saves the project to one file of the test's folder
// and opens it from there, with the products' pictures the diagrams draw: what
// RESULT shows in it is compared with what a fresh program shows for the
// saved file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowFixture.h"
#include "ProductDb.h"
#include "ResultDlg.h"
#include "port/responder.h"
#include "testsupport/Text.h"

// Answers as a person who goes on: the steps' own popup menus and dialogs as
// they were given, any other question agreed to (Yes, else OK) and any notice
// closed. The boxes' texts are kept for a failure's message.
class CGoingOn : public port::CModalResponder {
 public:
  using Handler = std::function<port::CModalReply(port::CModalRequest&)>;
  CGoingOn() : m_pPrevious(port::SetModalResponder(this)) {}
  ~CGoingOn() override { port::SetModalResponder(m_pPrevious); }
  CGoingOn(const CGoingOn&) = delete;
  CGoingOn& operator=(const CGoingOn&) = delete;

  void Then(port::ModalKind kind, Handler handler) { m_steps.push_back({kind, std::move(handler)}); }
  void Menu(UINT nCommand) {
    Then(port::ModalKind::PopupMenu, [nCommand](port::CModalRequest&) { return port::CModalReply(nCommand); });
  }
  void Dialog(Handler handler) { Then(port::ModalKind::Dialog, std::move(handler)); }

  port::CModalReply Answer(port::CModalRequest& r) override {
    if (!m_steps.empty() && m_steps.front().first == r.kind) {
      Handler handler = std::move(m_steps.front().second);
      m_steps.erase(m_steps.begin());
      return handler(r);
    }
    if (r.kind == port::ModalKind::MessageBox) {
      m_boxes += testsupport::Utf8(r.strText) + "\n";
      for (int nAgree : {IDYES, IDOK})
        if (r.HasButton(nAgree)) return port::CModalReply(nAgree);
    }
    m_unexpected += testsupport::Utf8(r.Describe()) + "\n";
    return port::CModalReply(r.kind == port::ModalKind::PopupMenu ? 0 : IDCANCEL);
  }

  std::vector<std::pair<port::ModalKind, Handler>> m_steps;
  std::string m_boxes, m_unexpected;

 private:
  port::CModalResponder* m_pPrevious;
};

class ResultRunTest : public MainWindowTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    m_file = m_folder.Win("Changed.vrf");
    m_host.onSave = [this] { return LRESULT(g_pProject->SaveProjectToFile(m_file) == 1 ? 1 : 0); };
    m_host.onOpen = [this] {
      const CProductTableRun tables;
      return LRESULT(g_pProject->OpenProjectData(m_file) == 1 ? 1 : 0);
    };
  }

  // NEXT until the page shows.
  static void NextTo(CMProjectDlg& main, int nPage) {
    for (int i = 0; i < 6 && main.m_nCurrentPage != nPage; i++) main.OnButtonNext();
    ASSERT_EQ(main.m_nCurrentPage, nPage);
  }
  // The demo project shown in a window of 1280 by 800, its file the one the
  // host saves to, NEXT to the results page and RESULT clicked.
  void DemoToResults(CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    g_pProject->m_szProjectFilePath = m_file;
    NextTo(main, 5);
    main.OnButtonResult();
    ASSERT_EQ(main.m_nCurrentPage, 5);
  }
  // RESULT clicked; a step that cleared the later steps' marks (a system
  // deleted) is walked again with NEXT from the piping page first.
  static void ClickResult(CMProjectDlg& main) {
    main.OnButtonResult();
    if (main.m_nCurrentPage != 5) {
      main.OnButtonDraw();
      NextTo(main, 5);
      main.OnButtonResult();
    }
    ASSERT_EQ(main.m_nCurrentPage, 5);
  }
  // A fresh program (a new project, a new main window) opens the saved file
  // and clicks RESULT, a Watching responder answering its questions; look
  // reads what it shows.
  template <class Watching>
  void InAFreshProgram(const std::function<void(CMProjectDlg&, Watching&)>& look) {
    m_pProject = std::make_unique<CProject>();
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      Watching watching;
      main.MoveWindow(0, 0, 1280, 800);
      main.ShowAllBtn(1);
      main.OnMenuOpen();
      ClickResult(main);
      if (HasFatalFailure()) return;
      look(main, watching);
    });
  }
  // The results page's text as it shows it (read again whenever it is shown).
  static std::string ResultsPageText(CMProjectDlg& main) {
    main.m_pResultPage->ShowWindow(SW_HIDE);
    main.m_pResultPage->ShowWindow(SW_SHOW);
    return testsupport::Utf8(main.m_pResultPage->m_Browser.GetDocumentText());
  }

  // The file the host saves to and opens.
  CString m_file;
};
