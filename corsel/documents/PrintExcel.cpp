#include "PrintExcel.h"

#include "AnsweringWork.h"
#include "ControlSystemCatalogue.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Material.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "PriceList.h"
#include "ProgressWnd.h"
#include "Project.h"
#include "UnitSystem.h"
#include "Units.h"
#include "ProductDb.h"

namespace {

CString QuotationText(const wchar_t* szKey) {
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey);
}

CString QuotationInt(int n) {
  CString sz;
  sz.Format(L"%d", n);
  return sz;
}

// Numbers written in full: 15 significant digits.
CString QuotationNumber(double db) {
  return port::PointFormat(L"%.15g", db);
}

// The label of a pipe's quantity: the metre of the program's language, or
// the foot where the project shows feet.
CString LengthLabel() {
  const CString szFeet = GetLengthUnitText(2);
  return szFeet == L"ft" ? szFeet : GetMetreLabel();
}

// Prices and amounts show two decimals in the reader's decimal mark, and no
// thousands grouping, as the other price documents show money.
const wchar_t kMoneyFormat[] = L"0.00";

enum { kColA, kColB, kColC, kColD, kColE, kColF, kColG, kColH };

}  // namespace

CPrintExcel::CPrintExcel() {
  for (wchar_t ch = L'A'; ch <= L'Z'; ch++) m_arrColumn.Add(CString(ch));
}

CPrintExcel::~CPrintExcel() = default;

int CPrintExcel::WriteCell(int& nRow, int nFirstColumn, int nLastColumn, const CString& szText, BOOL bRight) {
  return WriteValue(nRow, nFirstColumn, nLastColumn, COleVariant(szText), bRight);
}

int CPrintExcel::WriteValue(int& nRow, int nFirstColumn, int nLastColumn, const VARIANT& value, BOOL bRight) {
  CString szFirst, szLast;
  if (nFirstColumn >= 0 && nLastColumn < m_arrColumn.GetSize() && nFirstColumn <= nLastColumn) {
    szFirst.Format(L"%s%d", m_arrColumn[nFirstColumn].GetString(), nRow);
    szLast.Format(L"%s%d", m_arrColumn[nLastColumn].GetString(), nRow);
  }
  m_Range = m_Sheet.GetRange(COleVariant(szFirst), COleVariant(szLast));
  m_Range.Merge(COleVariant(short{1}));
  m_Range.SetVerticalAlignment(COleVariant(short{Excel::xlVAlignCenter}));
  m_Range.SetHorizontalAlignment(COleVariant(short{static_cast<short>(bRight ? Excel::xlHAlignRight : Excel::xlHAlignCenter)}));
  m_Range.SetValue(value);
  m_Range.Select();
  return 1;
}

BOOL CPrintExcel::IsLastUnitOfPanel(CUnitSystem* pSystem, CMUnit* pItem, int nIndex) {
  if (pSystem == nullptr) return TRUE;
  const CPanelInfo* pPanel = pSystem->GetPanelInfo(pItem);
  const CMaterial& material = pSystem->m_Material;
  for (int j = nIndex + 1; j < material.m_UnitAr.GetSize(); j++) {
    CMUnit* pOther = material.m_UnitAr[j];
    if (pOther != nullptr && pSystem->GetPanelInfo(pOther) == pPanel) return FALSE;
  }
  return TRUE;
}

void CPrintExcel::WritePrice(int& nRow, const CPriceInfo* pInfo, bool bPerLengthShown) {
  if (pInfo != nullptr) {
    // A pipe's price is per metre in the list and per unit shown in the row.
    if (bPerLengthShown)
      WriteCell(nRow, kColF, kColF, QuotationNumber(PipePricePerUnitShown(pInfo->m_szUnitPrice)), FALSE);
    else
      WriteValue(nRow, kColF, kColF, Excel::NumberOrTextEntry(pInfo->m_szUnitPrice), FALSE);
    m_Range.SetNumberFormat(COleVariant(kMoneyFormat));
    WriteCell(nRow, kColG, kColG, QuotationNumber(g_pProject->m_dbPriceRatio), FALSE);
  }
  // The amount to the cent, so that the total is the sum of the amounts shown.
  CString szFormula;
  szFormula.Format(L"=ROUND(D%d * F%d * G%d, 2)", nRow, nRow, nRow);
  WriteCell(nRow, kColH, kColH, szFormula, FALSE);
  m_Range.SetNumberFormat(COleVariant(kMoneyFormat));
}

