// Pipe sizing of the current system: liquid, gas and high-pressure gas sizes
// of every pipe from the outdoor unit's pipe-dimension rules, the enlargement
// rules, the pipe-size check of the permitted limits, and the adapter
// fittings of the branch joints and boxes.
#include <array>
#include <map>
#include <string>

#include "AHUBoxMap.h"
#include "FileTools.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "MSModel.h"
#include "Metric.h"
#include "PipeCalRule.h"
#include "PipePermittedPara.h"
#include "NodeDrawing.h"
#include "PipingCalculation.h"
#include "PipingNodes.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "TreeWalk.h"
#include "Units.h"

namespace {

// The four texts a pipe-dimension lookup fills.
struct Sizes {
  // Each text starts empty, and an empty liquid or gas size is how callers recognise that a lookup
  // found nothing. szGas1 is the high-pressure gas size and szPart becomes a joint's model.
  CString szLiquid, szGas, szGas1, szPart;
};

// Sizes have to be compared as numbers: as text, "9.52" would rank above "15.88".
double Value(const CString& szSize) { return GetDNValue(szSize); }

bool IsThreePipe(CUnitSystem* pSystem) { return pSystem->GetConnectPipeStyle() == 1; }

Sizes Lookup2(CPipeCalRule& rule, int nStyle, double dbCapacity, double dbLength = 0) {
  Sizes s;
  rule.GetPipeDiameter2(s.szLiquid, s.szGas, s.szGas1, s.szPart, nStyle, dbCapacity, dbLength);
  return s;
}

Sizes Lookup1(CPipeCalRule& rule, int nStyle, double dbCapacity) {
  Sizes s;
  rule.GetPipeDiameter1(s.szLiquid, s.szGas, s.szGas1, s.szPart, nStyle, dbCapacity);
  return s;
}

// A pipe with custom diameters keeps all its sizes. For other pipes the three texts are replaced
// together, so passing an empty szGas1 also clears a high-pressure size left from an earlier
// sizing.
void WriteSizes(PIPE& pipe, const CString& szLiquid, const CString& szGas, const CString& szGas1) {
  if (pipe.m_bCustomPipeDN) return;
  pipe.m_szLiquitPipe = szLiquid;
  pipe.m_szGasPipe = szGas;
  pipe.m_szGasPipe1 = szGas1;
}

// An indoor unit's sizes: its rule row, else its catalogue diameters, else
// the joint row of its capacity when the catalogue has none.
Sizes UnitSizes(CPipeCalRule& rule, CUnit* pUnit, double dbCapacity) {
  Sizes s = Lookup2(rule, PIPE_STYLE_UNIT, dbCapacity);
  // One missing size is enough to drop the whole rule row: liquid and gas are then both taken from
  // the catalogue, so the two never come from different sources. Without a unit record the rule's
  // answer is returned as it is, even when empty.
  if ((s.szLiquid.IsEmpty() || s.szGas.IsEmpty()) && pUnit) {
    pUnit->ReadPipeDiameters();
    s.szLiquid = pUnit->m_szLiquidPipeDN;
    s.szGas = pUnit->m_szGasPipeDN;
    if (pUnit->IsPipeDiameterEmpty()) s = Lookup2(rule, PIPE_STYLE_MP2, dbCapacity);
  }
  return s;
}

// Returns a reference to the rule object held by the outdoor unit record, so the table that
// CalculatePipeEtcSize selects with SetSearchIndex also serves the lookups made through here.
CPipeCalRule& RuleOf(CUnitSystem* pSystem) { return OutUnitRecordOf(pSystem)->m_PipeCalRule; }

}  // namespace

namespace {

// The models that the unit-type rule marks as high or middle static pressure.
void ReadHighStaticModels(CStringArray& arModels) {
  // A database error ends the reading quietly with the models collected so far; units that are not
  // in the list are sized as ordinary ones.
  try {
    // Asked per unit: within a run the table is read once.
    CProductQuery query(L"select * from __rule_unit_type");
    if (!query.IsOpen()) return;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      if (_wtoi(FieldText(rs, L"is_high_middle_static_press")) != 0 && !FieldText(rs, L"model").IsEmpty())
        arModels.Add(FieldText(rs, L"model"));
  } catch (const _com_error&) {
  }
}

}  // namespace

int CPipingCalculation::IsHighStaticPressInUnit(const CString& szModel) {
  // While CalculatePipeEtcSize runs, its list answers the question. Calls from outside that run
  // read the table themselves.
  if (m_pHighStaticModels) return IsHaveString(szModel, const_cast<CStringArray&>(*m_pHighStaticModels)) ? 1 : 0;
  CStringArray arModels;
  ReadHighStaticModels(arModels);
  return IsHaveString(szModel, arModels) ? 1 : 0;
}

