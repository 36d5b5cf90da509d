/*
 * Holds the product database's control-system records in three lists, for controllers, ZPN
 * networks and BMS systems, and tracks which of the latter two are chosen and in what quantity.
 * ReadControlSystemCatalogue must fill the lists first, because the reading methods only update
 * records that already exist. Choices then travel two ways: to and from a CIDPEx tree, by position
 * or by model, and to and from the controller list of the project's central group. Find serves the
 * lookups of styles, pictures and notices.
 */
#include "ControlSystemCatalogue.h"

#include <algorithm>

#include "IDPEx.h"
#include "Language.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "ProductDb.h"
#include "ResourceDll.h"
#include "Project.h"

void CControlSystemCatalogue::ReadControlSystemCatalogue() {
  // The lists are emptied before the query, so a failed query leaves them empty, and choices made
  // earlier are lost with the old records.
  m_ControllerArray.RemoveAll();
  m_ZPNArray.RemoveAll();
  m_BMSArray.RemoveAll();
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _ControlSystem")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      // A new record for each row keeps one row's values from carrying over into the next.
      CControlStyle style;
      CString szMaxUnitNum, szLinkUnitMode, szSelect, szShow, szDraw, szDefault, szType, szOnlyBrio, szRangeMix;
      rs.GetValueString(style.m_szModel, L"Model");
      rs.GetValueString(style.m_szKind, L"Kind");
      rs.GetValueString(style.m_szBmp, L"BMP");
      rs.GetValueString(szMaxUnitNum, L"MaxUnitNum");
      rs.GetValueString(szLinkUnitMode, L"nLinkUnitMode");
      rs.GetValueString(szSelect, L"bSelect");
      rs.GetValueString(style.m_szControlName, L"ControlName");
      rs.GetValueString(style.m_szNotice, L"Notice");
      rs.GetValueString(szShow, L"ISSHOW");
      rs.GetValueString(szDraw, L"ISDRAW");
      rs.GetValueString(style.m_szLinkBmp, L"LinkBmp");
      rs.GetValueString(szDefault, L"Default");
      rs.GetValueString(style.m_szDesc, L"Desc");
      rs.GetValueString(style.m_szLinkLineDesc, L"LinkLineDesc");
      rs.GetValueString(style.m_szStatisModel, L"statis_model");
      rs.GetValueString(style.m_szAssociationModel, L"association_model");
      rs.GetValueString(style.m_szDesc2, L"desc_2");
      rs.GetValueString(szType, L"Type");
      rs.GetValueString(szOnlyBrio, L"IsOnlyBrio");
      rs.GetValueString(szRangeMix, L"apply_range_mix");
      style.m_nMaxUnitNum = _wtoi(szMaxUnitNum);
      style.m_nLinkUnitMode = _wtoi(szLinkUnitMode);
      style.m_nType = _wtoi(szType);
      style.m_nApplyRangeMix = _wtoi(szRangeMix);
      szShow.MakeUpper();
      szDraw.MakeUpper();
      szDefault.MakeUpper();
      // The flags differ in what an empty text means: shown, drawn and selected stay on unless the
      // text is "NO", "NO" or "0", while default and only-brio are off unless it is "YES" or
      // "TRUE". Only the show, draw and default texts are upper-cased, so "true" does not set
      // only-brio.
      style.m_bIsShow = szShow != L"NO";
      style.m_bIsDraw = szDraw != L"NO";
      style.m_bDefault = szDefault == L"YES";
      style.m_bSelect = szSelect != L"0";
      style.m_bIsOnlyBrio = szOnlyBrio == L"TRUE";
      // _wtoi gives 0 for an empty or non-numeric text, so a drawn record without a usable maximum
      // gets 1.
      if (style.m_bIsDraw && style.m_nMaxUnitNum == 0) style.m_nMaxUnitNum = 1;
      // Hidden rows enter no list, nor do rows whose kind is none of the three below.
      if (!style.m_bIsShow) continue;
      if (style.m_szKind.CompareNoCase(L"Controller") == 0)
        m_ControllerArray.Add(style);
      else if (style.m_szKind.CompareNoCase(L"ZPN NetWork") == 0)
        m_ZPNArray.Add(style);
      else if (style.m_szKind.CompareNoCase(L"BMS System") == 0)
        m_BMSArray.Add(style);
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database error\""));
  }
}

