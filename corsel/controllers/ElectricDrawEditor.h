// The wiring page (template 229) and its editor, as far as the model uses
// them: the system each shows and the lists of the symbols the editor built.
// The wiring subsystem builds the diagram on them.
#pragma once

#include "ControllersRes.h"
#include "DiagramContainer.h"
#include "DrawEditor.h"
#include "afxdialogex.h"

class CUnitSystem;
class CEquipmentMap;
class CMSMap;
class CElectricEntity;
class CElectricOutEntity;
class CElectricMSEntity;
class CElectricAhuBoxEntity;

class AFX_EXT_CLASS CElectricDrawEditor : public CDrawEditor {
 public:
  CElectricDrawEditor();
  ~CElectricDrawEditor() override;

  // Forgets every symbol the lists refer to (the container owns them).
  void RemoveAllEntityRefs();

  CElectricOutEntity* m_pOutEntity = nullptr;
  CArray<CElectricEntity*, CElectricEntity*> m_EntityArray;
  CArray<CElectricMSEntity*, CElectricMSEntity*> m_MSEntityArray;
  CArray<CElectricAhuBoxEntity*, CElectricAhuBoxEntity*> m_AhuBoxEntityArray;
  CArray<CEntity*, CEntity*> m_LineArray;
  CArray<CEntity*, CEntity*> m_TextArray;
  CUnitSystem* m_pUnitSystem = nullptr;
};

AFX_EXT_DATA extern CElectricDrawEditor* g_pElectricDrawEditor;

class AFX_EXT_CLASS CElectricDrawDlg : public CDialogEx {
 public:
  explicit CElectricDrawDlg(CWnd* pParent = nullptr);
  CElectricDrawDlg(const CElectricDrawDlg&) = delete;
  CElectricDrawDlg& operator=(const CElectricDrawDlg&) = delete;
  ~CElectricDrawDlg() override;

  // Makes the page the global wiring page.
  BOOL OnInitDialog() override;
  // 1 when every system has its wiring picture; the page has no pictures to
  // check until the wiring editor draws them.
  int JusticeUnitSystemRight() { return 1; }

  CElectricDrawEditor m_Editor;
  CContainer m_Container;  // the diagram's objects
  CUnitSystem* m_pUnitSystem = nullptr;  // the system shown, not owned
};

// The one wiring page; null until its dialog is initialised.
AFX_EXT_DATA extern CElectricDrawDlg* g_pElectriDrawDlg;

// Appends the indoor units and AHU kits on the box's ports 1 to its port count,
// in port order; a branch joint is walked, its outlet that stands earlier in
// the system's node list first.
AFX_EXT_API void GetMSLinkedInUnits(CMSMap* pBox, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits);
