// Gridpack: the report engine, loaded at run time by name from the program
// folder ("\Gridpack.dll" is libGridpack.so). It fills report templates
// (".grf" files, docs/report-engine.md) with named parameters, a data set and
// pictures, joins reports and writes the result as PDF, .docx or .xlsx, or
// prints it.
//
// Texts are NUL-terminated UTF-8; bytes that are no UTF-8 become U+FFFD (the
// text is never cut). Paths may use "\" or "/" and match existing folders and
// files without regard to case, as the platform layer's file calls do. The
// engine copies every text it is given.
//
// A report handle is an opaque pointer to a report the library keeps until it
// is unloaded; unloading frees them all. Every entry ignores a null or unknown
// report or part and then gives null (0 for the two outputs). The entries run
// on one thread at a time.
#pragma once

#define GRIDPACK_API extern "C" __attribute__((visibility("default")))

// A new report from a template file; null when the file is missing, empty,
// larger than 1 MiB or no template.
GRIDPACK_API void* NewReport(const char* szTemplate);
// Landscape (n = 1) or portrait (n = 0) pages for the report and the parts
// appended to it that set no orientation of their own; returns h.
GRIDPACK_API void* SetLandscape(void* h, int n);
// The report begins on a new page; returns h.
GRIDPACK_API void* NewPage(void* h);
// Kept for the callers that look it up: does nothing and gives null.
GRIDPACK_API void* SetPrepare(void* h);
// Appends a column name ("Field1", "Field2" ...) to the report's data set; returns h.
GRIDPACK_API void* AddFieldName(void* h, const char* szName);
// One cell of the data set; rows and columns count from 0, the column being
// the index of a field name. Negative indexes, rows from 1,048,576 and
// columns from 16,384 are ignored. Each returns h.
GRIDPACK_API void* SetDataSetS(void* h, int nRow, int nColumn, const char* szText);
GRIDPACK_API void* SetDataSetD(void* h, int nRow, int nColumn, double dbValue);
GRIDPACK_API void* SetDataSetI(void* h, int nRow, int nColumn, int nValue);
// A named template parameter; returns h.
GRIDPACK_API void* SetParamS(void* h, const char* szName, const char* szText);
// The report's title (shown by a heading without parameter, the document's
// title, the name of its sheet); returns h.
GRIDPACK_API void* SetReportTitle(void* h, const char* szTitle);
// Appends a report after h's content; returns h. A part that would contain h
// (a loop) is refused.
GRIDPACK_API void* AppendSubRpt(void* h, void* part);
// The same; nReserved is not used.
GRIDPACK_API void* AppendSubRpt2(void* h, void* part, int nReserved);
// Appends a report that is a sheet of its own in the spreadsheet output and
// an appended part in the others; returns h.
GRIDPACK_API void* AppendSheet(void* h, void* part);
// Kept for the callers that look it up: does nothing and gives null.
GRIDPACK_API void* PreviewReport(void* h);
// Shows an EMF or BMP file in the template's picture box of that name; returns h.
GRIDPACK_API void* SetPicture(void* h, const char* szBox, const char* szPath);
// Writes h with all its appended parts: type 1 a workbook (.xlsx), 4 a
// word-processor document (.docx), any other type a PDF file. 1 when the file
// was written, else 0 (a file already there is then kept unchanged), the
// platform's last error (GetLastError) then saying why the file could not be
// written (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND, ...),
// or ERROR_SUCCESS when nothing was written for another reason.
GRIDPACK_API int GeneratRpt(void* h, const char* szPath, int nType);
// Prints h with all its appended parts on the platform's printer (a PDF file
// in the print folder when no printer exists); nCopies is not used. 1 when
// the document was printed, else 0.
GRIDPACK_API int Print(void* h, int nCopies);
// Kept for the callers that look it up: does nothing and gives null.
GRIDPACK_API void* PrintView(void* h);

// The entries' types, for callers that look them up by name.
typedef void* (*GridpackNewReport)(const char*);
typedef void* (*GridpackSetLandscape)(void*, int);
typedef void* (*GridpackNewPage)(void*);
typedef void* (*GridpackSetPrepare)(void*);
typedef void* (*GridpackAddFieldName)(void*, const char*);
typedef void* (*GridpackSetDataSetS)(void*, int, int, const char*);
typedef void* (*GridpackSetDataSetD)(void*, int, int, double);
typedef void* (*GridpackSetDataSetI)(void*, int, int, int);
typedef void* (*GridpackSetParamS)(void*, const char*, const char*);
typedef void* (*GridpackSetReportTitle)(void*, const char*);
typedef void* (*GridpackAppendSubRpt)(void*, void*);
typedef void* (*GridpackAppendSubRpt2)(void*, void*, int);
typedef void* (*GridpackAppendSheet)(void*, void*);
typedef void* (*GridpackPreviewReport)(void*);
typedef void* (*GridpackSetPicture)(void*, const char*, const char*);
typedef int (*GridpackGeneratRpt)(void*, const char*, int);
typedef int (*GridpackPrint)(void*, int);
typedef void* (*GridpackPrintView)(void*);
