// Cost of the wiring diagram in an editor without a window: the 64-unit
// two-pipe system of the piping tests and a three-pipe system of 64 units
// behind 11 mode-selection boxes with control zones of four and group
// controllers. Timed: the rebuild (layout, paint, lines), one paint of the
// whole diagram at zoom 1 and 0.5, and the image export. The baseline loads
// and stretches the same picture files as often as one paint of the diagram
// draws pictures; the export's metafile turned into its bitmap file is timed
// against Qt's image writer writing the same pixels. Run in the program folder (its database and pictures).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "ControlPicListDlg.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricEntity.h"
#include "MSMap.h"
#include "PipingSystemBuilder.h"
#include "PipingTree.h"
#include "QtImageBaseline.h"
#include "Bitmaps.h"
#include "ProductDbCopy.h"
#include "SymbolDrawing.h"
#include "WiringDraw.h"
#include "testsupport/BenchRatio.h"
#include "win/largeblocks.h"

namespace {

namespace fs = std::filesystem;

struct SWiringFixture {
  SWiringFixture() {
    fs::create_directories(m_db.Folder() / "pic");
    for (const auto& entry : fs::directory_iterator("pic"))
      if (entry.path().extension() == ".bmp") fs::copy_file(entry.path(), m_db.Folder() / "pic" / entry.path().filename());
    m_db.Main().ReadProductCatalogue();
    m_page.m_ControlSystemCatalogue.ReadControlSystemCatalogue();
    m_pTwoPipe = std::make_unique<BinaryTreeSystem>(m_project, 6);
    m_pTwoPipe->m_pSystem->m_szSystemLabel = L"System0";
    BuildThreePipe();
    g_pDrawingDlg = &m_drawing;
    m_editor.SetDiagramEntityContainer(&m_container);
  }

  // 11 boxes on a chain of joints; six units on each port row, the last box
  // four; zones of four units, each zone's first unit with a group controller.
  void BuildThreePipe() {
    PipingTree& tree = m_threePipe;
    CEquipmentMap* pHolder = tree.m_pOdu;
    CEquipmentMap** pSlot = &tree.m_pOdu->NEXTEQUIPMENT;
    int nUnit = 0;
    for (int b = 0; b < 11; b++) {
      CMSMap* pBox = nullptr;
      if (b < 10) {
        CMP2Map* pJoint = tree.Put(*pSlot, pHolder, new CMP2Map());
        pBox = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new CMSMap(1));
        pHolder = pJoint;
        pSlot = &pJoint->RIGHT_EQUIPMENT;
      } else {
        pBox = tree.Put(*pSlot, pHolder, new CMSMap(1));
      }
      pBox->Model = L"MSX-6R";
      const int nPorts = b < 10 ? 6 : 4;
      pBox->SetCount(nPorts);
      for (int p = 1; p <= nPorts; p++, nUnit++) {
        auto* pUnit = new CInUnitMap();
        pUnit->m_pOwnUnit = new CUnit();
        pUnit->m_pUnit = pUnit->m_pOwnUnit;
        pUnit->m_pUnit->m_szModel = L"CS4-56";
        pUnit->m_pUnit->m_szProductName = L"Four-way cassette";
        pUnit->m_nControlZoneNo = nUnit / 4 + 1;
        HController group;
        group.m_szModel = L"GRC-26";
        group.m_nNum = 1;
        group.m_nType = 4;
        if (nUnit % 4 == 0) pUnit->m_ArrayGroupController.Add(group);
        HController wired;
        wired.m_szModel = L"WRC-10";
        wired.m_nNum = 1;
        wired.m_nType = 1;
        pUnit->m_ArrayStandardController.Add(wired);
        tree.Put(*pBox->GetPortSlot(p), pBox, pUnit);
      }
    }
    tree.m_system.m_szSystemLabel = L"System1";
  }

  void Show(CUnitSystem* pSystem) {
    m_drawing.m_pUnitSystem = pSystem;
    m_editor.DrawAllEquipmentMap();
  }

  CProductDbCopy m_db;
  CElectricSelectionDlg m_page;
  CProject m_project;
  std::unique_ptr<BinaryTreeSystem> m_pTwoPipe;
  PipingTree m_threePipe{1};
  CDrawingDlg m_drawing;
  CContainer m_container;
  CElectricDrawEditor m_editor;
};

SWiringFixture& Fixture() {
  static SWiringFixture* s_pFixture = [] {
    auto* pFixture = new SWiringFixture();
    for (CUnitSystem* pSystem : {pFixture->m_pTwoPipe->m_pSystem, &pFixture->m_threePipe.m_system}) {
      pFixture->Show(pSystem);
      if (pFixture->m_editor.m_EntityArray.GetSize() != 64 || pFixture->m_editor.m_LineArray.IsEmpty()) {
        fprintf(stderr, "wiring_bench: a system does not build as expected (%d symbols)\n",
                static_cast<int>(pFixture->m_editor.m_EntityArray.GetSize()));
        exit(1);
      }
    }
    return pFixture;
  }();
  return *s_pFixture;
}

CUnitSystem* SystemOf(int nKind) {
  return nKind == 0 ? Fixture().m_pTwoPipe->m_pSystem : &Fixture().m_threePipe.m_system;
}

// One paint of every object into a memory canvas of the diagram's size.
void PaintAll(CElectricDrawEditor& editor, double dbZoom) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(static_cast<int>(1400 * dbZoom), static_cast<int>(6800 * dbZoom), 1, 32, nullptr);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  editor.Print(&dc, CRect(), dbZoom);
  dc.SelectObject(pOld);
}

