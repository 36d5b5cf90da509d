// Cost of the piping diagram of a 64-unit system (a binary tree of 63 branch
// joints on the demo's largest combination) in an offscreen editor window:
// the rebuild from the tree with one full paint at zoom 1 and at 0.5, the
// rebuild alone, the image export (metafile and bitmap), and the paste and
// deletion of a 32-unit branch against one rebuild of the resulting tree. The baseline
// loads and stretches the picture files the tree draws, once each, as many
// times as one paint draws pictures; the whole export, and its metafile
// turned into its bitmap file, against Qt's image writer writing the same
// pixels. Runs on a copy of the program folder's
// product database (run the benchmark in the program folder).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "DeleteAskDlg.h"
#include "DiagramContainer.h"
#include "FileTools.h"
#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "DrawingDlg.h"
#include "EquipmentSymbols.h"
#include "NodeDrawing.h"
#include "ResultFiles.h"
#include "ResultFolder.h"
#include "TreeEdit.h"
#include "PipingSystemBuilder.h"
#include "QtImageBaseline.h"
#include "Bitmaps.h"
#include "ProductCatalogue.h"
#include "ProductDbCopy.h"
#include "port/responder.h"
#include "testsupport/BenchRatio.h"
#include "win/largeblocks.h"

namespace {

class CDiagramFixture {
 public:
  CDiagramFixture() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directory_symlink(fs::current_path() / "pic", m_db.Folder() / "pic", ec);
    fs::create_directories(m_db.Folder() / ResultPath("image"), ec);
    m_db.Main().ReadProductCatalogue();
    SetRatingConditions(*m_pProject);
    m_pSystem = std::make_unique<BinaryTreeSystem>(*m_pProject, 6);
    m_pProject->InitSystemName();
    m_frame.CreateEx(0, nullptr, L"Piping", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 1000, nullptr, nullptr);
    m_editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1600, 1000), &m_frame, &m_container);
    m_editor.SetVirtualSize(CSize(15000, 15000));
    // As the piping page shows it: no grid, the scroll bars over what is drawn.
    m_editor.ShowGrid(FALSE);
    m_editor.SetScrollToDrawing(TRUE, CSize(20, 20));
    m_editor.SetZoom(1.0);
    m_editor.SetUnitSystem(m_pSystem->m_pSystem);
    port::CScriptedResponder script;
    const int nResult = m_editor.Calculate(1);
    if (nResult != 1 || !script.Shown().empty() || m_pSystem->m_nUnits != 64) {
      fprintf(stderr, "piping_diagram_bench: the system does not calculate cleanly\n");
      exit(1);
    }
    // The pictures one paint draws, with the boxes they are drawn into.
    for (int i = 0; i < m_container.GetSize(); i++) {
      auto* pSymbol = dynamic_cast<CEquipmentEntity*>(m_container.GetAt(i));
      if (pSymbol == nullptr || pSymbol->m_szBmpFile.IsEmpty() || !FileExists(pSymbol->m_szBmpFile)) continue;
      m_pictures.push_back({pSymbol->m_szBmpFile, pSymbol->GetRect()});
    }
  }
  ~CDiagramFixture() {
    m_editor.SetUnitSystem(nullptr);
    m_pSystem.reset();
    m_pProject.reset();
    m_editor.ClearDiagram();
    m_editor.DestroyWindow();
    m_frame.DestroyWindow();
  }

  struct Picture {
    CString szFile;
    CRect rect;
  };
  CProductDbCopy m_db;
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::unique_ptr<BinaryTreeSystem> m_pSystem;
  CWnd m_frame;
  CContainer m_container;
  CDrawEquipmentEditor m_editor;
  std::vector<Picture> m_pictures;
};

CDiagramFixture& Fixture() {
  static CDiagramFixture* s_pFixture = new CDiagramFixture();
  return *s_pFixture;
}

// The rebuild, which repaints the window at once.
void RebuildAndPaint(benchmark::State& state, double dbZoom) {
  CDiagramFixture& f = Fixture();
  f.m_editor.SetZoom(dbZoom);
  for (auto _ : state) f.m_editor.DrawAllEquipmentMap();
  f.m_editor.SetZoom(1.0);
}

void RebuildOnly(benchmark::State& state) {
  CDiagramFixture& f = Fixture();
  f.m_editor.m_bRedraw = 0;
  for (auto _ : state) f.m_editor.DrawAllEquipmentMap();
  f.m_editor.m_bRedraw = 1;
}

void ExportImages(benchmark::State& state) {
  CDiagramFixture& f = Fixture();
  const CString szPath = ResultFolder() + L"\\image\\System0.emf";
  for (auto _ : state) f.m_editor.ExportDiagramImages(szPath, false, true);
}

