/*
 * Turns the design values into a list of range complaints, a yes or no for a single field, and
 * completed air states. The two range functions only read the texts and share the same comparison
 * helpers: a °F text is parsed and set against its °C limit converted to °F. CompleteAirStates is
 * the step that writes, to the texts and the project alike, so when wet bulbs are typed the
 * humidity check judges a computed figure only after that step has run.
 */
#include "DesignConditions.h"

#include <algorithm>

#include "AirState.h"
#include "DesignRanges.h"
#include "Language.h"
#include "Numbers.h"
#include "Project.h"
#include "Units.h"

namespace {

// Limits that equal a value up to rounding pass: a value typed in °C and
// stored as "%.1f" °F lands on the limit converted the same way.
constexpr double kLimitTolerance = 1e-6;

CString FahrenheitText(double dbCelsius) { return port::PointFormat(L"%.1f", CelsiusToFahrenheit(dbCelsius)); }


// Both ends are widened by the tolerance: with limits 30 and 80, a value of 80.0000005 passes and
// 80.01 fails.
bool Outside(double dbValue, double dbLow, double dbHigh) {
  return dbValue < dbLow - kLimitTolerance || dbValue > dbHigh + kLimitTolerance;
}

// A temperature text in °F against limits in °C.
bool TempOutside(const CString& szFahrenheit, double dbLowC, double dbHighC) {
  return Outside(__tstof(szFahrenheit), CelsiusToFahrenheit(dbLowC), CelsiusToFahrenheit(dbHighC));
}
bool TempOutside(const CString& szFahrenheit, const SDesignRange& range) {
  return TempOutside(szFahrenheit, range.dbLow, range.dbHigh);
}

double LpmOfCubicMetrePerHour(double dbCubicMetrePerHour) {
  return __tstof(CubicMetrePerHourToLpmText(port::PointFormat(L"%.2f", dbCubicMetrePerHour)));
}

// The line of an indoor relative humidity outside 30-80 %.
CString RangePercentLine(const wchar_t* pszKey, const wchar_t* pszFormat) {
  CString sz;
  // The text handed to TranslateString includes the quote marks around the key. pszFormat must
  // take one string and then two doubles; limits 30 and 80 end the line in "30.00%-80.00%".
  sz.Format(pszFormat, TranslateString(CString(L"\"") + pszKey + L"\"").GetString(), design_ranges::kCoolRH.dbLow, design_ranges::kCoolRH.dbHigh);
  return sz;
}

}  // namespace

// The relative humidity texts start empty and stay so until the caller or CompleteAirStates fills
// them.
CDesignConditionTexts::CDesignConditionTexts() {
  ResetTemperatures();
  szCoolInletWater = FahrenheitText(30);
  szHeatInletWater = FahrenheitText(20);
}

// Humidity texts, inlet water temperatures and water flows are left alone, so a later reset keeps
// what was entered there.
void CDesignConditionTexts::ResetTemperatures() {
  szSummerDry = FahrenheitText(35);
  szSummerWet = FahrenheitText(24);
  szWinterDry = FahrenheitText(7);
  szWinterWet = FahrenheitText(6);
  szCoolTemp = FahrenheitText(27);
  szCoolWet = FahrenheitText(19);
  szHeatTemp = FahrenheitText(20);
  szHeatWet = FahrenheitText(18);
}

double CWaterFlowRange::MinLpm() const { return LpmOfCubicMetrePerHour(dbMin); }
double CWaterFlowRange::MaxLpm() const { return LpmOfCubicMetrePerHour(dbMax); }

CString DesignRangeMessage(const CDesignConditionTexts& t, bool bHasFreshUnit, const CWaterFlowRange& range) {
  CStringArray lines;
  using namespace design_ranges;
  // Adds at most one line per call. The comparison runs in °F, but the range text is built from
  // the °C limits.
  auto temp = [&](const CString& szValue, const SDesignRange& r, const wchar_t* pszKey) {
    if (TempOutside(szValue, r)) lines.Add(TranslateString(pszKey) + GetTempRangeString(r.dbLow, r.dbHigh));
  };
  temp(t.szSummerDry, kSummerDry, L"Summer outdoor DBT exceed the temperature range ");
  // An additional check on the same value, not a replacement: 43 °C is 109.4 °F, so 109.4 passes
  // and 109.5 adds this line, after the general one if that limit is exceeded too.
  if (bHasFreshUnit && __tstof(t.szSummerDry) > CelsiusToFahrenheit(43) + kLimitTolerance)
    lines.Add(TranslateString(L"When the system includes fresh air processing units, the summer outdoor DBT can't exceed "
                        L"the temperature range ") +
              GetTempRangeString(kSummerDry.dbLow, 43));
  temp(t.szSummerWet, kSummerWet, L"Summer outdoor WBT exceed the temperature range ");
  temp(t.szCoolTemp, kCoolTemp, L"Summer indoor DBT exceed the temperature range ");
  if (Outside(__tstof(t.szCoolRH), kCoolRH.dbLow, kCoolRH.dbHigh))
    lines.Add(RangePercentLine(L"Summer indoor RH exceed the range", L"%s: %.2f%%-%.2f%%"));
  temp(t.szCoolWet, kCoolWet, L"Summer indoor WBT exceed the temperature range ");
  temp(t.szHeatTemp, kHeatTemp, L"Winter indoor DBT exceed the temperature range ");
  temp(t.szHeatWet, kHeatWet, L"Winter indoor WBT exceed the temperature range ");
  temp(t.szWinterDry, kWinterDry, L"Winter outdoor DBT exceed the temperature range ");
  temp(t.szWinterWet, kWinterWet, L"Winter outdoor WBT exceed the temperature range ");
  temp(t.szCoolInletWater, kInletWater, L"The water inlet temperature exceed the temperature range ");
  // Cooling and heating water share limits and wording, so two failing temperatures give the same
  // line twice; the two flows below do likewise.
  temp(t.szHeatInletWater, kInletWater, L"The water inlet temperature exceed the temperature range ");
  // Fetched once for both flows, because each call formats and parses text again.
  const double dbMin = range.MinLpm(), dbMax = range.MaxLpm();
  for (double dbFlow : {t.dbCoolWaterFlow, t.dbHeatWaterFlow})
    if (Outside(dbFlow, dbMin, dbMax))
      lines.Add(TranslateString(L"The water flow rate exceed the range ") + GetWaterFlowRateRangeString(dbMin, dbMax));

  CString szText;
  for (INT_PTR i = 0; i < lines.GetSize(); i++) {
    // The break goes before each line but the first, so the message never ends in one.
    if (i) szText += L"\n";
    szText += lines[i];
  }
  return szText;
}

