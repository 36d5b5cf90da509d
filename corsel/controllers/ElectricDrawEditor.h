// The wiring page (template 229) and its editor, as far as the model uses
// them: the system each shows and the lists of the symbols the editor built.
// The wiring subsystem builds the diagram on them.
#pragma once

#include "ControllersRes.h"
#include "DiagramContainer.h"
#include "DrawEditor.h"
#include "SystemViews.h"
#include "afxdialogex.h"

class CUnitSystem;
class CEquipmentMap;
class CMSMap;
class CElectricEntity;
class CElectricOutEntity;
class CElectricMSEntity;
class CElectricAhuBoxEntity;

class AFX_EXT_CLASS CElectricDrawEditor : public CDrawEditor, public HSystemView {
 public:
  CElectricDrawEditor();
  ~CElectricDrawEditor() override;

  // Shows no system once its system goes; once the project goes, the
  // picture goes too.
  void ForgetSystem(CUnitSystem* pSystem) override {
    if (m_pUnitSystem == pSystem) m_pUnitSystem = nullptr;
  }
  void ForgetProject() override;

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

class AFX_EXT_CLASS CElectricDrawDlg : public CDialogEx, public HSystemView {
 public:
  explicit CElectricDrawDlg(CWnd* pParent = nullptr);
  CElectricDrawDlg(const CElectricDrawDlg&) = delete;
  CElectricDrawDlg& operator=(const CElectricDrawDlg&) = delete;
  ~CElectricDrawDlg() override;

  // Makes the page the global wiring page.
  BOOL OnInitDialog() override;
  // The page shows no system once its system or the project goes.
  void ForgetSystem(CUnitSystem* pSystem) override {
    if (m_pUnitSystem == pSystem) m_pUnitSystem = nullptr;
  }
  void ForgetProject() override { m_pUnitSystem = nullptr; }
  // 1 when every system has its wiring picture; the page has no pictures to
  // check until the wiring editor draws them.
  int JusticeUnitSystemRight() { return 1; }

  CElectricDrawEditor m_Editor;
  CContainer m_Container;  // the diagram's objects
  CUnitSystem* m_pUnitSystem = nullptr;  // the system shown, not owned
};

// The one wiring page; null until its dialog is initialised.
AFX_EXT_DATA extern CElectricDrawDlg* g_pElectriDrawDlg;

