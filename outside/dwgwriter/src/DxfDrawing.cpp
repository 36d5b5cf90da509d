/*
 * Reads DXF files into plain blocks and entities, lets a drawing grow from them, and turns the
 * result into the text of a new DXF file. ReadDxf runs dxflib with a Collector, which sorts what
 * it is handed into named blocks and the model space. Drawing takes over such content, defines
 * missing blocks from reference files or as a box, and keeps the extents up to date with each
 * added entity. Blocks are found through NameKey, and an insert's block has to be defined before
 * the insert is added, or its size is not counted. Write then sends the sections in file order
 * through a BufferWriter and returns the text.
 */
#include "DxfDrawing.h"

#include "win/paths.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace dwgwriter {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBoxSize = 1000;  // the generic box that stands in for a missing block
constexpr int kMaxNesting = 16;    // nested block definitions followed at most this deep

// Takes four bits at a time from the top, so 0xE4 gives "\U+00E4" with its leading zeros. Bits
// above the lowest 16 would be dropped; EncodeText passes no larger value.
void AppendHex4(std::string& out, unsigned value) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// A writer that collects the file in memory, so the file can be written in
// one step. dxflib's entity and table writers drive it through DL_WriterA's
// virtual group writers; numbers are written in their shortest exact form.
class BufferWriter : public DL_WriterA {
 public:
  // The release is fixed here, not taken from WriterSettings. One megabyte is reserved at once to
  // spare repeated growth of the buffer.
  BufferWriter() : DL_WriterA("", DL_Codes::AC1015) { m_text.reserve(1 << 20); }

  void dxfReal(int gc, double value) const override {
    Code(gc);
    // Infinity and NaN have no form in DXF and become 0. The test also catches negative zero,
    // which would otherwise come out as "-0". Whole numbers get ".0" below, so 5 becomes "5.0".
    if (value == 0 || !std::isfinite(value)) value = 0;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    m_text.append(buffer, result.ptr);
    // Readers expect a decimal point in a real.
    if (std::find_if(buffer, result.ptr, [](char c) { return c == '.' || c == 'e'; }) == result.ptr) m_text += ".0";
    m_text += '\n';
  }
  void dxfInt(int gc, int value) const override {
    Code(gc);
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    m_text.append(buffer, result.ptr);
    m_text += '\n';
  }
  void dxfHex(int gc, int value) const override {
    Code(gc);
    char buffer[16];
    // The cast keeps to_chars from writing a minus sign. Its digits are lower case, so the loop
    // below raises them: 0x1F becomes "1F".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<unsigned>(value), 16);
    for (char* p = buffer; p != result.ptr; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    m_text.append(buffer, result.ptr);
    m_text += '\n';
  }
  void dxfString(int gc, const char* value) const override {
    Code(gc);
    m_text += value;
    m_text += '\n';
  }
  void dxfString(int gc, const std::string& value) const override {
    Code(gc);
    m_text += value;
    m_text += '\n';
  }

  // Not const, so that Write can move the finished text out instead of copying it.
  std::string& Text() { return m_text; }

 private:
  // Starts each group: code 0 is written as "  0", code 100 without padding, and the value follows
  // on its own line.
  void Code(int gc) const {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), gc);
    const size_t n = static_cast<size_t>(result.ptr - buffer);
    if (n < 3) m_text.append(3 - n, ' ');  // group codes right-aligned in three places
    m_text.append(buffer, result.ptr);
    m_text += '\n';
  }

  // Mutable because dxflib declares the group writers const.
  mutable std::string m_text;
};

// Collects what dxflib reads: blocks with their entities and the model space.
class Collector : public DL_CreationAdapter {
 public:
  explicit Collector(DxfContent& content) : m_content(content) {}

