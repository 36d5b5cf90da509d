/*
 * Builds the data of a project report as an XML tree in memory and saves it to a given path in one
 * go. WriteReport sets up the run and the error code, and WriteReportFile creates the branches,
 * walks the project's unit systems and hands each section element to the method that fills it.
 * Sections are appended to the tree before they are filled, so the order of the calls is the order
 * in the document. The helpers at the top turn stored values into display texts in the project's
 * units, and CTableWriter numbers the table rows. The writer reads the project through one shared
 * pointer, which may be null; the fixed outer sections are then still written, without project
 * data.
 */
#include "XmlReportWriter.h"

#include <algorithm>
#include <memory>

#include "AHUMap.h"
#include "CustomSwitch.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "Floor.h"
#include "InUnitMap.h"
#include "AHUBoxMap.h"
#include "Language.h"
#include "Material.h"
#include "OutUnit.h"
#include "ProductRules.h"
#include "Project.h"
#include "ResultMarks.h"
#include "UnitSystem.h"
#include "Units.h"
#include "XMLFile.h"
#include "ProductDb.h"

namespace {

CString Tr(const wchar_t* pszKey) { return TranslateString(pszKey); }

// The format must hold exactly one integer specifier, since one int is all that is passed. It
// makes numbered names as well as cell texts: L"system%d" with 2 gives "system2".
CString Format(const wchar_t* pszFormat, int n) {
  CString sz;
  sz.Format(pszFormat, n);
  return sz;
}

// A display temperature with its label (" °C" or " °F") of a value kept in °F.
CString TempWithUnit(double dbFahrenheit) { return ConvertTempFromFahrenheit(dbFahrenheit) + GetTempUnitText(0); }

// Two overloads, because some loads are stored as numbers and others as text, both in kW. Picking
// by argument type lets the row lists below mix the two freely.
CString Load(double dbKW) { return ConvertLoadFromKW(dbKW, TRUE); }
CString Load(const CString& szKW) { return ConvertLoadFromKW(szKW, TRUE); }

// One decimal, with the label following at once: when metres are shown, 12.34 gives "12.3" and
// then the label.
CString LengthText(double dbMetre) {
  CString sz;
  sz.Format(L"%.1f%s", ConvertLengthFromMetre(dbMetre), GetLengthUnitText(0).GetString());
  return sz;
}

// For cells where an empty text would look like a forgotten value. The substitute is translated,
// so it depends on the language in use.
CString OrNA(const CString& szText) { return szText.IsEmpty() ? Tr(L"N/A") : szText; }

// A head of a unit column: the translated text, an optional line feed, the
// unit label in brackets.
CString Head(const wchar_t* pszKey, const CString& szUnit, bool bLineFeed) {
  // The brackets come with the unit label passed in; nothing here adds them. The line feed ends up
  // inside an attribute value of the column_head element.
  return Tr(pszKey) + (bLineFeed ? L"\n" : L"") + szUnit;
}

// A table: the column heads, then the rows under a name format numbered from 0.
class CTableWriter {
 public:
  // Only the pointer to the row format is kept, so the text must outlive the writer; the callers
  // pass string literals. The section stays the property of the XML tree.
  CTableWriter(CXMLElement* pSection, const wchar_t* pszRowFormat) : m_pSection(pSection), m_pszRowFormat(pszRowFormat) {}
  void Heads(const CStringArray& arHeads) { CXmlReportWriter::AddValueList(m_pSection, L"column_head", arHeads); }
  // The number goes up only after a row is written, so entries a caller leaves out by not calling
  // this make no gap in the numbering.
  void Row(const CStringArray& arTexts) {
    CXmlReportWriter::AddValueList(m_pSection, Format(m_pszRowFormat, m_nRow), arTexts);
    m_nRow++;
  }
  // Uses up a number without writing an element: a skip between two rows gives row0 and row2, so
  // the number still tells the position of the entry.
  void SkipRow() { m_nRow++; }

 private:
  CXMLElement* m_pSection;
  const wchar_t* m_pszRowFormat;
  int m_nRow = 0;
};

// The position in the list becomes the attribute number (Value0, Value1 and so on), so a cell
// without content must be passed as an empty text, not left out, or the later cells move under the
// wrong heads.
CStringArray List(std::initializer_list<CString> texts) {
  CStringArray ar;
  for (const CString& sz : texts) ar.Add(sz);
  return ar;
}

// Each piece of a text split at "-" converted as a pressure and joined again.
CString PressureRange(const CString& szText) {
  CStringArray arPieces;
  SplitCString(arPieces, szText, L"-");
  // A text without a dash is converted whole. For "0.1-0.4" the two pieces are converted one by
  // one, since the converter is given a single number at a time, and the dash is put back between
  // them.
  if (arPieces.GetSize() <= 1) return ConvertPressureFromInWg(szText);
  CString szOut;
  for (INT_PTR i = 0; i < arPieces.GetSize(); i++) {
    if (i > 0) szOut += L"-";
    szOut += ConvertPressureFromInWg(arPieces[i]);
  }
  return szOut;
}

// The static pressure of an indoor unit: a number, a range "a-b", or a number
// followed by a bracketed range "a(b-c)".
CString IndoorPressure(const CString& szText) {
  // The closing bracket decides the form. "0.2(0.1-0.4)" is cut at the opening bracket into "0.2"
  // and "(0.1-0.4)"; the second part loses its brackets, goes through PressureRange as "0.1-0.4"
  // and is bracketed again in the result.
  if (szText.Find(L')') < 0) return PressureRange(szText);
  const int nOpen = szText.Find(L'(');
  const CString szFirst = nOpen < 0 ? szText : szText.Left(nOpen);
  CString szRange = nOpen < 0 ? CString() : szText.Mid(nOpen);
  szRange.Remove(L'(');
  szRange.Remove(L')');
  CString szOut;
  szOut.Format(L"%s(%s)", ConvertPressureFromInWg(szFirst).GetString(), PressureRange(szRange).GetString());
  return szOut;
}

}  // namespace

