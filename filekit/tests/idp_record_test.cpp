// Records written and read whole give and find what a tree gives and finds
// with the same calls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "IDPRecord.h"
#include "testsupport/TempFolder.h"

namespace {

using testsupport::TempFolderTest;

std::string Utf8Key(const std::wstring& key) { return std::string(key.begin(), key.end()); }

std::vector<unsigned char> EncodeNode(CInterDpData* pNode) {
  unsigned char* p = nullptr;
  const long n = pNode->WriteDataToBuffer(p);
  std::vector<unsigned char> bytes(p, p + n);
  delete[] p;
  return bytes;
}

// The same calls on a tree node and on a record writer.
struct SRecordCase {
  const char* name;
  std::function<void(CIDPEx&)> onTree;
  std::function<void(CIDPRecordWriter&)> onWriter;
};

// Calls that read the same on both sides.
template <class Sink>
void MixedValues(Sink& s) {
  s.SetSubValue(L"m_szModel", CString(L"WAL-28"));
  s.SetSubValue(L"m_nStyle", 3);
  s.SetSubValue(L"m_dbATH", 2.8);
  s.SetSubValue(L"m_szCapacityTH", CString(L"2.8"));
  s.SetSubValue(L"m_szCapacityHC", CString(L""));
  s.SetSubValue(L"m_szCapacitySH", CString(L"\u00D812.7 \u00E9t\u00E9"));
  s.SetSubValue(L"A", static_cast<DWORD>(0xFFFFFFFFu));
  s.SetSubValue(L"ab", 1.5f);
  s.SetSubValue(L"abc", -7);
  s.SetSubValue(L"abcdefgh", 8);
  s.SetSubValue(L"abcdefghi", 9);
  s.SetSubValue(L"abcdefgg", 10);
  s.SetSubValue(L"m_LeftPt", CPoint(-3, 40000));
  s.SetSubValue(L"m_Coordinate", COORDINATE{1.25, -2.5, 1e300});
  s.SetSubValue(L"Z", 0ul);
}

template <class Sink>
void SetTwice(Sink& s) {
  s.SetSubValue(L"m_bSelected", 1);
  s.SetSubValue(L"other", CString(L"x"));
  s.SetSubValue(L"m_bSelected", 0);
  s.SetSubValue(L"other", 2.0);
}

TEST(RecordWriter, GivesTheBytesTheTreeGives) {
  const SRecordCase cases[] = {
      {"mixed values in no order", [](CIDPEx& t) { MixedValues(t); }, [](CIDPRecordWriter& w) { MixedValues(w); }},
      {"a key set twice keeps its last value", [](CIDPEx& t) { SetTwice(t); }, [](CIDPRecordWriter& w) { SetTwice(w); }},
      {"nothing", [](CIDPEx&) {}, [](CIDPRecordWriter&) {}},
      {"own text and records below",
       [](CIDPEx& t) {
         t.SetValue(CString(L"Row"));
         t.SetSubValue(L"Unit", CString());
         t.SetSubValue(L"Unit\\m_szModel", CString(L"CS4-56"));
         t.SetSubValue(L"Unit\\Deeper", 4);
         t.SetSubValue(L"Unit\\Deeper\\k", 1.0);
         t.SetSubValue(L"After", 1);
       },
       [](CIDPRecordWriter& w) {
         w.SetValue(CString(L"Row"));
         CIDPRecordWriter unit, deeper;
         unit.SetValue(CString());
         unit.SetSubValue(L"m_szModel", CString(L"CS4-56"));
         deeper.SetValue(4);
         deeper.SetSubValue(L"k", 1.0);
         unit.SetSubRecord(L"Deeper", deeper);
         w.SetSubRecord(L"Unit", unit);
         w.SetSubValue(L"After", 1);
       }},
      {"texts given as characters, a key of the longest length",
       [](CIDPEx& t) {
         t.SetSubValue(L"b", CString(L"@12.7"));
         t.SetSubValue(L"a", CString(L"\u00D812.7 \u00E9"));
         t.SetSubValue(L"c", CString());
         t.SetSubValue(std::wstring(255, L'k').c_str(), CString(L"x"));
       },
       [](CIDPRecordWriter& w) {
         const std::wstring_view text = L"@12.7, more";
         w.SetSubText(L"b", text.substr(0, 5));
         w.SetSubText(L"a", L"\u00D812.7 \u00E9");
         w.SetSubText(L"c", {});
         w.SetSubValue(std::wstring(255, L'k').c_str(), L"x");
       }},
      {"compiled keys beside text keys, each kind of value",
       [](CIDPEx& t) {
         t.SetSubValue(L"m_szModel", CString(L"x"));
         MixedValues(t);
         t.SetSubValue(L"Sub", CString());
         t.SetSubValue(L"Sub\\k", 1);
         t.SetSubValue(L"view", CString(L"@9.52"));
         t.SetSubValue(L"m_bCheckOverrideProjectDesignPara", 1);
         t.SetSubValue(L"sixteen_letters_", 2);
         t.SetSubValue(L"seventeen_letters", 3);
       },
       [](CIDPRecordWriter& w) {
         w.SetSubValue(L"m_szModel"_key, L"x");
         w.SetSubValue(L"m_szModel"_key, CString(L"WAL-28"));  // then set again, by text
         w.SetSubValue(L"m_nStyle"_key, 3);
         w.SetSubValue(L"m_dbATH"_key, 2.8);
         w.SetSubValue(L"m_szCapacityTH", CString(L"2.8"));
         w.SetSubValue(L"m_szCapacityHC"_key, CString(L""));
         w.SetSubValue(L"m_szCapacitySH"_key, CString(L"\u00D812.7 \u00E9t\u00E9"));
         w.SetSubValue(L"A"_key, static_cast<DWORD>(0xFFFFFFFFu));
         w.SetSubValue(L"ab"_key, 1.5f);
         w.SetSubValue(L"abc"_key, -7);
         w.SetSubValue(L"abcdefgh"_key, 8);
         w.SetSubValue(L"abcdefghi"_key, 9);
         w.SetSubValue(L"abcdefgg"_key, 10);
         w.SetSubValue(L"m_LeftPt"_key, CPoint(-3, 40000));
         w.SetSubValue(L"m_Coordinate"_key, COORDINATE{1.25, -2.5, 1e300});
         w.SetSubValue(L"Z"_key, 0ul);
         CIDPRecordWriter sub;
         sub.SetValue(CString());
         sub.SetSubValue(L"k"_key, 1);
         w.SetSubRecord(L"Sub"_key, sub);
         w.SetSubText(L"view"_key, L"@9.52");
         w.SetSubValue(L"m_bCheckOverrideProjectDesignPara"_key, 1);
         w.SetSubValue(L"sixteen_letters_"_key, 2);
         w.SetSubValue(L"seventeen_letters"_key, 3);
       }},
      {"many keys, last first",
       [](CIDPEx& t) {
         for (int i = 300; i >= 0; --i) t.SetSubValue((L"Row" + std::to_wstring(i)).c_str(), i);
       },
       [](CIDPRecordWriter& w) {
         for (int i = 300; i >= 0; --i) w.SetSubValue((L"Row" + std::to_wstring(i)).c_str(), i);
       }},
  };
  for (const SRecordCase& c : cases) {
    CIDPEx tree;
    tree.SetSubValue(L"Rec", CString());
    c.onTree(*tree.GetSubItem(L"Rec"));
    CIDPEx written;
    CIDPRecordWriter writer;
    writer.SetValue(CString());
    c.onWriter(writer);
    ASSERT_TRUE(writer.WriteTo(&written, L"Rec")) << c.name;
    EXPECT_EQ(EncodeNode(tree.GetData()), EncodeNode(written.GetData())) << c.name;
    // Written again over what was there, through a path.
    writer.WriteTo(&written, L"Rec");
    EXPECT_EQ(EncodeNode(tree.GetData()), EncodeNode(written.GetData())) << c.name;
    // Into a node that keeps its own value.
    CString szOwn;
    tree.GetSubItem(L"Rec")->GetValue(szOwn);
    CIDPEx into;
    into.SetSubValue(L"Rec", szOwn);
    ASSERT_TRUE(writer.WriteInto(into.GetSubItem(L"Rec"))) << c.name;
    EXPECT_EQ(EncodeNode(tree.GetData()), EncodeNode(into.GetData())) << c.name;
    // Into a node with keys of its own: they stay beside the record's.
    CIDPEx beside, besideTree;
    for (CIDPEx* pTree : {&beside, &besideTree}) {
      pTree->SetSubValue(L"Rec", szOwn);
      pTree->SetSubValue(L"Rec\\Kept", 1);
      pTree->SetSubValue(L"Rec\\m_szModel", 2);
    }
    c.onTree(*besideTree.GetSubItem(L"Rec"));
    ASSERT_TRUE(writer.WriteInto(beside.GetSubItem(L"Rec"))) << c.name;
    EXPECT_EQ(EncodeNode(besideTree.GetData()), EncodeNode(beside.GetData())) << c.name;
    // The record's own encoding is the node's.
    std::vector<unsigned char> own;
    ASSERT_TRUE(writer.Encode(own));
    EXPECT_EQ(EncodeNode(tree.GetData()->GetChildAt(0)), own) << c.name;
  }
}

// Records written one after another, each as the tree writes it: records
// of one kind take the key order found for an earlier record, which must not
// be taken for keys whose bytes run the same but split otherwise, come in
// another order, are set twice, or share their first eight bytes.
TEST(RecordWriter, RecordsWrittenInTurnGiveTheBytesTheTreeGives) {
  struct SValue {
    const wchar_t* szKey;
    const wchar_t* szText;  // a text, or the number below when null
    int nValue;
  };
  const std::vector<std::vector<SValue>> records = {
      {{L"ab", nullptr, 1}, {L"c", nullptr, 2}},
      {{L"a", nullptr, 1}, {L"bc", nullptr, 2}},
      {{L"c", nullptr, 2}, {L"ab", nullptr, 1}},
      {{L"ab", nullptr, 1}, {L"c", nullptr, 2}, {L"ab", nullptr, 3}},
      {{L"ab", L"longer text", 0}, {L"c", L"x", 0}},
      {{L"ab", L"", 0}, {L"c", L"text of a third length", 0}},
      {{L"ab", nullptr, 1}, {L"c", nullptr, 2}, {L"ab", L"set twice, a text", 3}},
      {{L"abcdefgh2", nullptr, 1}, {L"abcdefgh1", nullptr, 2}},
      {{L"abcdefgh1", nullptr, 1}, {L"abcdefgh2", nullptr, 2}},
      {{L"abcdefgh12", nullptr, 1}, {L"abcdefgh1", nullptr, 2}},
  };
  CIDPRecordWriter writer;
  for (int nRound = 0; nRound < 2; ++nRound) {
    for (size_t i = 0; i < records.size(); ++i) {
      CIDPEx tree;
      tree.SetSubValue(L"Rec", CString());
      CIDPEx* pRec = tree.GetSubItem(L"Rec");
      writer.Clear();
      writer.SetValue(CString());
      for (const SValue& value : records[i]) {
        if (value.szText != nullptr) {
          pRec->SetSubValue(value.szKey, CString(value.szText));
          writer.SetSubValue(value.szKey, value.szText);
        } else {
          pRec->SetSubValue(value.szKey, value.nValue);
          writer.SetSubValue(value.szKey, value.nValue);
        }
      }
      CIDPEx written;
      ASSERT_TRUE(writer.WriteTo(&written, L"Rec"));
      EXPECT_EQ(EncodeNode(tree.GetData()), EncodeNode(written.GetData())) << "record " << i << ", round " << nRound;
    }
  }
}

// A record written at a key lands where the tree puts a path of that text:
// a plain name, a path through nodes, a key beyond ASCII; at an empty key it
// becomes the item itself, in place of all the item held; a key longer than
// a key may be is refused.
TEST(RecordWriter, WrittenAtAKeyLandsWhereThePathLeads) {
  const std::wstring tooLong(256, L'k');
  struct SCase {
    const wchar_t* szKey;
    bool bWritten;
  };
  const SCase cases[] = {
      {L"Equipment12", true}, {L"A\\B", true},         {L"Caf\u00e9", true},
      {L"", true},            {tooLong.c_str(), false}, {L"\\Lead\\", true},
  };
  for (const SCase& c : cases) {
    const std::wstring path = c.szKey;
    CIDPEx tree, written;
    for (CIDPEx* p : {&tree, &written}) {
      if (p == &tree && path.empty()) continue;
      p->SetSubValue(L"Before", 1);
      p->SetSubValue(L"Equipment12", CString(L"old"));
    }
    if (c.bWritten) {
      if (path.empty()) {
        tree.SetValue(7);
      } else {
        tree.SetSubValue(path.c_str(), 7);
      }
      tree.SetSubValue((path.empty() ? std::wstring(L"k") : path + L"\\k").c_str(), CString(L"v"));
    }
    CIDPRecordWriter writer;
    writer.SetValue(7);
    writer.SetSubValue(L"k", L"v");
    EXPECT_EQ(writer.WriteTo(&written, c.szKey), c.bWritten) << Utf8Key(path);
    EXPECT_EQ(EncodeNode(tree.GetData()), EncodeNode(written.GetData())) << Utf8Key(path);
  }
}

class RecordFileTest : public TempFolderTest {};

// A tree of records (written whole, a file's save takes them from where
// they lie) and of nodes read from a file and left as read saves to the
// bytes of the same tree made key by key; saved again, and after the save,
// it holds what it held.
TEST_F(RecordFileTest, RecordsAndNodesAsReadSaveAsTheTreeMadeByKeys) {
  const CString made((Path() / "made.dat").wstring().c_str());
  const CString first((Path() / "first.dat").wstring().c_str());
  const CString again((Path() / "again.dat").wstring().c_str());
  CIDPEx byKeys, records;
  for (int i = 0; i < 40; ++i) {
    CString szKey;
    szKey.Format(L"Row%d", i);
    CIDPRecordWriter writer;
    writer.SetValue(CString());
    for (int k = 0; k < 30; ++k) {
      CString szValueKey, szText;
      szValueKey.Format(L"m_szValue%02d", k);
      szText.Format(L"text %d of row %d, long enough to take some room", k, i);
      writer.SetSubValue(szValueKey, szText);
      byKeys.SetSubValue(L"Rows\\" + szKey + L"\\" + szValueKey, szText);
    }
    byKeys.SetSubValue(L"Rows\\" + szKey, CString());
    ASSERT_TRUE(writer.WriteTo(&records, L"Rows\\" + szKey));
  }
  byKeys.SetSubValue(L"Rows", 40);
  records.SetSubValue(L"Rows", 40);
  byKeys.SetSubValue(L"VER", CString(L"TALMO2.0"));
  records.SetSubValue(L"VER", CString(L"TALMO2.0"));
  ASSERT_TRUE(byKeys.Save(made));
  ASSERT_TRUE(records.Save(first));
  EXPECT_EQ(Read("first.dat"), Read("made.dat"));
  ASSERT_TRUE(records.Save(again));
  EXPECT_EQ(Read("again.dat"), Read("made.dat"));
  CString szText;
  ASSERT_TRUE(records.GetSubValue(L"Rows\\Row7\\m_szValue03", szText));
  EXPECT_EQ(szText, CString(L"text 3 of row 7, long enough to take some room"));

  // Read from the file and saved as read, then saved again.
  CIDPEx read;
  ASSERT_TRUE(read.Open(made));
  ASSERT_TRUE(read.Save(first));
  ASSERT_TRUE(read.Save(again));
  EXPECT_EQ(Read("first.dat"), Read("made.dat"));
  EXPECT_EQ(Read("again.dat"), Read("made.dat"));
  ASSERT_TRUE(read.GetSubValue(L"Rows\\Row39\\m_szValue29", szText));
  EXPECT_EQ(szText, CString(L"text 29 of row 39, long enough to take some room"));
}

// A text longer than a value holds, or a key that is not a plain name, makes
// the record's node refuse: the tree's save fails and the old file stays.
TEST_F(RecordFileTest, RefusedValuesFailTheSave) {
  const CString path((Path() / "rec.dat").wstring().c_str());
  CIDPEx good;
  good.SetSubValue(L"k", 1);
  ASSERT_TRUE(good.Save(path));
  const std::function<void(CIDPRecordWriter&)> faults[] = {
      [](CIDPRecordWriter& w) { w.SetSubValue(L"long", CString(L'x', 16383)); },
      [](CIDPRecordWriter& w) { w.SetSubValue(L"a\\b", 1); },
      [](CIDPRecordWriter& w) { w.SetSubValue(L"\u00E9", 1); },
      [](CIDPRecordWriter& w) { w.SetSubValue(L"", CString(L"x")); },
      [](CIDPRecordWriter& w) { w.SetSubText(std::wstring(256, L'k').c_str(), L"x"); },
      [](CIDPRecordWriter& w) {
        CIDPRecordWriter inner;
        inner.SetSubValue(L"long", CString(L'y', 16383));
        w.SetSubRecord(L"inner", inner);
      },
  };
  for (const auto& fault : faults) {
    CIDPRecordWriter writer;
    writer.SetSubValue(L"fine", 2);
    fault(writer);
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(writer.Encode(bytes));
    CIDPEx tree;
    EXPECT_FALSE(writer.WriteTo(&tree, L"Rec"));
    EXPECT_FALSE(tree.Save(path));
    CIDPEx back;
    ASSERT_TRUE(back.Open(path));
    int n = 0;
    EXPECT_EQ(back.GetSubValue(L"k", n), 1);
    EXPECT_EQ(n, 1);
  }
  // A text at the limit is written.
  CIDPRecordWriter writer;
  writer.SetSubValue(L"long", CString(L'x', 16382));
  CIDPEx tree;
  EXPECT_TRUE(writer.WriteTo(&tree, L"Rec"));
  EXPECT_TRUE(tree.Save(path));
}

// Every getter of a reader answers as the tree's getter does: on a tree as
// read from its bytes and on one built in memory; present, missing and
// short values, paths, points and coordinates with parts missing.
TEST(RecordReader, ReadsWhatTheTreeReads) {
  CIDPEx built;
  MixedValues(built);
  built.SetSubValue(L"short", static_cast<short>(2), const_cast<char*>("\x01\x02"));
  built.SetSubValue(L"Sub", 5);
  built.SetSubValue(L"Sub\\k", CString(L"deep"));
  built.SetSubValue(L"HalfPoint\\X", 11);
  built.SetSubValue(L"HalfCoord\\Y", 2.5);
  // Points of odd shapes: a short X, a value of the point's own, a third
  // key, a key in the other case (sorted before the others), an empty text.
  built.SetSubValue(L"ShortPoint\\X", static_cast<short>(2), const_cast<char*>("\x01\x02"));
  built.SetSubValue(L"ShortPoint\\Y", 7);
  built.SetSubValue(L"ValuedPoint", 9);
  built.SetSubValue(L"ValuedPoint\\X", 1.5);
  built.SetSubValue(L"ValuedPoint\\Y", -2);
  built.SetSubValue(L"ValuedPoint\\Z", 3);
  built.SetSubValue(L"OtherCase\\x", 5);
  built.SetSubValue(L"OtherCase\\Y", 6);
  built.SetSubValue(L"OtherCase\\Z", 6.5);
  built.SetSubValue(L"EmptyY\\X", 4);
  built.SetSubValue(L"EmptyY\\Y", CString());
  built.SetSubValue(L"EmptyY\\Z", 8.25);
  const std::vector<unsigned char> bytes = EncodeNode(built.GetData());
  CIDPEx read;
  ASSERT_TRUE(read.GetData()->ReadDataFromBlock(bytes.data(), bytes.size()));

  const wchar_t* keys[] = {L"m_szModel", L"m_nStyle", L"m_dbATH", L"m_szCapacitySH", L"m_szCapacityHC", L"A",
                           L"ab", L"abc", L"abcdefgh", L"abcdefghi", L"abcdefgg", L"m_LeftPt", L"m_Coordinate",
                           L"short", L"Sub", L"Sub\\k", L"\\Sub\\\\k", L"HalfPoint", L"HalfCoord", L"missing",
                           L"Sub\\missing", L"abcdefghij", L"a", L"", L"ShortPoint", L"ValuedPoint",
                           L"OtherCase", L"EmptyY"};
  for (CIDPEx* pTree : {&read, &built}) {
    CIDPEx reference;  // the same tree read through CIDPEx
    ASSERT_TRUE(reference.GetData()->ReadDataFromBlock(bytes.data(), bytes.size()));
    const CIDPRecordReader reader(pTree);
    ASSERT_TRUE(static_cast<bool>(reader));
    for (const wchar_t* key : keys) {
      CString szTree = L"old", szRecord = L"old";
      int nTree = -1, nRecord = -1;
      double dbTree = -1, dbRecord = -1;
      float fTree = -1, fRecord = -1;
      DWORD dwTree = 7, dwRecord = 7;
      unsigned long ulTree = 7, ulRecord = 7;
      CPoint ptTree(-1, -1), ptRecord(-1, -1);
      COORDINATE coTree{-1, -1, -1}, coRecord{-1, -1, -1};
      EXPECT_EQ(reference.GetSubValue(key, szTree), reader.GetSubValue(key, szRecord)) << key;
      EXPECT_EQ(szTree, szRecord) << key;
      EXPECT_EQ(reference.GetSubValue(key, nTree), reader.GetSubValue(key, nRecord)) << key;
      EXPECT_EQ(nTree, nRecord) << key;
      EXPECT_EQ(reference.GetSubValue(key, dbTree), reader.GetSubValue(key, dbRecord)) << key;
      EXPECT_EQ(std::memcmp(&dbTree, &dbRecord, sizeof dbTree), 0) << key;  // NaN from the bytes of a text too
      EXPECT_EQ(reference.GetSubValue(key, fTree), reader.GetSubValue(key, fRecord)) << key;
      EXPECT_EQ(std::memcmp(&fTree, &fRecord, sizeof fTree), 0) << key;
      EXPECT_EQ(reference.GetSubValue(key, dwTree), reader.GetSubValue(key, dwRecord)) << key;
      EXPECT_EQ(dwTree, dwRecord) << key;
      EXPECT_EQ(reference.GetSubValue(key, ulTree), reader.GetSubValue(key, ulRecord)) << key;
      EXPECT_EQ(ulTree, ulRecord) << key;
      EXPECT_EQ(reference.GetSubValue(key, ptTree), reader.GetSubValue(key, ptRecord)) << key;
      EXPECT_EQ(ptTree.x, ptRecord.x) << key;
      EXPECT_EQ(ptTree.y, ptRecord.y) << key;
      EXPECT_EQ(reference.GetSubValue(key, coTree), reader.GetSubValue(key, coRecord)) << key;
      EXPECT_EQ(std::memcmp(&coTree, &coRecord, sizeof coTree), 0) << key;
      EXPECT_EQ(reference.IsSubKeyExists(key), reader.IsSubKeyExists(key)) << key;
    }
    // A record below keeps its own value and count.
    const CIDPRecordReader sub = reader.GetSubItem(L"Sub");
    int nValue = 0;
    sub.GetValue(nValue);
    EXPECT_EQ(nValue, 5);
    EXPECT_EQ(sub.GetChildCount(), 1);
    EXPECT_EQ(reader.GetChildCount(), reference.GetData()->GetChildCount());
    for (int i = -1; i <= reader.GetChildCount(); ++i)
      EXPECT_EQ(reader.GetKeyAt(i), reference.GetData()->GetKeyAt(i)) << i;
    EXPECT_FALSE(static_cast<bool>(reader.GetSubItem(L"missing")));
    // The tree's handle of the record is there for code that takes one.
    ASSERT_NE(reader.Item(), nullptr);
    EXPECT_EQ(reader.Item()->GetSubItem(L"Sub")->GetData()->GetChildCount(), 1);
  }
  const CIDPRecordReader none(nullptr);
  EXPECT_FALSE(static_cast<bool>(none));
  CString sz = L"old";
  EXPECT_EQ(none.GetSubValue(L"k", sz), 0);
  EXPECT_TRUE(sz.IsEmpty());
}

// Keys a file holds out of order and a key holding a NUL are found (or
// missed) by the reader exactly as by the tree.
TEST(RecordReader, FindsOddKeysAsTheTreeDoes) {
  // Children "B", "A" (out of order) and "ab\0z", each a 4-byte value.
  const std::vector<unsigned char> body = {0, 0, 3, 0,                           //
                                           1, 'B', 8, 0, 0, 0,                   //
                                           1, 'A', 8, 0, 0, 0,                   //
                                           4, 'a', 'b', 0, 'z', 8, 0, 0, 0,      //
                                           4, 0, 1, 0, 0, 0, 0, 0,               //
                                           4, 0, 2, 0, 0, 0, 0, 0,               //
                                           4, 0, 3, 0, 0, 0, 0, 0};
  for (const wchar_t* key : {L"A", L"B", L"ab", L"ab\\", L"C"}) {
    CIDPEx tree, reference;
    ASSERT_TRUE(tree.GetData()->ReadDataFromBlock(body.data(), body.size()));
    ASSERT_TRUE(reference.GetData()->ReadDataFromBlock(body.data(), body.size()));
    int nTree = -1, nRecord = -1;
    const CIDPRecordReader reader(&tree);
    EXPECT_EQ(reference.GetSubValue(key, nTree), reader.GetSubValue(key, nRecord)) << key;
    EXPECT_EQ(nTree, nRecord) << key;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reader.GetKeyAt(i), reference.GetData()->GetKeyAt(i));
  }
}

