// Damaged project files opened by the project reader: saved sample projects
// mutated at byte level and at tree level (keys removed, counts and indexes
// set to -1, huge or out of range, links aimed at the node itself or its
// ancestors, types swapped), and files as damaged files come: a room row
// listed by two systems, outlets that form a loop, a text whose last UTF-8
// character is cut. Nothing may crash or hang; a refused file leaves
// the open project as it was, so that its next save is the save before; an
// accepted one is saved and read once more.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../../filekit/fuzz/Mutate.h"
#include "../tests/ProjectSamples.h"
#include "IDPEx.h"
#include "InterDpData.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

CString PathText(const fs::path& path) { return CString(path.wstring().c_str()); }

// Every node of the tree with its path, for the tree-level mutations.
void CollectPaths(CInterDpData* pNode, const CString& szPath, std::vector<CString>& paths) {
  for (int i = 0; i < pNode->GetChildCount(); i++) {
    const CString szChild = szPath.IsEmpty() ? pNode->GetKeyAt(i) : szPath + L"\\" + pNode->GetKeyAt(i);
    paths.push_back(szChild);
    CollectPaths(pNode->GetChildAt(i), szChild, paths);
  }
}

bool EndsWithAny(const CString& szPath, std::initializer_list<const wchar_t*> keys) {
  for (const wchar_t* szKey : keys) {
    const CString szTail = CString(L"\\") + szKey;
    if (szPath.GetLength() >= szTail.GetLength() && szPath.Right(szTail.GetLength()) == szTail) return true;
  }
  return false;
}

class ProjectDamageTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    m_pProject = std::make_unique<CProject>();
    samples::BuildProject(*m_pProject);
    ASSERT_EQ(m_pProject->SaveProjectToFile(PathText(File("seed.prj"))), 1);
    m_seed = samples::ReadBytes(File("seed.prj"));
  }
  fs::path File(const char* szName) { return m_folder.Path() / szName; }

  // Opens the damaged file into the project; a refused open must leave the
  // project saving as before.
  void OpenDamaged(const std::string& bytes, int nCase) {
    const std::string before = SaveBytes("before.prj");
    samples::WriteBytes(File("damaged.prj"), bytes);
    const int bRead = m_pProject->OpenProjectData(PathText(File("damaged.prj")));
    TakeFailures();  // the refusal boxes
    if (!bRead) {
      ASSERT_EQ(SaveBytes("after.prj"), before) << "case " << nCase;
      return;
    }
    // What was read saves and reads again.
    const std::string again = SaveBytes("again.prj");
    ASSERT_EQ(m_pProject->OpenProjectData(PathText(File("again.prj"))), 1) << "case " << nCase;
    TakeFailures();
  }

  std::string SaveBytes(const char* szName) {
    EXPECT_EQ(m_pProject->SaveProjectToFile(PathText(File(szName))), 1);
    return samples::ReadBytes(File(szName));
  }

  testsupport::TempProgramFolder m_folder;
  std::unique_ptr<CProject> m_pProject;
  std::string m_seed;
};

TEST_F(ProjectDamageTest, ByteLevel) {
  std::mt19937 rng(2611);
  const std::vector<unsigned char> interesting = {0, 1, 0x7F, 0x80, 0xFF, '@', '\\', 'E', '0', '9'};
  for (int i = 0; i < fuzz::Cases(60); i++) OpenDamaged(fuzz::Mutated(m_seed, rng, interesting), i);
}

