// The report-engine output's piping sections: the calculation lines, pipes,
// device and bend tables, the piping diagram pages with the outdoor-unit
// pictures, and the wiring diagram page with the controller pictures.
#include "ControlSystemCatalogue.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "Language.h"
#include "Metric.h"
#include "OutUnit.h"
#include "PipingCalculation.h"
#include "Project.h"
#include "ResultDlg.h"
#include "ResultMarks.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

CString DiagramTr(const wchar_t* pszKey) { return TranslateString(pszKey); }

// The parts are joined by position: n = 2, c = 3 and the key "Wiring Diagram" give "2.3 Wiring
// Diagram" in English. The section number is only read here; each caller raises it afterwards.
CString DiagramHeading(int n, int c, const wchar_t* pszKey) {
  CString sz;
  sz.Format(L"%d.%d %s", n, c, DiagramTr(pszKey).GetString());
  return sz;
}

CString NodeNumber(int nNo) {
  CString sz;
  sz.Format(L"(%d)", nNo);
  return sz;
}

}  // namespace

// Gives null and leaves c alone for a system with no equipment, so the next section printed takes
// the number this one would have had. Otherwise the tables are built one by one, attached to the
// heading report in reading order, and a template that gives no report just drops its own table.
void* CResultDlg::ZPrintSystem_PipingandModeSelectionDevices(CUnitSystem* pSystem, int n, int& c) {
  if (pSystem == nullptr || pSystem->m_EquipmentAr.GetSize() == 0) return nullptr;
  void* base = m_Report.NewReport(L"\\Report\\title3.grf");
  m_Report.SetParamS(base, L"Titletitle3", DiagramHeading(n, c, L"Piping and Mode Selection Devices"));

  // The calculation result lines: "label:value" in two cells, the pipe
  // equivalences split at "=", the coefficients heading alone.
  if (void* table = m_Report.NewReport(L"\\Report\\C2.grf")) {
    m_Report.Attach(base, table);
    m_Report.AddFields(table, 2);
    static const wchar_t* const kEquivalents[] = {L"1 branch = 0.5m copper pipe.", L"1 MS = 1.0m copper pipe.",
                                                  L"1 branch = 1.6ft copper pipe.", L"1 MS = 3.2ft copper pipe."};
    const CString szCoefficients = TranslateString(L"\"CORRECTION COEFFICIENTS\"");
    // The index of the calculation line is also the table row, so a line that matches none of the
    // cases below gets no cell text but still uses up its row number.
    for (int i = 0; i < pSystem->m_CalResultAr.GetSize(); i++) {
      const CString szLine = pSystem->m_CalResultAr[i];
      CStringArray arPieces;
      SplitCString(arPieces, szLine, L":");
      if (arPieces.GetSize() == 2) {
        m_Report.SetDataSetS(table, i, 0, arPieces[0]);
        m_Report.SetDataSetS(table, i, 1, arPieces[1]);
      }
      for (const wchar_t* pszKey : kEquivalents) {
        // The match is against the translated sentence, so the line must have been written in the
        // language now in use. "1 branch = 0.5m copper pipe." then goes into two cells, one piece
        // from each side of the "=".
        if (szLine != DiagramTr(pszKey)) continue;
        SplitCString(arPieces, szLine, L"=");
        if (arPieces.GetSize() == 2) {
          m_Report.SetDataSetS(table, i, 0, arPieces[0]);
          m_Report.SetDataSetS(table, i, 1, arPieces[1]);
        }
      }
      if (szLine == szCoefficients) m_Report.SetDataSetS(table, i, 0, szLine);
    }
  }

  if (void* table = m_Report.NewReport(L"\\Report\\pipe.grf")) {
    m_Report.Attach(base, table);
    m_Report.AddFields(table, 4);
    m_Report.SetParamS(table, L"Titlepipe", DiagramTr(L"pipe"));
    m_Report.SetParamS(table, L"Parameter1", DiagramTr(L"No."));
    m_Report.SetParamS(table, L"Parameter2", DiagramTr(L"Length"));
    m_Report.SetParamS(table, L"Parameter3", DiagramTr(L"Gas Pipe"));
    m_Report.SetParamS(table, L"Parameter4", DiagramTr(L"Liquid Pipe"));
    // Rows are counted apart from the nodes, because the outdoor unit and null entries are passed
    // over and must leave no gap in the table.
    int nRow = 0;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      if (pNode == nullptr || pNode->getType() == EQUIPMENT_OUT) continue;
      const PIPE& pipe = pNode->pipe;
      CString szLength, szGas = ShownPipeSize(pipe.m_szGasPipe);
      szLength.Format(L"%.1f%s", ConvertLengthFromMetre(pipe.m_dbLength), GetLengthUnitText(0).GetString());
      // A node with a second gas pipe shows both sizes in the same cell, joined by the list
      // separator; the table has no column of its own for it.
      if (!pipe.m_szGasPipe1.IsEmpty()) szGas += ShownListSeparator() + ShownPipeSize(pipe.m_szGasPipe1);
      m_Report.SetDataSetS(table, nRow, 0, NodeNumber(pipe.m_nNo));
      m_Report.SetDataSetS(table, nRow, 1, szLength);
      m_Report.SetDataSetS(table, nRow, 2, szGas);
      m_Report.SetDataSetS(table, nRow, 3, ShownPipeSize(pipe.m_szLiquitPipe));
      nRow++;
    }
  }

  // One table per kind of device, with the same three columns. The distributor table is made even
  // when no node fills it, while the two box tables depend on the system having such boxes. The
  // type in each entry selects the nodes for its rows.
  const struct {
    bool bMade;
    const wchar_t* pszTitle;
    int nType;
  } devices[] = {
      {true, L"Distributor", EQUIPMENT_MP2},
      {pSystem->GetMSBoxMapCount() > 0, L"MSBox", EQUIPMENT_MS},
      {pSystem->GetMP4BoxMapCount() > 0, L"Four divergence box", EQUIPMENT_MP4},
  };
  for (const auto& device : devices) {
    if (!device.bMade) continue;
    void* table = m_Report.NewReport(L"\\Report\\C3T.grf");
    if (table == nullptr) continue;
    m_Report.Attach(base, table);
    m_Report.AddFields(table, 3);
    m_Report.SetParamS(table, L"TitleC3T", DiagramTr(device.pszTitle));
    m_Report.SetParamS(table, L"Parameter1", DiagramTr(L"No."));
    m_Report.SetParamS(table, L"Parameter2", DiagramTr(L"Load") + GetLoadUnitText(0));
    m_Report.SetParamS(table, L"Parameter3", DiagramTr(L"Model"));
    int nRow = 0;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      if (pNode == nullptr || pNode->getType() != device.nType) continue;
      CString szLoad;
      // The load passes through text because the conversion is given a string here. %g keeps six
      // significant digits, so 12.34567 kW is converted as 12.3457.
      szLoad.Format(L"%g", pNode->GetLoad());
      m_Report.SetDataSetS(table, nRow, 0, NodeNumber(pNode->m_nNo));
      m_Report.SetDataSetS(table, nRow, 1, ConvertLoadFromKW(szLoad, TRUE));
      m_Report.SetDataSetS(table, nRow, 2, pNode->GetModel());
      nRow++;
    }
  }

  if (void* table = m_Report.NewReport(L"\\Report\\C2T.grf")) {
    m_Report.Attach(base, table);
    m_Report.AddFields(table, 2);
    m_Report.SetParamS(table, L"TitleC2T", DiagramTr(L"Conversion bend to pipe length"));
    CArray<PIPESIZE, const PIPESIZE&> arBends;
    // The bends are gathered before the rows are written, and the array's size alone sets the
    // number of rows. With no bends the table keeps its title and headings.
    AnalysisUserBendPipe(pSystem, arBends);
    m_Report.SetParamS(table, L"Parameter1", DiagramTr(L"Pipe diameter of bend") + GetPipeUnitText(1));
    m_Report.SetParamS(table, L"Parameter2", DiagramTr(L"Equivalent length") + GetLengthUnitText(1));
    for (int i = 0; i < arBends.GetSize(); i++) {
      m_Report.SetDataSetS(table, i, 0, ShownPipeSize(arBends[i].szBritish));
      m_Report.SetDataSetS(table, i, 1, ConvertLengthFromMetre(arBends[i].szBendEquivalent));
    }
  }
  // Raised only after the heading has been written, so this section keeps its own number and the
  // next one gets the following number.
  c++;
  return base;
}

