// The pipe-size rules' list of gas sizes and branch parts.
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Material.h"
#include "ProductDb.h"

CPipeDimensionList::~CPipeDimensionList() {
  for (int i = 0; i < m_GasPipeAr.GetSize(); i++) delete m_GasPipeAr[i];
  for (int i = 0; i < m_BranchPartAr.GetSize(); i++) delete m_BranchPartAr[i];
  m_GasPipeAr.RemoveAll();
  m_BranchPartAr.RemoveAll();
}

void CPipeDimensionList::AddGasPipeSize(CString szSize) {
  for (int i = 0; i < m_GasPipeAr.GetSize(); i++)
    if (m_GasPipeAr[i] != nullptr && m_GasPipeAr[i]->m_szText == szSize) return;
  auto* pItem = new CGasPipe();
  pItem->m_szText = szSize;
  m_GasPipeAr.Add(pItem);
}

void CPipeDimensionList::AddBranchPart(CString szModel) {
  for (int i = 0; i < m_BranchPartAr.GetSize(); i++)
    if (m_BranchPartAr[i] != nullptr && m_BranchPartAr[i]->m_szModel == szModel) return;
  auto* pItem = new CBranch();
  pItem->m_szModel = szModel;
  m_BranchPartAr.Add(pItem);
}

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
