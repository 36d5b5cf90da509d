// The main window's commands through the responder: the close question, Save,
// Save As, New and Open against a host that writes, refuses or is cancelled;
// the menus; the help files; the price-password guard.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CorselModule.h"
#include "Adolink.h"
#include "DocumentsRes.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "PipingCalculation.h"
#include "DrawingDlg.h"
#include "EndDialog.h"
#include "Floor.h"
#include "Language.h"
#include "MainWindowFixture.h"
#include "PasswordDlg.h"
#include "ProductCatalogue.h"
#include "ProjectSetDlg.h"
#include "ResultFiles.h"
#include "UnitSetDlg.h"
#include "testsupport/Output.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"
#include "testsupport/WriterFaults.h"
#include "win/paths.h"

namespace {

using CommandsTest = MainWindowTest;

TEST_F(CommandsTest, CloseClosesOnlyWhatIsSafe) {
  const struct Case {
    const char* szName;
    INT_PTR nAnswer;
    LRESULT nHostResult;
    bool bCloses;
    int nSaves;
  } cases[] = {
      {"yes, written", IDYES, 1, true, 1},
      {"yes, refused", IDYES, 0, false, 1},
      {"no", IDNO, 1, true, 0},
      {"cancel", IDCANCEL, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    std::error_code ec;
    std::filesystem::remove(m_folder.Native("default.ini"), ec);
    m_host.nSaves = 0;
    m_host.onSave = [&] { return c.nHostResult; };
    port::CScriptedResponder script;
    bool bEndedByClose = false;
    RunMain(script, [&](CMProjectDlg& main) {
      script.OnMessageBox(c.nAnswer);
      main.OnMenuClose();
      bEndedByClose = main.IsEnded_();
      const size_t nLast = script.Shown().size() - 1;
      EXPECT_EQ(script.Shown()[nLast].strText, CString(L"Do you want to save?"));
      EXPECT_EQ(script.Shown()[nLast].strCaption, CString(L"Warning"));
      EXPECT_TRUE(script.Shown()[nLast].HasButton(IDCANCEL));
    });
    EXPECT_EQ(bEndedByClose, c.bCloses);
    EXPECT_EQ(m_host.nSaves, c.nSaves);
    EXPECT_TRUE(m_folder.Exists("default.ini"));  // written before the question, whatever the answer
  }
}

TEST_F(CommandsTest, SaveAndSaveAsAskForAPathOnlyWhenNeeded) {
  m_folder.Write("existing.vrf", "old");
  const CString szExisting = m_folder.Win("existing.vrf");
  const CString szNew = m_folder.Win("new.vrf");
  const struct Case {
    const char* szName;
    bool bSaveAs;
    CString szPathBefore;
    CString szChosen;         // empty: the file dialog is cancelled; "-": no dialog expected
    INT_PTR nReplace;         // the answer to the replace question; 0: no question expected
    LRESULT nHostResult;
    int nResult;
    int nSaves;
    CString szPathAfter;
  } cases[] = {
      {"save with a path", false, szNew, L"-", 0, 1, 1, 1, szNew},
      {"save, host refuses", false, szNew, L"-", 0, 0, 0, 1, szNew},
      {"save without a path", false, L"", szNew, 0, 1, 1, 1, szNew},
      {"save, dialog cancelled", false, L"", L"", 0, 1, 0, 0, L""},
      {"save as, new file", true, szNew, szNew, 0, 1, 1, 1, szNew},
      {"save as, replace", true, szNew, szExisting, IDOK, 1, 1, 1, szExisting},
      {"save as, replace declined", true, szNew, szExisting, IDCANCEL, 1, 0, 0, szNew},
      {"save as, cancelled", true, szNew, L"", 0, 1, 0, 0, szNew},
  };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.szName);
      g_pProject->m_szProjectFilePath = c.szPathBefore;
      m_host.nSaves = 0;
      m_host.onSave = [&] { return c.nHostResult; };
      if (c.szChosen != L"-") {
        script.On(port::ModalKind::FileSave, [&](port::CModalRequest& r) {
          EXPECT_EQ(r.strDefExt, CString(L"vrf"));
          EXPECT_EQ(r.strFileName, CString(L"*.vrf"));
          EXPECT_EQ(r.strFilter, CString(c.bSaveAs ? L"Data file" : L"datafile") +
                                     L"(*.vrf)|*.vrf|All Files(*.*)|*.*||");
          // The dialog starts in the folder of the project's file, when it has one.
          if (!c.szPathBefore.IsEmpty()) {
            EXPECT_EQ(r.strInitialDir, c.szPathBefore.Left(c.szPathBefore.ReverseFind(L'\\')));
          }
          return c.szChosen.IsEmpty() ? port::CModalReply::Cancel() : port::CModalReply::Path(c.szChosen);
        });
      }
      if (c.nReplace != 0) script.OnMessageBox(c.nReplace);
      const int nResult = c.bSaveAs ? main.m_pProjectPage->OnButtonSaveas() : main.m_pProjectPage->OnButtonSave();
      EXPECT_EQ(nResult, c.nResult);
      EXPECT_EQ(m_host.nSaves, c.nSaves);
      EXPECT_EQ(g_pProject->m_szProjectFilePath, c.szPathAfter);
      EXPECT_EQ(script.Pending(), 0u);
    }
  });
}

