// The next free default number of an indoor unit of one system. A unit is
// shown under its name, or while the name is empty under the project's
// indoor-unit prefix followed by its number; unlike the system's own rule
// (CUnitSystem::GetNextInUnitDefaultNo, which looks at the names only) this
// one also counts the numbers of unnamed units, so that units numbered one
// after the other in one operation get different numbers.
#pragma once

#include "afxcoll.h"

class CUnitSystem;

class AFX_EXT_CLASS CDefaultInUnitNo {
 public:
  explicit CDefaultInUnitNo(CUnitSystem* pSystem);
  CDefaultInUnitNo();
  CDefaultInUnitNo(const CDefaultInUnitNo&) = delete;
  CDefaultInUnitNo& operator=(const CDefaultInUnitNo&) = delete;
  ~CDefaultInUnitNo();

  // Appends the text, or the candidate name of the number, to the taken names.
  void AddString(CString szText);
  void AddString(int nNo);
  // Rebuilds the taken names from the numbers of the system's indoor units;
  // 0 without a system.
  int Check();
  // 1 when the candidate name of the number is taken, by the list or by the
  // name of an indoor unit of the system.
  int IsHaveNo(int nNo);
  // The smallest number from 1 whose candidate name is free; 1 without a system.
  int GetDefaultInUnitNo();

 private:
  // The project's indoor-unit prefix followed by the number.
  static CString CandidateName(int nNo);

  CStringArray m_arNames;
  CUnitSystem* m_pUnitSystem = nullptr;
};
