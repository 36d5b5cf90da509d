// Product-database access of the design foundation: every query runs over the
// main window's one connection, opened as text command with a static cursor
// and optimistic locking.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Adolink.h"
#include "afx.h"

// The main window's connection; null while there is no main window. The main
// window answers it through the services of MainWindowServices.h.
CAdoConnection* GetProductConnection();
// Asks the main window to open the product database of a version when its
// connection is closed.
void EnsureProductDatabaseOpen(const CString& szVersion);
// The version of the product database the main window uses; empty without one.
CString GetProductDatabaseVersion();
// Binds the record set to the main window's connection and opens the query.
// A query that cannot be opened is not reported: the connection's last error
// is fetched and dropped, and the result is FALSE.
BOOL OpenProductQuery(CAdoRecordSet& rs, const CString& szSQL);
// Opens a whole table ("select * From" it) when the product database holds a
// table of that name; FALSE otherwise, as for a query that cannot be opened.
BOOL OpenProductTable(CAdoRecordSet& rs, const CString& szTable);
// Moves to the first row whose "Model+Model+Model" equals the model exactly
// (letter case counts); FALSE when no row does.
BOOL MoveToModelRow(CAdoRecordSet& rs, const CString& szModel);
// A text value for SQL: in apostrophes, inner apostrophes doubled.
CString SqlQuoted(const CString& szValue);
// A table or column name for SQL: in brackets, when the product database has
// such a column; otherwise empty.
CString SqlColumnName(const CString& szTable, const CString& szColumn);
// The text of a field of the current record; empty when it has none.
CString FieldText(const CAdoRecordSet& rs, const wchar_t* szField);
CString FieldText(const CAdoRecordSet& rs, long nIndex);

// What a lookup of one model's row found: the row, no row, or nothing to read
// (the table did not open, silently, or a database error, shown).
enum class ModelRow { Found, Missing, Failed };
// Opens the whole table (only when the database has it) and walks to the
// first row whose "Model+Model+Model" equals the model exactly, case and
// blanks counting; read takes the columns it wants from that row. A database
// error shows the translation of szErrorKey ("Database Find error!" and the
// like) in an error box.
ModelRow ReadModelRow(const CString& szTable, const CString& szModel, const wchar_t* szErrorKey,
                      const std::function<void(CAdoRecordSet&)>& read);
// Walks every row of the table (only when the database has it); walk returns
// false to stop. TRUE when the table was read; a database error shows the
// translated szErrorKey and gives FALSE, as an unopened table does silently.
BOOL WalkProductTable(const CString& szTable, const wchar_t* szErrorKey,
                      const std::function<bool(CAdoRecordSet&)>& walk);

// The whole product tables that one calculation run reads, each opened once.
// Made at the run's start and dropped at its end, so nothing read outlives the
// run; a run started while another is alive shares its tables, and they are
// dropped when the last of them ends (whichever ends first). While one is
// alive, CProductTableRun::Find gives the run's copy of a table.
class CProductTableRun {
 public:
  // One table as "select * From" it gave it at its first use in the run.
  struct Table {
    bool bExists = false;  // the database has the table
    bool bOpened = false;  // its rows were read
    CString szError;       // the connection's text when the read failed
    CAdoRecordSet rs;      // the rows; its cursor belongs to the current reader
    // A column's cells as numbers for comparisons (NaN where a cell is null or
    // text, as SQL's comparisons with a number never hold for them).
    const std::vector<double>& Numbers(const CString& szColumn);
    // A column's cells as the readers take them (the text read as a number).
    const std::vector<double>& Values(const CString& szColumn);
    // The field names in order.
    const CStringArray& Names();
    // The first row whose "Model+Model+Model" equals the model exactly, as
    // MoveToModelRow finds it; -1 when none does.
    long ModelRow(const CString& szModel);

    bool bInUse = false;  // a reader walks the rows now

   private:
    std::map<std::wstring, std::vector<double>> m_numbers, m_values;
    CStringArray m_arNames;
    bool m_bNames = false;
    std::map<std::wstring, long, std::less<>> m_modelRows;
    bool m_bModelRows = false;
  };

  CProductTableRun();
  ~CProductTableRun();
  CProductTableRun(const CProductTableRun&) = delete;
  CProductTableRun& operator=(const CProductTableRun&) = delete;

