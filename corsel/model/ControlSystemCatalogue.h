// The controller catalogue: the product database's table "_ControlSystem" in
// memory, one CControlStyle per controller product in three lists (indoor-unit
// controllers, central controllers, BMS gateways). The central and BMS records
// also carry the project's choice of central equipment.
#pragma once

#include <initializer_list>
#include <stdexcept>

#include "afx.h"

class CIDPEx;

class AFX_EXT_CLASS CControlStyle {
 public:
  CControlStyle() = default;
  CControlStyle(const CControlStyle&) = default;
  virtual CControlStyle& operator=(const CControlStyle&) = default;
  virtual ~CControlStyle() = default;

  CString m_szKind;
  CString m_szBmp;
  CString m_szLinkBmp;
  CString m_szModel;
  int m_nMaxUnitNum = 0;
  int m_nLinkUnitMode = 0;
  int m_bSelect = 0;
  CString m_szControlName;
  CString m_szNotice;
  int m_nNum = 0;
  int m_bIsShow = 1;
  int m_bIsDraw = 0;
  int m_bDefault = 0;
  CString m_szDesc;
  CString m_szLinkLineDesc;
  CString m_szStatisModel;
  CString m_szAssociationModel;
  int m_nType = 0;  // 0 wireless, 1 wired, 2 accessory, 4 group controller
  int m_bIsOnlyBrio = 0;
  CString m_szDesc2;
  int m_nApplyRangeMix = 2;
};

class AFX_EXT_CLASS CControlSystemCatalogue {
 public:
  // Reloads the three lists from "_ControlSystem"; every earlier choice is lost.
  void ReadControlSystemCatalogue();
  // The record of the model (indoor-unit controllers ignoring case, the letter
  // O and the digit zero alike in the second place; then central and BMS
  // records exactly); a default record when none matches.
  CControlStyle GetControlStyle(CString szModel) const;
  // The first indoor-unit controller marked as default; 0 when there is none.
  int GetDefaultControl(CControlStyle& style) const;
  // Reads the central and BMS choice of an older project file, matched to the
  // lists by model or display name, and appends the chosen ones to the
  // project's central list.
  void ReadData_New(CIDPEx* pItem);

  // A new project: every central-controller and BMS entry unselected, quantity 0.
  void Reset() {
    for (auto* pArray : {&m_ZPNArray, &m_BMSArray})
      for (INT_PTR i = 0; i < pArray->GetSize(); i++) (*pArray)[i].m_bSelect = 0, (*pArray)[i].m_nNum = 0;
  }
  // Takes the project's central-controller and BMS choices into the lists; the
  // controller page that keeps those choices in the project is still to come,
  // so there is nothing to take yet.
  void ReadFromProject() {}

  // The indoor-unit controllers by index; out of range throws std::invalid_argument.
  const CControlStyle& GetIduControl(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_ControllerArray.GetSize()) throw std::invalid_argument("controller index");
    return m_ControllerArray[nIndex];
  }
  // The notices of the indoor-unit controllers of this model joined with "\n";
  // empty when none.
  CString GetNoticeInfo(CString szModels) const;

  CArray<CControlStyle, const CControlStyle&> m_ControllerArray;  // kind "Controller"
  CArray<CControlStyle, const CControlStyle&> m_ZPNArray;         // kind "ZPN NetWork"
  CArray<CControlStyle, const CControlStyle&> m_BMSArray;         // kind "BMS System"
};

// The controller page owns the catalogue of controllers; the model reads it
// through the owner the page registers here.
class AFX_EXT_CLASS HControllerCatalogueOwner {
 public:
  virtual ~HControllerCatalogueOwner() = default;
  virtual CControlSystemCatalogue& GetControllerCatalogue() = 0;
  // True while the page's window exists.
  virtual bool IsControllerPageOpen() const = 0;
};

AFX_EXT_DATA extern HControllerCatalogueOwner* g_pControllerCatalogueOwner;

// The controller page's catalogue; null without the page, and with bOpenOnly
// also while the page's window does not exist.
AFX_EXT_API CControlSystemCatalogue* ControllerCatalogue(bool bOpenOnly = false);
