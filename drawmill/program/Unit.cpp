#include "Unit.h"

#include "FileTools.h"
#include "IDPEx.h"

void CUnit::WriteData(CIDPEx* /*pNode*/) const {
  // The drafting program only reads project files.
}

void CUnit::ReadData(CIDPEx* p) {
  if (p == nullptr) return;
  p->GetSubValue(L"m_szModel", m_szModel);
  p->GetSubValue(L"m_szCapacityTH", m_szCapacityTH);
  p->GetSubValue(L"m_szCapacityHC", m_szCapacityHC);
  p->GetSubValue(L"m_szCapacitySH", m_szCapacitySH);
  p->GetSubValue(L"m_szContents", m_szContents);
  p->GetSubValue(L"m_szProductName", m_szProductName);
  p->GetSubValue(L"m_nStyle", m_nStyle);
  p->GetSubValue(L"m_szRefrigerant", m_szRefrigerant);
  p->GetSubValue(L"m_szSeries", m_szSeries);
  p->GetSubValue(L"m_nFanSpeed", m_nFanSpeed);
  p->GetSubValue(L"m_szPower", m_szPower);
  p->GetSubValue(L"m_szMinCurrent", m_szMinCurrent);
  p->GetSubValue(L"m_szCurrent", m_szCurrent);
  p->GetSubValue(L"m_szRatedPower", m_szRatedPower);
  p->GetSubValue(L"m_szAirFlow", m_szAirFlow);
  p->GetSubValue(L"m_szSound", m_szSound);
  p->GetSubValue(L"m_szDimension", m_szDimension);
  p->GetSubValue(L"m_szWeight", m_szWeight);
  p->GetSubValue(L"m_szStaticPressure", m_szStaticPressure);
  p->GetSubValue(L"m_dbATH", m_dbATH);
  p->GetSubValue(L"m_dbASH", m_dbASH);
  p->GetSubValue(L"m_dbAHC", m_dbAHC);
  p->GetSubValue(L"m_bCheckManual", m_bCheckManual);
  p->GetSubValue(L"m_szCoolDBT", m_szCoolDBT);
  p->GetSubValue(L"m_szCoolRH", m_szCoolRH);
  p->GetSubValue(L"m_szCoolWBT", m_szCoolWBT);
  p->GetSubValue(L"m_szCoolRTC", m_szCoolRTC);
  p->GetSubValue(L"m_szCoolRSC", m_szCoolRSC);
  p->GetSubValue(L"m_szHeatDBT", m_szHeatDBT);
  p->GetSubValue(L"m_szHeatRTC", m_szHeatRTC);
  p->GetSubValue(L"m_nCoolSafelyFactor", m_nCoolSafelyFactor);
  p->GetSubValue(L"m_nHeatSafelyFactor", m_nHeatSafelyFactor);
  p->GetSubValue(L"OutDWG", m_szOutDWG);
}

CUnit& CUnit::operator=(const CUnit& other) {
  if (this == &other) return *this;
  m_szModel = other.m_szModel;
  m_szCapacityTH = other.m_szCapacityTH;
  m_szCapacityHC = other.m_szCapacityHC;
  m_szCapacitySH = other.m_szCapacitySH;
  m_szContents = other.m_szContents;
  m_szProductName = other.m_szProductName;
  m_szRefrigerant = other.m_szRefrigerant;
  m_nStyle = other.m_nStyle;
  m_pRoom = other.m_pRoom;
  return *this;
}

COutUnit& COutUnit::operator=(const COutUnit& other) {
  CUnit::operator=(other);
  return *this;
}

void COutUnit::ReadData(CIDPEx* p) {
  if (p == nullptr) return;
  p->GetSubValue(L"m_nMaxInUnitCount", m_nMaxInUnitCount);
  p->GetSubValue(L"m_dbBasicRefriVolumn", m_dbBasicRefriVolumn);
  p->GetSubValue(L"m_dbAddRefriVolumn", m_dbAddRefriVolumn);
  p->GetSubValue(L"m_szNo", m_szNo);
  p->GetSubValue(L"GetCommbinLinkModelAr", m_szCommbinLinkModel);
  p->GetSubValue(L"m_szBranchModel", m_szBranchModel);
  SplitCString(m_ArrayModule, m_szCommbinLinkModel, L"+");
  CUnit::ReadData(p);
}
