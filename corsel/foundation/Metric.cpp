/*
 * Converts pipe sizes between millimetres and inch fractions, and looks up matching sizes and
 * capacities in the tables of CMetric. Sizes travel as text: the marks are stripped before a size
 * is parsed, and the diameter mark is usually put back on the result. The free functions for pipe
 * sizes use the tables of g_pLanguage and fall back to the unconverted text without it. CGasPipe
 * does the arithmetic in steps of 1/64 inch, deriving the text from a value or the value from a
 * text, while the last converters work on plain dimensions without marks.
 */
#include "Metric.h"

#include <cmath>

#include "FileTools.h"
#include "Language.h"
#include "Numbers.h"

namespace {

const wchar_t kDiameterMark = L'\u00D8';
const double kInch = 25.4;
const double kStep = 0.396875;  // 1/64 inch in millimetres

CString MarkedText(const CString& szStripped) { return CString(kDiameterMark) + szStripped; }

// Pipe sizes and the texts read again keep the point.
CString Formatted(const wchar_t* szFormat, double dbValue) { return port::PointFormat(szFormat, dbValue); }

// "%d-%d/%d", "%d/%d" or "%d"; empty when both parts are zero.
CString InchText(int nWhole, int nNumerator, int nDenominator) {
  // A whole part of 1 with 3/8 gives "1-3/8". CGasPipe::ParseInch splits at the same "-" and "/",
  // so the separators have to change together.
  CString s;
  if (nWhole != 0 && nNumerator != 0)
    s.Format(L"%d-%d/%d", nWhole, nNumerator, nDenominator);
  else if (nNumerator != 0)
    s.Format(L"%d/%d", nNumerator, nDenominator);
  else if (nWhole != 0)
    s.Format(L"%d", nWhole);
  return s;
}

}  // namespace

// The Cyrillic letter U+0424 is accepted as a diameter mark on input, though only U+00D8 is ever
// written. Stripping twice does no harm, so callers need not know whether a text is already bare.
CString StripPipeSizeMarks(CString szText) {
  szText.Remove(L' ');
  szText.Remove(kDiameterMark);
  szText.Remove(L'\u0424');
  return szText;
}

CString AddDiameterMark(CString szText) { return MarkedText(StripPipeSizeMarks(szText)); }

// An empty size stays empty here, whereas AddDiameterMark would turn it into a lone mark.
CString NormalizePipeSizeText(CString szText) {
  CString szStripped = StripPipeSizeMarks(szText);
  return szStripped.IsEmpty() ? CString() : AddDiameterMark(szStripped);
}

CString GetBritishPipeSize(CString szMetric) {
  if (!g_pLanguage) return StripPipeSizeMarks(szMetric);
  return g_pLanguage->m_Metric.GetBritish(szMetric);
}

CString GetMetricPipeSize(CString szBritish) {
  if (!g_pLanguage) return AddDiameterMark(szBritish);
  return g_pLanguage->m_Metric.GetMetric(szBritish);
}

// Sizes are compared as numbers, so "9.5" finds a row written "9.50". A hit carries the diameter
// mark; a miss returns the stripped input without one.
CString CMetric::GetBritish(CString szMetric) {
  CString szStripped = StripPipeSizeMarks(szMetric);
  double dbValue = __tstof(szStripped);
  for (const PIPESIZE& row : m_arrPipeSize)
    if (std::fabs(__tstof(row.szMetric) - dbValue) < 0.001) return MarkedText(row.szBritish);
  return szStripped;
}

// Inch sizes are compared as text, so "6/16" does not find a row "3/8". A miss returns the input
// unconverted, but marked.
CString CMetric::GetMetric(CString szBritish) {
  CString szStripped = StripPipeSizeMarks(szBritish);
  for (const PIPESIZE& row : m_arrPipeSize)
    if (row.szBritish == szStripped) return MarkedText(row.szMetric);
  return MarkedText(szStripped);
}

// The argument is compared as it comes, so marks must be gone already;
// CLanguage::GetBendEquipvalentLength strips them first.
CString CMetric::GetBendEquipvalent(CString szBritish) {
  for (const PIPESIZE& row : m_arrPipeSize)
    if (row.szBritish == szBritish) return row.szBendEquivalent;
  return CString(kDiameterMark);
}

double CMetric::GetkW(double dbHorse) {
  for (const CAPACITY& row : m_arrCapacity)
    if (std::fabs(row.dbHorse - dbHorse) < 0.1) return row.dbkW;
  return 0;
}

double CMetric::GetHorse(double dbkW) {
  for (const CAPACITY& row : m_arrCapacity)
    if (std::fabs(row.dbkW - dbkW) < 0.1) return row.dbHorse;
  return 0;
}

// A listed row wins over the arithmetic, so the table can hold nominal values; only unlisted
// capacities are divided, as 18000 to 1.5.
double CMetric::Btu_HToTon(double dbBtuh) {
  for (const CAPACITY_TON& row : m_arrTon)
    if (std::fabs(row.dbBtuh - dbBtuh) < 0.1) return row.dbTon;
  return dbBtuh / 12000;
}

