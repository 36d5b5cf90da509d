#include "LoadItems.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "AirState.h"
#include "CalculationFunction.h"
#include "FileTools.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "Numbers.h"
#include "Project.h"
#include "Units.h"

namespace {

// Solar absorptance of the outer surface of walls and roofs.
const double kAbsorptance = 0.87;
// Per person present: total and sensible heat, W.
const double kBodyTotalHeat = 108.0;
const double kBodySensibleHeat = 70.0;
// Water surface: evaporation g/(m²·h) and the factor that turns it into W.
const double kWaterEvaporation = 50.0;
const double kWaterLatentFactor = 0.28 * 20.0;
// Sensible heat of air: W per (m³/h · K).
const double kAirSensibleFactor = 0.28;
// The pressure the three air states are built with before the project's is set.
const double kAirStartPressure = 101000.0;

// The outdoor design conditions in °C and the project's sun model and wall
// construction. Without a project there is no sun, no construction (the
// envelope components then compute nothing) and 0 °C outside.
struct Climate {
  double dbWinterDry = 0.0;
  double dbWinterWet = 0.0;
  double dbSummerDry = 0.0;
  double dbSummerWet = 0.0;
  double dbPress = 101325.0;
  CSunRadiation* pSun = nullptr;
  const CWallStructArray* pWalls = nullptr;
};

Climate ProjectClimate() {
  static const CWallStructArray s_noWalls;
  Climate climate;
  climate.pWalls = &s_noWalls;
  if (g_pProject != nullptr) {
    // The project keeps its outdoor temperatures in °F; every load component works in °C.
    climate.dbWinterDry = FahrenheitToCelsius(g_pProject->m_dbWinterDry);
    climate.dbWinterWet = FahrenheitToCelsius(g_pProject->m_dbWinterWet);
    climate.dbSummerDry = FahrenheitToCelsius(g_pProject->m_dbSummerDry);
    climate.dbSummerWet = FahrenheitToCelsius(g_pProject->m_dbSummeryWet);
    climate.dbPress = __tstof(g_pProject->GetPress());
    climate.pSun = g_pProject->m_pSunRadiation;
    climate.pWalls = &g_pProject->m_ArrayWallStruct;
  }
  return climate;
}

// The room's design conditions and size; all 0 for an item without a room.
struct RoomConditions {
  double dbDry = 0.0;
  double dbWet = 0.0;
  double dbVolume = 0.0;  // m³
};

RoomConditions ConditionsOf(const CRoom* pRoom) {
  RoomConditions room;
  if (pRoom != nullptr) {
    room.dbDry = __tstof(pRoom->m_szDryTemp);
    room.dbWet = __tstof(pRoom->m_szWetTemp);
    room.dbVolume = __tstof(pRoom->m_szArea) * __tstof(pRoom->m_szHeight);
  }
  return room;
}

// The direction index counts from east toward north; the sun model counts its
// facades from south toward west (Airmath's orientation).
int SunOrientation(int nDirectionIndex) { return ((6 - nDirectionIndex) % 8 + 8) % 8; }

void Fill(double* pHours, double dbValue) {
  for (int h = 0; h < 24; h++) pHours[h] = dbValue;
}

void CopyHours(double* pTarget, const double* pSource) {
  for (int h = 0; h < 24; h++) pTarget[h] = pSource[h];
}

CString Whole(double dbValue) {
  CString szText;
  szText.Format(L"%.0f", dbValue);
  return szText;
}

// Conduction heating load of an envelope part: area × (room − winter outdoor) × K.
CString EnvelopeHeatLoad(const CString& szArea, const CString& szK, const RoomConditions& room,
                         const Climate& climate) {
  return Whole(__tstof(szArea) * (room.dbDry - climate.dbWinterDry) * __tstof(szK));
}

// The room, winter and summer air states at the project's pressure.
struct AirStates {
  CAirState room{kAirStartPressure};
  CAirState winter{kAirStartPressure};
  CAirState summer{kAirStartPressure};

