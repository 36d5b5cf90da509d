// The model's objects of a project made the plainest way from its decoded
// tree: the least work that leaves a process holding what the program's open
// leaves it holding.
#pragma once

class CIDPEx;

// Makes the floors, rooms, room rows with their units' records, systems with
// their outdoor units' records and their nodes (outdoor unit, joints, indoor
// units) with plain new, their fields assigned from the tree's values and
// their links set as the file names them, with no check of any kind. The
// objects are left to the process's end. Returns how many objects were made.
int MakePlainProjectObjects(CIDPEx& root);
