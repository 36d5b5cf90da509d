// The export of a large drawing: a plotter of 100,000 entities (lines, texts,
// four-point polylines, circles, inserts of three blocks) written through the
// document and the drawing writer, against writing the same entities with
// dxflib straight to a file.
#include <dl_dxf.h>
#include <dl_writer_ascii.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "DwgDocument.h"
#include "port/responder.h"
#include "testsupport/BenchRatio.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A whole number of KindOf's 20-step cycles (5,000), so the mix is exact: 30,000 lines, 25,000
// texts, 20,000 polylines, 15,000 circles and 10,000 inserts.
const int kEntities = 100000;
// An insert refers to its block by name, so these must match the blocks in kBlocksDxf and those
// DxflibDirectly writes.
const wchar_t* const kBlocks[3] = {L"In", L"MP2", L"MS"};

// The reference file of the inserts, group codes and values on alternate lines. Its blocks hold
// the same line, circle and line that DxflibDirectly writes, so both ways insert the same shapes.
const char kBlocksDxf[] =
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nIn\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n-500\n20\n-250\n30\n0\n11\n500\n21\n250\n31\n0\n0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\nMP2\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n200\n0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\nMS\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n300\n21\n300\n31\n0\n0\nENDBLK\n8\n0\n"
    "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
// Put at the output path before each pass, since the document opens an existing file there and
// then saves over it.
const char kTemplateDxf[] = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";

// The i-th entity's kind and place: 30 % lines, 25 % texts, 20 % polylines,
// 15 % circles, 10 % inserts.
enum Kind { Line, Text, Polyline, Circle, Insert };
// The remainder picks the kind by range: 0 to 5 line, 6 to 10 text, 11 to 14 polyline, 15 to 17
// circle, 18 and 19 insert. Entity 38 leaves 18, an insert.
Kind KindOf(int i) {
  const int k = i % 20;
  return k < 6 ? Line : k < 11 ? Text : k < 15 ? Polyline : k < 18 ? Circle : Insert;
}
// A row holds 100 entities, 1000 apart: entity 250 is in column 50, at x = 52000.
double X(int i) { return 2000.0 + (i % 100) * 1000.0; }
// The integer division steps down one row per 100 entities: entity 250 is in row 2, at y = -4000.
double Y(int i) { return -2000.0 - (i / 100) * 1000.0; }

// Shares KindOf, X and Y with the loop in DxflibDirectly. The sizes and the text are repeated
// there, so a change here must be made there too, or the two timings no longer compare equal work.
void Fill(CAHUGeoPlotter& plotter, const CString& strReference) {
  for (int i = 0; i < kEntities; ++i) {
    const double x = X(i), y = Y(i);
    switch (KindOf(i)) {
      case Line: plotter.DrawLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 800, y, 0)); break;
      case Text: plotter.DrawTextW(AcGePoint3d(x, y, 0), 100, 0, L"RPI-28H3"); break;
      case Polyline: {
        AcArray<AcGePoint3d> points;
        points.append(AcGePoint3d(x, y, 0));
        points.append(AcGePoint3d(x + 400, y, 0));
        points.append(AcGePoint3d(x + 400, y - 400, 0));
        points.append(AcGePoint3d(x, y - 400, 0));
        plotter.DrawPolyline(points, 1);
        break;
      }
      case Circle: plotter.DrawCircle(AcGePoint3d(x, y, 0), 150); break;
      // The inserts come at remainders 18 and 19 of 20 and still reach all three blocks: entities
      // 18, 19 and 38 take In, MP2 and MS.
      case Insert: plotter.DrawBlock(AcGePoint3d(x, y, 0), AcGeScale3d(1, 1, 1), kBlocks[i % 3], strReference); break;
    }
  }
}

// The measured part of a pass is filling the plotter, opening the writer and the whole of
// FinishDrawing; restoring the template is left out.
void ThroughTheDocument(benchmark::State& state, const testsupport::TempFolder& folder) {
  const CString strOutput = folder.Win("document.dxf");
  const CString strReference = folder.Win("blocks.dxf");
  for (auto _ : state) {
    state.PauseTiming();
    folder.Write("document.dxf", kTemplateDxf);
    port::CScriptedResponder script;
    // Answers No to the closing question of FinishDrawing, so a pass neither waits for a person
    // nor opens the drawing.
    script.OnMessageBox(IDNO);
    state.ResumeTiming();
    CAHUGeoPlotter plotter;
    Fill(plotter, strReference);
    CDwgDocument doc(strOutput, nullptr, AcGePoint3d(2000, -2000, 0));
    doc.FinishDrawing(&plotter, nullptr);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder.Native("document.dxf")));
}

