// The list operations of the bills of materials. The counting over a system's
// tree, the unit items and the controller names are in the model's
// MaterialCount.cpp.
#include "Material.h"

#include "MaterialItems.h"


// ---------------------------------------------------------------------------
// A system's bill of materials

CMaterial::~CMaterial() {
  DeleteAll();
  // DeleteAll passes over the units, so they are freed here; the arrays hold plain pointers and
  // would not free the items themselves.
  material_items::DeleteItems(m_UnitAr);
  m_pUnitSystem = nullptr;
}

// Every list but the units, which Count empties later on.
void CMaterial::DeleteAll() {
  // Each list is emptied as well as freed, so it can be filled again, but item pointers taken from
  // it earlier are dangling afterwards. The texts in m_displayedSizes stay, as they depend on no
  // item.
  material_items::DeleteItems(m_PipeAr);
  material_items::DeleteItems(m_BranchAr);
  material_items::DeleteItems(m_MSBoxAr);
  material_items::DeleteItems(m_ZJTAr);
  material_items::DeleteItems(m_AhuBoxAr);
  material_items::DeleteItems(m_MP4Ar);
  material_items::DeleteItems(m_ControllerAr);
}

// Only the pointers change places: a pointer to an item stays valid, an index into the list does
// not.
void CMaterial::sortPipeAr() { material_items::SortPipes(m_PipeAr); }

// Searches the remembered pairs in turn and converts only a text not met yet. The returned
// reference points into m_displayedSizes, and the next call may clear or reallocate that vector,
// so a caller that needs the text for longer must copy it.
const CString& CMaterial::DisplayedSizeOf(const CString& szSize) {
  for (const auto& known : m_displayedSizes)
    if (known.first == szSize) return known.second;
  // Keeps the linear search short. The 65th different text empties the full list of 64 and becomes
  // its only entry; forgotten texts are simply converted again when they come back.
  if (m_displayedSizes.size() >= 64) m_displayedSizes.clear();
  m_displayedSizes.emplace_back(szSize, CGasPipe::DisplayedSize(szSize));
  return m_displayedSizes.back().second;
}

// Goes on after the first match, so if the list holds two items of one displayed size, both grow.
// The result tells AddGasPipeCount whether it still has to append an item.
int CMaterial::AddLengthToSize(const CString& szDisplayed, double dbLength) {
  int bFound = 0;
  for (CGasPipe* pPipe : m_PipeAr) {
    if (pPipe && material_items::HasSize(*pPipe, szDisplayed)) {
      pPipe->m_dbLength += dbLength;
      bFound = 1;
    }
  }
  return bFound;
}

// Two sizes of one segment that display alike and are both new make one item
// that takes the length of both, not two items of one size.
void CMaterial::AppendPipe(const CString& szDisplayed, double dbLength) {
  // Written as a negated comparison so that a NaN length is turned away too; a test for dbLength
  // <= 0 would let it through and spoil the sum.
  if (!(dbLength > 0) || szDisplayed.IsEmpty()) return;
  if (CGasPipe* pSame = material_items::FindSize(m_PipeAr, szDisplayed)) {
    pSame->m_dbLength += dbLength;
    return;
  }
  auto* pPipe = new CGasPipe;
  pPipe->SetDN(szDisplayed);
  pPipe->m_dbLength = dbLength;
  m_PipeAr.Add(pPipe);
}

void CMaterial::AddGasPipeCount(CString szSize1, CString szSize2, double dbLength) {
  if (!(dbLength > 0)) return;  // nothing to add; a negative length is no pipe
  // Both results are copied into CString objects, not bound as references, because the second call
  // may invalidate what the first returned.
  const CString szShown1 = DisplayedSizeOf(szSize1);
  const CString szShown2 = DisplayedSizeOf(szSize2);
  const int bFound1 = AddLengthToSize(szShown1, dbLength);
  const int bFound2 = AddLengthToSize(szShown2, dbLength);
  // When both sizes display alike, the length counts twice whether or not the item existed. With a
  // length of 3, an existing item of 10 becomes 16; a new one gets 3 from the first AppendPipe and
  // 3 from the second, 6 in all.
  if (!bFound1) AppendPipe(szShown1, dbLength);
  if (!bFound2) AppendPipe(szShown2, dbLength);
}

