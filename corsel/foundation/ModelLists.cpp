/*
 * Groups equal model texts with their counts for display, and builds the name of a combined
 * outdoor unit from a pattern. ModelCountList copies the texts in, and GetText then makes one heap
 * Item per distinct text, which the list owns until its destructor. CustomModuleList sums capacity
 * and count through Add, and FormatCustomOutUnitModel fills the pattern from those totals, so the
 * calls to Add come first.
 */
#include "ModelLists.h"

#include <cwctype>

ModelCountList::ModelCountList(const CStringArray& arModels) { SetList(arModels); }

ModelCountList::~ModelCountList() {
  for (Item* pItem : m_ArrayItem) delete pItem;
  m_ArrayItem.RemoveAll();
  m_ArrayModel.RemoveAll();
}

int ModelCountList::SetList(const CStringArray& arModels) {
  m_ArrayModel.Copy(arModels);
  return static_cast<int>(m_ArrayModel.GetSize());
}

BOOL ModelCountList::HasItem(const CString& szText) const {
  for (const Item* pItem : m_ArrayItem)
    if (pItem->m_szText == szText) return TRUE;
  return FALSE;
}

int ModelCountList::CountOf(const CString& szText) const {
  int nCount = 0;
  for (const CString& szModel : m_ArrayModel)
    if (szModel == szText) nCount++;
  return nCount;
}

// HasItem skips a text that already has its item, so A, B, A gives "(A)*2" and "(B)*1" on two
// lines, with no newline at the end.
CString ModelCountList::GetText() {
  for (const CString& szModel : m_ArrayModel) {
    if (HasItem(szModel)) continue;
    auto* pItem = new Item;
    pItem->m_szText = szModel;
    pItem->m_nCount = CountOf(szModel);
    m_ArrayItem.Add(pItem);
  }
  CString szResult;
  for (INT_PTR i = 0; i < m_ArrayItem.GetSize(); i++) {
    CString szLine;
    szLine.Format(L"(%s)*%d", m_ArrayItem[i]->m_szText.GetString(), m_ArrayItem[i]->m_nCount);
    if (i > 0) szResult += L"\n";
    szResult += szLine;
  }
  return szResult;
}

void CustomModuleList::Add(double dbCapacity, int nCount, CString szModel) {
  m_dbTotalCapacity += dbCapacity;
  m_nTotalCount += nCount;
  m_ArrayModel.Add(szModel);
}

CString CustomModuleList::FormatCustomOutUnitModel(CStringArray& arModels) {
  CString szModel = m_szPattern;
  CString szPart;
  // Modules of 22.4 and 28.0 kW total 50.4 and are written as 504.
  szPart.Format(L"%.0f", m_dbTotalCapacity * 10);
  szModel.Replace(L"#", szPart);
  // The double marker is tested first, because replacing "*" would hit both its characters and
  // write the count twice. A count of 7 becomes 007 for "**" and 7 for "*".
  if (szModel.Find(L"**") >= 0) {
    if (m_nTotalCount < 10)
      szPart.Format(L"00%d", m_nTotalCount);
    else if (m_nTotalCount < 100)
      szPart.Format(L"0%d", m_nTotalCount);
    else
      szPart.Format(L"%d", m_nTotalCount);
    szModel.Replace(L"**", szPart);
  } else {
    szPart.Format(L"%d", m_nTotalCount);
    szModel.Replace(L"*", szPart);
  }
  // Searched only after the other markers are filled in: they can change the length, and nAt must
  // be the position in the finished name to index the module models.
  const int nAt = szModel.Find(L"@");
  if (nAt >= 0) {
    szPart.Format(L"%d", SumNumbersAt(m_ArrayModel, nAt));
    while (szPart.GetLength() < 3) szPart = L"0" + szPart;
    szModel.Replace(L"@", szPart);
  }
  arModels.Copy(m_ArrayModel);
  return szModel;
}

int CustomModuleList::SumNumbersAt(const CStringArray& arModels, int nPosition) const {
  int nSum = 0;
  for (const CString& szModel : arModels) {
    const CString szRest = szModel.Mid(nPosition);
    int nDigits = 0;
    while (nDigits < szRest.GetLength() && std::iswdigit(szRest[nDigits])) nDigits++;
    // At position 3, "ABC080X" adds 80, while "ABC8X" and "ABC080" add nothing. A model that ends
    // before the position leaves an empty rest and is skipped too.
    if (nDigits < 2 || nDigits == szRest.GetLength()) continue;
    CString szNumber = szRest.Left(nDigits);
    szNumber.TrimLeft(L'0');
    nSum += _wtoi(szNumber);
  }
  return nSum;
}