// A key worked out when compiled finds what the same key given as text finds:
// in a large table (found by hash), a small one (searched), a tree built in
// memory and a table out of order; long keys that share their first and last
// eight characters told apart.
TEST(RecordReader, CompiledKeysFindWhatTextKeysFind) {
  static constexpr CIDPRecordKey kKeys[] = {
      L"m_szModel"_key, L"m_nStyle"_key, L"m_dbATH"_key, L"m_szCapacitySH"_key, L"A"_key, L"ab"_key,
      L"abcdefgh"_key, L"abcdefghi"_key, L"abcdefgg"_key, L"m_LeftPt"_key, L"m_Coordinate"_key, L"Z"_key,
      L"abcdefgh1234ijklmnop"_key, L"abcdefgh1235ijklmnop"_key, L"abcdefgh12ijklmnop"_key, L"abcdefghijklmnop"_key,
      L"B"_key, L"missing"_key, L"m_szCapacity"_key, L"ab0"_key};
  auto large = [](CIDPEx& tree) {
    MixedValues(tree);
    tree.SetSubValue(L"abcdefgh1234ijklmnop", 1234);
    tree.SetSubValue(L"abcdefgh12ijklmnop", 12);
    tree.SetSubValue(L"abcdefghijklmnop", CString(L"sixteen"));
  };
  auto small = [](CIDPEx& tree) {
    tree.SetSubValue(L"ab", 1.5f);
    tree.SetSubValue(L"abcdefgh1235ijklmnop", 1235);
    tree.SetSubValue(L"m_LeftPt", CPoint(4, 5));
    tree.SetSubValue(L"m_nStyle", 6);
  };
  std::vector<std::vector<unsigned char>> bodies;
  for (const auto& fill : {std::function<void(CIDPEx&)>(large), std::function<void(CIDPEx&)>(small)}) {
    CIDPEx built;
    fill(built);
    bodies.push_back(EncodeNode(built.GetData()));
  }
  // Children "B", "A" (out of order) and "ab\0z", each a 4-byte value.
  bodies.push_back({0, 0, 3, 0, 1, 'B', 8, 0, 0, 0, 1, 'A', 8, 0, 0, 0, 4, 'a', 'b', 0, 'z', 8, 0, 0, 0,
                    4, 0, 1, 0, 0, 0, 0, 0, 4, 0, 2, 0, 0, 0, 0, 0, 4, 0, 3, 0, 0, 0, 0, 0});
  for (size_t nBody = 0; nBody < bodies.size(); ++nBody) {
    for (bool bBuilt : {false, true}) {
      CIDPEx tree;
      ASSERT_TRUE(tree.GetData()->ReadDataFromBlock(bodies[nBody].data(), bodies[nBody].size()));
      if (bBuilt) tree.SetSubValue(L"zz", 1);  // a value set: the record is read through the tree
      const CIDPRecordReader reader(&tree);
      for (const CIDPRecordKey& key : kKeys) {
        const std::string where = std::to_string(nBody) + (bBuilt ? " built " : " read ") +
                                  std::string(key.Text(), key.Text() + key.Length());
        CString szText = L"old", szKey = L"old";
        int nText = -1, nKey = -1;
        double dbText = -1, dbKey = -1;
        CPoint ptText(-1, -1), ptKey(-1, -1);
        COORDINATE coText{-1, -1, -1}, coKey{-1, -1, -1};
        EXPECT_EQ(reader.GetSubValue(key.Text(), szText), reader.GetSubValue(key, szKey)) << where;
        EXPECT_EQ(szText, szKey) << where;
        EXPECT_EQ(reader.GetSubValue(key.Text(), nText), reader.GetSubValue(key, nKey)) << where;
        EXPECT_EQ(nText, nKey) << where;
        EXPECT_EQ(reader.GetSubValue(key.Text(), dbText), reader.GetSubValue(key, dbKey)) << where;
        EXPECT_EQ(std::memcmp(&dbText, &dbKey, sizeof dbText), 0) << where;
        EXPECT_EQ(reader.GetSubValue(key.Text(), ptText), reader.GetSubValue(key, ptKey)) << where;
        EXPECT_EQ(ptText.x, ptKey.x) << where;
        EXPECT_EQ(ptText.y, ptKey.y) << where;
        EXPECT_EQ(reader.GetSubValue(key.Text(), coText), reader.GetSubValue(key, coKey)) << where;
        EXPECT_EQ(std::memcmp(&coText, &coKey, sizeof coText), 0) << where;
        EXPECT_EQ(reader.IsSubKeyExists(key.Text()), reader.IsSubKeyExists(key)) << where;
      }
    }
  }
  // The long keys are each found with their own value.
  CIDPEx tree;
  ASSERT_TRUE(tree.GetData()->ReadDataFromBlock(bodies[0].data(), bodies[0].size()));
  const CIDPRecordReader reader(&tree);
  int n = 0;
  EXPECT_EQ(reader.GetSubValue(L"abcdefgh1234ijklmnop"_key, n), 1);
  EXPECT_EQ(n, 1234);
  EXPECT_EQ(reader.GetSubValue(L"abcdefgh12ijklmnop"_key, n), 1);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(reader.GetSubValue(L"abcdefgh1235ijklmnop"_key, n), 0);
  EXPECT_EQ(n, 12);
}

