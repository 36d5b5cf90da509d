// The piping editor's side of the node symbols (NodeDrawing.h): the answers it
// registers for the model's questions, and the helpers of its own code.
#include "NodeDrawing.h"

#include "AHUSymbols.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentLinks.h"
#include "EquipmentSymbols.h"
#include "Geometry.h"
#include "PipeLineEntity.h"
#include "Project.h"
#include "Units.h"

// Connects the model's nodes with the symbols and pipes of the open piping diagram. Requests come
// in through one CPipingSymbols object, which passes them to the helpers here; these find a node's
// symbol by its type and change the diagram through g_pDrawEquipmentEditor. That global may be
// null, so each use tests it first, and the zoom then falls back to 1.0. RegisterPipingSymbols has
// to run before the model can reach these answers.
double PipingZoom() { return g_pDrawEquipmentEditor != nullptr ? g_pDrawEquipmentEditor->GetZoom() : 1.0; }

namespace {

// Clears the node's own pointer to its piping symbol.
void ForgetPipingSymbol(CEquipmentMap* pNode) {
  // The casts find the class without asking getType, and only the pointer is cleared: the symbol
  // itself must already have been dealt with.
  if (auto* p = dynamic_cast<CNILUnitMap*>(pNode)) p->m_pDrawNILUnitMap = nullptr;
  else if (auto* p = dynamic_cast<COutUnitMap*>(pNode)) p->m_pDrawOutMap = nullptr;
  else if (auto* p = dynamic_cast<CInUnitMap*>(pNode)) p->m_pDrawInMap = nullptr;
  else if (auto* p = dynamic_cast<CMP2Map*>(pNode)) p->m_pDrawMp2Map = nullptr;
  else if (auto* p = dynamic_cast<CMP4Map*>(pNode)) p->m_pDrawMp4Map = nullptr;
  else if (auto* p = dynamic_cast<CMSMap*>(pNode)) p->m_pDrawMSMap = nullptr;
  else if (auto* p = dynamic_cast<CAHUBoxMap*>(pNode)) p->m_pDrawAHUBoxMap = nullptr;
  else if (auto* p = dynamic_cast<CAHUMap*>(pNode)) p->m_pDrawAHUMap = nullptr;
  else if (auto* p = dynamic_cast<CAHUMP2Map*>(pNode)) p->m_pDrawAHUMP2Map = nullptr;
}

// The type code picks the field and the cast confirms the class, so a node whose code and class
// disagree gives null, as do a null node, an unlisted type and a node without a symbol yet.
// Callers must test the result.
CEntity* SymbolOfNode(CEquipmentMap* pNode) {
  if (pNode == nullptr) return nullptr;
  // Each kind keeps its piping symbol in a field of its own.
  switch (pNode->getType()) {
    case EQUIPMENT_NIL:
      if (auto* p = dynamic_cast<CNILUnitMap*>(pNode)) return p->m_pDrawNILUnitMap;
      break;
    case EQUIPMENT_OUT:
      if (auto* p = dynamic_cast<COutUnitMap*>(pNode)) return p->m_pDrawOutMap;
      break;
    case EQUIPMENT_IN:
      if (auto* p = dynamic_cast<CInUnitMap*>(pNode)) return p->m_pDrawInMap;
      break;
    case EQUIPMENT_MP2:
      if (auto* p = dynamic_cast<CMP2Map*>(pNode)) return p->m_pDrawMp2Map;
      break;
    case EQUIPMENT_MP4:
      if (auto* p = dynamic_cast<CMP4Map*>(pNode)) return p->m_pDrawMp4Map;
      break;
    case EQUIPMENT_MS:
      if (auto* p = dynamic_cast<CMSMap*>(pNode)) return p->m_pDrawMSMap;
      break;
    case EQUIPMENT_AHUBOX:
      if (auto* p = dynamic_cast<CAHUBoxMap*>(pNode)) return p->m_pDrawAHUBoxMap;
      break;
    case EQUIPMENT_AHU:
      if (auto* p = dynamic_cast<CAHUMap*>(pNode)) return p->m_pDrawAHUMap;
      break;
    case EQUIPMENT_AHUMP2:
      if (auto* p = dynamic_cast<CAHUMP2Map*>(pNode)) return p->m_pDrawAHUMP2Map;
      break;
    default:
      break;
  }
  return nullptr;
}

CPipeLineEntity* MakePipeLine(std::initializer_list<CPoint> points, CEquipmentMap* pNode, const CString& szTitle,
                              int nSelector) {
  // A line no diagram would hold is not made.
  if (g_pDrawEquipmentEditor == nullptr || g_pDrawEquipmentEditor->GetDiagramEntityContainer() == nullptr ||
      pNode == nullptr || points.size() == 0)
    return nullptr;
  // In the diagram's coordinates, as the symbols it joins: the pipe scales
  // them where it is drawn.
  CList<CPoint, CPoint> list;
  for (const CPoint& pt : points) list.AddTail(pt);
  // The same pointer goes into both the diagram's objects and m_PipeLineEntityAr, so code that
  // takes a pipe out has to keep the two in step.
  auto* pLine = new CPipeLineEntity(list, pNode, nSelector);
  pLine->SetTitle(szTitle);
  g_pDrawEquipmentEditor->AddObject(pLine);
  g_pDrawEquipmentEditor->m_PipeLineEntityAr.Add(pLine);
  return pLine;
}

// The symbol is looked up before the node's pointer is cleared, since that pointer is the only way
// to it from here. A null node or one without a symbol is left alone, so a second call does
// nothing.
void RemoveSymbolOf(CEquipmentMap* pNode) {
  if (pNode == nullptr) return;
  CEntity* pSymbol = SymbolOfNode(pNode);
  if (pSymbol == nullptr) return;
  if (g_pDrawEquipmentEditor != nullptr) g_pDrawEquipmentEditor->RemoveAt(pSymbol);
  ForgetPipingSymbol(pNode);
}

// Without an editor no symbol is created at all, and pEmpty is not touched; with one, pEmpty must
// not be null.
void AddEmptySymbol(CNILUnitMap* pEmpty) {
  if (g_pDrawEquipmentEditor != nullptr) g_pDrawEquipmentEditor->AddObject(pEmpty->CreateDrawEntity());
}

// The piping editor's answers to the model's questions (NodeDrawing.h).
class CPipingSymbols final : public HPipingSymbols {
 public:
  CEntity* SymbolOf(CEquipmentMap* pNode) override { return SymbolOfNode(pNode); }
  CPipeLineEntity* AddPipeLine(std::initializer_list<CPoint> points, CEquipmentMap* pNode, const CString& szTitle,
                               int nSelector) override {
    return MakePipeLine(points, pNode, szTitle, nSelector);
  }
  void RemovePipingSymbol(CEquipmentMap* pNode) override { RemoveSymbolOf(pNode); }
  void AddEmptyOutletSymbol(CNILUnitMap* pEmpty) override { AddEmptySymbol(pEmpty); }
  // The cast of a null symbol is null too, so a node without a symbol drops the error silently.
  void SetSymbolError(CEquipmentMap* pNode, int nFlag, const CString& szError) override {
    if (auto* pSymbol = dynamic_cast<CEquipmentEntity*>(SymbolOfNode(pNode))) pSymbol->SetError(nFlag, szError);
  }
  // The picture arrives as a function so that its file name is worked out only when there is a
  // symbol to show it.
  void SetSymbolPicture(CEquipmentMap* pNode, const std::function<CString()>& picture) override {
    if (auto* pSymbol = dynamic_cast<CEquipmentEntity*>(SymbolOfNode(pNode))) pSymbol->SetBmpFile(picture());
  }
  // -1 is the value of SYMBOL_NIL; a null entity or one that is no CEquipmentEntity answers false.
  bool IsLooseSymbol(CEntity* pEntity) override {
    auto* pSymbol = dynamic_cast<CEquipmentEntity*>(pEntity);
    return pSymbol != nullptr && pSymbol->GetKind() == -1;
  }
  // Only makes the symbol, which the node keeps in m_pDrawOutMap; unlike AddEmptyOutletSymbol, it
  // does not add it to the diagram.
  void MakeOutdoorSymbol(COutUnitMap* pNode) override { pNode->CreateDrawEntity(); }
};

CPipingSymbols g_PipingSymbols;

}  // namespace

// A symbol the diagram holds must leave through RemoveAt; one it does not hold is deleted here.
// The caller's pointer is not reset, so it has to be overwritten or cleared afterwards, as the
// CreateDrawEntity methods that call this do.
void DiscardSymbol(CEquipmentEntity* pSymbol) {
  if (pSymbol == nullptr) return;
  if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->IsHave(pSymbol))
    g_pDrawEquipmentEditor->RemoveAt(pSymbol);
  else
    delete pSymbol;
}

// Passes the address of the one static object, so repeated calls register the same answers again.
void RegisterPipingSymbols() { SetPipingSymbols(&g_PipingSymbols); }
