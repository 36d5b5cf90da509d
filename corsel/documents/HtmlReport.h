// The selection-result page: the program's result folder (ResultFolder.h) +
// "\result.htm", its diagram pictures beside it under "image\"; written
// anew each time the main window enters the results page.
//
// The main window's MakeResultHtml runs CResultHtmlReport with itself as the
// parent of the progress window; the report reads the project, the piping
// page's current system, the piping editor (to place the progress window) and
// the controller page's catalogue (the controller pictures).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "HtmlFile.h"
#include "afx.h"

class CAnsweringWork;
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
  // The table goes to the page (its cells are taken out of it).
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

  // ToDisplayNumber of a number text, once per page.
  const CString& Number(const CString& szPointText);
  // The unit's fan-speed text ("(High)"), once per page for its product, model and speed.
  const CString& FanSpeedText(CUnit& unit);
  // The air flow at the unit's fan speed as shown with the fan-speed text, or N/A.
  CString AirFlowCell(CUnit& unit);
  // The unit's external static pressure as shown, or N/A when there is none.
  const CString& PressureCell(const CUnit& unit);

  // The kinds of text made from another once per page.
  enum TextKind {
    kWeightText,       // WeightCell of a weight in kg
    kDimensionText,    // a dimension list in mm as shown
    kNumberText,       // ToDisplayNumber
    kTemperatureText,  // ConvertTempFromFahrenheit
    kCoolingText,      // the cooling condition cell of a unit's capacity row
    kAirFlowText,      // an air flow in m³/h as shown
    kPressureText,     // PressureCell of a pressure in Pa
    kFanSpeedText,     // a unit's fan-speed text by product name, model and speed
    kPipeSizeText,     // ConvertPipeSizeToDisplay
    kPipeSizeHtml,     // the same as a cell's HTML (HtmlCellText)
    kTextKinds
  };
  // The text that make() gives for the key, made at the key's first use in
  // the page: what it is made from (the project's unit settings and decimal
  // mark, the language, the catalogue) stays as it is while the page is
  // written, as the key must name everything else it depends on.
  template <class Make>
  const CString& PageText(TextKind eKind, std::wstring_view key, Make make) {
    auto& texts = m_pageTexts[eKind];
    auto it = texts.find(key);
    if (it == texts.end()) it = texts.emplace(std::wstring(key), make()).first;
    return it->second;
  }
  // The text of a number that make() gives, once per page for each value.
  template <class Make>
  const CString& PageNumberText(std::unordered_map<double, CString>& texts, double dbValue, Make make) {
    auto it = texts.find(dbValue);
    if (it == texts.end()) it = texts.emplace(dbValue, make()).first;
    return it->second;
  }

  CWnd* m_pParent;
  CHtmlFile* m_pFile = nullptr;
  CProgressWnd* m_pProgress = nullptr;
  CAnsweringWork* m_pAnswering = nullptr;  // while the page is written
  CProjectSaveCache* m_pModelInfo = nullptr;  // the catalogue reads of the page being written
  std::map<std::wstring, CString, std::less<>> m_productNames;
  std::map<std::wstring, bool, std::less<>> m_pictures;
  // Each system's material row count as the project's totals counted it.
  std::vector<std::pair<const CUnitSystem*, int>> m_systemRows;
  bool m_bRatedCurrent = false;  // the units' rated currents are shown (read once per page)
  struct SViewHash {
    using is_transparent = void;
    // FNV-1a over the characters: the keys are short texts, hashed at every cell.
    size_t operator()(std::wstring_view text) const noexcept {
      uint64_t h = 0xCBF29CE484222325ull;
      for (const wchar_t c : text) h = (h ^ static_cast<uint64_t>(c)) * 0x100000001B3ull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  std::unordered_map<std::wstring, CString, SViewHash, std::equal_to<>> m_pageTexts[kTextKinds];
  std::unordered_map<double, CString> m_pipeLengths;  // a pipe's length cell by its length in m
  std::unordered_map<double, CString> m_deviceLoads;  // a device's load cell by its load
  std::wstring m_szKey;  // a key of several texts made here
};

// A "file://" address of a path in the suite's Windows form, for pictures
// outside the page's folder.
AFX_EXT_API CString HtmlFileUrl(const CString& szPath);
