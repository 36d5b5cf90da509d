// The reading of the product catalogue from "_INDEX" of the open product
// database.
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"

namespace {

// The accepted words must be given in upper case, because only the text is converted. It arrives
// by value, so the caller's string keeps its case. An empty text matches none of the words used
// below.
bool IsUpperText(CString szText, std::initializer_list<const wchar_t*> accepted) {
  szText.MakeUpper();
  for (const wchar_t* szAccepted : accepted)
    if (szText == szAccepted) return true;
  return false;
}

CString UpperText(const CAdoRecordSet& rs, const wchar_t* szColumn) {
  CString szText = FieldText(rs, szColumn);
  szText.MakeUpper();
  return szText;
}

// The record of the current "_INDEX" row, read column by column in the
// reader's order; bHidden tells whether the row is hidden.
CIndexContent ReadIndexRow(const CAdoRecordSet& rs, bool& bHidden) {
  CIndexContent record;
  // Each column is paired with the member it fills, so a further plain text column needs just one
  // more row here. Columns that need converting are read separately below.
  const std::pair<const wchar_t*, CString CIndexContent::*> texts[] = {
      {L"_TableName", &CIndexContent::m_szTableName},
      {L"_ProductName", &CIndexContent::m_szProductName},
      {L"CassetteDecoPanel", &CIndexContent::m_szCassetteDecoPanel},
      {L"drawing_file_name", &CIndexContent::m_szDrawingFileName},
      {L"_Contents", &CIndexContent::m_szContents},
      {L"Code", &CIndexContent::m_szCode},
      {L"_Refrigerant", &CIndexContent::m_szRefrigerant},
      {L"_Series", &CIndexContent::m_szSeries},
      {L"_ProductNamePrefix", &CIndexContent::m_szProductNamePrefix},
      {L"tool_tip", &CIndexContent::m_szToolTip},
      {L"_INOROUT", &CIndexContent::m_szInOrOut},
      {L"_STYLE", &CIndexContent::m_szStyle},
      {L"_BMP", &CIndexContent::m_szBmp},
      {L"_DWG", &CIndexContent::m_szDwg},
      {L"idu_catalog", &CIndexContent::m_szIduCatalog},
  };
  for (const auto& [szColumn, pField] : texts) rs.GetValueString(record.*pField, szColumn);
  record.m_szIsMP4 = UpperText(rs, L"ISMP4");
  record.m_dbMaxRatio = __tstof(FieldText(rs, L"MAXRATIO"));
  record.m_szIsWSeries = UpperText(rs, L"ISWSERIES");
  // Anything but yes or true in any case, an empty text included, gives 0.
  record.m_bFreshAirUnit = IsUpperText(FieldText(rs, L"FreshAirUnit"), {L"YES", L"TRUE"}) ? 1 : 0;
  record.m_bDuct = IsUpperText(FieldText(rs, L"Duct"), {L"DUCT"}) ? 1 : 0;
  // The column prohibits; the flag allows.
  record.m_bAllowLinkFreshUnit = IsUpperText(FieldText(rs, L"bProhibitLinkFreshUnit"), {L"YES", L"TRUE"}) ? 0 : 1;
  // An empty text here gives 0, so linking an AHU has to be granted, whereas a fresh-air unit may
  // be linked unless the column above forbids it.
  record.m_bAllowLinkAhu = IsUpperText(FieldText(rs, L"AllowLinkAhu"), {L"YES", L"TRUE"}) ? 1 : 0;
  record.m_szModelString = FieldText(rs, L"model_string");
  // _wtoi gives 0 for empty or non-numeric text, so a missing, zero or negative quantity becomes
  // 1000, the member's own default; "4" stays 4.
  const int nQuantity = _wtoi(FieldText(rs, L"max_combination_quantity"));
  record.m_nMaxCombinationQuantity = nQuantity > 0 ? nQuantity : 1000;
  record.m_bEnableConnectThreePipe =
      IsUpperText(FieldText(rs, L"is_enable_connect_three_pipe_system"), {L"YES", L"TRUE"}) ? 1 : 0;
  bHidden = UpperText(rs, L"ISHIDE") == L"YES";
  // The identifier is a 16-bit column of the original database.
  _variant_t id;
  // Without a readable value the ID keeps its default 0.
  if (rs.GetValue(L"ID", id)) record.m_nID = static_cast<short>(static_cast<long>(id));
  return record;
}

}  // namespace

