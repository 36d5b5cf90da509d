/*
 * Keeps the piping picture in step with the tree of a unit system: the nodes are laid out from the
 * outdoor unit, their symbols are made once and moved afterwards, and pipe lines and texts are
 * made anew at each rebuild. Clicks go the other way: a point becomes an entity, the entity its
 * node and its menu, and the chosen command works on the node behind m_pContextEntity. Commands
 * change the tree and then call DrawAllEquipmentMap to bring the picture after it. A system must
 * be given up through ForgetSystem while it still lives, since the symbols and lines are tied to
 * its nodes.
 */
#include "DrawEquipmentEditor.h"

#include <functional>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "AhuRules.h"
#include "AnsweringWork.h"
#include "BCMenu.h"
#include "Bitmaps.h"
#include "CapacityTableDlg.h"
#include "CorselModule.h"
#include "DiagramContainer.h"
#include "PipeEditorRes.h"
#include "DrawingDlg.h"
#include "EquipmentSymbols.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "DesignMessageBoxes.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "OutUnitMap.h"
#include "PipeLineEntity.h"
#include "PipingWindows.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "Project.h"
#include "ProjectWindow.h"
#include "PropertyDialogs.h"
#include "ResultFolder.h"
#include "UnitSystem.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

// The editor's menus and its drag cursor, resources of the design library.
const port::ResourceModule s_DrawEquipmentEditorResources(
    port::ThisModule(), {},
    {
        MENU(IDR_MENU_EQUIPMENT,
             {
                 POPUP(L"ODUT",
                       {MENUITEM(L"EDIT", ID_MENU_EDIT), MENUITEM(L"DEL", ID_MENU_DEL_OUT), MENUITEM_SEPARATOR(),
                        MENUITEM(L"CapacityTable", ID_OUT_CAPACITYTABLE),
                        MENUITEM(L"FirstBranchCalMethod", ID_OUT_FIRSTBRANCHCALMETHOD)}),
                 POPUP(L"MP2", {MENUITEM(L"EDIT", ID_MENU_EDIT), MENUITEM_SEPARATOR(), MENUITEM(L"DEL", ID_MENU_DEL),
                                MENUITEM(L"INSERT", ID_MENU_INSERT_MP2)}),
                 POPUP(L"paste",
                       {MENUITEM(L"PASTE", ID_MENU_PASTE), MENUITEM(L"PASTE MsBox", ID_MENU_PASTE_MSBOX),
                        MENUITEM(L"PASTE MP2", ID_MENU_PASTE_MP2), MENUITEM(L"PASTE MP4", ID_MENU_PASTE_MP4),
                        MENUITEM(L"Insert branch", ID_MENU_INSERT_MP2), MENUITEM(L"AHU Box", ID_MENU_AHU_BOX)}),
                 POPUP(L"IN",
                       {MENUITEM(L"COPY", ID_MENU_COPY), MENUITEM(L"PASTE", ID_MENU_PASTE),
                        MENUITEM(L"PASTE MsBox", ID_MENU_PASTE_MSBOX), MENUITEM(L"PASTE MP2", ID_MENU_PASTE_MP2),
                        MENUITEM(L"PASTE MP4", ID_MENU_PASTE_MP4), MENUITEM_SEPARATOR(), MENUITEM(L"DEL", ID_MENU_DEL),
                        MENUITEM_SEPARATOR(), MENUITEM(L"EDIT", ID_MENU_EDIT),
                        MENUITEM(L"Insert branch", ID_MENU_INSERT_MP2), MENUITEM(L"AHU Box", ID_MENU_AHU_BOX),
                        MENUITEM(L"KWS Ahu", ID_IN_KWSAHU)}),
                 POPUP(L"MP4", {MENUITEM(L"COPY", ID_MENU_COPY), MENUITEM_SEPARATOR(), MENUITEM(L"EDIT", ID_MENU_EDIT),
                                MENUITEM(L"DEL", ID_MENU_DEL)}),
                 POPUP(L"AHU", {MENUITEM(L"Delete AHU Branch", ID_MENU_DELETE_AHU_BRANCH)}),
                 POPUP(L"AhuBox", {MENUITEM(L"AHU Box", ID_MENU_AHU_BOX)}),
             }),
        MENU(IDR_MENU_DRAW,
             {
                 POPUP(L"DRAW",
                       {MENUITEM(L"CAL", ID_MENU_CAL), MENUITEM(L"3TO2", ID_MENU_3TO2), MENUITEM_SEPARATOR(),
                        MENUITEM(L"RESULT", ID_MENU_SHOW_RESULT), MENUITEM(L"MANAGER", ID_MENU_SYSTEM_MANAGER),
                        MENUITEM_SEPARATOR(), MENUITEM(L"ShowLoad", ID_MENU_SHOW_LOAD),
                        MENUITEM(L"Auto Cal AHU", ID_MENU_AUTO_CAL_AHU),
                        MENUITEM(L"Show Room Label", ID_MENU_SHOW_ROOM), MENUITEM_SEPARATOR(),
                        MENUITEM(L"PRINT", ID_MENU_PRINT), MENUITEM_SEPARATOR(), MENUITEM(L"preview", ID_MENU_PREVIEW)}),
             }),
    },
    {
        // A hand carrying a small box: the palette item being placed.
        CURSOR(IDC_CURSOR_DRAG, 1, 1,
               {
                   L"##              ",
                   L"#o#             ",
                   L"#oo#            ",
                   L"#ooo#           ",
                   L"#oooo#          ",
                   L"#ooooo#         ",
                   L"#oooooo#        ",
                   L"#ooooooo#       ",
                   L"#oooo#####      ",
                   L"#oo#oo#         ",
                   L"#o# #oo# #######",
                   L"##  #oo# #ooooo#",
                   L"     #oo##ooooo#",
                   L"     #oo##ooooo#",
                   L"      ## #ooooo#",
                   L"         #######",
               }),
    });

// A text of the editor translated with an empty default; the key itself
// without a language.
CString MenuText(const wchar_t* szKey) {
  if (g_pLanguage == nullptr) return szKey;
  return g_pLanguage->_GETString(szKey, CString());
}

// Offers an item of the popup: its text replaced, drawn in the editor's colours.
void Offer(BCMenu* pMenu, UINT nID, const CString& szText) {
  pMenu->ModifyODMenu(szText, nID, kPipingMenuFill, RGB(0, 0, 0), -1);
}

bool IsEmptyOutlet(const CEquipmentMap* pNode) { return pNode != nullptr && pNode->getType() == EQUIPMENT_NIL; }

// The symbol of an empty outlet in the picture: made and added once, moved to
// the outlet afterwards.
void ShowEmptyOutlet(CDrawEquipmentEditor& editor, CEquipmentMap* pOutlet) {
  // A slot may hold equipment as well as an empty outlet. This test lets callers pass any slot,
  // null included, and it is what the cast below rests on.
  if (!IsEmptyOutlet(pOutlet)) return;
  auto* pEmpty = static_cast<CNILUnitMap*>(pOutlet);
  if (pEmpty->m_pDrawNILUnitMap == nullptr)
    editor.AddObject(pEmpty->CreateDrawEntity());
  else
    pEmpty->m_pDrawNILUnitMap->SetPoint(pEmpty->m_LeftPt);
}

// Outlets numbered above the count of a box: an empty outlet's symbol leaves
// the picture; equipment leaves the system with its subtree, and a new empty
// outlet without symbol takes its place. Outlets within the count show their
// empty outlet.
void ApplyOutletCount(CDrawEquipmentEditor& editor, CEquipmentMap* pBox, CEquipmentMap** arSlots[], int nFirst,
                      int nLast, int nCount) {
  // With a count of 4 on a box whose slots run from 2 to 6, outlets 2, 3 and 4 show their empty
  // outlet if they have one, while 5 and 6 are cleared. Outlet 1 is not passed in: the callers
  // show it themselves, whatever the count.
  for (int k = nFirst; k <= nLast; k++) {
    // A reference to the box's own member, reached through the array of addresses, so that the
    // assignment below changes the box and not a copy.
    CEquipmentMap*& slot = *arSlots[k - nFirst];
    if (k <= nCount) {
      ShowEmptyOutlet(editor, slot);
      continue;
    }
    if (slot == nullptr) continue;
    if (IsEmptyOutlet(slot)) {
      // Only the symbol goes; the empty outlet stays in its slot, and ShowEmptyOutlet gives it a
      // symbol again when the count is raised.
      RemovePipingSymbol(slot);
    } else if (CEntity* pSymbol = TranslateDiagramEntity(slot)) {
      if (CUnitSystem* pSystem = editor.m_pUnitSystem) pSystem->DeleteEquipmentMap(pSymbol);
      // The slot is written after the system has removed the old subtree, so the box keeps no
      // pointer to a node that has left the system.
      slot = new CNILUnitMap(pBox);
    }
  }
}

// The property dialog of a symbol has its window.
bool HasDialogWindow(CPropertyDlg* pDialog) { return pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr; }