// Gives one node's pipe its sizes from the node's own capacity or load, and gives joints their
// model too. The result is provisional: later steps of CalculatePipeEtcSize replace the main pipe
// and the indoor-unit pipes and may enlarge others.
void CPipingCalculation::SizeNodeFirstPass(CEquipmentMap* pNode) {
  CPipeCalRule& rule = RuleOf(m_pUnitSystem);
  PIPE& pipe = pNode->pipe;
  switch (pNode->getType()) {
    case EQUIPMENT_IN: {
      CUnit* pUnit = UnitRecordOf(pNode);
      const double dbCapacity = CoolCapacityOf(pNode);
      Sizes s = UnitSizes(rule, pUnit, dbCapacity);
      const double dbAmplify = rule.m_dbUnitPipeDNAmplifyLength;
      CEquipmentMap* pParent = pNode->m_pParent;
      // An amplify length of 0 switches the rule off, and the pipe must be strictly longer: with a
      // limit of 10, a pipe of 12 m qualifies and one of exactly 10 m does not.
      if (pUnit && !IsHighStaticPressInUnit(pUnit->m_szModel) && dbAmplify != 0 && dbAmplify < pipe.m_dbLength &&
          pParent) {
        const CString szM = StepPipeSize(s.szLiquid, m_pUnitSystem, 1);
        const CString szN = StepPipeSize(s.szGas, m_pUnitSystem, 1);
        // Here liquid and gas grow together or not at all, and only while neither exceeds the
        // parent's pipe. The parent's sizes may still change, which is why step 5 of
        // CalculatePipeEtcSize decides again.
        if (Value(szM) <= Value(pParent->pipe.m_szLiquitPipe) && Value(szN) <= Value(pParent->pipe.m_szGasPipe)) {
          s.szLiquid = szM;
          s.szGas = szN;
        }
      }
      WriteSizes(pipe, s.szLiquid, s.szGas, CString());
      break;
    }
    case EQUIPMENT_MP2: {
      auto* pJoint = static_cast<CMP2Map*>(pNode);
      const double dbLoad = pNode->GetLoad();
      Sizes s;
      // A joint with a box below it needs all three pipes and takes them from the Lookup1 table.
      // Any other joint gets liquid and gas only, even in a three-pipe system.
      if (pJoint->IsHaveMSBoxBelow()) {
        s = Lookup1(rule, PIPE_STYLE_MP2_MS, dbLoad);
        WriteSizes(pipe, s.szLiquid, s.szGas, s.szGas1);
      } else {
        s = Lookup2(rule, PIPE_STYLE_MP2, dbLoad, pipe.m_dbLength);
        WriteSizes(pipe, s.szLiquid, s.szGas, CString());
      }
      // The model is set outside WriteSizes, so a joint whose pipe has custom diameters still gets
      // its branch part.
      pJoint->Model = s.szPart;
      break;
    }
    case EQUIPMENT_MP4: {
      Sizes s = Lookup2(rule, PIPE_STYLE_MP2, pNode->GetLoad());
      WriteSizes(pipe, s.szLiquid, s.szGas, s.szGas1);
      static_cast<CMP4Map*>(pNode)->Model = GetMP4();
      break;
    }
    case EQUIPMENT_MS: {
      Sizes s;
      // In a two-pipe system no lookup is made and the empty texts clear the box's pipe.
      if (IsThreePipe(m_pUnitSystem)) s = Lookup1(rule, PIPE_STYLE_MS, pNode->GetLoad());
      WriteSizes(pipe, s.szLiquid, s.szGas, s.szGas1);
      break;
    }
    default:
      break;
  }
}

