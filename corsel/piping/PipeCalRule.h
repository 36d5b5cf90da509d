// The pipe-size rule set of a series, held by the outdoor unit for the piping
// calculation, which fills and reads it.
#pragma once

#include "afx.h"

class AFX_EXT_CLASS CPipeCalRule {
 public:
  CPipeCalRule() = default;
  CPipeCalRule(const CPipeCalRule&) = default;
  virtual CPipeCalRule& operator=(const CPipeCalRule&) = default;
  virtual ~CPipeCalRule() = default;
};