  AirStates(const RoomConditions& conditions, const Climate& climate) {
    room.SetB(climate.dbPress);
    winter.SetB(climate.dbPress);
    summer.SetB(climate.dbPress);
    room.SetD_W(conditions.dbDry, conditions.dbWet);
    winter.SetD_W(climate.dbWinterDry, climate.dbWinterWet);
    summer.SetD_W(climate.dbSummerDry, climate.dbSummerWet);
  }
};

// Heating and cooling load texts of an outside-air flow (m³/h), and its hourly
// total: the load text in every hour.
void OutsideAirLoads(CParameterBase& item, double dbFlow) {
  const RoomConditions conditions = ConditionsOf(item.m_pRoom);
  AirStates air(conditions, ProjectClimate());
  const double dbDensity = air.room.GetDensity();
  item.m_szHeatLoad = Whole(dbFlow * (air.room.GetE() - air.winter.GetE()) / 3.6 * dbDensity);
  item.m_szLoad = Whole(dbFlow * (air.summer.GetE() - air.room.GetE()) / 3.6 * dbDensity);
  Fill(item.m_dbHourLoad, __tstof(item.m_szLoad));
}

// Hourly sensible load of an outside-air flow: the summer air heated to the room.
void OutsideAirSensible(CParameterBase& item, double dbFlow) {
  const RoomConditions conditions = ConditionsOf(item.m_pRoom);
  AirStates air(conditions, ProjectClimate());
  Fill(item.m_dbHourSensibleLoad, dbFlow * kAirSensibleFactor * (air.summer.GetD() - conditions.dbDry));
}

double InfiltratedFlow(const CParameterAirInflitrated& item) {
  const RoomConditions room = ConditionsOf(item.m_pRoom);
  return __tstof(item.m_szHourPeople) * __tstof(item.m_szInflitratedAirVolumn) +
         __tstof(item.m_szFrequencyHourly) * room.dbVolume;
}

// Hourly heat gains (W) of a schedule in percent of a full value.
void ScheduledGain(const double* pSchedule, double dbFull, double* pGain) {
  for (int h = 0; h < 24; h++) pGain[h] = pSchedule[h] * 0.01 * dbFull;
}

}  // namespace

// ---------------------------------------------------------------------------
// Calculations

CParameterWall::CParameterWall() { nStyle = LOADITEM_WALL; }

void CParameterWall::Calculate() {
  const Climate climate = ProjectClimate();
  const RoomConditions room = ConditionsOf(m_pRoom);
  CCalculationFunction calculation(0, climate.pSun);
  double dbLoad[24] = {};
  calculation.CalWallLoad(__tstof(m_szArea), SunOrientation(GetDirectionIndex(m_szDirection)), room.dbDry,
                          kAbsorptance, *climate.pWalls, __tstof(m_szK), dbLoad);
  CopyHours(m_dbHourLoad, dbLoad);
  m_szHeatLoad = EnvelopeHeatLoad(m_szArea, m_szK, room, climate);
}

void CParameterWall::FillDefaultLoad() { Fill(m_dbHourLoad, 200.0); }

CParameterWindow::CParameterWindow() { nStyle = LOADITEM_WINDOW; }

void CParameterWindow::Calculate() {
  const Climate climate = ProjectClimate();
  const RoomConditions room = ConditionsOf(m_pRoom);
  const double dbArea = __tstof(m_szArea);
  CCalculationFunction calculation(0, climate.pSun);
  double dbConduction[24] = {};
  double dbRadiation[24] = {};
  calculation.CalWinHeatConductionLoad(dbArea, __tstof(m_szK), room.dbDry, dbConduction);
  // The window's area as its height over a width of 1 m, without outside shading.
  calculation.CalWinHeatRadiationLoad(SunOrientation(GetDirectionIndex(m_szDirection)), dbArea, 1.0, 0, 0, 0, 0,
                                      0, dbRadiation);
  const double dbShade = __tstof(m_szInShadeCo);
  for (int h = 0; h < 24; h++) m_dbHourLoad[h] = dbConduction[h] * dbShade + dbRadiation[h];
  m_szHeatLoad = EnvelopeHeatLoad(m_szArea, m_szK, room, climate);
}

