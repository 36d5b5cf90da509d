// The piping calculation of the system the piping editor shows, without the
// editor: the checks and size helpers that walk the current system's tree.
// The piping editor derives from it, so they are members of the editor; the
// editor's windows are reached through a small view interface, which is null
// when the calculation runs headless.
#pragma once

#include "afx.h"
#include "afxtempl.h"

class CEquipmentMap;
class CMP2Map;
class CPipePermittedPara;
class CUnitSystem;
struct PIPESIZE;

typedef CArray<CEquipmentMap*, CEquipmentMap*> CEquipmentMapArray;

// What the calculation asks of the editor's windows. Every member does
// nothing by default, and a calculation without a view (headless) behaves as
// if no window were visible.
class AFX_EXT_CLASS HPipingCalcView {
 public:
  virtual ~HPipingCalcView() = default;
  // True while the property dialog of a symbol of the diagram is visible.
  virtual bool IsEditDlgVisible() const = 0;
  // True while the editor window and the main window's piping page are both visible.
  virtual bool IsEditorAndPipingPageVisible() const { return false; }
  // Rebuilds the diagram's symbols from the tree.
  virtual void DrawAllEquipmentMap() {}
  // Writes the diagram as a metafile under the path (zoom 1, then back to the
  // zoom it had) and the bitmap of the same name beside it, making the folder
  // when it is missing. bFromMenu: the editor's own command, which also writes
  // the file once more at the restored zoom and keeps its redraw flag off
  // while it exports. bTwinTrusted: the bitmap there is the one written with
  // the metafile there (else it is written again whatever the metafile).
  // Empty when both were written, else why not (the file and the reason, for
  // the person).
  virtual CString ExportDiagramImages(const CString& /*szEmfPath*/, bool /*bFromMenu*/, bool /*bTwinTrusted*/) {
    return CString();
  }
  // The pipe-label mode the exported pictures are drawn with.
  virtual int PictureLabelMode(bool /*bFromMenu*/) const { return 0; }
  // Repaints the editor window.
  virtual void Repaint() {}
  // Hides or shows the system manager window.
  virtual void ShowSystemManager(bool /*bShow*/) {}
  // Sets the system manager's IDU-quantity and combination-ratio texts and shows them.
  virtual void SetSystemManagerTexts(const CString& /*szQuantity*/, const CString& /*szRatio*/) {}
  // Refreshes the system manager's list of systems.
  virtual void ShowUnitSystem() {}
  // Gives the result lines to the calculation-result window, when it exists.
  virtual void ShowResult(const CStringArray& /*arLines*/) {}
  // Tells the calculation-result window, when it exists, that the run failed
  // and why, above the lines the run still wrote (none when a check stopped it).
  virtual void ShowFailedResult(const CString& /*szFailure*/, const CStringArray& /*arLines*/) {}
  // Refreshes the main window's buttons.
  virtual void RefreshButtonStatus() {}
};

class AFX_EXT_CLASS CPipingCalculation {
 public:
  CPipingCalculation() = default;
  CPipingCalculation(const CPipingCalculation&) = delete;
  CPipingCalculation& operator=(const CPipingCalculation&) = delete;
  virtual ~CPipingCalculation() = default;

  // The outdoor design temperatures of the project allow the fresh-air
  // units of the system: the product data's condition over "odu_dry_s" and
  // "odu_dry_w" (°C) evaluates above 0. True without fresh-air units or
  // without a condition; false when it cannot be evaluated.
  bool IsFitConnectFreshUnitCondition();
  // Indoor units of the catalogue kind "2nd DC IDU" are all or none of the
  // system's indoor units.
  bool isFitIDUKindMatching();
  // Every pipe of a box, kit or AHU branch joint, every kit outlet pipe and
  // every branch joint's pipes are at least 0.5 m long; at the first shorter
  // one the message names its pipe number (shown when bShow is set) and the
  // result is 0.
  int CalAllPipeMustBeLessThan0_5M(int bShow);
  // A property dialog of a diagram symbol is open; never when headless.
  bool isHaveEditDlgVisiual();
  // The first pipe of each AHU system gets at most the gas size of the pipe
  // above it. Always 1.
  int CheckFirstPipeDNMustBeLessUpStreamDN();
  // Raises the node's pipe to the sizes and carries the demand up to the pipe
  // below the mode-selection box above, each parent one step larger than
  // what it has to carry beyond its own size.
  void AmplifyPipeToMS(CEquipmentMap* pNode, CString szGas, CString szLiquid);
  // The node on the way up whose parent is a mode-selection box; null when
  // the top of the tree comes first.
  CEquipmentMap* FindMp2LinkToMs(CEquipmentMap* pNode);
  // Shrinks by one step each size of a branch joint that is larger than that
  // size on both its outlets, for the joint and the joints below it.
  void CheckMP2PipeToInMap(CEquipmentMap* pNode);