// Save pressed on the project page, the host writing the project as the
// program's does: a save that the disk or the folder refuses says why, and
// the file already there stays as it was.
TEST_F(CommandsTest, ARefusedSaveSaysWhy) {
  const struct Case {
    const char* szName;
    std::function<int(CMProjectDlg&)> save;  // presses Save under the fault
    const wchar_t* szWhy;
  } cases[] = {
      {"full disk",
       [](CMProjectDlg& main) {
         testsupport::FileSizeLimit limit(16);
         return main.m_pProjectPage->OnButtonSave();
       },
       L"The disk is full. Free some space, or save the project on another disk."},
      {"read-only folder",
       [this](CMProjectDlg& main) {
         ::chmod(m_folder.Native("saved").c_str(), 0555);
         testsupport::WithoutRightsOverride rights;
         const int nResult = main.m_pProjectPage->OnButtonSave();
         ::chmod(m_folder.Native("saved").c_str(), 0755);
         return nResult;
       },
       L"The project file or its folder may not be written to. Save the project in another folder."},
      {"project name too long",
       [](CMProjectDlg& main) {
         // Typed on the project page, which the save takes it from.
         CString szName;
         main.m_pProjectPage->GetDlgItemText(IDC_PROJECT_NAME, szName);
         main.m_pProjectPage->SetDlgItemText(IDC_PROJECT_NAME, CString(L'N', 16383));
         const int nResult = main.m_pProjectPage->OnButtonSave();
         main.m_pProjectPage->SetDlgItemText(IDC_PROJECT_NAME, szName);
         return nResult;
       },
       L"The project name beginning \"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN…\" is 16383 characters long; "
       L"a text in the project file holds at most 16382 characters. Shorten it and save again."},
  };
  m_folder.Write("saved/work.vrf", "the old file");
  m_host.onSave = [] { return LRESULT(g_pProject->SaveProjectToFile(g_pProject->m_szProjectFilePath)); };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.szName);
      g_pProject->m_szProjectFilePath = m_folder.Win("saved/work.vrf");
      const size_t nShown = script.Shown().size();
      script.OnMessageBox(IDOK);
      EXPECT_EQ(c.save(main), 0);
      ASSERT_EQ(script.Shown().size(), nShown + 1);
      EXPECT_EQ(script.Shown().back().strText, CString(c.szWhy));
      EXPECT_EQ(m_folder.Read("saved/work.vrf"), "the old file");
      EXPECT_EQ(testsupport::FolderNames(m_folder.Path() / "saved"), std::vector<std::string>{"work.vrf"});
    }
    // The name shortened, the save goes through and the file opens with it.
    const CString szShort = CString(L'N', 200);
    main.m_pProjectPage->SetDlgItemText(IDC_PROJECT_NAME, szShort);
    const size_t nShown = script.Shown().size();
    EXPECT_EQ(main.m_pProjectPage->OnButtonSave(), 1);
    EXPECT_EQ(script.Shown().size(), nShown);
    CProject back;
    ASSERT_EQ(back.OpenProjectData(m_folder.Win("saved/work.vrf")), 1);
    EXPECT_TRUE(back.m_szProjectName == szShort);
  });
}

TEST_F(CommandsTest, NewAsksToSaveAProjectWithWork) {
  const struct Case {
    const char* szName;
    bool bHasFloor;
    INT_PTR nAnswer;  // 0: no question expected
    LRESULT nHostResult;
    int nResult;
    bool bCleared;
  } cases[] = {
      {"empty project", false, 0, 1, 1, true},
      {"yes, written", true, IDYES, 1, 1, true},
      {"yes, refused", true, IDYES, 0, 0, false},
      {"no", true, IDNO, 1, 1, true},
      {"cancel", true, IDCANCEL, 1, 0, false},
  };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.szName);
      g_pProject->m_szProjectFilePath = m_folder.Win("work.vrf");
      g_pProject->m_szProjectName = L"Work";
      if (c.bHasFloor && g_pProject->GetFloorCount() == 0) g_pProject->m_ArrayFloor.Add(new CFloor);
      m_host.onSave = [&] { return c.nHostResult; };
      if (c.nAnswer != 0) script.OnMessageBox(c.nAnswer);
      EXPECT_EQ(main.m_pProjectPage->OnButtonNew(), c.nResult);
      EXPECT_EQ(g_pProject->GetFloorCount() == 0, c.bCleared);
      if (c.nAnswer != 0) {
        EXPECT_EQ(script.Shown().back().strText,
                  CString(L"The current project hasn't been saved. Do you want to save it?"));
      }
      EXPECT_EQ(main.m_nCurrentPage, 1);
    }
  });
}

