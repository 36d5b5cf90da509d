// The rows of the product tables that the catalogue's lookups of one model
// read (a unit's data, its pictures and drawings, an outdoor combination's
// modules and pipe set), kept per table and model while the product database
// holds what it held when they were read. Every change of the database shows
// in its connection's data stamp (a row written through any connection, a
// table or column changed, the database opened again or another version
// opened), and the next lookup after it reads the table afresh; a
// calculation run (CProductTableRun) asks for the stamp once and keeps what
// it found until it ends, as it keeps its copies of tables. Lookups repeated
// per unit (a project's rows, every picture's stamp, the result page) then
// cost a search in memory instead of a table read each.
#pragma once

#include <memory>
#include <vector>

#include "ProductDb.h"
#include "afx.h"

struct SCatalogueTable;
class CCatalogueRow;

// The first row of the product table whose "Model+Model+Model" equals the
// model exactly (letter case and blanks counting), as MoveToModelRow finds
// it. A database error while the table is read shows the translation of
// szErrorKey ("Database Find error!" and the like) in an error box; a failed
// read is not kept, so the next lookup tries (and reports) again.
AFX_EXT_API CCatalogueRow FindCatalogueRow(const CString& szTable, const CString& szModel, const wchar_t* szErrorKey);

// One model's row as its table gave it, or what the lookup found instead.
// It keeps what it was read from: a later lookup that reads the table afresh
// leaves it as it is.
class AFX_EXT_CLASS CCatalogueRow {
 public:
  CCatalogueRow() = default;

  // Found, Missing (the table has no row of the model) or Failed (the table
  // did not open, silently, or a database error, shown).
  ModelRow Result() const { return m_eResult; }
  explicit operator bool() const { return m_eResult == ModelRow::Found; }

  // As CAdoRecordSet::GetValueString on the row: a NULL cell gives an empty
  // text; FALSE, with the text untouched, for a column the table lacks (or
  // without a row). Column names compare as the database compares them,
  // without letter case.
  BOOL GetValueString(CString& szValue, const wchar_t* szColumn) const;
  // The column's text; empty for a column the table lacks or without a row.
  CString Text(const wchar_t* szColumn) const;

 private:
  friend CCatalogueRow FindCatalogueRow(const CString&, const CString&, const wchar_t*);
  ModelRow m_eResult = ModelRow::Failed;
  std::shared_ptr<const SCatalogueTable> m_pTable;
  const std::vector<CString>* m_pTexts = nullptr;
};
