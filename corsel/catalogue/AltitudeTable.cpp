/*
 * Reloads the altitude correction rows in the order the query returns them; a query that does not
 * open leaves the list empty, and an ADO failure midway keeps the rows already added.
 */
#include "AltitudeTable.h"

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Numbers.h"
#include "ProductDb.h"

void AltitudeTable::ReadData() {
  RemoveAll();
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, CString(L"select * From ") + L"_Altitude")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      AltitudeCo row;
      row.dbAltitudeFeet = __tstof(FieldText(rs, L"Altitude_Feet"));
      row.dbIU = __tstof(FieldText(rs, L"IU"));
      row.dbOU = __tstof(FieldText(rs, L"OU"));
      Add(row);
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database Find error!\""));
  }
}
