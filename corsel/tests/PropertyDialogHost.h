// Showing a node's property dialog as the piping editor does (created on the
// first showing, shown, refreshed; OK and Cancel hide it), reading its
// controls, and giving a system's nodes their piping symbols so that the
// dialogs' and commands' deletions find them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentSymbols.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NodeDrawing.h"
#include "PropertyDlg.h"
#include "UnitSystem.h"
#include "port/responder.h"

// Creates the window on the first showing, then shows it and refreshes it.
inline void ShowPropertyDlg(CPropertyDlg& dlg, UINT nTemplate) {
  if (dlg.GetSafeHwnd() == nullptr) {
    ASSERT_TRUE(dlg.Create(nTemplate, nullptr));
  }
  dlg.ShowWindow(SW_SHOW);
  dlg.SetValues();
}

inline void PressButton(CWnd& dlg, int nID) { port::user::Click(dlg.GetDlgItem(nID)); }

inline std::vector<CString> ComboItems(CWnd& dlg, int nID) {
  auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(nID));
  std::vector<CString> items;
  for (int i = 0; i < pCombo->GetCount(); i++) {
    CString szItem;
    pCombo->GetLBText(i, szItem);
    items.push_back(szItem);
  }
  return items;
}

// The selected entry's text; empty when nothing is selected.
inline CString ComboSelection(CWnd& dlg, int nID) {
  auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(nID));
  CString szItem;
  if (pCombo->GetCurSel() >= 0) pCombo->GetLBText(pCombo->GetCurSel(), szItem);
  return szItem;
}

inline CString ItemText(CWnd& dlg, int nID) {
  CString szText;
  dlg.GetDlgItemText(nID, szText);
  return szText;
}

inline bool IsShown(CWnd& dlg, int nID) { return dlg.GetDlgItem(nID)->IsWindowVisible() != FALSE; }

// Gives every node of the system that has none its piping symbol in the editor.
inline void DrawSymbols(CUnitSystem& system, CDrawEquipmentEditor& editor) {
  for (int i = 0; i < system.GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = system.GetEquipmentMap(i);
    if (TranslateDiagramEntity(pNode) != nullptr) continue;
    CEntity* pSymbol = nullptr;
    switch (pNode->getType()) {
      case EQUIPMENT_IN: pSymbol = static_cast<CInUnitMap*>(pNode)->CreateDrawEntity(); break;
      case EQUIPMENT_MP2: pSymbol = static_cast<CMP2Map*>(pNode)->CreateDrawEntity(); break;
      case EQUIPMENT_MP4: pSymbol = static_cast<CMP4Map*>(pNode)->CreateDrawMp4Map(); break;
      case EQUIPMENT_MS: pSymbol = static_cast<CMSMap*>(pNode)->CreateDrawMSMap(); break;
      case EQUIPMENT_AHUBOX: pSymbol = static_cast<CAHUBoxMap*>(pNode)->CreateDrawEntity(); break;
      case EQUIPMENT_AHU: pSymbol = static_cast<CAHUMap*>(pNode)->CreateDrawEntity(); break;
      case EQUIPMENT_AHUMP2: pSymbol = static_cast<CAHUMP2Map*>(pNode)->CreateDrawEntity(); break;
      default: break;
    }
    if (pSymbol != nullptr) editor.AddObject(pSymbol);
  }
}
