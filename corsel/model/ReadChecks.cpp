// The checks of what a project file brings in (ReadChecks.h): the kinds of
// value and their box lines, the controller lists, and the tables of what is
// checked in the project's own record, its rooms and rows.
#include "ReadChecks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "CenterControl.h"
#include "ControlSystemCatalogue.h"
#include "ControllerLists.h"
#include "ControllerRules.h"
#include "Floor.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Metric.h"
#include "NodeTexts.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "Pipe.h"
#include "DesignRanges.h"
#include "ProductDb.h"
#include "Project.h"
#include "RowData.h"
#include "UnitSystem.h"
#include "Units.h"

namespace read_checks {
// The largest values the dialogs take: more is a damaged file, not a design.
const SReadRange kLength{0, 1000, L" m", 0};
const SReadRange kHeight{-1000, 1000, L" m", 0};
const SReadRange kLoad{0, 1000, L" kW", 0};
const SReadRange kCharge{0, 1000, L" kg", 0};
// The widest the project page takes for any design temperature (its outdoor
// ranges hold the indoor ones), for the temperatures of rooms and units.
const SReadRange kTemperature{CelsiusToFahrenheit(design_ranges::kWinterDry.dbLow),
                              CelsiusToFahrenheit(design_ranges::kSummerDry.dbHigh), L" \u00B0C",
                              CelsiusToFahrenheit(20), SReadRange::Fahrenheit};
// A limit in °C lands on the file's °F up to rounding, as the page's checks allow.
constexpr double kFahrenheitTolerance = 1e-6;
double Tolerance(const SReadRange& range) { return range.kind == SReadRange::Fahrenheit ? kFahrenheitTolerance : 0; }
const SReadRange kHumidity{0, 100, L" %", 50};
const SReadRange kFittings{0, 1000, L"", 0};
}  // namespace read_checks

namespace read_checks {

// A value as the person reads it: its digits, the language's decimal mark.
CString ShownNumber(double dbValue) { return ToDisplayNumber(port::PointFormat(L"%g", dbValue)); }

// A value of a range as its box line names it (a temperature in °C).
// A unit after a number in the language's letters (" Pa" is " \u041f\u0430" in
// Russian), its leading space kept.
CString ShownUnit(const wchar_t* szUnit) {
  const CString szWhole(szUnit);
  CString szName = szWhole;
  szName.TrimLeft();
  // A sign without letters ("%") reads alike in every language.
  const bool bLetters = std::any_of(szName.GetString(), szName.GetString() + szName.GetLength(),
                                    [](wchar_t c) { return std::iswalpha(c) != 0; });
  if (!bLetters) return szWhole;
  return szWhole.Left(szWhole.GetLength() - szName.GetLength()) + TranslateString(szName);
}

CString ShownValue(double dbValue, const SReadRange& range) {
  const double db = range.kind == SReadRange::Fahrenheit ? FahrenheitToCelsius(dbValue) : dbValue;
  return ShownNumber(std::round(db * 100) / 100);
}

// The translated line of a key with its texts in place of its "%s".
template <class... Texts>
CString Line(const wchar_t* szKey, const Texts&... texts) {
  CString szText;
  szText.Format(TranslateString(szKey).GetString(), CString(texts).GetString()...);
  return szText;
}

// A plain decimal text (figures with at most one point, a sign in front),
// read in place: the program's reader takes it as it stands (no mark to turn,
// no blank to trim) and gives the same value. False for any other text.
bool ReadPlainDecimal(std::wstring_view text, double& dbValue) {
  constexpr size_t kLongest = 64;
  if (text.empty() || text.size() > kLongest) return false;
  char figures[kLongest];
  bool bPoint = false, bFigure = false;
  for (size_t i = 0; i < text.size(); i++) {
    const wchar_t ch = text[i];
    if (ch >= L'0' && ch <= L'9')
      bFigure = true;
    else if (ch == L'.' && !bPoint)
      bPoint = true;
    else if (i != 0 || (ch != L'+' && ch != L'-'))
      return false;
    figures[i] = static_cast<char>(ch);
  }
  if (!bFigure) return false;
  // from_chars takes a minus in front, not a plus.
  const char* pFrom = figures + (text[0] == L'+' ? 1 : 0);
  const char* pTo = figures + text.size();
  const auto [pEnd, error] = std::from_chars(pFrom, pTo, dbValue);
  return error == std::errc() && pEnd == pTo && std::isfinite(dbValue);
}

// The number a text names, read as the program reads its number texts;
// false for a text that names no finite number (letters, "inf", "nan").
bool ReadTextNumber(const CString& szText, double& dbValue) {
  if (ReadPlainDecimal(szText.view(), dbValue)) return true;
  if (!ReadNumberText(szText, dbValue)) return false;
  return std::isfinite(dbValue);
}

// True when a text names a number no design holds: a word that names a
// number the formatting could not write ("inf", "nan"), or figures (with an
// exponent, where they have one) that read as no finite number or one beyond
// any quantity of a design. Other letters and marks are the text's own.
bool NamesNoSoundNumber(const CString& szText) {
  constexpr double kBeyondAnyDesign = 1e12;
  // Figures without an exponent, at most this many, name less than
  // kBeyondAnyDesign whatever their points: they need no reading.
  constexpr int kFiguresBelowBeyond = 12;
  const int n = szText.GetLength();
  const wchar_t* p = szText.GetString();
  for (int i = 0; i < n;) {
    const wchar_t ch = p[i];
    if (std::iswalpha(static_cast<wint_t>(ch))) {
      int j = i;
      while (j < n && std::iswalpha(static_cast<wint_t>(p[j]))) j++;
      // Only a word of three or eight letters can be one of them.
      if (j - i == 3 || j - i == 8) {
        CString szWord = szText.Mid(i, j - i);
        szWord.MakeLower();
        if (szWord == L"inf" || szWord == L"infinity" || szWord == L"nan") return true;
      }
      i = j;
    } else if (std::iswdigit(static_cast<wint_t>(ch))) {
      int j = i;
      auto exponent = [&](int k) {
        return (p[k] == L'e' || p[k] == L'E') && k + 1 < n &&
               (std::iswdigit(static_cast<wint_t>(p[k + 1])) ||
                ((p[k + 1] == L'+' || p[k + 1] == L'-') && k + 2 < n && std::iswdigit(static_cast<wint_t>(p[k + 2]))));
      };
      int nFigures = 0;
      bool bExponent = false;
      while (j < n && (std::iswdigit(static_cast<wint_t>(p[j])) || p[j] == L'.' || exponent(j))) {
        if (exponent(j)) {
          bExponent = true;
          j += 2;
        } else {
          nFigures += p[j] != L'.' ? 1 : 0;
          j++;
        }
      }
      if (bExponent || nFigures > kFiguresBelowBeyond) {
        const double db = __tstof(szText.Mid(i, j - i));
        if (!std::isfinite(db) || std::fabs(db) > kBeyondAnyDesign) return true;
      }
      i = j;
    } else {
      i++;
    }
  }
  return false;
}

}  // namespace read_checks

