// Path, file and text helpers, MD5 and CXString.
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "FileTools.h"
#include "IDPEx.h"
#include "XMLFile.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"
#include "testsupport/WriterFaults.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ScopedCodePage;
using testsupport::TempFolderTest;
using testsupport::WriteBytes;

// Copying into a vector lets one EXPECT_EQ compare count, order and text together, and print both
// lists when they differ.
std::vector<CString> Items(const CStringArray& ar) {
  std::vector<CString> out;
  for (INT_PTR i = 0; i < ar.GetSize(); ++i) out.push_back(ar.GetAt(i));
  return out;
}

std::vector<CString> Texts(std::initializer_list<const wchar_t*> texts) {
  std::vector<CString> out;
  for (auto t : texts) out.emplace_back(t);
  return out;
}

CStringArray Array(std::initializer_list<const wchar_t*> texts) {
  CStringArray ar;
  for (auto t : texts) ar.Add(t);
  return ar;
}

// A combo box as far as IsHaveAr needs one.
struct FakeCombo {
  // The position in this vector is the combo index. GetLBText does not check it, so the code under
  // test has to stay within 0 to GetCount() - 1.
  std::vector<CString> items;
  int GetCount() const { return static_cast<int>(items.size()); }
  void GetLBText(int i, CString& s) const { s = items[static_cast<size_t>(i)]; }
};

}  // namespace

// For "a,,b," the separators leave four pieces: "a", "", "b" and "". With keepEmpty all four come
// back, without it only "a" and "b". The separator counts as a whole string, so ";;" does not
// split "a;b", and an empty separator leaves the text in one piece. An empty text gives no pieces
// even when empty ones are kept.
TEST(FilekitSplit, Cases) {
  struct Case {
    const wchar_t* text;
    const wchar_t* separator;
    bool keepEmpty;
    std::vector<CString> pieces;
  } cases[] = {
      {L"a,,b,", L",", false, Texts({L"a", L"b"})},
      {L"a,,b,", L",", true, Texts({L"a", L"", L"b", L""})},
      {L"abc", L",", false, Texts({L"abc"})},
      {L"abc", L",", true, Texts({L"abc"})},
      {L"", L",", false, {}},
      {L"", L",", true, {}},
      {L"a;b;;c", L";;", false, Texts({L"a;b", L"c"})},
      {L"x;y", L"", false, Texts({L"x;y"})},
      {L",a", L",", true, Texts({L"", L"a"})},
  };
  for (const auto& c : cases) {
    CStringArray ar;
    // This leftover entry shows that the split replaces the array's contents. If it appended
    // instead, "stale" would lead the result and the comparison would fail.
    ar.Add(_T("stale"));
    NewSplitCString(ar, c.text, c.separator, c.keepEmpty);
    EXPECT_EQ(Items(ar), c.pieces) << CStringA(c.text).GetString() << " keep " << c.keepEmpty;
    // SplitCString has no flag and has to match the form that drops empty pieces. The array still
    // holds the previous result, so this call must clear it too.
    if (!c.keepEmpty) {
      SplitCString(ar, c.text, c.separator);
      EXPECT_EQ(Items(ar), c.pieces) << CStringA(c.text).GetString();
    }
  }

  // The three-target form changes its targets only when there are enough pieces. Two pieces leave
  // "1", "2" and "3" as they were; four pieces fill the targets with the first three, and "w" is
  // dropped.
  CString a = _T("1"), b = _T("2"), c = _T("3");
  SplitCString(a, b, c, _T("x;y"), _T(";"));
  EXPECT_EQ(Texts({a, b, c}), Texts({L"1", L"2", L"3"}));
  SplitCString(a, b, c, _T("x;y;z;w"), _T(";"));
  EXPECT_EQ(Texts({a, b, c}), Texts({L"x", L"y", L"z"}));
}