namespace {

using CStyleList = CArray<CControlStyle, const CControlStyle&>;

// Indoor-unit controllers match ignoring case; with bLetterO a model with the
// letter O or the digit zero in its second place also finds the record written
// the other way (the first character compared exactly, the rest ignoring case).
bool IsSameControllerModel(const CString& szRecord, const CString& szModel, bool bLetterO) {
  if (szRecord.CompareNoCase(szModel) == 0) return true;
  if (!bLetterO || szRecord.GetLength() < 2 || szModel.GetLength() < 2 || szRecord[0] != szModel[0]) return false;
  auto isZero = [](wchar_t c) { return c == L'0' || c == L'O'; };
  if (!isZero(szRecord[1]) && !isZero(szModel[1])) return false;
  return szRecord.Mid(2).CompareNoCase(szModel.Mid(2)) == 0;
}

CString Translated(const CString& szKey) {
  // Without a language object the key itself serves as the text.
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, CString()) : szKey;
}

}  // namespace

// Searches the controllers first, then the ZPN and BMS lists, where the model must match exactly,
// case included; bLetterO affects the controllers alone. Controllers with an empty model are
// passed over. The pointer leads into a list, so it must not be kept across a reload or a sort.
const CControlStyle* CControlSystemCatalogue::Find(const CString& szModel, bool bLetterO) const {
  for (const CControlStyle& style : m_ControllerArray)
    if (!style.m_szModel.IsEmpty() && IsSameControllerModel(style.m_szModel, szModel, bLetterO)) return &style;
  for (const CStyleList* pList : {&m_ZPNArray, &m_BMSArray})
    for (const CControlStyle& style : *pList)
      if (style.m_szModel == szModel) return &style;
  return nullptr;
}

CControlStyle CControlSystemCatalogue::GetControlStyle(CString szModel) const {
  const CControlStyle* pStyle = Find(szModel, true);
  // An unknown model gives a default record, whose model is empty.
  return pStyle != nullptr ? *pStyle : CControlStyle();
}

CString CControlSystemCatalogue::GetBmpFile(CString szModel) const {
  if (szModel.IsEmpty()) return CString();
  const CControlStyle* pStyle = Find(szModel, true);
  // The path is built without checking that the file exists.
  return pStyle != nullptr ? BMPFilePath() + pStyle->m_szBmp : CString();
}

CString CControlSystemCatalogue::GetBmpFile_(CString szModel) const {
  const CControlStyle* pStyle = Find(szModel, true);
  if (pStyle == nullptr) return CString();
  // The variant with "_" before the name is preferred: for "a.bmp" the file "_a.bmp" is returned
  // if it exists, otherwise the path of "a.bmp".
  const CString szLarge = BMPFilePath() + L"_" + pStyle->m_szBmp;
  return FileExists(szLarge) ? szLarge : GetBmpFile(szModel);
}

CString CControlSystemCatalogue::GetNoticeInfo(CString szModel) const {
  // Here the letter O and the digit zero are not interchangeable, unlike in the picture lookups.
  const CControlStyle* pStyle = Find(szModel, false);
  if (pStyle == nullptr) return CString();
  return Translated(pStyle->m_szControlName) + L"\n" + Translated(pStyle->m_szNotice) + L"\n" +
         Translated(pStyle->m_szDesc);
}

// Takes the first default among the controllers; the argument stays unchanged when 0 is returned.
int CControlSystemCatalogue::GetDefaultControl(CControlStyle& style) const {
  for (const CControlStyle& candidate : m_ControllerArray) {
    if (candidate.m_bDefault) {
      style = candidate;
      return 1;
    }
  }
  return 0;
}