void CPrintExcel::WriteDescription(int& nRow, const CString& szText) {
  WriteValue(nRow, kColB, kColB, Excel::TextEntry(szText), FALSE);
  m_Range.SetWrapText(COleVariant(short{VARIANT_TRUE}, VT_BOOL));
}

void CPrintExcel::WriteSystem(CUnitSystem* pSystem, int& nRow) {
  WriteValue(nRow, kColA, kColG, Excel::TextEntry(pSystem->m_szSystemName), FALSE);
  nRow++;
  pSystem->Count();
  pSystem->StatisPanelAr();
  CMaterial& material = pSystem->m_Material;
  CPriceList& list = g_pProject->m_PriceList;
  const bool bUnitPrices = list.m_bLoaded == 1 && g_pProject->m_bPrintPrice != 0;
  int nNo = 1;
  for (int i = 0; i < material.m_UnitAr.GetSize(); i++) {
    CMUnit* pItem = material.m_UnitAr[i];
    if (pItem == nullptr) continue;
    const int nUnitNo = nNo++;
    WriteCell(nRow, kColA, kColA, QuotationInt(nUnitNo), FALSE);
    WriteDescription(nRow, pItem->m_szKind);
    WriteValue(nRow, kColC, kColC, Excel::TextEntry(pItem->m_szModel), FALSE);
    WriteCell(nRow, kColD, kColD, QuotationInt(pItem->m_nCount), FALSE);
    WriteCell(nRow, kColE, kColE, CString(), FALSE);
    CPriceInfo accumulator;
    WritePrice(nRow, bUnitPrices ? g_pProject->m_PriceList.FindUnitOrModules(pItem->m_szSeries, pItem->m_szProductName, pItem->m_szModel, pItem->m_szCombination, accumulator) : nullptr);
    nRow++;
    CStringArray arModules;
    SplitCString(arModules, pItem->m_szCombination, L"+");
    if (arModules.GetSize() > 1) {
      for (int k = 0; k < arModules.GetSize(); k++) {
        // A module's position under its unit ("1.2") is a label, never the
        // number 1.2 that a reader would show in its own decimal mark.
        CString szNo;
        szNo.Format(L"%d.%d", nUnitNo, k + 1);
        WriteValue(nRow, kColA, kColA, Excel::TextEntry(szNo), FALSE);
        WriteValue(nRow, kColC, kColC, Excel::TextEntry(arModules[k]), TRUE);
        WriteCell(nRow, kColD, kColD, QuotationInt(pItem->m_nCount), FALSE);
        nRow++;
      }
    }
    CPanelInfo* pPanel = pSystem->GetPanelInfo(pItem);
    if (pPanel != nullptr && IsLastUnitOfPanel(pSystem, pItem, i)) {
      WriteCell(nRow, kColA, kColA, QuotationInt(nNo++), FALSE);
      WriteDescription(nRow, QuotationText(L"Cassette Deco Panel"));
      WriteValue(nRow, kColC, kColC, Excel::TextEntry(pPanel->m_szModel), FALSE);
      WriteCell(nRow, kColD, kColD, QuotationInt(pPanel->m_nQuantity), FALSE);
      WritePrice(nRow, bUnitPrices ? list.FindByModel(pPanel->m_szModel) : nullptr);
      nRow++;
    }
    // Between two units' rows the window answers when it is due.
    AnswerIfDue();
  }
  for (int i = 0; i < material.m_PipeAr.GetSize(); i++) {
    CGasPipe* pPipe = material.m_PipeAr[i];
    if (pPipe == nullptr || !(pPipe->m_dbLength > 0)) continue;
    const CString szSize = ConvertPipeSizeToDisplay(pPipe->GetDN());
    // Ordered in whole units of the length the project shows, rounded up.
    CString szLength;
    szLength.Format(L"%0.0f", PipeQuantityToOrder(pPipe->m_dbLength));
    WriteCell(nRow, kColA, kColA, QuotationInt(nNo++), FALSE);
    WriteDescription(nRow, QuotationText(L"Pipe"));
    WriteValue(nRow, kColC, kColC, Excel::TextEntry(ShownPipeSize(pPipe->GetDN())), FALSE);
    WriteCell(nRow, kColD, kColD, szLength, FALSE);
    WriteValue(nRow, kColE, kColE, Excel::TextEntry(LengthLabel()), FALSE);
    WritePrice(nRow, list.FindByModel(szSize), true);
    nRow++;
    AnswerIfDue();
  }
  auto accessories = [&](const auto& items, const wchar_t* szDescription) {
    for (int i = 0; i < items.GetSize(); i++) {
      const auto* pItem = items[i];
      if (pItem == nullptr || pItem->m_nCount <= 0) continue;
      WriteCell(nRow, kColA, kColA, QuotationInt(nNo++), FALSE);
      WriteDescription(nRow, QuotationText(szDescription));
      WriteValue(nRow, kColC, kColC, Excel::TextEntry(pItem->m_szModel), FALSE);
      WriteCell(nRow, kColD, kColD, QuotationInt(pItem->m_nCount), FALSE);
      WriteCell(nRow, kColE, kColE, CString(), FALSE);
      WritePrice(nRow, list.FindByModel(pItem->m_szModel));
      nRow++;
      AnswerIfDue();
    }
  };
  accessories(material.m_BranchAr, L"Branch");
  accessories(material.m_MSBoxAr, L"CS Box");
  accessories(material.m_MP4Ar, L"Four divergence box");
  accessories(material.m_ZJTAr, L"Reducer");
  accessories(material.m_AhuBoxAr, L"AHU kit");
}

