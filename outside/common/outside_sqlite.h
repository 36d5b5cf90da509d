// SQLite helpers shared by the outside stand-ins (Sqlkit and Adolink).
#pragma once

#include <sqlite3.h>

#include <string>

#include "outside_text.h"
#include "windows.h"

namespace outside {

// The value of one column of the current row as text: integers in decimal,
// REAL values in their shortest form, texts from UTF-8, NULL as empty.
inline std::wstring ColumnText(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return std::to_wstring(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return ShortestReal(sqlite3_column_double(stmt, i));
    case SQLITE_NULL:
      return std::wstring();
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      const int bytes = sqlite3_column_bytes(stmt, i);
      if (!text || bytes <= 0) return std::wstring();
      return port::MultiByteToWide(std::string(text, static_cast<size_t>(bytes)), CP_UTF8);
    }
  }
}

}  // namespace outside
