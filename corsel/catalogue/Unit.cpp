// The unit record's construction, its record in the project file and its
// copy; its catalogue reads are in catalogue/UnitLookups.cpp.
#include "Unit.h"

#include "IDPEx.h"
#include "IDPRecord.h"
#include "Numbers.h"
#include "Units.h"

namespace {

// The default design temperatures in °F, worked out once: a project file of
// thousands of rows makes a unit per row.
struct SDefaultTemperatures {
  // The °F text fields of a new unit start from these: 27 °C is 80.6 °F, 19 °C is 66.2 °F and 20
  // °C is 68 °F.
  CString szCoolDBT = CelsiusTextToFahrenheit(L"27");
  CString szCoolWBT = CelsiusTextToFahrenheit(L"19");
  CString szHeatDBT = CelsiusTextToFahrenheit(L"20");
};

const SDefaultTemperatures& DefaultTemperatures() {
  // A static local is built at the first call and kept, so later units only copy three finished
  // texts, and no conversion runs while the module's globals are still being set up.
  static const SDefaultTemperatures temperatures;
  return temperatures;
}

}  // namespace

// Only the three temperatures need work here; the other fields start from the initialisers in the
// class, such as style -1 and humidity "0".
CUnit::CUnit()
    : m_szCoolDBT(DefaultTemperatures().szCoolDBT),
      m_szCoolWBT(DefaultTemperatures().szCoolWBT),
      m_szHeatDBT(DefaultTemperatures().szHeatDBT) {}

// The room belongs to someone else: the pointer is dropped, and the room is not deleted.
CUnit::~CUnit() { m_pRoom = nullptr; }

// The text must start with the number. An empty text gives 0, so a unit whose catalogue data was
// not read reports no power input.
double CUnit::GetCoolPowerInput() { return __tstof(m_szRatedPower); }

double CUnit::GetHeatPowerInput() { return __tstof(m_szRatedPower); }

// The keys are first gathered in a record and then written into the item in one step; a null item
// writes nothing.
void CUnit::SaveData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  CIDPRecordWriter record;
  WriteRecord(record);
  record.WriteInto(pItem);
}

// The keys in the order the file holds them (ASCII order): nothing to sort.
void CUnit::WriteRecord(CIDPRecordWriter& record) {
  // The first value is not a field: GetOutDwgFile looks the model up in the combination table, so
  // saving a unit reads the catalogue. The value is empty when that table has no row for the
  // model.
  CIDPRecordWriter* pItem = &record;
  // For the drafting program only; not read back.
  pItem->SetSubValue(L"OutDWG"_key, GetOutDwgFile());
  // A new key goes in at its sorted place, not at the end: m_b comes before m_db, then m_n, then
  // m_sz, and capitals sort before small letters. It also needs its line in ReadRecord.
  pItem->SetSubValue(L"m_bCheckManual"_key, m_bCheckManual);
  pItem->SetSubValue(L"m_dbAHC"_key, m_dbAHC);
  pItem->SetSubValue(L"m_dbASH"_key, m_dbASH);
  pItem->SetSubValue(L"m_dbATH"_key, m_dbATH);
  pItem->SetSubValue(L"m_dbCoolRSC"_key, m_dbCoolRSC);
  pItem->SetSubValue(L"m_dbCoolRTC"_key, m_dbCoolRTC);
  pItem->SetSubValue(L"m_dbHeatRTC"_key, m_dbHeatRTC);
  pItem->SetSubValue(L"m_nCoolSafelyFactor"_key, m_nCoolSafelyFactor);
  pItem->SetSubValue(L"m_nFanSpeed"_key, m_nFanSpeed);
  pItem->SetSubValue(L"m_nHeatSafelyFactor"_key, m_nHeatSafelyFactor);
  pItem->SetSubValue(L"m_nStyle"_key, m_nStyle);
  pItem->SetSubValue(L"m_szCapacityHC"_key, m_szCapacityHC);
  pItem->SetSubValue(L"m_szCapacitySH"_key, m_szCapacitySH);
  pItem->SetSubValue(L"m_szCapacityTH"_key, m_szCapacityTH);
  pItem->SetSubValue(L"m_szContents"_key, m_szContents);
  pItem->SetSubValue(L"m_szCoolDBT"_key, m_szCoolDBT);
  pItem->SetSubValue(L"m_szCoolRH"_key, m_szCoolRH);
  pItem->SetSubValue(L"m_szCoolWBT"_key, m_szCoolWBT);
  pItem->SetSubValue(L"m_szCurrent"_key, m_szCurrent);
  pItem->SetSubValue(L"m_szDimension"_key, m_szDimension);
  pItem->SetSubValue(L"m_szHeatDBT"_key, m_szHeatDBT);
  pItem->SetSubValue(L"m_szMinCurrent"_key, m_szMinCurrent);
  pItem->SetSubValue(L"m_szModel"_key, m_szModel);
  pItem->SetSubValue(L"m_szPower"_key, m_szPower);
  pItem->SetSubValue(L"m_szPrefix"_key, m_szPrefix);
  pItem->SetSubValue(L"m_szProductName"_key, m_szProductName);
  pItem->SetSubValue(L"m_szRatedCurrent"_key, m_szRatedCurrent);
  pItem->SetSubValue(L"m_szRatedPower"_key, m_szRatedPower);
  pItem->SetSubValue(L"m_szRefrigerant"_key, m_szRefrigerant);
  pItem->SetSubValue(L"m_szSeries"_key, m_szSeries);
  pItem->SetSubValue(L"m_szSound"_key, m_szSound);
  pItem->SetSubValue(L"m_szStaticPressure"_key, m_szStaticPressure);
  pItem->SetSubValue(L"m_szWeight"_key, m_szWeight);
}

