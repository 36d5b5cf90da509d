// The prices of the project's products, read from the price database
// ("\Price.mdb" in the program folder, table "Price").
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "afx.h"

// The price database: "\Price.mdb" in the program folder.
AFX_EXT_API CString PriceDatabasePath();

// Money in the price documents (the quotation, the report engine's and the
// Word report's price tables): every amount is rounded to the cent, so that a
// total is the sum of the amounts as they are shown.
AFX_EXT_API double ToCent(double dbMoney);
// A sum of money as the price documents show it: two decimals, the point, no
// thousands grouping (as the price database and the quotation's cells hold it).
AFX_EXT_API CString MoneyText(double dbMoney);
// A row's amount: quantity x unit price x ratio, to the cent.
AFX_EXT_API double AmountOf(double dbQuantity, double dbUnitPrice, double dbRatio);
// A pipe size in the price documents is ordered in the length unit the
// project shows: whole units, rounded up (never less than is drawn), each
// priced at the entry's price per metre over the metres of one unit, to the
// cent (a price of 4.68 a metre is 1.43 a foot).
AFX_EXT_API double PipeQuantityToOrder(double dbMetres);
AFX_EXT_API double PipePricePerUnitShown(const CString& szPricePerMetre);

// One price entry: the texts exactly as the database returned them.
class AFX_EXT_CLASS CPriceInfo {
 public:
  CPriceInfo() = default;
  CPriceInfo(const CString& szSeriesName, const CString& szProductName, const CString& szModel,
             const CString& szUnitPrice, const CString& szRatio)
      : m_szSeriesName(szSeriesName),
        m_szProductName(szProductName),
        m_szModel(szModel),
        m_szUnitPrice(szUnitPrice),
        m_szRatio(szRatio) {}

  CString m_szSeriesName;
  CString m_szProductName;
  CString m_szModel;
  CString m_szUnitPrice;
  CString m_szRatio;
};

// The price list: every row of "Price" under two keys, product name and model
// ("%s_%s") and the model alone ("_" and the model, with empty series and
// product name). Keys compare exactly. The list owns its entries; a lookup
// hands out the list's own entry, valid until the next Load or the list's end.
class AFX_EXT_CLASS CPriceList {
 public:
  CPriceList();
  virtual ~CPriceList();
  CPriceList(const CPriceList&) = delete;
  CPriceList& operator=(const CPriceList&) = delete;

  // Reads the whole table: a load that reads it replaces the whole list (so
  // rows deleted from the table lose their prices); one that cannot open the
  // database or read the table keeps the list as it was. The loaded flag is set
  // by a load that read at least one row, and never cleared.
  void Load();
  // Enters a new entry under "%s_%s" of product name and model, in place of
  // the entry the key held.
  void Add(const CString& szSeriesName, const CString& szProductName, const CString& szModel,
           const CString& szUnitPrice, const CString& szRatio);
  // The entry of product name and model; the series takes no part. Null when
  // there is none.
  CPriceInfo* Find(const CString& szSeriesName, const CString& szProductName, const CString& szModel);
  CPriceInfo* FindByModel(const CString& szModel);
  // The entry of a unit: its own; else, for a combination ("A+B"), one made
  // in `combined` from its modules' entries (the sum of their unit prices in
  // full, the ratio of the last module found; no price when none is found).
  // Null when the unit has no entry and is no combination.
  const CPriceInfo* FindUnitOrModules(const CString& szSeriesName, const CString& szProductName,
                                      const CString& szModel, const CString& szCombination, CPriceInfo& combined);
  // The ordering code of a model, read from the database at each call; the
  // model itself when the database, the row or its code is missing.
  CString GetProductCode(const CString& szModel);

  int GetCount() const { return static_cast<int>(m_Map.size()); }

  int m_bLoaded = 0;

 private:
  std::map<CString, CPriceInfo*> m_Map;
  std::vector<std::unique_ptr<CPriceInfo>> m_Entries;  // every entry made, owned
};