// The project is borrowed: it must outlive the writer and is not deleted by it. Null is accepted,
// and the methods that use the pointer test it first.
CXmlReportWriter::CXmlReportWriter(CProject* pProject) : m_pProject(pProject) {}

CXmlReportWriter::~CXmlReportWriter() { m_pProject = nullptr; }

// The name goes into an attribute, not into the element name, so translated texts with spaces,
// colons or brackets can be used. The new element is handed to the parent and not deleted here.
void CXmlReportWriter::AddItem(CXMLElement* pParent, const CString& szName, const CString& szValue) {
  auto* pItem = new CXMLElement;
  pItem->Create(L"Item", XML_ELEMENT);
  pItem->AddAttributeElement(L"Name", szName);
  pItem->AddAttributeElement(L"Value", szValue);
  pParent->AppendChild(pItem);
}

// Here the name becomes the element name itself, so it must be a valid XML name; callers pass
// fixed or numbered ones. An empty array still gives an element, just without attributes.
void CXmlReportWriter::AddValueList(CXMLElement* pParent, const CString& szName, const CStringArray& arValues) {
  auto* pList = new CXMLElement;
  pList->Create(szName.GetString(), XML_ELEMENT);
  for (INT_PTR i = 0; i < arValues.GetSize(); i++)
    pList->AddAttributeElement(Format(L"Value%d", static_cast<int>(i)), arValues[i]);
  pParent->AppendChild(pList);
}

// Returns the element after it has joined the tree. The pointer is for filling the section only;
// the caller must not delete it.
CXMLElement* CXmlReportWriter::AddSection(CXMLElement* pParent, const CString& szName) {
  auto* pSection = new CXMLElement;
  pSection->Create(szName.GetString(), XML_ELEMENT);
  pParent->AppendChild(pSection);
  return pSection;
}

int CXmlReportWriter::WriteReport(const CString& szPath) {
  // Why the file was not written outlasts what the run took down.
  DWORD nError = ERROR_SUCCESS;
  // The work is done in an inner call so that its local objects are gone before the error code is
  // set; their destructors could otherwise overwrite it. The result is nonzero on success, and the
  // last error is then ERROR_SUCCESS.
  const int nResult = WriteReportFile(szPath, nError);
  SetLastError(nError);
  return nResult;
}

// The whole tree is built before anything is written to disk. The two guard objects are declared
// ahead of the file and so stay in force until after the save.
int CXmlReportWriter::WriteReportFile(const CString& szPath, DWORD& nError) {
  // The product tables the report reads for its units are read once for
  // the whole report, not once per unit.
  const CProductTableRun tables;
  // The report data is a file: its numbers keep the point in every language.
  const port::PointNumbers points;
  CXMLFile file;
  auto* pProject = new CXMLElement;
  pProject->Create(L"project", XML_ELEMENT);
  file.GetRoot()->AppendChild(pProject);
  CXMLElement* pStandard = AddSection(pProject, L"standard_report");
  WriteProjectParameter(AddSection(pStandard, L"project_parameter"));
  WriteProjectMaterialList(AddSection(pStandard, L"project_material_list"));
  CXMLElement* pSystems = AddSection(pStandard, L"systems");
  if (m_pProject != nullptr) {
    for (INT_PTR i = 0; i < m_pProject->m_ArrayUnitSystem.GetSize(); i++) {
      CUnitSystem* pSystem = m_pProject->m_ArrayUnitSystem[i];
      // A null entry is left out but keeps its number, as the name comes from the array index:
      // with the second of three systems null, the report holds system1 and system3.
      // WriteVostrelReport numbers the same way, so both branches agree.
      if (pSystem == nullptr) continue;
      CXMLElement* pSystemElement = AddSection(pSystems, Format(L"system%d", static_cast<int>(i) + 1));
      pSystemElement->AddAttributeElement(L"Name", pSystem->m_szSystemName);
      WriteSystem(pSystemElement, pSystem);
    }
  }
  WriteVostrelReport(AddSection(pProject, L"vostrel_report"));
  const int nResult = file.SaveToFile(szPath.GetString());
  // The error code is read straight after the save, before another call or a destructor can change
  // it. It is carried out through the reference because the return value only tells success from
  // failure.
  nError = nResult != 0 ? ERROR_SUCCESS : GetLastError();
  return nResult;
}

