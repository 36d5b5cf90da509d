// Writing a drawing beside the project: the output name, the template copy and
// the failure message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Generation.h"
#include "IDPEx.h"
#include "InterDpData.h"
#include "Project.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/NumberWords.h"
#include "testsupport/Opener.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WriterFaults.h"

namespace {

namespace fs = std::filesystem;

TEST(OutputNameTest, FolderAsItIsNameLowerCasedAndTheSuffix) {
  const struct Case {
    const char* szName;
    const wchar_t* szProject;
    const wchar_t* szSystem;
    BOOL bPiping;
    const wchar_t* szDrawing;
  } cases[] = {
      {"example", L"C:\\Jobs\\Hotel.vrf", L"System1", TRUE, L"C:\\Jobs\\hotel_System1_piping diagram.dxf"},
      {"upper case", L"D:\\P\\A.VRF", L"Sys", FALSE, L"D:\\P\\a_Sys_wiring diagram.dxf"},
      {"vrf in a folder", L"\\w\\old.vrf\\B.Vrf", L"S", TRUE, L"\\w\\old.vrf\\b_S_piping diagram.dxf"},
      {"no vrf", L"\\w\\Project", L"S", TRUE, L"\\w\\project_S_piping diagram.dxf"},
      {"vrf inside the name", L"\\w\\a.vrf.bak", L"S", FALSE, L"\\w\\a.vrf.bak_S_wiring diagram.dxf"},
      {"only the final vrf", L"\\w\\a.vrf.vrf", L"S", TRUE, L"\\w\\a.vrf_S_piping diagram.dxf"},
      {"slashes in the system name", L"\\w\\a.vrf", L"A/B\\..\\C", TRUE, L"\\w\\a_A_B_.._C_piping diagram.dxf"},
      {"blanks and letters", L"/w/Caf\u00C9 Plan.vrf", L"Sala \u00DCber", FALSE,
       L"/w/caf\u00E9 plan_Sala \u00DCber_wiring diagram.dxf"},
      {"no folder", L"Plan.vrf", L"S", TRUE, L"plan_S_piping diagram.dxf"},
      {"control characters in the system name", L"\\w\\a.vrf", L"A\nB\tC\rD\x01\x1F\x7F\x85" L"E", FALSE,
       L"\\w\\a_A_B_C_D____E_wiring diagram.dxf"},
      // A name that reads "Sys1" with its end reversed, one with a mark before
      // it and one joined by nothing: each shows what it holds, and none
      // takes another's drawing.
      {"bidi controls in the system name", L"\\w\\a.vrf", L"S\u202Efdp.1\u202C\u2066x\u2069\u200E\u061C", TRUE,
       L"\\w\\a_S_fdp.1__x____piping diagram.dxf"},
      {"zero-width characters in the system name", L"\\w\\a.vrf", L"\uFEFFSys\u200B1\u200D\u2060\u00AD\u2028", TRUE,
       L"\\w\\a__Sys_1_____piping diagram.dxf"},
      {"tags in the system name", L"\\w\\a.vrf", L"S\U000E0041\U000E007F", FALSE, L"\\w\\a_S___wiring diagram.dxf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CStringA(MakeDrawingPath(c.szProject, c.szSystem, c.bPiping)), CStringA(c.szDrawing)) << c.szName;
}

class GenerationTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    for (const char* szFile : {"Frame.dxf", "ADINIT.DAT"})
      fs::copy_file(fs::path(SUITE_BIN_DIR) / szFile, m_program.Path() / szFile);
    fs::create_symlink(fs::path(SUITE_BIN_DIR) / "libDwgWriter.so", m_program.Path() / "libDwgWriter.so");
    m_system.m_szSystemName = L"System1";
    // A system the compositions draw: its node 0 is the outdoor unit.
    CIDPEx tree;
    tree.SetSubValue(L"m_szSystemName", L"System1");
    tree.SetSubValue(L"EquipmentAr", 1);
    tree.SetSubValue(L"EquipmentAr\\Equipment0\\m_nStyle", 0);
    m_system.ReadSystemData(&tree);
  }
  CString Project() const { return m_projects.Win("Plan.vrf"); }

  CProject m_project;
  CUnitSystem m_system{-1};
  testsupport::TempProgramFolder m_program;
  testsupport::TempFolder m_projects;
  testsupport::TempFolder m_opened;
  // The shell's opener notes what it was given.
  testsupport::RecordingOpener m_opener{m_opened.Path()};
};

TEST_F(GenerationTest, ASecondRunOverwritesTheDrawingAndYesOpensIt) {
  m_projects.Write("Plan.vrf", "the project");
  m_projects.Write("plan_System1_piping diagram.dxf", "an older drawing");
  port::CScriptedResponder script;
  script.OnMessageBox(IDNO);
  CString szWritten;
  EXPECT_TRUE(GenerateCadDrawing(Project(), &m_system, kDrawingOrigin, TRUE, &szWritten));
  EXPECT_EQ(szWritten, m_projects.Win("plan_System1_piping diagram.dxf"));
  const std::string drawing = m_projects.Read("plan_System1_piping diagram.dxf");
  EXPECT_EQ(drawing.find("an older drawing"), std::string::npos);
  EXPECT_NE(drawing.find("ENTITIES"), std::string::npos);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"The CAD drawing (DXF) has been written. Open it now?"));
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());  // No: not opened

  script.OnMessageBox(IDYES);
  EXPECT_TRUE(GenerateCadDrawing(Project(), &m_system, kDrawingOrigin, FALSE, &szWritten));
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>{m_projects.Native("plan_System1_wiring diagram.dxf")});
  EXPECT_EQ(m_projects.Read("Plan.vrf"), "the project");
  const std::string command = "cd / && /usr/bin/python3 -c \"import sys, ezdxf; [ezdxf.readfile(p) for p in sys.argv[1:]]\" '" +
                              m_projects.Native("plan_System1_piping diagram.dxf") + "' '" +
                              m_projects.Native("plan_System1_wiring diagram.dxf") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(GenerateCadDrawing(Project(), nullptr, kDrawingOrigin, TRUE, &szWritten));  // no system: nothing
  EXPECT_TRUE(szWritten.IsEmpty());
}

