// The record of one selectable unit: model, catalogue keys of its series,
// design conditions and loads of the room it serves, the catalogue data of the
// model and its actual capacities. It fills itself from the series'
// model table (UnitLookups.cpp), writes its keys into the project file and
// reads them back (model/Unit.cpp). COutUnit derives it.
#pragma once

#include "afx.h"

class CIDPEx;
class CRoom;

class AFX_EXT_CLASS CUnit {
 public:
  CUnit();
  CUnit(const CUnit&) = default;
  CUnit& operator=(const CUnit&) = default;

  virtual ~CUnit();
  virtual int IsOutUnit() { return 0; }
  virtual CString GetModelCapacity() { return m_szModelCapacity; }
  virtual CString GetCoolCapacity() { return m_szCapacityTH; }
  virtual CString GetSensibleCapacity() { return m_szCapacitySH; }
  virtual CString GetHeatCapacity() { return m_szCapacityHC; }
  virtual void SetCoolCapacity(CString szValue) { m_szCapacityTH = szValue; }
  virtual void SetSensibleCapacity(CString szValue) { m_szCapacitySH = szValue; }
  virtual void SetHeatCapacity(CString szValue) { m_szCapacityHC = szValue; }
  // Both give the rated power input; the outdoor unit has its own.
  virtual double GetCoolPowerInput();
  virtual double GetHeatPowerInput();
  virtual void SaveData(CIDPEx* pItem);
  virtual void ReadData(CIDPEx* pItem);
  // Copies the keys, the required loads, the design conditions, the safety
  // factors, the actual capacities, the style, the pipe sizes, the minimum
  // current, fuse and dimension texts, the fan speed and the room.
  virtual void CopyFrom(const CUnit& other);

  void SetRoom(CRoom* pRoom) { m_pRoom = pRoom; }
  CRoom* GetRoom() const { return m_pRoom; }

  // Catalogue reads over the series' model table. A table that does
  // not open gives 0 (or an empty text) without a message; a model the table
  // lacks leaves the record as it was.
  BOOL ReadModelInfo();
  BOOL ReadModuleInfo(CString szModel, CString szTable, CString& szNoise, CString& szDimension, CString& szWeight,
                      CString& szBaseRefr, CString& szCatalog, CString& szCoolRatedPower, CString& szHeatRatedPower);
  BOOL ReadPipeDiameters();
  BOOL IsPipeDiameterEmpty();
  int QueryColumnByModel(CString szModel);
  double QueryValueByModel(CString szModel, CString szColumn);
  double QueryCapacityTH(CString szModel);
  double QueryCapacitySH(CString szModel);
  double QueryCapacityHC(CString szModel);
  CString GetMaxFuseAmps();
  CString GetBmpFileFromTable();
  CString GetOutBmpFile();
  CString GetPipeLimit();
  CString GetGasBmpFile();
  CString GetOutDwgFile();
  CString GetBmpFilePath();
  CString GetSeriesBmpFilePath();
  CString GetDwgFile();
  BOOL IsFreshUnit();
  CString GetCatalogueCode();

  // m_dbATH, m_dbASH and m_dbAHC of the model at the unit's design conditions.
  void CalActualCapacity();

  // "(%s)" of the name of the fan speed; empty for a speed without a name.
  CString GetFanSpeedText();
  CString GetAirFlowText();
  CString GetNoiseLevelText();
  // Index 0-6 sets that speed's air flow, -1 sets all seven.
  void SetAirFlow(int nValue, int nIndex);

  int m_nFanSpeed = 0;  // 0 high, 1 middle, 2 low
  CString m_szModel;
  CString m_szActualCapacityTH;  // written by the piping calculation
  CString m_szActualCapacityHC;
  CString m_szActualCapacitySH;
  // A second set of actual capacity texts, the outdoor unit's own actual
  // capacities ("%.1f") and two spares; the record neither stores nor copies them.
  CString m_szActualCapacityTH100;
  CString m_szActualCapacityHC100;
  CString m_szActualCapacitySH100;
  CString m_szODUActualCapacityTH;
  CString m_szODUActualCapacityHC;
  CString m_szReserved1;
  CString m_szReserved2;
  double m_dbATH = 0.0;  // kW at the design conditions
  double m_dbASH = 0.0;
  double m_dbAHC = 0.0;
  int m_bCheckManual = 0;
  CString m_szCoolDBT;  // °F texts
  CString m_szCoolRH = L"0";
  CString m_szCoolWBT;
  CString m_szHeatDBT;
  double m_dbCoolRTC = 0.0;  // required capacities, kW
  double m_dbCoolRSC = 0.0;
  double m_dbHeatRTC = 0.0;
  int m_nCoolSafelyFactor = 0;  // percent
  int m_nHeatSafelyFactor = 0;
  double m_dbCoolCorrection = 1.0;  // written by the piping calculation; not stored
  double m_dbHeatCorrection = 1.0;
  CString m_szContents;
  CString m_szProductName;
  CString m_szRefrigerant;
  CString m_szSeries;
  CString m_szIduCatalog;
  CString m_szPrefix;
  int m_nStyle = -1;
  CString m_szLiquidPipeDN;
  CString m_szGasPipeDN;
  CString m_szDrainPipeDN;
  CString m_szPrice;
  CString m_szMinCurrentAmps;
  CString m_szMaxFuseAmps;
  CString m_szFuse;
  CString m_szEER;
  CString m_szSEER;
  CString m_szHSPF;
  CString m_szSound;
  CString m_szDimension;
  CString m_szWeight;
  CString m_szStaticPressure;
  CString m_szMinCurrent;
  int m_nAirFlow[7] = {};  // m³/h per fan speed
  int m_nNoise[7] = {};    // dB(A) per fan speed
  CString m_szCatalog;
  CString m_szBmpFile;
  CString m_szDwgFile;
  CString m_szPower;
  CString m_szCurrent;
  CString m_szRatedPower;
  CString m_szRatedCurrent;
  CString m_szModelCapacity;
  CString m_szCapacityTH;  // kW at the chosen fan speed
  CString m_szCapacityHC;
  CString m_szCapacitySH;
  CRoom* m_pRoom = nullptr;  // not owned
};
