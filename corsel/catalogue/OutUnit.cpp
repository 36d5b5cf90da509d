/*
 * Answers questions about an outdoor unit that is either one catalogue model or a list of modules
 * picked one by one. Where both forms are possible, m_nCustomSelectMode chooses the path: at 0 the
 * answer comes from the row of m_szModel, otherwise from the entries of m_szUnitModelAr. The
 * unit's keys lead to an index record, its table name to the series table, and that name to the
 * combination table. Several getters also store what they read, so calling them changes the unit.
 * In a full catalogue read, the combination step must come after the model step, because it
 * replaces single-model values with figures over all modules.
 */
#include "OutUnit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AhuRules.h"
#include "CatalogueRows.h"
#include "CustomSwitch.h"
#include "FileTools.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "InterDpData.h"
#include "KTExpressCalc.h"
#include "Metric.h"
#include "Language.h"
#include "DesignMessageBoxes.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "ResourceDll.h"

namespace {

constexpr const wchar_t* kFindError = L"Database Find error!";
constexpr const wchar_t* kSearchError = L"Database search Error";

// Returns the record by value, and a default one when no catalogue is loaded, so callers can read
// its fields without a null check.
CIndexContent IndexOf(const CUnit* pUnit) {
  return g_pProductCatalogue ? g_pProductCatalogue->GetIndexContent(pUnit) : CIndexContent();
}

// First link of the table chain. An empty name stands for both no catalogue and no index record;
// IsModelInProductData reads it as a series the catalogue does not hold.
CString SeriesTable(const CUnit* pUnit) {
  const CIndexContent* pRecord = g_pProductCatalogue ? g_pProductCatalogue->FindIndexContent(pUnit) : nullptr;
  return pRecord != nullptr ? pRecord->m_szTableName : CString();
}
CString CombinationTable(const CUnit* pUnit) { return GetCombinationTableName(SeriesTable(pUnit)); }

// The first non-empty of the columns of the current row.
CString FirstNonEmpty(const CAdoRecordSet& rs, std::initializer_list<const wchar_t*> columns) {
  // The order of the list is the order of preference: a later column is read only when all before
  // it are blank in this row.
  for (const wchar_t* szColumn : columns) {
    CString szText = FieldText(rs, szColumn);
    if (!szText.IsEmpty()) return szText;
  }
  return CString();
}

// One column of the model's row; empty without a row.
CString ColumnOfModel(const CString& szTable, const CString& szModel, const wchar_t* szColumn,
                      const wchar_t* szErrorKey = kFindError) {
  return FindCatalogueRow(szTable, szModel, szErrorKey).Text(szColumn);
}

// A row's "ModelCapacity", or its nominal cooling capacity when that reads
// as at most 0.1.
CString ModelCapacityOf(const CString& szModelCapacity, const CString& szCooling) {
  // A blank cell converts to 0 and so also takes the cooling capacity: "" with "28.0" gives
  // "28.0", while "10" with "28.0" stays "10".
  return __tstof(szModelCapacity) <= 0.1 ? szCooling : szModelCapacity;
}
CString ModelCapacityOf(const CAdoRecordSet& rs) {
  return ModelCapacityOf(FieldText(rs, L"ModelCapacity"), FieldText(rs, L"Capacity+Cooling+kW"));
}

CString OutUnitFormat2(double dbValue) {
  return port::PointFormat(L"%.2f", dbValue);
}

CString JoinModules(const CStringArray& arModules) {
  CString szText;
  for (const CString& szModule : arModules) {
    if (!szText.IsEmpty()) szText += L"+";
    szText += szModule;
  }
  return szText;
}

// Walks "_INDEX" for the first row of the unit's four catalogue keys and
// gives one of its columns; empty without a row.
CString IndexColumnOf(const CUnit* pUnit, const wchar_t* szColumn) {
  CString szValue;
  WalkProductTable(L"_INDEX", kFindError, [&](CAdoRecordSet& rs) {
    // Returning true moves on to the next row and false ends the walk. All four keys must match;
    // the product name prefix is not compared.
    if (FieldText(rs, L"_ProductName") != pUnit->m_szProductName || FieldText(rs, L"_Contents") != pUnit->m_szContents ||
        FieldText(rs, L"_Refrigerant") != pUnit->m_szRefrigerant || FieldText(rs, L"_Series") != pUnit->m_szSeries)
      return true;
    szValue = FieldText(rs, szColumn);
    return false;
  });
  return szValue;
}

}  // namespace

// WriteRecord indexes slots 0 to 5 without looking at the size, so the six slots must exist from
// the start.
COutUnit::COutUnit() { m_UnitPipeAr.SetSize(6); }

COutUnit::~COutUnit() {
  // The array holds plain pointers, so removing its entries would not free the joints; each is
  // deleted first.
  for (CBranch* pBranch : m_BranchAr) delete pBranch;
  m_BranchAr.RemoveAll();
}

// ---------------------------------------------------------------------------
// Capacities and power inputs

namespace {

// Calls the query once per list entry, so a model chosen twice counts twice. The "%g" text drops
// trailing zeros: 33.5 and 28 give "61.5", 28 and 28 give "56".
template <class Query>
CString SumOverModules(const CStringArray& arModules, Query query) {
  double dbSum = 0;
  for (const CString& szModule : arModules) dbSum += query(szModule);
  return port::PointFormat(L"%g", dbSum);
}

}  // namespace

