#include "ControlSystemCatalogue.h"

#include "IDPEx.h"
#include "Language.h"
#include "DesignMessageBoxes.h"
#include "ProductDb.h"
#include "Project.h"

void CControlSystemCatalogue::ReadControlSystemCatalogue() {
  m_ControllerArray.RemoveAll();
  m_ZPNArray.RemoveAll();
  m_BMSArray.RemoveAll();
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _ControlSystem")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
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
      style.m_bIsShow = szShow != L"NO";
      style.m_bIsDraw = szDraw != L"NO";
      style.m_bDefault = szDefault == L"YES";
      style.m_bSelect = szSelect != L"0";
      style.m_bIsOnlyBrio = szOnlyBrio == L"TRUE";
      if (style.m_bIsDraw && style.m_nMaxUnitNum == 0) style.m_nMaxUnitNum = 1;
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

// Indoor-unit controllers match ignoring case; a model with the letter O or
// the digit zero in its second place also finds the record written the other way.
bool IsSameControllerModel(const CString& szRecord, const CString& szModel) {
  if (szRecord.CompareNoCase(szModel) == 0) return true;
  if (szRecord.GetLength() < 2 || szModel.GetLength() < 2 || szRecord[0] != szModel[0]) return false;
  auto isZero = [](wchar_t c) { return c == L'0' || c == L'O'; };
  if (!isZero(szRecord[1]) && !isZero(szModel[1])) return false;
  return szRecord.Mid(2).CompareNoCase(szModel.Mid(2)) == 0;
}

}  // namespace

CControlStyle CControlSystemCatalogue::GetControlStyle(CString szModel) const {
  for (const CControlStyle& style : m_ControllerArray)
    if (!style.m_szModel.IsEmpty() && IsSameControllerModel(style.m_szModel, szModel)) return style;
  for (const CControlStyle& style : m_ZPNArray)
    if (style.m_szModel == szModel) return style;
  for (const CControlStyle& style : m_BMSArray)
    if (style.m_szModel == szModel) return style;
  return CControlStyle();
}

int CControlSystemCatalogue::GetDefaultControl(CControlStyle& style) const {
  for (const CControlStyle& candidate : m_ControllerArray) {
    if (candidate.m_bDefault) {
      style = candidate;
      return 1;
    }
  }
  return 0;
}

CString CControlSystemCatalogue::GetNoticeInfo(CString szModels) const {
  CString szNotices;
  for (const CControlStyle& control : m_ControllerArray) {
    if (control.m_szModel != szModels || control.m_szNotice.IsEmpty()) continue;
    if (!szNotices.IsEmpty()) szNotices += L"\n";
    szNotices += control.m_szNotice;
  }
  return szNotices;
}

namespace {

// The first record whose model or display name equals the key reads its
// choice from the child; missing values leave it as it was.
void ReadChoice(CArray<CControlStyle, const CControlStyle&>& list, const CString& szKey, CIDPEx* pChild) {
  for (CControlStyle& style : list) {
    if (style.m_szModel != szKey && style.m_szControlName != szKey) continue;
    pChild->GetSubValue(L"m_bSelect", style.m_bSelect);
    pChild->GetSubValue(L"m_nNum", style.m_nNum);
    return;
  }
}

void AppendChosen(const CArray<CControlStyle, const CControlStyle&>& list, HArrayController& central) {
  for (const CControlStyle& style : list) {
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
      ReadChoice(m_ZPNArray, szKey, pChild);
      ReadChoice(m_BMSArray, szKey, pChild);
    }
  }
  if (g_pProject == nullptr) return;
  HArrayController& central = g_pProject->m_CenterControlGroup.m_ArrayController;
  AppendChosen(m_BMSArray, central);
  AppendChosen(m_ZPNArray, central);
}

HControllerCatalogueOwner* g_pControllerCatalogueOwner = nullptr;

CControlSystemCatalogue* ControllerCatalogue(bool bOpenOnly) {
  if (g_pControllerCatalogueOwner == nullptr) return nullptr;
  if (bOpenOnly && !g_pControllerCatalogueOwner->IsControllerPageOpen()) return nullptr;
  return &g_pControllerCatalogueOwner->GetControllerCatalogue();
}
