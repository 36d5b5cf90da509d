// The bill of materials of a system (CMaterial) with its item records, the
// project's material totals over all systems (CProjectMaterial) and the list
// of pipe sizes and branch parts the pipe dialog offers (CPipeDimensionList).
//
// Pipe items are CGasPipe records (Metric.h): a size in inch-fraction form
// with one "Ø" in front and the summed length in metres; two sizes are the
// same when their displayed sizes (CGasPipe::DisplayedSize) are equal.
//
// The lists own their items; entries may be null and every walk skips them.
// The list operations live here; the counting over a system's tree, the unit
// items and the controller names (which read the model and the controller
// catalogue) live with the model, in MaterialCount.cpp.
#pragma once

#include <utility>
#include <vector>

#include "Metric.h"
#include "afx.h"

class CUnit;
class CUnitSystem;
class PIPE;

// A branch joint with its quantity; the outdoor unit also lists the joints
// between its modules with it.
class AFX_EXT_CLASS CBranch final {
 public:
  CBranch() = default;
  CBranch(const CBranch&) = default;
  virtual CBranch& operator=(const CBranch&) = default;

  CString m_szModel;
  int m_nCount = 0;
};

// A mode-selection box with its quantity.
class AFX_EXT_CLASS CMSBox final {
 public:
  CMSBox() = default;
  CMSBox(const CMSBox&) = default;
  virtual CMSBox& operator=(const CMSBox&) = default;

  CString m_szModel;
  int m_nCount = 0;
};

// A four-way distributor box with its quantity.
class AFX_EXT_CLASS CMP4 final {
 public:
  CMP4() = default;
  CMP4(const CMP4&) = default;
  virtual CMP4& operator=(const CMP4&) = default;

  CString m_szModel;
  int m_nCount = 0;
};

// A reducer with its quantity.
class AFX_EXT_CLASS CZJT final {
 public:
  CZJT() = default;
  CZJT(const CZJT&) = default;
  virtual CZJT& operator=(const CZJT&) = default;

  CString m_szModel;
  int m_nCount = 0;
};

// An AHU kit with its quantity.
class AFX_EXT_CLASS CAHUBox final {
 public:
  CAHUBox() = default;
  CAHUBox(const CAHUBox&) = default;
  virtual CAHUBox& operator=(const CAHUBox&) = default;

  CString m_szModel;
  int m_nCount = 0;
};

// A controller with its quantity and the catalogue's display name ("ControlName";
// empty when the controller page does not exist).
class AFX_EXT_CLASS CController final {
 public:
  CController() = default;
  CController(const CController&) = default;
  virtual CController& operator=(const CController&) = default;

  CString m_szModel;
  int m_nCount = 0;
  CString m_szControlName;
};

// A unit of the bill of materials.
class AFX_EXT_CLASS CMUnit final {
 public:
  CMUnit() = default;
  CMUnit(const CMUnit&) = default;
  virtual CMUnit& operator=(const CMUnit&) = default;
  ~CMUnit() = default;

  CString m_szModel;
  CString m_szProductName;
  CString m_szContents;
  CString m_szPrefix;
  CString m_szRefrigerant;
  CString m_szSeries;
  int m_nCount = 0;
  CString m_szKind;  // "Outdoor Unit", "Indoor Unit" or "AHU Indoor Unit", translated
  CString m_szReserved;
  CString m_szCombination;  // the module composition of an outdoor unit
};

// The bill of materials of one refrigerant system, rebuilt from its tree by
// Count. The system owns it by value and sets m_pUnitSystem.
class AFX_EXT_CLASS CMaterial {
 public:
  CMaterial() = default;
  CMaterial(const CMaterial&) = delete;
  CMaterial& operator=(const CMaterial&) = delete;
  virtual ~CMaterial();

  // Rebuilds every list from the owning system and returns the number of
  // material rows: the pipe sizes with a length above 0, the joints, boxes,
  // reducers, kits and controllers with a count above 0, and the units. 0,
  // with the lists untouched, without an owning system. Counting writes back
  // into the model: the AHUs' unit records take the AHU's name as model and
  // "AHU Indoor Unit" as product name, and the outdoor unit's branch joints
  // and unit pipes are read again from the catalogue.
  int Count();