// Each symbol class keeps its node in a member of its own type, so the classes are tried one by
// one. A new symbol class needs a line here, otherwise its symbols yield null and the commands
// find no node behind them. Texts and pipe lines yield null as well.
CEquipmentMap* NodeOfSymbol(CEntity* pEntity) {
  auto* pSymbol = dynamic_cast<CEquipmentEntity*>(pEntity);
  if (pSymbol == nullptr) return nullptr;
  if (auto* p = dynamic_cast<CDrawOutMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawInMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawMp2Map*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawMp4Map*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawMSMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawNILUnitMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawAHUBoxMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawAHUMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawAHUMP2Map*>(pEntity)) return p->m_pMap;
  return nullptr;
}

// Symbols and pipe lines answer with their own kind. A null pointer or an entity of another class
// gives -2, the value the Delete key's handler also uses for a missing context entity.
int KindOf(CEntity* pEntity) {
  if (auto* pSymbol = dynamic_cast<CEquipmentEntity*>(pEntity)) return pSymbol->GetKind();
  if (auto* pLine = dynamic_cast<CPipeLineEntity*>(pEntity)) return pLine->m_nKind;
  return -2;
}

}  // namespace

// Set by the constructor and given back by the destructor; null while no editor exists, so users
// must test it.
CDrawEquipmentEditor* g_pDrawEquipmentEditor = nullptr;

// Opens the file's own lookup to the editor's commands that are kept elsewhere, such as deletion.
CEquipmentMap* CDrawEquipmentEditor::NodeOfEntity(CEntity* pEntity) { return NodeOfSymbol(pEntity); }

int CDrawEquipmentEditor::KindOfEntity(CEntity* pEntity) { return KindOf(pEntity); }


void EmptyDiagram(CDiagramEditor* pEditor) {
  // The entities go before the view's reset repaints the window.
  if (CContainer* pContainer = pEditor->GetDiagramEntityContainer()) pContainer->Clear();
  pEditor->Clear();
}

// The popups are tracked with this window as their owner, so a chosen item arrives here as a
// command. An item added to a menu does nothing until its ID has an entry in this map.
BEGIN_MESSAGE_MAP(CDrawEquipmentEditor, CDrawEditor)
  ON_WM_SHOWWINDOW()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONUP()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_COMMAND(ID_MENU_CAL, &ThisClass::OnMenuCal)
  ON_COMMAND(ID_MENU_SHOW_RESULT, &ThisClass::OnMenuShowResult)
  ON_COMMAND(ID_MENU_SYSTEM_MANAGER, &ThisClass::OnMenuSystemManager)
  ON_COMMAND(ID_MENU_PRINT, &ThisClass::OnMenuPrint)
  ON_COMMAND(ID_MENU_PREVIEW, &ThisClass::OnMenuPreview)
  ON_COMMAND(ID_OUT_CAPACITYTABLE, &ThisClass::OnOutCapacitytable)
  ON_COMMAND(ID_MENU_3TO2, &ThisClass::OnMenu3to2)
  ON_COMMAND(ID_MENU_SHOW_LOAD, &ThisClass::OnMenuShowLoad)
  ON_COMMAND(ID_MENU_INSERT_MP2, &ThisClass::OnMenuInsertMP2)
  ON_COMMAND(ID_MENU_AUTO_CAL_AHU, &ThisClass::OnMenuAutoCalAhu)
  ON_COMMAND(ID_MENU_SHOW_ROOM, &ThisClass::OnMenuShowRoom)
  ON_COMMAND(ID_MENU_AHU_BOX, &ThisClass::OnMenuAhuBox)
  ON_COMMAND(ID_IN_KWSAHU, &ThisClass::OnInKwsahu)
  ON_COMMAND(ID_MENU_DELETE_AHU_BRANCH, &ThisClass::OnMenuDeleteAhuBranch)
  ON_COMMAND(ID_OUT_FIRSTBRANCHCALMETHOD, &ThisClass::OnOutFirstbranchcalmethod)
  ON_COMMAND(ID_MENU_EDIT, &ThisClass::OnMenuEdit)
  ON_COMMAND(ID_MENU_COPY, &ThisClass::OnMenuCopy)
  ON_COMMAND(ID_MENU_PASTE, &ThisClass::OnMenuPaste)
  ON_COMMAND(ID_MENU_PASTE_MSBOX, &ThisClass::OnMenuPasteMSBox)
  ON_COMMAND(ID_MENU_PASTE_MP2, &ThisClass::OnMenuPasteMP2)
  ON_COMMAND(ID_MENU_PASTE_MP4, &ThisClass::OnMenuPasteMP4)
  ON_COMMAND(ID_MENU_DEL, &ThisClass::OnMenuDel)
  ON_COMMAND(ID_MENU_DEL_OUT, &ThisClass::OnMenuDelOut)
END_MESSAGE_MAP()

CDrawEquipmentEditor::CDrawEquipmentEditor() {
  RegisterPipingSymbols();
  // The two globals and the calculation's view all refer to this editor from here on; a second
  // editor would take the globals over from the first.
  g_pDrawEquipmentEditor = this;
  g_pPipingDiagram = this;
  m_pCalcView = this;
  // The picture follows the tree: the framework's keys (arrows, Delete, cut,
  // copy, paste, undo) would change entities behind the tree's back.
  SetKeyboardInterface(0);
}

CDrawEquipmentEditor::~CDrawEquipmentEditor() {
  m_PipeLineEntityAr.RemoveAll();
  m_TextEntityAr.RemoveAll();
  m_pContextEntity = nullptr;
  m_pCopyInUnitMap = nullptr;
  m_pCopyMSMap = nullptr;
  m_pCopyMP2Map = nullptr;
  m_pCopyMP4Map = nullptr;
  m_pCalcView = nullptr;
  // A global is cleared only when it still names this editor. One that has passed to a newer
  // editor must keep its value.
  if (g_pDrawEquipmentEditor == this) g_pDrawEquipmentEditor = nullptr;
  if (g_pPipingDiagram == this) g_pPipingDiagram = nullptr;
}

// Has to be called before the system is deleted, because DeleteAllEntityMap needs its nodes. A
// system that is not the shown one is left alone: SetUnitSystem took its symbols out when it
// stopped being shown.
void CDrawEquipmentEditor::ForgetSystem(CUnitSystem* pSystem) {
  if (m_pUnitSystem != pSystem) return;
  // The system is about to go: its nodes' symbols leave the picture with it.
  if (pSystem != nullptr) pSystem->DeleteAllEntityMap();
  RemoveLinesAndTexts();
  m_pUnitSystem = nullptr;
  if (g_pPipingWindows != nullptr) g_pPipingWindows->RefreshSystemManagerStatus();
}

// The two arrays only list entities that the diagram holds, so each one is first removed from the
// diagram and the list emptied afterwards. In the other order the lines would stay in the picture
// with nothing left to find them by.
void CDrawEquipmentEditor::RemoveLinesAndTexts() {
  for (INT_PTR i = 0; i < m_PipeLineEntityAr.GetSize(); i++) RemoveAt(m_PipeLineEntityAr[i]);
  m_PipeLineEntityAr.RemoveAll();
  for (INT_PTR i = 0; i < m_TextEntityAr.GetSize(); i++) RemoveAt(m_TextEntityAr[i]);
  m_TextEntityAr.RemoveAll();
  // A right click can make a pipe line or a text the context entity. If it was among those just
  // removed, the pointer would be left pointing at nothing.
  if (m_pContextEntity != nullptr && !IsHave(m_pContextEntity)) m_pContextEntity = nullptr;
}

void CDrawEquipmentEditor::ForgetProject() {
  ClearDiagram();
  m_pUnitSystem = nullptr;
  if (g_pPipingWindows != nullptr) g_pPipingWindows->RefreshSystemManagerStatus();
}

// The entities are already gone after the first call, so the lists are emptied without looking at
// what they held. RemoveLinesAndTexts would be wrong here, as it would hand removed entities to
// the diagram once more.
void CDrawEquipmentEditor::ClearDiagram() {
  EmptyDiagram(this);
  m_PipeLineEntityAr.RemoveAll();
  m_TextEntityAr.RemoveAll();
  m_pContextEntity = nullptr;
}

void CDrawEquipmentEditor::CalculateActualLoads(bool bWaterSeries) {
  if (bWaterSeries)
    CalculateWSeriealActiveLoad();
  else
    CalculateActiveLoad();
}

// ---- The tree and the picture ----

void CDrawEquipmentEditor::SetUnitSystem(CUnitSystem* pSystem) {
  // Only the shown system's nodes hold symbols: the one shown before gives
  // its symbols up, so none of its nodes keeps a symbol that a later emptying
  // of the picture frees. (A system is forgotten before it is deleted, so the
  // pointer held here is always a live system.)
  if (m_pUnitSystem != nullptr && m_pUnitSystem != pSystem) m_pUnitSystem->DeleteAllEntityMap();
  if (pSystem == nullptr) {
    // No system shown any more: neither the pointer nor the pipe lines, which
    // point into its nodes, may outlive a deleted system.
    RemoveLinesAndTexts();
    m_pUnitSystem = nullptr;
    return;
  }
  // Setting the system that is already shown is allowed and useful: its symbols stay, and the
  // rebuild moves them instead of making new ones.
  m_pUnitSystem = pSystem;
  AddOutUnit();
}

