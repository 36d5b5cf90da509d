/*
 * Builds the wiring diagram of a unit system as symbols and lines on an editor page and writes it
 * out as a metafile with a bitmap twin. DrawSystem is the core: it clears the old symbols, places
 * new ones, has them painted to find their link points and only then draws the lines. Showing the
 * page, the batch run in MakeMissingImages and the picture writing in CreateBMP all lead to it.
 * Nodes and symbols point at each other, so RemoveAllEntity, ForgetSystem and ForgetProject cut
 * these links according to which side still exists.
 */
#include "ElectricDrawEditor.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "AhuWalks.h"
#include "AnsweringWork.h"
#include "BCMenu.h"
#include "Bitmaps.h"
#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "ElectricEntity.h"
#include "ElectricLineEntity.h"
#include "EquipmentSymbols.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MainWindowServices.h"
#include "MP2Map.h"
#include "MSBoxWalks.h"
#include "MSMap.h"
#include "MSModel.h"
#include "OutUnitMap.h"
#include "PipingWindows.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "ProgressWnd.h"
#include "win/paths.h"
#include "Project.h"
#include "ResultMarks.h"
#include "ResultFolder.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "WiringDraw.h"
#include "WiringNodes.h"
#include "port/resources.h"

namespace {

using wiring::AsInUnit;
using wiring::AsKit;

using namespace port::rc;

// The page has no controls of its own because the editor window fills it. The menu's texts are
// placeholders that OnRButtonUp replaces by translated ones.
const port::ResourceModule s_ElectricDrawEditorResources(
    port::ThisModule(),
    {
        DIALOG(IDD_ELECTRIC_DRAW, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL, {}),
    },
    {
        MENU(IDR_MENU_ELECTRIC,
             {
                 POPUP(L"ELECTRIC", {MENUITEM(L"MANAGER", ID_ELECTRIC_SYSTEM_MANAGER), MENUITEM(L"PRINT", ID_ELECTRIC_PRINT),
                                     MENUITEM(L"PREVIEW", ID_ELECTRIC_PREVIEW)}),
             }),
    });

const wchar_t* const kNotice =
    L"The wiring diagram may be different with the actual situation because of software's illustration limitation, "
    L"please confirm the wiring diagram according to the installation manual before installation.";

// The layout's columns and rows, in diagram coordinates.
constexpr int kColumnX = 497;
// Units behind an MS box stand 360 to the right of the box, which takes kColumnX; in a system
// without boxes the units take kColumnX themselves.
constexpr int kUnitColumnX = 857;
// Both layouts add kRow before they place anything, so the first row lies at 48 + 100 = 148.
constexpr int kStartY = 48;
constexpr int kRow = 100;



}  // namespace

CElectricDrawEditor* g_pElectricDrawEditor = nullptr;
CElectricDrawDlg* g_pElectriDrawDlg = nullptr;

// ---------------------------------------------------------------- the page

BEGIN_MESSAGE_MAP(CElectricDrawDlg, CDialogEx)
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CElectricDrawDlg::CElectricDrawDlg(CWnd* pParent) : CDialogEx(IDD_ELECTRIC_DRAW, pParent) {
  m_Editor.SetDiagramEntityContainer(&m_Container);
}

CElectricDrawDlg::~CElectricDrawDlg() {
  // Cleared only while it still names this page, so that a page registered later keeps its entry.
  if (g_pElectriDrawDlg == this) g_pElectriDrawDlg = nullptr;
}

BOOL CElectricDrawDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  g_pElectriDrawDlg = this;
  // An editor window that already exists is emptied and used again; creating it is left to the
  // first run.
  if (m_Editor.GetSafeHwnd() != nullptr) {
    m_Editor.Clear();
  } else {
    CRect rect;
    GetClientRect(&rect);
    m_Editor.Create(WS_CHILD | WS_VISIBLE, rect, this, &m_Container);
    m_Editor.SetVirtualSize(CSize(15000, 15000));
    m_Editor.SetModified(FALSE);
  }
  m_Editor.SetGridSize(CSize(50, 50));
  m_Editor.ShowGrid(FALSE);
  return TRUE;
}

