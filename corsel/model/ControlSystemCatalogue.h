// The controller catalogue: the product database's table "_ControlSystem" in
// memory, one CControlStyle per controller product in three lists (indoor-unit
// controllers, central controllers, BMS gateways). The central and BMS records
// also carry the project's choice of central equipment.
#pragma once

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
  // The picture folder and the picture of the model; "" when the model is
  // empty or nothing matches.
  CString GetBmpFile(CString szModel) const;
  // The larger hover picture ("_" before the picture's name); the plain
  // picture when that file does not exist; "" when nothing matches.
  CString GetBmpFile_(CString szModel) const;
  // The translated display name, notice and description of the model on three
  // lines (indoor-unit controllers ignoring case, central and BMS records
  // exactly); "" when nothing matches.
  CString GetNoticeInfo(CString szModel) const;
  // The first indoor-unit controller marked as default; 0 when there is none.
  int GetDefaultControl(CControlStyle& style) const;
  // The connection pictures of the chosen BMS and central equipment, each path
  // once (BMS picture names lower-cased).
  void GetControlFileAr(CStringArray& arFiles) const;
  // Replaces every central and BMS record of the record's model (exact) by a
  // copy of it; the indoor-unit controllers never change.
  void SetAt(CControlStyle style);
  // The number of selected central and BMS records.
  int Count() const;
  // The first central record that is shown and has a quantity; 0 when none.
  int IsCenterControl(CControlStyle& style) const;
  // A new project: every central and BMS record unselected, quantity 0, not
  // shown and not default.
  void Reset();
  // Moves the Brio-only central and BMS records to the head of their list
  // (front not 0) or to its end, keeping their order and the others'.
  void SortCenterControl(int nFront);

  // The project's central list rebuilt from the chosen central and BMS records.
  void SaveToProject();
  // The central and BMS choice taken from the project's central list.
  void ReadFromProject();
  // The choice by position: "m_ZPNArray" and "m_BMSArray" with one child "%d"
  // per record holding its display name, "m_bSelect" and "m_nNum".
  void SaveData(CIDPEx* pItem) const;
  void ReadData(CIDPEx* pItem);
  // The choice by model: one child per record named by its model, holding
  // "m_bSelect" and "m_nNum".
  void SaveData_New(CIDPEx* pItem) const;
  // Reads the central and BMS choice of an older project file, matched to the
  // lists by model or display name, and appends the chosen ones to the
  // project's central list.
  void ReadData_New(CIDPEx* pItem);

  // The indoor-unit controllers by index; out of range throws std::invalid_argument.
  const CControlStyle& GetIduControl(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_ControllerArray.GetSize()) throw std::invalid_argument("controller index");
    return m_ControllerArray[nIndex];
  }

  CArray<CControlStyle, const CControlStyle&> m_ControllerArray;  // kind "Controller"
  CArray<CControlStyle, const CControlStyle&> m_ZPNArray;         // kind "ZPN NetWork"
  CArray<CControlStyle, const CControlStyle&> m_BMSArray;         // kind "BMS System"

 private:
  // The record the match rule finds, or null.
  const CControlStyle* Find(const CString& szModel, bool bLetterO) const;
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