  // The run's copy of a table of the product connection; null when no run is
  // alive, there is no connection, or the connection is not the run's.
  static Table* Find(const CString& szTable);
  // The run's copy of the rows of a query (read at its first use in the run);
  // null as for Find. Only for queries of tables the program never writes.
  static Table* FindQuery(const CString& szSQL);
  // The product connection's data stamp (CAdoConnection::GetDataStamp): while
  // a run is alive, the one taken at its first ask, so that a run asks the
  // database once however many lookups it makes (what the run reads stays as
  // it was read, whatever is written meanwhile); otherwise taken now. What is
  // kept under it must be read afresh, never from the run's copies of
  // tables, which may be older than the stamp. The empty stamp without a
  // connection.
  static CAdoDataStamp DataStamp();
  // The tables this run has read, in name order.
  std::vector<CString> TableNames() const;

 private:
  // What the runs alive on a thread share.
  struct SShared;
  SShared* m_pShared = nullptr;
  // The share of the runs alive on this thread; null without one.
  static SShared*& Alive();
  // The runs' share alive on this thread for a lookup, bound to the product
  // connection.
  static SShared* Current(CAdoConnection*& pConnection);
  // The run's copy of a query's rows (bQuery) or of a whole table's.
  static Table* FindRows(bool bQuery, const CString& szKey);
};

// The product database as a piece of work found it at its start (RESULT's
// checks, calculations and page; a page written alone): such work is built
// from one state of the database. Moved() looks afresh (another file put at
// the database's path is opened then) and tells whether the database changed
// since: written by another program, emptied, cut, or replaced. The work's
// own new translation texts wait until the outermost watch ends, so that
// they do not count as a change.
// While a watch is alive, a box that only informs (an OK box) is replaced,
// once the database has changed, by the box that says so, and later ones are
// left out: what they said came from a database changed under the work. The
// outermost watch, ended without Done(), says it too when nothing has yet.
// Watches made while one is alive share its start.
class CNewTextBatch;
class CProductDataWatch {
 public:
  CProductDataWatch();
  ~CProductDataWatch();
  CProductDataWatch(const CProductDataWatch&) = delete;
  CProductDataWatch& operator=(const CProductDataWatch&) = delete;

  bool Moved() const;
  // The work ended well: its end says nothing.
  void Done() { m_bDone = true; }
  // The outermost watch alive on this thread; null without one.
  static CProductDataWatch* Outermost();
  // What becomes of a box about to be shown (bOnlyInforms: an OK box) while
  // a watch is alive: shown as it is, shown with szText in place of its
  // text (the database changed), or left out (the change was said already).
  enum class Box { Shown, Replaced, LeftOut };
  static Box ForBox(bool bOnlyInforms, CString& szText);

 private:
  CProductDataWatch* m_pOuter = nullptr;
  CAdoDataStamp m_stamp;
  std::unique_ptr<CNewTextBatch> m_pTexts;
  bool m_bTold = false;
  bool m_bDone = false;
};

// Rows opened for reading: the run's copy while a run is alive and no other
// reader walks it, otherwise rows of their own. Readers only read; the rows
// stay as they were read.
class CProductRows {
 public:
  ~CProductRows();
  CProductRows(const CProductRows&) = delete;
  CProductRows& operator=(const CProductRows&) = delete;

  BOOL IsOpen() const { return m_bOpen; }
  CAdoRecordSet& Rows() { return m_pShared ? m_pShared->rs : m_own; }
  // MoveToModelRow on the rows; the run's copy finds the row from an index
  // of its models made once.
  BOOL MoveToModel(const CString& szModel);

 protected:
  CProductRows() = default;
  // Takes the run's copy when there is one that no reader walks now.
  bool Share(CProductTableRun::Table* pTable);

  CProductTableRun::Table* m_pShared = nullptr;
  CAdoRecordSet m_own;
  BOOL m_bOpen = FALSE;
};

// A whole table opened as OpenProductTable opens it. IsOpen: the database
// has the table and its rows were read.
class CWholeProductTable : public CProductRows {
 public:
  explicit CWholeProductTable(const CString& szTable);
};

// A query opened as OpenProductQuery opens it, for lookups repeated per unit
// with the same query. IsOpen: the query was opened.
class CProductQuery : public CProductRows {
 public:
  explicit CProductQuery(const CString& szSQL);
};
