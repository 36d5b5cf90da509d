// SQLite helpers shared by the outside stand-ins (Sqlkit and Adolink).
#pragma once

#include <sqlite3.h>

#include <string>

#include "outside_text.h"
#include "windows.h"

namespace outside {

// The value of one column of the current row as text: integers in decimal,
// REAL values in their shortest form, texts from UTF-8, NULL as empty.
// `type` is the column's sqlite3_column_type, which the caller has read.
inline std::wstring ColumnText(sqlite3_stmt* stmt, int i, int type) {
  switch (type) {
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
      // ASCII, nearly every text of the databases, widens byte by byte; any
      // other byte sends the whole text through the UTF-8 decoder.
      std::wstring wide(static_cast<size_t>(bytes), L'\0');
      for (size_t k = 0; k < wide.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c >= 0x80) return port::MultiByteToWide(std::string(text, static_cast<size_t>(bytes)), CP_UTF8);
        wide[k] = static_cast<wchar_t>(c);
      }
      return wide;
    }
  }
}

}  // namespace outside