TEST(FilekitStringArrays, Membership) {
  // Order does not matter to the comparison, and repeats are not paired off: {a, b} against {a, a}
  // still gives 1. Arrays of different length, such as one entry against two, give 0.
  CStringArray ab = Array({L"a", L"b"}), ba = Array({L"b", L"a"}), aa = Array({L"a", L"a"}), a = Array({L"a"});
  EXPECT_EQ(IsEquialStringAr(ab, ba), 1);
  EXPECT_EQ(IsEquialStringAr(ab, aa), 1);
  EXPECT_EQ(IsEquialStringAr(a, aa), 0);
  EXPECT_EQ(IsHaveString(_T("b"), ab), 1);
  EXPECT_EQ(IsHaveString(_T("B"), ab), 0);
  // With two arrays the question is whether they share a string: "b" is in both, so the answer is
  // 1 although "x" is not in ab.
  CStringArray candidates = Array({L"x", L"b"}), none = Array({L"x"});
  EXPECT_EQ(IsHaveString(ab, candidates), 1);
  EXPECT_EQ(IsHaveString(ab, none), 0);
  CArray<double, double> values;
  values.Add(1.5);
  // In binary doubles this sum comes out as 0.30000000000000004, a different value from the
  // literal 0.3 looked up below.
  values.Add(0.1 + 0.2);
  EXPECT_EQ(IsHaveAr(1.5, values), 1);
  EXPECT_EQ(IsHaveAr(0.3, values), 0);  // exact comparison
  // FakeCombo is local to these tests, so IsHaveAr has to accept it as a template argument through
  // GetCount and GetLBText alone. The lookup respects case: "R32" is found and "r32" is not.
  FakeCombo combo{Texts({L"R410A", L"R32"})};
  EXPECT_EQ(IsHaveAr(CString(_T("R32")), combo), 1);
  EXPECT_EQ(IsHaveAr(CString(_T("r32")), combo), 0);
}

// Names made distinct keep the first of each and give a later one the
// smallest free "(n)", never one another name of the list already has.
TEST(FilekitStringArrays, NamesMadeDistinct) {
  const struct Case {
    const char* szName;
    std::vector<CString> names, distinct;
    // Zero-based positions of the entries that get a new name, in list order. In {A, A, A (2)}
    // only position 1 changes, and it becomes "A (3)" because the later entry already holds "A
    // (2)". A repeated "A (2)" is numbered as a whole name, which gives "A (2) (2)".
    std::vector<size_t> renamed;
  } cases[] = {
      {"distinct", {L"A", L"B", L"a"}, {L"A", L"B", L"a"}, {}},
      {"three of one name", {L"A", L"A", L"A"}, {L"A", L"A (2)", L"A (3)"}, {1, 2}},
      {"a later name taken", {L"A", L"A", L"A (2)"}, {L"A", L"A (3)", L"A (2)"}, {1}},
      {"a renamed name met again", {L"A", L"A", L"A (2)", L"A (2)"}, {L"A", L"A (3)", L"A (2)", L"A (2) (2)"}, {1, 3}},
      {"empty names", {L"", L""}, {L"", L" (2)"}, {1}},
      {"marks count", {L"\uFEFFS", L"S", L"\uFEFFS"}, {L"\uFEFFS", L"S", L"\uFEFFS (2)"}, {2}},
  };
  // Taken by value because MakeNamesDistinct rewrites the list in place while the table is const.
  // The second check reads the rewritten copy, so it has to follow the call.
  for (Case c : cases) {
    EXPECT_EQ(MakeNamesDistinct(c.names), c.renamed) << c.szName;
    EXPECT_EQ(c.names, c.distinct) << c.szName;
  }
}

// The result ends at the first dot of the last path part, so "report.final.doc" gives "report". A
// part without a dot gives an empty name. A trailing backslash does not hide the part before it:
// "plan.dwg\" still gives "plan".
TEST(FilekitPaths, GetFileName) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
  } cases[] = {{L"C:\\data\\report.final.doc", L"report"},
               {L"C:\\data\\readme", L""},
               {L"", L""},
               {L"C:\\data\\sub\\", L""},
               {L"C:\\data\\plan.dwg\\", L"plan"},
               {L"x.vrf", L"x"}};
  for (const auto& c : cases) EXPECT_EQ(GetFileName(c.path), CString(c.name)) << CStringA(c.path).GetString();
}

