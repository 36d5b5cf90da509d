/*
 * Remembers the answers to lookups that a save repeats for many rows, units and nodes. The first
 * request runs the direct lookup and stores its result; a later equal request is served from the
 * store. Row places are indexed once in the constructor, while node and unit places and the AHU
 * walks are held for one system and begun afresh when another is asked about. Lookups on a unit
 * use pointers into its fields as the key and copy the texts only to store a new entry.
 */
#include "ProjectSaveCache.h"

#include <algorithm>
#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

#include "CustomSwitch.h"
#include "Language.h"
#include "MSModel.h"
#include "Metric.h"
#include "ProductCatalogue.h"
#include "RowData.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

// The text fields a model reload writes.
CString CUnit::*const kModelFields[] = {
    &CUnit::m_szModelCapacity, &CUnit::m_szSound,          &CUnit::m_szDimension,     &CUnit::m_szWeight,
    &CUnit::m_szPower,         &CUnit::m_szCurrent,        &CUnit::m_szMinCurrent,    &CUnit::m_szRatedPower,
    &CUnit::m_szRatedCurrent,  &CUnit::m_szStaticPressure, &CUnit::m_szPrice,         &CUnit::m_szMinCurrentAmps,
    &CUnit::m_szMaxFuseAmps,   &CUnit::m_szFuse,           &CUnit::m_szBmpFile,       &CUnit::m_szDwgFile,
    &CUnit::m_szCapacityTH,    &CUnit::m_szCapacityHC,     &CUnit::m_szCapacitySH,
};

// The fields of a reload back into the unit.
void SetModelState(CUnit& unit, const std::vector<CString>& texts, const std::vector<int>& numbers) {
  // Reads the lists in the order ReadModelInfo fills them: texts as in kModelFields, numbers in
  // pairs, so for i of 2 the air flow is numbers[4] and the noise numbers[5].
  size_t n = 0;
  for (CString CUnit::*pField : kModelFields) unit.*pField = texts[n++];
  for (int i = 0; i < 7; i++) {
    unit.m_nAirFlow[i] = numbers[2 * static_cast<size_t>(i)];
    unit.m_nNoise[i] = numbers[2 * static_cast<size_t>(i) + 1];
  }
}

template <class Map, class Key, class Lookup>
CString Remember(Map& cache, const Key& szKey, Lookup lookup) {
  auto it = cache.find(szKey);
  // Presence in the map decides, not content, so an empty answer is remembered too.
  if (it != cache.end()) return it->second;
  CString szValue = lookup();
  cache.emplace(szKey, szValue);
  return szValue;
}

}  // namespace

// Hashes the unit's keys and model, the first texts of every state (equal
// states hash alike; states of one unit that differ in a field are told
// apart by SEqual).
template <class A>
size_t CProjectSaveCache::SHash::operator()(const A& a) const {
  // Six is the number of texts UnitView puts first, so its order and this constant belong
  // together. A view and a state of equal content must hash alike, or find would miss a stored
  // entry.
  constexpr size_t kHashedTexts = 6;
  size_t h = a.TextCount() * 0x9E3779B97F4A7C15ull;
  auto mix = [&h](size_t n) { h = (h ^ n) * 0x100000001B3ull + (h >> 29); };
  for (size_t i = 0; i < a.TextCount() && i < kHashedTexts; i++) {
    // Each text's characters eight bytes at a time, as numbers.
    constexpr size_t kPerWord = sizeof(uint64_t) / sizeof(wchar_t);
    const CString& sz = a.Text(i);
    const wchar_t* p = sz.GetString();
    const size_t n = static_cast<size_t>(sz.GetLength());
    uint64_t nText = n;
    size_t j = 0;
    for (uint64_t word; j + kPerWord <= n; j += kPerWord) {
      // With two-byte characters a word takes four of them, so a text of 10 goes in as two words
      // and two single characters. memcpy is used since the text need not be aligned for a 64-bit
      // read.
      std::memcpy(&word, p + j, sizeof word);
      nText = (nText ^ word) * 0x9E3779B97F4A7C15ull;
    }
    for (; j < n; ++j) nText = (nText ^ static_cast<uint64_t>(p[j])) * 0x9E3779B97F4A7C15ull;
    mix(static_cast<size_t>(nText ^ (nText >> 32)));
  }
  if (a.NumberCount() > 0) mix(static_cast<size_t>(static_cast<unsigned>(a.Number(0))));
  return h;
}

