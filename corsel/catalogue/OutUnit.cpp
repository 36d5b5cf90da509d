#include "OutUnit.h"

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"

int COutUnit::GetHorsePower(CString szModel) {
  if (!g_pProductCatalogue) return 0;
  CString szTable = GetCombinationTableName(g_pProductCatalogue->GetIndexContent(this).m_szTableName);
  if (!GetProductConnection() || !GetProductConnection()->HasTable(szTable)) return 0;
  try {
    CAdoRecordSet rs;
    CString szSQL = L"select * From [" + szTable + L"] where [Model+Model+Model] = " + SqlQuoted(szModel);
    if (!OpenProductQuery(rs, szSQL) || rs.IsEOF()) return 0;
    return _wtoi(FieldText(rs, L"HorsePower"));
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database Find error!\""));
    return 0;
  }
}
