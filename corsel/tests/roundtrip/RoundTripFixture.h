// What a person makes on the piping page, and whether it survives: a piping
// page over a copy of the demo catalogue, the person's own roads into it (drags
// from the palette, right clicks and the menu items they offer, the dialogs'
// OK, the delete choice, the Delete key), and the round trip that saves the
// project, opens the file into a fresh project and compares everything the
// project holds, then reads the file with the drafting program's reader and
// compares its systems, units and links too.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CorselModule.h"
#include "DeleteAskDlg.h"
#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "DrawingDlg.h"
#include "EditInUnit.h"
#include "EditOutUnit.h"
#include "EquipmentSymbols.h"
#include "GridCtrl.h"
#include "PagesHost.h"
#include "PagesRes.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ProjectWindow.h"
#include "UnitSystem.h"
#include "port/responder.h"

// Points of a piping editor's window as a person reaches them: the paper
// point scrolled into the middle of the window by its scroll bars, and the
// middle of a node's symbol where it shows.
CPoint EditorPointInView(CDrawEquipmentEditor* pEditor, CPoint ptPaper);
CPoint EditorPointInWindow(CDrawEquipmentEditor* pEditor, CPoint ptPaper);
CPoint SymbolCentre(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode);
// A double click at the window point (after the click that selects).
void DoubleClickEditor(CDrawEquipmentEditor* pEditor, CPoint pt);
// The commands the symbol menu of the node offers in the editor (none: no
// menu came).
std::vector<UINT> OfferedOnSymbol(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode);
// Right click on the node's symbol and the menu item; false when the menu did
// not offer it (then nothing is chosen). The answers are scripted after the
// menu's, for what the command asks.
bool ChooseOnSymbol(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode, UINT nCommand,
                    const std::function<void(port::CScriptedResponder&)>& answers = {});
// The dialog of the pipe into the node, opened by a double click on its line
// in the editor; null (the test failing) when none shows.
CPropertyDlg* OpenPipeDialogIn(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode);
// The dialog of the unit's symbol, opened by a double click on it; null (the
// test failing) when none shows.
CEditInUnit* OpenIndoorDialogIn(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode);
CEditOutUnit* OpenOutdoorDialogIn(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode);
// The dialog of any node's symbol, opened by a double click; null when none shows.
CPropertyDlg* OpenNodeDialogIn(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode);
// A text of a dialog's controls: the edit emptied, then the text typed as a
// person types it.
void Retype(CWnd* pEdit, const CString& szText);
// "%g" of a number, as a person types it.
CString Number(double db);
// A click on the row of the list whose first column reads the text; false
// when no row reads it.
bool ClickRow(CListCtrl& list, const CString& szText);
// The first grid row below the heading whose column reads the text; -1 (the
// test failing) when none does.
int RowOf(CGridCtrl& grid, int nCol, const CString& szText);
// A double click on a cell, as the grid gets it from the window system.
void DoubleClickCell(CGridCtrl& grid, int nRow, int nCol);
// A quantity typed into a cell of a controller grid: a double click opens its
// editor, the keys, a click elsewhere.
void TypeQuantity(CGridCtrl& grid, int nRow, const wchar_t* szText);

// ASSERT_NO_FATAL_FAILURE for a helper that returns a node: a call that
// failed fatally ends the helper with null, so that nothing runs on a drawing
// that was not made.
#define RETURN_NULL_ON_FATAL_FAILURE(call)                     \
  do {                                                          \
    call;                                                       \
    if (::testing::Test::HasFatalFailure()) return nullptr;     \
  } while (false)

