// A stand-in of the report engine for the tests of the results page's report
// output: it keeps no reports but writes down every call, one line each, so a
// test can rebuild what the page asked of the engine (templates, fields,
// cells, parameters, parts, pictures) and check it field by field.
//
// A report is a number from 1; NewReport gives null for a template file that
// does not exist. The lines are read with RecorderText while the library is
// loaded, and are written to the file named by GRIDPACK_RECORD_FILE when it is
// unloaded. Built without RECORDER_LACKS_PRINT it has all eighteen entries;
// with it, "Print" is missing.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#define RECORDER_API extern "C" __attribute__((visibility("default")))

namespace {

std::string* s_pLog = nullptr;
long s_nReports = 0;

std::string& Log() {
  if (s_pLog == nullptr) s_pLog = new std::string();
  return *s_pLog;
}

// Line ends and tabs inside a text would break the lines.
std::string Clean(const char* psz) {
  std::string s = psz ? psz : "";
  for (char& ch : s)
    if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
  return s;
}

long Id(void* h) { return static_cast<long>(reinterpret_cast<intptr_t>(h)); }

void Line(const std::string& s) {
  Log() += s;
  Log() += '\n';
}

std::string N(long n) { return std::to_string(n); }

__attribute__((destructor)) void Flush() {
  const char* pszFile = getenv("GRIDPACK_RECORD_FILE");
  if (pszFile != nullptr && *pszFile != 0 && s_pLog != nullptr) {
    if (FILE* f = fopen(pszFile, "ab")) {
      fwrite(s_pLog->data(), 1, s_pLog->size(), f);
      fputs("Unload\n", f);
      fclose(f);
    }
  }
  delete s_pLog;
  s_pLog = nullptr;
}

}  // namespace

RECORDER_API const char* RecorderText() { return Log().c_str(); }

RECORDER_API void* NewReport(const char* pszTemplate) {
  std::string path = Clean(pszTemplate);
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Line("Missing\t" + path);
    return nullptr;
  }
  const size_t slash = path.rfind('/');
  const long id = ++s_nReports;
  Line("NewReport\t" + N(id) + "\t" + path.substr(slash + 1));
  return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

RECORDER_API void* SetLandscape(void* h, int n) {
  if (h) Line("Landscape\t" + N(Id(h)) + "\t" + N(n));
  return h;
}
RECORDER_API void* NewPage(void* h) {
  if (h) Line("Page\t" + N(Id(h)));
  return h;
}
RECORDER_API void* SetPrepare(void*) { return nullptr; }
RECORDER_API void* AddFieldName(void* h, const char* psz) {
  if (h) Line("Field\t" + N(Id(h)) + "\t" + Clean(psz));
  return h;
}
RECORDER_API void* SetDataSetS(void* h, int r, int c, const char* psz) {
  if (h) Line("Cell\t" + N(Id(h)) + "\t" + N(r) + "\t" + N(c) + "\tS\t" + Clean(psz));
  return h;
}
RECORDER_API void* SetDataSetD(void* h, int r, int c, double db) {
  char sz[64];
  snprintf(sz, sizeof sz, "%.15g", db);
  if (h) Line("Cell\t" + N(Id(h)) + "\t" + N(r) + "\t" + N(c) + "\tD\t" + sz);
  return h;
}
RECORDER_API void* SetDataSetI(void* h, int r, int c, int n) {
  if (h) Line("Cell\t" + N(Id(h)) + "\t" + N(r) + "\t" + N(c) + "\tI\t" + N(n));
  return h;
}
RECORDER_API void* SetParamS(void* h, const char* pszName, const char* pszText) {
  if (h) Line("Param\t" + N(Id(h)) + "\t" + Clean(pszName) + "\t" + Clean(pszText));
  return h;
}
RECORDER_API void* SetReportTitle(void* h, const char* psz) {
  if (h) Line("Title\t" + N(Id(h)) + "\t" + Clean(psz));
  return h;
}
RECORDER_API void* AppendSubRpt(void* h, void* part) {
  if (h && part) Line("Append\t" + N(Id(h)) + "\t" + N(Id(part)));
  return h;
}
RECORDER_API void* AppendSubRpt2(void* h, void* part, int) {
  if (h && part) Line("Append2\t" + N(Id(h)) + "\t" + N(Id(part)));
  return h;
}
RECORDER_API void* AppendSheet(void* h, void* part) {
  if (h && part) Line("Sheet\t" + N(Id(h)) + "\t" + N(Id(part)));
  return h;
}
RECORDER_API void* PreviewReport(void*) { return nullptr; }
RECORDER_API void* SetPicture(void* h, const char* pszBox, const char* pszPath) {
  if (h) Line("Picture\t" + N(Id(h)) + "\t" + Clean(pszBox) + "\t" + Clean(pszPath));
  return h;
}
RECORDER_API int GeneratRpt(void* h, const char* pszPath, int nType) {
  if (!h) return 0;
  Line("Generate\t" + N(Id(h)) + "\t" + Clean(pszPath) + "\t" + N(nType));
  return 1;
}
#ifndef RECORDER_LACKS_PRINT
RECORDER_API int Print(void* h, int n) {
  if (!h) return 0;
  Line("Print\t" + N(Id(h)) + "\t" + N(n));
  return 1;
}
#endif
RECORDER_API void* PrintView(void*) { return nullptr; }
