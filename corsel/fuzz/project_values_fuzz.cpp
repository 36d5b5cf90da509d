// Every number and key of a project file in turn made what no design holds:
// no number, infinite, huge, negative or out of range (a number kept as a
// text as well, a pipe size among them), and the controller entries given
// unknown models, negative, huge and repeated quantities. Each file is
// opened as the host opens it; what the program prints is looked at before
// and after its systems are calculated as the results page has them: the
// results page, the material lists, the Word report and the quotation hold no
// "inf", "nan" or negative count. A value the open replaced is named in the
// box of the damaged file; what was opened saves and opens again.
//
// The damages are every leaf's pattern (the path without its numbers) with
// every value, a leaf of the pattern taken in turn; a run takes every n-th
// of them from a seeded start (SUITE_FUZZ_SCALE=n runs them all).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ControlSystemCatalogue.h"
#include "DemoControllers.h"
#include "DrawingDlg.h"
#include "HtmlReport.h"
#include "IDPEx.h"
#include "InUnitMap.h"
#include "InterDpData.h"
#include "Material.h"
#include "Mutate.h"
#include "PipingCalculation.h"
#include "PrintExcel.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ResultDlg.h"
#include "UnitSystem.h"
#include "WordAutomation.h"
#include "port/responder.h"
#include "testsupport/Environment.h"
#include "testsupport/NumberWords.h"
#include "testsupport/Opener.h"
#include "testsupport/Text.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Utf8;

CString PathText(const fs::path& path) { return CString(port::WindowsPath(path.string()).c_str()); }

// The controller page's catalogue, read from the product database as the
// page reads it.
class CatalogueOwner : public HControllerCatalogueOwner {
 public:
  CatalogueOwner() : m_pSaved(g_pControllerCatalogueOwner) {
    g_pControllerCatalogueOwner = this;
    m_catalogue.ReadControlSystemCatalogue();
  }
  ~CatalogueOwner() override { g_pControllerCatalogueOwner = m_pSaved; }
  CatalogueOwner(const CatalogueOwner&) = delete;
  CatalogueOwner& operator=(const CatalogueOwner&) = delete;
  CControlSystemCatalogue& GetControllerCatalogue() override { return m_catalogue; }
  bool IsControllerPageOpen() const override { return false; }

 private:
  CControlSystemCatalogue m_catalogue;
  HControllerCatalogueOwner* m_pSaved;
};

