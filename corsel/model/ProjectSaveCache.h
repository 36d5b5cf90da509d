// Answers that one project save asks again and again: the rows' positions in
// the project's list and the catalogue lookups repeated per unit. Kept for
// the duration of one save only, so the product database cannot change
// beneath it; every answer is the one the direct lookup gives.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "afx.h"
#include "afxtempl.h"

class CRowData;
class CUnit;

class CProjectSaveCache {
 public:
  explicit CProjectSaveCache(const CList<CRowData*, CRowData*>& rows);
  CProjectSaveCache(const CProjectSaveCache&) = delete;
  CProjectSaveCache& operator=(const CProjectSaveCache&) = delete;

  // The row's position in the project's list; -1 when it is not there.
  int RowIndex(CRowData* pRow) const;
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
  CString PipeSizeText(const CString& szSize);
  CString Translated(const wchar_t* szLabel);
  CString LoadUnitText();

 private:
  // A unit's state as a key or a remembered answer: whole texts (never texts
  // joined with a separator: a unit's text may hold any character) and
  // numbers.
  struct SState {
    std::vector<CString> texts;
    std::vector<int> numbers;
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
  // Orders states by their texts, then their numbers (CString has no
  // three-way comparison: a list of them ordered by its own would compare
  // the buffers' addresses, and no key would ever be found again).
  struct SLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const;
  };
  static SView UnitView(const CUnit& unit);
  static SView ModelView(const CUnit& unit);

  std::unordered_map<const CRowData*, int> m_rowIndex;
  // The unit's catalogue fields after a model reload, by the unit's keys,
  // model, fan speed and fields before.
  std::map<SState, SState, SLess> m_modelInfo;
  std::map<SState, CString, SLess> m_seriesBmp;
  std::map<CString, CString> m_msMinCurrent;
  std::map<CString, CString> m_msPower;
  // By the load's bits: two loads that print alike but differ are two keys.
  std::unordered_map<uint64_t, CString> m_loadText;
  std::map<CString, CString> m_pipeSizeText;
  std::map<CString, CString> m_translated;
  CString m_szLoadUnit;
  bool m_bLoadUnit = false;
};