void CDrawEquipmentEditor::AddOutUnit() {
  CUnitSystem* pSystem = m_pUnitSystem;
  if (pSystem == nullptr) return;
  // A system without nodes gets its outdoor unit here. It becomes the first node of the list,
  // which DrawAllEquipmentMap relies on when it takes node 0 as the root of the layout.
  if (pSystem->GetEquipmentMapCount() == 0) {
    auto* pOut = new COutUnitMap();
    COutUnit& out = pSystem->m_OutUnit;
    pOut->SetBmpFile(out.GetBMPFile());
    // The project's prefix and the default number are joined without a space: a prefix of "O" with
    // the number 3 gives "O3". Without a project the unit keeps the number it has.
    if (g_pProject != nullptr) out.m_szNo.Format(L"%s%d", g_pProject->m_szOutdoorUnitPrefix.GetString(), GetDefaultOutNo());
    // The style comes from the catalogue's entry for this unit, or is 2 when no catalogue is
    // loaded. The system and its outdoor unit are given the same value.
    const int nStyle = g_pProductCatalogue != nullptr ? g_pProductCatalogue->GetIndexContent(&out).StyleCode() : 2;
    pSystem->m_nSystemStyle = nStyle;
    out.m_nStyle = nStyle;
    // A passing place only: the rebuild at the end of this method moves the root to (50, 80).
    pOut->MoveWindow(CPoint(20, 53));
    // The node needs its record before the rebuild, because PlaceNodeSymbols refuses an outdoor
    // unit without one and the picture would stay empty.
    pOut->SetOutUnit(&out);
    pSystem->AddEquipmentMap(pOut);
  }
  DrawAllEquipmentMap();
}

// Brings one node's symbol to the place the layout gave the node. False means that an outdoor or
// indoor unit has no record behind it, and ends the rebuild; null and kinds without a case of
// their own count as done.
bool CDrawEquipmentEditor::PlaceNodeSymbols(CEquipmentMap* pNode) {
  if (pNode == nullptr) return true;
  switch (pNode->getType()) {
    case EQUIPMENT_OUT: {
      auto* pOut = static_cast<COutUnitMap*>(pNode);
      if (pOut->GetOutUnit() == nullptr) return false;
      // The node's symbol pointer decides between making and moving. It must therefore be null
      // once the symbol has left the picture, which is why systems give their symbols up through
      // DeleteAllEntityMap.
      if (pOut->m_pDrawOutMap == nullptr)
        AddObject(pOut->CreateDrawEntity());
      else
        pOut->m_pDrawOutMap->MoveTo(pOut->m_LeftPt.x, pOut->m_LeftPt.y);
      // Empty outlets are shown by the node that holds them. Here and in the cases below, the call
      // does nothing when equipment sits in the outlet.
      ShowEmptyOutlet(*this, pOut->NEXTEQUIPMENT);
      return true;
    }
    case EQUIPMENT_IN: {
      auto* pIn = static_cast<CInUnitMap*>(pNode);
      if (pIn->m_pUnit == nullptr) return false;
      if (pIn->m_pDrawInMap == nullptr)
        AddObject(pIn->CreateDrawEntity());
      else
        pIn->m_pDrawInMap->MoveTo(pIn->m_LeftPt.x, pIn->m_LeftPt.y);
      return true;
    }
    case EQUIPMENT_AHU: {
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      if (pAhu->m_pDrawAHUMap == nullptr)
        AddObject(pAhu->CreateDrawEntity());
      else
        pAhu->m_pDrawAHUMap->MoveTo(pAhu->m_LeftPt.x, pAhu->m_LeftPt.y);
      return true;
    }
    case EQUIPMENT_AHUBOX: {
      auto* pKit = static_cast<CAHUBoxMap*>(pNode);
      if (pKit->m_pDrawAHUBoxMap == nullptr)
        AddObject(pKit->CreateDrawEntity());
      else
        pKit->m_pDrawAHUBoxMap->MoveTo(pKit->m_LeftPt.x, pKit->m_LeftPt.y);
      ShowEmptyOutlet(*this, pKit->NEXTEQUIPMENT);
      return true;
    }
    case EQUIPMENT_AHUMP2: {
      auto* pJoint = static_cast<CAHUMP2Map*>(pNode);
      if (pJoint->m_pDrawAHUMP2Map == nullptr)
        AddObject(pJoint->CreateDrawEntity());
      else
        pJoint->m_pDrawAHUMP2Map->MoveTo(pJoint->m_LeftPt.x, pJoint->m_LeftPt.y);
      ShowEmptyOutlet(*this, pJoint->NEXTEQUIPMENT);
      return true;
    }
    case EQUIPMENT_MS: {
      auto* pBox = static_cast<CMSMap*>(pNode);
      if (pBox->m_pDrawMSMap == nullptr) {
        AddObject(pBox->CreateDrawMSMap());
      } else {
        pBox->m_pDrawMSMap->SetPoint(pBox->m_LeftPt);
        // A property dialog that has its window is handed the node at each rebuild, so that it
        // does not go on showing the box as it was before the tree changed. The joint and the MP4
        // box below do the same.
        if (HasDialogWindow(pBox->m_pDrawMSMap->m_pDlg)) pBox->m_pDrawMSMap->m_pDlg->SetMSModel(pBox);
      }
      // The main outlet takes part only on a box with MAIN_MS set, while outlet 1 is shown on
      // every box. The count governs outlets 2 to 6.
      if (pBox->MAIN_MS) ShowEmptyOutlet(*this, pBox->NEXTEQUIPMENT_MAIN);
      ShowEmptyOutlet(*this, pBox->NEXTEQUIPMENT1);
      CEquipmentMap** arSlots[5] = {&pBox->NEXTEQUIPMENT2, &pBox->NEXTEQUIPMENT3, &pBox->NEXTEQUIPMENT4,
                                    &pBox->NEXTEQUIPMENT5, &pBox->NEXTEQUIPMENT6};
      ApplyOutletCount(*this, pBox, arSlots, 2, 6, pBox->GetCount());
      return true;
    }
    case EQUIPMENT_MP2: {
      auto* pJoint = static_cast<CMP2Map*>(pNode);
      if (pJoint->m_pDrawMp2Map == nullptr) {
        AddObject(pJoint->CreateDrawEntity());
      } else {
        pJoint->m_pDrawMp2Map->SetPoint(pJoint->m_LeftPt);
        if (HasDialogWindow(pJoint->m_pDrawMp2Map->m_pDlg)) pJoint->m_pDrawMp2Map->m_pDlg->SetBranchModel(pJoint);
      }
      ShowEmptyOutlet(*this, pJoint->LEFT_EQUIPMENT);
      ShowEmptyOutlet(*this, pJoint->RIGHT_EQUIPMENT);
      return true;
    }
    case EQUIPMENT_MP4: {
      auto* pBox = static_cast<CMP4Map*>(pNode);
      if (pBox->m_pDrawMp4Map == nullptr) {
        AddObject(pBox->CreateDrawMp4Map());
      } else {
        pBox->m_pDrawMp4Map->SetPoint(pBox->m_LeftPt);
        if (HasDialogWindow(pBox->m_pDrawMp4Map->m_pDlg)) pBox->m_pDrawMp4Map->m_pDlg->SetBranchModel(pBox);
      }
      ShowEmptyOutlet(*this, pBox->NEXTEQUIPMENT1);
      CEquipmentMap** arSlots[3] = {&pBox->NEXTEQUIPMENT2, &pBox->NEXTEQUIPMENT3, &pBox->NEXTEQUIPMENT4};
      // The same rule as for the MS box with fewer outlets: with a Count of 2, outlet 2 stays and
      // outlets 3 and 4 are cleared, together with any equipment that hangs on them.
      ApplyOutletCount(*this, pBox, arSlots, 2, 4, pBox->Count);
      return true;
    }
    default:
      return true;
  }
}

void CDrawEquipmentEditor::DrawObjects(CDC* dc, double zoom) const {
  // Nothing below names this object; it matters by its lifetime, which spans the base class's
  // drawing of all entities. It has to stay a named local declared before that call, since a
  // temporary would be gone before the drawing starts.
  const CProductTableRun tables;
  CDrawEditor::DrawObjects(dc, zoom);
}

CRect CDrawEquipmentEditor::GetObjectDrawnRect(const CEntity* obj) const {
  // A text entity draws only its text; a pipe line runs between the symbols
  // it joins (its rectangle is its label's handle) and writes its labels.
  if (dynamic_cast<const CDrawTextMap*>(obj) != nullptr || dynamic_cast<const CPipeLineEntity*>(obj) != nullptr)
    return CRect();
  return CDrawEditor::GetObjectDrawnRect(obj);
}