CParameterGround::CParameterGround() : CParameterGround(LOADITEM_GROUND) {}

CParameterGround::CParameterGround(int nStyleCode) { nStyle = nStyleCode; }

void CParameterGround::Calculate() {
  const double dbArea = __tstof(m_szArea);
  const double dbK = __tstof(m_szK);
  m_szHeatLoad = Whole(dbArea * __tstof(m_szWinterDifferentTemp) * dbK);
  const double dbCooling = dbArea * __tstof(m_szSummerDifferentTemp) * dbK;
  m_szLoad = Whole(dbCooling);
  Fill(m_dbHourLoad, dbCooling);
}

CParameterInWall::CParameterInWall() : CParameterGround(LOADITEM_INWALL) {}

CParameterRoof::CParameterRoof() { nStyle = LOADITEM_ROOF; }

void CParameterRoof::Calculate() {
  const Climate climate = ProjectClimate();
  const RoomConditions room = ConditionsOf(m_pRoom);
  CCalculationFunction calculation(0, climate.pSun);
  double dbLoad[24] = {};
  calculation.CalRoofLoad(__tstof(m_szArea), room.dbDry, kAbsorptance, *climate.pWalls, dbLoad);
  CopyHours(m_dbHourLoad, dbLoad);
  m_szHeatLoad = EnvelopeHeatLoad(m_szArea, m_szK, room, climate);
}

CParameterBody::CParameterBody() : m_dbTime{} { nStyle = LOADITEM_BODY; }

void CParameterBody::Calculate() {
  const double dbPeople = __tstof(m_szBodyCount);
  double dbTotal[24];
  double dbSensible[24];
  ScheduledGain(m_dbTime, dbPeople * kBodyTotalHeat, dbTotal);
  ScheduledGain(m_dbTime, dbPeople * kBodySensibleHeat, dbSensible);
  CCalculationFunction calculation(0, ProjectClimate().pSun);
  calculation.CalBodyLoad(dbTotal, m_dbHourLoad);
  calculation.CalBodyLoad(dbSensible, m_dbHourSensibleLoad);
}

CParameterEquipment::CParameterEquipment() : m_dbTime{} { nStyle = LOADITEM_EQUIPMENT; }

void CParameterEquipment::Calculate() {
  double dbHeat[24];
  ScheduledGain(m_dbTime, __tstof(m_szPower), dbHeat);
  CCalculationFunction(0, ProjectClimate().pSun).CalEquipLoad(dbHeat, m_dbHourLoad);
}

CParameterLight::CParameterLight() : m_dbTime{} { nStyle = LOADITEM_LIGHT; }

void CParameterLight::Calculate() {
  double dbHeat[24];
  ScheduledGain(m_dbTime, __tstof(m_szPower), dbHeat);
  CCalculationFunction(0, ProjectClimate().pSun).CalLightLoad(dbHeat, m_dbHourLoad);
}

CParameterNewAir::CParameterNewAir() { nStyle = LOADITEM_NEWAIR; }

void CParameterNewAir::Calculate() {
  OutsideAirLoads(*this, __tstof(m_szFrequencyHourly));
  CalculateSensible();
}

void CParameterNewAir::CalculateSensible() { OutsideAirSensible(*this, __tstof(m_szFrequencyHourly)); }

CParameterFood::CParameterFood() { nStyle = LOADITEM_FOOD; }

void CParameterFood::Calculate() {
  Fill(m_dbHourLoad, __tstof(m_szPeopleNum) * __tstof(m_szPrecentCo) * __tstof(m_szSensibleHeat));
  CalculateSensible();
}

void CParameterFood::CalculateSensible() {
  Fill(m_dbHourSensibleLoad, __tstof(m_szPeopleNum) * __tstof(m_szPrecentCo) * __tstof(m_szSensibleHeat));
}

CParameterWater::CParameterWater() { nStyle = LOADITEM_WATER; }

void CParameterWater::Calculate() {
  // The evaporation is taken to three decimals, as it is shown.
  CString szEvaporation = port::PointFormat(L"%0.3f", __tstof(m_szArea) * kWaterEvaporation);
  Fill(m_dbHourLoad, kWaterLatentFactor * __tstof(szEvaporation));
}

