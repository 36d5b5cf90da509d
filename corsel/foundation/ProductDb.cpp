/*
 * Reads the product database over the one connection GetProductConnection answers. A reader first
 * asks the calculation run alive on its thread for a kept copy of the table or query; when there
 * is none, or another reader holds it, the reader opens rows of its own. A copy has a single
 * cursor, so bInUse and the readers' lifetimes decide who may move it. Separately, a data watch
 * stamps the database when work starts and compares stamps later to tell whether the results still
 * fit.
 */
#include "ProductDb.h"

#include <cmath>
#include <limits>

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Numbers.h"

BOOL OpenProductQuery(CAdoRecordSet& rs, const CString& szSQL) {
  CAdoConnection* pConnection = GetProductConnection();
  if (!pConnection) return FALSE;
  rs.SetAdoConnection(pConnection);
  if (rs.Open(szSQL, adCmdText, adOpenStatic, adLockOptimistic)) return TRUE;
  pConnection->GetLastError();
  return FALSE;
}

BOOL OpenProductTable(CAdoRecordSet& rs, const CString& szTable) {
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr || szTable.IsEmpty() || !pConnection->HasTable(szTable)) return FALSE;
  return OpenProductQuery(rs, L"select * From [" + szTable + L"]");
}

BOOL MoveToModelRow(CAdoRecordSet& rs, const CString& szModel) {
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    if (FieldText(rs, L"Model+Model+Model") == szModel) return TRUE;
  return FALSE;
}

CString SqlQuoted(const CString& szValue) { return L"'" + SqlText(szValue) + L"'"; }

CString SqlColumnName(const CString& szTable, const CString& szColumn) {
  CAdoConnection* pConnection = GetProductConnection();
  if (!pConnection || !pConnection->HasColumn(szTable, szColumn)) return CString();
  return L"[" + szColumn + L"]";
}

CString FieldText(const CAdoRecordSet& rs, const wchar_t* szField) {
  CString szValue;
  rs.GetValueString(szValue, szField);
  return szValue;
}

CString FieldText(const CAdoRecordSet& rs, long nIndex) {
  CString szValue;
  rs.GetValueString(szValue, nIndex);
  return szValue;
}

ModelRow ReadModelRow(const CString& szTable, const CString& szModel, const wchar_t* szErrorKey,
                      const std::function<void(CAdoRecordSet&)>& read) {
  bool bFound = false;
  const BOOL bRead = WalkProductTable(szTable, szErrorKey, [&](CAdoRecordSet& rs) {
    if (FieldText(rs, L"Model+Model+Model") != szModel) return true;
    read(rs);
    bFound = true;
    return false;
  });
  if (!bRead) return ModelRow::Failed;
  return bFound ? ModelRow::Found : ModelRow::Missing;
}

BOOL WalkProductTable(const CString& szTable, const wchar_t* szErrorKey,
                      const std::function<bool(CAdoRecordSet&)>& walk) {
  try {
    // Lives inside the try block so that an exception from walk also runs its destructor, which
    // gives the run's copy back. A walk that opens the same table again gets rows of its own, and
    // this cursor keeps its place.
    CWholeProductTable table(szTable);
    if (!table.IsOpen()) return FALSE;
    CAdoRecordSet& rs = table.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      if (!walk(rs)) break;
    return TRUE;
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(szErrorKey));
    return FALSE;
  }
}

// ---------------------------------------------------------------------------
// The tables of one calculation run

struct CProductTableRun::SShared {
  int nRuns = 0;  // the run objects alive that share it
  CAdoConnection* pConnection = nullptr;
  CAdoConnection* pStamped = nullptr;  // the connection stamp is of
  CAdoDataStamp stamp;
  // Keyed by exact text, so two spellings of a table name give two copies. The unique_ptr keeps a
  // Table at one address, since readers hold plain pointers to it.
  std::map<std::wstring, std::unique_ptr<Table>> tables;
  std::map<std::wstring, std::unique_ptr<Table>> queries;
};

CProductTableRun::SShared*& CProductTableRun::Alive() {
  thread_local SShared* pShared = nullptr;
  return pShared;
}

CProductTableRun::CProductTableRun() {
  SShared*& pAlive = Alive();
  if (pAlive == nullptr) pAlive = new SShared;
  m_pShared = pAlive;
  m_pShared->nRuns++;
}

// With two runs alive the count is 2: the first to end leaves 1 and keeps the tables, the second
// reaches 0 and deletes them. A reader writes to its shared Table when it ends, so it must be gone
// before the last run.
CProductTableRun::~CProductTableRun() {
  if (--m_pShared->nRuns > 0) return;
  if (Alive() == m_pShared) Alive() = nullptr;
  delete m_pShared;
}

