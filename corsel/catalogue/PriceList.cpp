/*
 * Keeps the price table in memory as entries found by a text key, and does the rounding of money
 * for the price documents. Load fills a separate list through Add and swaps it in at the end; Find
 * and the lookups built on it read only the map. GetProductCode stands apart and queries the
 * database itself.
 */
#include "PriceList.h"

#include "Adolink.h"
#include "FileTools.h"
#include "Numbers.h"
#include "Units.h"

#include <cmath>

CString PriceDatabasePath() { return FilePath() + L"\\Price.mdb"; }

// An infinite or undefined amount becomes 0, so it cannot spread into a total.
double ToCent(double dbMoney) {
  if (!std::isfinite(dbMoney)) return 0;
  // A product like 13 x 4.68 lies a little off its cents; the millionth of a
  // cent brings it back before the rounding.
  const double dbCents = dbMoney * 100;
  // The nudge follows the sign, so debits and credits round alike: 1.005 is stored slightly low
  // and gives 100.4999... cents, which the nudge lifts to 1.01, and -1.005 gives -1.01.
  return std::round(dbCents + (dbCents < 0 ? -1e-6 : 1e-6)) / 100;
}

// Rounding before formatting matters, since "%.2f" alone would print 1.005 as 1.00.
CString MoneyText(double dbMoney) { return port::PointFormat(L"%.2f", ToCent(dbMoney)); }

// Only the finished product is rounded: 3 x 19.99 x 0.85 is 50.9745 and gives 50.97.
double AmountOf(double dbQuantity, double dbUnitPrice, double dbRatio) {
  return ToCent(dbQuantity * dbUnitPrice * dbRatio);
}

double PipeQuantityToOrder(double dbMetres) { return WholeLengthToOrder(ConvertLengthFromMetre(dbMetres)); }

double PipePricePerUnitShown(const CString& szPricePerMetre) {
  const double dbUnitsPerMetre = ConvertLengthFromMetre(1.0);
  const double dbPerMetre = __tstof(szPricePerMetre);
  // The test avoids a division by zero; the price per metre then stands unconverted.
  return ToCent(dbUnitsPerMetre > 0 ? dbPerMetre / dbUnitsPerMetre : dbPerMetre);
}

namespace {

CString Key(const CString& szProductName, const CString& szModel) {
  CString szKey;
  szKey.Format(L"%s_%s", szProductName.GetString(), szModel.GetString());
  return szKey;
}

}  // namespace

CPriceList::CPriceList() = default;

CPriceList::~CPriceList() = default;

// An entry whose key is taken over stays in m_Entries, so a pointer handed out earlier remains
// valid until the next Load.
void CPriceList::Add(const CString& szSeriesName, const CString& szProductName, const CString& szModel,
                     const CString& szUnitPrice, const CString& szRatio) {
  m_Entries.push_back(std::make_unique<CPriceInfo>(szSeriesName, szProductName, szModel, szUnitPrice, szRatio));
  m_Map[Key(szProductName, szModel)] = m_Entries.back().get();
}

void CPriceList::Load() {
  XAdo ado;
  if (!ado.OpenDatabase(PriceDatabasePath(), adolink::GetDatabasePassword())) return;
  XRecord record(ado);
  CString szSQL;
  szSQL.Format(L"Select* from %s", L"Price");
  if (!record.QueryData(szSQL)) return;
  // The rows go into a list of their own, which takes the place of this one
  // only when the whole table was read.
  CPriceList fresh;
  if (record.GetRecordCount() > 0) {
    for (record.MoveFirst(); !record.IsEOF(); record.MoveNext()) {
      CString szSeries, szProduct, szModel, szPrice, szRatio;
      // A table without one of the columns is not the price table.
      if (!record.GetFieldValue(L"SeriesName", szSeries) || !record.GetFieldValue(L"ProductName", szProduct) ||
          !record.GetFieldValue(L"Model", szModel) || !record.GetFieldValue(L"UnitPrice", szPrice) ||
          !record.GetFieldValue(L"Ratio", szRatio))
        return;
      fresh.Add(szSeries, szProduct, szModel, szPrice, szRatio);
      // The second entry serves FindByModel. When two products share a model, the later row holds
      // this key.
      fresh.Add(CString(), CString(), szModel, szPrice, szRatio);
    }
  }
  // Both members must be swapped together, because the map points into the entries. The old
  // entries end with the local list on return, and pointers to them with it. An empty table
  // empties the list too.
  m_Map.swap(fresh.m_Map);
  m_Entries.swap(fresh.m_Entries);
  if (!m_Map.empty()) m_bLoaded = 1;
}

CPriceInfo* CPriceList::Find(const CString& /*szSeriesName*/, const CString& szProductName, const CString& szModel) {
  auto it = m_Map.find(Key(szProductName, szModel));
  return it == m_Map.end() ? nullptr : it->second;
}

CPriceInfo* CPriceList::FindByModel(const CString& szModel) { return Find(CString(), CString(), szModel); }

// The result points either into the list or to the caller's `combined`, so it must not outlive
// whichever it is.
const CPriceInfo* CPriceList::FindUnitOrModules(const CString& szSeriesName, const CString& szProductName,
                                                const CString& szModel, const CString& szCombination,
                                                CPriceInfo& combined) {
  const CPriceInfo* pInfo = Find(szSeriesName, szProductName, szModel);
  if (pInfo != nullptr || szCombination.IsEmpty()) return pInfo;
  CStringArray arModules;
  SplitCString(arModules, szCombination, L"+");
  // Clears what an earlier call may have left in the caller's object.
  combined = CPriceInfo();
  double dbSum = 0;
  bool bFound = false;
  for (INT_PTR k = 0; k < arModules.GetSize(); k++) {
    const CPriceInfo* pModule = Find(szSeriesName, szProductName, arModules[k]);
    if (pModule == nullptr) continue;
    bFound = true;
    // For "A+B+C" priced 100, not found and 250, the sum is 350 and the ratio is that of C.
    dbSum += __tstof(pModule->m_szUnitPrice);
    combined.m_szRatio = pModule->m_szRatio;
  }
  if (bFound) combined.m_szUnitPrice = port::PointFormat(L"%.15g", dbSum);
  return &combined;
}

CString CPriceList::GetProductCode(const CString& szModel) {
  XAdo ado;
  if (!ado.OpenDatabase(PriceDatabasePath(), adolink::GetDatabasePassword())) return szModel;
  XRecord record(ado);
  CString szSQL;
  szSQL.Format(L"Select* from %s where [Model] = '%s'", L"Price", SqlText(szModel).GetString());
  CString szCode;
  // The order counts: each step runs only if the one before it succeeded, so the code is read only
  // from an existing row.
  if (!record.QueryData(szSQL) || record.GetRecordCount() == 0 || !record.MoveFirst() ||
      !record.GetFieldValue(L"product_code", szCode) || szCode.IsEmpty())
    return szModel;
  return szCode;
}
