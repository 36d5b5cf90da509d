// CXmlReportWriter: the data of the project report as one XML document (every
// value an attribute): the project parameters and material list, for every
// refrigerant system its material list, unit specifications, legend, check
// results, pipes, piping devices and diagram pictures, and a compact view of
// every system for the partner report.
#pragma once

#include "afx.h"

class CProject;
class CUnitSystem;
class CXMLElement;

class AFX_EXT_CLASS CXmlReportWriter {
 public:
  explicit CXmlReportWriter(CProject* pProject);
  ~CXmlReportWriter();
  CXmlReportWriter(const CXmlReportWriter&) = delete;
  CXmlReportWriter& operator=(const CXmlReportWriter&) = delete;

  // Writes the document to the path (UTF-16 with a byte-order mark); nonzero
  // when the file was written, else 0 with the last error saying why.
  int WriteReport(const CString& szPath);

  void WriteProjectParameter(CXMLElement* pParent);
  void WriteProjectMaterialList(CXMLElement* pParent);
  void WriteSystem(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteSystemMaterialList(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteIduSpec(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteOduSpec(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteMarkInfo(CXMLElement* pParent);
  void WriteCheckResult(CXMLElement* pParent, CUnitSystem* pSystem);
  void WritePipe(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteDistributor(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteMp4(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteMsBox(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteGraphPath(CXMLElement* pParent, CUnitSystem* pSystem);
  void WriteVostrelReport(CXMLElement* pParent);
  void WriteVostrelSystem(CXMLElement* pParent, CUnitSystem* pSystem);

  // Building blocks: an "Item" with Name and Value; an element whose
  // attributes "Value0", "Value1", ... hold a list; a new child element.
  static void AddItem(CXMLElement* pParent, const CString& szName, const CString& szValue);
  static void AddValueList(CXMLElement* pParent, const CString& szName, const CStringArray& arValues);
  static CXMLElement* AddSection(CXMLElement* pParent, const CString& szName);

  CProject* m_pProject = nullptr;

 private:
  // The document written; nError gets why not, taken before the run's own
  // objects go.
  int WriteReportFile(const CString& szPath, DWORD& nError);
  // A device table (node type, row name format).
  void WriteDeviceTable(CXMLElement* pParent, CUnitSystem* pSystem, int nType, const wchar_t* pszRowFormat);
};
