// Loading of the pipe-size and conversion table "_Metric".
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Metric.h"
#include "Numbers.h"
#include "ProductDb.h"

namespace {

// A yes/no column: only the low byte of a number counts; "yes" and "true" are set.
int FlagOf(const CString& szValue) {
  if (szValue.CompareNoCase(L"yes") == 0 || szValue.CompareNoCase(L"true") == 0) return 1;
  return (_wtoi(szValue) & 0xFF) != 0 ? 1 : 0;
}

}  // namespace

void CMetric::Init() {
  // All four lists mirror the table after every load.
  m_arrPipeSize.RemoveAll();
  m_arrCapacity.RemoveAll();
  m_arrCoolLoad.RemoveAll();
  m_arrTon.RemoveAll();
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, CString(L"select * From ") + L"_Metric")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      PIPESIZE size;
      size.szMetric = StripPipeSizeMarks(FieldText(rs, L"Metric"));
      size.szBritish = StripPipeSizeMarks(FieldText(rs, L"British"));
      size.szBendEquivalent = FieldText(rs, L"BEND_EQUIVALENT");
      size.nSkip = FlagOf(FieldText(rs, L"is_skip"));
      CAPACITY capacity{__tstof(FieldText(rs, L"kW")), __tstof(FieldText(rs, L"Horse"))};
      CAPACITY_TON ton{__tstof(FieldText(rs, L"TON")), __tstof(FieldText(rs, L"BTUH"))};
      SHCoolLoad load{__tstof(FieldText(rs, L"COOLLOAD")), __tstof(FieldText(rs, L"SCOOLLOAD"))};
      if (!size.szMetric.IsEmpty() && !size.szBritish.IsEmpty()) m_arrPipeSize.Add(size);
      if (capacity.dbkW > 0 && capacity.dbHorse > 0) m_arrCapacity.Add(capacity);
      if (ton.dbTon > 0 && ton.dbBtuh > 0) m_arrTon.Add(ton);
      if (load.dbCoolLoad > 0 && load.dbSCoolLoad > 0) m_arrCoolLoad.Add(load);
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database Find error!\""));
  }
}
