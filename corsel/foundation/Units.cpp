/*
 * Converts quantities between the units the model stores and the units the settings choose, and
 * writes them as text. The functions that depend on a setting ask the registered reader for its
 * code at each call, so a changed setting takes effect at once; without a reader the code is -1,
 * and most conversions then give an empty text or 0. Several number overloads only write their
 * value as text and go through the text form. The Edit... functions build on these conversions:
 * they look for the shortest text that reads back as the stored value.
 */
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <initializer_list>

#include "FileTools.h"
#include "Language.h"
#include "Metric.h"
#include "ModelLists.h"
#include "Numbers.h"

// Texts that go back into the model (the To... conversions) keep the point,
// a number typed with the language's mark among them; texts made for display
// (the From... conversions) show the language's decimal mark, a model text
// passed through unconverted too. __tstof reads both.
namespace {

// ConvertLoadToKW divides by the same factor written as 1000 and 3.4119; the two must change
// together, or a load shown in Btu/h would not read back.
const double kBtuhPerkW = 3411.9;
const double kFeetPerMetre = 3.2808398950131;
const double kLbsPerKg = 2.204622621848;
const double kCubicMetrePerHourPerCfm = 1.7;
const double kLpsPerCubicMetrePerHour = 0.278;
const double kCfmPerLps = 2.118;
// Equals 0.278 × 60, the factor CubicMetrePerHourToLpmText multiplies by, so both directions
// between m³/h and L/min agree.
const double kLpmPerCubicMetrePerHour = 16.68;
const double kInWgPerPa = 0.004017;

// Also the form for intermediate texts: _wtof and _wtoi read only texts made with the point here,
// while a ShownText result may hold a decimal comma and is read back with __tstof.
CString PointText(const wchar_t* szFormat, double dbValue) { return port::PointFormat(szFormat, dbValue); }

CString ShownText(const wchar_t* szFormat, double dbValue) {
  CString s;
  s.Format(szFormat, dbValue);
  return s;
}

// A label beside a number (modes 0 and 1) is shown as the language writes the
// unit, in the form the options' unit choices show. The bare label (mode 2)
// names the setting, and a data file (written with the point) keeps the
// program's own labels as it keeps its numbers: both stay as they are.
CString Decorate(const wchar_t* szLabel, int nMode) {
  CString szText(szLabel);
  if ((nMode == 0 || nMode == 1) && g_pLanguage != nullptr && !szText.IsEmpty() && !port::InPointNumbers())
    szText = TranslateString(szText);
  // An unlisted code has an empty label, which still gives a single blank here and "()" in mode 1.
  if (nMode == 0) return L" " + szText;
  if (nMode == 1) return L"(" + szText + L")";
  return szText;
}

// The label of a setting's code, empty for an unlisted code.
const wchar_t* Label(int nCode, std::initializer_list<const wchar_t*> labels) {
  if (nCode < 0 || nCode >= static_cast<int>(labels.size())) return L"";
  // The list ends with the call, but its pointers are to string literals, which last as long as
  // the program.
  return labels.begin()[nCode];
}

// Null until SetUnitSettingsReader is called, and null again if it is given null.
UnitSettingsReader g_pfnUnitSettings = nullptr;

// The member pointer picks the field, so one function serves every setting. -1 matches no listed
// code: Label gives an empty text and the switches take their default.
int Setting(int SUnitSettings::*pField) { return g_pfnUnitSettings != nullptr ? g_pfnUnitSettings().*pField : -1; }

// Converts each piece on its own and joins the results with the separator the text was split at,
// so the separator must not occur within a converted piece.
CString JoinConverted(const CString& szText, const wchar_t* szSeparator, CString (*pfnConvert)(CString)) {
  CStringArray arr;
  SplitCString(arr, szText, szSeparator);
  CString szResult;
  for (INT_PTR i = 0; i < arr.GetSize(); i++) {
    if (i > 0) szResult += szSeparator;
    szResult += pfnConvert(arr[i]);
  }
  return szResult;
}

}  // namespace

