// The outlet slots of the node kinds, for the walks that treat every kind's
// outlets alike (counts, copies, deletion, persistence).
#pragma once

class CEquipmentMap;

// The most outlets a kind has: six ports and the main outlet of a box.
constexpr int MAX_OUTLET_SLOTS = 7;

// Fills the array with the addresses of the node's downstream links in the
// order of their file keys (the two-way joint: right, then left; a box: ports
// 1 to 6, then the main outlet) and returns how many there are; 0 for a null
// node and for the kinds without outlets. A slot may hold null.
int GetOutletSlots(CEquipmentMap* pNode, CEquipmentMap** arSlots[MAX_OUTLET_SLOTS]);