// The set merges equal names, so a size of 1000 after 1000 calls means that no name came twice.
TEST(FilekitPaths, RandNamesAreDistinct) {
  std::set<std::wstring> names;
  for (int i = 0; i < 1000; ++i) {
    CString name = GetRandName();
    EXPECT_EQ(name.Left(5), _T("BLOCK"));
    names.insert(name.str());
  }
  EXPECT_EQ(names.size(), 1000u);
}

class FilekitFolderTest : public TempFolderTest {};

TEST_F(FilekitFolderTest, ProgramFolderAndFiles) {
  // The folder set here is state outside the fixture that FilePath and GetRunPath both read, so
  // the steps of this test depend on their order.
  port::SetProgramFolder(port::WindowsPath(Native()));
  EXPECT_EQ(FilePath(), Win());
  EXPECT_EQ(GetRunPath(), FilePath());
  // A folder longer than the first guess at the name's length comes back whole.
  CString szLong = Win();
  while (szLong.GetLength() < 3000) szLong += _T("\\folder");
  // This folder is never created. The path, at least 3000 characters long, only has to come back
  // as the same text.
  port::SetProgramFolder(szLong.str());
  EXPECT_EQ(FilePath(), szLong);
  // An empty folder ends the override. Without this step the check below would still see the long
  // path instead of the default folder.
  port::SetProgramFolder(L"");
  // Beside the library in the program folder, which is the tests' working folder.
  EXPECT_EQ(FilePath().Right(4), _T("\\bin"));

  // True means that this call made the folder. One that is already there gives false, and so does
  // a missing parent, which is not created on the way.
  EXPECT_TRUE(NewFolder(Win("Result")));
  EXPECT_FALSE(NewFolder(Win("Result")));
  EXPECT_FALSE(NewFolder(Win("missing\\child")));
  EXPECT_TRUE(FolderIsExist(Win("result")));
  EXPECT_TRUE(FolderIsExist(Win("Result") + _T("\\")));
  EXPECT_FALSE(FolderIsExist(Win("nothing")));
  // From here on Result holds exactly one file, which the name, case and pattern checks below rely
  // on. The two queries differ in kind: FolderIsExist turns the file down, while FileExists
  // accepts the folder's name as well as the file's.
  WriteBytes(Native("Result/a.txt"), {'x'});
  EXPECT_FALSE(FolderIsExist(Win("Result/a.txt")));
  EXPECT_EQ(FileExists(Win("Result") + _T("\\A.TXT")), 1);
  EXPECT_EQ(FileExists(Win("Result")), 1);
  EXPECT_EQ(FileExists(Win("Result") + _T("\\*.txt")), 1);
  EXPECT_EQ(FileExists(Win("Result") + _T("\\*.doc")), 0);
  EXPECT_EQ(FileExists(Win("none.txt")), 0);
  // Names in any case, patterns, a folder's trailing separator (no name:
  // nothing found) and names under a missing folder.
  const struct {
    const wchar_t* szPath;
    int nExists;
  } paths[] = {{L"RESULT\\a.txt", 1}, {L"result/A.txt", 1}, {L"Result\\a.tx?", 1}, {L"Result\\?.doc", 0},
               {L"Result\\", 0},      {L"Result/", 0},      {L"Missing\\a.txt", 0}, {L"Result\\a.txt\\b", 0}};
  for (const auto& path : paths) EXPECT_EQ(FileExists(Win(path.szPath)), path.nExists) << path.szPath;
}