void SetUnitSettingsReader(UnitSettingsReader pfnReader) { g_pfnUnitSettings = pfnReader; }

CString GetLoadUnitText(int nMode) {
  // The position in the list is the setting's code: 0 is Btu/h, 1 is kW. The order must match the
  // cases of the load conversions, or numbers would stand beside the wrong unit; the same holds
  // for the lists below.
  return Decorate(Label(Setting(&SUnitSettings::nLoad), {L"Btu/h", L"kW"}), nMode);
}
CString GetLengthUnitText(int nMode) {
  return Decorate(Label(Setting(&SUnitSettings::nLength), {L"ft", L"m"}), nMode);
}
CString GetTempUnitText(int nMode) {
  return Decorate(Label(Setting(&SUnitSettings::nTemp), {L"\u00B0F", L"\u00B0C"}), nMode);
}
CString GetDimensionUnitText(int nMode) {
  return Decorate(Label(Setting(&SUnitSettings::nDim), {L"inch", L"mm"}), nMode);
}
CString GetWeightUnitText(int nMode) {
  return Decorate(Label(Setting(&SUnitSettings::nWeight), {L"lbs", L"kg"}), nMode);
}
CString GetPipeUnitText(int nMode) {
  return Decorate(Label(Setting(&SUnitSettings::nPipe), {L"inch", L"mm"}), nMode);
}
CString GetAirFlowUnitText(int nMode) {
  return Decorate(Label(Setting(&SUnitSettings::nAirFlow), {L"CFM", L"L/s", L"m^3/h"}), nMode);
}
CString GetWaterFlowUnitText(int nMode) {
  return Decorate(Label(Setting(&SUnitSettings::nWaterFlow), {L"CFM", L"L/s", L"m^3/h", L"L/m"}), nMode);
}
CString GetVelocityUnitText(int nMode) {
  // Velocity follows the length setting, as in ConvertVelocityFromMetrePerSecond, so that number
  // and label agree.
  return Decorate(Label(Setting(&SUnitSettings::nLength), {L"ft/s", L"m/s"}), nMode);
}
CString GetPressureUnitText(int nMode) {
  return Decorate(Label(Setting(&SUnitSettings::nPressure), {L"in.w.g.", L"Pa"}), nMode);
}

double CelsiusToFahrenheit(double dbCelsius) { return dbCelsius * 1.8 + 32; }
double FahrenheitToCelsius(double dbFahrenheit) { return (dbFahrenheit - 32) / 1.8; }
CString CelsiusTextToFahrenheit(CString szCelsius) {
  // "25" gives "77.0", with the point in every language.
  return PointText(L"%.1f", CelsiusToFahrenheit(__tstof(szCelsius)));
}
double FahrenheitTextToCelsius(CString szFahrenheit) { return FahrenheitToCelsius(__tstof(szFahrenheit)); }
double MetreToFeet(double dbMetre) { return dbMetre * kFeetPerMetre; }
double FeetToMetre(double dbFeet) { return dbFeet / kFeetPerMetre; }
double KgToLbs(double dbKg) { return dbKg * kLbsPerKg; }
double LpsToCfm(double dbLps) { return dbLps * kCfmPerLps; }
double PerMinuteToPerSecond(double dbValue) { return dbValue / 60; }
double PerSecondToPerMinute(double dbValue) { return dbValue * 60; }
// Goes by way of m³/h and L/s: 100 CFM is 170 m³/h, 47.26 L/s and so 2835.6 L/min.
double CfmToLpm(double dbCfm) { return dbCfm * kCubicMetrePerHourPerCfm * kLpsPerCubicMetrePerHour * 60; }
CString CubicMetrePerHourToCfmText(CString szValue) {
  return ShownText(L"%.2f", __tstof(szValue) / kCubicMetrePerHourPerCfm);
}
CString CubicMetrePerHourToLpsText(CString szValue) {
  return ShownText(L"%.2f", __tstof(szValue) * kLpsPerCubicMetrePerHour);
}
CString CubicMetrePerHourToLpmText(CString szValue) {
  return ShownText(L"%.2f", __tstof(szValue) * kLpsPerCubicMetrePerHour * 60);
}
// Rounds to two decimals by way of a text: 100 L/min is 5.9952 m³/h and comes out as 6.00, which
// read back is 100.08 L/min. EditWaterFlowText therefore divides by the factor itself.
double LpmToCubicMetrePerHour(double dbLpm) { return _wtof(PointText(L"%.2f", dbLpm / kLpmPerCubicMetrePerHour)); }
double PaToInWg(double dbPa) { return dbPa * kInWgPerPa; }
double InWgToPa(double dbInWg) { return dbInWg / kInWgPerPa; }

