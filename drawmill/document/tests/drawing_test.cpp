// Drawings written through the document by the real writer. The sample drawing
// is kept under build/test-output/drawmill/ and checked by an independent
// reader (check_drawing.py, run by CTest after this program).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "DwgDocument.h"
#include "DxfText.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;
using testsupport::WinPath;

namespace {

// The folder the sample drawing is written to: the one CTest names when it
// runs the sample for the independent readers (build/test-output/drawmill/),
// else a temporary one, so that runs side by side do not share a file.
fs::path DrawingFolder(const testsupport::TempFolder& temp) {
  const char* szKept = std::getenv("DRAWMILL_SAMPLE_FOLDER");
  const fs::path folder = szKept && *szKept ? fs::path(szKept) : temp.Path();
  fs::create_directories(folder);
  return folder;
}

// A drawing template with a frame line, a block of its own and a text.
std::string TemplateDxf() {
  return CDxfText()
      .Section("BLOCKS")
      .BeginBlock("TitleMark")
      .Circle(0, 0, 50)
      .EndBlock()
      .EndSection()
      .Section("ENTITIES")
      .Line(0, 0, 42000, 0)
      .Insert("TitleMark", 41000, -500)
      .EndSection()
      .End();
}

// A reference drawing with symbol blocks; "Outer" inserts "Inner".
std::string ReferenceDxf() {
  return CDxfText()
      .Section("BLOCKS")
      .BeginBlock("In")
      .Line(-500, -250, 500, -250)
      .Line(500, -250, 500, 250)
      .Line(500, 250, -500, 250)
      .Line(-500, 250, -500, -250)
      .Circle(0, 0, 100)
      .EndBlock()
      .BeginBlock("Inner")
      .Circle(0, 0, 200)
      .EndBlock()
      .BeginBlock("Outer")
      .Line(0, 0, 400, 0)
      .Insert("Inner", 400, 0)
      .EndBlock()
      .BeginBlock("Valve A")
      .Line(0, 0, 100, 100)
      .EndBlock()
      .BeginBlock("K\\U+00FChler")  // "Kühler" as DXF writes it
      .Circle(0, 0, 300)
      .Line(-300, 0, 300, 0)
      .EndBlock()
      .EndSection()
      .Section("ENTITIES")
      .EndSection()
      .End();
}

class DrawingTest : public testsupport::ModalTest, public testsupport::TempFolder {
 protected:
  // Runs a document on a plotter and answers the question with No.
  void Draw(const CString& strOutput, CAHUGeoPlotter& plotter) {
    port::CScriptedResponder script;
    script.OnMessageBox(IDNO);
    CDwgDocument doc(strOutput, nullptr, AcGePoint3d(2000, -2000, 0));
    ASSERT_NE(doc.GetWriter(), nullptr);
    doc.FinishDrawing(&plotter, nullptr);
  }
};

TEST_F(DrawingTest, SampleDrawingHoldsEveryEntityKind) {
  const fs::path folder = DrawingFolder(*this);
  const fs::path output = folder / "sample.dxf";
  const fs::path reference = folder / "sample-blocks.dxf";
  testsupport::WriteFile(output, TemplateDxf());
  testsupport::WriteFile(reference, ReferenceDxf());
  const CString strReference = WinPath(reference);

  CAHUGeoPlotter plotter;
  plotter.DrawLine(AcGePoint3d(2000, -2000, 0), AcGePoint3d(12000, -2000, 0));
  plotter.DrawCircle(AcGePoint3d(3000, -3000, 0), 250);
  plotter.DrawArc(AcGePoint3d(5000, -3000, 0), 300, 0, M_PI / 2);
  plotter.DrawBlock(AcGePoint3d(4000, -5000, 0), AcGeScale3d(1.34, 0.606, 1), L"In", strReference);
  plotter.DrawBlock(AcGePoint3d(7000, -5000, 0), AcGeScale3d(1, 1, 1), L"In", strReference);
  plotter.DrawBlock(AcGePoint3d(10000, -5000, 0), AcGeScale3d(2, 2, 1), L"Outer", strReference);
  plotter.DrawBlock(AcGePoint3d(13000, -5000, 0), AcGeScale3d(1, 1, 1), L"Valve A", strReference);
  plotter.DrawBlock(AcGePoint3d(16000, -5000, 0), AcGeScale3d(1, 1, 1), L"MS", strReference);  // not in the file
  plotter.DrawBlock(AcGePoint3d(19000, -5000, 0), AcGeScale3d(0.5, 0.5, 1), L"Kühler", strReference);
  plotter.DrawTextW(AcGePoint3d(2000, -1500, 0), 100, 0, L"%%C12.7 Größe");
  plotter.DrawTextW(AcGePoint3d(2000, -1200, 0), 150, M_PI / 6, L"System 1\tL1");
  plotter.DrawSolid(AcGePoint3d(8000, -3000, 0), AcGePoint3d(8200, -3000, 0), AcGePoint3d(8000, -3200, 0),
                    AcGePoint3d(8200, -3200, 0));
  AcArray<AcGePoint3d> points;
  for (const auto& p : {AcGePoint3d(2000, -7000, 0), AcGePoint3d(6000, -7000, 0), AcGePoint3d(6000, -8000, 0),
                        AcGePoint3d(2000, -8000, 0)})
    points.append(p);
  AcArray<double> bulges, widths;
  for (double b : {0.0, 0.5, 0.0, 0.0}) bulges.append(b);
  for (double w : {10.0, 20.0, 30.0, 30.0}) widths.append(w);
  plotter.DrawPolyline3(points, bulges, widths, 1);
  plotter.DrawPolyline(AcArray<AcGePoint3d>(), 0);  // no vertices
  Draw(WinPath(output), plotter);

  const std::string text = testsupport::ReadFile(output);
  EXPECT_NE(text.find("AC1015"), std::string::npos);
  EXPECT_NE(text.find("Gr\\U+00F6\\U+00DFe"), std::string::npos);
  EXPECT_NE(text.find("TitleMark"), std::string::npos);  // the template's block is kept
}

TEST_F(DrawingTest, AFolderThatCannotBeWrittenIsReportedAndTheCopyStays) {
  MakeFolder("out");
  Write("out/plan.dxf", TemplateDxf());
  port::CModalRequest shown;
  port::CScriptedResponder script;
  script.OnMessageBox([&](port::CModalRequest& r) {
    shown = r;
    return port::CModalReply(IDOK);
  });
  {
    CDwgDocument doc(Win("out\\plan.dxf"), nullptr, AcGePoint3d(2000, -2000, 0));
    ASSERT_NE(doc.GetWriter(), nullptr);
    // The folder goes away and a file takes its name: nothing can be written there.
    fs::rename(Native("out"), Native("kept"));
    Write("out", "not a folder");
    CAHUGeoPlotter plotter;
    plotter.DrawLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
    doc.FinishDrawing(&plotter, nullptr);
  }
  EXPECT_EQ(shown.strText, L"The CAD drawing (DXF) could not be written.");
  EXPECT_EQ(shown.nIcon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(Read("kept/plan.dxf"), TemplateDxf());
  EXPECT_EQ(Read("out"), "not a folder");
}

TEST_F(DrawingTest, ATemplateThatIsNotDxfStopsTheOpeningAndStaysAsItWas) {
  Write("plan.dxf", "AC1018 binary drawing");
  CDwgDocument doc(Win("plan.dxf"), nullptr, AcGePoint3d(2000, -2000, 0));
  EXPECT_EQ(doc.GetWriter(), nullptr);
  CAHUGeoPlotter plotter;
  plotter.DrawLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  doc.FinishDrawing(&plotter, nullptr);  // no question (an unexpected modal fails the test)
  EXPECT_EQ(Read("plan.dxf"), "AC1018 binary drawing");
}

}  // namespace
