// The actual capacity of the current system's outdoor unit at the design
// conditions, corrected for piping and altitude, and its shares over the
// indoor units and AHUs; the piping correction factors.
#include <functional>
#include <map>
#include <string>

#include "FindCoolAndHeatIndoorTemp.h"
#include "FileTools.h"
#include "PipingCalculation.h"
#include "PipingNodes.h"
#include "ProductDb.h"
#include "Project.h"
#include "RowData.h"
#include "Units.h"

#include "PipingCapacityLookups.h"

// Piping correction for cooling: linear in length and height, with one set of coefficients for a
// height of zero or more and another for a negative one. In both sets a longer run or a larger
// height either way lowers the result. For 100 m and 20 m it is 1.01229 - 0.0969 - 0.0005, about
// 0.915; for 0 m and 0 m the raw 1.01229 is cut to 1. There is no lower limit.
double CPipingCalculation::GetCoolPipingFactor(double dbL, double dbH) {
  const double f = dbH >= 0 ? 1.01229 - 0.000969135 * dbL - 0.0000264078 * dbH
                            : 1.00854 - 0.000942503 * dbL + 0.000261382 * dbH;
  return f > 1 ? 1 : f;
}

// The heating counterpart of GetCoolPipingFactor. Heights of zero or more use a linear form, so
// 100 m at height 0 gives 1.00789 - 0.0423, about 0.966; negative heights use a quotient of two
// polynomials.
double CPipingCalculation::GetHeatPipingFactor(double dbL, double dbH) {
  double f;
  if (dbH >= 0) {
    f = 1.00789 - 0.00042256 * dbL - 0.0000126425 * dbH;
  } else {
    const double H2 = dbH * dbH, H3 = H2 * dbH, L2 = dbL * dbL, L3 = L2 * dbL;
    f = (1.00518 - 0.00524 * dbL - 0.000473386 * dbH + 0.00000473415 * H2 + 0.00000000173848 * H3) /
        (1 - 0.00474 * dbL - 0.00000329903 * L2 + 0.00000000475933 * L3 - 0.00045949 * dbH + 0.00000521772 * H2);
  }
  return f > 1 ? 1 : f;
}

// Gives each node with a unit record the factors of its own run to the outdoor unit. ActiveLoad
// corrects the system totals with the longest run and largest height instead, so the two sets of
// factors normally differ.
void CPipingCalculation::CalculateModifyCo() {
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    CUnit* pUnit = UnitRecordOf(pNode);
    if (!pUnit) continue;
    const double dbL = GetGoOutUnitLength(pNode);
    const double dbH = GetUnit_OutHeightDifferent(pNode);
    pUnit->m_dbCoolCorrection = GetCoolPipingFactor(dbL, dbH);
    pUnit->m_dbHeatCorrection = GetHeatPipingFactor(dbL, dbH);
  }
}

void CPipingCalculation::CalculateActiveLoad() { ActiveLoad(false); }

void CPipingCalculation::CalculateWSeriealActiveLoad() { ActiveLoad(true); }

namespace {

// The share of a total: 0 when the total is 0.
double Share(double dbPart, double dbTimes, double dbTotal) { return dbTotal != 0 ? dbPart * dbTimes / dbTotal : 0; }

CString Kw(double dbValue) {
  return port::PointFormat(L"%.2f", dbValue);
}

}  // namespace