// Sizes the pipe between the outdoor unit and the first node below it. The method number selects
// the source: 0 takes the outdoor unit's row, 1 the row of the total capacity from
// GetAllCapacityTH, 2 the larger size of the two. With bAgain set, method 1 changes nothing.
void CPipingCalculation::SizeMainPipe(double dbHorse, double dbTotal, bool bAgain) {
  CPipeCalRule& rule = RuleOf(m_pUnitSystem);
  COutUnitMap* pOdu = m_pUnitSystem->getOutUnitMap();
  CEquipmentMap* pK = pOdu ? pOdu->NEXTEQUIPMENT : nullptr;
  if (!pK) return;
  const int nMethod = m_pUnitSystem->GetCalFirstBranchMedhod();
  Sizes odu = Lookup2(rule, PIPE_STYLE_OUT, dbHorse, dbTotal);
  if (bAgain) {
    // After the checks: the main pipe gets at least the outdoor unit's sizes.
    if (nMethod == 2) {
      // Method 2 only raises sizes here, so a pipe that already outgrew the outdoor unit's size
      // keeps it, and an empty size stays empty.
      if (Value(odu.szLiquid) > Value(pK->pipe.m_szLiquitPipe) && !pK->pipe.m_szLiquitPipe.IsEmpty())
        pK->pipe.m_szLiquitPipe = odu.szLiquid;
      if (Value(odu.szGas) > Value(pK->pipe.m_szGasPipe) && !pK->pipe.m_szGasPipe.IsEmpty())
        pK->pipe.m_szGasPipe = odu.szGas;
    } else if (nMethod == 0) {
      pK->pipe.m_szGasPipe = odu.szGas;
      pK->pipe.m_szLiquitPipe = odu.szLiquid;
    }
    return;
  }
  const double dbCapacity = m_pUnitSystem->GetAllCapacityTH();
  Sizes idu = IsThreePipe(m_pUnitSystem) ? Lookup1(rule, PIPE_STYLE_MP2_MS, dbCapacity)
                                         : Lookup2(rule, PIPE_STYLE_MP2, dbCapacity);
  Sizes s = odu;
  if (nMethod == 2) {
    // The part must be chosen before the sizes are raised, because afterwards none of them would
    // be smaller any more. If the outdoor row says 9.52/19.05 and the capacity row 12.7/19.05, the
    // result is 12.7/19.05 with the part of the capacity row.
    if (Value(s.szLiquid) < Value(idu.szLiquid) || Value(s.szGas) < Value(idu.szGas)) s.szPart = idu.szPart;
    if (Value(idu.szLiquid) > Value(s.szLiquid)) s.szLiquid = idu.szLiquid;
    if (Value(idu.szGas) > Value(s.szGas)) s.szGas = idu.szGas;
    if (Value(idu.szGas1) > Value(s.szGas1)) s.szGas1 = idu.szGas1;
  } else if (nMethod == 1) {
    s = idu;
  }
  if (!pK->pipe.m_bCustomPipeDN) {
    pK->pipe.m_szLiquitPipe = s.szLiquid;
    pK->pipe.m_szGasPipe = s.szGas;
  }
  // With a size missing, a first joint keeps the model and high-pressure size from the first pass
  // instead of getting incomplete ones.
  if (s.szLiquid.IsEmpty() || s.szGas.IsEmpty()) return;
  if (pK->getType() == EQUIPMENT_MP2) {
    WriteSizes(pK->pipe, s.szLiquid, s.szGas, s.szGas1);
    static_cast<CMP2Map*>(pK)->Model = s.szPart;
  } else if (pK->getType() == EQUIPMENT_MS || pK->getType() == EQUIPMENT_IN) {
    WriteSizes(pK->pipe, s.szLiquid, s.szGas, s.szGas1);
  }
}

