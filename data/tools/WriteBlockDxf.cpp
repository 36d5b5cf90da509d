// Writes the drafting program's block drawings from one table of outlines:
// "Block.dxf", the reference drawing with the generic blocks "In", "MP2" and
// "MS", and "Block/<name>.dxf" with one block per unit drawing of the block
// database (data/sql/block/block.sql holds the same sizes: indoor in inches,
// outdoor in millimetres).
//   WriteBlockDxf <native path of the program folder>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <dxflib/dl_dxf.h>

#include "DxfStart.h"

namespace {

struct Segment {
  double x1, y1, x2, y2;
};
struct Circle {
  double x, y, r;
};
struct Outline {
  std::string name;
  std::vector<Segment> segments;
  std::vector<Circle> circles;
};

void AddBox(Outline& o, double x1, double y1, double x2, double y2) {
  o.segments.push_back({x1, y1, x2, y1});
  o.segments.push_back({x2, y1, x2, y2});
  o.segments.push_back({x2, y2, x1, y2});
  o.segments.push_back({x1, y2, x1, y1});
}

// The kinds of detail an indoor unit's outline carries.
enum class Detail { Louvre, Grille, Spigots, Fans };

struct IndoorModel {
  const char* name;
  int nLengthInches;
  int nWidthInches;
  Detail detail;
};

// Keep in step with data/sql/block/block.sql.
const IndoorModel kIndoorModels[] = {
    {"idu_wall", 35, 12, Detail::Louvre}, {"idu_cs1", 39, 16, Detail::Grille}, {"idu_cs4", 33, 33, Detail::Grille},
    {"idu_lsd", 28, 8, Detail::Spigots},  {"idu_msd", 39, 10, Detail::Spigots}, {"idu_hsd", 55, 18, Detail::Spigots},
    {"idu_fcl", 51, 9, Detail::Louvre},   {"idu_fau", 55, 20, Detail::Fans},
};

// An indoor unit drawn in millimetres, its base point at the left end at mid height.
Outline IndoorOutline(const IndoorModel& m) {
  Outline o{m.name, {}, {}};
  const double l = m.nLengthInches * 25.4, h = m.nWidthInches * 25.4 / 2;
  AddBox(o, 0, -h, l, h);
  switch (m.detail) {
    case Detail::Louvre:  // the air outlet along the underside
      o.segments.push_back({0.1 * l, -0.6 * h, 0.9 * l, -0.6 * h});
      break;
    case Detail::Grille:  // the panel's grille and its centre
      AddBox(o, 0.2 * l, -0.6 * h, 0.8 * l, 0.6 * h);
      o.circles.push_back({l / 2, 0, 0.25 * h});
      break;
    case Detail::Spigots:  // the duct spigots at both ends
      AddBox(o, -0.05 * l, -0.5 * h, 0, 0.5 * h);
      AddBox(o, l, -0.5 * h, 1.05 * l, 0.5 * h);
      break;
    case Detail::Fans:  // two fans
      o.circles.push_back({0.3 * l, 0, 0.6 * h});
      o.circles.push_back({0.7 * l, 0, 0.6 * h});
      break;
  }
  return o;
}

// Keep in step with data/sql/block/block.sql (millimetres).
struct OutdoorModel {
  const char* name;
  int nModules;
  double dbLength;
  double dbWidth;
};
const OutdoorModel kOutdoorModels[] = {{"odu1", 1, 1000, 1700}, {"odu2", 2, 2000, 1700}, {"odu3", 3, 3000, 1700}};

// An outdoor unit of one to three modules side by side, its base point at the
// right end at the pipe's height; the outline lies within x -Length to 0 and
// y -0.2 Width to 0.8 Width, so the texts written above it stay clear.
Outline OutdoorOutline(const OutdoorModel& m) {
  Outline o{m.name, {}, {}};
  const double w = m.dbLength / m.nModules, bottom = -0.2 * m.dbWidth, top = 0.8 * m.dbWidth;
  for (int i = 0; i < m.nModules; ++i) {
    const double left = -m.dbLength + i * w;
    AddBox(o, left, bottom, left + w, top);
    o.circles.push_back({left + w / 2, top - 0.25 * m.dbWidth, 0.4 * w});  // the fan on top
    o.segments.push_back({left + 0.1 * w, bottom + 0.1 * m.dbWidth, left + 0.9 * w, bottom + 0.1 * m.dbWidth});
  }
  return o;
}

std::vector<Outline> GenericOutlines() {
  Outline in{"In", {}, {}};  // a square of 1000 centred on its base point
  AddBox(in, -500, -500, 500, 500);
  Outline mp2{"MP2", {}, {}};  // the straight run and the branch to the left port
  mp2.segments = {{0, 0, 460, 0}, {200, 0, 275, -75}, {275, -75, 460, -75}};
  Outline ms{"MS", {}, {}};  // a box of 600 centred on its base point, six outlet marks below
  AddBox(ms, -300, -300, 300, 300);
  for (int i = 0; i < 6; ++i) {
    const double x = 215 - i * 85.7;
    ms.segments.push_back({x, -300, x, -345});
  }
  return {in, mp2, ms};
}

bool WriteDrawing(const std::string& path, const std::vector<Outline>& blocks) {
  DL_Dxf dxf;
  std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
  if (!dw) return false;
  const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
  std::vector<std::string> names;
  for (const Outline& b : blocks) names.push_back(b.name);
  WriteDxfStart(dxf, *dw, names);
  for (const Outline& b : blocks) {
    dxf.writeBlock(*dw, DL_BlockData(b.name, 0, 0.0, 0.0, 0.0));
    for (const Segment& s : b.segments) dxf.writeLine(*dw, DL_LineData(s.x1, s.y1, 0, s.x2, s.y2, 0), attributes);
    for (const Circle& c : b.circles) dxf.writeCircle(*dw, DL_CircleData(c.x, c.y, 0, c.r), attributes);
    dxf.writeEndBlock(*dw, b.name);
  }
  dw->sectionEnd();
  dw->sectionEntities();
  dw->sectionEnd();
  dxf.writeObjects(*dw);
  dxf.writeObjectsEnd(*dw);
  dw->dxfEOF();
  dw->close();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: WriteBlockDxf <program folder>\n");
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::error_code error;
  std::filesystem::create_directories(folder / "Block", error);
  bool ok = WriteDrawing((folder / "Block.dxf").string(), GenericOutlines());
  for (const IndoorModel& m : kIndoorModels)
    ok = WriteDrawing((folder / "Block" / (std::string(m.name) + ".dxf")).string(), {IndoorOutline(m)}) && ok;
  for (const OutdoorModel& m : kOutdoorModels)
    ok = WriteDrawing((folder / "Block" / (std::string(m.name) + ".dxf")).string(), {OutdoorOutline(m)}) && ok;
  if (!ok) {
    std::fprintf(stderr, "WriteBlockDxf: the drawings could not be written under %s\n", argv[1]);
    return 1;
  }
  return 0;
}
