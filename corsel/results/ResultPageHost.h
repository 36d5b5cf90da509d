// What the results page asks of the main window: the main window registers
// its answers while it lives (SetResultPageHost), so that the page needs no
// header of the main window; without them (null) the answers are those of no
// main window.
#pragma once

#include "afx.h"

class HResultPageHost {
 public:
  // Asks the host to save the project; true only when the host answers that
  // it wrote it.
  virtual bool SaveProjectByHost() = 0;
  // Starts the drafting program on the project file.
  virtual void StartDraftingProgram() = 0;

 protected:
  ~HResultPageHost() = default;
};
AFX_EXT_API void SetResultPageHost(HResultPageHost* pHost);

// Asks the host to save the project; true only when the host answers that it
// wrote it. False without a main window.
bool SaveProjectByHost();
// Starts the drafting program on the project file; nothing without a main window.
void StartDraftingProgram();
