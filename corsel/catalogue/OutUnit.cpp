#include "OutUnit.h"

#include <algorithm>

#include "CustomSwitch.h"
#include "FileTools.h"
#include "IDPEx.h"
#include "Language.h"
#include "DesignMessageBoxes.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "ResourceDll.h"

namespace {

void ShowError(const wchar_t* szKey) { _3MessageBox(TranslateString(CString(L"\"") + szKey + L"\"")); }

CIndexContent IndexOf(const CUnit* pUnit) {
  return g_pProductCatalogue ? g_pProductCatalogue->GetIndexContent(pUnit) : CIndexContent();
}

}  // namespace

COutUnit::COutUnit() { m_UnitPipeAr.SetSize(6); }

COutUnit::~COutUnit() {
  for (CBranch* pBranch : m_BranchAr) delete pBranch;
  m_BranchAr.RemoveAll();
}

// ---------------------------------------------------------------------------
// Capacities and power inputs

CString COutUnit::GetModelCapacity() {
  if (m_nCustomSelectMode == 0) return CUnit::GetModelCapacity();
  int nSum = 0;
  for (const CString& szModule : m_szUnitModelAr) nSum += QueryColumnByModel(szModule);
  CString szText;
  szText.Format(L"%d", nSum);
  return szText;
}

namespace {

template <class Query>
CString SumOverModules(const CStringArray& arModules, Query query) {
  double dbSum = 0;
  for (const CString& szModule : arModules) dbSum += query(szModule);
  CString szText;
  szText.Format(L"%g", dbSum);
  return szText;
}

}  // namespace

CString COutUnit::GetCoolCapacity() {
  if (m_nCustomSelectMode == 0) return CUnit::GetCoolCapacity();
  return SumOverModules(m_szUnitModelAr, [this](const CString& szModule) { return QueryCapacityTH(szModule); });
}

CString COutUnit::GetSensibleCapacity() {
  if (m_nCustomSelectMode == 0) return CUnit::GetSensibleCapacity();
  return SumOverModules(m_szUnitModelAr, [this](const CString& szModule) { return QueryCapacitySH(szModule); });
}

CString COutUnit::GetHeatCapacity() {
  if (m_nCustomSelectMode == 0) return CUnit::GetHeatCapacity();
  return SumOverModules(m_szUnitModelAr, [this](const CString& szModule) { return QueryCapacityHC(szModule); });
}

double COutUnit::GetCoolPowerInput() {
  if (!IsCalculateODUPower()) return m_dbCoolPowerInput;
  return __tstof(ToStringBit(m_dbCalCoolPowerInput, 2));
}

double COutUnit::GetHeatPowerInput() {
  if (!IsCalculateODUPower()) return m_dbHeatPowerInput;
  return __tstof(ToStringBit(m_dbCalHeatPowerInput, 2));
}

// ---------------------------------------------------------------------------
// Project-file record

void COutUnit::SaveData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  pItem->SetSubValue(L"m_nMaxInUnitCount", m_nMaxInUnitCount);
  pItem->SetSubValue(L"m_dbBasicRefriVolumn", m_dbBasicRefriVolumn);
  pItem->SetSubValue(L"m_dbAddRefriVolumn", m_dbAddRefriVolumn);
  pItem->SetSubValue(L"m_szNo", m_szNo);
  // For the drafting program; not read back.
  pItem->SetSubValue(L"GetCommbinLinkModelAr", GetCombinationModules());
  pItem->SetSubValue(L"m_szBranchModel", m_szBranchModel);
  pItem->SetSubValue(L"m_nUnitPipeCount", m_nUnitPipeCount);
  for (int i = 0; i < 6; i++) {
    CString szKey;
    szKey.Format(L"UNITPIPE%d", i);
    pItem->SetSubValue(szKey, CString());
    CIDPEx* pPipe = pItem->GetSubItem(szKey);
    if (pPipe == nullptr) continue;
    pPipe->SetSubValue(L"szPipeDN", m_UnitPipeAr[i].szPipeDN);
    pPipe->SetSubValue(L"szLength", m_UnitPipeAr[i].szLength);
  }
  pItem->SetSubValue(L"m_szUnitModelAr", static_cast<int>(m_szUnitModelAr.GetSize()));
  for (INT_PTR i = 0; i < m_szUnitModelAr.GetSize(); i++) {
    CString szKey;
    szKey.Format(L"UnitModel%d", static_cast<int>(i));
    pItem->SetSubValue(szKey, m_szUnitModelAr[i]);
  }
  CUnit::SaveData(pItem);
}

void COutUnit::ReadData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  pItem->GetSubValue(L"m_nMaxInUnitCount", m_nMaxInUnitCount);
  pItem->GetSubValue(L"m_dbBasicRefriVolumn", m_dbBasicRefriVolumn);
  pItem->GetSubValue(L"m_dbAddRefriVolumn", m_dbAddRefriVolumn);
  pItem->GetSubValue(L"m_szNo", m_szNo);
  pItem->GetSubValue(L"m_nUnitPipeCount", m_nUnitPipeCount);
  while (m_UnitPipeAr.GetSize() < 6) m_UnitPipeAr.Add(UNITPIPE());
  for (int i = 0; i < 6; i++) {
    CString szKey;
    szKey.Format(L"UNITPIPE%d", i);
    CIDPEx* pPipe = pItem->GetSubItem(szKey);
    if (pPipe == nullptr) continue;
    pPipe->GetSubValue(L"szPipeDN", m_UnitPipeAr[i].szPipeDN);
    pPipe->GetSubValue(L"szLength", m_UnitPipeAr[i].szLength);
  }
  int nModules = 0;
  pItem->GetSubValue(L"m_szUnitModelAr", nModules);
  // A writer stores at most as many modules as a node has children.
  nModules = std::min(nModules, IDP_MAX_CHILDREN);
  for (int i = 0; i < nModules; i++) {
    CString szKey, szModel;
    szKey.Format(L"UnitModel%d", i);
    pItem->GetSubValue(szKey, szModel);
    m_szUnitModelAr.Add(szModel);
  }
  CUnit::ReadData(pItem);
}

