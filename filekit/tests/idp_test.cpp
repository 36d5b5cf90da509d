// The tree data file: node tree, file layout, typed values and safe saving.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "IDPEx.h"
#include "IDPRecord.h"
#include "XMLEx.h"
#include "XMLFile.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ScopedCodePage;
using testsupport::TempFolderTest;
using testsupport::WriteBytes;

std::vector<unsigned char> Encode(CInterDpData& node) {
  unsigned char* p = nullptr;
  long n = node.WriteDataToBuffer(p);
  std::vector<unsigned char> bytes(p, p + n);
  delete[] p;
  return bytes;
}

std::vector<CString> Keys(CInterDpData* node) {
  std::vector<CString> keys;
  for (int i = 0; i < node->GetChildCount(); ++i) keys.push_back(node->GetKeyAt(i));
  return keys;
}

std::vector<CString> L(std::initializer_list<const wchar_t*> texts) {
  std::vector<CString> out;
  for (auto t : texts) out.emplace_back(t);
  return out;
}

CInterDpData* Node(CInterDpData& root, const char* path) {
  std::string p(path);
  return root.GetSubValueFromPath(0, p.data());
}

void Set(CInterDpData& root, const char* path, std::vector<unsigned char> value) {
  std::string p(path);
  root.SetSubValue(p.data(), static_cast<short>(value.size()), value.data());
}

// The scramble constant follows from the last byte of the magic field, which
// our writer leaves zero.
std::vector<unsigned char> Unscrambled(std::vector<unsigned char> file) {
  unsigned char k = file[20];
  for (size_t i = 0; i < file.size(); ++i)
    if (i < 21 || i >= 23) file[i] ^= k;
  return file;
}

std::vector<unsigned char> Scrambled(std::vector<unsigned char> plain, unsigned char k) {
  for (size_t i = 0; i < plain.size(); ++i)
    if (i < 21 || i >= 23) plain[i] ^= k;
  return plain;
}

}  // namespace

class TreeFileTest : public TempFolderTest {};

TEST_F(TreeFileTest, EmptyTreeIsA27ByteFileAndReadsBack) {
  CInterDpData root;
  ASSERT_EQ(root.WriteDataToIdpFile(Win("empty.vrf")), 1);
  auto file = ReadBytes(Native("empty.vrf"));
  ASSERT_EQ(file.size(), 27u);
  auto plain = Unscrambled(file);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.data())), "INTERXDATA");
  EXPECT_EQ(plain[21], 1);
  EXPECT_EQ(plain[22], 0);
  EXPECT_EQ(std::vector<unsigned char>(plain.begin() + 23, plain.end()), std::vector<unsigned char>(4, 0));

  CInterDpData back;
  Set(back, "Stale", {1});
  EXPECT_EQ(back.ReadDataFromIdpFile(Win("empty.vrf")), 1);
  EXPECT_EQ(back.GetChildCount(), 0);
  EXPECT_EQ(back.GetValueLength(), 0);
}

TEST(TreeNode, EncodingOfOneChild) {
  CInterDpData root;
  Set(root, "A", {7, 0, 0, 0});
  std::vector<unsigned char> expected = {0x00, 0x00, 0x01, 0x00, 0x01, 0x41, 0x08, 0x00, 0x00,
                                         0x00, 0x04, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Encode(root), expected);
}

// Short values are kept in the node and long ones apart: either way a value
// replaced by itself, by a shorter or a longer one reads and encodes whole.
TEST(TreeNode, ValuesOfEveryLengthReplaceEachOther) {
  const size_t kLengths[] = {0, 1, 8, 23, 24, 25, 300};
  for (size_t nFirst : kLengths) {
    for (size_t nSecond : kLengths) {
      CInterDpData root;
      std::vector<unsigned char> first(nFirst), second(nSecond);
      for (size_t i = 0; i < nFirst; ++i) first[i] = static_cast<unsigned char>(i + 1);
      for (size_t i = 0; i < nSecond; ++i) second[i] = static_cast<unsigned char>(200 - i % 100);
      Set(root, "K", first);
      CInterDpData* node = Node(root, "K");
      ASSERT_NE(node, nullptr);
      // The node's own bytes given back to it.
      node->SetMainValue(node->GetValueLength(), const_cast<unsigned char*>(node->GetValueData()));
      ASSERT_EQ(node->GetValueLength(), static_cast<short>(nFirst));
      EXPECT_TRUE(std::equal(first.begin(), first.end(), node->GetValueData())) << nFirst;
      Set(root, "K", second);
      ASSERT_EQ(node->GetValueLength(), static_cast<short>(nSecond));
      EXPECT_TRUE(std::equal(second.begin(), second.end(), node->GetValueData())) << nFirst << " " << nSecond;
      auto bytes = Encode(root);
      CInterDpData back;
      ASSERT_TRUE(back.ReadDataFromBlock(bytes.data(), bytes.size()));
      CInterDpData* read = Node(back, "K");
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->GetValueLength(), static_cast<short>(nSecond));
      EXPECT_TRUE(std::equal(second.begin(), second.end(), read->GetValueData()));
      EXPECT_EQ(Encode(back), bytes);
    }
  }
}

TEST(TreeNode, KeysStayInOrdinalOrder) {
  CInterDpData root;
  for (const char* key : {"b", "B", "A", "Z", "a"}) {
    std::string k(key);
    root.GetSubValueFromKey(1, k.data());
  }
  EXPECT_EQ(Keys(&root), L({L"A", L"B", L"Z", L"a", L"b"}));
  auto bytes = Encode(root);
  CInterDpData back;
  back.ReadDataFromBuffer(bytes.data());
  EXPECT_EQ(Keys(&back), L({L"A", L"B", L"Z", L"a", L"b"}));
}

TEST(TreeNode, EmptySegmentsAreIgnored) {
  CInterDpData root;
  std::string path = "A\\B";
  CInterDpData* b = root.GetSubValueFromPath(1, path.data());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Node(root, "\\A\\\\B\\"), b);
  EXPECT_EQ(Node(root, "A")->GetValueLength(), 0);
  EXPECT_EQ(Node(root, ""), &root);
  EXPECT_EQ(Node(root, "A\\C"), nullptr);
}

TEST(TreeNode, NonAsciiKeysUseTheAnsiByteLength) {
  struct Case {
    UINT cp;
    const wchar_t* key;
    size_t bytes;
  } cases[] = {{1252, L"K\u00fcche", 5}, {936, L"\u623f\u95f4", 4}, {1251, L"\u041a\u0443\u0445\u043d\u044f", 5}};
  for (const auto& c : cases) {
    ScopedCodePage cp(c.cp);
    CIDPEx doc;
    doc.SetSubValue(c.key, 1);
    auto bytes = Encode(*doc.GetData());
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[4], c.bytes) << c.cp;
    CInterDpData back;
    back.ReadDataFromBuffer(bytes.data());
    EXPECT_EQ(Keys(&back), std::vector<CString>{CString(c.key)}) << c.cp;
  }
}

TEST(TreeNode, CopySubtreeReplacesTarget) {
  CInterDpData root;
  Set(root, "Src", {1, 2});
  Set(root, "Src\\Child", {3});
  Set(root, "Dst", {9, 9, 9});
  Set(root, "Dst\\Old", {4});
  std::string dst = "Dst";
  EXPECT_EQ(root.SetValueToSubKey(dst.data(), Node(root, "Src")), 1);
  EXPECT_EQ(Keys(Node(root, "Dst")), L({L"Child"}));
  EXPECT_EQ(Node(root, "Dst")->GetValueLength(), 2);
  EXPECT_EQ(Node(root, "Src\\Child")->GetValueData()[0], 3);

  // Onto a path below itself: the target is made first, then receives the copy.
  std::string below = "Src\\Deep\\Copy";
  EXPECT_EQ(root.SetValueToSubKey(below.data(), Node(root, "Src")), 1);
  ASSERT_NE(Node(root, "Src\\Deep\\Copy\\Child"), nullptr);
  ASSERT_NE(Node(root, "Src\\Deep\\Copy\\Deep\\Copy"), nullptr);
  EXPECT_EQ(Node(root, "Src\\Deep\\Copy\\Deep\\Copy")->GetChildCount(), 0);
}