// A capacity index is whole in most catalogues, but one in kW has fractions
// (33.5): each module counts with its own, so a combination chosen module by
// module has the ratio of the same modules combined in the catalogue.
CString COutUnit::GetModelCapacity() {
  if (m_nCustomSelectMode == 0) return CUnit::GetModelCapacity();
  return SumOverModules(m_szUnitModelAr,
                        [this](const CString& szModule) { return QueryValueByModel(szModule, L"ModelCapacity"); });
}

CString COutUnit::GetCoolCapacity() {
  if (m_nCustomSelectMode == 0) return CUnit::GetCoolCapacity();
  return SumOverModules(m_szUnitModelAr, [this](const CString& szModule) { return QueryCapacityTH(szModule); });
}

CString COutUnit::GetSensibleCapacity() {
  if (m_nCustomSelectMode == 0) return CUnit::GetSensibleCapacity();
  return SumOverModules(m_szUnitModelAr, [this](const CString& szModule) { return QueryCapacitySH(szModule); });
}

CString COutUnit::GetHeatCapacity() {
  if (m_nCustomSelectMode == 0) return CUnit::GetHeatCapacity();
  return SumOverModules(m_szUnitModelAr, [this](const CString& szModule) { return QueryCapacityHC(szModule); });
}

double COutUnit::GetCoolPowerInput() {
  if (!IsCalculateODUPower()) return m_dbCoolPowerInput;
  // The value goes to text and back, so GetEERText divides by the two-decimal figure. An input
  // that rounds to 0.00 therefore gives no efficiency text at all.
  return __tstof(ToStringBit(m_dbCalCoolPowerInput, 2));
}

double COutUnit::GetHeatPowerInput() {
  if (!IsCalculateODUPower()) return m_dbHeatPowerInput;
  return __tstof(ToStringBit(m_dbCalHeatPowerInput, 2));
}

// ---------------------------------------------------------------------------
// Project-file record

void COutUnit::SaveData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  CIDPRecordWriter record;
  WriteRecord(record);
  record.WriteInto(pItem);
}

// Writes this class's keys first and the CUnit keys last, into the same record. ReadOutUnitRecord
// follows the same order and depends on the same key names.
void COutUnit::WriteRecord(CIDPRecordWriter& record) {
  record.SetSubValue(L"m_nMaxInUnitCount"_key, m_nMaxInUnitCount);
  record.SetSubValue(L"m_dbBasicRefriVolumn"_key, m_dbBasicRefriVolumn);
  record.SetSubValue(L"m_dbAddRefriVolumn"_key, m_dbAddRefriVolumn);
  record.SetSubValue(L"m_szNo"_key, m_szNo);
  // For the drafting program; not read back.
  record.SetSubValue(L"GetCommbinLinkModelAr"_key, GetCombinationModules());
  record.SetSubValue(L"m_szBranchModel"_key, m_szBranchModel);
  record.SetSubValue(L"m_nUnitPipeCount"_key, m_nUnitPipeCount);
  CIDPRecordWriter pipe;
  for (int i = 0; i < 6; i++) {
    CString szKey;
    szKey.Format(L"UNITPIPE%d", i);
    // One writer serves all six pipes, so it is emptied before each to keep one pipe's values out
    // of the next.
    pipe.Clear();
    pipe.SetValue(CString());
    pipe.SetSubValue(L"szPipeDN"_key, m_UnitPipeAr[i].szPipeDN);
    pipe.SetSubValue(L"szLength"_key, m_UnitPipeAr[i].szLength);
    record.SetSubRecord(szKey, pipe);
  }
  // The number of modules is stored under the list's own name and the models under numbered keys:
  // two modules give 2, then UnitModel0 and UnitModel1. The reader needs the number to know how
  // many keys to ask for.
  record.SetSubValue(L"m_szUnitModelAr"_key, static_cast<int>(m_szUnitModelAr.GetSize()));
  for (INT_PTR i = 0; i < m_szUnitModelAr.GetSize(); i++) {
    CString szKey;
    szKey.Format(L"UnitModel%d", static_cast<int>(i));
    record.SetSubValue(szKey, m_szUnitModelAr[i]);
  }
  CUnit::WriteRecord(record);
}

void COutUnit::ReadData(CIDPEx* pItem) {
  if (pItem != nullptr) ReadOutUnitRecord(CIDPRecordReader(pItem));
}