  void addBlock(const DL_BlockData& data) override {
    // Entities go to the discard list unless the block is accepted below. Those of a skipped block
    // are thus read but dropped, until endBlock points back to the model space.
    m_pTarget = &m_discard;
    m_discard.clear();
    if (data.name.empty() || data.name[0] == '*') return;  // model and paper space, anonymous blocks
    const std::string key = NameKey(data.name);
    if (m_content.index.count(key)) return;  // a second definition of a name is ignored
    // The size before push_back is the position the new block will take.
    m_content.index[key] = m_content.blocks.size();
    m_content.blocks.push_back(Block{data.name, Point{data.bpx, data.bpy, data.bpz}, {}});
    // The pointer stays valid while the block is filled, because blocks grows only in this method,
    // which sets the pointer anew.
    m_pTarget = &m_content.blocks.back().entities;
  }
  void endBlock() override { m_pTarget = &m_content.model; }

  void addLine(const DL_LineData& d) override {
    Entity e;
    e.kind = Entity::Line;
    e.p[0] = {d.x1, d.y1, d.z1};
    e.p[1] = {d.x2, d.y2, d.z2};
    Add(std::move(e));
  }
  void addCircle(const DL_CircleData& d) override {
    Entity e;
    e.kind = Entity::Circle;
    e.p[0] = {d.cx, d.cy, d.cz};
    e.radius = d.radius;
    Add(std::move(e));
  }
  void addArc(const DL_ArcData& d) override {
    Entity e;
    e.kind = Entity::Arc;
    e.p[0] = {d.cx, d.cy, d.cz};
    e.radius = d.radius;
    e.angle1 = d.angle1;
    e.angle2 = d.angle2;
    Add(std::move(e));
  }
  void addText(const DL_TextData& d) override {
    Entity e;
    e.kind = Entity::Text;
    e.p[0] = {d.ipx, d.ipy, d.ipz};
    e.height = d.height;
    // dxflib hands over a text's angle in radians but an insert's in degrees; Entity holds both in
    // degrees.
    e.rotation = d.angle * 180.0 / kPi;
    e.text = d.text;
    Add(std::move(e));
  }
  void addInsert(const DL_InsertData& d) override {
    if (d.name.empty()) return;
    Entity e;
    e.kind = Entity::Insert;
    e.p[0] = {d.ipx, d.ipy, d.ipz};
    e.scale[0] = d.sx;
    e.scale[1] = d.sy;
    e.scale[2] = d.sz;
    e.rotation = d.angle;
    e.text = d.name;
    Add(std::move(e));
  }
  void addSolid(const DL_SolidData& d) override {
    Entity e;
    e.kind = Entity::Solid;
    for (int i = 0; i < 4; ++i) e.p[i] = {d.x[i], d.y[i], d.z[i]};
    Add(std::move(e));
  }
  void addPolyline(const DL_PolylineData& d) override {
    Entity e;
    e.kind = Entity::Polyline;
    // Bit 1 of the flags marks a closed polyline.
    e.closed = (d.flags & 1) != 0;
    e.elevation = d.elevation;
    Add(std::move(e));
    // Set after Add, because Add clears it. The vertices that follow are then appended to this
    // entity.
    m_bPolyline = true;
  }
  void addVertex(const DL_VertexData& d) override {
    // A vertex is taken only while the last entity of the target is an open polyline; otherwise it
    // would end up in an unrelated entity.
    if (!m_bPolyline || m_pTarget->empty()) return;
    Entity& e = m_pTarget->back();
    e.vertices.insert(e.vertices.end(), {d.x, d.y, d.bulge, 0.0, 0.0});
  }
  void endSequence() override { m_bPolyline = false; }
  // Nothing to finish here: the next Add ends a polyline that is still open.
  void endEntity() override {}

 private:
  void Add(Entity e) {
    m_bPolyline = false;
    m_pTarget->push_back(std::move(e));
  }

  DxfContent& m_content;
  std::vector<Entity> m_discard;
  // Needs m_content to be declared first, since members are initialised in the order of their
  // declaration.
  std::vector<Entity>* m_pTarget = &m_content.model;
  bool m_bPolyline = false;
};

// Turns the offset (dx, dy) about the point and adds the result to the box. At 90 degrees, an
// offset of (10, 0) from (5, 5) adds (5, 15).
void Rotated(Extents& box, const Point& at, double dx, double dy, double cosA, double sinA) {
  box.Add(at.x + dx * cosA - dy * sinA, at.y + dx * sinA + dy * cosA, at.z);
}

}  // namespace

