// The drafting program's handle on one drawing being written: it binds the
// drawing to a refrigerant system and an origin, holds the drawing writer
// opened on the output file, and turns the entities a composition collected in
// a plotter into writer calls. Every drawing operation does nothing while the
// writer is null (the opening did not complete).
#pragma once

#include <functional>

#include "AHUGeoPlotter.h"
#include "DwgWriter.h"
#include "afxwin.h"

class CUnitSystem;
namespace port {
class SaveTemporary;
}

class CDwgDocument {
 public:
  // Opens the writer on the output file (an existing copy of the drawing
  // template), or, given a draft, on the draft's temporary beside the output
  // (the copy of the template): the writer then saves the draft, and the
  // ending puts it in the output's place, so that an older drawing stays until
  // the new one is complete. Any failure leaves the writer null and shows
  // nothing.
  CDwgDocument(const CString& strOutputPath, CUnitSystem* pSystem, const AcGePoint3d& ptOrigin,
               port::SaveTemporary* pDraft = nullptr);
  ~CDwgDocument();
  CDwgDocument(const CDwgDocument&) = delete;
  CDwgDocument& operator=(const CDwgDocument&) = delete;

  // Writes one entity through the writer of its kind (the arc is tested before
  // the circle, since an arc is a circle); null and foreign entities are skipped.
  void ExportEntity(IDwgWriter* pWriter, CAHUGeEntity* pEntity);
  void WriteArc(IDwgWriter* pWriter, CAHUGeArc* pArc);
  void WriteBlock(IDwgWriter* pWriter, CAHUGeBlock* pBlock);
  void WriteCircle(IDwgWriter* pWriter, CAHUGeCircle* pCircle);
  void WriteLine(IDwgWriter* pWriter, CAHUGeLine* pLine);
  void WritePolyline(IDwgWriter* pWriter, CAHUGePolyline* pPolyline);
  void WriteSolid(IDwgWriter* pWriter, CAHUGeSolid* pSolid);
  void WriteText(IDwgWriter* pWriter, CAHUGeText* pText);
  void WriteDim(IDwgWriter* pWriter, CAHUGeDim* pDim);

  // The common ending of both compositions: every entity of the plotter, save,
  // close and end, and the draft put in the output's place; then the question
  // whether to open the drawing (owned by pQuestionOwner, null for none), or
  // the failure notice when saving, closing or putting it in place failed. The
  // writer is released afterwards.
  void FinishDrawing(CAHUGeoPlotter* pPlotter, CWnd* pQuestionOwner);
  // Whether the ending ran, and whether it left the drawing written in place.
  bool IsEnded() const { return m_bEnded; }
  bool IsWritten() const { return m_bWritten; }

  // The compositions, defined with the drafting program.
  void MakePipingDrawing();
  void MakeWiringDrawing();

  CUnitSystem* GetSystem() const { return m_pSystem; }
  const AcGePoint3d& GetOrigin() const { return m_ptOrigin; }
  IDwgWriter* GetWriter() const { return m_pWriter; }
  const CString& GetOutputPath() const { return m_strOutputPath; }

  // How the writer is created: by default the creation function of the library
  // "DwgWriter" in the program folder; null when the library or the function
  // is missing. Tests put a recording writer in its place. Returns the previous
  // factory; an empty function restores the default.
  using WriterFactory = std::function<IDwgWriter*()>;
  static WriterFactory SetWriterFactory(WriterFactory factory);
  static IDwgWriter* LoadWriter();

 protected:
  CUnitSystem* m_pSystem;
  AcGePoint3d m_ptOrigin;
  IDwgWriter* m_pWriter;
  CString m_strOutputPath;
  port::SaveTemporary* m_pDraft = nullptr;  // not owned
  CString m_strWriterPath;                  // what the writer opens and saves
  bool m_bEnded = false;
  bool m_bWritten = false;
};
