// Jsonkit: reading and writing JSON files as jsoncpp values.
#pragma once

#include <json/json.h>

#include <string>

#define JSONKIT_API __attribute__((visibility("default")))

class JSONKIT_API Jsonkit {
 public:
  // Fills value from the JSON file at path (8-bit text in the ANSI code page,
  // Windows form allowed). A missing, unreadable or malformed file returns
  // false and leaves value as it was.
  static bool getJsonValueFromFile(const std::string& path, Json::Value& value);
  // Writes value to path. The text goes to a temporary file beside the target
  // first, which then replaces the target, so a failed save leaves the old
  // file as it was; a read-only file is kept. Numbers that are not finite
  // (which no reader takes) are written as null. Returns false when the file
  // could not be written.
  static bool saveJsonValueToFile(const std::string& path, Json::Value value);

  // The same for a path in wide text, which reaches every name the file system
  // holds; the 8-bit forms above reach only what the ANSI code page can spell.
  static bool getJsonValueFromFile(const std::wstring& path, Json::Value& value);
  static bool saveJsonValueToFile(const std::wstring& path, Json::Value value);
};