void CElectricDrawDlg::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before OnInitDialog has created the editor.
  if (m_Editor.GetSafeHwnd() == nullptr) return;
  CRect rect;
  GetClientRect(&rect);
  m_Editor.MoveWindow(rect);
}

void CElectricDrawDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialogEx::OnShowWindow(bShow, nStatus);
  if (bShow) {
    m_pUnitSystem = g_pDrawingDlg != nullptr ? g_pDrawingDlg->m_pUnitSystem : nullptr;
    // Sent by hand so that the editor's OnShowWindow rebuilds the diagram even if its window
    // already counts as visible, in which case ShowWindow sends no such message.
    if (m_Editor.GetSafeHwnd() != nullptr) m_Editor.SendMessage(WM_SHOWWINDOW, TRUE, 0);
    if (g_pPipingWindows != nullptr) g_pPipingWindows->ShowSystemManager(true);
    if (m_Editor.GetSafeHwnd() != nullptr) m_Editor.ShowWindow(SW_SHOW);
  } else {
    if (g_pPipingWindows != nullptr) g_pPipingWindows->ShowSystemManager(false);
    if (m_Editor.GetSafeHwnd() != nullptr) m_Editor.ShowWindow(SW_HIDE);
  }
}

// Answers 1 when each system has its metafile, or when there is no project. It stops at the first
// system without one, names it and answers 0.
int CElectricDrawDlg::JusticeUnitSystemRight() {
  if (g_pProject == nullptr) return 1;
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    if (!FileExists(WiringImagePath(*pSystem, L".emf"))) {
      CString szText;
      szText.Format(L"%s%s", pSystem->m_szSystemName.GetString(),
                    wiring::GetString(L"system haven't finished piping drawing").GetString());
      _3MessageBox(szText);
      return 0;
    }
  }
  return 1;
}

// Answers 1 when nothing had to be drawn or all was written, and 0 after a cancel or a failed
// write. Without a project or an editor window there is nothing to do, which counts as 1.
int CElectricDrawDlg::MakeMissingImages(const std::unordered_set<const CUnitSystem*>* pCurrent) {
  if (g_pProject == nullptr || m_Editor.GetSafeHwnd() == nullptr) return 1;
  // With the set, a system not in it is drawn; without, a system whose
  // pictures are not the files written for it.
  std::vector<CUnitSystem*> toDraw;
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    if (pCurrent != nullptr ? pCurrent->count(pSystem) == 0 : !ResultPicturesAsWritten(*pSystem, RESULT_WIRING))
      toDraw.push_back(pSystem);
  }
  if (toDraw.empty()) return 1;
  // The window goes on answering between the systems and within each
  // system's drawing, and says which one is drawn.
  CProgressWnd progress;
  progress.Create(GetDesignMainWindow(), TranslateString(L"Calculating"));
  progress.GoModal(TranslateString(L"Progress"));
  progress.SetRange(0, static_cast<int>(toDraw.size()));
  CAnsweringWork answering(progress);
  int nResult = 1;
  // The systems are drawn for their pictures, not to be seen: the editor's
  // window is painted once, with the page's system, at the end.
  m_Editor.HoldPainting(true);
  for (CUnitSystem* pSystem : toDraw) {
    progress.SetText(TranslateString(L"Calculating") + L": " + pSystem->m_szSystemName);
    progress.StepIt();
    // Lets the window handle its messages, a press on Cancel among them, so the state is asked
    // right after and before the next drawing starts.
    answering.Answer();
    // Cancelled: the pictures written stand (each whole, made from its
    // system's state); no result follows.
    if (answering.Cancelled()) {
      nResult = 0;
      break;
    }
    // Drawn from the system's tree as the page draws it when it shows (the
    // picture's drawing draws it).
    m_Editor.m_pUnitSystem = pSystem;
    CString szFailed;
    const DWORD nError = m_Editor.CreateBMP(&szFailed);
    if (nError == ERROR_SUCCESS) continue;
    // The picture as a person finds it, and why.
    CString szText;
    szText.Format(TranslateString(L"\"The wiring diagram of %s could not be written to %s.\"").GetString(),
                  pSystem->m_szSystemName.GetString(), port::DisplayPath(szFailed.str()).c_str());
    szText += L" " + WriteFailureReason(nError);
    // The progress window is taken down before the message is shown, so the two do not stand over
    // each other; the handle test after the loop allows for it being gone.
    progress.DestroyWindow();
    _3MessageBox(szText);
    nResult = 0;
    break;
  }
  // A cancel during the last system's drawing comes after the loop's own check and would otherwise
  // pass as success.
  if (answering.Cancelled()) nResult = 0;
  if (progress.GetSafeHwnd() != nullptr) progress.DestroyWindow();
  // Painting has to be released before the page's system is drawn again, since that last drawing
  // is the one meant to be seen.
  m_Editor.HoldPainting(false);
  // The editor holds the piping page's system again, as the page shows it.
  m_Editor.DrawAllEquipmentMap();
  return nResult;
}

