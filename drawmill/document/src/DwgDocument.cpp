/*
 * Carries a plotter's entities into a drawing file through an IDwgWriter. The constructor obtains
 * a writer from the factory or the library, opens the drawing and keeps the writer only if every
 * step succeeded. FinishDrawing then sends each entity through ExportEntity to the Write method of
 * its kind, which turns points into double arrays and texts into BSTRs for the call. It saves,
 * closes and releases the writer, commits a draft if there is one, and tells the user the outcome.
 * A null m_pWriter means either that opening failed or that the drawing has ended.
 */
#include "DwgDocument.h"

#include <vector>

#include "DrawmillTexts.h"
#include "FileTools.h"
#include "win/files.h"
#include "win/library.h"
#include "win/oleauto.h"
#include "win/shell.h"

namespace {

// The one factory shared by all documents, made on first use and returned by reference so that
// SetWriterFactory can replace it in place. Empty means LoadWriter is used.
CDwgDocument::WriterFactory& Factory() {
  static CDwgDocument::WriterFactory factory;
  return factory;
}

// A BSTR made from a text and freed when the call is done.
class CBstr {
 public:
  explicit CBstr(const CString& str) : m_bstr(SysAllocString(str.GetString())) {}
  ~CBstr() { SysFreeString(m_bstr); }
  // A copy would free the same string twice.
  CBstr(const CBstr&) = delete;
  CBstr& operator=(const CBstr&) = delete;
  // The pointer is good only while this object lives, so the callers keep a named CBstr until the
  // writer call has returned.
  operator BSTR() const { return m_bstr; }

 private:
  BSTR m_bstr;
};

// A point as the three doubles the writer takes.
struct Xyz {
  // Used as a named local, so that the array outlives the writer call that receives its address.
  explicit Xyz(const AcGePoint3d& pt) : v{pt.x, pt.y, pt.z} {}
  double v[3];
};

}  // namespace

