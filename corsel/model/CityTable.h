// The climate of the cities that the project settings offer: one record per
// row of the product database's "_Meteorology", all values kept as texts.
#pragma once

#include "afx.h"

struct AFX_EXT_CLASS CITY_PARAMETER {
  CITY_PARAMETER() = default;
  CITY_PARAMETER(const CITY_PARAMETER&) = default;
  CITY_PARAMETER& operator=(const CITY_PARAMETER&) = default;

  CString szNation;  // "Nation", or "Country" when "Nation" is empty
  CString szCity;
  CString szState;   // the nation again: the table has no states of its own
  CString szLongitude;
  CString szLatitude;
  CString szAltitude;  // ft
  CString szPress;     // Pa
  CString szVelocity;  // m/s
  CString szSummerWet;         // the design temperatures, °C
  CString szSummerDry;
  CString szSummerIndoorDry;
  CString szSummerIndoorWet;
  CString szWinterDry;
  CString szWinterWet;
  CString szWinterIndoorDry;
};

// The records in the order of the database rows. Every search ignores letter
// case and stops at the first match.
class AFX_EXT_CLASS CityTable : public CArray<CITY_PARAMETER, const CITY_PARAMETER&> {
 public:
  CityTable() = default;
  virtual ~CityTable() { RemoveAll(); }

  // Empties the table and reads "_Meteorology" over the main window's
  // connection; nothing changes while there is no main window. Rows without a
  // nation or a city are left out. A database error is shown and keeps the
  // records read before it.
  void Load();
  // 1 and a copy of the first record of that nation and city; the state takes
  // no part, since every record's state is its nation.
  int FindCity(CString szNation, CString szState, CString szCity, CITY_PARAMETER& city) const;
  int HasCity(CString szNation, CString szState, CString szCity) const;
  int HasState(CString szNation, CString szState) const;
  int HasNation(CString szNation) const;

 protected:
  // Appends one record read from the database.
  virtual void AddCity(const CITY_PARAMETER& city) { Add(city); }
};