  // Largest diameter first; items of equal diameter keep their order.
  void sortPipeAr();

  // Adds the segment's length to the items of its gas, second gas (when that
  // reads above 0) and liquid sizes; a size not found yet gets a new item
  // when the length is above 0 and the size displays as something.
  void AddGasPipeCount(PIPE& pipe);
  // The same for two sizes, the first before the second.
  void AddGasPipeCount(CString szSize1, CString szSize2, double dbLength);
  // Each adds the count to every item of the model, or appends one item of
  // that model with the count when there is none.
  void AddBranchCount(CString szModel, int nCount);
  void AddMSBoxCount(CString szModel, int nCount);
  void AddMP4Count(CString szModel, int nCount);
  void AddZJTCount(CString szModel, int nCount);
  void AddAhuBoxCount(CString szModel, int nCount);
  void AddControllerCount(CString szModel, int nCount);
  // Appends an item for the unit record with count 0 unless an equal one
  // exists (IsHaveUnit); an outdoor unit's item carries its module composition.
  void AddUnit(CUnit* pUnit, CString szKind);
  // Adds 1 to the item equal to the unit record (IsHaveUnit's five keys); a
  // record without an item adds nothing.
  void AddUnitCount(const CUnit& unit);
  // Each appends an item of the size or model with length or count 0 unless
  // one exists.
  void AddGasPipe(CString szSize);
  void AddBranch(CString szModel);
  void AddMSBox(CString szModel);
  void AddMP4(CString szModel);
  void AddZJT(CString szModel);
  void AddAhuBox(CString szModel);
  void AddController(CString szModel);
  // Liquid sizes share the one pipe list: these do nothing.
  void AddLiquidPipe(CString) {}
  void AddLiquidPipeCount(PIPE&) {}
  int IsLiquidPipe(CString) { return 0; }

  // 1 when an item of the displayed size, or of the model (exact, case
  // sensitive), exists.
  int IsHaveGasPipe(CString szSize);
  int IsBranch(CString szModel);
  int IsHaveMSBox(CString szModel);
  int IsHaveMP4(CString szModel);
  int IsHaveZjt(CString szModel);
  int IsHaveAhuBox(CString szModel);
  int IsHaveController(CString szModel);
  // 1 when an item has the record's refrigerant, product name, model,
  // contents and series.
  int IsHaveUnit(const CUnit& unit);

  CUnitSystem* m_pUnitSystem = nullptr;  // the owning system, not owned
  CArray<CGasPipe*, CGasPipe*> m_PipeAr;  // gas, second gas and liquid sizes alike
  CArray<CBranch*, CBranch*> m_BranchAr;
  CArray<CMUnit*, CMUnit*> m_UnitAr;
  CArray<CMSBox*, CMSBox*> m_MSBoxAr;
  CArray<CMP4*, CMP4*> m_MP4Ar;
  CArray<CController*, CController*> m_ControllerAr;
  CArray<CZJT*, CZJT*> m_ZJTAr;
  CArray<CAHUBox*, CAHUBox*> m_AhuBoxAr;

 private:
  // CGasPipe::DisplayedSize of the text, remembered: a recount meets the same
  // few size texts on every segment.
  const CString& DisplayedSizeOf(const CString& szSize);
  // Adds the length to the items of the displayed size; 1 when one matched.
  int AddLengthToSize(const CString& szDisplayed, double dbLength);
  // A new item of the displayed size with the length, when the length is
  // above 0 and the size is not empty.
  void AppendPipe(const CString& szDisplayed, double dbLength);
  // The item equal to the record (IsHaveUnit's keys), or null.
  CMUnit* FindUnit(const CUnit& unit) const;
  void DeleteAll();

  std::vector<std::pair<CString, CString>> m_displayedSizes;  // size text, displayed size
};

// The project's material totals: the items of all systems' bills of
// materials merged by model (pipes by displayed size), with the project's
// central controllers. The project owns it by value.
class AFX_EXT_CLASS CProjectMaterial {
 public:
  CProjectMaterial() = default;
  CProjectMaterial(const CProjectMaterial&) = delete;
  CProjectMaterial& operator=(const CProjectMaterial&) = delete;
  ~CProjectMaterial();

