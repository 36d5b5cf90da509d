// The additional-charge rule of a series, table "_AdditionalCharge": charge
// per metre of liquid pipe by size, per box by model and per outdoor module by
// model, with the measures of a system that the charge calculation multiplies
// them with.
#pragma once

#include "afx.h"
#include "afxtempl.h"

class CUnitSystem;

// One row of the rule: a pipe size or model and its charge value (kg per
// metre, per box or per module), both as the table holds them.
struct AFX_EXT_CLASS CFillRow {
  CString szPipeType;
  CString szVal;
};
struct AFX_EXT_CLASS _Fill_LIQUID : CFillRow {};
struct AFX_EXT_CLASS _Fill_TSHAPE : CFillRow {};
struct AFX_EXT_CLASS _Fill_ODU_MODEL : CFillRow {};

class AFX_EXT_CLASS CPipeFillLoadData {
 public:
  // Keeps the rule name and reads its rows.
  explicit CPipeFillLoadData(const CString& szChargeRule);
  CPipeFillLoadData(const CPipeFillLoadData&) = delete;
  CPipeFillLoadData& operator=(const CPipeFillLoadData&) = delete;
  virtual ~CPipeFillLoadData() = default;

  // Appends the rows of the rule (its name compared ignoring case): "LIQUID"
  // rows with their size in the British form the pipe sizing writes, "MS",
  // "MP4" and "CS" rows, "ODU_MODEL" rows. Other kinds are skipped.
  void Load();

  // Metres of liquid pipe of the size in the system: pipes, AHU-kit outlet
  // pipes, bend equivalents, 0.5 per branch joint (none in a mini system) and
  // the unit pipes and module joints between outdoor modules.
  double GetLiquidPipeLength(const CString& szPipeSize, CUnitSystem* pSystem) const;
  // The number of mode-selection and four-way boxes of exactly that model.
  int GetBoxCountOfModel(CUnitSystem* pSystem, const CString& szModel) const;
  // The charge of the first "ODU_MODEL" row of exactly that model; 0 when none.
  double GetOduModelCharge(const CString& szModel) const;

  CString m_szChargeRule;
  CArray<_Fill_LIQUID, const _Fill_LIQUID&> m_LiquidAr;
  CArray<_Fill_TSHAPE, const _Fill_TSHAPE&> m_TShapeAr;
  CArray<_Fill_ODU_MODEL, const _Fill_ODU_MODEL&> m_OduModelAr;
};