// ---------------------------------------------------------------- the editor

BEGIN_MESSAGE_MAP(CElectricDrawEditor, CDrawEditor)
  ON_WM_SHOWWINDOW()
  ON_COMMAND(ID_ELECTRIC_SYSTEM_MANAGER, &CElectricDrawEditor::OnMenuSystemManager)
  ON_COMMAND(ID_ELECTRIC_PRINT, &CElectricDrawEditor::OnMenuPrint)
  ON_COMMAND(ID_ELECTRIC_PREVIEW, &CElectricDrawEditor::OnMenuPreview)
END_MESSAGE_MAP()

CElectricDrawEditor::CElectricDrawEditor() {
  // Registered on construction, before any window exists, so users of the global still have to
  // check the window handle.
  g_pElectricDrawEditor = this;
  m_pOutEntity = nullptr;
}

// Only the lists of pointers are emptied. The symbols were handed over through AddObject and are
// not deleted here.
CElectricDrawEditor::~CElectricDrawEditor() {
  m_EntityArray.RemoveAll();
  m_MSEntityArray.RemoveAll();
  m_AhuBoxEntityArray.RemoveAll();
  m_LineArray.RemoveAll();
  m_TextArray.RemoveAll();
  m_pOutEntity = nullptr;
  if (g_pElectricDrawEditor == this) g_pElectricDrawEditor = nullptr;
}

// Rebuilds the diagram on hiding as well as on showing, since bShow is not asked.
void CElectricDrawEditor::OnShowWindow(BOOL bShow, UINT nStatus) {
  DrawAllEquipmentMap();
  CWnd::OnShowWindow(bShow, nStatus);
}

// Has to be called while the system still exists, because RemoveAllEntity walks its nodes. The two
// members are tested apart: m_pDiagramSystem is the system the symbols were built from,
// m_pUnitSystem the one to draw next, and they can differ.
void CElectricDrawEditor::ForgetSystem(CUnitSystem* pSystem) {
  if (pSystem != nullptr && m_pDiagramSystem == pSystem) RemoveAllEntity();
  if (m_pUnitSystem == pSystem) m_pUnitSystem = nullptr;
}

// For use after the project's nodes are gone. RemoveAllEntity cannot serve here, as it reads the
// system's node list and writes to the nodes.
void CElectricDrawEditor::ForgetProject() {
  // The nodes are already gone: no symbol may write into them.
  for (int i = 0; i < m_EntityArray.GetSize(); i++)
    if (auto* pIn = dynamic_cast<CElectricInEntity*>(m_EntityArray[i])) pIn->m_pMap = nullptr;
  if (CContainer* pObjects = GetDiagramEntityContainer()) pObjects->RemoveAll();
  m_pOutEntity = nullptr;
  m_EntityArray.RemoveAll();
  m_MSEntityArray.RemoveAll();
  m_AhuBoxEntityArray.RemoveAll();
  m_LineArray.RemoveAll();
  m_TextArray.RemoveAll();
  m_pUnitSystem = nullptr;
  // Keeps the next RemoveAllEntity from walking a system that no longer exists.
  m_pDiagramSystem = nullptr;
  // The images are named by position: another project's would pass the
  // check before the results and stand in its reports.
  const CString szFolder = ResultFolder() + L"\\image\\";
  for (const wchar_t* szPattern : {L"*_Electric.emf", L"*_Electric.bmp"}) {
    WIN32_FIND_DATAW data{};
    HANDLE hFind = FindFirstFileW(szFolder + szPattern, &data);
    // No file of this pattern; the other pattern is still tried.
    if (hFind == INVALID_HANDLE_VALUE) continue;
    do {
      DeleteFileW(szFolder + data.cFileName);
    } while (FindNextFileW(hFind, &data));
    FindClose(hFind);
  }
}