// The item names are translated texts, so they change with the language; a reader of the file can
// rely on the order of the items but not on fixed names.
void CXmlReportWriter::WriteProjectParameter(CXMLElement* pParent) {
  pParent->AddAttributeElement(L"title", Tr(L"Project Parameter"));
  if (m_pProject == nullptr) return;
  const CProject& p = *m_pProject;
  AddItem(pParent, Tr(L"Project name"), p.m_szProjectName);
  AddItem(pParent, Tr(L"Country"), p.m_szCountry);
  AddItem(pParent, Tr(L"City"), p.m_szCity);
  AddItem(pParent, Tr(L"Address"), p.m_szProjectSite);
  AddItem(pParent, Tr(L"Client name"), p.m_szSurName);
  AddItem(pParent, Tr(L"Client address"), p.m_szJobTitle);
  AddItem(pParent, Tr(L"Reference"), p.m_szReference);
  AddItem(pParent, Tr(L"Revision"), p.m_szRevision);
  CString szDate;
  // Month, day, year without leading zeros: 5 March 2021 gives "3 / 5 / 2021".
  szDate.Format(L"%d / %d / %d", p.m_Date.GetMonth(), p.m_Date.GetDay(), p.m_Date.GetYear());
  AddItem(pParent, Tr(L"Project date"), szDate);
  AddItem(pParent, Tr(L"Altitude"), ConvertLengthFromMetre(p.m_szAltitude) + GetLengthUnitText(0));
  AddItem(pParent, Tr(L"Cooling condition: indoor dry bulb"), TempWithUnit(p.m_dbCoolTemp));
  CString szValue;
  // The humidity setting chooses which value goes with the dry bulb: 0 shows the wet bulb
  // temperature, another value the relative humidity. The heating condition further down follows
  // the same setting, so change both together.
  if (p.m_nHumidity == 0) {
    AddItem(pParent, Tr(L"Cooling condition: indoor wet bulb"), TempWithUnit(p.m_dbCoolWet));
  } else {
    // %g drops trailing zeros and no percent sign is added: 50.0 gives "50" and 47.5 gives "47.5".
    szValue.Format(L"%g", p.m_dbCoolRH);
    AddItem(pParent, Tr(L"Cooling condition: indoor rel. humidity"), szValue);
  }
  AddItem(pParent, Tr(L"Cooling condition: outdoor dry bulb"), TempWithUnit(p.m_dbSummerDry));
  AddItem(pParent, Tr(L"Heating condition: indoor dry bulb"), TempWithUnit(p.m_dbHeatTemp));
  AddItem(pParent, Tr(L"Heating condition: outdoor dry bulb"), TempWithUnit(p.m_dbWinterDry));
  if (p.m_nHumidity == 0) {
    AddItem(pParent, Tr(L"Heating condition: outdoor wet bulb"), TempWithUnit(p.m_dbWinterWet));
  } else {
    szValue.Format(L"%g", p.m_dbWinterRH);
    AddItem(pParent, Tr(L"Heating condition: outdoor rel. humidity"), szValue);
  }
}

void CXmlReportWriter::WriteProjectMaterialList(CXMLElement* pParent) {
  pParent->AddAttributeElement(L"title", Tr(L"Material List"));
  CTableWriter table(pParent, L"row%d");
  table.Heads(List({Tr(L"Model"), Tr(L"Quantity"), Tr(L"Description")}));
  // The title and the heads are written before this test, so without a project the section is a
  // table with heads and no rows.
  if (m_pProject == nullptr) return;
  CProjectMaterial& m = m_pProject->m_ProjectMaterial;
  auto row = [&](const CString& szModel, int nCount, const CString& szDescription) {
    table.Row(List({szModel, Format(L"%d", nCount), szDescription}));
  };
  for (CMUnit* p : m.m_UnitAr)
    if (p != nullptr) row(p->m_szModel, p->m_nCount, GetProductNameText(p->m_szProductName));
  for (CMSBox* p : m.m_MSBoxAr) row(p->m_szModel, p->m_nCount, Tr(L"MSBox"));
  for (CMP4* p : m.m_MP4Ar) row(p->m_szModel, p->m_nCount, Tr(L"Four divergence box"));
  // Reducers with a count of zero get no row, and neither do AHU boxes below. The numbering stays
  // unbroken, because only a written row uses up a number.
  for (CZJT* p : m.m_ZJTAr)
    if (p->m_nCount > 0) row(p->m_szModel, p->m_nCount, Tr(L"Reducer"));
  for (CAHUBox* p : m.m_AhuBoxAr)
    if (p->m_nCount > 0) row(p->m_szModel, p->m_nCount, Tr(L"AHU Box"));
  for (CController* p : m.m_ControllerAr) row(p->m_szModel, p->m_nCount, p->m_szControlName);
  for (CBranch* p : m.m_BranchAr) row(p->m_szModel, p->m_nCount, Tr(L"Distributor"));
  // Pipes share the three columns with the other products: the size stands under Model and the
  // length with its unit under Quantity.
  for (CGasPipe* p : m.m_PipeAr)
    table.Row(List({ConvertPipeSizeToDisplay(p->GetDN()), LengthText(p->m_dbLength), Tr(L"Copper Pipe")}));
  // These two rows are fixed texts and not taken from the material lists; the quantity is left
  // empty, but its cell is kept so that the description stays in the third column.
  if (m_pProject->IsHaveWSeries()) {
    table.Row(List({Tr(L"DN32 or larger"), CString(), Tr(L"Water inlet pipe.")}));
    table.Row(List({Tr(L"DN32 or larger"), CString(), Tr(L"Water outlet pipe.")}));
  }
}

