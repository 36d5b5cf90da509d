// The prices of the project's products, read from the price database.
#pragma once

#include "afx.h"

class AFX_EXT_CLASS CPriceList {
 public:
  CPriceList() = default;
  virtual ~CPriceList() = default;
};