// An existing item's total is held within the range of int by AddCount, while a new item takes
// nCount as it stands, even when it is 0 or negative.
void CMaterial::AddBranchCount(CString szModel, int nCount) { material_items::AddModelCount(m_BranchAr, szModel, nCount); }
void CMaterial::AddMSBoxCount(CString szModel, int nCount) { material_items::AddModelCount(m_MSBoxAr, szModel, nCount); }
void CMaterial::AddMP4Count(CString szModel, int nCount) { material_items::AddModelCount(m_MP4Ar, szModel, nCount); }
void CMaterial::AddZJTCount(CString szModel, int nCount) { material_items::AddModelCount(m_ZJTAr, szModel, nCount); }
void CMaterial::AddAhuBoxCount(CString szModel, int nCount) { material_items::AddModelCount(m_AhuBoxAr, szModel, nCount); }

// The lookup compares displayed sizes, but SetDN gets the text as passed in. Unlike AppendPipe,
// this does not turn away an empty size.
void CMaterial::AddGasPipe(CString szSize) {
  if (IsHaveGasPipe(szSize)) return;
  auto* pPipe = new CGasPipe;
  pPipe->SetDN(szSize);
  m_PipeAr.Add(pPipe);
}

// A second call for the same model changes nothing, so a count already gathered is kept.
void CMaterial::AddBranch(CString szModel) { material_items::AddModel(m_BranchAr, szModel); }
void CMaterial::AddMSBox(CString szModel) { material_items::AddModel(m_MSBoxAr, szModel); }
void CMaterial::AddMP4(CString szModel) { material_items::AddModel(m_MP4Ar, szModel); }
void CMaterial::AddZJT(CString szModel) { material_items::AddModel(m_ZJTAr, szModel); }
void CMaterial::AddAhuBox(CString szModel) { material_items::AddModel(m_AhuBoxAr, szModel); }

int CMaterial::IsHaveGasPipe(CString szSize) {
  return material_items::FindSize(m_PipeAr, CGasPipe::DisplayedSize(szSize)) ? 1 : 0;
}
int CMaterial::IsBranch(CString szModel) { return material_items::FindModel(m_BranchAr, szModel) ? 1 : 0; }
int CMaterial::IsHaveMSBox(CString szModel) { return material_items::FindModel(m_MSBoxAr, szModel) ? 1 : 0; }
int CMaterial::IsHaveMP4(CString szModel) { return material_items::FindModel(m_MP4Ar, szModel) ? 1 : 0; }
int CMaterial::IsHaveZjt(CString szModel) { return material_items::FindModel(m_ZJTAr, szModel) ? 1 : 0; }
int CMaterial::IsHaveAhuBox(CString szModel) { return material_items::FindModel(m_AhuBoxAr, szModel) ? 1 : 0; }
int CMaterial::IsHaveController(CString szModel) { return material_items::FindModel(m_ControllerAr, szModel) ? 1 : 0; }

// ---------------------------------------------------------------------------
// The project's totals

CProjectMaterial::~CProjectMaterial() { DeleteAll(); }

// Frees the units too, unlike the method of the same name in CMaterial. The Add methods here
// create their own items instead of taking over the systems' pointers, so the systems' lists are
// unaffected.
void CProjectMaterial::DeleteAll() {
  material_items::DeleteItems(m_UnitAr);
  material_items::DeleteItems(m_ControllerAr);
  material_items::DeleteItems(m_BranchAr);
  material_items::DeleteItems(m_MSBoxAr);
  material_items::DeleteItems(m_MP4Ar);
  material_items::DeleteItems(m_AhuBoxAr);
  material_items::DeleteItems(m_ZJTAr);
  material_items::DeleteItems(m_PipeAr);
}

void CProjectMaterial::sortPipeAr() { material_items::SortPipes(m_PipeAr); }

