// The report-engine quotation of the project and the list of the product
// drawings that go with a report.
#include "AnsweringWork.h"
#include "ControlSystemCatalogue.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Material.h"
#include "Numbers.h"
#include "PrintExcel.h"
#include "PriceList.h"
#include "ProductCatalogue.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResultDlg.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

CString PriceTr(const wchar_t* pszKey) { return TranslateString(pszKey); }

// Writes the quotation's rows: every row adds 1 to the row counter, every row
// that carries a serial number adds 1 to the serial number.
class CQuotationRows {
 public:
  CQuotationRows(const CReportEngineState& engine, void* hQuotation) : m_engine(engine), m_h(hQuotation) {}

  // A numbered row: serial, item name, catalogue, model, quantity (a number,
  // or the text of a pipe length), unit, the entry's price (bPerLengthShown:
  // its price per metre as the price per unit shown) and ratio and the amount
  // of the quantity at that price (when there is an entry), the group.
  void Row(const CString& szName, const CString& szModel, int nCount, const CString* pszQuantity,
           const CString& szUnit, const CPriceInfo* pPrice, double dbAmountQuantity, const CString& szGroup,
           bool bCatalogue = true, bool bPerLengthShown = false) {
    m_engine.SetDataSetI(m_h, m_nRow, 0, m_nSerial++);
    m_engine.SetDataSetS(m_h, m_nRow, 1, szName);
    if (bCatalogue) m_engine.SetDataSetS(m_h, m_nRow, 2, FindCatalog(szModel));
    m_engine.SetDataSetS(m_h, m_nRow, 3, szModel);
    if (pszQuantity != nullptr)
      m_engine.SetDataSetS(m_h, m_nRow, 4, *pszQuantity);
    else
      m_engine.SetDataSetI(m_h, m_nRow, 4, nCount);
    m_engine.SetDataSetS(m_h, m_nRow, 5, szUnit);
    if (pPrice != nullptr) {
      const double dbPrice = bPerLengthShown ? PipePricePerUnitShown(pPrice->m_szUnitPrice)
                                             : ToCent(__tstof(pPrice->m_szUnitPrice));
      m_engine.SetDataSetS(m_h, m_nRow, 6, MoneyText(dbPrice));
      m_engine.SetDataSetS(m_h, m_nRow, 7, pPrice->m_szRatio);
      m_engine.SetDataSetD(m_h, m_nRow, 8, AmountOf(dbAmountQuantity, dbPrice, __tstof(pPrice->m_szRatio)));
    }
    m_engine.SetDataSetS(m_h, m_nRow, 9, szGroup);
    m_nRow++;
  }
  // A module row under its combination: catalogue, model, count and group.
  void ModuleRow(const CString& szModel, int nCount, const CString& szGroup) {
    m_engine.SetDataSetS(m_h, m_nRow, 2, FindCatalog(szModel));
    m_engine.SetDataSetS(m_h, m_nRow, 3, szModel);
    m_engine.SetDataSetI(m_h, m_nRow, 4, nCount);
    m_engine.SetDataSetS(m_h, m_nRow, 9, szGroup);
    m_nRow++;
  }
  void RestartSerial() { m_nSerial = 1; }
  int Rows() const { return m_nRow; }

 private:
  const CReportEngineState& m_engine;
  void* m_h;
  int m_nRow = 0;
  int m_nSerial = 1;
};

}  // namespace

