/*
 * Answers design rules from the product database and offers a few helpers for text lists. Lookups
 * repeated per unit go through CProductQuery, so a calculation run reads each distinct query once;
 * the others open a record set of their own. Failures end differently from function to function:
 * an error box, an empty text, the text passed in, or outputs left as they were, so callers have
 * to know which applies.
 */
#include "ProductRules.h"

#include <cmath>

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Numbers.h"
#include "ProductDb.h"

// Every value that goes into SQL is quoted with its apostrophes doubled, so a
// name with an apostrophe finds its row instead of breaking the query.
namespace {

void ShowRulesDatabaseError() { _TRS_AfxMessageBox(TranslateString(L"\"Database error\""), 0); }

// The first non-empty value of a column over the rows of a query (asked per
// unit: within a table run each distinct query is read once).
CString FirstNonEmpty(const CString& szSQL, const wchar_t* szColumn) {
  try {
    CProductQuery query(szSQL);
    if (!query.IsOpen()) return CString();
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szValue = FieldText(rs, szColumn);
      if (!szValue.IsEmpty()) return szValue;
    }
  } catch (const _com_error&) {
    ShowRulesDatabaseError();
  }
  return CString();
}

}  // namespace

double GetHorsePower(CString szCapacitykW) {
  static const struct {
    double dbCapacity;
    double dbHorse;
  } s_nominal[] = {{2200, 0.8}, {2800, 1},  {3600, 1.2},  {4500, 1.7},  {5600, 2},
                   {7100, 2.5}, {8000, 3},  {9000, 3.2},  {11200, 4},   {14000, 5}};
  double dbkW = __tstof(szCapacitykW);
  // The language's metric is asked first and a positive answer ends the lookup; zero or less falls
  // through to the values below.
  if (g_pLanguage) {
    double dbHorse = g_pLanguage->m_Metric.GetHorse(dbkW);
    if (dbHorse > 0) return dbHorse;
  }
  double dbW = dbkW * 1000;
  for (const auto& row : s_nominal)
    if (std::fabs(dbW) - row.dbCapacity < 10) return row.dbHorse;
  CString szRounded;
  // Whole horsepower at 2800 W each, rounded by the format: 16 kW gives 16000 / 2800 = 5.71, so 6.
  szRounded.Format(L"%.0f", dbW / 2800);
  return _wtoi(szRounded);
}

// The result is in capitals whether or not the word is found: abcCombination1 gives ABC. A name
// that begins with the word is kept whole, as cutting at position 0 would leave nothing.
CString GetCombinationTableName(CString szTableName) {
  szTableName.MakeUpper();
  int nFound = szTableName.Find(L"COMBINATION");
  if (nFound > 0) return szTableName.Left(nFound);
  return szTableName;
}

CString FindCatalog(CString szModel) {
  return FirstNonEmpty(L"select * From _Catalog where [Model] = " + SqlQuoted(szModel), L"Catalog");
}

CString GetSignalWireOfModel(CString szModelOrProductName) {
  return FirstNonEmpty(L"select * From tbl_wire_spec where [model_or_product_name] = " + SqlQuoted(szModelOrProductName),
                       L"signal_wire");
}

namespace {

// The first field of the first row of a query (asked per unit: within a
// table run each distinct query is read once); szNone when there is no row
// or the query fails.
CString FirstFieldOr(const CString& szSQL, const CString& szNone) {
  try {
    CProductQuery query(szSQL);
    if (!query.IsOpen()) return szNone;
    CAdoRecordSet& rs = query.Rows();
    rs.MoveFirst();
    // 0L picks the overload by index; a plain 0 could also mean a null field name. A row whose
    // field is empty gives the empty text, not szNone.
    return rs.IsEOF() ? szNone : FieldText(rs, 0L);
  } catch (const _com_error&) {
    return szNone;
  }
}

}  // namespace

CString GetProductNameText(CString szProductName) {
  if (!g_pLanguage) return szProductName;
  // The language name serves as a column name, which cannot be quoted like a value, so it enters
  // the SQL after the database confirms such a column. Without one the name passes through
  // unchanged.
  CString szColumn = SqlColumnName(L"_ProductName", g_pLanguage->m_szLanguage);
  if (szColumn.IsEmpty()) return szProductName;
  return FirstFieldOr(L"select " + szColumn + L" From _ProductName where [product_name] = " + SqlQuoted(szProductName),
                      szProductName);
}

// The way back from GetProductNameText through the same column. When several products share a
// shown name, the first row decides.
CString GetProductNameFromText(CString szShownName) {
  if (!g_pLanguage) return szShownName;
  CString szColumn = SqlColumnName(L"_ProductName", g_pLanguage->m_szLanguage);
  if (szColumn.IsEmpty()) return szShownName;
  return FirstFieldOr(L"select [product_name] From _ProductName where " + szColumn + L" = " + SqlQuoted(szShownName),
                      szShownName);
}

int GetTextCount(CString szText, CStringArray& arr) {
  int nCount = 0;
  for (const CString& s : arr)
    if (s == szText) nCount++;
  return nCount;
}

