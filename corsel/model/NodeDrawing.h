// What the node kinds share for their place in the piping diagram: the pipe
// lines they draw to their outlets, taking symbols out of the diagram, the
// labels of branch lines, and the vertical spacing counts of the layouts.
#pragma once

#include <functional>

#include <initializer_list>

#include "DiagramFwd.h"
#include "afxwin.h"

class CEquipmentEntity;
class CEquipmentMap;
class CNILUnitMap;
class COutUnitMap;
class CPipeLineEntity;
class PIPE;

// The piping diagram's answers for what the model asks of its symbols and its
// editor. The piping editor's folder registers them when it makes its first
// symbol or editor; before that no node has a symbol and there is no editor,
// and each question gets the answer for none (no symbol, nothing made or
// changed). So the model links without the piping editor.
class HPipingSymbols {
 public:
  virtual CEntity* SymbolOf(CEquipmentMap* pNode) = 0;
  virtual CPipeLineEntity* AddPipeLine(std::initializer_list<CPoint> points, CEquipmentMap* pNode,
                                       const CString& szTitle, int nSelector) = 0;
  virtual void RemovePipingSymbol(CEquipmentMap* pNode) = 0;
  virtual void AddEmptyOutletSymbol(CNILUnitMap* pEmpty) = 0;
  // Marks the node's symbol, when it is an equipment symbol, with the error.
  virtual void SetSymbolError(CEquipmentMap* pNode, int nFlag, const CString& szError) = 0;
  // Gives the node's equipment symbol the picture; the picture is asked only
  // when there is such a symbol.
  virtual void SetSymbolPicture(CEquipmentMap* pNode, const std::function<CString()>& picture) = 0;
  // True for an equipment symbol of kind -1 (a symbol of no node of the tree).
  virtual bool IsLooseSymbol(CEntity* pEntity) = 0;
  // Makes the outdoor node's symbol afresh.
  virtual void MakeOutdoorSymbol(COutUnitMap* pNode) = 0;

 protected:
  ~HPipingSymbols() = default;
};
AFX_EXT_API void SetPipingSymbols(HPipingSymbols* pSymbols);
AFX_EXT_API HPipingSymbols* GetPipingSymbols();

// The piping symbol that the node of that type owns; null for a null node or an
// unknown type code.
AFX_EXT_API CEntity* TranslateDiagramEntity(CEquipmentMap* pNode);

// The piping editor's zoom factor; 1 without an editor.
double PipingZoom();

// A pipe line through the points (diagram units at zoom 1): every coordinate
// is multiplied by the editor's zoom and truncated, the line is bound to the
// node's pipe nSelector (0 its own pipe, 1 an AHU kit's outgoing pipe), gets
// the title, is added to the editor and appended to its list of pipe lines.
// Null, and nothing made, without a node or an editor that shows a diagram.
CPipeLineEntity* AddPipeLine(std::initializer_list<CPoint> points, CEquipmentMap* pNode,
                             const CString& szTitle = CString(), int nSelector = 0);

// The title of a branch line from the pipe by the editor's label mode: 0 pipe
// numbers and length, 1 sizes and length, any other mode none.
CString BranchLineTitle(const PIPE& pipe, int nLabelMode);

// Takes the node's piping symbol out of the piping diagram (which deletes it)
// and clears the node's pointer to it; without an editor only the pointer is
// cleared.
void RemovePipingSymbol(CEquipmentMap* pNode);
// The same, for the kinds whose symbol goes before a new node is put into
// their outlet: an empty outlet, an indoor unit, a two-way branch joint or a
// mode-selection box; any other node keeps its symbol.
void RemoveOutletSymbol(CEquipmentMap* pNode);
// Puts the new empty outlet's symbol into the piping diagram; nothing without an editor.
void AddEmptyOutletSymbol(CNILUnitMap* pEmpty);
// Takes the symbols of the empty outlets in the node's outlets out of the diagram.
void RemoveEmptyOutletSymbols(CEquipmentMap* pNode);
// Gets rid of a node's previous symbol before a new one is made: the piping
// editor removes it when it holds it; a symbol no diagram holds is deleted.
void DiscardSymbol(CEquipmentEntity* pSymbol);

// True for the kinds whose own layout a joint or box runs after placing
// them: two-way joints, boxes, distributors and AHU kits.
bool HasOwnLayout(const CEquipmentMap* pNode);
// The node's load (or actual capacity) when its type code is one of the
// kinds; 0 for any other node and for none.
double ShareOf(CEquipmentMap* pNode, bool bActual, std::initializer_list<int> kinds);
// The bound of the walks that sum loads down a tree (ShareOf, the inputs of
// AHU branch joints). A tree made by hand may hold a loop (an outlet that holds
// an ancestor); no such walk goes deeper than the node count of the node's
// system (a loose tree: a fixed bound) nor takes more than a few steps per
// node, and past either bound a step finds nothing, as at a missing link. One
// lives for each step of a walk.
class CLoadWalkBound {
 public:
  explicit CLoadWalkBound(const CEquipmentMap* pNode);
  ~CLoadWalkBound();
  CLoadWalkBound(const CLoadWalkBound&) = delete;
  CLoadWalkBound& operator=(const CLoadWalkBound&) = delete;
  explicit operator bool() const { return m_bWithin; }

 private:
  bool m_bWithin = false;
};
// While one is alive, ShareOf works out each node's load (and actual capacity)
// once: for a walk over a system whose units and links do not change meanwhile
// (the pipe sizing's first pass), so that a chain of joints stays linear. The
// outermost one forgets the values at its end.
// What a CNodeLoadMemo keeps of a node.
enum NodeMemoQuestion { MEMO_LOAD = 0, MEMO_ACTUAL = 1, MEMO_MS_BOX_BELOW = 2 };
// The answer the live CNodeLoadMemo keeps for the node, worked out by compute
// at the first asking; compute's answer straight away when none is alive.
double MemoOfNode(const CEquipmentMap* pNode, NodeMemoQuestion eQuestion, const std::function<double()>& compute);
class CNodeLoadMemo {
 public:
  CNodeLoadMemo();
  ~CNodeLoadMemo();
  CNodeLoadMemo(const CNodeLoadMemo&) = delete;
  CNodeLoadMemo& operator=(const CNodeLoadMemo&) = delete;

 private:
  bool m_bOuter = false;
};

// The vertical spacing count of a node in a branch joint's outlet: none, an
// indoor unit, an AHU kit or an empty outlet 1; a distributor 4; a box or a
// joint its own whole count; any other kind 0.
int Mp2SpacingCount(CEquipmentMap* pNode);
// The same in a box's port: as above, but a distributor counts 0.
int MSSpacingCount(CEquipmentMap* pNode);
// The drop below a joint or box for a spacing count: 60 for 1, else 72 per step.
int SpacingDrop(int nCount);

// The indoor-unit column of the drawing-mode rule: the x of an indoor unit in
// an outlet, the largest left x of the system's indoor units when the
// project's drawing mode is 1; otherwise the given x.
int InUnitColumn(CEquipmentMap* pHolder, CEquipmentMap* pOutlet, int x);
