// The property dialogs of the AHU nodes: the kit (template 324), the AHU
// (template 322) and the AHU branch joint (template 323). Each symbol of an
// AHU node owns one. Their controls and checks come with the AHU dialogs' code.
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"

class CAHUBoxMap;
class CAHUMap;
class CAHUMP2Map;

class AFX_EXT_CLASS CEditAhuBoxDlg : public CPropertyDlg {
 public:
  CEditAhuBoxDlg(CAHUBoxMap* pMap, CWnd* pParent);
  // The kit's values reach the controls with the dialog's own code.
  void SetValues() override {}

  CAHUBoxMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CEditAhuDlg : public CPropertyDlg {
 public:
  CEditAhuDlg(CAHUMap* pMap, CWnd* pParent);
  void SetValues() override {}

  CAHUMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CEditAhuMp2Dlg : public CPropertyDlg {
 public:
  CEditAhuMp2Dlg(CAHUMP2Map* pMap, CWnd* pParent);
  void SetValues() override {}

  CAHUMP2Map* m_pMap;  // not owned
};
