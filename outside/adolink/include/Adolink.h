// Adolink: ADO-style access to the product, price and block databases, which
// are SQLite files here. It accepts the Jet SQL the suite sends (bracketed
// names, "Delete * from"), reads every value as text (REAL values in their
// shortest form) and writes rows through updatable record sets. Every write
// runs in a transaction, so a failed write leaves the file as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "afx.h"
#include "comerror.h"
#include "comutil.h"

// ADO's command, cursor and lock values (the suite passes 1, 3 and 3).
enum {
  adCmdUnspecified = -1,
  adCmdText = 1,
  adCmdTable = 2,
  adCmdTableDirect = 512,
};
enum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };

namespace adolink {
struct ConnectionState;
struct RecordState;
}  // namespace adolink

// What a connection's database holds, as far as a reader can tell it apart:
// two stamps of one connection are equal only when nothing was written to the
// file in between, through this connection or any other, and the connection
// was not opened again. A closed connection, and one inside a transaction of
// its own, gives the empty stamp (all 0), which vouches for nothing.
struct CAdoDataStamp {
  unsigned long long nOpening = 0;  // which opening of a file, unique in the process
  long long nOwnChanges = 0;        // rows this connection changed since it was opened
  long long nOthersCommits = 0;     // moves with every commit of another connection
  long long nSchema = 0;            // moves with every change of tables or columns
  // The file at the connection's path as last seen: a file renamed or copied
  // over it, or changed by a writer that leaves SQLite's counts alone, moves these.
  unsigned long long nFileInode = 0;
  long long nFileSize = 0;
  long long nFileModified = 0;       // nanoseconds since 1970
  bool operator==(const CAdoDataStamp&) const = default;
};

// A connection to one database file. Copies share the one underlying
// connection: a copy sees the open state, reconnects and errors of the others.
class ADOLINK_API CAdoConnection {
 public:
  CAdoConnection();
  CAdoConnection(const CAdoConnection&) = default;
  CAdoConnection& operator=(const CAdoConnection&) = default;
  ~CAdoConnection();

  // COM initialisation; nothing to do here, always TRUE.
  static BOOL OleInit();
  // Opens the file named by "Data Source=" of a Jet connection text
  // ("Provider=...;Data Source=<path>;Jet OLEDB:Database Password=<pw>").
  // The password is not used: SQLite files carry none. The file must exist.
  BOOL AdoConnect(const wchar_t* szConnect, long lOptions = -1);
  BOOL Disconnect();
  BOOL IsOpen() const;
  // The text of the last failure on this connection.
  CString GetLastError() const;
  // Runs a statement without result as an ADO command would; raises
  // _com_error when it fails. Returns TRUE.
  BOOL Execute(const wchar_t* szSQL, long lOptions = adCmdText);
  // The same for a command with parameters: each "?" of the statement takes
  // the next value, bound as text, never spliced into the SQL.
  BOOL Execute(const wchar_t* szSQL, const std::vector<CString>& arParameters);

  // Checks a table or column name that comes from outside against the schema
  // (ignoring case), before it is put into SQL text.
  BOOL HasTable(const wchar_t* szTable) const;
  BOOL HasColumn(const wchar_t* szTable, const wchar_t* szColumn) const;

  // The stamp of what the database holds now (see CAdoDataStamp); what was
  // read under an equal stamp is still what the database holds. Where another
  // file now lies at the connection's path (renamed over the one opened, as
  // installers and copy tools replace files), the connection is opened again
  // on it first, outside a transaction of its own; while the new file cannot
  // be opened, the connection stays on the one it has.
  CAdoDataStamp GetDataStamp() const;

  std::shared_ptr<adolink::ConnectionState> GetState() const { return m_pState; }

 private:
  std::shared_ptr<adolink::ConnectionState> m_pState;
};

class CAdoRecordSet;

// The fields of an open record set (ADO's Fields collection).
class ADOLINK_API CAdoFields {
 public:
  long GetCount() const;
  CString GetName(long nIndex) const;

 private:
  friend class CAdoRecordSet;
  const CAdoRecordSet* m_pOwner = nullptr;
};

// The rows of one query, held in memory (a static cursor). A record set over
// a plain select of one table is updatable: AddNew, PutCollect, Update and
// Delete write through to that table.
class ADOLINK_API CAdoRecordSet {
 public:
  CAdoRecordSet();
  explicit CAdoRecordSet(CAdoConnection* pConnection);
  ~CAdoRecordSet();
  CAdoRecordSet(const CAdoRecordSet&) = delete;
  CAdoRecordSet& operator=(const CAdoRecordSet&) = delete;

  void SetAdoConnection(CAdoConnection* pConnection);
  // Runs a query (adCmdText) or reads a whole table (adCmdTable). Returns 1 on
  // success; otherwise 0, with the reason in the connection's GetLastError.
  long Open(const wchar_t* szSource, long lOption = adCmdText, long lCursorType = adOpenStatic,
            long lLockType = adLockOptimistic);
  BOOL IsOpen() const;
  void Close();

  BOOL MoveFirst();
  BOOL MoveLast();
  BOOL MoveNext();
  BOOL MovePrevious();
  BOOL IsEOF() const;
  BOOL IsBOF() const;
  long GetRecordCount() const;
  // Index of the current record, -1 before the first and at the end.
  long GetAbsolutePosition() const;

