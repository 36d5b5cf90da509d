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

class CDwgDocument {
 public:
  // Opens the writer on the output file (an existing copy of the drawing
  // template). Any failure leaves the writer null and shows nothing.
  CDwgDocument(const CString& strOutputPath, CUnitSystem* pSystem, const AcGePoint3d& ptOrigin);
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
  // close and end; then the question whether to open the drawing (owned by
  // pQuestionOwner, null for none), or the failure notice when saving or
  // closing failed. The writer is released afterwards.
  void FinishDrawing(CAHUGeoPlotter* pPlotter, CWnd* pQuestionOwner);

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
};
