/*
 * Splits a text into rows at line feeds and each row into cells at spaces, then answers lookups by
 * index. Rows keep their own lengths; nothing pads them.
 */
#include "FileTools.h"
#include "HHelpers.h"

HStrMatrix::HStrMatrix(CString strText) {
  CStringArray arLines;
  SplitCString(arLines, strText, _T("\n"));
  for (INT_PTR i = 0; i < arLines.GetSize(); ++i) {
    CStringArray arCells;
    SplitCString(arCells, arLines[i], _T(" "));
    HStrRow row;
    for (INT_PTR k = 0; k < arCells.GetSize(); ++k) row.Add(CXString::removeEnterCode(arCells[k]));
    m_arRows.push_back(row);
  }
}

std::vector<CString> HStrMatrix::getRow(int nIndex) {
  if (nIndex < 0 || nIndex >= GetRowCount()) return {};
  return m_arRows[static_cast<size_t>(nIndex)].GetCells();
}

std::vector<CString> HStrMatrix::getColumn(int nIndex) {
  std::vector<CString> arColumn;
  if (nIndex < 0) return arColumn;
  for (const HStrRow& row : m_arRows) {
    // Shorter rows are skipped: rows (1 2) and (3) give only 2 for column 1, so positions need not
    // match row numbers.
    if (nIndex < row.GetCount()) arColumn.push_back(row.GetCells()[static_cast<size_t>(nIndex)]);
  }
  return arColumn;
}

int HStrMatrix::GetRowCount() { return static_cast<int>(m_arRows.size()); }

// Taken from the first row alone; later rows may be longer or shorter.
int HStrMatrix::GetColumnCount() { return m_arRows.empty() ? 0 : m_arRows.front().GetCount(); }
