/*
 * Stores lists of controller choices under "m_ArrayController" and answers questions about them by
 * kind or model. Saving goes either into item nodes through SaveEntries or into a record writer
 * through WriteEntries, with the same keys, while both forms are read back by ReadEntries. A flag
 * decides whether "m_bIsStandard" takes part, so the group form does not keep that field. Totals
 * and texts match kinds through IsOfKind, whereas RemoveByType compares the kind exactly.
 */
#include "ControllerLists.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "IDPEx.h"
#include "IDPRecord.h"
#include "NumberedKey.h"

namespace {

// The "m_ArrayController" record of the list, as SaveEntries writes it.
void WriteEntries(const HArrayController& list, CIDPRecordWriter& record, bool bStandardFlag) {
  // The thread's writers, their memory kept from list to list (a save writes
  // two lists per indoor unit).
  [[gnu::tls_model("initial-exec")]] thread_local CIDPRecordWriter entries, entry;
  // The writers outlive the call, so whatever the previous list left in them must go before this
  // one is written.
  entries.Clear();
  entries.SetValue(static_cast<int>(list.GetSize()));
  for (INT_PTR i = 0; i < list.GetSize(); i++) {
    const HController& item = list[i];
    const NumberedKey szKey(L"controller", static_cast<int>(i));
    entry.Clear();
    entry.SetValue(CString());
    entry.SetSubValue(L"m_bCheck"_key, item.m_bCheck ? 1 : 0);
    entry.SetSubValue(L"m_nNum"_key, item.m_nNum);
    entry.SetSubValue(L"m_nType"_key, item.m_nType);
    entry.SetSubValue(L"m_szModel"_key, item.m_szModel);
    if (bStandardFlag) entry.SetSubValue(L"m_bIsStandard"_key, item.m_bIsStandard);
    entries.SetSubRecord(szKey, entry);
  }
  record.SetSubRecord(L"m_ArrayController"_key, entries);
}

void SaveEntries(HArrayController& list, CIDPEx* pItem, bool bStandardFlag) {
  if (pItem == nullptr) return;
  // Written before the lookup below, which needs the node to be there.
  pItem->SetSubValue(L"m_ArrayController", static_cast<int>(list.GetSize()));
  CIDPEx* pList = pItem->GetSubItem(L"m_ArrayController");
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < list.GetSize(); i++) {
    const HController& entry = list[i];
    CString szKey;
    szKey.Format(L"controller%d", static_cast<int>(i));
    pList->SetSubValue(szKey, CString());
    CIDPEx* pEntry = pList->GetSubItem(szKey);
    if (pEntry == nullptr) continue;
    pEntry->SetSubValue(L"m_bCheck", entry.m_bCheck ? 1 : 0);
    pEntry->SetSubValue(L"m_nNum", entry.m_nNum);
    pEntry->SetSubValue(L"m_nType", entry.m_nType);
    pEntry->SetSubValue(L"m_szModel", entry.m_szModel);
    if (bStandardFlag) pEntry->SetSubValue(L"m_bIsStandard", entry.m_bIsStandard);
  }
}

// Appends without emptying the list, so a caller that wants only the stored entries must start
// with an empty one.
void ReadEntries(HArrayController& list, const CIDPRecordReader& item, bool bStandardFlag) {
  const CIDPRecordReader entries = item.GetSubItem(L"m_ArrayController"_key);
  if (!entries) return;
  const CIDPRecordReader* pList = &entries;
  int nCount = 0;
  pList->GetValue(nCount);
  // A writer numbers the children from 0 and a node holds at most
  // IDP_MAX_CHILDREN of them: a damaged count never leads further.
  const int nLimit = std::min(nCount, IDP_MAX_CHILDREN);
  const int nChildren = pList->GetChildCount();
  // Gaps in the numbering are stepped over, and the loop stops early once every child has been
  // found. With a count of 5 and only controller0 and controller3 present, 1 and 2 are skipped, 3
  // raises nFound to 2, and 4 is never looked up.
  for (int i = 0, nFound = 0; i < nLimit && nFound < nChildren; i++) {
    CString szKey;
    szKey.Format(L"controller%d", i);
    const CIDPRecordReader entryRecord = pList->GetSubItem(szKey);
    if (!entryRecord) continue;
    const CIDPRecordReader* pEntry = &entryRecord;
    nFound++;
    HController entry;
    // The flag is stored as a number but held as a bool, so it is read through an int and any
    // non-zero value counts as checked.
    int bCheck = 0;
    pEntry->GetSubValue(L"m_bCheck"_key, bCheck);
    entry.m_bCheck = bCheck != 0;
    pEntry->GetSubValue(L"m_nNum"_key, entry.m_nNum);
    pEntry->GetSubValue(L"m_nType"_key, entry.m_nType);
    pEntry->GetSubValue(L"m_szModel"_key, entry.m_szModel);
    if (bStandardFlag) pEntry->GetSubValue(L"m_bIsStandard"_key, entry.m_bIsStandard);
    list.Add(entry);
  }
}

}  // namespace

