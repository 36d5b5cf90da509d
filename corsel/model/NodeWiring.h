// The wiring diagram's answers for what the model asks of the nodes' wiring
// symbols: the node's symbol takes its title and picture again
// (UpdateElectricEntity). The wiring diagram's folder registers them when it
// makes its first symbol; before that no node has a wiring symbol, and the
// question changes nothing. So the model links without the wiring diagram.
#pragma once

#include "afx.h"

class CAHUBoxMap;
class CAHUMap;
class CInUnitMap;
class CMSMap;
class COutUnitMap;

class HWiringSymbols {
 public:
  virtual void UpdateElectricEntity(CAHUBoxMap& node) = 0;
  virtual void UpdateElectricEntity(CAHUMap& node) = 0;
  virtual void UpdateElectricEntity(CInUnitMap& node) = 0;
  virtual void UpdateElectricEntity(CMSMap& node) = 0;
  virtual void UpdateElectricEntity(COutUnitMap& node) = 0;

 protected:
  ~HWiringSymbols() = default;
};
AFX_EXT_API void SetWiringSymbols(HWiringSymbols* pSymbols);
