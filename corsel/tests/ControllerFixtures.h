// A copy of the demo database with the controller page built (without its
// window) and its catalogue loaded, and the product catalogue read.
#pragma once

#include <filesystem>
#include <memory>

#include "ControlPicListDlg.h"
#include "ControllerProjects.h"
#include "ProductDbFixture.h"

class ControllerDbTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pPage = std::make_unique<CElectricSelectionDlg>();
    Catalogue().ReadControlSystemCatalogue();
  }
  void TearDown() override {
    m_pPage.reset();
    ProductDbTest::TearDown();
  }

  CControlSystemCatalogue& Catalogue() { return m_pPage->m_ControlSystemCatalogue; }

  // Copies pictures of the build's program folder into the test's one.
  void CopyPictures(std::initializer_list<const char*> names) {
    namespace fs = std::filesystem;
    m_folder.MakeFolder("pic");
    for (const char* szName : names)
      fs::copy_file(fs::current_path() / "pic" / szName, m_folder.Path() / "pic" / szName,
                    fs::copy_options::overwrite_existing);
  }

  std::unique_ptr<CElectricSelectionDlg> m_pPage;
};
