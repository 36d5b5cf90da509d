// The host's reading and writing of project files, through the model's reader
// and writer.
#include "Project.h"
#include "hostwnd.h"

int HostReadProject(const CString& strPath) {
  return g_pProject != nullptr && g_pProject->OpenProjectData(strPath) == 1 ? 1 : 0;
}

int HostWriteProject(const CString& strPath) {
  return g_pProject != nullptr && g_pProject->SaveProjectToFile(strPath) == 1 ? 1 : 0;
}