// A body of 4-byte values under the keys as given, in the given order (out of
// order when so given): the bytes a file holds.
std::vector<unsigned char> BodyOf(const std::vector<std::pair<std::string, int>>& children) {
  std::vector<unsigned char> body = {0, 0, static_cast<unsigned char>(children.size()), 0};
  for (const auto& [key, value] : children) {
    body.push_back(static_cast<unsigned char>(key.size()));
    body.insert(body.end(), key.begin(), key.end());
    body.insert(body.end(), {8, 0, 0, 0});
  }
  for (const auto& child : children) {
    const auto value = static_cast<unsigned>(child.second);
    body.insert(body.end(), {4, 0, static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>(value >> 8), 0, 0, 0, 0});
  }
  return body;
}

// Records read one after another remember where their keys were; a record of
// the same size with its keys in other places, keys missing from one record
// and present in the next, and a table out of order whose first key is
// where an ordered one had it are each read as the tree reads them.
TEST(RecordReader, RecordsReadInTurnFindWhatTheTreeFinds) {
  const std::vector<std::vector<unsigned char>> bodies = {
      BodyOf({{"a1", 1}, {"a2", 2}, {"a3", 3}, {"a4", 4}, {"a5", 5}, {"a6", 6}}),
      BodyOf({{"a0", 10}, {"a1", 11}, {"a2", 12}, {"a3", 13}, {"a4", 14}, {"a5", 15}}),  // shifted by one
      BodyOf({{"a6", 26}, {"b1", 21}, {"b2", 22}, {"b3", 23}, {"b4", 24}, {"b5", 25}}),  // "a6" first, in order
      BodyOf({{"a6", 36}, {"a1", 31}, {"a2", 32}, {"a3", 33}, {"a4", 34}, {"a5", 35}}),  // "a6" first, out of order
      BodyOf({{"a1", 41}, {"a2", 42}, {"a3", 43}, {"a4", 44}, {"a5", 45}, {"a6", 46}, {"a7", 47}}),
      // Tables of six keys that differ from another of six in one byte: the
      // last key not plain; keys of 12 and 17 bytes that differ at byte 9,
      // which puts a table of 12-byte keys out of order (a key found at its
      // place in the first of them is not found in the second).
      BodyOf({{"a1", 51}, {"a2", 52}, {"a3", 53}, {"a4", 54}, {"a5", 55}, {"a\xE9", 56}}),
      BodyOf({{"abcdefghij01", 61}, {"abcdefghij02", 62}, {"abcdefghij03", 63}, {"abcdefghij04", 64},
              {"abcdefghij05", 65}, {"abcdefghij06", 66}}),
      BodyOf({{"abcdefghij01", 71}, {"abcdefghij02", 72}, {"abcdefghij03", 73}, {"abcdefghij04", 74},
              {"abcdefghij05", 75}, {"abcdefghiA06", 76}}),
      BodyOf({{"abcdefghijklmnop1", 81}, {"abcdefghijklmnop2", 82}, {"abcdefghijklmnop3", 83},
              {"abcdefghijklmnop4", 84}, {"abcdefghijklmnop5", 85}, {"abcdefghijklmnop6", 86}}),
      BodyOf({{"abcdefghiXklmnop1", 91}, {"abcdefghijklmnop2", 92}, {"abcdefghijklmnop3", 93},
              {"abcdefghijklmnop4", 94}, {"abcdefghijklmnop5", 95}, {"abcdefghijklmnop6", 96}}),
      BodyOf({{"abcdefghi001", 101}, {"abcdefghi002", 102}, {"abcdefghi003", 103}, {"abcdefghi004", 104},
              {"abcdefghi005", 105}, {"abcdefghiA06", 106}}),
  };
  static constexpr CIDPRecordKey kKeys[] = {
      L"a0"_key,           L"a1"_key,           L"a3"_key,           L"a35"_key,          L"a6"_key,
      L"a7"_key,           L"b1"_key,           L"b5"_key,           L"c"_key,            L"0"_key,
      L"abcdefghij01"_key, L"abcdefghiA06"_key, L"abcdefghij06"_key, L"abcdefghijklmnop1"_key,
      L"abcdefghiXklmnop1"_key, L"abcdefghijklmnop6"_key};
  // Each order of reading leaves other places behind for the next record.
  for (const std::vector<size_t>& order :
       {std::vector<size_t>{0, 1, 2, 3, 4, 0, 3, 1, 2, 0, 5, 0, 5, 6, 10, 7, 6, 8, 9, 8, 7, 9},
        std::vector<size_t>{2, 3, 0, 3, 2, 1, 1, 4, 3, 0, 0, 5, 5, 7, 6, 9, 8, 6, 10, 7}}) {
    for (size_t nBody : order) {
      CIDPEx tree, reference;
      ASSERT_TRUE(tree.GetData()->ReadDataFromBlock(bodies[nBody].data(), bodies[nBody].size()));
      ASSERT_TRUE(reference.GetData()->ReadDataFromBlock(bodies[nBody].data(), bodies[nBody].size()));
      const CIDPRecordReader reader(&tree);
      for (int nPass = 0; nPass < 2; ++nPass) {
        for (const CIDPRecordKey& key : kKeys) {
          const CString szKey(std::wstring(key.Text(), key.Length()).c_str());
          int nTree = -1, nKey = -1, nText = -1;
          const int nFound = reference.GetSubValue(szKey, nTree);
          EXPECT_EQ(reader.GetSubValue(key, nKey), nFound) << nBody << " " << szKey.GetString();
          EXPECT_EQ(nKey, nTree) << nBody << " " << szKey.GetString();
          EXPECT_EQ(reader.GetSubValue(szKey, nText), nFound) << nBody << " " << szKey.GetString();
          EXPECT_EQ(nText, nTree) << nBody << " " << szKey.GetString();
        }
      }
    }
  }
}

