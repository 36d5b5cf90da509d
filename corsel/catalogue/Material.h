// The bill of materials of a system (CMaterial) with its item records, and the
// project's material totals. Counting the items from the tree
// comes with the documents' own code; until then Count gives 0.
#pragma once

#include "Metric.h"
#include "afx.h"

class CUnitSystem;

// A branch joint with its quantity; the outdoor unit also lists the joints
// between its modules with it.
class AFX_EXT_CLASS CBranch final {
 public:
  CBranch() = default;
  CBranch(const CBranch&) = default;
  virtual CBranch& operator=(const CBranch&) = default;

  CString m_szModel;
  int m_nCount = 0;
};

// A unit of the bill of materials.
class AFX_EXT_CLASS CMUnit final {
 public:
  CMUnit() = default;
  CMUnit(const CMUnit&) = default;
  virtual CMUnit& operator=(const CMUnit&) = default;
  ~CMUnit() = default;

  CString m_szModel;
  CString m_szProductName;
  CString m_szContents;
  CString m_szPrefix;
  CString m_szRefrigerant;
  CString m_szSeries;
  int m_nCount = 0;
  CString m_szKind;
  CString m_szReserved;
  CString m_szCombination;  // the module composition of an outdoor unit
};

class AFX_EXT_CLASS CMaterial {
 public:
  CMaterial() = default;
  CMaterial(const CMaterial&) = delete;
  CMaterial& operator=(const CMaterial&) = delete;
  virtual ~CMaterial();

  // Recounts every item list from the owning system's tree and returns the
  // number of material rows; 0 without an owning system.
  int Count() { return 0; }

  CUnitSystem* m_pUnitSystem = nullptr;  // the owning system, not owned
  CArray<CMUnit*, CMUnit*> m_UnitAr;
};

// The project's material totals over all systems.
class AFX_EXT_CLASS CProjectMaterial {
 public:
  CProjectMaterial() = default;
  virtual ~CProjectMaterial() = default;
};

// The pipe sizes (length 0) and branch parts (count 0) of the pipe-size
// rules, each once, that the pipe dialog reads. The list owns its items.
class AFX_EXT_CLASS CPipeDimensionList {
 public:
  CPipeDimensionList() = default;
  CPipeDimensionList(const CPipeDimensionList&) = delete;
  CPipeDimensionList& operator=(const CPipeDimensionList&) = delete;
  ~CPipeDimensionList();

  void AddGasPipeSize(CString szSize);
  void AddBranchPart(CString szModel);
  // Reads every row of the pipe-size rules in table order: its gas size and
  // its branch part; 0 when the table cannot be read.
  int Load();

  CArray<CGasPipe*, CGasPipe*> m_GasPipeAr;
  CArray<CBranch*, CBranch*> m_BranchPartAr;
};