// A project opened, or saved, and unchanged since holds nothing its file does
// not: New asks nothing and empties it. Changed after the open, it is offered
// a save again.
TEST_F(CommandsTest, NewAfterAnUnchangedOpenAsksNothing) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    const CString szFile = m_folder.Win("work.vrf");
    g_pProject->m_szProjectFilePath = szFile;
    ASSERT_EQ(g_pProject->SaveProjectToFile(szFile), 1);
    m_host.onOpen = [&] { return LRESULT(g_pProject->OpenProjectData(szFile)); };
    for (const bool bChanged : {false, true}) {
      SCOPED_TRACE(bChanged ? "changed after the open" : "unchanged");
      main.OnMenuOpen();
      ASSERT_GT(g_pProject->m_ArrayUnitSystem.GetSize(), 0);
      if (bChanged) {
        g_pProject->m_szProjectName = L"Changed";
        script.OnMessageBox(IDNO);
      }
      const size_t nShown = script.Shown().size();
      EXPECT_EQ(main.m_pProjectPage->OnButtonNew(), 1);
      EXPECT_EQ(script.Shown().size(), nShown + (bChanged ? 1 : 0));
      if (bChanged && !script.Shown().empty()) {
        EXPECT_EQ(script.Shown().back().strText,
                  CString(L"The current project hasn't been saved. Do you want to save it?"));
      }
      EXPECT_EQ(g_pProject->m_ArrayUnitSystem.GetSize(), 0);
    }
  });
}

TEST_F(CommandsTest, OpenGoesOnOnlyWhenTheHostReadTheFile) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    m_host.onOpen = [&] { return LRESULT(0); };
    main.OnMenuOpen();
    EXPECT_EQ(main.m_pProjectPage->m_szProjectName, CString(L""));

    m_host.onOpen = [&] {
      g_pProject->m_szProjectName = L"Demo office";
      g_pProject->m_szProjectSite = L"Harbour Street 1";
      g_pProject->m_szSurName = L"Client";
      g_pProject->m_szReference = L"R-1";
      g_pProject->m_szRevision = L"B";
      g_pProject->m_szProjectFilePath = m_folder.Win("demo.vrf");
      g_pProject->m_bPipeDraw = 1;
      return LRESULT(1);
    };
    main.ShowAllBtn(1);
    main.OnMenuOpen();
    EXPECT_EQ(m_host.nOpens, 2);
    CString szName;
    main.m_pProjectPage->GetDlgItemText(IDC_PROJECT_NAME, szName);
    EXPECT_EQ(szName, CString(L"Demo office"));
    CString szRevision;
    main.m_pProjectPage->GetDlgItemText(IDC_PROJECT_REVISION, szRevision);
    EXPECT_EQ(szRevision, CString(L"B"));
    EXPECT_EQ(main.m_bPipeDraw, 1);
    EXPECT_TRUE(main.m_btnDraw.IsWindowEnabled());
    EXPECT_FALSE(main.m_btnController.IsWindowEnabled());
    CString szTitle;
    main.GetWindowText(szTitle);
    EXPECT_NE(szTitle.Find(L" - [Demo office] - ["), -1);
    main.MoveWindow(0, 0, 1280, 800);
    EXPECT_TRUE(testsupport::SavePicture(&main, "mainwin_project_page.png"));
    // Typing into the page goes into the project at once.
    main.m_pProjectPage->SetDlgItemText(IDC_PROJECT_SITE, L"");
    port::user::Type(main.m_pProjectPage->GetDlgItem(IDC_PROJECT_SITE), L"Quay 2");
    EXPECT_EQ(g_pProject->m_szProjectSite, CString(L"Quay 2"));
    EXPECT_EQ(g_pProject->m_szProjectName, CString(L"Demo office"));
  });
}

TEST_F(CommandsTest, FileMenuOffersNoCadOutputAndRunsTheChosenCommand) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    g_pProject->m_szProjectFilePath = m_folder.Win("a.vrf");
    script.On(port::ModalKind::PopupMenu, [&](port::CModalRequest& r) {
      std::vector<CString> texts;
      for (const auto& item : r.menu) texts.push_back(item.strText);
      EXPECT_EQ(texts, (std::vector<CString>{L"New project", L"Open a project", L"Save project", L"Save as",
                                             L"Save Auto", L"Unit selection", L"Close"}));
      return port::CModalReply(ID_MENU_SAVE);
    });
    main.OnButtonClose();
    port::PumpMessages();
    EXPECT_EQ(m_host.nSaves, 1);
    script.On(port::ModalKind::PopupMenu, [&](port::CModalRequest& r) {
      EXPECT_EQ(r.menu.size(), 3u);
      EXPECT_EQ(r.menu[2].strText, CString(L"About"));
      return port::CModalReply(0);
    });
    main.OnButtonLanguage();
    port::PumpMessages();
  });
}

TEST_F(CommandsTest, CadOutputNeedsASavedProject) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    script.OnMessageBox(IDOK);
    main.OnStartCad();
    EXPECT_EQ(script.Shown().back().strText, CString(L"Please save project file."));
  });
}