void COutUnit::ReadOutUnitRecord(const CIDPRecordReader& record) {
  // An empty record leaves the whole unit as it was, the CUnit part included.
  if (!record) return;
  record.GetSubValue(L"m_nMaxInUnitCount"_key, m_nMaxInUnitCount);
  record.GetSubValue(L"m_dbBasicRefriVolumn"_key, m_dbBasicRefriVolumn);
  record.GetSubValue(L"m_dbAddRefriVolumn"_key, m_dbAddRefriVolumn);
  record.GetSubValue(L"m_szNo"_key, m_szNo);
  record.GetSubValue(L"m_nUnitPipeCount"_key, m_nUnitPipeCount);
  while (m_UnitPipeAr.GetSize() < 6) m_UnitPipeAr.Add(UNITPIPE());
  for (int i = 0; i < 6; i++) {
    CString szKey;
    szKey.Format(L"UNITPIPE%d", i);
    const CIDPRecordReader pipe = record.GetSubItem(szKey);
    // A pipe the record does not hold keeps its slot's present values; in a new unit that is an
    // empty size and the length "1.0".
    if (!pipe) continue;
    pipe.GetSubValue(L"szPipeDN"_key, m_UnitPipeAr[i].szPipeDN);
    pipe.GetSubValue(L"szLength"_key, m_UnitPipeAr[i].szLength);
  }
  int nModules = 0;
  record.GetSubValue(L"m_szUnitModelAr"_key, nModules);
  // A damaged count reads no more modules than the node has sub-items.
  nModules = std::clamp(nModules, 0, record.GetChildCount());
  // The clamp also turns a negative count into 0, so the loop is then skipped.
  for (int i = 0; i < nModules; i++) {
    // Both strings are new in each pass, so a key that yields nothing adds an empty entry instead
    // of repeating the previous module.
    CString szKey, szModel;
    szKey.Format(L"UnitModel%d", i);
    record.GetSubValue(szKey, szModel);
    m_szUnitModelAr.Add(szModel);
  }
  CUnit::ReadRecord(record);
}

void COutUnit::CopyFrom(const COutUnit& other) {
  // Without this test a copy onto itself would delete its own joints below before reading them.
  if (this == &other) return;
  CUnit::CopyFrom(other);
  m_nMaxInUnitCount = other.m_nMaxInUnitCount;
  m_szPowerSupply = other.m_szPowerSupply;
  m_PipeCalRule = other.m_PipeCalRule;
  m_UnitPipeAr.Copy(other.m_UnitPipeAr);
  for (CBranch* pBranch : m_BranchAr) delete pBranch;
  m_BranchAr.RemoveAll();
  for (CBranch* pBranch : other.m_BranchAr) {
    // Each unit deletes its joints in its destructor, so the copy needs objects of its own;
    // sharing the pointers would free them twice.
    auto* pCopy = new CBranch;
    // A null entry in the source becomes a default joint, which keeps the number and order of
    // entries equal.
    if (pBranch != nullptr) *pCopy = *pBranch;
    m_BranchAr.Add(pCopy);
  }
  m_nCustomSelectMode = other.m_nCustomSelectMode;
  m_szUnitModelAr.Copy(other.m_szUnitModelAr);
  m_dbRatio = other.m_dbRatio;
  m_bCheckRatio = other.m_bCheckRatio;
}

// ---------------------------------------------------------------------------
// Small operations

int COutUnit::GetUnitModelArray(CStringArray& arModels) const {
  arModels.Copy(m_szUnitModelAr);
  return static_cast<int>(arModels.GetSize());
}

int COutUnit::IsWaterSeries() { return IndexOf(this).m_szIsWSeries.CompareNoCase(L"YES") == 0 ? 1 : 0; }

int COutUnit::IsMP4Series() { return IndexOf(this).m_szIsMP4.CompareNoCase(L"YES") == 0 ? 1 : 0; }

int COutUnit::IsAllowLinkAhu() {
  if (m_szModel.IsEmpty()) return 1;
  // The series' flag is tested before the single model's bar, so a series that refuses the kits
  // settles the answer without the second lookup.
  if (IndexOf(this).m_bAllowLinkAhu == 0) return 0;
  return IsProhibitLinkAhuModel(m_szModel) ? 0 : 1;
}

int COutUnit::MayLinkAhu() {
  if (!m_szModel.IsEmpty()) return IsAllowLinkAhu();
  if (g_pProductCatalogue == nullptr) return 1;
  bool bFound = false;
  for (const CIndexContent& record : g_pProductCatalogue->m_arrIndexContent) {
    if (record.m_szInOrOut != L"OUT" || record.m_szContents != m_szContents ||
        record.m_szRefrigerant != m_szRefrigerant || record.m_szSeries != m_szSeries)
      continue;
    // A product name or prefix that is still empty does not filter, so the search narrows as more
    // of the unit is chosen.
    if ((!m_szProductName.IsEmpty() && record.m_szProductName != m_szProductName) ||
        (!m_szPrefix.IsEmpty() && record.m_szProductNamePrefix != m_szPrefix))
      continue;
    // One series that takes the kits is enough, whatever the others say. With two matches, one
    // refusing and one accepting, the result is 1 in either order.
    if (record.m_bAllowLinkAhu) return 1;
    // Remembers that a match refused, which separates "all matches refuse" (0) from "nothing
    // matched" (1) after the loop.
    bFound = true;
  }
  return bFound ? 0 : 1;
}

namespace {

// The efficiency text of a capacity over a power input; empty when the power
// input is not above 0.
CString EfficiencyText(double dbCapacity, double dbPowerInput) {
  // A capacity of 28 over an input of 8 gives "3.50". The test also keeps a zero input from being
  // divided by.
  return dbPowerInput > 0 ? OutUnitFormat2(dbCapacity / dbPowerInput) : CString();
}

}  // namespace

CString COutUnit::GetEERText() {
  // Capacity and power input both come from the calculated set here, so the ratio never mixes a
  // calculated figure with a rated one. GetCOPText does the same for heating.
  if (IsCalculateODUPower()) return EfficiencyText(m_dbCalCoolCapacity, GetCoolPowerInput());
  return EfficiencyText(__tstof(GetCoolCapacity()), GetCoolPowerInput());
}