template <class A, class B>
bool CProjectSaveCache::SEqual::operator()(const A& a, const B& b) const {
  if (a.TextCount() != b.TextCount() || a.NumberCount() != b.NumberCount()) return false;
  auto view = [](const CString& sz) { return std::wstring_view(sz.GetString(), static_cast<size_t>(sz.GetLength())); };
  for (size_t i = 0; i < a.TextCount(); i++)
    if (view(a.Text(i)) != view(b.Text(i))) return false;
  for (size_t i = 0; i < a.NumberCount(); i++)
    if (a.Number(i) != b.Number(i)) return false;
  return true;
}

CProjectSaveCache::SState CProjectSaveCache::SView::Copy() const {
  SState state;
  state.texts.reserve(nTexts);
  // The view only points to the unit's texts; the copy owns its own and so outlives a change to
  // the unit.
  for (size_t i = 0; i < nTexts; i++) state.texts.push_back(*texts[i]);
  state.numbers.assign(numbers, numbers + nNumbers);
  return state;
}

// The unit's keys, model and fan speed.
CProjectSaveCache::SView CProjectSaveCache::UnitView(const CUnit& unit) {
  SView view;
  for (const CString* pText : {&unit.m_szProductName, &unit.m_szContents, &unit.m_szRefrigerant, &unit.m_szSeries,
                               &unit.m_szPrefix, &unit.m_szModel})
    view.texts[view.nTexts++] = pText;
  view.numbers[view.nNumbers++] = unit.m_nFanSpeed;
  return view;
}

// The keys and the fields of a reload, the air flows and noise levels included.
CProjectSaveCache::SView CProjectSaveCache::ModelView(const CUnit& unit) {
  SView view = UnitView(unit);
  // With 19 fields this comes to 25 of the view's 32 texts, and the loop below to 15 of its 16
  // numbers. The arrays are filled without a bound test, so further fields must still fit.
  for (CString CUnit::*pField : kModelFields) view.texts[view.nTexts++] = &(unit.*pField);
  for (int i = 0; i < 7; i++) {
    view.numbers[view.nNumbers++] = unit.m_nAirFlow[i];
    view.numbers[view.nNumbers++] = unit.m_nNoise[i];
  }
  return view;
}

CProjectSaveCache::CProjectSaveCache(const CList<CRowData*, CRowData*>& rows) {
  m_rowIndex.Reserve(static_cast<size_t>(rows.GetCount()));
  int i = 0;
  for (POSITION pos = rows.GetHeadPosition(); pos != nullptr; i++) {
    const CRowData* pRow = rows.GetNext(pos);
    if (m_rowIndex.Find(pRow) == nullptr) m_rowIndex[pRow] = i;  // a row listed twice keeps its first place
  }
}

int CProjectSaveCache::RowIndex(CRowData* pRow) const {
  const int* pIndex = m_rowIndex.Find(pRow);
  return pIndex != nullptr ? *pIndex : -1;
}

void CProjectSaveCache::IndexSystem(const CUnitSystem& system) {
  // The system is known by its address alone, so its lists must stay as they are between calls.
  // Asking about two systems in turn rebuilds the tables at each change.
  if (m_pIndexedSystem == &system) return;
  m_pIndexedSystem = &system;
  m_nodeIndex = CPointerTable<int>();
  m_unitIndex = CPointerTable<int>();
  m_nodeIndex.Reserve(static_cast<size_t>(system.m_EquipmentAr.GetSize()));
  for (INT_PTR i = 0; i < system.m_EquipmentAr.GetSize(); i++) {
    const CEquipmentMap* pNode = system.m_EquipmentAr[i];
    if (m_nodeIndex.Find(pNode) == nullptr) m_nodeIndex[pNode] = static_cast<int>(i);
  }
  m_unitIndex.Reserve(static_cast<size_t>(system.m_RowList.GetCount()));
  int i = 0;
  for (POSITION pos = system.m_RowList.GetHeadPosition(); pos != nullptr; i++) {
    const CRowData* pRow = system.m_RowList.GetNext(pos);
    if (pRow != nullptr && m_unitIndex.Find(&pRow->m_Unit) == nullptr) m_unitIndex[&pRow->m_Unit] = i;
  }
}

