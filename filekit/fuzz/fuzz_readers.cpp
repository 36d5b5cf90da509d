// Bounded random-mutation test of the tree data file and XML readers: damaged
// inputs must give a failure or a partial result, never a read out of bounds.
// Every input lives in a block of exactly its size, so AddressSanitizer sees
// any read beyond it. The generator is seeded, so a failure repeats.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <utility>
#include <vector>

#include "IDPEx.h"
#include "IDPRecord.h"
#include "Mutate.h"
#include "TreeFileBytes.h"
#include "XMLEx.h"
#include "XMLFile.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempFolderTest;
using testsupport::WriteBytes;

std::vector<unsigned char> Encoding(CInterDpData& node) {
  unsigned char* p = nullptr;
  long n = node.WriteDataToBuffer(p);
  std::vector<unsigned char> out(p, p + n);
  delete[] p;
  return out;
}

// Reads every node in every typed form.
void ReadAll(CIDPEx* item, int depth = 0) {
  if (!item || depth > 2000) return;
  CInterDpData* node = item->GetData();
  CString text;
  double d = 0;
  int n = 0;
  float f = 0;
  DWORD u = 0;
  item->GetValue(text);
  item->GetValue(d);
  item->GetValue(n);
  item->GetValue(f);
  item->GetValue(u);
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CString key = node->GetKeyAt(i);
    CPoint pt;
    COORDINATE c{};
    item->GetSubValue(key, pt);
    item->GetSubValue(key, c);
    ReadAll(item->GetSubValueFromKey(key), depth + 1);
  }
}

// Reads every key of a record as read from its bytes and as the tree reads
// it: both give the same answers, whatever the damage.
void CompareRecords(const CIDPRecordReader& record, CIDPEx* item, int depth = 0) {
  if (!record || !item || depth > 64) return;
  ASSERT_EQ(record.GetChildCount(), item->GetData()->GetChildCount());
  for (int i = 0; i < record.GetChildCount(); ++i) {
    const CString key = record.GetKeyAt(i);
    ASSERT_EQ(key, item->GetData()->GetKeyAt(i));
    CString textRecord, textTree;
    int nRecord = -1, nTree = -1;
    double dbRecord = -1, dbTree = -1;
    CPoint ptRecord(-1, -1), ptTree(-1, -1);
    ASSERT_EQ(record.GetSubValue(key, textRecord), item->GetSubValue(key, textTree));
    ASSERT_EQ(textRecord, textTree);
    ASSERT_EQ(record.GetSubValue(key, nRecord), item->GetSubValue(key, nTree));
    ASSERT_EQ(nRecord, nTree);
    ASSERT_EQ(record.GetSubValue(key.GetString(), dbRecord), item->GetSubValue(key, dbTree));
    ASSERT_EQ(std::memcmp(&dbRecord, &dbTree, sizeof dbTree), 0);
    ASSERT_EQ(record.GetSubValue(key.GetString(), ptRecord), item->GetSubValue(key, ptTree));
    ASSERT_EQ(ptRecord.x, ptTree.x);
    ASSERT_EQ(ptRecord.y, ptTree.y);
    CompareRecords(record.GetSubItem(key), item->GetSubItem(key), depth + 1);
  }
}