// ---------------------------------------------------------------------------
// Texts and names

std::string EncodeText(const wchar_t* psz) {
  std::string out;
  if (!psz) return out;
  for (; *psz; ++psz) {
    const unsigned c = static_cast<unsigned>(*psz);
    // A line break inside a text would end its value early and shift all groups after it, so
    // control characters become blanks.
    if (c < 0x20 || c == 0x7F)
      out += ' ';
    else if (c < 0x80)
      out += static_cast<char>(c);
    else if (c <= 0xFFFF)
      AppendHex4(out, c);
    else
      out += '?';
  }
  return out;
}

std::string EncodeName(const wchar_t* psz) {
  std::string out = EncodeText(psz);
  // The backslash of "\U+" is kept; every other one is replaced below.
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '\\' && out.compare(i, 3, "\\U+") == 0) {
      // Six here and one from the loop pass over all seven characters of "\U+XXXX".
      i += 6;
      continue;
    }
    // strchr would also match a zero character, but EncodeText stops at the first one, so none
    // occurs here. "A/B:1" becomes "A_B_1".
    if (std::strchr("<>/\\\":;?*|=`", c)) out[i] = '_';
  }
  return out;
}

std::string NameKey(const std::string& name) {
  std::string key = name;
  // toupper needs a value in the range of unsigned char; a negative char would be undefined. The
  // hex digits of "\U+00fc" are raised too, so both spellings give the same key.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// ---------------------------------------------------------------------------
// Reading

bool LooksLikeDxf(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return false;
  std::string code, value;
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t n = s.find_first_not_of(" \t");
    // A line of nothing but blanks has no first character to keep and is erased whole.
    s.erase(0, n == std::string::npos ? s.size() : n);
  };
  // Only the first few pairs are looked at: comments (999) may come first.
  for (int i = 0; i < 64; ++i) {
    // A file that ends within a pair, or an empty one, is not DXF.
    if (!std::getline(in, code) || !std::getline(in, value)) return false;
    trim(code);
    trim(value);
    if (code == "999") continue;
    return code == "0" && value == "SECTION";
  }
  return false;
}

// The pointer leads into the blocks vector and holds only until that vector changes.
const Block* DxfContent::Find(const std::string& name) const {
  auto it = index.find(NameKey(name));
  return it == index.end() ? nullptr : &blocks[it->second];
}

bool ReadDxf(const std::string& nativePath, DxfContent& content) {
  // Turns away missing files and other formats before dxflib parses anything.
  if (!LooksLikeDxf(nativePath)) return false;
  // The collector adds to what content already holds, so callers pass a fresh one.
  Collector collector(content);
  DL_Dxf dxf;
  return dxf.in(nativePath, &collector);
}

// ---------------------------------------------------------------------------
// Extents

void Extents::Add(double x, double y, double z) {
  // One bad coordinate drops the whole point, so NaN or infinity cannot spoil the box.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  min.x = std::min(min.x, x);
  min.y = std::min(min.y, y);
  min.z = std::min(min.z, z);
  max.x = std::max(max.x, x);
  max.y = std::max(max.y, y);
  max.z = std::max(max.z, z);
}

void Extents::Add(const Extents& other) {
  // The corners of an empty box are the start values of 1e300 and -1e300, which would otherwise be
  // taken for real points.
  if (other.IsEmpty()) return;
  Add(other.min.x, other.min.y, other.min.z);
  Add(other.max.x, other.max.y, other.max.z);
}