int CProjectSaveCache::NodeIndex(const CUnitSystem& system, const CEquipmentMap* pNode) {
  IndexSystem(system);
  const int* pIndex = m_nodeIndex.Find(pNode);
  return pIndex != nullptr ? *pIndex : -1;
}

int CProjectSaveCache::UnitIndex(const CUnitSystem& system, const CUnit* pUnit) {
  IndexSystem(system);
  const int* pIndex = pUnit != nullptr ? m_unitIndex.Find(pUnit) : nullptr;
  return pIndex != nullptr ? *pIndex : -1;
}

void CProjectSaveCache::ReadModelInfo(CUnit& unit) {
  // A reload depends on the unit's keys, model, fan speed and the fields it
  // may leave as they were; equal inputs give equal fields.
  const SView before = ModelView(unit);
  auto it = m_modelInfo.find(before);
  if (it != m_modelInfo.end()) {
    // The unit's fields equal the key's: nothing to set when the reload kept them.
    if (!it->second.bUnchanged) SetModelState(unit, it->second.texts, it->second.numbers);
    return;
  }
  // The copy has to be taken before the reload, because the view points into the very fields the
  // reload overwrites.
  SState key = before.Copy();
  unit.ReadModelInfo();
  SState after;
  // A hit restores only the fields gathered here, so a field that CUnit::ReadModelInfo sets has to
  // be among them to reach units served from the map.
  for (CString CUnit::*pField : kModelFields) after.texts.push_back(unit.*pField);
  for (int i = 0; i < 7; i++) {
    after.numbers.push_back(unit.m_nAirFlow[i]);
    after.numbers.push_back(unit.m_nNoise[i]);
  }
  // The key holds the unit's keys first, then the same fields in the same order.
  const size_t nKeys = key.texts.size() - after.texts.size();
  // The key has 25 texts and the answer 19, so nKeys is 6 and the comparison starts at the seventh
  // text. The key's 15 numbers are matched from the end, which skips the fan speed.
  after.bUnchanged = std::equal(after.texts.begin(), after.texts.end(), key.texts.begin() + static_cast<std::ptrdiff_t>(nKeys)) &&
                     std::equal(after.numbers.begin(), after.numbers.end(), key.numbers.end() - static_cast<std::ptrdiff_t>(after.numbers.size()));
  m_modelInfo.emplace(std::move(key), std::move(after));
}

CString CProjectSaveCache::DwgFile(CUnit& unit) {
  // Emptied first, the field shows afterwards whether the reload gave a drawing. It is also part
  // of the key, so units that differed only in its old value share one entry.
  unit.m_szDwgFile.Empty();
  ReadModelInfo(unit);
  if (unit.m_szDwgFile.IsEmpty() && g_pProductCatalogue != nullptr)
    unit.m_szDwgFile = g_pProductCatalogue->GetIndexContent(&unit).m_szDwg;
  return unit.m_szDwgFile;
}

CString CProjectSaveCache::SeriesBmpFile(CUnit& unit) {
  // The model fields are left out of this key, so the path must depend on the six texts and the
  // fan speed alone.
  const SView key = UnitView(unit);
  auto it = m_seriesBmp.find(key);
  if (it != m_seriesBmp.end()) return it->second;
  return m_seriesBmp.emplace(key.Copy(), unit.GetSeriesBmpFilePath()).first->second;
}

