// The drawing writer: an outside component that writes one drawing file at a
// time from entity calls. The drafting program creates it through the one
// exported creation function of the library "DwgWriter" in the program folder
// and calls it in this order: InitWriter, OpenDrawing (a copy of the drawing
// template), SetCurrentBlock("*MODEL_SPACE"), Add... for every entity,
// SaveDrawing, CloseDrawing, EndWriter, then Release.
//
// Every operation returns an HRESULT. Points are three doubles (x, y, z); texts
// are zero-terminated wide texts (BSTRs, read up to their terminating zero).
// Angles are radians. The drawing is written as DXF release 2000 (see
// docs/drafting.md).
#pragma once

#include "windows.h"

class IDwgWriter {
 public:
  // Reads the writer's initialisation file; fails when it is missing or unreadable.
  virtual HRESULT InitWriter(BSTR bstrInitFile) = 0;
  // Ends the writer; a drawing still open is dropped.
  virtual HRESULT EndWriter() = 0;
  // Reads an existing DXF file (the template copy) as the drawing to add to.
  virtual HRESULT OpenDrawing(BSTR bstrPath) = 0;
  // Writes the drawing to the path in one step (never a half-written file).
  virtual HRESULT SaveDrawing(BSTR bstrPath) = 0;
  // Drops the open drawing.
  virtual HRESULT CloseDrawing() = 0;
  // Chooses the block the entities go into: "*MODEL_SPACE" only.
  virtual HRESULT SetCurrentBlock(BSTR bstrBlock) = 0;
  virtual HRESULT AddLine(const double* pStart, const double* pEnd) = 0;
  virtual HRESULT AddCircle(const double* pCenter, double dbRadius) = 0;
  virtual HRESULT AddArc(const double* pCenter, double dbRadius, double dbStartAngle, double dbEndAngle) = 0;
  // Inserts a block of a reference drawing file; scale points to three factors.
  virtual HRESULT AddBlockRef(const double* pInsert, BSTR bstrBlockName, BSTR bstrRefFile, const double* pScale) = 0;
  virtual HRESULT AddText(const double* pInsert, double dbHeight, double dbRotation, BSTR bstrText) = 0;
  virtual HRESULT AddSolid(const double* pVertex0, const double* pVertex1, const double* pVertex2,
                           const double* pVertex3) = 0;
  // n points (3n doubles), n bulges, 2n widths (start and end per vertex); with
  // n = 0 the arrays may be null.
  virtual HRESULT AddPolyline(const double* pPoints, const double* pBulges, const double* pWidths, int n,
                              int bClosed) = 0;
  virtual HRESULT AddDimension(const double* pStart, const double* pEnd, double dbLeadLength, BSTR bstrDimStyle) = 0;
  // Frees the writer (in place of the reference counting of IUnknown).
  virtual void Release() = 0;

 protected:
  virtual ~IDwgWriter() = default;
};

// The name of the library's creation function, for GetProcAddress.
#define DWGWRITER_CREATE_FUNCTION "CreateDwgWriter"
typedef IDwgWriter* (*PFN_CREATEDWGWRITER)();

extern "C" AFX_EXT_API IDwgWriter* CreateDwgWriter();
