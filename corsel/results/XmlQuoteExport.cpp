// The XML quote of the results page: every product of the project with its
// product code and quantity, by refrigerant system, for an outside quotation
// system; written as UTF-8 on one line.
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "Material.h"
#include "OutUnit.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResultDlg.h"
#include "UnitSystem.h"
#include "XMLFile.h"
#include "afxdlgs.h"
#include "ProductDb.h"

namespace {

CString Number(const wchar_t* pszFormat, int n) {
  CString sz;
  sz.Format(pszFormat, n);
  return sz;
}

void AddRow(CXMLElement* pRows, CPriceList& prices, const CString& szModel, int nCount, const CString& szGroup,
            const CString& szPosition) {
  auto* pRow = new CXMLElement;
  pRow->Create(L"row", XML_ELEMENT);
  pRow->AddAttributeElement(L"productCode", prices.GetProductCode(szModel));
  pRow->AddAttributeElement(L"quantity", Number(L"%d", nCount));
  if (!szGroup.IsEmpty()) pRow->AddAttributeElement(L"group", szGroup);
  if (!szPosition.IsEmpty()) pRow->AddAttributeElement(L"position", szPosition);
  pRows->AppendChild(pRow);
}

void AddSystemRows(CXMLElement* pRows, CPriceList& prices, CUnitSystem& system, int k) {
  const CString szGroup = Number(L"Group%d", k);
  const CString szOdu = Number(L"ODU%d", k);
  CMaterial& material = system.m_Material;
  int n = 1;
  for (CMUnit* pItem : material.m_UnitAr) {
    if (pItem == nullptr) continue;
    if (pItem->m_szModel != system.m_OutUnit.m_szModel) {
      AddRow(pRows, prices, pItem->m_szModel, pItem->m_nCount, szGroup, Number(L"IDU%d", n++));
    } else if (!pItem->m_szCombination.IsEmpty()) {
      pItem->m_szCombination = system.m_OutUnit.GetCombinationModules();
      CStringArray arModules;
      SplitCString(arModules, pItem->m_szCombination, L"+");
      while (arModules.GetSize() > 0) {
        const CString szModule = arModules[0];
        const int nCount = FindModelCount(szModule, arModules);
        AddRow(pRows, prices, szModule, nCount, szGroup, szOdu);
      }
    } else {
      AddRow(pRows, prices, pItem->m_szModel, pItem->m_nCount, szGroup, szOdu);
    }
  }
  for (CBranch* p : material.m_BranchAr) AddRow(pRows, prices, p->m_szModel, p->m_nCount, szGroup, CString());
  for (CMSBox* p : material.m_MSBoxAr) AddRow(pRows, prices, p->m_szModel, p->m_nCount, szGroup, CString());
  for (CMP4* p : material.m_MP4Ar) AddRow(pRows, prices, p->m_szModel, p->m_nCount, szGroup, CString());
  for (CAHUBox* p : material.m_AhuBoxAr) AddRow(pRows, prices, p->m_szModel, p->m_nCount, szGroup, CString());
  for (CZJT* p : material.m_ZJTAr) AddRow(pRows, prices, p->m_szModel, p->m_nCount, szGroup, CString());
}

// A free temporary name beside the target: the target's file name without its
// extension, case kept, five pseudo-random numbers and the given ending.
CString TemporaryBeside(const CString& szTarget, const wchar_t* pszEnding) {
  const int nCut = szTarget.ReverseFind(L'\\');
  const CString szFolder = szTarget.Left(nCut + 1);
  CString szName = szTarget.Mid(nCut + 1);
  const int nDot = szName.ReverseFind(L'.');
  if (nDot > 0) szName = szName.Left(nDot);
  CString szTemp;
  do {
    CString szDigits;
    for (int i = 0; i < 5; i++) szDigits += Number(L"%d", std::rand());
    szTemp = szFolder + szName + szDigits + pszEnding;
  } while (FileExists(szTemp) || szTemp.CompareNoCase(szTarget) == 0);
  return szTemp;
}

void RefuseLongPath() { _3MessageBox(TranslateString(L"\"The path is too long.\"")); }

}  // namespace

void CResultDlg::OnBnClickedButtonXml() {
  if (g_pProject == nullptr) return;
  CProject& project = *g_pProject;
  CString szInitial;
  szInitial.Format(L"%s.%s", project.m_szProjectName.GetString(), L"xml");
  // A new file may be named; an existing one is asked about below.
  const CString szFilter =
      TranslateString(L"XML File") + L"(*.xml)|*.xml|" + TranslateString(L"All") + L"(*.*)|*.*||";
  CFileDialog dlg(FALSE, L"xml", szInitial, OFN_HIDEREADONLY, szFilter, nullptr);
  if (dlg.DoModal() != IDOK) return;
  const CString szTarget = dlg.GetPathName();
  if (szTarget.IsEmpty()) return;
  if (szTarget.GetLength() >= MAX_PATH) {
    RefuseLongPath();
    return;
  }
  if (FileExists(szTarget) &&
      _TRS_MessageBox(TranslateString(L"\"File already exist, do you want to overwrite?\""), TranslateString(L"Question"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  const CString szTemp = TemporaryBeside(szTarget, L".xml");
  if (szTemp.GetLength() >= MAX_PATH) {
    RefuseLongPath();
    return;
  }

  // The product tables the export reads for its units are read once for
  // the whole export, not once per unit.
  const CProductTableRun tables;
  auto* pRows = new CXMLElement;
  pRows->Create(L"rows", XML_ELEMENT);
  CString szQuote;
  const int nYear = project.m_Date.GetTime() > 0 ? project.m_Date.GetYear() : 0;
  szQuote.Format(L"%s/%d", project.m_szProjectName.GetString(), nYear);
  pRows->AddAttributeElement(L"externalQuoteNumber", szQuote);
  pRows->AddAttributeElement(L"application", L"RQN_VRF_SELECT_BASE");
  for (INT_PTR i = 0; i < project.m_ArrayUnitSystem.GetSize(); i++) {
    CUnitSystem* pSystem = project.m_ArrayUnitSystem[i];
    if (pSystem != nullptr) AddSystemRows(pRows, project.m_PriceList, *pSystem, static_cast<int>(i) + 1);
  }
  for (CController* p : project.m_ProjectMaterial.m_ControllerAr)
    AddRow(pRows, project.m_PriceList, p->m_szModel, p->m_nCount, CString(), CString());
  CXMLFile file;
  file.GetRoot()->AppendChild(pRows);

  // The document goes to a temporary file and is rewritten as UTF-8 into the
  // target, which the rewrite replaces only with a complete file (through a
  // link, the file it names).
  wchar_t szBuffer[MAX_PATH] = {0};
  wcsncpy(szBuffer, szTemp.GetString(), MAX_PATH - 1);
  // Either write names the target, the file the person chose, and why.
  DWORD nError = file.SaveToFile(szBuffer) != 0 ? ERROR_SUCCESS : GetLastError();
  if (nError == ERROR_SUCCESS && !FileExists(szTemp)) nError = ERROR_FILE_NOT_FOUND;
  if (nError == ERROR_SUCCESS) {
    UnicodeToUtf8(szTemp, szTarget);
    nError = GetLastError();
  }
  DeleteFile(szTemp);
  if (nError != ERROR_SUCCESS) ShowFileWriteFailure(szTarget, nError);
}