// Runs the sizing steps in a fixed order, since each one reads sizes the earlier ones wrote. It
// returns 0 at the first step that fails, leaving the pipes sized up to then as they are, and 1 at
// the end. A box without a model is recorded as a failure but does not change the return value.
int CPipingCalculation::CalculatePipeEtcSize() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() == 0) return 0;
  // A run reaches the sizing only with nothing failed yet.
  m_szFailure.Empty();
  // The rule tables asked per node, each read once (with the whole run when
  // the sizing is part of one).
  const CProductTableRun tables;
  COutUnit* pOut = OutUnitRecordOf(m_pUnitSystem);
  CPipeCalRule& rule = pOut->m_PipeCalRule;
  // The rule table has to be selected before the first lookup, because the lookups themselves pass
  // only style, capacity and length.
  rule.SetSearchIndex(pOut->GetPipeCalRuleTableName());
  const bool bThree = IsThreePipe(m_pUnitSystem);
  // The high-static-pressure models are read once for this sizing.
  CStringArray arHighStatic;
  ReadHighStaticModels(arHighStatic);
  // The member points at a local array, so it must be reset on every way out of the function. The
  // assignment in the initializer yields the member itself, which binds pModels to it; the scope
  // is declared after the array and is therefore destroyed first.
  struct Scope {
    const CStringArray*& pModels;
    ~Scope() { pModels = nullptr; }
  } scope{m_pHighStaticModels = &arHighStatic};

  // An indoor unit without a model has no capacity to size its pipe by (the
  // rules would take the smallest row without a word).
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_IN) continue;
    CUnit* pUnit = UnitRecordOf(pNode);
    // A missing unit record counts as a missing model. The loop stops at the first such unit,
    // before any pipe has been written.
    if (pUnit && !pUnit->m_szModel.IsEmpty()) continue;
    const CString szText = TextOf(L"The indoor unit has no model: its pipe cannot be sized.");
    pNode->SetError(1, szText);
    FailAt(pNode, szText);
    return 0;
  }

  // 1. Every node by its own capacity; each node's load is worked out once.
  {
    // The inner block limits the memo to this pass, so later steps do not work with remembered
    // loads.
    CNodeLoadMemo loads;
    for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) SizeNodeFirstPass(pNode);
  }

  // 2. The main pipe.
  pOut->GetCombinationModules();
  // Horsepower and total length are taken once and used again in step 8, so both main-pipe sizings
  // ask for the same outdoor row.
  const double dbHorse = GetHorsePower(pOut->GetCapacityCoolText());
  const double dbTotal = GetAllPipeLength(1);
  SizeMainPipe(dbHorse, dbTotal, false);

  // 3. Units far from the first branch: the pipes between joints and the
  // first branch's own pipe grow.
  if (rule.m_bFirstBranch2UnitPath == 1) {
    CEquipmentMapArray arFar;
    // Only the count matters here: a result above 0 means there are units far enough away to need
    // larger pipes.
    if (GetFirstMP22MostInUnitMaxLengthMoreThanLength(rule.m_dbFirstBranch2UnitPathLength1,
                                                      rule.m_dbFirstBranch2UnitPathLength2, arFar) > 0) {
      CEquipmentMap* pFirst = m_pUnitSystem->GetFirstBranchMap();
      if (m_pUnitSystem->GetEquipmentMapCount() < 2 || !pFirst) {
        // The far units' pipes are enlarged from the first branch joint on.
        COutUnitMap* pOdu = m_pUnitSystem->getOutUnitMap();
        CEquipmentMap* pTop = pOdu && pOdu->NEXTEQUIPMENT ? pOdu->NEXTEQUIPMENT : pOdu;
        FailAt(pTop, TextOf(L"The pipes to the far indoor units need a branch joint directly below the outdoor unit."));
        return 0;
      }
      // The pipes below the first joint grow before its own pipe is looked at, because the loop
      // below compares against the enlarged outlets.
      AmplifyPipeDNOfBetweenMP2();
      auto* pJoint = static_cast<CMP2Map*>(pFirst);
      for (CEquipmentMap* pOutlet : {pJoint->LEFT_EQUIPMENT, pJoint->RIGHT_EQUIPMENT}) {
        if (!pOutlet) continue;
        PIPE& f = pFirst->pipe;
        const PIPE& o = pOutlet->pipe;
        // One outlet size larger than the joint's own is enough to raise all the joint's sizes by
        // one step. The second outlet is compared with the pipe as already raised, so the pipe
        // grows by two steps at most.
        if (Value(f.m_szGasPipe) < Value(o.m_szGasPipe) || Value(f.m_szLiquitPipe) < Value(o.m_szLiquitPipe) ||
            Value(f.m_szGasPipe1) < Value(o.m_szGasPipe1)) {
          if (!f.m_bCustomPipeDN) {
            f.m_szGasPipe = StepPipeSize(f.m_szGasPipe, m_pUnitSystem, 1);
            f.m_szLiquitPipe = StepPipeSize(f.m_szLiquitPipe, m_pUnitSystem, 1);
            if (bThree) f.m_szGasPipe1 = StepPipeSize(f.m_szGasPipe1, m_pUnitSystem, 1);
          }
        }
      }
    }
  }

  // 4. Branch parts of the other joints by their gas size.
  const CString szRule = pOut->GetPipeCalRuleTableName();
  CEquipmentMap* pFirstBranch = m_pUnitSystem->GetFirstBranchMap();
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    // The first branch joint keeps the part it got in the earlier steps.
    if (pNode->getType() != EQUIPMENT_MP2 || pNode == pFirstBranch) continue;
    // In a three-pipe system the high-pressure gas pipe selects the part, otherwise the gas pipe.
    // A joint without a metric size or without a matching part keeps its present model.
    const CString szMetric = GetMetricPipeSize(bThree ? pNode->pipe.m_szGasPipe1 : pNode->pipe.m_szGasPipe);
    if (szMetric.IsEmpty()) continue;
    const CString szPart = findBaranchPartModel(__tstof(StripPipeSizeMarks(szMetric)), szRule);
    if (!szPart.IsEmpty()) static_cast<CMP2Map*>(pNode)->Model = szPart;
  }

  // 5. Long indoor-unit pipes, against the parents' sizes as they are now.
  const double dbAmplify = rule.m_dbUnitPipeDNAmplifyLength;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    CEquipmentMap* pParent = pNode->m_pParent;
    CUnit* pUnit = UnitRecordOf(pNode);
    // A unit directly below the outdoor unit is left out because its pipe is the main pipe, which
    // SizeMainPipe has sized.
    if (pNode->getType() != EQUIPMENT_IN || !pParent || pParent->getType() == EQUIPMENT_OUT) continue;
    // High-static units keep their sizes, including any step gained in AmplifyPipeDNOfBetweenMP2,
    // which a new lookup would undo.
    if (pUnit && IsHighStaticPressInUnit(pUnit->m_szModel)) continue;
    const double dbCapacity = CoolCapacityOf(pNode);
    // The sizes are looked up afresh rather than taken from the pipe, so an enlargement from the
    // first pass is not applied a second time.
    Sizes s = UnitSizes(rule, pUnit, dbCapacity);
    if (dbAmplify != 0 && dbAmplify < pNode->pipe.m_dbLength) {
      const CString szM = StepPipeSize(s.szLiquid, m_pUnitSystem, 1);
      const CString szN = StepPipeSize(s.szGas, m_pUnitSystem, 1);
      // Below a box both sizes grow without a comparison. Below other parents each is judged
      // alone: if the stepped sizes are 9.52 and 15.88 and the parent has 9.52 and 12.7, only the
      // liquid pipe grows.
      if (pParent->getType() == EQUIPMENT_MS) {
        s.szLiquid = szM;
        s.szGas = szN;
      } else {
        if (Value(szM) <= Value(pParent->pipe.m_szLiquitPipe)) s.szLiquid = szM;
        if (Value(szN) <= Value(pParent->pipe.m_szGasPipe)) s.szGas = szN;
      }
    }
    WriteSizes(pNode->pipe, s.szLiquid, s.szGas, CString());
  }

  // 6. Boxes without a model are reported once, by name; the sizing goes on,
  // but the run does not count as a good one.
  const CString szNoModel = TextOf(L"The model of the MSBox does not identify.");
  CString szBoxes;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0))
    if (pNode->getType() == EQUIPMENT_MS && static_cast<CMSMap*>(pNode)->Model.IsEmpty()) {
      pNode->SetError(1, szNoModel);
      szBoxes += (szBoxes.IsEmpty() ? L"" : L", ") + NodeName(pNode);
    }
  if (!szBoxes.IsEmpty()) Fail(szBoxes + L": " + szNoModel);

  // 7. Adapters, AHU rules and the pipe-size check of the permitted limits.
  CalculateZJT();
  if (!CalAhuPipeAndModel(m_pUnitSystem) || !CalAhuFreshUnitRatioRule() ||
      !CalAhuPipeLengthLimitByRule(m_pUnitSystem) || !CalAhuIndoorUnitAirVolume(m_pUnitSystem))
    return 0;
  CPipePermittedPara permitted(pOut->GetPermittedCalRule());
  // The flag is tested before the call because CheckPipeEtcSize returns 0 for a rule without this
  // check, which would end the sizing as failed.
  if (permitted.m_bPipeDNCheck == 1) {
    CString szMessage;
    if (!CheckPipeEtcSize(szMessage)) {
      // Redraws the system so that the error marks set on its nodes become visible, provided a
      // view is attached.
      if (m_pCalcView) m_pCalcView->DrawAllEquipmentMap();
      return 0;
    }
  }

  // 8. The main pipe again, then the new adapters and the upstream sizes.
  SizeMainPipe(dbHorse, dbTotal, true);
  CalculateNewZjt();
  checkSystemPipeDN();
  return 1;
}

