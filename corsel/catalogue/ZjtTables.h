// The branch-joint adapter catalogues of the product database, read once with
// the product catalogue: the older table "ZJT" (an adapter model per joint
// outlet and diameter range) and the adapter fittings of "tb_zjt" with their
// interfaces, searched as chains from a joint's size limit to the pipe size
// with the ranges of "tb_zjt_cal_items".
#pragma once

#include "afx.h"
#include "afxtempl.h"

// One row of "ZJT".
class AFX_EXT_CLASS CZjtQuery {
 public:
  // Usable when either bound is set.
  bool IsValid() const { return m_dbMin != 0 || m_dbMax != 0; }

  CString m_szBranchModel;
  CString m_szZJTModel;
  double m_dbMin = 0;  // exclusive diameter bounds; both 0 makes the row unusable
  double m_dbMax = 0;
  int m_nStyle = 0;  // outlet: "L_D" 0, "L_U" 1, "G_D" 2, "G_U" 3
};

class AFX_EXT_CLASS CZjtQueryArray : public CArray<CZjtQuery, const CZjtQuery&> {
 public:
  // Appends the rows of "ZJT" whose outlet text is one of the four codes
  // (exact case); run once per catalogue.
  void ReadZjtQueryTable();
  // The adapter of the first usable row of the joint model and outlet whose
  // bounds hold the diameter strictly; empty when none does.
  CString FindZjtModel(const CString& szBranchModel, double dbDiameter, int nStyle) const;
};

// One end of an adapter fitting, from its text: "OD<size>" an outside
// diameter, "ID<size>" an inside one (any case); other texts an inside end
// without size.
class AFX_EXT_CLASS CInterface {
 public:
  CInterface() = default;
  explicit CInterface(CString szText);

  CString m_szDiameter;
  int m_nKind = 0;  // 1 outside diameter ("OD"), 0 inside ("ID")
};

// One adapter fitting of "tb_zjt" with its interfaces, which it owns.
class AFX_EXT_CLASS CNewZJT {
 public:
  CNewZJT() = default;
  CNewZJT(const CNewZJT&) = delete;
  CNewZJT& operator=(const CNewZJT&) = delete;
  virtual ~CNewZJT();

  // The size of the first interface when it is an outside end; else empty.
  CString GetOutsideDiameter() const;
  // Appends the inside ends from the second interface on; returns the
  // array's count.
  int GetInsideInterfaces(CArray<CInterface*, CInterface*>& arInterfaces) const;

  CString m_szModel;
  CArray<CInterface*, CInterface*> m_InterfaceAr;
};

// The adapter fittings; the array owns them.
class AFX_EXT_CLASS CNewZJTArray : public CArray<CNewZJT*, CNewZJT*> {
 public:
  CNewZJTArray() = default;
  CNewZJTArray(const CNewZJTArray&) = delete;
  CNewZJTArray& operator=(const CNewZJTArray&) = delete;
  ~CNewZJTArray() override;

  // Appends the fittings of "tb_zjt"; run once per catalogue.
  void ReadNewZjtTable();
  // The adapters, joined by "+", between a joint's interface and a pipe of
  // the size: empty when the pipe fits the joint's single size range of
  // "tb_zjt_cal_items", for an outlet interface, or without exactly one range.
  CString GetNewZjtModels(const CString& szPipeSize, const CString& szJointModel, int nType, int nInterfaceType,
                          int nPipeType) const;

 private:
  // Appends the adapters that lead from the size to the pipe size, each once.
  void SearchChain(double dbPipe, const CString& szSize, const CString& szParentModel, CStringArray& arModels) const;
};

// The diameter range one row of "tb_zjt_cal_items" gives a joint's interface.
class AFX_EXT_CLASS CZjtCalItemDiameter {
 public:
  CString m_szMinDiameter;
  CString m_szMaxDiameter;
};

// Appends the ranges of the joint model, type, interface type and pipe type;
// 1 when at least one row was read.
AFX_EXT_API int ReadZjtCalItems(const CString& szModel, int nType, int nInterfaceType, int nPipeType,
                                CArray<CZjtCalItemDiameter, const CZjtCalItemDiameter&>& arItems);
