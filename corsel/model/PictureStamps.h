// What a system's calculation and its diagram pictures are made from, as one
// number: the system as the project file writes it (its own keys, outdoor
// unit and nodes), the rows of its units, its picture name, and the
// project's part (its design settings and central controllers, the language
// and the product data in use). Two equal stamps mean nothing the
// calculation or the pictures read has changed in between, whatever command
// made the change; ResultMarks.h keeps the stamp each system's result lines
// and pictures were made from. Where the wiring diagram put its symbols is
// left out: it lays them out from the tree each time it draws.
#pragma once

#include <cstdint>
#include <memory>

#include "afx.h"

class CProject;
class CUnitSystem;

class AFX_EXT_CLASS CPictureStamps {
 public:
  // The project's part is taken once here: one object serves one command.
  // The view is what else the pictures show by (the piping editor's label
  // mode).
  explicit CPictureStamps(CProject& project, int nView = 0);
  ~CPictureStamps();
  CPictureStamps(const CPictureStamps&) = delete;
  CPictureStamps& operator=(const CPictureStamps&) = delete;

  // The system's stamp now; never 0 (0 stands for no stamp).
  uint64_t Of(CUnitSystem& system);

 private:
  struct SState;
  CProject& m_project;
  std::unique_ptr<SState> m_pState;
  uint64_t m_nProject = 0;
};
