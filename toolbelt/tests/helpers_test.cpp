/*
 * Checks the helpers of HHelpers.h: text tables, bitmap loading, scaling and JPEG conversion, pen
 * and brush selection, clipboard text and file-type registration. The image tests write a
 * two-coloured bitmap, run one helper on it and look at sizes and at pixels well inside each
 * colour, with JPEG results decoded by libjpeg itself. The registration tests redirect the
 * configuration and data folders to a temporary folder through environment variables, then read
 * back the registry keys and the desktop files. Failure cases check the returned result and also
 * that no file was changed or created.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "HHelpers.h"
#include "testsupport/Clipboard.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WriterFaults.h"

namespace {

using testsupport::TempProgramFolder;

// ---------------------------------------------------------------------------
// Text tables

TEST(HStrMatrix, RowsAtLineFeedsCellsAtBlanks) {
  // Splitting at line feeds gives "a b", "c" with a carriage return, an empty piece and "d   e f".
  // The empty piece is dropped, which leaves three rows, and the run of blanks after "d" separates
  // cells only once.
  HStrMatrix matrix(L"a b\nc\r\n\nd   e f");
  ASSERT_EQ(3, matrix.GetRowCount());
  // Rows may differ in length. The count here equals the two cells of the first row although the
  // last row has three, so it is no upper limit for getColumn: column 2 still gives "f".
  EXPECT_EQ(2, matrix.GetColumnCount());
  EXPECT_EQ((std::vector<CString>{L"a", L"b"}), matrix.getRow(0));
  EXPECT_EQ((std::vector<CString>{L"c"}), matrix.getRow(1));
  EXPECT_EQ((std::vector<CString>{L"d", L"e", L"f"}), matrix.getRow(2));
  // Rows too short for the column are left out instead of giving an empty cell. Row 1 has only
  // "c", so the result is "b" and "e", and a position in it is not a row number.
  EXPECT_EQ((std::vector<CString>{L"b", L"e"}), matrix.getColumn(1));
  EXPECT_EQ((std::vector<CString>{L"f"}), matrix.getColumn(2));
  EXPECT_TRUE(matrix.getColumn(3).empty());
  // Out of range rows are empty, never some other row.
  EXPECT_TRUE(matrix.getRow(7).empty());
  EXPECT_TRUE(matrix.getRow(-1).empty());
  EXPECT_TRUE(matrix.getColumn(-1).empty());
}

TEST(HStrMatrix, CarriageReturnIsRemovedAfterSplitting) {
  // The blank splits the line into "a" and a lone carriage return, and removing that return leaves
  // an empty second cell. If it were removed before splitting, the blank would be the last
  // character of the line.
  HStrMatrix matrix(L"a \r\n");
  ASSERT_EQ(1, matrix.GetRowCount());
  EXPECT_EQ((std::vector<CString>{L"a", L""}), matrix.getRow(0));

  HStrMatrix empty(L"\n\n");
  EXPECT_EQ(0, empty.GetRowCount());
  EXPECT_EQ(0, empty.GetColumnCount());
  EXPECT_TRUE(empty.getRow(0).empty());
}

// ---------------------------------------------------------------------------
// Bitmaps

const COLORREF kLeft = RGB(200, 30, 40);
// The two colours lie 180 apart in red and in blue, far beyond the tolerances of 8 and 12 used
// below, so Near cannot take one for the other.
const COLORREF kRight = RGB(20, 60, 220);

// A 24-bit .bmp of width x height, left half kLeft, right half kRight.
void WriteTwoColourBmp(const CString& path, int nWidth, int nHeight) {
  // Rows of a bitmap start at multiples of four bytes, so the row length is rounded up: a width of
  // 10 needs 30 bytes and gets 32, while a width of 12 needs 36 and stays at 36.
  const int nStride = (nWidth * 3 + 3) & ~3;
  // The vector starts out filled with zeros, so the header fields not set below and the padding at
  // the row ends are 0. With 24 bits per pixel there is no colour table, and the rows follow the
  // header directly.
  std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(nStride) * nHeight);
  BITMAPINFOHEADER* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  pHeader->biSize = sizeof(BITMAPINFOHEADER);
  pHeader->biWidth = nWidth;
  // A positive height means that the bottom row is stored first. It makes no difference to this
  // picture, because all its rows are equal.
  pHeader->biHeight = nHeight;
  pHeader->biPlanes = 1;
  pHeader->biBitCount = 24;
  pHeader->biCompression = BI_RGB;
  unsigned char* pRows = dib.data() + sizeof(BITMAPINFOHEADER);
  for (int y = 0; y < nHeight; ++y) {
    for (int x = 0; x < nWidth; ++x) {
      const COLORREF cr = x < nWidth / 2 ? kLeft : kRight;
      unsigned char* p = pRows + y * nStride + x * 3;
      // Bitmap pixels are stored as blue, green, red, the reverse of the order of the arguments of
      // RGB.
      p[0] = GetBValue(cr);
      p[1] = GetGValue(cr);
      p[2] = GetRValue(cr);
    }
  }
  // ASSERT_TRUE leaves only this helper when it fails. The calling test is marked as failed but
  // goes on, and its own load or conversion then fails as well.
  ASSERT_TRUE(port::WriteBmpFile(path, dib.data(), dib.size()));
}

// Compares channel by channel, so a large difference in one channel cannot be balanced by the
// others. The channel bytes are promoted to int before the subtraction, which may therefore go
// below zero ahead of std::abs.
bool Near(COLORREF a, COLORREF b, int nTolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

TEST(HImageFunc, LoadsABitmapFileAtItsOwnSize) {
  TempProgramFolder folder;
  WriteTwoColourBmp(folder.Win("picture.bmp"), 12, 6);
  CBitmap bitmap;
  ASSERT_TRUE(HImageFunc::LoadBitmapFile(folder.Win("picture.bmp"), bitmap));
  BITMAP bm = {};
  bitmap.GetBitmap(&bm);
  EXPECT_EQ(12, bm.bmWidth);
  EXPECT_EQ(6, bm.bmHeight);

  CBitmap* pBitmap = HImageFunc::GetBitmapFromFile(folder.Win("picture.bmp"));
  ASSERT_NE(nullptr, pBitmap);
  // GetBitmapFromFile hands over a CBitmap that the caller owns and has to delete. On failure it
  // gives a null pointer, as the missing file below shows.
  delete pBitmap;

  CBitmap missing;
  EXPECT_FALSE(HImageFunc::LoadBitmapFile(folder.Win("missing.bmp"), missing));
  EXPECT_EQ(nullptr, missing.GetSafeHandle());
  EXPECT_EQ(nullptr, HImageFunc::GetBitmapFromFile(folder.Win("missing.bmp")));
}

TEST(HImageFunc, ScalesABitmapAndKeepsTheSource) {
  TempProgramFolder folder;
  WriteTwoColourBmp(folder.Win("picture.bmp"), 20, 10);
  CBitmap source;
  ASSERT_TRUE(HImageFunc::LoadBitmapFile(folder.Win("picture.bmp"), source));
  CBitmap target;
  // The target is passed in without a bitmap and gets one of exactly the size asked for. Width and
  // height grow by different factors here, 2 and 3, so the proportions of the source are not kept.
  HImageFunc::ScaleBitmap(&source, target, 40, 30);
  BITMAP bm = {};
  ASSERT_NE(nullptr, target.GetSafeHandle());
  target.GetBitmap(&bm);
  EXPECT_EQ(40, bm.bmWidth);
  EXPECT_EQ(30, bm.bmHeight);
  source.GetBitmap(&bm);
  EXPECT_EQ(20, bm.bmWidth);

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* pOld = dc.SelectObject(&target);
  // The colours meet at x = 20 in the scaled picture, where scaling may blend them. Columns 2 and
  // 37 are far from that edge.
  EXPECT_TRUE(Near(kLeft, dc.GetPixel(2, 15), 8));
  EXPECT_TRUE(Near(kRight, dc.GetPixel(37, 15), 8));
  // A bitmap should not be destroyed while a device context has it selected, so the old one goes
  // back before target and dc leave their scope.
  dc.SelectObject(pOld);
}

// Decodes a JPEG file with libjpeg; false when it is not a readable JPEG.
bool ReadJpeg(const std::string& path, int& nWidth, int& nHeight, std::vector<unsigned char>& rgb) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  unsigned char magic[2] = {0, 0};
  // Files that do not begin with the JPEG marker are turned away before libjpeg sees them, because
  // the standard error handler set below ends the whole process on a fatal error instead of
  // returning.
  const bool bJpeg = std::fread(magic, 1, 2, file) == 2 && magic[0] == 0xFF && magic[1] == 0xD8;
  // The check has consumed two bytes, and libjpeg must read the file from its start.
  std::rewind(file);
  if (!bJpeg) {
    std::fclose(file);
    return false;
  }
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_decompress, which may already report
  // an error through it.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  // Must stand between the two calls around it: jpeg_read_header sets the default output colour
  // space, and jpeg_start_decompress fixes the one in use.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // The output size is valid only after jpeg_start_decompress, so the buffer cannot be sized
  // earlier.
  nWidth = static_cast<int>(cinfo.output_width);
  nHeight = static_cast<int>(cinfo.output_height);
  rgb.resize(static_cast<size_t>(nWidth) * nHeight * 3);
  // jpeg_read_scanlines moves output_scanline forward by the rows it delivers, which both ends the
  // loop and picks the place of the next row in the buffer.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * nWidth * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  return true;
}

TEST(HImageFunc, ConvertsABitmapFileToAJpegThatAReaderOpens) {
  TempProgramFolder folder;
  WriteTwoColourBmp(folder.Win("diagram.bmp"), 64, 32);
  // A folder that does not exist cannot take the JPEG.
  EXPECT_FALSE(HImageFunc::BmpFileToJpeg(folder.Win("diagram.bmp"), folder.Win("result\\diagram.jpg")));
  std::filesystem::create_directories(folder.Native("result"));
  // The folder was created as "result" and is addressed as "RESULT", while the file is then read
  // from "result". The conversion must therefore find existing folders without regard to case, as
  // on Windows, even where the native file system tells them apart.
  ASSERT_TRUE(HImageFunc::BmpFileToJpeg(folder.Win("diagram.bmp"), folder.Win("RESULT\\diagram.jpg")));
  int nWidth = 0, nHeight = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(ReadJpeg(folder.Native("result/diagram.jpg"), nWidth, nHeight, rgb));
  EXPECT_EQ(64, nWidth);
  EXPECT_EQ(32, nHeight);
  // Rows are packed without padding, so pixel (8, 16) of the 64 wide picture starts at byte (16 *
  // 64 + 8) * 3 = 3096.
  auto pixel = [&](int x, int y) {
    const unsigned char* p = rgb.data() + (static_cast<size_t>(y) * nWidth + x) * 3;
    return RGB(p[0], p[1], p[2]);
  };
  // JPEG is lossy, hence the wider tolerance of 12. Columns 8 and 56 keep away from the edge at
  // 32, where compression blurs the colours.
  EXPECT_TRUE(Near(kLeft, pixel(8, 16), 12));
  EXPECT_TRUE(Near(kRight, pixel(56, 16), 12));
}

TEST(HImageFunc, ConvertsInFoldersWhoseNamesTheAnsiCodePageCannotSpell) {
  TempProgramFolder folder;
  const std::string strFolder = "\xd0\xa1\xd1\x85\xd0\xb5\xd0\xbc\xd0\xb0 \xe5\x9b\xbe";  // "Схема 图"
  std::filesystem::create_directories(folder.Native(strFolder));
  WriteTwoColourBmp(folder.Win(strFolder + "/plan.bmp"), 16, 8);
  // Copies the bitmap's bytes to a plain name, so that the last case below has only its target in
  // the folder with the special name.
  folder.Write("plain.bmp", folder.Read(strFolder + "/plan.bmp"));
  // The cases put the special folder on both sides, on the source only and on the target only,
  // because source and target paths are opened separately and each may fail alone.
  struct Case {
    std::string bmp, jpg;
  } cases[] = {
      {strFolder + "/plan.bmp", strFolder + "/plan.jpg"},
      {strFolder + "/plan.bmp", "plain.jpg"},
      {"plain.bmp", strFolder + "/other.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jpg);
    ASSERT_TRUE(HImageFunc::BmpFileToJpeg(folder.Win(c.bmp), folder.Win(c.jpg)));
    int nWidth = 0, nHeight = 0;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(ReadJpeg(folder.Native(c.jpg), nWidth, nHeight, rgb));
    EXPECT_EQ(16, nWidth);
  }
  // The JPEG cannot go to a folder that does not exist.
  EXPECT_FALSE(HImageFunc::BmpFileToJpeg(folder.Win(strFolder + "/plan.bmp"), folder.Win(strFolder + "/none/x.jpg")));
}

TEST(HImageFunc, ConversionOfAMissingBitmapFailsAndKeepsTheOldJpeg) {
  TempProgramFolder folder;
  folder.Write("old.jpg", "old");
  EXPECT_FALSE(HImageFunc::BmpFileToJpeg(folder.Win("missing.bmp"), folder.Win("old.jpg")));
  // A failed conversion must leave the target as it was: an existing file keeps its content, and
  // further down a new one is not even created.
  EXPECT_EQ("old", folder.Read("old.jpg"));
  folder.Write("text.bmp", "not a bitmap");
  EXPECT_FALSE(HImageFunc::BmpFileToJpeg(folder.Win("text.bmp"), folder.Win("new.jpg")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("new.jpg")));
  EXPECT_FALSE(HImageFunc::BmpFileToJpeg(L"", L""));
}

// The JPEG under a full disk, a read-only folder, a folder in its place and a
// link, written directly and through the staging folder (a name the ANSI code
// page cannot spell).
TEST(HImageFunc, AConversionKeepsTheOldJpegUnderFaults) {
  TempProgramFolder folder;
  WriteTwoColourBmp(folder.Win("diagram.bmp"), 64, 32);
  // The fault helper passes native paths, while BmpFileToJpeg takes Windows ones, so the target is
  // converted here. The source is the same valid bitmap in each run, so a failure comes from the
  // target side.
  const auto convert = [&](const std::filesystem::path& target) {
    return HImageFunc::BmpFileToJpeg(folder.Win("diagram.bmp"), testsupport::WinPath(target));
  };
  // A JPEG begins with FF D8, and the next marker begins with FF again. Text shorter than three
  // bytes simply compares as different.
  const auto isJpeg = [](const std::string& bytes) { return bytes.compare(0, 3, "\xFF\xD8\xFF") == 0; };
  const testsupport::WriterCase cases[] = {
      {"direct", "diagram.jpg", convert, isJpeg},
      {"staged", "\xd0\xa1\xd1\x85\xd0\xb5\xd0\xbc\xd0\xb0.jpg", convert, isJpeg},  // "Схема.jpg"
  };
  for (const auto& c : cases) testsupport::ExpectWriterKeepsOldFile(c);
}

// ---------------------------------------------------------------------------
// Drawing state

TEST(HDcSetting, SelectsPenAndBrushAndRestoresThem) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&dc, 20, 20);
  CBitmap* pOldBitmap = dc.SelectObject(&canvas);
  // The handles are noted before any HDcSetting exists, as they are what must be selected again at
  // the end.
  const HGDIOBJ hPenBefore = dc.GetCurrentPen()->GetSafeHandle();
  const HGDIOBJ hBrushBefore = dc.GetCurrentBrush()->GetSafeHandle();
  {
    // Red is the pen and blue the brush, which the pixels below prove: (0, 10) lies on the outline
    // of the rectangle and (10, 10) in its filling.
    HDcSetting setting(&dc, PS_SOLID, 1, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_NE(hPenBefore, dc.GetCurrentPen()->GetSafeHandle());
    dc.Rectangle(0, 0, 20, 20);
    // A second set gives back what the first selected before selecting anew.
    setting.set(&dc, PS_SOLID, 1, RGB(0, 255, 0), RGB(0, 255, 0));
    // Covers only the pixels 15 to 19 in both directions, so (17, 17) shows the second setting
    // while the two points of the first one stay as they were drawn.
    dc.Rectangle(15, 15, 20, 20);
  }
  // The destructor must bring back the objects from before the first setting. Had the second set()
  // taken the red pen for the old one, this comparison would fail.
  EXPECT_EQ(hPenBefore, dc.GetCurrentPen()->GetSafeHandle());
  EXPECT_EQ(hBrushBefore, dc.GetCurrentBrush()->GetSafeHandle());
  EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(0, 10));
  EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(10, 10));
  EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(17, 17));
  // The canvas is declared after dc and so is destroyed first. It has to be out of the context by
  // then.
  dc.SelectObject(pOldBitmap);

  HDcSetting nothing(nullptr, PS_SOLID, 1, 0, 0);  // no context: nothing to do
}

// ---------------------------------------------------------------------------
// Clipboard

using testsupport::PutOnClipboard;

TEST(HCommonFunc, ReadsACopyOfTheClipboardTextAndEmptiesIt) {
  PutOnClipboard(L"R410A 28.0 kW \u00d8");
  const CString strText = HCommonFunc::getClipBoard(nullptr);
  EXPECT_EQ(CString(L"R410A 28.0 kW \u00d8"), strText);
  HCommonFunc::EmptyClipboard(nullptr);
  EXPECT_EQ(CString(L"R410A 28.0 kW \u00d8"), strText);  // the copy outlives the clipboard's content
  EXPECT_TRUE(HCommonFunc::getClipBoard(nullptr).IsEmpty());
}

// ---------------------------------------------------------------------------
// File-type registration

CString ReadDefaultValue(const CString& strKey, bool& bExists) {
  HKEY hKey = nullptr;
  // The key's existence is reported apart from its text, because a key may exist with an empty
  // default value, as NullFile does below.
  bExists = RegOpenKeyExW(HKEY_CLASSES_ROOT, strKey.GetString(), 0, KEY_READ, &hKey) == ERROR_SUCCESS;
  if (!bExists) return CString();
  wchar_t szValue[1024] = {0};
  // The size is counted in bytes, not in characters, both on entry and on return.
  DWORD cb = sizeof(szValue);
  DWORD dwType = 0;
  const bool bRead =
      RegQueryValueExW(hKey, L"", nullptr, &dwType, reinterpret_cast<BYTE*>(szValue), &cb) == ERROR_SUCCESS;
  RegCloseKey(hKey);
  EXPECT_TRUE(bRead) << strKey.GetString();
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), dwType);
  return CString(szValue);
}

// Registry and desktop files go to the test's own folders.
class RegisterExtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program lives in a folder whose name needs quoting in a command.
    std::filesystem::create_directories(m_folder.Native("my $app"));
    // The expected command lines are built from ProgramFile(), so the folder has to be set before
    // a test registers anything.
    port::SetProgramFolder(port::WindowsPath(m_folder.Native("my $app")));
  }
  static CString ProgramFile() {
    wchar_t sz[780] = {0};
    GetModuleFileNameW(nullptr, sz, 780);
    return sz;
  }

  // The order of these members matters. The folder comes first because both variables take their
  // values from it, and as members are destroyed in reverse, the environment objects go before the
  // folder does.
  TempProgramFolder m_folder;
  testsupport::ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.Native("config")};
  testsupport::ScopedEnvironment m_data{"XDG_DATA_HOME", m_folder.Native("data")};
};

TEST_F(RegisterExtTest, WritesTheClassRootKeys) {
  // The extension key names the document type, and the icon and open command stand under that
  // type, so the checks below follow the same path as the shell.
  HRegisterExt::regiserFileExt(L".abc", L"Abc.Document", L"C:\\Icons\\abc.ico,0", true);
  bool bExists = false;
  EXPECT_EQ(CString(L"Abc.Document"), ReadDefaultValue(L".abc", bExists));
  EXPECT_TRUE(bExists);
  EXPECT_EQ(CString(L""), ReadDefaultValue(L".abc\\ShellNew\\NullFile", bExists));
  EXPECT_TRUE(bExists);
  EXPECT_EQ(CString(L"C:\\Icons\\abc.ico,0"), ReadDefaultValue(L"Abc.Document\\DefaultIcon", bExists));
  // Both the program and the %1 placeholder are in quotes, as each may contain blanks; the program
  // folder "my $app" does.
  EXPECT_EQ(L"\"" + ProgramFile() + L"\" \"%1\"", ReadDefaultValue(L"Abc.Document\\shell\\open\\command", bExists));
  EXPECT_TRUE(bExists);
}

TEST_F(RegisterExtTest, NoIconAndNoOpenCommandWriteNeitherKey) {
  HRegisterExt::regiserFileExt(L".xyz", L"Xyz.Document", L"", false);
  bool bExists = false;
  EXPECT_EQ(CString(L"Xyz.Document"), ReadDefaultValue(L".xyz", bExists));
  ReadDefaultValue(L"Xyz.Document\\DefaultIcon", bExists);
  EXPECT_FALSE(bExists);
  ReadDefaultValue(L"Xyz.Document\\shell\\open\\command", bExists);
  EXPECT_FALSE(bExists);
  EXPECT_FALSE(std::filesystem::exists(m_folder.Native("data/applications/vrfsuite-xyz.document.desktop")));

  // Empty names write nothing at all.
  HRegisterExt::regiserFileExt(L"", L"", L"icon", true);
  ReadDefaultValue(L"\\DefaultIcon", bExists);
  EXPECT_FALSE(bExists);
}

TEST_F(RegisterExtTest, WritesAMimeTypeAndADesktopEntryThatOpensWithTheProgram) {
  m_folder.Write("my $app/vrf.png", "png");
  HRegisterExt::regiserFileExt(L".vrf", L"Vrf.Project", port::WindowsPath(m_folder.Native("my $app/vrf.png")).c_str(),
                               true);
  // The file name is built from the type name in lower case: "Vrf.Project" gives
  // vrfsuite-vrf.project.xml. The MIME type uses the same form after "application/x-".
  const std::string mime = m_folder.Read("data/mime/packages/vrfsuite-vrf.project.xml");
  EXPECT_NE(std::string::npos, mime.find("<mime-type type=\"application/x-vrf.project\">")) << mime;
  EXPECT_NE(std::string::npos, mime.find("<glob pattern=\"*.vrf\"/>")) << mime;

  const std::string desktopPath = m_folder.Native("data/applications/vrfsuite-vrf.project.desktop");
  const std::string entry = testsupport::ReadFile(desktopPath);
  const std::string program = port::NativePath(ProgramFile().GetString());
  // Inside the quotes "$" is escaped by a backslash, which the string rule doubles.
  std::string quoted;
  // Builds the expected text by itself: two backslashes go in front of each "$", so "my $app"
  // becomes "my \\$app" in the file.
  for (char c : program) {
    if (c == '$') quoted += "\\\\";
    quoted += c;
  }
  EXPECT_NE(std::string::npos, entry.find("Exec=\"" + quoted + "\" %f\n")) << entry;
  EXPECT_NE(std::string::npos, entry.find("MimeType=application/x-vrf.project;\n")) << entry;
  EXPECT_NE(std::string::npos, entry.find("Icon=" + m_folder.Native("my $app/vrf.png") + "\n")) << entry;

  // The checks above have already run here. Only the validation by the external tool is left out
  // when it is not installed.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "desktop-file-validate is not installed";
  }
  const std::string command = "desktop-file-validate '" + desktopPath + "' >/dev/null 2>&1";
  EXPECT_EQ(0, std::system(command.c_str()));
}

TEST_F(RegisterExtTest, MimeDatabaseKnowsTheExtensionWhenTheToolIsInstalled) {
  if (std::system("command -v update-mime-database >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "update-mime-database is not installed";
  }
  HRegisterExt::regiserFileExt(L".abc", L"Abc.Document", L"", true);
  // The test never runs update-mime-database itself, so globs2 can exist only if the registration
  // did. The search leaves out the weight that stands before the type in each line.
  const std::string globs = m_folder.Read("data/mime/globs2");
  EXPECT_NE(std::string::npos, globs.find("application/x-abc.document:*.abc")) << globs;
}

TEST_F(RegisterExtTest, ExtensionsThatAreNoPlainNameWriteNoDesktopFiles) {
  // The extension holds path separators and parent folders, so it must not reach a file name or a
  // pattern. The document type is a normal one, so the extension alone has to stop both files.
  HRegisterExt::regiserFileExt(L".a/../../b", L"Odd.Document", L"", true);
  EXPECT_FALSE(std::filesystem::exists(m_folder.Native("data/mime/packages/vrfsuite-odd.document.xml")));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Native("data/applications/vrfsuite-odd.document.desktop")));
}

}  // namespace