// Works in two stages: first the visible rows go into the index list, then the finished list is
// filed into the three families. The global pointer is set before anything is read, so it points
// here even when 0 is returned.
int CProductCatalogue::ReadFromDatabase() {
  CProductCatalogue& catalogue = *this;
  // Emptying first keeps a second read from doubling the index list. From here on, a failed read
  // no longer has the former contents to fall back on.
  catalogue.DeleteAllData();
  g_pProductCatalogue = &catalogue;
  catalogue.m_ZjtQueryAr.ReadZjtQueryTable();
  catalogue.m_NewZjtAr.ReadNewZjtTable();

  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _INDEX")) return 0;
    // An exception in this loop leaves the rows added so far in the index list, but no product is
    // filed from them.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      bool bHidden = false;
      const CIndexContent record = ReadIndexRow(rs, bHidden);
      if (!bHidden) catalogue.AddIndexContent(record);
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database Find error!\""));
    return 0;
  }

  // The families, filed in the order of the index list.
  CMultiProductCatalogue& multi = catalogue.m_MultiProductCatalogue;
  CUnitaryCatalogue& unitary = catalogue.m_UnitaryCatalogue;
  const CIndexContentArray& records = catalogue.m_arrIndexContent;
  // Products are created in a pass of their own, since the lookup in the next loop finds only keys
  // already added. Three rows with the same keys still make one product.
  for (const CIndexContent& r : records)
    if (r.m_szStyle == L"VRF") multi.AddMultiProduct(r.m_szContents, r.m_szRefrigerant, r.m_szSeries);
  for (const CIndexContent& r : records) {
    CMultiProduct* pProduct = multi.GetMultiProduct(r.m_szContents, r.m_szRefrigerant, r.m_szSeries);
    // The lookup knows only the three keys, so a "MULTI" row sharing them with a "VRF" product
    // would find that product; the style test keeps it out.
    if (pProduct == nullptr || r.m_szStyle != L"VRF") continue;
    // The product gets a copy of the record, so later changes to the index list don't reach it. A
    // row that is neither "OUT" nor "IN" stays in the index list only.
    if (r.m_szInOrOut == L"OUT") pProduct->m_arrOutdoor.Add(r);
    if (r.m_szInOrOut == L"IN") pProduct->m_arrIndoor.Add(r);
  }
  // "MULTI" and "UNIT" products name their outdoor unit; a later outdoor row wins.
  auto fileVariable = [](CMultiVariableProduct* pProduct, const CIndexContent& r) {
    if (r.m_szInOrOut == L"OUT") pProduct->m_szOutdoorProductName = r.m_szProductName;
    if (r.m_szInOrOut == L"IN") pProduct->m_arrIndoor.Add(r);
  };
  for (const CIndexContent& r : records)
    if (r.m_szStyle == L"MULTI") multi.AddMultiVariableProduct(r.m_szContents, r.m_szRefrigerant, r.m_szSeries);
  for (const CIndexContent& r : records) {
    CMultiVariableProduct* pProduct = multi.GetMultiVariableProduct(r.m_szContents, r.m_szRefrigerant, r.m_szSeries);
    if (pProduct != nullptr && r.m_szStyle == L"MULTI") fileVariable(pProduct, r);
  }
  for (const CIndexContent& r : records)
    if (r.m_szStyle == L"UNIT") unitary.AddUnitaryProduct(r.m_szContents, r.m_szRefrigerant, r.m_szSeries);
  for (const CIndexContent& r : records) {
    // CUnitary derives from CMultiVariableProduct, so the same filing step serves both. Keys
    // compare exactly here, so contents differing only in case make two products.
    CUnitary* pProduct = unitary.GetUnitary(r.m_szContents, r.m_szRefrigerant, r.m_szSeries);
    if (pProduct != nullptr && r.m_szStyle == L"UNIT") fileVariable(pProduct, r);
  }
  return 1;
}