std::vector<std::vector<unsigned char>> TreeSeeds() {
  std::vector<std::vector<unsigned char>> seeds;
  CIDPEx empty;
  seeds.push_back(Encoding(*empty.GetData()));
  CIDPEx doc;
  doc.SetSubValue(_T("VER"), _T("TALMO2.0"));
  doc.SetSubValue(_T("m_szName"), _T("Caf\u00e9 <Nord>"));
  for (int f = 0; f < 2; ++f) {
    CString floor;
    floor.Format(_T("Floor%d"), f);
    doc.SetSubValue(floor, 2);
    for (int r = 0; r < 2; ++r) {
      CString room;
      room.Format(_T("%s\\Room%d"), floor.GetString(), r);
      doc.SetSubValue(room + _T("\\m_dbArea"), 12.5 * r);
      doc.SetSubValue(room + _T("\\m_ptPos"), CPoint(r, f));
      COORDINATE c = {1, 2, 3};
      doc.SetSubValue(room + _T("\\m_Coordinate"), c);
    }
  }
  seeds.push_back(Encoding(*doc.GetData()));
  // Texts with marks (a byte-order mark first, bidi controls, a zero-width
  // space, a character beyond 16 bits) and systems of one name.
  CIDPEx marked;
  marked.SetSubValue(_T("UnitSystem"), 3);
  const wchar_t* const names[] = {L"\uFEFFS1", L"\uFEFFS1", L"S\u202E1\u202C\u200B\u2066x\u2069\U0001F600"};
  for (int i = 0; i < 3; ++i) {
    CString key;
    key.Format(_T("UnitSystem\\System%d\\m_szSystemName"), i);
    marked.SetSubValue(key, names[i]);
  }
  marked.SetSubValue(_T("\uFEFFKey\\\u202EA"), _T("\uFEFF"));
  seeds.push_back(Encoding(*marked.GetData()));
  return seeds;
}

std::wstring XmlOf(CXMLFile& doc) {
  CString s;
  doc.SaveToString(s);
  return s.str();
}

std::vector<std::wstring> XmlSeeds() {
  std::vector<std::wstring> seeds;
  CXMLFile rows;
  CXMLElement* top = rows.GetRoot()->AddChildTag(_T("rows"));
  top->AddAttributeElement(_T("application"), _T("X"));
  CXMLElement* row = top->AddChildTag(_T("row"));
  row->AddAttributeElement(_T("name"), _T("O'Brien & <Co> = \"x\""));
  auto* text = new CXMLElement;
  text->Create(L"caf\u00e9 \U0001F600", XML_TEXT);
  row->AppendChild(text);
  top->AddChildTag(_T("empty"));
  // Marks in names and texts: a byte-order mark first, bidi controls, a
  // zero-width space; two rows of one name.
  for (int i = 0; i < 2; ++i) top->AddChildTag(_T("row"))->AddAttributeElement(_T("name"), L"\uFEFFS\u202E1\u200B");
  auto* marked = new CXMLElement;
  marked->Create(L"\uFEFF\u2066x\u2069", XML_TEXT);
  top->AppendChild(marked);
  seeds.push_back(XmlOf(rows));

  CXMLEx store;
  store.SetSubValue(_T("Width"), 12);
  store.SetSubValue(_T("Pos"), CPoint(1, 2));
  store.SetSubValue(_T("IDPEX"), _T("nested"));
  CXMLFile storeDoc;
  storeDoc.GetRoot()->AppendChild(new CXMLElement(*store.GetXMLElement()));
  seeds.push_back(XmlOf(storeDoc));
  seeds.push_back(L"<!-- c --><?pi a='1'?><a b=\"1\" c='2'>&amp;&#x41;&#65;&bogus;</a>");
  return seeds;
}

int LoadCopy(CXMLFile& doc, const std::wstring& text) {
  auto* p = static_cast<wchar_t*>(std::malloc((text.size() ? text.size() : 1) * sizeof(wchar_t)));
  if (!text.empty()) std::wmemcpy(p, text.data(), text.size());
  return doc.LoadFromStream(p, static_cast<unsigned long>(text.size()));
}

void WalkXml(CXMLElement* e, int depth = 0) {
  if (!e || depth > 2000) return;
  e->GetElementName();
  e->GetValue();
  e->GetAttributeValue(_T("VALUE"));
  for (CXMLElement* c = e->GetFirstChild(); c; c = e->GetNextChild()) {
    if (c->GetElementType() == XML_ELEMENT) {
      CXMLEx store(c);
      CString s;
      int n = 0;
      CPoint pt;
      store.GetSubValue(_T(""), s);
      store.GetSubValue(_T("X"), n);
      store.GetSubValue(_T("Pos"), pt);
    }
  }
  // The cursor is reused by the walk above, so children are visited by index.
  int count = e->GetChildNumber();
  CXMLElement* c = e->GetFirstChild();
  for (int i = 0; i < count && c; ++i) {
    CXMLElement* next = nullptr;
    WalkXml(c, depth + 1);
    e->GetFirstChild();
    for (int k = 0; k <= i; ++k) next = e->GetNextChild();
    c = next;
  }
}