CString COutUnit::GetCOPText() {
  if (IsCalculateODUPower()) return EfficiencyText(m_dbCalHeatCapacity, GetHeatPowerInput());
  return EfficiencyText(__tstof(GetHeatCapacity()), GetHeatPowerInput());
}

// ---------------------------------------------------------------------------
// Combination-table lookups

namespace {

// A "HorsePower" cell as a number: a combination row's formula ("8+10") is
// its sum, as the indoor-unit limit's search reads it.
double HorsePowerOfCell(const CString& szHorsePower) {
  // Plain conversion stops at the plus sign, so "8+10" would read as 8; evaluating the formula
  // gives 18.
  return szHorsePower.Find(L'+') >= 0 ? CalculateFormula(szHorsePower) : __tstof(szHorsePower);
}

}  // namespace

// The cast cuts off a fraction, so a row of 8.5 counts as 8. A model without a row gives 0 and
// adds nothing to GetTotalHP.
int COutUnit::GetHorsePower(CString szModel) {
  // A module of the customised list may itself be a combination row: its
  // horsepower is the sum of its modules', not the first one's.
  return static_cast<int>(HorsePowerOfCell(ColumnOfModel(CombinationTable(this), szModel, L"HorsePower")));
}

// In custom mode GetTotalHP calls back into GetHorsePower for each module: 8 and 10 make 18, and
// the first row worth 18 supplies the limit. Both helpers write m_nMaxInUnitCount themselves, but
// the value they return is stored over it. After a failed read they leave -1 and return 0, so 0 is
// what remains here.
int COutUnit::CalMaxInUnitCount() {
  m_nMaxInUnitCount = 0;
  if (m_nCustomSelectMode == 0)
    m_nMaxInUnitCount = GetMaxInUnitCountOfModel(m_szModel);
  else
    m_nMaxInUnitCount = GetMaxInUnitCountByHP(GetTotalHP(this, m_szUnitModelAr));
  return m_nMaxInUnitCount;
}

int COutUnit::GetMaxInUnitCountOfModel(CString szModel) {
  m_nMaxInUnitCount = -1;
  int nCount = -1;
  // The callback runs only when a row is found. A missing row therefore leaves nCount at -1, while
  // a row with a blank cell gives 0.
  const ModelRow row = ReadModelRow(CombinationTable(this), szModel, kFindError, [&](CAdoRecordSet& rs) {
    nCount = _wtoi(FieldText(rs, L"MaxIndoorUnitNos+MaxIndoorUnitNos+Pieces"));
  });
  if (row == ModelRow::Failed) return 0;
  m_nMaxInUnitCount = nCount;
  return m_nMaxInUnitCount;
}

// Tells three outcomes apart: the limit of the first fitting row, -1 when the walk ends without
// one, and 0 when the table cannot be read. HasCombinationOfTotal relies on -1 being the only
// negative outcome for a missing row.
int COutUnit::GetMaxInUnitCountByHP(int nTotalHP) {
  m_nMaxInUnitCount = -1;
  int nCount = -1;
  const BOOL bRead = WalkProductTable(CombinationTable(this), kFindError, [&](CAdoRecordSet& rs) {
    const CString szHorsePower = FieldText(rs, L"HorsePower");
    const double dbHorsePower = HorsePowerOfCell(szHorsePower);
    // The small addition lets a difference of exactly 0.1 pass in spite of binary rounding: 18.1
    // minus 18 comes out slightly above 0.1 and would otherwise be refused.
    if (std::fabs(dbHorsePower - nTotalHP) > 0.1 + 1e-9) return true;
    nCount = _wtoi(FieldText(rs, L"MaxIndoorUnitNos+MaxIndoorUnitNos+Pieces"));
    return false;
  });
  if (!bRead) return 0;
  m_nMaxInUnitCount = nCount;
  return m_nMaxInUnitCount;
}

namespace {

// The power supply of the row keyed by the model, with its currents; empty
// without a row, the unit's currents then untouched.
CString PowerSupplyOfRow(COutUnit& unit, const CString& szModel) {
  // Emptied before the lookup, so that a missing row cannot leave the supply of an earlier model
  // in place.
  unit.m_szPowerSupply.Empty();
  ReadModelRow(GetCombinationTableName(IndexOf(&unit).m_szTableName), szModel, kFindError, [&](CAdoRecordSet& rs) {
    // The supply column goes by different names in different tables; the first one with text is
    // taken.
    unit.m_szPowerSupply = FirstNonEmpty(rs, {L"PowerSupply+PowerSupply+V_ph_Hz", L"PowerSupply+PowerSupply+VV_ph_Hz",
                                              L"PowerSupply+PowerSupply+V_Hz_ph"});
    unit.m_szCurrent = FieldText(rs, L"Cooling+RLA+Ampere");
    unit.m_szMinCurrent = FieldText(rs, L"MinCurrent");
  });
  return unit.m_szPowerSupply;
}

}  // namespace

CString COutUnit::GetPowerSupply() {
  CString szSupply = GetPowerSupplyOfModel();
  // The second lookup also writes the supply and, when it finds a row, both currents. If the
  // model's row exists but has no supply text, the currents end up being those of the first
  // module.
  return szSupply.IsEmpty() ? GetPowerSupplyOfFirstModule() : szSupply;
}

