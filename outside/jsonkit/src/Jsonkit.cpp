/*
 * Loads and saves JSON files, with the 8-bit and the wide overloads differing only in how they
 * turn the path into its native form before sharing one reader and one writer. Loading parses the
 * whole file before the caller's value is touched. Saving changes only its own copy of the value
 * and builds the complete text before the file is written.
 */
#include "Jsonkit.h"

#include <cmath>
#include <fstream>

#include "windows.h"

namespace {

std::string NativeFromAnsi(const std::string& path) {
  return port::NativePath(port::MultiByteToWide(path, CP_ACP));
}

// The reader refuses numbers that are not finite, so they are written as null.
void ReplaceNonFinite(Json::Value& value) {
  if (value.isDouble() && !std::isfinite(value.asDouble())) {
    value = Json::Value();
  } else if (value.isArray()) {
    for (Json::Value& item : value) ReplaceNonFinite(item);
  } else if (value.isObject()) {
    // getMemberNames returns a separate list of names, so members can be replaced during the walk.
    for (const std::string& name : value.getMemberNames()) ReplaceNonFinite(value[name]);
  }
}

bool ReadNative(const std::string& path, Json::Value& value) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Json::CharReaderBuilder builder;
  Json::Value parsed;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &parsed, &errors)) return false;
  // Reached only after a complete parse, which keeps the caller's value intact on errors.
  value = std::move(parsed);
  return true;
}

bool SaveNative(const std::string& target, Json::Value value) {
  ReplaceNonFinite(value);
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "    ";
  builder["emitUTF8"] = true;
  std::string text = Json::writeString(builder, value);
  text += '\n';
  return port::WriteFileAtomically(target, text.data(), text.size()) == ERROR_SUCCESS;
}

}  // namespace

bool Jsonkit::getJsonValueFromFile(const std::string& path, Json::Value& value) {
  return !path.empty() && ReadNative(NativeFromAnsi(path), value);
}

bool Jsonkit::getJsonValueFromFile(const std::wstring& path, Json::Value& value) {
  return !path.empty() && ReadNative(port::NativePath(path), value);
}

bool Jsonkit::saveJsonValueToFile(const std::string& path, Json::Value value) {
  return !path.empty() && SaveNative(NativeFromAnsi(path), std::move(value));
}

bool Jsonkit::saveJsonValueToFile(const std::wstring& path, Json::Value value) {
  return !path.empty() && SaveNative(port::NativePath(path), std::move(value));
}