// The order of the steps matters. The layout must be finished before the symbols take their places
// from the nodes, the AHU joints must be shifted before the lines are drawn between the symbols,
// and old lines must go before new ones are added. With no system, no nodes or no container it
// returns early and leaves the picture as it was.
void CDrawEquipmentEditor::DrawAllEquipmentMap() {
  // The system manager's status lines follow the tree as it is now.
  if (g_pPipingWindows != nullptr) g_pPipingWindows->RefreshSystemManagerStatus();
  CUnitSystem* pSystem = m_pUnitSystem;
  if (pSystem == nullptr || pSystem->GetEquipmentMapCount() == 0) return;
  // Without a container the editor holds no picture to rebuild.
  if (GetDiagramEntityContainer() == nullptr) return;

  // 1. Lines and texts of the previous picture.
  RemoveLinesAndTexts();

  // 2. and 3. Numbers, then the layout from the outdoor unit's place.
  DrawAllEquipmentMapNo();
  CEquipmentMap* pRoot = pSystem->GetEquipmentMap(0);
  if (pRoot == nullptr) return;
  // The root's place fixes the whole picture, since CalculateNextEquipmentPoint lays out
  // everything below it from there. Places that nodes had before are not kept.
  pRoot->MoveWindow(CPoint(50, 80));
  pRoot->CalculateNextEquipmentPoint();

  // 4. The symbols at the nodes' places; a node without its record ends the
  // rebuild there. The node count is read on every step: a box's lowered
  // count takes nodes out of the list.
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    // Stopping here also skips the lines, the notice and the repaint. The context entity is
    // checked first, because symbols may already have been removed by then.
    if (!PlaceNodeSymbols(pSystem->GetEquipmentMap(i))) {
      if (m_pContextEntity != nullptr && !IsHave(m_pContextEntity)) m_pContextEntity = nullptr;
      return;
    }
  }
  // Lowering a box's count in the loop above can have deleted the very equipment that was clicked,
  // so the context entity is kept only if the diagram still holds it.
  if (m_pContextEntity != nullptr && !IsHave(m_pContextEntity)) m_pContextEntity = nullptr;

  // 5. AHU branch joints whose right input ends left of their left input.
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr || pNode->getType() != EQUIPMENT_AHUMP2) continue;
    auto* pJoint = static_cast<CAHUMP2Map*>(pNode);
    CEquipmentMap* pLeft = pJoint->LAST_LEFT_EQUIPMENT;
    CEquipmentMap* pRight = pJoint->LAST_RIGHT_EQUIPMENT;
    // Example: the left input ends at x 500 and the right one at 420. As 420 is less than 500, the
    // joint moves to x 620, which is 120 beyond the left input, at the height of the right input.
    // With the right input ending at 500 or more, the layout's place stands.
    if (pLeft == nullptr || pRight == nullptr || pRight->m_RightPt.x >= pLeft->m_RightPt.x) continue;
    pJoint->MoveWindow(CPoint(pLeft->m_RightPt.x + 120, pRight->m_RightPt.y));
    if (pJoint->m_pDrawAHUMP2Map != nullptr) pJoint->m_pDrawAHUMP2Map->MoveTo(pJoint->m_LeftPt.x, pJoint->m_LeftPt.y);
    // The nodes behind the joint get new places, but the symbols were set in step 4. The symbol of
    // the next node is therefore moved again by hand, with SetPoint for an empty outlet and MoveTo
    // for equipment.
    pJoint->CalculateNextEquipmentPoint();
    CEquipmentMap* pNext = pJoint->NEXTEQUIPMENT;
    if (auto* pSymbol = dynamic_cast<CEquipmentEntity*>(TranslateDiagramEntity(pNext))) {
      if (pNext->getType() == EQUIPMENT_NIL)
        static_cast<CDrawNILUnitMap*>(pSymbol)->SetPoint(pNext->m_LeftPt);
      else
        pSymbol->MoveTo(pNext->m_LeftPt.x, pNext->m_LeftPt.y);
    }
  }

  // 6. and 7. Lines, then the notice.
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++)
    if (CEquipmentMap* pNode = pSystem->GetEquipmentMap(i)) pNode->DrawLine();
  DrawNoticeText();

  // 8. Repainted at once.
  if (GetSafeHwnd() != nullptr && m_bRedraw) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The mode is stored first, so that the rebuild already runs under it. The repaint here does not
// depend on the rebuild, which may have returned early or held its own back.
void CDrawEquipmentEditor::ReDraw(int nMode) {
  m_nLabelMode = nMode;
  DrawAllEquipmentMap();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The parameter is a copy that ScreenToVirtual changes in place, so the caller's window point
// stays as it was.
CPoint CDrawEquipmentEditor::DiagramPoint(CPoint ptWindow) const {
  ScreenToVirtual(ptWindow);
  return ptWindow;
}

namespace {

// The edges do not count: for a rectangle from x 10 to 50, a point at 11 or 49 is inside, one at
// 10 or 50 is not. An empty rectangle holds no point at all.
bool StrictlyHolds(const CEntity* pEntity, CPoint pt) {
  const CRect rect = pEntity->GetRect();
  return rect.left < pt.x && pt.x < rect.right && rect.top < pt.y && pt.y < rect.bottom;
}

}  // namespace

// Looks in three passes for what lies at a window point: equipment symbols, then the nearest pipe
// line within reach, then what is left, such as texts. Selection, context menu and hit test all
// use it and so agree on what was clicked. Null means the background.
CEntity* CDrawEquipmentEditor::GetDiagramEntity(CPoint point) const {
  const CPoint pt = DiagramPoint(point);
  // A symbol wins over a line or a text drawn across it.
  for (int i = 0; i < GetObjectCount(); i++) {
    CEntity* pEntity = GetObjectW(i);
    if (dynamic_cast<CEquipmentEntity*>(pEntity) != nullptr && dynamic_cast<CDrawTextMap*>(pEntity) == nullptr &&
        StrictlyHolds(pEntity, pt))
      return pEntity;
  }
  CEntity* pNearest = nullptr;
  // Distances are measured in diagram units, so the reach is divided by the zoom to stay the same
  // on screen: at zoom 2 it is half as many units, at zoom 0.5 twice as many.
  double dbNearest = kPipeReach / GetZoom();
  for (int i = 0; i < GetObjectCount(); i++) {
    auto* pLine = dynamic_cast<CPipeLineEntity*>(GetObjectW(i));
    if (pLine == nullptr) continue;
    const double dbDistance = pLine->DistanceTo(pt);
    // The comparison admits a line lying exactly at the limit of the reach, which is where the
    // search starts. Once a line has been found, the check below stops a later one at the same
    // distance from replacing it.
    if (dbDistance <= dbNearest) {
      if (pNearest != nullptr && dbDistance == dbNearest) continue;  // the first of two as near
      pNearest = pLine;
      dbNearest = dbDistance;
    }
  }
  if (pNearest != nullptr) return pNearest;
  // Symbols have failed this same test in the first pass, so this one finds texts and other
  // entities that are neither symbols nor lines.
  for (int i = 0; i < GetObjectCount(); i++) {
    CEntity* pEntity = GetObjectW(i);
    if (dynamic_cast<CPipeLineEntity*>(pEntity) == nullptr && StrictlyHolds(pEntity, pt)) return pEntity;
  }
  return nullptr;
}

int CDrawEquipmentEditor::GetObjectHitCode(const CEntity* obj, CPoint point) const {
  // An object counts as hit only when it is the one GetDiagramEntity picks, even if its rectangle
  // also holds the point. HIT_BODY is the only hit reported, so no sizing handle can be grabbed.
  return obj != nullptr && obj == GetDiagramEntity(point) ? HIT_BODY : HIT_NONE;
}

// Null is allowed and simply clears the selection, which is what a click on the background needs.
void CDrawEquipmentEditor::SelectOnly(CEntity* pEntity) {
  UnselectAll();
  if (pEntity != nullptr) pEntity->Select(TRUE);
}

void CDrawEquipmentEditor::AddUnit(CEquipmentMap* pNode) {
  // The rebuild walks the system's list and not the links between nodes. A node hung into the tree
  // without being added here would get no symbol and no line.
  if (m_pUnitSystem != nullptr && pNode != nullptr) m_pUnitSystem->AddEquipmentMap(pNode);
}

void CDrawEquipmentEditor::DrawNoticeText() {
  // Measured before the text is added, so the notice does not take part in its own placing. A
  // rectangle with its bottom at 3500 and a width of 35000 puts the text at (20, 100) with a width
  // of 1000 - 300 = 700.
  const CRect rect = CalculateRect(TRUE);
  auto* pText = new CDrawTextMap(CString());
  pText->SetPoint(CPoint(20, rect.bottom / 35), rect.Width() / 35 - 300);
  AddObject(pText);
  // Listed so that the next rebuild takes it out again; without this, every rebuild would add one
  // more notice.
  m_TextEntityAr.Add(pText);
}

void CDrawEquipmentEditor::OnShowWindow(BOOL bShow, UINT nStatus) {
  // Runs when the window is hidden as well as when it is shown, and before the base class handles
  // the message.
  DrawAllEquipmentMap();
  CDrawEditor::OnShowWindow(bShow, nStatus);
}

// ---- Context menus ----

void CDrawEquipmentEditor::OnRButtonDown(UINT nFlags, CPoint point) {
  // The base class goes first, because it may select by its own rules; the selection made
  // afterwards is the one that stands.
  CDrawEditor::OnRButtonDown(nFlags, point);
  // The selection is what the click finds, as every pick of the editor finds it.
  SelectOnly(GetDiagramEntity(point));
  Repaint();
}

void CDrawEquipmentEditor::OnRButtonUp(UINT /*nFlags*/, CPoint point) {
  // Passes the message to the window's default procedure directly, so the button-up handling of
  // CDrawEditor is left out and the menus below take its place.
  Default();
  // Must stay alive to the end of the handler: both menus are loaded from this library's resources
  // while it is in scope.
  HTempResource resource(L"Corsel.dll");
  CEntity* pEntity = GetDiagramEntity(point);
  if (pEntity == nullptr) {
    CPoint ptScreen(point);
    ClientToScreen(&ptScreen);
    TrackBackgroundMenu(ptScreen);
    return;
  }
  // Set before the menu opens, because the commands chosen from it carry no entity and read this
  // member instead.
  m_pContextEntity = pEntity;
  SelectOnly(pEntity);
  CPoint ptCursor;
  GetCursorPos(&ptCursor);
  TrackSymbolMenu(pEntity, ptCursor);
}

void CDrawEquipmentEditor::TrackBackgroundMenu(CPoint ptScreen) {
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MENU_DRAW)) return;
  BCMenu* pPopup = menu.GetSubMenu(0);
  if (pPopup == nullptr) return;
  CProject* pProject = g_pProject;
  Offer(pPopup, ID_MENU_CAL, MenuText(L"Calculate"));
  Offer(pPopup, ID_MENU_3TO2, MenuText(L"3Pipe To 2Pipe"));
  Offer(pPopup, ID_MENU_SHOW_RESULT, MenuText(L"Calculation Result"));
  Offer(pPopup, ID_MENU_SYSTEM_MANAGER, MenuText(L"System manager"));
  // The text of a switch names what the click will do and not the present state: with load labels
  // on (m_nLabelLoad is 1), the item reads "Hide Load Label". The AHU and room switches follow the
  // same pattern.
  Offer(pPopup, ID_MENU_SHOW_LOAD,
        MenuText(pProject != nullptr && pProject->m_nLabelLoad == 1 ? L"Hide Load Label" : L"Show Load Label"));
  Offer(pPopup, ID_MENU_AUTO_CAL_AHU,
        MenuText(pProject != nullptr && pProject->m_bManualCalAhu ? L"Auto calculate ahu model"
                                                                  : L"Manual calculate ahu model"));
  Offer(pPopup, ID_MENU_SHOW_ROOM,
        MenuText(pProject != nullptr && pProject->m_bShowRoomLabel ? L"Hide Room Label" : L"Show Room Label"));
  Offer(pPopup, ID_MENU_PRINT, MenuText(L"Print"));
  Offer(pPopup, ID_MENU_PREVIEW, MenuText(L"Preview"));
  pPopup->RemoveMenu(ID_MENU_3TO2, MF_BYCOMMAND);
  if (!HasAhuType(1) && !HasAhuType(2)) pPopup->RemoveMenu(ID_MENU_AUTO_CAL_AHU, MF_BYCOMMAND);
  pPopup->TrackPopupMenu(0, ptScreen.x, ptScreen.y, this);
}