void CControlSystemCatalogue::GetControlFileAr(CStringArray& arFiles) const {
  arFiles.RemoveAll();
  for (const CStyleList* pList : {&m_BMSArray, &m_ZPNArray}) {
    for (const CControlStyle& style : *pList) {
      // The quantity decides here, not m_bSelect, so an unselected record with a quantity still
      // contributes its picture.
      if (style.m_nNum <= 0 || !style.m_bIsShow) continue;
      // A gateway's picture name is lower-cased; the folder keeps its case.
      CString szName = style.m_szLinkBmp;
      if (pList == &m_BMSArray) szName.MakeLower();
      const CString szPath = BMPFilePath() + szName;
      // Records that share a picture add it once.
      if (!IsHaveString(szPath, arFiles)) arFiles.Add(szPath);
    }
  }
}

// Replaces every ZPN and BMS record with exactly this model; controllers are not touched. The
// argument is a copy, so passing a record of these lists is fine.
void CControlSystemCatalogue::SetAt(CControlStyle style) {
  for (CStyleList* pList : {&m_ZPNArray, &m_BMSArray})
    for (CControlStyle& record : *pList)
      if (record.m_szModel == style.m_szModel) record = style;
}

// Counts the selected records, not their quantities: one record chosen with a quantity of 3 adds
// 1.
int CControlSystemCatalogue::Count() const {
  int nCount = 0;
  for (const CStyleList* pList : {&m_ZPNArray, &m_BMSArray})
    for (const CControlStyle& style : *pList)
      if (style.m_bSelect) nCount++;
  return nCount;
}

// Looks for the first shown ZPN record with a quantity, whatever its m_bSelect; the argument is
// written only on success.
int CControlSystemCatalogue::IsCenterControl(CControlStyle& style) const {
  for (const CControlStyle& record : m_ZPNArray) {
    if (record.m_bIsShow && record.m_nNum > 0) {
      style = record;
      return 1;
    }
  }
  return 0;
}

void CControlSystemCatalogue::Reset() {
  for (CStyleList* pList : {&m_ZPNArray, &m_BMSArray}) {
    for (CControlStyle& style : *pList) {
      style.m_bSelect = 0;
      style.m_nNum = 0;
      // Clearing the show flag also hides the records from GetControlFileAr and IsCenterControl,
      // even if a quantity is set later; reloading the catalogue sets the flag again.
      style.m_bIsShow = 0;
      style.m_bDefault = 0;
    }
  }
}

// Moves the only-brio records to the front, or to the back when nFront is 0, keeping the order
// inside both parts. With b1 and b2 only-brio, the list a, b1, c, b2 becomes b1, b2, a, c, or a,
// c, b1, b2 for 0.
void CControlSystemCatalogue::SortCenterControl(int nFront) {
  for (CStyleList* pList : {&m_ZPNArray, &m_BMSArray}) {
    CStyleList brio, others;
    for (const CControlStyle& style : *pList) (style.m_bIsOnlyBrio ? brio : others).Add(style);
    pList->RemoveAll();
    if (nFront != 0) pList->Append(brio);
    pList->Append(others);
    if (nFront == 0) pList->Append(brio);
  }
}

