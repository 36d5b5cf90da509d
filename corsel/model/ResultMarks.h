// What each system's result lines and diagram pictures were made from, and
// whether the results may show them as they are. Every step that writes them
// notes it here as it writes (the piping calculation its lines and piping
// pictures, the wiring diagram its pictures): the system's state at that
// moment (its CPictureStamps stamp) and each picture file as it then stands
// on the disk (its identity: device, inode, size, time written). The results
// ask here, system by system, and make again whatever was made from another
// state, was never noted, or whose pictures are no longer the files written
// then (missing, written over by another program, cut, replaced, linked).
// The notes live with the system, in memory only: a project opened has none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "afx.h"

class CPictureStamps;
class CUnitSystem;

enum ResultPart {
  RESULT_PIPING = 0,  // the result lines with the piping diagram's pictures (".emf", ".bmp")
  RESULT_WIRING,      // the wiring diagram's pictures ("_Electric.emf", "_Electric.bmp")
  RESULT_PART_COUNT
};

enum ResultCheck {
  RESULT_CURRENT = 0,      // made from the state asked about; every picture the file written
  RESULT_NOT_MADE,         // nothing noted: never made, or made over since without a note
  RESULT_STATE_CHANGED,    // made from another state of the system
  RESULT_PICTURE_CHANGED,  // a picture is not the file written then, or the system's pictures have other names now
};

// A part's note: the stamp (0: none) and its two picture files as written.
struct SResultNote {
  uint64_t nStamp = 0;
  CString szFiles[2];
  port::FileIdentity files[2];
};

// The notes of one system, by part.
struct SResultNotes {
  SResultNote parts[RESULT_PART_COUNT];
};

// The path of one of the system's pictures: the program's picture folder, the
// system's sequence label with every "/" made "_", the part's ending, then the
// extension (".emf" or ".bmp").
AFX_EXT_API CString ResultPicturePath(const CUnitSystem& system, ResultPart ePart, const wchar_t* szExtension);

// Stamps of the systems' states now, for one command (the project's part taken
// once); the view is the piping diagram's pipe-label mode unless given (the
// mode the pictures were drawn with). Null without a project.
AFX_EXT_API std::unique_ptr<CPictureStamps> MakeResultStamps(std::optional<int> nView = std::nullopt);

// The part of the system was just written: notes the system's stamp now (with
// the view, as MakeResultStamps) and its two pictures as they stand.
// RESULT_CURRENT when noted; RESULT_PICTURE_CHANGED, noting nothing, when a
// picture is not there as a file of its own.
AFX_EXT_API ResultCheck NoteResultMade(CUnitSystem& system, ResultPart ePart, std::optional<int> nView = std::nullopt);
// The part was written over without a note (or in part): nothing noted stands.
AFX_EXT_API void ForgetResultMade(CUnitSystem& system, ResultPart ePart);

// Whether the part may be shown as it is for the system in the state whose
// stamp is given (0 matches no note).
AFX_EXT_API ResultCheck CheckResultMade(const CUnitSystem& system, ResultPart ePart, uint64_t nStampNow);
// Whether the part's two pictures are the files its note names, as written
// then, whatever the system's state.
AFX_EXT_API bool ResultPicturesAsWritten(const CUnitSystem& system, ResultPart ePart);
// Before the part's pictures are written: true when those there are the
// files noted (a bitmap beside a metafile that comes out the same may stay);
// otherwise whatever has their names is removed first (a link itself, not
// what it points to), so that the writers make files of their own.
AFX_EXT_API bool ResultPicturesBeforeWriting(const CUnitSystem& system, ResultPart ePart);
// The stamp the part was made from; 0 when nothing is noted.
AFX_EXT_API uint64_t ResultMadeFrom(const CUnitSystem& system, ResultPart ePart);
