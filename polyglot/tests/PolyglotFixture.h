// A temporary Language.db3 with a few rows, opened by the library for each test.
#pragma once

#include <gtest/gtest.h>

#include "Polyglot.h"
#include "testsupport/Modals.h"
#include "testsupport/TempDatabase.h"
#include "testsupport/Text.h"

namespace polyglot_test {

// The rows are chosen for the cases tested: Klingon has HIDE 1, so it is not offered, and SYS_08
// has an empty CHINESE cell, so a Chinese lookup of Room falls back to the text. Tests compare row
// counts with the eight Language rows here, so a ninth would break them.
inline const wchar_t* kSchema = LR"(
CREATE TABLE Language (INDEX_CODE TEXT, [INDEX] TEXT, ENGLISH TEXT, CHINESE TEXT, NOTES TEXT);
CREATE TABLE DefaultValue (LANGUAGE TEXT, [DEFAULT] INTEGER, HIDE INTEGER, COLUMN_KEY TEXT);
CREATE TABLE Metric (METRIC TEXT, BRITISH TEXT, REMARK TEXT);
CREATE TABLE error_warning_info (code TEXT, type INTEGER, content TEXT, [desc] TEXT);
INSERT INTO DefaultValue VALUES ('English', 1, 0, 'english');
INSERT INTO DefaultValue VALUES ('Chinese', 0, 0, 'chinese');
INSERT INTO DefaultValue VALUES ('Klingon', 0, 1, 'KLINGON');
INSERT INTO DefaultValue VALUES ('INDEX', 0, 0, 'INDEX');
INSERT INTO Language VALUES ('SYS_01', 'Total', 'Total', '合计', '');
INSERT INTO Language VALUES ('SYS_02', 'Yes', 'Yes', '是', '');
INSERT INTO Language VALUES ('SYS_03', 'No', 'No', '否', '');
INSERT INTO Language VALUES ('SYS_04', 'Cancel', 'Cancel', '取消', '');
INSERT INTO Language VALUES ('SYS_05', 'Ok', 'OK', '确定', '');
INSERT INTO Language VALUES ('SYS_06', 'OK', 'OK', '确定', '');
INSERT INTO Language VALUES ('SYS_07', 'Select', 'Select', '选择', '');
INSERT INTO Language VALUES ('SYS_08', 'Room', 'Room', '', '');
INSERT INTO Metric VALUES ('Ø6.35', 'Ø1/4', 'x');
INSERT INTO Metric VALUES ('Ø9.52', 'Ø3/8', NULL);
INSERT INTO Metric VALUES ('Ø12.7', NULL, NULL);
INSERT INTO Metric VALUES ('Ø9.53', 'Ø3/8', NULL);
)";

// The library started on a fresh temporary database for each test.
class PolyglotTest : public testsupport::ModalTest {
 protected:
  // m_db is built here, before SetUp runs, so a derived fixture can still add rows ahead of the
  // library's start.
  explicit PolyglotTest(const wchar_t* pszSQL = kSchema) : m_db(pszSQL) {}
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a library that did
  // not start.
  void SetUp() override { ASSERT_EQ(PolyglotStartup(m_db.Path()), 1); }
  void TearDown() override {
    // The library is ended while m_db still exists, since members are destroyed only after
    // TearDown.
    PolyglotShutdown();
    testsupport::ModalTest::TearDown();
  }

  testsupport::TempDatabase m_db;
};

}  // namespace polyglot_test
