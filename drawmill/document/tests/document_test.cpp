/*
 * Checks how a CDwgDocument drives its writer from opening to release, without producing a real
 * drawing in most tests. A factory installed in SetUp hands each document the fixture's recording
 * writer, which logs calls as text and can be told to fail at a named call. Plotter records go
 * through ExportEntity or FinishDrawing, and the log is then compared with the exact expected
 * sequence. The FinishTest cases also script the closing message box and record what the shell
 * would open. Since one writer serves all documents of a test, its log is cleared between phases.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DwgDocument.h"
#include "FileTools.h"
#include "RecordingWriter.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/Opener.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

namespace {

const AcGePoint3d kOrigin2000(2000, -2000, 0);

// The writer's log holds narrow strings, so expected paths are converted from wide text to UTF-8
// before they are compared.
std::string Utf8(const CString& s) { return port::WideToMultiByte(s.GetString(), CP_UTF8); }

// A document whose writer is the recording writer (or none).
class DocumentTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    // The lambda reads m_bNoWriter when a document asks for its writer, so a test sets the flag
    // before it constructs the document. The former factory is kept because the setting is static
    // and would otherwise outlive the fixture that the lambda points to.
    m_previous = CDwgDocument::SetWriterFactory([this]() -> IDwgWriter* { return m_bNoWriter ? nullptr : &m_writer; });
    m_writer.pReleased = &m_bReleased;
  }
  void TearDown() override {
    CDwgDocument::SetWriterFactory(m_previous);
    testsupport::ModalTest::TearDown();
  }
  // The log of a successful opening for m_strOutput; tests using another output path spell out
  // their own list.
  Calls Opening() const {
    return {"InitWriter " + Utf8(FilePath() + L"\\ADINIT.DAT"), "OpenDrawing " + Utf8(m_strOutput),
            "SetCurrentBlock *MODEL_SPACE"};
  }

  CRecordingWriter m_writer;
  bool m_bReleased = false;
  bool m_bNoWriter = false;
  CString m_strOutput = L"\\drawings\\Project1_System1_Piping.dxf";
  CDwgDocument::WriterFactory m_previous;
};

TEST_F(DocumentTest, OpeningCallsTheWriterInOrderAndKeepsIt) {
  CDwgDocument doc(m_strOutput, nullptr, kOrigin2000);
  EXPECT_EQ(m_writer.calls, Opening());
  EXPECT_EQ(doc.GetWriter(), &m_writer);
  EXPECT_EQ(doc.GetOrigin(), kOrigin2000);
  EXPECT_EQ(doc.GetOutputPath(), m_strOutput);
  EXPECT_EQ(doc.GetSystem(), nullptr);
}

// Fails one opening step at a time. With OpenDrawing failing, nCallsMade is 2, so the expected log
// is InitWriter, OpenDrawing and then Release; SetCurrentBlock must not appear.
TEST_F(DocumentTest, EachStopOfTheOpeningLeavesNoWriterAndNothingAfterIt) {
  struct Case {
    const char* failing;
    size_t nCallsMade;
  };
  const Case cases[] = {{"InitWriter", 1}, {"OpenDrawing", 2}, {"SetCurrentBlock", 3}};
  for (const Case& c : cases) {
    m_writer.calls.clear();
    // Assigning the whole table also drops the failure set for the previous case, so exactly one
    // step fails each time.
    m_writer.results = {{c.failing, E_FAIL}};
    m_bReleased = false;
    {
      // The inner scope destroys the document before the log is compared, so a call made by its
      // destructor would show up as well.
      CDwgDocument doc(m_strOutput, nullptr, kOrigin2000);
      EXPECT_EQ(doc.GetWriter(), nullptr) << c.failing;
      // The ending does nothing either: no entity, no save, no question.
      CAHUGeoPlotter plotter;
      plotter.DrawLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
      doc.FinishDrawing(&plotter, nullptr);
    }
    Calls expected = Opening();
    // Cuts the full opening down to the calls made up to and including the failing one.
    expected.resize(c.nCallsMade);
    expected.push_back("Release");
    EXPECT_EQ(m_writer.calls, expected) << c.failing;
  }
}

TEST_F(DocumentTest, AMissingWriterStopsBeforeAnyCall) {
  m_bNoWriter = true;
  CDwgDocument doc(m_strOutput, nullptr, kOrigin2000);
  EXPECT_EQ(doc.GetWriter(), nullptr);
  CAHUGeoPlotter plotter;
  doc.FinishDrawing(&plotter, nullptr);  // no question asked (an unexpected modal fails the test)
  EXPECT_TRUE(m_writer.calls.empty());
}

TEST_F(DocumentTest, TheRealLoaderFindsTheWriterLibrary) {
  IDwgWriter* pWriter = CDwgDocument::LoadWriter();
  ASSERT_NE(pWriter, nullptr);  // DwgWriter lies in the program folder
  // Out of order: nothing can be added before a drawing is open.
  const double pt[3] = {0, 0, 0};
  // A real writer is used here, so the test itself must release it; EXPECT rather than ASSERT lets
  // the Release below run even if this check fails.
  EXPECT_TRUE(FAILED(pWriter->AddLine(pt, pt)));
  pWriter->Release();
}

// A record the export does not know: skipped.
class CForeignEntity : public CAHUGeEntity {};

TEST_F(DocumentTest, ExportTellsKindsApartWithTheArcBeforeTheCircle) {
  CDwgDocument doc(m_strOutput, nullptr, kOrigin2000);
  // Drops the opening calls, so that the comparison at the end sees export calls only.
  m_writer.calls.clear();
  CAHUGeoPlotter plotter;
  plotter.DrawArc(AcGePoint3d(1, 2, 0), 3, 0.5, 1.5);
  plotter.DrawCircle(AcGePoint3d(4, 5, 0), 6);
  plotter.DrawLine(AcGePoint3d(0, 0, 0), AcGePoint3d(7, 8, 0));
  for (int i = 0; i < plotter.GetSize(); ++i) doc.ExportEntity(&m_writer, plotter.GetEntity(i));
  CForeignEntity foreign;
  doc.ExportEntity(&m_writer, &foreign);
  doc.ExportEntity(&m_writer, nullptr);
  doc.ExportEntity(nullptr, plotter.GetEntity(0));  // no writer: nothing
  // An arc taken for a circle would log AddCircle without the two angles. The list has just three
  // entries, which also proves that the foreign record and both null arguments wrote nothing.
  EXPECT_EQ(m_writer.calls, (Calls{"AddArc (1,2,0) 3 0.5 1.5", "AddCircle (4,5,0) 6", "AddLine (0,0,0) (7,8,0)"}));
}

TEST_F(DocumentTest, EveryWritePassesTheRecordsValues) {
  CDwgDocument doc(m_strOutput, nullptr, kOrigin2000);
  m_writer.calls.clear();
  CAHUGeoPlotter plotter;
  plotter.DrawBlock(AcGePoint3d(100, 200, 0), AcGeScale3d(1.34, 0.606, 1), L"In", L"\\bin\\Block.dxf");
  plotter.DrawTextW(AcGePoint3d(10, 20, 0), 100, 0.25, L"%%C12.7 Größe");
  plotter.DrawSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  AcArray<AcGePoint3d> points;
  points.append(AcGePoint3d(0, 0, 0));
  points.append(AcGePoint3d(10, 0, 5));
  // Fewer bulges and widths than two points could use: the first vertex is expected with 0.5, 2
  // and 3, the second with zeros in their place.
  AcArray<double> bulges, widths;
  bulges.append(0.5);
  widths.append(2);
  widths.append(3);
  plotter.DrawPolyline3(points, bulges, widths, 1);
  // A polyline without points must still reach the writer, as a call with n=0, instead of being
  // dropped.
  plotter.DrawPolyline(AcArray<AcGePoint3d>(), 0);
  for (int i = 0; i < plotter.GetSize(); ++i) doc.ExportEntity(&m_writer, plotter.GetEntity(i));
  CAHUGeDim dim;
  dim.SetStartPoint(AcGePoint3d(0, 0, 0));
  dim.SetEndPoint(AcGePoint3d(1000, 0, 0));
  dim.SetLeadLength(300);
  dim.SetDimStyle(L"ISO-25");
  doc.ExportEntity(&m_writer, &dim);
  // The direct writes do nothing without a writer or an entity.
  doc.WriteArc(nullptr, nullptr);
  doc.WriteBlock(&m_writer, nullptr);
  doc.WriteCircle(&m_writer, nullptr);
  doc.WriteLine(&m_writer, nullptr);
  doc.WritePolyline(&m_writer, nullptr);
  doc.WriteSolid(&m_writer, nullptr);
  doc.WriteText(&m_writer, nullptr);
  doc.WriteDim(nullptr, &dim);
  EXPECT_EQ(m_writer.calls, (Calls{
                                "AddBlockRef (100,200,0) In \\bin\\Block.dxf (1.34,0.606,1)",
                                "AddText (10,20,0) 100 0.25 %%C12.7 Größe",
                                "AddSolid (0,0,0) (1,0,0) (0,1,0) (1,1,0)",
                                "AddPolyline n=2 closed=1 [(0,0,0) 0.5 2 3] [(10,0,5) 0 0 0]",
                                "AddPolyline n=0 closed=0",
                                "AddDimension (0,0,0) (1000,0,0) 300 ISO-25",
                            }));
}

// The shell's opener replaced by a script that notes what it was given.
class FinishTest : public DocumentTest, public testsupport::TempFolder {
 protected:
  // Runs the ending of a document on a plotter of two entities, answering the
  // box with `answer`; returns what the box showed.
  port::CModalRequest Finish(const CString& strOutput, INT_PTR answer, CWnd* pOwner = nullptr) {
    // Cleared before the document is constructed, so the log of a run starts with its opening
    // calls. The script must also be in place before FinishDrawing asks its question.
    m_writer.calls.clear();
    port::CModalRequest shown;
    port::CScriptedResponder script;
    script.OnMessageBox([&](port::CModalRequest& r) {
      shown = r;
      // Only the parent of the box is kept, because that is the owner under test; a box without a
      // window counts as having none.
      m_pShownOwner = r.pWnd ? r.pWnd->GetParent() : nullptr;
      return port::CModalReply(answer);
    });
    CDwgDocument doc(strOutput, nullptr, kOrigin2000);
    CAHUGeoPlotter plotter;
    plotter.DrawLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    plotter.DrawCircle(AcGePoint3d(0, 0, 0), 5);
    doc.FinishDrawing(&plotter, pOwner);
    // Finishing gives up the writer whether or not the save worked, so a document can be finished
    // once.
    EXPECT_EQ(doc.GetWriter(), nullptr);
    return shown;
  }
  CWnd* m_pShownOwner = nullptr;
  // Path() can be used here because the TempFolder base is constructed before the members of this
  // class.
  testsupport::RecordingOpener m_opener{Path()};
};

TEST_F(FinishTest, TheQuestionBelongsToTheOwnerGiven) {
  Write("owned.dxf", "template copy");
  CWnd* pMain = CWnd::GetDesktopWindow();
  Finish(Win("owned.dxf"), IDNO, pMain);
  EXPECT_EQ(m_pShownOwner, pMain);
  Finish(Win("owned.dxf"), IDNO, nullptr);
  EXPECT_EQ(m_pShownOwner, nullptr);
}

TEST_F(FinishTest, ExportsSavesClosesEndsThenAsks) {
  const CString strNo = Win("no.dxf"), strYes = Win("yes.dxf");
  Write("no.dxf", "template copy");  // the shell opens existing files only
  Write("yes.dxf", "template copy");
  const port::CModalRequest shown = Finish(strNo, IDNO);
  Calls expected = {"InitWriter " + Utf8(FilePath() + L"\\ADINIT.DAT"), "OpenDrawing " + Utf8(strNo),
                    "SetCurrentBlock *MODEL_SPACE", "AddLine (0,0,0) (1,0,0)", "AddCircle (0,0,0) 5",
                    "SaveDrawing " + Utf8(strNo), "CloseDrawing", "EndWriter", "Release"};
  EXPECT_EQ(m_writer.calls, expected);
  EXPECT_EQ(shown.strText, L"The CAD drawing (DXF) has been written. Open it now?");
  EXPECT_EQ(shown.strCaption, L"Notice");
  EXPECT_EQ(shown.nIcon, static_cast<UINT>(MB_ICONQUESTION));
  // nType carries further flags besides the button set, so it is masked before the comparison.
  EXPECT_EQ(shown.nType & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  ASSERT_EQ(shown.buttons.size(), 2u);
  EXPECT_EQ(shown.buttons[0].first, IDYES);
  EXPECT_EQ(shown.buttons[1].first, IDNO);

  // Yes opens the drawing with the shell; the No before it opened nothing.
  Finish(strYes, IDYES);
  // The opener has recorded both runs, so a list with yes.dxf alone also shows that No opened
  // nothing.
  EXPECT_EQ(m_opener.Opened(), (std::vector<std::string>{Native("yes.dxf")}));
}

TEST_F(FinishTest, AFailedSaveOrCloseIsReportedAndNothingIsOffered) {
  for (const char* failing : {"SaveDrawing", "CloseDrawing"}) {
    m_writer.results = {{failing, E_FAIL}};
    const port::CModalRequest shown = Finish(Win("failed.dxf"), IDOK);
    EXPECT_EQ(shown.strText, L"The CAD drawing (DXF) could not be written.") << failing;
    EXPECT_EQ(shown.strCaption, L"Notice");
    EXPECT_EQ(shown.nIcon, static_cast<UINT>(MB_ICONERROR));
    ASSERT_EQ(shown.buttons.size(), 1u);
    EXPECT_EQ(shown.buttons[0].first, IDOK);
    // Ending and releasing still happen.
    ASSERT_GE(m_writer.calls.size(), 2u);
    // The size check above keeps this index from wrapping below zero, since size() is unsigned.
    EXPECT_EQ(m_writer.calls[m_writer.calls.size() - 2], "EndWriter");
  }
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
}

}  // namespace