// Takes the diagram down and undoes the links from nodes to symbols. Must run before
// m_pDiagramSystem is changed, because that member tells which nodes the symbols belong to.
void CElectricDrawEditor::RemoveAllEntity() {
  // A node the piping editor deleted since the build is no longer in the
  // system: its symbol writes nothing back.
  std::unordered_set<const void*> nodes;
  if (m_pDiagramSystem != nullptr)
    for (CEquipmentMap* pNode : m_pDiagramSystem->m_EquipmentAr) nodes.insert(pNode);
  // Compares addresses only and does not follow the pointer, so it can be asked about a node that
  // was deleted. Without a diagram system the set is empty and no node is written to.
  auto alive = [&](const void* pNode) { return pNode != nullptr && nodes.count(pNode) != 0; };
  if (m_pOutEntity != nullptr && alive(m_pOutEntity->m_pMap)) m_pOutEntity->m_pMap->m_pElectricOutEntity = nullptr;
  for (int i = 0; i < m_EntityArray.GetSize(); i++) {
    if (auto* pIn = dynamic_cast<CElectricInEntity*>(m_EntityArray[i])) {
      if (alive(pIn->m_pMap)) {
        // The symbol's place is saved in the node before the link is cut, so a dragged position is
        // not lost with the symbol.
        pIn->m_pMap->SetElectricPoint(pIn->m_pt.x, pIn->m_pt.y);
        pIn->m_pMap->m_pElectricInEntity = nullptr;
      }
    } else if (auto* pAhu = dynamic_cast<CElectricAhuEntity*>(m_EntityArray[i])) {
      if (alive(pAhu->m_pMap)) {
        pAhu->m_pMap->SetElePoint(pAhu->m_pt);
        pAhu->m_pMap->m_pElectricAhuEntity = nullptr;
      }
    }
  }
  for (int i = 0; i < m_MSEntityArray.GetSize(); i++)
    if (alive(m_MSEntityArray[i]->m_pMap)) m_MSEntityArray[i]->m_pMap->m_pElectricMSEntity = nullptr;
  // Lines and texts are taken out one by one while the container still holds them; the lists are
  // emptied with them so no old pointer is left for later use.
  RemoveLines();
  for (int i = 0; i < m_AhuBoxEntityArray.GetSize(); i++)
    if (alive(m_AhuBoxEntityArray[i]->m_pMap)) m_AhuBoxEntityArray[i]->m_pMap->m_pElectricAhuBoxEntity = nullptr;
  for (int i = 0; i < m_TextArray.GetSize(); i++) RemoveAt(m_TextArray[i]);
  m_TextArray.RemoveAll();
  // The framework's own emptying would also reset the zoom.
  if (CContainer* pObjects = GetDiagramEntityContainer()) pObjects->RemoveAll();
  m_pOutEntity = nullptr;
  m_EntityArray.RemoveAll();
  m_MSEntityArray.RemoveAll();
  m_AhuBoxEntityArray.RemoveAll();
  m_pDiagramSystem = nullptr;
}

void CElectricDrawEditor::RemoveLines() {
  for (int i = 0; i < m_LineArray.GetSize(); i++) RemoveAt(m_LineArray[i]);
  m_LineArray.RemoveAll();
}

