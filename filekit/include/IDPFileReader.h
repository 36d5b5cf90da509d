// A tree data file read in pieces, for files too large to hold whole: the
// root and its small children become a tree, and the long lists below the
// root (a project's rows and systems) are read one child after the other
// through one room of a few megabytes instead of the whole file at once.
//
// Open checks the whole file first, as the tree's reader checks it (the same
// files are refused): nothing is given to the caller from a damaged file. A
// list is read this way only when its keys are plain names in rising order
// (as a tree writes them), so that a child found by its key is the one the
// tree finds; for any other file Open says so and the caller reads the file
// as a tree. Each child is checked again as it is read, so that a file
// changed on the disk meanwhile gives a failure, never bytes unchecked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "IDPEx.h"
#include "IDPRecord.h"

class AFX_EXT_CLASS CIDPFileReader {
 public:
  CIDPFileReader();
  ~CIDPFileReader();
  CIDPFileReader(const CIDPFileReader&) = delete;
  CIDPFileReader& operator=(const CIDPFileReader&) = delete;

  enum EOpened {
    kRead,       // checked: the root and the lists can be read
    kAsTree,     // sound, but a list is not in the form read here: read the file as a tree
    kRefused,    // the file cannot be read or is no sound tree data file
  };
  // Opens and checks the file, with the root's children named in lists read
  // as lists (a child missing there is no list).
  EOpened Open(const CString& strPath, const std::vector<std::string>& lists);
  // The path last given to Open.
  const CString& GetPath() const { return m_strPath; }

  // The root with its children, each list a node with its own value alone.
  bool ReadRoot(CIDPEx& root);
  // The number of children of a list, 0 for a name not among the lists.
  int ChildCount(std::string_view list) const;
  // Each child of a list in the file's order with its key and its record;
  // the record lies in the reader's room and is valid during the call only.
  // False when the file could not be read on (the children before were given).
  bool ForEachChild(std::string_view list,
                    const std::function<void(std::string_view key, const CIDPRecordReader& record)>& each);
  // The child of a list at a key as a tree of its own; false when the list
  // has no such child or the file could not be read on.
  bool ReadChild(std::string_view list, std::string_view key, CIDPEx& tree);
  // Whether reading a list's children failed after Open (the file changed on
  // the disk or could not be read on).
  bool Failed() const { return m_bFailed; }

 private:
  struct SList;
  struct SFile;
  // n bytes at nAt of the file, descrambled, into room (grown as needed).
  bool ReadAt(uint64_t nAt, size_t n, std::vector<unsigned char>& room) const;
  bool ReadAt(uint64_t nAt, size_t n, unsigned char* p) const;
  // A node's head and child table at nAt (of nSize bytes): its value, and each
  // child's key and place; false when they are not sound.
  bool ReadHead(uint64_t nAt, uint64_t nSize, SList& node) const;
  SList* Find(std::string_view list);

  std::unique_ptr<SFile> m_pFile;
  std::vector<SList> m_lists;
  std::vector<unsigned char> m_rootEncoding;
  bool m_bFailed = false;
  CString m_strPath;
};
