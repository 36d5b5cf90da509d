// The piping-diagram editor: the window that shows one refrigerant system's
// equipment tree as symbols joined by pipe lines. The picture is a function of
// the tree: every change is made in the tree and the whole picture is then
// rebuilt (DrawAllEquipmentMap). The editor owns the context menus through
// which the editing commands are reached, the double-click that opens a
// symbol's property dialog, the completeness tests of the tree, printing and
// preview of the system's diagram image, and it is the piping calculation's
// view of the windows.
#pragma once

#include "DrawEditor.h"
#include "PipingCalculation.h"
#include "SystemViews.h"

class CAHUMP2Map;
class CDrawTextMap;
class CEquipmentMap;
class CInUnitMap;
class CMSMap;
class CMP2Map;
class CMP4Map;
class CNILUnitMap;
class CPipeLineEntity;
class CUnit;
class CUnitSystem;

// Commands of the editor's two context menus.
enum {
  ID_MENU_DEL = 32772,
  ID_MENU_CAL = 32776,
  ID_MENU_EDIT = 32777,
  ID_MENU_SHOW_RESULT = 32784,
  ID_MENU_SYSTEM_MANAGER = 32785,
  ID_MENU_PRINT = 32792,
  ID_MENU_COPY = 32796,
  ID_MENU_PASTE = 32797,
  ID_MENU_PREVIEW = 32810,
  ID_OUT_CAPACITYTABLE = 32830,
  ID_MENU_DEL_OUT = 32831,
  ID_MENU_3TO2 = 32834,
  ID_MENU_SHOW_LOAD = 32837,
  ID_MENU_PASTE_MSBOX = 32842,
  ID_MENU_PASTE_MP2 = 32848,
  ID_MENU_INSERT_MP2 = 32849,
  ID_MENU_PASTE_MP4 = 32851,
  ID_MENU_AHU_BOX = 32865,
  ID_IN_KWSAHU = 32866,
  ID_MENU_DELETE_AHU_BRANCH = 32867,
  ID_MENU_AUTO_CAL_AHU = 32869,
  ID_MENU_SHOW_ROOM = 32881,
  ID_OUT_FIRSTBRANCHCALMETHOD = 32883,
};

// Menu resources of the editor (symbol menu, background menu) and its drag cursor.
#define IDR_MENU_EQUIPMENT 183
#define IDR_MENU_DRAW 185
#define IDC_CURSOR_DRAG 142

// The editor's own menu fill colour.
constexpr COLORREF kPipingMenuFill = RGB(52, 174, 204);