// Adds an entity's extents to the box, measuring inserts through BlockExtents, which calls back
// here for the block's entities. nDepth counts the block levels above the entity and starts at 0
// in the model space.
void Drawing::AddEntityExtents(const Entity& e, Extents& box, int nDepth) {
  switch (e.kind) {
    case Entity::Line:
      box.Add(e.p[0].x, e.p[0].y, e.p[0].z);
      box.Add(e.p[1].x, e.p[1].y, e.p[1].z);
      break;
    case Entity::Circle:
    case Entity::Arc: {
      // An arc is measured as its full circle, so its box can be larger than the arc. fabs keeps
      // the corners in order for a negative radius.
      const double r = std::fabs(e.radius);
      box.Add(e.p[0].x - r, e.p[0].y - r, e.p[0].z);
      box.Add(e.p[0].x + r, e.p[0].y + r, e.p[0].z);
      break;
    }
    case Entity::Solid:
      for (const Point& p : e.p) box.Add(p.x, p.y, p.z);
      break;
    case Entity::Polyline:
      // Steps over the five numbers of each vertex and uses x and y; bulges and widths are left
      // out of the extents.
      for (size_t i = 0; i + 5 <= e.vertices.size(); i += 5)
        box.Add(e.vertices[i], e.vertices[i + 1], e.elevation);
      break;
    case Entity::Text: {
      // A left-aligned text: its width taken as 0.7 of the height per character.
      const double a = e.rotation * kPi / 180.0, c = std::cos(a), s = std::sin(a);
      // A text of 5 characters and height 100 is taken as 350 wide. All four corners are added,
      // since rotation can make any of them the outermost.
      const double w = 0.7 * e.height * static_cast<double>(e.text.size()), h = e.height;
      Rotated(box, e.p[0], 0, 0, c, s);
      Rotated(box, e.p[0], w, 0, c, s);
      Rotated(box, e.p[0], w, h, c, s);
      Rotated(box, e.p[0], 0, h, c, s);
      break;
    }
    case Entity::Insert: {
      const std::string key = NameKey(e.text);
      auto it = m_index.find(key);
      if (it == m_index.end()) {
        // A block that is not defined, or has no extents, still counts with its insertion point.
        box.Add(e.p[0].x, e.p[0].y, e.p[0].z);
        break;
      }
      const Extents inner = BlockExtents(key, nDepth + 1);
      if (inner.IsEmpty()) {
        box.Add(e.p[0].x, e.p[0].y, e.p[0].z);
        break;
      }
      const Point& base = m_blocks[it->second].base;
      const double a = e.rotation * kPi / 180.0, c = std::cos(a), s = std::sin(a);
      // Each corner is taken relative to the base point, scaled, then rotated. A block from (0,0)
      // to (100,50) with base (0,0), scaled by 2 and turned 90 degrees at (1000,0), covers x from
      // 900 to 1000 and y from 0 to 200.
      for (double x : {inner.min.x, inner.max.x})
        for (double y : {inner.min.y, inner.max.y})
          Rotated(box, e.p[0], (x - base.x) * e.scale[0], (y - base.y) * e.scale[1], c, s);
      break;
    }
  }
}

// Measures a block in its own coordinates, before base point, scale and rotation, and keeps the
// result under its key. A block's entities must therefore not change once it has been measured.
Extents Drawing::BlockExtents(const std::string& key, int nDepth) {
  auto cached = m_blockExtents.find(key);
  if (cached != m_blockExtents.end()) return cached->second;
  Extents box;
  auto it = m_index.find(key);
  // An unknown key or too deep a nesting gives an empty box, which is not cached.
  if (it == m_index.end() || nDepth > kMaxNesting) return box;
  m_blockExtents[key] = box;  // a block that inserts itself adds nothing
  const size_t nBlock = it->second;
  for (size_t i = 0; i < m_blocks[nBlock].entities.size(); ++i)
    AddEntityExtents(m_blocks[nBlock].entities[i], box, nDepth);
  m_blockExtents[key] = box;
  return box;
}

// ---------------------------------------------------------------------------
// The drawing

Drawing::Drawing(DxfContent content)
    : m_blocks(std::move(content.blocks)), m_index(std::move(content.index)), m_model(std::move(content.model)) {
  // An insert of a block the template does not define would make the file
  // invalid: the generic box stands in for such a block.
  std::vector<std::string> missing;
  // Names are gathered first and defined afterwards, because DefineBox appends to m_blocks and
  // would upset the loop over it.
  auto note = [&](const std::vector<Entity>& entities) {
    for (const Entity& e : entities)
      if (e.kind == Entity::Insert && !HasBlock(NameKey(e.text))) missing.push_back(e.text);
  };
  note(m_model);
  for (const Block& block : m_blocks) note(block.entities);
  // The same name may have been noted several times; the check is repeated so that it is defined
  // once.
  for (const std::string& name : missing)
    if (!HasBlock(NameKey(name))) DefineBox(name);
  // Comes last, so that inserts of the blocks just defined are measured with their boxes.
  for (const Entity& e : m_model) AddEntityExtents(e, m_extents, 0);
}