// The node check written out plainly from the layout, for comparison: a
// value length and a child count that are not negative, the value, the
// child table whole, then each child within its recorded size and sound in
// turn, at most 1024 levels below the root. Nodes with children of their own
// in the list under listKey (below the root) are only checked to have a
// sound head and are noted, as offsets from base.
struct SPlainCheck {
  const unsigned char* base;
  std::string_view listKey;
  std::vector<std::pair<size_t, size_t>> deferred;

  static short Short(const unsigned char* p) { return static_cast<short>(p[0] | (p[1] << 8)); }
  // The head of a node: its value and child count lie within it; the
  // count's place, or 0.
  static size_t Head(const unsigned char* p, size_t n) {
    if (n < 2) return 0;
    const short nLength = Short(p);
    if (nLength < 0 || static_cast<size_t>(nLength) + 4 > n || Short(p + 2 + nLength) < 0) return 0;
    return 2 + static_cast<size_t>(nLength);
  }
  bool Check(const unsigned char* p, size_t n, int nDepth, bool bList, size_t& nUsed) {
    if (nDepth > 1024) return false;
    const size_t nCountAt = Head(p, n);
    if (nCountAt == 0) return false;
    const int nCount = Short(p + nCountAt);
    size_t pos = nCountAt + 2;
    std::vector<std::pair<std::string_view, size_t>> table;
    for (int i = 0; i < nCount; ++i) {
      if (pos + 1 > n || pos + 1 + p[pos] + 4 > n) return false;
      const size_t nKey = p[pos];
      const unsigned char* pSize = p + pos + 1 + nKey;
      table.emplace_back(std::string_view(reinterpret_cast<const char*>(p + pos + 1), nKey),
                         static_cast<size_t>(pSize[0] | (pSize[1] << 8) | (pSize[2] << 16)) |
                             (static_cast<size_t>(pSize[3]) << 24));
      pos += 1 + nKey + 4;
    }
    for (const auto& [key, nChild] : table) {
      if (nChild > n - pos) return false;
      const unsigned char* pChild = p + pos;
      const size_t nChildCount = Head(pChild, nChild);
      const bool bLeaf = nChildCount != 0 && Short(pChild + nChildCount) == 0 && nDepth + 1 <= 1024;
      size_t nChildUsed = 0;
      if (bList && !bLeaf) {
        if (nChildCount == 0) return false;
        deferred.emplace_back(static_cast<size_t>(pChild - base), nChild);
      } else if (!Check(pChild, nChild, nDepth + 1, nDepth == 0 && !listKey.empty() && key == listKey,
                        nChildUsed)) {
        return false;
      }
      pos += nChild;
    }
    nUsed = pos;
    return true;
  }
};

std::vector<std::vector<unsigned char>> ListSeeds() {
  auto seeds = TreeSeeds();
  CIDPEx doc;
  doc.SetSubValue(_T("Name"), _T("Project"));
  for (int i = 0; i < 3; ++i) {
    CString item;
    item.Format(_T("List\\Item%d"), i);
    doc.SetSubValue(item + _T("\\Load"), 2.5 * i);
    doc.SetSubValue(item + _T("\\Node\\Pos"), CPoint(i, 2 * i));
    doc.SetSubValue(item + _T("\\Node\\Deeper\\Text"), _T("x"));
  }
  doc.SetSubValue(_T("List\\Count"), 3);
  doc.SetSubValue(_T("Other\\List\\Item\\A"), 1);
  seeds.push_back(Encoding(*doc.GetData()));
  // Siblings whose keys are alike but for one: longer first, in the middle,
  // last, one key fewer or one more, and the same again.
  CIDPEx alike;
  const std::vector<std::vector<const wchar_t*>> keys = {
      {L"A", L"Bb", L"Ccc"}, {L"A", L"Bb", L"Ccc"}, {L"Aa", L"Bb", L"Ccc"}, {L"A", L"Bbbb", L"Ccc"},
      {L"A", L"Bb", L"C"},   {L"A", L"Bb"},         {L"A", L"Bb", L"Ccc", L"D"}, {L"A", L"Bb", L"Ccc"}};
  for (size_t i = 0; i < keys.size(); ++i) {
    CString item;
    item.Format(_T("List\\Item%d\\"), static_cast<int>(i));
    for (const wchar_t* key : keys[i]) alike.SetSubValue(item + key, static_cast<int>(i));
  }
  seeds.push_back(Encoding(*alike.GetData()));
  return seeds;
}

}  // namespace

