// The models' rows that the catalogue keeps while the product database holds
// what it held when they were read: every model of the demo catalogue's
// tables answers as a read of its own table gives it, in both database
// versions; every way the database changes shows at the next lookup; and the
// tables shared by calculation runs live as long as the last run alive.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CatalogueRows.h"
#include "ProductDbHeadless.h"
#include "ProductRules.h"
#include "TestCatalogue.h"
#include "Unit.h"

namespace {

class CatalogueRowsTest : public HeadlessProductDbTest {
 protected:
  // The database of the version opened on the product connection, as the
  // main window switches versions: the same connection closed and opened
  // on the other file.
  void SwitchTo(const char* szFile) {
    namespace fs = std::filesystem;
    if (!fs::exists(m_folder.Native(std::string("Database/") + szFile)))
      fs::copy_file(fs::current_path() / "Database" / szFile, m_folder.Native(std::string("Database/") + szFile));
    m_connection.Disconnect();
    ASSERT_TRUE(m_connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                            m_folder.Win(std::string("Database/") + szFile),
                                        -1));
  }

  // The series tables the catalogue index names and the combination tables
  // derived from them, as the lookups name them.
  std::set<CString> CatalogueTables() {
    std::set<CString> tables;
    CAdoRecordSet rs(&m_connection);
    EXPECT_TRUE(rs.Open(L"select * From _INDEX"));
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      const CString szTable = FieldText(rs, L"_TableName");
      tables.insert(szTable);
      tables.insert(GetCombinationTableName(szTable));
    }
    return tables;
  }

  // Every model of every catalogue table, every column (named as the table
  // names it and in capitals) and a column no table has, looked up through
  // the catalogue twice (read, then kept) against a record set of the test's
  // own; and a model in another letter case and one no table has.
  void ExpectEveryRowAsReadDirectly() {
    int nModels = 0;
    for (const CString& szTable : CatalogueTables()) {
      SCOPED_TRACE(CStringA(szTable).GetString());
      CAdoRecordSet rs(&m_connection);
      if (!m_connection.HasTable(szTable)) {
        EXPECT_EQ(FindCatalogueRow(szTable, L"CS1-22", L"Database Find error!").Result(), ModelRow::Failed);
        continue;
      }
      ASSERT_TRUE(rs.Open(L"select * From [" + szTable + L"]"));
      std::vector<CString> columns = {L"No such column"};
      for (long i = 0; i < rs.GetFieldsCount(); i++) {
        columns.push_back(rs.GetFieldName(i));
        CString szUpper = rs.GetFieldName(i);
        szUpper.MakeUpper();
        columns.push_back(szUpper);
      }
      std::set<CString> seen;
      for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        const CString szModel = FieldText(rs, L"Model+Model+Model");
        if (!seen.insert(szModel).second) continue;  // the first row of a model answers
        nModels++;
        for (int nPass = 0; nPass < 2; nPass++) {
          const CCatalogueRow row = FindCatalogueRow(szTable, szModel, L"Database Find error!");
          ASSERT_EQ(row.Result(), ModelRow::Found) << CStringA(szModel).GetString();
          for (const CString& szColumn : columns) {
            CString szDirect = L"untouched", szKept = L"untouched";
            const BOOL bDirect = rs.GetValueString(szDirect, szColumn);
            EXPECT_EQ(row.GetValueString(szKept, szColumn), bDirect) << CStringA(szColumn).GetString();
            EXPECT_EQ(szKept, szDirect) << CStringA(szModel + L" " + szColumn).GetString();
          }
        }
        CString szOtherCase = szModel;
        szOtherCase.MakeLower();
        if (seen.count(szOtherCase) == 0 && szOtherCase != szModel) {
          EXPECT_EQ(FindCatalogueRow(szTable, szOtherCase, L"Database Find error!").Result(), ModelRow::Missing);
        }
      }
      const CCatalogueRow none = FindCatalogueRow(szTable, L"No such model", L"Database Find error!");
      EXPECT_EQ(none.Result(), ModelRow::Missing);
      CString szText = L"untouched";
      EXPECT_FALSE(none.GetValueString(szText, L"_DWG"));
      EXPECT_EQ(szText, CString(L"untouched"));
    }
    EXPECT_GT(nModels, 50);
  }
};