void Drawing::AddEntity(Entity entity) {
  // Measured before the move, which leaves the entity's strings and vertices unusable.
  AddEntityExtents(entity, m_extents, 0);
  m_model.push_back(std::move(entity));
}

// Each file is read once per drawing. A failed read is stored as null, so later inserts do not try
// the file again. The content belongs to m_references, and the pointer lasts as long as the
// drawing.
const DxfContent* Drawing::Reference(const std::string& nativePath) {
  auto it = m_references.find(nativePath);
  if (it != m_references.end()) return it->second.get();
  auto content = std::make_unique<DxfContent>();
  if (!ReadDxf(nativePath, *content)) content.reset();
  return (m_references[nativePath] = std::move(content)).get();
}

void Drawing::DefineFrom(const DxfContent& source, const Block& block, int nDepth) {
  const std::string key = NameKey(block.name);
  // A block already in the drawing wins over one of the same name in the reference file.
  if (HasBlock(key)) return;
  // Entered before the inner inserts are followed, so blocks that insert each other find
  // themselves defined and the recursion ends.
  m_index[key] = m_blocks.size();
  // The argument lies in the source or in the caller's copy, not in m_blocks, so it survives when
  // this vector grows.
  m_blocks.push_back(block);
  // Blocks that this one inserts come from the same file.
  if (nDepth >= kMaxNesting) return;
  for (const Entity& e : block.entities) {
    if (e.kind != Entity::Insert || HasBlock(NameKey(e.text))) continue;
    // Looked up in the source alone; an inner block missing there becomes a box.
    if (const Block* pInner = source.Find(e.text))
      DefineFrom(source, *pInner, nDepth + 1);
    else
      DefineBox(e.text);
  }
}

// The name must not be defined yet, as its index entry would be replaced; callers check this
// first.
void Drawing::DefineBox(const std::string& name) {
  Block box{name, Point{}, {}};
  // The box is centred on the insertion point, with corners from -500 to 500.
  const double h = kBoxSize / 2;
  const double corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  for (int i = 0; i < 4; ++i) {
    Entity e;
    e.kind = Entity::Line;
    e.p[0] = {corners[i][0], corners[i][1], 0};
    // The remainder leads the fourth line back to the first corner and closes the square.
    e.p[1] = {corners[(i + 1) % 4][0], corners[(i + 1) % 4][1], 0};
    box.entities.push_back(e);
  }
  m_index[NameKey(name)] = m_blocks.size();
  m_blocks.push_back(std::move(box));
}

void Drawing::AddInsert(const Point& at, const std::wstring& name, const std::wstring& refFile, const double* pScale) {
  // The block is looked up in the reference file by its name as written there,
  // and defined under a name a DXF table can hold.
  const std::string wanted = EncodeText(name.c_str());
  const std::string encoded = EncodeName(name.c_str());
  const std::string key = NameKey(encoded);
  // The reference file is consulted only for a name not yet defined; a block from the template or
  // an earlier insert is used as it is.
  if (!HasBlock(key)) {
    const DxfContent* pSource = refFile.empty() ? nullptr : Reference(port::NativePath(refFile));
    const Block* pBlock = pSource ? pSource->Find(wanted) : nullptr;
    if (pBlock) {
      // The source is shared by later inserts, so the new name goes onto a copy. With it,
      // DefineFrom registers the block under the key looked up at the end.
      Block copy = *pBlock;
      copy.name = encoded;
      DefineFrom(*pSource, copy, 0);
    } else {
      DefineBox(encoded);
      // Reported once per name, because the next insert finds the box defined.
      std::fprintf(stderr, "DwgWriter: block \"%s\" not found in \"%ls\"; a %d x %d box stands in for it\n",
                   encoded.c_str(), refFile.c_str(), static_cast<int>(kBoxSize), static_cast<int>(kBoxSize));
    }
  }
  Entity e;
  e.kind = Entity::Insert;
  e.p[0] = at;
  // Takes the spelling of the definition: an insert of "door" refers to "Door" if the block is
  // defined so.
  e.text = m_blocks[m_index[key]].name;
  for (int i = 0; i < 3; ++i) e.scale[i] = pScale ? pScale[i] : 1.0;
  // Only now, with the block defined, can AddEntity measure the insert.
  AddEntity(std::move(e));
}

