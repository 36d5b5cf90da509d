// Lists of unit models turned into display texts: equal texts grouped with
// their count (the dimensions of a combination), and the model name of a
// custom outdoor combination built from a pattern.
#pragma once

#include "afx.h"
#include "afxcoll.h"

class AFX_EXT_CLASS ModelCountList {
 public:
  // One distinct text with the number of times it occurs.
  struct Item {
    CString m_szText;
    int m_nCount = 0;
  };

  explicit ModelCountList(const CStringArray& arModels);
  ModelCountList(const ModelCountList&) = delete;
  ModelCountList& operator=(const ModelCountList&) = delete;
  ~ModelCountList();

  // Replaces the texts; returns their number.
  int SetList(const CStringArray& arModels);
  // "(%s)*%d" per distinct text, in order of first appearance, joined by "\n".
  CString GetText();
  BOOL HasItem(const CString& szText) const;
  // How often the text stands in the list (exact comparison).
  int CountOf(const CString& szText) const;

  CStringArray m_ArrayModel;
  CArray<Item*, Item*> m_ArrayItem;  // owned
};

class AFX_EXT_CLASS CustomModuleList {
 public:
  explicit CustomModuleList(CString szPattern) : m_szPattern(szPattern) {}

  void Add(double dbCapacity, int nCount, CString szModel);
  // The combination's model name from the pattern: "#" the total capacity x 10,
  // "**" the total count in three digits (else "*" the count), "@" the sum of
  // the modules' numbers at the marker's position in three digits. The list
  // receives the module models.
  CString FormatCustomOutUnitModel(CStringArray& arModels);
  // The sum of the numbers of two or more digits that stand at the position
  // in the models and are followed by a character that is no digit.
  int SumNumbersAt(const CStringArray& arModels, int nPosition) const;

  CString m_szPattern;
  double m_dbTotalCapacity = 0.0;  // kW
  int m_nTotalCount = 0;
  CStringArray m_ArrayModel;
};
