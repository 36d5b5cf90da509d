// A private copy of the demo product database in a temporary program folder,
// opened without a main window: the fixture answers the foundation's services
// itself (the connection; no database version, no main window), with a
// translation object over it. For the model's tests, which link no window
// folder. An unexpected modal fails the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Adolink.h"
#include "DatabaseVersion.h"
#include "Language.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "ProductDbCopyTest.h"

class HeadlessProductDbTest : public ProductDbCopyTest, private HMainWindowServices {
 protected:
  void SetUp() override {
    CopyProductDatabase();
    if (HasFatalFailure()) return;

    ASSERT_TRUE(CAdoConnection::OleInit());
    ASSERT_TRUE(Connect());
    SetMainWindowServices(this);
    m_pLanguage = std::make_unique<CLanguage>(m_connection, L"English");
    g_pLanguage = m_pLanguage.get();
    ASSERT_EQ(g_pLanguage->UpdateData(L"V1.0"), 1);
  }

  void TearDown() override {
    ProductDbCopyTest::TearDown();
    g_pLanguage = nullptr;
    m_pLanguage.reset();
    SetMainWindowServices(nullptr);
    m_connection.Disconnect();
    SetNumberDisplayLocale(L"en");
  }

  CAdoConnection& Connection() override { return m_connection; }

  CAdoConnection m_connection;
  std::unique_ptr<CLanguage> m_pLanguage;

 private:
  // The default version's database of the program folder, as the main window opens it.
  bool Connect() {
    return m_connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                       CDatabaseVersion::GetDefaultVersionDatabaseFile() +
                                       L";Jet OLEDB:Database Password=" + adolink::GetDatabasePassword(),
                                   -1) != FALSE;
  }

  CAdoConnection* ProductConnection() override { return &m_connection; }
  void EnsureProductDatabaseOpen(const CString&) override {
    if (!m_connection.IsOpen()) Connect();
  }
  CString ProductDatabaseVersion() override { return CString(); }
  CWnd* MainWindow() override { return nullptr; }
  void SaveUnitSetDefaults() override {}
  void SetPageState(int) override {}
};
