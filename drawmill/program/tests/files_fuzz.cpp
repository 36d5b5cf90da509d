// Bounded random-mutation test of what the drafting program reads from its
// program folder when it draws, under AddressSanitizer and UBSan (the drawing
// writer, which reads them, is compiled into this test): the writer's
// settings, the empty drawing template, the reference drawing of the blocks,
// a per-model block drawing and the block settings, each damaged in turn (raw
// damage, group values no drawing can have, lines cut, repeated or taken out),
// give a complete drawing or the failure message, never a crash. The fixture
// projects' systems are drawn piping and wiring. The generator is seeded, so a
// failure repeats.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DwgWriter.h"
#include "Generation.h"
#include "Mutate.h"
#include "SymbolFixture.h"

namespace {

namespace fs = std::filesystem;

// Values of DXF groups and settings that no drawing or setting holds.
const char* const kValues[] = {"", "-1", "0", "1e308", "-1e308", "nan", "inf", "99999999999999999999", "2147483648",
                               "-2147483649", "AC1009", "AC1015", "SECTION", "ENDSEC", "EOF", "BLOCK", "ENDBLK",
                               "INSERT", "LWPOLYLINE", "In", "*Model_Space", "\xFF\xFE"};

// A damaged copy of a line-based file (DXF group codes and values, INI-like
// settings): raw damage one time in four; else lines replaced by values,
// taken out, cut or repeated (a few times, or past a thousand).
std::string DamagedLines(const std::string& seed, std::mt19937& rng) {
  auto pick = [&rng](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
  static const std::vector<unsigned char> interesting{'\n', '\r', '0', '9', '-', '.', '=', ';', ' ', 0, 0xFF};
  if (pick(4) == 0) return fuzz::Mutated(seed, rng, interesting);
  std::vector<std::string> lines;
  std::istringstream in(seed);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (size_t k = 1 + pick(6); k > 0 && !lines.empty(); --k) {
    const size_t at = pick(lines.size());
    switch (pick(4)) {
      case 0: lines[at] = kValues[pick(std::size(kValues))]; break;
      case 1: lines.erase(lines.begin() + static_cast<long>(at)); break;
      case 2: lines.resize(at); break;
      default: {
        const size_t n = pick(10) == 0 ? 1001 : 1 + pick(3);
        const size_t len = std::min(lines.size() - at, 1 + pick(6));
        const std::vector<std::string> piece(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(at + len));
        for (size_t i = 0; i < n; ++i) lines.insert(lines.begin() + static_cast<long>(at), piece.begin(), piece.end());
        break;
      }
    }
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The symbol tests' program folder, with the writer compiled into this test
// (so that its reading is checked too) and every modal answered.
class FilesFuzz : public symbols::SymbolTest {
 protected:
  void SetUp() override {
    SymbolTest::SetUp();
    m_previous = CDwgDocument::SetWriterFactory([] { return CreateDwgWriter(); });
    port::SetModalResponder(&m_quiet);
  }
  void TearDown() override {
    port::SetModalResponder(nullptr);
    CDwgDocument::SetWriterFactory(m_previous);
    SymbolTest::TearDown();
  }

  // Every question answered No, every message OK; the failure message counted.
  class CQuiet : public port::CModalResponder {
   public:
    port::CModalReply Answer(port::CModalRequest& r) override {
      if (r.strText == L"The CAD drawing (DXF) could not be written.") ++nFailures;
      return port::CModalReply((r.nType & 0xF) == MB_YESNO ? IDNO : IDOK);
    }
    int nFailures = 0;
  };

  testsupport::TempFolder m_projects;
  CQuiet m_quiet;
  CDwgDocument::WriterFactory m_previous;
};

TEST_F(FilesFuzz, DamagedProgramFilesGiveADrawingOrTheMessage) {
  CProject& project = m_project;
  ASSERT_TRUE(project.OpenProjectData(testsupport::WinPath(fs::path(DRAWMILL_FIXTURE_DIR) / "two-pipe.vrf")));
  ASSERT_GT(project.GetUnitSystemCount(), 0);
  const char* const files[] = {"ADINIT.DAT", "Frame.dxf", "Block.dxf", "Block.ini"};
  std::vector<std::string> seeds;
  for (const char* file : files) seeds.push_back(testsupport::ReadFile(m_program.Path() / file));
  // A per-model block drawing the fixture's units insert.
  std::vector<fs::path> blocks;
  for (const auto& entry : fs::directory_iterator(m_program.Path() / "Block")) blocks.push_back(entry.path());
  std::sort(blocks.begin(), blocks.end());
  ASSERT_FALSE(blocks.empty());
  m_projects.Write("Plan.vrf", "a project");
  std::mt19937 rng(1612);
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  int nDrawings = 0;
  for (int n = 0; n < fuzz::Cases(200); ++n) {
    // One file damaged, the others as the program folder holds them.
    const size_t which = pick(std::size(files) + 1);
    fs::path damaged;
    std::string original;
    if (which < std::size(files)) {
      damaged = m_program.Path() / files[which];
      original = seeds[which];
    } else {
      damaged = blocks[pick(blocks.size())];
      original = testsupport::ReadFile(damaged);
    }
    testsupport::WriteFile(damaged, DamagedLines(original, rng));
    CUnitSystem* pSystem = project.GetUnitSystemAt(static_cast<int>(pick(static_cast<size_t>(project.GetUnitSystemCount()))));
    const BOOL bPiping = pick(2) == 0;
    const int nFailuresBefore = m_quiet.nFailures;
    CString szWritten;
    const BOOL bDrawn = GenerateCadDrawing(m_projects.Win("Plan.vrf"), pSystem, kDrawingOrigin, bPiping, &szWritten);
    if (bDrawn && m_quiet.nFailures == nFailuresBefore) {
      // A drawing that says it was written is a whole DXF file.
      const std::string drawing = testsupport::ReadFile(port::NativePath(szWritten.GetString()));
      ASSERT_NE(drawing.find("SECTION"), std::string::npos) << "case " << n;
      ASSERT_NE(drawing.rfind("EOF"), std::string::npos) << "case " << n;
      ++nDrawings;
    } else {
      EXPECT_GT(m_quiet.nFailures, nFailuresBefore) << "case " << n << ": no drawing and no message";
    }
    testsupport::WriteFile(damaged, original);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(nDrawings, 0);
}

}  // namespace