CString ConvertLoadToKW(CString szLoad) {
  switch (Setting(&SUnitSettings::nLoad)) {
    case 1: return ToPointNumber(szLoad);
    // "34119" Btu/h gives "10.00". The two decimals make this reading coarser than
    // ConvertLoadToKWValue, which does not round.
    case 0: return PointText(L"%.2f", __tstof(szLoad) / 1000 / 3.4119);
    default: return CString();
  }
}

// %g keeps six significant digits, so 12345.67 goes on as "12345.7"; the other overloads that pass
// a %g text on round in the same way.
CString ConvertLoadToKW(double dbLoad) { return ConvertLoadToKW(PointText(L"%g", dbLoad)); }

CString ConvertLoadFromKW(CString szKW, BOOL bGroup) {
  switch (Setting(&SUnitSettings::nLoad)) {
    case 0: {
      // Whole Btu/h: 10 kW gives "34119". Only this case looks at bGroup; a kW text is never
      // grouped. Having no decimals, the text can be read by _wtoi without loss.
      CString szBtuh = PointText(L"%.0f", __tstof(szKW) * kBtuhPerkW);
      return bGroup ? FormatLargeNumber(_wtoi(szBtuh)) : szBtuh;
    }
    case 1: return ShownText(L"%.2f", __tstof(szKW));
    default: return CString();
  }
}

CString ConvertLoadFromKW(double dbKW, BOOL bGroup) { return ConvertLoadFromKW(PointText(L"%g", dbKW), bGroup); }

double ConvertLoadToKWValue(double dbLoad) {
  // Without a settings reader the load passes through unchanged, where the text form gives an
  // empty text.
  return Setting(&SUnitSettings::nLoad) == 0 ? dbLoad / kBtuhPerkW : dbLoad;
}

CString ConvertTempFromCelsius(CString szCelsius) {
  switch (Setting(&SUnitSettings::nTemp)) {
    case 1: return ToDisplayNumber(szCelsius);
    case 0: return ShownText(L"%.1f", CelsiusToFahrenheit(__tstof(szCelsius)));
    default: return CString();
  }
}

CString ConvertTempFromCelsius(double dbCelsius) { return ConvertTempFromCelsius(PointText(L"%g", dbCelsius)); }

CString ConvertTempFromFahrenheit(CString szFahrenheit) {
  switch (Setting(&SUnitSettings::nTemp)) {
    case 0: return ToDisplayNumber(szFahrenheit);
    case 1: return ShownText(L"%.1f", FahrenheitToCelsius(__tstof(szFahrenheit)));
    default: return CString();
  }
}

CString ConvertTempFromFahrenheit(double dbFahrenheit) {
  return ConvertTempFromFahrenheit(PointText(L"%g", dbFahrenheit));
}

CString ConvertTempToFahrenheit(CString szTemp) {
  switch (Setting(&SUnitSettings::nTemp)) {
    case 0: return ToPointNumber(szTemp);
    // The single decimal is the 0.1 °F step EditTempText passes as its resolution; change both
    // together. "21.5" °C gives "70.7".
    case 1: return PointText(L"%.1f", CelsiusToFahrenheit(__tstof(szTemp)));
    default: return CString();
  }
}