void CPipingCalculation::SetAllPipeEmpty() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() < 1) return;
  COutUnit* pOut = OutUnitRecordOf(m_pUnitSystem);
  pOut->m_PipeCalRule.SetSearchIndex(pOut->GetPipeCalRuleTableName());
  // Because the clearing goes through WriteSizes, custom diameters survive it.
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1)) WriteSizes(pNode->pipe, CString(), CString(), CString());
}

namespace {

// Moves the pipe one size up and leaves custom diameters alone. The high-pressure gas size takes
// part only in a three-pipe system.
void AmplifyOwnPipe(CEquipmentMap* pNode, CUnitSystem* pSystem) {
  PIPE& pipe = pNode->pipe;
  if (pipe.m_bCustomPipeDN) return;
  pipe.m_szGasPipe = StepPipeSize(pipe.m_szGasPipe, pSystem, 1);
  pipe.m_szLiquitPipe = StepPipeSize(pipe.m_szLiquitPipe, pSystem, 1);
  if (IsThreePipe(pSystem)) pipe.m_szGasPipe1 = StepPipeSize(pipe.m_szGasPipe1, pSystem, 1);
}

}  // namespace

void CPipingCalculation::AmplifyPipeDNOfBetweenMP2() {
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 1))
    if (pNode->getType() == EQUIPMENT_MP2) {
      // Only the first joint found is used as a start, since the recursion reaches the joints
      // connected below it; starting from each joint would enlarge the lower pipes repeatedly. The
      // starting joint's own pipe is not changed, only those of its outlets.
      AmplifyPipeDNOfBetweenMP2(pNode);
      return;
    }
}

