// A drawing writer that records every call as one line of text, with the
// results it should give set per operation.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DwgWriter.h"
#include "win/codepage.h"

// Stands in for a real writer in tests: each operation formats its arguments and hands them to
// Note, which appends the line to calls and looks up the result to return. The order of calls can
// thus be compared as plain text.
class CRecordingWriter : public IDwgWriter {
 public:
  std::vector<std::string> calls;
  // Setting SaveDrawing to a failure code, for example, sends FinishDrawing down its failure path;
  // the call is recorded all the same.
  std::map<std::string, HRESULT> results;  // by operation name; S_OK when not set
  bool* pReleased = nullptr;               // set when the document releases the writer

  HRESULT InitWriter(BSTR bstr) override { return Note("InitWriter", Text(bstr)); }
  HRESULT EndWriter() override { return Note("EndWriter", ""); }
  HRESULT OpenDrawing(BSTR bstr) override { return Note("OpenDrawing", Text(bstr)); }
  HRESULT SaveDrawing(BSTR bstr) override { return Note("SaveDrawing", Text(bstr)); }
  HRESULT CloseDrawing() override { return Note("CloseDrawing", ""); }
  HRESULT SetCurrentBlock(BSTR bstr) override { return Note("SetCurrentBlock", Text(bstr)); }
  HRESULT AddLine(const double* a, const double* b) override { return Note("AddLine", P(a) + " " + P(b)); }
  HRESULT AddCircle(const double* c, double r) override { return Note("AddCircle", P(c) + " " + D(r)); }
  HRESULT AddArc(const double* c, double r, double a1, double a2) override {
    return Note("AddArc", P(c) + " " + D(r) + " " + D(a1) + " " + D(a2));
  }
  HRESULT AddBlockRef(const double* p, BSTR name, BSTR file, const double* s) override {
    return Note("AddBlockRef", P(p) + " " + Text(name) + " " + Text(file) + " " + P(s));
  }
  HRESULT AddText(const double* p, double h, double a, BSTR text) override {
    return Note("AddText", P(p) + " " + D(h) + " " + D(a) + " " + Text(text));
  }
  HRESULT AddSolid(const double* a, const double* b, const double* c, const double* d) override {
    return Note("AddSolid", P(a) + " " + P(b) + " " + P(c) + " " + P(d));
  }
  HRESULT AddPolyline(const double* pts, const double* bulges, const double* widths, int n, int closed) override {
    std::string s = "n=" + std::to_string(n) + " closed=" + std::to_string(closed);
    // Missing arrays are recorded instead of read. With n = 0 null pointers are accepted, since an
    // empty vector may give one.
    if (n > 0 && (!pts || !bulges || !widths)) return Note("AddPolyline", s + " null arrays");
    for (int i = 0; i < n; ++i)
      s += " [" + P(pts + 3 * i) + " " + D(bulges[i]) + " " + D(widths[2 * i]) + " " + D(widths[2 * i + 1]) + "]";
    return Note("AddPolyline", s);
  }
  HRESULT AddDimension(const double* a, const double* b, double lead, BSTR style) override {
    return Note("AddDimension", P(a) + " " + P(b) + " " + D(lead) + " " + Text(style));
  }
  // Does not delete the object, so a test can still read calls after the document is gone; the
  // test owns the writer.
  void Release() override {
    calls.push_back("Release");
    if (pReleased) *pReleased = true;
  }

  // %g keeps six significant digits: 2000 stays 2000, but 1234567 becomes 1.23457e+06, so smaller
  // differences do not show in the record.
  static std::string D(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", d);
    return buffer;
  }

 private:
  // Converted to UTF-8 so that expected texts compare as plain strings; a null is recorded as
  // (null), unlike an empty text.
  static std::string Text(BSTR bstr) { return bstr ? port::WideToMultiByte(bstr, CP_UTF8) : "(null)"; }
  static std::string P(const double* p) {
    return p ? "(" + D(p[0]) + "," + D(p[1]) + "," + D(p[2]) + ")" : "(null)";
  }
  HRESULT Note(const std::string& name, const std::string& args) {
    // A call without arguments is recorded as its bare name, with no trailing space.
    calls.push_back(args.empty() ? name : name + " " + args);
    // find leaves the map as the test set it, where operator[] would add an entry.
    auto it = results.find(name);
    return it == results.end() ? S_OK : it->second;
  }
};
