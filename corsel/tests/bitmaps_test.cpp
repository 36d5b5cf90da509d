// Metafiles to bitmaps, bitmap files, printing a bitmap and the folder test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "AnsweringWork.h"
#include "Bitmaps.h"
#include "LoopPasses.h"
#include "ProgressWnd.h"
#include "port/responder.h"
#include "win/codepage.h"
#include "testsupport/PictureFiles.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WriterFaults.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

template <class T>
T At(const std::vector<unsigned char>& b, size_t off) {
  T v{};
  std::memcpy(&v, b.data() + off, sizeof(T));
  return v;
}

// Stripes of 50 pixels, each of its own colour, over a picture of 1,600 x
// 1,200 pixels: 5.76 MB of rows, more than one band of the bitmap writer.
// Drawn at 98 % of the picture, a stripe covers 49 whole rows.
constexpr int kBandsWidthMm = 400, kBandsHeightMm = 300, kStripe = 50;
COLORREF StripeColour(int k) { return RGB(k * 4, 255 - k * 4, (k * 37) % 256); }

class BitmapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // 4 pixels per millimetre in both directions.
    port::SetDisplayMetrics(SIZE{1600, 1200}, SIZE{400, 300});
  }

  static CString Win(const fs::path& p) { return testsupport::WinPath(p); }

  // A metafile of wMm x hMm filled black over its whole frame.
  fs::path WriteEmf(const std::string& name, int wMm, int hMm) {
    const fs::path path = m_dir / name;
    const RECT rcFrame = {0, 0, wMm * 100, hMm * 100};
    HDC hRef = port::CreateDisplayDC();
    CMetaFileDC dc;
    EXPECT_TRUE(dc.CreateEnhanced(CDC::FromHandle(hRef), Win(path), &rcFrame, L"BMP"));
    dc.FillSolidRect(0, 0, wMm * 4, hMm * 4, RGB(0, 0, 0));
    DeleteEnhMetaFile(dc.CloseEnhanced());
    DeleteDC(hRef);
    return path;
  }

  // The stripes of the picture below (the first nStripes of them), as a metafile.
  fs::path WriteStripes(const std::string& name, int nStripes = kBandsHeightMm * 4 / kStripe) {
    const fs::path emf = m_dir / name;
    const RECT rcFrame = {0, 0, kBandsWidthMm * 100, kBandsHeightMm * 100};
    HDC hRef = port::CreateDisplayDC();
    CMetaFileDC dc;
    EXPECT_TRUE(dc.CreateEnhanced(CDC::FromHandle(hRef), Win(emf), &rcFrame, L"BMP"));
    for (int k = 0; k < nStripes; k++)
      dc.FillSolidRect(0, k * kStripe, kBandsWidthMm * 4, kStripe, StripeColour(k));
    DeleteEnhMetaFile(dc.CloseEnhanced());
    DeleteDC(hRef);
    return emf;
  }

  // The colour of a pixel of a bitmap file, read back through the drawing layer.
  COLORREF PixelOf(const fs::path& bmp, int x, int y) {
    CBitmap bitmap;
    if (!LoadBitmapFile(Win(bmp), bitmap)) return CLR_INVALID;
    HDC hScreen = port::CreateDisplayDC();
    CDC mem;
    mem.CreateCompatibleDC(CDC::FromHandle(hScreen));
    CBitmap* pOld = mem.SelectObject(&bitmap);
    const COLORREF cr = mem.GetPixel(x, y);
    mem.SelectObject(pOld);
    DeleteDC(hScreen);
    return cr;
  }

  testsupport::TempFolder m_folder;
  const fs::path m_dir = m_folder.Path();
};