CString COutUnit::GetPowerSupplyOfModel() { return PowerSupplyOfRow(*this, m_szModel); }

CString COutUnit::GetPowerSupplyOfFirstModule() {
  return PowerSupplyOfRow(*this, m_szUnitModelAr.IsEmpty() ? CString() : m_szUnitModelAr[0]);
}

// Asks GetPowerSupply, so this test reads the catalogue again and refreshes the stored supply and
// currents. A text such as "208V/3Ph" passes by the second test, after it has been put in lower
// case.
int COutUnit::IsThreePhasePower() {
  CString szSupply = GetPowerSupply();
  if (szSupply.Find(L"380") >= 0) return 1;
  szSupply.MakeLower();
  return szSupply.Find(L"3ph") >= 0 ? 1 : 0;
}

// Central to the module-wise methods, which split its text at the plus signs. In mode 0 it reads
// the catalogue on every call and changes m_szTon and m_szModelCapacity when the row exists.
// WriteRecord calls it too, so saving a unit has the same effect.
CString COutUnit::GetCombinationModules() {
  if (m_nCustomSelectMode != 0) return JoinModules(m_szUnitModelAr);
  const CCatalogueRow row = FindCatalogueRow(CombinationTable(this), m_szModel, kFindError);
  if (!row) return CString();
  m_szTon = row.Text(L"Ton");
  m_szModelCapacity = ModelCapacityOf(row.Text(L"ModelCapacity"), row.Text(L"Capacity+Cooling+kW"));
  const CString szModules = row.Text(L"_Model");
  return szModules.IsEmpty() ? row.Text(L"Model+Model+Model") : szModules;
}

// Counts the parts of the joined text, so it works alike for a picked list and a catalogue
// combination: "A+B" counts 2.
int COutUnit::GetModuleCount() {
  CStringArray arModules;
  SplitCString(arModules, GetCombinationModules(), L"+");
  return static_cast<int>(arModules.GetSize());
}

// Appends to the caller's array without clearing it, and leaves it untouched when it returns 0.
int COutUnit::GetModuleUnits(CArray<COutUnit*, COutUnit*>& arModules) {
  CStringArray arModels;
  SplitCString(arModels, GetCombinationModules(), L"+");
  if (arModels.IsEmpty()) return 0;
  for (const CString& szModel : arModels) {
    // A new unit starts in mode 0 with an empty module list, so its lookups go by the m_szModel
    // set below.
    auto* pModule = new COutUnit;
    pModule->m_szContents = m_szContents;
    pModule->m_szProductName = m_szProductName;
    pModule->m_szRefrigerant = m_szRefrigerant;
    pModule->m_szSeries = m_szSeries;
    pModule->m_szPrefix = m_szPrefix;
    pModule->m_szModel = szModel;
    arModules.Add(pModule);
  }
  return 1;
}

CString COutUnit::GetGasBalancePipe() { return ColumnOfModel(CombinationTable(this), m_szModel, L"_GasPipe"); }

CString COutUnit::GetTShapes() { return ColumnOfModel(CombinationTable(this), m_szModel, L"_TShaps"); }

CString COutUnit::GetPermittedCalRule() {
  CString szRule;
  WalkProductTable(CombinationTable(this), kFindError, [&](CAdoRecordSet& rs) {
    // The rule is taken before the row is tested, so each row overwrites the one before. With
    // rules A, B and C, a match on the second row stops at B; no match runs through to C.
    szRule = FieldText(rs, L"PERMITTEDCALRULE");
    return FieldText(rs, L"Model+Model+Model") != m_szModel;
  });
  return szRule;
}

CString COutUnit::GetCombinationCoolCapacity() {
  const CString szTable = CombinationTable(this);
  // Testing for the table first keeps a missing one silent; only an error raised by the database
  // itself reaches the message box.
  if (!GetProductConnection() || szTable.IsEmpty() || !GetProductConnection()->HasTable(szTable)) return CString();
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"Select [Capacity+Cooling+kW] from [" + szTable + L"] where [Model+Model+Model] = " +
                                  SqlQuoted(m_szModel)) ||
        rs.IsEOF())
      return CString();
    return FieldText(rs, L"Capacity+Cooling+kW");
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(kFindError));
    return CString();
  }
}

CString COutUnit::GetCapacityCoolText() {
  const CString szCapacity = GetCombinationCoolCapacity();
  // A blank text and "0" both convert to 0 and lead to the sum. A catalogue text is returned as
  // written, whereas a sum has two decimals: 28 and 33.5 give "61.50".
  if (__tstof(szCapacity) != 0) return szCapacity;
  double dbSum = 0;
  for (const CString& szModule : m_szUnitModelAr) dbSum += QueryCapacityTH(szModule);
  return OutUnitFormat2(dbSum);
}

// ---------------------------------------------------------------------------
// Series-table lookups

