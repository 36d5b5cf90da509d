// The drawing's export to an enhanced metafile, its extent, and what the window shows.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "diagram_fixture.h"
#include "testsupport/TempFolder.h"
#include "win/paths.h"

#ifdef SUITE_HAVE_EMF2SVG
#include <emf2svg.h>
#endif

namespace {

using namespace diagramtest;

// A small known scene is checked in three forms: its computed extent, the metafile written to disk
// and the pixels of a window grab. AddDrawing adds the box before the line, so the line has index
// 1, and selects both, which lets a test see from the selection whether an export has run.
// Exported bytes are read back and compared with the standard metafile header, while the pixel
// test must let the window paint before it grabs it.
class ExportTest : public EditorFixture<CTestDrawEditor> {
 protected:
  // A box and a line, both selected.
  void AddDrawing() {
    Add(Box(50, 50, 150, 100))->Select(TRUE);
    CDiagramLine* line = new CDiagramLine;
    line->SetRect(CRect(200, 60, 300, 160));
    Add(line)->Select(TRUE);
  }

  testsupport::TempFolder m_folder;
};

TEST_F(ExportTest, CalculateRectGivesTheExtentInPictureUnits) {
  EXPECT_EQ(m_editor.CalculateRect(0), CRect(0, 0, 0, 1750));
  EXPECT_EQ(m_editor.CalculateRect(1), CRect(0, 0, 16800, 1750));
  // Each unit counts as 35: the right edge 100.9 is cut to 100 and gives 3500, and the bottom edge
  // 40 gives 1400 on top of the 1750 of the empty drawing. Passing 1 adds 16800 to the width.
  Add(Box(10, 10, 100.9, 40));
  EXPECT_EQ(m_editor.CalculateRect(0), CRect(0, 0, 3500, 3150));
  EXPECT_EQ(m_editor.CalculateRect(1), CRect(0, 0, 20300, 3150));
}

TEST_F(ExportTest, AnEmptyPathWritesNothing) {
  AddDrawing();
  m_editor.ExploreToBmp(L"", 0);
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
  EXPECT_EQ(m_editor.GetSelectCount(), 2);  // nothing was printed
}

TEST_F(ExportTest, WritesAValidEnhancedMetafileOfTheEntities) {
  AddDrawing();
  const std::string path = testsupport::OutputPath("Sys1.emf").string();
  m_editor.ExploreToBmp(CString(path.c_str()), 0);
  EXPECT_EQ(m_editor.GetSelectCount(), 0);  // printing unselects every entity

  const std::vector<uint8_t> bytes = testsupport::ReadBytes(path);
  ASSERT_GE(bytes.size(), sizeof(ENHMETAHEADER));
  ENHMETAHEADER header;
  // The header is copied out because a byte buffer promises no alignment for the structure; the
  // size check before it keeps the copy within the buffer.
  std::memcpy(&header, bytes.data(), sizeof(header));
  EXPECT_EQ(header.iType, 1u);
  EXPECT_EQ(header.dSignature, static_cast<DWORD>(ENHMETA_SIGNATURE));
  // The header records the length of the whole metafile, so a file cut short would fail here.
  EXPECT_EQ(header.nBytes, bytes.size());
  // The frame is what was drawn at zoom 1, without paper or grid.
  EXPECT_NEAR(header.rclBounds.left, 50, 1);
  EXPECT_NEAR(header.rclBounds.top, 50, 1);
  EXPECT_NEAR(header.rclBounds.right, 300, 1);
  EXPECT_NEAR(header.rclBounds.bottom, 160, 1);
  // An offset of 0 means that there is no description, and the next line would then read the
  // header itself as text.
  ASSERT_GT(header.offDescription, 0u);
  const auto* desc = reinterpret_cast<const uint16_t*>(bytes.data() + header.offDescription);
  EXPECT_EQ(desc[0], 'B');
  EXPECT_EQ(desc[1], 'M');
  EXPECT_EQ(desc[2], 'P');

#ifdef SUITE_HAVE_EMF2SVG
  generatorOptions options{};
  options.svgDelimiter = true;
  options.imgWidth = 400;
  options.imgHeight = 300;
  char* svg = nullptr;
  size_t svgLen = 0;
  ASSERT_TRUE(emf2svg(reinterpret_cast<char*>(const_cast<uint8_t*>(bytes.data())), bytes.size(), &svg, &svgLen,
                      &options));
  ASSERT_NE(svg, nullptr);
  const std::string text(svg, svgLen);
  // The converter hands over a malloc buffer, so it is released with free once the text has been
  // copied.
  free(svg);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("<path"), std::string::npos) << text.substr(0, 2000);
#else
  // The header checks above have already run by now; only the conversion is skipped.
  GTEST_SKIP() << "libemf2svg is not installed (scripts/setup.sh installs libemf2svg-dev)";
#endif
}

TEST_F(ExportTest, TheEditingWindowExportsTheSameWay) {
  CTestEditor plain;
  CContainer data;
  ASSERT_TRUE(plain.Create(WS_CHILD, CRect(0, 0, 200, 200), &m_frame, &data));
  plain.AddObject(Box(10, 10, 60, 40));
  const std::string path = m_folder.Native("picture.jpg");
  plain.ExploreToJpgFile(CString(path.c_str()));
  const std::vector<uint8_t> bytes = testsupport::ReadBytes(path);
  ASSERT_GE(bytes.size(), sizeof(ENHMETAHEADER));
  uint32_t signature;
  // The signature sits at byte 40, after two 4-byte fields and two 16-byte rectangles.
  std::memcpy(&signature, bytes.data() + 40, 4);
  EXPECT_EQ(signature, static_cast<uint32_t>(ENHMETA_SIGNATURE));  // a metafile, despite the name
  // As the later local, data is destroyed before plain, so the window that uses it has to go
  // first.
  plain.DestroyWindow();
}

TEST_F(ExportTest, AGrabbedPictureShowsTheDiagram) {
  m_editor.SetBackgroundColor(RGB(255, 255, 255));
  m_editor.ShowGrid(FALSE);
  AddDrawing();
  // Without its markers, only the line's own stroke can darken the point tested on it.
  m_editor.GetObjectW(1)->Select(FALSE);
  port::PumpMessages();
  const std::string png = testsupport::OutputPath("diagram.png").string();
  ASSERT_TRUE(port::GrabWindow(&m_editor, CString(png.c_str())));

  HBITMAP hbm = static_cast<HBITMAP>(LoadImageW(nullptr, CString(png.c_str()), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hbm, nullptr);
  HDC screen = port::CreateDisplayDC();
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, hbm);
  CDC dc;
  dc.Attach(mem);
  auto dark = [&dc](int x, int y) {
    const COLORREF c = dc.GetPixel(x, y);
    return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
  };
  EXPECT_TRUE(dark(50, 75));     // the box's left edge
  // The bottom edge is drawn at 99 because GDI leaves the bottom coordinate, 100, out of a
  // rectangle.
  EXPECT_TRUE(dark(100, 99));    // its bottom edge
  EXPECT_FALSE(dark(100, 75));   // its white inside
  EXPECT_TRUE(dark(50, 50));     // a selection marker on its corner
  EXPECT_TRUE(dark(250, 110));   // on the line
  EXPECT_FALSE(dark(250, 200));  // empty paper
  EXPECT_FALSE(dark(10, 10));
  // Detaching keeps dc from deleting the handle a second time, and the old bitmap goes back in
  // first because a selected bitmap cannot be deleted.
  dc.Detach();
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteDC(screen);
  DeleteObject(hbm);
}

}  // namespace
