// The host's reading and writing of project files, through the model's reader
// and writer.
#include "Project.h"
#include "ProductDb.h"
#include "hostwnd.h"

int HostReadProject(const CString& strPath) {
  // The product tables the open reads for its units are read once for the
  // whole open, however many units share a series.
  CProductTableRun run;
  return g_pProject != nullptr && g_pProject->OpenProjectData(strPath) == 1 ? 1 : 0;
}

int HostWriteProject(const CString& strPath) {
  return g_pProject != nullptr && g_pProject->SaveProjectToFile(strPath) == 1 ? 1 : 0;
}
