// A tree data file's bytes as they lie on disk, for readers that take records
// straight from them: the file read whole with its magic field and body
// descrambled and its header checked, and node encodings checked as the
// tree's own reader checks them, so that such a reader refuses exactly the
// files a tree refuses.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "afx.h"

namespace filekit {

// Every byte of the magic field and of the body is combined with this constant.
inline constexpr unsigned char kTreeFileScramble = 0x6B;
// The file's magic field: its size and the texts it holds (a project file's
// and the other tree files').
inline constexpr size_t kTreeFileMagicSize = 21;
inline constexpr char kTreeFileMagicPath[] = "INTERXDATA";
inline constexpr char kTreeFileMagicOpenFile[] = "2008 PROJECT";

// Scrambles or descrambles n bytes in place (the same step both ways).
void Descramble(unsigned char* p, size_t n);

// Whether the nSize bytes at p, their magic field descrambled, begin with
// the header of a tree data file (one of its magic texts, version 1).
bool HasTreeFileHeader(const unsigned char* p, size_t nSize);

// Reads a tree data file whole. The magic field and the body are
// descrambled (the body starts at IDP_HEADER_SIZE); false, and no bytes,
// when the file cannot be read, is no tree data file or has no body.
bool ReadTreeFileBytes(const CString& strPath, CFileBytes& bytes);

// Encodings whose full check is left for later: the nodes of one list
// below the checked node, each given by its place and size.
struct STreeCheckDeferral {
  std::string_view key;  // the list's key below the node checked
  std::vector<std::pair<const unsigned char*, size_t>>* pNodes;
};

// Checks the node encoding at p, of which nSize bytes are available, and
// its whole subtree (nDepth levels below the root; nesting is limited);
// nUsed receives the encoding's size. With pDeferral, the nodes of the list
// named there that have children of their own are only checked to have a
// sound head and are added to its nodes: the reader checks each in full
// (CheckTreeEncoding at depth 2) before it reads it.
bool CheckTreeEncoding(const unsigned char* p, size_t nSize, int nDepth, size_t& nUsed,
                       const STreeCheckDeferral* pDeferral = nullptr);

// Sets strValue to the text held by a value's nLength bytes at pData: ASCII
// up to its first NUL (every text the suite writes) is widened straight into
// the text's room, any other is decoded as the tree decodes texts.
void SetValueText(const unsigned char* pData, size_t nLength, CString& strValue);

}  // namespace filekit