// ---------------------------------------------------------------------------
// Writing

namespace {

void WriteEntity(DL_Dxf& dxf, BufferWriter& dw, const Entity& e) {
  // Shared by all entities: layer "0", with colour 256 and the line type both meaning "by layer".
  static const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
  switch (e.kind) {
    case Entity::Line:
      dxf.writeLine(dw, DL_LineData(e.p[0].x, e.p[0].y, e.p[0].z, e.p[1].x, e.p[1].y, e.p[1].z), attributes);
      break;
    case Entity::Circle:
      dxf.writeCircle(dw, DL_CircleData(e.p[0].x, e.p[0].y, e.p[0].z, e.radius), attributes);
      break;
    case Entity::Arc:
      dxf.writeArc(dw, DL_ArcData(e.p[0].x, e.p[0].y, e.p[0].z, e.radius, e.angle1, e.angle2), attributes);
      break;
    case Entity::Insert:
      // One column and one row without spacing: a single insert, not an array.
      dxf.writeInsert(dw,
                      DL_InsertData(e.text, e.p[0].x, e.p[0].y, e.p[0].z, e.scale[0], e.scale[1], e.scale[2],
                                    e.rotation, 1, 1, 0, 0),
                      attributes);
      break;
    case Entity::Text:
      // dxflib wants radians here, the reverse of the conversion in addText. The style name must
      // match the one Write puts into the style table.
      dxf.writeText(dw,
                    DL_TextData(e.p[0].x, e.p[0].y, e.p[0].z, e.p[0].x, e.p[0].y, e.p[0].z, e.height, 1.0, 0, 0, 0,
                                e.text, "Standard", e.rotation * kPi / 180.0),
                    attributes);
      break;
    case Entity::Solid:
      dxf.writeSolid(dw,
                     DL_SolidData(e.p[0].x, e.p[0].y, e.p[0].z, e.p[1].x, e.p[1].y, e.p[1].z, e.p[2].x, e.p[2].y,
                                  e.p[2].z, e.p[3].x, e.p[3].y, e.p[3].z, 0.0),
                     attributes);
      break;
    case Entity::Polyline: {
      // dxflib's vertex has no widths: the LWPOLYLINE is written group by group.
      const int n = static_cast<int>(e.vertices.size() / 5);
      dw.entity("LWPOLYLINE");
      dw.dxfString(100, "AcDbEntity");
      dw.entityAttributes(attributes);
      dw.dxfString(100, "AcDbPolyline");
      // The count comes before the vertices and must equal the number written below.
      dw.dxfInt(90, n);
      dw.dxfInt(70, e.closed ? 1 : 0);
      if (e.elevation != 0) dw.dxfReal(38, e.elevation);
      for (int i = 0; i < n; ++i) {
        const double* v = &e.vertices[static_cast<size_t>(i) * 5];
        // Group 10 starts a new vertex, so widths and bulge must follow it to belong to the right
        // one. Zero values are left out because zero is their default.
        dw.dxfReal(10, v[0]);
        dw.dxfReal(20, v[1]);
        if (v[3] != 0 || v[4] != 0) {
          dw.dxfReal(40, v[3]);
          dw.dxfReal(41, v[4]);
        }
        if (v[2] != 0) dw.dxfReal(42, v[2]);
      }
      break;
    }
  }
}

// A header variable is its name in group 9 followed by its value groups.
void HeaderPoint(BufferWriter& dw, const char* name, const Point& p) {
  dw.dxfString(9, name);
  dw.dxfReal(10, p.x);
  dw.dxfReal(20, p.y);
  dw.dxfReal(30, p.z);
}

}  // namespace