namespace {

// The first record whose model or display name equals the key reads its
// choice from the child; missing values leave it as it was.
void ReadChoice(CStyleList& list, const CString& szKey, CIDPEx* pChild) {
  for (CControlStyle& style : list) {
    if (style.m_szModel != szKey && style.m_szControlName != szKey) continue;
    pChild->GetSubValue(L"m_bSelect", style.m_bSelect);
    pChild->GetSubValue(L"m_nNum", style.m_nNum);
    // Stops at the first match, so a later record with the same model or name is not updated.
    return;
  }
}

// Adds to the list without looking for entries of the same model; a caller that wants a fresh list
// must empty it first, as SaveToProject does.
void AppendChosen(const CStyleList& list, HArrayController& central) {
  for (const CControlStyle& style : list) {
    // Both conditions must hold: a selected record with quantity 0 and an unselected one with
    // quantity 2 are both left out.
    if (!style.m_bSelect || style.m_nNum <= 0) continue;
    HController entry;
    entry.m_szModel = style.m_szModel;
    entry.m_bCheck = true;
    entry.m_nNum = style.m_nNum;
    entry.m_nType = style.m_nType;
    entry.m_bIsStandard = 0;
    central.Add(entry);
  }
}

}  // namespace

// Reads the form that SaveData_New writes, in which the child's key names the record. It walks the
// children that are present and does not use the stored count, so the order of the lists may have
// changed since saving.
void CControlSystemCatalogue::ReadData_New(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  for (const wchar_t* szList : {L"m_ZPNArray", L"m_BMSArray"}) {
    CIDPEx* pList = pItem->GetSubItem(szList);
    if (pList == nullptr) continue;
    CInterDpData* pData = pList->GetData();
    for (int i = 0; i < pData->GetChildCount(); i++) {
      const CString szKey = pData->GetKeyAt(i);
      CIDPEx* pChild = pList->GetSubValueFromKey(szKey);
      if (pChild == nullptr) continue;
      // Each key is tried on both lists, so a choice is still found when its record now stands in
      // the other list.
      ReadChoice(m_ZPNArray, szKey, pChild);
      ReadChoice(m_BMSArray, szKey, pChild);
    }
  }
  if (g_pProject == nullptr) return;
  HArrayController& central = g_pProject->m_CenterControlGroup.m_ArrayController;
  // The chosen records are appended behind the entries the project already holds, BMS before ZPN,
  // the reverse of the order in SaveToProject.
  AppendChosen(m_BMSArray, central);
  AppendChosen(m_ZPNArray, central);
}

// Rebuilds the project's central list from the current choices. Whatever it held before is
// dropped, including entries whose model is in neither list.
void CControlSystemCatalogue::SaveToProject() {
  if (g_pProject == nullptr) return;
  HArrayController& central = g_pProject->m_CenterControlGroup.m_ArrayController;
  central.RemoveAll();
  AppendChosen(m_ZPNArray, central);
  AppendChosen(m_BMSArray, central);
}

void CControlSystemCatalogue::ReadFromProject() {
  // All choices are cleared first, so a model that the project does not list ends up unchosen, as
  // does everything when no project is open.
  for (CStyleList* pList : {&m_ZPNArray, &m_BMSArray}) {
    for (CControlStyle& style : *pList) {
      style.m_bSelect = 0;
      style.m_nNum = 0;
    }
  }
  if (g_pProject == nullptr) return;
  const HArrayController& central = g_pProject->m_CenterControlGroup.m_ArrayController;
  for (const HController& entry : central) {
    for (CStyleList* pList : {&m_ZPNArray, &m_BMSArray}) {
      for (CControlStyle& style : *pList) {
        if (style.m_szModel != entry.m_szModel) continue;
        style.m_nNum = entry.m_nNum;
        // The quantity is taken over even for an unchecked entry: quantity 3 without the check
        // gives m_nNum 3 and m_bSelect 0, which AppendChosen then leaves out. If several entries
        // share a model, the last one counts.
        style.m_bSelect = entry.m_nNum != 0 && entry.m_bCheck ? 1 : 0;
      }
    }
  }
}

namespace {

// The order must match the local lists arrays in the save and read methods, which pair key n with
// list n. ReadData_New spells the same names out itself, so a renamed key has to change there too.
const wchar_t* const kListKeys[] = {L"m_ZPNArray", L"m_BMSArray"};

}  // namespace