TEST_F(BitmapFiles, MetafileBecomesBitmapOfTheSameName) {
  const fs::path emf = WriteEmf("Sys1.emf", 100, 50);
  EXPECT_EQ(ConvertToBmp(Win(emf)), 1);
  const fs::path bmp = m_dir / "Sys1.bmp";
  ASSERT_TRUE(fs::exists(bmp));

  // A standard BMP file: the header, then the DIB block as it lay in memory.
  const auto bytes = ReadAll(bmp);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(At<uint32_t>(bytes, 2), bytes.size());
  EXPECT_EQ(At<uint32_t>(bytes, 14), 40u);
  EXPECT_EQ(At<int32_t>(bytes, 18), 400);
  EXPECT_EQ(At<int32_t>(bytes, 22), 200);
  const uint16_t bits = At<uint16_t>(bytes, 28);
  const uint32_t palette = bits <= 8 ? (1u << bits) : 0u;
  EXPECT_EQ(At<uint32_t>(bytes, 10), 14u + 40u + 4u * palette);
  // Three bytes a pixel, rows padded to four bytes: nothing more is written.
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(bytes.size(), 54u + 400u * 3u * 200u);
  EXPECT_EQ(GetBmpSize(Win(bmp)), CSize(400, 200));

  // The drawing fills (0, 0, 392, 196); the 2 % margin right and below is white.
  EXPECT_EQ(PixelOf(bmp, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(bmp, 385, 190), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(bmp, 396, 100), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(bmp, 100, 198), RGB(255, 255, 255));
}

// A metafile written again leaves its bitmap twin as it is when it comes out
// the same and the twin is whole at the size it converts to on the screen
// (and is known to be the one written with the metafile); otherwise the twin
// is made again.
TEST_F(BitmapFiles, ABitmapTwinIsMadeAgainOnlyWhenItsMetafileChanged) {
  const struct {
    const char* szCase;
    int nWidthMm;                  // of the metafile written again (50 before)
    int nPixelsPerMm;              // the screen's then (4 before)
    std::function<void(const fs::path&)> spoil;  // done to the twin before
    bool bKept;
    bool bTrusted = true;  // the twin is known to be the one written with the metafile
  } cases[] = {
      {"the same metafile", 50, 4, {}, true},
      {"a wider metafile", 60, 4, {}, false},
      {"a screen of another resolution", 50, 8, {}, false},
      {"a twin cut short", 50, 4, [](const fs::path& bmp) { fs::resize_file(bmp, fs::file_size(bmp) - 10); }, false},
      {"no twin", 50, 4, [](const fs::path& bmp) { fs::remove(bmp); }, false},
      {"a twin not known to be the metafile's", 50, 4, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    port::SetDisplayMetrics(SIZE{1600, 1200}, SIZE{400, 300});
    const fs::path emf = WriteEmf("Twin.emf", 50, 25);
    const fs::path bmp = m_dir / "Twin.bmp";
    ASSERT_EQ(ConvertToBmp(Win(emf)), 1);
    // A mark in the twin's last pixel row that a conversion does not write.
    {
      std::fstream marked(bmp, std::ios::in | std::ios::out | std::ios::binary);
      marked.seekp(-3, std::ios::end);
      marked.write("\x11\x22\x33", 3);
    }
    if (c.spoil) c.spoil(bmp);
    CBitmapTwin twin(Win(emf), c.bTrusted);
    port::SetDisplayMetrics(SIZE{400 * c.nPixelsPerMm, 300 * c.nPixelsPerMm}, SIZE{400, 300});
    WriteEmf("Twin.emf", c.nWidthMm, 25);
    EXPECT_EQ(twin.Refresh(), 1);
    const auto bytes = ReadAll(bmp);
    ASSERT_GT(bytes.size(), 54u);
    const bool bMarked = std::memcmp(bytes.data() + bytes.size() - 3, "\x11\x22\x33", 3) == 0;
    EXPECT_EQ(bMarked, c.bKept);
    EXPECT_EQ(GetBmpSize(Win(bmp)), CSize(c.nWidthMm * c.nPixelsPerMm, 25 * c.nPixelsPerMm));
  }
}

// A picture larger than one band of the writer (2 MB of rows) is written
// whole, each row in its place: stripes of 50 pixel rows, each of its own
// colour, drawn at 98 % (49 rows a stripe, white beyond), every pixel of
// every row of every band read back from the file's rows (bottom row first).
// So it is on a screen smaller than the picture (its white reaches beyond
// the screen's size), and a picture made again of the same size with
// nothing drawn (its bitmap may take the memory of the last) is white.
TEST_F(BitmapFiles, APictureOfSeveralBandsIsWrittenRowForRow) {
  constexpr int nAllStripes = kBandsHeightMm * 4 / kStripe;
  const struct {
    const char* szCase;
    SIZE screenPixels, screenMm;  // 4 pixels per millimetre each
    int nStripes;
  } cases[] = {
      {"a screen of the picture's size", {1600, 1200}, {400, 300}, nAllStripes},
      {"a screen a quarter of the picture's width and height", {400, 300}, {100, 75}, nAllStripes},
      {"nothing drawn, right after the stripes", {400, 300}, {100, 75}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    port::SetDisplayMetrics(c.screenPixels, c.screenMm);
    const fs::path emf = WriteStripes("Bands.emf", c.nStripes);
    ASSERT_EQ(ConvertToBmp(Win(emf)), 1);
    const std::vector<unsigned char> bytes = ReadAll(m_dir / "Bands.bmp");
    ASSERT_GT(bytes.size(), 54u);
    const int32_t nWidth = At<int32_t>(bytes, 18), nHeight = At<int32_t>(bytes, 22);
    ASSERT_EQ(nWidth, 1600);
    ASSERT_EQ(nHeight, 1200);
    ASSERT_EQ(At<uint16_t>(bytes, 28), 24);
    const size_t nStride = (static_cast<size_t>(nWidth) * 3 + 3) & ~size_t{3};
    ASSERT_GT(nStride * static_cast<size_t>(nHeight), size_t{2} << 20);
    const size_t nOffset = At<uint32_t>(bytes, 10);
    ASSERT_EQ(bytes.size(), nOffset + nStride * static_cast<size_t>(nHeight));
    const int nDrawnWidth = nWidth * 98 / 100, nDrawnHeight = nHeight * 98 / 100, nStripeRows = kStripe * 98 / 100;
    int nWrongRows = 0;
    for (int y = 0; y < nHeight; y++) {
      const bool bStripe = y < nDrawnHeight && y / nStripeRows < c.nStripes;
      const COLORREF crRow = bStripe ? StripeColour(y / nStripeRows) : RGB(255, 255, 255);
      const unsigned char* pRow = bytes.data() + nOffset + static_cast<size_t>(nHeight - 1 - y) * nStride;
      for (int x = 0; x < nWidth; x++) {
        const COLORREF crWanted = x < nDrawnWidth ? crRow : RGB(255, 255, 255);
        const COLORREF cr = RGB(pRow[3 * x + 2], pRow[3 * x + 1], pRow[3 * x]);
        if (cr == crWanted) continue;
        if (++nWrongRows <= 5)
          ADD_FAILURE() << "row " << y << " (from the bottom " << nHeight - 1 - y << "), pixel " << x << ": "
                        << std::hex << cr << " for " << crWanted;
        break;
      }
    }
    EXPECT_EQ(nWrongRows, 0);
  }
}

// Made while work under a progress window lets the window answer, the
// bitmap is the one made without: the event loop ran between its parts (the
// bitmap made, filled, drawn and each band written), and it does not run
// when no such work is under way.
TEST_F(BitmapFiles, TheWindowAnswersBetweenAPicturesPartsAndThePictureStaysTheSame) {
  const fs::path emf = WriteStripes("Answering.emf");
  const fs::path bmp = m_dir / "Answering.bmp";
  ASSERT_EQ(ConvertToBmp(Win(emf)), 1);
  const std::vector<unsigned char> plain = ReadAll(bmp);
  CLoopPasses passes;
  ASSERT_TRUE(passes.Make());
  passes.Count(true);
  ASSERT_EQ(ConvertToBmp(Win(emf)), 1);
  EXPECT_EQ(passes.m_nPasses, 0);
  {
    CProgressWnd progress;
    CAnsweringWork answering(progress, std::chrono::milliseconds(0));
    ASSERT_EQ(ConvertToBmp(Win(emf)), 1);
  }
  passes.Count(false);
  // Three parts before the rows, and three bands of rows.
  EXPECT_GE(passes.m_nPasses, 6);
  EXPECT_TRUE(ReadAll(bmp) == plain);
  // The work ended, nothing answers in its place.
  const int nPasses = passes.m_nPasses;
  passes.Count(true);
  AnswerIfDue();
  EXPECT_EQ(passes.m_nPasses, nPasses);
  passes.Count(false);
  port::PumpMessages();
  passes.DestroyWindow();
}

// Work that lets the window answer begins in a handler, which has held the
// event loop already: its first place answers at once, not a slice later;
// the next answers once a slice has passed since.
TEST(AnsweringWork, TheFirstPlaceAnswersAtOnce) {
  CLoopPasses passes;
  ASSERT_TRUE(passes.Make());
  CProgressWnd progress;
  {
    // The program's slice: the first place answers.
    CAnsweringWork answering(progress);
    passes.Count(true);
    AnswerIfDue();
    passes.Count(false);
    EXPECT_GE(passes.m_nPasses, 1);
  }
  port::PumpMessages();
  {
    // A slice of an hour: the first place answers, the next does not.
    CAnsweringWork answering(progress, std::chrono::hours(1));
    passes.m_nPasses = 0;
    passes.Count(true);
    AnswerIfDue();
    const int nFirst = passes.m_nPasses;
    AnswerIfDue();
    passes.Count(false);
    EXPECT_GE(nFirst, 1);
    EXPECT_EQ(passes.m_nPasses, nFirst);
  }
  port::PumpMessages();
  passes.DestroyWindow();
}

TEST_F(BitmapFiles, FixedSizeMakesTheLongerSide800) {
  const struct {
    int wMm, hMm;
    CSize expected;
  } cases[] = {{100, 50, CSize(800, 400)}, {50, 100, CSize(400, 800)}};
  for (const auto& c : cases) {
    const fs::path emf = WriteEmf("fixed.emf", c.wMm, c.hMm);
    const fs::path bmp = m_dir / "fixed.bmp";
    CConvertEMFToBMP convert;
    EXPECT_EQ(convert.ConvertEMFToBMP(emf.string().c_str(), bmp.string().c_str(), 1), 1);
    EXPECT_EQ(GetBmpSize(Win(bmp)), c.expected) << c.wMm << "x" << c.hMm;
  }
}

// The size comes from the headers; a file whose headers promise rows it does
// not hold, or that is no bitmap, has none.
TEST_F(BitmapFiles, SizeIsReadFromTheHeaders) {
  auto topDown = [] {
    std::string b = testsupport::BitmapFile(7, 5);
    b[22] = static_cast<char>(0xFB), b[23] = b[24] = b[25] = static_cast<char>(0xFF);  // height -5
    return b;
  };
  auto core = [] {
    // The old 12-byte header, 16-bit sizes, 24 bits.
    std::string b(14 + 12 + 12 * 3, '\x40');
    std::fill(b.begin(), b.begin() + 26, '\0');
    b[0] = 'B', b[1] = 'M', b[10] = 26, b[14] = 12, b[18] = 3, b[20] = 3, b[22] = 1, b[24] = 24;
    return b;
  };
  auto depth = [](char nBits) {
    std::string b = testsupport::BitmapFile(4, 4);
    b[28] = nBits;
    return b;
  };
  const struct {
    const char* szName;
    std::string bytes;
    CSize expected;
  } cases[] = {
      {"plain", testsupport::BitmapFile(640, 3), CSize(640, 3)},
      {"top down", topDown(), CSize(7, 5)},
      {"core header", core(), CSize(3, 3)},
      {"rows missing", testsupport::BitmapFile(640, 3, false), CSize(0, 0)},
      {"rows cut short", testsupport::BitmapFile(640, 3).substr(0, 54 + 1920 * 2), CSize(0, 0)},
      {"no depth", depth(0), CSize(0, 0)},
      {"odd depth", depth(7), CSize(0, 0)},
      {"header only", testsupport::BitmapFile(4, 4).substr(0, 20), CSize(0, 0)},
      {"not a bitmap", std::string("GIF89a") + std::string(60, '\0'), CSize(0, 0)},
  };
  for (const auto& c : cases) {
    const fs::path path = m_dir / (std::string(c.szName) + ".bmp");
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(GetBmpSize(Win(path)), c.expected) << c.szName;
  }
  EXPECT_EQ(GetBmpSize(Win(m_dir / "missing.bmp")), CSize(0, 0));
}

TEST_F(BitmapFiles, PathsOutsideTheAnsiCodePageWork) {
  const fs::path sub = m_dir / u8"\u041F\u0440\u043E\u0435\u043A\u0442 \u6E29\u5EA6";
  fs::create_directories(sub);
  const fs::path emf = WriteEmf((sub.filename() / "Sys2.emf").string(), 80, 40);
  EXPECT_EQ(ConvertToBmp(Win(emf)), 1);
  EXPECT_EQ(GetBmpSize(Win(sub / "Sys2.bmp")), CSize(320, 160));
}

TEST_F(BitmapFiles, FailuresAreReportedAndNothingIsOverwritten) {
  // A path that does not end in ".emf" is refused, the file stays as it was.
  const fs::path notEmf = WriteEmf("drawing.dat", 10, 10);
  const auto before = ReadAll(notEmf);
  EXPECT_EQ(ConvertToBmp(Win(notEmf)), 0);
  EXPECT_EQ(ReadAll(notEmf), before);
  EXPECT_EQ(ConvertToBmp(Win(m_dir / "a.emf.d" / "x")), 0);
  EXPECT_EQ(ConvertToBmp(L".emf"), 0);

  // A missing or damaged metafile writes nothing.
  EXPECT_EQ(ConvertToBmp(Win(m_dir / "missing.emf")), 0);
  EXPECT_FALSE(fs::exists(m_dir / "missing.bmp"));
  std::ofstream(m_dir / "broken.emf") << "not a metafile";
  EXPECT_EQ(ConvertToBmp(Win(m_dir / "broken.emf")), 0);
  EXPECT_FALSE(fs::exists(m_dir / "broken.bmp"));

  // A bitmap that cannot be written is a failure.
  const fs::path emf = WriteEmf("Sys3.emf", 20, 10);
  CConvertEMFToBMP convert;
  EXPECT_EQ(convert.ConvertEMFToBMP(Win(emf), Win(m_dir / "no such folder" / "Sys3.bmp"), 0), 0);

  EXPECT_EQ(GetBitmapFromFile(Win(m_dir / "missing.bmp")), nullptr);
  EXPECT_EQ(GetBmpSize(Win(m_dir / "broken.emf")), CSize(0, 0));
  EXPECT_EQ(convert.ConvertBmpToJPG("a.bmp", "a.jpg"), 1);
}

// The bitmap is written a band of rows at a time: a write that fails part
// way (the disk full after a few bands), a read-only folder or a folder in
// its place leave the old bitmap and nothing beside it; through a link the
// file behind it gets the whole new bitmap.
TEST_F(BitmapFiles, AConversionThatCannotWriteKeepsTheOldBitmap) {
  const fs::path emf = WriteEmf("Sys4.emf", 200, 200);
  testsupport::WriterCase c{
      "bitmap", "Sys4.bmp",
      [&](const fs::path& target) {
        CConvertEMFToBMP convert;
        return convert.ConvertEMFToBMP(Win(emf), testsupport::WinPath(target), 0) == 1;
      },
      [](const std::string& bytes) {
        uint32_t nSize = 0;
        if (bytes.size() > 54) std::memcpy(&nSize, bytes.data() + 2, 4);
        return bytes.compare(0, 2, "BM") == 0 && nSize == bytes.size();
      },
      600 * 1024};
  ASSERT_GT(fs::file_size(emf), 0u);
  testsupport::ExpectWriterKeepsOldFile(c);
}

TEST_F(BitmapFiles, BitmapBecomesMetafileAgain) {
  const fs::path emf = WriteEmf("Sys4.emf", 30, 20);
  ASSERT_EQ(ConvertToBmp(Win(emf)), 1);
  const fs::path back = m_dir / "back.emf";
  CConvertEMFToBMP convert;
  EXPECT_EQ(convert.ConvertBMPToEMF((m_dir / "Sys4.bmp").string().c_str(), back.string().c_str()), 1);
  const fs::path bmp = m_dir / "back.bmp";
  EXPECT_EQ(convert.ConvertEMFToBMP(Win(back), Win(bmp), 0), 1);
  EXPECT_EQ(PixelOf(bmp, 5, 5), RGB(0, 0, 0));
}

TEST_F(BitmapFiles, FileSomewhereBelowAFolder) {
  fs::create_directories(m_dir / "tree" / "a" / "b" / "c");
  fs::create_directories(m_dir / "tree" / "d");
  std::wstring tree = Win(m_dir / "tree").GetString();
  EXPECT_EQ(existFileInDir(tree.data()), 0);
  std::ofstream(m_dir / "tree" / "a" / "b" / "c" / "image.bmp") << "x";
  EXPECT_EQ(existFileInDir(tree.data()), 1);
  std::wstring withSlash = tree + L"\\";
  EXPECT_EQ(existFileInDir(withSlash.data()), 1);
  std::wstring missing = Win(m_dir / "none").GetString();
  EXPECT_EQ(existFileInDir(missing.data()), 0);
}

class PrintingBitmaps : public BitmapFiles {
 protected:
  void SetUp() override {
    BitmapFiles::SetUp();
    m_printed = testsupport::FreshOutputFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    port::SetPrintToFileOnly(true);
    port::SetPrintToFileFolder(Win(m_printed));
  }
  void TearDown() override {
    port::SetPrintToFileOnly(false);
    std::error_code ec;
    fs::remove(m_printed, ec);  // only when empty: printed pages stay for people to look at
    BitmapFiles::TearDown();
  }
  fs::path m_printed;
};

TEST_F(PrintingBitmaps, BitmapPrintsToPdf) {
  ASSERT_EQ(ConvertToBmp(Win(WriteEmf("Sys5.emf", 100, 50))), 1);
  port::CScriptedResponder script;
  script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
  PrintBitmap(Win(m_dir / "Sys5.bmp"));
  const CString pdf = port::LastPrintFile();
  ASSERT_FALSE(pdf.IsEmpty());
  const auto bytes = ReadAll(port::NativePath(static_cast<LPCWSTR>(pdf)));
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
}

TEST_F(PrintingBitmaps, UnreadableBitmapAbortsTheJob) {
  port::CScriptedResponder script;
  script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
  script.OnMessageBox(IDOK);
  PrintBitmap(Win(m_dir / "missing.bmp"));
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, CString(L"Error loading bitmap!"));
  for (const auto& e : fs::directory_iterator(m_printed)) EXPECT_NE(e.path().extension(), ".pdf") << e.path();

  // Cancel in the print dialog prints nothing and asks nothing more.
  port::CScriptedResponder cancel;
  cancel.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDCANCEL); });
  PrintBitmap(Win(m_dir / "missing.bmp"));
  EXPECT_EQ(cancel.Shown().size(), 1u);
}

}  // namespace