TEST(FuzzTreeFile, MutatedBodiesDecodeSafely) {
  std::mt19937 rng(20261214);
  const std::vector<unsigned char> interesting = {0x00, 0x01, 0x04, 0x7F, 0x80, 0xFF, 0xFE, 0x41, 0x5C};
  auto seeds = TreeSeeds();
  int decoded = 0;
  for (int iteration = 0; iteration < fuzz::Cases(8000); ++iteration) {
    std::vector<unsigned char> body = seeds[static_cast<size_t>(iteration) % seeds.size()];
    fuzz::Mutate(body, rng, interesting);
    std::unique_ptr<unsigned char[]> exact(new unsigned char[body.size() ? body.size() : 1]);
    if (!body.empty()) std::memcpy(exact.get(), body.data(), body.size());
    CIDPEx doc;
    bool ok = doc.GetData()->ReadDataFromBlock(exact.get(), body.size());
    if (ok) {
      // Read from the bytes before the tree decodes anything.
      CIDPEx other;
      ASSERT_TRUE(other.GetData()->ReadDataFromBlock(exact.get(), body.size()));
      CompareRecords(CIDPRecordReader(&doc), &other);
    }
    ReadAll(&doc);
    if (ok) {
      ++decoded;
      // What decodes must encode and decode again to the same bytes.
      auto again = Encoding(*doc.GetData());
      CInterDpData copy;
      ASSERT_TRUE(copy.ReadDataFromBlock(again.data(), again.size()));
      ASSERT_EQ(Encoding(copy), again);
    }
  }
  EXPECT_GT(decoded, 0);
}

class FuzzFiles : public TempFolderTest {};

TEST_F(FuzzFiles, MutatedTreeFilesReadSafely) {
  std::mt19937 rng(7);
  const std::vector<unsigned char> interesting = {0x00, 0x01, 0x7F, 0x80, 0xFF};
  CIDPEx seedDoc;
  seedDoc.SetSubValue(_T("A\\B"), _T("text"));
  seedDoc.SetSubValue(_T("N"), 5);
  ASSERT_EQ(seedDoc.Save(Win("seed.vrf")), 1);
  const auto seed = ReadBytes(Native("seed.vrf"));
  for (int iteration = 0; iteration < fuzz::Cases(120); ++iteration) {
    auto file = seed;
    fuzz::Mutate(file, rng, interesting);
    WriteBytes(Native("case.vrf"), file);
    CIDPEx doc;
    if (doc.Open(Win("case.vrf")) == 0) {
      ASSERT_EQ(doc.GetData()->GetChildCount(), 0);
    }
    ReadAll(&doc);
  }
}

TEST_F(FuzzFiles, MutatedXmlFilesReadSafely) {
  std::mt19937 rng(11);
  const std::vector<unsigned char> interesting = {0x00, 0x3C, 0x3E, 0x3D, 0x22, 0xD8, 0xDC, 0xFF, 0xFE};
  CXMLFile seedDoc;
  CXMLElement* top = seedDoc.GetRoot()->AddChildTag(_T("rows"));
  top->AddAttributeElement(_T("a"), _T("x\U0001F600y"));
  top->AddChildTag(_T("row"))->AddAttributeElement(_T("b"), _T("1"));
  ASSERT_EQ(seedDoc.SaveToFile(Win("seed.xml").GetString()), 1);
  const auto seed = ReadBytes(Native("seed.xml"));
  for (int iteration = 0; iteration < fuzz::Cases(120); ++iteration) {
    auto file = seed;
    fuzz::Mutate(file, rng, interesting);
    WriteBytes(Native("case.xml"), file);
    CXMLFile doc;
    doc.LoadFromFile(Win("case.xml").GetString());
    WalkXml(doc.GetRoot());
    CXMLEx store;
    store.Open(Win("case.xml"));
    CString value;
    store.GetSubValue(_T("a"), value);
  }
}