TEST_F(CommandsTest, HelpFileFollowsTheLanguageFolderAndThePage) {
  const struct Case {
    const char* szName;
    const char* szFormat;
    std::vector<const char*> files;
    CString szPath;  // relative to the program folder; empty: refused
    const wchar_t* szRefusal;
  } cases[] = {
      {"language folder", "mht", {"help_English/Project.mht", "help/Project.mht"}, L"help_English\\Project.mht", L""},
      {"shared folder", "mht", {"help/Project.mht"}, L"help\\Project.mht", L""},
      {"language folder without the page", "mht", {"help_English/Other.mht", "help/Project.mht"}, L"",
       L"No corresponding help mht file"},
      {"pdf of the language", "PDF", {"help_English.pdf", "help.pdf"}, L"help_English.pdf", L""},
      {"shared pdf", "Pdf", {"help.pdf"}, L"help.pdf", L""},
      {"no pdf", "pdf", {}, L"", L"No corresponding help pdf file"},
      {"other format", "chm", {"help/Project.mht"}, L"", L""},
  };
  ASSERT_TRUE(CorselStartup());  // the configuration object, over the test's config.json
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.OnButtonProject();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.szName);
      std::error_code ec;
      for (const char* szOld : {"help", "help_English", "help_English.pdf", "help.pdf"})
        std::filesystem::remove_all(m_folder.Native(szOld), ec);
      for (const char* szFile : c.files) m_folder.Write(szFile, "x");
      g_pJsonConfig->setValue("config", "helpFileFormat", CString(c.szFormat));
      const CMProjectDlg::HelpTarget target = main.GetHelpTarget();
      EXPECT_EQ(target.szPath, c.szPath.IsEmpty() ? CString() : FilePath() + L"\\" + c.szPath);
      EXPECT_EQ(target.szRefusal, CString(c.szRefusal));
    }
    g_pJsonConfig->setValue("config", "helpFileFormat", CString(L"mht"));
    script.OnMessageBox(IDOK);
    main.OnHelpDisclaimer();
    EXPECT_EQ(script.Shown().back().strText, CString(L"No corresponding Disclaimer.mht file"));
  });
  CorselShutdown();
}

// A program whose result folder could not be made (a file lies where the
// results belong) says so at its start, naming the folder.
TEST_F(CommandsTest, AResultFolderThatCouldNotBeMadeIsSaidAtTheStart) {
  std::filesystem::remove_all(m_folder.Path() / "result");
  m_folder.Write("result", "a file where the folder belongs");
  ASSERT_TRUE(CorselStartup());  // its start tries to make the folder
  ASSERT_TRUE(ResultFolderFailed());
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  RunMain(script, [&](CMProjectDlg&) {
    ASSERT_EQ(script.Shown().size(), 2u);  // the box, then the window
    EXPECT_EQ(testsupport::Utf8(script.Shown()[0].strText),
              "The folder " + testsupport::Utf8(port::DisplayPath(ResultFolder().str()).c_str()) +
                  " could not be made. The results page, the pictures and the reports cannot be written.");
  });
  CorselShutdown();
  CloseResultFolder();
}

TEST_F(CommandsTest, PricePasswordGuardsTheThreeOptions) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(fs::exists(fs::current_path() / "Price.mdb"));
  const struct Case {
    const char* szName;
    bool bDatabase;
    const wchar_t* szDigestSql;  // UPDATE of the stored digest; null keeps the table as built
    std::vector<port::ModalKind> shown;
    bool bOpened;
  } cases[] = {
      {"no price database", false, nullptr, {port::ModalKind::MessageBox}, false},
      {"no password", true, nullptr, {port::ModalKind::Dialog}, true},
      {"password typed right", true, L"UPDATE PricePassword SET Password = '", {port::ModalKind::Dialog, port::ModalKind::Dialog}, true},
  };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.szName);
      std::error_code ec;
      fs::remove(m_folder.Native("Price.mdb"), ec);
      if (c.bDatabase) fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Native("Price.mdb"));
      if (c.szDigestSql != nullptr) {
        XAdo ado;
        ASSERT_TRUE(ado.OpenDatabase(m_folder.Win("Price.mdb")));
        XRecord record(ado);
        ASSERT_TRUE(record.Execute(CString(c.szDigestSql) + MD5(L"secret") + L"'"));
      }
      const size_t nBefore = script.Shown().size();
      bool bOpened = false;
      if (c.szDigestSql != nullptr) {
        script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
          EXPECT_EQ(r.strCaption, CString(L"Pls input password"));
          r.pWnd->SetDlgItemText(IDC_PASSWORD_EDIT, L"secret");
          return port::CModalReply(IDOK);
        });
      }
      if (c.bOpened) {
        script.OnDialog(IDD_PRICE_SET, [&](port::CModalRequest&) {
          bOpened = true;
          return port::CModalReply(IDOK);
        });
      } else {
        script.OnMessageBox(IDOK);
      }
      main.OnOptionsImportpricelib();
      EXPECT_EQ(bOpened, c.bOpened);
      ASSERT_EQ(script.Shown().size() - nBefore, c.shown.size());
      for (size_t i = 0; i < c.shown.size(); i++) EXPECT_EQ(script.Shown()[nBefore + i].kind, c.shown[i]);
      if (!c.bDatabase) {
        EXPECT_EQ(script.Shown().back().strText, CString(L"The price database cannot be read."));
      }
    }
  });
}

