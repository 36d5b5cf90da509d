// The main window's answers to the results page, as registered.
#include "ResultPageHost.h"

namespace {

HResultPageHost* s_pResultPageHost = nullptr;

}  // namespace

void SetResultPageHost(HResultPageHost* pHost) { s_pResultPageHost = pHost; }

bool SaveProjectByHost() { return s_pResultPageHost != nullptr && s_pResultPageHost->SaveProjectByHost(); }

void StartDraftingProgram() {
  if (s_pResultPageHost != nullptr) s_pResultPageHost->StartDraftingProgram();
}
