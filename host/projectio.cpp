// The host's reading and writing of project files. The model's project-file
// reader and writer are not part of this build yet: until they are, no file is
// read or written and both report failure.
#include "hostwnd.h"

int HostReadProject(const CString& /*strPath*/) { return 0; }

int HostWriteProject(const CString& /*strPath*/) { return 0; }