// A price password stored by older versions: the MD5 digest of the text in
// the code page of the system it was set on, here 1251 (the digest of six
// Cyrillic letters worked out beside the program). Neither "?" for each letter
// nor another text of as many letters opens the guarded dialogs; the password
// does, and from then on only it does, through a digest of its own.
TEST_F(CommandsTest, ALegacyPriceDigestIsReplacedAfterItsFirstUse) {
  namespace fs = std::filesystem;
  fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Native("Price.mdb"));
  const CString szLegacy = L"749789E4982B0C563F6729AAC100A614";  // "пароль" in code page 1251
  {
    XAdo ado;
    ASSERT_TRUE(ado.OpenDatabase(m_folder.Win("Price.mdb")));
    XRecord record(ado);
    ASSERT_TRUE(record.Execute(L"UPDATE PricePassword SET Password = '" + szLegacy + L"'"));
  }
  const struct Try {
    const wchar_t* szTyped;
    bool bOpened;
  } tries[] = {
      {L"\u0441\u0435\u043A\u0440\u0435\u0442", false},  // as many Cyrillic letters
      {L"??????", false},
      {L"\u043F\u0430\u0440\u043E\u043B\u044C", true},
      {L"\u0441\u0435\u043A\u0440\u0435\u0442", false},
      {L"\u043F\u0430\u0440\u043E\u043B\u044C", true},
  };
  port::CScriptedResponder script;
  bool bUpgraded = false;
  RunMain(script, [&](CMProjectDlg& main) {
    for (const Try& t : tries) {
      SCOPED_TRACE(CStringA(t.szTyped).GetString());
      bool bOpened = false;
      script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
        r.pWnd->SetDlgItemText(IDC_PASSWORD_EDIT, t.szTyped);
        return port::CModalReply(IDOK);
      });
      if (t.bOpened) {
        script.OnDialog(IDD_PRICE_SET, [&](port::CModalRequest&) {
          bOpened = true;
          return port::CModalReply(IDOK);
        });
      } else {
        script.OnMessageBox(IDOK);
        script.OnDialog(IDD_PASSWORD, IDCANCEL);
      }
      main.OnOptionsImportpricelib();
      EXPECT_EQ(bOpened, t.bOpened);
      // The legacy digest stays until the password is typed, then is replaced.
      bUpgraded = bUpgraded || t.bOpened;
      if (bUpgraded)
        EXPECT_EQ(ReadPricePassword().Left(10), CString(L"$argon2id$"));
      else
        EXPECT_EQ(ReadPricePassword(), szLegacy);
    }
  });
}

TEST_F(CommandsTest, PasswordPromptStaysOpenOnAWrongPassword) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_PASSWORD_EDIT, L"wrong");
    return port::CModalReply(IDOK);
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
    CString szTyped;
    r.pWnd->GetDlgItemText(IDC_PASSWORD_EDIT, szTyped);
    EXPECT_EQ(szTyped, CString(L"wrong"));  // kept for another try
    return port::CModalReply(IDCANCEL);
  });
  CPasswordDlg dlg(MD5(L"right"));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.Shown()[1].strText, CString(L"Password incorrect"));
  // A digest stored in lower case never matches.
  CString szLower = MD5(L"right");
  szLower.MakeLower();
  script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_PASSWORD_EDIT, L"right");
    return port::CModalReply(IDOK);
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_PASSWORD, IDCANCEL);
  CPasswordDlg lower(szLower);
  EXPECT_EQ(lower.DoModal(), IDCANCEL);
}

}  // namespace

namespace {

TEST_F(CommandsTest, ANewProjectLeavesTheProjectPageByNext) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.ShowAllBtn(1);
    main.m_bPipeDraw = 0;
    main.m_nSaveStyle = 1;
    main.OnButtonProject();
    // The piping buttons are locked; NEXT is there and clickable.
    EXPECT_FALSE(main.m_btnDraw.IsWindowEnabled());
    ASSERT_TRUE(main.m_btnNext.IsWindowVisible());
    EXPECT_FALSE(main.m_btnUp.IsWindowVisible());
    EXPECT_TRUE(port::user::Click(&main.m_btnNext));
    EXPECT_EQ(main.m_nCurrentPage, 2);
    EXPECT_EQ(main.m_bPipeDraw, 1);
    EXPECT_TRUE(main.m_btnDraw.IsWindowEnabled());
    // NEXT leads on from the piping page too (to the controller step).
    EXPECT_TRUE(main.m_btnNext.IsWindowVisible());
    // Back on the project page NEXT is offered again.
    EXPECT_TRUE(port::user::Click(&main.m_btnProject));
    EXPECT_TRUE(main.m_btnNext.IsWindowVisible());
  });
}