double CMetric::TonToBtu_H(double dbTon) {
  for (const CAPACITY_TON& row : m_arrTon)
    if (std::fabs(row.dbTon - dbTon) < 0.1) return row.dbBtuh;
  return dbTon * 12000;
}

// The first row within 0.2 wins, so row order matters where capacities lie close together. A miss
// hands back the caller's text without reformatting it.
CString CMetric::GetSCoolLoad(CString szCoolLoad) {
  double dbValue = __tstof(szCoolLoad);
  for (const SHCoolLoad& row : m_arrCoolLoad)
    // A capacity of the model, kept with the point whatever the display shows.
    if (std::fabs(row.dbCoolLoad - dbValue) < 0.2) return Formatted(L"%.2f", row.dbSCoolLoad);
  return szCoolLoad;
}

CString CMetric::StepPipeDN(const CString& szSize, int bSkip, int nDirection) {
  // This lookup reads the tables of g_pLanguage, while the loop below walks this object's own
  // rows.
  double dbValue = __tstof(StripPipeSizeMarks(GetMetricPipeSize(szSize)));
  const PIPESIZE* pBest = nullptr;
  double dbBest = 10000;
  for (const PIPESIZE& row : m_arrPipeSize) {
    if (bSkip && row.nSkip) continue;
    // Multiplying by the direction lets one search serve both ways: the smallest positive
    // difference is the next size. From 9.52 downwards, a row of 6.35 gives 3.17 and is kept,
    // while 12.7 gives -3.18 and is passed over.
    double dbDiff = (__tstof(row.szMetric) - dbValue) * nDirection;
    if (dbDiff > 0 && dbDiff < dbBest) {
      pBest = &row;
      dbBest = dbDiff;
    }
  }
  // With no further size the input comes back marked, so a caller detects the end of the table by
  // comparing sizes.
  return pBest ? MarkedText(pBest->szBritish) : MarkedText(StripPipeSizeMarks(szSize));
}

CString CMetric::AmplifyPipeDN(CString szSize, int bSkip) { return StepPipeDN(szSize, bSkip, 1); }

CString CMetric::ReducePipeDN(CString szSize, int bSkip) { return StepPipeDN(szSize, bSkip, -1); }

int CGasPipe::SetMillimetre(double dbMillimetre) {
  m_dbValue = dbMillimetre;
  return FormatInch();
}

int CGasPipe::SetInchText(CString szInch) {
  m_szText = szInch;
  return ParseInch();
}

// Rounds the remainder up to the next 1/64 step unless it lies within 0.2 of a
// step below; a remainder that rounds to 64/64 becomes a whole inch.
int CGasPipe::FormatInch() {
  m_nWhole = static_cast<int>(m_dbValue / kInch);
  // For 9.52 mm q is about 23.99, which is cut to 23 and raised to 24, giving 3/8. For 9.6 mm q is
  // about 24.19, within the tolerance, so it stays 24.
  double q = (m_dbValue - m_nWhole * kInch) / kStep;
  m_nNumerator = static_cast<int>(q);
  if (q - m_nNumerator > 0.2) m_nNumerator++;
  m_nDenominator = 64;
  if (m_nNumerator >= 64) {
    m_nWhole += m_nNumerator / 64;
    m_nNumerator %= 64;
  }
  ReduceFraction();
  CString szText = InchText(m_nWhole, m_nNumerator, m_nDenominator);
  // A value of zero gives no text, and m_szText then keeps what it held before.
  if (!szText.IsEmpty()) m_szText = szText;
  return 1;
}

// "1-1/8" gives 25.4 plus 8 steps of 0.396875, so 28.575. On a return of 0 m_dbValue may already
// hold the whole inches, so it counts only after a return of 1.
int CGasPipe::ParseInch() {
  CStringArray arr;
  SplitCString(arr, m_szText, L"-");
  CStringArray arrFraction;
  if (arr.GetSize() == 2) {
    m_dbValue = __tstof(arr[0]) * kInch;
    SplitCString(arrFraction, arr[1], L"/");
    if (arrFraction.GetSize() != 2) return 0;
    m_dbValue += (__tstof(arrFraction[0]) / __tstof(arrFraction[1])) / 0.015625 * kStep;
    return 1;
  }
  if (arr.GetSize() == 1) {
    if (arr[0].Find(L'/') < 0) {
      m_dbValue = __tstof(arr[0]) * kInch;
      return 1;
    }
    SplitCString(arrFraction, arr[0], L"/");
    if (arrFraction.GetSize() != 2) return 0;
    m_dbValue = (__tstof(arrFraction[0]) / __tstof(arrFraction[1])) / 0.015625 * kStep;
    return 1;
  }
  return 0;
}

