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
#include "ProductDbCopyTest.h"

class ProductDbTest : public ProductDbCopyTest {
 protected:
  void SetUp() override {
    CopyProductDatabase();
    if (HasFatalFailure()) return;

    m_pMain = std::make_unique<CMProjectDlg>();
    ASSERT_EQ(m_pMain->OpenDatabase(L""), 1);
    m_pLanguage = std::make_unique<CLanguage>(m_pMain->m_AdoConnection, L"English");
    g_pLanguage = m_pLanguage.get();
    ASSERT_EQ(g_pLanguage->UpdateData(L"V1.0"), 1);
  }

  void TearDown() override {
    ProductDbCopyTest::TearDown();
    g_pLanguage = nullptr;
    m_pLanguage.reset();
    m_pMain.reset();
    SetNumberDisplayLocale(L"en");
  }

  CAdoConnection& Connection() override { return m_pMain->m_AdoConnection; }

  std::unique_ptr<CMProjectDlg> m_pMain;
  std::unique_ptr<CLanguage> m_pLanguage;
};