TEST(TreeNode, RenameAndDelete) {
  struct Case {
    const char* path;
    const char* newKey;
    short result;
    std::vector<CString> keys;
  } cases[] = {
      {"B", "D", 1, L({L"A", L"C", L"D"})},
      {"B", "0", 1, L({L"0", L"A", L"C"})},
      {"\\B\\", "AA", 1, L({L"A", L"AA", L"C"})},
      {"X", "D", 0, L({L"A", L"B", L"C"})},
      {"Q\\B", "D", 0, L({L"A", L"B", L"C"})},
      {"", "D", 0, L({L"A", L"B", L"C"})},
  };
  for (const auto& c : cases) {
    CInterDpData root;
    Set(root, "A", {1});
    Set(root, "B", {2});
    Set(root, "C", {3});
    std::string path(c.path), key(c.newKey);
    EXPECT_EQ(root.RenameSubKey(path.data(), key.data()), c.result) << c.path << "->" << c.newKey;
    EXPECT_EQ(Keys(&root), c.keys) << c.path << "->" << c.newKey;
    if (c.result == 1) {
      EXPECT_EQ(Node(root, c.newKey)->GetValueData()[0], 2);
    }
  }

  CInterDpData root;
  Set(root, "A", {1});
  Set(root, "B", {2});
  Set(root, "B\\Sub", {3});
  std::string missing = "B\\Nothing", below = "Q\\B", b = "B";
  EXPECT_EQ(root.DeleteSubKey(missing.data()), 0);
  EXPECT_EQ(root.DeleteSubKey(below.data()), 0);
  EXPECT_EQ(Keys(&root), L({L"A", L"B"}));
  EXPECT_EQ(root.DeleteSubKey(b.data()), 1);
  EXPECT_EQ(Keys(&root), L({L"A"}));
  EXPECT_EQ(root.GetChildCount(), 1);
}

TEST(TreeNode, RenameToAnExistingKeyKeepsBothEntries) {
  CInterDpData root;
  Set(root, "A", {1});
  Set(root, "B", {2});
  std::string a = "A", b = "B";
  EXPECT_EQ(root.RenameSubKey(a.data(), b.data()), 1);
  EXPECT_EQ(Keys(&root), L({L"B", L"B"}));
  EXPECT_EQ(root.GetChildAt(0)->GetValueData()[0], 1);
}

TEST(TreeNode, LimitsAreRefusedNotWrapped) {
  CInterDpData root;
  std::string key255(255, 'k'), key256(256, 'k');
  EXPECT_NE(root.GetSubValueFromKey(1, key255.data()), nullptr);
  EXPECT_EQ(root.GetSubValueFromKey(1, key256.data()), nullptr);
  std::string path = "A\\" + key256 + "\\B";
  EXPECT_EQ(root.GetSubValueFromPath(1, path.data()), nullptr);
  std::string a = "A";
  EXPECT_EQ(root.RenameSubKey(a.data(), key256.data()), 0);
  EXPECT_EQ(root.SetMainValue(-5, nullptr), -1);
  EXPECT_EQ(root.GetValueLength(), 0);

  CIDPEx doc;
  doc.SetSubValue(_T("Long"), CString(L'x', 16382));  // 2 x 16382 + 2 = 32766 bytes
  doc.SetSubValue(_T("TooLong"), CString(L'x', 16383));
  short n = 0;
  void* p = nullptr;
  EXPECT_EQ(doc.GetSubValue(_T("Long"), n, p), 1);
  EXPECT_EQ(n, 32766);
  EXPECT_EQ(doc.IsSubKeyExists(_T("TooLong")), 0);
  std::vector<unsigned char> big(100);
  doc.SetSubValue(_T("Raw"), static_cast<short>(-1), big.data());
  EXPECT_EQ(doc.IsSubKeyExists(_T("Raw")), 0);
  EXPECT_EQ(doc.GetData()->GetChildCount(), 1);
}

// A text value takes 2 x (UTF-16 length) + 2 bytes, or the mark, the UTF-8
// form and a NUL where that is longer, and a value at most 32767: 16,382
// characters of the code page is the longest text a file holds. A longer one must fail
// the save, write nothing and keep the file that was there, wherever in the
// tree it was set, and however the text is made up.
TEST_F(TreeFileTest, LongTextsSaveUpToTheLimitAndFailTheSaveBeyond) {
  struct Case {
    const char* name;
    wchar_t c;
    int nLength;
    bool bSaved;
  };
  const Case cases[] = {
      {"ascii at the limit", L'x', 16382, true},
      {"ascii one beyond", L'x', 16383, false},
      {"accented at the limit", L'\u00E9', 16382, true},
      {"accented one beyond", L'\u00E9', 16383, false},
      // Texts the code page cannot hold take the mark, two bytes a Cyrillic
      // letter (three a CJK character, four one beyond the BMP) and the NUL.
      {"cyrillic at the limit", L'\u0416', 16381, true},
      {"cyrillic one beyond", L'\u0416', 16382, false},
      {"cjk at the limit", L'\u4F1A', 10921, true},
      {"cjk one beyond", L'\u4F1A', 10922, false},
      {"astral at the limit", L'\U0001F600', 8190, true},
      {"astral one beyond", L'\U0001F600', 8191, false},
  };
  ScopedCodePage cp1252(1252);
  for (const Case& c : cases) {
    WriteBytes(Native("old.vrf"), {1, 2, 3});
    const CString strText(c.c, c.nLength);
    CIDPEx doc;
    doc.SetSubValue(_T("ProjectName"), CString(L"before"));
    doc.GetSubItem(_T("ProjectName"))->SetSubValue(_T("Floor\\Room"), strText);
    doc.SetSubValue(_T("Zed"), 7);
    EXPECT_EQ(doc.Save(Win("old.vrf")), c.bSaved ? 1 : 0) << c.name;
    EXPECT_EQ(doc.Save(Win("new.vrf")), c.bSaved ? 1 : 0) << c.name;
    if (!c.bSaved) {
      EXPECT_EQ(ReadBytes(Native("old.vrf")), (std::vector<unsigned char>{1, 2, 3})) << c.name;
      EXPECT_FALSE(fs::exists(Native("new.vrf"))) << c.name;
      // Nothing was created or changed for the refused text.
      EXPECT_EQ(doc.IsSubKeyExists(_T("ProjectName\\Floor")), 0) << c.name;
      continue;
    }
    CIDPEx back;
    ASSERT_EQ(back.Open(Win("new.vrf")), 1) << c.name;
    CString strRead;
    EXPECT_EQ(back.GetSubValue(_T("ProjectName\\Floor\\Room"), strRead), 1) << c.name;
    EXPECT_TRUE(strRead == strText) << c.name << ": " << strRead.GetLength() << " characters read back";
    EXPECT_EQ(ReadBytes(Native("old.vrf")), ReadBytes(Native("new.vrf"))) << c.name;
    fs::remove(Native("new.vrf"));
  }
}

TEST_F(TreeFileTest, DamagedHeadersGiveZeroAndAnEmptyTree) {
  CInterDpData good;
  Set(good, "A", {7, 0, 0, 0});
  ASSERT_EQ(good.WriteDataToIdpFile(Win("good.vrf")), 1);
  auto file = ReadBytes(Native("good.vrf"));
  unsigned char k = file[20];
  auto plain = Unscrambled(file);

  auto withMagic = [&](const char* magic) {
    auto p = plain;
    std::fill(p.begin(), p.begin() + 21, 0);
    std::memcpy(p.data(), magic, std::strlen(magic));
    return Scrambled(p, k);
  };
  auto withVersion = [&](unsigned char v) {
    auto p = plain;
    p[21] = v;
    return Scrambled(p, k);
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    short result;
  } cases[] = {
      {"22 bytes", std::vector<unsigned char>(file.begin(), file.begin() + 22), 0},
      {"header only", std::vector<unsigned char>(file.begin(), file.begin() + 23), 0},
      {"version 2", withVersion(2), 0},
      {"other magic", withMagic("INTERXDATB"), 0},
      {"magic 2008 PROJECT", withMagic("2008 PROJECT"), 1},
      {"magic INTERXDATA", file, 1},
      {"empty file", {}, 0},
  };
  for (const auto& c : cases) {
    WriteBytes(Native("case.vrf"), c.bytes);
    CIDPEx doc;
    doc.SetSubValue(_T("Stale"), 1);
    EXPECT_EQ(doc.Open(Win("case.vrf")), c.result) << c.name;
    if (c.result == 1) {
      int v = 0;
      EXPECT_EQ(doc.GetSubValue(_T("A"), v), 1) << c.name;
      EXPECT_EQ(v, 7) << c.name;
    } else {
      EXPECT_EQ(doc.GetData()->GetChildCount(), 0) << c.name;
    }
    EXPECT_EQ(doc.GetSubItem(_T("Stale")), nullptr) << c.name;
  }
  CIDPEx missing;
  missing.SetSubValue(_T("Stale"), 1);
  EXPECT_EQ(missing.Open(Win("nothing.vrf")), 0);
  EXPECT_EQ(missing.GetSubItem(_T("Stale")), nullptr);
  EXPECT_EQ(missing.GetSubItem(_T("A\\B")), nullptr);
}

