/*
 * Serves the drawing symbols with file paths, block records, point moves and the list of kits that
 * feed an AHU. The two block queries each open and close their own database connection, and a
 * failure comes back as a plain "not found" or "not read", so callers can fall back to the generic
 * block. CollectAHUBoxes and CollectFeeder call each other to walk through branch joints, and the
 * list is put in order of capacity at the end. GetBlockFile depends on g_szBlockDwgPath, the one
 * piece of state kept here.
 */
#include "SymbolTools.h"

#include <cmath>

#include "AHUGeoPlotter.h"
#include "Adolink.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "win/paths.h"
#include "win/profile.h"

// Set by the chooser's constructor (SystemsDlg.h).
CString g_szBlockDwgPath;

CString GetBlockIniPath() {
  wchar_t szModule[260] = {};
  ::GetModuleFileNameW(nullptr, szModule, 260);
  // "C:\A\B.exe" gives "C:\A\Block.ini". Without a backslash ReverseFind gives -1, Left(0) is
  // empty and the bare file name remains.
  CString szPath(szModule);
  // Drive and folder of the module name: everything up to its last backslash.
  return szPath.Left(szPath.ReverseFind(L'\\') + 1) + L"Block.ini";
}

CString GetBlockFile() { return g_szBlockDwgPath.IsEmpty() ? FilePath() + L"\\Block.dxf" : g_szBlockDwgPath; }

CString GetBlockDrawingPath(const CString& szBlock) {
  CString szPath;
  szPath.Format(L"%s\\Block\\%s.dxf", FilePath().GetString(), szBlock.GetString());
  return szPath;
}

CString GetBlockConnectionText() {
  wchar_t szPassword[260] = {};
  ::GetPrivateProfileStringW(L"Database", L"BlockPassword", L"", szPassword, 260,
                             (FilePath() + L"\\Database.ini").GetString());
  return L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + FilePath() + L"\\block.mdb;Jet OLEDB:Database Password=" +
         CString(szPassword);
}

int IsBlockInDatabase(CString szFileName) {
  // The longer ending has to go first: removing ".dwg" from "X_controller.dwg" would leave
  // "X_controller", which the first pattern no longer matches.
  szFileName.Replace(L"_controller.dwg", L"");
  szFileName.Replace(L".dwg", L"");
  CAdoConnection connection;
  if (!connection.AdoConnect(GetBlockConnectionText(), -1)) {
    connection.Disconnect();
    return 0;
  }
  CAdoRecordSet records;
  records.SetAdoConnection(&connection);
  CString szSQL;
  szSQL.Format(L"Select * from Block WHERE BLOCK='%s'", SqlText(szFileName).GetString());
  // Several records of one name still count as found, while ReadBlockSize wants exactly one. A
  // block can therefore be known here and yet give no size.
  const int nFound = records.Open(szSQL, 1, 3, 3) == 1 && records.GetRecordCount() >= 1 ? 1 : 0;
  connection.Disconnect();
  return nFound;
}

// Both sizes are written only when the result is true, so a caller can set defaults beforehand and
// keep them on failure.
bool ReadBlockSize(const CString& szBlock, double dbFactor, int& nWidth, int& nLength) {
  CAdoConnection connection;
  bool bRead = false;
  if (connection.AdoConnect(GetBlockConnectionText(), -1)) {
    CAdoRecordSet records;
    records.SetAdoConnection(&connection);
    CString szSQL;
    szSQL.Format(L"Select * from Block WHERE BLOCK='%s'", SqlText(szBlock).GetString());
    if (records.Open(szSQL, 1, 3, 3) == 1 && records.GetRecordCount() == 1 && records.MoveFirst()) {
      CString szLength, szWidth;
      records.GetValueString(szLength, L"Length");
      records.GetValueString(szWidth, L"Width");
      // _wtoi stops at the first character that is no digit: "812.5" with factor 0.5 gives 812 *
      // 0.5 = 406. Text without a leading number gives 0 and the function still returns true, so
      // the caller has to check the sizes.
      nLength = static_cast<int>(std::trunc(_wtoi(szLength) * dbFactor));
      nWidth = static_cast<int>(std::trunc(_wtoi(szWidth) * dbFactor));
      bRead = true;
    }
  }
  connection.Disconnect();  // also when it did not open
  return bRead;
}

CString ReadBlockSetting(const wchar_t* szKey) {
  const CString szIni = GetBlockIniPath();
  if (!FileExists(szIni)) return CString();
  wchar_t szValue[260] = {};
  ::GetPrivateProfileStringW(L"BlockInfo", szKey, L"", szValue, 260, szIni.GetString());
  return CString(szValue);
}