// Numbers the children by position and stores no model, so ReadData has to meet the lists in the
// order they had here.
void CControlSystemCatalogue::SaveData(CIDPEx* pItem) const {
  if (pItem == nullptr) return;
  const CStyleList* lists[] = {&m_ZPNArray, &m_BMSArray};
  for (int n = 0; n < 2; n++) {
    pItem->SetSubValue(kListKeys[n], static_cast<int>(lists[n]->GetSize()));
    CIDPEx* pList = pItem->GetSubItem(kListKeys[n]);
    if (pList == nullptr) continue;
    for (INT_PTR i = 0; i < lists[n]->GetSize(); i++) {
      const CControlStyle& style = (*lists[n])[i];
      CString szKey;
      szKey.Format(L"%d", static_cast<int>(i));
      // The empty value creates the child that the next call fetches.
      pList->SetSubValue(szKey, CString());
      CIDPEx* pChild = pList->GetSubItem(szKey);
      if (pChild == nullptr) continue;
      pChild->SetSubValue(L"m_szControlName", style.m_szControlName);
      pChild->SetSubValue(L"m_bSelect", style.m_bSelect);
      pChild->SetSubValue(L"m_nNum", style.m_nNum);
    }
  }
}

// Counterpart of SaveData: child n updates record n, including its display name. Values that are
// missing leave the record as it was.
void CControlSystemCatalogue::ReadData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  CStyleList* lists[] = {&m_ZPNArray, &m_BMSArray};
  for (int n = 0; n < 2; n++) {
    CIDPEx* pList = pItem->GetSubItem(kListKeys[n]);
    if (pList == nullptr) continue;
    int nCount = 0;
    // The list item's own value is the record count that SaveData stored.
    pList->GetValue(nCount);
    // A child numbered beyond the current list has no record to update.
    const int nLimit = std::min<INT_PTR>(nCount, lists[n]->GetSize());
    for (int i = 0; i < nLimit; i++) {
      CString szKey;
      szKey.Format(L"%d", i);
      CIDPEx* pChild = pList->GetSubItem(szKey);
      if (pChild == nullptr) continue;
      CControlStyle& style = (*lists[n])[i];
      pChild->GetSubValue(L"m_szControlName", style.m_szControlName);
      pChild->GetSubValue(L"m_bSelect", style.m_bSelect);
      pChild->GetSubValue(L"m_nNum", style.m_nNum);
    }
  }
}

// Keys each child by model instead of position and leaves out the display name; ReadData_New is
// the matching reader.
void CControlSystemCatalogue::SaveData_New(CIDPEx* pItem) const {
  if (pItem == nullptr) return;
  const CStyleList* lists[] = {&m_ZPNArray, &m_BMSArray};
  for (int n = 0; n < 2; n++) {
    pItem->SetSubValue(kListKeys[n], static_cast<int>(lists[n]->GetSize()));
    CIDPEx* pList = pItem->GetSubItem(kListKeys[n]);
    if (pList == nullptr) continue;
    for (const CControlStyle& style : *lists[n]) {
      pList->SetSubValue(style.m_szModel, CString());
      CIDPEx* pChild = pList->GetSubValueFromKey(style.m_szModel);
      if (pChild == nullptr) continue;
      pChild->SetSubValue(L"m_bSelect", style.m_bSelect);
      pChild->SetSubValue(L"m_nNum", style.m_nNum);
    }
  }
}

// While this is null, ControllerCatalogue returns null.
HControllerCatalogueOwner* g_pControllerCatalogueOwner = nullptr;

// With bOpenOnly the catalogue is returned only while the owner's controller page is open. Callers
// must test for null and must not delete the result, which belongs to the owner.
CControlSystemCatalogue* ControllerCatalogue(bool bOpenOnly) {
  if (g_pControllerCatalogueOwner == nullptr) return nullptr;
  if (bOpenOnly && !g_pControllerCatalogueOwner->IsControllerPageOpen()) return nullptr;
  return &g_pControllerCatalogueOwner->GetControllerCatalogue();
}
