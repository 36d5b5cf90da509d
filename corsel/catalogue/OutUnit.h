// The outdoor unit of a system: one outdoor module or a combination of
// modules, with its series' tables, the unit pipes and branch joints between
// the modules and its record in the project file.
//
// The lookups read two tables of the series: the series table named by the
// index record's table name, and the combination table named by
// GetCombinationTableName of it. Each finds the first row whose
// "Model+Model+Model" equals its key exactly (the unit's model unless it says
// otherwise); a table that does not open gives the lookup's empty result
// silently, a database error shows "Database Find error!" ("Database search
// Error" for the custom rules and the picture) and gives the same.
#pragma once

#include "Material.h"
#include "PipeCalRule.h"
#include "Unit.h"
#include "afxcoll.h"
#include "afxtempl.h"

struct AFX_EXT_CLASS UNITPIPE {
  CString szPipeDN;
  CString szLength = L"1.0";
};

class AFX_EXT_CLASS COutUnit : public CUnit {
 public:
  COutUnit();
  COutUnit(const COutUnit&) = delete;
  COutUnit& operator=(const COutUnit&) = delete;

  ~COutUnit() override;
  int IsOutUnit() override { return 1; }
  // In custom-select mode the sums over the module list ("%d" for the model
  // capacity, "%g" for the others, "0" without modules); otherwise the
  // unit record's texts.
  CString GetModelCapacity() override;
  CString GetCoolCapacity() override;
  CString GetSensibleCapacity() override;
  CString GetHeatCapacity() override;
  // The rated power inputs; in calculated-power mode the calculated ones,
  // rounded to two decimals.
  double GetCoolPowerInput() override;
  double GetHeatPowerInput() override;
  void SaveData(CIDPEx* pItem) override;
  // The outdoor unit's keys, then the unit record's, into the record.
  void WriteRecord(CIDPRecordWriter& record);
  void ReadData(CIDPEx* pItem) override;
  // ReadData on a record read from the file's bytes.
  void ReadOutUnitRecord(const CIDPRecordReader& record);
  using CUnit::CopyFrom;
  // The unit record, the indoor-unit limit, power supply, rule set, unit
  // pipes, branch joints, select mode, module list and ratio settings.
  virtual void CopyFrom(const COutUnit& other);

  // Stores the count; above 6 stores 6.
  void SetUnitPipeCount(int nCount) { m_nUnitPipeCount = nCount > 6 ? 6 : nCount; }
  int GetUnitModelArray(CStringArray& arModels) const;
  // 1 when the unit's index record marks a water-source ("ISWSERIES") or an
  // MP4 ("ISMP4") series, "YES" in any case.
  int IsWaterSeries();
  int IsMP4Series();
  // 1 without a model; else 0 when the series takes no AHU kits or the model
  // is barred from them ("_ProhibitLinkAhuKit"), 1 otherwise.
  int IsAllowLinkAhu();
  // Whether the unit takes AHU kits as far as is known yet: with a model,
  // IsAllowLinkAhu; before one is chosen, 1 when an outdoor series of the
  // catalogue of its contents, refrigerant and series (and its product name
  // and prefix where they are set) takes them, or when the catalogue has none
  // of them; 0 when every such series refuses them.
  int MayLinkAhu();
  // Cooling and heating efficiency ("%.2f"): the capacity over the power
  // input; in calculated-power mode the calculated capacity. Empty when the
  // power input is not above 0.
  CString GetEERText();
  CString GetCOPText();

  // --- Combination-table lookups
  // "HorsePower" of the model's row as an integer (a formula "8+10" reads 8).
  int GetHorsePower(CString szModel);
  // Takes the five catalogue keys of another unit's series: a record for a
  // module's lookups, or the series' own, that leave that unit as it is.
  void TakeSeriesKeys(const COutUnit& unit);
  // The indoor-unit limit: of the model's row, or in custom-select mode of the
  // first row worth the modules' total horsepower. Stored and returned.
  int CalMaxInUnitCount();
  // "MaxIndoorUnitNos+MaxIndoorUnitNos+Pieces" of the model's row; -1 without
  // a row, 0 when the table cannot be read (the record then keeps -1).
  int GetMaxInUnitCountOfModel(CString szModel);
  // The same of the first row whose "HorsePower" (a number or a formula)
  // lies within 0.1 of the total.
  int GetMaxInUnitCountByHP(int nTotalHP);
  // The power supply of the model's row, else of the first module's row; the
  // row also gives the current and minimum current. Empty without a row.
  CString GetPowerSupply();
  CString GetPowerSupplyOfModel();
  CString GetPowerSupplyOfFirstModule();
  // 1 when the power supply holds "380" or "3ph" (any case).
  int IsThreePhasePower();
  // The module models joined by "+": the own list in custom-select mode,
  // otherwise "_Model" of the combination row (the model itself when empty),
  // which also refreshes "Ton" and the model capacity; empty without a row.
  CString GetCombinationModules();
  int GetModuleCount();
  // One new record per module, with this unit's keys and the module as model;
  // the caller deletes them. 0 when there is no module.
  int GetModuleUnits(CArray<COutUnit*, COutUnit*>& arModules);
  CString GetGasBalancePipe();
  CString GetTShapes();
  // "PERMITTEDCALRULE" of the model's row; without a row the last row's rule
  // (custom combinations rely on it).
  CString GetPermittedCalRule();
  // The nominal cooling capacity of the model's row; GetCapacityCoolText
  // falls back on the modules' sum ("%.2f") when that is 0.
  CString GetCombinationCoolCapacity();
  CString GetCapacityCoolText();