void CProjectMaterial::AddUnit(const CMUnit* pItem) {
  // Units merge by model alone here, and the first one met supplies the texts. Two system items of
  // one model with different refrigerants and counts 2 and 3 end as one item of 5 showing the
  // first refrigerant. The count stays 0 until AddUnitCount.
  if (!pItem || material_items::FindModel(m_UnitAr, pItem->m_szModel)) return;
  auto* pUnit = new CMUnit;
  pUnit->m_szModel = pItem->m_szModel;
  pUnit->m_szProductName = pItem->m_szProductName;
  pUnit->m_szContents = pItem->m_szContents;
  pUnit->m_szPrefix = pItem->m_szPrefix;
  pUnit->m_szRefrigerant = pItem->m_szRefrigerant;
  pUnit->m_szKind = pItem->m_szKind;
  pUnit->m_szCombination = pItem->m_szCombination;
  m_UnitAr.Add(pUnit);
}

void CProjectMaterial::AddBranch(const CBranch* pItem) {
  if (pItem) material_items::AddModel(m_BranchAr, pItem->m_szModel);
}
void CProjectMaterial::AddMSBox(const CMSBox* pItem) {
  if (pItem) material_items::AddModel(m_MSBoxAr, pItem->m_szModel);
}
void CProjectMaterial::AddMP4(const CMP4* pItem) {
  if (pItem) material_items::AddModel(m_MP4Ar, pItem->m_szModel);
}
void CProjectMaterial::AddAhuBox(const CAHUBox* pItem) {
  if (pItem) material_items::AddModel(m_AhuBoxAr, pItem->m_szModel);
}
void CProjectMaterial::AddZJT(const CZJT* pItem) {
  if (pItem) material_items::AddModel(m_ZJTAr, pItem->m_szModel);
}

// The system item's length is not taken over; AddPipeLength adds it separately, so it is not
// counted twice.
void CProjectMaterial::AddPipeSize(const CGasPipe* pItem) {
  if (!pItem) return;
  const CString szSize = pItem->GetDN();
  if (material_items::FindSize(m_PipeAr, CGasPipe::DisplayedSize(szSize))) return;
  auto* pPipe = new CGasPipe;
  pPipe->SetDN(szSize);
  m_PipeAr.Add(pPipe);
}

namespace {

// Adds the system item's count to every project item of its model.
template <class T>
void AddCountOfItem(CArray<T*, T*>& arItems, const T* pItem) {
  if (!pItem) return;
  for (T* pTotal : arItems)
    if (pTotal && pTotal->m_szModel == pItem->m_szModel) material_items::AddCount(pTotal->m_nCount, pItem->m_nCount);
}

}  // namespace

void CProjectMaterial::AddUnitCount(const CMUnit* pItem) { AddCountOfItem(m_UnitAr, pItem); }
void CProjectMaterial::AddBranchCount(const CBranch* pItem) { AddCountOfItem(m_BranchAr, pItem); }
void CProjectMaterial::AddMSBoxCount(const CMSBox* pItem) { AddCountOfItem(m_MSBoxAr, pItem); }
void CProjectMaterial::AddMP4Count(const CMP4* pItem) { AddCountOfItem(m_MP4Ar, pItem); }
void CProjectMaterial::AddAhuBoxCount(const CAHUBox* pItem) { AddCountOfItem(m_AhuBoxAr, pItem); }
void CProjectMaterial::AddZJTCount(const CZJT* pItem) { AddCountOfItem(m_ZJTAr, pItem); }
void CProjectMaterial::AddControllerCount(const CController* pItem) { AddCountOfItem(m_ControllerAr, pItem); }

void CProjectMaterial::AddPipeLength(const CGasPipe* pItem) {
  if (!pItem) return;
  // Converted once before the loop, since it is the same for every total. A size that AddPipeSize
  // has not listed adds nothing.
  const CString szSize = CGasPipe::DisplayedSize(pItem->GetDN());
  for (CGasPipe* pTotal : m_PipeAr)
    if (pTotal && material_items::HasSize(*pTotal, szSize)) pTotal->m_dbLength += pItem->m_dbLength;
}

