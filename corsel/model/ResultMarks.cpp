/*
 * Remembers what a system's results were made from and later decides whether they can be shown
 * again. NoteResultMade stores a state stamp and the identities of two picture files in the
 * system's own notes; CheckResultMade compares the stamp first and looks at the disk only when it
 * matches. A stamp of 0 marks an empty note throughout. The identities are taken from the disk at
 * the moment of noting, so the pictures must be completely written before NoteResultMade is
 * called.
 */
#include "ResultMarks.h"

#include "FileTools.h"
#include "PictureStamps.h"
#include "Project.h"
#include "ResultFolder.h"
#include "SystemViews.h"
#include "UnitSystem.h"

namespace {

const wchar_t* const kExtensions[2] = {L".emf", L".bmp"};

const wchar_t* PartEnding(ResultPart ePart) { return ePart == RESULT_WIRING ? L"_Electric" : L""; }

// The part is used as an index into the notes, so RESULT_PART_COUNT and anything beyond is turned
// away before the array is touched.
bool ValidPart(ResultPart ePart) { return ePart >= RESULT_PIPING && ePart < RESULT_PART_COUNT; }

// The note's pictures are still the files it names, as written, and those are
// the names the system's pictures have now.
bool PicturesAsNoted(const CUnitSystem& system, ResultPart ePart, const SResultNote& note) {
  for (int i = 0; i < 2; i++) {
    // A system relabelled from "1/2" to "1/3" fails here, even though the noted "1_2.emf" may
    // still be on the disk unchanged.
    if (note.szFiles[i] != ResultPicturePath(system, ePart, kExtensions[i])) return false;
    port::FileIdentity now;
    if (!port::GetFileIdentity(note.szFiles[i], now) || !(now == note.files[i])) return false;
  }
  return true;
}

}  // namespace

CString ResultPicturePath(const CUnitSystem& system, ResultPart ePart, const wchar_t* szExtension) {
  CString szLabel = system.m_szSystemLabel;
  // A "/" would be taken as a folder separator in the path: label "1/2" gives "1_2.emf" for piping
  // and "1_2_Electric.emf" for wiring.
  szLabel.Replace(L"/", L"_");
  return ResultFolder() + L"\\image\\" + szLabel + PartEnding(ePart) + szExtension;
}

std::unique_ptr<CPictureStamps> MakeResultStamps(std::optional<int> nView) {
  if (g_pProject == nullptr) return nullptr;
  // A given view wins, then the open piping diagram's mode; with neither, the mode is 0.
  const int nMode = nView ? *nView : g_pPipingDiagram != nullptr ? g_pPipingDiagram->GetLabelMode() : 0;
  return std::make_unique<CPictureStamps>(*g_pProject, nMode);
}

ResultCheck NoteResultMade(CUnitSystem& system, ResultPart ePart, std::optional<int> nView) {
  if (!ValidPart(ePart)) return RESULT_NOT_MADE;
  SResultNote& note = system.m_ResultNotes.parts[ePart];
  // The old note goes before anything can fail, so each early return below leaves the stamp at 0
  // instead of a note about earlier pictures.
  note = SResultNote();
  SResultNote made;
  for (int i = 0; i < 2; i++) {
    made.szFiles[i] = ResultPicturePath(system, ePart, kExtensions[i]);
    if (!port::GetFileIdentity(made.szFiles[i], made.files[i])) return RESULT_PICTURE_CHANGED;
  }
  // A fresh set of stamps: one kept from before the step would answer from
  // what it read of the system before the step changed it.
  std::unique_ptr<CPictureStamps> pStamps = MakeResultStamps(nView);
  if (!pStamps) return RESULT_NOT_MADE;
  made.nStamp = pStamps->Of(system);
  // Stored only once both identities and the stamp are known; a half-filled note never reaches the
  // system.
  note = made;
  return RESULT_CURRENT;
}

void ForgetResultMade(CUnitSystem& system, ResultPart ePart) {
  if (ValidPart(ePart)) system.m_ResultNotes.parts[ePart] = SResultNote();
}

ResultCheck CheckResultMade(const CUnitSystem& system, ResultPart ePart, uint64_t nStampNow) {
  if (!ValidPart(ePart)) return RESULT_NOT_MADE;
  const SResultNote& note = system.m_ResultNotes.parts[ePart];
  // Tested before the comparison, so that a given stamp of 0 cannot match an empty note.
  if (note.nStamp == 0) return RESULT_NOT_MADE;
  if (note.nStamp != nStampNow) return RESULT_STATE_CHANGED;
  return PicturesAsNoted(system, ePart, note) ? RESULT_CURRENT : RESULT_PICTURE_CHANGED;
}

bool ResultPicturesAsWritten(const CUnitSystem& system, ResultPart ePart) {
  if (!ValidPart(ePart)) return false;
  const SResultNote& note = system.m_ResultNotes.parts[ePart];
  return note.nStamp != 0 && PicturesAsNoted(system, ePart, note);
}

bool ResultPicturesBeforeWriting(const CUnitSystem& system, ResultPart ePart) {
  if (ResultPicturesAsWritten(system, ePart)) return true;
  // Both names are cleared even when just one picture differs, because the note stands for the
  // pair.
  for (const wchar_t* szExtension : kExtensions) DeleteFileW(ResultPicturePath(system, ePart, szExtension));
  return false;
}

uint64_t ResultMadeFrom(const CUnitSystem& system, ResultPart ePart) {
  return ValidPart(ePart) ? system.m_ResultNotes.parts[ePart].nStamp : 0;
}