// The sections up to the pipes are written for each system, even when their tables have no rows.
// The distributor, mp4 and msbox sections appear only when the system has such devices, so a
// reader must cope with their absence.
void CXmlReportWriter::WriteSystem(CXMLElement* pParent, CUnitSystem* pSystem) {
  // Creates the section and its title before the writing method runs. A null title leaves the
  // attribute out altogether, as for mark_info.
  auto titled = [&](const wchar_t* pszName, const wchar_t* pszTitle) {
    CXMLElement* pSection = AddSection(pParent, pszName);
    if (pszTitle != nullptr) pSection->AddAttributeElement(L"title", Tr(pszTitle));
    return pSection;
  };
  WriteSystemMaterialList(titled(L"material_list", L"Material List"), pSystem);
  WriteIduSpec(titled(L"idu_spec", L"Indoor Unit Specifications"), pSystem);
  WriteOduSpec(titled(L"odu_spec", L"Outdoor Unit Specifications"), pSystem);
  WriteMarkInfo(titled(L"mark_info", nullptr));
  WriteCheckResult(titled(L"check_result", L"Piping and Mode Selection Devices"), pSystem);
  WritePipe(titled(L"pipe", L"Pipe"), pSystem);
  if (pSystem->GetBranchMapCount() > 0) WriteDistributor(titled(L"distributor", L"Distributor"), pSystem);
  if (pSystem->GetMP4BoxMapCount() > 0) WriteMp4(titled(L"mp4", L"Four divergence box"), pSystem);
  if (pSystem->GetMSBoxMapCount() > 0) WriteMsBox(titled(L"msbox", L"MSBox"), pSystem);
  CXMLElement* pGraph = AddSection(pParent, L"graph_path");
  pGraph->AddAttributeElement(L"title1", Tr(L"Piping Diagram"));
  pGraph->AddAttributeElement(L"title2", CString());
  pGraph->AddAttributeElement(L"title3", Tr(L"Wiring Diagram"));
  WriteGraphPath(pGraph, pSystem);
}

// Has the columns of the project's material list, but is fed from the system's own material, in a
// different order of product groups and without the water pipe rows.
void CXmlReportWriter::WriteSystemMaterialList(CXMLElement* pParent, CUnitSystem* pSystem) {
  CTableWriter table(pParent, L"row%d");
  table.Heads(List({Tr(L"Model"), Tr(L"Quantity"), Tr(L"Description")}));
  CMaterial& m = pSystem->m_Material;
  auto row = [&](const CString& szModel, int nCount, const CString& szDescription) {
    table.Row(List({szModel, Format(L"%d", nCount), szDescription}));
  };
  for (CMUnit* p : m.m_UnitAr)
    if (p != nullptr) row(p->m_szModel, p->m_nCount, GetProductNameText(p->m_szProductName));
  for (CBranch* p : m.m_BranchAr) row(p->m_szModel, p->m_nCount, Tr(L"Distributor"));
  for (CMSBox* p : m.m_MSBoxAr) row(p->m_szModel, p->m_nCount, Tr(L"MSBox"));
  for (CMP4* p : m.m_MP4Ar) row(p->m_szModel, p->m_nCount, Tr(L"Four divergence box"));
  for (CZJT* p : m.m_ZJTAr)
    if (p->m_nCount > 0) row(p->m_szModel, p->m_nCount, Tr(L"Reducer"));
  for (CAHUBox* p : m.m_AhuBoxAr)
    if (p->m_nCount > 0) row(p->m_szModel, p->m_nCount, Tr(L"AHU Box"));
  for (CController* p : m.m_ControllerAr) row(p->m_szModel, p->m_nCount, p->m_szControlName);
  for (CGasPipe* p : m.m_PipeAr)
    table.Row(List({ConvertPipeSizeToDisplay(p->GetDN()), LengthText(p->m_dbLength), Tr(L"Copper Pipe")}));
}

