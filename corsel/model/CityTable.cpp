/*
 * Fills the city table from the product database and answers lookups by scanning the records in
 * row order. Load builds one record per row and hands it to the virtual AddCity, so a derived
 * table can change how records are kept. The searches read only what Load has stored.
 */
#include "CityTable.h"

#include "Language.h"
#include "DesignMessageBoxes.h"
#include "Numbers.h"
#include "ProductDb.h"

void CityTable::Load() {
  // Tested before the table is emptied, so the earlier records survive a missing connection; a
  // query that does not open leaves the table empty.
  if (!GetProductConnection()) return;
  RemoveAll();
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, CString(L"select * From ") + L"_Meteorology")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CITY_PARAMETER city;
      city.szNation = FieldText(rs, L"Nation");
      if (city.szNation.IsEmpty()) city.szNation = FieldText(rs, L"Country");
      city.szState = city.szNation;
      city.szCity = FieldText(rs, L"City");
      city.szLatitude = FieldText(rs, L"Latitude");
      city.szLongitude = FieldText(rs, L"Longitude");
      city.szPress = FieldText(rs, L"Press");
      city.szSummerWet = FieldText(rs, L"SummeryWet");
      city.szSummerDry = FieldText(rs, L"SummeryDry");
      city.szSummerIndoorDry = FieldText(rs, L"SummeryIndoorDry");
      city.szSummerIndoorWet = FieldText(rs, L"SummeryIndoorWet");
      city.szWinterDry = FieldText(rs, L"WinterDry");
      city.szWinterWet = FieldText(rs, L"WinterWet");
      city.szWinterIndoorDry = FieldText(rs, L"WinterIndoorDry");
      city.szVelocity = FieldText(rs, L"Velocity");
      city.szAltitude = FieldText(rs, L"Altitude+ft");
      if (!city.szNation.IsEmpty() && !city.szCity.IsEmpty()) AddCity(city);
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"Database error"));
  }
}

// The state takes no part: every record's state is its nation.
int CityTable::FindCity(CString szNation, CString /*szState*/, CString szCity, CITY_PARAMETER& city) const {
  for (INT_PTR i = 0; i < GetSize(); i++) {
    const CITY_PARAMETER& record = GetAt(i);
    if (IsEqualNoCase(record.szCity, szCity) && IsEqualNoCase(record.szNation, szNation)) {
      // The caller's record is written only on a match, so it keeps its values when 0 is returned.
      city = record;
      return 1;
    }
  }
  return 0;
}

// Unlike FindCity, this compares the state too. For a loaded record the state must repeat the
// nation: "France", "France", "Paris" can match, while "France", "Normandy", "Paris" gives 0 even
// where FindCity succeeds.
int CityTable::HasCity(CString szNation, CString szState, CString szCity) const {
  for (INT_PTR i = 0; i < GetSize(); i++) {
    const CITY_PARAMETER& record = GetAt(i);
    if (IsEqualNoCase(record.szCity, szCity) && IsEqualNoCase(record.szState, szState) &&
        IsEqualNoCase(record.szNation, szNation))
      return 1;
  }
  return 0;
}

// With loaded records this gives 1 only when both arguments name the same nation.
int CityTable::HasState(CString szNation, CString szState) const {
  for (INT_PTR i = 0; i < GetSize(); i++) {
    const CITY_PARAMETER& record = GetAt(i);
    if (IsEqualNoCase(record.szNation, szNation) && IsEqualNoCase(record.szState, szState)) return 1;
  }
  return 0;
}

int CityTable::HasNation(CString szNation) const {
  for (INT_PTR i = 0; i < GetSize(); i++)
    if (IsEqualNoCase(GetAt(i).szNation, szNation)) return 1;
  return 0;
}