// Only begins a block, at the origin; the caller writes its content and must close it with
// writeEndBlock.
void Attributes(DL_Dxf& dxf, DL_WriterA& dw, const char* name) {
  dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
}

void DxflibDirectly(benchmark::State& state, const testsupport::TempFolder& folder) {
  const std::string path = folder.Native("direct.dxf");
  const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
  for (auto _ : state) {
    DL_Dxf dxf;
    DL_WriterA* dw = dxf.out(path.c_str(), DL_Codes::AC1015);
    dxf.writeHeader(*dw);
    dw->sectionEnd();
    dw->sectionTables();
    dxf.writeVPort(*dw);
    dw->tableLinetypes(1);
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw->tableEnd();
    dw->tableLayers(1);
    dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, "CONTINUOUS", 1.0));
    dw->tableEnd();
    dw->tableStyle(1);
    dxf.writeStyle(*dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "arial.ttf", ""));
    dw->tableEnd();
    dxf.writeView(*dw);
    dxf.writeUcs(*dw);
    dw->tableAppid(1);
    dxf.writeAppid(*dw, "ACAD");
    dw->tableEnd();
    dxf.writeDimStyle(*dw, 1, 1, 1, 1, 1);
    // This call leaves the block record table open, so the three named records join it before
    // tableEnd closes it.
    dxf.writeBlockRecord(*dw);
    for (const char* name : {"In", "MP2", "MS"}) dxf.writeBlockRecord(*dw, name);
    dw->tableEnd();
    dw->sectionEnd();
    dw->sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
      Attributes(dxf, *dw, name);
      dxf.writeEndBlock(*dw, name);
    }
    Attributes(dxf, *dw, "In");
    dxf.writeLine(*dw, DL_LineData(-500, -250, 0, 500, 250, 0), attributes);
    dxf.writeEndBlock(*dw, "In");
    Attributes(dxf, *dw, "MP2");
    dxf.writeCircle(*dw, DL_CircleData(0, 0, 0, 200), attributes);
    dxf.writeEndBlock(*dw, "MP2");
    Attributes(dxf, *dw, "MS");
    dxf.writeLine(*dw, DL_LineData(0, 0, 0, 300, 300, 0), attributes);
    dxf.writeEndBlock(*dw, "MS");
    dw->sectionEnd();
    dw->sectionEntities();
    const char* names[3] = {"In", "MP2", "MS"};
    for (int i = 0; i < kEntities; ++i) {
      const double x = X(i), y = Y(i);
      switch (KindOf(i)) {
        case Line: dxf.writeLine(*dw, DL_LineData(x, y, 0, x + 800, y, 0), attributes); break;
        case Text:
          dxf.writeText(*dw, DL_TextData(x, y, 0, x, y, 0, 100, 1, 0, 0, 0, "RPI-28H3", "Standard", 0), attributes);
          break;
        case Polyline:
          // The count of 4 goes out ahead of the vertices and must equal the number of writeVertex
          // calls that follow; the last 1 marks the polyline as closed.
          dxf.writePolyline(*dw, DL_PolylineData(4, 0, 0, 1), attributes);
          dxf.writeVertex(*dw, DL_VertexData(x, y, 0, 0));
          dxf.writeVertex(*dw, DL_VertexData(x + 400, y, 0, 0));
          dxf.writeVertex(*dw, DL_VertexData(x + 400, y - 400, 0, 0));
          dxf.writeVertex(*dw, DL_VertexData(x, y - 400, 0, 0));
          dxf.writePolylineEnd(*dw);
          break;
        case Circle: dxf.writeCircle(*dw, DL_CircleData(x, y, 0, 150), attributes); break;
        case Insert:
          dxf.writeInsert(*dw, DL_InsertData(names[i % 3], x, y, 0, 1, 1, 1, 0, 1, 1, 0, 0), attributes);
          break;
      }
    }
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
    // The writer that out() returned belongs to the caller, and each pass makes a new one.
    delete dw;
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

void Register() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static, so the lambdas use it without capturing it and it still exists when the benchmarks run
  // after Register has returned.
  static testsupport::TempFolder folder;
  folder.Write("blocks.dxf", kBlocksDxf);
  suitebench::RatioBenchmark(
      "Export 100,000 entities", 1.5, [](benchmark::State& state) { ThroughTheDocument(state, folder); },
      [](benchmark::State& state) { DxflibDirectly(state, folder); },
      [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond);
        // A fixed count in place of the library's own choice: one run writes 3 x 100,000 entities.
        b->Iterations(3);
      });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