// The symbols are painted off screen first, so their link points are known even if the window does
// not paint.
void CElectricDrawEditor::Repaint() {
  PaintSymbols();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CElectricDrawEditor::PaintSymbols() {
  // The symbols work out their link points while they paint; a page being
  // shown (or a window nobody sees) may not paint at once, so they are
  // painted here too, at the editor's zoom, into a small memory canvas.
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return;
  CBitmap bitmap;
  // One pixel is enough: the painting runs for the link points and its image is thrown away.
  bitmap.CreateBitmap(1, 1, 1, 32, nullptr);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  // The window's own zoom is used so that the points worked out here agree with what the window
  // paints.
  const double z = GetZoom();
  CContainer* pObjects = GetDiagramEntityContainer();
  const int nCount = pObjects != nullptr ? pObjects->GetSize() : 0;
  for (int i = 0; i < nCount; i++) {
    CEntity* pObject = pObjects->GetAt(i);
    if (dynamic_cast<CElectricEntity*>(pObject) != nullptr) pObject->DrawObject(&dc, z);
  }
  // The old bitmap must go back before the function ends: locals are destroyed in reverse order,
  // so the new bitmap goes before the canvas, and a bitmap still selected cannot be deleted.
  dc.SelectObject(pOld);
}

// Takes over the piping page's current system. Without a piping page the diagram stays as it is.
void CElectricDrawEditor::DrawAllEquipmentMap() {
  if (g_pDrawingDlg == nullptr) return;
  m_pUnitSystem = g_pDrawingDlg->m_pUnitSystem;
  DrawSystem(m_pUnitSystem);
}

// The single place where a diagram is built, and its order is binding: old symbols off, zones
// marked, new symbols placed and updated, link points painted, lines drawn, note added. A null
// system leaves the present diagram standing.
void CElectricDrawEditor::DrawSystem(CUnitSystem* pSystem) {
  if (pSystem == nullptr) return;
  m_pUnitSystem = pSystem;
  // The product tables the nodes and lines ask for (the units' series, the
  // boxes' models, the wires) are read once for the whole drawing.
  const CProductTableRun tables;
  // Comes before the next assignment because it needs the previous system's nodes, and it sets
  // m_pDiagramSystem to null itself.
  RemoveAllEntity();
  m_pDiagramSystem = m_pUnitSystem;
  // The zones' drawing units are not stored: they are marked anew.
  for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr)
    if (CInUnitMap* pIn = AsInUnit(pNode)) pIn->RefreshDrawControlFlag();
  ShowElectricMaps();
  for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr) {
    if (pNode == nullptr) continue;
    switch (pNode->getType()) {
      case EQUIPMENT_IN:
      case EQUIPMENT_OUT:
      case EQUIPMENT_MS:
      case EQUIPMENT_AHU:
      case EQUIPMENT_AHUBOX: pNode->UpdateElectricEntity(); break;
      default: break;
    }
  }
  // The lines start and end at link points, and those exist only after the symbols have been
  // painted.
  Repaint();
  DrawPipes();
  // Comes after the lines, since the note is placed below the extent of what has been drawn.
  DrawNoticeText();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CElectricDrawEditor::ShowElectricMaps() {
  if (m_pUnitSystem == nullptr) return;
  if (m_pUnitSystem->IsHaveMSBox())
    ShowElectricMapsIncludeMS();
  else
    ShowElectricMapsNoIncludeMS();
}

// Looks at node 0 only, so the outdoor unit has to stand first in the system; any other node there
// gives no outdoor symbol. The callers have already made sure the system is not empty.
void CElectricDrawEditor::AddOutEntity() {
  auto* pOut = dynamic_cast<COutUnitMap*>(m_pUnitSystem->GetEquipmentMap(0));
  if (pOut == nullptr || pOut->m_pElectricOutEntity != nullptr) return;
  m_pOutEntity = pOut->CreateElectricEntity();
  AddObject(m_pOutEntity);
}

// The node always takes the new point, but a symbol is made only if it has none; one that already
// exists is not moved or added again here.
void CElectricDrawEditor::PlaceInUnit(CInUnitMap* pUnit, CPoint pt) {
  pUnit->SetElectricPoint(pt.x, pt.y);
  if (pUnit->m_pElectricInEntity != nullptr) return;
  CElectricInEntity* pEntity = pUnit->CreateElectricEntity();
  m_EntityArray.Add(pEntity);
  pEntity->SetPoint(pUnit->GetElePoint());
  AddObject(pEntity);
}

