// The indoor-unit selection within one series: the design inputs for cooling
// and heating and the selection object.
#pragma once

#include "Adolink.h"
#include "CorrectionFactors.h"
#include "afx.h"

// Cooling design input; temperatures in °C.
struct AFX_EXT_CLASS COOLPARA {
  virtual COOLPARA& operator=(const COOLPARA& other) = default;
  COOLPARA() = default;
  COOLPARA(const COOLPARA&) = default;
  virtual ~COOLPARA() = default;

  // Takes the indoor dry and wet bulb in °F, stores them in °C ("%.2f") and
  // adds the enthalpy of the air of that dry bulb and relative humidity (%) at
  // the project's pressure.
  void Set(CString szDryBulbF, CString szRH, CString szWetBulbF, CString szRequiredTotal, CString szRequiredSensible,
           double dbSafety, int bCheckTotal, int bCheckSensible);

  CString m_szDryBulb;  // °C
  CString m_szRH;       // %
  CString m_szWetBulb;  // °C
  CString m_szEnthalpy;
  CString m_szRequiredTotal;     // kW
  CString m_szRequiredSensible;  // kW
  double m_dbSafety = 0;         // %
  int m_bCheckTotal = 0;
  int m_bCheckSensible = 0;
};

// Heating design input; temperatures in °C.
struct AFX_EXT_CLASS HEATPARA {
  virtual HEATPARA& operator=(const HEATPARA& other) = default;
  HEATPARA() = default;
  HEATPARA(const HEATPARA&) = default;
  virtual ~HEATPARA() = default;

  // Takes the indoor dry bulb and the outdoor dry and wet bulb in °F, stores
  // them in °C and adds the enthalpy of the outdoor air at the project's pressure.
  void Set(CString szDryBulbF, CString szRequired, double dbSafety, double dbOutdoorDryF, double dbOutdoorWetF);

  CString m_szDryBulb;  // °C
  CString m_szRequired;  // kW
  double m_dbOutdoorDryBulb = 0;  // °C
  double m_dbOutdoorWetBulb = 0;  // °C
  double m_dbOutdoorEnthalpy = 0;
  double m_dbSafety = 0;  // %
};

// One capacity column found by the cooling column scan: the grid text (the
// two-character indoor wet bulb, or a fresh-air column's converted name) and
// the tail (the second two-character temperature of the name).
struct AFX_EXT_CLASS AIRPOINT {
  virtual AIRPOINT& operator=(const AIRPOINT& other) = default;
  AIRPOINT() = default;
  AIRPOINT(const AIRPOINT&) = default;
  virtual ~AIRPOINT() = default;

  CString m_szTail;
  CString m_szGrid;
  double m_dbValue = 0;  // copied with the point, never read
};

// Chooses, within one indoor series, the model whose capacity at the design
// conditions covers the requirement with the smallest surplus (automatic), or
// works out the capacities of a given model (manual). Capacities come from
// the series' performance tables (the index record's table name with "_C" and
// "_H"), times the altitude factor; the getters add the fan-speed factors.
// Nothing is cached: every lookup reads the tables afresh.
class AFX_EXT_CLASS CAutoSelectIndoorUnit {
 public:
  CAutoSelectIndoorUnit(CString szContents, CString szProductName, CString szRefrigerant, CString szSeries,
                        int nFanSpeed);

  void SetIndoorStyle(CString szContents, CString szProductName, CString szRefrigerant, CString szSeries);
  void SetCoolPara(const COOLPARA& para) { m_CoolPara = para; }
  void SetHeatPara(const HEATPARA& para) { m_HeatPara = para; }

  // 1 when a model was chosen (automatic) or the model is in the series'
  // table (manual); the model and its capacities are then stored.
  int AutoSelectCool();
  int ManualSelectCoolAndCal(CString szModel);
  int AutoSelectHeat();
  int ManualSelectHeatAndCal(CString szModel);

  CString GetModel() const { return m_szModel; }
  double GetCapacityTH() const { return m_dbCapacityTH; }
  double GetCapacityHC() const { return m_dbCapacityHC; }
  // The capacities at the design conditions times the fan-speed factors of
  // the model (read afresh at every call).
  double GetActualCapacityTH();
  double GetActualCapacitySH();
  double GetActualCapacityHC();
  double GetActualCapacityTHFactor(CString szModel);
  double GetActualCapacitySHFactor(CString szModel);
  double GetActualCapacityHCFactor(CString szModel);

  // --- Tables
  // The series' performance tables; "_C" and "_H" alone without an index record.
  CString GetIndoorUnitTableName_C();
  CString GetIndoorUnitTableName_H();
  // 1 when the table's capacity columns are named by outdoor wet bulbs (no
  // column but Model, DBF and DB has "TH" in its name).
  int IsFreshAirUnitTable(CString szTable);
  // One cell of the model's row at an outdoor dry bulb.
  double FindValueFromCoolTable(CString szTable, CString szModel, double dbOutdoor, CString szColumn);
  // One row, interpolated between two columns at the indoor (fresh-air: the
  // project's outdoor) wet bulb.
  double FindValueFromCoolTable(CString szTable, CString szModel, double dbOutdoor, CString szLowColumn,
                                CString szHighColumn, double dbLowX, double dbHighX);
  // Two rows, each as above, then interpolated between them.
  double FindValueFromCoolTable(CString szTable, CString szModel, double dbOutdoorLow, double dbOutdoorHigh,
                                CString szLowColumn, CString szHighColumn, double dbLowX, double dbHighX);
  double FindValueFromHeatTable(CString szTable, CString szModel, double dbOutdoor, double dbLowX, double dbHighX);
  double FindValueFromHeatTable(CString szTable, CString szModel, double dbOutdoorLow, double dbOutdoorHigh,
                                double dbLowX, double dbHighX);
  // An estimate for a cell of the current row that reads 0: extrapolated from
  // the two nearest non-zero cells of the same quantity on one side.
  double GetNextOrLastValueOfField(CAdoRecordSet& rs, CString szColumn);
  // The nominal capacities of the object's model from its series' model
  // table; stored when found.
  double GetCapacityTHFromModel();
  double GetCapacityHCFromModel();

  CString m_szContents;
  CString m_szProductName;
  CString m_szRefrigerant;
  CString m_szSeries;
  COOLPARA m_CoolPara;
  HEATPARA m_HeatPara;
  int m_nFanSpeed = 0;
  double m_dbCapacityTH = 0;        // kW, nominal
  double m_dbActualCapacityTH = 0;  // kW at the design conditions, with the altitude factor
  double m_dbActualCapacitySH = 0;
  double m_dbCapacityHC = 0;
  double m_dbActualCapacityHC = 0;
  CString m_szModel;

 private:
  CString SeriesTable();
  int SelectCool(bool bManual, const CString& szModel);
  int SelectHeat(bool bManual, const CString& szModel);
  // The factor of the fan speed: entry nOffset + index of the rule factors,
  // or of the plain factors (nPlainOffset + index for index 0..2).
  double FanSpeedFactor(const CString& szModel, int nRuleOffset, int nPlainOffset);
};