TEST_F(TreeFileTest, DamagedBodiesGiveZeroAndNoCrash) {
  // Root with child A (value 07 00 00 00): 00 00 | 01 00 | 01 41 08000000 | 04 00 07000000 00 00
  const std::vector<unsigned char> body = {0x00, 0x00, 0x01, 0x00, 0x01, 0x41, 0x08, 0x00, 0x00,
                                           0x00, 0x04, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00};
  auto patched = [&](size_t at, std::vector<unsigned char> bytes) {
    auto b = body;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> body;
    short result;
  } cases[] = {
      {"intact", body, 1},
      {"trailing bytes", [&] { auto b = body; b.push_back(0x55); return b; }(), 1},
      {"negative root length", patched(0, {0xFF, 0xFF}), 0},
      {"root length beyond body", patched(0, {0x40, 0x00}), 0},
      {"negative count", patched(2, {0x00, 0x80}), 0},
      {"count beyond table", patched(2, {0x02, 0x00}), 0},
      {"key beyond body", patched(4, {0xF0}), 0},
      {"child size beyond body", patched(6, {0xFF, 0xFF, 0xFF, 0xFF}), 0},
      {"child size too small", patched(6, {0x03, 0x00, 0x00, 0x00}), 0},
      {"child length beyond its size", patched(10, {0x09, 0x00}), 0},
      {"truncated", std::vector<unsigned char>(body.begin(), body.begin() + 9), 0},
      {"one byte", {0x00}, 0},
  };
  CInterDpData probe;
  ASSERT_EQ(probe.WriteDataToIdpFile(Win("probe.vrf")), 1);
  auto header = ReadBytes(Native("probe.vrf"));
  unsigned char k = header[20];
  header.resize(23);
  for (const auto& c : cases) {
    auto file = header;
    for (unsigned char b : c.body) file.push_back(b ^ k);
    WriteBytes(Native("case.vrf"), file);
    CInterDpData root;
    EXPECT_EQ(root.ReadDataFromIdpFile(Win("case.vrf")), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(root.GetChildCount(), 0) << c.name;
    }
  }
}

TEST_F(TreeFileTest, ALargeFileIsRefusedForDamageAnywhereInIt) {
  // A body of several megabytes, read and checked in pieces: a leaf whose
  // value length overruns it is refused wherever it lies, also across the
  // boundaries of the pieces read; the intact file reads whole.
  CIDPEx doc;
  const unsigned char marker[4] = {0xEF, 0xBE, 0xAD, 0xDE};
  for (int i = 0; i < 4000; ++i) {
    CString path;
    path.Format(_T("Items\\Item%d"), i);
    for (int k = 0; k < 12; ++k) {
      CString key;
      key.Format(_T("%s\\Value%d"), path.GetString(), k);
      doc.SetSubValue(key, static_cast<int>(0xDEADBEEF));
    }
    doc.SetSubValue(path + _T("\\Name"), _T("A name long enough to fill some of the file"));
  }
  ASSERT_EQ(doc.Save(Win("large.vrf")), 1);
  const auto file = ReadBytes(Native("large.vrf"));
  ASSERT_GT(file.size(), size_t{1} << 20);
  const unsigned char k = file[20];
  const auto plain = Unscrambled(file);
  // Places of the leaves' values, and where a leaf lies near each place wanted.
  std::vector<size_t> leaves;
  for (size_t i = 25; i + 4 <= plain.size(); ++i)
    if (std::memcmp(&plain[i], marker, 4) == 0 && plain[i - 2] == 4 && plain[i - 1] == 0) leaves.push_back(i - 2);
  ASSERT_GT(leaves.size(), 40000u);
  const size_t nPiece = size_t{256} << 10;
  for (size_t nWanted : {size_t{30}, nPiece - 23 - 1, nPiece - 23, nPiece - 23 + 1, 3 * nPiece + 7, plain.size() / 2,
                         plain.size() - 60}) {
    const size_t nLeaf = *std::lower_bound(leaves.begin(), leaves.end(), std::min(nWanted, leaves.back()));
    for (std::vector<unsigned char> length : {std::vector<unsigned char>{0xFF, 0x7F}, {0x05, 0x00}, {0x00, 0x80}}) {
      auto damaged = plain;
      damaged[nLeaf] = length[0];
      damaged[nLeaf + 1] = length[1];
      WriteBytes(Native("damaged.vrf"), Scrambled(damaged, k));
      CIDPEx back;
      back.SetSubValue(_T("Stale"), 1);
      EXPECT_EQ(back.Open(Win("damaged.vrf")), 0) << "leaf at " << nLeaf;
      EXPECT_EQ(back.GetData()->GetChildCount(), 0) << "leaf at " << nLeaf;
    }
  }
  CIDPEx back;
  ASSERT_EQ(back.Open(Win("large.vrf")), 1);
  int nValue = 0;
  EXPECT_EQ(back.GetSubValue(_T("Items\\Item3999\\Value11"), nValue), 1);
  EXPECT_EQ(nValue, static_cast<int>(0xDEADBEEF));
  ASSERT_EQ(back.Save(Win("again.vrf")), 1);
  EXPECT_EQ(ReadBytes(Native("again.vrf")), file);
}

TEST(TypedValues, TextEncodingPadsToTwiceTheUtf16Length) {
  struct Case {
    const wchar_t* text;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {L"ABC", {0x41, 0x42, 0x43, 0, 0, 0, 0, 0}},
      {L"", {0, 0}},
      {L"\u00e9", {0xE9, 0, 0, 0}},
      // a supplementary character counts two UTF-16 units and has no Windows-1252
      // form: the mark and UTF-8, whose nine bytes with the NUL exceed the eight
      {L"a\U0001F600", {0xEF, 0xBB, 0xBF, 0x61, 0xF0, 0x9F, 0x98, 0x80, 0}},
  };
  for (const auto& c : cases) {
    CIDPEx doc;
    doc.SetSubValue(_T("A\\B"), CString(c.text));
    EXPECT_EQ(doc.GetSubItem(_T("A"))->GetData()->GetValueLength(), 0);
    short n = 0;
    void* p = nullptr;
    ASSERT_EQ(doc.GetSubValue(_T("A\\B"), n, p), 1);
    EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>(p), static_cast<unsigned char*>(p) + n), c.bytes);
  }
}

namespace {

std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

std::vector<unsigned char> ValueBytes(CIDPEx& doc, const wchar_t* path) {
  short n = 0;
  void* p = nullptr;
  if (!doc.GetSubValue(path, n, p)) return {};
  return std::vector<unsigned char>(static_cast<unsigned char*>(p), static_cast<unsigned char*>(p) + n);
}

}  // namespace