// Answers every box with its first button, every dialog with OK, and keeps
// the boxes' texts.
class BoxRecorder : public port::CModalResponder {
 public:
  BoxRecorder() : m_pSaved(port::SetModalResponder(this)) {}
  ~BoxRecorder() override { port::SetModalResponder(m_pSaved); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  port::CModalReply Answer(port::CModalRequest& r) override {
    if (r.kind == port::ModalKind::MessageBox) m_texts.push_back(Utf8(r.strText));
    if (r.kind == port::ModalKind::Dialog) return port::CModalReply(IDOK);
    return port::CModalReply(r.buttons.empty() ? IDOK : r.buttons.front().first);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> texts;
    texts.swap(m_texts);
    return texts;
  }

 private:
  port::CModalResponder* m_pSaved;
  std::vector<std::string> m_texts;
};

std::string DecodePage(const std::string& bytes) {
  std::wstring text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return port::WideToMultiByte(text, CP_UTF8);
}

// A leaf of the tree: its path, its pattern (the path with its numbers left
// out) and its value's bytes.
struct Leaf {
  CString szPath;
  std::string pattern;
  std::string bytes;
  bool bList = false;  // the node holds entries of its own
};

std::string Pattern(const std::string& path) {
  std::string pattern;
  for (size_t i = 0; i < path.size(); i++) {
    if (std::isdigit(static_cast<unsigned char>(path[i]))) {
      while (i + 1 < path.size() && std::isdigit(static_cast<unsigned char>(path[i + 1]))) i++;
      pattern += '#';
    } else {
      pattern += path[i];
    }
  }
  return pattern;
}

void CollectLeaves(CInterDpData* pNode, const CString& szPath, std::vector<Leaf>& leaves) {
  for (int i = 0; i < pNode->GetChildCount(); i++) {
    CInterDpData* pChild = pNode->GetChildAt(i);
    const CString szChild = szPath.IsEmpty() ? pNode->GetKeyAt(i) : szPath + L"\\" + pNode->GetKeyAt(i);
    Leaf leaf;
    leaf.szPath = szChild;
    leaf.pattern = Pattern(Utf8(szChild));
    leaf.bytes.assign(reinterpret_cast<const char*>(pChild->GetValueData()),
                      static_cast<size_t>(std::max<short>(pChild->GetValueLength(), 0)));
    leaf.bList = pChild->GetChildCount() > 0;
    leaves.push_back(leaf);
    CollectLeaves(pChild, szChild, leaves);
  }
}

// The text a value holds when it is an ASCII text of the file (a byte a
// character, NULs after it).
bool AsAsciiText(const std::string& bytes, std::string& text) {
  if (bytes.size() < 4 || bytes.size() % 2 != 0) return false;
  const size_t n = bytes.size() / 2 - 1;
  text = bytes.substr(0, n);
  for (size_t i = n; i < bytes.size(); i++)
    if (bytes[i] != 0) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

// A text that holds a number or a pipe size: digits with points, commas,
// slashes, dashes and a leading sign or diameter mark ("@").
bool IsNumberText(const std::string& text) {
  if (text.empty()) return false;
  size_t i = text[0] == '@' || text[0] == '-' ? 1 : 0;
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return std::all_of(text.begin() + static_cast<long>(i), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == '/' || c == '-' || c == '@';
  });
}

template <class T>
std::string BytesOf(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

std::string TextBytes(const std::string& text) { return text + std::string(text.size() + 2, '\0'); }

// A damage: how the file is changed, and the leaf whose value the open must
// keep or name (none for a damage of several leaves).
struct Damage {
  std::string what;
  std::function<void(CIDPEx&)> apply;
  CString szLeaf;
  std::string bytes;
  bool bList = false;  // the leaf is a list's count: its entries are the list
};

// The keys of the system and node records that are written at every save
// for the drafting program and not read back: capacity, power and current
// texts, picture and drawing files, pipe labels, display texts, the total
// of the minimum currents, the AHU values for the drawings.
bool WrittenForDrafting(const CString& szPath) {
  static const wchar_t* const kKeys[] = {
      L"m_szActualCapacityTH", L"m_szActualCapacityHC", L"m_szActualCapacitySH", L"m_szCapacityTH",
      L"m_szCapacityHC",       L"m_szCapacitySH",       L"m_szBMPFile",          L"m_szDWGFile",
      L"m_szDimension",        L"m_szMinCurrent",       L"m_szPower",            L"m_szPowersupply",
      L"m_szModel",            L"m_szNo",               L"m_szLinkModel",        L"m_dbATH",
      L"m_dbAHC",              L"m_dbASH",              L"m_szActiveLoad",       L"m_szRoomLoad",
      L"m_strLabelDN",         L"m_strLabelLength",     L"TotalMinCurrent",      L"m_nThreeStyle",
      L"bIsFirstAhuEquipment", L"dbPipeLengthToAhu",    L"dbLoad",               L"m_nTemp",
      L"OutDWG",               L"GetCommbinLinkModelAr"};
  if (szPath.Find(L"\\EquipmentAr\\") < 0 && szPath.Find(L"TotalMinCurrent") < 0 && szPath.Find(L"m_nThreeStyle") < 0 &&
      szPath.Find(L"\\Unit\\OutDWG") < 0 && szPath.Find(L"GetCommbinLinkModelAr") < 0)
    return false;
  // Only the node record's own keys, not those of its pipe or lists.
  const CString szKey = szPath.Mid(szPath.ReverseFind(L'\\') + 1);
  const CString szParent = szPath.Left(std::max(szPath.ReverseFind(L'\\'), 0));
  const bool bOwnKey = szParent.Mid(szParent.ReverseFind(L'\\') + 1).Left(9) == L"Equipment" ||
                       szKey == L"TotalMinCurrent" || szKey == L"m_nThreeStyle" || szKey == L"OutDWG" ||
                       szKey == L"GetCommbinLinkModelAr";
  return bOwnKey && std::any_of(std::begin(kKeys), std::end(kKeys), [&](const wchar_t* k) { return szKey == k; });
}

std::string ValueBytes(CIDPEx& tree, const CString& szPath) {
  short nLength = 0;
  void* pData = nullptr;
  if (tree.GetSubValue(szPath, nLength, pData) != 1 || pData == nullptr) return std::string();
  return std::string(static_cast<const char*>(pData), static_cast<size_t>(std::max<short>(nLength, 0)));
}

Damage ValueDamage(const Leaf& leaf, const std::string& what, const std::string& bytes) {
  Damage d;
  d.what = leaf.pattern + " = " + what;
  d.szLeaf = leaf.szPath;
  d.bytes = bytes;
  d.bList = leaf.bList;
  d.apply = [path = leaf.szPath, bytes](CIDPEx& tree) {
    std::string value = bytes;
    tree.SetSubValue(path, static_cast<short>(value.size()), value.data());
  };
  return d;
}

// The values a leaf is given: by what its seed value is (a whole number, a
// number, a text of a number or of a pipe size). An empty list for others.
std::vector<std::pair<std::string, std::string>> ValuesOf(const Leaf& leaf) {
  std::vector<std::pair<std::string, std::string>> values;
  if (leaf.bytes.size() == 4)
    for (int n : {INT_MAX, INT_MIN, -7, 100000}) values.emplace_back("int " + std::to_string(n), BytesOf(n));
  if (leaf.bytes.size() == 8)
    for (double db : {std::nan(""), double(INFINITY), double(-INFINITY), 1e300, -1e300})
      values.emplace_back("double " + std::to_string(db), BytesOf(db));
  // A value of four bytes is a text of one character only where the key
  // names a text (a whole number such as 56 reads as "8").
  const std::string key = leaf.pattern.substr(leaf.pattern.rfind('\\') + 1);
  const bool bTextKey = key.rfind("m_sz", 0) == 0 || key.rfind("sz", 0) == 0;
  std::string text;
  if (AsAsciiText(leaf.bytes, text) && IsNumberText(text) && (leaf.bytes.size() > 4 || bTextKey)) {
    const bool bSize = text[0] == '@' || text.find('/') != std::string::npos;
    const std::vector<std::string> texts = bSize ? std::vector<std::string>{"@inf", "@nan", "@-9.52", "@1e300", "@77", "inf,@nan"}
                                                 : std::vector<std::string>{"nan", "inf", "-inf", "1e300", "-1e300", "-7"};
    for (const std::string& t : texts) values.emplace_back("text " + t, TextBytes(t));
  }
  return values;
}

// The controller entries' own damages: an unknown model, and an entry given
// twice in its list.
std::vector<Damage> ControllerDamages(CIDPEx& seed, const std::vector<Leaf>& leaves) {
  std::vector<Damage> damages;
  for (const Leaf& leaf : leaves) {
    const bool bModel = leaf.pattern.size() > 10 && (leaf.pattern.substr(leaf.pattern.size() - 10) == "\\m_szModel" ||
                                                     leaf.pattern.find("m_szControlModel") != std::string::npos);
    if (!bModel || leaf.pattern.find("ontroller#") == std::string::npos) continue;
    damages.push_back(ValueDamage(leaf, "unknown model", TextBytes("XX-999")));
    // The entry repeated after the last of its list, the count one more.
    const int nEntry = leaf.szPath.ReverseFind(L'\\');
    const CString szEntry = leaf.szPath.Left(nEntry);
    const int nList = szEntry.ReverseFind(L'\\');
    const CString szList = szEntry.Left(nList);
    int nCount = 0;
    if (!seed.GetSubValue(szList, nCount) || nCount <= 0) continue;
    CString szPrefix = szEntry.Mid(nList + 1);
    szPrefix.TrimRight(L"0123456789");
    Damage d;
    d.what = leaf.pattern + " = entry twice";
    d.apply = [szList, szEntry, szPrefix, nCount](CIDPEx& tree) {
      CString szCopy;
      szCopy.Format(L"%s\\%s%d", szList.GetString(), szPrefix.GetString(), nCount);
      CIDPEx* pEntry = tree.GetSubItem(szEntry);
      if (pEntry == nullptr) return;
      tree.GetData()->SetValueToSubKey(port::WideToMultiByte(szCopy.str(), CP_ACP).data(), pEntry->GetData());
      tree.SetSubValue(szList, nCount + 1);
    };
    damages.push_back(d);
  }
  return damages;
}

class ProjectValuesTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_folder.MakeFolder("result/image");
    m_folder.MakeFolder("style");
    m_folder.MakeFolder("tmp");
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    for (const char* name : {"style/Html.dat", "result/VRF Selection Result.dot", "result/Quotation.xls", "Price.mdb"})
      fs::copy_file(fs::current_path() / name, m_folder.Native(name));
    m_documents.emplace(m_folder.Native("tmp"));
    m_pCatalogue = std::make_unique<CatalogueOwner>();
    m_pOpener = std::make_unique<testsupport::RecordingOpener>(m_folder.Path());
    g_pDrawingDlg = &m_drawing;
  }
  void TearDown() override {
    g_pDrawingDlg = nullptr;
    m_drawing.m_pUnitSystem = nullptr;
    m_pOpener.reset();
    m_pCatalogue.reset();
    m_documents.reset();
    ProductDbTest::TearDown();
  }

