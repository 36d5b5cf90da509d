// What a project file brings in is checked as the file is opened, before any
// of it is shown, counted or calculated with: numbers finite and within what
// a design can hold, keys among the values they can take, pipe sizes among
// the sizes of the size table, controllers among those of the catalogue with
// quantities the catalogue's rules allow, no controller listed twice. Each
// finding is one line of the damaged file's box (where the value stands, the
// value, and what the program uses instead); the model then holds that sound
// value, so that the next save keeps it.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ControllerRules.h"
#include "afx.h"
#include "afxcoll.h"

class CEquipmentMap;
class CProject;
class CUnit;
class CControlStyle;
class CUnitSystem;
class HArrayController;
struct Controller;
struct HController;

// The range of a number, with the unit its texts show and the value that
// takes the place of one that is no number.
struct SReadRange {
  enum Kind { Plain, Fahrenheit };
  double dbLow;
  double dbHigh;
  const wchar_t* szUnit;  // " m", " kW", " %" or empty
  double dbFallback;
  Kind kind = Plain;  // Fahrenheit: held in °F, named in °C
};

// The sizes of the product database's size table ("_Metric"), read once per
// open; without the table every size with a diameter above 0 is taken.
class CPipeSizeTable {
 public:
  CPipeSizeTable();
  bool Holds(const CString& szSize) const;
  // A size a record may keep: none (empty, or marks only) or one the table
  // holds. Each text is looked at once: a project repeats a few sizes.
  bool Takes(const CString& szSize) const;

 private:
  std::vector<double> m_sizes;    // mm
  std::vector<CString> m_inches;  // "3/8", "1-1/8"
  bool m_bRead = false;
  mutable std::map<std::wstring, bool, std::less<>> m_taken;
};

class CReadChecks {
 public:
  explicit CReadChecks(std::vector<CString>& lines) : m_lines(lines) {}

  // A number: one that is no number becomes the range's fallback, one outside
  // the range its nearest limit. False when the value was replaced.
  bool Number(const CString& szWhere, const wchar_t* szField, double& dbValue, const SReadRange& range);
  // A whole number within nLow to nHigh; else the nearest limit.
  bool Whole(const CString& szWhere, const wchar_t* szField, int& nValue, int nLow, int nHigh,
             const wchar_t* szUnit = L"");
  // A key among the values it can take; else nDefault, named by szDefault.
  bool Choice(const CString& szWhere, const wchar_t* szField, int& nValue, std::initializer_list<int> values,
              int nDefault, const CString& szDefault);
  // A number kept as a text (with the point, as the file keeps numbers). An
  // empty text is taken ("not given"). One that is no number (or names no
  // finite number) is emptied, or set to szFallback when one is given; one
  // outside the range gets its nearest limit.
  bool NumberText(const CString& szWhere, const wchar_t* szField, CString& szText, const SReadRange& range,
                  const wchar_t* szFallback = nullptr);
  // The same with a number in place of one that is no number (written with
  // the point, as the file keeps it).
  bool NumberTextOr(const CString& szWhere, const wchar_t* szField, CString& szText, const SReadRange& range,
                    double dbFallback);
  // A text of several numbers ("900x295x210", "39/36/33"): emptied when one
  // of its numbers is no finite number.
  bool NumbersText(const CString& szWhere, const wchar_t* szField, CString& szText);
  // A pipe size ("Ø9.52", "3/8"): empty, or a size of the table; else emptied.
  bool PipeSize(const CString& szWhere, const wchar_t* szField, CString& szSize, const CPipeSizeTable& sizes);
  // A list of sizes ("Ø15.88,Ø9.52"): each a size of the table; else emptied.
  bool PipeSizeList(const CString& szWhere, const wchar_t* szField, CString& szSizes, const CPipeSizeTable& sizes);

  // A line of its own, already translated.
  void Add(const CString& szLine) { m_lines.push_back(szLine); }

 private:
  // NumberText with the text that takes the place of one that is no number
  // made only when it is needed.
  template <class TFallback>
  bool CheckNumberText(const CString& szWhere, const wchar_t* szField, CString& szText, const SReadRange& range,
                       TFallback fallback);

  std::vector<CString>& m_lines;
};

// The controllers of the lists a file gives: models of the controller
// catalogue (the kind of each entry the catalogue's), quantities from 0 up to
// the largest the catalogue's rules allow for the model, each model once in
// a list. Without the controller page's catalogue only the quantities are
// looked at.
class CControllerChecks {
 public:
  explicit CControllerChecks(CReadChecks& checks);

  // An indoor unit's group (bGroupList) or standard controllers.
  void IndoorList(const CString& szWhere, HArrayController& list, bool bGroupList);
  // An indoor unit's own controllers of the older kind ("ControllAr").
  void OwnControllers(const CString& szWhere, CArray<Controller, const Controller&>& list);
  // The central controllers of the project or of a group: a central
  // controller or gateway of the catalogue each; an entry ticked with the
  // quantity 0 is not chosen (the controller page's rule), and is unticked.
  void CentralList(const CString& szWhere, HArrayController& list);

 private:
  // The largest quantity of an indoor unit's entry: the limit the
  // controller chooser applies to it (ControllerQuantityLimit).
  int IndoorMost(const HController& entry, const CControlStyle* pRecord, bool bGroupList) const;
  // Each entry of a list: a model the catalogue knows (the test known
  // tells), listed once, a quantity from 0 to what most gives it; then
  // each's own checks.
  template <class TEntry, class TKnown, class TMost, class TEach>
  void Entries(const CString& szWhere, CArray<TEntry, const TEntry&>& list, TKnown known, TMost most, TEach each);
  // The entry's kind is its model's in the catalogue.
  void Kind(const CString& szWhere, HController& entry, const CControlStyle* pRecord);

  CReadChecks& m_checks;
  std::map<CString, SControllerLimits> m_limits;  // of the chooser, by model in upper case
};

// The checks of a read project, each over what a page, list, report,
// quotation or drawing prints or counts of its part, before anything is
// worked out from it; the lines go to the project's box.
// The project's own record: its display units, design conditions and site.
void CheckProjectValues(CProject& project, std::vector<CString>& lines);
// One system: its record, its outdoor unit's record, its nodes with their
// pipes, controllers and unit records (those checked are noted).
void CheckSystemValues(CUnitSystem& system, CReadChecks& checks, const CPipeSizeTable& sizes,
                       std::set<const CUnit*>& checkedUnits);
// The rooms, the room rows and the unit records no system's node holds.
void CheckRoomsAndRows(CProject& project, std::vector<CString>& lines);
// The central controllers: the project's own list and its groups'.
void CheckCentralControllers(CProject& project, std::vector<CString>& lines);
// One unit record's values.
void CheckUnitValues(CReadChecks& checks, const CString& szWhere, CUnit& unit);
// A node as the person finds it on the diagram (an outdoor unit without a
// model by its kind).
CString ReadNodeName(CEquipmentMap* pNode);