template <int nKind>
void Rebuild(benchmark::State& state) {
  SWiringFixture& f = Fixture();
  f.m_editor.SetZoom(1.0);
  for (auto _ : state) f.Show(SystemOf(nKind));
}

template <int nKind>
void RebuildAndPaint(benchmark::State& state) {
  SWiringFixture& f = Fixture();
  f.m_editor.SetZoom(1.0);
  for (auto _ : state) {
    f.Show(SystemOf(nKind));
    PaintAll(f.m_editor, 1.0);
  }
}

template <int nKind>
void PaintHalf(benchmark::State& state) {
  SWiringFixture& f = Fixture();
  f.m_editor.SetZoom(0.5);
  f.Show(SystemOf(nKind));
  for (auto _ : state) PaintAll(f.m_editor, 0.5);
  f.m_editor.SetZoom(1.0);
}

template <int nKind>
void Export(benchmark::State& state) {
  SWiringFixture& f = Fixture();
  f.m_editor.SetZoom(1.0);
  f.Show(SystemOf(nKind));
  for (auto _ : state) f.m_editor.CreateBMP();
}

// The path of an image file the system's export writes, exported once.
template <int nKind>
CString ExportedImage(const wchar_t* szExtension) {
  SWiringFixture& f = Fixture();
  f.m_editor.SetZoom(1.0);
  f.Show(SystemOf(nKind));
  f.m_editor.CreateBMP();
  return f.m_editor.GetImagePath(szExtension);
}

// The export's metafile turned into its bitmap file, as CreateBMP's last
// step does it.
template <int nKind>
void ConvertImage(benchmark::State& state) {
  const CString szEmf = ExportedImage<nKind>(L".emf");
  for (auto _ : state)
    if (!ConvertToBmp(szEmf)) return state.SkipWithError("the bitmap was not written");
}

template <int nKind>
void QtWritesTheExportedPixels(benchmark::State& state) {
  QtWritesSamePixels(state, ExportedImage<nKind>(L".bmp"));
}

// The pictures one rebuild draws, loaded and stretched into their boxes.
template <int nKind>
void Pictures(benchmark::State& state) {
  SWiringFixture& f = Fixture();
  f.m_editor.SetZoom(1.0);
  wiring::STrace trace;
  wiring::g_pTrace = &trace;
  f.Show(SystemOf(nKind));
  wiring::g_pTrace = nullptr;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(1400, 6800, 1, 32, nullptr);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  // Each picture read from its file for each draw (the program keeps them).
  for (auto _ : state)
    for (const auto& picture : trace.pictures) {
      CBitmap file;
      file.Attach(LoadImageW(nullptr, picture.szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
      BITMAP bm{};
      if (file.GetSafeHandle() == nullptr || !file.GetBitmap(&bm)) continue;
      CDC memDC;
      memDC.CreateCompatibleDC(&dc);
      CBitmap* pOldFile = memDC.SelectObject(&file);
      dc.SetStretchBltMode(HALFTONE);
      const CRect r = picture.box;
      dc.StretchBlt(r.left, r.top, r.Width(), r.Height(), &memDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
      memDC.SelectObject(pOldFile);
    }
  dc.SelectObject(pOld);
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The heap as the program's start prepares it (AfxWinInit).
  port::PrepareProgramHeap();
  // Each runs untimed for a while first: a first export writes into memory
  // and a file the system has not given out for a while, which costs several
  // times a later one and, timed alone, would stand for the whole figure.
  auto configure = [](benchmark::internal::Benchmark* b) { suitebench::WarmUp(b->Unit(benchmark::kMillisecond), 0.5); };
  suitebench::RatioBenchmark("DrawAllEquipmentMap, 64 units two-pipe", 4, Rebuild<0>, Pictures<0>, configure);
  suitebench::RatioBenchmark("DrawAllEquipmentMap, 64 units behind 11 boxes", 4, Rebuild<1>, Pictures<1>, configure);
  suitebench::RatioBenchmark("Rebuild and paint at zoom 1, two-pipe", 8, RebuildAndPaint<0>, Pictures<0>, configure);
  suitebench::RatioBenchmark("Rebuild and paint at zoom 1, three-pipe", 8, RebuildAndPaint<1>, Pictures<1>, configure);
  suitebench::RatioBenchmark("Paint at zoom 0.5, three-pipe", 4, PaintHalf<1>, Pictures<1>, configure);
  suitebench::RatioBenchmark("CreateBMP, two-pipe", 20, Export<0>, Pictures<0>, configure);
  suitebench::RatioBenchmark("CreateBMP, three-pipe", 20, Export<1>, Pictures<1>, configure);
  // The export's bitmap against Qt's image writer writing the same pixels.
  suitebench::RatioBenchmark("Wiring image, EMF to BMP file, two-pipe", 3, ConvertImage<0>,
                             QtWritesTheExportedPixels<0>, configure);
  suitebench::RatioBenchmark("Wiring image, EMF to BMP file, three-pipe", 3, ConvertImage<1>,
                             QtWritesTheExportedPixels<1>, configure);
  // The whole export against Qt's image writer writing the pixels it writes.
  suitebench::CompareBenchmarks("CreateBMP against Qt, two-pipe", 2, "CreateBMP, two-pipe",
                                "Wiring image, EMF to BMP file, two-pipe/baseline");
  suitebench::CompareBenchmarks("CreateBMP against Qt, three-pipe", 2, "CreateBMP, three-pipe",
                                "Wiring image, EMF to BMP file, three-pipe/baseline");
}

}  // namespace

int main(int argc, char** argv) { return suitebench::Main(argc, argv, Register); }