CString CProjectSaveCache::MSMinCurrent(const CString& szModel) {
  return Remember(m_msMinCurrent, szModel, [&szModel]() { return GetMSMinCurrent(szModel); });
}

CString CProjectSaveCache::MSPower(const CString& szModel) {
  return Remember(m_msPower, szModel, [&szModel]() { return GetMSPower(szModel); });
}

CString CProjectSaveCache::LoadText(double dbKW) {
  // As bits, 0.0 and -0.0 become two entries, and a NaN, which never equals itself as a double, is
  // still found again.
  return Remember(m_loadText, std::bit_cast<uint64_t>(dbKW), [dbKW]() { return ConvertLoadFromKW(dbKW, TRUE); });
}

const CString& CProjectSaveCache::PipeSizeText(const CString& szSize) {
  const std::wstring_view size(szSize.GetString(), static_cast<size_t>(szSize.GetLength()));
  for (const auto* pRecent : m_recentSizes)
    if (pRecent != nullptr &&
        std::wstring_view(pRecent->first.GetString(), static_cast<size_t>(pRecent->first.GetLength())) == size)
      return pRecent->second;
  auto it = m_pipeSizeText.find(szSize);
  if (it == m_pipeSizeText.end()) it = m_pipeSizeText.emplace(szSize, ConvertPipeSizeToDisplay(szSize)).first;
  // The four slots are reused in turn: the fifth size added gets 4 % 4 = 0 and replaces the first.
  m_recentSizes[m_nNextRecent++ % std::size(m_recentSizes)] = &*it;
  return it->second;
}

double CProjectSaveCache::MaxPipeLengthToLastAhu(CEquipmentMap* pNode) {
  const CUnitSystem* pSystem = pNode != nullptr ? pNode->GetUnitSystem() : nullptr;
  // The lengths kept belong to one system and a node of another drops them, so they help only when
  // nodes are asked about system by system.
  if (pSystem != m_pAhuSystem) {
    m_ahuLengths.Forget();
    m_pAhuSystem = pSystem;
  }
  return m_ahuLengths(pNode);
}

const CString& CProjectSaveCache::DimensionText(const CString& szList) {
  auto it = m_dimensionText.find(szList);
  if (it == m_dimensionText.end()) it = m_dimensionText.emplace(szList, DimmensionInchTomm(szList)).first;
  return it->second;
}

CString CProjectSaveCache::Translated(const wchar_t* szLabel) {
  // The key is the label's text and not its address, so equal labels from different places share
  // one entry.
  const CString szKey(szLabel);
  return Remember(m_translated, szKey, [&szKey]() { return TranslateString(szKey); });
}

CString CProjectSaveCache::LoadUnitText() {
  // A flag marks the text as read, so even an empty unit text would not be asked for again.
  if (!m_bLoadUnit) {
    m_szLoadUnit = GetLoadUnitText(0);
    m_bLoadUnit = true;
  }
  return m_szLoadUnit;
}

int CProjectSaveCache::OduCapacityModeForRatio() {
  if (m_nOduCapacityMode < 0) m_nOduCapacityMode = getOdu_capacity_mode_for_ratio();
  return m_nOduCapacityMode;
}

CInUnitMap::SActive CProjectSaveCache::Active(const CInUnitMap& node) {
  const CUnitSystem* pSystem = node.GetUnitSystem();
  auto it = m_limits.find(pSystem);
  // The first node asked gives the limits for the other nodes of its system, so GetOutdoorLimits
  // must depend on the system alone.
  if (it == m_limits.end()) it = m_limits.emplace(pSystem, node.GetOutdoorLimits()).first;
  return node.GetActive(it->second);
}

const CString& CProjectSaveCache::LengthText(double dbMetres) {
  // The kind is part of the key, so a length of 5 and a load of 5 do not meet. %g shows six
  // significant digits, so a converted 12.34567 reads 12.3457.
  return Label(kLengthLabel, {dbMetres}, [dbMetres]() {
    CString szText;
    szText.Format(L"%g%s", ConvertLengthFromMetre(dbMetres), GetLengthUnitText(0).GetString());
    return szText;
  });
}