  fs::path File(const std::string& name) { return m_folder.Path() / name; }

  // The demo project with controllers on its units, in its central list and
  // in a group, calculated and saved: the file every damage starts from.
  void WriteSeed() {
    BoxRecorder boxes;
    CProject project;
    ASSERT_EQ(project.OpenProjectData(PathText(fs::current_path() / "Projects" / "Demo.vrf")), 1);
    AddDemoControllers(project, m_pCatalogue->GetControllerCatalogue());
    Calculate(project);
    ASSERT_EQ(project.SaveProjectToFile(PathText(File("seed.vrf"))), 1);
    EXPECT_EQ(boxes.Take(), std::vector<std::string>());
  }

  static void Calculate(CProject& project) {
    for (CUnitSystem* pSystem : project.m_ArrayUnitSystem) {
      if (pSystem == nullptr) continue;
      CPipingCalculation calc;
      calc.m_pUnitSystem = pSystem;
      calc.Calculate(1);
    }
  }

  // What the outputs of the open project hold that they must not, a line each.
  std::vector<std::string> LookAtOutputs(CProject& project, bool bDocuments) {
    std::vector<std::string> faults;
    auto look = [&faults](const std::string& where, const std::string& text) {
      const size_t at = testsupport::NoNumberWordAt(text);
      if (at != std::string::npos) faults.push_back(where + ": ..." + text.substr(at < 60 ? 0 : at - 60, 120));
    };
    // The material lists: counts from 0, lengths finite and from 0.
    project.m_ProjectMaterial.Collect();
    auto counts = [&faults](const std::string& where, const auto& items) {
      for (const auto* p : items)
        if (p != nullptr && p->m_nCount < 0)
          faults.push_back(where + ": " + Utf8(p->m_szModel) + " x" + std::to_string(p->m_nCount));
    };
    auto pipes = [&faults](const std::string& where, const CArray<CGasPipe*, CGasPipe*>& items) {
      for (const CGasPipe* p : items)
        if (p != nullptr && (!std::isfinite(p->m_dbLength) || p->m_dbLength < 0 ||
                             testsupport::NoNumberWordAt(Utf8(p->GetDN())) != std::string::npos))
          faults.push_back(where + ": pipe " + Utf8(p->GetDN()) + " " + std::to_string(p->m_dbLength));
    };
    auto lists = [&](const std::string& where, const auto& m) {
      counts(where, m.m_UnitAr);
      counts(where, m.m_ControllerAr);
      counts(where, m.m_BranchAr);
      counts(where, m.m_MSBoxAr);
      counts(where, m.m_MP4Ar);
      counts(where, m.m_AhuBoxAr);
      counts(where, m.m_ZJTAr);
      pipes(where, m.m_PipeAr);
    };
    lists("project material", project.m_ProjectMaterial);
    for (CUnitSystem* pSystem : project.m_ArrayUnitSystem)
      if (pSystem != nullptr) lists("material of " + Utf8(pSystem->m_szSystemName), pSystem->m_Material);
    // The results page.
    project.InitSystemName();
    m_drawing.m_pUnitSystem = project.m_ArrayUnitSystem.GetSize() > 0 ? project.m_ArrayUnitSystem[0] : nullptr;
    {
      CResultHtmlReport report(nullptr);
      report.Run();
      look("results page", DecodePage(m_folder.Read("result/result.htm")));
    }
    if (!bDocuments) return faults;
    // The Word report, every section chosen.
    {
      CResultDlg page;
      for (int& n : page.m_bPrintItem) n = 1;
      page.PrintToWord();
      const CString szWritten = page.m_doc.GetFullName();
      std::string xml;
      if (!szWritten.IsEmpty() && Word::ReadPackagePart(szWritten, "word/document.xml", xml)) look("Word report", xml);
      if (!szWritten.IsEmpty()) fs::remove(port::NativePath(szWritten.GetString()));
    }
    // The quotation.
    {
      CPrintExcel writer;
      writer.PrintQuotation();
      for (const std::string& opened : m_pOpener->Opened()) {
        for (const char* part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
          std::string xml;
          if (Word::ReadPackagePart(CString(port::WindowsPath(opened).c_str()), part, xml)) look("quotation", xml);
        }
        fs::remove(opened);
      }
      m_pOpener->Clear();
    }
    return faults;
  }

