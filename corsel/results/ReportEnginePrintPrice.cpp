// The priced quotation in the Word report document: through the report
// engine's quotation when the engine is loaded, else as a table built in the
// document.
#include "Bitmaps.h"
#include "ControlSystemCatalogue.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Material.h"
#include "Numbers.h"
#include "PrintExcel.h"
#include "PriceList.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResultDlg.h"
#include "ResultFolder.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

CString QuoteTr(const wchar_t* pszKey) { return TranslateString(pszKey); }

CString QuoteInt(int n) {
  CString sz;
  sz.Format(L"%d", n);
  return sz;
}

}  // namespace

void CResultDlg::PrintPrice() {
  if (g_pProject == nullptr) return;
  EvenPageBreak(1);
  // The heading's line end is written after its translation (the translation
  // rows hold no line ends).
  PrintToWordString(QuoteTr(L"Project Quotation") + L"\n", L"TITLE 2");

  if (m_Report.m_hReportDll != nullptr) {
    const CString szPath = ResultFolder() + L"\\P-M.doc";
    const bool bFolder = MakeResultFolderPath(ResultFolder());  // made when missing
    const DWORD nFolderError = bFolder ? ERROR_SUCCESS : GetLastError();
    if (!bFolder || m_Report.GeneratRpt(ZPrice(), szPath, REPORT_TYPE_WORD) == 0) {
      // The passing file is named, and why it could not be written.
      ShowFileWriteFailure(szPath, bFolder ? GetLastError() : nFolderError, true);
      return;
    }
    CopyTable(szPath, 1);
    PrintToWordString(L"\n", L"TEXT");
    m_range.Paste();
    m_range = m_doc.GetCharacters().Last();
    m_range.Collapse(Word::wdCollapseEnd);
    PrintToWordString(L"\n", L"TEXT");
    // The platform's delete resolves the suite's path form, as the engine did.
    DeleteFile(szPath);
    return;
  }

  CProject& project = *g_pProject;
  CPriceList& list = project.m_PriceList;
  const bool bUnitPrices = project.m_bPrintPrice != 0;
  // Every bill of materials and panel list is counted again before the rows
  // are, so that the table has a row for every item written into it.
  for (CUnitSystem* pSystem : project.m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    pSystem->Count();
    pSystem->StatisPanelAr();
  }
  // The rows: a title per system, its items, the controllers' title and items, the total.
  int n = 1;
  for (CUnitSystem* pSystem : project.m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    n++;
    CMaterial& m = pSystem->m_Material;
    for (int i = 0; i < m.m_UnitAr.GetSize(); i++) {
      CMUnit* pItem = m.m_UnitAr[i];
      if (pItem == nullptr) continue;
      n++;
      if (!pItem->m_szCombination.IsEmpty()) {
        CStringArray arModules;
        SplitCString(arModules, pItem->m_szCombination, L"+");
        n += static_cast<int>(arModules.GetSize());
      }
      if (CPrintExcel::IsLastUnitOfPanel(pSystem, pItem, i) && pSystem->GetPanelInfo(pItem) != nullptr) n++;
    }
    for (CGasPipe* p : m.m_PipeAr)
      if (p != nullptr && p->m_dbLength > 0) n++;
    auto counted = [&](const auto& items) {
      for (const auto* p : items)
        if (p != nullptr && p->m_nCount > 0) n++;
    };
    counted(m.m_BranchAr);
    counted(m.m_MSBoxAr);
    counted(m.m_MP4Ar);
    counted(m.m_ZJTAr);
  }
  n++;
  for (CController* p : project.m_ProjectMaterial.m_ControllerAr)
    if (p != nullptr && p->m_nCount > 0) n++;

  Word::Table table = AddTable(n + 1, 9, 1);
  static const wchar_t* const kHeads[] = {L"Series No.", L"Name", L"Catalog", L"Model", L"Quantity", L"Unit",
                                          L"Unit Price(US Dollar)", L"Ratio", L"Total Amount(US Dollar)"};
  for (int c = 0; c < 9; c++) PrintToTableText(table, 1, c + 1, QuoteTr(kHeads[c]), ALIGN_CENTER);
  int nRow = 2;
  double dbTotal = 0;
  // One row: the texts of columns 1 to 6, then the entry's price (a pipe's
  // per unit shown) and ratio and the amount of that quantity at that price
  // (0 without an entry), in cents, so that the total is the sum of the
  // amounts shown.
  auto row = [&](const CString& szNo, const CString& szName, const CString& szCatalog, const CString& szModel,
                 const CString& szQuantity, const CString& szUnit, const CPriceInfo* pPrice, double dbQuantity,
                 bool bPerLengthShown = false) {
    const CString cells[] = {szNo, szName, szCatalog, szModel, szQuantity, szUnit};
    for (int c = 0; c < 6; c++) PrintToTableText(table, nRow, c + 1, cells[c], ALIGN_CENTER);
    double dbAmount = 0;
    if (pPrice != nullptr) {
      const double dbPrice = bPerLengthShown ? PipePricePerUnitShown(pPrice->m_szUnitPrice)
                                             : ToCent(__tstof(pPrice->m_szUnitPrice));
      PrintToTableText(table, nRow, 7, MoneyText(dbPrice), ALIGN_CENTER);
      PrintToTableText(table, nRow, 8, pPrice->m_szRatio, ALIGN_CENTER);
      dbAmount = AmountOf(dbQuantity, dbPrice, __tstof(pPrice->m_szRatio));
      dbTotal = ToCent(dbTotal + dbAmount);
    }
    PrintToTableText(table, nRow, 9, MoneyText(dbAmount), ALIGN_CENTER);
    nRow++;
  };
  for (CUnitSystem* pSystem : project.m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    PrintToTableText(table, nRow, 1, nRow, 8, pSystem->m_szSystemName, ALIGN_CENTER);
    nRow++;
    int nNo = 1;
    CMaterial& m = pSystem->m_Material;
    for (int i = 0; i < m.m_UnitAr.GetSize(); i++) {
      CMUnit* pItem = m.m_UnitAr[i];
      if (pItem == nullptr) continue;
      CPriceInfo combined;
      row(QuoteInt(nNo++), pItem->m_szKind, FindCatalog(pItem->m_szModel), pItem->m_szModel, QuoteInt(pItem->m_nCount),
          CString(), bUnitPrices ? list.FindUnitOrModules(pItem->m_szSeries, pItem->m_szProductName, pItem->m_szModel, pItem->m_szCombination, combined) : nullptr, pItem->m_nCount);
      if (!pItem->m_szCombination.IsEmpty()) {
        CStringArray arModules;
        SplitCString(arModules, pItem->m_szCombination, L"+");
        for (INT_PTR k = 0; k < arModules.GetSize(); k++) {
          PrintToTableText(table, nRow, 3, FindCatalog(arModules[k]), ALIGN_CENTER);
          PrintToTableText(table, nRow, 4, arModules[k], ALIGN_CENTER);
          PrintToTableText(table, nRow, 5, QuoteInt(pItem->m_nCount), ALIGN_CENTER);
          nRow++;
        }
      }
      CPanelInfo* pPanel = pSystem->GetPanelInfo(pItem);
      if (pPanel != nullptr && CPrintExcel::IsLastUnitOfPanel(pSystem, pItem, i))
        row(QuoteInt(nNo++), QuoteTr(L"Cassette Deco Panel"), FindCatalog(pPanel->m_szModel), pPanel->m_szModel,
            QuoteInt(pPanel->m_nQuantity), CString(), bUnitPrices ? list.FindByModel(pPanel->m_szModel) : nullptr,
            pPanel->m_nQuantity);
    }
    for (CGasPipe* pPipe : m.m_PipeAr) {
      if (pPipe == nullptr || !(pPipe->m_dbLength > 0)) continue;
      // Whole units of the length shown, rounded up, priced per that unit, as
      // the workbook's and the engine's quotation.
      const double dbQuantity = PipeQuantityToOrder(pPipe->m_dbLength);
      CString szLength;
      szLength.Format(L"%0.0f", dbQuantity);
      const CString szSize = ShownPipeSize(pPipe->GetDN());
      row(QuoteInt(nNo++), QuoteTr(L"Pipe"), CString(), szSize, szLength, GetLengthUnitText(0),
          list.FindByModel(pPipe->GetDN()), dbQuantity, true);
    }
    auto accessories = [&](const auto& items, const wchar_t* pszName) {
      for (const auto* pItem : items) {
        if (pItem == nullptr || pItem->m_nCount <= 0) continue;
        row(QuoteInt(nNo++), QuoteTr(pszName), FindCatalog(pItem->m_szModel), pItem->m_szModel,
            QuoteInt(pItem->m_nCount), CString(), list.FindByModel(pItem->m_szModel), pItem->m_nCount);
      }
    };
    accessories(m.m_BranchAr, L"Branch joint");
    accessories(m.m_MSBoxAr, L"MSBox");
    accessories(m.m_MP4Ar, L"Four divergence box");
    accessories(m.m_ZJTAr, L"Reducer");
  }
  PrintToTableText(table, nRow, 1, nRow, 8, QuoteTr(L"Controller"), ALIGN_CENTER);
  nRow++;
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  int nNo = 1;
  for (CController* pItem : project.m_ProjectMaterial.m_ControllerAr) {
    if (pItem == nullptr || pItem->m_nCount <= 0) continue;
    row(QuoteInt(nNo++), pCatalogue ? pCatalogue->GetControlStyle(pItem->m_szModel).m_szDesc : CString(),
        FindCatalog(pItem->m_szModel), pItem->m_szModel, QuoteInt(pItem->m_nCount), CString(),
        list.FindByModel(pItem->m_szModel), pItem->m_nCount);
  }
  PrintToTableText(table, nRow, 9, MoneyText(dbTotal), ALIGN_CENTER);
  PrintToTableText(table, nRow, 1, nRow, 8, QuoteTr(L"Total Amount"), ALIGN_CENTER);
}