void COutUnit::ReadModelData() {
  // All members are set inside the callback, so without a row they keep their earlier values.
  ReadModelRow(SeriesTable(this), m_szModel, kFindError, [&](CAdoRecordSet& rs) {
    rs.GetValueString(m_szMaxFuseAmps, L"MaxFuseAmps+A");
    rs.GetValueString(m_szRunAmps, L"RunAmps+A");
    rs.GetValueString(m_szStCurr, L"StCurr+A");
    rs.GetValueString(m_szEERNonDucted, L"EER+NonDucted");
    rs.GetValueString(m_szEERDucted, L"EER+Ducted");
    m_szModelCapacity = ModelCapacityOf(rs);
    rs.GetValueString(m_szCOPNonDucted, L"COP+NonDucted");
    rs.GetValueString(m_szCOPDucted, L"COP+Ducted");
    rs.GetValueString(m_szSound, L"Performance+NoiseLevel+dB(A)");
    m_szDimension = FirstNonEmpty(
        rs, {L"NetDimension+Body(WxHxD)+mm", L"PackingDimension+Body(WxHxD)+mm", L"NetDimension+WxHxD+mm"});
    m_szWeight = FirstNonEmpty(rs, {L"NetWeight+Body+kg", L"NetWeight+Panel+kg"});
    m_szMinCurrentAmps = FirstNonEmpty(rs, {L"MinCurrentAmps+A", L"MinCurrent"});
    rs.GetValueString(m_szFuse, L"Fuse+A");
    rs.GetValueString(m_szMinCurrent, L"MinCurrent");
    m_dbBasicRefriVolumn = __tstof(FieldText(rs, L"BaseRefr+kg"));
  });
}

void COutUnit::ReadCatalogueRecord() {
  ReadModelInfo();
  ReadModelData();
  ReadCombinationData();
}

void COutUnit::ReadCombinationData() {
  CStringArray arModules;
  SplitCString(arModules, GetCombinationModules(), L"+");
  // Leaves before anything is reset, so the single-model values set by ReadModelData survive when
  // no modules are known.
  if (arModules.IsEmpty()) return;

  const CString szSeriesTable = SeriesTable(this);
  // The loop adds to these two members directly, so they must start from 0; otherwise each further
  // call would add the modules again.
  m_dbCoolPowerInput = 0;
  m_dbHeatPowerInput = 0;
  double dbNoise = 0, dbWeight = 0, dbCharge = 0;
  CString szDimensions, szCatalogs;
  for (INT_PTR i = 0; i < arModules.GetSize(); i++) {
    // Declared inside the loop so that a module without data cannot pass on the texts of the one
    // before it.
    CString szNoise, szDimension, szWeight, szCharge, szCatalog, szCoolPower, szHeatPower;
    ReadModuleInfo(arModules[i], szSeriesTable, szNoise, szDimension, szWeight, szCharge, szCatalog, szCoolPower,
                   szHeatPower);
    // Noise takes the loudest module while weight, charge and power inputs are summed. Modules of
    // 58 and 61 dB and 200 and 250 kg give "61" and "450".
    dbNoise = std::max(dbNoise, __tstof(szNoise));
    dbWeight += __tstof(szWeight);
    dbCharge += __tstof(szCharge);
    m_dbCoolPowerInput += __tstof(szCoolPower);
    m_dbHeatPowerInput += __tstof(szHeatPower);
    // The separator depends on the position, not on the text, so a module with an empty dimension
    // keeps its place: "A", "" and "C" give "A++C".
    if (i > 0) {
      szDimensions += L"+";
      szCatalogs += L"+";
    }
    szDimensions += szDimension;
    szCatalogs += szCatalog;
  }
  m_szCatalog = szCatalogs;
  m_szSound.Format(L"%.0f", dbNoise);
  m_szWeight.Format(L"%.0f", dbWeight);
  m_dbBasicRefriVolumn = dbCharge;
  m_szDimension = szDimensions;

  // Reads the row of the whole combination last, so its electrical and efficiency texts replace
  // those ReadModelData took from the series table. Without a row the earlier texts stay.
  ReadModelRow(CombinationTable(this), m_szModel, kFindError, [&](CAdoRecordSet& rs) {
    rs.GetValueString(m_szMaxFuseAmps, L"MaxFuseAmps+A");
    m_szMinCurrentAmps = FirstNonEmpty(rs, {L"MinCurrentAmps+A", L"MinCurrent"});
    rs.GetValueString(m_szRunAmps, L"RunAmps+A");
    rs.GetValueString(m_szFuse, L"Fuse+A");
    rs.GetValueString(m_szStCurr, L"StCurr+A");
    rs.GetValueString(m_szEERNonDucted, L"EER+NonDucted");
    rs.GetValueString(m_szEERDucted, L"EER+Ducted");
    rs.GetValueString(m_szCOPNonDucted, L"COP+NonDucted");
    rs.GetValueString(m_szCOPDucted, L"COP+Ducted");
    m_szEER = FirstNonEmpty(rs, {L"EER(95F)", L"EER95F"});
    rs.GetValueString(m_szSEER, L"SEER");
    rs.GetValueString(m_szHSPF, L"HSPF");
    rs.GetValueString(m_szBranchModel, L"BRANCH");
  });
}

CString COutUnit::GetModelMaxFuseAmps(CString szModel) {
  return ColumnOfModel(SeriesTable(this), szModel, L"MaxFuseAmps+A");
}

CString COutUnit::GetMaxFuseAmps() {
  if (m_szUnitModelAr.IsEmpty()) {
    m_szMaxFuseAmps = GetModelMaxFuseAmps(m_szModel);
    return m_szMaxFuseAmps;
  }
  double dbFuse = 0;
  for (const CString& szModule : m_szUnitModelAr) dbFuse = __tstof(GetModelMaxFuseAmps(szModule));
  m_szMaxFuseAmps = OutUnitFormat2(dbFuse);
  return m_szMaxFuseAmps;
}

