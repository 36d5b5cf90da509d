#include "CorselModule.h"

#include "FileTools.h"
#include "ResultFolder.h"

JsonkitConfig* g_pJsonConfig = nullptr;

BOOL CorselStartup() {
  if (g_pJsonConfig == nullptr) {
    g_pJsonConfig = new JsonkitConfig(FilePath() + L"\\config.json");
    g_pJsonConfig->read();
    // A folder that cannot be made is said by the main window at its start
    // and by each writer that needs it.
    OpenResultFolder();
  }
  return TRUE;
}

void CorselShutdown() {
  if (g_pJsonConfig) {
    g_pJsonConfig->save();
    delete g_pJsonConfig;
    g_pJsonConfig = nullptr;
    CloseResultFolder();
  }
}