CProductTableRun::SShared* CProductTableRun::Current(CAdoConnection*& pConnection) {
  SShared* pRun = Alive();
  pConnection = GetProductConnection();
  if (pRun == nullptr || pConnection == nullptr) return nullptr;
  // The first lookup binds the run to its connection. If the product connection is another one
  // later, the lookup gives null and readers open their own rows, so one run's copies come from
  // one connection.
  if (pRun->pConnection == nullptr) pRun->pConnection = pConnection;
  return pRun->pConnection == pConnection ? pRun : nullptr;
}

namespace {

// A run's copy of rows: the rows of the query read now, or the connection's
// text when they cannot be.
void ReadRows(CProductTableRun::Table& table, CAdoConnection* pConnection, const CString& szSQL) {
  table.rs.SetAdoConnection(pConnection);
  table.bOpened = table.rs.Open(szSQL, adCmdText, adOpenStatic, adLockOptimistic) != 0;
  if (!table.bOpened) table.szError = pConnection->GetLastError();
}

}  // namespace

CProductTableRun::Table* CProductTableRun::FindRows(bool bQuery, const CString& szKey) {
  CAdoConnection* pConnection = nullptr;
  SShared* pRun = Current(pConnection);
  if (pRun == nullptr || szKey.IsEmpty()) return nullptr;
  std::unique_ptr<Table>& pTable = (bQuery ? pRun->queries : pRun->tables)[std::wstring(szKey.GetString())];
  // The entry is stored before the outcome is known, so a missing table or a failed read is
  // remembered too and not tried again in this run. For a query, bOpened alone tells whether it
  // could be read.
  if (!pTable) {
    pTable = std::make_unique<Table>();
    pTable->bExists = bQuery || pConnection->HasTable(szKey) != FALSE;
    if (pTable->bExists) ReadRows(*pTable, pConnection, bQuery ? szKey : L"select * From [" + szKey + L"]");
  }
  return pTable.get();
}

CProductTableRun::Table* CProductTableRun::FindQuery(const CString& szSQL) { return FindRows(true, szSQL); }

CProductTableRun::Table* CProductTableRun::Find(const CString& szTable) { return FindRows(false, szTable); }

CAdoDataStamp CProductTableRun::DataStamp() {
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr) return CAdoDataStamp();
  SShared* pRun = Alive();
  if (pRun == nullptr) return pConnection->GetDataStamp();
  if (pRun->pStamped != pConnection) {
    pRun->stamp = pConnection->GetDataStamp();
    pRun->pStamped = pConnection;
  }
  return pRun->stamp;
}

std::vector<CString> CProductTableRun::TableNames() const {
  std::vector<CString> names;
  for (const auto& [name, pTable] : m_pShared->tables)
    if (pTable && pTable->bExists) names.emplace_back(name);
  return names;
}

// The first call walks the rows once to build the index: models A, B, A give A at 0 and B at 1.
// That walk leaves the shared cursor at the end, so the caller has to place it again.
long CProductTableRun::Table::ModelRow(const CString& szModel) {
  if (!m_bModelRows) {
    long nRow = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), nRow++)
      m_modelRows.emplace(std::wstring(FieldText(rs, L"Model+Model+Model").view()), nRow);  // the first row of a model stays
    m_bModelRows = true;
  }
  const auto found = m_modelRows.find(szModel.view());
  return found != m_modelRows.end() ? found->second : -1;
}

const CStringArray& CProductTableRun::Table::Names() {
  if (!m_bNames) {
    for (long i = 0; i < rs.GetFieldsCount(); i++) m_arNames.Add(rs.GetFieldName(i));
    m_bNames = true;
  }
  return m_arNames;
}

const std::vector<double>& CProductTableRun::Table::Numbers(const CString& szColumn) {
  auto found = m_numbers.find(szColumn.GetString());
  if (found != m_numbers.end()) return found->second;
  std::vector<double>& numbers = m_numbers[szColumn.GetString()];
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    _variant_t value;
    double dbNumber = std::numeric_limits<double>::quiet_NaN();
    if (rs.GetValue(szColumn, value)) {
      // Doubles and 4-byte integers count as numbers; other cell types stay NaN, for which <, >
      // and == are false. One entry is pushed per row, so an index into the vector is a row
      // number.
      if (value.vt == VT_R8)
        dbNumber = value.dblVal;
      else if (value.vt == VT_I4)
        dbNumber = value.lVal;
    }
    numbers.push_back(dbNumber);
  }
  return numbers;
}

