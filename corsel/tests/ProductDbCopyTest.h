// What the product-database fixtures share: a temporary program folder with a
// copy of the demo product database, its translations watched, and statements
// run on the copy. Tests run in the program folder, where the build puts the
// databases.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "Adolink.h"
#include "TranslationGuard.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

class ProductDbCopyTest : public testsupport::ModalTest {
 protected:
  // The copy of the database and its version file; the translations that
  // tests add to it are watched from here on.
  void CopyProductDatabase() {
    namespace fs = std::filesystem;
    const fs::path source = fs::current_path() / "Database";
    ASSERT_TRUE(fs::exists(source / "ProductV1.0.mdb")) << "build the data first";
    fs::create_directories(m_folder.Path() / "Database");
    fs::copy_file(source / "ProductV1.0.mdb", m_folder.Path() / "Database" / "ProductV1.0.mdb");
    fs::copy_file(source / "DefaultVersion.txt", m_folder.Path() / "Database" / "DefaultVersion.txt");
    m_translations.Start(m_folder.Win("Database/ProductV1.0.mdb"));
  }

  void TearDown() override {
    m_translations.Check();
    testsupport::ModalTest::TearDown();
  }

  // The connection to the copy the fixture opened.
  virtual CAdoConnection& Connection() = 0;

  // Runs a statement on the test's database copy.
  void Execute(const wchar_t* szSQL) { Connection().Execute(szSQL); }

  long CountRows(const CString& szSQL) {
    CAdoRecordSet rs(&Connection());
    if (!rs.Open(szSQL)) return -1;
    return rs.GetRecordCount();
  }

  testsupport::TempProgramFolder m_folder;
  CTranslationGuard m_translations;
};