void CXmlReportWriter::WriteIduSpec(CXMLElement* pParent, CUnitSystem* pSystem) {
  CTableWriter table(pParent, L"row%d");
  // There are 17 heads, and both row lists below, for indoor units and for AHUs, must give 17
  // texts in this order. A column added here has to be added in both.
  table.Heads(List({Tr(L"IDU Name"), Tr(L"Model"), Tr(L"Sound(dBA)"), Head(L"Weight", GetWeightUnitText(1), false),
                    Head(L"Dimension", GetDimensionUnitText(1), false), Tr(L"Power Supply"), Tr(L"Rated Power(W)"),
                    Head(L"Cooling AT", GetTempUnitText(1), true), Head(L"Req.TC", GetLoadUnitText(1), true),
                    Head(L"TC", GetLoadUnitText(1), true), Head(L"Req.SC", GetLoadUnitText(1), true),
                    Head(L"SC", GetLoadUnitText(1), true), Head(L"Heating AT", GetTempUnitText(1), true),
                    Head(L"Req.TH", GetLoadUnitText(1), true), Head(L"TH", GetLoadUnitText(1), true),
                    Head(L"Air flow", GetAirFlowUnitText(1), true), Head(L"ESP", GetPressureUnitText(1), true)}));
  const CProject* pProject = m_pProject;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
    if (pNode == nullptr) continue;
    if (pNode->getType() == EQUIPMENT_IN) {
      auto* pIn = static_cast<CInUnitMap*>(pNode);
      CUnit* pUnit = pIn->m_pUnit;
      if (pUnit == nullptr) continue;
      // Comes before the texts of the unit are taken; keep it ahead of the getters and fields used
      // for the row.
      pUnit->ReadModelInfo();
      const CString szNoise = pUnit->GetNoiseLevelText();
      const CString szSpeed = pUnit->GetFanSpeedText();
      CString szCoolAT;
      // With humidity setting 1 the cell reads dry bulb/relative humidity, for example
      // "27.0/50.0%"; otherwise dry bulb/wet bulb, for example "27.0/19.0". The converted
      // temperature is a text, so it is turned back into a number to get exactly one decimal.
      if (pProject != nullptr && pProject->m_nHumidity == 1)
        szCoolAT.Format(L"%.1f/%.1f%%", _wtof(ConvertTempFromFahrenheit(pUnit->m_szCoolDBT)), _wtof(pUnit->m_szCoolRH));
      else
        szCoolAT.Format(L"%.1f/%.1f", _wtof(ConvertTempFromFahrenheit(pUnit->m_szCoolDBT)),
                        _wtof(ConvertTempFromFahrenheit(pUnit->m_szCoolWBT)));
      // For such a unit both sensible columns, Req.SC and SC, show N/A, while the total capacities
      // are still filled in.
      const bool bFresh = pUnit->IsFreshUnit() != FALSE;
      const CString szAirFlow = ConvertAirFlowFromCubicMetrePerHour(pUnit->GetAirFlowText());
      // The fan speed text is attached to the noise level and the air flow only when these are
      // known, so it never stands alone or behind an N/A.
      table.Row(List({pIn->m_szNo, pUnit->m_szModel, szNoise.IsEmpty() ? Tr(L"N/A") : szNoise + szSpeed,
                      OrNA(FormatWeight(_wtof(pUnit->m_szWeight))), OrNA(ConvertDimensionListFromMm(pUnit->m_szDimension)),
                      OrNA(pUnit->m_szPower), OrNA(pUnit->m_szRatedPower), szCoolAT, Load(pUnit->m_dbCoolRTC),
                      Load(pIn->GetActiveTH()), bFresh ? CString(L"N/A") : Load(pUnit->m_dbCoolRSC),
                      bFresh ? CString(L"N/A") : Load(pIn->GetActiveSH()),
                      ConvertTempFromFahrenheit(pUnit->m_szHeatDBT), Load(pUnit->m_dbHeatRTC), Load(pIn->GetActiveHC()),
                      szAirFlow.IsEmpty() ? Tr(L"N/A") : szAirFlow + szSpeed,
                      OrNA(IndoorPressure(pUnit->m_szStaticPressure))}));
    } else if (pNode->getType() == EQUIPMENT_AHU) {
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      CUnit* pUnit = pAhu->m_pUnit;
      if (pUnit == nullptr) continue;
      CString szName, szModel;
      CRoom* pRoom = pUnit->GetRoom();
      // The name comes from the room unless the selection setting is 1. A room with one linked row
      // gives its bare number; with more, the unit's index is added, so room "101" and index 2
      // give "101-2". Otherwise the AHU's own name is used, or "AHU-" and the node number when
      // that is empty.
      if (pRoom != nullptr && pProject != nullptr && pProject->m_nSelection != 1) {
        if (pRoom->m_ListLinkedRow.GetCount() <= 1)
          szName = pRoom->m_szRoomNo;
        else
          szName.Format(L"%s-%d", pRoom->m_szRoomNo.GetString(), pRoom->GetUnitIndex(pUnit));
        szModel = pRoom->m_szRoomName;
      } else {
        szName = pAhu->GetAhuName();
        if (szName.IsEmpty()) szName = Format(L"AHU-%d", pNode->m_nNo);
      }
      // Covers both an AHU named without a room and a room whose name is empty.
      if (szModel.IsEmpty()) szModel = Tr(L"AHU Indoor Unit");
      pUnit->ReadModelInfo();
      CString szCoolAT;
      // An AHU takes its condition from the project, not from the unit, and shows relative
      // humidity whatever the humidity setting is. Without a project the cell stays empty.
      if (pProject != nullptr)
        szCoolAT.Format(L"%.1f/%.1f%%", _wtof(ConvertTempFromFahrenheit(pProject->m_dbCoolTemp)), pProject->m_dbCoolRH);
      const CString szSpeed = pUnit->GetFanSpeedText();
      const CString szAirFlow = ConvertAirFlowFromCubicMetrePerHour(pUnit->GetAirFlowText());
      // An AHU has no catalogue sound, weight, dimension, supply or rated
      // power: each is "N/A", so the capacities stand under their heads.
      table.Row(List({szName, szModel, Tr(L"N/A"), Tr(L"N/A"), Tr(L"N/A"), Tr(L"N/A"), Tr(L"N/A"), szCoolAT,
                      Load(pUnit->GetCoolCapacity()), Load(pUnit->m_szActualCapacityTH), Load(pUnit->m_dbCoolRSC),
                      Load(pUnit->m_szActualCapacitySH),
                      pProject != nullptr ? ConvertTempFromFahrenheit(pProject->m_dbHeatTemp) : CString(),
                      Load(pUnit->m_dbHeatRTC), Load(pUnit->m_szActualCapacityHC),
                      szAirFlow.IsEmpty() ? Tr(L"N/A") : szAirFlow + szSpeed,
                      OrNA(PressureRange(pUnit->m_szStaticPressure))}));
    }
  }
}