bool CReadChecks::Number(const CString& szWhere, const wchar_t* szField, double& dbValue, const SReadRange& range) {
  using namespace read_checks;
  if (!std::isfinite(dbValue)) {
    dbValue = range.dbFallback;
    Add(Line(L"\"%s: %s is no number; it was set to %s.\"", szWhere, TranslateString(szField),
             ShownValue(range.dbFallback, range) + ShownUnit(range.szUnit)));
    return false;
  }
  if (dbValue >= range.dbLow - Tolerance(range) && dbValue <= range.dbHigh + Tolerance(range)) return true;
  const double dbUsed = std::clamp(dbValue, range.dbLow, range.dbHigh);
  Add(Line(L"\"%s: %s of %s lies outside %s to %s; %s is used.\"", szWhere, TranslateString(szField),
           ShownValue(dbValue, range) + ShownUnit(range.szUnit), ShownValue(range.dbLow, range),
           ShownValue(range.dbHigh, range) + ShownUnit(range.szUnit), ShownValue(dbUsed, range) + ShownUnit(range.szUnit)));
  dbValue = dbUsed;
  return false;
}

bool CReadChecks::Whole(const CString& szWhere, const wchar_t* szField, int& nValue, int nLow, int nHigh,
                        const wchar_t* szUnit) {
  using namespace read_checks;
  if (nValue >= nLow && nValue <= nHigh) return true;
  const int nUsed = std::clamp(nValue, nLow, nHigh);
  auto shown = [](int n) { return ToString(n); };
  Add(Line(L"\"%s: %s of %s lies outside %s to %s; %s is used.\"", szWhere, TranslateString(szField),
           shown(nValue) + ShownUnit(szUnit), shown(nLow), shown(nHigh) + ShownUnit(szUnit),
           shown(nUsed) + ShownUnit(szUnit)));
  nValue = nUsed;
  return false;
}

bool CReadChecks::Choice(const CString& szWhere, const wchar_t* szField, int& nValue, std::initializer_list<int> values,
                         int nDefault, const CString& szDefault) {
  using namespace read_checks;
  if (std::find(values.begin(), values.end(), nValue) != values.end()) return true;
  Add(Line(L"\"%s: %s %s is none of its choices; %s is used.\"", szWhere, TranslateString(szField), ToString(nValue),
           szDefault));
  nValue = nDefault;
  return false;
}

template <class TFallback>
bool CReadChecks::CheckNumberText(const CString& szWhere, const wchar_t* szField, CString& szText,
                                  const SReadRange& range, TFallback fallback) {
  using namespace read_checks;
  if (szText.IsEmpty()) return true;
  double dbValue = 0;
  // Most texts are plain figures, read as they stand; others are trimmed and
  // read as the program reads a typed number.
  if (!ReadPlainDecimal(szText.view(), dbValue)) {
    CString szTrimmed = szText;
    szTrimmed.Trim();
    if (szTrimmed.IsEmpty()) return true;
    if (!ReadTextNumber(szTrimmed, dbValue)) {
      // A text of other marks is the catalogue's own; one that names a number
      // no design holds is replaced.
      if (!NamesNoSoundNumber(szTrimmed)) return true;
      const CString szWas = szText;
      szText = fallback();
      if (szText.IsEmpty())
        Add(Line(L"\"%s: %s \"%s\" is no number; it was left empty.\"", szWhere, TranslateString(szField), szWas));
      else
        Add(Line(L"\"%s: %s is no number; it was set to %s.\"", szWhere, TranslateString(szField),
                 ToDisplayNumber(szText) + ShownUnit(range.szUnit)));
      return false;
    }
  }
  if (dbValue >= range.dbLow - Tolerance(range) && dbValue <= range.dbHigh + Tolerance(range)) return true;
  const double dbUsed = std::clamp(dbValue, range.dbLow, range.dbHigh);
  Add(Line(L"\"%s: %s of %s lies outside %s to %s; %s is used.\"", szWhere, TranslateString(szField),
           ShownValue(dbValue, range) + ShownUnit(range.szUnit), ShownValue(range.dbLow, range),
           ShownValue(range.dbHigh, range) + ShownUnit(range.szUnit), ShownValue(dbUsed, range) + ShownUnit(range.szUnit)));
  szText = port::PointFormat(L"%g", dbUsed);
  return false;
}