CParameterAirInflitrated::CParameterAirInflitrated() { nStyle = LOADITEM_AIRINFLITRATED; }

void CParameterAirInflitrated::Calculate() {
  OutsideAirLoads(*this, InfiltratedFlow(*this));
  CalculateSensible();
}

void CParameterAirInflitrated::CalculateSensible() { OutsideAirSensible(*this, InfiltratedFlow(*this)); }

// ---------------------------------------------------------------------------
// Creation, copies and records

namespace {

// The inputs of an item, in the order of its record: texts by key and, for
// people, equipment and lighting, the 24-value schedule.
struct ItemInputs {
  std::vector<std::pair<const wchar_t*, CString*>> texts;
  double* pSchedule = nullptr;
};

ItemInputs InputsOf(CParameterBase* pItem) {
  ItemInputs in;
  if (auto* p = dynamic_cast<CParameterWindow*>(pItem)) {
    in.texts = {{L"m_szArea", &p->m_szArea}, {L"m_szK", &p->m_szK}, {L"m_szDirection", &p->m_szDirection},
                {L"m_szInShadeCo", &p->m_szInShadeCo}};
  } else if (auto* p = dynamic_cast<CParameterWall*>(pItem)) {
    in.texts = {{L"m_szArea", &p->m_szArea}, {L"m_szK", &p->m_szK}, {L"m_szDirection", &p->m_szDirection}};
  } else if (auto* p = dynamic_cast<CParameterGround*>(pItem)) {  // ground and inner walls
    in.texts = {{L"m_szArea", &p->m_szArea},
                {L"m_szK", &p->m_szK},
                {L"m_szSummerDifferentTemp", &p->m_szSummerDifferentTemp},
                {L"m_szWinterDifferentTemp", &p->m_szWinterDifferentTemp}};
  } else if (auto* p = dynamic_cast<CParameterRoof*>(pItem)) {
    in.texts = {{L"m_szArea", &p->m_szArea}, {L"m_szK", &p->m_szK}};
  } else if (auto* p = dynamic_cast<CParameterWater*>(pItem)) {
    in.texts = {{L"m_szArea", &p->m_szArea}, {L"m_szK", &p->m_szK}};
  } else if (auto* p = dynamic_cast<CParameterBody*>(pItem)) {
    in.texts = {{L"m_szBodyCount", &p->m_szBodyCount}};
    in.pSchedule = p->m_dbTime;
  } else if (auto* p = dynamic_cast<CParameterEquipment*>(pItem)) {
    in.texts = {{L"m_szPower", &p->m_szPower}};
    in.pSchedule = p->m_dbTime;
  } else if (auto* p = dynamic_cast<CParameterLight*>(pItem)) {
    in.texts = {{L"m_szPower", &p->m_szPower}};
    in.pSchedule = p->m_dbTime;
  } else if (auto* p = dynamic_cast<CParameterNewAir*>(pItem)) {
    in.texts = {{L"m_szFrequencyHourly", &p->m_szFrequencyHourly}};
  } else if (auto* p = dynamic_cast<CParameterFood*>(pItem)) {
    in.texts = {{L"m_szPeopleNum", &p->m_szPeopleNum},
                {L"m_szPrecentCo", &p->m_szPrecentCo},
                {L"m_szSensibleHeat", &p->m_szSensibleHeat}};
  } else if (auto* p = dynamic_cast<CParameterAirInflitrated*>(pItem)) {
    in.texts = {{L"m_szFrequencyHourly", &p->m_szFrequencyHourly},
                {L"m_szHourPeople", &p->m_szHourPeople},
                {L"m_szInflitratedAirVolumn", &p->m_szInflitratedAirVolumn}};
  }
  return in;
}

// "Time": each of the 24 values as "%.2f" followed by ",".
CString ScheduleText(const double* pSchedule) {
  CString szText;
  for (int h = 0; h < 24; h++) szText += port::PointFormat(L"%.2f,", pSchedule[h]);
  return szText;
}

bool ParseSchedule(const CString& szText, double* pSchedule) {
  CStringArray arValues;
  SplitCString(arValues, szText, L",");
  if (arValues.GetSize() != 24) return false;
  for (int h = 0; h < 24; h++) pSchedule[h] = __tstof(arValues[h]);
  return true;
}

}  // namespace

