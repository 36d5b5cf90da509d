// Small DXF files written by the tests: group code and value pairs.
#pragma once

#include <string>

// Appends to one string, and nearly every method returns the object so that calls chain. Nesting
// is not checked: the caller pairs Section with EndSection and BeginBlock with EndBlock.
class CDxfText {
 public:
  CDxfText& G(int code, const std::string& value) {
    m_text += std::to_string(code) + "\n" + value + "\n";
    return *this;
  }
  // std::to_string writes six decimals, 0.5 as 0.500000. An integer argument would land here too,
  // which is why flags are passed as strings.
  CDxfText& G(int code, double value) { return G(code, std::to_string(value)); }
  // Point(11, ...) writes codes 11, 21 and 31.
  CDxfText& Point(int code, double x, double y, double z = 0) { return G(code, x).G(code + 10, y).G(code + 20, z); }
  CDxfText& Line(double x1, double y1, double x2, double y2) {
    return G(0, "LINE").G(8, "0").Point(10, x1, y1).Point(11, x2, y2);
  }
  CDxfText& Circle(double x, double y, double r) { return G(0, "CIRCLE").G(8, "0").Point(10, x, y).G(40, r); }
  CDxfText& Insert(const std::string& name, double x, double y) {
    return G(0, "INSERT").G(8, "0").G(2, name).Point(10, x, y);
  }
  CDxfText& BeginBlock(const std::string& name, double x = 0, double y = 0) {
    return G(0, "BLOCK").G(8, "0").G(2, name).G(70, "0").Point(10, x, y).G(3, name);
  }
  CDxfText& EndBlock() { return G(0, "ENDBLK").G(8, "0"); }
  CDxfText& Section(const char* name) { return G(0, "SECTION").G(2, name); }
  CDxfText& EndSection() { return G(0, "ENDSEC"); }
  std::string End() { return m_text + "0\nEOF\n"; }

 private:
  std::string m_text;
};