// Sums the table capacities of the outdoor modules, corrects the sums for piping and altitude,
// then divides them over the units. bWater swaps the outdoor air temperatures for the system's
// inlet water temperatures, passes water flows to the lookups and changes how sensible capacity is
// shared.
void CPipingCalculation::ActiveLoad(bool bWater) {
  CUnitSystem* pSystem = m_pUnitSystem;
  if (!pSystem || !g_pProject) return;
  // The performance tables of this step, each read once; dropped with the step
  // (or with the whole run that it is part of).
  CProductTableRun tables;
  if (!bWater) g_pProject->UpdateAllDesignConditionsToEveryInUnit();
  CalculateModifyCo();

  // Indoor temperatures (°C).
  double dbTc = FahrenheitToCelsius(g_pProject->m_dbCoolWet);
  double dbTh = bWater ? FahrenheitToCelsius(g_pProject->m_dbHeatTemp) : dbTc;
  if (!bWater && pSystem->GetRowDataCount() > 0) {
    if (CRowData* pRow = pSystem->GetRowData(0)) dbTc = RowIndoorTemperature(pRow);
    dbTh = dbTc;
  }
  // Order of precedence for the indoor temperatures: the finder's result, then the project's
  // values, then the values set above. In the last case a temperature of 0 °C or less counts as
  // not given and the project's value replaces it.
  if (g_pProject->m_nSelection == 1) {
    CFindCoolAndHeatIndoorTemp finder(pSystem);
    finder.Calculate();
    dbTc = FahrenheitToCelsius(finder.GetCoolWetTemp());
    dbTh = FahrenheitToCelsius(finder.GetHeatDryTemp());
  } else if (g_pProject->m_nLoadCalculation == 1) {
    dbTc = FahrenheitToCelsius(g_pProject->m_dbCoolWet);
    dbTh = FahrenheitToCelsius(g_pProject->m_dbHeatTemp);
  } else {
    if (dbTc <= 0) dbTc = FahrenheitToCelsius(g_pProject->m_dbCoolWet);
    if (dbTh <= 0) dbTh = FahrenheitToCelsius(g_pProject->m_dbHeatTemp);
  }
  const double dbOc = FahrenheitToCelsius(bWater ? pSystem->m_dbCoolInletWaterTempature : g_pProject->m_dbSummerDry);
  const double dbOh = FahrenheitToCelsius(bWater ? pSystem->m_dbHeatInletWaterTempature : g_pProject->m_dbWinterDry);

  // Piping factors of the farthest run and the largest height.
  const double dbL = GetOut_INMaxLength();
  const double dbH = GetOutMaxHeightDifferent();
  const double fc = GetCoolPipingFactor(dbL, dbH);
  const double fh = GetHeatPipingFactor(dbL, dbH);
  // The members are references into the system's m_dbCorrectFactor, so each assignment writes to
  // the system at once. These two are stored even when the range check below ends the step early.
  SystemFactors factors(pSystem);
  factors.dbCoolCalc = fc;
  factors.dbHeatCalc = fh;

  // The ratio in percent, limited to 150 for the table lookups: a ratio of 1.62 becomes 162 and is
  // looked up as 150.
  double dbRatio = pSystem->GetDrawRatio(1) * 100;
  if (dbRatio > 150) dbRatio = 150;
  COutUnit* pOut = &pSystem->m_OutUnit;
  CStringArray arModules;
  SplitCString(arModules, pOut->GetCombinationModules(), L"+");

  CString szMessage;
  if (OutdoorTempOutOfRange(pSystem, pOut->m_szModel, szMessage)) {
    // Without them the available capacities are not worked out: a run that
    // reaches this does not count as a good one.
    _3MessageBox(szMessage);
    NoteFailure(szMessage);
    return;
  }
  // A single module is looked up under the outdoor unit's own model name rather than the name in
  // the combination text.
  if (arModules.GetSize() == 1) {
    arModules.RemoveAll();
    arModules.Add(pOut->m_szModel);
  }
  // Modules of one model share their lookups within the run.
  std::map<std::wstring, double> looked;
  // For a combination A+A+B the second A takes all its values from the map. At a ratio of exactly
  // 100 the rated and 100 % lookups of a module share their keys too.
  auto once = [&looked](const CString& szKey, const std::function<double()>& lookup) {
    auto it = looked.find(szKey.GetString());
    return it != looked.end() ? it->second : looked[szKey.GetString()] = lookup();
  };
  // Temperatures and water flows are left out of the key because they stay constant during the
  // run. Anything that comes to vary between modules must be added here. The 17 digits keep
  // different percentages apart.
  auto key = [](int nWhat, double dbPercent, const CString& szModel, int bPower) {
    return port::PointFormat(L"%d|%.17g|%d|%s", nWhat, dbPercent, bPower, szModel.GetString());
  };
  const double dbCoolFlow = bWater ? pSystem->m_dbCoolWaterFlowRate : 0;
  const double dbHeatFlow = bWater ? pSystem->m_dbHeatWaterFlowRate : 0;
  double Qc = 0, Qs = 0, Qh = 0, Pc = 0, Ph = 0, Qc100 = 0, Qs100 = 0, Qh100 = 0;
  for (INT_PTR i = 0; i < arModules.GetSize(); i++) {
    const CString& szModel = arModules[i];
    auto cool = [&](double dbPercent, int bPower) {
      return once(key(0, dbPercent, szModel, bPower),
                  [&] { return OutdoorCoolLoad(pSystem, dbPercent, dbOc, dbTc, szModel, dbCoolFlow, bPower); });
    };
    auto sensible = [&](double dbPercent) {
      return once(key(1, dbPercent, szModel, 0),
                  [&] { return OutdoorSensibleCoolLoad(pSystem, dbPercent, dbOc, dbTc, szModel); });
    };
    auto heat = [&](double dbPercent, int bPower) {
      return once(key(2, dbPercent, szModel, bPower),
                  [&] { return OutdoorHeatLoad(pSystem, dbPercent, dbOh, dbTh, szModel, dbHeatFlow, bPower); });
    };
    Qc += cool(dbRatio, 0);
    Qs += sensible(dbRatio);
    Qh += heat(dbRatio, 0);
    Pc += cool(dbRatio, 1);
    Ph += heat(dbRatio, 1);
    Qc100 += cool(100, 0);
    Qs100 += sensible(100);
    Qh100 += heat(100, 0);
  }
  // Stored before the factors are applied, so these four hold the plain table sums. The power
  // inputs are not corrected at all.
  pOut->m_dbCalCoolCapacity = Qc;
  pOut->m_dbCalHeatCapacity = Qh;
  pOut->m_dbCalCoolPowerInput = Pc;
  pOut->m_dbCalHeatPowerInput = Ph;
  factors.dbCool = fc;
  factors.dbHeat = fh;

  Qc *= fc, Qs *= fc, Qc100 *= fc, Qs100 *= fc;
  Qh *= fh, Qh100 *= fh;
  const double dbAltitude = __tstof(g_pProject->m_szAltitude);
  factors.dbOutdoorAltitude = OutdoorAltitudeFactor(dbAltitude);
  factors.dbIndoorAltitude = IndoorAltitudeFactor(dbAltitude);
  for (double* pValue : {&Qc, &Qs, &Qh, &Qc100, &Qs100, &Qh100}) *pValue *= factors.dbOutdoorAltitude;

  pSystem->CalODUATH();
  // The units' own actual capacities, evaluated once for this run; the sums
  // and the shares below read them.
  CalActualCapacities(pSystem);
  // Without a sensible value from the tables, the total is split by the indoor units' own sensible
  // to total ratio: sums of 70 and 100 with Qc 90 give 63. The sums must be refreshed first.
  if (Qs <= 0) {
    SystemCalAll(pSystem);
    Qs = pSystem->GetAllATH() != 0 ? pSystem->GetAllASH() / pSystem->GetAllATH() * Qc : 0;
  }
  pOut->m_szActualCapacityTH = Kw(Qc);
  pOut->m_szActualCapacityTH100 = Kw(Qc100);
  // Needed here as well, because the refresh above runs only when Qs is missing and the shares
  // below divide by these sums.
  SystemCalAll(pSystem);
  pOut->m_szActualCapacitySH = Kw(Qs);
  pOut->m_szActualCapacitySH100 = Kw(Qs100);
  pOut->m_szActualCapacityHC = Kw(Qh);
  pOut->m_szActualCapacityHC100 = Kw(Qh100);

  const double dbAllATH = pSystem->GetAllATH(), dbAllASH = pSystem->GetAllASH(), dbAllAHC = pSystem->GetAllAHC();
  const double dbAllCapacity = pSystem->GetAllCapacityTH();
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    CUnit* pUnit = UnitRecordOf(pNode);
    double TH = 0, SH = 0, HC = 0;
    if (pNode->getType() == EQUIPMENT_OUT) {
      if (!bWater) static_cast<COutUnitMap*>(pNode)->CalActiveLoad();
      continue;
    }
    if (!pUnit) continue;
    if (pNode->getType() == EQUIPMENT_IN) {
      // A unit with 5 of a 50 kW sum gets 4.5 kW when Qc is 45.
      TH = Share(pUnit->m_dbATH, Qc, dbAllATH);
      // Without water, the unit keeps its own sensible ratio: 4.5 kW with 3.5 sensible out of 5
      // gives 3.15 kW. With water, the system's sensible total is divided instead.
      SH = bWater ? Share(pUnit->m_dbASH, Qs, dbAllASH) : Share(TH, pUnit->m_dbASH, pUnit->m_dbATH);
      HC = Share(pUnit->m_dbAHC, Qh, dbAllAHC);
    } else {
      // Other nodes with a unit record are weighted by their cooling capacity text, and heating is
      // taken as 1.1 times their cooling share: 28 of 140 with Qc 120 gives 24 and 26.4 kW.
      const double c = __tstof(pUnit->GetCoolCapacity());
      TH = Share(Qc, c, dbAllCapacity);
      SH = bWater ? Share(Qs, c, dbAllCapacity) : 0;
      HC = TH * 1.1;
    }
    pUnit->m_szActualCapacityTH = Kw(FormatDouble_2(TH));
    pUnit->m_szActualCapacitySH = Kw(FormatDouble_2(SH));
    pUnit->m_szActualCapacityHC = Kw(FormatDouble_2(HC));
  }
}