void CXmlReportWriter::WriteOduSpec(CXMLElement* pParent, CUnitSystem* pSystem) {
  // Changes only the wording of the last two heads; the cells under them come from the same two
  // getters in both cases.
  const bool bPower = IsCalculateODUPower() != 0;
  CTableWriter table(pParent, L"row%d");
  table.Heads(List({Tr(L"Name"), Tr(L"Model"), Tr(L"Module"), Tr(L"Dimension") + GetDimensionUnitText(1),
                    Tr(L"Weight") + GetWeightUnitText(1), Tr(L"Base refr") + GetWeightUnitText(1),
                    Tr(L"Add refr") + GetWeightUnitText(1), Tr(L"Power supply"), Tr(L"Comb%"),
                    Tr(L"Temp") + GetTempUnitText(1), Tr(L"TC"), Tr(L"Req.TC"), Tr(L"Temp(H/RH)"), Tr(L"TH"),
                    Tr(L"Req.TH"), Tr(L"EER"), Tr(L"COP"), Tr(bPower ? L"Cooling Power(kW)" : L"Cooling Rated Power(kW)"),
                    Tr(bPower ? L"Heating Power(kW)" : L"Heating Rated Power(kW)")}));
  COutUnit& out = pSystem->m_OutUnit;
  // The outdoor unit is read in full before its modules are asked for; keep these three calls
  // ahead of GetModuleUnits and GetModuleCount.
  out.ReadModelInfo();
  out.ReadModelData();
  out.ReadCombinationData();
  CArray<COutUnit*, COutUnit*> arModules;
  out.GetModuleUnits(arModules);
  // The module objects belong to this method and are freed when it returns. The second list holds
  // plain pointers because it may contain the system's own outdoor unit, which must not be deleted
  // here.
  std::vector<std::unique_ptr<COutUnit>> owned;
  for (COutUnit* p : arModules) owned.emplace_back(p);
  std::vector<COutUnit*> modules;
  if (arModules.GetSize() == 0)
    modules.push_back(&out);
  else
    for (COutUnit* p : arModules) modules.push_back(p);
  // An outdoor unit whose combination is not known is its own single module.
  const int nRows = std::max(out.GetModuleCount(), 1);
  const double dbRatio = pSystem->GetDrawRatio();
  // From a ratio of 1.0 upward, or in capacity mode 1, the table shows the capacities at the
  // actual ratio; otherwise the texts ending in 100. With a ratio of 0.85 and another mode the
  // latter are shown, though the Comb% cell still reads "85.00".
  const bool bAtRatio = dbRatio >= 1.0 || getOdu_capacity_mode_for_ratio() == 1;
  for (int i = 0; i < nRows; i++) {
    // The module count and the list of module objects can differ in length. With a count of 3 and
    // two objects, the third pass finds null, writes nothing and still uses up its row number.
    COutUnit* pModule = i < static_cast<int>(modules.size()) ? modules[i] : nullptr;
    if (pModule == nullptr) {
      table.SkipRow();
      continue;
    }
    // The system's own outdoor unit has been read above; only separate module objects still need
    // their data.
    if (pModule != &out) pModule->ReadModelData();
    const bool bFirst = i == 0;
    CString szRatio, szPowerCool, szPowerHeat, szWinter;
    szRatio.Format(L"%.2f", dbRatio * 100.0);
    szPowerCool.Format(L"%g", out.GetCoolPowerInput());
    szPowerHeat.Format(L"%g", out.GetHeatPowerInput());
    if (m_pProject != nullptr)
      szWinter.Format(L"%s/%.0f%%", ConvertTempFromFahrenheit(m_pProject->m_dbWinterDry).GetString(),
                      m_pProject->m_dbWinterRH);
    // Values that belong to the whole outdoor unit appear in the first row only. Later rows get
    // empty texts in their place, so each row keeps its 19 cells under the 19 heads.
    auto first = [&](const CString& sz) { return bFirst ? sz : CString(); };
    table.Row(List({first(out.m_szNo), first(out.m_szModel), pModule->m_szModel,
                    OrNA(ConvertDimensionListFromMm(pModule->m_szDimension)),
                    OrNA(FormatWeight(_wtof(pModule->m_szWeight))), OrNA(FormatWeight(pModule->m_dbBasicRefriVolumn)),
                    first(OrNA(FormatWeight(out.m_dbAddRefriVolumn))), pModule->GetPowerSupply(), first(szRatio),
                    first(m_pProject != nullptr ? ConvertTempFromFahrenheit(m_pProject->m_dbSummerDry) : CString()),
                    first(Load(bAtRatio ? out.m_szActualCapacityTH : out.m_szActualCapacityTH100)),
                    first(Load(pSystem->GetAllCoolingLoad())), first(szWinter),
                    first(Load(bAtRatio ? out.m_szActualCapacityHC : out.m_szActualCapacityHC100)),
                    first(Load(pSystem->GetAllHeatingLoad())), first(out.GetEERText()), first(out.GetCOPText()),
                    first(szPowerCool), first(szPowerHeat)}));
  }
}

// Each legend line is looked up as one whole key and stands in the item's name with an empty
// value. Changing the wording of a line changes its translation key too.
void CXmlReportWriter::WriteMarkInfo(CXMLElement* pParent) {
  static const wchar_t* const kLegend[] = {
      L"Req.TC: Required Total Cooling Capacity", L"Req.SC: Required Sensible Cooling Capacity",
      L"Req.TH: Required Total Heating Capacity", L"TC: Available Total Cooling Capacity",
      L"SC: Available Sensible Cooling Capacity", L"TH: Available Total Heating Capacity",
      L"AT: Ambient Temperature",                 L"ESP: External Static Pressure",
      L"Req.CC: Required Cooling Capacity",       L"CC: Available Cooling Capacity",
  };
  for (const wchar_t* pszKey : kLegend) AddItem(pParent, Tr(pszKey), CString());
}

