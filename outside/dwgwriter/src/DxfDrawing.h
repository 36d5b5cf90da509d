// The drawing the writer builds: the blocks and model-space entities read from
// the template, the blocks defined from reference files, and the entities
// added. Texts and names are held in their DXF form (ASCII, other characters
// as "\U+XXXX"). Written as DXF release 2000 through dxflib.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dwgwriter {

struct Point {
  double x = 0, y = 0, z = 0;
};

struct Entity {
  enum Kind { Line, Circle, Arc, Insert, Text, Solid, Polyline };
  Kind kind = Line;
  Point p[4];  // line: 0-1; circle, arc: 0 the centre; insert, text: 0; solid: 0-3
  double radius = 0;
  double angle1 = 0, angle2 = 0;  // arc, in degrees
  double height = 0;              // text
  double rotation = 0;            // text and insert, in degrees
  double scale[3] = {1, 1, 1};    // insert
  std::string text;               // text; the block name of an insert
  std::vector<double> vertices;   // polyline: x, y, bulge, start width, end width per vertex
  double elevation = 0;           // polyline
  bool closed = false;
};

struct Block {
  std::string name;  // DXF form
  Point base;
  std::vector<Entity> entities;
};

// A box that grows over points; empty until the first point.
struct Extents {
  Point min{1e300, 1e300, 1e300};
  Point max{-1e300, -1e300, -1e300};
  bool IsEmpty() const { return min.x > max.x; }
  void Add(double x, double y, double z);
  void Add(const Extents& other);
};

// The DXF form of a text: printable ASCII as it is, control characters as
// blanks, other characters "\U+XXXX" (outside the 16-bit range "?").
std::string EncodeText(const wchar_t* psz);
// The DXF form of a block name: as EncodeText, with the characters a table
// name cannot hold replaced by "_".
std::string EncodeName(const wchar_t* psz);
// Upper-case ASCII, for comparing names as DXF readers do.
std::string NameKey(const std::string& name);

// Whether the file starts as an ASCII DXF file does (a "0" / "SECTION" pair,
// comments allowed before it).
bool LooksLikeDxf(const std::string& nativePath);

// The blocks and model-space entities of a DXF file read with dxflib; false
// when the file is missing or not DXF.
struct DxfContent {
  std::vector<Block> blocks;  // without the model and paper space blocks
  std::vector<Entity> model;
  std::unordered_map<std::string, size_t> index;  // NameKey -> blocks
  const Block* Find(const std::string& name) const;
};
bool ReadDxf(const std::string& nativePath, DxfContent& content);

struct WriterSettings {
  std::string version = "AC1015";
  std::string font = "arial.ttf";
};

class Drawing {
 public:
  explicit Drawing(DxfContent content);

  void AddEntity(Entity entity);
  // Inserts a block, defining it first from the reference file (or as the
  // generic 1000 x 1000 box when the file or the block is missing).
  void AddInsert(const Point& at, const std::wstring& name, const std::wstring& refFile, const double* pScale);
  // Writes the whole file into a buffer.
  std::string Write(const WriterSettings& settings);

 private:
  bool HasBlock(const std::string& key) const { return m_index.count(key) != 0; }
  void DefineFrom(const DxfContent& source, const Block& block, int nDepth);
  void DefineBox(const std::string& name);
  const DxfContent* Reference(const std::string& nativePath);
  Extents BlockExtents(const std::string& key, int nDepth);
  void AddEntityExtents(const Entity& e, Extents& box, int nDepth);

  std::vector<Block> m_blocks;
  std::unordered_map<std::string, size_t> m_index;
  std::vector<Entity> m_model;
  std::map<std::string, std::unique_ptr<DxfContent>> m_references;  // by native path; null when unreadable
  std::unordered_map<std::string, Extents> m_blockExtents;
  Extents m_extents;  // of the model-space entities added so far
};

}  // namespace dwgwriter