void* CResultDlg::ZPrice() {
  void* container = m_Report.NewReport(L"\\res\\Report\\null.grf");
  void* q = m_Report.NewReport(L"\\Report\\Quotation.grf");
  if (container == nullptr)
    container = q;
  else
    m_Report.AppendSubRpt(container, q);
  m_Report.AddFields(q, 10);
  m_Report.SetParamS(q, L"TitleQ", PriceTr(L"Project Quotation"));
  m_Report.SetReportTitle(q, PriceTr(L"Project Quotation"));
  CQuotationRows rows(m_Report, q);
  CProject* pProject = g_pProject;
  if (pProject != nullptr) {
    CPriceList& list = pProject->m_PriceList;
    const bool bUnitPrices = list.m_bLoaded != 0 && pProject->m_bPrintPrice != 0;
    const CString szEmpty = PriceTr(L"");
    // Under an output's progress window the window answers between the rows
    // (AnswerIfDue), and a Cancel stops the quotation between two systems:
    // the output that runs it gives nothing back.
    for (INT_PTR s = 0; s < pProject->m_ArrayUnitSystem.GetSize() && !WorkCancelled(); s++) {
      CUnitSystem* pSystem = pProject->m_ArrayUnitSystem[s];
      if (pSystem == nullptr) continue;
      const CString szName = pSystem->m_szSystemName;
      pSystem->Count();
      pSystem->StatisPanelAr();
      rows.RestartSerial();
      CMaterial& m = pSystem->m_Material;
      for (int i = 0; i < m.m_UnitAr.GetSize(); i++) {
        CMUnit* pItem = m.m_UnitAr[i];
        if (pItem == nullptr) continue;
        CPriceInfo combined;
        const CPriceInfo* pPrice = bUnitPrices ? list.FindUnitOrModules(pItem->m_szSeries, pItem->m_szProductName, pItem->m_szModel, pItem->m_szCombination, combined) : nullptr;
        rows.Row(pItem->m_szKind, pItem->m_szModel, pItem->m_nCount, nullptr, szEmpty, pPrice, pItem->m_nCount, szName);
        CStringArray arModules;
        SplitCString(arModules, pItem->m_szCombination, L"+");
        if (arModules.GetSize() > 1)
          for (INT_PTR k = 0; k < arModules.GetSize(); k++) rows.ModuleRow(arModules[k], pItem->m_nCount, szName);
        if (CPrintExcel::IsLastUnitOfPanel(pSystem, pItem, i)) {
          if (CPanelInfo* pPanel = pSystem->GetPanelInfo(pItem)) {
            rows.Row(PriceTr(L"Cassette Deco Panel"), pPanel->m_szModel, pPanel->m_nQuantity, nullptr, CString(),
                     bUnitPrices ? list.FindByModel(pPanel->m_szModel) : nullptr, pPanel->m_nQuantity, szName);
          }
        }
        AnswerIfDue();
      }
      for (CGasPipe* pPipe : m.m_PipeAr) {
        if (pPipe == nullptr || !(pPipe->m_dbLength > 0)) continue;
        // Whole units of the length shown, rounded up, priced per that unit.
        const double dbQuantity = PipeQuantityToOrder(pPipe->m_dbLength);
        CString szQuantity;
        szQuantity.Format(L"%0.0f", dbQuantity);
        rows.Row(PriceTr(L"Pipe"), ShownPipeSize(pPipe->GetDN()), 0, &szQuantity, GetLengthUnitText(0),
                 list.FindByModel(pPipe->GetDN()), dbQuantity, szName, false, true);
        AnswerIfDue();
      }
      auto accessories = [&](const auto& items, const wchar_t* pszName) {
        for (const auto* pItem : items) {
          if (pItem == nullptr || pItem->m_nCount <= 0) continue;
          rows.Row(PriceTr(pszName), pItem->m_szModel, pItem->m_nCount, nullptr, szEmpty,
                   list.FindByModel(pItem->m_szModel), pItem->m_nCount, szName);
          AnswerIfDue();
        }
      };
      accessories(m.m_BranchAr, L"Branch joint");
      accessories(m.m_MSBoxAr, L"MSBox");
      accessories(m.m_MP4Ar, L"Four divergence box");
      accessories(m.m_ZJTAr, L"Reducer");
    }
    const CString szController = PriceTr(L"Controller");
    rows.RestartSerial();
    const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
    for (CController* pItem : pProject->m_ProjectMaterial.m_ControllerAr) {
      if (pItem == nullptr || pItem->m_nCount <= 0) continue;
      rows.Row(pCatalogue ? pCatalogue->GetControlStyle(pItem->m_szModel).m_szDesc : CString(), pItem->m_szModel,
               pItem->m_nCount, nullptr, szEmpty, list.FindByModel(pItem->m_szModel), pItem->m_nCount, szController);
      AnswerIfDue();
    }
  }
  m_Report.SetParamS(q, L"Parameter10", PriceTr(L"Total Amount"));
  return container;
}

int CResultDlg::FindAppendixPDF(CStringArray& list, CProject* pProject) {
  list.Add(L"report.pdf");
  if (pProject == nullptr || g_pProductCatalogue == nullptr) return static_cast<int>(list.GetSize());
  for (INT_PTR s = 0; s < pProject->m_ArrayUnitSystem.GetSize(); s++) {
    CUnitSystem* pSystem = pProject->m_ArrayUnitSystem[s];
    if (pSystem == nullptr) continue;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      if (pNode == nullptr) continue;
      const CUnit* pUnit = nullptr;
      if (pNode->getType() == EQUIPMENT_IN)
        pUnit = static_cast<CInUnitMap*>(pNode)->m_pUnit;
      else if (pNode->getType() == EQUIPMENT_OUT)
        pUnit = &pSystem->m_OutUnit;
      else
        continue;
      const CString szDrawing = g_pProductCatalogue->GetIndexContent(pUnit).m_szDrawingFileName;
      if (!IsHaveAr(szDrawing, list)) list.Add(szDrawing);
    }
  }
  return static_cast<int>(list.GetSize());
}