// Builds the whole file from the current state without changing it. The order of sections and
// tables is part of the format, and names used by entities have to appear in the tables written
// here.
std::string Drawing::Write(const WriterSettings& settings) {
  BufferWriter dw;
  DL_Dxf dxf;

  // Leaves the header section open, so the variables below still belong to it until sectionEnd.
  dxf.writeHeader(dw);
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, 4);  // millimetres
  dw.dxfString(9, "$DWGCODEPAGE");
  dw.dxfString(3, "ANSI_1252");
  Extents all = m_extents;
  // Without entities the header would carry the start values of 1e300; the origin is written
  // instead.
  if (all.IsEmpty()) all.Add(0, 0, 0);
  HeaderPoint(dw, "$EXTMIN", all.min);
  HeaderPoint(dw, "$EXTMAX", all.max);
  dw.sectionEnd();

  dw.sectionTables();
  dxf.writeVPort(dw);
  // The number given to each table has to be kept in step with the entries written after it.
  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();
  dw.tableLayers(1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, "CONTINUOUS", 1.0));
  dw.tableEnd();
  dw.tableStyle(1);
  // The font from the settings enters the file here, through the style that the texts name.
  DL_StyleData style("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, settings.font, "");
  dxf.writeStyle(dw, style);
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
  // The block records: the model and the paper space (the handles dxflib's
  // block writer gives their blocks belong to these), then one per block.
  dw.dxfString(0, "TABLE");
  dw.dxfString(2, "BLOCK_RECORD");
  dw.dxfHex(5, 1);
  dw.dxfString(100, "AcDbSymbolTable");
  // Two more than the drawing's own blocks, for the model and the paper space.
  dw.dxfInt(70, static_cast<int>(m_blocks.size()) + 2);
  for (const auto& [handle, name] : {std::pair{0x1F, "*Model_Space"}, std::pair{0x1B, "*Paper_Space"}}) {
    dw.dxfString(0, "BLOCK_RECORD");
    dw.dxfHex(5, handle);
    dw.dxfString(100, "AcDbSymbolTableRecord");
    dw.dxfString(100, "AcDbBlockTableRecord");
    dw.dxfString(2, name);
  }
  for (const Block& block : m_blocks) dxf.writeBlockRecord(dw, block.name);
  dw.tableEnd();
  dw.sectionEnd();

  dw.sectionBlocks();
  dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Model_Space");
  dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Paper_Space");
  // Uses the same list and names as the block records above, so each record has its definition.
  for (const Block& block : m_blocks) {
    dxf.writeBlock(dw, DL_BlockData(block.name, 0, block.base.x, block.base.y, block.base.z));
    for (const Entity& e : block.entities) WriteEntity(dxf, dw, e);
    dxf.writeEndBlock(dw, block.name);
  }
  dw.sectionEnd();

  dw.sectionEntities();
  // Entities are written in the order they were added, after those from the template.
  for (const Entity& e : m_model) WriteEntity(dxf, dw, e);
  dw.sectionEnd();

  // The objects: the root dictionary with the (empty) group dictionary;
  // readers make the layouts and the rest they need.
  dw.dxfString(0, "SECTION");
  dw.dxfString(2, "OBJECTS");
  dw.dxfString(0, "DICTIONARY");
  dw.dxfHex(5, 0xC);
  dw.dxfString(330, "0");
  dw.dxfString(100, "AcDbDictionary");
  dw.dxfInt(281, 1);
  dw.dxfString(3, "ACAD_GROUP");
  // Refers to the group dictionary by its handle D, which must equal the one written below; that
  // dictionary names the root, C, as its owner.
  dw.dxfHex(350, 0xD);
  dw.dxfString(0, "DICTIONARY");
  dw.dxfHex(5, 0xD);
  dw.dxfHex(330, 0xC);
  dw.dxfString(100, "AcDbDictionary");
  dw.dxfInt(281, 1);
  dw.dxfString(0, "ENDSEC");
  dw.dxfEOF();
  // The buffer dies with this call, so its text is moved out instead of copied.
  return std::move(dw.Text());
}

}  // namespace dwgwriter
