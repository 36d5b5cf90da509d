// The report engine as the results page uses it: the output types, the engine
// module with its eighteen entries looked up by name, and the calls the
// section builders make, each taking the suite's texts (every text goes to the
// engine through ToAnsiReportText).
//
// The engine ("\Gridpack.dll" of the program folder, docs/report-engine.md)
// is loaded for one output and unloaded at its end; its report handles die
// with it. Every call ignores a null report or part, as the engine does.
#pragma once

#include "afx.h"

// The output of a report-engine run, passed unchanged to the engine.
enum gReportType : int {
  REPORT_TYPE_EXCEL = 1,
  REPORT_TYPE_PDF = 2,
  REPORT_TYPE_WORD = 4,
  REPORT_TYPE_PRINTER = 8,
};

// The engine's entries (docs/report-engine.md).
typedef void* (*PFN_NewReport)(const char*);
typedef void* (*PFN_SetLandscape)(void*, int);
typedef void* (*PFN_NewPage)(void*);
typedef void* (*PFN_SetPrepare)(void*);
typedef void* (*PFN_AddFieldName)(void*, const char*);
typedef void* (*PFN_SetDataSetS)(void*, int, int, const char*);
typedef void* (*PFN_SetDataSetD)(void*, int, int, double);
typedef void* (*PFN_SetDataSetI)(void*, int, int, int);
typedef void* (*PFN_SetParamS)(void*, const char*, const char*);
typedef void* (*PFN_SetReportTitle)(void*, const char*);
typedef void* (*PFN_AppendSubRpt)(void*, void*);
typedef void* (*PFN_AppendSubRpt2)(void*, void*, int);
typedef void* (*PFN_AppendSheet)(void*, void*);
typedef void* (*PFN_PreviewReport)(void*);
typedef void* (*PFN_SetPicture)(void*, const char*, const char*);
typedef int (*PFN_GeneratRpt)(void*, const char*, int);
typedef int (*PFN_Print)(void*, int);
typedef void* (*PFN_PrintView)(void*);

// The report engine's state on the results page: the loaded module, its
// entries, the type of the output under way and its main report. Cleared when
// the page initialises.
struct AFX_EXT_CLASS CReportEngineState {
  HMODULE m_hReportDll = nullptr;
  gReportType m_nReportType = static_cast<gReportType>(0);
  void* m_hReport = nullptr;

  PFN_NewReport m_pNewReport = nullptr;
  PFN_SetLandscape m_pSetLandscape = nullptr;
  PFN_NewPage m_pNewPage = nullptr;
  PFN_SetPrepare m_pSetPrepare = nullptr;
  PFN_AddFieldName m_pAddFieldName = nullptr;
  PFN_SetDataSetS m_pSetDataSetS = nullptr;
  PFN_SetDataSetD m_pSetDataSetD = nullptr;
  PFN_SetDataSetI m_pSetDataSetI = nullptr;
  PFN_SetParamS m_pSetParamS = nullptr;
  PFN_SetReportTitle m_pSetReportTitle = nullptr;
  PFN_AppendSubRpt m_pAppendSubRpt = nullptr;
  PFN_AppendSubRpt2 m_pAppendSubRpt2 = nullptr;
  PFN_AppendSheet m_pAppendSheet = nullptr;
  PFN_PreviewReport m_pPreviewReport = nullptr;
  PFN_SetPicture m_pSetPicture = nullptr;
  PFN_GeneratRpt m_pGeneratRpt = nullptr;
  PFN_Print m_pPrint = nullptr;
  PFN_PrintView m_pPrintView = nullptr;

  void Clear() { *this = CReportEngineState(); }

  // Loads the module of that path and finds every entry; false, with nothing
  // loaded, when the module or any entry is missing.
  bool Load(const CString& szLibrary);
  // Unloads the module (every report with it) and clears the entries.
  void Unload();
  bool IsLoaded() const { return m_hReportDll != nullptr; }

  // The calls (see Gridpack.h). A template path is relative to the program
  // folder ("\Report\main.grf").
  void* NewReport(const CString& szTemplate) const;
  void* SetLandscape(void* h) const;
  void* NewPage(void* h) const;
  void AddFieldName(void* h, const CString& szName) const;
  // Fields "Field1" to "Field<n>".
  void AddFields(void* h, int nFields) const;
  void SetDataSetS(void* h, int nRow, int nColumn, const CString& szText) const;
  void SetDataSetD(void* h, int nRow, int nColumn, double dbValue) const;
  void SetDataSetI(void* h, int nRow, int nColumn, int nValue) const;
  void* SetParamS(void* h, const CString& szName, const CString& szText) const;
  void SetReportTitle(void* h, const CString& szTitle) const;
  void AppendSubRpt(void* h, void* part) const;
  void AppendSubRpt2(void* h, void* part) const;
  void AppendSheet(void* h, void* part) const;
  void SetPicture(void* h, const CString& szBox, const CString& szPath) const;
  // 0, with the last error saying why the file could not be written
  // (ERROR_SUCCESS when the engine wrote nothing for another reason).
  int GeneratRpt(void* h, const CString& szPath, int nType) const;
  int Print(void* h) const;
  // Appends part to base, or makes part the base while base is null.
  void Attach(void*& base, void* part) const;
};