  // Opens the damaged file, looks at the outputs, saves what was opened and
  // opens it again; a line for each fault.
  std::vector<std::string> Run(const Damage& damage, bool bDocuments) {
    std::vector<std::string> faults;
    CIDPEx damaged;
    if (damaged.Open(PathText(File("seed.vrf"))) != 1) return {"the seed does not open"};
    damage.apply(damaged);
    if (damaged.Save(PathText(File("damaged.vrf"))) != 1) return {"the damaged file was not written"};
    BoxRecorder boxes;
    {
      CProject project;
      const int bRead = project.OpenProjectData(PathText(File("damaged.vrf")));
      const std::vector<std::string> shown = boxes.Take();
      if (!bRead) return faults;
      faults = LookAtOutputs(project, false);
      // What was opened is what is saved: a value other than the file's was
      // named when the file was opened.
      if (project.SaveProjectToFile(PathText(File("again.vrf"))) != 1) faults.push_back("the opened project was not saved");
      CIDPEx again;
      if (again.Open(PathText(File("again.vrf"))) != 1) faults.push_back("the saved project does not open as a tree");
      // Kept: the same value, or the same text; or the seed's value again (a
      // unit's catalogue value read again from the catalogue, a list's count
      // of all the entries it holds). The keys the drafting program alone
      // reads are written anew at every save from the model.
      // A list's count is shown nowhere: a damaged one bounds what is read
      // of the list, as the layout of the lists has it.
      if (!damage.szLeaf.IsEmpty() && !damage.bList && !WrittenForDrafting(damage.szLeaf) && shown.empty()) {
        CIDPEx seed;
        seed.Open(PathText(File("seed.vrf")));
        const std::string saved = ValueBytes(again, damage.szLeaf);
        CString szSaved, szDamaged;
        again.GetSubValue(damage.szLeaf, szSaved);
        damaged.GetSubValue(damage.szLeaf, szDamaged);
        const bool bKept = saved == damage.bytes || saved == ValueBytes(seed, damage.szLeaf) ||
                           (again.IsSubKeyExists(damage.szLeaf) && szSaved == szDamaged);
        if (!bKept) faults.push_back("the value was replaced without a box");
      }
      Calculate(project);
      for (const std::string& s : LookAtOutputs(project, bDocuments)) faults.push_back("calculated, " + s);
      m_drawing.m_pUnitSystem = nullptr;
    }
    boxes.Take();
    CProject reopened;
    if (reopened.OpenProjectData(PathText(File("again.vrf"))) != 1) faults.push_back("the saved project does not open");
    const std::vector<std::string> second = boxes.Take();
    for (const std::string& box : second) faults.push_back("the saved project opens with a box: " + box.substr(0, 300));
    return faults;
  }