// Counts by removal, so the caller's array loses the matches: for A, B, A and the model A it
// returns 2 and leaves B.
int FindModelCount(CString szModel, CStringArray& arr) {
  int nCount = 0;
  for (INT_PTR i = 0; i < arr.GetSize();) {
    if (arr[i] == szModel) {
      arr.RemoveAt(i);
      nCount++;
      i = 0;
    } else {
      i++;
    }
  }
  return nCount;
}

// A query that does not open gives 0 to 1e11, while a missing HP row leaves both outputs
// untouched, so the caller has to set them beforehand.
void GetWaterFlowRange(int nHP, double& dbMin, double& dbMax) {
  try {
    CAdoRecordSet rs;
    CString szSQL;
    szSQL.Format(L"select * from _waterflowrange where [HP] = %d", nHP);
    if (!OpenProductQuery(rs, szSQL)) {
      dbMin = 0;
      dbMax = 1e11;
      return;
    }
    if (rs.IsEOF()) return;
    dbMin = __tstof(FieldText(rs, L"min_value"));
    dbMax = __tstof(FieldText(rs, L"max_value"));
  } catch (const _com_error&) {
    ShowRulesDatabaseError();
  }
}

void GetWaterFlowRange(double& dbMin, double& dbMax) {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select min(min_value) as minvalue from _waterflowrange")) return;
    // An SQL min or max returns one row even for an empty table, holding null, so the text is
    // tested as well as the end. The bounds are set separately: dbMin may be new while dbMax keeps
    // the caller's value.
    if (!rs.IsEOF() && !FieldText(rs, L"minvalue").IsEmpty()) dbMin = __tstof(FieldText(rs, L"minvalue"));
    CAdoRecordSet rsMax;
    if (!OpenProductQuery(rsMax, L"select max(max_value) as maxvalue from _waterflowrange")) return;
    if (!rsMax.IsEOF() && !FieldText(rsMax, L"maxvalue").IsEmpty()) dbMax = __tstof(FieldText(rsMax, L"maxvalue"));
  } catch (const _com_error&) {
    ShowRulesDatabaseError();
  }
}

CString strArray2String(CStringArray& arr) {
  CString szResult;
  for (INT_PTR i = 0; i < arr.GetSize(); i++) {
    if (i > 0) szResult += L",";
    szResult += arr[i];
  }
  return szResult;
}

// Compares with the notes as the current language translates them, so notes made in another
// language stay. Repeated notes are all removed, and the result is 1 whether or not one was found.
int removeBranchAndMSNote(CStringArray& arrNote) {
  static const wchar_t* const s_notes[] = {L"\"1 branch = 0.5m copper pipe.\"", L"\"1 MS = 1.0m copper pipe.\"",
                                           L"\"1 branch = 1.6ft copper pipe.\"", L"\"1 MS = 3.2ft copper pipe.\""};
  CStringArray arrTranslated;
  for (const wchar_t* szNote : s_notes) arrTranslated.Add(TranslateString(szNote));
  for (INT_PTR i = 0; i < arrNote.GetSize();) {
    bool bNote = false;
    for (const CString& szNote : arrTranslated) bNote |= arrNote[i] == szNote;
    if (bNote) {
      arrNote.RemoveAt(i);
      i = 0;
    } else {
      i++;
    }
  }
  return 1;
}

CString findBaranchPartModel(double dbGas, CString szRuleName) {
  try {
    // The window is open, 0.2 to either side: gas 15.9 matches values above 15.7 and below 16.1.
    // With several rows inside it, the first one returned is taken, not the nearest.
    CString szSQL = L"select * from _Branch_part_Tolvane where [rule_name] = " + SqlQuoted(szRuleName) +
                    L" and [gas] > " + ToStringNoComma(dbGas - 0.2) + L" and [gas] < " + ToStringNoComma(dbGas + 0.2);
    // Asked per branch node: within a run each distinct query is read once.
    CProductQuery query(szSQL);
    if (!query.IsOpen()) return CString();
    CAdoRecordSet& rs = query.Rows();
    rs.MoveFirst();
    if (rs.IsEOF()) return CString();
    return FieldText(rs, L"branch_part");
  } catch (const _com_error&) {
    return CString();
  }
}

CString getOutdoorTempConditionForFreshUnit() {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * from __rule_connect_fresh_unit_condition") || rs.IsEOF()) return CString();
    return FieldText(rs, L"condition");
  } catch (const _com_error&) {
    return CString();
  }
}

bool GetFixConnectOduProducts(CString szIduName, CStringArray& arrOduProduct) {
  EnsureProductDatabaseOpen(CString());
  try {
    CAdoRecordSet rs;
    // GetRecordCount relies on the static cursor OpenProductQuery asks for; a forward-only one
    // would report -1. With no row the array stays as passed; otherwise the first row alone is
    // split at #.
    if (!OpenProductQuery(rs, L"Select * from _fix_connect_odu where [idu_name] = " + SqlQuoted(szIduName)) ||
        rs.GetRecordCount() < 1)
      return false;
    rs.MoveFirst();
    SplitCString(arrOduProduct, FieldText(rs, L"odu_product_name"), L"#");
    return true;
  } catch (const _com_error&) {
    ShowRulesDatabaseError();
    return false;
  }
}
