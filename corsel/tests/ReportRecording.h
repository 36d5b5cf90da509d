// The fixture of the report-engine output tests: a program folder with the
// product database, the report templates and an engine of the test's choice
// ("libGridpack.so": the recording stand-in of tests/recorder, the one
// lacking an entry, or the real engine), the results page without a window,
// and the recorder's lines read back as reports (template, fields, cells,
// parameters, parts, pictures) for checks field by field.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ControllerFixtures.h"
#include "Project.h"
#include "ResultDlg.h"
#include "ResultFiles.h"
#include "win/paths.h"

namespace report_recording {

namespace fs = std::filesystem;

struct RecordedReport {
  std::string tmpl;
  std::vector<std::string> fields;
  std::map<std::pair<int, int>, std::string> cells;
  std::map<std::pair<int, int>, char> kinds;  // 'S', 'D' or 'I'
  std::map<std::string, std::string> params;
  std::vector<std::string> paramOrder;
  std::string title;
  std::vector<std::pair<std::string, long>> parts;  // "Append", "Append2" or "Sheet", the part
  std::map<std::string, std::string> pictures;
  int pages = 0;
  int landscape = -1;

  std::string Cell(int r, int c) const {
    auto it = cells.find({r, c});
    return it == cells.end() ? std::string() : it->second;
  }
  char Kind(int r, int c) const {
    auto it = kinds.find({r, c});
    return it == kinds.end() ? 0 : it->second;
  }
  int Rows() const {
    int n = 0;
    for (const auto& [key, value] : cells) n = std::max(n, key.first + 1);
    return n;
  }
  // The cells of a row from column 0 to nColumns - 1.
  std::vector<std::string> Row(int r, int nColumns) const {
    std::vector<std::string> row;
    for (int c = 0; c < nColumns; c++) row.push_back(Cell(r, c));
    return row;
  }
  std::string Param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string("<unset>") : it->second;
  }
};

struct Recording {
  std::map<long, RecordedReport> reports;
  std::vector<std::string> missing;  // templates that did not exist
  std::vector<std::string> generated;  // "path|type"
  int prints = 0;
  int unloads = 0;

  const RecordedReport& At(long id) const {
    static const RecordedReport kNone;
    auto it = reports.find(id);
    return it == reports.end() ? kNone : it->second;
  }
  // The reports of a template, in the order they were made.
  std::vector<long> Of(const std::string& tmpl) const {
    std::vector<long> ids;
    for (const auto& [id, r] : reports)
      if (r.tmpl == tmpl) ids.push_back(id);
    return ids;
  }
  // The templates of the parts of a report, depth first, in order.
  void Walk(long id, std::vector<std::string>& out, int depth = 0) const {
    if (depth > 20) return;
    const RecordedReport& r = At(id);
    out.push_back(r.tmpl);
    for (const auto& [kind, part] : r.parts) Walk(part, out, depth + 1);
  }
};

inline std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> pieces;
  std::string piece;
  std::istringstream in(line);
  while (std::getline(in, piece, '\t')) pieces.push_back(piece);
  if (!line.empty() && line.back() == '\t') pieces.push_back(std::string());
  return pieces;
}

inline Recording Parse(const std::string& text) {
  Recording rec;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> p = SplitTabs(line);
    if (p.empty()) continue;
    const std::string& what = p[0];
    if (what == "Unload") {
      rec.unloads++;
      continue;
    }
    if (what == "Missing") {
      rec.missing.push_back(p.size() > 1 ? p[1] : std::string());
      continue;
    }
    if (p.size() < 2) continue;
    const long id = std::stol(p[1]);
    RecordedReport& r = rec.reports[id];
    auto at = [&](size_t i) { return i < p.size() ? p[i] : std::string(); };
    if (what == "NewReport") {
      r = RecordedReport();
      r.tmpl = at(2);
    } else if (what == "Field") {
      r.fields.push_back(at(2));
    } else if (what == "Cell") {
      const std::pair<int, int> key{std::stoi(at(2)), std::stoi(at(3))};
      r.kinds[key] = at(4).empty() ? 0 : at(4)[0];
      r.cells[key] = at(5);
    } else if (what == "Param") {
      r.params[at(2)] = at(3);
      r.paramOrder.push_back(at(2));
    } else if (what == "Title") {
      r.title = at(2);
    } else if (what == "Append" || what == "Append2" || what == "Sheet") {
      r.parts.emplace_back(what, std::stol(at(2)));
    } else if (what == "Picture") {
      r.pictures[at(2)] = at(3);
    } else if (what == "Page") {
      r.pages++;
    } else if (what == "Landscape") {
      r.landscape = std::stoi(at(2));
    } else if (what == "Generate") {
      rec.generated.push_back(at(2) + "|" + at(3));
    } else if (what == "Print") {
      rec.prints++;
    }
  }
  return rec;
}

// UTF-8 of a suite text, as the engine gets it.
inline std::string Utf8(const CString& sz) {
  std::unique_ptr<char[]> text(ToAnsiReportText(sz));
  return text.get();
}

class ReportTest : public ControllerDbTest {
 protected:
  void SetUp() override {
    ControllerDbTest::SetUp();
    fs::copy(fs::current_path() / "Report", m_folder.Path() / "Report", fs::copy_options::recursive);
    fs::create_directories(m_folder.Path() / "res" / "Report");
    fs::copy_file(fs::current_path() / "res" / "Report" / "null.grf", m_folder.Path() / "res" / "Report" / "null.grf");
    m_folder.MakeFolder(ResultPath("image"));
    m_pProject = std::make_unique<CProject>();
    g_pProject = m_pProject.get();
    m_record = m_folder.Native("record.txt");
    setenv("GRIDPACK_RECORD_FILE", m_record.c_str(), 1);
  }
  void TearDown() override {
    m_page.FreeReportDLL();
    unsetenv("GRIDPACK_RECORD_FILE");
    g_pProject = nullptr;
    m_pProject.reset();
    ControllerDbTest::TearDown();
  }

  // Puts an engine into the program folder as "Gridpack.dll".
  void UseEngine(const char* szWhich) {
    const fs::path target = m_folder.Path() / "libGridpack.so";
    fs::remove(target);
    const std::string which = szWhich;
    const fs::path source = which == "real" ? fs::current_path() / "libGridpack.so"
                                            : fs::path(REPORT_TEST_ENGINES) / ("lib" + which + ".so");
    fs::copy_file(source, target);
  }
  // Loads the recording engine for calls to the sections.
  void LoadRecorder() {
    UseEngine("ReportRecorder");
    ASSERT_TRUE(m_page.InitReportDLL());
  }
  // What the loaded recorder has been asked so far.
  Recording Live() {
    using TextFn = const char* (*)();
    auto fn = reinterpret_cast<TextFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_page.m_Report.m_hReportDll, "RecorderText")));
    return fn ? Parse(fn()) : Recording();
  }
  // What the recorders of the finished outputs wrote.
  Recording Written() { return Parse(testsupport::ReadFile(m_record)); }

  void SetItems(std::initializer_list<int> items) {
    for (int& n : m_page.m_bPrintItem) n = 0;
    for (int i : items) m_page.m_bPrintItem[i] = 1;
  }

  std::unique_ptr<CProject> m_pProject;
  CResultDlg m_page;
  std::string m_record;
};

}  // namespace report_recording
