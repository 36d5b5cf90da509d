// Bounded damage test of the project reader under AddressSanitizer and UBSan:
// the fixture projects mutated byte by byte and key by key must read without a
// crash or a hang, and every system's tree must stay a tree: walked from its
// root, no node is reached twice (an AHU or AHU branch joint, which several
// kits may feed, is entered once) and no walk runs into a cycle. A damaged
// file is read from its bytes as its tree reads it. The generator is seeded,
// so a failure repeats.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EquipmentMap.h"
#include "IDPEx.h"
#include "Mutate.h"
#include "Project.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Every message of the reader is answered at once.
class CQuiet : public port::CModalResponder {
 public:
  port::CModalReply Answer(port::CModalRequest&) override { return port::CModalReply(IDOK); }
};

// The tree property of every system, as described above.
void ExpectTrees(const CProject& project) {
  for (int s = 0; s < project.GetUnitSystemCount(); ++s) {
    CUnitSystem* pSystem = project.GetUnitSystemAt(s);
    if (pSystem == nullptr || pSystem->GetEquipmentMapCount() == 0) continue;
    std::map<CEquipmentMap*, int> reached;
    std::set<CEquipmentMap*> onPath;
    std::function<void(CEquipmentMap*)> walk = [&](CEquipmentMap* p) {
      ASSERT_EQ(onPath.count(p), 0u) << "a cycle in system " << s;
      const bool bShared = p->m_nStyle == 6 || p->m_nStyle == 7;
      if (++reached[p] > 1) {
        ASSERT_TRUE(bShared) << "node of type " << p->m_nStyle << " reached twice in system " << s;
        return;
      }
      onPath.insert(p);
      for (int i = 0; i < p->GetOutletSlotCount(); ++i)
        if (CEquipmentMap* pChild = *p->GetOutletSlot(i)) walk(pChild);
      onPath.erase(p);
    };
    walk(pSystem->GetEquipmentMap(0));
    // The root is never anyone's outlet.
    EXPECT_EQ(reached[pSystem->GetEquipmentMap(0)], 1);
  }
}

// What a project read holds, node by node: kinds, links by list place, pipes,
// labels and the texts of each kind.
std::string Describe(const CProject& project) {
  std::ostringstream out;
  auto text = [&out](const CString& sz) { out << ' ' << CStringA(sz).GetString(); };
  out << project.GetUnitSystemCount() << " systems, " << project.m_ArrayFloor.GetSize() << " floors";
  text(project.m_szProjectName);
  for (int s = 0; s < project.GetUnitSystemCount(); ++s) {
    CUnitSystem* pSystem = project.GetUnitSystemAt(s);
    out << "\n" << pSystem->GetConnectPipeStyle() << ' ' << pSystem->GetAhuType();
    text(pSystem->m_szSystemName);
    text(pSystem->m_OutUnit.m_szModel);
    auto place = [pSystem](CEquipmentMap* p) {
      for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i)
        if (pSystem->GetEquipmentMap(i) == p) return std::to_string(i);
      return std::string(p == nullptr ? "-" : "nil");
    };
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
      CEquipmentMap* p = pSystem->GetEquipmentMap(i);
      out << "\n " << p->m_nStyle << " parent " << place(p->m_pParent) << " outlets";
      for (int k = 0; k < p->GetOutletSlotCount(); ++k) out << ' ' << place(*p->GetOutletSlot(k));
      out << ' ' << p->pipe.m_dbLength << ' ' << p->m_ptPosition.x << ' ' << p->m_nNo;
      for (const CString* pText : {&p->pipe.m_szLiquitPipe, &p->pipe.m_szGasPipe, &p->pipe.m_szGasPipe1,
                                   &p->m_strLabelDN, &p->m_strLabelLength, &p->m_szPowersupply})
        text(*pText);
      if (auto* pIn = dynamic_cast<CInUnitMap*>(p)) {
        for (const CString* pText : {&pIn->m_szModel, &pIn->m_szNo, &pIn->RoomName, &pIn->m_szDWGFile, &pIn->m_szATH})
          text(*pText);
        out << ' ' << pIn->m_ArrayGroupController.GetSize() << ' ' << pIn->m_ArrayStandardController.GetSize();
      } else if (auto* pOut = dynamic_cast<COutUnitMap*>(p)) {
        text(pOut->m_szModel);
        text(pOut->m_szDWGFile);
      }
    }
  }
  return out.str();
}