TEST_F(CatalogueRowsTest, EveryModelAnswersAsItsTableReadsInBothVersions) {
  ExpectEveryRowAsReadDirectly();
  // The second version adds a wall model and an outdoor combination.
  EXPECT_EQ(FindCatalogueRow(L"IDU_WALL", L"WAL-71", L"Database Find error!").Result(), ModelRow::Missing);
  EXPECT_EQ(FindCatalogueRow(L"ODU_HPX_", L"HPX-500", L"Database Find error!").Result(), ModelRow::Missing);
  SwitchTo("ProductV1.1.mdb");
  if (HasFatalFailure()) return;
  EXPECT_EQ(FindCatalogueRow(L"IDU_WALL", L"WAL-71", L"Database Find error!").Text(L"_DWG"), CString(L"IDU_WALL.dwg"));
  EXPECT_EQ(FindCatalogueRow(L"ODU_HPX_", L"HPX-500", L"Database Find error!").Text(L"HorsePower"), CString(L"18"));
  ExpectEveryRowAsReadDirectly();
  // And back: the first version's rows again.
  SwitchTo("ProductV1.0.mdb");
  if (HasFatalFailure()) return;
  EXPECT_EQ(FindCatalogueRow(L"IDU_WALL", L"WAL-71", L"Database Find error!").Result(), ModelRow::Missing);
}

// A one-way cassette's drawing as its unit looks it up, before and after each
// way the product database can change under the program; the lookup before
// the change keeps the row, the one after reads the change.
TEST_F(CatalogueRowsTest, EveryChangeOfTheDatabaseShowsAtTheNextLookup) {
  TestCatalogue catalogue;
  CIndexContent& record = catalogue.Add(L"One-way cassette");
  record.m_szTableName = L"IDU_CS1";
  record.m_szInOrOut = L"IN";
  CUnit unit;
  MatchRecord(unit, record);
  unit.m_szModel = L"CS1-22";
  const struct {
    const char* szWay;
    std::function<void(CAdoConnection&, const wchar_t*)> change;
  } ways[] = {
      // The drawing manager's and the unit-description manager's statements.
      {"a statement on the connection",
       [](CAdoConnection& connection, const wchar_t* szDrawing) {
         connection.Execute(L"UPDATE IDU_CS1 SET _DWG = ? WHERE [Model+Model+Model] = 'CS1-22'", {szDrawing});
       }},
      // The database browser's edits and the translation table's new rows.
      {"a row stored through a record set",
       [](CAdoConnection& connection, const wchar_t* szDrawing) {
         CAdoRecordSet rs(&connection);
         ASSERT_TRUE(rs.Open(L"select * From [IDU_CS1]"));
         ASSERT_TRUE(MoveToModelRow(rs, L"CS1-22"));
         rs.PutCollect(L"_DWG", szDrawing);
         rs.Update();
       }},
      {"another connection's commit",
       [&](CAdoConnection&, const wchar_t* szDrawing) {
         CAdoConnection other;
         ASSERT_TRUE(other.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                          m_folder.Win("Database/ProductV1.0.mdb"),
                                      -1));
         other.Execute(L"UPDATE IDU_CS1 SET _DWG = ? WHERE [Model+Model+Model] = 'CS1-22'", {szDrawing});
       }},
      // A copy renamed over the file, as installers put a new database in place.
      {"a changed copy renamed over the file",
       [&](CAdoConnection&, const wchar_t* szDrawing) {
         namespace fs = std::filesystem;
         fs::copy_file(m_folder.Native("Database/ProductV1.0.mdb"), m_folder.Native("Database/copy.mdb"),
                       fs::copy_options::overwrite_existing);
         CAdoConnection copy;
         ASSERT_TRUE(copy.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                         m_folder.Win("Database/copy.mdb"),
                                     -1));
         copy.Execute(L"UPDATE IDU_CS1 SET _DWG = ? WHERE [Model+Model+Model] = 'CS1-22'", {szDrawing});
         copy.Disconnect();
         fs::rename(m_folder.Native("Database/copy.mdb"), m_folder.Native("Database/ProductV1.0.mdb"));
       }},
      // The same database opened again.
      {"the database opened again",
       [&](CAdoConnection& connection, const wchar_t* szDrawing) {
         CAdoConnection other;
         ASSERT_TRUE(other.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                          m_folder.Win("Database/ProductV1.0.mdb"),
                                      -1));
         connection.Disconnect();
         other.Execute(L"UPDATE IDU_CS1 SET _DWG = ? WHERE [Model+Model+Model] = 'CS1-22'", {szDrawing});
         other.Disconnect();
         ASSERT_TRUE(connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                               m_folder.Win("Database/ProductV1.0.mdb"),
                                           -1));
       }},
  };
  int n = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.szWay);
    const CString szBefore = unit.GetOutDwgFile();
    EXPECT_EQ(unit.GetOutDwgFile(), szBefore);
    CString szDrawing;
    szDrawing.Format(L"changed%d.dwg", ++n);
    way.change(m_connection, szDrawing);
    if (HasFatalFailure()) return;
    EXPECT_EQ(unit.GetOutDwgFile(), szDrawing);
    EXPECT_EQ(FindCatalogueRow(L"IDU_CS1", L"CS1-22", L"Database Find error!").Text(L"_DWG"), szDrawing);
  }
  // A column added changes no row: the schema's change shows all the same.
  CString szExtra = L"untouched";
  EXPECT_FALSE(FindCatalogueRow(L"IDU_CS1", L"CS1-22", L"Database Find error!").GetValueString(szExtra, L"_Extra"));
  Execute(L"ALTER TABLE IDU_CS1 ADD COLUMN _Extra TEXT DEFAULT 'extra'");
  EXPECT_EQ(FindCatalogueRow(L"IDU_CS1", L"CS1-22", L"Database Find error!").Text(L"_Extra"), CString(L"extra"));
}

