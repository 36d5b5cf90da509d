// The drawing writer over DXF: the drawing is built in memory from the
// template copy and the added entities, and written in one step on save.
#include "DwgWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DxfDrawing.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

using dwgwriter::Drawing;
using dwgwriter::Entity;
using dwgwriter::Point;

// Used by Degrees to turn the caller's radians into the degrees that Entity holds.
constexpr double kPi = 3.14159265358979323846;

// A null string counts as empty, so callers test for empty() alone. The copy ends at the first
// zero character.
std::wstring Text(BSTR bstr) { return bstr ? std::wstring(bstr) : std::wstring(); }

// Reads three doubles, so a caller's array must hold x, y and z even where z goes unused.
Point ToPoint(const double* p) { return p ? Point{p[0], p[1], p[2]} : Point{}; }

double Degrees(double dbRadians) { return dbRadians * 180.0 / kPi; }

// Blanks inside the text stay; a text of blanks alone becomes empty.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Calls build on each other: InitWriter, OpenDrawing, SetCurrentBlock, then the Add methods, and
// SaveDrawing before CloseDrawing or EndWriter. Opening, choosing a block, adding, saving or
// closing out of turn returns E_FAIL. The Add methods convert their arguments into an Entity and
// append it to the drawing in memory; nothing reaches the disk before SaveDrawing.
class CDxfWriter : public IDwgWriter {
 public:
  HRESULT InitWriter(BSTR bstrInitFile) override {
    m_bInit = false;
    const std::wstring path = Text(bstrInitFile);
    if (path.empty()) return E_INVALIDARG;
    const std::string nativePath = port::NativePath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(nativePath, error)) return E_FAIL;
    std::ifstream in(nativePath);
    if (!in) return E_FAIL;
    dwgwriter::WriterSettings settings;
    std::string line;
    while (std::getline(in, line)) {
      line = Trim(line);
      // Section headings are skipped like comments, so a key counts in whatever section it stands.
      if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') continue;
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      // Only the first '=' splits the line: "TextFont = a=b.ttf" gives the key "TextFont" and the
      // value "a=b.ttf". Keys are compared with their case.
      const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
      if (key == "Version")
        settings.version = value;
      else if (key == "TextFont" && !value.empty())
        settings.font = value;
    }
    // Reaching the end of the file also stops getline, but only a real read error sets bad().
    if (in.bad()) return E_FAIL;
    // Release 2000 is the only form written.
    if (settings.version != "AC1015") return E_FAIL;
    // Taken over only after all checks, so a failed call leaves the earlier settings as they were.
    m_settings = settings;
    m_bInit = true;
    return S_OK;
  }

  HRESULT EndWriter() override {
    m_pDrawing.reset();
    m_bModelSpace = false;
    m_bInit = false;
    return S_OK;
  }

  HRESULT OpenDrawing(BSTR bstrPath) override {
    if (!m_bInit) return E_FAIL;
    // The old drawing goes before the new path is even checked: after a failed open no drawing is
    // left, and its unsaved entities are lost.
    m_pDrawing.reset();
    // The block choice belongs to one drawing, so SetCurrentBlock has to be called again after
    // each open.
    m_bModelSpace = false;
    const std::wstring path = Text(bstrPath);
    if (path.empty()) return E_INVALIDARG;
    dwgwriter::DxfContent content;
    if (!dwgwriter::ReadDxf(port::NativePath(path), content)) return E_FAIL;
    m_pDrawing = std::make_unique<Drawing>(std::move(content));
    return S_OK;
  }

  HRESULT SaveDrawing(BSTR bstrPath) override {
    if (!m_pDrawing) return E_FAIL;
    const std::wstring path = Text(bstrPath);
    if (path.empty()) return E_INVALIDARG;
    // Write leaves the drawing unchanged, so it can be extended and saved again afterwards.
    const std::string text = m_pDrawing->Write(m_settings);
    const DWORD error = port::WriteFileAtomically(port::NativePath(path), text.data(), text.size());
    return error == 0 ? S_OK : E_FAIL;
  }

  HRESULT CloseDrawing() override {
    if (!m_pDrawing) return E_FAIL;
    m_pDrawing.reset();
    m_bModelSpace = false;
    return S_OK;
  }

  HRESULT SetCurrentBlock(BSTR bstrBlock) override {
    if (!m_pDrawing) return E_FAIL;
    // Only the model space can be chosen.
    m_bModelSpace = Text(bstrBlock) == L"*MODEL_SPACE";
    // Any other name, including one in different case, also clears the earlier choice, and the Add
    // methods then fail until the model space is chosen again.
    return m_bModelSpace ? S_OK : E_INVALIDARG;
  }

  HRESULT AddLine(const double* pStart, const double* pEnd) override {
    if (!Ready() || !pStart || !pEnd) return E_FAIL;
    Entity e;
    e.kind = Entity::Line;
    e.p[0] = ToPoint(pStart);
    e.p[1] = ToPoint(pEnd);
    m_pDrawing->AddEntity(std::move(e));
    return S_OK;
  }

  HRESULT AddCircle(const double* pCenter, double dbRadius) override {
    if (!Ready() || !pCenter) return E_FAIL;
    Entity e;
    e.kind = Entity::Circle;
    e.p[0] = ToPoint(pCenter);
    e.radius = dbRadius;
    m_pDrawing->AddEntity(std::move(e));
    return S_OK;
  }

  HRESULT AddArc(const double* pCenter, double dbRadius, double dbStartAngle, double dbEndAngle) override {
    if (!Ready() || !pCenter) return E_FAIL;
    Entity e;
    e.kind = Entity::Arc;
    e.p[0] = ToPoint(pCenter);
    e.radius = dbRadius;
    // Callers give radians, while the arc is held in degrees, as DXF stores it.
    e.angle1 = Degrees(dbStartAngle);
    e.angle2 = Degrees(dbEndAngle);
    m_pDrawing->AddEntity(std::move(e));
    return S_OK;
  }

  HRESULT AddBlockRef(const double* pInsert, BSTR bstrBlockName, BSTR bstrRefFile, const double* pScale) override {
    if (!Ready() || !pInsert) return E_FAIL;
    const std::wstring name = Text(bstrBlockName);
    if (name.empty()) return E_INVALIDARG;
    // A null pScale means a scale of 1 on each axis. A block or reference file that cannot be
    // found does not fail the call, since a box is inserted instead.
    m_pDrawing->AddInsert(ToPoint(pInsert), name, Text(bstrRefFile), pScale);
    return S_OK;
  }

  HRESULT AddText(const double* pInsert, double dbHeight, double dbRotation, BSTR bstrText) override {
    if (!Ready() || !pInsert) return E_FAIL;
    Entity e;
    e.kind = Entity::Text;
    e.p[0] = ToPoint(pInsert);
    e.height = dbHeight;
    e.rotation = Degrees(dbRotation);
    // A null text becomes an empty one.
    e.text = dwgwriter::EncodeText(bstrText);
    m_pDrawing->AddEntity(std::move(e));
    return S_OK;
  }

  HRESULT AddSolid(const double* pVertex0, const double* pVertex1, const double* pVertex2,
                   const double* pVertex3) override {
    if (!Ready() || !pVertex0 || !pVertex1 || !pVertex2 || !pVertex3) return E_FAIL;
    Entity e;
    e.kind = Entity::Solid;
    e.p[0] = ToPoint(pVertex0);
    e.p[1] = ToPoint(pVertex1);
    e.p[2] = ToPoint(pVertex2);
    e.p[3] = ToPoint(pVertex3);
    m_pDrawing->AddEntity(std::move(e));
    return S_OK;
  }

  HRESULT AddPolyline(const double* pPoints, const double* pBulges, const double* pWidths, int n,
                      int bClosed) override {
    if (!Ready() || n < 0) return E_FAIL;
    if (n > 0 && (!pPoints || !pBulges || !pWidths)) return E_INVALIDARG;
    // A polyline without vertices is accepted but not written: DXF readers
    // reject an LWPOLYLINE without vertices.
    if (n == 0) return S_OK;
    Entity e;
    e.kind = Entity::Polyline;
    e.closed = bClosed != 0;
    e.vertices.reserve(static_cast<size_t>(n) * 5);
    for (int i = 0; i < n; ++i) {
      // Points come in threes, widths in pairs and bulges singly. Vertex 1 thus takes pPoints[3]
      // and [4], pBulges[1], and pWidths[2] and [3]. WriteEntity relies on this order of five
      // numbers.
      e.vertices.insert(e.vertices.end(),
                        {pPoints[3 * i], pPoints[3 * i + 1], pBulges[i], pWidths[2 * i], pWidths[2 * i + 1]});
    }
    // A lightweight polyline lies in one plane: the first vertex's z.
    if (n > 0) e.elevation = pPoints[2];
    m_pDrawing->AddEntity(std::move(e));
    return S_OK;
  }

  HRESULT AddDimension(const double* pStart, const double* pEnd, double dbLeadLength, BSTR /*bstrDimStyle*/) override {
    if (!Ready() || !pStart || !pEnd) return E_FAIL;
    // Written as its parts: two extension lines, the dimension line offset by
    // the lead length to the left of the measured direction, and the length.
    const Point a = ToPoint(pStart), b = ToPoint(pEnd);
    // Only x and y are measured; a difference in z does not count towards the length.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The unit normal is the direction turned 90 degrees to the left. From (0,0) to (3000,0) it is
    // (0,1), so a lead length of 500 puts the dimension line at y = 500. Coincident points have no
    // direction and take (0,1), which also avoids dividing by zero.
    const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 1;
    const Point a2{a.x + nx * dbLeadLength, a.y + ny * dbLeadLength, a.z};
    const Point b2{b.x + nx * dbLeadLength, b.y + ny * dbLeadLength, b.z};
    for (const auto& [p, q] : {std::pair{a, a2}, std::pair{b, b2}, std::pair{a2, b2}}) {
      Entity line;
      line.kind = Entity::Line;
      line.p[0] = p;
      line.p[1] = q;
      m_pDrawing->AddEntity(std::move(line));
    }
    Entity text;
    text.kind = Entity::Text;
    text.height = 100;
    text.rotation = Degrees(std::atan2(dy, dx));
    // The text starts at the middle of the dimension line, moved 20 units further along the
    // normal. In the example above that is (1500, 520).
    text.p[0] = Point{(a2.x + b2.x) / 2 + nx * 20, (a2.y + b2.y) / 2 + ny * 20, a.z};
    char buffer[32];
    // No decimals are kept, so 1234.6 is written as "1235". to_chars adds no terminating zero,
    // which is why the text is assigned up to written.ptr.
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), length, std::chars_format::fixed, 0);
    text.text.assign(buffer, written.ptr);
    m_pDrawing->AddEntity(std::move(text));
    return S_OK;
  }

  // Frees the object itself, so the pointer must not be used afterwards. An open drawing goes with
  // it, unsaved.
  void Release() override { delete this; }

 private:
  // The condition each Add method checks before it touches m_pDrawing.
  bool Ready() const { return m_pDrawing && m_bModelSpace; }

  bool m_bInit = false;
  bool m_bModelSpace = false;
  dwgwriter::WriterSettings m_settings;
  // Null while no drawing is open.
  std::unique_ptr<Drawing> m_pDrawing;
};

}  // namespace

// The caller owns the writer and gives it back through Release.
extern "C" IDwgWriter* CreateDwgWriter() { return new CDxfWriter; }
