/*
 * Supplies correction factors for indoor-unit capacity from the product database or Custom.ini,
 * and computes further ones from fitted formulas. The two combined getters try the database reader
 * first and turn to the ini reader only when it returns 0. Both readers fill every entry they are
 * asked for, with 1.0 as the neutral value, so callers never meet an unset factor. The formula
 * functions at the end depend on their arguments alone.
 */
#include "CorrectionFactors.h"

#include <cmath>
#include <cwchar>

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "ProductDb.h"
#include "XIniEx.h"

namespace {

constexpr int kPlainCount = 6;
// Sizes the buffer in ReadRuleFactors and is the count passed to both readers; these must stay
// equal, or entries would be left unset or written past the end.
constexpr int kRuleCount = 14;

// Reads the factors of one type from "_rule_correctionfactor" into
// arValues[0..nCount); rows whose index lies outside 1..nCount are ignored.
// 1 when the query opened (even without rows).
int ReadDbFactors(int nType, double* arValues, int nCount) {
  // Filled before the query so that an index without a row stays neutral.
  for (int i = 0; i < nCount; i++) arValues[i] = 1.0;
  try {
    CAdoRecordSet rs;
    CString szSQL;
    szSQL.Format(L"select * from _rule_correctionfactor where [type] = %d order by [index]", nType);
    if (!OpenProductQuery(rs, szSQL)) return 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      const int k = _wtoi(FieldText(rs, L"index"));
      // Indexes count from 1, so index 1 fills arValues[0]. Text that is no number reads as 0 and
      // is skipped. If an index occurs twice, the later row wins, and a stored 0 is kept as 0,
      // unlike in the ini reader.
      if (k >= 1 && k <= nCount) arValues[k - 1] = _wtof(FieldText(rs, L"value"));
    }
    return 1;
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"\"Database error\""), 0);
    return 0;
  }
}

// Reads "correctionfactor1".."correctionfactor<nCount>" of a Custom.ini
// section; a missing key or a 0 counts as 1.0.
int ReadIniFactors(const wchar_t* szSection, double* arValues, int nCount) {
  XIniEx ini(FilePath() + L"\\Custom.ini");
  for (int k = 1; k <= nCount; k++) {
    CString szKey, szValue;
    szKey.Format(L"correctionfactor%d", k);
    ini.GetIniValue(szSection, szKey, szValue);
    const double dbValue = _wtof(szValue);
    arValues[k - 1] = dbValue == 0 ? 1.0 : dbValue;
  }
  return 1;
}

// Fills the caller's array with fourteen entries through one reader.
template <typename Reader>
int ReadRuleFactors(CArray<double, double>& arValues, Reader read) {
  // Left uninitialised because each reader sets all the entries, even when it returns 0.
  double arRead[kRuleCount];
  const int nResult = read(arRead);
  for (double dbValue : arRead) arValues.Add(dbValue);
  return nResult;
}

}  // namespace

int GetIDUSensiableCapcacityCorrectionFactor_Db(double arValues[6]) { return ReadDbFactors(0, arValues, kPlainCount); }

int GetIDUSensiableCapcacityCorrectionFactor_Ini(double arValues[6]) {
  return ReadIniFactors(L"Correction", arValues, kPlainCount);
}

int GetIDUSensiableCapcacityCorrectionFactor(double arValues[6]) {
  if (GetIDUSensiableCapcacityCorrectionFactor_Db(arValues)) return 1;
  return GetIDUSensiableCapcacityCorrectionFactor_Ini(arValues);
}

int GetIDUSensiableCapcacityCorrectionFactor_New_Db(CArray<double, double>& arValues) {
  return ReadRuleFactors(arValues, [](double* ar) { return ReadDbFactors(1, ar, kRuleCount); });
}

int GetIDUSensiableCapcacityCorrectionFactor_New_Ini(CArray<double, double>& arValues) {
  return ReadRuleFactors(arValues, [](double* ar) { return ReadIniFactors(L"Correction_New", ar, kRuleCount); });
}

int GetIDUSensiableCapcacityCorrectionFactor_New(CArray<double, double>& arValues) {
  if (GetIDUSensiableCapcacityCorrectionFactor_New_Db(arValues)) return 1;
  // The failed database attempt has already appended fourteen entries; without this the ini
  // factors would land at positions 14 to 27.
  arValues.RemoveAll();
  return GetIDUSensiableCapcacityCorrectionFactor_New_Ini(arValues);
}

double GetFactorIDUToFirstBranch(double dbLength, int bHeating) {
  if (dbLength < 10 || dbLength > 150) return 1.0;
  // For cooling at 30 m this gives 1.017 - 0.051 = 0.966. Both cooling lines give 0.932 at 50 m,
  // so they meet there.
  if (dbLength <= 50) return (bHeating ? 1.014 : 1.017) - 0.0017 * dbLength;
  return bHeating ? 1.0037 - 0.0005 * dbLength : 0.987 - 0.0011 * dbLength;
}

// The exponent is a parabola, so the coefficient peaks near x = 32.9 and falls on either side; at
// 20 it is about 1.036.
double GetInModifyCo(double x) { return std::exp(0.07628 * x - 1.02641 - 0.00116 * x * x); }

// Starts at 1.1555 for x = 0 and falls as x grows. It is a small difference of two large numbers,
// so shortening either constant shifts the result. x must not be negative, as a fractional power
// of a negative number is NaN.
double GetOutModifyCo(double x) { return 5213.31748 / (1 + std::pow(x / 249.12218, 5.38754)) - 5212.16198; }

double GetWinterInModifyCo(double x) { return -0.08492 * std::exp(x / 19.88603) + 1.23178; }

// Rises with x, from about 0.964 at 0 towards 2.31531.
double GetWinterOutModifyCo(double x) { return -1.35118 * std::exp(-x / 51.55893) + 2.31531; }
