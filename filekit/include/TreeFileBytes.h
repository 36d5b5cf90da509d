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
// The same step applied while n bytes are copied from pFrom to pTo (which
// may be the same place).
void ScrambledCopy(unsigned char* pTo, const unsigned char* pFrom, size_t n);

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

// The check CheckTreeEncoding makes, made as the encoding's bytes arrive in
// file order: a file read piece by piece has each piece checked while it is
// still in the processor's cache, instead of in a second pass over the whole
// file. Fed every byte of the encoding, its verdict, size used and deferred
// nodes are CheckTreeEncoding's for the same bytes.
class CTreeEncodingCheck {
 public:
  explicit CTreeEncodingCheck(int nDepth = 0, const STreeCheckDeferral* pDeferral = nullptr)
      : m_nDepth(nDepth), m_pDeferral(pDeferral) {}
  // Made anew for another encoding, keeping the room of its lists.
  void Reset(int nDepth, const STreeCheckDeferral* pDeferral) {
    m_nDepth = nDepth;
    m_pDeferral = pDeferral;
    m_nDeferredBefore = 0;
    m_bStarted = false;
  }
  // Starts over on an encoding of nSize bytes (nodes deferred by an earlier
  // start are taken back off the deferral's list).
  void Start(size_t nSize);
  // Checks on as far as the first nAvailable bytes of the encoding at p
  // reach. Every call gives the same encoding, whose bytes given before are
  // unchanged; it may have moved only when nothing was deferred yet.
  void Feed(const unsigned char* p, size_t nAvailable);
  // Whether the check has found the encoding damaged.
  bool Failed() const { return m_bFailed; }
  // The verdict once the encoding is complete: true when the whole encoding
  // was checked sound, with nUsed the size it takes.
  bool Passed(size_t& nUsed) const {
    nUsed = m_nUsed;
    return m_bDone && !m_bFailed;
  }
  // The encoding's size given at the start.
  size_t Size() const { return m_nSize; }

 private:
  // A node under check: its place, how far its child table and its
  // children are checked, and what it defers.
  struct SFrame {
    size_t nStart, nEnd;       // the node's bytes (its recorded size)
    size_t nTable;             // the child table's start
    size_t nEntry, nTableEnd;  // the next table entry to check, and the table's end (0 until the table is read)
    size_t nChild;             // where the next child starts
    size_t nFirst, nNext;      // in m_places: the first entry's place, the next child's entry's place
    int nDepth;
    int nCount;     // table entries not read yet (-1 until the head is read)
    int nTotal;     // the table's entries
    int nDeferral;  // 0 nothing deferred, 1 looking for the deferred list's key, 2 the deferred list itself
    // In m_places: the table's end, after its entries' places.
    size_t LastPlace() const { return nFirst + static_cast<size_t>(nTotal); }
  };
  void Push(size_t nStart, size_t nEnd, int nDepth, int nDeferral);
  // Checks node after node as far as nAvailable bytes reach; stops when it
  // waits for more bytes, fails or is done.
  void Run(const unsigned char* p, size_t nAvailable);

  int m_nDepth;
  const STreeCheckDeferral* m_pDeferral;
  std::vector<SFrame> m_stack;
  // The places of the table entries of the nodes on the stack, each from its
  // table's start, and each table's end: the node's after its parent's. What
  // lies beyond the deepest node's is kept from earlier nodes.
  std::vector<size_t> m_places;
  size_t m_nSize = 0;
  size_t m_nUsed = 0;
  size_t m_nDeferredBefore = 0;
  bool m_bStarted = false;
  bool m_bDone = false;
  bool m_bFailed = false;
};

// Reads a tree data file whole as ReadTreeFileBytes does, and checks its
// body's encoding with check as the pieces are read (started over on the
// body's final size when the file changed size while it was read).
bool ReadTreeFileBytes(const CString& strPath, CFileBytes& bytes, CTreeEncodingCheck& check);

// Checks the node encoding at p, of which nSize bytes are available, and
// its whole subtree (nDepth levels below the root; nesting is limited);
// nUsed receives the encoding's size. With pDeferral, the nodes of the list
// named there that have children of their own are only checked to have a
// sound head and are added to its nodes: the reader checks each in full
// (CheckTreeEncoding at depth 2) before it reads it.
bool CheckTreeEncoding(const unsigned char* p, size_t nSize, int nDepth, size_t& nUsed,
                       const STreeCheckDeferral* pDeferral = nullptr);

// The text value of the root's child named key (ASCII) of the tree data file
// at strPath, read from the file's head, the root's child table and that
// child alone, not from the whole file: a project's version keys without the
// cost of reading a project of many megabytes. The text is what the tree
// reads there (for the files the tree reads). False, with an empty text,
// when the file cannot be read, is no tree data file, has no such child or
// its root is damaged; damage beyond the root's table and the child is not
// looked for.
bool ReadTreeFileRootText(const CString& strPath, std::string_view key, CString& strValue);

// Sets strValue to the text held by a value's nLength bytes at pData: ASCII
// up to its first NUL (every text the suite writes) is widened straight into
// the text's room, any other is decoded as the tree decodes texts.
void SetValueText(const unsigned char* pData, size_t nLength, CString& strValue);

}  // namespace filekit
