// A temporary program folder with a copy of the demo product database, opened
// by a main window with a translation object over it, for the benchmarks
// (which have no test framework to fail). Run in the program folder, where the
// build puts the databases.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Language.h"
#include "MProjectDlg.h"
#include "testsupport/TempFolder.h"

class CProductDbCopy {
 public:
  explicit CProductDbCopy(const wchar_t* szLanguage = L"English") {
    namespace fs = std::filesystem;
    m_folder.MakeFolder("Database");
    for (const char* szName : {"ProductV1.0.mdb", "DefaultVersion.txt"}) {
      std::error_code ec;
      fs::copy_file(fs::path("Database") / szName, m_folder.Path() / "Database" / szName, ec);
      if (ec) {
        std::fprintf(stderr, "Database/%s could not be copied (run in the program folder): %s\n", szName,
                     ec.message().c_str());
        std::exit(1);
      }
    }
    m_pMain = std::make_unique<CMProjectDlg>();
    m_pMain->OpenDatabase(L"");
    m_pLanguage = std::make_unique<CLanguage>(m_pMain->m_AdoConnection, szLanguage);
    g_pLanguage = m_pLanguage.get();
    g_pLanguage->UpdateData(L"V1.0");
  }
  ~CProductDbCopy() {
    g_pLanguage = nullptr;
    m_pLanguage.reset();
    m_pMain.reset();
  }
  CProductDbCopy(const CProductDbCopy&) = delete;
  CProductDbCopy& operator=(const CProductDbCopy&) = delete;

  // The program folder while the copy lives; removed with it.
  const std::filesystem::path& Folder() const { return m_folder.Path(); }
  CMProjectDlg& Main() { return *m_pMain; }

 private:
  testsupport::TempProgramFolder m_folder;
  std::unique_ptr<CMProjectDlg> m_pMain;
  std::unique_ptr<CLanguage> m_pLanguage;
};