class RoundTripTest : public ProductDbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // ---- Starting points ----

  // A new project as the main window makes it (selection method 1) whose
  // piping page asks for its first system: the name typed, the contents and
  // series chosen. The outdoor unit then gets its model in its dialog.
  void NewProject(const CString& szSystem, const wchar_t* szContents = L"Heat Pump",
                  const wchar_t* szSeries = L"Two pipe system", const wchar_t* szOutdoor = L"HPX-224");
  // The demo project opened as the host opens it, its own selection method
  // set as given (as a file written with it holds it).
  void OpenDemo(int nSelection);
  // A double click at the window point (after the click that selects).
  void DoubleClick(CPoint pt);
  // Shows the project's system at the position on the piping page.
  void ShowSystem(int nIndex);

  // ---- The person's roads ----

  CDrawEquipmentEditor* Editor() { return m_pPage->GetEditor(); }
  CUnitSystem* System() { return Editor()->m_pUnitSystem; }
  static CEntity* Symbol(CEquipmentMap* pNode);
  // The middle of the node's symbol in the window, scrolled to.
  CPoint Centre(CEquipmentMap* pNode);
  // The paper point in the window, the editor scrolled to it by its scroll bars.
  CPoint InView(CPoint ptPaper);
  CPoint ToWindow(CPoint ptPaper);
  // The commands the symbol menu of the node offers (none: no menu came).
  std::vector<UINT> Offered(CEquipmentMap* pNode);
  // Right click on the node and the menu item; false when the menu did not
  // offer it (then nothing is chosen). The answers are scripted after the
  // menu's, for what the command asks.
  bool Choose(CEquipmentMap* pNode, UINT nCommand,
              const std::function<void(port::CScriptedResponder&)>& answers = {});
  // The palette picture of the kind (PICTURE_...), of an indoor product when
  // named; null when the palette does not offer it.
  CDrawPictureStatic* Picture(int nKind, const wchar_t* szProduct = nullptr, const wchar_t* szModel = nullptr);
  // Drags the picture onto the node's symbol (answering "Delete, Confirm?"
  // with OK where the drop replaces a node).
  void Drag(CDrawPictureStatic* pPicture, CEquipmentMap* pTarget, port::CScriptedResponder& script);
  // A branch joint (a four-way box, a mode-selection box) dragged onto the node.
  void DropBox(int nKind, CEquipmentMap* pTarget);
  // A wall unit dragged onto the node: its dialog chooses the model (method
  // 1) and takes the name and room typed into it (with method 0 the unit's
  // own dialog does, opened by a double click); then the pipe's length in the
  // pipe's dialog.
  void DropUnit(CEquipmentMap* pTarget, const wchar_t* szModel, const CString& szName, const CString& szRoom,
                double dbLength, const wchar_t* szProduct = L"Wall mounted unit");
  // The dialog of the unit's symbol, opened by a double click on it as a
  // person opens it; null (the test failing) when none shows.
  CEditOutUnit* OpenOutdoorDialog(CEquipmentMap* pNode);
  CEditInUnit* OpenIndoorDialog(CEquipmentMap* pNode);
  // The dialog of any node's symbol, opened by a double click as a person
  // opens it; null when none shows.
  CPropertyDlg* OpenNodeDialog(CEquipmentMap* pNode);
  // The unit's dialog opened by a double click: name, room and zone typed, OK.
  void EditUnit(CInUnitMap* pUnit, const CString& szName, const CString& szRoom, int nZone = -1);
  // The dialog of the pipe into the node, opened by a double click on its
  // line; null (the test failing) when none shows.
  CPropertyDlg* OpenPipeDialog(CEquipmentMap* pNode);
  // The unit's dialog opened by a double click: another model clicked in its list, OK.
  void ChooseModel(CInUnitMap* pUnit, const wchar_t* szModel);
  // The pipe into the node opened by a double click on its line: length and
  // bends typed, OK.
  void EditPipe(CEquipmentMap* pNode, double dbLength, int nBends);
  // A chain of joints dropped from the outdoor unit, each on the main outlet
  // of the one before, a unit of the model on each joint's branch outlet,
  // named "<name> 1", "<name> 2", ..., its pipe 4, 5, ... m long; the last
  // joint (null when a drop failed).
  CMP2Map* DropJointChain(int nJoints, const wchar_t* szModel, const wchar_t* szName);
  // The piping page's Calculate in the system manager; a notice it shows answered.
  void CalculateShown();
  // The dialogs of the shown system's AHU kits, then of its AHUs, opened by a
  // double click and closed with OK, each AHU's capacity typed first.
  void ConfirmAhuDialogs(const wchar_t* szCapacity);
  // Delete on the node's menu; the delete choice (IDC_DELASK_...) where it asks.
  void Delete(CEquipmentMap* pNode, UINT nChoice = 0);
  // Copy on the node's menu, then the paste command on the target's menu
  // (answering "Delete, Confirm?" with OK on an indoor unit).
  void CopyPaste(CEquipmentMap* pSource, CEquipmentMap* pTarget, UINT nPaste);

  // ---- The round trip ----

  // Saves the project, opens the file into a fresh project (which the test
  // works on from then on, the same system shown), and compares what both
  // hold; then the drafting program's reader. The file is kept under
  // build/test-output/ with the name given.
  void ExpectRoundTrip(const std::string& name);
  // Every node, row, room and project text of the project, one per line.
  static std::string Describe(CProject& project);
  // The systems, units and links as the drafting program's reader sees them.
  static std::string DescribeForDrafting(CProject& project);

  // True when the project file keeps the text as it is (texts outside the ANSI
  // code page wait for the file to hold them).
  bool FileKeepsText(const CString& szText);

  // The nodes of the shown system of a type, in list order.
  std::vector<CEquipmentMap*> Nodes(int nType);
  CInUnitMap* UnitNamed(const CString& szName);

  CPagesTestHost m_host;
  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<CDrawingDlg> m_pPage;
  std::filesystem::path m_output;
};