// Each box stands in the left column with its units to the right, the first unit level with the
// box.
void CElectricDrawEditor::ShowElectricMapsIncludeMS() {
  if (m_pUnitSystem == nullptr || m_pUnitSystem->GetEquipmentMapCount() == 0) return;
  AddOutEntity();
  int y = kStartY;
  int nPrevious = 1;
  for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr) {
    if (pNode == nullptr || pNode->getType() != EQUIPMENT_MS) continue;
    auto* pBox = static_cast<CMSMap*>(pNode);
    if (pBox->m_pElectricMSEntity != nullptr) continue;
    CElectricMSEntity* pSymbol = pBox->CreteElectricMSEntity();
    pSymbol->SetTitle(pBox->getModel());
    // Moves down by the rows the previous box used. A first box at 148 with three units fills 148,
    // 248 and 348, so the next box stands at 448; a box with no unit or one still takes one row.
    y += kRow * nPrevious;
    pSymbol->SetPoint(CPoint(kColumnX, y));
    m_MSEntityArray.Add(pSymbol);
    AddObject(pSymbol);

    CEquipmentMapArray arUnits;
    GetMSLinkedInUnits(pBox, arUnits);
    // The order of this array becomes the order of the rows, so units of one zone have to be
    // brought together before rows are given out.
    GroupByControlZone(arUnits);
    int nRow = 0;
    for (CEquipmentMap* pUnit : arUnits) {
      const CPoint pt(kUnitColumnX, y + kRow * nRow);
      if (CInUnitMap* pIn = AsInUnit(pUnit)) {
        PlaceInUnit(pIn, pt);
      } else if (CAHUBoxMap* pKit = AsKit(pUnit)) {
        pKit->SetElePoint(pt);
        if (pKit->m_pElectricAhuBoxEntity == nullptr) {
          CElectricAhuBoxEntity* pKitSymbol = pKit->CreateElectricEntity();
          m_AhuBoxEntityArray.Add(pKitSymbol);
          pKitSymbol->SetPoint(pt);
          AddObject(pKitSymbol);
        }
      } else {
        // Other kinds of node get no symbol and use up no row.
        continue;
      }
      nRow++;
    }
    nPrevious = nRow > 1 ? nRow : 1;
  }
}

// Without boxes the units stand in one column, a row each, with the members of a zone together.
void CElectricDrawEditor::ShowElectricMapsNoIncludeMS() {
  if (m_pUnitSystem == nullptr || m_pUnitSystem->GetEquipmentMapCount() == 0) return;
  AddOutEntity();
  int y = kStartY;
  CEquipmentMapArray arPlaced;
  for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr) {
    if (CInUnitMap* pIn = AsInUnit(pNode)) {
      // A unit may have been placed earlier with its zone, so arPlaced is asked before a row is
      // given. Units without a model record get no symbol.
      if (pIn->m_pUnit == nullptr || IsHaveEquipmentMap(pIn, arPlaced)) continue;
      CEquipmentMapArray arZone;
      if (pIn->GetSameZoneUnitsOfMS(arZone)) {
        arPlaced.Add(pIn);
        y += kRow;
        PlaceInUnit(pIn, CPoint(kColumnX, y));
        continue;
      }
      // For A and C in one zone and B in another, stored as A, B, C, the rows are A 148, C 248, B
      // 348. When the outer loop reaches C, it is already in arPlaced.
      for (CEquipmentMap* pZoneNode : arZone) {
        CInUnitMap* pZoneUnit = AsInUnit(pZoneNode);
        if (pZoneUnit == nullptr || IsHaveEquipmentMap(pZoneUnit, arPlaced)) continue;
        arPlaced.Add(pZoneUnit);
        y += kRow;
        PlaceInUnit(pZoneUnit, CPoint(kColumnX, y));
      }
    } else if (pNode != nullptr && pNode->getType() == EQUIPMENT_AHU) {
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      y += kRow;
      CAhuBoxArray arKits;
      GetAllAhuBoxOfLinkAhu(pAhu, arKits);
      for (int k = 0; k < arKits.GetSize(); k++) {
        CAHUBoxMap* pKit = AsKit(arKits[k]);
        if (pKit == nullptr) continue;
        // Kits stand side by side, 200 apart, with the air handler after the last. Two kits take x
        // 497 and 697, and the air handler 897.
        const CPoint pt(kColumnX + 200 * k, y);
        pKit->SetElePoint(pt);
        CElectricAhuBoxEntity* pKitSymbol = pKit->CreateElectricEntity();
        m_AhuBoxEntityArray.Add(pKitSymbol);
        pKitSymbol->SetPoint(pt);
        AddObject(pKitSymbol);
      }
      const CPoint pt(kColumnX + 200 * static_cast<int>(arKits.GetSize()), y);
      pAhu->SetElePoint(pt);
      if (pAhu->m_pElectricAhuEntity == nullptr) {
        CElectricAhuEntity* pSymbol = pAhu->CreateElectricEntity();
        m_EntityArray.Add(pSymbol);
        pSymbol->SetPoint(pt);
        AddObject(pSymbol);
      }
    }
  }
}

