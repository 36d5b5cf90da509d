// A private copy of the demo product database in a temporary program folder,
// opened by a main window with a translation object over it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "Language.h"
#include "MProjectDlg.h"
#include "Numbers.h"
#include "win/paths.h"

class ProductDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // Tests run in the program folder, where the build puts the databases.
    fs::path source = fs::current_path() / "Database";
    ASSERT_TRUE(fs::exists(source / "ProductV1.0.mdb")) << "build the data first";
    m_folder = fs::temp_directory_path() /
               ("corsel_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "Database");
    fs::copy_file(source / "ProductV1.0.mdb", m_folder / "Database" / "ProductV1.0.mdb");
    fs::copy_file(source / "DefaultVersion.txt", m_folder / "Database" / "DefaultVersion.txt");
    port::SetProgramFolder(port::WindowsPath(m_folder.string()));

    m_pMain = std::make_unique<CMProjectDlg>();
    ASSERT_EQ(m_pMain->OpenDatabase(L""), 1);
    m_pLanguage = std::make_unique<CLanguage>(m_pMain->m_AdoConnection, L"English");
    g_pLanguage = m_pLanguage.get();
    ASSERT_EQ(g_pLanguage->UpdateData(L"V1.0"), 1);
  }

  void TearDown() override {
    g_pLanguage = nullptr;
    m_pLanguage.reset();
    m_pMain.reset();
    SetNumberDisplayLocale(L"en");
    port::SetProgramFolder(L"");
    std::filesystem::remove_all(m_folder);
  }

  // Runs a statement on the test's database copy.
  void Execute(const wchar_t* szSQL) { m_pMain->m_AdoConnection.Execute(szSQL); }

  long CountRows(const CString& szSQL) {
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    if (!rs.Open(szSQL)) return -1;
    return rs.GetRecordCount();
  }

  std::filesystem::path m_folder;
  std::unique_ptr<CMProjectDlg> m_pMain;
  std::unique_ptr<CLanguage> m_pLanguage;
};