double WholeLengthToOrder(double dbLength) {
  // A millionth of a unit is below every length a person types or the
  // program adds up, and above the noise of summing them.
  constexpr double kNoise = 1e-6;
  // Rounds up to whole units, but a sum such as 12.0000003 stays 12 instead of ordering 13; 12.001
  // does become 13.
  return std::ceil(dbLength - kNoise);
}

double ConvertLengthFromMetre(double dbMetre) {
  switch (Setting(&SUnitSettings::nLength)) {
    case 1: return dbMetre;
    case 0: return MetreToFeet(dbMetre);
    default: return 0;
  }
}

CString ConvertLengthFromMetre(CString szMetre) {
  switch (Setting(&SUnitSettings::nLength)) {
    case 1: return ToDisplayNumber(szMetre);
    case 0: return ShownText(L"%.1f", MetreToFeet(__tstof(szMetre)));
    default: return CString();
  }
}

double ConvertLengthToMetre(double dbLength) {
  switch (Setting(&SUnitSettings::nLength)) {
    case 1: return dbLength;
    case 0: return FeetToMetre(dbLength);
    default: return 0;
  }
}

CString ConvertLengthToMetre(CString szLength) {
  switch (Setting(&SUnitSettings::nLength)) {
    // Three decimals store feet to the millimetre, the step EditLengthText counts on: "10" ft
    // gives "3.048".
    case 0: return PointText(L"%.3f", FeetToMetre(__tstof(szLength)));
    case 1: return ToPointNumber(szLength);
    default: return CString();
  }
}

CString FormatWeight(double dbKg) {
  switch (Setting(&SUnitSettings::nWeight)) {
    case 1: return ShownText(L"%.2f", dbKg);
    case 0: return ShownText(L"%.2f", KgToLbs(dbKg));
    default: return CString();
  }
}

CString FormatWeight(double dbKg, int nDecimals) {
  switch (Setting(&SUnitSettings::nWeight)) {
    case 1: return ToStringBit(dbKg, nDecimals);
    case 0: return ToStringBit(KgToLbs(dbKg), nDecimals);
    default: return CString();
  }
}

CString FormatWeightPerLength(double dbKgPerMetre, int nDecimals) {
  // The divisor is the number of shown length units in a metre, so the weight becomes one per
  // metre or per foot before its own unit is converted. With feet and pounds, 1 kg/m is 0.3048
  // kg/ft and then 0.672 lbs/ft.
  double dbValue = dbKgPerMetre / ConvertLengthFromMetre(1.0);
  switch (Setting(&SUnitSettings::nWeight)) {
    case 1: return ToStringBit(dbValue, nDecimals);
    case 0: return ToStringBit(KgToLbs(dbValue), nDecimals);
    default: return CString();
  }
}

CString ConvertAirFlowFromCubicMetrePerHour(CString szAirFlow) {
  int nCode = Setting(&SUnitSettings::nAirFlow);
  // m³/h is the unit the text already has, so a list with "/" passes whole, without being split.
  if (nCode == 2) return ToDisplayNumber(szAirFlow);
  if (nCode != 0 && nCode != 1) return CString();
  CStringArray arr;
  SplitCString(arr, szAirFlow, L"/");
  auto convert = [nCode](const CString& szPiece) {
    return nCode == 0 ? CubicMetrePerHourToCfmText(szPiece) : CubicMetrePerHourToLpsText(szPiece);
  };
  // A single value keeps more detail than a list: "1000" m³/h in L/s is "278.00", while the pieces
  // of a list are rounded to whole numbers below.
  if (arr.GetSize() == 1) return nCode == 0 ? ToString(__tstof(convert(arr[0]))) : convert(arr[0]);
  CString szResult;
  for (INT_PTR i = 0; i < arr.GetSize(); i++) {
    if (i > 0) szResult += L"/";
    // The piece is a display text by now, perhaps with a decimal comma, so __tstof reads it before
    // rounding. "170/340" m³/h in CFM becomes "100/200".
    szResult += PointText(L"%.0f", __tstof(convert(arr[i])));
  }
  return szResult;
}