// A calculation run asks the database once: what it found stays for the run
// (as its copies of tables do), and a change made meanwhile shows once the
// run has ended.
TEST_F(CatalogueRowsTest, ARunKeepsWhatItFoundUntilItEnds) {
  const auto drawing = [] { return FindCatalogueRow(L"IDU_CS1", L"CS1-28", L"Database Find error!").Text(L"_DWG"); };
  const CString szBefore = drawing();
  {
    CProductTableRun run;
    EXPECT_EQ(drawing(), szBefore);
    Execute(L"UPDATE IDU_CS1 SET _DWG = 'during.dwg' WHERE [Model+Model+Model] = 'CS1-28'");
    EXPECT_EQ(drawing(), szBefore);
  }
  EXPECT_EQ(drawing(), CString(L"during.dwg"));
}

// A model that a table lists twice answers with its first row, as a walk of
// the table to the model finds it: read, and again from the kept table.
TEST_F(CatalogueRowsTest, AModelListedTwiceAnswersWithItsFirstRow) {
  const auto drawing = [] { return FindCatalogueRow(L"IDU_CS1", L"CS1-28", L"Database Find error!").Text(L"_DWG"); };
  const CString szFirst = drawing();
  ASSERT_FALSE(szFirst.IsEmpty());
  Execute(L"CREATE TEMP TABLE second AS SELECT * FROM IDU_CS1 WHERE [Model+Model+Model] = 'CS1-28'");
  Execute(L"UPDATE second SET ID = (SELECT max(ID) + 1 FROM IDU_CS1), _DWG = 'second.dwg'");
  Execute(L"INSERT INTO IDU_CS1 SELECT * FROM second");
  Execute(L"DROP TABLE second");
  ASSERT_EQ(CountRows(L"select * From IDU_CS1 where [Model+Model+Model] = 'CS1-28'"), 2);
  for (const char* szPass : {"read", "kept"}) {
    SCOPED_TRACE(szPass);
    EXPECT_EQ(drawing(), szFirst);
  }
}

// Runs started while another is alive share its tables until the last of
// them ends, whichever ends first.
TEST_F(CatalogueRowsTest, RunsShareTheirTablesUntilTheLastEnds) {
  auto pFirst = std::make_unique<CProductTableRun>();
  CProductTableRun::Table* pTable = CProductTableRun::Find(L"IDU_CS1");
  ASSERT_NE(pTable, nullptr);
  auto pSecond = std::make_unique<CProductTableRun>();
  EXPECT_EQ(CProductTableRun::Find(L"IDU_CS1"), pTable);
  pFirst.reset();
  EXPECT_EQ(CProductTableRun::Find(L"IDU_CS1"), pTable);
  pSecond.reset();
  EXPECT_EQ(CProductTableRun::Find(L"IDU_CS1"), nullptr);
}

}  // namespace
