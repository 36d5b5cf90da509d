// The notice cache over table error_warning_info.
#include <algorithm>
#include <vector>

#include "HNotice.h"
#include "LanguageStore.h"

HNotice* HNotice::pNotice = nullptr;

namespace {

// Texts go into the cache as UTF-8, so a notice keeps every character whatever
// the ANSI code page of the process.
std::string Narrow(const CString& str) { return port::WideToMultiByte(str.str(), CP_UTF8); }
CString Widen(const std::string& str) { return CString(port::MultiByteToWide(str, CP_UTF8)); }

// A parameter value as text: strings as they are, numbers in their shortest
// form, true/false, nothing for null, anything else as compact JSON.
CString ValueText(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue:
      return CString();
    case Json::stringValue:
      return Widen(value.asString());
    case Json::intValue:
    case Json::uintValue:
    case Json::booleanValue:
      return Widen(value.asString());
    case Json::realValue:
      return CString(sqlkit::ShortestReal(value.asDouble()));
    default: {
      Json::StreamWriterBuilder builder;
      builder["indentation"] = "";
      return Widen(Json::writeString(builder, value));
    }
  }
}

// Replaces every parameter name in one pass from left to right; at each place
// the longest name that matches wins, and inserted values are never scanned again.
CString FillParameters(const CString& strText, const Json::Value& params) {
  if (!params.isObject() || params.empty()) return strText;
  std::vector<std::pair<CString, CString>> names;
  for (const std::string& name : params.getMemberNames()) {
    if (name.empty()) continue;
    names.emplace_back(Widen(name), ValueText(params[name]));
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const auto& a, const auto& b) { return a.first.GetLength() > b.first.GetLength(); });
  const std::wstring_view text = strText.view();
  std::wstring result;
  for (size_t i = 0; i < text.size();) {
    bool bReplaced = false;
    for (const auto& [strName, strValue] : names) {
      if (text.compare(i, strName.view().size(), strName.view()) == 0) {
        result += strValue.view();
        i += strName.view().size();
        bReplaced = true;
        break;
      }
    }
    if (!bReplaced) result += text[i++];
  }
  return CString(result);
}

}  // namespace

HNotice* HNotice::getNotice() {
  if (pNotice) return pNotice;
  pNotice = new HNotice;
  pNotice->init();
  return pNotice;
}

void HNotice::init() {
  if (!polyglot::HasDatabase()) return;
  CppSQLite3Query query = g_pLanguageDB->GetTable(L"select * from error_warning_info", L"error_warning_info");
  for (; !query.eof(); query.nextRow()) {
    Json::Value entry(Json::objectValue);
    entry["type"] = query.getIntField(L"type", 0);
    entry["content"] = Narrow(query.getStringField(L"content", L""));
    entry["is_at_db"] = true;
    (*this)[Narrow(query.getStringField(L"code", L""))] = entry;  // a repeated code keeps the later row
  }
}

void HNotice::insert2Db(Json::Value entry) {
  if (!polyglot::HasDatabase() || !entry.isObject()) return;
  const Json::Value& code = entry["code"];
  const Json::Value& content = entry["content"];
  const Json::Value& type = entry["type"];
  CppSQLite3Statement stmt = g_pLanguageDB->compileStatement(
      L"INSERT INTO error_warning_info ([code],[type],[content],[desc]) VALUES (?,?,?,'')");
  if (!stmt.isValid()) return;
  stmt.bind(1, Widen(code.isString() ? code.asString() : std::string()).GetString());
  stmt.bind(2, type.isInt() ? type.asInt() : 0);
  stmt.bind(3, Widen(content.isString() ? content.asString() : std::string()).GetString());
  stmt.execDML();
}

void HNotice::deleteNotice() {
  // Nothing to write back: every entry either came from the table or was
  // inserted when findNoticeInfo created it, so writing again would store
  // rows twice.
  delete getNotice();
  pNotice = nullptr;
}

CString HNoticeFunc::findNoticeInfo(CString strCode, Json::Value params, int& nType, CString strDefault) {
  HNotice* pCache = HNotice::getNotice();
  const std::string key = Narrow(strCode);
  Json::Value entry = (*pCache)[key];
  if (entry.empty()) {
    entry = Json::Value(Json::objectValue);
    entry["type"] = nType;
    entry["content"] = Narrow(strDefault);
    entry["is_at_db"] = false;
    entry["code"] = key;
    HNotice::insert2Db(entry);
    (*pCache)[key] = entry;
  }
  const Json::Value& content = entry["content"];
  const Json::Value& type = entry["type"];
  CString strText = content.isString() ? Widen(content.asString()) : CString();
  nType = type.isInt() ? type.asInt() : 0;
  return FillParameters(strText, params);
}

namespace polyglot {
void EndNotices() {
  delete HNotice::pNotice;
  HNotice::pNotice = nullptr;
}
}  // namespace polyglot