CString ConvertWaterFlowFromLpm(CString szLpm) {
  switch (Setting(&SUnitSettings::nWaterFlow)) {
    // Whole CFM: "100" L/min is 3.53 and shows as "4". The overload for a number keeps 3.53, which
    // the edit texts need to read back correctly.
    case 0: return PointText(L"%.0f", __tstof(szLpm) / 60 * kCfmPerLps);
    case 1: return ToString(__tstof(szLpm) / 60);
    case 2: return ShownText(L"%.2f", LpmToCubicMetrePerHour(__tstof(szLpm)));
    case 3: return ToDisplayNumber(szLpm);
    default: return CString();
  }
}

double ConvertWaterFlowFromLpm(double dbLpm) {
  switch (Setting(&SUnitSettings::nWaterFlow)) {
    case 0: return dbLpm / 60 * kCfmPerLps;
    case 1: return dbLpm / 60;
    case 2: return LpmToCubicMetrePerHour(dbLpm);
    // Serves both L/min, the unit the value already has, and an unset setting.
    default: return dbLpm;
  }
}

double ConvertWaterFlowToLpm(double dbValue) {
  switch (Setting(&SUnitSettings::nWaterFlow)) {
    // The flow is shown as L/min / 60 × 2.118 CFM: read back by the inverse
    // of that, so that a flow shown and typed back is the flow stored
    // (CfmToLpm's 1.7 × 0.278 × 60 is 0.1 % off it).
    case 0: return dbValue / kCfmPerLps * 60;
    case 1: return __tstof(PointText(L"%g", dbValue)) * 60;
    // The inner call gives a display text, so __tstof must read it. It has two decimals of L/min,
    // the 0.01 step EditWaterFlowText counts on: 6 m³/h gives 100.08.
    case 2: return __tstof(CubicMetrePerHourToLpmText(PointText(L"%g", dbValue)));
    case 3: return dbValue;
    default: return 0;
  }
}

CString ConvertPressureFromPa(CString szPa) {
  switch (Setting(&SUnitSettings::nPressure)) {
    case 1: return ToDisplayNumber(szPa);
    // Three decimals, because the numbers are small: "100" Pa gives "0.402".
    case 0: return ShownText(L"%.3f", PaToInWg(__tstof(szPa)));
    default: return CString();
  }
}

CString ConvertVelocityFromMetrePerSecond(CString szMps) {
  switch (Setting(&SUnitSettings::nLength)) {
    case 1: return ToDisplayNumber(szMps);
    case 0: return ShownText(L"%.2f", MetreToFeet(__tstof(szMps)));
    default: return CString();
  }
}

CString ConvertPressureFromInWg(CString szInWg) {
  switch (Setting(&SUnitSettings::nPressure)) {
    case 0: return ToPointNumber(szInWg);
    // Both listed units give a text with the point. Whole pascals hide the rounding of the shown
    // value: "0.402" gives "100".
    case 1: return PointText(L"%.0f", InWgToPa(__tstof(szInWg)));
    default: return CString();
  }
}

CString FromPaToCurrent(CString szPa) {
  // Takes a value "50", a range "30-50", or a value with its range in brackets "50(0-100)"; the
  // closing bracket tells the last form from the others.
  if (szPa.Find(L')') < 0) {
    CStringArray arr;
    SplitCString(arr, szPa, L"-");
    if (arr.GetSize() == 1) return ConvertPressureFromPa(szPa);
    return JoinConverted(szPa, L"-", ConvertPressureFromPa);
  }
  int nOpen = szPa.Find(L'(');
  CString szValue = nOpen >= 0 ? szPa.Left(nOpen) : szPa;
  CString szRange = nOpen >= 0 ? szPa.Mid(nOpen) : CString();
  szValue.Remove(L'(');
  szRange.Remove(L'(');
  szRange.Remove(L')');
  CString szResult;
  // Value and range are converted apart and the brackets put back: "50(0-100)" in in.w.g. becomes
  // "0.201(0.000-0.402)" with a decimal point.
  szResult.Format(L"%s(%s)", ConvertPressureFromPa(szValue).GetString(),
                  JoinConverted(szRange, L"-", ConvertPressureFromPa).GetString());
  return szResult;
}

