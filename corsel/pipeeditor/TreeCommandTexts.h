// Small helpers shared by the piping editor's tree commands (placing, the
// clipboard, deleting): translated texts, the selection method, the drag
// state of the piping page and the outlet slots of a node by kind.
#pragma once

#include "DrawingDlg.h"
#include "EquipmentMap.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Project.h"
#include "ProjectWindow.h"

namespace treecmd {

// The key translated with an empty default; the key itself without a language.
inline CString Say(const wchar_t* szKey) {
  if (g_pLanguage == nullptr) return szKey;
  const CString szText = g_pLanguage->_GETString(szKey, CString());
  return szText.IsEmpty() ? CString(szKey) : szText;
}

// The main window's copy of the project's selection method (1 models chosen
// on the diagram); the project's own value without a main window. The model
// gives units rows of their own by the same rule.
inline int SelectionMethod() { return SelectionMethodInForce(); }

// The project's own selection method.
inline int ProjectSelection() { return g_pProject != nullptr ? g_pProject->m_nSelection : 0; }

// The question before a unit is replaced (by a paste or a drop on it): it
// names the indoor unit by its name where it has one.
inline CString ReplaceQuestion(CEquipmentMap* pNode) {
  const auto* pUnit = dynamic_cast<const CInUnitMap*>(pNode);
  if (pUnit == nullptr || pUnit->m_szNo.IsEmpty()) return Say(L"Delete, Confirm?");
  CString szText;
  szText.Format(Say(L"Replace the indoor unit %s?"), pUnit->m_szNo.GetString());
  return szText;
}

inline bool IsKind(const CEquipmentMap* pNode, int nType) { return pNode != nullptr && pNode->getType() == nType; }

}  // namespace treecmd
