// The outdoor unit of a system: one outdoor module or a combination of
// modules, with its series' combination table, the unit pipes and branch
// joints between the modules and its record in the project file. The lookups
// that fill the rest of the record come with the catalogue code.
#pragma once

#include "Material.h"
#include "PipeCalRule.h"
#include "Unit.h"
#include "afxcoll.h"

// One pipe joining the modules: its size (as shown, "Ø"-marked) and its
// length in metres as text.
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
  void ReadData(CIDPEx* pItem) override;
  using CUnit::CopyFrom;
  // The unit record, the indoor-unit limit, power supply, rule set, unit
  // pipes, branch joints, select mode, module list and ratio settings.
  virtual void CopyFrom(const COutUnit& other);

  // Stores the count; above 6 stores 6.
  void SetUnitPipeCount(int nCount) { m_nUnitPipeCount = nCount > 6 ? 6 : nCount; }
  int GetUnitModelArray(CStringArray& arModels) const;
  // 1 when the unit's series is a water-source series.
  int IsWaterSeries();
  // "HorsePower" of the combination-table row of a module model; 0 when none.
  int GetHorsePower(CString szModel);
  // The module models joined by "+": the own list in custom-select mode,
  // otherwise "_Model" of the combination row (the model itself when empty),
  // which also refreshes "Ton" and the model capacity; empty without a row.
  CString GetCombinationModules();
  // Full path of the unit's picture; empty when the combination row is missing.
  CString GetBMPFile();
  // The picture of a custom combination of that many modules.
  CString GetCustomBmp(int nModules);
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