CString ConvertPipeSizeToDisplay(CString szSize) {
  CString szMarked = AddDiameterMark(szSize);
  switch (Setting(&SUnitSettings::nPipe)) {
    // A size the model holds in millimetres (sizes taken from older files or
    // rule rows) shows in inches too, so that one diagram shows one unit.
    case 0: return AddDiameterMark(GetBritishPipeSize(szMarked));
    case 1: return GetMetricPipeSize(szMarked);
    default: return CString();
  }
}

CString ConvertPipeSizeListToDisplay(CString szList) { return JoinConverted(szList, L",", ConvertPipeSizeToDisplay); }

// A text a person reads takes the language's mark also where a document's
// writer formats its numbers with the point (port::PointNumbers).
CString ShownPipeSize(CString szSize) { return ShownDecimals(ConvertPipeSizeToDisplay(szSize)); }

CString ShownMmPipeSizeWithUnit(CString szMm) {
  szMm.Trim();
  // Returns before the unit is added, so that an empty size does not show as a unit alone.
  if (szMm.IsEmpty()) return szMm;
  return ShownPipeSize(MmListToInchFractionText(szMm)) + GetPipeUnitText(0);
}

// With a decimal comma, a list such as "9,52,15,88" would not tell where one size ends and the
// next begins.
CString ShownListSeparator() { return port::LanguageDecimalMark() == L'.' ? CString(L",") : CString(L"; "); }

CString ShownPipeSizeList(CString szList) {
  CStringArray arr;
  // The incoming list is split at commas whatever the language, but joined with the shown
  // separator; JoinConverted cannot do this, since it uses one separator for both.
  SplitCString(arr, szList, L",");
  CString szResult;
  for (INT_PTR i = 0; i < arr.GetSize(); i++) {
    if (i > 0) szResult += ShownListSeparator();
    szResult += ShownPipeSize(arr[i]);
  }
  return szResult;
}

CString ClearLoneDiameterMark(CString szSize) {
  CString szResult;
  switch (Setting(&SUnitSettings::nPipe)) {
    case 0: szResult = szSize; break;
    case 1: szResult = GetBritishPipeSize(szSize); break;
    default: return CString();
  }
  // A diameter mark with no number after it counts as no size. The test comes after the
  // conversion, so it also catches a mark left alone by it.
  if (szResult == L"\u00D8") szResult.Empty();
  return szResult;
}

CString ConvertDimensionFromMm(CString szMm) {
  switch (Setting(&SUnitSettings::nDim)) {
    case 1: return ToDisplayNumber(szMm);
    case 0: return MmToInchFractionText(szMm);
    default: return CString();
  }
}