// A drawing is named after its system: two systems whose Cyrillic names are
// as long as each other give a drawing each, both kept, each of its own
// system (its indoor units' numbers), and a CAD reader reads both.
TEST_F(GenerationTest, SystemsNamedInOtherScriptsGiveADrawingEach) {
  fs::copy_file(fs::path(DRAWMILL_FIXTURE_DIR) / "scripts.vrf", m_projects.Path() / "Scripts.vrf");
  ASSERT_TRUE(m_project.OpenProjectData(m_projects.Win("Scripts.vrf")));
  ASSERT_EQ(m_project.GetUnitSystemCount(), 2);
  port::CScriptedResponder script;
  script.OnMessageBox(IDNO).OnMessageBox(IDNO);
  const struct Drawing {
    const char* szFile;
    const char* szUnit;  // an indoor unit's number drawn in it
  } drawings[] = {{"scripts_Первая_piping diagram.dxf", "Блок 1"}, {"scripts_Вторая_piping diagram.dxf", "Μονάδα 1"}};
  for (int i = 0; i < 2; ++i) {
    CString szWritten;
    EXPECT_TRUE(GenerateCadDrawing(m_projects.Win("Scripts.vrf"), m_project.GetUnitSystemAt(i), kDrawingOrigin, TRUE,
                                   &szWritten));
    EXPECT_EQ(szWritten, m_projects.Win(drawings[i].szFile));
  }
  // The reader reads the drawing's texts (characters beyond ASCII as the
  // format's escapes, which it decodes); each drawing holds its own unit's
  // number and not the other's.
  const char* const szCheck =
      "import sys, ezdxf\n"
      "from ezdxf.lldxf.encoding import decode_dxf_unicode\n"
      "for path, mine, other in zip(*[iter(sys.argv[1:])] * 3):\n"
      "    doc = ezdxf.readfile(path)\n"
      "    texts = [decode_dxf_unicode(e.plain_text() if e.dxftype() == 'MTEXT' else e.dxf.text)\n"
      "             for layout in [doc.modelspace(), *doc.blocks] for e in layout.query('TEXT MTEXT ATTRIB')]\n"
      "    assert mine in texts and other not in texts, (path, texts)\n";
  std::string command = "cd / && /usr/bin/python3 -c \"" + std::string(szCheck) + "\"";
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(m_projects.Exists(drawings[i].szFile)) << drawings[i].szFile;
    command += " '" + m_projects.Native(drawings[i].szFile) + "' '" + drawings[i].szUnit + "' '" + drawings[1 - i].szUnit + "'";
  }
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(GenerationTest, AFailedCopySaysSoAndLeavesNothing) {
  const struct Case {
    const char* szName;
    const char* szMissing;  // in the program folder
    CString szProject;
  } cases[] = {
      {"template missing", "Frame.dxf", L""},
      {"folder missing", "", L"missing\\Plan.vrf"},
      {"writer missing", "libDwgWriter.so", L""},
      {"writer's initialisation missing", "ADINIT.DAT", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    const fs::path missing = m_program.Path() / c.szMissing;
    const fs::path kept = m_opened.Path() / "kept";
    if (*c.szMissing) fs::rename(missing, kept);
    const CString szProject = c.szProject.IsEmpty() ? Project() : m_projects.Win(L"") + L"\\" + c.szProject;
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    CString szWritten;
    EXPECT_FALSE(GenerateCadDrawing(szProject, &m_system, kDrawingOrigin, TRUE, &szWritten));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText, CString(L"The CAD drawing (DXF) could not be written."));
    EXPECT_TRUE(szWritten.IsEmpty());
    EXPECT_FALSE(m_projects.Exists("plan_System1_piping diagram.dxf"));
    if (*c.szMissing) fs::rename(kept, missing);
  }
}