void CPrintExcel::WriteControllers(int& nRow) {
  WriteValue(nRow, kColA, kColG, Excel::TextEntry(QuotationText(L"Controller")), FALSE);
  nRow++;
  CPriceList& list = g_pProject->m_PriceList;
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  const CProjectMaterial& totals = g_pProject->m_ProjectMaterial;
  int nNo = 1;
  for (int i = 0; i < totals.m_ControllerAr.GetSize(); i++) {
    const CController* pItem = totals.m_ControllerAr[i];
    if (pItem == nullptr || pItem->m_nCount <= 0) continue;
    WriteCell(nRow, kColA, kColA, QuotationInt(nNo++), FALSE);
    const CString szName = pCatalogue ? pCatalogue->GetControlStyle(pItem->m_szModel).m_szControlName : CString();
    WriteDescription(nRow, szName.IsEmpty() ? szName : QuotationText(szName));
    WriteValue(nRow, kColC, kColC, Excel::TextEntry(pItem->m_szModel), FALSE);
    WriteCell(nRow, kColD, kColD, QuotationInt(pItem->m_nCount), FALSE);
    WriteCell(nRow, kColE, kColE, CString(), FALSE);
    WritePrice(nRow, list.FindByModel(pItem->m_szModel));
    nRow++;
    AnswerIfDue();
  }
}