namespace {

// What stands between the dimensions of one unit: the catalogue's "x"
// ("1100x330x235"), and "X", "×" or "*" as other tables write them.
bool IsDimensionSeparator(wchar_t ch) { return ch == L'x' || ch == L'X' || ch == L'\u00D7' || ch == L'*'; }

// Every dimension of one unit converted, the separators and the blanks
// around them kept as written.
CString ConvertUnitDimensions(const CString& szDimensions) {
  CString szResult;
  const int nLength = szDimensions.GetLength();
  // The bound is <= so that the text after a last separator gets its own round, even when empty;
  // an empty text takes one round that adds nothing.
  for (int nStart = 0; nStart <= nLength;) {
    int nEnd = nStart;
    while (nEnd < nLength && !IsDimensionSeparator(szDimensions[nEnd])) nEnd++;
    // Narrows the piece to what lies between its blanks. In "1100 x 330" the first round has nEnd
    // at 5, the "x", and nLast at 4, so "1100" is converted and the blank is copied after it; the
    // next round starts at 6.
    int nFirst = nStart, nLast = nEnd;
    while (nFirst < nLast && std::iswspace(szDimensions[nFirst])) nFirst++;
    while (nLast > nFirst && std::iswspace(szDimensions[nLast - 1])) nLast--;
    szResult += szDimensions.Mid(nStart, nFirst - nStart);
    // A piece of blanks only is not converted, so doubled or trailing separators bring in no
    // number.
    if (nLast > nFirst) szResult += ConvertDimensionFromMm(szDimensions.Mid(nFirst, nLast - nFirst));
    szResult += szDimensions.Mid(nLast, nEnd - nLast);
    if (nEnd < nLength) szResult += szDimensions[nEnd];
    // Steps over the separator just copied; at the end of the text it goes past nLength and ends
    // the loop.
    nStart = nEnd + 1;
  }
  return szResult;
}

}  // namespace

CString ConvertDimensionListFromMm(CString szDimension) {
  // A "+" joins the dimensions of several units; these are split first, so that
  // ConvertUnitDimensions gets one unit at a time.
  if (szDimension.Find(L'+') < 0) return ConvertUnitDimensions(szDimension);
  CStringArray arr;
  SplitCString(arr, szDimension, L"+");
  CStringArray arrConverted;
  for (const CString& szPiece : arr) arrConverted.Add(ConvertUnitDimensions(szPiece));
  return ModelCountList(arrConverted).GetText();
}

CString GetTempRangeString(double dbLow, double dbHigh) {
  // Rounded to one decimal of °C before the conversion. In °F, -5 and 43 read "23.0 °F~109.4 °F",
  // with the unit at both ends.
  CString a = PointText(L"%.1f", dbLow);
  CString b = PointText(L"%.1f", dbHigh);
  return ConvertTempFromCelsius(a) + GetTempUnitText(0) + L"~" + ConvertTempFromCelsius(b) + GetTempUnitText(0);
}

CString GetWaterFlowRateRangeString(double dbLow, double dbHigh) {
  CString a = PointText(L"%.2f", dbLow);
  CString b = PointText(L"%.2f", dbHigh);
  return ConvertWaterFlowFromLpm(a) + GetWaterFlowUnitText(0) + L"~" + ConvertWaterFlowFromLpm(b) +
         GetWaterFlowUnitText(0);
}

CString EditNumberText(double dbStored, double (*pfnShown)(double), double (*pfnStored)(double), int nDecimals,
                       double dbResolution) {
  // Tries the shown value with more and more decimals until pfnStored brings the text back to the
  // stored value. pfnStored must read as the dialog's OK does, rounding included, or the decimals
  // found here prove nothing.
  const double dbShown = pfnShown(dbStored);
  const int nFirst = std::max(0, nDecimals);
  // Six decimals is the last try, unless the display itself asks for more; then that one form is
  // used.
  const int nLast = std::max(nFirst, 6);
  // A reading that rounds gives the stored value to half its step; one that
  // does not, to the last digits a double carries.
  const double dbTolerance =
      dbResolution > 0 ? dbResolution / 2 * (1 + 1e-9) : 1e-9 * std::max(1.0, std::fabs(dbStored));
  CString szText;
  int nUsed = nFirst;
  // For 3 m shown in feet from one decimal, "9.8" reads back as 2.987 and "9.84" as 2.999, both
  // off by more than half a millimetre; "9.843" gives 3.000 and ends the search. When nothing
  // fits, the text with the most decimals stays.
  for (nUsed = nFirst; nUsed <= nLast; nUsed++) {
    szText = port::PointFormat(L"%.*f", nUsed, dbShown);
    if (std::fabs(pfnStored(_wtof(szText)) - dbStored) <= dbTolerance) break;
  }
  // The decimals added beyond the display's own that end in zeros.
  if (nUsed > nFirst && szText.Find(L'.') >= 0) {
    // Zeros to cut remain only when no try fitted: a text ending in zero has the value of the one
    // before it, which would already have ended the search.
    int nKeep = szText.GetLength();
    const int nPoint = szText.Find(L'.');
    while (nKeep > nPoint + 1 + nFirst && szText[nKeep - 1] == L'0') nKeep--;
    // With no decimals of the display's own, a point left bare goes too.
    if (nKeep == nPoint + 1) nKeep = nPoint;
    szText = szText.Left(nKeep);
  }
  // The language's mark comes last, because the search reads its texts with _wtof, which needs the
  // point.
  return ToDisplayNumber(szText);
}

