// Small services of the drawing symbols: where the block settings and
// drawings lie, whether the block database knows a block, the point moves the
// symbols build their geometry from, a text splitter, and the AHU kits that
// feed an AHU.
#pragma once

#include "acgeometry.h"
#include "afx.h"
#include "afxcoll.h"

class CEquipmentMap;

// "Block.ini" in the folder of the running program.
CString GetBlockIniPath();
// The reference drawing with the generic blocks "In", "MP2" and "MS": the
// path the chooser sets (g_szBlockDwgPath), and until it is set the program
// folder's "\Block.dxf".
extern CString g_szBlockDwgPath;
CString GetBlockFile();
// The drawing of one block: "<program folder>\Block\<name>.dxf".
CString GetBlockDrawingPath(const CString& szBlock);
// The connection text of the program folder's block database; the password
// is the setting "BlockPassword" of "Database.ini" (empty when missing).
CString GetBlockConnectionText();
// 1 when table Block holds a record for the drawing-file name (without any
// "_controller.dwg" or ".dwg"), else 0; every failure gives 0.
int IsBlockInDatabase(CString szFileName);
// Length and Width of the block's one record, each the whole number at the
// start of the field times the factor, truncated; false when the database
// does not open, the query fails or does not find exactly one record.
bool ReadBlockSize(const CString& szBlock, double dbFactor, int& nWidth, int& nLength);
// The text of key IDU_NAME or ODU_NAME of Block.ini; empty without the file.
CString ReadBlockSetting(const wchar_t* szKey);

// Point moves: right by d, down by d; d is first truncated toward zero to a
// whole number, and the result's z is 0. Negative d moves left or up.
AcGePoint3d MovePointRight(const AcGePoint3d& pt, int d);
AcGePoint3d MovePointRight(const AcGePoint3d& pt, double d);
AcGePoint3d MovePointDown(const AcGePoint3d& pt, int d);
AcGePoint3d MovePointDown(const AcGePoint3d& pt, double d);
// Up by d: down by -d.
inline AcGePoint3d MovePointUp(const AcGePoint3d& pt, double d) { return MovePointDown(pt, -d); }

// The non-empty pieces of the text between separators.
void SplitString(CStringArray& arOut, CString szText, wchar_t cSeparator);

// Appends the AHU kits that feed the node (through AHU branch joints) and
// orders the list by capacity, largest first. Each kit is listed once.
void CollectAHUBoxes(CEquipmentMap* pNode, AcArray<CEquipmentMap*>& list);
void SortAHUBoxesByCapacity(AcArray<CEquipmentMap*>& list);

// Terminal mark: two circles of radius 11.5 and 19.4 about the point.
class CAHUGeoPlotter;
void DrawTerminalMark(CAHUGeoPlotter* pPlotter, const AcGePoint3d& pt);
