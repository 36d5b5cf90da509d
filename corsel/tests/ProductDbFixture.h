// A private copy of the demo product database in a temporary program folder,
// opened by a main window with a translation object over it. An unexpected
// modal fails the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Language.h"
#include "MProjectDlg.h"
#include "Numbers.h"
#include "TranslationGuard.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

class ProductDbTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // Tests run in the program folder, where the build puts the databases.
    fs::path source = fs::current_path() / "Database";
    ASSERT_TRUE(fs::exists(source / "ProductV1.0.mdb")) << "build the data first";
    fs::create_directories(m_folder.Path() / "Database");
    fs::copy_file(source / "ProductV1.0.mdb", m_folder.Path() / "Database" / "ProductV1.0.mdb");
    fs::copy_file(source / "DefaultVersion.txt", m_folder.Path() / "Database" / "DefaultVersion.txt");
    m_translations.Start(m_folder.Win("Database/ProductV1.0.mdb"));

    m_pMain = std::make_unique<CMProjectDlg>();
    ASSERT_EQ(m_pMain->OpenDatabase(L""), 1);
    m_pLanguage = std::make_unique<CLanguage>(m_pMain->m_AdoConnection, L"English");
    g_pLanguage = m_pLanguage.get();
    ASSERT_EQ(g_pLanguage->UpdateData(L"V1.0"), 1);
  }

  void TearDown() override {
    m_translations.Check();
    testsupport::ModalTest::TearDown();
    g_pLanguage = nullptr;
    m_pLanguage.reset();
    m_pMain.reset();
    SetNumberDisplayLocale(L"en");
  }

  // Runs a statement on the test's database copy.
  void Execute(const wchar_t* szSQL) { m_pMain->m_AdoConnection.Execute(szSQL); }

  long CountRows(const CString& szSQL) {
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    if (!rs.Open(szSQL)) return -1;
    return rs.GetRecordCount();
  }

  testsupport::TempProgramFolder m_folder;
  CTranslationGuard m_translations;
  std::unique_ptr<CMProjectDlg> m_pMain;
  std::unique_ptr<CLanguage> m_pLanguage;
};
