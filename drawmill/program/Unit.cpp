/*
 * Fills indoor and outdoor unit data from a project file's record and copies it between units.
 * ReadData wraps a tree node in a reader and passes it to ReadRecord, a template that also takes a
 * record read from bytes, so both ways of reading share one list of keys. COutUnit reads its own
 * fields first and then has CUnit read the common ones from the same record.
 */
#include "Unit.h"

#include "FileTools.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "ProjectBytes.h"

void CUnit::WriteData(CIDPEx* /*pNode*/) const {
  // The drafting program only reads project files.
}

void CUnit::ReadData(CIDPEx* p) {
  // A null node leaves the fields as they were.
  if (p != nullptr) ReadRecord(CIDPRecordReader(p));
}

// R only has to offer GetSubValue for the field types used here. The keys are the names stored in
// the project file, so renaming a member must not change its key.
template <class R>
void CUnit::ReadRecord(const R& record) {
  const R* p = &record;
  p->GetSubValue(L"m_szModel"_key, m_szModel);
  p->GetSubValue(L"m_szCapacityTH"_key, m_szCapacityTH);
  p->GetSubValue(L"m_szCapacityHC"_key, m_szCapacityHC);
  p->GetSubValue(L"m_szCapacitySH"_key, m_szCapacitySH);
  p->GetSubValue(L"m_szContents"_key, m_szContents);
  p->GetSubValue(L"m_szProductName"_key, m_szProductName);
  p->GetSubValue(L"m_nStyle"_key, m_nStyle);
  p->GetSubValue(L"m_szRefrigerant"_key, m_szRefrigerant);
  p->GetSubValue(L"m_szSeries"_key, m_szSeries);
  p->GetSubValue(L"m_nFanSpeed"_key, m_nFanSpeed);
  p->GetSubValue(L"m_szPower"_key, m_szPower);
  p->GetSubValue(L"m_szMinCurrent"_key, m_szMinCurrent);
  p->GetSubValue(L"m_szCurrent"_key, m_szCurrent);
  p->GetSubValue(L"m_szRatedPower"_key, m_szRatedPower);
  p->GetSubValue(L"m_szAirFlow"_key, m_szAirFlow);
  p->GetSubValue(L"m_szSound"_key, m_szSound);
  p->GetSubValue(L"m_szDimension"_key, m_szDimension);
  p->GetSubValue(L"m_szWeight"_key, m_szWeight);
  p->GetSubValue(L"m_szStaticPressure"_key, m_szStaticPressure);
  p->GetSubValue(L"m_dbATH"_key, m_dbATH);
  p->GetSubValue(L"m_dbASH"_key, m_dbASH);
  p->GetSubValue(L"m_dbAHC"_key, m_dbAHC);
  p->GetSubValue(L"m_bCheckManual"_key, m_bCheckManual);
  p->GetSubValue(L"m_szCoolDBT"_key, m_szCoolDBT);
  p->GetSubValue(L"m_szCoolRH"_key, m_szCoolRH);
  p->GetSubValue(L"m_szCoolWBT"_key, m_szCoolWBT);
  p->GetSubValue(L"m_szCoolRTC"_key, m_szCoolRTC);
  p->GetSubValue(L"m_szCoolRSC"_key, m_szCoolRSC);
  p->GetSubValue(L"m_szHeatDBT"_key, m_szHeatDBT);
  p->GetSubValue(L"m_szHeatRTC"_key, m_szHeatRTC);
  p->GetSubValue(L"m_nCoolSafelyFactor"_key, m_nCoolSafelyFactor);
  p->GetSubValue(L"m_nHeatSafelyFactor"_key, m_nHeatSafelyFactor);
  // The key differs from the member's name. COutUnitMap::PlaceAt looks for the drawing named here
  // when it sets the outlet.
  p->GetSubValue(L"OutDWG"_key, m_szOutDWG);
}

// Copies the nine members listed and no others: electrical data, design temperatures and
// m_szOutDWG, for example, keep the target's values. A new member is copied only if it is added
// here.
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

// Only the CUnit part is copied; m_szNo, the refrigerant amounts and m_ArrayModule stay as they
// are in the target.
COutUnit& COutUnit::operator=(const COutUnit& other) {
  CUnit::operator=(other);
  return *this;
}

void COutUnit::ReadData(CIDPEx* p) {
  // Repeats the body of CUnit::ReadData because ReadRecord, being a template, cannot be virtual:
  // the base version would call CUnit::ReadRecord and miss the outdoor fields.
  if (p != nullptr) ReadRecord(CIDPRecordReader(p));
}

template <class R>
void COutUnit::ReadRecord(const R& record) {
  const R* p = &record;
  p->GetSubValue(L"m_nMaxInUnitCount"_key, m_nMaxInUnitCount);
  p->GetSubValue(L"m_dbBasicRefriVolumn"_key, m_dbBasicRefriVolumn);
  p->GetSubValue(L"m_dbAddRefriVolumn"_key, m_dbAddRefriVolumn);
  p->GetSubValue(L"m_szNo"_key, m_szNo);
  p->GetSubValue(L"GetCommbinLinkModelAr"_key, m_szCommbinLinkModel);
  p->GetSubValue(L"m_szBranchModel"_key, m_szBranchModel);
  // Has to come after the read of m_szCommbinLinkModel, the text it splits at "+".
  SplitCString(m_ArrayModule, m_szCommbinLinkModel, L"+");
  CUnit::ReadRecord(record);
}

// The template bodies are in a source file, so other sources can link only to the versions named
// here. A further reader type needs its own line for each class.
template void CUnit::ReadRecord(const CIDPRecordReader&);
template void CUnit::ReadRecord(const CByteRecord&);
template void COutUnit::ReadRecord(const CIDPRecordReader&);
template void COutUnit::ReadRecord(const CByteRecord&);
