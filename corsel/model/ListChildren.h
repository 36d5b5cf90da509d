// Reading lists of the project file: an item whose own value is the element
// count and whose children are the elements, named by a pattern ("Row%d").
#pragma once

#include <string_view>
#include <vector>

#include "afx.h"

#include "IDPRecord.h"

class CIDPEx;

// The elements of a list item in index order, for the indexes 0 to nCount - 1;
// a missing child is left out. A damaged count never leads further than the
// children the item holds.
AFX_EXT_API std::vector<CIDPEx*> GetListChildren(CIDPEx* pList, int nCount, const wchar_t* szPattern);
// The same with the count taken from the list item's own value (0 when it has none).
AFX_EXT_API std::vector<CIDPEx*> GetListChildren(CIDPEx* pList, const wchar_t* szPattern);
// The same elements as records read from the file's bytes where they are
// still as read (no tree node per value).
AFX_EXT_API std::vector<CIDPRecordReader> GetListRecords(const CIDPRecordReader& list, const wchar_t* szPattern);
// The index the key names in a list whose elements are named by the name and
// a number ("Row12"), as the readers above name the elements they look for;
// false for any other key.
AFX_EXT_API bool ListIndexOfKey(std::string_view key, std::string_view name, int& nIndex);
