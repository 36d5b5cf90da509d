// Answers that one project save asks again and again: the rows' positions in
// the project's list and the catalogue lookups repeated per unit. Kept for
// the duration of one save only, so the product database cannot change
// beneath it; every answer is the one the direct lookup gives.
#pragma once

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

 private:
  // Keys and remembered fields are lists of whole texts, never texts joined
  // with a separator: a unit's text may hold any character.
  using Texts = std::vector<CString>;
  // Orders lists of texts by their texts. The lists' own ordering would not:
  // CString has no three-way comparison, so it compares the buffers' addresses
  // its conversion to a pointer gives, and no key would ever be found again.
  struct STextsLess {
    bool operator()(const Texts& a, const Texts& b) const;
  };
  std::unordered_map<const CRowData*, int> m_rowIndex;
  // The unit's catalogue fields after a model reload, by the unit's keys,
  // model, fan speed and fields before.
  std::map<Texts, Texts, STextsLess> m_modelInfo;
  std::map<Texts, CString, STextsLess> m_seriesBmp;
  std::map<CString, CString> m_msMinCurrent;
  std::map<CString, CString> m_msPower;
};