CString EditLengthText(double dbMetre, int nDecimals) {
  // Feet read back to the millimetre; metres as typed.
  const double dbStep = Setting(&SUnitSettings::nLength) == 0 ? 0.001 : 0;
  // Reads back through the text conversion because that one rounds feet to the millimetre. Its
  // %.6f carries as many decimals as the search normally tries. In metres the tolerance is tiny,
  // so 2.35 with one decimal asked for shows as "2.35".
  return EditNumberText(
      dbMetre, [](double db) { return ConvertLengthFromMetre(db); },
      [](double db) { return __tstof(ConvertLengthToMetre(PointText(L"%.6f", db))); }, nDecimals, dbStep);
}

CString EditTempText(double dbFahrenheit) {
  const auto same = [](double db) { return db; };
  // In °F the text typed is the value stored: every digit it has.
  if (Setting(&SUnitSettings::nTemp) != 1) return EditNumberText(dbFahrenheit, same, same, 0, 0);
  // Half of 0.1 °F is allowed, so 70 °F shows as "21.1": it reads back as 69.98 and rounds to
  // 70.0.
  return EditNumberText(
      dbFahrenheit, [](double db) { return FahrenheitToCelsius(db); },
      [](double db) { return __tstof(ConvertTempToFahrenheit(PointText(L"%.6f", db))); }, 1, 0.1);
}

CString EditTempText(const CString& szFahrenheit) {
  // In °F the stored text is shown as text, not parsed and written anew, so "70.0" is not cut to
  // "70" as the number form would do.
  if (Setting(&SUnitSettings::nTemp) != 1) return ConvertTempFromFahrenheit(szFahrenheit);
  return EditTempText(__tstof(szFahrenheit));
}

CString EditWaterFlowText(double dbLpm) {
  // 100 L/min in m³/h is 5.9952: "6", "6.0" and "6.00" all read back as 100.08 and fail, and
  // "5.995" gives 100.00.
  return EditNumberText(
      dbLpm,
      [](double db) {
        // The unrounded value of the unit: the display's own m³/h form is
        // already rounded to two decimals.
        return Setting(&SUnitSettings::nWaterFlow) == 2 ? db / kLpmPerCubicMetrePerHour : ConvertWaterFlowFromLpm(db);
      },
      // Cubic metres per hour read back to 0.01 L/min; the others as typed.
      [](double db) { return ConvertWaterFlowToLpm(db); }, 0, Setting(&SUnitSettings::nWaterFlow) == 2 ? 0.01 : 0);
}

CString EditLoadText(double dbKW) {
  const bool bBtuh = Setting(&SUnitSettings::nLoad) == 0;
  // Reads back with ConvertLoadToKWValue, as the two decimals of ConvertLoadToKW would hide a
  // difference. 2.5 kW in Btu/h goes past "8530" and "8529.8" to "8529.75".
  return EditNumberText(
      dbKW, [](double db) { return Setting(&SUnitSettings::nLoad) == 0 ? db * kBtuhPerkW : db; },
      [](double db) { return ConvertLoadToKWValue(db); }, bBtuh ? 0 : 2, 0);
}
