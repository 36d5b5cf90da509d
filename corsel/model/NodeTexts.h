// The display texts that the project file carries for the drafting program
// next to the outdoor units, indoor units and AHUs: capacities and loads in
// the project's load unit at the moment of saving.
#pragma once

#include "afx.h"

class CAHUMap;
class CEquipmentMap;
class CProjectSaveCache;
class CInUnitMap;
class COutUnit;
class CUnitSystem;

// "ODU:<cooling>/<heating> <unit>" and, after nine blanks, the translated
// "IDU Total" with the system's indoor totals.
AFX_EXT_API CString OutUnitActiveLoadText(CUnitSystem& system, COutUnit& outUnit, CProjectSaveCache* pCache = nullptr);
// "TC:<x> <unit>/SC:<y> <unit>/TH:<z> <unit>" of the unit's actual capacities.
// A save passes its cache, which gives the same texts.
AFX_EXT_API CString InUnitActiveLoadText(CInUnitMap& node, CProjectSaveCache* pCache = nullptr);
// The three required loads, each with the share the actual capacity covers.
AFX_EXT_API CString InUnitRoomLoadText(CInUnitMap& node, CProjectSaveCache* pCache = nullptr);
// "<load> <unit>(<actual cooling> <unit>)".
AFX_EXT_API CString AhuActiveLoadText(CAHUMap& node);
// A node as the person finds it on the diagram: a unit's or AHU's name, the
// outdoor unit's model number, else its kind and the number its symbol shows
// ("Joint (2)"); empty for none.
AFX_EXT_API CString NodeNameText(CEquipmentMap* pNode);
