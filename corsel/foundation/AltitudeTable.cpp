/*
 * Loads altitude correction rows and answers factor queries from the single nearest row, with no
 * interpolation between rows. Metre queries are converted to feet, the unit of the rows, and then
 * share the same search. ReadData must run first; until then the list is empty.
 */
#include "AltitudeTable.h"

#include <cmath>

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Numbers.h"
#include "ProductDb.h"
#include "Units.h"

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
    // Rows added before the error stay in the list.
    _3MessageBox(TranslateString(L"\"Database Find error!\""));
  }
}

const AltitudeCo* AltitudeTable::FindNearest(double dbFeet) const {
  const AltitudeCo* pNearest = nullptr;
  double dbBest = 1e11;
  for (INT_PTR i = 0; i < GetSize(); i++) {
    const double dbDistance = std::fabs(GetAt(i).dbAltitudeFeet - dbFeet);
    // The strict comparison keeps the earlier row on a tie: with rows at 1000 and 2000, 1500 picks
    // 1000 if it comes first.
    if (dbDistance < dbBest) {
      dbBest = dbDistance;
      // Points into the array's own storage, so it holds only until the list is next changed.
      pNearest = &GetAt(i);
    }
  }
  return pNearest;
}

double AltitudeTable::FindIUFactor(double dbFeet) const {
  const AltitudeCo* pRow = FindNearest(dbFeet);
  return pRow ? pRow->dbIU : 1.0;
}

double AltitudeTable::FindOUFactor(double dbFeet) const {
  const AltitudeCo* pRow = FindNearest(dbFeet);
  return pRow ? pRow->dbOU : 1.0;
}

double AltitudeTable::GetIUFactor(double dbMetre) const { return FindIUFactor(MetreToFeet(dbMetre)); }

double AltitudeTable::GetOUFactor(double dbMetre) const { return FindOUFactor(MetreToFeet(dbMetre)); }
