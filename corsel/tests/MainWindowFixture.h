// A program folder with a copy of the demo product database, a host window
// that answers the main window's requests as told, and a project; the main
// window runs modally over them, scripted through the responder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "IDPEx.h"
#include "MProjectDlg.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "ResultFiles.h"
#include "TranslationGuard.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

// The host: counts the requests and answers them as the test says.
class CTestHost : public CWnd {
 public:
  std::function<LRESULT()> onSave = [] { return LRESULT(1); };
  std::function<LRESULT()> onOpen = [] { return LRESULT(0); };
  int nSaves = 0, nLanguage = 0, nOpens = 0;
  CString szLastSavedPath;  // the project's path at the last save request

 protected:
  afx_msg LRESULT OnSave(WPARAM, LPARAM) {
    nSaves++;
    szLastSavedPath = g_pProject != nullptr ? g_pProject->m_szProjectFilePath : CString();
    return onSave();
  }
  afx_msg LRESULT OnLanguage(WPARAM, LPARAM) {
    nLanguage++;
    return 0;
  }
  afx_msg LRESULT OnOpen(WPARAM, LPARAM) {
    nOpens++;
    return onOpen();
  }
  DECLARE_MESSAGE_MAP()
};

class MainWindowTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path source = fs::current_path() / "Database";
    ASSERT_TRUE(fs::exists(source / "ProductV1.0.mdb")) << "build the data first";
    m_folder.MakeFolder("Database");
    fs::copy_file(source / "ProductV1.0.mdb", m_folder.Native("Database/ProductV1.0.mdb"));
    m_folder.Write("Database/DefaultVersion.txt", "V1.0\n");
    // The results page's template as installed; the result folder as the start makes it.
    m_folder.MakeFolder("style");
    m_folder.MakeFolder(ResultPath("image"));
    fs::copy_file(fs::current_path() / "style" / "Html.dat", m_folder.Native("style/Html.dat"));
    m_translations.Start(m_folder.Win("Database/ProductV1.0.mdb"));
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    m_app.m_pMainWnd = &m_host;
    m_pProject = std::make_unique<CProject>();
  }

  void TearDown() override {
    m_translations.Check();
    m_pProject.reset();
    m_app.m_pMainWnd = nullptr;
    m_host.DestroyWindow();
    testsupport::ModalTest::TearDown();
  }

  // Writes a project file that names a database version.
  CString WriteProjectFile(const std::string& name, const CString& szVersion) {
    CIDPEx file;
    file.SetSubValue(L"DatabaseVersion", szVersion);
    file.Save(m_folder.Win(name));
    return m_folder.Win(name);
  }

  // Reads a copy of the demo project, a calculated design whose piping check
  // passes, into the running main window's project.
  void LoadDemoProject() {
    namespace fs = std::filesystem;
    fs::copy_file(fs::current_path() / "Projects" / "Demo.vrf", m_folder.Native("Demo.vrf"),
                  fs::copy_options::overwrite_existing);
    ASSERT_NE(g_pProject, nullptr);
    ASSERT_EQ(g_pProject->OpenProjectData(m_folder.Win("Demo.vrf")), 1);
  }

  // The demo project in the running main window, shown on the project page
  // with every navigation button, as after opening it.
  void ShowDemoProject(CMProjectDlg& main) {
    LoadDemoProject();
    main.ShowAllBtn(1);
    main.OnButtonProject();
    main.m_pProjectPage->OnButtonOpen(CString());
  }

  // The demo project shown, then PIPING DRAWING and NEXT through the
  // controller and wiring pages to the results page (page 5); the notice of
  // the second system's distributor box answered.
  void ShowDemoResults(port::CScriptedResponder& script, CMProjectDlg& main) {
    ShowDemoProject(main);
    main.OnButtonDraw();
    script.OnMessageBox(IDOK);
    for (int i = 0; i < 3; i++) main.OnButtonNext();
  }

  // Runs a main window; the script gets the live window and ends it with the
  // answer it returns (0 ends it with IDOK after the handler).
  INT_PTR RunMain(port::CScriptedResponder& script, const std::function<void(CMProjectDlg&)>& handler,
                  const CString& szPath = CString(), MainStartupStatus* pStatus = nullptr) {
    script.OnDialog(IDD_MPROJECT, [&](port::CModalRequest& r) {
      auto* pMain = static_cast<CMProjectDlg*>(r.pWnd);
      handler(*pMain);
      if (!pMain->IsEnded_()) pMain->EndDialog(IDOK);
      return port::CModalReply(0);
    });
    CMProjectDlg dlg(szPath);
    const INT_PTR nResult = dlg.DoModal();
    if (pStatus != nullptr) *pStatus = dlg.GetStartupStatus();
    return nResult;
  }

  testsupport::TempProgramFolder m_folder;
  CTranslationGuard m_translations;
  CWinApp m_app{L"Selection"};
  CTestHost m_host;
  std::unique_ptr<CProject> m_pProject;
};