TEST_F(ProjectDamageTest, TreeLevel) {
  std::mt19937 rng(2612);
  CIDPEx seed;
  ASSERT_EQ(seed.Open(PathText(File("seed.prj"))), 1);
  std::vector<CString> paths;
  CollectPaths(seed.GetData(), CString(), paths);
  ASSERT_GT(paths.size(), 100u);
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int values[] = {-1, -2, 0, 1, 2, 3, 5, 7, 8, 100, 32767, 0x7FFFFFFF, static_cast<int>(0x80000000)};
  for (int i = 0; i < fuzz::Cases(120); i++) {
    CIDPEx tree;
    ASSERT_EQ(tree.Open(PathText(File("seed.prj"))), 1);
    const int nEdits = 1 + static_cast<int>(pick(6));
    for (int e = 0; e < nEdits; e++) {
      const CString& szPath = paths[pick(paths.size())];
      switch (pick(5)) {
        case 0: {  // a key removed
          std::string path = port::WideToMultiByte(szPath.str(), CP_ACP);
          tree.GetData()->DeleteSubKey(path.data());
          break;
        }
        case 1:  // a count, index or type set to an odd value
          if (tree.IsSubKeyExists(szPath)) tree.SetSubValue(szPath, values[pick(std::size(values))]);
          break;
        case 2: {  // a link aimed at the node itself or one near it
          if (!EndsWithAny(szPath, {L"NEXTEQUIPMENT", L"LEFT_EQUIPMENT", L"RIGHT_EQUIPMENT", L"NEXTEQUIPMENT1",
                                    L"NEXTEQUIPMENT2", L"NEXTEQUIPMENT_MAIN", L"LAST_EQUIPMENT1",
                                    L"LAST_LEFT_EQUIPMENT", L"InUnitIndex", L"RowIndex0"}))
            break;
          const int nPos = szPath.ReverseFind(L'\\');
          const CString szRecord = szPath.Left(nPos);
          const int nDigits = szRecord.ReverseFind(L't');  // "Equipment%d"
          const int nSelf = nDigits >= 0 ? _wtoi(szRecord.Mid(nDigits + 1).GetString()) : 0;
          tree.SetSubValue(szPath, static_cast<int>(pick(3)) == 0 ? nSelf : static_cast<int>(pick(4)));
          break;
        }
        case 3:  // a type swapped
          if (EndsWithAny(szPath, {L"m_nStyle"})) tree.SetSubValue(szPath, static_cast<int>(pick(10)) - 1);
          break;
        default:  // a text or a number where another type stood
          if (tree.IsSubKeyExists(szPath)) tree.SetSubValue(szPath, CString(L"x"));
          break;
      }
    }
    ASSERT_EQ(tree.Save(PathText(File("tree.prj"))), 1);
    OpenDamaged(samples::ReadBytes(File("tree.prj")), i);
  }
}

// Rows shared by systems, loops of links and cut texts, alone and together.
TEST_F(ProjectDamageTest, SharedRowsLoopsAndCutTexts) {
  std::mt19937 rng(2613);
  CIDPEx seed;
  ASSERT_EQ(seed.Open(PathText(File("seed.prj"))), 1);
  std::vector<CString> paths;
  CollectPaths(seed.GetData(), CString(), paths);
  std::vector<CString> rowIndexes, links, texts;
  for (const CString& szPath : paths) {
    if (szPath.Find(L"\\RowList\\RowIndex") >= 0) rowIndexes.push_back(szPath);
    else if (EndsWithAny(szPath, {L"NEXTEQUIPMENT", L"LEFT_EQUIPMENT", L"RIGHT_EQUIPMENT", L"NEXTEQUIPMENT1",
                                  L"NEXTEQUIPMENT2", L"NEXTEQUIPMENT_MAIN", L"LAST_EQUIPMENT1", L"LAST_LEFT_EQUIPMENT"}))
      links.push_back(szPath);
    else if (EndsWithAny(szPath, {L"m_szSystemName", L"m_szRoomName", L"RoomName", L"ProjectName", L"m_szName"}))
      texts.push_back(szPath);
  }
  ASSERT_FALSE(rowIndexes.empty());
  ASSERT_FALSE(links.empty());
  ASSERT_FALSE(texts.empty());
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const std::wstring letters[] = {L"\u0416", L"\u4F1A", L"\U0001F600", L"\u00E9"};
  for (int i = 0; i < fuzz::Cases(80); i++) {
    CIDPEx tree;
    ASSERT_EQ(tree.Open(PathText(File("seed.prj"))), 1);
    const int nEdits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < nEdits; e++) {
      switch (pick(3)) {
        case 0: {  // a row another list names too
          int nRow = 0;
          tree.GetSubValue(rowIndexes[pick(rowIndexes.size())], nRow);
          tree.SetSubValue(rowIndexes[pick(rowIndexes.size())], nRow);
          break;
        }
        case 1: {  // a link aimed at a node that may lie above
          const CString& szPath = links[pick(links.size())];
          tree.SetSubValue(szPath, static_cast<int>(pick(8)));
          break;
        }
        default: {  // a long marked UTF-8 text cut within its last character
          const std::wstring letter = letters[pick(std::size(letters))];
          std::wstring text;
          const size_t nLength = 1 + pick(9000);
          while (text.size() < nLength) text += letter;
          std::string bytes = "\xEF\xBB\xBF" + port::WideToMultiByte(text, CP_UTF8);
          if (bytes.size() > IDP_MAX_VALUE_LENGTH) bytes.resize(IDP_MAX_VALUE_LENGTH);
          bytes.resize(bytes.size() - 1);
          tree.SetSubValue(texts[pick(texts.size())], static_cast<short>(bytes.size()), bytes.data());
          break;
        }
      }
    }
    ASSERT_EQ(tree.Save(PathText(File("edges.prj"))), 1);
    OpenDamaged(samples::ReadBytes(File("edges.prj")), i);
  }
}

}  // namespace
