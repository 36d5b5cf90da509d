// Answers that one project save asks again and again: the rows' positions in
// the project's list and the catalogue lookups repeated per unit. Kept for
// the duration of one save only, so the product database cannot change
// beneath it; every answer is the one the direct lookup gives.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <unordered_map>
#include <vector>

#include "afx.h"
#include "AhuWalks.h"
#include "afxtempl.h"
#include "InUnitMap.h"
#include "PointerTable.h"

class CRowData;
class CUnit;
class CUnitSystem;

class CProjectSaveCache {
 public:
  explicit CProjectSaveCache(const CList<CRowData*, CRowData*>& rows);
  CProjectSaveCache(const CProjectSaveCache&) = delete;
  CProjectSaveCache& operator=(const CProjectSaveCache&) = delete;

  // The row's position in the project's list; -1 when it is not there.
  int RowIndex(CRowData* pRow) const;
  // A record made for a stamp of the system (CPictureStamps), not for the
  // file, leaves out where the wiring diagram put its symbols: the diagram
  // lays them out from the tree each time it draws, and writes them only
  // while it shows the system.
  bool m_bWithoutWiringPlaces = false;
  // CUnitSystem::GetEquipmentMapIndex and GetUnitIndex of the system being
  // saved (its node and row lists do not change while it is saved): the
  // first place of the node or of the row holding the unit; -1 when none.
  int NodeIndex(const CUnitSystem& system, const CEquipmentMap* pNode);
  int UnitIndex(const CUnitSystem& system, const CUnit* pUnit);
  // CUnit::ReadModelInfo, CUnit::GetDwgFile and CUnit::GetSeriesBmpFilePath.
  void ReadModelInfo(CUnit& unit);
  CString DwgFile(CUnit& unit);
  CString SeriesBmpFile(CUnit& unit);
  // GetMSMinCurrent and GetMSPower of a box model.
  CString MSMinCurrent(const CString& szModel);
  CString MSPower(const CString& szModel);
  // The display texts of the drafting program's labels: ConvertLoadFromKW of
  // a load in kW, grouped; ConvertPipeSizeToDisplay of a size text;
  // TranslateString of a fixed label; GetLoadUnitText(0). The unit settings
  // and the language do not change during a save.
  CString LoadText(double dbKW);
  const CString& PipeSizeText(const CString& szSize);
  // DimmensionInchTomm of a unit's dimension list.
  const CString& DimensionText(const CString& szList);
  CString Translated(const wchar_t* szLabel);
  CString LoadUnitText();
  // getOdu_capacity_mode_for_ratio, a setting of the program's switch file.
  int OduCapacityModeForRatio();
  // "%g" of a length in the display unit with the unit's text, as the pipe
  // length labels show it.
  const CString& LengthText(double dbMetres);
  // GetMaxPipeLengthToLastAhu of a node, the walks below kept for the nodes
  // above, those of one system at a time.
  double MaxPipeLengthToLastAhu(CEquipmentMap* pNode);
  // The indoor unit's actual capacities (CInUnitMap::GetActiveTH, SH, HC), its
  // system's outdoor limits worked out once per system.
  CInUnitMap::SActive Active(const CInUnitMap& node);
  // A label of one kind made once per distinct list of values (told apart by
  // their bits, so values that print alike but differ are made apart).
  enum ELabel { kActiveLoadLabel, kRoomLoadLabel, kLengthLabel };
  template <class Make>
  const CString& Label(ELabel eKind, std::initializer_list<double> values, Make make);

 private:
  // A unit's state as a key or a remembered answer: whole texts (never texts
  // joined with a separator: a unit's text may hold any character) and
  // numbers.
  struct SState {
    std::vector<CString> texts;
    std::vector<int> numbers;
    // As a reload's answer: the reload left the fields as they were.
    bool bUnchanged = false;
    size_t TextCount() const { return texts.size(); }
    const CString& Text(size_t i) const { return texts[i]; }
    size_t NumberCount() const { return numbers.size(); }
    int Number(size_t i) const { return numbers[i]; }
  };
  // The same read in place from a unit, so that a lookup copies nothing.
  struct SView {
    const CString* texts[32];
    size_t nTexts = 0;
    int numbers[16];
    size_t nNumbers = 0;
    size_t TextCount() const { return nTexts; }
    const CString& Text(size_t i) const { return *texts[i]; }
    size_t NumberCount() const { return nNumbers; }
    int Number(size_t i) const { return numbers[i]; }
    SState Copy() const;
  };
  // States hashed and compared by their texts and numbers; a view finds a
  // state without a copy.
  struct SHash {
    using is_transparent = void;
    template <class A>
    size_t operator()(const A& a) const;
  };
  struct SEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const;
  };
  static SView UnitView(const CUnit& unit);
  static SView ModelView(const CUnit& unit);

  CPointerTable<int> m_rowIndex;
  // The places in the system last asked about.
  void IndexSystem(const CUnitSystem& system);
  const CUnitSystem* m_pIndexedSystem = nullptr;
  CPointerTable<int> m_nodeIndex;
  CPointerTable<int> m_unitIndex;
  // The unit's catalogue fields after a model reload, by the unit's keys,
  // model, fan speed and fields before.
  std::unordered_map<SState, SState, SHash, SEqual> m_modelInfo;
  std::unordered_map<SState, CString, SHash, SEqual> m_seriesBmp;
  std::unordered_map<CString, CString> m_msMinCurrent;
  std::unordered_map<CString, CString> m_msPower;
  // By the load's bits: two loads that print alike but differ are two keys.
  std::unordered_map<uint64_t, CString> m_loadText;
  std::unordered_map<CString, CString> m_pipeSizeText;
  std::unordered_map<CString, CString> m_dimensionText;
  // The last few size texts asked for, compared before the map is searched:
  // a system's pipes have a few sizes. Entries of the map (which never moves them).
  const std::pair<const CString, CString>* m_recentSizes[4] = {};
  size_t m_nNextRecent = 0;
  std::unordered_map<CString, CString> m_translated;
  CString m_szLoadUnit;
  bool m_bLoadUnit = false;
  int m_nOduCapacityMode = -1;  // -1: not read yet
  std::unordered_map<const CUnitSystem*, CInUnitMap::SOutdoorLimits> m_limits;
  CMaxPipeLengthToLastAhu m_ahuLengths;
  const CUnitSystem* m_pAhuSystem = nullptr;  // the system of the walks m_ahuLengths knows
  struct SValues {
    uint64_t bits[8] = {};
    bool operator==(const SValues&) const = default;
  };
  struct SValuesHash {
    size_t operator()(const SValues& key) const {
      uint64_t h = 0;
      for (uint64_t n : key.bits) h = (h ^ n) * 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>(h ^ (h >> 31));
    }
  };
  std::unordered_map<SValues, CString, SValuesHash> m_labels;
  CString m_szUnkept;  // a label of too many values, made again each time
};

template <class Make>
const CString& CProjectSaveCache::Label(ELabel eKind, std::initializer_list<double> values, Make make) {
  if (values.size() >= std::size(SValues{}.bits)) {
    m_szUnkept = make();
    return m_szUnkept;
  }
  SValues key;
  key.bits[0] = static_cast<uint64_t>(eKind);
  size_t i = 1;
  for (double db : values) key.bits[i++] = std::bit_cast<uint64_t>(db);
  auto it = m_labels.find(key);
  if (it != m_labels.end()) return it->second;
  return m_labels.emplace(key, make()).first->second;
}