// Puts the page with the picture inside an empty container report. The heading is set before the
// picture is looked for, so a system whose diagram has not been saved as an .emf file still gets a
// headed page, and its number is still used up.
void* CResultDlg::ZPrintSystem_PipingDiagram1(CUnitSystem* pSystem, int n, int& c) {
  if (pSystem == nullptr || pSystem->m_EquipmentAr.GetSize() == 0) return nullptr;
  void* base = m_Report.NewReport(L"\\res\\Report\\null.grf");
  void* page = m_Report.NewReport(L"\\Report\\mainpic.grf");
  m_Report.Attach(base, page);
  m_Report.SetParamS(page, L"Titlepic", DiagramHeading(n, c, L"Piping Diagram"));
  const CString szImage = ResultPicturePath(*pSystem, RESULT_PIPING, L".emf");
  if (page != nullptr && FileExists(szImage)) m_Report.SetPicture(page, L"PictureBox1", szImage);
  c++;
  return base;
}

// Continues the piping diagram, so it has no heading and leaves the section number unnamed and
// unchanged. The outdoor unit's picture and then its gas piping picture are added only for a unit
// of two or more modules; a single module gives back the container with nothing attached.
void* CResultDlg::ZPrintSystem_PipingDiagram2(CUnitSystem* pSystem, int, int&) {
  if (pSystem == nullptr || pSystem->m_EquipmentAr.GetSize() == 0) return nullptr;
  void* base = m_Report.NewReport(L"\\Report\\null");
  COutUnit& out = pSystem->m_OutUnit;
  if (out.GetModuleCount() > 1) {
    m_Report.Attach(base, ZPrintAddPic(out.GetOutBmpFile()));
    m_Report.Attach(base, ZPrintAddPic(out.GetGasBmpFile()));
  }
  return base;
}