CDwgDocument::WriterFactory CDwgDocument::SetWriterFactory(WriterFactory factory) {
  // The moved-from function has an unspecified value until the next line overwrites it.
  WriterFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

IDwgWriter* CDwgDocument::LoadWriter() {
  HMODULE hModule = LoadLibraryW(FilePath() + L"\\DwgWriter.dll");
  if (!hModule) return nullptr;
  auto pfnCreate = reinterpret_cast<PFN_CREATEDWGWRITER>(
      reinterpret_cast<void (*)()>(GetProcAddress(hModule, DWGWRITER_CREATE_FUNCTION)));
  // Without the creation function the module is of no use, so its load is undone before reporting
  // failure.
  if (!pfnCreate) {
    FreeLibrary(hModule);
    return nullptr;
  }
  // The library stays loaded for the rest of the run, as an in-process server does.
  return pfnCreate();
}

CDwgDocument::CDwgDocument(const CString& strOutputPath, CUnitSystem* pSystem, const AcGePoint3d& ptOrigin,
                           port::SaveTemporary* pDraft)
    : m_pSystem(pSystem), m_ptOrigin(ptOrigin), m_pWriter(nullptr), m_pDraft(pDraft) {
  // A factory that is set has the last word: if it returns null, LoadWriter is not tried.
  IDwgWriter* pWriter = Factory() ? Factory()() : LoadWriter();
  // The paths are still unset here, so GetOutputPath stays empty for a document that got no
  // writer.
  if (!pWriter) return;  // not registered
  m_strOutputPath = strOutputPath;
  // With a draft, opening and saving both go to its temporary file, while m_strOutputPath keeps
  // the final name for opening the finished drawing.
  m_strWriterPath = m_pDraft ? CString(port::WindowsPath(m_pDraft->Path()).c_str()) : m_strOutputPath;
  const CBstr bstrInit(FilePath() + L"\\ADINIT.DAT");
  const CBstr bstrOutput(m_strWriterPath);
  static wchar_t szModelSpace[] = L"*MODEL_SPACE";
  // The first failure stops the chain, so a drawing is not opened on a writer that failed to
  // initialise. The writer is still a local here and the destructor will not see it, so it is
  // released on the spot.
  if (FAILED(pWriter->InitWriter(bstrInit)) || FAILED(pWriter->OpenDrawing(bstrOutput)) ||
      FAILED(pWriter->SetCurrentBlock(szModelSpace))) {
    pWriter->Release();
    return;
  }
  m_pWriter = pWriter;
}

// Covers a document dropped before FinishDrawing: the writer is released without saving. After
// FinishDrawing the pointer is null, so it is not released twice.
CDwgDocument::~CDwgDocument() {
  if (m_pWriter) m_pWriter->Release();
}

// Each cast relies on the IsKindOf test just before it. A null writer is not tested here but in
// the Write methods.
void CDwgDocument::ExportEntity(IDwgWriter* pWriter, CAHUGeEntity* pEntity) {
  if (!pEntity) return;
  if (pEntity->IsKindOf(CAHUGeArc::GetThisClass()))
    WriteArc(pWriter, static_cast<CAHUGeArc*>(pEntity));
  else if (pEntity->IsKindOf(CAHUGeBlock::GetThisClass()))
    WriteBlock(pWriter, static_cast<CAHUGeBlock*>(pEntity));
  else if (pEntity->IsKindOf(CAHUGeCircle::GetThisClass()))
    WriteCircle(pWriter, static_cast<CAHUGeCircle*>(pEntity));
  else if (pEntity->IsKindOf(CAHUGeLine::GetThisClass()))
    WriteLine(pWriter, static_cast<CAHUGeLine*>(pEntity));
  else if (pEntity->IsKindOf(CAHUGePolyline::GetThisClass()))
    WritePolyline(pWriter, static_cast<CAHUGePolyline*>(pEntity));
  else if (pEntity->IsKindOf(CAHUGeSolid::GetThisClass()))
    WriteSolid(pWriter, static_cast<CAHUGeSolid*>(pEntity));
  else if (pEntity->IsKindOf(CAHUGeText::GetThisClass()))
    WriteText(pWriter, static_cast<CAHUGeText*>(pEntity));
  else if (pEntity->IsKindOf(CAHUGeDim::GetThisClass()))
    WriteDim(pWriter, static_cast<CAHUGeDim*>(pEntity));
}

void CDwgDocument::WriteArc(IDwgWriter* pWriter, CAHUGeArc* pArc) {
  if (!pWriter || !pArc) return;
  Xyz center(pArc->GetCenterPoint());
  pWriter->AddArc(center.v, pArc->GetRadius(), pArc->GetStartAngle(), pArc->GetEndAngle());
}

void CDwgDocument::WriteBlock(IDwgWriter* pWriter, CAHUGeBlock* pBlock) {
  if (!pWriter || !pBlock) return;
  Xyz insert(pBlock->GetInsertPoint());
  const AcGeScale3d& scale = pBlock->GetScaleFactors();
  double factors[3] = {scale.sx, scale.sy, scale.sz};
  const CBstr bstrName(pBlock->GetBlkName());
  const CBstr bstrFile(pBlock->GetRefFile());
  pWriter->AddBlockRef(insert.v, bstrName, bstrFile, factors);
}

void CDwgDocument::WriteCircle(IDwgWriter* pWriter, CAHUGeCircle* pCircle) {
  if (!pWriter || !pCircle) return;
  Xyz center(pCircle->GetCenterPoint());
  pWriter->AddCircle(center.v, pCircle->GetRadius());
}

void CDwgDocument::WriteLine(IDwgWriter* pWriter, CAHUGeLine* pLine) {
  if (!pWriter || !pLine) return;
  Xyz start(pLine->GetStartPoint()), end(pLine->GetEndPoint());
  pWriter->AddLine(start.v, end.v);
}

// Flattens the vertices into three parallel arrays: three coordinates, one bulge and two widths
// per vertex. Vertex 2 fills points[6] to points[8], bulges[2], and widths[4] and widths[5]. With
// no vertices the arrays are empty and n = 0 is passed.
void CDwgDocument::WritePolyline(IDwgWriter* pWriter, CAHUGePolyline* pPolyline) {
  if (!pWriter || !pPolyline) return;
  const int n = pPolyline->GetVertexes();
  std::vector<double> points(static_cast<size_t>(n) * 3), bulges(static_cast<size_t>(n)),
      widths(static_cast<size_t>(n) * 2);
  for (int i = 0; i < n; ++i) {
    const AcGePoint3d pt = pPolyline->GetPoint(i);
    const size_t k = static_cast<size_t>(i);
    points[3 * k] = pt.x;
    points[3 * k + 1] = pt.y;
    points[3 * k + 2] = pt.z;
    bulges[k] = pPolyline->GetBulge(i);
    widths[2 * k] = pPolyline->GetStartWidths(i);
    widths[2 * k + 1] = pPolyline->GetEndWidths(i);
  }
  // The arrays belong to this method and are gone once it returns.
  pWriter->AddPolyline(points.data(), bulges.data(), widths.data(), n, pPolyline->IsClosed());
}

void CDwgDocument::WriteSolid(IDwgWriter* pWriter, CAHUGeSolid* pSolid) {
  if (!pWriter || !pSolid) return;
  Xyz v0(pSolid->GetVertex(0)), v1(pSolid->GetVertex(1)), v2(pSolid->GetVertex(2)), v3(pSolid->GetVertex(3));
  pWriter->AddSolid(v0.v, v1.v, v2.v, v3.v);
}

void CDwgDocument::WriteText(IDwgWriter* pWriter, CAHUGeText* pText) {
  if (!pWriter || !pText) return;
  Xyz insert(pText->GetInsertPoint());
  const CBstr bstrText(pText->GetText());
  pWriter->AddText(insert.v, pText->GetHeight(), pText->GetRotateAngle(), bstrText);
}

void CDwgDocument::WriteDim(IDwgWriter* pWriter, CAHUGeDim* pDim) {
  if (!pWriter || !pDim) return;
  Xyz start(pDim->GetStartPoint()), end(pDim->GetEndPoint());
  const CBstr bstrStyle(pDim->GetDimStyle());
  pWriter->AddDimension(start.v, end.v, pDim->GetLeadLength(), bstrStyle);
}

// Works once per document: the writer is null afterwards, so a second call returns at once without
// a message.
void CDwgDocument::FinishDrawing(CAHUGeoPlotter* pPlotter, CWnd* pQuestionOwner) {
  if (!m_pWriter) return;
  if (pPlotter) {
    for (int i = 0; i < pPlotter->GetSize(); ++i) ExportEntity(m_pWriter, pPlotter->GetEntity(i));
  }
  const CBstr bstrOutput(m_strWriterPath);
  const HRESULT hrSave = m_pWriter->SaveDrawing(bstrOutput);
  // Closing runs even when saving failed; both results are kept and judged together below.
  const HRESULT hrClose = m_pWriter->CloseDrawing();
  m_pWriter->EndWriter();
  m_pWriter->Release();
  // Cleared before any message box appears, so the writer is already gone while the user decides,
  // and the destructor leaves it alone.
  m_pWriter = nullptr;
  // Set on failure too; m_bWritten tells the outcome. A draft is committed only after both saving
  // and closing succeeded, so a failed save cannot replace an older drawing.
  m_bEnded = true;
  // The saved draft takes the output's place; until then an older drawing stays.
  m_bWritten = SUCCEEDED(hrSave) && SUCCEEDED(hrClose) && (!m_pDraft || m_pDraft->Commit() == ERROR_SUCCESS);

  HWND hOwner = pQuestionOwner ? pQuestionOwner->GetSafeHwnd() : nullptr;
  // A drawing that was not written is not offered for opening.
  if (!m_bWritten) {
    _TRS_MessageBox(hOwner, drawmill::Text(L"The CAD drawing (DXF) could not be written."), drawmill::Text(L"Notice"),
                    MB_OK | MB_ICONERROR);
    return;
  }
  if (_TRS_MessageBox(hOwner, drawmill::Text(L"The CAD drawing (DXF) has been written. Open it now?"),
                      drawmill::Text(L"Notice"), MB_YESNO | MB_ICONQUESTION) == IDYES)
    ShellExecuteW(nullptr, L"open", m_strOutputPath, nullptr, nullptr, SW_SHOW);
}
