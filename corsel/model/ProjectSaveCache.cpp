#include "ProjectSaveCache.h"

#include "MSModel.h"
#include "ProductCatalogue.h"
#include "RowData.h"
#include "Unit.h"

namespace {

// The text fields a model reload writes.
CString CUnit::*const kModelFields[] = {
    &CUnit::m_szModelCapacity, &CUnit::m_szSound,          &CUnit::m_szDimension,     &CUnit::m_szWeight,
    &CUnit::m_szPower,         &CUnit::m_szCurrent,        &CUnit::m_szMinCurrent,    &CUnit::m_szRatedPower,
    &CUnit::m_szRatedCurrent,  &CUnit::m_szStaticPressure, &CUnit::m_szPrice,         &CUnit::m_szMinCurrentAmps,
    &CUnit::m_szMaxFuseAmps,   &CUnit::m_szFuse,           &CUnit::m_szBmpFile,       &CUnit::m_szDwgFile,
    &CUnit::m_szCapacityTH,    &CUnit::m_szCapacityHC,     &CUnit::m_szCapacitySH,
};
constexpr wchar_t kSeparator = L'\x1F';

// The fields of the reload, the air flows and noise levels included, as one text.
CString ModelState(const CUnit& unit) {
  CString szState;
  for (CString CUnit::*pField : kModelFields) szState += unit.*pField + kSeparator;
  for (int i = 0; i < 7; i++) {
    CString szNumbers;
    szNumbers.Format(L"%d,%d", unit.m_nAirFlow[i], unit.m_nNoise[i]);
    szState += szNumbers + kSeparator;
  }
  return szState;
}

void SetModelState(CUnit& unit, const CString& szState) {
  int nPos = 0;
  auto next = [&szState, &nPos]() {
    const int nEnd = szState.Find(kSeparator, nPos);
    CString szPart = szState.Mid(nPos, nEnd - nPos);
    nPos = nEnd + 1;
    return szPart;
  };
  for (CString CUnit::*pField : kModelFields) unit.*pField = next();
  for (int i = 0; i < 7; i++) swscanf(next().GetString(), L"%d,%d", &unit.m_nAirFlow[i], &unit.m_nNoise[i]);
}

CString UnitKey(const CUnit& unit) {
  CString szKey;
  szKey.Format(L"%s|%s|%s|%s|%s|%s|%d", unit.m_szProductName.GetString(), unit.m_szContents.GetString(),
               unit.m_szRefrigerant.GetString(), unit.m_szSeries.GetString(), unit.m_szPrefix.GetString(),
               unit.m_szModel.GetString(), unit.m_nFanSpeed);
  return szKey;
}

template <class Lookup>
CString Remember(std::map<CString, CString>& cache, const CString& szKey, Lookup lookup) {
  auto it = cache.find(szKey);
  if (it != cache.end()) return it->second;
  CString szValue = lookup();
  cache.emplace(szKey, szValue);
  return szValue;
}

}  // namespace

CProjectSaveCache::CProjectSaveCache(const CList<CRowData*, CRowData*>& rows) {
  int i = 0;
  for (POSITION pos = rows.GetHeadPosition(); pos != nullptr; i++) m_rowIndex.emplace(rows.GetNext(pos), i);
}

int CProjectSaveCache::RowIndex(CRowData* pRow) const {
  auto it = m_rowIndex.find(pRow);
  return it != m_rowIndex.end() ? it->second : -1;
}

void CProjectSaveCache::ReadModelInfo(CUnit& unit) {
  // A reload depends on the unit's keys, model, fan speed and the fields it
  // may leave as they were; equal inputs give equal fields.
  const CString szKey = UnitKey(unit) + L"|" + ModelState(unit);
  auto it = m_modelInfo.find(szKey);
  if (it != m_modelInfo.end()) {
    SetModelState(unit, it->second);
    return;
  }
  unit.ReadModelInfo();
  m_modelInfo.emplace(szKey, ModelState(unit));
}

CString CProjectSaveCache::DwgFile(CUnit& unit) {
  unit.m_szDwgFile.Empty();
  ReadModelInfo(unit);
  if (unit.m_szDwgFile.IsEmpty() && g_pProductCatalogue != nullptr)
    unit.m_szDwgFile = g_pProductCatalogue->GetIndexContent(&unit).m_szDwg;
  return unit.m_szDwgFile;
}

CString CProjectSaveCache::SeriesBmpFile(CUnit& unit) {
  return Remember(m_seriesBmp, UnitKey(unit), [&unit]() { return unit.GetSeriesBmpFilePath(); });
}

CString CProjectSaveCache::MSMinCurrent(const CString& szModel) {
  return Remember(m_msMinCurrent, szModel, [&szModel]() { return GetMSMinCurrent(szModel); });
}

CString CProjectSaveCache::MSPower(const CString& szModel) {
  return Remember(m_msPower, szModel, [&szModel]() { return GetMSPower(szModel); });
}
