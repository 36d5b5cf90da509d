#include "ProjectSaveCache.h"

#include <algorithm>
#include <iterator>
#include <utility>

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

using Texts = std::vector<CString>;

CString Number(int n) {
  CString szNumber;
  szNumber.Format(L"%d", n);
  return szNumber;
}

// The fields of the reload, the air flows and noise levels included, one
// text each.
Texts ModelState(const CUnit& unit) {
  Texts state;
  state.reserve(std::size(kModelFields) + 14);
  for (CString CUnit::*pField : kModelFields) state.push_back(unit.*pField);
  for (int i = 0; i < 7; i++) {
    state.push_back(Number(unit.m_nAirFlow[i]));
    state.push_back(Number(unit.m_nNoise[i]));
  }
  return state;
}

void SetModelState(CUnit& unit, const Texts& state) {
  size_t n = 0;
  for (CString CUnit::*pField : kModelFields) unit.*pField = state[n++];
  for (int i = 0; i < 7; i++) {
    unit.m_nAirFlow[i] = _wtoi(state[n++]);
    unit.m_nNoise[i] = _wtoi(state[n++]);
  }
}

Texts UnitKey(const CUnit& unit) {
  return {unit.m_szProductName, unit.m_szContents, unit.m_szRefrigerant, unit.m_szSeries,
          unit.m_szPrefix,      unit.m_szModel,    Number(unit.m_nFanSpeed)};
}

template <class Map, class Key, class Lookup>
CString Remember(Map& cache, const Key& szKey, Lookup lookup) {
  auto it = cache.find(szKey);
  if (it != cache.end()) return it->second;
  CString szValue = lookup();
  cache.emplace(szKey, szValue);
  return szValue;
}

}  // namespace

bool CProjectSaveCache::STextsLess::operator()(const Texts& a, const Texts& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](const CString& x, const CString& y) { return x.Compare(y) < 0; });
}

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
  Texts key = UnitKey(unit);
  const Texts before = ModelState(unit);
  key.insert(key.end(), before.begin(), before.end());
  auto it = m_modelInfo.find(key);
  if (it != m_modelInfo.end()) {
    SetModelState(unit, it->second);
    return;
  }
  unit.ReadModelInfo();
  m_modelInfo.emplace(std::move(key), ModelState(unit));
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
