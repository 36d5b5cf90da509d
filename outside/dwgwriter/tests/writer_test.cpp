/*
 * Drives the DWG writer through its interface on files in a temporary folder and checks the
 * results, mostly by reading the saved DXF back with ReadDxf. The calls have an order the tests
 * rely on: InitWriter with a settings file, OpenDrawing on a DXF template, SetCurrentBlock for the
 * model space, the Add calls, then SaveDrawing. Opened takes a new writer through the first three
 * steps and Saved does the save and the reading. Tests that need other templates, settings or
 * orders make these calls themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DwgWriter.h"
#include "DxfDrawing.h"
#include "testsupport/TempFolder.h"
#include "win/oleauto.h"

namespace fs = std::filesystem;

namespace {

// An owned BSTR for the calls.
struct Bstr {
  explicit Bstr(const CString& s) : p(SysAllocString(s.GetString())) {}
  ~Bstr() { SysFreeString(p); }
  // Lends the pointer without giving it away. In a call such as OpenDrawing(Bstr(...)) the
  // temporary lives to the end of the full expression, so the string is valid for the whole call
  // and freed right after it.
  operator BSTR() const { return p; }
  BSTR p;
};

struct WriterDeleter {
  void operator()(IDwgWriter* p) const { p->Release(); }
};

// Group codes and values on alternating lines: a single ENTITIES section with nothing in it, so
// whatever a test finds in the saved model space was added by that test.
const char kMinimalDxf[] = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";

class WriterTest : public testsupport::TempFolderTest {
 protected:
  // Runs before each test, so a test may save over these files. The version AC1015 is one
  // InitWriter accepts; the settings test shows AC1009 refused.
  void SetUp() override {
    Write("ADINIT.DAT", "; settings\nVersion=AC1015\nTextFont=arial.ttf\n");
    Write("template.dxf", kMinimalDxf);
  }
  // A writer opened on a copy of the minimal template, ready for entities.
  std::unique_ptr<IDwgWriter, WriterDeleter> Opened(const std::string& name = "out.dxf") {
    fs::copy_file(Native("template.dxf"), Native(name), fs::copy_options::overwrite_existing);
    std::unique_ptr<IDwgWriter, WriterDeleter> w(CreateDwgWriter());
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // function that returns one.
    EXPECT_EQ(w->InitWriter(Bstr(Win("ADINIT.DAT"))), S_OK);
    EXPECT_EQ(w->OpenDrawing(Bstr(Win(name))), S_OK);
    static wchar_t szModel[] = L"*MODEL_SPACE";
    EXPECT_EQ(w->SetCurrentBlock(szModel), S_OK);
    return w;
  }
  // Gives the content back even when a check here failed, so callers ASSERT the number of entities
  // before they index into them.
  dwgwriter::DxfContent Saved(IDwgWriter* w, const std::string& name = "out.dxf") {
    EXPECT_EQ(w->SaveDrawing(Bstr(Win(name))), S_OK);
    dwgwriter::DxfContent content;
    EXPECT_TRUE(dwgwriter::ReadDxf(Native(name), content));
    return content;
  }
  const double m_pt[3] = {1, 2, 0};
};

TEST_F(WriterTest, CallsOutOfOrderFail) {
  std::unique_ptr<IDwgWriter, WriterDeleter> w(CreateDwgWriter());
  static wchar_t szModel[] = L"*MODEL_SPACE";
  // Nothing works before the settings are read and a drawing is open.
  EXPECT_TRUE(FAILED(w->OpenDrawing(Bstr(Win("template.dxf")))));
  EXPECT_TRUE(FAILED(w->SetCurrentBlock(szModel)));
  EXPECT_TRUE(FAILED(w->AddLine(m_pt, m_pt)));
  EXPECT_TRUE(FAILED(w->SaveDrawing(Bstr(Win("x.dxf")))));
  EXPECT_TRUE(FAILED(w->CloseDrawing()));
  ASSERT_EQ(w->InitWriter(Bstr(Win("ADINIT.DAT"))), S_OK);
  EXPECT_TRUE(FAILED(w->SetCurrentBlock(szModel)));
  ASSERT_EQ(w->OpenDrawing(Bstr(Win("template.dxf"))), S_OK);
  // An open drawing takes entities only once the model space is chosen.
  EXPECT_TRUE(FAILED(w->AddCircle(m_pt, 1)));
  static wchar_t szOther[] = L"*PAPER_SPACE";
  // A refused block name leaves no block chosen, so the circle after it must still fail.
  EXPECT_TRUE(FAILED(w->SetCurrentBlock(szOther)));
  EXPECT_TRUE(FAILED(w->AddCircle(m_pt, 1)));
  EXPECT_EQ(w->SetCurrentBlock(szModel), S_OK);
  EXPECT_EQ(w->AddCircle(m_pt, 1), S_OK);
  EXPECT_EQ(w->CloseDrawing(), S_OK);
  EXPECT_TRUE(FAILED(w->AddCircle(m_pt, 1)));
  EXPECT_EQ(w->EndWriter(), S_OK);
  EXPECT_TRUE(FAILED(w->OpenDrawing(Bstr(Win("template.dxf")))));
  EXPECT_FALSE(Exists("x.dxf"));
}

TEST_F(WriterTest, SettingsAndTemplatesThatCannotBeUsedAreRefused) {
  Write("old.dat", "Version=AC1009\n");
  Write("notdxf.dxf", "This is a text file\nnot a drawing\n");
  Write("empty.dxf", "");
  std::unique_ptr<IDwgWriter, WriterDeleter> w(CreateDwgWriter());
  EXPECT_TRUE(FAILED(w->InitWriter(Bstr(Win("missing.dat")))));
  EXPECT_TRUE(FAILED(w->InitWriter(Bstr(Win("old.dat")))));
  EXPECT_TRUE(FAILED(w->InitWriter(nullptr)));
  ASSERT_EQ(w->InitWriter(Bstr(Win("ADINIT.DAT"))), S_OK);
  for (const char* name : {"notdxf.dxf", "empty.dxf", "missing.dxf"})
    EXPECT_TRUE(FAILED(w->OpenDrawing(Bstr(Win(name))))) << name;
  EXPECT_EQ(Read("notdxf.dxf"), "This is a text file\nnot a drawing\n");  // left as it was
}

TEST_F(WriterTest, AFailedSaveLeavesNoFileBehind) {
  auto w = Opened();
  ASSERT_EQ(w->AddLine(m_pt, m_pt), S_OK);
  // A folder that is a file cannot be written into.
  Write("blocked", "a file");
  EXPECT_TRUE(FAILED(w->SaveDrawing(Bstr(Win("blocked\\out.dxf")))));
  // The target stays what it was until a save succeeds, and no temporary stays.
  EXPECT_EQ(Read("out.dxf"), kMinimalDxf);
  // The same writer saves again: the failed save has left the drawing open and usable.
  EXPECT_TRUE(SUCCEEDED(w->SaveDrawing(Bstr(Win("out.dxf")))));
  size_t nFiles = 0;
  for (const auto& entry : fs::directory_iterator(Path())) nFiles += entry.path().extension() == ".tmp";
  EXPECT_EQ(nFiles, 0u);
  EXPECT_NE(Read("out.dxf"), kMinimalDxf);
}

TEST_F(WriterTest, PolylineArraysAreCheckedAgainstTheirCount) {
  auto w = Opened();
  // Sized for two points: three coordinates, one bulge and two widths per point.
  const double pts[6] = {0, 0, 0, 10, 0, 0}, bulges[2] = {0, 0}, widths[4] = {1, 2, 3, 4};
  // With a count of 0 the arrays are not needed, so null is accepted; with 2 points a null array
  // is refused.
  EXPECT_EQ(w->AddPolyline(nullptr, nullptr, nullptr, 0, 0), S_OK);
  EXPECT_TRUE(FAILED(w->AddPolyline(pts, bulges, widths, -1, 0)));
  EXPECT_TRUE(FAILED(w->AddPolyline(pts, nullptr, widths, 2, 0)));
  EXPECT_EQ(w->AddPolyline(pts, bulges, widths, 2, 1), S_OK);
  const dwgwriter::DxfContent content = Saved(w.get());
  ASSERT_EQ(content.model.size(), 1u);  // the empty one is not written
  EXPECT_TRUE(content.model[0].closed);
  // Five values for each of the two points.
  EXPECT_EQ(content.model[0].vertices.size(), 10u);
}

TEST_F(WriterTest, TextsAndNamesAreWrittenInTheirDxfForm) {
  auto w = Opened();
  // The literal is split after \x7F because a hex escape takes in every hex digit that follows,
  // and d is one. Tab, line feed and DEL each come back as a space.
  EXPECT_EQ(w->AddText(m_pt, 100, 0, Bstr(L"a\tb\nc\x7F" L"d")), S_OK);       // control characters
  // Characters beyond ASCII are written as \U+ and four hex digits, Ø (U+00D8) as \U+00D8. The
  // last one, U+1F600, does not fit four digits and becomes one question mark.
  EXPECT_EQ(w->AddText(m_pt, 100, 0, Bstr(L"%%C9.52 Ø \x4E2D \U0001F600")), S_OK);  // diameter code, non-ASCII
  EXPECT_EQ(w->AddText(m_pt, 100, 0, nullptr), S_OK);
  const double scale[3] = {1, 1, 1};
  EXPECT_EQ(w->AddBlockRef(m_pt, Bstr(L"Valve A"), Bstr(Win("none.dxf")), scale), S_OK);
  EXPECT_EQ(w->AddBlockRef(m_pt, Bstr(L"Ventil\x00D6/1"), Bstr(Win("none.dxf")), scale), S_OK);
  // An empty name is refused and adds nothing, so three texts and two references make the five
  // entities below.
  EXPECT_TRUE(FAILED(w->AddBlockRef(m_pt, Bstr(L""), Bstr(Win("none.dxf")), scale)));
  const dwgwriter::DxfContent content = Saved(w.get());
  ASSERT_EQ(content.model.size(), 5u);
  EXPECT_EQ(content.model[0].text, "a b c d");
  EXPECT_EQ(content.model[1].text, "%%C9.52 \\U+00D8 \\U+4E2D ?");
  EXPECT_EQ(content.model[2].text, "");
  EXPECT_EQ(content.model[3].text, "Valve A");
  EXPECT_EQ(content.model[4].text, "Ventil\\U+00D6_1");
  EXPECT_NE(content.Find("Valve A"), nullptr);
  EXPECT_NE(content.Find("Ventil\\U+00D6_1"), nullptr);
}

TEST_F(WriterTest, BlocksComeFromTheReferenceFileOnceAndElseAreABox) {
  Write("blocks.dxf",
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\nIn\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n250\n"
        "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nEOF\n");
  // The same block name in other case, but with a line where blocks.dxf has a circle: the kind of
  // the entity found later tells which definition was kept.
  Write("other.dxf",
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\nIN\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nEOF\n");
  Write("garbage.dxf", "not a drawing");
  auto w = Opened();
  const double scale[3] = {2, 3, 1};
  const double at[3] = {1000, 1000, 0};
  testing::internal::CaptureStderr();
  EXPECT_EQ(w->AddBlockRef(at, Bstr(L"In"), Bstr(Win("blocks.dxf")), scale), S_OK);
  EXPECT_EQ(w->AddBlockRef(m_pt, Bstr(L"in"), Bstr(Win("other.dxf")), scale), S_OK);  // the first definition stays
  EXPECT_EQ(w->AddBlockRef(m_pt, Bstr(L"MS"), Bstr(Win("blocks.dxf")), scale), S_OK);     // not in the file
  EXPECT_EQ(w->AddBlockRef(m_pt, Bstr(L"MS"), Bstr(Win("blocks.dxf")), scale), S_OK);
  EXPECT_EQ(w->AddBlockRef(m_pt, Bstr(L"MP2"), Bstr(Win("garbage.dxf")), scale), S_OK);   // not DXF
  EXPECT_EQ(w->AddBlockRef(m_pt, Bstr(L"In2"), Bstr(Win("missing.dxf")), nullptr), S_OK);  // no file
  const std::string errors = testing::internal::GetCapturedStderr();
  const dwgwriter::DxfContent content = Saved(w.get());

  ASSERT_EQ(content.model.size(), 6u);
  EXPECT_EQ(content.model[0].scale[0], 2);
  EXPECT_EQ(content.model[0].scale[1], 3);
  EXPECT_EQ(content.model[5].scale[0], 1);  // no scale given: 1
  const dwgwriter::Block* pIn = content.Find("In");
  ASSERT_NE(pIn, nullptr);
  ASSERT_EQ(pIn->entities.size(), 1u);
  EXPECT_EQ(pIn->entities[0].kind, dwgwriter::Entity::Circle);
  // A block without a usable definition becomes four entities. The first starts at x = -500 and
  // the third at y = 500, which fits a box of 1000 by 1000 units centred on the origin.
  for (const char* name : {"MS", "MP2", "In2"}) {
    const dwgwriter::Block* pBox = content.Find(name);
    ASSERT_NE(pBox, nullptr) << name;
    ASSERT_EQ(pBox->entities.size(), 4u) << name;
    EXPECT_EQ(pBox->entities[0].p[0].x, -500) << name;
    EXPECT_EQ(pBox->entities[2].p[0].y, 500) << name;
  }
  // Reported once per name.
  size_t nMs = 0;
  // Searches for the name with its quotes, so that MS inside another word does not count. MS was
  // inserted twice but may be reported once.
  for (size_t pos = errors.find("\"MS\""); pos != std::string::npos; pos = errors.find("\"MS\"", pos + 1)) ++nMs;
  EXPECT_EQ(nMs, 1u) << errors;
  EXPECT_NE(errors.find("\"MP2\""), std::string::npos);
  EXPECT_NE(errors.find("\"In2\""), std::string::npos);
}

TEST_F(WriterTest, TheTemplatesContentStaysAheadOfTheAddedEntities) {
  Write("frame.dxf",
        "999\nmade by hand\n0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\n*Model_Space\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n"
        "0\nBLOCK\n8\n0\n2\nMark\n70\n0\n10\n5\n20\n5\n30\n0\n"
        "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n30\n0\n40\n1\n"
        "0\nENDBLK\n8\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n"
        "0\nTEXT\n8\n0\n10\n0\n20\n-50\n30\n0\n40\n10\n1\nTitle\n"
        "0\nENDSEC\n0\nEOF\n");
  std::unique_ptr<IDwgWriter, WriterDeleter> w(CreateDwgWriter());
  ASSERT_EQ(w->InitWriter(Bstr(Win("ADINIT.DAT"))), S_OK);
  ASSERT_EQ(w->OpenDrawing(Bstr(Win("frame.dxf"))), S_OK);
  static wchar_t szModel[] = L"*MODEL_SPACE";
  ASSERT_EQ(w->SetCurrentBlock(szModel), S_OK);
  const double a[3] = {0, 0, 0}, b[3] = {10, 10, 0};
  ASSERT_EQ(w->AddLine(a, b), S_OK);
  const dwgwriter::DxfContent content = Saved(w.get(), "frame.dxf");
  ASSERT_EQ(content.model.size(), 3u);
  EXPECT_EQ(content.model[0].kind, dwgwriter::Entity::Line);
  EXPECT_EQ(content.model[0].p[1].x, 100);
  EXPECT_EQ(content.model[1].text, "Title");
  // The added line ends at x = 10 and the template's at 100, which tells the two apart and proves
  // the order.
  EXPECT_EQ(content.model[2].p[1].x, 10);
  const dwgwriter::Block* pMark = content.Find("Mark");
  ASSERT_NE(pMark, nullptr);
  EXPECT_EQ(pMark->base.x, 5);
  EXPECT_EQ(content.blocks.size(), 1u);  // the model space block is not copied as a block of its own
  // The template has no such variable, so it must come from the save.
  EXPECT_NE(Read("frame.dxf").find("$INSUNITS"), std::string::npos);
}

}  // namespace