class AFX_EXT_CLASS CDrawEquipmentEditor : public CDrawEditor,
                                           public CPipingCalculation,
                                           public HSystemView,
                                           public HPipingDiagram,
                                           public HPipingCalcView {
 public:
  CDrawEquipmentEditor();
  ~CDrawEquipmentEditor() override;

  // The model's questions (see SystemViews.h).
  void ForgetSystem(CUnitSystem* pSystem) override;
  void ForgetProject() override;
  int GetLabelMode() const override { return m_nLabelMode; }
  void AddSymbol(CEntity* pSymbol) override { AddObject(pSymbol); }
  void RemoveSymbol(CEntity* pSymbol) override { RemoveAt(pSymbol); }
  void ClearDiagram() override;
  CMP2Map* FindMirrorJoint(CEquipmentMap* pAhuJoint) override { return FindMirrorMP2(pAhuJoint); }
  int GetDefaultOutdoorNo() const override { return GetDefaultOutNo(); }
  void CalculateActualLoads(bool bWaterSeries) override;

  // ---- The tree and the picture ----
  // Makes the system the edited one and shows it (AddOutUnit). A null system
  // leaves no system edited and the picture as it is.
  void SetUnitSystem(CUnitSystem* pSystem);
  // Gives a system without nodes its outdoor unit, then rebuilds the picture.
  void AddOutUnit();
  // Rebuilds every entity of the picture from the tree and repaints.
  void DrawAllEquipmentMap() override;
  // Sets the pipe-label mode (0 numbers and length, 1 sizes and length),
  // rebuilds and repaints.
  void ReDraw(int nMode);
  // The one conversion from a point of the window to the diagram: the scroll
  // position and the zoom (ScreenToVirtual).
  CPoint DiagramPoint(CPoint ptWindow) const;
  // How near a pipe a click finds it, in window pixels at every zoom (the
  // full marker width of its hit band).
  static constexpr double kPipeReach = 6;
  // What lies under the window point, as every pick of the editor finds it
  // (clicks, double-clicks, right clicks, drops): the symbol whose rectangle
  // strictly holds the diagram point, the first in container order; else the
  // pipe nearest to it within a few window pixels (its line, label box or
  // label texts); else another entity whose rectangle holds it. Null when
  // nothing does.
  CEntity* GetDiagramEntity(CPoint point) const;
  // The framework's hit test of one entity at a window point: the body of
  // the entity that GetDiagramEntity finds there, nothing else.
  int GetObjectHitCode(const CEntity* obj, CPoint point) const override;
  // Appends the node to the edited system's node list.
  void AddUnit(CEquipmentMap* pNode);
  // A branch joint (2), mode-selection box (4) or four-way box (3) as the
  // outdoor unit's child at the location; other parents and kinds do nothing.
  void AddUnit(CEquipmentMap* pParent, int nKind, CUnit* pUnit, CPoint ptLocation);

  // ---- Placing equipment (PlaceCommands.cpp) ----
  // A new node of the dragged palette picture's kind into the empty outlet.
  void AddEquipment(CNILUnitMap* pEmpty);
  // Pastes: a copy of the source (with its subtree for joints and boxes) into
  // the empty outlet.
  void AddEquipment(CNILUnitMap* pEmpty, CInUnitMap* pSource);
  void AddMP2(CNILUnitMap* pEmpty, CMP2Map* pSource);
  void AddMP4(CNILUnitMap* pEmpty, CMP4Map* pSource);
  void AddMSBox(CNILUnitMap* pEmpty, CMSMap* pSource);
  // Copies what hangs on the source's outlets into the new node's outlets.
  void CopyMP2ToNewMP2(CMP2Map* pSource, CMP2Map* pNew);
  void CopyMP4ToNewMP4(CMP4Map* pSource, CMP4Map* pNew);
  void CopyMSBoxToNewMSBox(CMSMap* pSource, CMSMap* pNew);

  // ---- Edit, copy, paste (ClipboardCommands.cpp) ----
  afx_msg void OnMenuEdit();
  afx_msg void OnMenuCopy();
  afx_msg void OnMenuPaste();
  afx_msg void OnMenuPasteMSBox();
  afx_msg void OnMenuPasteMP2();
  afx_msg void OnMenuPasteMP4();
  // Empties every clipboard slot whose node is no longer in a system's tree.
  void ValidateClipboard();

  // ---- Deleting (DeleteCommands.cpp) ----
  afx_msg void OnMenuDel();
  afx_msg void OnMenuDelOut();
  void OnMenuDeleteBranchNew(CEntity* pSymbol);
  // Folds a joint with at most one used outlet into its parent's outlet.
  void DeleteMp2AndLikeNextToUp(CMP2Map* pJoint);
  // The Delete key on the context entity.
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // The node of a piping symbol and the symbol's kind (-2 for none).
  static CEquipmentMap* NodeOfEntity(CEntity* pEntity);
  static int KindOfEntity(CEntity* pEntity);
  // The empty notice text below the drawing.
  void DrawNoticeText();

  // ---- Tests of the tree ----
  // 1 when no outlet that must be filled holds an empty outlet.
  int IsCanSelect();
  // Selects the pipe rules of the box upstream of the node; always 1.
  int CheckMSCapacity(CEquipmentMap* pNode, double dbCapacity);
  // 1 when the drawing is complete; otherwise the calculated flag is cleared.
  int IsFinishDraw();
  // 1 when a mode-selection box lies at or below the node along the outdoor
  // unit's and branch joints' outlets.
  int IsHaveMSOfChildEquipment(CEquipmentMap* pNode);
  // Shows the outdoor unit's property dialog while the tree is complete.
  void ShowOutdoorUnitEditDlg();
  // Declared for the calculation's tests; does nothing.
  virtual void CalTest() {}

  // The copied indoor unit, mode-selection box, two-way branch joint and
  // four-way distributor box held for pasting; null when none is held.
  CInUnitMap* GetCopyInUnitMap() const { return m_pCopyInUnitMap; }
  CMSMap* GetCopyMSMap() const { return m_pCopyMSMap; }
  CMP2Map* GetCopyMP2Map() const { return m_pCopyMP2Map; }
  CMP4Map* GetCopyMP4Map() const { return m_pCopyMP4Map; }

  // Hides every property dialog on the picture that is shown, as its page is
  // hidden: the dialog does not stay open over another page (where its OK
  // would change the piping after the page's checks were passed). The ways off
  // the page end the dialogs before (EndEditDialogs), so that nothing typed
  // into one goes without the person's word.
  void HideEditDialogs();
  // The property dialogs open on the picture end before its page is left (or
  // its picture drawn anew): one the person left as it showed is cancelled;
  // one with something typed or chosen and not yet taken by its OK asks: Yes
  // takes it as OK does, No drops it as Cancel does, Cancel stays. False when
  // the page must stay: the person chose to, or the dialog's OK refused what
  // it holds (its box said why) and it is still open.
  bool EndEditDialogs();

  // ---- The calculation's view of the windows ----
  bool IsEditDlgVisible() const override;
  bool IsEditorAndPipingPageVisible() const override;
  CString ExportDiagramImages(const CString& szEmfPath, bool bFromMenu, bool bTwinTrusted) override;
  int PictureLabelMode(bool bFromMenu) const override;
  void Repaint() override;
  void ShowSystemManager(bool bShow) override;
  void SetSystemManagerTexts(const CString& szQuantity, const CString& szRatio) override;
  void ShowUnitSystem() override;
  void ShowResult(const CStringArray& arLines) override;
  void ShowFailedResult(const CString& szFailure, const CStringArray& arLines) override;
  void RefreshButtonStatus() override;
  // While held (spans nest), the window is not painted: work over many
  // systems draws each for its results, not to be seen. It is painted whole
  // when the last span ends.
  void HoldPainting(bool bHold) { EnableRedraw(bHold ? FALSE : TRUE); }

  // ---- Commands ----
  void OnMenuCal() { CPipingCalculation::OnMenuCal(); }
  void OnMenuInsertMP2();
  void OnMenuPrint();
  void OnMenuPreview();
  void OnMenuShowLoad();
  void OnMenuShowRoom();
  void OnMenuAutoCalAhu();
  void OnMenuShowResult();
  void OnMenuSystemManager();
  void OnOutCapacitytable();
  void OnMenu3to2();

  // The BMP or EMF image path of the edited system ("/" of the label made "_").
  CString GetImagePath(const wchar_t* szExtension) const;

  // The pipe-line and text entities of the current picture; the container owns them.
  CArray<CPipeLineEntity*, CPipeLineEntity*> m_PipeLineEntityAr;
  CArray<CDrawTextMap*, CDrawTextMap*> m_TextEntityAr;
  int m_nLabelMode = 0;
  // The symbol last right-clicked (or clicked, or dropped); not owned.
  CEntity* m_pContextEntity = nullptr;
  // While false the calculation's image export keeps the window from repainting.
  int m_bRedraw = 1;

  // Mouse and keys, reached through the framework's message map.
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;

  // ---- AHU branch editing (AhuBranchCommands.cpp) ----
  // "AHU Box": an AHU branch below the context branch joint, or one kit with
  // its AHU in the context empty outlet.
  afx_msg void OnMenuAhuBox();
  // "Delete AHU Branch": the whole AHU connection of the context kit, AHU or
  // AHU branch joint, after a Yes.
  afx_msg void OnMenuDeleteAhuBranch();
  // "KWS Ahu": kits on the free outlets below the context branch joint, the
  // first four feeding one AHU.
  afx_msg void OnInKwsahu();
  // The system's first-branch calculation method, chosen in its dialog.
  afx_msg void OnOutFirstbranchcalmethod();
  // Empties the leaves of a branch-joint tree (indoor units and kits).
  void DeleteDownStreamMP2Content(CEquipmentMap* pNode);
  // A kit in every empty outlet of the branch-joint tree, appended to the array.
  void CreateAhuBoxOfMP2(CMP2Map* pJoint, CArray<CEquipmentMap*, CEquipmentMap*>& arKits);
  // The AHU branch joints that mirror the joint's tree; the one that mirrors
  // the joint itself, or null.
  CAHUMP2Map* CreateAhuMp2AfterAhuBox(CMP2Map* pJoint);
  // The nodes that continue the joint's main and branch sides towards an AHU;
  // 1 when both sides hold a kit or a branch joint.
  int CreateAhuMp2AfterAhuBox(CMP2Map* pJoint, CEquipmentMap*& pFirst, CEquipmentMap*& pSecond);
  // Deletes the AHU connection of a kit, AHU or AHU branch joint.
  void DeleteAhuEquipmentMap(CEquipmentMap* pNode);
  // Deletes one node of an AHU connection and everything upstream of it up to the kits.
  void DeleteAhu(CEquipmentMap* pNode);
  // The branch joint (or the outdoor unit) above an AHU or kit that carries
  // no AHU kind on its outlets; null otherwise.
  CEquipmentMap* FindUpStreamMp2(CEquipmentMap* pNode);

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

  // Paints every symbol; the paint reads each product table its symbols look
  // their models up in once (an indoor unit's picture is chosen at every draw).
  void DrawObjects(CDC* dc, double zoom) const override;
  // Only the symbols' rectangles: texts and pipe lines are found by what they write.
  CRect GetObjectDrawnRect(const CEntity* obj) const override;

  // The context menu of a symbol (menu 183) or of the empty place (menu 185).
  void TrackSymbolMenu(CEntity* pEntity, CPoint ptScreen);
  void TrackBackgroundMenu(CPoint ptScreen);
  // Takes the pipe lines and texts of the picture out of the container.
  void RemoveLinesAndTexts();
  // The rebuild's step for one node; false ends the rebuild.
  bool PlaceNodeSymbols(CEquipmentMap* pNode);

  // A drop ends: no context entity, no drag, the arrow cursor.
  void EndDrop();
  // The entity alone selected (none for null).
  void SelectOnly(CEntity* pEntity);
  // The connection rules of a palette kind dropped on the symbol; false
  // after the refusal's message.
  bool DropRulesAllow(int nKind, CEntity* pTarget);
  // Replaces the node dropped upon by an empty outlet after the question;
  // the new empty outlet's symbol, or null when the user cancelled.
  CEntity* ReplaceDroppedUpon(CEntity* pTarget);
  // The dragged picture's node into the empty outlet; true when placed.
  bool PlaceDragged(CNILUnitMap* pEmpty);
  // A new indoor unit for the outlet of the parent (its dialog in selection
  // method 1); null when the user did not confirm it.
  CInUnitMap* NewDroppedIndoorUnit(CUnit* pUnit, CNILUnitMap* pEmpty, CEquipmentMap* pParent);
  // Puts the node into the parent's outlet that holds the empty outlet: the
  // outlet's symbol leaves the picture, the node takes its place and its
  // location and joins the edited system. False when the tree refuses.
  bool PutIntoEmptyOutlet(CEquipmentMap* pParent, CEquipmentMap*& slot, CEquipmentMap* pNode);
  // The outlet of the empty node's parent that a pasted copy of the source
  // may take (selection method 1, not inside the source itself); null when none.
  CEquipmentMap** PasteOutlet(CNILUnitMap* pEmpty, CEquipmentMap* pSource, bool bUnitsOnly, bool bJoint);
  // Numbers the copy and puts it into that outlet; a refused copy is deleted.
  bool PutPastedCopy(CNILUnitMap* pEmpty, CEquipmentMap** pSlot, CEquipmentMap* pCopy);
  // The common frame of the four paste commands (0 unit, 1 box, 2 joint, 3 four-way box).
  void PasteCommand(int nWhat);
  // The copies below a pasted node, bounded by the depth.
  void CopyJointContents(CMP2Map* pSource, CMP2Map* pNew, int nDepth);
  void CopyModeBoxContents(CMSMap* pSource, CMSMap* pNew, int nDepth);
  // The end of every completed deletion: palette, picture, page flags, buttons.
  void FinishDeletion();
  // Deletes the node's subtree and refills its outlet (the context entity goes).
  bool DeleteAndRefill(CEquipmentMap* pNode);
  // Clears the palette marks of the units in the node's subtree.
  void UnmarkSubtree(CEquipmentMap* pNode);
 public:
  // The edited system's tree changed: its calculation (sizes, lines, images)
  // no longer belongs to it, until the next good run.
  void TreeEdited();

 protected:

  CInUnitMap* m_pCopyInUnitMap = nullptr;
  CMSMap* m_pCopyMSMap = nullptr;
  CMP2Map* m_pCopyMP2Map = nullptr;
  CMP4Map* m_pCopyMP4Map = nullptr;
};

// Empties a diagram: every entity of its container is removed and deleted.
void EmptyDiagram(CDiagramEditor* pEditor);

// A property dialog wrote into a node of the edited system: the system is no
// longer calculated, the editor window is repainted at once, and the system
// manager's status lines follow.
void AfterNodeEdit();

// Runs the first-branch calculation method dialog modally over the method;
// 1 and the chosen method on OK, 0 on Cancel (FirstBranchMethodDlg.cpp).
int RunFirstBranchCalMethodDlg(int& nMethod);

// The one piping editor; null while the piping page does not exist.
AFX_EXT_DATA extern CDrawEquipmentEditor* g_pDrawEquipmentEditor;