void CPipingCalculation::AmplifyPipeDNOfBetweenMP2(CEquipmentMap* pMp2) {
  int nSteps = TreeWalkLimit(m_pUnitSystem);
  AmplifyPipeDNOfBetweenMP2(pMp2, nSteps);
}

// The step counter is passed by reference and shared by both branches, so it limits the number of
// joints visited in the whole walk, not the depth. With 3 steps, three joints are handled and the
// fourth call returns, which also ends a walk through a circular tree.
void CPipingCalculation::AmplifyPipeDNOfBetweenMP2(CEquipmentMap* pMp2, int& nSteps) {
  if (!pMp2 || pMp2->getType() != EQUIPMENT_MP2 || nSteps-- <= 0) return;
  auto* pJoint = static_cast<CMP2Map*>(pMp2);
  for (CEquipmentMap* pOutlet : {pJoint->LEFT_EQUIPMENT, pJoint->RIGHT_EQUIPMENT}) {
    if (!pOutlet) continue;
    switch (pOutlet->getType()) {
      case EQUIPMENT_MP2:
        // The order runs from top to bottom: the outlet grows, is checked against its parent,
        // which has its new size by then, and only afterwards serves as the parent for the joints
        // below.
        AmplifyOwnPipe(pOutlet, m_pUnitSystem);
        AgainCheckPipeDN(pOutlet);
        AmplifyPipeDNOfBetweenMP2(pOutlet, nSteps);
        break;
      case EQUIPMENT_IN: {
        CUnit* pUnit = UnitRecordOf(pOutlet);
        // Ordinary indoor units are passed over here; step 5 of CalculatePipeEtcSize decides on
        // their pipes by length.
        if (pUnit && IsHighStaticPressInUnit(pUnit->m_szModel)) {
          AmplifyOwnPipe(pOutlet, m_pUnitSystem);
          AgainCheckPipeDN(pOutlet);
        }
        break;
      }
      case EQUIPMENT_MS:
        // The box's own pipe grows, but the walk does not continue to the units below it.
        AmplifyOwnPipe(pOutlet, m_pUnitSystem);
        AgainCheckPipeDN(pOutlet);
        break;
      default:
        break;
    }
  }
}

// Takes back an enlargement that made a pipe thicker than its parent's. Each size is checked alone
// and goes down by one step at most: a pipe raised from 12.7 to 15.88 under a 12.7 parent returns
// to 12.7. Pipes below a box are not compared.
void CPipingCalculation::AgainCheckPipeDN(CEquipmentMap* pNode) {
  if (!pNode || !pNode->m_pParent || pNode->m_pParent->getType() == EQUIPMENT_MS) return;
  PIPE& parent = pNode->m_pParent->pipe;
  PIPE& pipe = pNode->pipe;
  if (pipe.m_bCustomPipeDN) return;
  if (Value(parent.m_szLiquitPipe) < Value(pipe.m_szLiquitPipe))
    pipe.m_szLiquitPipe = StepPipeSize(pipe.m_szLiquitPipe, m_pUnitSystem, -1);
  if (Value(parent.m_szGasPipe) < Value(pipe.m_szGasPipe))
    pipe.m_szGasPipe = StepPipeSize(pipe.m_szGasPipe, m_pUnitSystem, -1);
  if (IsThreePipe(m_pUnitSystem) && Value(parent.m_szGasPipe1) < Value(pipe.m_szGasPipe1))
    pipe.m_szGasPipe1 = StepPipeSize(pipe.m_szGasPipe1, m_pUnitSystem, -1);
}

// A rule name set on the outdoor unit wins. Otherwise the pipe-dimension table's name is used,
// replaced for small capacities: "R22_Tesk" becomes "R22_Tesk_10" at 13, "R22_Tesk_14" at 14 and
// stays itself at 15, while "R410A_Quarn" becomes "R22_Tesk_10" up to and including 16.
CString CPipingCalculation::PermittedRuleName() {
  COutUnit* pOut = OutUnitRecordOf(m_pUnitSystem);
  if (!pOut) return CString();
  CString szName = pOut->GetPermittedCalRule();
  if (!szName.IsEmpty()) return szName;
  szName = pOut->GetPipeCalRuleTableName();
  const double c = __tstof(pOut->GetCoolCapacity());
  if (szName == L"R22_Tesk") {
    if (c <= 13)
      szName = L"R22_Tesk_10";
    else if (c < 15)
      szName = L"R22_Tesk_14";
  } else if (szName == L"R410A_Quarn" && c <= 16) {
    szName = L"R22_Tesk_10";
  }
  return szName;
}

