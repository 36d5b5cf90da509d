// Tree data files written and read in pieces. A file written front to back
// holds the bytes a tree of the same keys and values saves: lists of records
// written one after the other in the order of their keys, tables filled in
// after their children, and pieces of the file written before the rest is
// made. A file read in pieces gives what the tree gives, refuses what the
// tree refuses, and fails without reading unchecked bytes when the file
// changes after it was checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "IDPFileReader.h"
#include "IDPFileWriter.h"
#include "IDPRecord.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"
#include "testsupport/WriterFaults.h"

namespace {

namespace fs = std::filesystem;

// A project-like tree: plain values before, between and after two lists
// (one a key beyond ASCII), a list of rows, each a record of texts, and a
// list of systems, each with values of its own and a list of nodes.
struct SShape {
  const char* szName;
  int nRows;
  int nSystems;
  int nNodes;
};

CString Key(const wchar_t* szName, int n) {
  CString szKey;
  szKey.Format(L"%s%d", szName, n);
  return szKey;
}

void RowRecord(int nRow, CIDPRecordWriter& record) {
  record.Clear();
  record.SetValue(CString());
  for (int k = 0; k < 12; ++k) {
    CString szText;
    szText.Format(L"row %d, text %d: long enough to take some room", nRow, k);
    record.SetSubValue(Key(L"m_szText", k), szText);
  }
  record.SetSubValue(L"m_nRow", nRow);
}

void NodeRecord(int nSystem, int nNode, CIDPRecordWriter& record) {
  record.Clear();
  record.SetValue(CString());
  record.SetSubValue(L"m_nNo", nNode);
  record.SetSubValue(L"m_LeftPt", CPoint(nSystem, -nNode));
  record.SetSubValue(L"m_szModel", CString(nNode % 2 ? L"WAL-28" : L"\u00D812.7"));
}

// The values of a system's own node, and its node list's count.
void SystemHead(int nSystem, int nNodes, CIDPEx& item) {
  item.SetSubValue(L"m_szSystemName", Key(L"System ", nSystem));
  item.SetSubValue(L"m_dbRatio", 1.0 + nSystem / 8.0);
  item.SetSubValue(L"Nodes", nNodes);
  item.SetSubValue(L"ZZ", CString(L"after the nodes"));
}

void Head(const SShape& shape, CIDPEx& root) {
  root.SetSubValue(L"VER", CString(L"TALMO2.0"));
  root.SetSubValue(L"Building", 1);
  root.SetSubValue(L"Building\\0\\m_szName", CString(L"Floor 1"));
  root.SetSubValue(L"Rows", shape.nRows);
  root.SetSubValue(L"Systems", shape.nSystems);
  root.SetSubValue(L"S\u00FCd", CString(L"a key beyond ASCII"));
  root.SetSubValue(L"m_nLast", 7);
}

// The tree made key by key, records written at their keys.
void BuildTree(const SShape& shape, CIDPEx& tree) {
  Head(shape, tree);
  CIDPRecordWriter record;
  for (int i = 0; i < shape.nRows; ++i) {
    RowRecord(i, record);
    ASSERT_TRUE(record.WriteTo(tree.GetSubItem(L"Rows"), Key(L"Row", i)));
  }
  for (int s = 0; s < shape.nSystems; ++s) {
    tree.GetSubItem(L"Systems")->SetSubValue(Key(L"System", s), CString());
    CIDPEx* pSystem = tree.GetSubItem(L"Systems")->GetSubItem(Key(L"System", s));
    SystemHead(s, shape.nNodes, *pSystem);
    for (int n = 0; n < shape.nNodes; ++n) {
      NodeRecord(s, n, record);
      ASSERT_TRUE(record.WriteTo(pSystem->GetSubItem(L"Nodes"), Key(L"Node", n)));
    }
  }
}

// The same written front to back; false when a call failed.
bool WriteFront(const SShape& shape, CIDPFileWriter& file) {
  CIDPEx head;
  Head(shape, head);
  CIDPRecordWriter record;
  std::vector<int> order, nodes;
  bool bAll = true;
  const auto check = [&bAll](bool b) { bAll = bAll && b; };
  check(file.WriteItem(&head, [&](std::string_view key) {
    if (key == "Rows") {
      check(file.BeginList("Row", shape.nRows, order));
      for (int i : order) {
        RowRecord(i, record);
        check(file.WriteRecord(record));
      }
      check(file.EndList());
      return CIDPFileWriter::kWritten;
    }
    if (key != "Systems") return CIDPFileWriter::kFromTree;
    check(file.BeginList("System", shape.nSystems, order));
    std::vector<int> systems = order;
    for (int s : systems) {
      CIDPEx system;
      system.SetValue(CString());
      SystemHead(s, shape.nNodes, system);
      check(file.WriteItem(&system, [&](std::string_view inner) {
        if (inner != "Nodes") return CIDPFileWriter::kFromTree;
        check(file.BeginList("Node", shape.nNodes, nodes));
        for (int n : nodes) {
          NodeRecord(s, n, record);
          check(file.WriteRecord(record));
        }
        check(file.EndList());
        return CIDPFileWriter::kWritten;
      }));
    }
    check(file.EndList());
    return CIDPFileWriter::kWritten;
  }));
  return bAll;
}

std::vector<unsigned char> Encode(CIDPEx& tree) {
  unsigned char* p = nullptr;
  const long n = tree.GetData()->WriteDataToBuffer(p);
  std::vector<unsigned char> bytes(p, p + n);
  delete[] p;
  return bytes;
}

class FileWriterTest : public testsupport::TempFolderTest {};

// From nothing in the lists to lists of thousands of records (a file of
// megabytes, written in many pieces, the lists' tables filled in after the
// pieces that held them went to the file), with the lists' keys in the
// order of their text (Row0, Row1, Row10, ...).
TEST_F(FileWriterTest, WritesTheBytesTheTreeSaves) {
  const SShape shapes[] = {
      {"empty lists", 0, 0, 0},       {"one of each", 1, 1, 1},          {"past ten", 11, 12, 10},
      {"past a hundred", 101, 3, 101}, {"megabytes", 4001, 23, 300},
  };
  for (const SShape& shape : shapes) {
    SCOPED_TRACE(shape.szName);
    CIDPEx tree;
    BuildTree(shape, tree);
    ASSERT_TRUE(tree.Save(Win("tree.dat")));
    {
      CIDPFileWriter file(Win("front.dat"));
      ASSERT_TRUE(WriteFront(shape, file));
      ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(Read("front.dat"), Read("tree.dat"));
    // Into memory: the tree of the same bytes.
    CIDPFileWriter memory;
    ASSERT_TRUE(WriteFront(shape, memory));
    ASSERT_TRUE(memory.Commit());
    CIDPEx back;
    ASSERT_TRUE(memory.TakeTree(back));
    EXPECT_EQ(Encode(back), Encode(tree));
    int nRow = -1;
    if (shape.nRows > 0) {
      EXPECT_EQ(back.GetSubValue(Key(L"Rows\\Row", shape.nRows - 1) + L"\\m_nRow", nRow), 1);
      EXPECT_EQ(nRow, shape.nRows - 1);
    }
  }
}

// The order BeginList gives is the order a tree keeps the keys in.
TEST(FileWriterOrder, NumberedKeysInTheOrderOfTheirTexts) {
  for (int nCount : {0, 1, 2, 9, 10, 11, 19, 20, 99, 100, 101, 110, 999, 1000, 1001, 9999, 10000, 32767}) {
    std::vector<std::string> keys;
    for (int i = 0; i < nCount; ++i) keys.push_back("K" + std::to_string(i));
    std::sort(keys.begin(), keys.end());
    CIDPEx head;
    head.SetSubValue(L"List", nCount);
    CIDPFileWriter memory;
    std::vector<int> order;
    memory.WriteItem(&head, [&](std::string_view) {
      memory.BeginList("K", nCount, order);
      CIDPRecordWriter record;
      for (size_t i = 0; i < order.size(); ++i) memory.WriteRecord(record);
      memory.EndList();
      return CIDPFileWriter::kWritten;
    });
    ASSERT_EQ(order.size(), keys.size()) << nCount;
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ("K" + std::to_string(order[i]), keys[i]) << nCount;
    EXPECT_TRUE(memory.Commit()) << nCount;
  }
}

// A text too long for the file, in a record of a list or in the tree's part,
// and a list of more children than a node holds: the file is not put in
// place (the old one stays, nothing is left beside it) and the writer says
// why, naming the first text it refused (its key, length and the limit for
// its kind of characters). A callback that leaves its child unwritten fails
// the file too.
TEST_F(FileWriterTest, RefusedValuesAndMisuseKeepTheOldFile) {
  const std::string kOld = "the old file\n";
  struct SCase {
    const char* szName;
    bool bRefused;
    std::function<void(CIDPFileWriter&)> write;
    const wchar_t* szTextKey = nullptr;  // the refused text's; none when no text was refused
    int nLength = 0;
    int nLimit = 0;
  };
  const auto oneList = [](int nCount, const std::function<void(int, CIDPRecordWriter&)>& fill) {
    return [nCount, fill](CIDPFileWriter& file) {
      CIDPEx head;
      head.SetSubValue(L"List", nCount);
      head.SetSubValue(L"after", 1);
      std::vector<int> order;
      file.WriteItem(&head, [&](std::string_view key) {
        if (key != "List") return CIDPFileWriter::kFromTree;
        file.BeginList("R", nCount, order);
        CIDPRecordWriter record;
        for (int i : order) {
          RowRecord(i, record);
          fill(i, record);
          file.WriteRecord(record);
        }
        file.EndList();
        return CIDPFileWriter::kWritten;
      });
    };
  };
  const SCase cases[] = {
      {"a long text in the middle of a list of megabytes", true,
       oneList(6000, [](int i, CIDPRecordWriter& r) {
         if (i == 3000) r.SetSubValue(L"long", CString(L'x', 16383));
       }),
       L"long", 16383, 16382},
      {"a long Cyrillic text in a record below a record", true,
       oneList(10,
               [](int i, CIDPRecordWriter& r) {
                 if (i != 4) return;
                 CIDPRecordWriter child;
                 child.SetSubValue(L"name", CString(L'\u0416', 16382));
                 r.SetSubRecord(L"child", child);
               }),
       L"name", 16382, 16381},
      {"a long text in the tree's part", true,
       [](CIDPFileWriter& file) {
         CIDPEx head;
         head.SetSubValue(L"long", CString(L'y', 16383));
         head.SetSubValue(L"longer\\still", CString(L'z', 20000));
         file.WriteItem(&head);
       },
       L"long", 16383, 16382},
      {"more children than a node holds", true, oneList(IDP_MAX_CHILDREN + 1, [](int, CIDPRecordWriter&) {})},
      {"a child the callback left unwritten", false,
       [](CIDPFileWriter& file) {
         CIDPEx head;
         head.SetSubValue(L"List", 1);
         file.WriteItem(&head, [](std::string_view) { return CIDPFileWriter::kWritten; });
       }},
      {"no root", false, [](CIDPFileWriter&) {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.szName);
    testsupport::WriteFile(Path() / "old.dat", kOld);
    CIDPFileWriter file(Win("old.dat"));
    c.write(file);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Refused(), c.bRefused);
    const CIDPEx::SRefusedText* pText = file.RefusedText();
    ASSERT_EQ(pText != nullptr, c.szTextKey != nullptr);
    if (pText != nullptr) {
      EXPECT_EQ(pText->strKey, CString(c.szTextKey));
      EXPECT_EQ(pText->nLength, c.nLength);
      EXPECT_EQ(pText->nLimit, c.nLimit);
      EXPECT_EQ(pText->strStart.GetLength(), 40);
    }
    EXPECT_EQ(Read("old.dat"), kOld);
    EXPECT_EQ(testsupport::FolderNames(Path()), std::vector<std::string>{"old.dat"});
  }
}

// A full disk (met while the pieces are written, long before the end), a
// folder it may not write into, a folder in the file's place and a link.
TEST(FileWriterFaults, TheOldFileStaysUnderFaults) {
  const SShape shape{"megabytes", 4001, 5, 20};
  CIDPEx tree;
  BuildTree(shape, tree);
  const std::vector<unsigned char> encoded = Encode(tree);
  testsupport::ExpectWriterKeepsOldFile(
      {"front to back", "plan.dat",
       [&](const fs::path& target) {
         CIDPFileWriter file(testsupport::WinPath(target));
         return WriteFront(shape, file) && file.Commit();
       },
       [&](const std::string& bytes) {
         return bytes.size() == IDP_HEADER_SIZE + encoded.size();
       },
       1 << 20});
}

// ---------------------------------------------------------------------------
// Read in pieces

const std::vector<std::string> kLists = {"Rows", "Systems"};

// Each row's m_nRow and first text, and each system's encoding, as read in
// pieces; the same as the tree gives them.
class FileReaderTest : public testsupport::TempFolderTest {
 protected:
  struct SRead {
    std::vector<std::string> rows;     // "key=row:text" in the file's order
    std::vector<std::vector<unsigned char>> systems;
    std::vector<unsigned char> root;
  };
  static std::string Row(std::string_view key, const CIDPRecordReader& record) {
    int nRow = -1;
    CString szText;
    record.GetSubValue(L"m_nRow", nRow);
    record.GetSubValue(L"m_szText0", szText);
    return std::string(key) + "=" + std::to_string(nRow) + ":" + testsupport::Utf8(szText);
  }
  static bool ReadInPieces(CIDPFileReader& file, int nSystems, SRead& read) {
    CIDPEx root;
    if (!file.ReadRoot(root)) return false;
    read.root = Encode(root);
    if (!file.ForEachChild("Rows", [&](std::string_view key, const CIDPRecordReader& record) {
          read.rows.push_back(Row(key, record));
        }))
      return false;
    CIDPEx system;
    for (int s = 0; s < nSystems; ++s) {
      if (!file.ReadChild("Systems", "System" + std::to_string(s), system)) return false;
      read.systems.push_back(Encode(system));
    }
    return !file.ReadChild("Systems", "System" + std::to_string(nSystems), system) && !file.Failed();
  }
  static SRead FromTree(CIDPEx& tree, int nSystems) {
    SRead read;
    CIDPEx* pRows = tree.GetSubItem(L"Rows");
    for (int i = 0; i < pRows->GetData()->GetChildCount(); ++i) {
      const std::string key = testsupport::Utf8(pRows->GetData()->GetKeyAt(i));
      read.rows.push_back(Row(key, CIDPRecordReader(pRows->GetSubItem(pRows->GetData()->GetKeyAt(i)))));
    }
    for (int s = 0; s < nSystems; ++s) {
      CIDPEx copy;
      copy.GetData()->ReadDataFromBlock(Encode(*tree.GetSubItem(Key(L"Systems\\System", s))).data(), SIZE_MAX / 2);
      read.systems.push_back(Encode(copy));
    }
    // The root with each list its own value alone.
    CIDPEx root;
    root.GetData()->ReadDataFromBlock(Encode(tree).data(), SIZE_MAX / 2);
    for (const wchar_t* szList : {L"Rows", L"Systems"}) {
      int nCount = 0;
      root.GetSubItem(szList)->GetValue(nCount);
      root.GetData()->DeleteSubKey(const_cast<char*>(testsupport::Utf8(szList).c_str()));
      root.SetSubValue(szList, nCount);
    }
    read.root = Encode(root);
    return read;
  }
};

// From empty lists to lists of megabytes (read through the reader's room
// in many pieces): the root, every row in the file's order and every system
// are what the tree holds.
TEST_F(FileReaderTest, ListsReadInPiecesAreWhatTheTreeHolds) {
  const SShape shapes[] = {
      {"empty lists", 0, 0, 0}, {"past ten", 11, 12, 10}, {"megabytes", 12001, 23, 300}};
  for (const SShape& shape : shapes) {
    SCOPED_TRACE(shape.szName);
    CIDPEx tree;
    BuildTree(shape, tree);
    ASSERT_TRUE(tree.Save(Win("tree.dat")));
    CIDPFileReader file;
    ASSERT_EQ(file.Open(Win("tree.dat"), kLists), CIDPFileReader::kRead);
    EXPECT_EQ(file.ChildCount("Rows"), shape.nRows);
    EXPECT_EQ(file.ChildCount("Systems"), shape.nSystems);
    SRead read;
    ASSERT_TRUE(ReadInPieces(file, shape.nSystems, read));
    const SRead expected = FromTree(tree, shape.nSystems);
    EXPECT_EQ(read.rows, expected.rows);
    EXPECT_EQ(read.systems, expected.systems);
    EXPECT_EQ(read.root, expected.root);
  }
}

// Bytes of a node: its value and its children as given (keys in any order).
std::vector<unsigned char> Node(const std::string& value,
                                const std::vector<std::pair<std::string, std::vector<unsigned char>>>& children) {
  std::vector<unsigned char> out;
  auto put = [&out](uint64_t n, int nBytes) {
    for (int i = 0; i < nBytes; ++i) out.push_back(static_cast<unsigned char>(n >> (8 * i)));
  };
  put(value.size(), 2);
  out.insert(out.end(), value.begin(), value.end());
  put(children.size(), 2);
  for (const auto& [key, child] : children) {
    out.push_back(static_cast<unsigned char>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    put(child.size(), 4);
  }
  for (const auto& child : children) out.insert(out.end(), child.second.begin(), child.second.end());
  return out;
}

// A file of the root's bytes, header and scrambling as a tree's file has them.
void WriteTreeFile(const fs::path& path, const std::vector<unsigned char>& root) {
  std::vector<unsigned char> file(IDP_HEADER_SIZE, 0);
  const std::string magic = "INTERXDATA";
  std::copy(magic.begin(), magic.end(), file.begin());
  for (size_t i = 0; i < 21; ++i) file[i] ^= 0x6B;
  file[21] = 1;
  for (unsigned char c : root) file.push_back(static_cast<unsigned char>(c ^ 0x6B));
  testsupport::WriteBytes(path, file);
}

// Lists whose keys are not plain names in rising order, and a list named
// twice in the root, are read as a tree (the file is sound); the tree reads them.
TEST_F(FileReaderTest, ListsNotAsATreeWritesThemAreReadAsATree) {
  const auto leaf = [](const std::string& value) { return Node(value, {}); };
  const std::vector<unsigned char> rows = Node("", {{"Row0", leaf("a")}, {"Row1", leaf("b")}});
  const struct {
    const char* szName;
    std::vector<unsigned char> root;
  } cases[] = {
      {"list keys out of order", Node("", {{"Rows", Node("", {{"Row1", leaf("b")}, {"Row0", leaf("a")}})}})},
      {"a list key twice", Node("", {{"Rows", Node("", {{"Row0", leaf("a")}, {"Row0", leaf("b")}})}})},
      {"a list key beyond ASCII", Node("", {{"Rows", Node("", {{"Row\xC4", leaf("a")}})}})},
      {"a list named twice in the root", Node("", {{"Rows", rows}, {"Rows", rows}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    WriteTreeFile(Path() / "odd.dat", c.root);
    CIDPFileReader file;
    EXPECT_EQ(file.Open(Win("odd.dat"), kLists), CIDPFileReader::kAsTree);
    CIDPEx tree;
    EXPECT_EQ(tree.Open(Win("odd.dat")), 1);
  }
  // In order, the same list is read in pieces, whatever the root's other keys.
  WriteTreeFile(Path() / "plain.dat", Node("", {{"Rows", rows}, {"A", leaf("x")}, {"\xC4", leaf("y")}}));
  CIDPFileReader file;
  EXPECT_EQ(file.Open(Win("plain.dat"), kLists), CIDPFileReader::kRead);
}

// Damaged files (bytes changed anywhere, the file cut short): a file the
// reader takes, the tree takes too, with the same values; a file it refuses,
// the tree refuses.
TEST_F(FileReaderTest, RefusesWhatTheTreeRefuses) {
  CIDPEx tree;
  BuildTree({"sample", 40, 3, 12}, tree);
  ASSERT_TRUE(tree.Save(Win("sound.dat")));
  const std::vector<unsigned char> sound = testsupport::ReadBytes(Path() / "sound.dat");
  std::mt19937 random(1234);
  int nRefused = 0, nRead = 0;
  for (int nCase = 0; nCase < 400; ++nCase) {
    std::vector<unsigned char> bytes = sound;
    if (nCase % 10 == 0) {
      bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random));
    } else {
      for (int k = 0; k <= nCase % 3; ++k)
        bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random)] ^=
            static_cast<unsigned char>(std::uniform_int_distribution<int>(1, 255)(random));
    }
    testsupport::WriteBytes(Path() / "damaged.dat", bytes);
    CIDPFileReader file;
    const CIDPFileReader::EOpened eOpened = file.Open(Win("damaged.dat"), kLists);
    CIDPEx whole;
    const bool bTree = whole.Open(Win("damaged.dat")) == 1;
    if (eOpened == CIDPFileReader::kRefused) {
      EXPECT_FALSE(bTree) << nCase;
      nRefused++;
    } else if (eOpened == CIDPFileReader::kRead) {
      ASSERT_TRUE(bTree) << nCase;
      nRead++;
      int nSystems = 0;
      whole.GetSubValue(L"Systems", nSystems);
      SRead read;
      if (ReadInPieces(file, std::min(nSystems, 3), read)) {
        const SRead expected = FromTree(whole, std::min(nSystems, 3));
        EXPECT_EQ(read.rows, expected.rows) << nCase;
        EXPECT_EQ(read.root, expected.root) << nCase;
      }
    }
  }
  // Both verdicts come up.
  EXPECT_GT(nRefused, 0);
  EXPECT_GT(nRead, 0);
}

// A file changed on the disk after Open (cut short, or its rows' bytes
// changed) is not read on: the reader fails, never reading bytes unchecked.
TEST_F(FileReaderTest, AFileChangedAfterItsCheckFailsTheRead) {
  CIDPEx tree;
  BuildTree({"sample", 200, 3, 12}, tree);
  ASSERT_TRUE(tree.Save(Win("sound.dat")));
  const std::vector<unsigned char> sound = testsupport::ReadBytes(Path() / "sound.dat");
  const std::function<void(std::vector<unsigned char>&)> changes[] = {
      [](std::vector<unsigned char>& b) { b.resize(b.size() / 2); },
      [](std::vector<unsigned char>& b) {
        for (size_t i = b.size() / 4; i < b.size(); i += 7) b[i] ^= 0x5A;
      },
  };
  for (const auto& change : changes) {
    testsupport::WriteBytes(Path() / "file.dat", sound);
    CIDPFileReader file;
    ASSERT_EQ(file.Open(Win("file.dat"), kLists), CIDPFileReader::kRead);
    std::vector<unsigned char> bytes = sound;
    change(bytes);
    {
      // Changed in place, as another program might.
      std::FILE* pFile = std::fopen((Path() / "file.dat").c_str(), "r+b");
      ASSERT_NE(pFile, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), pFile);
      std::fclose(pFile);
      fs::resize_file(Path() / "file.dat", bytes.size());
    }
    SRead read;
    EXPECT_FALSE(ReadInPieces(file, 3, read));
    EXPECT_TRUE(file.Failed());
  }
}

}  // namespace
