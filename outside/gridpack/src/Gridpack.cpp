// The entries of the report engine (Gridpack.h). The library keeps every
// report it made until it is unloaded; a handle the library did not give out
// (or null) is ignored.
#include "Gridpack.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "Output.h"
#include "ReportModel.h"
#include "win/codepage.h"
#include "win/paths.h"

using namespace gridpack;

namespace {

// Every pointer in known is also held by owned, and nothing leaves either before unload, so a
// handle found in known can be dereferenced.
struct Reports {
  std::vector<std::unique_ptr<Report>> owned;
  std::unordered_set<const void*> known;
};

// Destroyed when the library is unloaded: every report goes with it.
Reports g_reports;

// The address is looked up before the cast, so h is not dereferenced unless NewReport gave it out.
Report* Find(void* h) {
  return h && g_reports.known.count(h) ? static_cast<Report*>(h) : nullptr;
}

// Decoding and encoding again makes the key valid UTF-8 (a stray byte 0xFF becomes EF BF BD),
// because keys are later matched byte for byte with the template's names.
std::string Name(const char* p) { return p ? ToUtf8(FromUtf8(p)) : std::string(); }

void* SetCell(void* h, int nRow, int nColumn, Cell cell) {
  Report* r = Find(h);
  if (!r) return nullptr;
  // A cell outside the limits is dropped, yet the handle comes back: null means an unknown handle,
  // not a refused cell.
  if (nRow < 0 || nRow >= kMaxRows || nColumn < 0 || nColumn >= kMaxFields) return r;
  r->rows[nRow][nColumn] = std::move(cell);
  return r;
}

// Contains counts the part itself, so appending a report to itself adds nothing and returns h; so
// does adding A to B when A already holds B.
void* Append(void* h, void* part, bool bSheet) {
  Report* r = Find(h);
  Report* p = Find(part);
  if (!r || !p) return nullptr;
  // A part that holds h already would make the report endless.
  if (p->Contains(r)) return r;
  // The part is linked, not copied: cells set on it later still show up in h.
  r->parts.push_back(Part{p, bSheet});
  return r;
}

}  // namespace

void* NewReport(const char* szTemplate) {
  if (!szTemplate || !*szTemplate) return nullptr;
  auto tpl = ReadTemplate(port::NativePath(FromUtf8(szTemplate)));
  if (!tpl) return nullptr;
  auto r = std::make_unique<Report>();
  r->tpl = std::move(tpl);
  Report* p = r.get();
  // The pointer p has to be taken before this move, which leaves r empty.
  g_reports.owned.push_back(std::move(r));
  g_reports.known.insert(p);
  return p;
}

void* SetLandscape(void* h, int n) {
  Report* r = Find(h);
  if (r) r->landscape = n != 0;
  return r;
}

void* NewPage(void* h) {
  Report* r = Find(h);
  if (r) r->newPage = true;
  return r;
}

void* SetPrepare(void*) { return nullptr; }

// The order of calls numbers the columns: the second name added belongs to nColumn 1 of the
// SetDataSet calls. A null name still takes up a column.
void* AddFieldName(void* h, const char* szName) {
  Report* r = Find(h);
  if (r && static_cast<int>(r->fields.size()) < kMaxFields) r->fields.push_back(Name(szName));
  return r;
}

void* SetDataSetS(void* h, int nRow, int nColumn, const char* szText) {
  Cell c;
  c.kind = Cell::Kind::Text;
  c.text = FromUtf8(szText);
  return SetCell(h, nRow, nColumn, std::move(c));
}

void* SetDataSetD(void* h, int nRow, int nColumn, double dbValue) {
  Cell c;
  c.kind = Cell::Kind::Number;
  c.number = dbValue;
  return SetCell(h, nRow, nColumn, std::move(c));
}

void* SetDataSetI(void* h, int nRow, int nColumn, int nValue) { return SetDataSetD(h, nRow, nColumn, nValue); }

void* SetParamS(void* h, const char* szName, const char* szText) {
  Report* r = Find(h);
  if (r) r->params[Name(szName)] = FromUtf8(szText);
  return r;
}

void* SetReportTitle(void* h, const char* szTitle) {
  Report* r = Find(h);
  if (r) r->title = FromUtf8(szTitle);
  return r;
}

void* AppendSubRpt(void* h, void* part) { return Append(h, part, false); }
void* AppendSubRpt2(void* h, void* part, int) { return Append(h, part, false); }
void* AppendSheet(void* h, void* part) { return Append(h, part, true); }

void* PreviewReport(void*) { return nullptr; }

void* SetPicture(void* h, const char* szBox, const char* szPath) {
  Report* r = Find(h);
  if (r) r->pictures[Name(szBox)] = FromUtf8(szPath);
  return r;
}

int GeneratRpt(void* h, const char* szPath, int nType) {
  // Clears an older error, so that one found after a failed call does not stem from earlier work.
  SetLastError(ERROR_SUCCESS);
  Report* r = Find(h);
  if (!r || !szPath || !*szPath) return 0;
  const std::wstring path = FromUtf8(szPath);
  switch (nType) {
    case 1: return WriteXlsx(*r, path) ? 1 : 0;
    case 4: return WriteDocx(*r, path) ? 1 : 0;
    default: return WritePdf(*r, path) ? 1 : 0;
  }
}

int Print(void* h, int) {
  Report* r = Find(h);
  return r && PrintReport(*r) ? 1 : 0;
}

void* PrintView(void*) { return nullptr; }