  // ---- The whole-system run, its checks and its result lines ----
  // Checks, sizes (when bRecompute is non-zero or the system was never
  // calculated), charges and describes the current system. 1 when every
  // check passed and the sizing (if run) gave every pipe a size; the
  // calculated flag is left to the caller.
  int Calculate(int bRecompute);
  // The editor's command "CAL": the same run, always sizing; sets the
  // calculated flag to the sizing result and refreshes the windows.
  void OnMenuCal();
  // Why the last run failed: the text of the first failure it showed (or, for
  // a run that stopped without a message, the text it would have shown);
  // empty after a run that completed. A failed run leaves the system not
  // calculated and the result window saying that it failed.
  const CString& GetFailure() const { return m_szFailure; }
  // The name the diagram shows for a node: an indoor unit's or AHU's name,
  // the outdoor unit's name, else its kind and number ("Joint (3)").
  static CString NodeName(CEquipmentMap* pNode);
  // The box text naming the models of a system that the product data does
  // not hold, each with the units that carry it ("WAL-9 (IDU2, IDU5)"): the
  // outdoor unit's model or, for a customised combination, its modules, and
  // every indoor unit's. Empty when the product data holds them all.
  static CString ModelsNotInProductData(CUnitSystem* pSystem);

  // ---- Tree measures (m) ----
  double GetAllPipeLength(int bEquivalent);
  // Outdoor-unit elevation minus node elevation.
  double GetUnit_OutHeightDifferent(CEquipmentMap* pNode);
  double GetOutMaxHeightDifferent_Up();
  double GetOutMaxHeightDifferent_Down();
  double GetOutMaxHeightDifferent();
  double GetInMaxHeightDifferent();
  double GetOut_INMaxLength();
  double GetOut_INMaxActualLength();
  double GetGoOutUnitLength(CEquipmentMap* pNode);
  double GetGoOutUnitActualLength(CEquipmentMap* pNode);
  double GetGoOutUnitActiveLength(CEquipmentMap* pNode);
  double GetFirstMP2ToMostFurthestInLength(CEquipmentMap* pNode);
  double GetFirstMP2ToMostFurthestInEquivalentLength(CEquipmentMap* pNode = nullptr);
  double GetMP2_Out_InMinLength();
  int GetFirstMP22MostInUnitMaxLengthMoreThanLength(double dbA, double dbB, CEquipmentMapArray& arOut);
  void CalculateIDUToFirstBranchLength();
  double GetPipeLengthBetweenMP2();
  double GetPipeLengthBetweenMP2(CEquipmentMap* pMp2);
  CEquipmentMap* GetFirstBranch();
  int GetInUnitMapCountAfterMP2(CEquipmentMap* pMp2);
  int GetInUnitMapCountAfterMSEquipmentMapX(CEquipmentMap* pNode);
  int GetInUnitMapCountAfterMS(CEquipmentMap* pBox);
  double GetInUnitMapCapacityAfterMsEquipmentMapX(CEquipmentMap* pNode);
  double GetInUnitMapCapacityAfterMs(CEquipmentMap* pBox);
  double GetGoMSBoxNextEquipmentLength(CEquipmentMap* pFrom, CEquipmentMap* pTo);
  double MaxLengthOfInUnitToMap(CEquipmentMap* pNode);
  double GetMSBoxToInMaxLength(CEquipmentMap* pBox);
  int IsMP4OfParentEquipment(CEquipmentMap* pNode);
  int IsHaveInUnitOfChildEquipment(CEquipmentMap* pNode);
  int IsChildAndParent(CEquipmentMap* pNode, CEquipmentMap* pAncestor);
  int IsHaveMSofParentEquipment(CEquipmentMap* pNode, CEquipmentMap*& pBox, CEquipmentMap*& pOutlet);
  int IsHaveMp4ofParentEquipment(CEquipmentMap* pNode, CEquipmentMap*& pBox);

  // ---- Numbering ----
  // The smallest n from 1 for which no outdoor unit of the project is labelled
  // with the outdoor-unit prefix and n.
  int GetDefaultOutNo() const;
  // Renumbers the pipes and nodes of the current system.
  void DrawAllEquipmentMapNo();
  void ResetSortAHUBoxNo();
  // The two-way branch joint whose split the AHU branch joint joins again; null when none.
  CMP2Map* FindMirrorMP2(CEquipmentMap* pAhuJoint);

  // ---- Pipe sizing and adapters ----
  int CalculatePipeEtcSize();
  void SetAllPipeEmpty();
  int CheckPipeEtcSize(CString& szMessage);
  void AmplifyPipeDNOfBetweenMP2();
  void AmplifyPipeDNOfBetweenMP2(CEquipmentMap* pMp2);
  void AgainCheckPipeDN(CEquipmentMap* pNode);
  int IsHighStaticPressInUnit(const CString& szModel);
  void ShowAllIduToFirstBranchError();
  int CalculateZJT();
  int CalculateNewZjt();

  // ---- Mode-selection box and fresh-air rules ----
  int CalculateNewPipeMSGroupCount(CEquipmentMap* pBox, CString& szMessage);
  int IsRightMSModelOfNewThreePipe();
  int CalculateNewPipePermitted(CEquipmentMap* pBox, CString& szMessage);
  int CalculateNewPipePermitted();
  int CalAhuFreshUnitRatioRule();