// Adds the note only if the configuration switch is on. It goes into m_TextArray too, which
// RemoveAllEntity uses to take it out again.
void CElectricDrawEditor::DrawNoticeText() {
  if (!wiring::ConfigSwitch("is_enable_draw_notice_for_eletric_diagram")) return;
  // Measured before the note is added, so the note does not count towards its own place.
  const CRect rcExtent = CalculateRect(TRUE);
  auto* pText = new CDrawTextMap(TranslateString(kNotice));
  // With an extent 70000 wide, a bottom at 35000 and zoom 1, the note starts at (20, 1020) and is
  // 1700 wide: 35000 / 35 + 20 and 70000 / 35 - 300.
  pText->SetPoint(CPoint(20, static_cast<int>(rcExtent.bottom / 35 + 20 * GetZoom())), rcExtent.Width() / 35 - 300);
  AddObject(pText);
  m_TextArray.Add(pText);
}

CString WiringImagePath(const CUnitSystem& system, const wchar_t* szExtension) {
  return ResultPicturePath(system, RESULT_WIRING, szExtension);
}

CString CElectricDrawEditor::GetImagePath(const wchar_t* szExtension) const {
  return m_pUnitSystem != nullptr ? WiringImagePath(*m_pUnitSystem, szExtension)
                                  : ResultFolder() + L"\\image\\_Electric" + szExtension;
}

// Draws the current system anew and writes both pictures. Answers ERROR_SUCCESS or the reason of
// the failure, with the failed file's path in pszFailed if one is given; without a system there is
// nothing to write, and that counts as success.
DWORD CElectricDrawEditor::CreateBMP(CString* pszFailed) {
  if (m_pUnitSystem == nullptr) return ERROR_SUCCESS;
  const CString szEmf = GetImagePath(L".emf");
  const bool bFolder = MakeResultFolderPath(ResultFolder() + L"\\image");
  // Taken at once, since later calls may overwrite the thread's last error.
  const DWORD nFolderError = bFolder ? ERROR_SUCCESS : GetLastError();
  const double dbZoom = GetZoom();
  // The system drawn last, whichever the piping page shows.
  CUnitSystem* pSystem = m_pUnitSystem;
  // Without a paint between; at zoom 1 the picture built for the image is
  // the window's.
  EnableRedraw(FALSE);
  // The picture is made at zoom 1, so the window's zoom does not change what is written.
  SetZoom(1.0);
  DrawSystem(pSystem);
  // The bitmap twin is made again only when the metafile comes out otherwise
  // and the twin is the one written with the metafile there.
  CBitmapTwin twin(szEmf, ResultPicturesBeforeWriting(*pSystem, RESULT_WIRING));
  const BOOL bMeta = ExploreToBmp(szEmf);
  // If the folder could not be made, its error is the real cause and is preferred to that of the
  // failed write.
  DWORD nError = bMeta ? ERROR_SUCCESS : bFolder ? GetLastError() : nFolderError;
  SetZoom(dbZoom);
  // The link points depend on the zoom, so the diagram is built again for the window. At zoom 1
  // the one just drawn already fits.
  if (dbZoom != 1.0) DrawSystem(pSystem);
  EnableRedraw(TRUE);
  // A picture not written (an older one may stand there) is named, and why.
  CString szFailed = szEmf;
  bool bWritten = bMeta != FALSE;
  if (bWritten) {
    // The diagram is back as the window shows it: the window may answer.
    AnswerIfDue();
    // Cleared so that an error read after a failed Refresh belongs to it and is not left over from
    // earlier calls.
    SetLastError(ERROR_SUCCESS);
    bWritten = twin.Refresh() != 0;
    if (!bWritten) {
      nError = GetLastError();
      szFailed = GetImagePath(L".bmp");
    }
  }
  // The results may show these pictures while the system stays in the state
  // they were drawn from.
  if (bWritten) {
    NoteResultMade(*pSystem, RESULT_WIRING);
    return ERROR_SUCCESS;
  }
  // A failed write withdraws the mark, so that pictures left from before do not count as made from
  // the present state.
  ForgetResultMade(*pSystem, RESULT_WIRING);
  if (pszFailed != nullptr) *pszFailed = szFailed;
  // A failure without a code must not come out as ERROR_SUCCESS, which MakeMissingImages takes to
  // mean written.
  return nError != ERROR_SUCCESS ? nError : ERROR_WRITE_FAULT;
}