void CPrintExcel::PrintQuotation() {
  if (g_pProject == nullptr) return;
  // From the click until the workbook is handed over no window of the
  // program takes the person's input but the progress window (and a box the
  // quotation shows); what came meanwhile is refused at the end.
  CInputHeldUntilShown held(GetDesignMainWindow());
  // Shown and painted at once, before the workbook is made.
  CProgressWnd progress;
  ShowWorkProgress(progress, GetDesignMainWindow(), QuotationText(L"Printing"));
  // A box says why there is no quotation; the progress window is gone first.
  auto fail = [&](const CString& szWhy) {
    progress.DestroyWindow();
    _3MessageBox(szWhy);
  };
  Excel::_Application app;
  if (!app.CreateDispatch(L"excel.application")) return fail(QuotationText(L"plz install Microsoft Excel."));
  CString szTemplate = FilePath() + L"\\result\\Quotation_" + (g_pLanguage ? g_pLanguage->m_szLanguage : CString()) + L".xls";
  if (!FileExists(szTemplate)) szTemplate = FilePath() + L"\\result\\Quotation.xls";
  if (!FileExists(szTemplate)) return fail(TranslateString(L"\"No Find Quotation.xls\""));
  app.SetVisible(TRUE);
  Excel::_Workbook book = app.GetWorkbooks().Add(COleVariant(szTemplate));
  if (!book.IsValid()) return fail(TranslateString(L"\"No Find Quotation.xls\""));  // the file is no workbook
  // The product tables the quotation reads for its units are read once for
  // the whole quotation, not once per unit.
  const CProductTableRun tables;
  const INT_PTR nSystems = g_pProject->m_ArrayUnitSystem.GetSize();
  // A step for each system, the controllers and the total.
  progress.SetRange(0, static_cast<int>(nSystems) + 2, 1);
  // The window answers between the systems and between the rows of each
  // (AnswerIfDue): it paints, and its Cancel (or Escape) is taken.
  CAnsweringWork answering(progress);
  // Cancelled: the workbook is dropped unwritten and nothing is handed over.
  auto cancelled = [&]() {
    answering.Answer();
    if (!answering.Cancelled()) return false;
    progress.DestroyWindow();
    return true;
  };
  // Cells are typed in as a program types them: numbers and formulas with
  // the point (the workbook shows numbers in its reader's own format). The
  // scope stands while cells are written; a pass of the event loop between
  // them is the person's, in the language's mark (CAnsweringWork::Answer).
  m_Sheet = book.GetWorksheets().Item(COleVariant(short{1}));
  int nRow = 3;
  for (INT_PTR i = 0; i < nSystems; i++) {
    if (CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[i]) {
      const port::PointNumbers points;
      WriteSystem(pSystem, nRow);
    }
    progress.StepIt();
    if (cancelled()) return;
  }
  {
    const port::PointNumbers points;
    WriteControllers(nRow);
  }
  progress.StepIt();
  if (cancelled()) return;
  {
    const port::PointNumbers points;
    nRow++;
    WriteValue(nRow, kColA, kColG, Excel::TextEntry(QuotationText(L"Total Amount")), FALSE);
    // The sum of the amounts, to the cent: no arithmetic's last digits.
    CString szTotal = L"=ROUND(";
    for (int r = 4; r < nRow; r++) {
      CString szCell;
      szCell.Format(r == 4 ? L"H%d" : L"+H%d", r);
      szTotal += szCell;
    }
    szTotal += L", 2)";
    WriteCell(nRow, kColH, kColH, szTotal, FALSE);
    m_Range.SetNumberFormat(COleVariant(kMoneyFormat));
  }
  progress.StepIt();
  // The last moment Cancel can stop the quotation: from here on the workbook
  // is packed, written and handed to the opener (which is not waited for),
  // and the progress window shows no Cancel.
  if (cancelled()) return;
  progress.EnableCancel(FALSE);
  answering.Answer();
  // The workbook was empty when the application was shown: showing it again
  // writes it with every row and hands it to the opener without waiting.
  const BOOL bShown = app.SetVisible(TRUE);
  progress.DestroyWindow();
  if (!bShown) {
    CString szNotWritten;
    const DWORD nError = book.GetWriteError(&szNotWritten);
    ShowDocumentNotShown(book.GetFullName(), szNotWritten, nError);
  }
}