AcGePoint3d MovePointRight(const AcGePoint3d& pt, int d) { return AcGePoint3d(pt.x + d, pt.y, 0.0); }
// Only the offset is truncated; the point keeps its own fraction, so x 10.5 moved by 3.7 becomes
// 13.5.
AcGePoint3d MovePointRight(const AcGePoint3d& pt, double d) { return AcGePoint3d(pt.x + std::trunc(d), pt.y, 0.0); }
AcGePoint3d MovePointDown(const AcGePoint3d& pt, int d) { return AcGePoint3d(pt.x, pt.y - d, 0.0); }
AcGePoint3d MovePointDown(const AcGePoint3d& pt, double d) { return AcGePoint3d(pt.x, pt.y - std::trunc(d), 0.0); }

void SplitString(CStringArray& arOut, CString szText, wchar_t cSeparator) {
  arOut.RemoveAll();
  int nAt;
  // "a;;b" split at ";" adds "a", skips the empty piece found at position 0, and leaves "b" for
  // the line after the loop.
  while ((nAt = szText.Find(cSeparator)) >= 0) {
    if (nAt > 0) arOut.Add(szText.Left(nAt));
    szText = szText.Mid(nAt + 1);
  }
  if (!szText.IsEmpty()) arOut.Add(szText);
}

namespace {

bool ListHolds(const AcArray<CEquipmentMap*>& list, CEquipmentMap* pNode) {
  for (int i = 0; i < list.length(); ++i)
    if (list[i] == pNode) return true;
  return false;
}

// A kit is appended, an AHU branch joint collected through; anything else is skipped.
void CollectFeeder(CEquipmentMap* pFeeder, AcArray<CEquipmentMap*>& list) {
  if (pFeeder == nullptr) return;
  if (pFeeder->m_nStyle == 5) {
    // A kit that is both the AHU's parent and one of its last links would
    // otherwise be listed twice and linked to itself in the wiring drawing.
    if (!ListHolds(list, pFeeder)) list.append(pFeeder);
  } else if (pFeeder->m_nStyle == 7) {
    // Joints are not remembered on the way, so the links between them must not form a ring.
    CollectAHUBoxes(pFeeder, list);
  }
}

}  // namespace

// The style decides the cast, so it has to agree with the node's real class. Kits are added to
// what the list already holds, and the sort covers those older entries too.
void CollectAHUBoxes(CEquipmentMap* pNode, AcArray<CEquipmentMap*>& list) {
  if (pNode == nullptr) return;
  switch (pNode->m_nStyle) {
    case 6: {
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      CollectFeeder(pAhu->m_pParent, list);
      for (CEquipmentMap* pLast : pAhu->m_pLast) CollectFeeder(pLast, list);
      break;
    }
    case 7: {
      auto* pJoint = static_cast<CAHUMP2Map*>(pNode);
      CollectFeeder(pJoint->m_pLastLeft, list);
      CollectFeeder(pJoint->m_pLastRight, list);
      break;
    }
    case 5:
      if (!ListHolds(list, pNode)) list.append(pNode);
      break;
    default:
      break;
  }
  SortAHUBoxesByCapacity(list);
}

void SortAHUBoxesByCapacity(AcArray<CEquipmentMap*>& list) {
  for (int i = 0; i + 1 < list.length(); ++i) {
    for (int j = i + 1; j < list.length(); ++j) {
      // Both entries are fetched anew on each pass because a swap puts another kit at i. Loads 5,
      // 10, 14 become 10, 5, 14, then 14, 5, 10, then 14, 10, 5.
      auto* pI = dynamic_cast<CAHUBoxMap*>(list[i]);
      auto* pJ = dynamic_cast<CAHUBoxMap*>(list[j]);
      // Entries that are not a CAHUBoxMap stay in place. Kits of equal load may still change
      // order, as when a larger one behind them is swapped to the front.
      if (pI != nullptr && pJ != nullptr && pJ->m_dbLoad > pI->m_dbLoad) {
        CEquipmentMap* pSwap = list[i];
        list[i] = list[j];
        list[j] = pSwap;
      }
    }
  }
}

void DrawTerminalMark(CAHUGeoPlotter* pPlotter, const AcGePoint3d& pt) {
  pPlotter->DrawCircle(pt, 11.5);
  pPlotter->DrawCircle(pt, 19.4);
}
