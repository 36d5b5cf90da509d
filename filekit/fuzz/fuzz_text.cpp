// Damaged text: text files read line by line in their three encodings and
// rewritten as UTF-8, and random bytes and texts through twenty code pages.
// Conversions must stay inside their buffers and give the length they announce.
#include <vector>

#include "FileTools.h"
#include "Mutate.h"
#include "testsupport/TempFolder.h"
#include "afx.h"

namespace {

class FuzzText : public testsupport::TempFolderTest {};

TEST_F(FuzzText, MutatedTextFilesReadLineByLine) {
  const std::wstring text = L"first line\r\nCaf\u00e9 \u4e2d\u6587\n\r\nlast without end";
  const std::string seeds[] = {port::WideToMultiByte(text, CP_ACP), "\xEF\xBB\xBF" + port::WideToMultiByte(text, CP_UTF8),
                               "\xFF\xFE" + port::ToUtf16LE(text)};
  const std::vector<unsigned char> interesting = {0x00, 0x0A, 0x0D, 0x80, 0xC3, 0xE4, 0xD8, 0xDC, 0xFE, 0xFF, 0xEF, 0xBB, 0xBF};
  std::mt19937 rng(1252);
  for (int iteration = 0; iteration < fuzz::Cases(150); ++iteration) {
    Write("case.txt", fuzz::Mutated(seeds[iteration % 3], rng, interesting));
    CStdioFile file;
    ASSERT_TRUE(file.Open(Win("case.txt"), CFile::modeRead | CFile::typeText));
    CString line;
    wchar_t buffer[7];
    for (int n = 0; n < 1000; ++n) {
      if (n % 2 ? !file.ReadString(line) : !file.ReadString(buffer, 7)) break;
    }
    file.Close();
    if (iteration % 8 == 0) UnicodeToUtf8(Win("case.txt"), Win("case.utf8"));
  }
}

const UINT kCodePages[] = {437,  850,  874,  932,  936,  949,   950,   1250,  1251,  1252,
                           1253, 1254, 1255, 1256, 1257, 1258, 20127, 28591, 54936, CP_UTF8};

TEST(FuzzCodePages, RandomBytesAndTextsConvertWithinTheirBuffers) {
  std::mt19937 rng(936);
  for (UINT cp : kCodePages) {
    SCOPED_TRACE(cp);
    for (int iteration = 0; iteration < fuzz::Cases(200); ++iteration) {
      // Bytes to text: the size asked for first is the size written.
      std::vector<char> bytes(rng() % 40);
      for (auto& b : bytes) b = static_cast<char>(rng() % 4 ? rng() : "\x81\x8E\xA1\xC3\xE0\xF0\xFF"[rng() % 7]);
      const int nBytes = static_cast<int>(bytes.size());
      const int needed = MultiByteToWideChar(cp, 0, bytes.data(), nBytes, nullptr, 0);
      ASSERT_GE(needed, 0);
      std::unique_ptr<wchar_t[]> wide(new wchar_t[needed + 1]);
      if (needed) {
        ASSERT_EQ(needed, MultiByteToWideChar(cp, 0, bytes.data(), nBytes, wide.get(), needed));
        if (needed > 1) {  // a buffer of 0 would ask for the size
          EXPECT_EQ(0, MultiByteToWideChar(cp, 0, bytes.data(), nBytes, wide.get(), needed - 1));
        }
      }
      // Text to bytes, lone surrogates and unassigned characters included.
      std::wstring text(rng() % 30, L' ');
      for (auto& c : text) {
        switch (rng() % 4) {
          case 0: c = static_cast<wchar_t>(rng() % 0x80); break;
          case 1: c = static_cast<wchar_t>(0xD800 + rng() % 0x800); break;
          case 2: c = static_cast<wchar_t>(rng() % 0x10000); break;
          default: c = static_cast<wchar_t>(0x10000 + rng() % 0x100000); break;
        }
      }
      const int nChars = static_cast<int>(text.size());
      const int size = WideCharToMultiByte(cp, 0, text.data(), nChars, nullptr, 0, nullptr, nullptr);
      ASSERT_GE(size, 0);
      std::unique_ptr<char[]> narrow(new char[size + 1]);
      if (size) {
        ASSERT_EQ(size, WideCharToMultiByte(cp, 0, text.data(), nChars, narrow.get(), size, nullptr, nullptr));
        if (size > 1) {
          EXPECT_EQ(0, WideCharToMultiByte(cp, 0, text.data(), nChars, narrow.get(), size - 1, nullptr, nullptr));
        }
      }
    }
  }
}

}  // namespace