// Questions answered as a person who does not open the drawing: No to the
// question, OK to a notice.
port::CScriptedResponder& AnswerNoAndOk(port::CScriptedResponder& script) {
  for (int i = 0; i < 2; ++i)
    script.OnMessageBox([](port::CModalRequest& r) { return port::CModalReply(r.HasButton(IDNO) ? IDNO : IDOK); });
  return script;
}

// A drawing that cannot be written whole (here past a file-size limit that
// the template's copy stays below): the older drawing stays byte for byte,
// the failure is shown once and told to the caller, no temporary is left.
TEST_F(GenerationTest, AFailedWriteKeepsTheOlderDrawingAndSaysSo) {
  const std::string name = "plan_System1_piping diagram.dxf";
  {
    port::CScriptedResponder script;
    AnswerNoAndOk(script);
    ASSERT_TRUE(GenerateCadDrawing(Project(), &m_system, kDrawingOrigin, TRUE));
    script.Clear();
  }
  const std::string drawing = m_projects.Read(name);
  const auto nFrame = fs::file_size(m_program.Path() / "Frame.dxf");
  ASSERT_GT(drawing.size(), nFrame + 1);
  port::CScriptedResponder script;
  AnswerNoAndOk(script);
  {
    testsupport::FileSizeLimit limit(nFrame + 1);
    EXPECT_FALSE(GenerateCadDrawing(Project(), &m_system, kDrawingOrigin, TRUE));
    EXPECT_EQ(limit.Raised(), 0);
  }
  script.Clear();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"The CAD drawing (DXF) could not be written."));
  EXPECT_EQ(m_projects.Read(name), drawing);
  EXPECT_EQ(testsupport::FolderNames(m_projects.Path()), std::vector<std::string>{name});
}

