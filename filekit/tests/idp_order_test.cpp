// Keys given out of order, trees decoded as they are used, and saves that give
// back the bytes read: the node tree behaves as if every key were put in its
// place at once and every file decoded whole.
#include <algorithm>
#include <cstring>
#include <random>

#include "IDPEx.h"
#include "TestUtil.h"

namespace {

std::vector<unsigned char> Encoding(CInterDpData& node) {
  unsigned char* p = nullptr;
  const long n = node.WriteDataToBuffer(p);
  std::vector<unsigned char> bytes(p, p + n);
  delete[] p;
  return bytes;
}

std::vector<CString> Keys(CInterDpData* node) {
  std::vector<CString> keys;
  for (int i = 0; i < node->GetChildCount(); ++i) keys.push_back(node->GetKeyAt(i));
  return keys;
}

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
    EXPECT_EQ(Encoding(*anyOrder.GetData()), Encoding(*inOrder.GetData()));
    int n = 0;
    EXPECT_EQ(anyOrder.GetSubValue(sorted[17], n), 1);
    EXPECT_EQ(n, sorted[17].GetLength());
  }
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

class TreeFileLazy : public TempFolderTest {};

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

TEST_F(TreeFileLazy, SavesGiveTheBytesOfAWholeTree) {
  CIDPEx built;
  BuildProject(built);
  ASSERT_EQ(built.Save(Path("built.vrf")), 1);
  const auto bytes = ReadBytes(Native("built.vrf"));

  // Saved untouched, after reading a little, and after a change (made again
  // in the tree built whole).
  CIDPEx opened;
  ASSERT_EQ(opened.Open(Path("built.vrf")), 1);
  ASSERT_EQ(opened.Save(Path("untouched.vrf")), 1);
  EXPECT_EQ(ReadBytes(Native("untouched.vrf")), bytes);
  double cap = 0;
  EXPECT_EQ(opened.GetSubValue(L"System2\\Unit3\\m_dbCap", cap), 1);
  EXPECT_EQ(cap, 2.8 * 3 + 2);
  CString name;
  EXPECT_EQ(opened.GetSubValue(L"Caf\u00e9\\m_szName", name), 1);
  EXPECT_EQ(name, CString(L"Br\u00fcder"));
  ASSERT_EQ(opened.Save(Path("read.vrf")), 1);
  EXPECT_EQ(ReadBytes(Native("read.vrf")), bytes);
  opened.SetSubValue(L"System1\\Unit0\\m_nCount", 99);
  opened.SetSubValue(L"System3\\m_szName", L"new");
  built.SetSubValue(L"System1\\Unit0\\m_nCount", 99);
  built.SetSubValue(L"System3\\m_szName", L"new");
  ASSERT_EQ(opened.Save(Path("changed.vrf")), 1);
  ASSERT_EQ(built.Save(Path("built2.vrf")), 1);
  EXPECT_EQ(ReadBytes(Native("changed.vrf")), ReadBytes(Native("built2.vrf")));

  // A value changed in place through its pointer is saved as changed.
  CIDPEx again;
  ASSERT_EQ(again.Open(Path("built.vrf")), 1);
  short nLength = 0;
  void* pData = nullptr;
  ASSERT_EQ(again.GetSubValue(L"System0\\Unit0\\m_nCount", nLength, pData), 1);
  ASSERT_EQ(nLength, 4);
  static_cast<unsigned char*>(pData)[0] = 42;
  ASSERT_EQ(again.Save(Path("poked.vrf")), 1);
  CIDPEx poked;
  ASSERT_EQ(poked.Open(Path("poked.vrf")), 1);
  int nCount = 0;
  EXPECT_EQ(poked.GetSubValue(L"System0\\Unit0\\m_nCount", nCount), 1);
  EXPECT_EQ(nCount, 42);
}

TEST_F(TreeFileLazy, ASubtreeCopiedOutOfAReadTreeOutlivesIt) {
  CIDPEx built;
  BuildProject(built);
  ASSERT_EQ(built.Save(Path("p.vrf")), 1);
  CIDPEx target;
  {
    CIDPEx source;
    ASSERT_EQ(source.Open(Path("p.vrf")), 1);
    std::string path = "Copy";
    ASSERT_EQ(target.GetData()->SetValueToSubKey(path.data(), source.GetSubItem(L"System1")->GetData()), 1);
    // The source's own tree is cleared by reading another file into it.
    ASSERT_EQ(source.Open(Path("p.vrf")), 1);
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
  EXPECT_EQ(Encoding(root).size(), body.size() + 6 + 4);
}

}  // namespace
