// Walks over the AHU subsystems of a system's equipment tree: the AHU, the
// kits that feed it, the AHU branch joints that merge kit lines and the
// ordinary branch joints that split the line into kit lines. They find the
// parts of a subsystem, measure its pipes (m) and choose kit models whose
// summed capacity range covers the AHU load. A missing outlet, input or extra
// link adds nothing to a walk; a tree with a loop is walked only a bounded
// number of steps (a few per node of the system), past which a walk finds
// nothing either.
#pragma once

#include "afx.h"
#include "PointerTable.h"

class CEquipmentMap;
class CAHUMap;

// A candidate kit model with its rule row (kW).
struct AFX_EXT_CLASS SAHUBOX {
  CString szModel;
  double dbCapacity = 0;
  double dbCapacityMin = 0;
  double dbCapacityMax = 0;
};

// The kits of an AHU, largest load first.
typedef CArray<CEquipmentMap*, CEquipmentMap*> CAhuBoxArray;

// The AHU at the end of a node's AHU line, or null.
AFX_EXT_API CAHUMap* FindLastAhu(CEquipmentMap* pNode);
// 1 when both outlets of an ordinary branch joint end at the same AHU (two
// nulls count as the same).
AFX_EXT_API int IsSameLastAHUOfMP2(CEquipmentMap* pJoint);
// 1 for the topmost ordinary branch joint of a small AHU subsystem.
AFX_EXT_API int IsFirstMP2OfLitterAhuSystem(CEquipmentMap* pJoint);
// 1 when the node's whole branch leads only to one AHU.
AFX_EXT_API int IsAhuOnlyBranch(CEquipmentMap* pNode);
// 1 when the node is where an AHU subsystem begins.
AFX_EXT_API int IsFirstAhuEquipment(CEquipmentMap* pNode);
// The same question under the name the drawing and the bill of materials ask
// it by: 1 when the branch joint or kit begins an AHU subsystem (the value the
// project file keeps as "bIsFirstAhuEquipment").
AFX_EXT_API int IsAhuSystemMp2(CEquipmentMap* pNode);
// 1 for one of two parallel kits under one branch joint that feed an AHU with
// three or more interfaces.
AFX_EXT_API int IsParallelAhuKit(CEquipmentMap* pKit);
// The first node of the node's AHU subsystem, or null.
AFX_EXT_API CEquipmentMap* FindFirstEquipmentOfAhuSystem(CEquipmentMap* pNode);
// The AHU's parent link and extra links that are set; 0 for null.
AFX_EXT_API int getAhuInterfaceCount(CEquipmentMap* pAhu);
// Indoor units, kits and empty outlets below an ordinary branch joint, through
// further ordinary branch joints.
AFX_EXT_API int getNextTermnialInterfaceCount(CEquipmentMap* pJoint);

// Pipe lengths (m). Down to the AHU with 0.5 m per AHU branch joint passed:
AFX_EXT_API double GetPipeLengthToLastAhu(CEquipmentMap* pNode);
// The longest such length below a kit or an ordinary branch joint (0.5 m per joint):
AFX_EXT_API double GetMaxPipeLengthToLastAhu(CEquipmentMap* pNode);
// GetMaxPipeLengthToLastAhu asked of many nodes of one tree, each answer
// kept for the walks above it: asked of every node of a chain of joints, the
// function alone walks the chain below each joint again. Every answer is the
// function's own; where the function's walk bounds would end its walk early
// (a loop, a tree deeper than its system allows, too many steps) the
// function itself answers. Asked outside any other walk, as a save asks it.
class AFX_EXT_CLASS CMaxPipeLengthToLastAhu {
 public:
  double operator()(CEquipmentMap* pNode);
  // Forgets the walks known, keeping their room: the next nodes asked about
  // lie in another system, which no walk of these reaches.
  void Forget() { m_nodes.Clear(); }

 private:
  struct SWalk {
    double dbLength = 0;
    long long nSteps = 0;  // the walk's bounded steps (saturating)
    long long nDepth = 0;  // its deepest nesting of bounded steps
    bool bLoop = false;    // it reaches a loop
  };
  SWalk Walk(CEquipmentMap* pNode);
  SWalk ChainToAhu(CEquipmentMap* pNode);
  // What is known of each node met (a save asks of every node once).
  struct SNode {
    SWalk walk;
    bool bDone = false;    // the walk below is known
    bool bOnPath = false;  // on the path of the walk under way
  };
  CPointerTable<SNode> m_nodes;
};
// From a kit or AHU branch joint down to the AHU, without joint allowances:
AFX_EXT_API double GetLengthAhuBoxToAhu(CEquipmentMap* pNode);
// Up from a kit or ordinary branch joint to the first node of its AHU
// subsystem, that node's own pipe excluded:
AFX_EXT_API double GetLengthAhuBoxToFirstMp2OfAhuSystem(CEquipmentMap* pNode);
// Up from a kit or ordinary branch joint to the stop node, its pipe excluded:
AFX_EXT_API double GetAhuPipeLengthUpTo(CEquipmentMap* pNode, CEquipmentMap* pStop);

// Appends the kits that feed the AHU of a node (an AHU, an AHU branch joint or
// a kit), sorted by load.
AFX_EXT_API void GetAllAhuBoxOfLinkAhu(CEquipmentMap* pNode, CAhuBoxArray& arrBox);
// Sorts the kits by load, largest first, exchanging two kits only when the
// later one's load is greater.
AFX_EXT_API void SortAhuBoxArray(CAhuBoxArray& arrBox);
// 1 when the kits' summed range covers the load (kW), both ends included; a kit
// whose range is still 0 to 0 reads it from its rule first.
AFX_EXT_API int IsFit(CAhuBoxArray& arrBox, double dbLoad);
// Chooses kit models of the AHU type whose summed range covers the load,
// moving the kits at the front to larger models first. 1 when found; 0 for a
// negative load, no candidate, or no fit (the kits then all hold the largest).
AFX_EXT_API int CalculateAhuBoxModel(CAhuBoxArray& arrBox, double dbLoad, int nAhuType);
