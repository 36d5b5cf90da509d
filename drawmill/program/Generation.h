// Writing one drawing of a refrigerant system beside its project file.
#pragma once

#include "EquipmentMap.h"  // NodePoint
#include "afx.h"

class CUnitSystem;

// Where every drawing's origin lies.
inline constexpr NodePoint kDrawingOrigin{2000.0, -2000.0, 0.0};

// The drawing's path beside the project file: the folder as it is, the file
// name in lower case with its final ".vrf" (any case) replaced by
// "_<system>_piping diagram.dxf" or "_<system>_wiring diagram.dxf", or that
// suffix appended when it has none; "/" and "\" of the system name become "_".
CString MakeDrawingPath(const CString& szProjectPath, const CString& szSystemName, BOOL bPiping);

// Copies the empty drawing template to the drawing's path and draws the
// system's piping or wiring drawing into it. On failure "Generate CAD dwg
// failed." is shown and no drawing is left. The path written goes to
// pszWritten (emptied first) when given. Nothing happens without a system.
BOOL GenerateCadDrawing(const CString& szProjectPath, CUnitSystem* pSystem, const NodePoint& origin, BOOL bPiping,
                        CString* pszWritten = nullptr);
