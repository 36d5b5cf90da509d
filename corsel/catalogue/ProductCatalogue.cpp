/*
 * Holds the product lists and index records of the catalogue and searches them by text keys. The
 * lists own their products through raw pointers: AddProduct creates them, FindProduct hands them
 * out and DeleteProducts frees them, so a pointer obtained from a list ends with DeleteAllData.
 * Index records are held by value and found through FirstIndexContent, which the lookups by keys
 * and by unit share. Searches run in the order of adding, and the first match wins.
 */
#include "ProductCatalogue.h"

#include "Unit.h"

namespace {

// Compares the contents as the family's own add and get do.
enum class Contents { IgnoringCase, Exactly };

// The first product of the list with the three keys; null when none.
template <class Product>
Product* FindProduct(const CArray<Product*, Product*>& arProducts, const CString& szContents,
                     const CString& szRefrigerant, const CString& szSeries, Contents contents) {
  for (Product* pProduct : arProducts) {
    // Only the contents text can be compared without regard to case; refrigerant and series must
    // match exactly in both modes.
    const bool bContents = contents == Contents::Exactly ? pProduct->m_szContents == szContents
                                                         : pProduct->m_szContents.CompareNoCase(szContents) == 0;
    if (bContents && pProduct->m_szRefrigerant == szRefrigerant && pProduct->m_szSeries == szSeries)
      return pProduct;
  }
  return nullptr;
}

// Appends a new product with the keys unless the list holds them already.
template <class Product>
void AddProduct(CArray<Product*, Product*>& arProducts, const CString& szContents, const CString& szRefrigerant,
                const CString& szSeries, Contents contents) {
  // A repeated add is ignored without notice. When case is ignored, adding "Split" and then
  // "SPLIT" leaves one product, spelled "Split".
  if (FindProduct(arProducts, szContents, szRefrigerant, szSeries, contents) != nullptr) return;
  auto* pProduct = new Product;
  pProduct->m_szContents = szContents;
  pProduct->m_szRefrigerant = szRefrigerant;
  pProduct->m_szSeries = szSeries;
  arProducts.Add(pProduct);
}

// The array holds bare pointers, so removing them alone would leak the products, and deleting them
// alone would leave dangling pointers for the next search.
template <class Product>
void DeleteProducts(CArray<Product*, Product*>& arProducts) {
  for (Product* pProduct : arProducts) delete pProduct;
  arProducts.RemoveAll();
}

}  // namespace

CProductCatalogue* g_pProductCatalogue = nullptr;

// Case is ignored, and any text other than the two named, the empty one included, gives 2.
int CIndexContent::StyleCode() const {
  if (m_szStyle.CompareNoCase(L"UNIT") == 0) return 0;
  if (m_szStyle.CompareNoCase(L"MULTI") == 0) return 1;
  return 2;
}

int CIndexContent::IsSameIndexContent(const CIndexContent& other) const {
  // The fields are listed as pointers to members and compared in a loop. A field that is missing
  // from both tables takes no part in the comparison, so a new field has to be entered here to
  // count.
  const CString CIndexContent::*texts[] = {
      &CIndexContent::m_szTableName,       &CIndexContent::m_szProductName,   &CIndexContent::m_szContents,
      &CIndexContent::m_szRefrigerant,     &CIndexContent::m_szSeries,        &CIndexContent::m_szCode,
      &CIndexContent::m_szCassetteDecoPanel, &CIndexContent::m_szDrawingFileName, &CIndexContent::m_szProductNamePrefix,
      &CIndexContent::m_szToolTip,         &CIndexContent::m_szInOrOut,       &CIndexContent::m_szStyle,
      &CIndexContent::m_szBmp,             &CIndexContent::m_szIsMP4,         &CIndexContent::m_szIsWSeries,
  };
  // Flags and the record number are compared by value, so two records that differ only in m_nID
  // are not the same.
  const int CIndexContent::*numbers[] = {
      &CIndexContent::m_bFreshAirUnit, &CIndexContent::m_bDuct,         &CIndexContent::m_bAllowLinkFreshUnit,
      &CIndexContent::m_nID,           &CIndexContent::m_bAllowLinkAhu,
  };
  for (const auto pText : texts)
    if (this->*pText != other.*pText) return 0;  // CString compares case-sensitively
  for (const auto pNumber : numbers)
    if (this->*pNumber != other.*pNumber) return 0;
  return 1;
}

// Frees the products of both lists; the catalogue can be filled again afterwards.
void CMultiProductCatalogue::DeleteAllData() {
  DeleteProducts(m_arrMultiProduct);
  DeleteProducts(m_arrMultiVariableProduct);
}

void CMultiProductCatalogue::AddMultiProduct(const CString& szContents, const CString& szRefrigerant,
                                             const CString& szSeries) {
  AddProduct(m_arrMultiProduct, szContents, szRefrigerant, szSeries, Contents::IgnoringCase);
}

// Uses the same comparison as AddMultiProduct, so whatever spelling made an add a duplicate also
// finds the product here.
CMultiProduct* CMultiProductCatalogue::GetMultiProduct(const CString& szContents, const CString& szRefrigerant,
                                                       const CString& szSeries) const {
  return FindProduct(m_arrMultiProduct, szContents, szRefrigerant, szSeries, Contents::IgnoringCase);
}

void CMultiProductCatalogue::AddMultiVariableProduct(const CString& szContents, const CString& szRefrigerant,
                                                     const CString& szSeries) {
  AddProduct(m_arrMultiVariableProduct, szContents, szRefrigerant, szSeries, Contents::IgnoringCase);
}

