// The pipe-size rules' list of gas sizes and branch parts.
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Material.h"
#include "ProductDb.h"

// Walks the whole table without filtering by rule. After a database error the result is 0, but the
// rows already passed on are not taken back.
int CPipeDimensionList::Load() {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, CString(L"select * From ") + L"_PipeDimension")) return 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      AddGasPipeSize(FieldText(rs, L"Gas"));
      AddBranchPart(FieldText(rs, L"BranchPart"));
    }
    return 1;
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"Database Find error!"));
    return 0;
  }
}