TEST_F(CommandsTest, NextAndPreviousWalkThePages) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.ShowAllBtn(1);
    main.OnButtonProject();
    // Automatic saving asks for a path first; Cancel leaves page and flags.
    main.m_nSaveStyle = 0;
    script.OnFileDialog(L"");
    main.OnButtonNext();
    EXPECT_EQ(main.m_nCurrentPage, 1);
    EXPECT_EQ(main.m_bPipeDraw, 0);
    // OK names the file; nothing is written yet.
    script.OnFileDialog(m_folder.Win("next.vrf"));
    main.OnButtonNext();
    EXPECT_EQ(g_pProject->m_szProjectFilePath, m_folder.Win("next.vrf"));
    EXPECT_EQ(m_host.nSaves, 0);
    EXPECT_EQ(main.m_nCurrentPage, 2);
    EXPECT_EQ(g_pProject->m_bPipeDraw, 1);
    EXPECT_TRUE(main.m_pDrawingPage->IsWindowVisible());
    EXPECT_FALSE(main.m_pProjectPage->IsWindowVisible());
    // The results need the controller step.
    main.OnButtonResult();
    EXPECT_EQ(main.m_nCurrentPage, 2);
    // Piping, controller, wiring, results, end, on a design whose piping
    // check passes.
    LoadDemoProject();
    script.OnMessageBox(IDOK);  // the notice of the second system's distributor box
    const int pages[] = {3, 4, 5, 6};
    for (int nPage : pages) {
      main.OnButtonNext();
      EXPECT_EQ(main.m_nCurrentPage, nPage);
    }
    EXPECT_TRUE(main.m_pEndPage->IsWindowVisible());
    EXPECT_EQ(g_pProject->m_bEnd, 1);
    EXPECT_EQ(g_pProject->m_bResult, 1);
    // Back from the end page to the results, then to the wiring page.
    main.OnButtonUp();
    EXPECT_EQ(main.m_nCurrentPage, 5);
    main.OnButtonUp();
    EXPECT_EQ(main.m_nCurrentPage, 4);
    EXPECT_TRUE(main.m_btnResult.IsWindowEnabled());
    EXPECT_TRUE(main.m_btnNext.IsWindowVisible());
    // CALCULATION from another page switches to the piping page and marks it.
    main.OnBnClickedButtonCalculate();
    EXPECT_EQ(main.m_nCurrentPage, 9);
    EXPECT_TRUE(main.m_pDrawingPage->IsWindowVisible());
  });
}

// RESULT when what it writes cannot be written (the pictures' folder full,
// read-only or not to be made, or the result page itself): one box that names
// the file and why, no box after it, and the results page is not shown; the
// piping page stays. The folder able again, RESULT shows the results.
TEST_F(CommandsTest, AResultThatCannotBeWrittenSaysWhyOnceAndShowsNoPage) {
  const std::string image = ResultPath("image");
  const auto emptyImages = [&] {
    std::filesystem::remove_all(m_folder.Path() / image);
    std::filesystem::create_directories(m_folder.Path() / image);
  };
  // Each system's picture that could not be written, and why.
  const auto pictures = [](const char* szWhy) {
    std::string text = "The piping calculation did not complete:";
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
      const CString szImage = ResultFolder() + L"\\image\\" + pSystem->m_szSystemLabel + L".emf";
      text += "\n" + testsupport::Utf8(pSystem->GetSystemName()) +
              ": The picture of the piping diagram could not be written to " +
              testsupport::Utf8(port::DisplayPath(szImage.str()).c_str()) + ". " + szWhy;
    }
    return text;
  };
  const struct Case {
    const char* szName;
    std::function<void(CMProjectDlg&)> press;  // presses RESULT under the fault
    std::function<std::string()> box;
  } cases[] = {
      {"pictures, full disk",
       [](CMProjectDlg& main) {
         testsupport::FileSizeLimit limit(16);
         main.OnButtonResult();
       },
       [&] { return pictures("The disk is full."); }},
      {"pictures, read-only folder",
       [&](CMProjectDlg& main) {
         ::chmod(m_folder.Native(image).c_str(), 0555);
         {
           testsupport::WithoutRightsOverride rights;
           main.OnButtonResult();
         }
         ::chmod(m_folder.Native(image).c_str(), 0755);
       },
       [&] { return pictures("The folder may not be written to."); }},
      {"pictures, a folder not to be made",
       [&](CMProjectDlg& main) {
         std::filesystem::remove_all(m_folder.Path() / image);
         m_folder.Write(image, "a file in the folder's place");
         main.OnButtonResult();
         std::filesystem::remove(m_folder.Path() / image);
       },
       [&] { return pictures("The folder is missing and could not be made."); }},
      {"the page",
       [&](CMProjectDlg& main) {
         std::filesystem::remove(m_folder.Path() / ResultPath("result.htm"));
         m_folder.MakeFolder(ResultPath("result.htm"));
         main.OnButtonResult();
         std::filesystem::remove_all(m_folder.Path() / ResultPath("result.htm"));
       },
       [] {
         return "The file " + testsupport::Utf8(port::DisplayPath((ResultFolder() + L"\\result.htm").str()).c_str()) +
                " could not be written. The folder may not be written to.";
       }},
  };
  // The texts of the boxes shown from the nth on.
  const auto Boxes = [](const port::CScriptedResponder& script, size_t nFrom) {
    std::vector<std::string> texts;
    for (size_t i = nFrom; i < script.Shown().size(); i++) texts.push_back(testsupport::Utf8(script.Shown()[i].strText));
    return texts;
  };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    const std::string notice = testsupport::Utf8(TranslateString(
        L"The indoor units below the Four divergence box are less than foursets,theun-connected inlet pipe needs to be "
        L"sealed up when installation."));
    ShowDemoResults(script, main);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.szName);
      main.OnButtonDraw();
      ASSERT_EQ(main.m_nCurrentPage, 2);
      // Everything is written again.
      emptyImages();
      const size_t nShown = script.Shown().size();
      script.OnMessageBox(IDOK).OnMessageBox(IDOK);
      c.press(main);
      // The calculation's notice on the demo's four-way box, then the failure.
      EXPECT_EQ(Boxes(script, nShown), (std::vector<std::string>{notice, c.box()}));
      EXPECT_EQ(main.m_nCurrentPage, 2);
      EXPECT_TRUE(main.m_pDrawingPage->IsWindowVisible());
      EXPECT_FALSE(main.m_pResultPage->IsWindowVisible());
    }
    // The folders able again: the results. Only the page failed last, so the
    // pictures written then are those of the systems' state: nothing is
    // calculated again and no box comes.
    const size_t nShown = script.Shown().size();
    main.OnButtonResult();
    EXPECT_EQ(Boxes(script, nShown), std::vector<std::string>{});
    EXPECT_EQ(main.m_nCurrentPage, 5);
    EXPECT_TRUE(main.m_pResultPage->IsWindowVisible());
  });
}