  // Recounts every system of the open project and rebuilds the lists: each in
  // the order of first appearance, controllers by catalogue type 0 to 4 (then
  // any other type) and then the central controllers; items left with a count
  // (length) of 0 are removed, unit items never. Returns the number of items
  // in the eight lists; 0 without an open project. pSystemRows, when given,
  // gets each system counted with what its Count returned, in the order of
  // the project's systems; a system's own lists stay as that count left them.
  int Collect(std::vector<std::pair<const CUnitSystem*, int>>* pSystemRows = nullptr);
  // Largest diameter first; items of equal diameter keep their order.
  void sortPipeAr();

  // Each appends a new item made from the system item, with count (length)
  // 0, unless an item of its model (displayed size) exists. A unit item takes
  // the system item's texts but not its series or reserved text; a controller
  // item takes its name from the controller catalogue.
  void AddUnit(const CMUnit* pItem);
  void AddBranch(const CBranch* pItem);
  void AddMSBox(const CMSBox* pItem);
  void AddMP4(const CMP4* pItem);
  void AddAhuBox(const CAHUBox* pItem);
  void AddZJT(const CZJT* pItem);
  void AddController(const CController* pItem);
  void AddPipeSize(const CGasPipe* pItem);
  // Each adds the system item's count (length) to every item of its model
  // (displayed size).
  void AddUnitCount(const CMUnit* pItem);
  void AddBranchCount(const CBranch* pItem);
  void AddMSBoxCount(const CMSBox* pItem);
  void AddMP4Count(const CMP4* pItem);
  void AddAhuBoxCount(const CAHUBox* pItem);
  void AddZJTCount(const CZJT* pItem);
  void AddControllerCount(const CController* pItem);
  void AddPipeLength(const CGasPipe* pItem);
  // 1 when an item of the model (displayed size) exists.
  int IsHaveUnit(CString szModel);
  int IsHaveBranch(CString szModel);
  int IsHaveMSBox(CString szModel);
  int IsHaveMP4(CString szModel);
  int IsHaveAhuBox(CString szModel);
  int IsHaveZJT(CString szModel);
  int IsHavePipeSize(CString szSize);

  CArray<CMUnit*, CMUnit*> m_UnitAr;
  CArray<CController*, CController*> m_ControllerAr;
  CArray<CBranch*, CBranch*> m_BranchAr;
  CArray<CMSBox*, CMSBox*> m_MSBoxAr;
  CArray<CMP4*, CMP4*> m_MP4Ar;
  CArray<CAHUBox*, CAHUBox*> m_AhuBoxAr;
  CArray<CZJT*, CZJT*> m_ZJTAr;
  CArray<CGasPipe*, CGasPipe*> m_PipeAr;

 private:
  int IsHaveController(const CString& szModel) const;
  // Appends an item of the model with count 0 and the name, unless one exists.
  void AddControllerNamed(const CString& szModel, const CString& szControlName);
  // Removes the items with nothing counted from every list but the units.
  void Purge();
  void DeleteAll();
};

// The pipe sizes (length 0) and branch parts (count 0) the pipe dialog offers.
class AFX_EXT_CLASS CPipeDimensionList {
 public:
  CPipeDimensionList() = default;
  CPipeDimensionList(const CPipeDimensionList&) = delete;
  CPipeDimensionList& operator=(const CPipeDimensionList&) = delete;
  ~CPipeDimensionList();

  // Append an item unless one of the displayed size (model) exists; an empty
  // text gives one empty item.
  void AddGasPipeSize(CString szSize);
  void AddBranchPart(CString szModel);
  int IsHaveGasPipeSize(CString szSize);
  int IsHaveBranchPart(CString szModel);
  // Reads every row of the pipe-size rules in table order: its gas size and
  // its branch part (PipeDimensionList.cpp); 0 when the table cannot be read.
  int Load();

  CArray<CGasPipe*, CGasPipe*> m_GasPipeAr;
  CArray<CBranch*, CBranch*> m_BranchPartAr;
};