// Texts in any script: a text that the ANSI code page holds exactly is stored
// in it, byte for byte as earlier writers stored it; any other, and one whose
// ANSI form would begin with the UTF-8 mark's bytes, as the mark and the
// UTF-8 form. Either comes back whole from a file through the tree and the
// record reader, a record writer stores the same bytes, and a file read and
// saved again is the same file.
TEST_F(TreeFileTest, TextsInAnyScriptComeBackAndKeepTheAnsiFormWhereItHoldsThem) {
  const std::string kMark = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    UINT nCodePage;
    const wchar_t* text;
    std::string stored;  // the value's bytes before its NUL
    size_t nValue;       // the value's length: at least 2 x UTF-16 length + 2
  };
  const Case cases[] = {
      {"latin", 1252, L"Plan A", "Plan A", 14},
      {"windows-1252 letters", 1252, L"Größe", "Gr\xF6\xDF" "e", 12},
      {"euro sign and an undefined byte", 1252, L"\u20AC \u0081", "\x80 \x81", 8},
      {"cyrillic", 1252, L"Новый проект", kMark + U8(u8"Новый проект"), 27},
      {"greek", 1252, L"Αίθουσα", kMark + U8(u8"Αίθουσα"), 18},
      {"cjk", 1252, L"会议室", kMark + U8(u8"会议室"), 13},
      {"beyond the bmp, padded", 1252, L"Büro \U0001F600", kMark + U8(u8"Büro \U0001F600"), 16},
      {"latin and cyrillic", 1252, L"Größe Новый", kMark + U8(u8"Größe Новый"), 24},
      // Windows-1252's form of these letters is the mark itself.
      {"begins with the mark's letters", 1252, L"ï»¿Größe", kMark + U8(u8"ï»¿Größe"), 18},
      {"only the mark's letters", 1252, L"ï»¿", kMark + U8(u8"ï»¿"), 10},
      // The rule follows the code page in use.
      {"cyrillic in code page 1251", 1251, L"Новый проект", "\xCD\xEE\xE2\xFB\xE9 \xEF\xF0\xEE\xE5\xEA\xF2", 26},
      {"german in code page 1251", 1251, L"Größe", kMark + U8(u8"Größe"), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedCodePage codePage(c.nCodePage);
    const CString text(c.text);
    CIDPEx doc;
    doc.SetSubValue(L"Rec", text);
    doc.SetSubValue(L"Rec\\Name", text);
    std::vector<unsigned char> expected(c.stored.begin(), c.stored.end());
    expected.resize(c.nValue, 0);
    EXPECT_EQ(ValueBytes(doc, L"Rec\\Name"), expected);
    EXPECT_EQ(ValueBytes(doc, L"Rec"), expected);

    CIDPRecordWriter writer;
    writer.SetValue(text);
    writer.SetSubText(L"Name", c.text);
    CIDPEx written;
    ASSERT_TRUE(writer.WriteTo(&written, L"Rec"));
    EXPECT_EQ(Encode(*written.GetData()), Encode(*doc.GetData()));

    ASSERT_EQ(doc.Save(Win("scripts.vrf")), 1);
    CIDPEx back;
    ASSERT_EQ(back.Open(Win("scripts.vrf")), 1);
    // The record reader first, while the node is still as read from the file.
    const CIDPRecordReader record(back.GetSubItem(L"Rec"));
    CString read;
    EXPECT_EQ(record.GetSubValue(L"Name", read), 1);
    EXPECT_EQ(read, text);
    record.GetValue(read);
    EXPECT_EQ(read, text);
    EXPECT_EQ(back.GetSubValue(L"Rec\\Name", read), 1);
    EXPECT_EQ(read, text);
    back.GetSubItem(L"Rec")->GetValue(read);
    EXPECT_EQ(read, text);
    ASSERT_EQ(back.Save(Win("again.vrf")), 1);
    EXPECT_EQ(ReadBytes(Native("again.vrf")), ReadBytes(Native("scripts.vrf")));
  }
}

// A tree of texts that Windows-1252 holds is written byte for byte as earlier
// writers wrote it: no mark, the ANSI bytes, the NUL and the padding.
TEST(TypedValues, Windows1252TextsAreWrittenAsBefore) {
  ScopedCodePage cp1252(1252);
  CIDPEx doc;
  doc.SetSubValue(L"A", CString(L"Größe"));
  doc.SetSubValue(L"B", CString(L"Café €"));
  const std::vector<unsigned char> expected = {
      0x00, 0x00, 0x02, 0x00,                                // root: no value, two children
      0x01, 'A', 0x10, 0x00, 0x00, 0x00,                     // "A", 16 bytes
      0x01, 'B', 0x12, 0x00, 0x00, 0x00,                     // "B", 18 bytes
      0x0C, 0x00, 'G', 'r', 0xF6, 0xDF, 'e', 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00,
      0x0E, 0x00, 'C', 'a', 'f', 0xE9, ' ', 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00,
  };
  EXPECT_EQ(Encode(*doc.GetData()), expected);
}

// Values of earlier writers that begin with the mark's bytes: one whose rest
// is no UTF-8 (a Windows-1252 text beginning with "ï»¿") reads in the code
// page as before; one whose rest is well-formed UTF-8 reads as UTF-8, the one
// reading that differs from an earlier reader's.
TEST_F(TreeFileTest, AValueBeginningWithTheMarkReadsAsUtf8OnlyWhenTheRestIsUtf8) {
  struct Case {
    const char* name;
    std::string value;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"windows-1252 letters after it", std::string("\xEF\xBB\xBFGr\xF6\xDF" "e\0\0\0", 11), L"ï»¿Größe"},
      {"nothing after it", std::string("\xEF\xBB\xBF\0\0\0\0\0", 8), L"ï»¿"},
      {"a broken sequence after it", std::string("\xEF\xBB\xBF\xD0\0\0", 6), L"ï»¿Ð"},
      {"utf-8 after it", std::string("\xEF\xBB\xBF\xD0\x9D\xD0\xBE\0", 8), L"Но"},
      {"ascii after it", std::string("\xEF\xBB\xBF" "abc\0\0\0", 9), L"abc"},
  };
  ScopedCodePage cp1252(1252);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CIDPEx doc;
    doc.SetSubValue(L"Rec\\Name", static_cast<short>(c.value.size()), const_cast<char*>(c.value.data()));
    ASSERT_EQ(doc.Save(Win("earlier.vrf")), 1);
    CIDPEx back;
    ASSERT_EQ(back.Open(Win("earlier.vrf")), 1);
    CString read;
    EXPECT_EQ(CIDPRecordReader(back.GetSubItem(L"Rec")).GetSubValue(L"Name", read), 1);
    EXPECT_EQ(read, CString(c.text));
    EXPECT_EQ(back.GetSubValue(L"Rec\\Name", read), 1);
    EXPECT_EQ(read, CString(c.text));
  }
}

TEST(TypedValues, ValuesCarryNoType) {
  CIDPEx doc;
  doc.SetSubValue(_T("N"), 7);
  int n = 0;
  EXPECT_EQ(doc.GetSubValue(_T("N"), n), 1);
  EXPECT_EQ(n, 7);
  CString text;
  EXPECT_EQ(doc.GetSubValue(_T("N"), text), 1);
  EXPECT_EQ(text, CString(L'\x07'));

  // Too short for the number: no read beyond the value, the number is 0.
  doc.SetSubValue(_T("Short"), CString());
  double d = 5;
  EXPECT_EQ(doc.GetSubValue(_T("Short"), d), 1);
  EXPECT_EQ(d, 0.0);
  n = 5;
  doc.SetSubValue(_T("Parent\\Child"), 1);
  EXPECT_EQ(doc.GetSubValue(_T("Parent"), n), 1);
  EXPECT_EQ(n, 0);
}

