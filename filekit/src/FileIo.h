// Whole-file reads and safe whole-file writes for the file formats of Filekit.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "afx.h"
#include "win/files.h"

namespace filekit {

// The native form of a path built by the suite (backslashes, any case).
std::string NativePath(const CString& strPath);

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const CString& strPath, std::vector<unsigned char>& data);
bool ReadWholeFile(const CString& strPath, CFileBytes& data);
// The same, read in pieces of a few hundred kilobytes; onRead is given each
// piece's bytes and place in the file right after it is read, while they are
// still in the processor's cache.
bool ReadWholeFile(const CString& strPath, CFileBytes& data,
                   const std::function<void(unsigned char* p, size_t nAt, size_t n)>& onRead);

// Writes the bytes to a new file beside the target, flushes it to the disk and
// renames it over the target (port::WriteFileAtomically). A read-only target
// is refused. On any failure the target is left as it was, the reason is the
// last error, and the result is false.
bool WriteFileSafely(const CString& strPath, const void* pData, size_t nSize);
// The same with the contents given in pieces, written one after another.
bool WriteFileSafely(const CString& strPath, const port::FilePiece* pPieces, size_t nCount);

// True when the path names an existing file or folder.
bool PathExists(const CString& strPath);

}  // namespace filekit