void COutUnit::CopyFrom(const COutUnit& other) {
  if (this == &other) return;
  CUnit::CopyFrom(other);
  m_nMaxInUnitCount = other.m_nMaxInUnitCount;
  m_szPowerSupply = other.m_szPowerSupply;
  m_PipeCalRule = other.m_PipeCalRule;
  m_UnitPipeAr.Copy(other.m_UnitPipeAr);
  for (CBranch* pBranch : m_BranchAr) delete pBranch;
  m_BranchAr.RemoveAll();
  for (CBranch* pBranch : other.m_BranchAr) {
    auto* pCopy = new CBranch;
    if (pBranch != nullptr) *pCopy = *pBranch;
    m_BranchAr.Add(pCopy);
  }
  m_nCustomSelectMode = other.m_nCustomSelectMode;
  m_szUnitModelAr.Copy(other.m_szUnitModelAr);
  m_dbRatio = other.m_dbRatio;
  m_bCheckRatio = other.m_bCheckRatio;
}

// ---------------------------------------------------------------------------
// Small lookups

int COutUnit::GetUnitModelArray(CStringArray& arModels) const {
  arModels.Copy(m_szUnitModelAr);
  return static_cast<int>(arModels.GetSize());
}

int COutUnit::IsWaterSeries() { return IndexOf(this).m_szIsWSeries.CompareNoCase(L"YES") == 0 ? 1 : 0; }

int COutUnit::GetHorsePower(CString szModel) {
  CString szTable = GetCombinationTableName(IndexOf(this).m_szTableName);
  if (!GetProductConnection() || !GetProductConnection()->HasTable(szTable)) return 0;
  try {
    CAdoRecordSet rs;
    CString szSQL = L"select * From [" + szTable + L"] where [Model+Model+Model] = " + SqlQuoted(szModel);
    if (!OpenProductQuery(rs, szSQL) || rs.IsEOF()) return 0;
    return _wtoi(FieldText(rs, L"HorsePower"));
  } catch (const _com_error&) {
    ShowError(L"Database Find error!");
    return 0;
  }
}

CString COutUnit::GetCombinationModules() {
  if (m_nCustomSelectMode != 0) {
    CString szModules;
    for (const CString& szModule : m_szUnitModelAr) {
      if (!szModules.IsEmpty()) szModules += L"+";
      szModules += szModule;
    }
    return szModules;
  }
  try {
    CAdoRecordSet rs;
    if (!OpenProductTable(rs, GetCombinationTableName(IndexOf(this).m_szTableName)) || !MoveToModelRow(rs, m_szModel))
      return CString();
    rs.GetValueString(m_szTon, L"Ton");
    rs.GetValueString(m_szModelCapacity, L"ModelCapacity");
    if (__tstof(m_szModelCapacity) <= 0.1) rs.GetValueString(m_szModelCapacity, L"Capacity+Cooling+kW");
    CString szModules = FieldText(rs, L"_Model");
    return szModules.IsEmpty() ? m_szModel : szModules;
  } catch (const _com_error&) {
    ShowError(L"Database Find error!");
    return CString();
  }
}

CString COutUnit::GetCustomBmp(int nModules) {
  const CString szFamily = IndexOf(this).m_szModelString;
  if (szFamily.IsEmpty()) return CString();
  try {
    CAdoRecordSet rs;
    CString szSQL;
    szSQL.Format(L"Select * from _custom_odu_bmp_rule where [model_string] = %s and [odu_quantity] = %d",
                 SqlQuoted(szFamily).GetString(), nModules);
    if (!OpenProductQuery(rs, szSQL) || rs.IsEOF()) return CString();
    return FieldText(rs, L"bmp");
  } catch (const _com_error&) {
    ShowError(L"Database search Error");
    return CString();
  }
}

CString COutUnit::GetBMPFile() {
  if (m_nCustomSelectMode != 0) return BMPFilePath() + GetCustomBmp(static_cast<int>(m_szUnitModelAr.GetSize()));
  try {
    CAdoRecordSet rs;
    if (!OpenProductTable(rs, GetCombinationTableName(IndexOf(this).m_szTableName)) || !MoveToModelRow(rs, m_szModel))
      return CString();
    return BMPFilePath() + FieldText(rs, L"_BMP");
  } catch (const _com_error&) {
    ShowError(L"Database search Error");
    return CString();
  }
}

CString COutUnit::GetLinkModelText() {
  CStringArray arModules;
  SplitCString(arModules, GetCombinationModules(), L"+");
  CString szText;
  for (INT_PTR i = 0; i < arModules.GetSize(); i++) {
    if (i > 0) szText += L"+";
    szText += GetLinkModel(arModules[i]);
  }
  return szText;
}