CParameterBase* NewLoadItem(int nStyle) {
  switch (nStyle) {
    case LOADITEM_WALL: return new CParameterWall;
    case LOADITEM_WINDOW: return new CParameterWindow;
    case LOADITEM_GROUND: return new CParameterGround;
    case LOADITEM_ROOF: return new CParameterRoof;
    case LOADITEM_BODY: return new CParameterBody;
    case LOADITEM_EQUIPMENT: return new CParameterEquipment;
    case LOADITEM_LIGHT: return new CParameterLight;
    case LOADITEM_NEWAIR: return new CParameterNewAir;
    case LOADITEM_INWALL: return new CParameterInWall;
    case LOADITEM_FOOD: return new CParameterFood;
    case LOADITEM_WATER: return new CParameterWater;
    case LOADITEM_AIRINFLITRATED: return new CParameterAirInflitrated;
    default: return nullptr;
  }
}

CParameterBase* CopyLoadItem(const CParameterBase* pSource) {
  if (pSource == nullptr) return nullptr;
  CParameterBase* pCopy = NewLoadItem(pSource->nStyle);
  if (pCopy == nullptr) return nullptr;
  // A source whose type code was changed (CopyValues) may be of another class:
  // its inputs are then not copied.
  if (typeid(*pSource) == typeid(*pCopy)) {
    const ItemInputs from = InputsOf(const_cast<CParameterBase*>(pSource));
    const ItemInputs to = InputsOf(pCopy);
    for (size_t i = 0; i < to.texts.size(); i++) *to.texts[i].second = *from.texts[i].second;
    if (from.pSchedule && to.pSchedule) CopyHours(to.pSchedule, from.pSchedule);
  }
  return pCopy;
}

namespace {

// The item's keys into a tree node or a record: one list for both.
template <class Sink>
void PutLoadItem(const CParameterBase& loadItem, Sink& sink) {
  sink.SetSubValue(L"nStyle", loadItem.nStyle);
  const ItemInputs in = InputsOf(const_cast<CParameterBase*>(&loadItem));
  for (const auto& text : in.texts) sink.SetSubValue(text.first, *text.second);
  if (in.pSchedule) sink.SetSubValue(L"Time", ScheduleText(in.pSchedule));
}

}  // namespace

void SaveLoadItem(const CParameterBase* pLoadItem, CIDPEx* pItem) {
  if (pLoadItem != nullptr && pItem != nullptr) PutLoadItem(*pLoadItem, *pItem);
}

void WriteLoadItem(const CParameterBase* pLoadItem, CIDPRecordWriter& record) {
  if (pLoadItem != nullptr) PutLoadItem(*pLoadItem, record);
}

CParameterBase* ReadLoadItem(CIDPEx* pItem, CRoom* pRoom) {
  if (pItem == nullptr) return nullptr;
  return ReadLoadItem(CIDPRecordReader(pItem), pRoom);
}

CParameterBase* ReadLoadItem(const CIDPRecordReader& item, CRoom* pRoom) {
  if (!item) return nullptr;
  const CIDPRecordReader* pItem = &item;
  int nStyle = -1;
  pItem->GetSubValue(L"nStyle", nStyle);
  CParameterBase* pLoadItem = NewLoadItem(nStyle);
  if (pLoadItem == nullptr) return nullptr;
  pLoadItem->m_pRoom = pRoom;
  const ItemInputs in = InputsOf(pLoadItem);
  for (const auto& text : in.texts) pItem->GetSubValue(text.first, *text.second);
  if (in.pSchedule) {
    CString szTime;
    pItem->GetSubValue(L"Time", szTime);
    if (!ParseSchedule(szTime, in.pSchedule)) {
      delete pLoadItem;
      return nullptr;
    }
  }
  return pLoadItem;
}