void CElectricDrawEditor::OnMenuPrint() {
  if (m_pUnitSystem == nullptr) return;
  // The printing reads the bitmap file and not the window, so the file is made first.
  CreateBMP();
  PrintBitmap(GetImagePath(L".bmp"));
}

void CElectricDrawEditor::OnMenuPreview() {
  if (m_pUnitSystem == nullptr) return;
  CreateBMP();
  const CString szBmp = GetImagePath(L".bmp");
  if (!FileExists(szBmp)) return;
  // The image viewer is not waited for.
  ShowWrittenFile(szBmp);
}

void CElectricDrawEditor::OnMenuSystemManager() {
  if (g_pPipingWindows != nullptr) g_pPipingWindows->ToggleSystemManager();
}

// Each item is found by its command id and given its translated text before the menu is shown.
void CElectricDrawEditor::OnRButtonUp(UINT /*nFlags*/, CPoint point) {
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MENU_ELECTRIC)) return;
  BCMenu* pPopup = menu.GetSubMenu(0);
  if (pPopup == nullptr) return;
  pPopup->ModifyODMenu(TranslateString(L"System manager"), ID_ELECTRIC_SYSTEM_MANAGER, RGB(52, 174, 204), RGB(0, 0, 0), -1);
  pPopup->ModifyODMenu(TranslateString(L"Print"), ID_ELECTRIC_PRINT, RGB(52, 174, 204), RGB(0, 0, 0), -1);
  pPopup->ModifyODMenu(TranslateString(L"Preview"), ID_ELECTRIC_PREVIEW, RGB(52, 174, 204), RGB(0, 0, 0), -1);
  // TrackPopupMenu expects screen coordinates, while the mouse message gives client ones.
  ClientToScreen(&point);
  pPopup->TrackPopupMenu(TPM_LEFTBUTTON, point.x, point.y, this);
}

// A drag may have moved symbols, so the lines are drawn again on every release of the left button.
void CElectricDrawEditor::OnLButtonUp(UINT nFlags, CPoint point) {
  DrawPipes();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  CDrawEditor::OnLButtonUp(nFlags, point);
}

void CElectricDrawEditor::OnRButtonDown(UINT nFlags, CPoint point) { CDrawEditor::OnRButtonDown(nFlags, point); }

void CElectricDrawEditor::ModifyLinkedPositions() {
  CContainer* pObjects = GetDiagramEntityContainer();
  // Only selected symbols are followed. The count is read on each pass, and a missing container
  // ends the loop at once.
  for (int i = 0; pObjects != nullptr && i < pObjects->GetSize(); i++)
    if (pObjects->GetAt(i)->IsSelected()) AdjustLinkedObjects(pObjects->GetAt(i));
}

// Moves each air handler's piping symbol to the right by 100 for every linked kit and takes the
// same point into the wiring diagram. With two kits, a symbol at x 300 goes to 500, its y
// unchanged.
void CElectricDrawEditor::ModifyelectricAhuMapPoint() {
  if (m_pUnitSystem == nullptr) return;
  for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr) {
    if (pNode == nullptr || pNode->getType() != EQUIPMENT_AHU) continue;
    auto* pAhu = static_cast<CAHUMap*>(pNode);
    CEquipmentEntity* pSymbol = pAhu->m_pDrawAHUMap;
    if (pSymbol == nullptr) continue;
    CAhuBoxArray arKits;
    GetAllAhuBoxOfLinkAhu(pAhu, arKits);
    const CPoint pt(pSymbol->m_pt.x + 100 * static_cast<int>(arKits.GetSize()), pSymbol->m_pt.y);
    pAhu->SetElePoint(pt);
    pSymbol->MoveTo(pt.x, pt.y);
    pAhu->UpdateElectricEntity();
  }
}