CMultiVariableProduct* CMultiProductCatalogue::GetMultiVariableProduct(const CString& szContents,
                                                                       const CString& szRefrigerant,
                                                                       const CString& szSeries) const {
  return FindProduct(m_arrMultiVariableProduct, szContents, szRefrigerant, szSeries, Contents::IgnoringCase);
}

void CUnitaryCatalogue::DeleteAllData() { DeleteProducts(m_arrUnitary); }

// Unitary contents are compared exactly, so "Split" and "SPLIT" become two products here, unlike
// in the multi lists.
void CUnitaryCatalogue::AddUnitaryProduct(const CString& szContents, const CString& szRefrigerant,
                                          const CString& szSeries) {
  AddProduct(m_arrUnitary, szContents, szRefrigerant, szSeries, Contents::Exactly);
}

CUnitary* CUnitaryCatalogue::GetUnitary(const CString& szContents, const CString& szRefrigerant,
                                        const CString& szSeries) const {
  return FindProduct(m_arrUnitary, szContents, szRefrigerant, szSeries, Contents::Exactly);
}

CProductCatalogue::~CProductCatalogue() {
  // The global pointer is cleared only if it refers to this object, so the end of another
  // catalogue does not disturb the one in use.
  if (g_pProductCatalogue == this) g_pProductCatalogue = nullptr;
}

// The index records need no delete because the array holds the records themselves, but pointers
// from FindIndexContent end here as well.
void CProductCatalogue::DeleteAllData() {
  m_MultiProductCatalogue.DeleteAllData();
  m_UnitaryCatalogue.DeleteAllData();
  m_arrIndexContent.RemoveAll();
}

// Searches the multi list directly instead of calling its own get, because the contents must match
// exactly here: a product stored as "Split" is not found as "SPLIT", though
// CMultiProductCatalogue::GetMultiProduct would find it.
CMultiProduct* CProductCatalogue::GetMultiProduct(const CString& szContents, const CString& szRefrigerant,
                                                  const CString& szSeries) const {
  return FindProduct(m_MultiProductCatalogue.m_arrMultiProduct, szContents, szRefrigerant, szSeries,
                     Contents::Exactly);
}

// Exact in the contents, like GetMultiProduct above.
CMultiVariableProduct* CProductCatalogue::GetMultiVariableProduct(const CString& szContents,
                                                                  const CString& szRefrigerant,
                                                                  const CString& szSeries) const {
  return FindProduct(m_MultiProductCatalogue.m_arrMultiVariableProduct, szContents, szRefrigerant, szSeries,
                     Contents::Exactly);
}

CUnitary* CProductCatalogue::GetUnitary(const CString& szContents, const CString& szRefrigerant,
                                        const CString& szSeries) const {
  return m_UnitaryCatalogue.GetUnitary(szContents, szRefrigerant, szSeries);
}

// Without a series several products can match; the one added first is returned.
CUnitary* CProductCatalogue::GetUnitary(const CString& szContents, const CString& szRefrigerant) const {
  for (CUnitary* pUnitary : m_UnitaryCatalogue.m_arrUnitary)
    if (pUnitary->m_szContents == szContents && pUnitary->m_szRefrigerant == szRefrigerant) return pUnitary;
  return nullptr;
}

namespace {

// The first record of the five keys (an outdoor record also of the prefix).
template <class Records>
const CIndexContent* FirstIndexContent(const Records& records, const CString& szProductName,
                                       const CString& szContents, const CString& szRefrigerant,
                                       const CString& szSeries, const CString& szPrefix) {
  for (const CIndexContent& record : records) {
    // Four texts must match exactly before the prefix is considered.
    if (record.m_szProductName != szProductName || record.m_szContents != szContents ||
        record.m_szRefrigerant != szRefrigerant || record.m_szSeries != szSeries)
      continue;
    // The prefix separates outdoor records that agree in all four texts. For any other record it
    // is ignored, so an indoor unit is found whatever prefix the caller passes.
    if (record.m_szInOrOut == L"OUT" && record.m_szProductNamePrefix != szPrefix) continue;
    // This is the address of the array's own element, valid only while the array is unchanged.
    return &record;
  }
  return nullptr;
}

}  // namespace

// Returns a copy, which outlives changes to the catalogue. A failed search gives a default record
// rather than an error, so the caller has to tell from its fields whether anything was found.
CIndexContent CProductCatalogue::GetIndexContent(CString szProductName, CString szContents, CString szRefrigerant,
                                                 CString szSeries, CString szPrefix) const {
  const CIndexContent* pRecord =
      FirstIndexContent(m_arrIndexContent, szProductName, szContents, szRefrigerant, szSeries, szPrefix);
  return pRecord != nullptr ? *pRecord : CIndexContent();
}

// The copying form of FindIndexContent; a null unit gives a default record too.
CIndexContent CProductCatalogue::GetIndexContent(const CUnit* pUnit) const {
  const CIndexContent* pRecord = FindIndexContent(pUnit);
  return pRecord != nullptr ? *pRecord : CIndexContent();
}

// Avoids the copy and reports a failed search as null. The unit's own five texts serve as the
// keys, so they must be filled in before the call.
const CIndexContent* CProductCatalogue::FindIndexContent(const CUnit* pUnit) const {
  if (pUnit == nullptr) return nullptr;
  return FirstIndexContent(m_arrIndexContent, pUnit->m_szProductName, pUnit->m_szContents, pUnit->m_szRefrigerant,
                           pUnit->m_szSeries, pUnit->m_szPrefix);
}

// Searches by number alone; if a number occurs twice, the earlier record is returned.
CIndexContent CProductCatalogue::GetIndexContent(int nID) const {
  for (const CIndexContent& record : m_arrIndexContent)
    if (record.m_nID == nID) return record;
  return CIndexContent();
}
