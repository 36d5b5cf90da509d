#include "Generation.h"

#include <algorithm>

#include "DrawmillTexts.h"
#include "DwgDocument.h"
#include "FileTools.h"
#include "UnitSystem.h"
#include "afxwin.h"
#include "win/files.h"

namespace {

// Characters a file name shows nothing of, or shows out of order: controls,
// bidi embeddings, overrides, isolates and marks, zero-width spaces and
// joiners, the byte-order mark, invisible operators, line and paragraph
// separators, interlinear annotation marks and tags. In a drawing's name
// they would hide what the name says, or make two names look alike.
bool IsHiddenInName(wchar_t c) {
  const auto u = static_cast<unsigned long>(c);
  return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xAD || u == 0x61C || u == 0x180E ||
         (u >= 0x200B && u <= 0x200F) || (u >= 0x2028 && u <= 0x202E) || (u >= 0x2060 && u <= 0x206F) ||
         u == 0xFEFF || (u >= 0xFFF9 && u <= 0xFFFB) || u == 0xE0001 || (u >= 0xE0020 && u <= 0xE007F);
}

}  // namespace

CString MakeDrawingPath(const CString& szProjectPath, const CString& szSystemName, BOOL bPiping) {
  const int nSlash = std::max(szProjectPath.ReverseFind(L'\\'), szProjectPath.ReverseFind(L'/'));
  const CString szFolder = szProjectPath.Left(nSlash + 1);
  CString szName = szProjectPath.Mid(nSlash + 1);
  szName.MakeLower();
  if (szName.GetLength() >= 4 && szName.Right(4) == L".vrf") szName = szName.Left(szName.GetLength() - 4);
  CString szSystem = szSystemName;
  szSystem.Replace(L'/', L'_');
  szSystem.Replace(L'\\', L'_');
  for (int i = 0; i < szSystem.GetLength(); i++)
    if (IsHiddenInName(szSystem[i])) szSystem.SetAt(i, L'_');
  return szFolder + szName + L"_" + szSystem + (bPiping ? L"_piping diagram.dxf" : L"_wiring diagram.dxf");
}

namespace {

void ShowFailure() {
  drawmill::ShowMessage(drawmill::Text(L"The CAD drawing (DXF) could not be written."), MB_OK | MB_ICONERROR);
}

}  // namespace

BOOL GenerateCadDrawing(const CString& szProjectPath, CUnitSystem* pSystem, const AcGePoint3d& origin, BOOL bPiping,
                        CString* pszWritten) {
  if (pszWritten != nullptr) pszWritten->Empty();
  if (pSystem == nullptr) return FALSE;
  const CString szOutput = MakeDrawingPath(szProjectPath, pSystem->GetSystemName(), bPiping);
  if (szOutput.CompareNoCase(szProjectPath) == 0) {  // never the project itself
    ShowFailure();
    return FALSE;
  }
  // The drawing is made in a temporary beside its file (through a link, the
  // file it names) that starts as a copy of the template, and takes the
  // drawing's place only when it is complete: an older drawing stays until
  // then, and on any failure.
  port::SaveTemporary draft(port::NativePath(szOutput.str()));
  if (draft.Error() != ERROR_SUCCESS || !draft.AppendFile(port::NativePath((FilePath() + L"\\Frame.dxf").str()))) {
    ShowFailure();
    return FALSE;
  }
  bool bEnded = false, bWritten = false;
  {
    CDwgDocument document(szOutput, pSystem, origin, &draft);
    if (document.GetWriter() == nullptr) {
      ShowFailure();
      return FALSE;
    }
    if (bPiping)
      document.MakePipingDrawing();
    else
      document.MakeWiringDrawing();
    bEnded = document.IsEnded();
    bWritten = document.IsWritten();
  }
  // The ending showed its own failure; a composition that drew nothing did not.
  if (!bEnded) ShowFailure();
  if (!bWritten) return FALSE;
  if (pszWritten != nullptr) *pszWritten = szOutput;
  return TRUE;
}