TEST(FuzzTreeFile, ACheckFedInPiecesGivesThePlainChecksVerdict) {
  // Damaged encodings, checked whole and fed in pieces of random sizes (as
  // a file is read), with and without a deferred list: the verdict, the
  // size used and the nodes deferred are those of the plain check.
  std::mt19937 rng(20261215);
  const std::vector<unsigned char> interesting = {0x00, 0x01, 0x02, 0x04, 0x7F, 0x80, 0xFF, 0xFE};
  const auto seeds = ListSeeds();
  int nPassed = 0, nDeferred = 0;
  for (int iteration = 0; iteration < fuzz::Cases(6000); ++iteration) {
    std::vector<unsigned char> body = seeds[static_cast<size_t>(iteration) % seeds.size()];
    if (iteration >= static_cast<int>(seeds.size())) fuzz::Mutate(body, rng, interesting);
    std::unique_ptr<unsigned char[]> exact(new unsigned char[body.size() ? body.size() : 1]);
    if (!body.empty()) std::memcpy(exact.get(), body.data(), body.size());
    const unsigned char* p = exact.get();
    std::unique_ptr<unsigned char[]> fed(new unsigned char[body.size() ? body.size() : 1]);
    for (std::string_view listKey : {std::string_view(), std::string_view("List"), std::string_view("Name")}) {
      SPlainCheck plain{p, listKey, {}};
      size_t nPlainUsed = 0;
      const bool bPlain = plain.Check(p, body.size(), 0, false, nPlainUsed);
      SCOPED_TRACE(::testing::Message() << "case " << iteration << ", list '" << listKey << "'");
      for (int nWay = 0; nWay < 3; ++nWay) {
        std::vector<std::pair<const unsigned char*, size_t>> nodes = {{nullptr, 1}};  // kept by a new start
        const filekit::STreeCheckDeferral deferral{listKey, &nodes};
        filekit::CTreeEncodingCheck check(0, listKey.empty() ? nullptr : &deferral);
        size_t nUsed = 0;
        bool bPassed = false;
        if (nWay == 0) {
          bPassed = filekit::CheckTreeEncoding(p, body.size(), 0, nUsed, listKey.empty() ? nullptr : &deferral);
        } else {
          // A first start on a wrong size, abandoned, then the right one fed
          // in pieces (of up to 8 bytes, or of up to 300) into room whose
          // bytes not given yet are random, as they are in a file's buffer.
          for (size_t i = 0; i < body.size(); ++i) fed[i] = static_cast<unsigned char>(rng());
          check.Start(body.size() + 5);
          check.Feed(p, body.size() / 2);
          check.Start(body.size());
          for (size_t nAt = 0; nAt < body.size();) {
            const size_t nFrom = nAt;
            nAt = std::min(body.size(), nAt + 1 + rng() % (nWay == 1 ? 8 : 300));
            std::memcpy(fed.get() + nFrom, p + nFrom, nAt - nFrom);
            check.Feed(fed.get(), nAt);
            // A damaged part is refused as soon as it is seen.
            if (check.Failed()) {
              ASSERT_FALSE(bPlain);
            }
          }
          if (body.empty()) check.Feed(p, 0);
          bPassed = check.Passed(nUsed);
        }
        ASSERT_EQ(bPassed, bPlain) << "way " << nWay;
        if (!bPlain) continue;
        ASSERT_EQ(nUsed, nPlainUsed) << "way " << nWay;
        ASSERT_EQ(nodes.front(), std::make_pair(static_cast<const unsigned char*>(nullptr), size_t{1}));
        std::vector<std::pair<size_t, size_t>> found;
        for (size_t i = 1; i < nodes.size(); ++i)
          found.emplace_back(static_cast<size_t>(nodes[i].first - (nWay == 0 ? p : fed.get())), nodes[i].second);
        const auto& expected = plain.deferred;
        ASSERT_EQ(found, expected) << "way " << nWay;
        nDeferred += static_cast<int>(found.size());
        nPassed += nWay == 0;
      }
    }
  }
  // Both verdicts and deferred nodes were seen.
  EXPECT_GT(nPassed, 0);
  EXPECT_GT(nDeferred, 0);
}