  // ---- Additional charge (kg) ----
  double CalculateFillerLoad(CString& szFormula);

  // ---- Actual capacity ----
  void CalculateActiveLoad();
  void CalculateWSeriealActiveLoad();
  void CalculateModifyCo();
  // Piping correction of the capacity for an equivalent length L and a
  // height H (m); at most 1.
  static double GetCoolPipingFactor(double dbL, double dbH);
  static double GetHeatPipingFactor(double dbL, double dbH);

  // ---- AHU-kit rules and post-sizing pipe checks ----
  int CalAhuPipeAndModel(CUnitSystem* pSystem);
  int CalAhuPipeLengthLimitByRule(CUnitSystem* pSystem);
  int IsFitAhuBoxModelType(const CString& szModel);
  bool CheckAhuPipeLengthRule(CUnitSystem* pSystem);
  int CalAhuIndoorUnitAirVolume(CUnitSystem* pSystem);
  int AhuKitToFirstMP2LegthMustSame();
  int IsExistAhuCapacityEqualZero();
  void checkSystemPipeDN();
  void checkPipeDN(CEquipmentMap* pNode);
  bool isFitIduToNearBranchMaxLength(CString& szMessage);

  CUnitSystem* m_pUnitSystem = nullptr;       // the edited system, not owned
  // While set, a picture of the diagram that cannot be written is kept as the
  // run's failure without a box of its own: the caller runs every system and
  // names each system's failure in one message.
  bool m_bPictureFailureToCaller = false;
  HPipingCalcView* m_pCalcView = nullptr;     // the editor's windows; null when headless

 protected:
  // The whole run for both entry points (bFromMenu: OnMenuCal).
  int RunCalculation(int bRecompute, bool bFromMenu);
  // Design checks 1 to 18, 19 and 20, 21 to 29 (0: the run stops).
  int RunTreeChecks(bool bFromMenu);
  int RunPermittedChecks(CPipePermittedPara& permitted, bool bFromMenu);
  // The result lines of a completed run.
  void BuildResultLines(CPipePermittedPara& permitted, double dbCharge, const CString& szFormula,
                        CStringArray& arLines);
  // The permitted-rule name of the outdoor unit, with the small-unit renames.
  CString PermittedRuleName();
  // Sets the calculated flag to 0 and refreshes the system manager's list.
  void ClearCalculated();
  void ShowError(const CString& szText, int bWarning);
  // A failure of the run: shown in an error box and kept as the run's failure
  // (the first one of a run counts); FailAt names the node first.
  void Fail(const CString& szText);
  void FailAt(CEquipmentMap* pNode, const CString& szReason);
  // Keeps the text as the run's failure where a rule has shown it already.
  void NoteFailure(const CString& szText);
  // The end of a run that a check stopped: the system not calculated, the
  // result window told.
  int Stopped();
  // The pipe-size pass of one node and the sizes of the main pipe.
  void SizeNodeFirstPass(CEquipmentMap* pNode);
  void SizeMainPipe(double dbHorse, double dbTotal, bool bAgain);
  void ActiveLoad(bool bWater);
  // Walks of the tree measures.
  double WalkToOutdoor(CEquipmentMap* pNode, int nMode);
  double MaxLengthOfInUnitToMap(CEquipmentMap* pNode, int& nSteps);
  int IsHaveInUnitOfChildEquipment(CEquipmentMap* pNode, int& nSteps);
  double GetPipeLengthBetweenMP2(CEquipmentMap* pMp2, int& nSteps);
  void AmplifyPipeDNOfBetweenMP2(CEquipmentMap* pMp2, int& nSteps);
  CMP2Map* FindMirrorMP2(CEquipmentMap* pAhuJoint, int nDepth);

 private:
  void CheckMP2PipeToInMap(CEquipmentMap* pNode, int& nSteps);
  // The high-static-pressure models, read once while a sizing runs; null otherwise.
  const CStringArray* m_pHighStaticModels = nullptr;
  CString m_szFailure;  // see GetFailure
};

// The length rule of AHU systems: each kit's distance to the first and last
// equipment of its AHU system.
class AFX_EXT_CLASS CAhuPipeLengthRule {
 public:
  explicit CAhuPipeLengthRule(CUnitSystem* pSystem) : m_pUnitSystem(pSystem) {}
  bool Check();
  // The length between two nodes of an AHU system (m).
  double GetPathLength(CEquipmentMap* pA, CEquipmentMap* pB);
  // After a Check that failed: the kit it marked (null when the rule's table
  // could not be read) and the text of the mark.
  CEquipmentMap* m_pFailedKit = nullptr;
  CString m_szFailure;

 private:
  CUnitSystem* m_pUnitSystem;
};

// The pipe-size rows (in table order, each once) whose size is the liquid
// size of a pipe of the system that has bends; the list is left as it was
// without translation object or project.
AFX_EXT_API void AnalysisUserBendPipe(CUnitSystem* pSystem, CArray<PIPESIZE, const PIPESIZE&>& arSizes);