  std::unique_ptr<CatalogueOwner> m_pCatalogue;
  std::unique_ptr<testsupport::RecordingOpener> m_pOpener;
  CDrawingDlg m_drawing;
  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
};

TEST_F(ProjectValuesTest, EveryValueOfTheFileInTurn) {
  ASSERT_NO_FATAL_FAILURE(WriteSeed());
  CIDPEx seed;
  ASSERT_EQ(seed.Open(PathText(File("seed.vrf"))), 1);
  std::vector<Leaf> leaves;
  CollectLeaves(seed.GetData(), CString(), leaves);
  // Each pattern with each of its values, the leaf taken in turn from the
  // pattern's leaves.
  std::map<std::string, std::vector<const Leaf*>> byPattern;
  for (const Leaf& leaf : leaves) byPattern[leaf.pattern].push_back(&leaf);
  std::vector<Damage> damages;
  for (const auto& [pattern, list] : byPattern) {
    size_t k = 0;
    for (const auto& [what, bytes] : ValuesOf(*list[0])) damages.push_back(ValueDamage(*list[k++ % list.size()], what, bytes));
  }
  for (const Damage& d : ControllerDamages(seed, leaves)) damages.push_back(d);
  ASSERT_GT(damages.size(), 500u);

  // Every n-th damage from a seeded start; the documents for every fourth.
  const int nCases = fuzz::Cases(40);
  const size_t nStride = std::max<size_t>(1, damages.size() / static_cast<size_t>(nCases));
  std::mt19937 rng(2614);
  const size_t nStart = std::uniform_int_distribution<size_t>(0, nStride - 1)(rng);
  int nRun = 0;
  for (size_t i = nStart; i < damages.size(); i += nStride, nRun++) {
    for (const std::string& fault : Run(damages[i], nRun % 4 == 0)) ADD_FAILURE() << damages[i].what << ": " << fault;
  }
}

}  // namespace