  long GetFieldsCount() const;
  CString GetFieldName(long nIndex) const;
  CAdoFields* GetFields();
  // The index of a field by name (ignoring case), -1 when there is none.
  long GetFieldIndex(const wchar_t* szName) const;

  // The value of a field of the current record as text; NULL gives an empty
  // text. FALSE, with the text untouched, for a field the record set lacks
  // or when there is no current record.
  BOOL GetValueString(CString& szValue, const wchar_t* szField) const;
  BOOL GetValueString(CString& szValue, const CString& szField) const { return GetValueString(szValue, szField.GetString()); }
  BOOL GetValueString(CString& szValue, long nIndex) const;
  BOOL GetValueString(CString& szValue, int nIndex) const { return GetValueString(szValue, static_cast<long>(nIndex)); }
  // The value of a field of the current record as a variant: VT_I4 (or VT_R8
  // beyond its range) for integers, VT_R8 for reals, VT_BSTR for texts and
  // VT_NULL for NULL. FALSE, with the variant untouched, as GetValueString.
  BOOL GetValue(const wchar_t* szField, _variant_t& value) const;
  BOOL GetValue(const CString& szField, _variant_t& value) const { return GetValue(szField.GetString(), value); }
  BOOL GetValue(long nIndex, _variant_t& value) const;
  BOOL GetValue(int nIndex, _variant_t& value) const { return GetValue(static_cast<long>(nIndex), value); }
  // Whether a field of the current record is NULL (TRUE also for a missing field).
  BOOL IsFieldNull(const wchar_t* szField) const;

  // Starts a new record; PutCollect fills it and Update stores it.
  BOOL AddNew();
  // Writes a value into the current (or new) record; Update stores it. NULL
  // (a null pointer) stores NULL. Raises _com_error for a missing field or a
  // record set that cannot be written.
  BOOL PutCollect(long nIndex, const wchar_t* szValue);
  BOOL PutCollect(int nIndex, const wchar_t* szValue) { return PutCollect(static_cast<long>(nIndex), szValue); }
  BOOL PutCollect(const wchar_t* szField, const wchar_t* szValue);
  BOOL PutCollect(const CString& szField, const wchar_t* szValue) { return PutCollect(szField.GetString(), szValue); }
  // Stores the new or changed record in one transaction; TRUE when there was
  // nothing to store. Raises _com_error when the database refuses the write.
  BOOL Update();
  // Drops the changes of AddNew and PutCollect that Update has not stored.
  BOOL CancelUpdate();
  // Deletes the current record from the table; the record after it becomes
  // current. Raises _com_error when there is no current record.
  BOOL Delete();

 private:
  friend class CAdoFields;
  friend class XRecord;
  void RequireOpen() const;
  long ResolveIndex(long nIndex) const;

  std::shared_ptr<adolink::ConnectionState> m_pConnection;
  std::unique_ptr<adolink::RecordState> m_pState;
  CAdoFields m_Fields;
};

// One database connection of the price database; closed when destroyed.
class ADOLINK_API XAdo {
 public:
  XAdo();
  ~XAdo();
  XAdo(const XAdo&) = delete;
  XAdo& operator=(const XAdo&) = delete;

  // Opens a database file; the password is not used (see AdoConnect).
  BOOL OpenDatabase(const wchar_t* szPath, const wchar_t* szPassword = L"");
  BOOL IsOpen() const { return m_Connection.IsOpen(); }
  void Close() { m_Connection.Disconnect(); }
  // A transaction over the statements that follow: CommitTrans keeps them,
  // RollbackTrans (or closing the connection first) undoes them all. FALSE
  // when the connection is closed or a transaction is already running (begin),
  // or none is running (commit, roll back).
  BOOL BeginTrans();
  BOOL CommitTrans();
  BOOL RollbackTrans();
  CAdoConnection& GetConnection() { return m_Connection; }

 private:
  CAdoConnection m_Connection;
};

// Queries and statements over an XAdo connection. Failures are reported
// through the results only.
class ADOLINK_API XRecord {
 public:
  explicit XRecord(XAdo& ado);
  ~XRecord();
  XRecord(const XRecord&) = delete;
  XRecord& operator=(const XRecord&) = delete;

  BOOL QueryData(const wchar_t* szSQL);
  BOOL Execute(const wchar_t* szSQL);
  // A statement whose "?" take the values in order, bound as texts, never
  // spliced into the SQL.
  BOOL Execute(const wchar_t* szSQL, const std::vector<CString>& arValues);
  unsigned long GetRecordCount() const;
  BOOL MoveFirst();
  BOOL MoveNext();
  BOOL IsEOF() const;
  BOOL GetFieldValue(const wchar_t* szField, CString& szValue) const;
  BOOL GetFieldValue(const wchar_t* szField, double& dValue) const;

 private:
  CAdoConnection m_Connection;
  CAdoRecordSet m_RecordSet;
};

// A text value for Jet SQL between apostrophes: every apostrophe doubled.
ADOLINK_API CString SqlText(const wchar_t* szValue);

namespace adolink {
// The database password of the product and price databases, from the
// settings file "Database.ini" (section "Database", key "Password") in the
// given folder (Windows form allowed), or in the program folder when szFolder
// is empty. An empty
// text when the file or the key is missing.
ADOLINK_API CString GetDatabasePassword(const wchar_t* szFolder = L"");
// Jet SQL in the form SQLite understands ("Delete * from T" -> "DELETE FROM T").
ADOLINK_API std::wstring JetToSqlite(const std::wstring& szSQL);
}  // namespace adolink