void HArrayController::SaveData(CIDPEx* pItem) { SaveEntries(*this, pItem, true); }
void HArrayController::ReadData(CIDPEx* pItem) {
  if (pItem != nullptr) ReadEntries(*this, CIDPRecordReader(pItem), true);
}
void HArrayController::SaveGroupData(CIDPEx* pItem) { SaveEntries(*this, pItem, false); }
void HArrayController::ReadGroupData(CIDPEx* pItem) {
  if (pItem != nullptr) ReadEntries(*this, CIDPRecordReader(pItem), false);
}
void HArrayController::WriteRecord(CIDPRecordWriter& record) const { WriteEntries(*this, record, true); }
void HArrayController::ReadRecord(const CIDPRecordReader& record) { ReadEntries(*this, record, true); }

namespace {

// Kind 1 also takes the group controllers; -1 takes every entry where allowed.
bool IsOfKind(const HController& entry, int nType, bool bAnyForMinusOne) {
  // Without the flag, -1 is compared like any other kind and matches only entries whose m_nType is
  // itself -1.
  if (nType == -1 && bAnyForMinusOne) return true;
  if (nType == 1) return entry.m_nType == 1 || entry.m_nType == 4;
  return entry.m_nType == nType;
}

}  // namespace

// For kind 1, a wired entry A with quantity 2 followed by a group entry B with quantity 1 gives 3,
// and szModel becomes B.
int HArrayController::GetTypeQuantity(int nType, CString& szModel) const {
  int nQuantity = 0;
  for (const HController& entry : *this) {
    if (!IsOfKind(entry, nType, false)) continue;
    nQuantity += entry.m_nNum;
    szModel = entry.m_szModel;
  }
  return nQuantity;
}

// When nothing matches, entry keeps what the caller put in it.
int HArrayController::FindByModel(CString szModel, HController& entry) const {
  for (const HController& candidate : *this) {
    if (candidate.m_szModel == szModel) {
      entry = candidate;
      return 1;
    }
  }
  return 0;
}

int HArrayController::RemoveByType(int nType) {
  // Runs from the end because RemoveAt moves the later entries down, and a forward loop would skip
  // the one after each removal. Removing kind 1 leaves the group controllers in place.
  for (INT_PTR i = GetSize() - 1; i >= 0; i--)
    if (GetAt(i).m_nType == nType) RemoveAt(i);
  return static_cast<int>(GetSize());
}

CString HArrayController::GetModelsText(int nType) const {
  std::vector<CString> texts;
  for (const HController& entry : *this) {
    if (!IsOfKind(entry, nType, true)) continue;
    CString szText;
    // The sort below compares this whole text, so quantities order as characters: X#10 comes
    // before X#2.
    szText.Format(L"%s#%d", entry.m_szModel.GetString(), entry.m_nNum);
    texts.push_back(szText);
  }
  // Exchange sort: every later text that compares smaller comes into the
  // position (texts equal but for letter case keep this sort's order).
  for (size_t i = 0; i < texts.size(); i++)
    for (size_t j = i + 1; j < texts.size(); j++)
      if (texts[j].CompareNoCase(texts[i]) < 0) std::swap(texts[i], texts[j]);
  CString szJoined;
  for (const CString& szText : texts) {
    if (!szJoined.IsEmpty()) szJoined += L"+";
    szJoined += szText;
  }
  return szJoined;
}