// Checks the indoor-unit pipes and the distance d from the first joint to the farthest unit,
// enlarging pipes where the rule asks for it. It returns 1 when the system passes and 0 on a
// violation, an empty system or a rule without the check; violations are added to szMessage and
// passed to Fail.
int CPipingCalculation::CheckPipeEtcSize(CString& szMessage) {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() == 0) return 0;
  // With a single indoor unit there are no distances between branches to compare, so the rule is
  // not even loaded.
  if (m_pUnitSystem->GetInUnitCount(0) == 1) return 1;
  CPipePermittedPara permitted(PermittedRuleName());
  if (permitted.m_bPipeDNCheck == 0) return 0;
  const double dbA = permitted.m_dbPipeDNCheckA, dbB1 = permitted.m_dbPipeDNCheckB1,
               dbB2 = permitted.m_dbPipeDNCheckB2, dbC1 = permitted.m_dbPipeDNCheckC1,
               dbD = permitted.m_dbPipeDNCheckD;
  const CString szUnit = GetLengthUnitText(0);

  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    // A pipe of exactly the permitted length passes. Lengths are compared in metres and converted
    // to the display unit only for the message.
    if (pNode->getType() != EQUIPMENT_IN || !(pNode->pipe.m_dbLength > dbA)) continue;
    CString szText;
    szText.Format(L"%s %.1f%s", TextOf(L"The length should be less than").GetString(), ConvertLengthFromMetre(dbA),
                  szUnit.GetString());
    // The box names the unit whose pipe it is.
    szMessage += NodeName(pNode) + L": " + szText;
    pNode->SetError(1, szText);
    Fail(szMessage);
    return 0;
  }

  const double d = GetFirstMP2ToMostFurthestInEquivalentLength();
  if (d <= dbB1) {
    COutUnitMap* pOdu = m_pUnitSystem->getOutUnitMap();
    CEquipmentMap* pK = pOdu ? pOdu->NEXTEQUIPMENT : nullptr;
    // Close to the first joint, only the main liquid pipe may grow, by one step, and only from a
    // height difference of C1 upwards.
    if (GetOutMaxHeightDifferent_Up() >= dbC1 && pK && !pK->pipe.m_bCustomPipeDN)
      pK->pipe.m_szLiquitPipe = StepPipeSize(pK->pipe.m_szLiquitPipe, m_pUnitSystem, 1);
  } else if (d <= dbB2) {
    // Between B1 and B2 the nearest unit counts as well. With B1 40, B2 90 and D 40, a farthest
    // unit at 60 and a nearest at 25 differ by 35, so the pipes between the joints are enlarged
    // and the check passes; a nearest unit at 15 gives 45 and fails.
    const double dbDiff = d - GetMP2_Out_InMinLength();
    if (!isFitIduToNearBranchMaxLength(szMessage)) {
      Fail(szMessage);
      return 0;
    }
    if (dbDiff <= dbD) {
      AmplifyPipeDNOfBetweenMP2();
      return 1;
    }
    szMessage += FillNumberAndLabel(TextOf(L"The length difference between the first branch joint to the farthest IDU "
                                           L"and the first branch joint to the nearest IDU should be less than %g%s"),
                                    ShownLengthText(dbD), szUnit);
    Fail(szMessage);
    // The violation concerns the spread of the units rather than one pipe, so each unit gets its
    // own length shown for comparison.
    ShowAllIduToFirstBranchError();
    return 0;
  } else {
    CString szText;
    szText.Format(L"\n%s %s%s",
                  TextOf(L"Error: The length from the first branch joint to the farthest indoor unit should be less than")
                      .GetString(),
                  ShownLengthText(dbB2).GetString(), szUnit.GetString());
    szMessage += szText;
    Fail(szMessage);
    return 0;
  }
  return 1;
}

// Marks indoor and AHU nodes with their length from the first joint, converted to the display
// unit, whether or not that length is itself too long.
void CPipingCalculation::ShowAllIduToFirstBranchError() {
  const CString szKey = TranslateString(L"\"The length to first branch is\"");
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_IN && pNode->getType() != EQUIPMENT_AHU) continue;
    CString szText;
    szText.Format(L"%s %.2f %s", szKey.GetString(), ConvertLengthFromMetre(GetFirstMP2ToMostFurthestInLength(pNode)),
                  GetLengthUnitText(0).GetString());
    pNode->SetError(1, szText);
  }
}

// ---- Adapters ----

namespace {

// A joint's outlet pipes: the branch outlet's with down-pipe flag 0, the main
// outlet's with 1.
struct JointOutlet {
  CEquipmentMap* pOutlet;
  DOWNPIPE flag;
};
// Either outlet may be null, so callers test pOutlet before using it.
std::array<JointOutlet, 2> OutletsOf(CMP2Map* pJoint) {
  return {{{pJoint->LEFT_EQUIPMENT, static_cast<DOWNPIPE>(0)}, {pJoint->RIGHT_EQUIPMENT, static_cast<DOWNPIPE>(1)}}};
}

}  // namespace