bool CReadChecks::NumberText(const CString& szWhere, const wchar_t* szField, CString& szText, const SReadRange& range,
                             const wchar_t* szFallback) {
  return CheckNumberText(szWhere, szField, szText, range,
                         [szFallback] { return szFallback != nullptr ? CString(szFallback) : CString(); });
}

bool CReadChecks::NumberTextOr(const CString& szWhere, const wchar_t* szField, CString& szText,
                               const SReadRange& range, double dbFallback) {
  return CheckNumberText(szWhere, szField, szText, range, [dbFallback] { return port::PointFormat(L"%g", dbFallback); });
}

bool CReadChecks::NumbersText(const CString& szWhere, const wchar_t* szField, CString& szText) {
  using namespace read_checks;
  if (!NamesNoSoundNumber(szText)) return true;
  Add(Line(L"\"%s: %s \"%s\" is no number; it was left empty.\"", szWhere, TranslateString(szField), szText));
  szText.Empty();
  return false;
}

CPipeSizeTable::CPipeSizeTable() {
  using namespace read_checks;
  m_bRead = WalkProductTable(L"_Metric", L"Database Find error!",
                             [this](CAdoRecordSet& rs) {
                               const double db = __tstof(FieldText(rs, L"Metric"));
                               if (std::isfinite(db) && db > 0) m_sizes.push_back(db);
                               const CString szBritish = FieldText(rs, L"British");
                               if (!szBritish.IsEmpty()) m_inches.push_back(szBritish);
                               return true;
                             }) &&
            !m_sizes.empty();
}

bool CPipeSizeTable::Holds(const CString& szSize) const {
  using namespace read_checks;
  const double db = GetDNValue(szSize);
  if (!std::isfinite(db) || db <= 0) return false;
  if (!m_bRead) return true;
  // A size in inches is one of the table's inch texts; one in millimetres
  // one of its figures (the rounding of a size's figure stays far below the
  // steps between sizes).
  const CString szBare = StripPipeSizeMarks(szSize);
  if (std::find(m_inches.begin(), m_inches.end(), szBare) != m_inches.end()) return true;
  return szBare.Find(L'/') < 0 &&
         std::any_of(m_sizes.begin(), m_sizes.end(), [db](double dbSize) { return std::fabs(dbSize - db) < 0.05; });
}

bool CPipeSizeTable::Takes(const CString& szSize) const {
  using namespace read_checks;
  if (szSize.IsEmpty()) return true;
  const auto known = m_taken.find(szSize.view());
  if (known != m_taken.end()) return known->second;
  const bool bTaken = StripPipeSizeMarks(szSize).IsEmpty() || Holds(szSize);
  m_taken.emplace(szSize.view(), bTaken);
  return bTaken;
}

bool CReadChecks::PipeSize(const CString& szWhere, const wchar_t* szField, CString& szSize,
                           const CPipeSizeTable& sizes) {
  using namespace read_checks;
  if (sizes.Takes(szSize)) return true;
  Add(Line(L"\"%s: %s \"%s\" is no size of the size table; it was left empty.\"", szWhere, TranslateString(szField),
           szSize));
  szSize.Empty();
  return false;
}