CString COutUnit::GetPipeCalRuleTableName() { return IndexColumnOf(this, L"PipeCalRule"); }

CString COutUnit::GetAdditionalChargeTableName() {
  // The order matters for the unit's stored data: the second call replaces the single model's
  // charge, weight and sound with the figures over the modules.
  ReadModelData();
  ReadCombinationData();
  return IndexColumnOf(this, L"_AdditionalCharge");
}

// ---------------------------------------------------------------------------
// Pipe sets, branch joints, custom combinations and pictures

CString COutUnit::GetUnitPipe() {
  if (m_nCustomSelectMode != 0) return GetCustomUnitPipe(static_cast<int>(m_szUnitModelAr.GetSize()));
  return ColumnOfModel(CombinationTable(this), m_szModel, L"PIPE");
}

CString COutUnit::GetModuleBranch() {
  if (m_nCustomSelectMode != 0) return GetCustomBranchModel(static_cast<int>(m_szUnitModelAr.GetSize()));
  return ColumnOfModel(CombinationTable(this), m_szModel, L"BRANCH");
}

namespace {

// A column of the first row of a custom rule table for the series' module
// family and a key condition; empty for a series without a family.
CString CustomRule(const CUnit* pUnit, const wchar_t* szTable, const CString& szCondition, const wchar_t* szColumn) {
  const CString szFamily = IndexOf(pUnit).m_szModelString;
  if (szFamily.IsEmpty() || !GetProductConnection() || !GetProductConnection()->HasTable(szTable)) return CString();
  try {
    CAdoRecordSet rs;
    CString szSQL;
    // The condition goes into the statement as it is, so the caller must quote text values, as
    // GetCustomSingleUnitPipe does with SqlQuoted. GetString is needed because a variable argument
    // list cannot take a string object for "%s".
    szSQL.Format(L"Select * from %s where [model_string] = %s and %s", szTable, SqlQuoted(szFamily).GetString(),
                 szCondition.GetString());
    // No matching rule gives an empty text without a message.
    if (!OpenProductQuery(rs, szSQL) || rs.IsEOF()) return CString();
    return FieldText(rs, szColumn);
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(kSearchError));
    return CString();
  }
}

CString QuantityCondition(int nModules) {
  CString szCondition;
  szCondition.Format(L"[odu_quantity] = %d", nModules);
  return szCondition;
}

}  // namespace

CString COutUnit::GetCustomBmp(int nModules) {
  return CustomRule(this, L"_custom_odu_bmp_rule", QuantityCondition(nModules), L"bmp");
}

// Reads the same rule row as GetCustomUnitPipe, but its joint column.
CString COutUnit::GetCustomBranchModel(int nModules) {
  return CustomRule(this, L"_custom_odu_pipe_rule", QuantityCondition(nModules), L"branch_model");
}

CString COutUnit::GetCustomSingleUnitPipe(CString szModel) {
  return CustomRule(this, L"_custom_single_odu_pipe_rule", L"[odu_model] = " + SqlQuoted(szModel), L"pipe_model");
}

// The rule's text is a template whose numbered placeholders stand for the modules in list order.
// For two modules, "UNIT1+UNIT2" has UNIT2 replaced by the second module's pipe text and then
// UNIT1 by the first's.
CString COutUnit::GetCustomUnitPipe(int nModules) {
  CString szPipes = CustomRule(this, L"_custom_odu_pipe_rule", QuantityCondition(nModules), L"pipe_model");
  if (szPipes.IsEmpty()) return CString();
  // From the highest index down, so that "UNIT1" never eats the start of "UNIT10".
  for (int i = std::min(nModules, static_cast<int>(m_szUnitModelAr.GetSize())); i >= 1; i--) {
    CString szPlaceholder;
    szPlaceholder.Format(L"UNIT%d", i);
    // Placeholders count from 1 and the list from 0. A module without a rule of its own replaces
    // its placeholder with nothing, and the rest of the template stays.
    szPipes.Replace(szPlaceholder, GetCustomSingleUnitPipe(m_szUnitModelAr[i - 1]));
  }
  return szPipes;
}

// The new joint belongs to the unit, which deletes it in ResetUnitPipes, CopyFrom or the
// destructor.
void COutUnit::AddBranch(CString szModel, int nCount) {
  auto* pBranch = new CBranch;
  pBranch->m_szModel = szModel;
  pBranch->m_nCount = nCount;
  m_BranchAr.Add(pBranch);
}

