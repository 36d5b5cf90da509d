// Measurement units and conversions.
//
// The model keeps every quantity in one base unit (load kW, length m, design
// temperatures °F, product temperature limits °C, dimensions mm, weight kg,
// pipe sizes as British size texts, air flow m³/h, water flow L/min, pressure
// Pa). These functions give the label of each quantity in the unit the project
// shows and convert values both ways, reading the project's settings at every
// call. Label decoration: mode 0 " label", mode 1 "(label)", other modes bare.
#pragma once

#include "afx.h"

// The measurement-unit choices the conversions follow (the codes of the
// project's unit settings); -1 is no choice, which no conversion changes.
struct SUnitSettings {
  int nLoad = -1, nLength = -1, nTemp = -1, nDim = -1, nWeight = -1, nPipe = -1, nAirFlow = -1, nWaterFlow = -1,
      nPressure = -1;
};
// Where the conversions read the settings at every call: the model registers
// the open project's reader; without one every setting is -1.
using UnitSettingsReader = SUnitSettings (*)();
AFX_EXT_API void SetUnitSettingsReader(UnitSettingsReader pfnReader);

CString GetLoadUnitText(int nMode);
CString GetLengthUnitText(int nMode);
CString GetTempUnitText(int nMode);
CString GetDimensionUnitText(int nMode);
CString GetWeightUnitText(int nMode);
CString GetPipeUnitText(int nMode);
CString GetAirFlowUnitText(int nMode);
CString GetWaterFlowUnitText(int nMode);
CString GetPressureUnitText(int nMode);

double CelsiusToFahrenheit(double dbCelsius);
double FahrenheitToCelsius(double dbFahrenheit);
CString CelsiusTextToFahrenheit(CString szCelsius);
double FahrenheitTextToCelsius(CString szFahrenheit);
double MetreToFeet(double dbMetre);
double FeetToMetre(double dbFeet);
double KgToLbs(double dbKg);
double LpsToCfm(double dbLps);
double PerMinuteToPerSecond(double dbValue);
double PerSecondToPerMinute(double dbValue);
double CfmToLpm(double dbCfm);
CString CubicMetrePerHourToCfmText(CString szValue);
CString CubicMetrePerHourToLpsText(CString szValue);
CString CubicMetrePerHourToLpmText(CString szValue);
double LpmToCubicMetrePerHour(double dbLpm);
double PaToInWg(double dbPa);
double InWgToPa(double dbInWg);

