// The wiring page (template 229) and its editor: the wiring diagram of the
// system that is current on the piping page, rebuilt from the system's tree
// every time it is shown and written as a metafile and a bitmap per system.
// The diagram is never edited by hand.
#pragma once

#include <unordered_set>

#include "ControllersRes.h"
#include "DiagramContainer.h"
#include "DrawEditor.h"
#include "SystemViews.h"
#include "afxdialogex.h"

class CUnitSystem;
class CEquipmentMap;
class CInUnitMap;
class CMSMap;
class CUnit;
class CElectricEntity;
class CElectricOutEntity;
class CElectricMSEntity;
class CElectricAhuBoxEntity;
class CElectricLineEntity;

typedef int LABELSITE;
typedef CArray<CEquipmentMap*, CEquipmentMap*> CEquipmentMapArray;

// Commands of the wiring context menu (menu 231).
#define IDR_MENU_ELECTRIC 231
#define ID_ELECTRIC_SYSTEM_MANAGER 32785
#define ID_ELECTRIC_PRINT 32792
#define ID_ELECTRIC_PREVIEW 32810

class AFX_EXT_CLASS CElectricDrawEditor : public CDrawEditor, public HSystemView {
 public:
  CElectricDrawEditor();
  ~CElectricDrawEditor() override;

  // The diagram goes with the system whose nodes its symbols point to.
  void ForgetSystem(CUnitSystem* pSystem) override;
  // The nodes are gone: the symbols are deleted without touching them, and
  // the wiring images of the previous project are deleted.
  void ForgetProject() override;

  // ---- The diagram ----
  // Rebuilds the diagram of the piping page's current system.
  void DrawAllEquipmentMap() override;
  // Rebuilds the diagram of the given system (null: nothing changes).
  void DrawSystem(CUnitSystem* pSystem);
  // While held (spans nest), the window is not painted; it is painted whole
  // when the last span ends.
  void HoldPainting(bool bHold) { EnableRedraw(bHold ? FALSE : TRUE); }
  // Removes every object of the diagram; the symbols write their anchors back.
  void RemoveAllEntity();
  void ShowElectricMaps();
  void ShowElectricMapsIncludeMS();
  void ShowElectricMapsNoIncludeMS();
  // The notice below the diagram when the setting asks for it.
  void DrawNoticeText();
  // Writes the wiring metafile and bitmap of the system drawn last, drawn at
  // zoom 1. ERROR_SUCCESS when both were written (or there is no system),
  // else why not, with the picture that could not be written in *pszFailed.
  DWORD CreateBMP(CString* pszFailed = nullptr);
  // The metafile (".emf") or bitmap (".bmp") path of the shown system.
  CString GetImagePath(const wchar_t* szExtension) const;
  // Paints every symbol once so that it works out its link points.
  void PaintSymbols();

  // ---- Lines ----
  void DrawPipes();
  void DrawPipesIncludeMS();
  void DrawPipesNoIncludeMS();
  void DrawPowerLineIncludeMS() {}
  void DrawPowerLineNoIncludeMS() {}
  void DrawInfoLine(CList<CPoint, CPoint>& points, int bLabel, CPoint ptLabel, CUnit* pUnit);
  void DrawInfoLine(CList<CPoint, CPoint>& points, int bLabel, CPoint ptLabel, CString szText);
  void DrawInfoLine(CList<CPoint, CPoint>& points, CString szTitle, CString szContent);
  void DrawPowerLine(CList<CPoint, CPoint>& points, int bLabel, CString szText, LABELSITE nSite, CString szPhase);
  // "D1D2" for an indoor unit of the Brio series, else "XYE".
  CString GetLabelContent(CInUnitMap* pUnit);
  // Four points that join the two points by a detour to one side.
  static void MakeSideBracket(int x1, int y1, int x2, int y2, int bLeft, double dbZoom, CList<CPoint, CPoint>& points);