TEST(FuzzTreeFile, DeepAndWideBodies) {
  // 5000 nested children: refused, no exhausted stack.
  std::vector<unsigned char> deep;
  const int depth = 5000;
  std::vector<size_t> sizeAt;
  for (int i = 0; i < depth; ++i) {
    deep.insert(deep.end(), {0, 0, 1, 0, 1, 'a', 0, 0, 0, 0});
    sizeAt.push_back(deep.size() - 4);
  }
  deep.insert(deep.end(), {0, 0, 0, 0});
  for (int i = 0; i < depth; ++i) {
    uint32_t s = static_cast<uint32_t>(deep.size() - (sizeAt[static_cast<size_t>(i)] + 4));
    for (int k = 0; k < 4; ++k) deep[sizeAt[static_cast<size_t>(i)] + static_cast<size_t>(k)] = static_cast<unsigned char>(s >> (8 * k));
  }
  CInterDpData root;
  EXPECT_FALSE(root.ReadDataFromBlock(deep.data(), deep.size()));

  // A count of 32767 children in a tiny body.
  std::vector<unsigned char> wide = {0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0};
  EXPECT_FALSE(root.ReadDataFromBlock(wide.data(), wide.size()));
}

TEST(FuzzXml, MutatedTextsParseSafely) {
  std::mt19937 rng(99);
  const std::vector<wchar_t> interesting = {L'<', L'>', L'/', L'=',    L'!',    L'?',    L'"',     L'\'',
                                            L'&', L';', L'#', L'x',    L' ',    L'\n',   0xD800,   0xDFFF,
                                            0,    L'a', L'9', 0xFEFF, 0xFFFF, L'\r', 0x10FFFF};
  auto seeds = XmlSeeds();
  for (int iteration = 0; iteration < fuzz::Cases(3000); ++iteration) {
    std::wstring text = seeds[static_cast<size_t>(iteration) % seeds.size()];
    std::vector<wchar_t> units(text.begin(), text.end());
    fuzz::Mutate(units, rng, interesting);
    CXMLFile doc;
    LoadCopy(doc, std::wstring(units.begin(), units.end()));
    WalkXml(doc.GetRoot());
    // Whatever was read writes and reads again.
    std::wstring again = XmlOf(doc);
    CXMLFile second;
    LoadCopy(second, again);
    CXMLFile copy(doc);
    WalkXml(copy.GetRoot());
  }
}

TEST(FuzzXml, PathologicalTexts) {
  struct Case {
    const char* name;
    std::wstring text;
  } cases[] = {
      {"deep nesting", [] {
         std::wstring t;
         for (int i = 0; i < 5000; ++i) t += L"<a>";
         for (int i = 0; i < 5000; ++i) t += L"</a>";
         return t;
       }()},
      {"many equals", std::wstring(200000, L'=')},
      {"equals and one quote", L"<a " + std::wstring(100000, L'=') + L"'"},
      {"long value read many times", L"<a b='" + std::wstring(50000, L'=') + L"' c='" + std::wstring(50000, L'x') + L"'>"},
      {"names without stops", L"<a " + [] {
         std::wstring t;
         for (int i = 0; i < 50000; ++i) t += L"b=";
         return t;
       }() + L"'x'>"},
      {"ampersands", std::wstring(200000, L'&')},
      {"unclosed tags", [] {
         std::wstring t;
         for (int i = 0; i < 20000; ++i) t += L"<x";
         return t;
       }()},
  };
  for (const auto& c : cases) {
    CXMLFile doc;
    LoadCopy(doc, c.text);
    WalkXml(doc.GetRoot());
    SUCCEED() << c.name;
  }
}