// Takes its data from finished display lines, so a line is recognised by its text alone. Lines
// that fit none of the three forms tested below are left out of the report.
void CXmlReportWriter::WriteCheckResult(CXMLElement* pParent, CUnitSystem* pSystem) {
  static const wchar_t* const kEquivalents[] = {L"1 branch = 0.5m copper pipe.", L"1 MS = 1.0m copper pipe.",
                                                L"1 branch = 1.6ft copper pipe.", L"1 MS = 3.2ft copper pipe."};
  for (INT_PTR i = 0; i < pSystem->m_CalResultAr.GetSize(); i++) {
    const CString szLine = pSystem->m_CalResultAr[i];
    CStringArray arPieces;
    // The result window's lines, as the last calculation showed them: their
    // numbers keep the point in the file.
    SplitCString(arPieces, szLine, L":");
    // Only a line that splits at ":" into exactly two pieces becomes a name and value pair; one
    // with more colons is not taken here.
    if (arPieces.GetSize() == 2) AddItem(pParent, arPieces[0], ToPointNumbers(arPieces[1]));
    for (const wchar_t* pszKey : kEquivalents) {
      // The line must equal the current translation of the key in full. It is then split at the
      // equals sign, so "1 branch = 0.5m copper pipe." becomes an item with the branch as name and
      // the pipe length as value; a translation must keep exactly one "=" for this.
      if (szLine != Tr(pszKey)) continue;
      CStringArray arHalves;
      SplitCString(arHalves, szLine, L"=");
      if (arHalves.GetSize() == 2) AddItem(pParent, ToPointNumbers(arHalves[0]), ToPointNumbers(arHalves[1]));
    }
    if (szLine == Tr(L"CORRECTION COEFFICIENTS")) AddItem(pParent, szLine, CString());
  }
}

void CXmlReportWriter::WritePipe(CXMLElement* pParent, CUnitSystem* pSystem) {
  CTableWriter table(pParent, L"pipe%d");
  table.Heads(List({Tr(L"No."), Tr(L"Length"), Tr(L"Gas Pipe"), Tr(L"Liquid Pipe")}));
  auto row = [&](const PIPE& pipe) {
    CString szGas;
    // A filled second gas size means that the pipe has two, shown as "first/second" with
    // m_szGasPipe1 in front.
    if (pipe.m_szGasPipe1.IsEmpty()) {
      szGas = ConvertPipeSizeToDisplay(pipe.m_szGasPipe);
      // A diameter sign with no digits behind it counts as no size, just like an empty text.
      if (szGas.IsEmpty() || szGas == L"\u00D8") szGas = L"N/A";
    } else {
      szGas.Format(L"%s/%s", ConvertPipeSizeToDisplay(pipe.m_szGasPipe1).GetString(),
                   ConvertPipeSizeToDisplay(pipe.m_szGasPipe).GetString());
    }
    table.Row(List({Format(L"(%d)", pipe.m_nNo), LengthText(pipe.m_dbLength), szGas,
                    ConvertPipeSizeToDisplay(pipe.m_szLiquitPipe)}));
  };
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
    // Outdoor units and AHUs give no pipe row. An AHU box gives two, its own pipe and then its
    // outgoing one, so the row numbers do not match the positions of the nodes.
    if (pNode == nullptr || pNode->getType() == EQUIPMENT_OUT || pNode->getType() == EQUIPMENT_AHU) continue;
    row(pNode->pipe);
    if (pNode->getType() == EQUIPMENT_AHUBOX) row(static_cast<CAHUBoxMap*>(pNode)->OutPipe);
  }
}

// Shared by the three device sections, which differ only in the node type and the row name. The
// element number counts the devices of that type from 0, while the first cell shows the number of
// the node: the first distributor may be distr0 with "(4)" in it.
void CXmlReportWriter::WriteDeviceTable(CXMLElement* pParent, CUnitSystem* pSystem, int nType,
                                        const wchar_t* pszRowFormat) {
  CTableWriter table(pParent, pszRowFormat);
  table.Heads(List({Tr(L"No."), Tr(L"Load") + GetLoadUnitText(0), Tr(L"Model")}));
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
    if (pNode == nullptr || pNode->getType() != nType) continue;
    CString szLoad;
    szLoad.Format(L"%g", pNode->GetLoad());
    table.Row(List({Format(L"(%d)", pNode->m_nNo), ConvertLoadFromKW(szLoad, TRUE), pNode->GetModel()}));
  }
}

void CXmlReportWriter::WriteDistributor(CXMLElement* pParent, CUnitSystem* pSystem) {
  WriteDeviceTable(pParent, pSystem, EQUIPMENT_MP2, L"distr%d");
}

void CXmlReportWriter::WriteMp4(CXMLElement* pParent, CUnitSystem* pSystem) {
  WriteDeviceTable(pParent, pSystem, EQUIPMENT_MP4, L"MP4_%d");
}

void CXmlReportWriter::WriteMsBox(CXMLElement* pParent, CUnitSystem* pSystem) {
  WriteDeviceTable(pParent, pSystem, EQUIPMENT_MS, L"MSBOX%d");
}