// Popups are taken by their position in IDR_MENU_EQUIPMENT, counted from 0: 0 is ODUT, 2 paste, 3
// IN, 4 MP4 and 5 AHU. Changing the order of the popups in the resource means changing these
// numbers too.
void CDrawEquipmentEditor::TrackSymbolMenu(CEntity* pEntity, CPoint ptScreen) {
  const int nKind = KindOf(pEntity);
  int nPopup = -1;
  switch (nKind) {
    case SYMBOL_OUT: nPopup = 0; break;
    case SYMBOL_MP4: nPopup = 4; break;
    // Joints and MS boxes share the indoor unit's popup, and the items that do not suit them are
    // removed further down.
    case SYMBOL_MP2:
    case SYMBOL_MS:
    case SYMBOL_IN: nPopup = 3; break;
    case SYMBOL_NIL: nPopup = 2; break;
    case SYMBOL_AHUBOX:
    case SYMBOL_AHU:
    case SYMBOL_AHUMP2: nPopup = 5; break;
    default: return;  // texts and pipe lines have no menu
  }
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MENU_EQUIPMENT)) return;
  BCMenu* pPopup = menu.GetSubMenu(nPopup);
  if (pPopup == nullptr) return;
  CEquipmentMap* pNode = NodeOfSymbol(pEntity);
  // Comes before any paste item is decided, since those conditions read the copy pointers, and a
  // copied node may have left the tree since it was copied.
  ValidateClipboard();
  const bool bAllowAhu = m_pUnitSystem != nullptr && m_pUnitSystem->m_OutUnit.MayLinkAhu();
  // The paste items under the clipboard's conditions, for an indoor unit and
  // an empty outlet.
  auto offerPastes = [&]() {
    if (m_pCopyInUnitMap != nullptr)
      Offer(pPopup, ID_MENU_PASTE, MenuText(nKind == SYMBOL_IN ? L"Paste indoor unit" : L"Paste"));
    else
      pPopup->RemoveMenu(ID_MENU_PASTE, MF_BYCOMMAND);
    if (m_pCopyMSMap != nullptr)
      Offer(pPopup, ID_MENU_PASTE_MSBOX, MenuText(L"Paste MSBox"));
    else
      pPopup->RemoveMenu(ID_MENU_PASTE_MSBOX, MF_BYCOMMAND);
    // A joint has a second condition besides having been copied: it is not offered where
    // IsChildAndParent links it with the clicked node.
    if (m_pCopyMP2Map != nullptr && !IsChildAndParent(pNode, m_pCopyMP2Map))
      Offer(pPopup, ID_MENU_PASTE_MP2, MenuText(L"Paste branch"));
    else
      pPopup->RemoveMenu(ID_MENU_PASTE_MP2, MF_BYCOMMAND);
    if (m_pCopyMP4Map != nullptr)
      Offer(pPopup, ID_MENU_PASTE_MP4, MenuText(L"Paste MP4"));
    else
      pPopup->RemoveMenu(ID_MENU_PASTE_MP4, MF_BYCOMMAND);
  };
  // Each item of the loaded popup has to be either offered or removed here. One that is forgotten
  // would appear with its raw resource text, untranslated and not drawn in the editor's colours.
  switch (nKind) {
    case SYMBOL_OUT:
      Offer(pPopup, ID_MENU_EDIT, MenuText(L"Edit"));
      Offer(pPopup, ID_MENU_DEL_OUT, MenuText(L"Delete"));
      Offer(pPopup, ID_OUT_CAPACITYTABLE, MenuText(L"Capacity Table"));
      Offer(pPopup, ID_OUT_FIRSTBRANCHCALMETHOD, MenuText(L"Set the cal method of first branch"));
      break;
    case SYMBOL_MP4:
      Offer(pPopup, ID_MENU_COPY, MenuText(L"Copy"));
      Offer(pPopup, ID_MENU_EDIT, MenuText(L"Edit"));
      Offer(pPopup, ID_MENU_DEL, MenuText(L"Delete"));
      break;
    case SYMBOL_MP2:
    case SYMBOL_MS:
      Offer(pPopup, ID_MENU_EDIT, MenuText(L"Edit"));
      Offer(pPopup, ID_MENU_DEL, MenuText(L"Delete"));
      Offer(pPopup, ID_MENU_COPY, MenuText(L"Copy"));
      Offer(pPopup, ID_MENU_INSERT_MP2, MenuText(L"Insert branch"));
      // On a joint the AHU box needs type 2, while an empty outlet is content with type 1 or 2. On
      // an MS box the item is always removed.
      if (nKind == SYMBOL_MP2 && bAllowAhu && HasAhuType(2))
        Offer(pPopup, ID_MENU_AHU_BOX, MenuText(L"AHU Box"));
      else
        pPopup->RemoveMenu(ID_MENU_AHU_BOX, MF_BYCOMMAND);
      for (UINT nID : {ID_MENU_PASTE, ID_MENU_PASTE_MSBOX, ID_MENU_PASTE_MP2, ID_MENU_PASTE_MP4, ID_IN_KWSAHU})
        pPopup->RemoveMenu(nID, MF_BYCOMMAND);
      break;
    case SYMBOL_IN:
      Offer(pPopup, ID_MENU_EDIT, MenuText(L"Edit"));
      Offer(pPopup, ID_MENU_DEL, MenuText(L"Delete"));
      Offer(pPopup, ID_MENU_COPY, MenuText(L"Copy"));
      offerPastes();
      for (UINT nID : {ID_MENU_INSERT_MP2, ID_MENU_AHU_BOX, ID_IN_KWSAHU}) pPopup->RemoveMenu(nID, MF_BYCOMMAND);
      break;
    case SYMBOL_NIL:
      // With nothing copied and no AHU allowed, all six items of this popup are removed, and the
      // count check at the end keeps an empty menu from opening.
      offerPastes();
      if (bAllowAhu && (HasAhuType(1) || HasAhuType(2)))
        Offer(pPopup, ID_MENU_AHU_BOX, MenuText(L"AHU Box"));
      else
        pPopup->RemoveMenu(ID_MENU_AHU_BOX, MF_BYCOMMAND);
      pPopup->RemoveMenu(ID_MENU_INSERT_MP2, MF_BYCOMMAND);
      break;
    default:
      Offer(pPopup, ID_MENU_DELETE_AHU_BRANCH, MenuText(L"Delete AHU Branch"));
      break;
  }
  // A popup left without items is not shown.
  if (pPopup->GetMenuItemCount() == 0) return;
  pPopup->TrackPopupMenu(0, ptScreen.x, ptScreen.y, this);
}