// A model the product data no longer holds (the database changed under the
// results: their notes stand, as the systems did not change), in any system,
// first or last, shown by the piping page or not, is named with its system
// and units before the results page shows a figure: RESULT shows that one box
// and the piping page stays. With the model back, RESULT shows the results.
TEST_F(CommandsTest, AModelMissingInAnySystemIsNamedBeforeTheResultsShow) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoResults(script, main);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    const int nSystems = static_cast<int>(g_pProject->m_ArrayUnitSystem.GetSize());
    ASSERT_GE(nSystems, 2);
    for (int k : std::set<int>{0, nSystems / 2, nSystems - 1}) {
      // The model of the system's first indoor unit leaves its table.
      CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[k];
      CUnit* pFirst = nullptr;
      for (int i = 0; i < pSystem->GetEquipmentMapCount() && pFirst == nullptr; i++)
        if (pSystem->GetEquipmentMap(i)->getType() == EQUIPMENT_IN)
          pFirst = static_cast<CInUnitMap*>(pSystem->GetEquipmentMap(i))->m_pUnit;
      ASSERT_NE(pFirst, nullptr);
      const CString szModel = pFirst->m_szModel;
      SCOPED_TRACE(testsupport::Utf8(pSystem->GetSystemName() + L" " + szModel));
      const CString szTable = g_pProductCatalogue->GetIndexContent(pFirst).m_szTableName;
      ASSERT_FALSE(szTable.IsEmpty());
      auto rename = [&](const CString& szFrom, const CString& szTo) {
        main.m_AdoConnection.Execute(L"UPDATE [" + szTable + L"] SET [Model+Model+Model] = '" + szTo +
                                     L"' WHERE [Model+Model+Model] = '" + szFrom + L"'");
      };
      rename(szModel, L"Gone");
      // Every system that holds the model, each with its units.
      std::string szExpected;
      for (CUnitSystem* pHolder : g_pProject->m_ArrayUnitSystem) {
        CString szUnits;
        for (int i = 0; i < pHolder->GetEquipmentMapCount(); i++) {
          CEquipmentMap* pNode = pHolder->GetEquipmentMap(i);
          if (pNode->getType() == EQUIPMENT_IN && static_cast<CInUnitMap*>(pNode)->m_pUnit->m_szModel == szModel)
            szUnits += (szUnits.IsEmpty() ? L"" : L", ") + CPipingCalculation::NodeName(pNode);
        }
        if (szUnits.IsEmpty()) continue;
        szExpected += (szExpected.empty() ? "" : "\n") +
                      testsupport::Utf8(pHolder->GetSystemName() +
                                        L": These models are not in the product database; choose them again: " +
                                        szModel + L" (" + szUnits + L")");
      }
      // RESULT on the piping page, and NEXT on the wiring page (which
      // calculates nothing on its way to the results).
      const struct {
        const char* szWay;
        int nPage;
        std::function<void()> go, press;
      } ways[] = {{"RESULT", 2, [&] { main.OnButtonDraw(); }, [&] { main.OnButtonResult(); }},
                  {"NEXT from the wiring", 4, [&] { main.OnButtonElectricDraw(); }, [&] { main.OnButtonNext(); }}};
      for (const auto& way : ways) {
        SCOPED_TRACE(way.szWay);
        way.go();
        ASSERT_EQ(main.m_nCurrentPage, way.nPage);
        const size_t nShown = script.Shown().size();
        for (int i = 0; i < 3; i++) script.OnMessageBox(IDOK);
        way.press();
        std::vector<std::string> boxes;
        for (size_t i = nShown; i < script.Shown().size(); i++) boxes.push_back(testsupport::Utf8(script.Shown()[i].strText));
        EXPECT_EQ(boxes, std::vector<std::string>{szExpected});
        EXPECT_EQ(main.m_nCurrentPage, way.nPage);
        EXPECT_FALSE(main.m_pResultPage->IsWindowVisible());
        script.Clear();
      }
      rename(L"Gone", szModel);
      main.OnButtonDraw();
      script.Clear();
      for (int i = 0; i < 3; i++) script.OnMessageBox(IDOK);
      main.OnButtonResult();
      EXPECT_EQ(main.m_nCurrentPage, 5);
      script.Clear();
    }
    // Models missing in the first and the last system at once: the one box
    // names each system with its own.
    CUnitSystem* pFirstSystem = g_pProject->m_ArrayUnitSystem[0];
    CUnitSystem* pLastSystem = g_pProject->m_ArrayUnitSystem[nSystems - 1];
    std::vector<std::pair<CString, CString>> gone;  // table, model
    for (CUnitSystem* pSystem : {pFirstSystem, pLastSystem}) {
      CUnit* pFirst = nullptr;
      for (int i = 0; i < pSystem->GetEquipmentMapCount() && pFirst == nullptr; i++)
        if (pSystem->GetEquipmentMap(i)->getType() == EQUIPMENT_IN)
          pFirst = static_cast<CInUnitMap*>(pSystem->GetEquipmentMap(i))->m_pUnit;
      ASSERT_NE(pFirst, nullptr);
      const CString szTable = g_pProductCatalogue->GetIndexContent(pFirst).m_szTableName;
      gone.emplace_back(szTable, pFirst->m_szModel);
      main.m_AdoConnection.Execute(L"UPDATE [" + szTable + L"] SET [Model+Model+Model] = 'Gone " + pFirst->m_szModel +
                                   L"' WHERE [Model+Model+Model] = '" + pFirst->m_szModel + L"'");
    }
    ASSERT_NE(gone[0].second, gone[1].second);
    main.OnButtonDraw();
    script.Clear();
    for (int i = 0; i < 3; i++) script.OnMessageBox(IDOK);
    const size_t nShown = script.Shown().size();
    main.OnButtonResult();
    ASSERT_EQ(script.Shown().size(), nShown + 1);
    const std::string box = testsupport::Utf8(script.Shown()[nShown].strText);
    for (CUnitSystem* pSystem : {pFirstSystem, pLastSystem})
      EXPECT_NE(box.find(testsupport::Utf8(pSystem->GetSystemName() + L": ")), std::string::npos) << box;
    for (const auto& [szTable, szModel] : gone)
      EXPECT_NE(box.find(testsupport::Utf8(szModel)), std::string::npos) << box;
    EXPECT_EQ(main.m_nCurrentPage, 2);
    script.Clear();
    for (const auto& [szTable, szModel] : gone)
      main.m_AdoConnection.Execute(L"UPDATE [" + szTable + L"] SET [Model+Model+Model] = '" + szModel +
                                   L"' WHERE [Model+Model+Model] = 'Gone " + szModel + L"'");
  });
}

