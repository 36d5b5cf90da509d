// The selection-result page: program folder + "\RESULT\result.htm", written
// anew each time the main window enters the results page.
//
// The main window's MakeResultHtml runs CResultHtmlReport with itself as the
// parent of the progress window; the report reads the project, the piping
// page's current system, the piping editor (to place the progress window) and
// the controller page's catalogue (the controller pictures).
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "HtmlFile.h"
#include "afx.h"

class CProgressWnd;
class CProjectSaveCache;
class CUnit;
class CUnitSystem;
class CWnd;

// Section 1: project identification, climate and design temperatures. An
// empty altitude is set to "0" in the project.
AFX_EXT_API void MakeProjectInfoHtml(CHtmlFile* pFile);

class AFX_EXT_CLASS CResultHtmlReport {
 public:
  explicit CResultHtmlReport(CWnd* pParent) : m_pParent(pParent) {}
  CResultHtmlReport(const CResultHtmlReport&) = delete;
  CResultHtmlReport& operator=(const CResultHtmlReport&) = delete;

  // Writes the page; 0 when the page could not be created or written.
  int Run();

  // What the progress window showed, kept for the caller after it is gone.
  int m_nRangeUpper = 0;
  int m_nSteps = 0;
  bool m_bComplete = false;  // the page got its closing part and was written

 private:
  void Step();
  void TotalMaterialTable();
  void SystemMaterialTable(CUnitSystem* pSystem);
  // The system's sub-sections .2 to .5 under its number; false at a system
  // without equipment nodes, which ends the page.
  bool UnitSpecifications(CUnitSystem* pSystem, int nSection);
  void IndoorTables(CUnitSystem* pSystem);
  void OutdoorTables(CUnitSystem* pSystem);
  void PipingSection(CUnitSystem* pSystem, int nSection);
  void DiagramSections(CUnitSystem* pSystem, int nSection);
  void Picture(const CString& szPath);
  void WriteCellTable(CTable& table, CHtmlTable* pHtml = nullptr);
  // A product's name as the language shows it, looked up once per page.
  const CString& ProductName(const CString& szProductName);
  // Whether a product picture exists, asked once per page for each file.
  bool PictureExists(const CString& szPath);
  // CUnit::ReadModelInfo, the catalogue read once per page for units alike.
  void ReadModelInfo(CUnit& unit);
  // ConvertLoadFromKW of a load in kW, grouped; each load's text made once per page.
  CString Load(double dbKW);
  CString Load(const CString& szKW);

  CWnd* m_pParent;
  CHtmlFile* m_pFile = nullptr;
  CProgressWnd* m_pProgress = nullptr;
  std::chrono::steady_clock::time_point m_lastPump;  // when a step last took the window's events
  int m_nPumps = 0;
  CProjectSaveCache* m_pModelInfo = nullptr;  // the catalogue reads of the page being written
  std::map<std::wstring, CString, std::less<>> m_productNames;
  std::map<std::wstring, bool, std::less<>> m_pictures;
  bool m_bRatedCurrent = false;  // the units' rated currents are shown (read once per page)
};

// A "file://" address of a path in the suite's Windows form, for pictures
// outside the page's folder.
AFX_EXT_API CString HtmlFileUrl(const CString& szPath);