bool CReadChecks::PipeSizeList(const CString& szWhere, const wchar_t* szField, CString& szSizes,
                               const CPipeSizeTable& sizes) {
  using namespace read_checks;
  CStringArray arSizes;
  SplitCString(arSizes, szSizes, L",");
  for (const CString& szSize : arSizes) {
    if (sizes.Takes(szSize)) continue;
    Add(Line(L"\"%s: %s \"%s\" is no size of the size table; it was left empty.\"", szWhere, TranslateString(szField),
             szSizes));
    szSizes.Empty();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Controllers

namespace read_checks {

// The record the catalogue's lookup finds for a model of an indoor unit's
// list (an indoor-unit controller), or of a central list (a central
// controller or gateway); false when it finds none of that list.
bool IndoorRecord(const CControlSystemCatalogue& catalogue, const CString& szModel, CControlStyle& record) {
  record = catalogue.GetControlStyle(szModel);
  return !record.m_szModel.IsEmpty() && record.m_szKind.CompareNoCase(L"Controller") == 0;
}

bool CentralRecord(const CControlSystemCatalogue& catalogue, const CString& szModel, CControlStyle& record) {
  record = catalogue.GetControlStyle(szModel);
  return record.m_szModel == szModel &&
         (record.m_szKind.CompareNoCase(L"ZPN NetWork") == 0 || record.m_szKind.CompareNoCase(L"BMS System") == 0);
}

CString ModelWhere(const CString& szWhere, const CString& szModel) { return szWhere + L", " + szModel; }

}  // namespace read_checks

CControllerChecks::CControllerChecks(CReadChecks& checks) : m_checks(checks), m_limits(ReadControllerLimits()) {}

int CControllerChecks::IndoorMost(const HController& entry, const CControlStyle* pRecord, bool bGroupList) const {
  CString szKey = entry.m_szModel;
  szKey.MakeUpper();
  const auto it = m_limits.find(szKey);
  const SControllerLimits limits = it != m_limits.end() ? it->second : SControllerLimits();
  // Whether its zone had a group controller when it was chosen the file does
  // not keep: the wider limit holds.
  return ControllerQuantityLimit(limits, bGroupList, pRecord != nullptr ? pRecord->m_nType : entry.m_nType,
                                 EZoneGroup::Either);
}

namespace read_checks {

// The model of an entry of either kind.
const CString& ModelOf(const HController& entry) { return entry.m_szModel; }
const CString& ModelOf(const Controller& entry) { return entry.m_szControlModel; }

// The largest quantity of an entry whose quantity no chooser rule limits.
template <class TEntry>
int AnyQuantity(const TEntry&, const CControlStyle*) {
  return kMostControllers;
}

}  // namespace read_checks

template <class TEntry, class TKnown, class TMost, class TEach>
void CControllerChecks::Entries(const CString& szWhere, CArray<TEntry, const TEntry&>& list, TKnown known, TMost most,
                                TEach each) {
  using namespace read_checks;
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  for (INT_PTR i = 0; i < list.GetSize();) {
    TEntry& entry = list[i];
    const CString szModel = ModelOf(entry);
    CControlStyle record;
    if (pCatalogue != nullptr && !known(*pCatalogue, szModel, record)) {
      m_checks.Add(Line(L"\"%s: the controller \"%s\" is not in the controller catalogue; it was left out.\"", szWhere,
                        szModel));
      list.RemoveAt(i);
      continue;
    }
    bool bTwice = false;
    for (INT_PTR k = 0; k < i && !bTwice; k++) bTwice = ModelOf(list[k]) == szModel;
    if (bTwice) {
      m_checks.Add(
          Line(L"\"%s: the controller %s is listed more than once; its first entry is kept.\"", szWhere, szModel));
      list.RemoveAt(i);
      continue;
    }
    const bool bQuantity = m_checks.Whole(ModelWhere(szWhere, szModel), L"\"Quantity\"", entry.m_nNum, 0,
                                          most(entry, pCatalogue != nullptr ? &record : nullptr));
    each(entry, pCatalogue != nullptr ? &record : nullptr, bQuantity);
    i++;
  }
}

void CControllerChecks::IndoorList(const CString& szWhere, HArrayController& list, bool bGroupList) {
  using namespace read_checks;
  const auto most = [&](const HController& entry, const CControlStyle* pRecord) {
    return IndoorMost(entry, pRecord, bGroupList);
  };
  Entries(szWhere, list, IndoorRecord, most, [&](HController& entry, const CControlStyle* pRecord, bool) {
    Kind(szWhere, entry, pRecord);
    if (entry.m_bIsStandard != 0 && entry.m_bIsStandard != 1)
      m_checks.Choice(ModelWhere(szWhere, entry.m_szModel), L"\"Standard controller\"", entry.m_bIsStandard, {0, 1}, 1,
                      L"1");
  });
}

void CControllerChecks::OwnControllers(const CString& szWhere, CArray<Controller, const Controller&>& list) {
  using namespace read_checks;
  // Their quantities are typed in the controller selection dialog's cells.
  Entries(szWhere, list, IndoorRecord, AnyQuantity<Controller>, [](Controller&, const CControlStyle*, bool) {});
}

void CControllerChecks::CentralList(const CString& szWhere, HArrayController& list) {
  using namespace read_checks;
  // Their quantities are typed in the controller page's cells or worked out
  // by the group dialog; the chooser's limits are not theirs.
  const auto each = [&](HController& entry, const CControlStyle* pRecord, bool bQuantity) {
    Kind(szWhere, entry, pRecord);
    // Ticked without a quantity: not chosen, as the controller page has it
    // (said so unless the quantity's own line said it became 0).
    if (!entry.m_bCheck || entry.m_nNum != 0) return;
    if (bQuantity)
      m_checks.Add(Line(L"\"%s: the controller %s is ticked with the quantity 0; it is not chosen.\"", szWhere,
                        entry.m_szModel));
    entry.m_bCheck = false;
  };
  Entries(szWhere, list, CentralRecord, AnyQuantity<HController>, each);
}

void CControllerChecks::Kind(const CString& szWhere, HController& entry, const CControlStyle* pRecord) {
  using namespace read_checks;
  // -1 is a kind not set (the group dialog's entries have it).
  if (pRecord != nullptr && entry.m_nType != -1 && entry.m_nType != pRecord->m_nType)
    m_checks.Choice(ModelWhere(szWhere, entry.m_szModel), L"\"Controller kind\"", entry.m_nType, {pRecord->m_nType},
                    pRecord->m_nType, ToString(pRecord->m_nType));
}

// ---------------------------------------------------------------------------
// The project's own record, its rooms and rows

namespace read_checks {

// A range with the fallback of a field (its value in a new project).
SReadRange WithFallback(SReadRange range, double dbFallback) {
  range.dbFallback = dbFallback;
  return range;
}
// A design temperature: the range the project page takes when it is typed
// (°F in the file, named in °C).
SReadRange Celsius(const SDesignRange& range, double dbFallbackCelsius) {
  return {CelsiusToFahrenheit(range.dbLow), CelsiusToFahrenheit(range.dbHigh), L" \u00B0C",
          CelsiusToFahrenheit(dbFallbackCelsius), SReadRange::Fahrenheit};
}

// Water flows, L/min: the largest a water-source outdoor unit is fed with,
// and more.
const SReadRange kWaterFlow{0, 10000, L" L/min", 45};

// A field of a record, its name as the box says it, and the range it may take.
template <class Owner, class Value>
struct SRangedField {
  const wchar_t* szField;
  Value Owner::*pField;
  SReadRange range;
};
using SProjectNumber = SRangedField<CProject, double>;
const SProjectNumber kProjectNumbers[] = {
    {L"Cooling indoor dry bulb", &CProject::m_dbCoolTemp, Celsius(design_ranges::kCoolTemp, 27)},
    {L"Cooling indoor wet bulb", &CProject::m_dbCoolWet, Celsius(design_ranges::kCoolWet, 19)},
    // Worked out of the bulbs where the wet bulbs are typed (100 % at a wet
    // bulb equal to its dry bulb): any humidity.
    {L"Cooling indoor relative humidity", &CProject::m_dbCoolRH, kHumidity},
    {L"Summer outdoor dry bulb", &CProject::m_dbSummerDry, Celsius(design_ranges::kSummerDry, 35)},
    {L"Summer outdoor wet bulb", &CProject::m_dbSummeryWet, Celsius(design_ranges::kSummerWet, 24)},
    {L"Summer outdoor relative humidity", &CProject::m_dbSummeryRH, kHumidity},
    {L"Heating indoor dry bulb", &CProject::m_dbHeatTemp, Celsius(design_ranges::kHeatTemp, 20)},
    {L"Heating indoor wet bulb", &CProject::m_dbHeatWet, Celsius(design_ranges::kHeatWet, 18)},
    {L"Winter outdoor dry bulb", &CProject::m_dbWinterDry, Celsius(design_ranges::kWinterDry, 7)},
    {L"Winter outdoor wet bulb", &CProject::m_dbWinterWet, Celsius(design_ranges::kWinterWet, 6)},
    {L"Winter outdoor relative humidity", &CProject::m_dbWinterRH, kHumidity},
    {L"Cooling water inlet temperature", &CProject::m_dbCoolInletWaterTempature,
     Celsius(design_ranges::kInletWater, 30)},
    {L"Heating water inlet temperature", &CProject::m_dbHeatInletWaterTempature,
     Celsius(design_ranges::kInletWater, 20)},
    {L"Cooling water flow", &CProject::m_dbCoolWaterFlowRate, kWaterFlow},
    {L"Heating water flow", &CProject::m_dbHeatWaterFlowRate, kWaterFlow},
};

// The site's texts, each with its range and the value of a new project.
struct SProjectText {
  const wchar_t* szField;
  CString CProject::*pField;
  SReadRange range;
  const wchar_t* szFallback;
};
const SProjectText kProjectTexts[] = {
    {L"Longitude", &CProject::m_szLongitude, {-180, 180, L"", 0}, L"113"},
    {L"Latitude", &CProject::m_szLatitude, {-90, 90, L"", 0}, L"23"},
    {L"Altitude", &CProject::m_szAltitude, {-500, 9000, L" m", 0}, L"0"},
    {L"Wind velocity", &CProject::m_szVelocity, {0, 100, L" m/s", 0}, L"0.7"},
    {L"Atmospheric pressure", &CProject::m_szPress, {1000, 200000, L" Pa", 0}, L"101325"},
};

// The display units: each key takes the places of its choice list.
struct SUnitKey {
  const wchar_t* szField;
  int CProject::*pField;
  int nChoices;
  int nDefault;
  const wchar_t* szDefault;
};
const SUnitKey kUnitKeys[] = {
    {L"Load Unit", &CProject::m_nUnit_Load, 2, 1, L"kW"},
    {L"Length Unit", &CProject::m_nUnit_Length, 2, 1, L"Meters"},
    {L"Temperature", &CProject::m_nUnit_Temp, 2, 1, L"Centigrade"},
    {L"Dimension", &CProject::m_nUnit_Dim, 2, 1, L"mm"},
    {L"Weight", &CProject::m_nUnit_Weight, 2, 1, L"kg"},
    {L"Piping", &CProject::m_nUnit_Pipe, 2, 1, L"mm"},
    {L"Air flow Rate", &CProject::m_nUnit_AirFlowRate, 3, 2, L"m^3/h"},
    {L"Pressure", &CProject::m_nUnit_Pressure, 2, 1, L"Pa"},
    {L"Water flow Rate", &CProject::m_nUnit_WaterFlowRate, 4, 3, L"L/m"},
    {L"Humidity", &CProject::m_nHumidity, 2, 0, L"WB"},
};

}  // namespace read_checks

void CheckProjectValues(CProject& project, std::vector<CString>& lines) {
  using namespace read_checks;
  CReadChecks checks(lines);
  const CString szProject = TranslateString(L"\"Project\"");
  for (const SUnitKey& key : kUnitKeys) {
    int& nValue = project.*key.pField;
    if (nValue < 0 || nValue >= key.nChoices)
      checks.Choice(szProject, key.szField, nValue, {}, key.nDefault, TranslateString(key.szDefault));
  }
  for (const SProjectNumber& number : kProjectNumbers)
    checks.Number(szProject, number.szField, project.*number.pField, number.range);
  for (const SProjectText& text : kProjectTexts)
    checks.NumberText(szProject, text.szField, project.*text.pField, text.range, text.szFallback);
}

void CheckCentralControllers(CProject& project, std::vector<CString>& lines) {
  using namespace read_checks;
  CReadChecks checks(lines);
  CControllerChecks controllers(checks);
  controllers.CentralList(TranslateString(L"\"Central controllers\""), project.m_CenterControlGroup.m_ArrayController);
  for (CCenterControlGroup* pGroup : project.m_CenterControllers)
    if (pGroup != nullptr) controllers.CentralList(pGroup->m_szGroupName, pGroup->m_ArrayController);
}

// ---------------------------------------------------------------------------
// A system: its own record, its outdoor unit, its nodes with their pipes and
// their units' records

namespace read_checks {

// Numbers of the catalogue kept as texts: currents (A), powers (W), weights
// (kg), static pressures (Pa), ratios.
const SReadRange kCurrent{0, 1000, L" A", 0};
const SReadRange kPower{0, 1000000, L" W", 0};
const SReadRange kWeight{0, 100000, L" kg", 0};
const SReadRange kPressure{0, 10000, L" Pa", 0};
const SReadRange kRatio{0, 100, L"", 0};
// Connection ratios as fractions (the outdoor dialog takes 50 to 130 %).
const SReadRange kConnectionRatio{0, 10, L"", 1};
// Positions on the diagrams, in diagram units.
const SReadRange kPosition{-1e6, 1e6, L"", 0};
// The largest control-zone number the indoor unit's dialog takes.
constexpr int kLargestZone = 999;

using SUnitNumber = SRangedField<CUnit, double>;
const SUnitNumber kUnitNumbers[] = {
    {L"Required total cooling capacity", &CUnit::m_dbCoolRTC, kLoad},
    {L"Required sensible cooling capacity", &CUnit::m_dbCoolRSC, kLoad},
    {L"Required heating capacity", &CUnit::m_dbHeatRTC, kLoad},
    {L"Available total cooling capacity", &CUnit::m_dbATH, kLoad},
    {L"Available sensible cooling capacity", &CUnit::m_dbASH, kLoad},
    {L"Available total heating capacity", &CUnit::m_dbAHC, kLoad},
};
using SUnitText = SRangedField<CUnit, CString>;
const SUnitText kUnitTexts[] = {
    {L"Cooling capacity", &CUnit::m_szCapacityTH, kLoad},
    {L"Heating capacity", &CUnit::m_szCapacityHC, kLoad},
    {L"Sensible capacity", &CUnit::m_szCapacitySH, kLoad},
    {L"Model capacity", &CUnit::m_szModelCapacity, kLoad},
    {L"Available total cooling capacity", &CUnit::m_szActualCapacityTH, kLoad},
    {L"Available total heating capacity", &CUnit::m_szActualCapacityHC, kLoad},
    {L"Available sensible cooling capacity", &CUnit::m_szActualCapacitySH, kLoad},
    {L"Minimum circuit current", &CUnit::m_szMinCurrent, kCurrent},
    {L"Current", &CUnit::m_szCurrent, kCurrent},
    {L"Rated Current", &CUnit::m_szRatedCurrent, kCurrent},
    {L"Rated Power(W)", &CUnit::m_szRatedPower, kPower},
    {L"Weight", &CUnit::m_szWeight, kWeight},
    {L"ESP", &CUnit::m_szStaticPressure, kPressure},
    {L"EER", &CUnit::m_szEER, kRatio},
};
// Texts of several numbers.
CString CUnit::*const kUnitNumbersTexts[] = {&CUnit::m_szSound, &CUnit::m_szDimension, &CUnit::m_szPower};
const wchar_t* const kUnitNumbersFields[] = {L"Sound(dBA)", L"Dimension", L"Power Supply"};

// The design conditions of a unit (°F texts), each in place of one that is
// no number the project's.
struct SUnitCondition {
  const wchar_t* szField;
  CString CUnit::*pField;
  double CProject::*pProjectField;
  SReadRange range;
};
const SUnitCondition kUnitConditions[] = {
    {L"Cooling indoor dry bulb", &CUnit::m_szCoolDBT, &CProject::m_dbCoolTemp, kTemperature},
    {L"Cooling indoor wet bulb", &CUnit::m_szCoolWBT, &CProject::m_dbCoolWet, kTemperature},
    {L"Cooling indoor relative humidity", &CUnit::m_szCoolRH, &CProject::m_dbCoolRH, kHumidity},
    {L"Heating indoor dry bulb", &CUnit::m_szHeatDBT, &CProject::m_dbHeatTemp, kTemperature},
};

struct SPipeNumber {
  const wchar_t* szField;
  int PIPE::*pField;
};
const SPipeNumber kPipeFittings[] = {
    {L"Number of bends", &PIPE::m_nBowCount},
    {L"Number of valves", &PIPE::m_nValveCount},
    {L"Number of oil elbows", &PIPE::m_nOilElbowCount},
};
struct SPipeSize {
  const wchar_t* szField;
  CString PIPE::*pField;
};
const SPipeSize kPipeSizes[] = {
    {L"Liquid pipe", &PIPE::m_szLiquitPipe},
    {L"Gas pipe", &PIPE::m_szGasPipe},
    {L"Gas pipe 2", &PIPE::m_szGasPipe1},
};

void CheckPipe(CReadChecks& checks, const CString& szWhere, PIPE& pipe, const CPipeSizeTable& sizes, bool bLength) {
  using namespace read_checks;
  if (bLength) checks.Number(szWhere, L"\"Pipe length\"", pipe.m_dbLength, kLength);
  for (const SPipeNumber& fitting : kPipeFittings)
    checks.Whole(szWhere, fitting.szField, pipe.*fitting.pField, static_cast<int>(kFittings.dbLow),
                 static_cast<int>(kFittings.dbHigh));
  for (const SPipeSize& size : kPipeSizes) checks.PipeSize(szWhere, size.szField, pipe.*size.pField, sizes);
}

}  // namespace read_checks

void CheckUnitValues(CReadChecks& checks, const CString& szWhere, CUnit& unit) {
  using namespace read_checks;
  for (const SUnitNumber& number : kUnitNumbers)
    checks.Number(szWhere, number.szField, unit.*number.pField, number.range);
  for (const SUnitText& text : kUnitTexts) checks.NumberText(szWhere, text.szField, unit.*text.pField, text.range);
  for (size_t i = 0; i < std::size(kUnitNumbersTexts); i++)
    checks.NumbersText(szWhere, kUnitNumbersFields[i], unit.*kUnitNumbersTexts[i]);
  for (const SUnitCondition& condition : kUnitConditions) {
    const double dbProject = g_pProject != nullptr ? g_pProject->*condition.pProjectField : condition.range.dbFallback;
    checks.NumberTextOr(szWhere, condition.szField, unit.*condition.pField, condition.range, dbProject);
  }
  checks.Whole(szWhere, L"\"Cooling safety factor\"", unit.m_nCoolSafelyFactor, -10, 20, L" %");
  checks.Whole(szWhere, L"\"Heating safety factor\"", unit.m_nHeatSafelyFactor, -10, 20, L" %");
  // A fan speed names one of the seven speeds of a unit.
  checks.Whole(szWhere, L"\"Fan speed\"", unit.m_nFanSpeed, 0, 6);
}

namespace read_checks {

// The unit record of an indoor unit or AHU; null for other nodes.
CUnit* NodeUnit(CEquipmentMap* pNode) {
  if (pNode->getType() == EQUIPMENT_IN) return static_cast<CInUnitMap*>(pNode)->m_pUnit;
  if (pNode->getType() == EQUIPMENT_AHU) return static_cast<CAHUMap*>(pNode)->m_pUnit;
  return nullptr;
}

}  // namespace read_checks

CString ReadNodeName(CEquipmentMap* pNode) {
  using namespace read_checks;
  const CString szName = NodeNameText(pNode);
  if (szName.IsEmpty() && pNode->getType() == EQUIPMENT_OUT) return TranslateString(L"\"Outdoor Unit\"");
  return szName;
}

void CheckSystemValues(CUnitSystem& system, CReadChecks& checks, const CPipeSizeTable& sizes,
                       std::set<const CUnit*>& checkedUnits) {
  using namespace read_checks;
  const CString& szSystem = system.m_szSystemName;
  checks.Number(szSystem, L"\"Cooling water inlet temperature\"", system.m_dbCoolInletWaterTempature,
                Celsius(design_ranges::kInletWater, 30));
  checks.Number(szSystem, L"\"Heating water inlet temperature\"", system.m_dbHeatInletWaterTempature,
                Celsius(design_ranges::kInletWater, 20));
  checks.Number(szSystem, L"\"Cooling water flow\"", system.m_dbCoolWaterFlowRate, kWaterFlow);
  checks.Number(szSystem, L"\"Heating water flow\"", system.m_dbHeatWaterFlowRate, kWaterFlow);
  checks.NumberText(szSystem, L"EER", system.m_szEER, kRatio, L"3.2");

  // The outdoor unit's record: its charges, its connection pipes and the
  // values of every unit record.
  COutUnit& out = system.m_OutUnit;
  const CString szOut = szSystem + L", " + (out.m_szNo.IsEmpty() ? TranslateString(L"\"Outdoor Unit\"") : out.m_szNo);
  checks.Number(szOut, L"\"Base refr\"", out.m_dbBasicRefriVolumn, kCharge);
  checks.Number(szOut, L"\"Add refr\"", out.m_dbAddRefriVolumn, kCharge);
  checks.Number(szOut, L"\"Connection ratio\"", out.m_dbRatio, kConnectionRatio);
  checks.Whole(szOut, L"\"Connection pipes\"", out.m_nUnitPipeCount, 0, static_cast<int>(out.m_UnitPipeAr.GetSize()));
  for (UNITPIPE& row : out.m_UnitPipeAr) {
    checks.PipeSizeList(szOut, L"\"Connection pipe\"", row.szPipeDN, sizes);
    checks.NumberText(szOut, L"\"Pipe length\"", row.szLength, kLength);
  }
  CheckUnitValues(checks, szOut, out);
  checkedUnits.insert(&out);

  CControllerChecks controllers(checks);
  for (CEquipmentMap* pNode : system.m_EquipmentAr) {
    if (pNode == nullptr || pNode->getType() == EQUIPMENT_NIL) continue;
    const int nType = pNode->getType();
    const CString szWhere = szSystem + L", " + ReadNodeName(pNode);
    const wchar_t* szHeight = nType == EQUIPMENT_IN    ? L"\"IDU height\""
                              : nType == EQUIPMENT_AHU ? L"\"AHU height\""
                                                       : L"\"Height (m)\"";
    checks.Number(szWhere, szHeight, pNode->m_Coordinate.z, kHeight);
    checks.Number(szWhere, L"\"Position\"", pNode->m_Coordinate.x, kPosition);
    checks.Number(szWhere, L"\"Position\"", pNode->m_Coordinate.y, kPosition);
    CheckPipe(checks, szWhere, pNode->pipe, sizes, nType != EQUIPMENT_OUT);
    switch (nType) {
      case EQUIPMENT_AHU: {
        auto* pAhu = static_cast<CAHUMap*>(pNode);
        double dbLoad = pAhu->GetLoad();
        if (!checks.Number(szWhere, L"\"AHU capacity\"", dbLoad, kLoad)) pAhu->SetLoad(dbLoad);
        break;
      }
      case EQUIPMENT_AHUBOX: {
        auto* pKit = static_cast<CAHUBoxMap*>(pNode);
        CheckPipe(checks, szWhere, pKit->OutPipe, sizes, true);
        double dbCapacity = pKit->GetCapacity();
        if (!checks.Number(szWhere, L"\"AHU capacity\"", dbCapacity, kLoad)) pKit->SetCapacity(dbCapacity);
        break;
      }
      case EQUIPMENT_IN: {
        auto* pIn = static_cast<CInUnitMap*>(pNode);
        checks.Number(szWhere, L"\"Pipe length to the first branch\"", pIn->m_dbLengthToFirstBranch, kLength);
        // A zone number below 1 is a unit not yet given a zone; one beyond
        // any the dialog takes would share no zone with its units' numbers:
        // it gets the first free number, as a new unit does.
        if (pIn->m_nControlZoneNo > kLargestZone) {
          const int nFree = system.GetDefaultControlZoneNo();
          checks.Add(Line(L"\"%s: %s of %s lies outside %s to %s; %s is used.\"", szWhere,
                          TranslateString(L"\"Group Control No.\""), ToString(pIn->m_nControlZoneNo), ToString(1),
                          ToString(kLargestZone), ToString(nFree)));
          pIn->m_nControlZoneNo = nFree;
        }
        controllers.IndoorList(szWhere, pIn->m_ArrayGroupController, true);
        controllers.IndoorList(szWhere, pIn->m_ArrayStandardController, false);
        controllers.OwnControllers(szWhere, pIn->ControllAr);
        break;
      }
      default:
        break;
    }
    if (CUnit* pUnit = NodeUnit(pNode); pUnit != nullptr && checkedUnits.insert(pUnit).second)
      CheckUnitValues(checks, szWhere, *pUnit);
  }
}

namespace read_checks {

// Room and row values kept as texts.
const SReadRange kRoomLoad{0, 1e7, L" W", 0};
const SReadRange kArea{0, 1e6, L" m\u00B2", 0};
const SReadRange kLoadIndex{0, 1e4, L" W/m\u00B2", 0};
const SReadRange kCelsius{-30, 55, L" \u00B0C", 20};
const SReadRange kRowCount{0, 32767, L"", 1};

using SRoomText = SRangedField<CRoom, CString>;
const SRoomText kRoomTexts[] = {
    {L"Area", &CRoom::m_szArea, kArea},
    {L"Height (m)", &CRoom::m_szHeight, kLength},
    {L"Indoor DBT", &CRoom::m_szDryTemp, kCelsius},
    {L"Indoor WBT", &CRoom::m_szWetTemp, kCelsius},
    {L"Load index", &CRoom::m_szIndex, kLoadIndex},
    {L"Estimated area", &CRoom::m_szEstimateArea, kArea},
    {L"Heating load index", &CRoom::m_szHeatIndex, kLoadIndex},
    {L"Cooling load", &CRoom::m_szLoad, kRoomLoad},
    {L"Heating load", &CRoom::m_szHeatLoad, kRoomLoad},
};
using SRowText = SRangedField<CRowData, CString>;
const SRowText kRowTexts[] = {
    {L"Cooling load", &CRowData::m_szCoolLoad, kLoad},
    {L"Sensible cooling load", &CRowData::m_szSCoolLoad, kLoad},
    {L"Heating load", &CRowData::m_szHeatLoad, kLoad},
    {L"Cooling capacity", &CRowData::m_szUnitCoolLoad, kLoad},
    {L"Heating capacity", &CRowData::m_szUnitHeatLoad, kLoad},
    {L"Area", &CRowData::m_szRoomArea, kArea},
    {L"Indoor DBT", &CRowData::m_szTemperature, kCelsius},
    {L"Cooling indoor relative humidity", &CRowData::m_szRH, kHumidity},
    {L"Number of indoor units", &CRowData::m_szNoofIDU, kRowCount},
};

}  // namespace read_checks

void CheckRoomsAndRows(CProject& project, std::vector<CString>& lines) {
  using namespace read_checks;
  CReadChecks checks(lines);
  // The units the systems' checks looked at, by their nodes.
  std::set<const CUnit*> checkedUnits;
  for (CUnitSystem* pSystem : project.m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    checkedUnits.insert(&pSystem->m_OutUnit);
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
      if (pNode != nullptr && NodeUnit(pNode) != nullptr) checkedUnits.insert(NodeUnit(pNode));
  }
  for (CFloor* pFloor : project.m_ArrayFloor) {
    if (pFloor == nullptr) continue;
    for (CRoom* pRoom : pFloor->m_ArrayRoom) {
      if (pRoom == nullptr) continue;
      const CString szWhere = pFloor->m_szName + L", " + pRoom->m_szRoomNo;
      for (const SRoomText& text : kRoomTexts)
        checks.NumberText(szWhere, text.szField, pRoom->*text.pField, text.range);
    }
  }
  for (POSITION pos = project.m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = project.m_ListRowData.GetNext(pos);
    if (pRow == nullptr) continue;
    const CString szWhere = pRow->m_szFloorName + L", " + pRow->m_szRoomName;
    for (const SRowText& text : kRowTexts) checks.NumberText(szWhere, text.szField, pRow->*text.pField, text.range);
    if (checkedUnits.insert(&pRow->m_Unit).second) CheckUnitValues(checks, szWhere, pRow->m_Unit);
  }
}