  // ---- Commands ----
  void OnMenuPrint();
  void OnMenuPreview();
  void OnMenuSystemManager();
  void ModifyLinkedPositions();
  void RemoveUnitSystem() {}
  void AdjustLinkedObjects(CEntity*) {}
  void ModifyelectricAhuMapPoint();

  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT, CPoint) override {}

  CElectricOutEntity* m_pOutEntity = nullptr;
  CArray<CElectricEntity*, CElectricEntity*> m_EntityArray;
  CArray<CElectricMSEntity*, CElectricMSEntity*> m_MSEntityArray;
  CArray<CElectricAhuBoxEntity*, CElectricAhuBoxEntity*> m_AhuBoxEntityArray;
  CArray<CElectricLineEntity*, CElectricLineEntity*> m_LineArray;
  CArray<CEntity*, CEntity*> m_TextArray;
  CUnitSystem* m_pUnitSystem = nullptr;
  // The system whose nodes the symbols point to; null without symbols.
  CUnitSystem* m_pDiagramSystem = nullptr;

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  // Removes the lines made before.
  void RemoveLines();
  void AddLine(CElectricLineEntity* pLine);
  void PlaceInUnit(CInUnitMap* pUnit, CPoint pt);
  void AddOutEntity();
  void Repaint();
};

AFX_EXT_DATA extern CElectricDrawEditor* g_pElectricDrawEditor;

// The wiring metafile (".emf") or bitmap (".bmp") of a system: named by its
// sequence label under "image" of the program's result folder (ResultFolder.h).
AFX_EXT_API CString WiringImagePath(const CUnitSystem& system, const wchar_t* szExtension);

// The units on one port (1 … 6) of a box, and on all its ports in order.
AFX_EXT_API void GetMSPortUnits(CMSMap* pBox, CEquipmentMapArray& arUnits, int nPort);
AFX_EXT_API void CollectBranchUnits(CEquipmentMap* pJoint, CEquipmentMapArray& arUnits);
AFX_EXT_API int IsHaveEquipmentMap(CEquipmentMap* pNode, const CEquipmentMapArray& arList);
AFX_EXT_API void CollectZoneUnits(CInUnitMap* pUnit, const CEquipmentMapArray& arList, CEquipmentMapArray& arOut);
// Units of one control zone together, in list order; kits stay at their place.
AFX_EXT_API void GroupByControlZone(CEquipmentMapArray& arList);
// The "GC:n" label of a unit's group-control stub; 0 when it gets none.
AFX_EXT_API int GetGroupControlLabel(CInUnitMap* pUnit, CString& szLabel);

class AFX_EXT_CLASS CElectricDrawDlg : public CDialogEx, public HSystemView {
 public:
  explicit CElectricDrawDlg(CWnd* pParent = nullptr);
  CElectricDrawDlg(const CElectricDrawDlg&) = delete;
  CElectricDrawDlg& operator=(const CElectricDrawDlg&) = delete;
  ~CElectricDrawDlg() override;

  BOOL OnInitDialog() override;
  void ForgetSystem(CUnitSystem* pSystem) override {
    if (m_pUnitSystem == pSystem) m_pUnitSystem = nullptr;
  }
  void ForgetProject() override { m_pUnitSystem = nullptr; }
  // 1 when every system of the project has its wiring metafile; else the
  // message for the first system without one, and 0.
  int JusticeUnitSystemRight();
  // Draws and writes the wiring images of every system whose pictures may not
  // be shown as they are: given the set of systems whose pictures were made
  // from their state now, every system not in it; without it, every system
  // whose pictures are not the files written for it (an opened project has
  // none yet; the page writes them when Calculate All runs on it). A progress
  // window names each system. 0, after a message naming the system and the
  // file, when one cannot be written.
  int MakeMissingImages(const std::unordered_set<const CUnitSystem*>* pCurrent = nullptr);
  // The page has no texts of its own.
  void SetLanguage() {}

  CElectricDrawEditor m_Editor;
  CContainer m_Container;  // the diagram's objects
  CUnitSystem* m_pUnitSystem = nullptr;  // the system shown, not owned

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  DECLARE_MESSAGE_MAP()
};

// The one wiring page; null until its dialog is initialised.
AFX_EXT_DATA extern CElectricDrawDlg* g_pElectriDrawDlg;