// The drawing under a full disk, a read-only folder, a folder in its place and
// a link (which stays; the file behind it gets the new drawing).
TEST_F(GenerationTest, ADrawingKeepsTheOldFileUnderFaults) {
  const auto generate = [&](const fs::path& target) {
    port::CScriptedResponder script;
    AnswerNoAndOk(script);
    const BOOL bWritten =
        GenerateCadDrawing(testsupport::WinPath(target.parent_path() / "Plan.vrf"), &m_system, kDrawingOrigin, TRUE);
    script.Clear();
    // A failure is shown once; a drawing written asks its question.
    EXPECT_EQ(script.Shown().size(), 1u);
    return bWritten != FALSE;
  };
  testsupport::ExpectWriterKeepsOldFile({"drawing", "plan_System1_piping diagram.dxf", generate,
                                         [](const std::string& bytes) { return bytes.ends_with("EOF\n"); }});
}

// A run killed while it copies the template (here the template a pipe the
// test feeds, so that the copy waits for more) leaves a temporary of the
// drawing and nothing else: no temporary of that temporary, which no later
// run would know. The next drawing of the system removes it.
TEST_F(GenerationTest, ARunKilledWhileItCopiesTheTemplateLeavesWhatTheNextRunRemoves) {
  const fs::path frame = m_program.Path() / "Frame.dxf";
  const fs::path kept = m_opened.Path() / "Frame.dxf";
  fs::rename(frame, kept);
  ASSERT_EQ(mkfifo(frame.c_str(), 0600), 0);
  const std::string name = "plan_System1_piping diagram.dxf";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GenerateCadDrawing(Project(), &m_system, kDrawingOrigin, TRUE);
    _exit(0);
  }
  const int fd = open(frame.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string start = "  0\nSECTION\n";
  ASSERT_EQ(write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
  // Killed once the copy holds what the pipe gave.
  const auto copied = [&] {
    for (const std::string& entry : testsupport::FolderNames(m_projects.Path()))
      if (entry.starts_with(name + ".~") && fs::file_size(m_projects.Path() / entry) >= start.size()) return true;
    return false;
  };
  for (int i = 0; i < 3000 && !copied(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(copied());
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(fd);
  fs::remove(frame);
  fs::rename(kept, frame);
  const std::vector<std::string> left = testsupport::FolderNames(m_projects.Path());
  ASSERT_EQ(left.size(), 1u);
  const std::string prefix = name + ".~" + std::to_string(child) + ".";
  EXPECT_TRUE(left[0].starts_with(prefix) && left[0].ends_with(".tmp") &&
              left[0].find(".~", prefix.size()) == std::string::npos)
      << left[0];

  port::CScriptedResponder script;
  AnswerNoAndOk(script);
  EXPECT_TRUE(GenerateCadDrawing(Project(), &m_system, kDrawingOrigin, TRUE));
  script.Clear();
  EXPECT_EQ(testsupport::FolderNames(m_projects.Path()), std::vector<std::string>{name});
}

}  // namespace

namespace {

// The paths of the tree's values under the node records, with their bytes.
void NodeLeaves(CInterDpData* pNode, const CString& szPath, std::vector<std::pair<CString, short>>& leaves) {
  for (int i = 0; i < pNode->GetChildCount(); i++) {
    CInterDpData* pChild = pNode->GetChildAt(i);
    const CString szChild = szPath.IsEmpty() ? pNode->GetKeyAt(i) : szPath + L"\\" + pNode->GetKeyAt(i);
    if (szChild.Find(L"\\EquipmentAr\\Equipment") >= 0 && pChild->GetChildCount() == 0)
      leaves.emplace_back(szChild, pChild->GetValueLength());
    NodeLeaves(pChild, szChild, leaves);
  }
}

}  // namespace

// Every number of the node records of a project made what no design holds
// (no number, infinite, huge, negative), and the texts the drawings show as
// they stand given words of numbers the formatting could not write: the
// drawings of every system hold no "inf" or "nan", and the open names the
// systems whose values it left out.
TEST_F(GenerationTest, NoNumberTheFileCannotHoldReachesADrawing) {
  fs::copy_file(fs::path(DRAWMILL_FIXTURE_DIR) / "two-pipe.vrf", m_projects.Path() / "seed.vrf");
  CIDPEx seed;
  ASSERT_EQ(seed.Open(m_projects.Win("seed.vrf")), 1);
  std::vector<std::pair<CString, short>> leaves;
  NodeLeaves(seed.GetData(), CString(), leaves);
  struct Damage {
    CString szPath;
    std::string bytes;
  };
  std::vector<Damage> damages;
  auto bytesOf = [](const auto& value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); };
  auto text = [](const std::string& s) { return s + std::string(s.size() + 2, '\0'); };
  // Each key with each of its values, on its records in turn.
  const double numbers[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e300};
  const int wholes[] = {INT_MIN, -7, INT_MAX, 100000};
  const char* const texts[] = {"@inf", "@nan", "@-9.52", "(0)nan m,0", "ODU:inf/nan kW", "@1e999"};
  std::map<CString, int> seen;
  for (const auto& [szPath, nLength] : leaves) {
    CString szKey = szPath.Mid(szPath.Find(L"\\EquipmentAr\\Equipment"));
    szKey = szKey.Mid(szKey.Find(L'\\', 13));
    const int nTurn = seen[szKey]++;
    if (nLength == 8 && nTurn < 5) damages.push_back({szPath, bytesOf(numbers[nTurn])});
    if (nLength == 4 && nTurn < 4) damages.push_back({szPath, bytesOf(wholes[nTurn])});
    const bool bText = szKey.Find(L"Pipe") >= 0 || szKey.Find(L"m_strLabel") >= 0 || szKey.Find(L"Load") >= 0;
    if (bText && nTurn < 6) damages.push_back({szPath, text(texts[nTurn])});
  }
  ASSERT_GT(damages.size(), 100u);
  int nCase = 0;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(testing::Message() << CStringA(damage.szPath).GetString() << " case " << nCase++);
    CIDPEx tree;
    ASSERT_EQ(tree.Open(m_projects.Win("seed.vrf")), 1);
    std::string value = damage.bytes;
    tree.SetSubValue(damage.szPath, static_cast<short>(value.size()), value.data());
    ASSERT_EQ(tree.Save(Project()), 1);
    port::CScriptedResponder script;
    for (int i = 0; i < 8; ++i)
      script.OnMessageBox([](port::CModalRequest& r) { return port::CModalReply(r.HasButton(IDNO) ? IDNO : IDOK); });
    CProject project;
    ASSERT_TRUE(project.OpenProjectData(Project()));
    int nLeftOut = 0;
    for (int i = 0; i < project.GetUnitSystemCount(); ++i) nLeftOut += project.GetUnitSystemAt(i)->m_nValuesLeftOut;
    bool bTold = false;
    for (const port::CModalRequest& shown : script.Shown())
      bTold = bTold || shown.strText.Find(L"are left out of the drawings") >= 0;
    EXPECT_EQ(bTold, nLeftOut > 0);
    // The drawings of the system the damage is in.
    const int nSystem = _wtoi(damage.szPath.Mid(damage.szPath.Find(L"\\System") + 7));
    ASSERT_LT(nSystem, project.GetUnitSystemCount());
    for (BOOL bPiping : {TRUE, FALSE}) {
      CString szWritten;
      if (!GenerateCadDrawing(Project(), project.GetUnitSystemAt(nSystem), kDrawingOrigin, bPiping, &szWritten)) continue;
      const std::string drawing = m_projects.Read(CStringA(szWritten.Mid(szWritten.ReverseFind(L'\\') + 1)).GetString());
      const size_t at = testsupport::NoNumberWordAt(drawing);
      EXPECT_EQ(at, std::string::npos) << drawing.substr(at < 200 ? 0 : at - 200, 300);
    }
    script.Clear();
  }
}