// Kept apart from Numbers because the two differ on text: a cell holding the text 12 gives 12 here
// and NaN there. Filling either one runs the shared cursor to the end.
const std::vector<double>& CProductTableRun::Table::Values(const CString& szColumn) {
  auto found = m_values.find(szColumn.GetString());
  if (found != m_values.end()) return found->second;
  std::vector<double>& values = m_values[szColumn.GetString()];
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) values.push_back(__tstof(FieldText(rs, szColumn.GetString())));
  return values;
}

BOOL CProductRows::MoveToModel(const CString& szModel) {
  if (m_pShared == nullptr) return MoveToModelRow(m_own, szModel);
  // Asked before MoveFirst, because building the index moves the same cursor. Row number 2 then
  // means two steps from the first row.
  const long nRow = m_pShared->ModelRow(szModel);
  CAdoRecordSet& rs = m_pShared->rs;
  rs.MoveFirst();
  if (nRow < 0) {
    while (!rs.IsEOF()) rs.MoveNext();  // at the end, as a walk that finds nothing leaves it
    return FALSE;
  }
  for (long i = 0; i < nRow; i++) rs.MoveNext();
  return TRUE;
}

bool CProductRows::Share(CProductTableRun::Table* pTable) {
  // False tells the constructor to open rows itself. True means the run has answered, even for a
  // table that is missing or failed to open: m_bOpen is then FALSE and no second attempt follows.
  if (pTable == nullptr || pTable->bInUse) return false;
  m_bOpen = pTable->bExists && pTable->bOpened ? TRUE : FALSE;
  if (!m_bOpen) return true;
  m_pShared = pTable;
  m_pShared->bInUse = true;
  return true;
}

CProductRows::~CProductRows() {
  if (m_pShared) m_pShared->bInUse = false;
}

CWholeProductTable::CWholeProductTable(const CString& szTable) {
  if (!Share(CProductTableRun::Find(szTable))) m_bOpen = OpenProductTable(m_own, szTable);
}

CProductQuery::CProductQuery(const CString& szSQL) {
  if (!Share(CProductTableRun::FindQuery(szSQL))) m_bOpen = OpenProductQuery(m_own, szSQL);
}

// ---------------------------------------------------------------------------
// One state of the database for a piece of work

namespace {

thread_local CProductDataWatch* t_pOutermostWatch = nullptr;

// Asks the connection each time, past the stamp a run keeps in DataStamp, which would hide a
// change made during the run.
CAdoDataStamp StampNow() {
  CAdoConnection* pConnection = GetProductConnection();
  return pConnection != nullptr ? pConnection->GetDataStamp() : CAdoDataStamp();
}

CString DatabaseChangedText() {
  return TranslateString(
      L"\"The product database was changed while the results were made; nothing made from it is shown. "
      L"Press RESULT again to make them from the database as it is now.\"");
}

}  // namespace

// A nested watch takes no stamp and passes Moved on to the outermost one, which must therefore
// outlive it. Done on a nested watch sets just its own flag; the outermost needs its own call.
CProductDataWatch::CProductDataWatch() : m_pOuter(t_pOutermostWatch) {
  if (m_pOuter != nullptr) return;
  m_stamp = StampNow();
  m_pTexts = std::make_unique<CNewTextBatch>();
  t_pOutermostWatch = this;
}

CProductDataWatch::~CProductDataWatch() {
  if (m_pOuter != nullptr) return;
  // Decided while the held texts are still unwritten, since writing them would count as a change.
  // The watch is unregistered before the box is shown, so ForBox finds none and cannot leave this
  // box out.
  const bool bTell = !m_bDone && !m_bTold && Moved();
  t_pOutermostWatch = nullptr;
  if (bTell) _3MessageBox(DatabaseChangedText());
  m_pTexts.reset();  // the work's new texts written now
}

bool CProductDataWatch::Moved() const {
  if (m_pOuter != nullptr) return m_pOuter->Moved();
  return !(StampNow() == m_stamp);
}

CProductDataWatch* CProductDataWatch::Outermost() { return t_pOutermostWatch; }

CProductDataWatch::Box CProductDataWatch::ForBox(bool bOnlyInforms, CString& szText) {
  CProductDataWatch* pWatch = t_pOutermostWatch;
  if (pWatch == nullptr || !bOnlyInforms) return Box::Shown;
  // After a change the first informing box comes back Replaced and sets m_bTold, which leaves out
  // the next ones and keeps the destructor silent. Testing the flag first also spares another look
  // at the database.
  if (pWatch->m_bTold) return Box::LeftOut;
  if (!pWatch->Moved()) return Box::Shown;
  pWatch->m_bTold = true;
  szText = DatabaseChangedText();
  return Box::Replaced;
}