void CUnit::ReadData(CIDPEx* pItem) {
  if (pItem != nullptr) ReadRecord(CIDPRecordReader(pItem));
}

// Restores each key that WriteRecord writes except OutDWG. Pipe sizes, air flows, prices and
// picture names are not in the record; ReadPipeDiameters and ReadModelInfo fetch them from the
// catalogue again.
void CUnit::ReadRecord(const CIDPRecordReader& record) {
  if (!record) return;
  const CIDPRecordReader* pItem = &record;
  // The order here differs from the written one, so each value is found by its key and not by its
  // position.
  pItem->GetSubValue(L"m_szModel"_key, m_szModel);
  pItem->GetSubValue(L"m_szCapacityTH"_key, m_szCapacityTH);
  pItem->GetSubValue(L"m_szCapacityHC"_key, m_szCapacityHC);
  pItem->GetSubValue(L"m_szCapacitySH"_key, m_szCapacitySH);
  pItem->GetSubValue(L"m_szContents"_key, m_szContents);
  pItem->GetSubValue(L"m_szProductName"_key, m_szProductName);
  pItem->GetSubValue(L"m_nStyle"_key, m_nStyle);
  pItem->GetSubValue(L"m_szRefrigerant"_key, m_szRefrigerant);
  pItem->GetSubValue(L"m_szSeries"_key, m_szSeries);
  pItem->GetSubValue(L"m_szPrefix"_key, m_szPrefix);
  pItem->GetSubValue(L"m_nFanSpeed"_key, m_nFanSpeed);
  pItem->GetSubValue(L"m_szPower"_key, m_szPower);
  pItem->GetSubValue(L"m_szMinCurrent"_key, m_szMinCurrent);
  pItem->GetSubValue(L"m_szCurrent"_key, m_szCurrent);
  pItem->GetSubValue(L"m_szRatedPower"_key, m_szRatedPower);
  pItem->GetSubValue(L"m_szRatedCurrent"_key, m_szRatedCurrent);
  pItem->GetSubValue(L"m_szSound"_key, m_szSound);
  pItem->GetSubValue(L"m_szDimension"_key, m_szDimension);
  pItem->GetSubValue(L"m_szWeight"_key, m_szWeight);
  pItem->GetSubValue(L"m_szStaticPressure"_key, m_szStaticPressure);
  // The actual capacities come back as they were saved; nothing is calculated again while reading.
  pItem->GetSubValue(L"m_dbATH"_key, m_dbATH);
  pItem->GetSubValue(L"m_dbASH"_key, m_dbASH);
  pItem->GetSubValue(L"m_dbAHC"_key, m_dbAHC);
  pItem->GetSubValue(L"m_bCheckManual"_key, m_bCheckManual);
  pItem->GetSubValue(L"m_szCoolDBT"_key, m_szCoolDBT);
  pItem->GetSubValue(L"m_szCoolRH"_key, m_szCoolRH);
  pItem->GetSubValue(L"m_szCoolWBT"_key, m_szCoolWBT);
  pItem->GetSubValue(L"m_dbCoolRTC"_key, m_dbCoolRTC);
  pItem->GetSubValue(L"m_dbCoolRSC"_key, m_dbCoolRSC);
  pItem->GetSubValue(L"m_szHeatDBT"_key, m_szHeatDBT);
  pItem->GetSubValue(L"m_dbHeatRTC"_key, m_dbHeatRTC);
  pItem->GetSubValue(L"m_nCoolSafelyFactor"_key, m_nCoolSafelyFactor);
  pItem->GetSubValue(L"m_nHeatSafelyFactor"_key, m_nHeatSafelyFactor);
}

// Unlike the defaulted assignment, this copies a selection of fields. Those not listed, such as
// weight, sound, price, rated power and air flows, keep the target's own values; ReadModelInfo on
// the target refills them for the copied model.
void CUnit::CopyFrom(const CUnit& other) {
  if (this == &other) return;
  m_szModel = other.m_szModel;
  m_szCapacityTH = other.m_szCapacityTH;
  m_szCapacitySH = other.m_szCapacitySH;
  m_szCapacityHC = other.m_szCapacityHC;
  m_szContents = other.m_szContents;
  m_szProductName = other.m_szProductName;
  m_szRefrigerant = other.m_szRefrigerant;
  m_szSeries = other.m_szSeries;
  m_szPrefix = other.m_szPrefix;
  m_szIduCatalog = other.m_szIduCatalog;
  m_dbCoolRTC = other.m_dbCoolRTC;
  m_dbCoolRSC = other.m_dbCoolRSC;
  m_dbHeatRTC = other.m_dbHeatRTC;
  m_szCoolDBT = other.m_szCoolDBT;
  m_szCoolRH = other.m_szCoolRH;
  m_szCoolWBT = other.m_szCoolWBT;
  m_szHeatDBT = other.m_szHeatDBT;
  m_nCoolSafelyFactor = other.m_nCoolSafelyFactor;
  m_nHeatSafelyFactor = other.m_nHeatSafelyFactor;
  m_dbATH = other.m_dbATH;
  m_dbASH = other.m_dbASH;
  m_dbAHC = other.m_dbAHC;
  m_nStyle = other.m_nStyle;
  m_szLiquidPipeDN = other.m_szLiquidPipeDN;
  m_szGasPipeDN = other.m_szGasPipeDN;
  m_szDrainPipeDN = other.m_szDrainPipeDN;
  m_szMinCurrentAmps = other.m_szMinCurrentAmps;
  m_szFuse = other.m_szFuse;
  m_szDimension = other.m_szDimension;
  m_nFanSpeed = other.m_nFanSpeed;
  // Both units now point to the same room, which neither owns, so the room must outlive them both.
  m_pRoom = other.m_pRoom;
}