// Joints are rebuilt from nothing, but pipe slots are updated in place, so the lengths already
// entered survive. Call it after the model, the mode or the module list has changed, since all
// three decide which texts are read.
int COutUnit::ResetUnitPipes() {
  for (CBranch* pBranch : m_BranchAr) delete pBranch;
  m_BranchAr.RemoveAll();
  CStringArray arBranches;
  SplitCString(arBranches, GetModuleBranch(), L"+");
  // Joints are added only for one to four names; a longer list adds none.
  if (arBranches.GetSize() >= 1 && arBranches.GetSize() <= 4)
    for (const CString& szBranch : arBranches) AddBranch(szBranch, 1);
  int nCount = static_cast<int>(m_BranchAr.GetSize());

  CStringArray arPipes;
  SplitCString(arPipes, GetUnitPipe(), L"+");
  // The stored count is capped at 6, in step with the loop below, which fills at most the six
  // slots.
  SetUnitPipeCount(static_cast<int>(arPipes.GetSize()));
  while (m_UnitPipeAr.GetSize() < 6) m_UnitPipeAr.Add(UNITPIPE());
  for (INT_PTR i = 0; i < arPipes.GetSize() && i < 6; i++) {
    UNITPIPE& pipe = m_UnitPipeAr[i];
    pipe.szPipeDN = MmListToInchFractionText(arPipes[i]);
    // Only pipes with both a size and a length are counted. One joint and two sized pipes, one of
    // them with length "0", return 2.
    if (__tstof(pipe.szLength) > 0 && !pipe.szPipeDN.IsEmpty()) nCount++;
  }
  return nCount;
}

CString COutUnit::GetBMPFile() {
  if (m_nCustomSelectMode != 0) return BMPFilePath() + GetCustomBmp(static_cast<int>(m_szUnitModelAr.GetSize()));
  CString szFile;
  ReadModelRow(CombinationTable(this), m_szModel, kSearchError,
               [&](CAdoRecordSet& rs) { szFile = BMPFilePath() + FieldText(rs, L"_BMP"); });
  return szFile;
}

CString COutUnit::GetModelDWGFile(CString szModel) {
  CString szFile;
  ReadModelRow(SeriesTable(this), szModel, kFindError, [&](CAdoRecordSet& rs) {
    szFile = FieldText(rs, L"_DWG");
    // The default drawing applies only to a row with a blank cell; a model without a row gives an
    // empty name.
    if (szFile.IsEmpty()) szFile = L"Default.dwg";
  });
  return szFile;
}

CString COutUnit::GetDWGFile() {
  CStringArray arModules;
  SplitCString(arModules, GetCombinationModules(), L"+");
  // The loop variable is a reference, so each model in the array is replaced by its file name.
  for (CString& szModule : arModules) szModule = GetModelDWGFile(szModule);
  CString szFiles;
  // Separators go by position, so a module without a file still leaves an empty place and the
  // files stay in step with the modules.
  for (INT_PTR i = 0; i < arModules.GetSize(); i++) szFiles += (i > 0 ? L"+" : L"") + arModules[i];
  return szFiles;
}

CString COutUnit::GetLinkModelText() {
  CStringArray arModules;
  SplitCString(arModules, GetCombinationModules(), L"+");
  CString szText;
  for (INT_PTR i = 0; i < arModules.GetSize(); i++) {
    if (i > 0) szText += L"+";
    szText += GetLinkModel(arModules[i]);
  }
  return szText;
}

// Adds whole numbers, since GetHorsePower has already cut each module's fraction: two modules of
// 8.5 total 16, not 17. A null unit gives 0.
int GetTotalHP(COutUnit* pOutUnit, CStringArray& arrModel) {
  int nTotal = 0;
  if (!pOutUnit) return 0;
  for (const CString& szModel : arrModel) nTotal += pOutUnit->GetHorsePower(szModel);
  return nTotal;
}

// Leaves the model, the mode and the module list alone, so the receiver shares only the series and
// thus its tables.
void COutUnit::TakeSeriesKeys(const COutUnit& unit) {
  m_szContents = unit.m_szContents;
  m_szProductName = unit.m_szProductName;
  m_szRefrigerant = unit.m_szRefrigerant;
  m_szSeries = unit.m_szSeries;
  m_szPrefix = unit.m_szPrefix;
}

bool HasCombinationOfTotal(const COutUnit& unit, CStringArray& arModules, int& nTotalHP) {
  // The unit's own limit stays as it is.
  COutUnit probe;
  // The keys must be in place before the two lookups below, which find the combination table
  // through them.
  probe.TakeSeriesKeys(unit);
  nTotalHP = GetTotalHP(&probe, arModules);
  // Only -1, no fitting row, counts as false. A limit of 0 passes, which covers both a row with a
  // blank limit and a table that could not be read.
  return probe.GetMaxInUnitCountByHP(nTotalHP) >= 0;
}

// With bOutdoor set the unit is cast to COutUnit unchecked, so the caller must pass true only for
// an object of that class.
bool IsModelInProductData(const CUnit* pUnit, bool bOutdoor) {
  if (pUnit == nullptr || pUnit->m_szModel.IsEmpty() || g_pProductCatalogue == nullptr) return true;
  const CString szSeries = SeriesTable(pUnit);
  // Tested before the custom mode, so even a unit built module by module is reported absent when
  // its series is not in the catalogue.
  if (szSeries.IsEmpty()) return false;
  // An outdoor unit put together module by module has no row of its own.
  if (bOutdoor && static_cast<const COutUnit*>(pUnit)->m_nCustomSelectMode != 0) return true;
  const CString szTable = bOutdoor ? GetCombinationTableName(szSeries) : szSeries;
  // Only the presence of the row matters, hence the empty callback. Comparing with Missing, and
  // not with success, lets a failed read count as present.
  return ReadModelRow(szTable, pUnit->m_szModel, kFindError, [](CAdoRecordSet&) {}) != ModelRow::Missing;
}