TEST(TypedValues, NumbersAreLittleEndian) {
  CIDPEx doc;
  doc.SetSubValue(_T("I"), -2);
  doc.SetSubValue(_T("U"), static_cast<DWORD>(0xFFFFFFFEu));
  doc.SetSubValue(_T("UL"), 4000000000ul);
  doc.SetSubValue(_T("D"), 1.5);
  doc.SetSubValue(_T("F"), 2.5f);
  auto raw = [&](const wchar_t* key) {
    short n = 0;
    void* p = nullptr;
    doc.GetSubValue(key, n, p);
    return std::vector<unsigned char>(static_cast<unsigned char*>(p), static_cast<unsigned char*>(p) + n);
  };
  EXPECT_EQ(raw(L"I"), (std::vector<unsigned char>{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(raw(L"U"), (std::vector<unsigned char>{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(raw(L"D"), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
  EXPECT_EQ(raw(L"F"), (std::vector<unsigned char>{0, 0, 0x20, 0x40}));
  unsigned long ul = 0;
  DWORD dw = 0;
  float f = 0;
  EXPECT_EQ(doc.GetSubValue(_T("UL"), ul), 1);
  EXPECT_EQ(ul, 4000000000ul);
  EXPECT_EQ(doc.GetSubValue(_T("U"), dw), 1);
  EXPECT_EQ(dw, 0xFFFFFFFEu);
  EXPECT_EQ(doc.GetSubValue(_T("F"), f), 1);
  EXPECT_EQ(f, 2.5f);
}

TEST(TypedValues, PointsAndCoordinates) {
  CIDPEx doc;
  doc.SetSubValue(_T("P\\Other"), 3);
  doc.SetSubValue(_T("P"), CPoint(-4, 9));
  EXPECT_EQ(doc.IsSubKeyExists(_T("P\\Other")), 1);
  CPoint pt(1, 1);
  EXPECT_EQ(doc.GetSubValue(_T("P"), pt), 1);
  EXPECT_EQ(pt, CPoint(-4, 9));
  CString own;
  doc.GetSubValue(_T("P"), own);
  EXPECT_TRUE(own.IsEmpty());
  EXPECT_EQ(doc.GetSubItem(_T("P"))->GetData()->GetValueLength(), 2);

  CPoint untouched(11, 12);
  EXPECT_EQ(doc.GetSubValue(_T("Missing"), untouched), 0);
  EXPECT_EQ(untouched, CPoint(11, 12));

  // A component whose child is missing keeps its previous value.
  doc.SetSubValue(_T("Half\\X"), 5);
  CPoint half(7, 8);
  EXPECT_EQ(doc.GetSubValue(_T("Half"), half), 1);
  EXPECT_EQ(half, CPoint(5, 8));

  COORDINATE c = {1.25, -2.5, 3.0};
  doc.SetSubValue(_T("C"), c);
  COORDINATE back = {0, 0, 0};
  EXPECT_EQ(doc.GetSubValue(_T("C"), back), 1);
  EXPECT_EQ(back.x, 1.25);
  EXPECT_EQ(back.y, -2.5);
  EXPECT_EQ(back.z, 3.0);
  COORDINATE none = {9, 9, 9};
  EXPECT_EQ(doc.GetSubValue(_T("NoCoord"), none), 0);
  EXPECT_EQ(none.x, 9);
}

TEST(TypedValues, MissingNodesAndHandles) {
  CIDPEx doc;
  CString text = _T("old");
  EXPECT_EQ(doc.GetSubValue(_T("Missing"), text), 0);
  EXPECT_TRUE(text.IsEmpty());
  int n = 42;
  EXPECT_EQ(doc.GetSubValue(_T("Missing"), n), 0);
  EXPECT_EQ(n, 42);

  doc.SetSubValue(_T("A\\B\\C"), 1);
  EXPECT_EQ(doc.IsSubKeyExists(_T("A\\B")), 1);
  EXPECT_EQ(doc.IsSubKeyExists(_T("A\\X")), 0);
  EXPECT_EQ(doc.GetSubValueFromKey(_T("A\\B")), nullptr);
  EXPECT_NE(doc.GetSubValueFromKey(_T("A")), nullptr);

  CIDPEx* a = doc.GetSubItem(_T("A"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(doc.GetSubItem(_T("\\A\\")), a);
  EXPECT_EQ(doc.GetSubValueFromPath(_T("A")), a);
  EXPECT_EQ(a->GetSubItem(_T("")), a);
  EXPECT_EQ(doc.GetSubItem(_T("")), &doc);
  // Operations on a handle are relative to its node; an empty key is the node itself.
  a->SetSubValue(_T(""), 12);
  a->SetSubValue(_T("B\\D"), _T("text"));
  int own = 0;
  a->GetValue(own);
  EXPECT_EQ(own, 12);
  CString d;
  EXPECT_EQ(doc.GetSubValue(_T("A\\B\\D"), d), 1);
  EXPECT_EQ(d, _T("text"));
  EXPECT_EQ(a->GetSubItem(_T("B")), doc.GetSubItem(_T("A\\B")));
}

TEST_F(TreeFileTest, RealisticProjectRoundTrip) {
  auto build = [](CIDPEx& doc) {
    doc.SetSubValue(_T("VER"), _T("TALMO2.0"));
    doc.SetSubValue(_T("m_szProjectName"), _T("H\u00f4tel \u00abLe Caf\u00e9\u00bb & Co."));
    doc.SetSubValue(_T("m_szCustomer"), _T("O'Brien <Engineering> \"VRF\""));
    doc.SetSubValue(_T("FloorNum"), 2);
    for (int f = 0; f < 2; ++f) {
      CString floorKey;
      floorKey.Format(_T("Floor%d"), f);
      doc.SetSubValue(floorKey, 3);
      CIDPEx* floor = doc.GetSubItem(floorKey);
      floor->SetSubValue(_T("m_szName"), f == 0 ? CString(_T("Erdgescho\u00df")) : CString(_T("1. OG")));
      floor->SetSubValue(_T("m_dbHeight"), 2.85 + f);
      for (int r = 0; r < 3; ++r) {
        CString roomKey;
        roomKey.Format(_T("Room%d"), r);
        floor->SetSubValue(roomKey + _T("\\m_szName"), CString(_T("B\u00fcro ")) + CString(static_cast<wchar_t>(L'A' + r)));
        floor->SetSubValue(roomKey + _T("\\m_dbArea"), 12.5 * (r + 1));
        floor->SetSubValue(roomKey + _T("\\m_dbLoad"), 1.1e3 / 3.0);
        floor->SetSubValue(roomKey + _T("\\m_nPeople"), r * 2);
        floor->SetSubValue(roomKey + _T("\\m_ptPos"), CPoint(100 * r, -50 * f));
        COORDINATE c = {r * 1.5, f * 3.0, 0.1};
        floor->SetSubValue(roomKey + _T("\\m_Coordinate"), c);
      }
    }
    doc.SetSubValue(_T("m_szNote"), _T("Emoji \U0001F600 in a note"));
  };
  CIDPEx doc;
  build(doc);
  ASSERT_EQ(doc.Save(Win("project.vrf")), 1);
  auto first = ReadBytes(Native("project.vrf"));

  CIDPEx back;
  ASSERT_EQ(back.Open(Win("project.vrf")), 1);
  CString text;
  back.GetSubValue(_T("m_szProjectName"), text);
  EXPECT_EQ(text, _T("H\u00f4tel \u00abLe Caf\u00e9\u00bb & Co."));
  back.GetSubValue(_T("m_szCustomer"), text);
  EXPECT_EQ(text, _T("O'Brien <Engineering> \"VRF\""));
  back.GetSubValue(_T("m_szNote"), text);
  EXPECT_EQ(text, _T("Emoji \U0001F600 in a note"));  // no Windows-1252 form: held as UTF-8
  back.GetSubValue(_T("Floor0\\m_szName"), text);
  EXPECT_EQ(text, _T("Erdgescho\u00df"));
  double area = 0;
  EXPECT_EQ(back.GetSubValue(_T("Floor1\\Room2\\m_dbArea"), area), 1);
  EXPECT_EQ(area, 37.5);
  double load = 0;
  back.GetSubValue(_T("Floor1\\Room2\\m_dbLoad"), load);
  EXPECT_EQ(load, 1.1e3 / 3.0);
  CPoint pt;
  EXPECT_EQ(back.GetSubValue(_T("Floor1\\Room2\\m_ptPos"), pt), 1);
  EXPECT_EQ(pt, CPoint(200, -50));
  COORDINATE c = {};
  EXPECT_EQ(back.GetSubValue(_T("Floor1\\Room1\\m_Coordinate"), c), 1);
  EXPECT_EQ(c.x, 1.5);
  EXPECT_EQ(c.y, 3.0);
  EXPECT_EQ(c.z, 0.1);
  int count = 0;
  back.GetSubItem(_T("Floor1"))->GetValue(count);
  EXPECT_EQ(count, 3);

  ASSERT_EQ(back.Save(Win("again.vrf")), 1);
  EXPECT_EQ(ReadBytes(Native("again.vrf")), first);

  // With GB 18030 as code page, supplementary characters and CJK survive too.
  ScopedCodePage cp(54936);
  CIDPEx wide;
  wide.SetSubValue(_T("\u623f\u95f4"), _T("\u7a7a\u8c03 \U0001F600 \u00e9"));
  ASSERT_EQ(wide.Save(Win("gb.vrf")), 1);
  CIDPEx wideBack;
  ASSERT_EQ(wideBack.Open(Win("gb.vrf")), 1);
  EXPECT_EQ(wideBack.GetSubValue(_T("\u623f\u95f4"), text), 1);
  EXPECT_EQ(text, _T("\u7a7a\u8c03 \U0001F600 \u00e9"));
}

TEST_F(TreeFileTest, FailedSaveKeepsThePreviousFile) {
  CIDPEx old;
  old.SetSubValue(_T("Old"), _T("previous project"));
  ASSERT_EQ(old.Save(Win("p.vrf")), 1);
  const auto before = ReadBytes(Native("p.vrf"));

  CIDPEx big;
  for (int i = 0; i < 200; ++i) {
    CString key;
    key.Format(_T("Key%d"), i);
    big.SetSubValue(key, CString(L'v', 300));
  }

  // The disk fills up in the middle of the write.
  {
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = big.Save(Win("p.vrf"));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(Native("p.vrf")), before);
  }

  // The folder is missing.
  EXPECT_EQ(big.Save(Win("no/such/folder/p.vrf")), 0);

  // The folder is read-only (only meaningful without root rights).
  if (geteuid() != 0) {
    fs::permissions(Native(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(big.Save(Win("p.vrf")), 0);
    fs::permissions(Native(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(Native("p.vrf")), before);
  }

  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(Native())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);

  CIDPEx check;
  ASSERT_EQ(check.Open(Win("p.vrf")), 1);
  CString text;
  check.GetSubValue(_T("Old"), text);
  EXPECT_EQ(text, _T("previous project"));
}

TEST_F(TreeFileTest, ReadOnlyFilesAreNotReplaced) {
  // The tree data file, an XML document and an XML store, each saved over a
  // file with the read-only attribute.
  CIDPEx tree;
  tree.SetSubValue(_T("K"), 1);
  CXMLFile document;
  document.GetRoot()->AddChildTag(_T("rows"));
  CXMLEx store;
  store.SetSubValue(_T("Width"), 12);
  struct Case {
    const char* name;
    std::function<int(const CString&)> save;
  } cases[] = {
      {"p.vrf", [&](const CString& path) { return tree.Save(path); }},
      {"doc.xml", [&](const CString& path) { return document.SaveToFile(path.GetString()); }},
      {"store.xml", [&](const CString& path) { return store.Save(path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Native(c.name), {'o', 'l', 'd'});
    SetFileAttributesW(Win(c.name), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(c.save(Win(c.name)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadBytes(Native(c.name)), (std::vector<unsigned char>{'o', 'l', 'd'}));
  }
}

TEST_F(TreeFileTest, SaveMatchesPathsWithoutRegardToCase) {
  fs::create_directory(Native("Result"));
  CIDPEx doc;
  doc.SetSubValue(_T("K"), 1);
  ASSERT_EQ(doc.Save(Win("RESULT") + _T("\\x.vrf")), 1);
  EXPECT_TRUE(fs::exists(Native("Result/x.vrf")));
}

TEST_F(TreeFileTest, OpenFileWriterAndReader) {
  CIDPEx doc;
  doc.SetSubValue(_T("Sys\\Name"), _T("System 1"));
  {
    CFile file;
    ASSERT_TRUE(file.Open(Win("open.vrf"), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(doc.GetData()->WriteDataToIdpFile(&file), 1);
    EXPECT_EQ(file.GetPosition(), file.GetLength());  // still open, positioned after the tree
    file.Close();
  }
  auto plain = Unscrambled(ReadBytes(Native("open.vrf")));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.data())), "2008 PROJECT");

  CFile file;
  ASSERT_TRUE(file.Open(Win("open.vrf"), CFile::modeRead));
  file.Seek(5, CFile::begin);  // the reader starts from the beginning
  CInterDpData root;
  EXPECT_EQ(root.ReadDataFromIdpFile(&file), 1);
  CString text;
  CIDPEx back;
  ASSERT_EQ(back.Open(Win("open.vrf")), 1);
  back.GetSubValue(_T("Sys\\Name"), text);
  EXPECT_EQ(text, _T("System 1"));
  EXPECT_EQ(root.GetChildCount(), 1);
  EXPECT_EQ(root.ReadDataFromIdpFile(static_cast<CFile*>(nullptr)), 0);
}

// Keys given out of order, trees decoded as they are used, and saves that give
// back the bytes read: the tree behaves as if every key were put in its place
// at once and every file decoded whole.
namespace {

// ASCII keys of several lengths and, in the second set, keys beyond ASCII.
std::vector<CString> MakeKeys(bool bAscii) {
  std::vector<CString> keys;
  for (int i = 0; i < 1500; ++i) {
    CString key;
    key.Format(L"k%d_%s", (i * 7919) % 1500, i % 3 == 0 ? L"long name of the value" : i % 3 == 1 ? L"x" : L"");
    if (!bAscii && i % 5 == 0) key += L"\u00e9\u00c4";
    keys.push_back(key);
  }
  return keys;
}

TEST(TreeNodeOrder, KeysGivenInAnyOrderEndInTheirPlaces) {
  for (bool bAscii : {true, false}) {
    SCOPED_TRACE(bAscii ? "ASCII keys" : "keys beyond ASCII");
    const std::vector<CString> keys = MakeKeys(bAscii);
    std::vector<CString> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    std::vector<CString> shuffled = keys;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));

    CIDPEx inOrder, anyOrder;
    for (const CString& key : sorted) inOrder.SetSubValue(key, key.GetLength());
    for (size_t i = 0; i < shuffled.size(); ++i) {
      anyOrder.SetSubValue(shuffled[i], shuffled[i].GetLength());
      // Asking again while keys are still out of order finds the same node.
      if (i % 7 == 0) {
        const CString& earlier = shuffled[i / 2];
        CIDPEx* pNode = anyOrder.GetSubItem(earlier);
        ASSERT_NE(pNode, nullptr);
        anyOrder.SetSubValue(earlier, earlier.GetLength());
        EXPECT_EQ(anyOrder.GetSubItem(earlier), pNode);
        EXPECT_EQ(anyOrder.GetSubItem(earlier + L"?"), nullptr);
      }
    }
    EXPECT_EQ(anyOrder.GetData()->GetChildCount(), static_cast<short>(keys.size()));
    EXPECT_EQ(Keys(anyOrder.GetData()), sorted);
    EXPECT_EQ(Encode(*anyOrder.GetData()), Encode(*inOrder.GetData()));
    int n = 0;
    EXPECT_EQ(anyOrder.GetSubValue(sorted[17], n), 1);
    EXPECT_EQ(n, sorted[17].GetLength());
  }
}

TEST(TreeNodeOrder, NumberedKeysGivenInAnyOrderEndInTheirPlaces) {
  // Keys that differ in a few bits of each digit, in the first sixteen bytes
  // or beyond them, with or without a shared tail.
  for (const wchar_t* szPattern : {L"Item%05d", L"%d", L"Item%05d of the long shared tail", L"Shared sixteen b%05d"}) {
    SCOPED_TRACE(CStringA(szPattern).GetString());
    std::vector<CString> keys;
    for (int i = 0; i < 3000; ++i) {
      CString key;
      key.Format(szPattern, i);
      keys.push_back(key);
    }
    std::vector<CString> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    std::vector<CString> shuffled = keys;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    CIDPEx inOrder, anyOrder;
    for (const CString& key : sorted) inOrder.SetSubValue(key, key.GetLength());
    for (const CString& key : shuffled) anyOrder.SetSubValue(key, key.GetLength());
    // Each key given again finds its node while the keys are out of order.
    for (size_t i = 0; i < shuffled.size(); i += 97) anyOrder.SetSubValue(shuffled[i], shuffled[i].GetLength());
    EXPECT_EQ(anyOrder.GetData()->GetChildCount(), static_cast<short>(keys.size()));
    EXPECT_EQ(Keys(anyOrder.GetData()), sorted);
    EXPECT_EQ(Encode(*anyOrder.GetData()), Encode(*inOrder.GetData()));
  }
}

namespace {

// Builds a node of the keys given in several orders; each key given so far is
// found again, and the node ends as the one given the keys sorted.
void CheckEveryOrder(const std::vector<CString>& keys) {
  std::vector<CString> sorted = keys;
  std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  CIDPEx reference;
  for (const CString& key : sorted) reference.SetSubValue(key, key.GetLength());
  const std::vector<unsigned char> bytes = Encode(*reference.GetData());
  // The encoding holds the keys themselves, as a reader sees them.
  CInterDpData read;
  ASSERT_TRUE(read.ReadDataFromBlock(bytes.data(), bytes.size()));
  ASSERT_EQ(Keys(&read), sorted);
  for (size_t i = 0; i < sorted.size(); i += 5) {
    std::string key(CStringA(sorted[i]).GetString());
    short nLength = 0;
    void* pData = nullptr;
    CIDPEx* pItem = reference.GetSubItem(sorted[i]);
    ASSERT_NE(pItem, nullptr);
    pItem->GetValue(nLength, pData);
    CInterDpData* pRead = read.GetSubValueFromKey(0, key.data());
    ASSERT_NE(pRead, nullptr) << key;
    EXPECT_EQ(std::vector<unsigned char>(pRead->GetValueData(), pRead->GetValueData() + pRead->GetValueLength()),
              std::vector<unsigned char>(static_cast<unsigned char*>(pData), static_cast<unsigned char*>(pData) + nLength));
  }

  std::vector<CString> reversed(sorted.rbegin(), sorted.rend());
  std::vector<CString> evensThenOdds;
  for (size_t nStart : {0u, 1u})
    for (size_t i = nStart; i < sorted.size(); i += 2) evensThenOdds.push_back(sorted[i]);
  std::vector<CString> lastFirst = sorted;
  std::rotate(lastFirst.begin(), lastFirst.end() - 1, lastFirst.end());
  std::vector<CString> shuffled = keys;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(23));
  const std::pair<const char*, const std::vector<CString>*> orders[] = {
      {"as made", &keys}, {"reversed", &reversed}, {"evens then odds", &evensThenOdds},
      {"last first", &lastFirst}, {"shuffled", &shuffled}};
  for (const auto& [pszOrder, pOrder] : orders) {
    SCOPED_TRACE(pszOrder);
    CIDPEx doc;
    for (size_t i = 0; i < pOrder->size(); ++i) {
      const CString& key = (*pOrder)[i];
      doc.SetSubValue(key, key.GetLength());
      // Every key given so far is found as itself, not as a near one.
      if (i % 11 == 10) {
        for (size_t j = 0; j <= i; j += 3) {
          const CString& earlier = (*pOrder)[j];
          int n = -1;
          ASSERT_EQ(doc.GetSubValue(earlier, n), 1) << CStringA(earlier).GetString();
          ASSERT_EQ(n, earlier.GetLength()) << CStringA(earlier).GetString();
        }
        ASSERT_EQ(doc.IsSubKeyExists(key + L"!"), 0);
      }
    }
    doc.SetSubValue((*pOrder)[0], (*pOrder)[0].GetLength());  // given again: no second node
    EXPECT_EQ(Keys(doc.GetData()), sorted);
    EXPECT_EQ(Encode(*doc.GetData()), bytes);
  }
}

}  // namespace

// Keys that differ only in their last byte (before, at and after eight and
// sixteen bytes), in case, in length, or beyond ASCII, among enough keys that
// a node given them out of order finds them by their hashes: every order of
// giving them builds the same node, finds each key again while out of order,
// and encodes to the same bytes.
TEST(TreeNodeOrder, EveryOrderOfGivingKeysGivesTheSameBytes) {
  // With keys beyond ASCII the node compares texts; without, it counts on
  // the keys' first bytes.
  for (bool bBeyondAscii : {false, true}) {
    SCOPED_TRACE(bBeyondAscii ? "keys beyond ASCII" : "ASCII keys");
    std::vector<CString> keys = L({L"a", L"b", L"A", L"B", L"ab", L"aB", L"Ab", L"AB", L"abcdefg", L"abcdefh",
                                   L"abcdefgh", L"abcdefgi", L"abcdefghi", L"abcdefghj", L"abcdefghijklmno",
                                   L"abcdefghijklmnp", L"abcdefghijklmnop", L"abcdefghijklmnoq", L"abcdefghijklmnopq",
                                   L"abcdefghijklmnopr", L"abcdefghij", L"abcdefghik", L"abcdefghijk",
                                   L"abcdefghijl", L"abcdefghijkl", L"abcdefghijkm", L"abcdefghijklm",
                                   L"abcdefghijkln", L"Item", L"Item0", L"Item00", L"ITEM00", L"item00", L"~", L"_",
                                   L"0"});
    if (bBeyondAscii)
      for (const CString& key : L({L"Caf\u00e9", L"Cafe", L"Caf\u00c9", L"Caf\u00e9s", L"\u00e9"})) keys.push_back(key);
    // Enough to be put in their places by counting on their first bytes.
    for (int i = 0; i < 400; ++i) {
      CString key;
      key.Format(i % 2 ? L"shared leading words, then %03d" : L"k%03d", i);
      keys.push_back(key);
    }
    CheckEveryOrder(keys);
  }
}

// A node takes 32,767 keys in any order, each found again, and refuses a
// 32,768th.
TEST(TreeNodeOrder, ANodeTakesTheMostKeysInAnyOrder) {
  std::vector<std::string> keys;
  for (int i = 0; i < IDP_MAX_CHILDREN; ++i) keys.push_back("Entry" + std::to_string(i));
  std::vector<std::string> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
  CInterDpData inOrder, anyOrder;
  for (std::string& key : sorted) ASSERT_NE(inOrder.GetSubValueFromKey(1, key.data()), nullptr);
  std::vector<CInterDpData*> nodes;
  for (std::string& key : keys) {
    nodes.push_back(anyOrder.GetSubValueFromKey(1, key.data()));
    ASSERT_NE(nodes.back(), nullptr);
  }
  std::string extra = "Entry";
  EXPECT_EQ(anyOrder.GetSubValueFromKey(1, extra.data()), nullptr);
  for (size_t i = 0; i < keys.size(); i += 7) EXPECT_EQ(anyOrder.GetSubValueFromKey(1, keys[i].data()), nodes[i]);
  EXPECT_EQ(anyOrder.GetChildCount(), IDP_MAX_CHILDREN);
  EXPECT_EQ(Encode(anyOrder), Encode(inOrder));
  for (size_t i = 0; i < keys.size(); i += 7) EXPECT_EQ(anyOrder.GetSubValueFromKey(0, keys[i].data()), nodes[i]);
}

TEST(TreeNodeOrder, IndexOperationsSeeTheKeysInOrder) {
  CInterDpData root;
  for (const char* key : {"m", "c", "x", "a", "q"}) {
    std::string k(key);
    root.GetSubValueFromKey(1, k.data());
  }
  short nMode = 0;
  std::string q = "q", b = "b";
  EXPECT_EQ(root.GetSubKeyIndex(nMode, q.data()), 3);
  nMode = 1;
  EXPECT_EQ(root.GetSubKeyIndex(nMode, b.data()), 1);  // where b would go
  std::string x = "x", c = "c", n = "n";
  EXPECT_EQ(root.RenameSubKey(x.data(), n.data()), 1);
  EXPECT_EQ(root.DeleteSubKey(c.data()), 1);
  EXPECT_EQ(Keys(&root), (std::vector<CString>{L"a", L"m", L"n", L"q"}));
}

void BuildProject(CIDPEx& doc) {
  for (int s = 0; s < 4; ++s)
    for (int u = 0; u < 5; ++u) {
      CString unit;
      unit.Format(L"System%d\\Unit%d\\", s, u);
      doc.SetSubValue(unit + L"m_szModel", CString(L"VRX-") + unit);
      doc.SetSubValue(unit + L"m_dbCap", 2.8 * u + s);
      doc.SetSubValue(unit + L"m_nCount", s * u);
    }
  doc.SetSubValue(L"Caf\u00e9\\m_szName", L"Br\u00fcder");
}

TEST_F(TreeFileTest, SavesGiveTheBytesOfAWholeTree) {
  CIDPEx built;
  BuildProject(built);
  ASSERT_EQ(built.Save(Win("built.vrf")), 1);
  const auto bytes = ReadBytes(Native("built.vrf"));

  // Saved untouched, after reading a little, and after a change (made again
  // in the tree built whole).
  CIDPEx opened;
  ASSERT_EQ(opened.Open(Win("built.vrf")), 1);
  ASSERT_EQ(opened.Save(Win("untouched.vrf")), 1);
  EXPECT_EQ(ReadBytes(Native("untouched.vrf")), bytes);
  double cap = 0;
  EXPECT_EQ(opened.GetSubValue(L"System2\\Unit3\\m_dbCap", cap), 1);
  EXPECT_EQ(cap, 2.8 * 3 + 2);
  CString name;
  EXPECT_EQ(opened.GetSubValue(L"Caf\u00e9\\m_szName", name), 1);
  EXPECT_EQ(name, CString(L"Br\u00fcder"));
  ASSERT_EQ(opened.Save(Win("read.vrf")), 1);
  EXPECT_EQ(ReadBytes(Native("read.vrf")), bytes);
  opened.SetSubValue(L"System1\\Unit0\\m_nCount", 99);
  opened.SetSubValue(L"System3\\m_szName", L"new");
  built.SetSubValue(L"System1\\Unit0\\m_nCount", 99);
  built.SetSubValue(L"System3\\m_szName", L"new");
  ASSERT_EQ(opened.Save(Win("changed.vrf")), 1);
  ASSERT_EQ(built.Save(Win("built2.vrf")), 1);
  EXPECT_EQ(ReadBytes(Native("changed.vrf")), ReadBytes(Native("built2.vrf")));

  // A value changed in place through its pointer is saved as changed.
  CIDPEx again;
  ASSERT_EQ(again.Open(Win("built.vrf")), 1);
  short nLength = 0;
  void* pData = nullptr;
  ASSERT_EQ(again.GetSubValue(L"System0\\Unit0\\m_nCount", nLength, pData), 1);
  ASSERT_EQ(nLength, 4);
  static_cast<unsigned char*>(pData)[0] = 42;
  ASSERT_EQ(again.Save(Win("poked.vrf")), 1);
  CIDPEx poked;
  ASSERT_EQ(poked.Open(Win("poked.vrf")), 1);
  int nCount = 0;
  EXPECT_EQ(poked.GetSubValue(L"System0\\Unit0\\m_nCount", nCount), 1);
  EXPECT_EQ(nCount, 42);
}

TEST_F(TreeFileTest, ASubtreeCopiedOutOfAReadTreeOutlivesIt) {
  CIDPEx built;
  BuildProject(built);
  ASSERT_EQ(built.Save(Win("p.vrf")), 1);
  CIDPEx target;
  {
    CIDPEx source;
    ASSERT_EQ(source.Open(Win("p.vrf")), 1);
    std::string path = "Copy";
    ASSERT_EQ(target.GetData()->SetValueToSubKey(path.data(), source.GetSubItem(L"System1")->GetData()), 1);
    // The source's own tree is cleared by reading another file into it.
    ASSERT_EQ(source.Open(Win("p.vrf")), 1);
  }
  CString model;
  EXPECT_EQ(target.GetSubValue(L"Copy\\Unit4\\m_szModel", model), 1);
  EXPECT_EQ(model, CString(L"VRX-System1\\Unit4\\"));
  EXPECT_EQ(Keys(target.GetSubItem(L"Copy")->GetData()).size(), 5u);
}

// Keys stored out of order are kept in file order: searches may miss them, and
// a new key goes where a search puts it.
TEST(TreeNodeOrder, KeysReadOutOfOrderStayAsTheyWere) {
  // Root with children B and A (each without value): 00 00 | 02 00 | 01 42 04000000 | 01 41 04000000 | 0000 0000 | 0000 0000
  const std::vector<unsigned char> body = {0, 0, 2, 0, 1, 'B', 4, 0, 0, 0, 1, 'A', 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  CInterDpData root;
  ASSERT_TRUE(root.ReadDataFromBlock(body.data(), body.size()));
  EXPECT_EQ(Keys(&root), (std::vector<CString>{L"B", L"A"}));
  std::string a = "A", c = "C";
  short nMode = 0;
  EXPECT_EQ(root.GetSubKeyIndex(nMode, a.data()), -1);  // the search misses A
  ASSERT_NE(root.GetSubValueFromKey(1, c.data()), nullptr);
  EXPECT_EQ(Keys(&root), (std::vector<CString>{L"B", L"A", L"C"}));
  EXPECT_EQ(Encode(root).size(), body.size() + 6 + 4);
}

// A key read from a file may hold a NUL; it stands for its text up to the NUL,
// found by that text both by the search of a node in order and by the hash of
// a node given many keys out of order, and it keeps its place in the order.
TEST(TreeNodeOrder, AKeyWithANulIsFoundByItsTextUpToTheNul) {
  // Root with the child "ab\0z" (no value, no children).
  const std::vector<unsigned char> body = {0, 0, 1, 0, 4, 'a', 'b', 0, 'z', 4, 0, 0, 0, 0, 0, 0, 0};
  CInterDpData root;
  ASSERT_TRUE(root.ReadDataFromBlock(body.data(), body.size()));
  std::string ab = "ab";
  CInterDpData* pRead = root.GetSubValueFromKey(0, ab.data());
  ASSERT_NE(pRead, nullptr);
  // More keys than a node takes in place, each before the last: the node
  // looks its keys up by their hashes until it sorts them.
  for (int i = 200; i > 0; --i) {
    std::string key = "k" + std::to_string(i);
    ASSERT_NE(root.GetSubValueFromKey(1, key.data()), nullptr);
    if (i % 50 == 0) {
      EXPECT_EQ(root.GetSubValueFromKey(1, ab.data()), pRead) << i;
    }
  }
  EXPECT_EQ(root.GetChildCount(), 201);
  EXPECT_EQ(root.GetChildAt(0), pRead);  // "ab" sorts before "k..."
  EXPECT_EQ(root.GetSubValueFromKey(0, ab.data()), pRead);
}

}  // namespace

// A marked UTF-8 value whose last character was cut (its value shortened by
// hand or by a tool that counts bytes, the NUL gone with it) reads as the
// whole characters before the cut, not as ANSI bytes: read as ANSI, a long
// text would take a character a byte, outgrow its value and never be saved
// again. A value whose bytes are no UTF-8 before the end stays an ANSI text.
TEST_F(TreeFileTest, AMarkedTextCutWithinItsLastCharacterKeepsTheCharactersBefore) {
  ScopedCodePage codePage(1252);
  const std::string kMark = "\xEF\xBB\xBF";
  const std::wstring longCyrillic(16381, L'\u0416');
  struct Case {
    const char* name;
    std::wstring text;
    size_t nCut;            // bytes of the last character taken off
    std::wstring expected;  // the text read back
  };
  const Case cases[] = {
      {"cyrillic, one byte of two", L"Новый", 1, L"Новы"},
      {"cjk, one byte of three", L"会议室", 1, L"会议"},
      {"cjk, two bytes of three", L"会议室", 2, L"会议"},
      {"beyond the bmp, one byte of four", L"Büro \U0001F600", 1, L"Büro "},
      {"beyond the bmp, three bytes of four", L"Büro \U0001F600", 3, L"Büro "},
      {"the only character", L"Ж", 1, L""},
      {"as long as a value holds", longCyrillic, 1, longCyrillic.substr(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = kMark + port::WideToMultiByte(c.text, CP_UTF8);
    bytes.resize(bytes.size() - c.nCut);
    CIDPEx doc;
    doc.SetSubValue(L"Rec", CString());
    doc.SetSubValue(L"Rec\\Name", static_cast<short>(bytes.size()), bytes.data());
    ASSERT_EQ(doc.Save(Win("cut.vrf")), 1);
    CIDPEx back;
    ASSERT_EQ(back.Open(Win("cut.vrf")), 1);
    CString read;
    EXPECT_EQ(CIDPRecordReader(back.GetSubItem(L"Rec")).GetSubValue(L"Name", read), 1);
    EXPECT_EQ(read.GetLength(), static_cast<int>(c.expected.size()));
    EXPECT_TRUE(read == CString(c.expected.c_str()));
    EXPECT_EQ(back.GetSubValue(L"Rec\\Name", read), 1);
    EXPECT_TRUE(read == CString(c.expected.c_str()));
    // What was read is written back.
    back.SetSubValue(L"Rec\\Name", read);
    EXPECT_EQ(back.Save(Win("again.vrf")), 1);
  }
  // Bytes that are no UTF-8 before the end: an earlier writer's ANSI text.
  const std::string ansi = kMark + "\xC3(x";
  CIDPEx doc;
  doc.SetSubValue(L"Name", static_cast<short>(ansi.size()), const_cast<char*>(ansi.data()));
  CString read;
  EXPECT_EQ(doc.GetSubValue(L"Name", read), 1);
  EXPECT_TRUE(read == CString(L"ï»¿Ã(x"));
}