// Finds the adapters between each joint and its pipes. The last lookup argument names the
// connection: 3 and 1 are gas and liquid at the end of the joint's own pipe, 2 and 0 gas and
// liquid at the start of an outlet pipe. Needs final joint models and the loaded product
// catalogue.
int CPipingCalculation::CalculateZJT() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() == 0 || !g_pProductCatalogue) return 0;
  const CZjtQueryArray& table = g_pProductCatalogue->m_ZjtQueryAr;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_MP2) continue;
    auto* pJoint = static_cast<CMP2Map*>(pNode);
    const CString& szModel = pJoint->Model;
    pJoint->pipe.SetEndGasZjtModels(table.FindZjtModel(szModel, Value(pJoint->pipe.m_szGasPipe), 3));
    pJoint->pipe.SetEndLiquidZjtModels(table.FindZjtModel(szModel, Value(pJoint->pipe.m_szLiquitPipe), 1));
    for (const JointOutlet& o : OutletsOf(pJoint)) {
      if (!o.pOutlet) continue;
      PIPE& pipe = o.pOutlet->pipe;
      pipe.SetStartGasZjtModels(table.FindZjtModel(szModel, Value(pipe.m_szGasPipe), 2), o.flag);
      pipe.SetStartLiquidZjtModels(table.FindZjtModel(szModel, Value(pipe.m_szLiquitPipe), 0), o.flag);
    }
  }
  return 1;
}

// Looks adapters up in the second table, which also covers boxes and the high-pressure gas pipe.
// In the lookups, interface 0 is the node's own pipe and 1 an outlet pipe; pipe 0 is gas, 1 liquid
// and 2 high-pressure gas.
int CPipingCalculation::CalculateNewZjt() {
  if (!m_pUnitSystem || m_pUnitSystem->GetEquipmentMapCount() == 0 || !g_pProductCatalogue) return 0;
  // Joints of one model on pipes of one size share a lookup within the run.
  struct CachedTable {
    const CNewZJTArray& table;
    std::map<std::wstring, CString> found;
    CString GetNewZjtModels(const CString& szSize, const CString& szModel, int nType, int nInterface, int nPipe) {
      CString szKey;
      // All five arguments belong in the key, since a change in any of them can select another
      // adapter. An empty answer is remembered too, so a search without a result is not repeated.
      szKey.Format(L"%s|%s|%d|%d|%d", szSize.GetString(), szModel.GetString(), nType, nInterface, nPipe);
      auto it = found.find(szKey.GetString());
      if (it != found.end()) return it->second;
      return found[szKey.GetString()] = table.GetNewZjtModels(szSize, szModel, nType, nInterface, nPipe);
    }
  } table{g_pProductCatalogue->m_NewZjtAr, {}};
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    const int nType = pNode->getType();
    if (nType != EQUIPMENT_MP2 && nType != EQUIPMENT_MS) continue;
    const CString szModel = nType == EQUIPMENT_MP2 ? static_cast<CMP2Map*>(pNode)->Model : static_cast<CMSMap*>(pNode)->Model;
    PIPE& own = pNode->pipe;
    own.SetEndGasZjtModels(table.GetNewZjtModels(own.m_szGasPipe, szModel, 0, 0, 0));
    // Pipes without a high-pressure gas size, as in two-pipe systems, need no adapter for it.
    if (Value(own.m_szGasPipe1) > 0) own.SetEndHighGasZjtModels(table.GetNewZjtModels(own.m_szGasPipe1, szModel, 0, 0, 2));
    own.SetEndLiquidZjtModels(table.GetNewZjtModels(own.m_szLiquitPipe, szModel, 0, 0, 1));
    // For a box only its own pipe is handled; the outlet pipes below are treated for joints alone.
    if (nType != EQUIPMENT_MP2) continue;
    auto* pJoint = static_cast<CMP2Map*>(pNode);
    for (const JointOutlet& o : OutletsOf(pJoint)) {
      if (!o.pOutlet) continue;
      PIPE& pipe = o.pOutlet->pipe;
      pipe.SetStartGasZjtModels(table.GetNewZjtModels(pipe.m_szGasPipe, szModel, 0, 1, 0), o.flag);
      if (Value(pipe.m_szGasPipe1) > 0)
        pipe.SetStartHighGasZjtModels(table.GetNewZjtModels(pipe.m_szGasPipe1, szModel, 0, 1, 2), o.flag);
      pipe.SetStartLiquidZjtModels(table.GetNewZjtModels(pipe.m_szLiquitPipe, szModel, 0, 1, 1), o.flag);
    }
  }
  return 1;
}