// A list's entries taken by place give what a search by their keys' texts
// gives: in order, out of order, and with keys that are no plain names (a
// NUL, a backslash, a character beyond ASCII, an empty key: the record itself).
TEST(RecordReader, EntriesByPlaceAreWhatTheirKeysFind) {
  std::vector<std::vector<unsigned char>> bodies = {
      BodyOf({{"Equipment0", 1}, {"Equipment1", 2}, {"Equipment10", 3}, {"Equipment2", 4}, {"X", 5}}),
      BodyOf({{"Equipment2", 1}, {"Equipment0", 2}, {"Equipment1", 3}, {"Equipment1", 4}, {"A", 5}}),
      BodyOf({{"", 1}, {std::string("a\0b", 4), 2}, {"a\\b", 3}, {"\xC4t", 4}, {"z", 5}}),
      BodyOf({{"a", 1}, {"a\\b", 2}, {"b", 3}, {"c", 4}, {"a", 5}}),
  };
  for (size_t nBody = 0; nBody < bodies.size(); ++nBody) {
    CIDPEx tree;
    ASSERT_TRUE(tree.GetData()->ReadDataFromBlock(bodies[nBody].data(), bodies[nBody].size()));
    const CIDPRecordReader reader(&tree);
    for (int i = -1; i <= reader.GetChildCount(); ++i) {
      const CIDPRecordReader byPlace = reader.GetSubItemAt(i);
      const CIDPRecordReader byText = reader.GetSubItem(reader.GetKeyAt(i));
      EXPECT_EQ(static_cast<bool>(byPlace), static_cast<bool>(byText)) << nBody << " " << i;
      int nPlace = -1, nText = -1;
      byPlace.GetValue(nPlace);
      byText.GetValue(nText);
      EXPECT_EQ(nPlace, nText) << nBody << " " << i;
      EXPECT_EQ(byPlace.GetChildCount(), byText.GetChildCount()) << nBody << " " << i;
      std::string_view key;
      if (reader.GetPlainKeyAt(i, key)) {
        EXPECT_EQ(CString(std::wstring(key.begin(), key.end()).c_str()), reader.GetKeyAt(i)) << nBody << " " << i;
        EXPECT_EQ(key.find('\\'), std::string_view::npos);
      }
    }
  }
  // The plain keys are had as bytes; the others only as text.
  CIDPEx odd;
  ASSERT_TRUE(odd.GetData()->ReadDataFromBlock(bodies[2].data(), bodies[2].size()));
  const CIDPRecordReader reader(&odd);
  std::string_view key;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(reader.GetPlainKeyAt(i, key)) << i;
  ASSERT_TRUE(reader.GetPlainKeyAt(4, key));
  EXPECT_EQ(key, "z");
}

}  // namespace
