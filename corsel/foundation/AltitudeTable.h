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
  // The factors of the row nearest an altitude in feet (of two equally near
  // rows the first); 1.0 for an empty table.
  double FindIUFactor(double dbFeet) const;
  double FindOUFactor(double dbFeet) const;
  // The same for an altitude in metres (the project's altitude).
  double GetIUFactor(double dbMetre) const;
  double GetOUFactor(double dbMetre) const;

 private:
  const AltitudeCo* FindNearest(double dbFeet) const;
};
