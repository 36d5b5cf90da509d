// Notices: error, warning and information texts kept by code in table
// error_warning_info of Language.db3, cached in memory as one JSON object.
// Each member of the cache is named by a code and holds "type", "content",
// "is_at_db" and (for entries made here) "code". Texts in the cache are UTF-8.
#pragma once

#include <json/json.h>

#include "Polyglot.h"

class POLYGLOT_API HNotice : public Json::Value {
 public:
  HNotice() = default;
  HNotice(const HNotice&) = default;
  HNotice& operator=(const HNotice&) = default;
  ~HNotice() = default;

  // The process-wide cache, read from the table on first use.
  static HNotice* getNotice();
  // Fills the cache from the table.
  void init();
  // Writes one entry ("code", "type", "content") to the table.
  static void insert2Db(Json::Value entry);
  // Ends the cache; the next getNotice reads the table afresh.
  static void deleteNotice();

  static HNotice* pNotice;
};

class POLYGLOT_API HNoticeFunc {
 public:
  HNoticeFunc() = default;
  ~HNoticeFunc() = default;
  HNoticeFunc& operator=(const HNoticeFunc&) = default;

  // The notice text of a code with its parameters filled in: every occurrence
  // of a member name of params is replaced by the member's value. A code not
  // yet known is stored with the caller's type and default text. nType
  // receives the notice's type.
  static CString findNoticeInfo(CString strCode, Json::Value params, int& nType, CString strDefault);
};
