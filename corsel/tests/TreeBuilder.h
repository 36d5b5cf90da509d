// The one way the tests build equipment trees: a node goes into an outlet of
// its holder through the tree edits the piping editor uses (the empty outlet
// there is deleted, the holder becomes the parent, a system takes the node
// into its node list). A refused edit fails the test.
#pragma once

#include <gtest/gtest.h>

#include "TreeEdit.h"

template <class TNode>
TNode* PutIntoTree(CUnitSystem* pSystem, CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode) {
  const TreeEditResult nResult = PutIntoOutlet(pSystem, pHolder, slot, pNode);
  if (nResult != TREE_EDIT_DONE) ADD_FAILURE() << "the tree refused the node: " << nResult;
  return pNode;
}
