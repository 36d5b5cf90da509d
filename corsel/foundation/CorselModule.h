// Start-up and end of the design library, and its configuration object.
//
// The host calls CorselStartup once before it constructs the main window and
// CorselShutdown once after the main window has gone. Dialog templates register
// themselves when the library loads; the start-up creates the configuration
// object over config.json in the program folder and the program's result folder
// (ResultFolder.h); the end saves the configuration (with every default that was
// looked up), deletes it and removes the result folder.
#pragma once

#include "JsonkitConfig.h"
#include "afx.h"

// The one configuration object of the design library; null outside the
// start-up/end pair. Meant for the library's own code.
extern JsonkitConfig* g_pJsonConfig;

// TRUE when the library is ready. A second call while started does nothing.
AFX_EXT_API BOOL CorselStartup();
AFX_EXT_API void CorselShutdown();