// ---- Insert branch ----

void CDrawEquipmentEditor::OnMenuInsertMP2() {
  // Puts a new joint between the clicked joint or MS box and its parent. The old node, with
  // everything below it, moves to the new joint's main outlet (RIGHT_EQUIPMENT). It is done in two
  // steps: find the parent's pointer to the node, then hang the joint in between.
  if (g_pProjectWindow == nullptr || g_pProjectWindow->GetSelectionMark() == 0) return;
  if (m_pUnitSystem == nullptr || m_pContextEntity == nullptr) return;
  const int nKind = KindOf(m_pContextEntity);
  if (nKind == SYMBOL_MP2 || nKind == SYMBOL_MS) {
    CEquipmentMap* pNode = NodeOfSymbol(m_pContextEntity);
    CEquipmentMap* pParent = pNode != nullptr ? pNode->m_pParent : nullptr;
    // The address of the parent's own pointer, so that one assignment serves every kind of parent.
    // It stays null when the parent is of another kind or does not hold the node, and then nothing
    // is inserted.
    CEquipmentMap** pSlot = nullptr;
    if (pParent != nullptr) {
      switch (pParent->getType()) {
        case EQUIPMENT_MP2: {
          auto* p = static_cast<CMP2Map*>(pParent);
          if (p->LEFT_EQUIPMENT == pNode) pSlot = &p->LEFT_EQUIPMENT;
          else if (p->RIGHT_EQUIPMENT == pNode) pSlot = &p->RIGHT_EQUIPMENT;
          break;
        }
        case EQUIPMENT_MS: {
          auto* p = static_cast<CMSMap*>(pParent);
          // The loop ends at the first port that holds the node. It goes to 7, one beyond the six
          // numbered outlets that IsCanSelect looks at.
          for (int k = 1; k <= 7 && pSlot == nullptr; k++)
            if (p->GetPort(k) == pNode) pSlot = p->GetPortSlot(k);
          break;
        }
        case EQUIPMENT_OUT: {
          auto* p = static_cast<COutUnitMap*>(pParent);
          if (p->NEXTEQUIPMENT == pNode) pSlot = &p->NEXTEQUIPMENT;
          break;
        }
        default:
          break;
      }
    }
    if (pSlot != nullptr) {
      auto* pJoint = new CMP2Map();
      *pSlot = pJoint;
      pJoint->m_pParent = pParent;
      // The empty outlet in the joint's main place has to be deleted before the pointer is
      // overwritten; afterwards nothing would refer to it any more.
      CEquipmentMap::DeleteEmptyOutlet(pJoint->RIGHT_EQUIPMENT);
      pJoint->RIGHT_EQUIPMENT = pNode;
      pNode->m_pParent = pJoint;
      // The number is asked for while the joint is not yet in the system's list, so it comes from
      // the nodes that were there before.
      pJoint->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
      AddUnit(pJoint);
    }
  }
  DrawAllEquipmentMap();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RefreshButtonStatus();
}

// ---- Double-click and the outdoor unit's dialog ----

void CDrawEquipmentEditor::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) {
  // Works on the selection and not on the point clicked, and only when exactly one entity is
  // selected.
  if (GetSelectCount() != 1) return;
  CEntity* pEntity = GetSelectedObject();
  if (pEntity == nullptr) return;
  if (KindOf(pEntity) == SYMBOL_OUT) {
    // The two checks before the outdoor unit's dialog are off unless the configuration turns them
    // on. Empty outlets are reported first, and a missing AHU capacity only once all outlets are
    // filled.
    bool bCheck = false;
    if (g_pJsonConfig != nullptr) g_pJsonConfig->getValue("config", "is_enable_check_before_odu_edit", bCheck);
    if (bCheck) {
      if (!IsCanSelect()) {
        const CString szText =
            MenuText(L"Design contains empty IDU ports. Please complete IDUs selection before selecting ODU.");
        _TRS_AfxMessageBox(szText, 1);
        return;
      }
      if (IsExistAhuCapacityEqualZero()) {
        _TRS_AfxMessageBox(TranslateString(L"\"Please confirm the capacity of AHU IDUs before selecting ODU.\""), 1);
        return;
      }
    }
  }
  {
    // The inner block limits the library's resources to the dialog call; they are released before
    // the tree is marked as edited.
    HTempResource resource(L"Corsel.dll");
    pEntity->ShowProperties(this, TRUE);
  }
  // Last results are given up after the dialog call without asking whether anything was changed in
  // it.
  TreeEdited();
}

void CDrawEquipmentEditor::ShowOutdoorUnitEditDlg() {
  for (int i = 0; i < GetObjectCount(); i++) {
    CEntity* pEntity = GetObjectW(i);
    // Unlike the double-click, this refuses without a message while an outlet is empty, and it
    // does not look at the configuration.
    if (KindOf(pEntity) != SYMBOL_OUT || !IsCanSelect()) continue;
    HTempResource resource(L"Corsel.dll");
    pEntity->ShowProperties(this, TRUE);
  }
}

// Gives 1 when no outlet in use is empty, and 0 when one is or no system is shown. Only outdoor
// units, joints, MS and MP4 boxes are looked at; other kinds have no say.
int CDrawEquipmentEditor::IsCanSelect() {
  CUnitSystem* pSystem = m_pUnitSystem;
  if (pSystem == nullptr) return 0;
  int nResult = 1;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr) continue;
    switch (pNode->getType()) {
      case EQUIPMENT_OUT:
        if (IsEmptyOutlet(static_cast<COutUnitMap*>(pNode)->NEXTEQUIPMENT)) nResult = 0;
        break;
      case EQUIPMENT_MP2: {
        auto* p = static_cast<CMP2Map*>(pNode);
        if (IsEmptyOutlet(p->LEFT_EQUIPMENT) || IsEmptyOutlet(p->RIGHT_EQUIPMENT)) nResult = 0;
        break;
      }
      case EQUIPMENT_MS: {
        auto* p = static_cast<CMSMap*>(pNode);
        // Port 1 counts whatever the count is, the others up to the count. With a count of 3, an
        // empty port 3 gives 0 while an empty port 4 is ignored.
        for (int k = 1; k <= 6; k++)
          if ((k == 1 || p->GetCount() >= k) && IsEmptyOutlet(p->GetPort(k))) nResult = 0;
        break;
      }
      case EQUIPMENT_MP4: {
        auto* p = static_cast<CMP4Map*>(pNode);
        for (int k = 1; k <= 4; k++)
          if ((k == 1 || p->Count >= k) && IsEmptyOutlet(p->GetOutlet(k))) nResult = 0;
        break;
      }
      default:
        break;
    }
  }
  return nResult;
}

int CDrawEquipmentEditor::CheckMSCapacity(CEquipmentMap* pNode, double /*dbCapacity*/) {
  CEquipmentMap* pBox = nullptr;
  CEquipmentMap* pChild = nullptr;
  // The result is 1 in every case. What the call leaves behind is the pipe rule's search index,
  // set for the outdoor unit's table when the node has an MS box above it.
  if (pNode != nullptr && IsHaveMSofParentEquipment(pNode, pBox, pChild) && m_pUnitSystem != nullptr) {
    (void)GetInUnitMapCapacityAfterMs(pBox);
    COutUnit& out = m_pUnitSystem->m_OutUnit;
    out.m_PipeCalRule.SetSearchIndex(out.GetPipeCalRuleTableName());
  }
  return 1;
}

// ---- Print, preview, completion ----

CString CDrawEquipmentEditor::GetImagePath(const wchar_t* szExtension) const {
  // The extension is passed with its dot, as in ".bmp", and is appended as it stands.
  return m_pUnitSystem != nullptr ? ResultPicturePath(*m_pUnitSystem, RESULT_PIPING, szExtension)
                                  : ResultFolder() + L"\\image\\" + szExtension;
}

void CDrawEquipmentEditor::OnMenuPrint() {
  // A failed calculation has shown its message and written no image: the
  // previous image is not printed in its place.
  if (m_pUnitSystem == nullptr || Calculate(0) == 0) return;
  PrintBitmap(GetImagePath(L".bmp"));
}

void CDrawEquipmentEditor::OnMenuPreview() {
  if (m_pUnitSystem == nullptr || Calculate(0) == 0) return;
  const CString szEmf = GetImagePath(L".emf");
  const CString szBmp = GetImagePath(L".bmp");
  // Each missing file gets a line of its own, so one message can name both. A missing metafile is
  // only reported and the bitmap still opens, while a missing bitmap ends the preview.
  CString szLine1, szLine2;
  if (!FileExists(szEmf)) szLine1.Format(L"%s\n", szEmf.GetString());
  if (!FileExists(szBmp)) szLine2.Format(L"%s\n", szBmp.GetString());
  if (!szLine1.IsEmpty() || !szLine2.IsEmpty()) {
    _TRS_AfxMessageBox(szLine1 + szLine2, 0);
    // No viewer for a picture that is not there.
    if (!szLine2.IsEmpty()) return;
  }
  // The image viewer is not waited for.
  ShowWrittenFile(szBmp);
}