CString ConvertLoadToKW(CString szLoad);
CString ConvertLoadToKW(double dbLoad);
CString ConvertLoadFromKW(CString szKW, BOOL bGroup);
CString ConvertLoadFromKW(double dbKW, BOOL bGroup);
double ConvertLoadToKWValue(double dbLoad);
CString ConvertTempFromCelsius(CString szCelsius);
CString ConvertTempFromCelsius(double dbCelsius);
CString ConvertTempFromFahrenheit(CString szFahrenheit);
CString ConvertTempFromFahrenheit(double dbFahrenheit);
CString ConvertTempToFahrenheit(CString szTemp);
double ConvertLengthFromMetre(double dbMetre);
CString ConvertLengthFromMetre(CString szMetre);
double ConvertLengthToMetre(double dbLength);
CString ConvertLengthToMetre(CString szLength);
// A length to order, in whole units of its own: rounded up, so that a
// quotation never orders less than is drawn (12.5 is 13, 10.2 is 11); a sum
// of lengths that is whole but for the arithmetic's last digits stays that
// whole number. "%.0f" of it is the quantity.
double WholeLengthToOrder(double dbLength);
CString FormatWeight(double dbKg);
// A weight in the display unit with that many decimals.
CString FormatWeight(double dbKg, int nDecimals);
CString FormatWeightPerLength(double dbKgPerMetre, int nDecimals);
CString ConvertAirFlowFromCubicMetrePerHour(CString szAirFlow);
CString ConvertWaterFlowFromLpm(CString szLpm);
double ConvertWaterFlowFromLpm(double dbLpm);
double ConvertWaterFlowToLpm(double dbValue);
CString ConvertPressureFromPa(CString szPa);
// An air velocity: m/s, or ft/s where lengths are shown in feet. The label as
// GetLengthUnitText gives it (mode 0 " ft/s", 1 "(ft/s)", 2 "ft/s"); the value
// from m/s with two decimals in feet, as the model holds it in metres.
AFX_EXT_API CString GetVelocityUnitText(int nMode);
AFX_EXT_API CString ConvertVelocityFromMetrePerSecond(CString szMps);
CString ConvertPressureFromInWg(CString szInWg);
AFX_EXT_API CString FromPaToCurrent(CString szPa);
CString ConvertPipeSizeToDisplay(CString szSize);
CString ConvertPipeSizeListToDisplay(CString szList);
// A pipe size as a person reads it on a window, a page or a document: the size
// of ConvertPipeSizeToDisplay in the language's decimal mark ("\u00D819,05" in a
// comma language). The model, its files and the tables keep the point.
AFX_EXT_API CString ShownPipeSize(CString szSize);
// A size a product table gives in mm ("6.35", as a unit's balance pipes are
// kept) as a sentence of a page or a document shows it: in the project's pipe
// unit, with that unit ("\u00D86.35 mm", "\u00D81/4 inch").
AFX_EXT_API CString ShownMmPipeSizeWithUnit(CString szMm);
// A list of sizes ("6.35,9.52") as ShownPipeSize shows each, joined with
// ShownListSeparator.
AFX_EXT_API CString ShownPipeSizeList(CString szList);
// What joins a list of numbers a person reads: "," where the language writes
// the point, "; " where it writes the comma (a comma there would read as the
// decimal mark of the number before it).
AFX_EXT_API CString ShownListSeparator();
CString ClearLoneDiameterMark(CString szSize);
CString ConvertDimensionFromMm(CString szMm);
// A unit's dimension text in mm ("1100x330x235"; "*", "X" and "×" also
// separate) with every dimension converted; the units of a combination
// ("...+...") grouped as "(dimensions)*count", one group a line.
CString ConvertDimensionListFromMm(CString szDimension);
AFX_EXT_API CString GetTempRangeString(double dbLow, double dbHigh);

// The text an edit shows for a stored value: the value in the display unit
// (pfnShown) with nDecimals decimals, or as many more (up to 6) as it takes for
// the text, read back (pfnStored), to give the stored value: to within half of
// dbResolution where the reading rounds to that step, else (dbResolution 0) to
// the last digits a double carries. Decimals beyond nDecimals that are zeros
// are left off; the display decimal mark. A person who types back what is
// shown gets the value that is stored, in every unit (3 m is "9.843" ft, not
// "9.8", which is 2.987 m).
AFX_EXT_API CString EditNumberText(double dbStored, double (*pfnShown)(double), double (*pfnStored)(double),
                                   int nDecimals, double dbResolution);
// The forms for the quantities dialogs edit, each read back as its dialog
// reads it: a length in metres (feet to the millimetre, the length's text
// form), a design temperature in °F (°C to 0.1 °F, ConvertTempToFahrenheit), a
// water flow in L/min (m³/h to 0.01 L/min, ConvertWaterFlowToLpm) and a load
// in kW (ConvertLoadToKWValue; at least whole Btu/h or kW with two decimals, as
// ConvertLoadFromKW shows it).
AFX_EXT_API CString EditLengthText(double dbMetre, int nDecimals);
AFX_EXT_API CString EditTempText(double dbFahrenheit);
// A design temperature's °F text: shown as it is in °F, in °C as above.
AFX_EXT_API CString EditTempText(const CString& szFahrenheit);
AFX_EXT_API CString EditWaterFlowText(double dbLpm);
AFX_EXT_API CString EditLoadText(double dbKW);
AFX_EXT_API CString GetWaterFlowRateRangeString(double dbLow, double dbHigh);
