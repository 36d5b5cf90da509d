#include "AhuRules.h"

#include <climits>
#include <cmath>

#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Metric.h"
#include "Numbers.h"
#include "ProductDb.h"

// Model texts go into the queries through SqlQuoted (apostrophes doubled), so a
// model with an apostrophe finds its row and changes no query. Numbers are
// written by the locale-independent Format and so keep the point.
namespace {

enum class Failure { Report, Quiet };

// Opens the query on the main window's connection, opening the product
// database first when the connection is closed, and hands the record set to
// the reader. 0 when the query does not open; an ADO failure is reported as
// "Database error" (or not at all) and gives 0.
template <class Reader>
int RunLookup(const CString& szSQL, Reader read, Failure failure = Failure::Report) {
  EnsureProductDatabaseOpen(CString());
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, szSQL)) return 0;
    return read(rs);
  } catch (const _com_error&) {
    if (failure == Failure::Report) _3MessageBox(TranslateString(L"Database error"));
    return 0;
  }
}

// A lookup that reads the first row only: 0 without rows, else the reader
// stores the row's values and the result is 1.
template <class Reader>
int ReadFirstRow(const CString& szSQL, Reader read) {
  return RunLookup(szSQL, [&](CAdoRecordSet& rs) {
    if (rs.GetRecordCount() < 1) return 0;
    rs.MoveFirst();
    read(rs);
    return 1;
  });
}

double FieldNumber(const CAdoRecordSet& rs, const wchar_t* szField) { return __tstof(FieldText(rs, szField)); }

int ReadLengthRule(const wchar_t* szColumn, double& dbLength) {
  CString szSQL;
  szSQL.Format(L"Select [%s] from %s", szColumn, L"AhuLengthRule");
  return ReadFirstRow(szSQL, [&](CAdoRecordSet& rs) { dbLength = __tstof(FieldText(rs, 0L)); });
}

// The capacity cut to whole kW as the branch-joint query compares it; values
// beyond the int range stop at its ends.
int TruncatedKW(double dbCapacity) {
  if (std::isnan(dbCapacity)) return 0;
  if (dbCapacity >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (dbCapacity <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(dbCapacity);
}

}  // namespace

int GetAhuCalRule(CString szModel, CString& szPipeIn, CString& szPipeOut, double& dbCapacity, double& dbCapacityMin,
                  double& dbCapacityMax, int nAhuType) {
  CString szSQL;
  szSQL.Format(L"Select * from %s where [AhuModel] = %s and [AhuType] = %d", L"AhuCalRule",
               SqlQuoted(szModel).GetString(), nAhuType);
  return ReadFirstRow(szSQL, [&](CAdoRecordSet& rs) {
    szPipeIn = MmToInchFractionText(FieldText(rs, L"Pipe_In"));
    szPipeOut = MmToInchFractionText(FieldText(rs, L"Pipe_Out"));
    dbCapacity = FieldNumber(rs, L"Capacity");
    dbCapacityMin = FieldNumber(rs, L"Capacity_Min");
    dbCapacityMax = FieldNumber(rs, L"Capacity_Max");
  });
}

int GetAhuModelsOfType(CStringArray& arrModel, int nAhuType) {
  CString szSQL;
  szSQL.Format(L"select [AhuModel] From %s where [AhuType] = %d order by [Capacity]", L"AhuCalRule", nAhuType);
  RunLookup(szSQL, [&](CAdoRecordSet& rs) {
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szModel = FieldText(rs, L"AhuModel");
      if (!IsHaveAr(szModel, arrModel)) arrModel.Add(szModel);
    }
    return 1;
  });
  return static_cast<int>(arrModel.GetSize());
}

int HasAhuType(int nAhuType) {
  CString szSQL;
  szSQL.Format(L"select [AhuType] From %s", L"AhuCalRule");
  return RunLookup(szSQL, [&](CAdoRecordSet& rs) {
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      if (_wtoi(FieldText(rs, L"AhuType")) == nAhuType) return 1;
    return 0;
  });
}

int GetAhuBranchJointModel(double dbCapacity, CString& szModel, CString& szLiquidSide) {
  const int nCapacity = TruncatedKW(dbCapacity);
  CString szSQL;
  szSQL.Format(L"Select * from %s where [Capacity_Min] <= %d and [Capacity_Max] > %d", L"AhuBranchJointCalRule",
               nCapacity, nCapacity);
  return ReadFirstRow(szSQL, [&](CAdoRecordSet& rs) {
    szModel = FieldText(rs, L"BranchJointModel");
    szLiquidSide = MmToInchFractionText(FieldText(rs, L"LiquidSide"));
  });
}

int GetAhuBranchJointModels(CStringArray& arrModel) {
  return RunLookup(CString(L"select [BranchJointModel] From ") + L"AhuBranchJointCalRule", [&](CAdoRecordSet& rs) {
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) arrModel.Add(FieldText(rs, L"BranchJointModel"));
    return static_cast<int>(rs.GetRecordCount());
  });
}

int GetAhuBoxToInUnitMaxLength(double& dbLength) { return ReadLengthRule(L"AhuBoxToInUnitMaxLength", dbLength); }

int GetAhuBoxToFirstMp2MaxLength(double& dbLength) {
  return ReadLengthRule(L"AhuBoxToFirstMp2OfAhuSystemMaxLength", dbLength);
}

int GetAhuBoxToFirstMp2MaxLengthNoParallel(double& dbLength) {
  return ReadLengthRule(L"AhuBoxToFirstMp2OfAhuSystemMaxLength_NoParallel", dbLength);
}

int GetAhuAirVolume(double dbCoolingCapacity, double& dbAirVolume) {
  CString szSQL =
      port::PointFormat(L"Select * from %s where [CoolingCapacity_Min] < %f and [CoolingCapacity_Max] >= %f",
                        L"AhuAirVolume", dbCoolingCapacity, dbCoolingCapacity);
  return ReadFirstRow(szSQL, [&](CAdoRecordSet& rs) { dbAirVolume = FieldNumber(rs, L"ReferenceAirVolume"); });
}

int IsProhibitLinkAhuModel(CString szModel) {
  CString szSQL;
  szSQL.Format(L"Select * from %s where [Model] = %s", L"_ProhibitLinkAhuKit", SqlQuoted(szModel).GetString());
  return RunLookup(
      szSQL, [](CAdoRecordSet& rs) { return rs.GetRecordCount() >= 1 ? 1 : 0; }, Failure::Quiet);
}
