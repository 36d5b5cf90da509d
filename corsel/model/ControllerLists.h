// Controller choices: one entry (HController) and the list of entries
// (HArrayController) that every indoor unit holds twice and every central
// group once, with their project-file layout; and the older single-controller
// entry (Controller) of an indoor unit's controller array.
#pragma once

#include "afx.h"
#include "afxcoll.h"

class CIDPEx;
class CIDPRecordReader;
class CIDPRecordWriter;

struct AFX_EXT_CLASS HController {
  CString m_szModel;
  int m_nNum = 0;
  bool m_bCheck = false;
  int m_nType = -1;  // the catalogue's kind code: 0 wireless, 1 wired, 2 accessory, 4 group; -1 not set
  int m_bIsStandard = 0;
};

class AFX_EXT_CLASS HArrayController : public CArray<HController, const HController&> {
 public:
  HArrayController() = default;
  HArrayController(const HArrayController& other) = default;
  // Empties the list and appends copies of the other list's entries.
  HArrayController& operator=(const HArrayController& other) = default;
  ~HArrayController() override = default;

  // "m_ArrayController" (the count) with one "controller%d" per entry holding
  // "m_bCheck", "m_nNum", "m_nType", "m_szModel" and "m_bIsStandard".
  void SaveData(CIDPEx* pItem);
  // Appends the entries stored in the item; a missing child is skipped.
  void ReadData(CIDPEx* pItem);
  // The central group's form of the same layout, without "m_bIsStandard".
  void SaveGroupData(CIDPEx* pItem);
  void ReadGroupData(CIDPEx* pItem);
  // SaveData and ReadData on a record written whole or read from its bytes.
  void WriteRecord(CIDPRecordWriter& record) const;
  void ReadRecord(const CIDPRecordReader& record);

  // The quantities of the entries of a kind added up; szModel receives the
  // model of the last such entry (untouched when there is none). Kind 1 also
  // takes the group controllers (kind 4).
  int GetTypeQuantity(int nType, CString& szModel) const;
  // The first entry of the model (exact); 0 when none.
  int FindByModel(CString szModel, HController& entry) const;
  // Removes every entry of exactly that kind; the number of entries left.
  int RemoveByType(int nType);
  // "model#quantity" of the entries of a kind (-1 every entry, 1 kinds 1 and
  // 4, else exactly that kind), sorted ignoring case and joined with "+".
  CString GetModelsText(int nType) const;
};

// One entry of an indoor unit's controller array.
struct AFX_EXT_CLASS Controller {
  CString m_szControlModel;
  int m_bDrawControlModel = 0;
  CString m_szControlDesc;
  int m_nNum = 0;
};