void CXmlReportWriter::WriteGraphPath(CXMLElement* pParent, CUnitSystem* pSystem) {
  // The path is written whether or not the picture is there, and so is that of the wiring diagram;
  // only the module pictures below are checked on disk.
  AddItem(pParent, L"piping_diagram", ResultPicturePath(*pSystem, RESULT_PIPING, L".bmp"));
  CStringArray arLinks;
  COutUnit& out = pSystem->m_OutUnit;
  // A single module has no links between modules to show. The list element is written all the
  // same, then without attributes.
  if (out.GetModuleCount() > 1) {
    const CString szOut = out.GetOutBmpFile();
    // An empty picture name is no picture, though it names an existing folder.
    if (!szOut.IsEmpty() && FileExists(szOut)) arLinks.Add(szOut);
    // Values are numbered by what was added, so when only this picture exists it becomes Value0;
    // the position does not tell which of the two it is.
    const CString szGas = out.GetGasBmpFile();
    if (!szGas.IsEmpty() && FileExists(szGas)) arLinks.Add(szGas);
  }
  AddValueList(pParent, L"commbin_link_model_diagram", arLinks);
  AddItem(pParent, L"wiring_diagram", ResultPicturePath(*pSystem, RESULT_WIRING, L".bmp"));
}

// A second view of the same systems under fixed, untranslated item names, unlike the standard
// report. The rev0 element is created even when there is no project.
void CXmlReportWriter::WriteVostrelReport(CXMLElement* pParent) {
  CXMLElement* pRev = AddSection(pParent, L"rev0");
  if (m_pProject == nullptr) return;
  for (INT_PTR i = 0; i < m_pProject->m_ArrayUnitSystem.GetSize(); i++) {
    CUnitSystem* pSystem = m_pProject->m_ArrayUnitSystem[i];
    if (pSystem == nullptr) continue;
    CXMLElement* pSystemElement = AddSection(pRev, Format(L"system%d", static_cast<int>(i) + 1));
    AddItem(pSystemElement, L"system_name", pSystem->m_szSystemName);
    WriteVostrelSystem(pSystemElement, pSystem);
  }
}

void CXmlReportWriter::WriteVostrelSystem(CXMLElement* pParent, CUnitSystem* pSystem) {
  CXMLElement* pOdu = AddSection(pParent, L"ODU");
  CStringArray arModels;
  // A combination of two modules such as "A+B" gives the attributes Value0 and Value1.
  SplitCString(arModels, pSystem->m_OutUnit.GetCombinationModules(), L"+");
  AddValueList(pOdu, L"odu_models", arModels);
  AddItem(pOdu, L"odu_capacity", pSystem->m_OutUnit.GetCoolCapacity());
  // Counts from 1 over indoor units and AHUs together, in the order of the equipment list; other
  // nodes use up no number.
  int n = 1;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
    if (pNode == nullptr || (pNode->getType() != EQUIPMENT_IN && pNode->getType() != EQUIPMENT_AHU)) continue;
    CXMLElement* pIdu = AddSection(pParent, Format(L"IDU_%d", n++));
    // Gives dry bulb/wet bulb regardless of the project's humidity setting. The unit must not be
    // null, so both callers test it first.
    auto onCoil = [](CUnit* pUnit) {
      CString sz;
      sz.Format(L"%.1f/%.1f", _wtof(ConvertTempFromFahrenheit(pUnit->m_szCoolDBT)),
                _wtof(ConvertTempFromFahrenheit(pUnit->m_szCoolWBT)));
      return sz;
    };
    if (pNode->getType() == EQUIPMENT_IN) {
      auto* pIn = static_cast<CInUnitMap*>(pNode);
      CUnit* pUnit = pIn->m_pUnit;
      AddItem(pIdu, L"room_name", pIn->RoomName);
      AddItem(pIdu, L"idu_ref", CString());
      // A node without a unit still gets each item, with an empty value, so the set of names stays
      // the same. The two capacities at the end come from the node and need no unit.
      AddItem(pIdu, L"rtc", pUnit ? Load(pUnit->m_dbCoolRTC) : CString());
      AddItem(pIdu, L"rsc", pUnit ? Load(pUnit->m_dbCoolRSC) : CString());
      AddItem(pIdu, L"idu_model", pUnit ? pUnit->m_szModel : CString());
      AddItem(pIdu, L"idu_type", pUnit ? pUnit->m_szProductName : CString());
      AddItem(pIdu, L"idu_on_coil", pUnit ? onCoil(pUnit) : CString());
      AddItem(pIdu, L"idu_total_capacity", Load(pIn->GetActiveTH()));
      AddItem(pIdu, L"idu_sensible_capacity", Load(pIn->GetActiveSH()));
    } else {
      // An AHU uses some other item names than an indoor unit: room_ref, idu_design_condition and
      // idu_capacity in place of idu_ref, idu_on_coil and idu_total_capacity. A reader of the file
      // has to accept both sets.
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      AddItem(pIdu, L"room_name", pAhu->GetAhuName());
      AddItem(pIdu, L"room_ref", CString());
      AddItem(pIdu, L"rtc", CString());
      AddItem(pIdu, L"rsc", CString());
      AddItem(pIdu, L"idu_model", CString());
      AddItem(pIdu, L"idu_type", CString());
      AddItem(pIdu, L"idu_design_condition", pAhu->m_pUnit ? onCoil(pAhu->m_pUnit) : CString());
      AddItem(pIdu, L"idu_capacity", Load(pNode->GetActualCapcity()));
      AddItem(pIdu, L"idu_sensible_capacity", CString());
    }
  }
}
