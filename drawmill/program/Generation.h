// Writing one drawing of a refrigerant system beside its project file.
#pragma once

#include "acgeometry.h"
#include "afx.h"

class CUnitSystem;

// Where every drawing's origin lies.
inline const AcGePoint3d kDrawingOrigin(2000.0, -2000.0, 0.0);

// The drawing's path beside the project file: the folder as it is, the file
// name in lower case with its final ".vrf" (any case) replaced by
// "_<system>_piping diagram.dxf" or "_<system>_wiring diagram.dxf", or that
// suffix appended when it has none; "/", "\", control characters and the
// characters a name shows nothing of or out of order (bidi controls,
// zero-width characters, the byte-order mark) of the system name become "_".
CString MakeDrawingPath(const CString& szProjectPath, const CString& szSystemName, BOOL bPiping);

// Draws the system's piping or wiring drawing through the drawing document
// into a copy of the empty drawing template beside the drawing's path, which
// takes the drawing's place once complete. TRUE when the drawing was written;
// otherwise "The CAD drawing (DXF) could not be written." is shown, whatever lay under the
// drawing's name stays as it was and no temporary is left. The path written
// goes to pszWritten (emptied first) when given. Nothing happens without a
// system.
BOOL GenerateCadDrawing(const CString& szProjectPath, CUnitSystem* pSystem, const AcGePoint3d& origin, BOOL bPiping,
                        CString* pszWritten = nullptr);
