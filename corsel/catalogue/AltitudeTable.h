// Altitude correction factors of the product database (table "_Altitude").
#pragma once

#include "afx.h"

struct AltitudeCo {
  double dbAltitudeFeet = 0;
  double dbIU = 0;  // indoor-unit factor
  double dbOU = 0;  // outdoor-unit factor
};

class AFX_EXT_CLASS AltitudeTable : public CArray<AltitudeCo, const AltitudeCo&> {
 public:
  AltitudeTable() = default;
  ~AltitudeTable() override = default;

  // Empties the list and loads "_Altitude" over the main window's connection.
  void ReadData();
};