// Differs from IsCanSelect in two ways: the outdoor unit is judged by whether it has a model and
// not by its outlet, and a negative answer changes the system's state before 0 is returned.
int CDrawEquipmentEditor::IsFinishDraw() {
  CUnitSystem* pSystem = m_pUnitSystem;
  if (pSystem == nullptr) return 0;
  bool bUnfinished = false;
  for (int i = 0; i < pSystem->GetEquipmentMapCount() && !bUnfinished; i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode == nullptr) continue;
    switch (pNode->getType()) {
      case EQUIPMENT_OUT: {
        COutUnit* pOut = static_cast<COutUnitMap*>(pNode)->GetOutUnit();
        if (pOut == nullptr || pOut->m_szModel.IsEmpty()) bUnfinished = true;
        break;
      }
      case EQUIPMENT_MP2: {
        auto* p = static_cast<CMP2Map*>(pNode);
        if (IsEmptyOutlet(p->LEFT_EQUIPMENT) || IsEmptyOutlet(p->RIGHT_EQUIPMENT)) bUnfinished = true;
        break;
      }
      case EQUIPMENT_MS: {
        auto* p = static_cast<CMSMap*>(pNode);
        const int n = p->GetCount();
        if (IsEmptyOutlet(p->GetPort(1))) bUnfinished = true;
        // Port k counts when the box has at least k outlets. With n at 3, ports 2 and 3 pass n > k
        // - 1 and port 4 does not, since 3 > 3 is false. Port 6 counts only on a box with exactly
        // six.
        for (int k = 2; k <= 5; k++)
          if (IsEmptyOutlet(p->GetPort(k)) && n > k - 1) bUnfinished = true;
        if (IsEmptyOutlet(p->GetPort(6)) && n == 6) bUnfinished = true;
        break;
      }
      case EQUIPMENT_MP4: {
        auto* p = static_cast<CMP4Map*>(pNode);
        const int n = p->Count;
        if (IsEmptyOutlet(p->GetOutlet(1)) || (IsEmptyOutlet(p->GetOutlet(2)) && n > 1) ||
            (IsEmptyOutlet(p->GetOutlet(3)) && n > 2) || (IsEmptyOutlet(p->GetOutlet(4)) && n == 4))
          bUnfinished = true;
        break;
      }
      default:
        break;
    }
  }
  if (!bUnfinished) return 1;
  // Results of an unfinished tree must not stand, so the system loses its calculated mark and the
  // windows are told to show it again.
  pSystem->m_bCalculated = 0;
  ShowUnitSystem();
  return 0;
}

int CDrawEquipmentEditor::IsHaveMSOfChildEquipment(CEquipmentMap* pNode) {
  // The walk follows outlets downward; the tree has at most its node count of levels.
  const int nLimit = m_pUnitSystem != nullptr ? m_pUnitSystem->GetEquipmentMapCount() + 2 : 10000;
  // Answers 1 as soon as an MS box is met on the way down. Only outdoor units and joints are
  // passed through; any other kind ends its branch with 0. With 10 nodes the limit is 12 levels,
  // so links that ran in a circle would still come to an end. The std::function is needed because
  // the lambda calls itself.
  std::function<int(CEquipmentMap*, int)> walk = [&](CEquipmentMap* p, int nDepth) -> int {
    if (p == nullptr || nDepth > nLimit) return 0;
    switch (p->getType()) {
      case EQUIPMENT_OUT: return walk(static_cast<COutUnitMap*>(p)->NEXTEQUIPMENT, nDepth + 1);
      case EQUIPMENT_MP2: {
        auto* j = static_cast<CMP2Map*>(p);
        return walk(j->LEFT_EQUIPMENT, nDepth + 1) == 1 || walk(j->RIGHT_EQUIPMENT, nDepth + 1) == 1 ? 1 : 0;
      }
      case EQUIPMENT_MS: return 1;
      default: return 0;
    }
  };
  return walk(pNode, 0);
}

// ---- Switches and commands ----

void CDrawEquipmentEditor::OnMenuShowLoad() {
  if (g_pProject == nullptr) return;
  // Any value but 0 turns to 0, so the switch settles on 0 or 1 after the first use. The rebuild
  // that follows makes the labels anew, which a mere repaint would not do.
  g_pProject->m_nLabelLoad = g_pProject->m_nLabelLoad == 0 ? 1 : 0;
  DrawAllEquipmentMap();
}

void CDrawEquipmentEditor::OnMenuShowRoom() {
  if (g_pProject == nullptr) return;
  g_pProject->m_bShowRoomLabel = g_pProject->m_bShowRoomLabel == 0 ? 1 : 0;
  DrawAllEquipmentMap();
}

void CDrawEquipmentEditor::OnMenuAutoCalAhu() {
  if (g_pProject == nullptr) return;
  // The flag stands for the manual way, so 1 means that the automatic calculation is off.
  g_pProject->m_bManualCalAhu = g_pProject->m_bManualCalAhu == 0 ? 1 : 0;
  DrawAllEquipmentMap();
}

void CDrawEquipmentEditor::OnMenuShowResult() {
  if (g_pPipingWindows != nullptr && g_pPipingWindows->HasResultWindow()) g_pPipingWindows->ToggleResultWindow();
}

void CDrawEquipmentEditor::OnMenuSystemManager() {
  if (g_pPipingWindows != nullptr) g_pPipingWindows->ToggleSystemManager();
}

void CDrawEquipmentEditor::OnOutCapacitytable() {
  if (m_pUnitSystem == nullptr) return;
  COutUnit& out = m_pUnitSystem->m_OutUnit;
  // The performance tables are per module: the combination's modules, and the
  // series' water flag (a water-source table is ordered by its own columns).
  CStringArray arModels;
  CString szModules = out.GetCombinationModules();
  if (szModules.IsEmpty()) szModules = out.m_szModel;
  int nStart = 0;
  // Tokenize sets nStart to -1 when no part is left, which ends the loop. "A+ B" gives "A" and,
  // after trimming, "B"; a part made only of spaces is dropped.
  for (CString szPart = szModules.Tokenize(L"+", nStart); nStart >= 0; szPart = szModules.Tokenize(L"+", nStart)) {
    szPart.Trim();
    if (!szPart.IsEmpty()) arModels.Add(szPart);
  }
  if (arModels.IsEmpty()) return;
  HTempResource resource(L"Corsel.dll");
  CCapaticyTableDlg dlg(arModels, out.IsWaterSeries() ? 1 : 0, nullptr);
  dlg.DoModal();
}

