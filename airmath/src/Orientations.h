// The eight orientations of walls and windows (north, north-east, ... ,
// north-west) index the solar tables 0 to 7.
#pragma once

inline bool ValidOrientation(int k) { return k >= 0 && k < 8; }
