// JsonkitConfig: the configuration file (config.json) held in memory.
//
// The document is a JSON object of sections, each an object of keys. Asking for
// a key that is not there stores the caller's value as its default, so the next
// save writes every key the program has asked for. Texts are stored as UTF-8.
//
// A file that exists but cannot be read as a JSON object is never overwritten:
// the object works with defaults in memory and save leaves that file alone, so
// a hand-edited configuration with a typing error is not lost.
#pragma once

#include <string>

#include "Jsonkit.h"
#include "ToolbeltApi.h"
#include "afx.h"

class TOOLBELT_API JsonkitConfig {
 public:
  JsonkitConfig(CString strPath = CString());
  JsonkitConfig(const JsonkitConfig& other);
  JsonkitConfig& operator=(const JsonkitConfig& other);
  ~JsonkitConfig();

  void read();
  void save();

  void setValue(const std::string& strSection, const std::string& strKey, bool bValue);
  void setValue(const std::string& strSection, const std::string& strKey, int nValue);
  void setValue(const std::string& strSection, const std::string& strKey, double dbValue);
  void setValue(const std::string& strSection, const std::string& strKey, CString strValue);

  // Reads the value into the variable, or stores the variable's current value
  // as the default when the key is missing. A stored value of a type that does
  // not convert leaves the variable and the document as they are.
  void getValue(const std::string& strSection, const std::string& strKey, bool& bValue);
  void getValue(const std::string& strSection, const std::string& strKey, int& nValue);
  void getValue(const std::string& strSection, const std::string& strKey, double& dbValue);
  void getValue(const std::string& strSection, const std::string& strKey, CString& strValue);

  // The whole document for an empty name, else a copy of that section.
  Json::Value getJsonValue(const std::string& strSection);

  // True when read found a file it could not use; save then keeps that file.
  bool IsFileKept() const { return m_bKeepFile; }

 private:
  // The section's slot, made an object when it is absent or empty; nullptr when
  // the section holds a value that is not an object.
  Json::Value* Section(const std::string& strSection);
  // The stored value of a key, nullptr when the default has just been stored.
  const Json::Value* Lookup(const std::string& strSection, const std::string& strKey, const Json::Value& dflt);
  void Set(const std::string& strSection, const std::string& strKey, const Json::Value& value);

  Json::Value m_jsonValue;
  CString m_strPath;
  bool m_bKeepFile = false;
};