// Every node path of a tree, for the key-level damage.
void Paths(CIDPEx* pItem, const CString& szPath, std::vector<CString>& out, int nDepth = 0) {
  if (pItem == nullptr || nDepth > 12) return;
  CInterDpData* pData = pItem->GetData();
  for (int i = 0; i < pData->GetChildCount(); ++i) {
    const CString szKey = pData->GetKeyAt(i);
    if (szKey.Find(L'\\') >= 0) continue;
    const CString szChild = szPath.IsEmpty() ? szKey : szPath + L"\\" + szKey;
    out.push_back(szChild);
    Paths(pItem->GetSubItem(szKey), szChild, out, nDepth + 1);
  }
}

class ReaderFuzz : public testsupport::TempFolderTest {
 protected:
  void SetUp() override { port::SetModalResponder(&m_quiet); }
  void TearDown() override {
    port::SetModalResponder(nullptr);
    delete g_pProject;
  }
  // The fixture projects, and the second of them with its systems named
  // alike and with marks (a byte-order mark, bidi controls, a zero-width
  // space), as an older or damaged file may name them.
  std::vector<fs::path> Seeds() {
    const fs::path fixtures(DRAWMILL_FIXTURE_DIR);
    std::vector<fs::path> seeds{fixtures / "two-pipe.vrf", fixtures / "three-pipe.vrf"};
    CIDPEx tree;
    EXPECT_TRUE(tree.Open(testsupport::WinPath(seeds.back())));
    int nSystems = 0;
    tree.GetSubValue(L"UnitSystem", nSystems);
    EXPECT_GT(nSystems, 0);
    const wchar_t* const names[] = {L"\uFEFFS\u202E1\u202C", L"\uFEFFS\u202E1\u202C", L"S\u200B1\u2066"};
    for (int i = 0; i < nSystems; ++i) {
      CString szKey;
      szKey.Format(L"UnitSystem\\System%d\\m_szSystemName", i);
      tree.SetSubValue(szKey, names[i % std::size(names)]);
    }
    tree.SetSubValue(L"UnitSystem\\System9\\m_szSystemName", names[0]);  // beyond the count
    EXPECT_TRUE(tree.Save(Win("marked-seed.vrf")));
    seeds.push_back(Native("marked-seed.vrf"));
    return seeds;
  }
  CQuiet m_quiet;
};

TEST_F(ReaderFuzz, DamagedBytes) {
  std::mt19937 rng(20261214);
  const std::vector<unsigned char> interesting{0, 1, 0x7F, 0x80, 0xFF, '@', '\\', 'E', '0'};
  for (const fs::path& seedPath : Seeds()) {
    const std::string seed = testsupport::ReadFile(seedPath);
    ASSERT_FALSE(seed.empty());
    for (int n = 0; n < fuzz::Cases(150); ++n) {
      Write("damaged.vrf", fuzz::Mutated(seed, rng, interesting));
      auto* pProject = new CProject;
      const BOOL bRead = pProject->OpenProjectData(Win("damaged.vrf"));
      ExpectTrees(*pProject);
      const std::string read = Describe(*pProject);
      delete pProject;
      if (HasFatalFailure()) return;
      // The same file opened as a tree and read from it: refused alike, or read alike.
      CIDPEx tree;
      const bool bTree = tree.Open(Win("damaged.vrf")) != 0;
      ASSERT_EQ(bRead != FALSE, bTree) << "case " << n;
      if (!bTree) continue;
      pProject = new CProject;
      pProject->OpenProjectData(tree);
      EXPECT_EQ(Describe(*pProject), read) << "case " << n;
      delete pProject;
    }
  }
}

TEST_F(ReaderFuzz, DamagedKeys) {
  std::mt19937 rng(1214);
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int values[] = {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 1000, 2147483647, -2147483647 - 1};
  for (const fs::path& seedPath : Seeds()) {
    const CString szPath = testsupport::WinPath(seedPath);
    for (int n = 0; n < fuzz::Cases(150); ++n) {
      CIDPEx tree;
      ASSERT_TRUE(tree.Open(szPath));
      std::vector<CString> paths;
      Paths(&tree, CString(), paths);
      ASSERT_FALSE(paths.empty());
      for (int k = 1 + static_cast<int>(pick(6)); k > 0; --k) {
        const CString& szKey = paths[pick(paths.size())];
        switch (pick(3)) {
          case 0: tree.SetSubValue(szKey, values[pick(std::size(values))]); break;
          case 1: tree.SetSubValue(szKey, static_cast<int>(pick(12)) - 1); break;  // another node's index
          default: tree.SetSubValue(szKey, L"@?\u0424 text"); break;                // another type
        }
      }
      auto* pProject = new CProject;
      pProject->OpenProjectData(tree);
      ExpectTrees(*pProject);
      delete pProject;
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