// The 43 °C limit for fresh air units plays no part here; exceeding that limit alone adds a
// message line but does not colour the field.
bool IsDesignFieldOutOfRange(DesignField field, const CDesignConditionTexts& t, const CWaterFlowRange& range) {
  using namespace design_ranges;
  switch (field) {
    case DesignField::SummerDry: return TempOutside(t.szSummerDry, kSummerDry);
    case DesignField::SummerWet: return TempOutside(t.szSummerWet, kSummerWet);
    case DesignField::WinterDry: return TempOutside(t.szWinterDry, kWinterDry);
    case DesignField::WinterWet: return TempOutside(t.szWinterWet, kWinterWet);
    case DesignField::CoolTemp: return TempOutside(t.szCoolTemp, kCoolTemp);
    // The heating indoor dry bulb is coloured against the cooling indoor
    // limits, as the page always did; its check uses its own.
    case DesignField::HeatTemp: return TempOutside(t.szHeatTemp, kCoolTemp);
    case DesignField::CoolWet: return TempOutside(t.szCoolWet, kCoolWet);
    case DesignField::HeatWet: return TempOutside(t.szHeatWet, kHeatWet);
    case DesignField::CoolRH: return Outside(__tstof(t.szCoolRH), kCoolRH.dbLow, kCoolRH.dbHigh);
    case DesignField::CoolInletWater: return TempOutside(t.szCoolInletWater, kInletWater);
    case DesignField::HeatInletWater: return TempOutside(t.szHeatInletWater, kInletWater);
    case DesignField::CoolWaterFlow: return Outside(t.dbCoolWaterFlow, range.MinLpm(), range.MaxLpm());
    case DesignField::HeatWaterFlow: return Outside(t.dbHeatWaterFlow, range.MinLpm(), range.MaxLpm());
  }
  // Reached only by a value that matches no enumerator, since each case returns.
  return false;
}

namespace {

CString OneDecimal(double dbValue) { return port::PointFormat(L"%.1f", dbValue); }

// One outdoor state from the page's dry-bulb, wet-bulb and RH texts; the
// computed text and its project field follow the humidity mode.
void CompleteOutdoor(CAirState& air, int nHumidity, const CString& szDry, CString& szWet, CString& szRH,
                     double& dbWetField, double& dbRHField) {
  // The stored number is parsed back from the rounded text, so page and project agree: a humidity
  // of 0.8674 becomes "86.7" and then 86.7. The project field of the typed quantity is not written
  // here.
  if (nHumidity == 0) {
    air.SetD_W(FahrenheitTextToCelsius(szDry), FahrenheitTextToCelsius(szWet));
    szRH = OneDecimal(air.GetRH() * 100);
    dbRHField = __tstof(szRH);
  } else {
    air.SetD_RH(FahrenheitTextToCelsius(szDry), __tstof(szRH) * 0.01);
    szWet = OneDecimal(CelsiusToFahrenheit(air.GetW()));
    dbWetField = __tstof(szWet);
  }
}

}  // namespace

// The cooling state starts from the project's numbers, the outdoor states from the page's texts.
// The caller must therefore have stored the cooling values in the project beforehand.
void CompleteAirStates(CProject& p, CDesignConditionTexts& t) {
  CAirState air(101000);
  // One air object serves all three states, so the pressure is set ahead of the first of them.
  air.SetB(__tstof(p.GetPress()));
  if (p.m_nHumidity == 0) {
    air.SetD_W(FahrenheitToCelsius(p.m_dbCoolTemp), FahrenheitToCelsius(p.m_dbCoolWet));
    t.szCoolRH = OneDecimal(air.GetRH() * 100);
    // Full precision, unlike the text; air at its wet bulb is saturated, never
    // above (the formulas give 100.01 % there).
    p.m_dbCoolRH = std::min(100.0, air.GetRH() * 100);
  } else {
    // The humidity goes in as a fraction: 55 % is passed as 0.55.
    air.SetD_RH(FahrenheitToCelsius(p.m_dbCoolTemp), p.m_dbCoolRH * 0.01);
    t.szCoolWet = OneDecimal(CelsiusToFahrenheit(air.GetW()));
    p.m_dbCoolWet = __tstof(t.szCoolWet);
  }
  CompleteOutdoor(air, p.m_nHumidity, t.szWinterDry, t.szWinterWet, t.szWinterRH, p.m_dbWinterWet, p.m_dbWinterRH);
  CompleteOutdoor(air, p.m_nHumidity, t.szSummerDry, t.szSummerWet, t.szSummerRH, p.m_dbSummeryWet,
                  p.m_dbSummeryRH);
}

