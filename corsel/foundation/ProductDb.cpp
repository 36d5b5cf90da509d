#include "ProductDb.h"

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
