/*
 * Keeps one JSON document in memory between read, which the constructor calls, and an explicit
 * save; destruction saves nothing. The getValue overloads go through Lookup, which may add
 * defaults, and the setValue overloads through Set, which overwrites. The document is always null
 * or an object, because read accepts nothing else and indexing by name turns null into an object.
 */
#include "JsonkitConfig.h"

#include <sys/stat.h>

#include <cmath>

#include "ToolbeltText.h"

namespace {

// A file with content; an empty file holds nothing to keep.
bool FileHasContent(const CString& strPath) {
  if (strPath.IsEmpty()) return false;
  struct stat st;
  return ::stat(port::NativePath(strPath.GetString()).c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace

JsonkitConfig::JsonkitConfig(CString strPath) : m_strPath(strPath) { read(); }

// A copy has its own document but the same path and keep flag, so of two copies the later save
// wins.
JsonkitConfig::JsonkitConfig(const JsonkitConfig& other) = default;
JsonkitConfig& JsonkitConfig::operator=(const JsonkitConfig& other) = default;
JsonkitConfig::~JsonkitConfig() = default;

void JsonkitConfig::read() {
  Json::Value document;
  const bool bRead = Jsonkit::getJsonValueFromFile(m_strPath.str(), document);
  if (bRead && (document.isObject() || document.isNull())) {
    m_jsonValue = document;
    m_bKeepFile = false;
    return;
  }
  // A missing file starts empty and is created by the next save; a file that
  // is there but is not a JSON object is kept as it is.
  m_jsonValue = Json::Value();
  m_bKeepFile = FileHasContent(m_strPath);
}

void JsonkitConfig::save() {
  if (m_bKeepFile) return;
  Jsonkit::saveJsonValueToFile(m_strPath.str(), m_jsonValue);
}

Json::Value* JsonkitConfig::Section(const std::string& strSection) {
  // Indexing inserts a null member for an unknown name, so even a lookup changes the document.
  Json::Value& section = m_jsonValue[strSection];
  // Null, {} and [] all count as empty here and become an object.
  if (section.empty()) section = Json::Value(Json::objectValue);
  return section.isObject() ? &section : nullptr;
}

const Json::Value* JsonkitConfig::Lookup(const std::string& strSection, const std::string& strKey,
                                         const Json::Value& dflt) {
  Json::Value* pSection = Section(strSection);
  // No default is stored in this case, and the caller's variable stays as it is.
  if (!pSection) return nullptr;
  Json::Value& value = (*pSection)[strKey];
  // A stored null, {} or [] counts as missing, while 0, false and an empty string are real values
  // and are kept.
  if (value.empty()) {
    value = dflt;
    return nullptr;
  }
  // Points into the document, so use it before the next change to the document.
  return &value;
}

void JsonkitConfig::Set(const std::string& strSection, const std::string& strKey, const Json::Value& value) {
  Json::Value& section = m_jsonValue[strSection];
  // Unlike Section, this replaces a value of another type: a section holding 5 becomes an object
  // and the 5 is lost.
  if (!section.isObject()) section = Json::Value(Json::objectValue);
  section[strKey] = value;
}

void JsonkitConfig::setValue(const std::string& strSection, const std::string& strKey, bool bValue) {
  Set(strSection, strKey, Json::Value(bValue));
}

void JsonkitConfig::setValue(const std::string& strSection, const std::string& strKey, int nValue) {
  Set(strSection, strKey, Json::Value(nValue));
}

void JsonkitConfig::setValue(const std::string& strSection, const std::string& strKey, double dbValue) {
  // JSON has no infinity or NaN: such a value keeps the stored one.
  if (std::isfinite(dbValue)) Set(strSection, strKey, Json::Value(dbValue));
}

void JsonkitConfig::setValue(const std::string& strSection, const std::string& strKey, CString strValue) {
  Set(strSection, strKey, Json::Value(toolbelt::ToUtf8(strValue)));
}

void JsonkitConfig::getValue(const std::string& strSection, const std::string& strKey, bool& bValue) {
  const Json::Value* p = Lookup(strSection, strKey, Json::Value(bValue));
  if (p && p->isConvertibleTo(Json::booleanValue)) bValue = p->asBool();
}

void JsonkitConfig::getValue(const std::string& strSection, const std::string& strKey, int& nValue) {
  const Json::Value* p = Lookup(strSection, strKey, Json::Value(nValue));
  // A stored 3.7 is read as 3; a number outside the int range, such as 3e10, does not convert.
  if (p && p->isConvertibleTo(Json::intValue)) nValue = p->asInt();
}

void JsonkitConfig::getValue(const std::string& strSection, const std::string& strKey, double& dbValue) {
  const Json::Value* p = Lookup(strSection, strKey, Json::Value(dbValue));
  if (p && p->isConvertibleTo(Json::realValue)) dbValue = p->asDouble();
}

void JsonkitConfig::getValue(const std::string& strSection, const std::string& strKey, CString& strValue) {
  const Json::Value* p = Lookup(strSection, strKey, Json::Value(toolbelt::ToUtf8(strValue)));
  if (p && p->isConvertibleTo(Json::stringValue)) strValue = toolbelt::FromUtf8(p->asString());
}

Json::Value JsonkitConfig::getJsonValue(const std::string& strSection) {
  if (strSection.empty()) return m_jsonValue;
  // An unknown section comes back null and also stays in the document as a null member.
  return m_jsonValue[strSection];
}