  // --- Series-table lookups
  // Electrical, efficiency, noise, dimension, weight and charge of a single model.
  void ReadModelData();
  // The sums and texts over the modules, then the combination row's
  // electrical and efficiency texts and branch-joint model.
  void ReadCombinationData();
  // The record's catalogue texts read again as the results page reads them
  // before it shows the unit: the model's row (ReadModelInfo), then
  // ReadModelData and ReadCombinationData. Done twice, the second changes nothing.
  void ReadCatalogueRecord();
  CString GetModelMaxFuseAmps(CString szModel);
  // The model's fuse current, or the last module's ("%.2f"); stored.
  CString GetMaxFuseAmps();
  // "PipeCalRule" and "_AdditionalCharge" of the unit's "_INDEX" row; the
  // second reads the model and combination data first.
  CString GetPipeCalRuleTableName();
  CString GetAdditionalChargeTableName();

  // --- Pipe sets, branch joints, custom combinations and pictures
  // "PIPE" and "BRANCH" of the combination row, or in custom-select mode the
  // custom rules for the number of modules.
  CString GetUnitPipe();
  CString GetModuleBranch();
  // The custom rules of the series' module family ("model_string"); empty
  // for a series without one.
  CString GetCustomUnitPipe(int nModules);
  CString GetCustomBranchModel(int nModules);
  CString GetCustomSingleUnitPipe(CString szModel);
  CString GetCustomBmp(int nModules);
  // Rebuilds the branch joints and the unit-pipe sizes from the database;
  // returns the joints plus the unit pipes with a size and a length above 0.
  int ResetUnitPipes();
  void AddBranch(CString szModel, int nCount);
  // Full path of the unit's picture; empty when the combination row is
  // missing, the bare picture folder for a custom combination without a rule.
  CString GetBMPFile();
  // "_DWG" of the model's series row, "Default.dwg" when empty; and the files
  // of the modules joined by "+".
  CString GetModelDWGFile(CString szModel);
  CString GetDWGFile();
  // The module models, each replaced by its linked model, joined by "+".
  CString GetLinkModelText();
  // A module's linked model.
  CString GetLinkModel(CString szModule) const { return szModule; }

  CPipeCalRule m_PipeCalRule;
  int m_nMaxInUnitCount = -1;  // -1 when the combination row was not found
  CString m_szPowerSupply;
  CString m_szNo;  // number label
  CString m_szTon;
  CString m_szBranchModel;
  int m_nUnitPipeCount = 0;
  CArray<UNITPIPE, const UNITPIPE&> m_UnitPipeAr;  // always six entries
  int m_nCustomSelectMode = 0;  // 1 while the system's modules are chosen one by one
  double m_dbBasicRefriVolumn = 0;
  double m_dbAddRefriVolumn = 0;
  CString m_szRunAmps;
  CString m_szStCurr;
  CString m_szEERNonDucted;
  CString m_szEERDucted;
  CString m_szCOPNonDucted;
  CString m_szCOPDucted;
  double m_dbCoolPowerInput = 0;  // kW
  double m_dbHeatPowerInput = 0;
  double m_dbCalCoolPowerInput = 0;
  double m_dbCalHeatPowerInput = 0;
  double m_dbCalCoolCapacity = 0;
  double m_dbCalHeatCapacity = 0;
  double m_dbRatio = 1.0;  // connection-ratio limit as a fraction
  int m_bCheckRatio = 0;
  CArray<CBranch*, CBranch*> m_BranchAr;  // owned
  CStringArray m_szUnitModelAr;           // the module models
};

// The sum of the horse powers of the module models as the outdoor unit reads them.
AFX_EXT_API int GetTotalHP(COutUnit* pOutUnit, CStringArray& arrModel);

// Whether the series of the unit (its five catalogue keys) has a combination
// row whose horsepower is the modules' total: that row gives a system of the
// modules its indoor-unit limit, and without one the system cannot be
// calculated. nTotalHP receives the total. A table that cannot be read counts
// as having the row (its reader told the person).
AFX_EXT_API bool HasCombinationOfTotal(const COutUnit& unit, CStringArray& arModules, int& nTotalHP);

// Whether the product data holds the unit's model: its series is in the
// catalogue and the series' table (an outdoor unit's combination table) has a
// row of the model. A unit of a file made with another database may not. A
// table that cannot be read counts as holding it (its reader told the
// person); a unit without model is none of this question's.
AFX_EXT_API bool IsModelInProductData(const CUnit* pUnit, bool bOutdoor);
