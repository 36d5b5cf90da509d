#include "CorselModule.h"

#include "FileTools.h"

JsonkitConfig* g_pJsonConfig = nullptr;

BOOL CorselStartup() {
  if (g_pJsonConfig == nullptr) {
    g_pJsonConfig = new JsonkitConfig(FilePath() + L"\\config.json");
    g_pJsonConfig->read();
  }
  return TRUE;
}

void CorselShutdown() {
  if (g_pJsonConfig) {
    g_pJsonConfig->save();
    delete g_pJsonConfig;
    g_pJsonConfig = nullptr;
  }
}