TEST_F(FilekitFolderTest, DeletingAndEmptyingFoldersNeverFollowLinks) {
  struct Case {
    const char* what;
    // DeleteFolder and EmptyFolder share this signature, so one scenario runs for both and only
    // bFolderKept tells the expected outcomes apart.
    void (*clear)(CString);
    bool bFolderKept;
  } cases[] = {{"delete", &DeleteFolder, false}, {"empty", &EmptyFolder, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The keep tree lies outside victim and is reached only through links. If a link were
    // followed, its two files would be the ones lost.
    fs::create_directories(Native("keep/inner"));
    WriteBytes(Native("keep/precious.txt"), {'p'});
    WriteBytes(Native("keep/inner/deep.txt"), {'d'});
    fs::create_directories(Native("victim/sub/deeper"));
    WriteBytes(Native("victim/a.txt"), {'a'});
    WriteBytes(Native("victim/sub/deeper/b.txt"), {'b'});
    // Links sit at two depths, directly in victim and two folders down, and one of them points at
    // a file. A check made only at the top level would miss the deep one.
    fs::create_directory_symlink(Native("keep"), Native("victim/link"));
    fs::create_directory_symlink(Native("keep/inner"), Native("victim/sub/deeper/inner"));
    fs::create_symlink(Native("keep/precious.txt"), Native("victim/file-link"));
    // A folder given as a link is not cleared through it.
    fs::create_directory_symlink(Native("keep"), Native("alias"));
    c.clear(Win("alias"));
    EXPECT_TRUE(fs::is_symlink(Native("alias")));
    // The upper-case name and the trailing backslash must still lead to the folder "victim".
    c.clear(Win("VICTIM") + L"\\");
    // Deleting removes the folder itself. Emptying keeps it but takes out everything inside, the
    // links included, which is what is_empty confirms.
    EXPECT_EQ(fs::exists(Native("victim")), c.bFolderKept);
    if (c.bFolderKept) {
      EXPECT_TRUE(fs::is_empty(Native("victim")));
    }
    EXPECT_TRUE(fs::exists(Native("keep/precious.txt")));
    EXPECT_TRUE(fs::exists(Native("keep/inner/deep.txt")));
    c.clear(Win("not-there"));  // nothing happens
    // Both names have to be gone before the next round, because create_directory_symlink throws
    // when the link name already exists. The fs::remove call takes away the alias link and leaves
    // keep in place.
    fs::remove_all(Native("victim"));
    fs::remove(Native("alias"));
  }
}

// Digests come back as 32 upper-case hex digits, and an empty text has one too. The two longest
// inputs need a second 64-byte block: 62 characters plus the padding byte and the 8-byte length
// make 71, and 80 characters fill one block with 16 left over.
TEST(FilekitMd5, Rfc1321Vectors) {
  struct Case {
    const wchar_t* text;
    const wchar_t* digest;
  } cases[] = {
      {L"", L"D41D8CD98F00B204E9800998ECF8427E"},
      {L"a", L"0CC175B9C0F1B6A831C399E269772661"},
      {L"abc", L"900150983CD24FB0D6963F7D28E17F72"},
      {L"message digest", L"F96B697D7CB7938D525A2F31AAF161D0"},
      {L"abcdefghijklmnopqrstuvwxyz", L"C3FCD3D76192E4007DFB496CCA67E13B"},
      {L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", L"D174AB98D277D9F5A5611C2C9F419D9F"},
      {L"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       L"57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& c : cases) EXPECT_EQ(MD5(c.text), CString(c.digest)) << CStringA(c.text).GetString();
  // The digest is over the ANSI form: "é" is the single byte E9 in Windows-1252.
  EXPECT_EQ(MD5(L"\u00e9"), MD5(CString("\xE9").GetString()));
}

// The digest of a text's bytes in a code page given (digests worked out
// beside the program), and none in a code page that cannot hold the text.
TEST(FilekitMd5, DigestInACodePage) {
  struct Case {
    const wchar_t* text;
    // Selects the bytes that are hashed. "abc" has the same bytes in 1251 as in plain ASCII, so
    // its digest equals the one in the vectors above, whereas Cyrillic text has no form in 1252
    // and yields no digest. An empty text can be held in the page given and keeps its usual
    // digest.
    UINT nCodePage;
    const wchar_t* digest;
  } cases[] = {
      {L"abc", 1251, L"900150983CD24FB0D6963F7D28E17F72"},
      {L"пароль", 1251, L"749789E4982B0C563F6729AAC100A614"},
      {L"Größe", 1252, L"E682E5D097523765CDE5E59DF6139363"},
      {L"パスワード", 932, L"3120E4D4A15A151CD4DDFA5313EBD9F8"},
      {L"пароль", 1252, L""},
      {L"Größe", 1251, L""},
      {L"", 1253, L"D41D8CD98F00B204E9800998ECF8427E"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MD5InCodePage(c.text, c.nCodePage), CString(c.digest)) << CStringA(c.text).GetString() << " " << c.nCodePage;
}

TEST(FilekitConversions, AnsiAndUtf8Blocks) {
  // The caller owns the returned block and releases it with free. That holds for an empty input as
  // well, which still gives a block holding the terminator.
  wchar_t* wide = ANSIToUnicode("Caf\xE9");
  EXPECT_STREQ(wide, L"Caf\u00e9");
  std::free(wide);
  wchar_t* empty = ANSIToUnicode("");
  EXPECT_STREQ(empty, L"");
  std::free(empty);

  // The last character must become one four-byte sequence, F0 9F 98 80, and not two three-byte
  // halves of a surrogate pair.
  char* utf8 = UnicodeToUTF8(L"Caf\u00e9 \U0001F600");
  EXPECT_STREQ(utf8, "Caf\xC3\xA9 \xF0\x9F\x98\x80");
  std::free(utf8);
}

TEST(XString, Conversions) {
  CXString x(L"Caf\u00e9");
  EXPECT_EQ(x._2CString(), _T("Caf\u00e9"));
  EXPECT_STREQ(x._2const_char(), "Caf\xE9");
  // This array is released with delete[], unlike the blocks from ANSIToUnicode and UnicodeToUTF8,
  // which go back through free. Mixing the two would be undefined behaviour.
  char* p = x._2char();
  EXPECT_STREQ(p, "Caf\xE9");
  delete[] p;
  wchar_t* w = x._2TCHAR();
  EXPECT_STREQ(w, L"Caf\u00e9");
  delete[] w;
  // The const in the result does not change ownership: the caller deletes this array too.
  const wchar_t* cw = x._2const_TCHAR();
  EXPECT_STREQ(cw, L"Caf\u00e9");
  delete[] cw;
  EXPECT_EQ(CXString("Caf\xE9")._2CString(), _T("Caf\u00e9"));
  EXPECT_EQ(CXString::toStdString(_T("\u00fc")), "\xFC");
  EXPECT_EQ(CXString::fromStdString("\xFC"), _T("\u00fc"));
  // Only the carriage returns go; the line feeds stay, so the text keeps its two lines.
  EXPECT_EQ(CXString::removeEnterCode(_T("a\r\nb\r\n")), _T("a\nb\n"));
}

TEST(XString, LongTextsAreCutSafely) {
  // 300 characters: cut to 259 bytes.
  char* p = CXString(CString(L'x', 300))._2char();
  EXPECT_EQ(std::strlen(p), 259u);
  delete[] p;
  // Double-byte characters are never cut in half.
  ScopedCodePage cp(936);
  // In code page 936 this character takes two bytes, so 200 of them need 400. The limit of 259
  // would fall inside the 130th, and the cut steps back to 129 whole characters, 258 bytes.
  char* q = CXString(CString(L'\u4e2d', 200))._2char();
  EXPECT_EQ(std::strlen(q), 258u);
  delete[] q;
}

class Utf8RewriteTest : public TempFolderTest {
 protected:
  // Writes the byte order mark FF FE and then the low byte of each unit before the high one. Only
  // the lower 16 bits of a wchar_t are kept, so the text must stay within U+FFFF.
  void WriteUtf16(const std::string& name, const std::wstring& text) {
    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    for (wchar_t ch : text) {
      bytes.push_back(static_cast<unsigned char>(ch & 0xFF));
      bytes.push_back(static_cast<unsigned char>((ch >> 8) & 0xFF));
    }
    WriteBytes(Native(name), bytes);
  }
  // Returns the raw bytes without any decoding, so expected texts have to spell out the byte order
  // mark.
  std::string ReadText(const std::string& name) {
    auto b = ReadBytes(Native(name));
    return std::string(b.begin(), b.end());
  }
};

TEST_F(Utf8RewriteTest, RewritesLinesAsUtf8) {
  // The source mixes CR LF, LF and a lone CR. The breaks themselves vanish, and the empty line
  // between the two line feeds leaves the single space before "</row>".
  WriteUtf16("src.xml", L"<rows>\r\n<row a=\"caf\u00e9\">\n\n</row>\r</rows>\n");
  UnicodeToUtf8(Win("src.xml"), Win("out.xml"));
  EXPECT_EQ(ReadText("out.xml"), "\xEF\xBB\xBF<rows><row a=\"caf\xC3\xA9\"> </row></rows>");
}

TEST_F(Utf8RewriteTest, MissingSourceLeavesTargetAlone) {
  // The old content would be lost if the target were opened for writing before the source was
  // known to exist.
  WriteBytes(Native("out.xml"), {'o', 'l', 'd'});
  UnicodeToUtf8(Win("missing.xml"), Win("out.xml"));
  EXPECT_EQ(ReadText("out.xml"), "old");
  UnicodeToUtf8(Win("missing.xml"), Win("new.xml"));
  EXPECT_FALSE(fs::exists(Native("new.xml")));
  // Rewriting into a missing folder leaves nothing behind.
  WriteUtf16("src.xml", L"<a/>");
  UnicodeToUtf8(Win("src.xml"), Win("no\\such\\out.xml"));
  EXPECT_FALSE(fs::exists(Native("no")));
}

// The file formats' writers (a project's tree data file, an XML document, its
// UTF-8 rewrite) under a full disk, a read-only folder, a folder in the
// file's place and a link.
TEST_F(Utf8RewriteTest, WritersKeepTheOldFileUnderFaults) {
  WriteUtf16("src.xml", L"<rows>\r\n<row a=\"" + std::wstring(100, L'x') + L"\">\r\n</row>\r\n</rows>\r\n");
  // Each of the three writers takes the target path and returns true on success, which gives the
  // shared fault checks one form to drive.
  const auto tree = [](const fs::path& target) {
    CIDPEx file;
    file.SetSubValue(L"ProjectName", CString(std::wstring(100, L'p').c_str()));
    return file.Save(testsupport::WinPath(target)) == 1;
  };
  const auto xml = [](const fs::path& target) {
    CXMLFile file;
    auto* pRows = new CXMLElement;
    pRows->Create(L"rows", XML_ELEMENT);
    pRows->AddAttributeElement(L"name", CString(std::wstring(100, L'r').c_str()));
    // The document holds the element from here on, so the lambda does not delete it.
    file.GetRoot()->AppendChild(pRows);
    return file.SaveToFile(testsupport::WinPath(target).GetString()) == 1;
  };
  const auto utf8 = [&](const fs::path& target) {
    // The rewrite's outcome is read from the last error. Setting an error beforehand makes a call
    // that leaves it untouched count as a failure instead of passing on an earlier success.
    SetLastError(ERROR_INVALID_PARAMETER);
    UnicodeToUtf8(Win("src.xml"), testsupport::WinPath(target));
    return GetLastError() == ERROR_SUCCESS;
  };
  // The optional last member checks the bytes of a written file. For the rewrite it wants both the
  // mark at the start and "</rows>" at the end, so a file cut short does not pass.
  const testsupport::WriterCase cases[] = {
      {"tree data file", "plan.vrf", tree},
      {"XML document", "report.xml", xml,
       [](const std::string& bytes) { return bytes.compare(0, 2, "\xFF\xFE") == 0; }},
      {"UTF-8 rewrite", "quote.xml", utf8,
       [](const std::string& bytes) { return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 && bytes.ends_with("</rows>"); }},
  };
  for (const auto& c : cases) testsupport::ExpectWriterKeepsOldFile(c);
}