void CDrawEquipmentEditor::OnMenu3to2() {
  // A connect pipe style of -1 ends the command without a question.
  if (m_pUnitSystem == nullptr || m_pUnitSystem->GetConnectPipeStyle() == -1) return;
  const CString szText = MenuText(L"Do you want to 3 to 2?");
  const CString szCaption = MenuText(L"Warning");
  if (_TRS_MessageBox(GetSafeHwnd(), szText, szCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_pUnitSystem->_3PipeTo2Pipe();
  // The pipes are no longer those of the last calculation, so its mark is taken back before the
  // picture is rebuilt.
  TreeEdited();
  DrawAllEquipmentMap();
  if (g_pDrawingDlg != nullptr) g_pDrawingDlg->InitCmbIduCatalog();
}

// ---- Mouse ----

void CDrawEquipmentEditor::OnMouseMove(UINT nFlags, CPoint /*point*/) {
  // A drag whose button came up elsewhere (the page's background, another
  // window) ends at the first move over the editor without the button.
  if (g_pDrawingDlg != nullptr && g_pDrawingDlg->m_bDragging != 0 && (nFlags & MK_LBUTTON) == 0) {
    g_pDrawingDlg->m_bDragging = 0;
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return;
  }
  // Symbols are not dragged: their places come from the tree's layout.
  if (g_pPipingWindows == nullptr || !g_pPipingWindows->IsPipingPageVisible()) return;
  // While an item from the palette is carried, the pointer takes the shape of the drag cursor. It
  // is set again at each move, and the first move after the carrying ends brings the arrow back.
  if (g_pPipingWindows->IsPaletteCarrying()) {
    // The library's cursor, through the application object where there is one.
    HCURSOR hCursor = AfxGetApp() != nullptr ? AfxGetApp()->LoadCursor(IDC_CURSOR_DRAG) : nullptr;
    if (hCursor == nullptr) {
      // The application object has not found the cursor, so it is looked for in the library
      // itself, with that library as the resource source for this one load.
      HTempResource resource(L"Corsel.dll");
      hCursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_DRAG));
    }
    ::SetCursor(hCursor);
  } else
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

void CDrawEquipmentEditor::OnLButtonDown(UINT nFlags, CPoint point) {
  CDrawEditor::OnLButtonDown(nFlags, point);
  if (g_pPipingWindows != nullptr) g_pPipingWindows->HidePictureList();
}


void CDrawEquipmentEditor::TreeEdited() {
  // Only takes back the calculated mark. It neither rebuilds nor repaints, so callers that changed
  // the tree still have to call DrawAllEquipmentMap.
  if (m_pUnitSystem != nullptr) m_pUnitSystem->m_bCalculated = 0;
}

// For code that changes a node without holding the editor. The existing entities are painted again
// but the tree is not laid out anew, so this suits changes to a node's data and not to the tree's
// shape.
void AfterNodeEdit() {
  if (CDrawEquipmentEditor* pEditor = g_pDrawEquipmentEditor) {
    pEditor->TreeEdited();
    pEditor->Repaint();
  }
  if (g_pPipingWindows != nullptr) g_pPipingWindows->RefreshSystemManagerStatus();
}

// Hides without asking and without sending OK or Cancel, so entries not yet taken are not taken by
// this. EndEditDialogs is the one that asks.
void CDrawEquipmentEditor::HideEditDialogs() {
  for (int i = 0; i < GetObjectCount(); i++) {
    CPropertyDlg* pDialog = GetObjectW(i)->GetPropertyDialog();
    if (pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr && pDialog->IsWindowVisible())
      pDialog->ShowWindow(SW_HIDE);
  }
}

// Closes the visible dialogs one after the other and answers whether the page may be left. False
// means that a dialog is still open, by the user's wish or because its OK was refused; dialogs
// handled before it stay closed. The object count is read on each pass, since an OK may rebuild
// the picture.
bool CDrawEquipmentEditor::EndEditDialogs() {
  for (int i = 0; i < GetObjectCount(); i++) {
    CPropertyDlg* pDialog = GetObjectW(i)->GetPropertyDialog();
    const HWND hDialog = pDialog != nullptr ? pDialog->GetSafeHwnd() : nullptr;
    if (hDialog == nullptr || !::IsWindowVisible(hDialog)) continue;
    // A dialog in which nothing was changed since it was shown is cancelled without a question.
    UINT nCommand = IDCANCEL;
    if (pDialog->ControlsChangedSinceShown()) {
      CString szTitle;
      pDialog->GetWindowText(szTitle);
      CString szText;
      szText.Format(TranslateString(L"\"%s: what was typed or chosen here has not been taken with OK. Take it now "
                                    L"as OK does (Yes), drop it (No), or stay on this page (Cancel)?\"")
                        .GetString(),
                    szTitle.GetString());
      const int nAnswer = _TRS_MessageBox(hDialog, szText, GetSoftwareTitle(), MB_YESNOCANCEL | MB_ICONQUESTION);
      // Every answer other than Yes and No counts as staying, so closing the message by another
      // way loses nothing.
      if (nAnswer != IDYES && nAnswer != IDNO) {
        pDialog->SetFocus();
        return false;
      }
      nCommand = nAnswer == IDYES ? IDOK : IDCANCEL;
    }
    // The dialog's own OK or Cancel (an OK may draw the picture anew, and
    // the dialog is then looked at through its window).
    ::SendMessageW(hDialog, WM_COMMAND, MAKEWPARAM(nCommand, BN_CLICKED), 0);
    // The message was sent and not posted, so the dialog has finished its work by now and its
    // visibility tells the outcome. Only the window handle is used from here on, because the
    // dialog object may be gone.
    if (::IsWindow(hDialog) && ::IsWindowVisible(hDialog)) {
      // An OK that refused keeps its dialog open, and the page with it.
      if (nCommand == IDOK) return false;
      ::ShowWindow(hDialog, SW_HIDE);
    }
  }
  return true;
}

// ---- The calculation's view ----

bool CDrawEquipmentEditor::IsEditDlgVisible() const {
  for (int i = 0; i < GetObjectCount(); i++) {
    CPropertyDlg* pDialog = GetObjectW(i)->GetPropertyDialog();
    if (pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr && pDialog->IsWindowVisible()) return true;
  }
  return false;
}

bool CDrawEquipmentEditor::IsEditorAndPipingPageVisible() const {
  // Both are needed: the editor's own window may be visible while another page is in front.
  return GetSafeHwnd() != nullptr && IsWindowVisible() && g_pPipingWindows != nullptr &&
         g_pPipingWindows->IsPipingPageVisible();
}

// Only mode 1 asked for from the menu is turned into 0. From the menu, mode 2 stays 2; without the
// menu, mode 1 stays 1.
int CDrawEquipmentEditor::PictureLabelMode(bool bFromMenu) const {
  return bFromMenu && m_nLabelMode == 1 ? 0 : m_nLabelMode;
}

// Writes the diagram as a metafile with a bitmap twin and returns an empty string, or else the
// message to show. The window's own diagram is used for it, so zoom and label mode are changed and
// then put back. There is no return between those two points, and an early exit added there would
// leave the window with redrawing switched off.
CString CDrawEquipmentEditor::ExportDiagramImages(const CString& szEmfPath, bool bFromMenu, bool bTwinTrusted) {
  // The calculation is done and the diagram whole: the window may answer.
  AnswerIfDue();
  // The pictures' folder is made when it is missing (a fresh program folder,
  // or one emptied by hand).
  const int nSlash = szEmfPath.ReverseFind(L'\\');
  // A slash at position 0, or none at all, means there is no folder to make, and that counts as
  // success.
  const bool bFolder = nSlash <= 0 || MakeResultFolderPath(szEmfPath.Left(nSlash));
  // Read at once, before another call can replace the error code. Without the folder the export is
  // not tried, and this code is the one reported.
  const DWORD nFolderError = bFolder ? ERROR_SUCCESS : GetLastError();
  // The label mode of the picture on screen is left out of the image.
  const bool bQuiet = PictureLabelMode(bFromMenu) != m_nLabelMode;
  // This holds only when the mode was 1, the one mode PictureLabelMode changes. That is why a
  // plain 1 can be put back further down.
  if (bQuiet) m_nLabelMode = 0;
  const double dbZoom = GetZoom();
  // The image's picture is built at zoom 1 and the window's again at its
  // zoom without a paint between: the window is painted once, at its next
  // paint, with the picture built for it.
  EnableRedraw(FALSE);
  SetZoom(1.0);
  DrawAllEquipmentMap();
  // The bitmap twin is made again only when the metafile comes out otherwise.
  CBitmapTwin twin(szEmfPath, bTwinTrusted);
  const BOOL bMeta = bFolder && ExploreToBmp(szEmfPath, 1);
  // Taken directly after the export, as the zoom change and the rebuild that follow could
  // overwrite the system's last error.
  const DWORD nMetaError = bFolder ? GetLastError() : nFolderError;
  SetZoom(dbZoom);
  if (bQuiet) m_nLabelMode = 1;
  // A diagram shown at zoom 1 with the image's labels is the one just built:
  // it is not built again.
  if (dbZoom != 1.0 || bQuiet) DrawAllEquipmentMap();
  EnableRedraw(TRUE);
  // The failed file, named as a person finds it, and why.
  const auto failure = [](const CString& szPath, DWORD nError) {
    CString szText;
    szText.Format(TranslateString(L"\"The picture of the piping diagram could not be written to %s.\"").GetString(),
                  port::DisplayPath(szPath.GetString()).c_str());
    return szText + L" " + WriteFailureReason(nError);
  };
  if (!bMeta) return failure(szEmfPath, nMetaError);
  // The diagram is back as the window shows it.
  AnswerIfDue();
  // Cleared beforehand, so that a failure which sets no error code of its own is not explained
  // with an old one.
  SetLastError(ERROR_SUCCESS);
  if (!twin.Refresh()) {
    // Cuts off the last four characters, so "plan.emf" becomes "plan.bmp". The path must therefore
    // end in a dot and three letters.
    CString szBmp = szEmfPath.Left(szEmfPath.GetLength() - 4) + L".bmp";
    return failure(szBmp, GetLastError());
  }
  return CString();
}

// Paints the entities as they are, before the call returns. It makes and moves nothing, unlike
// DrawAllEquipmentMap.
void CDrawEquipmentEditor::Repaint() {
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// This and the methods after it hand the calculation's output on to the windows around the editor.
// Without those windows they do nothing, so the calculation can call them without testing first.
void CDrawEquipmentEditor::ShowSystemManager(bool bShow) {
  if (g_pPipingWindows != nullptr) g_pPipingWindows->ShowSystemManager(bShow);
}

void CDrawEquipmentEditor::SetSystemManagerTexts(const CString& szQuantity, const CString& szRatio) {
  if (g_pPipingWindows != nullptr) g_pPipingWindows->SetSystemManagerTexts(szQuantity, szRatio);
}

void CDrawEquipmentEditor::ShowUnitSystem() {
  if (g_pPipingWindows != nullptr) g_pPipingWindows->ShowUnitSystem();
}

void CDrawEquipmentEditor::ShowResult(const CStringArray& arLines) {
  // Results also need the result window itself; if it was not created, the lines are dropped.
  if (g_pPipingWindows != nullptr && g_pPipingWindows->HasResultWindow()) g_pPipingWindows->ShowResult(arLines);
}

void CDrawEquipmentEditor::ShowFailedResult(const CString& szFailure, const CStringArray& arLines) {
  if (g_pPipingWindows != nullptr && g_pPipingWindows->HasResultWindow())
    g_pPipingWindows->ShowFailedResult(szFailure, arLines);
}

void CDrawEquipmentEditor::RefreshButtonStatus() {
  if (g_pPipingWindows != nullptr) g_pPipingWindows->RefreshButtonStatus();
}