// The results page shows the report written when it was opened. Unit
// selection while it is shown (English units) writes it again, with every
// system calculated anew so that the piping results are in feet too, and
// shows it again; Cancel changes nothing.
TEST_F(CommandsTest, UnitSelectionWritesTheShownResultsPageAgain) {
  // The page as text (the writer writes UTF-16 with its mark).
  const auto page = [this] {
    const std::string bytes = m_folder.Read(ResultPath("result.htm"));
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
  };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    // Piping, controller, wiring, results.
    ShowDemoResults(script, main);
    ASSERT_EQ(main.m_nCurrentPage, 5);
    const std::wstring metric = page();
    EXPECT_NE(metric.find(L"Total pipe length"), std::wstring::npos);
    EXPECT_NE(metric.find(L" m / "), std::wstring::npos);
    EXPECT_EQ(metric.find(L" ft / "), std::wstring::npos);
    // Cancel: the page stays as it was.
    script.OnDialog(IDD_UNITSET, IDCANCEL);
    main.OnMenuSet();
    EXPECT_EQ(page(), metric);
    script.OnDialog(IDD_UNITSET, [](port::CModalRequest& r) {
      port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_PRESET), 0);  // English
      return IDOK;
    });
    main.OnMenuSet();
    EXPECT_EQ(main.m_nCurrentPage, 5);
    EXPECT_TRUE(main.m_pResultPage->IsWindowVisible());
    const std::wstring english = page();
    testsupport::WriteFile(testsupport::OutputPath("result_english_units.htm"), m_folder.Read(ResultPath("result.htm")));
    EXPECT_NE(english.find(L" ft / "), std::wstring::npos);
    EXPECT_EQ(english.find(L" m / "), std::wstring::npos);
    EXPECT_NE(english.find(L"&#8457;"), std::wstring::npos);  // the design temperatures in °F
  });
}

}  // namespace
