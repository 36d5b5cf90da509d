// Whole-file reads and safe whole-file writes for the file formats of Filekit.
#pragma once

#include <string>
#include <vector>

#include "afx.h"

namespace filekit {

// The native form of a path built by the suite (backslashes, any case).
std::string NativePath(const CString& strPath);

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const CString& strPath, std::vector<unsigned char>& data);

// Writes the bytes to a new file beside the target, flushes it to the disk and
// renames it over the target (port::WriteFileAtomically). A read-only target
// is refused. On any failure the target is left as it was, the reason is the
// last error, and the result is false.
bool WriteFileSafely(const CString& strPath, const void* pData, size_t nSize);

// True when the path names an existing file or folder.
bool PathExists(const CString& strPath);

}  // namespace filekit
