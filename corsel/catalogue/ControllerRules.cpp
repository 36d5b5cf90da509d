#include "ControllerRules.h"

#include "FileTools.h"
#include "ProductDb.h"

int getFanSpeedMode(CString szProductName, CString szModel, CStringArray& arSpeeds) {
  try {
    CAdoRecordSet rs;
    CString szSQL = L"select * from _fanSpeedRule where [model] = " + SqlQuoted(szModel) + L" or [product_name] = " +
                    SqlQuoted(szProductName);
    if (!OpenProductQuery(rs, szSQL)) return static_cast<int>(arSpeeds.GetSize());
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szSpeed;
      rs.GetValueString(szSpeed, L"speed");
      if (szSpeed.IsEmpty() || IsHaveString(szSpeed, arSpeeds)) continue;
      SplitCString(arSpeeds, szSpeed, L"+");
      return static_cast<int>(arSpeeds.GetSize());
    }
    return static_cast<int>(arSpeeds.GetSize());
  } catch (const _com_error&) {
    return 0;
  }
}