int CProjectMaterial::IsHaveUnit(CString szModel) { return material_items::FindModel(m_UnitAr, szModel) ? 1 : 0; }
int CProjectMaterial::IsHaveBranch(CString szModel) { return material_items::FindModel(m_BranchAr, szModel) ? 1 : 0; }
int CProjectMaterial::IsHaveMSBox(CString szModel) { return material_items::FindModel(m_MSBoxAr, szModel) ? 1 : 0; }
int CProjectMaterial::IsHaveMP4(CString szModel) { return material_items::FindModel(m_MP4Ar, szModel) ? 1 : 0; }
int CProjectMaterial::IsHaveAhuBox(CString szModel) { return material_items::FindModel(m_AhuBoxAr, szModel) ? 1 : 0; }
int CProjectMaterial::IsHaveZJT(CString szModel) { return material_items::FindModel(m_ZJTAr, szModel) ? 1 : 0; }
int CProjectMaterial::IsHaveController(const CString& szModel) const {
  return material_items::FindModel(m_ControllerAr, szModel) ? 1 : 0;
}
int CProjectMaterial::IsHavePipeSize(CString szSize) {
  return material_items::FindSize(m_PipeAr, CGasPipe::DisplayedSize(szSize)) ? 1 : 0;
}

void CProjectMaterial::AddControllerNamed(const CString& szModel, const CString& szControlName) {
  // AddModel returns null for a model already listed, so the name given first stays.
  if (CController* pItem = material_items::AddModel(m_ControllerAr, szModel)) pItem->m_szControlName = szControlName;
}

// In the order branch joints, reducers, AHU kits, pipes, MS boxes,
// distributor boxes, controllers; pipes go when their length is exactly 0.
void CProjectMaterial::Purge() {
  // Must run after the counting, because the Add methods create items with count 0 and an earlier
  // purge would delete them.
  material_items::RemoveUncounted(m_BranchAr);
  material_items::RemoveUncounted(m_ZJTAr);
  material_items::RemoveUncounted(m_AhuBoxAr);
  // Closes the gaps in place. Lengths 5, 0, 3 leave 5 in slot 0, free the second item and move 3
  // to slot 1, giving a size of 2. nKept never passes i, so no unread entry is overwritten.
  INT_PTR nKept = 0;
  for (INT_PTR i = 0; i < m_PipeAr.GetSize(); i++) {
    CGasPipe* pPipe = m_PipeAr[i];
    if (pPipe && pPipe->m_dbLength == 0) {
      delete pPipe;
      continue;
    }
    m_PipeAr[nKept++] = pPipe;
  }
  // Cuts off the tail, which still holds pointers that were freed or moved forward; left in place,
  // DeleteAll would delete them a second time.
  m_PipeAr.SetSize(nKept);
  material_items::RemoveUncounted(m_MSBoxAr);
  material_items::RemoveUncounted(m_MP4Ar);
  material_items::RemoveUncounted(m_ControllerAr);
}

// ---------------------------------------------------------------------------
// The pipe dialog's sizes and branch parts

CPipeDimensionList::~CPipeDimensionList() {
  material_items::DeleteItems(m_GasPipeAr);
  material_items::DeleteItems(m_BranchPartAr);
}

void CPipeDimensionList::AddGasPipeSize(CString szSize) {
  // Sizes that are written differently but display alike give one entry, and the first spelling is
  // the one handed to SetDN.
  if (IsHaveGasPipeSize(szSize)) return;
  auto* pPipe = new CGasPipe;
  pPipe->SetDN(szSize);
  m_GasPipeAr.Add(pPipe);
}

void CPipeDimensionList::AddBranchPart(CString szModel) { material_items::AddModel(m_BranchPartAr, szModel); }

int CPipeDimensionList::IsHaveGasPipeSize(CString szSize) {
  return material_items::FindSize(m_GasPipeAr, CGasPipe::DisplayedSize(szSize)) ? 1 : 0;
}

int CPipeDimensionList::IsHaveBranchPart(CString szModel) { return material_items::FindModel(m_BranchPartAr, szModel) ? 1 : 0; }
