// Controller rules: which controllers may serve which indoor units, which fan
// speeds a unit offers, how many central controllers a group needs, which
// indoor-unit controllers exclude each other, and whether the controller
// choice still fits the series of the project's systems.
//
// The rule tables are read afresh by every call (nothing is cached). A table
// that cannot be opened or read makes its rule permissive. The checks over the
// project and the quantity of a group stand on the model and are defined there.
#pragma once

#include <map>

#include "afx.h"
#include "afxcoll.h"

class CCenterControlGroup;
class CInUnitMap;
struct HController;

// False when the controller is a not-match model ("_controllerMatchRule") of
// the unit's model or product.
AFX_EXT_API bool IsCanBeSelectedForTheIDU(CString szProductName, CString szModel, CString szControllerModel);
// False, with the message set, when the chosen models hold none of the unit's
// must-match models or one of its not-match models.
AFX_EXT_API bool IsRightControllerModelSelect(CString szProductName, CString szModel, CStringArray& arChosenModels,
                                              CString& szMessage);
// Appends (once each) the indoor-unit models and product names that the
// central controller can serve; always true.
AFX_EXT_API bool getCanMatchModelAr(CString szControllerModel, CStringArray& arProductNames, CStringArray& arModels);
// The fan speeds of a model from "_fanSpeedRule" (the row of the model or of
// its product whose "speed" text is not empty and not already one of the
// speeds), split at "+" into the list; the number of speeds in the list. A
// list without a rule is left as it was; a table that cannot be read gives 0.
AFX_EXT_API int getFanSpeedMode(CString szProductName, CString szModel, CStringArray& arSpeeds);

// One row of "_controlleMaxConnectQuantity": how many outdoor modules, systems
// and indoor units one central controller serves (0: no limit of that kind),
// and one controller per so many controllers of a custom model.
struct AFX_EXT_CLASS SControllerCal {
  CString m_szModel;
  int m_nMaxOduQuantity = 0;
  int m_nMaxSystemsQuantity = 0;
  int m_nMaxIduQuantity = 0;
  CString m_szCustomControllerModel;
  int m_nCustomControllerCount = 0;
};

// The most controllers of one model a quantity may count: what a quantity
// cell of the controller dialogs and pages takes, and what a controller list
// of a project file may hold.
constexpr int kMostControllers = 999;

// The limits "_controlleMaxConnectQuantity" sets a model's quantity in the
// controller chooser: the leading integer of "max_quantity" of its first row
// of "control_status" 0 and of 1 (0: no limit).
struct SControllerLimits {
  int nStatus0 = 0;
  int nStatus1 = 0;
};

// Whether the control zone of a unit has a group controller, as the limit of
// a group controller chosen among its wired ones sees it.
enum class EZoneGroup {
  None,     // the unit is alone in its zone, or the zone's group list is empty
  Present,  // the zone's controller unit holds a group controller
  Either,   // not known (a project file being read): the wider limit holds
};

// The limits of every model of the table, keyed by its model in upper case
// (the table's models compare without regard to case); none from a table
// that cannot be read.
AFX_EXT_API std::map<CString, SControllerLimits> ReadControllerLimits();

// The largest quantity of a controller entry of an indoor unit. A group
// controller (kind 4) in the unit's group list: the status-1 limit, whether
// or not the unit shares its zone. One chosen among its wired controllers:
// the status-1 limit when the zone has no group controller, else the
// status-0 one. Any other: the status-0 limit. No limit, or one above it:
// kMostControllers. The controller chooser refuses more on OK and a project
// file's read takes no more, so that what one stores the other reads.
AFX_EXT_API int ControllerQuantityLimit(const SControllerLimits& limits, bool bGroupList, int nKind, EZoneGroup zone);

// The quantity rule of central controllers over one group (not owned).
class AFX_EXT_CLASS CCenterControllerCal {
 public:
  // Keeps the group and loads the limit records.
  explicit CCenterControllerCal(CCenterControlGroup* pGroup);
  ~CCenterControllerCal();
  CCenterControllerCal(const CCenterControllerCal&) = delete;
  CCenterControllerCal& operator=(const CCenterControllerCal&) = delete;

  // Appends the records of the table; a read that fails keeps those read so far.
  void LoadRules();
  // The first record of the model (exact); 0 when none.
  int FindRule(CString szModel, SControllerCal& rule) const;
  // The controllers of the model the group needs: the largest of its outdoor,
  // system, custom and indoor needs, each rounded up; 0 without a record.
  int CalculateQuantity(CString szModel);

  CCenterControlGroup* m_pGroup;
  CArray<SControllerCal, const SControllerCal&> m_arRules;
};

// The mutual exclusion of a unit's group and wired controllers
// ("_controllerMutexRule_IDU"), for one check.
class AFX_EXT_CLASS CControllerMutexCheck {
 public:
  CControllerMutexCheck(CString szGroupControllers, CString szWiredControllers, HWND hParent);

  // 0 when a rule forbids the combination (after showing why over the parent
  // window), else 1.
  int CheckMutexRule();

  HWND m_hParent;
  CString m_szGroupControllers;
  CString m_szWiredControllers;
};

// 0 when an indoor unit's controller does not fit the series of the project's
// systems, else 1 (also without a project).
AFX_EXT_API int CheckInUnitControllerSeries();
// 0 when a group controller (kind 4) does not fit the unit's series: Brio-only
// ones on Brio units, the others elsewhere.
AFX_EXT_API int CheckGroupControllerSeries(CInUnitMap* pUnit, HController controller);
// 0 when an all-Brio project has a controller (not an accessory) that is not
// Brio-only; 1 without the controller page.
AFX_EXT_API int CheckControllerSeries(HController controller);
// 2 when an all-Brio project keeps chosen central or BMS equipment of the
// grids, 1 when a mixed project keeps central-controller groups, else 0.
AFX_EXT_API int CheckCenterControlMode();
// Empties every indoor unit's controller lists; 1.
AFX_EXT_API int ClearInUnitControllers();
// Groups not 0: deletes the central-controller groups. 0: clears the central
// list's quantities and choices and the catalogue's central and BMS choice.
AFX_EXT_API void ClearCenterControlSelection(int nGroups);
