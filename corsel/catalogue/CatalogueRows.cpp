#include "CatalogueRows.h"

#include <string>
#include <unordered_map>

#include "AdoNames.h"
#include "DesignMessageBoxes.h"
#include "Language.h"

// A product table as one read of it gave it: its column names and the first
// row of each model.
struct SCatalogueTable {
  bool bExists = false;  // the database has the table
  std::vector<std::wstring> names;
  std::unordered_map<std::wstring, std::vector<CString>> rows;
  // The index of each column name asked for (-1 for one the table lacks).
  mutable std::unordered_map<std::wstring, long> columns;

  long Column(const wchar_t* szColumn) const;
};

namespace {

// The texts of every column of the record set's current row.
std::vector<CString> RowTexts(const CAdoRecordSet& rs, long nColumns) {
  std::vector<CString> texts(static_cast<size_t>(nColumns));
  for (long i = 0; i < nColumns; i++) rs.GetValueString(texts[static_cast<size_t>(i)], i);
  return texts;
}

void ReadNames(SCatalogueTable& table, const CAdoRecordSet& rs) {
  for (long i = 0; i < rs.GetFieldsCount(); i++) table.names.emplace_back(rs.GetFieldName(i).GetString());
}

// The whole table, read now through a record set of its own (never a
// calculation run's copy, which may be older than the stamp it is kept by).
// Null when the table exists but its rows cannot be read.
std::shared_ptr<SCatalogueTable> ReadWholeTable(CAdoConnection& connection, const CString& szTable,
                                                const wchar_t* szErrorKey) {
  auto pTable = std::make_shared<SCatalogueTable>();
  if (!connection.HasTable(szTable)) return pTable;
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From [" + szTable + L"]")) return nullptr;
    pTable->bExists = true;
    ReadNames(*pTable, rs);
    const long nColumns = rs.GetFieldsCount();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      std::wstring model(FieldText(rs, L"Model+Model+Model").GetString());
      if (pTable->rows.find(model) == pTable->rows.end()) pTable->rows.emplace(std::move(model), RowTexts(rs, nColumns));
    }
    return pTable;
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(szErrorKey));
    return nullptr;
  }
}

// The model's row alone, read as the table's other readers read it (a
// calculation run's copy where one is alive), for a state of the database no
// stamp vouches for. Null as for ReadWholeTable.
std::shared_ptr<SCatalogueTable> ReadModelOnly(const CString& szTable, const CString& szModel,
                                               const wchar_t* szErrorKey) {
  auto pTable = std::make_shared<SCatalogueTable>();
  try {
    CWholeProductTable table(szTable);
    if (!table.IsOpen()) return nullptr;
    pTable->bExists = true;
    CAdoRecordSet& rs = table.Rows();
    ReadNames(*pTable, rs);
    if (table.MoveToModel(szModel)) pTable->rows.emplace(szModel.GetString(), RowTexts(rs, rs.GetFieldsCount()));
    return pTable;
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(szErrorKey));
    return nullptr;
  }
}

// The tables read under the stamp; dropped whole when the stamp moves.
struct SKeptTables {
  CAdoDataStamp stamp;
  std::unordered_map<std::wstring, std::shared_ptr<const SCatalogueTable>> tables;
};

// Enough for every product table a program's lookups read.
constexpr size_t kMostTables = 256;

}  // namespace

long SCatalogueTable::Column(const wchar_t* szColumn) const {
  if (szColumn == nullptr) return -1;
  std::wstring name(szColumn);
  const auto found = columns.find(name);
  if (found != columns.end()) return found->second;
  long nIndex = -1;
  for (size_t i = 0; i < names.size(); i++)
    if (AdoSameName(names[i], name)) {
      nIndex = static_cast<long>(i);
      break;
    }
  columns.emplace(std::move(name), nIndex);
  return nIndex;
}

BOOL CCatalogueRow::GetValueString(CString& szValue, const wchar_t* szColumn) const {
  if (m_pTexts == nullptr) return FALSE;
  const long nIndex = m_pTable->Column(szColumn);
  if (nIndex < 0) return FALSE;
  szValue = (*m_pTexts)[static_cast<size_t>(nIndex)];
  return TRUE;
}

CString CCatalogueRow::Text(const wchar_t* szColumn) const {
  CString szValue;
  GetValueString(szValue, szColumn);
  return szValue;
}

CCatalogueRow FindCatalogueRow(const CString& szTable, const CString& szModel, const wchar_t* szErrorKey) {
  CCatalogueRow row;
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr || szTable.IsEmpty()) return row;
  // One thread's lookups keep their own tables.
  thread_local SKeptTables kept;
  // Asked once per calculation run, else at every lookup.
  const CAdoDataStamp stamp = CProductTableRun::DataStamp();
  if (!(stamp == kept.stamp) || kept.tables.size() >= kMostTables) {
    kept.tables.clear();
    kept.stamp = stamp;
  }
  std::shared_ptr<const SCatalogueTable> pTable;
  // Without a stamp (a connection inside a transaction of its own) nothing
  // tells a later state of the database apart: the row is read for this
  // lookup only.
  if (stamp.nOpening == 0) {
    pTable = ReadModelOnly(szTable, szModel, szErrorKey);
  } else {
    std::wstring name(szTable.GetString());
    const auto found = kept.tables.find(name);
    if (found != kept.tables.end()) {
      pTable = found->second;
    } else {
      pTable = ReadWholeTable(*pConnection, szTable, szErrorKey);
      // A read that failed is not kept; the error box it showed may have let
      // other lookups run meanwhile.
      if (pTable && kept.stamp == stamp) kept.tables.emplace(std::move(name), pTable);
    }
  }
  if (!pTable || !pTable->bExists) return row;
  row.m_pTable = pTable;
  const auto found = pTable->rows.find(std::wstring(szModel.GetString()));
  if (found == pTable->rows.end()) {
    row.m_eResult = ModelRow::Missing;
    return row;
  }
  row.m_eResult = ModelRow::Found;
  row.m_pTexts = &found->second;
  return row;
}