// Halving is enough because the denominator starts at 64, a power of two: 24/64 becomes 12/32,
// 6/16 and then 3/8.
void CGasPipe::ReduceFraction() {
  if (m_nNumerator != 1 && m_nNumerator % 2 == 0 && m_nDenominator % 2 == 0 && m_nNumerator != 0) {
    m_nNumerator /= 2;
    m_nDenominator /= 2;
    ReduceFraction();
  }
}

// The whole inch "1" is the one inch size written without "/"; any other such
// text is a metric size. The marks are removed before the test, so "Ø1"
// and " 1" are the whole inch too.
CString CGasPipe::DisplayedSize(const CString& szSize) {
  CString szText = StripPipeSizeMarks(szSize);
  if (szText.Find(L'/') < 0 && szText != L"1") szText = MmToInchFractionText(szText);
  return NormalizePipeSizeText(szText);
}

void CGasPipe::SetDN(CString szSize) { m_szDN = DisplayedSize(szSize); }

CString CGasPipe::GetDN() const { return NormalizePipeSizeText(m_szDN); }

CString MmToInchFractionText(CString szMillimetre) {
  CGasPipe pipe;
  pipe.SetMillimetre(__tstof(StripPipeSizeMarks(szMillimetre)));
  return pipe.m_szText;
}

// "6.35,9.52" becomes "Ø1/4,Ø3/8"; each entry keeps its place in the list.
CString MmListToInchFractionText(CString szList) {
  CStringArray arr;
  SplitCString(arr, szList, L",");
  CString szResult;
  for (INT_PTR i = 0; i < arr.GetSize(); i++) {
    if (i > 0) szResult += L",";
    szResult += AddDiameterMark(MmToInchFractionText(arr[i]));
  }
  return szResult;
}

CString InchFractionToMmText(CString szInch) {
  CGasPipe pipe;
  if (!pipe.SetInchText(StripPipeSizeMarks(szInch))) return CString();
  return Formatted(L"%.1f", pipe.m_dbValue);
}

// Inch sizes pass through a text with one decimal, so "3/8" yields 9.5 while "9.52" stays 9.52.
// Compare results with a tolerance.
double GetDNValue(CString szSize) {
  CString szText = StripPipeSizeMarks(szSize);
  if (szText.Find(L'/') >= 0 || szText == L"1") szText = InchFractionToMmText(szText);
  return __tstof(szText);
}

CString Convertmm2In(double dbMillimetre) {
  int nWhole = static_cast<int>(dbMillimetre / kInch);
  double q = (dbMillimetre - nWhole * kInch) / kStep;
  // Rounds to the nearest step, unlike CGasPipe::FormatInch: 9.7 mm is about 24.44 steps, which
  // gives 3/8 here but 25/64 there.
  int nNumerator = _wtoi(Formatted(L"%.0f", q));
  int nDenominator = 64;
  if (nNumerator >= 64) {  // rounded up to a whole inch
    nWhole += nNumerator / 64;
    nNumerator %= 64;
  }
  while (nNumerator != 0 && nNumerator % 2 == 0 && nDenominator % 2 == 0) {
    nNumerator /= 2;
    nDenominator /= 2;
  }
  return InchText(nWhole, nNumerator, nDenominator);
}

CString Convertmmstring2Instring(CString szList) {
  CStringArray arr;
  SplitCString(arr, szList, L"*");
  CString szResult;
  for (INT_PTR i = 0; i < arr.GetSize(); i++) {
    if (i > 0) szResult += L"*";
    szResult += Convertmm2In(__tstof(arr[i]));
  }
  return szResult;
}

// The fraction after "-" is converted by a recursive call, and the sum is rounded to whole
// millimetres. A single part keeps two decimals: "1/2" gives "12.70", but "1-1/2" gives "38".
CString ConvertIn2mm(CString szInch) {
  CStringArray arr;
  SplitCString(arr, szInch, L"-");
  if (arr.GetSize() == 2)
    return Formatted(L"%.0f", __tstof(arr[0]) * kInch + __tstof(ConvertIn2mm(arr[1])));
  if (arr.GetSize() == 1) {
    CStringArray arrFraction;
    SplitCString(arrFraction, arr[0], L"/");
    if (arrFraction.GetSize() == 1) return Formatted(L"%.2f", __tstof(arrFraction[0]) * kInch);
    if (arrFraction.GetSize() == 2)
      return Formatted(L"%.2f", __tstof(arrFraction[0]) / __tstof(arrFraction[1]) * kInch);
  }
  return CString();
}

// Each side is converted on its own, so "10*20" becomes "254.00*508.00".
CString DimmensionInchTomm(CString szList) {
  CStringArray arr;
  SplitCString(arr, szList, L"*");
  CString szResult;
  for (INT_PTR i = 0; i < arr.GetSize(); i++) {
    if (i > 0) szResult += L"*";
    szResult += ConvertIn2mm(arr[i]);
  }
  return szResult;
}

// Any other code gives an empty text, not a default unit.
CString GetLengthUnit(int nCode) {
  if (nCode == 1) return L"mm";
  if (nCode == 0) return L"ft";
  return CString();
}
