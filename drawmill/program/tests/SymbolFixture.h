// Shared pieces of the symbol tests: a program folder holding the block data
// and the drawing writer, a system whose node list the test fills, the
// plotter's entities as texts, and the drawing of a plotter through the
// document into build/test-output/drawmill/.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AHUGeoPlotter.h"
#include "DwgDocument.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "Project.h"
#include "SymbolTools.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/TempFolder.h"

namespace symbols {

namespace fs = std::filesystem;

inline std::string Num(double d) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", d);
  return buffer;
}

inline std::string Pt(const AcGePoint3d& p) { return Num(p.x) + "," + Num(p.y); }

inline std::string Utf8(const CString& s) { return CStringA(s).GetString(); }

// One line per entity: kind, points, texts, heights, block names, scales and
// the file name of the block's drawing.
inline std::vector<std::string> Entities(CAHUGeoPlotter& plotter) {
  std::vector<std::string> lines;
  for (int i = 0; i < plotter.GetSize(); ++i) {
    CAHUGeEntity* e = plotter.GetEntity(i);
    if (auto* b = dynamic_cast<CAHUGeBlock*>(e)) {
      const CString file = b->GetRefFile().Mid(b->GetRefFile().ReverseFind(L'\\') + 1);
      lines.push_back("BLOCK " + Utf8(b->GetBlkName()) + " @" + Pt(b->GetInsertPoint()) + " s" +
                      Num(b->GetScaleFactors().sx) + "," + Num(b->GetScaleFactors().sy) + " " + Utf8(file));
    } else if (auto* t = dynamic_cast<CAHUGeText*>(e)) {
      lines.push_back("TEXT @" + Pt(t->GetInsertPoint()) + " h" + Num(t->GetHeight()) + " " + Utf8(t->GetText()));
    } else if (auto* c = dynamic_cast<CAHUGeCircle*>(e)) {
      lines.push_back("CIRCLE @" + Pt(c->GetCenterPoint()) + " r" + Num(c->GetRadius()));
    } else if (auto* l = dynamic_cast<CAHUGeLine*>(e)) {
      lines.push_back("LINE " + Pt(l->GetStartPoint()) + " " + Pt(l->GetEndPoint()));
    } else if (auto* p = dynamic_cast<CAHUGePolyline*>(e)) {
      std::string line = "PLINE";
      for (int k = 0; k < p->GetVertexes(); ++k) line += " " + Pt(p->GetPoint(k));
      lines.push_back(line);
    } else {
      lines.push_back("OTHER");
    }
  }
  return lines;
}

// A program folder with the block database, its settings, the reference
// drawing, the per-block drawings and the drawing writer.
class SymbolTest : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path bin(SUITE_BIN_DIR);
    for (const char* szFile : {"ADINIT.DAT", "Frame.dxf", "block.mdb", "Database.ini", "Block.dxf", "Block.ini"})
      fs::copy_file(bin / szFile, m_program.Path() / szFile);
    fs::copy(bin / "Block", m_program.Path() / "Block");
    fs::create_symlink(bin / "libDwgWriter.so", m_program.Path() / "libDwgWriter.so");
    g_szBlockDwgPath = FilePath() + L"\\Block.dxf";
    m_system.m_nConnectPipeStyle = -1;
    g_pProject = &m_project;  // the project of this test; its constructor set it already
  }
  void TearDown() override { g_szBlockDwgPath.Empty(); }

  // Appends a node to the system's list (which owns it) and returns it.
  template <class T>
  T* Add(T* pNode) {
    pNode->SetUnitSystem(&m_system);
    m_system.m_ArrayEquipmentMap.Add(pNode);
    return pNode;
  }

  // Writes the plotter's entities through the document into
  // build/test-output/drawmill/<name>.dxf, for people and for the ezdxf check.
  void WriteDrawing(CAHUGeoPlotter& plotter, const char* szName) {
    const fs::path folder = fs::path(SUITE_TEST_OUTPUT_DIR) / "drawmill";
    fs::create_directories(folder);
    const fs::path output = folder / (std::string("symbols_") + szName + ".dxf");
    // Written under a name of this process and renamed at the end, so that
    // two runs of the test at once never read each other's half.
    const fs::path partial = folder / (std::string("partial_") + szName + "." + std::to_string(::getpid()));
    fs::copy_file(m_program.Path() / "Frame.dxf", partial, fs::copy_options::overwrite_existing);
    {
      port::CScriptedResponder script;
      script.OnMessageBox(IDNO);  // the drawing is not opened
      CDwgDocument document(testsupport::WinPath(partial), &m_system, AcGePoint3d(2000, -2000, 0));
      ASSERT_NE(document.GetWriter(), nullptr);
      document.FinishDrawing(&plotter, nullptr);
    }
    fs::rename(partial, output);
  }

  testsupport::TempProgramFolder m_program;
  CProject m_project;
  CUnitSystem m_system{0};
};

}  // namespace symbols