// The metafile of the export turned into the bitmap file, as the export's
// last step does it.
void ConvertImage(benchmark::State& state) {
  CDiagramFixture& f = Fixture();
  const CString szPath = ResultFolder() + L"\\image\\System0.emf";
  f.m_editor.ExportDiagramImages(szPath, false, true);
  for (auto _ : state)
    if (!ConvertToBmp(szPath)) return state.SkipWithError("the bitmap was not written");
}

void QtWritesTheExportedPixels(benchmark::State& state) {
  Fixture().m_editor.ExportDiagramImages(ResultFolder() + L"\\image\\System0.emf", false, true);
  QtWritesSamePixels(state, ResultFolder() + L"\\image\\System0.bmp");
}

// Each picture of one paint loaded from its file and stretched into its box.
void LoadAndStretchPictures(benchmark::State& state) {
  CDiagramFixture& f = Fixture();
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CDC target;
  target.CreateCompatibleDC(&screen);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&screen, 1600, 1000);
  CBitmap* pOldCanvas = target.SelectObject(&canvas);
  for (auto _ : state) {
    for (const auto& picture : f.m_pictures) {
      auto hBitmap = static_cast<HBITMAP>(
          LoadImageW(nullptr, picture.szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
      CBitmap bitmap;
      bitmap.Attach(hBitmap);
      BITMAP bm{};
      bitmap.GetBitmap(&bm);
      CDC memDC;
      memDC.CreateCompatibleDC(&target);
      CBitmap* pOld = memDC.SelectObject(&bitmap);
      target.SetStretchBltMode(HALFTONE);
      const CRect& r = picture.rect;
      target.StretchBlt(r.left % 1600, r.top % 1000, r.Width(), r.Height(), &memDC, 0, 0, bm.bmWidth, bm.bmHeight,
                        SRCCOPY);
      memDC.SelectObject(pOld);
    }
  }
  target.SelectObject(pOldCanvas);
}

// The piping page's palette rebuilt for a strip of 1280 by 60 pixels (18
// slots) over the 64-unit system's series, as every resize of the page does.
// The page is made on first use; the diagram's editor stays the one the
// other measurements use.
CDrawingDlg& Page() {
  static CDrawingDlg* s_pPage = [] {
    CDiagramFixture& f = Fixture();
    CDrawEquipmentEditor* pEditor = g_pDrawEquipmentEditor;
    auto* pPage = new CDrawingDlg(&f.m_frame);
    pPage->Create(IDD_DRAWING, &f.m_frame);
    g_pDrawEquipmentEditor = pEditor;
    pPage->MoveWindow(0, 0, 1380, 700);
    pPage->m_pUnitSystem = f.m_pSystem->m_pSystem;
    return pPage;
  }();
  return *s_pPage;
}
void RebuildPalette(benchmark::State& state) {
  CDrawingDlg& page = Page();
  for (auto _ : state) page.UpdatePicAr(CString());
  // The four equipment pictures and one per indoor series of the system.
  if (page.m_nPicCount != 18 || page.m_PicAr.GetSize() < 12) {
    fprintf(stderr, "piping_diagram_bench: the palette holds %d of %d pictures\n",
            static_cast<int>(page.m_PicAr.GetSize()), page.m_nPicCount);
    exit(1);
  }
}
// As many plain static windows created, shown and destroyed on the page.
void CreatePlainStatics(benchmark::State& state) {
  CDrawingDlg& page = Page();
  for (auto _ : state) {
    std::vector<std::unique_ptr<CStatic>> statics;
    for (int i = 0; i < 18; i++) {
      statics.push_back(std::make_unique<CStatic>());
      statics.back()->Create(L"", WS_CHILD | SS_BITMAP, CRect(i * 74, 0, i * 74 + 72, 60), &page, 65535);
      statics.back()->ShowWindow(SW_SHOW);
    }
    for (auto& pStatic : statics) pStatic->DestroyWindow();
  }
}
// A second 64-unit tree whose root joint's main half (32 units) is taken
// away: its left half is pasted onto the empty main outlet and deleted again
// with "Delete All", each with the rebuild the command makes.
struct PasteTree {
  BinaryTreeSystem* pTree = nullptr;
  CMP2Map* pRoot = nullptr;
};
PasteTree& Pasting() {
  static PasteTree* s_pTree = [] {
    CDiagramFixture& f = Fixture();
    Page();  // the piping page, which a paste needs
    f.m_db.Main().SetSelectionMark(1);
    auto* pTree = new PasteTree;
    pTree->pTree = new BinaryTreeSystem(*f.m_pProject, 6);
    pTree->pRoot = static_cast<CMP2Map*>(pTree->pTree->m_pOdu->NEXTEQUIPMENT);
    DeleteSubtreeAndRefill(pTree->pTree->m_pSystem, pTree->pRoot->RIGHT_EQUIPMENT);
    return pTree;
  }();
  return *s_pTree;
}
void PasteHalf(CDiagramFixture& f, PasteTree& t) {
  f.m_editor.m_pContextEntity = TranslateDiagramEntity(t.pRoot->LEFT_EQUIPMENT);
  f.m_editor.OnMenuCopy();
  f.m_editor.m_pContextEntity = TranslateDiagramEntity(t.pRoot->RIGHT_EQUIPMENT);
  f.m_editor.OnMenuPasteMP2();
}
void DeleteHalf(CDiagramFixture& f, PasteTree& t) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_DELETE_ASK, static_cast<INT_PTR>(IDC_DELASK_DELETE_ALL));
  f.m_editor.m_pContextEntity = TranslateDiagramEntity(t.pRoot->RIGHT_EQUIPMENT);
  f.m_editor.OnMenuDel();
}
void CheckCount(PasteTree& t, int nExpected) {
  if (t.pTree->m_pSystem->GetInUnitCount(0) != nExpected) {
    fprintf(stderr, "piping_diagram_bench: %d indoor units where %d were expected\n",
            t.pTree->m_pSystem->GetInUnitCount(0), nExpected);
    exit(1);
  }
}
void PasteBranch(benchmark::State& state) {
  CDiagramFixture& f = Fixture();
  PasteTree& t = Pasting();
  f.m_editor.SetUnitSystem(t.pTree->m_pSystem);
  for (auto _ : state) {
    PasteHalf(f, t);
    state.PauseTiming();
    CheckCount(t, 64);
    DeleteHalf(f, t);
    state.ResumeTiming();
  }
  f.m_editor.SetUnitSystem(f.m_pSystem->m_pSystem);
}
void DeleteBranch(benchmark::State& state) {
  CDiagramFixture& f = Fixture();
  PasteTree& t = Pasting();
  f.m_editor.SetUnitSystem(t.pTree->m_pSystem);
  for (auto _ : state) {
    state.PauseTiming();
    PasteHalf(f, t);
    state.ResumeTiming();
    DeleteHalf(f, t);
  }
  CheckCount(t, 32);
  f.m_editor.SetUnitSystem(f.m_pSystem->m_pSystem);
}
// One rebuild of the tree with the pasted half in place.
void RebuildPastedTree(benchmark::State& state) {
  CDiagramFixture& f = Fixture();
  PasteTree& t = Pasting();
  f.m_editor.SetUnitSystem(t.pTree->m_pSystem);
  PasteHalf(f, t);
  CheckCount(t, 64);
  for (auto _ : state) f.m_editor.DrawAllEquipmentMap();
  DeleteHalf(f, t);
  f.m_editor.SetUnitSystem(f.m_pSystem->m_pSystem);
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The heap as the program's start prepares it (AfxWinInit).
  port::PrepareProgramHeap();
  // Each runs untimed for a while first: a first export writes into memory
  // and a file the system has not given out for a while, which costs several
  // times a later one and, timed alone, would stand for the whole figure.
  auto configure = [](benchmark::internal::Benchmark* b) { suitebench::WarmUp(b->Unit(benchmark::kMillisecond), 0.5); };
  suitebench::RatioBenchmark(
      "Piping diagram, rebuild and paint of 64 units at zoom 1", 4,
      [](benchmark::State& state) { RebuildAndPaint(state, 1.0); }, LoadAndStretchPictures, configure);
  suitebench::RatioBenchmark(
      "Piping diagram, rebuild and paint of 64 units at zoom 0.5", 4,
      [](benchmark::State& state) { RebuildAndPaint(state, 0.5); }, LoadAndStretchPictures, configure);
  suitebench::RatioBenchmark("Piping diagram, rebuild without paint", 4, RebuildOnly, LoadAndStretchPictures,
                             configure);
  // The export is judged against Qt's image writer writing the pixels it
  // writes; beside the pictures of one paint it is shown for reading.
  suitebench::RatioBenchmark("Piping diagram, image export (EMF and BMP)", suitebench::kNoTarget, ExportImages,
                             LoadAndStretchPictures, configure);
  // The export's bitmap against Qt's image writer writing the same pixels.
  suitebench::RatioBenchmark("Piping diagram image, EMF to BMP file", 3, ConvertImage, QtWritesTheExportedPixels,
                             configure);
  suitebench::CompareBenchmarks("Piping diagram, whole image export against Qt", 2,
                                "Piping diagram, image export (EMF and BMP)",
                                "Piping diagram image, EMF to BMP file/baseline");
  suitebench::RatioBenchmark("Piping page, palette of a 1280 x 60 strip (18 slots)", 5, RebuildPalette,
                             CreatePlainStatics, configure);
  suitebench::RatioBenchmark("Piping editor, paste of a 32-unit branch with its rebuild", 4, PasteBranch,
                             RebuildPastedTree, configure);
  suitebench::RatioBenchmark("Piping editor, Delete All of a 32-unit branch with its rebuild", 4, DeleteBranch,
                             RebuildPastedTree, configure);
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
