// The report engine's model: a template's blocks and a report made from it
// (parameters, data set, pictures, appended parts).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gridpack {

// Limits that keep a damaged or hostile template or caller bounded.
constexpr long kMaxTemplateBytes = 1 << 20;
constexpr int kMaxBlocks = 1000;
constexpr int kMaxColumns = 64;
constexpr int kMaxRows = 1048576;
constexpr int kMaxFields = 16384;
constexpr int kMaxAppendDepth = 64;
// Parts drawn by one output at most: a part appended many times over several
// levels would otherwise be drawn an exponential number of times.
constexpr long kMaxPartVisits = 100000;

enum class Align { Left, Center, Right };

struct Column {
  std::string field;      // data-set field name
  std::string headParam;  // head from this parameter, when not empty
  std::wstring headText;  // else this literal head
  std::string unitParam;  // a parameter shown after the head (a unit in brackets)
  double widthMm = 30.0;
  Align align = Align::Left;
  int decimals = -1;  // numbers shown with so many decimals; -1: their shortest form
};

struct Block {
  enum class Kind { Heading, Text, Table, Picture, Total };
  Kind kind = Kind::Text;
  std::string param;   // heading: parameter shown (empty: the report title); total: label parameter
  std::wstring text;   // text
  std::vector<Column> columns;  // table
  std::string box;     // picture box name
  double widthMm = 0, heightMm = 0;  // picture box
  std::string field;   // total: summed field
};

struct Template {
  std::optional<bool> landscape;  // set by the template's orientation
  std::vector<Block> blocks;
};

// Reads a template file (a native path); null when it is missing, empty, too
// large or not a template. szError (optional) tells why.
std::shared_ptr<const Template> ReadTemplate(const std::string& nativePath, std::string* pError = nullptr);
// The same from text in memory.
std::shared_ptr<const Template> ParseTemplate(const std::string& xml, std::string* pError = nullptr);

struct Cell {
  enum class Kind { Empty, Text, Number };
  Kind kind = Kind::Empty;
  std::wstring text;
  double number = 0;
};

struct Report;

struct Part {
  Report* report = nullptr;
  bool sheet = false;  // appended with AppendSheet
};

struct Report {
  std::shared_ptr<const Template> tpl;
  std::optional<bool> landscape;  // SetLandscape
  bool newPage = false;
  std::wstring title;
  std::map<std::string, std::wstring> params;
  std::vector<std::string> fields;
  std::map<int, std::map<int, Cell>> rows;  // row -> column -> cell
  std::map<std::string, std::wstring> pictures;  // box -> Windows or native path
  std::vector<Part> parts;

  bool Landscape(bool inherited) const {
    if (landscape) return *landscape;
    if (tpl && tpl->landscape) return *tpl->landscape;
    return inherited;
  }
  // The parameter's text; empty when unset.
  std::wstring Param(const std::string& name) const;
  // A column's head: its parameter or literal text, then its unit parameter.
  std::wstring Head(const Column& column) const;
  // Index of a field name in the data set, -1 when absent.
  int FieldIndex(const std::string& name) const;
  int RowCount() const { return rows.empty() ? 0 : rows.rbegin()->first + 1; }
  const Cell* At(int row, int column) const;
  // Whether other is this report or one of its parts, at any depth.
  bool Contains(const Report* other) const;
};

// UTF-8 to a wide text; every byte that does not begin a valid sequence
// becomes U+FFFD.
std::wstring FromUtf8(const char* p);
std::string ToUtf8(const std::wstring& text);
// A cell as shown: texts as they are, numbers in their shortest form (or with
// a column's decimals, 0 to 15) with the point as decimal mark.
std::wstring CellText(const Cell& cell, int decimals = -1);
std::wstring NumberText(double value, int decimals = -1);
// The decimals of a field's column in the report's template (-1: none set).
int FieldDecimals(const Report& report, const std::string& field);
// The sum of a field's numeric cells, rounded to its column's decimals when
// it has them (a sum of amounts in cents shows no arithmetic's last digits).
double FieldTotal(const Report& report, const std::string& field);
// The total as shown: in the field's decimals.
std::wstring FieldTotalText(const Report& report, const std::string& field);

}  // namespace gridpack