// Attaches the system's wiring picture first and then one picture for each file the controller
// catalogue lists. Without a catalogue the section ends after the wiring picture. As in the other
// sections, a system without equipment gives null and uses no number.
void* CResultDlg::ZPrintSystem_WiringDiagram(CUnitSystem* pSystem, int n, int& c) {
  if (pSystem == nullptr || pSystem->m_EquipmentAr.GetSize() == 0) return nullptr;
  void* base = m_Report.NewReport(L"\\Report\\title3.grf");
  const CString szHeading = DiagramHeading(n, c, L"Wiring Diagram");
  m_Report.SetParamS(base, L"Titletitle3", szHeading);
  // The same text is set twice: as a parameter shown in the template and as the title of the
  // report itself.
  m_Report.SetReportTitle(base, szHeading);
  m_Report.Attach(base, ZPrintAddPic(ResultPicturePath(*pSystem, RESULT_WIRING, L".emf")));
  if (const CControlSystemCatalogue* pCatalogue = ControllerCatalogue()) {
    CStringArray arFiles;
    pCatalogue->GetControlFileAr(arFiles);
    for (INT_PTR i = 0; i < arFiles.GetSize(); i++) m_Report.Attach(base, ZPrintAddPic(arFiles[i]));
  }
  c++;
  return base;
}
