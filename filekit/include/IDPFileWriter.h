// A tree data file written from front to back, as a tree of the same keys
// and values encodes it, without the tree: each node's value and table of
// keys, then its children in the table's order, each child's size put into
// the table when the child ends. Parts that are small are written from a
// tree (CIDPEx), the many records of a long list one after the other from a
// record writer, so that nothing of the size of the file is made in memory.
//
// Written to a file, the bytes go out in pieces as they are made (a thread
// of the writer's own writes each piece while the next is made, and the disk
// starts on them meanwhile) into a new file beside the target, which
// replaces the target only when Commit has written the whole file
// (port::SaveTemporary's rules). Written to memory, the bytes become a tree
// (TakeTree).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "IDPEx.h"
#include "IDPRecord.h"

namespace port {
class SaveTemporary;
}

class AFX_EXT_CLASS CIDPFileWriter {
 public:
  // Into a new file beside the file at strPath.
  explicit CIDPFileWriter(const CString& strPath);
  // Into memory.
  CIDPFileWriter();
  ~CIDPFileWriter();
  CIDPFileWriter(const CIDPFileWriter&) = delete;
  CIDPFileWriter& operator=(const CIDPFileWriter&) = delete;

  // What the callback of WriteItem answers for a child.
  enum EChild {
    kFromTree,  // not the callback's: the child is written from the tree
    kWritten,   // written by the callback (its children given with BeginList)
  };
  // Writes the tree's node (the root first, then each next child of the list
  // begun last): its value, its keys and every child below it. With a
  // callback, each child of the node itself is offered to it first, after
  // its value is written: the callback gives the child's children with
  // BeginList, one child each, and EndList. False once anything failed.
  bool WriteItem(CIDPEx* pItem);
  bool WriteItem(CIDPEx* pItem, const std::function<EChild(std::string_view key)>& child);
  // The next child of the list begun last: a record's encoding.
  bool WriteRecord(const CIDPRecordWriter& record);

  // The children of the child the callback was given, under the numbered
  // keys szName0 to szName<nCount - 1> (a plain name): order receives their
  // numbers in the order their children must follow (the keys' order).
  bool BeginList(const char* szName, int nCount, std::vector<int>& order);
  // After the last child of the list.
  bool EndList();

  // Writes the last bytes, flushes the file to the disk and puts it in the
  // target's place. False (the target kept) when anything failed: GetLastError
  // then tells why, or Refused tells that a value or key was refused.
  bool Commit();
  // Whether a value too long for the file or a key that no file can hold was
  // met (the tree or record refused it).
  bool Refused() const { return m_bRefused; }
  // The first text refused since the writer was made (on its thread: by the
  // writer, or by a tree or record made for it), when a text was what the
  // writer refused; null otherwise.
  const CIDPEx::SRefusedText* RefusedText() const { return m_bRefused ? CIDPEx::RefusedText() : nullptr; }
  // The tree the bytes written into memory encode, after Commit.
  bool TakeTree(CIDPEx& tree);

 private:
  struct SBuffer;
  struct SNode;
  // The file's position of the buffer's next byte.
  uint64_t Position() const;
  // A misuse: nothing more is written.
  bool Fail();
  // A value or key refused, or a write that failed: the rest is made as
  // before (so that the caller's walk goes on as a save's does) but no more
  // bytes go to the file, and Commit fails.
  bool Writing() const { return !m_bRefused && m_nError == ERROR_SUCCESS; }
  void Refuse() { m_bRefused = true; }
  // The nodes' tables the buffer holds are kept apart, then the buffer's
  // bytes go to the file (between children only, never within one).
  void FlushIfFull();
  void Flush();
  // A child of nSize bytes (its encoding written) ends: its size goes into
  // its parent's table.
  bool EndChild(uint64_t nSize);
  bool PutSize(SNode& node, size_t nEntry, uint64_t nSize);
  bool CloseNode();

  std::unique_ptr<port::SaveTemporary> m_pFile;
  std::unique_ptr<SBuffer> m_pBuffer;
  std::vector<SNode> m_nodes;  // the nodes begun and not ended, the root first
  // Tables written over their places at the end: where, and their bytes.
  std::vector<std::pair<uint64_t, std::vector<unsigned char>>> m_tablesApart;
  CInterDpData* m_pOffered = nullptr;  // the child the callback is given
  uint64_t m_nFlushed = 0;     // the file's bytes written out of the buffer
  bool m_bFailed = false;
  bool m_bRefused = false;
  bool m_bDone = false;  // the root has ended
  DWORD m_nError = ERROR_SUCCESS;
};
