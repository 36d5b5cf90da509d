// The piping-diagram editor, as far as the model and the design foundation
// use it: the system it shows, its pipe-label mode and pipe-line list, its
// outdoor numbering and the nodes it holds for pasting. The piping-editor
// subsystem grows it into the editing window.
#pragma once

#include "DrawEditor.h"
#include "PipingCalculation.h"
#include "SystemViews.h"

class CAHUMP2Map;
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

  // ---- AHU branch editing (AhuBranchCommands.cpp) ----
  // The symbol the commands act on: the one last right-clicked; null for none.
  CEntity* m_pContextEntity = nullptr;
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
  DECLARE_MESSAGE_MAP()

  CInUnitMap* m_pCopyInUnitMap = nullptr;
  CMSMap* m_pCopyMSMap = nullptr;
  CMP2Map* m_pCopyMP2Map = nullptr;
  CMP4Map* m_pCopyMP4Map = nullptr;
};

// Empties a diagram: every entity of its container is removed and deleted.
void EmptyDiagram(CDiagramEditor* pEditor);

// Runs the first-branch calculation method dialog modally over the method;
// 1 and the chosen method on OK, 0 on Cancel. The main window's floor defines it.
int RunFirstBranchCalMethodDlg(int& nMethod);

// The one piping editor; null while the piping page does not exist.
AFX_EXT_DATA extern CDrawEquipmentEditor* g_pDrawEquipmentEditor;
