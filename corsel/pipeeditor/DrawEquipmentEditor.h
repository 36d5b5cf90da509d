// The piping-diagram editor, as far as the model and the design foundation
// use it: the system it shows, its pipe-label mode and pipe-line list, its
// outdoor numbering and the nodes it holds for pasting. The piping-editor
// subsystem grows it into the editing window.
#pragma once

#include "DrawEditor.h"
#include "PipingCalculation.h"
#include "SystemViews.h"

class CEquipmentMap;
class CInUnitMap;
class CMSMap;
class CMP2Map;
class CMP4Map;
class CPipeLineEntity;
class CUnitSystem;

// The edited system (m_pUnitSystem), the piping calculation with its checks,
// measures, numbering and capacity step come with the headless piping
// calculation.
class AFX_EXT_CLASS CDrawEquipmentEditor : public CDrawEditor,
                                           public CPipingCalculation,
                                           public HSystemView,
                                           public HPipingDiagram {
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

  // Stores the pipe-label mode (0 numbers and lengths, 1 sizes and lengths,
  // any other no label); rebuilding the picture comes with the editor's drawing.
  void ReDraw(int nMode) { m_nLabelMode = nMode; }

  // Makes a system the edited one (null for none); the diagram comes with
  // DrawAllEquipmentMap, which rebuilds the symbols of its tree once the
  // editor draws them.
  void SetUnitSystem(CUnitSystem* pSystem) { m_pUnitSystem = pSystem; }
  void DrawAllEquipmentMap() {}

  // The copied indoor unit, mode-selection box, two-way branch joint and
  // four-way distributor box held for pasting; null when none is held.
  CInUnitMap* GetCopyInUnitMap() const { return m_pCopyInUnitMap; }
  CMSMap* GetCopyMSMap() const { return m_pCopyMSMap; }
  CMP2Map* GetCopyMP2Map() const { return m_pCopyMP2Map; }
  CMP4Map* GetCopyMP4Map() const { return m_pCopyMP4Map; }

  // The pipe-line entities of the current picture; the container owns them.
  CArray<CPipeLineEntity*, CPipeLineEntity*> m_PipeLineEntityAr;
  int m_nLabelMode = 0;

 protected:
  CInUnitMap* m_pCopyInUnitMap = nullptr;
  CMSMap* m_pCopyMSMap = nullptr;
  CMP2Map* m_pCopyMP2Map = nullptr;
  CMP4Map* m_pCopyMP4Map = nullptr;
};

// Empties a diagram: every entity of its container is removed and deleted.
void EmptyDiagram(CDiagramEditor* pEditor);

// The one piping editor; null while the piping page does not exist.
AFX_EXT_DATA extern CDrawEquipmentEditor* g_pDrawEquipmentEditor;
