// The performance tables of the outdoor modules: one cooling ("_C") and one
// heating ("_H") table per module model, each giving the total capacity
// ("TC"), the sensible capacity ("SC") and the power input ("PI") at a grid of
// connection ratios ("pre", %), outdoor dry bulbs ("DB", °C; for a
// water-source series the water inlet temperature and the water flow) and
// indoor temperatures (the first two characters of a value column's name;
// cooling the indoor wet bulb, heating the indoor dry bulb, °C).
//
// A value is interpolated linearly along every axis and clamped at the
// table's edges; nothing is extrapolated and nothing is cached between calls.
// A missing table, column or row gives 0 silently; a database error shows the
// translated "Database error" and gives 0.
//
// The lookups take the outdoor-unit record and the temperatures; the forms
// that take a system are the model's (SystemPerformance.h).
#pragma once

#include "afx.h"
#include "afxtempl.h"

class COutUnit;

// The performance-table name of a model: "/", "-", ".", "(" and ")" become
// "_", blanks are dropped, and szSuffix ("_C" or "_H") is appended.
AFX_EXT_API CString GetOutUnitTableName(CString szModel, const wchar_t* szSuffix);

// Cooling total capacity (kW), or the cooling power input when bPowerInput is
// non-zero, of one module at a connection ratio (%), an outdoor dry bulb (or
// water inlet temperature, °C) and an indoor wet bulb (°C). The water flow is
// read only for a water-source series (the outdoor-unit record says which; a
// null record is air-source). 0 when it cannot be determined.
AFX_EXT_API double GetOutUnitCoolLoad(COutUnit* pOutUnit, double dbPercent, double dbOutdoorTemp,
                                      double dbIndoorTemp, CString szModel, double& dbWaterFlow, int bPowerInput);
// The sensible cooling capacity: 0 in every case (the tables' sensible
// columns are read, and checked, but not used).
AFX_EXT_API double GetOutUnitSHCoolLoad(COutUnit* pOutUnit, double dbPercent, double dbOutdoorTemp,
                                        double dbIndoorTemp, CString szModel);
// Heating capacity, or heating power input, at an indoor dry bulb (°C; below
// 16 read as 16).
AFX_EXT_API double GetOutUnitHeatLoad(COutUnit* pOutUnit, double dbPercent, double dbOutdoorTemp,
                                      double dbIndoorTemp, CString szModel, double& dbWaterFlow, int bPowerInput);
// 1, with the message filled, when the summer dry bulb (the cooling water
// inlet temperature of a water-source series; both °F) lies outside the
// model's cooling table (a combination: its first module's); 0 otherwise and
// for a null record. The model is written into the record first.
AFX_EXT_API int IsSummerDBTOrWaterInletTempExceedTempRange(COutUnit* pOutUnit, double dbSummerDryF,
                                                           double dbCoolInletWaterF, CString szModel,
                                                           CString& szMessage);
// Appends, for every row at one (ratio, temperature) corner and for every
// indoor temperature of the list in its order, the value of the quantity's
// column.
AFX_EXT_API void LookArrayFromDataBase(COutUnit* pOutUnit, double dbPre, double dbTemperature, CString szTable,
                                       CArray<double, double>& arIndoorTemps, CArray<double, double>& arValues,
                                       CString szQuantity);
// The same at one (ratio, water inlet temperature, water flow) corner.
AFX_EXT_API void LookArrayFromDataBase(COutUnit* pOutUnit, double dbPre, double dbInletTemperature,
                                       double dbWaterFlow, CString szTable, CArray<double, double>& arIndoorTemps,
                                       CArray<double, double>& arValues, CString szQuantity);
// The first column whose name begins with the indoor temperature ("%g") and
// contains the quantity's letters; empty when none does.
CString FindValueColumn(double dbIndoorTemp, CStringArray& arColumnNames, CString szQuantity);
