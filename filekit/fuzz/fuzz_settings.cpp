// Damaged settings files: INI files in their three encodings, the registry
// file and JSON files. Every reader must give values or defaults and never
// read out of bounds; what a reader accepted must survive a write.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Jsonkit.h"
#include "Mutate.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"
#include "windows.h"

namespace {

// The non-ASCII bytes are UTF-8, so the INI test can decode this text once and derive its other
// encodings from it. The lines cover the awkward cases of the format: spaces after a value, a
// quoted value with spaces inside the quotes, a hexadecimal and a negative number, a key without
// an equals sign and a section without entries.
const char kIni[] =
    "; switches\r\n"
    "[Software info]\r\n"
    "Version = 3.2.1  \r\n"
    "Quoted=\" padded \"\r\n"
    "\r\n"
    "[Config]\r\n"
    "Mode=-5\r\n"
    "Hex=0x7fffffff\r\n"
    "Name=Caf\xC3\xA9 \xE4\xB8\xAD\r\n"
    "NoValue\r\n"
    "[Empty]\r\n";

// FF FE is the byte-order mark of little-endian UTF-16 and has to match the byte order of the
// units that follow it.
std::string Utf16(const std::wstring& text) { return "\xFF\xFE" + port::ToUtf16LE(text); }

// Every section, key and value the file gives, through every reading call.
void ReadEveryValue(const CString& file) {
  std::vector<wchar_t> names(4096);
  const DWORD n = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), file);
  ASSERT_LT(n, names.size());
  // The names lie one after another, each ended by a null, and an empty name ends the list. From
  // "Config" the step is 6 + 1 = 7 characters to the next name.
  for (const wchar_t* section = names.data(); *section; section += std::wcslen(section) + 1) {
    std::vector<wchar_t> entries(4096), keys(4096);
    GetPrivateProfileSectionW(section, entries.data(), static_cast<DWORD>(entries.size()), file);
    // A null key name asks for the names of all keys in the section instead of one value, in the
    // same null-separated form.
    const DWORD k = GetPrivateProfileStringW(section, nullptr, L"", keys.data(), static_cast<DWORD>(keys.size()), file);
    ASSERT_LT(k, keys.size());
    for (const wchar_t* key = keys.data(); *key; key += std::wcslen(key) + 1) {
      wchar_t value[64];
      GetPrivateProfileStringW(section, key, L"dflt", value, 64, file);
      GetPrivateProfileIntW(section, key, 7, file);
    }
  }
}

class FuzzSettings : public testsupport::TempFolderTest {};

TEST_F(FuzzSettings, MutatedIniFilesInThreeEncodingsReadAndWriteSafely) {
  std::mt19937 rng(31);
  const std::wstring text = port::MultiByteToWide(kIni, CP_UTF8);
  // The same text as code page bytes, as UTF-8 with its mark and as UTF-16 with its mark; the
  // remainder of the iteration by 3 picks one.
  const std::string seeds[] = {port::WideToMultiByte(text, CP_ACP), "\xEF\xBB\xBF" + std::string(kIni), Utf16(text)};
  const std::vector<unsigned char> interesting = {0x00, 0x0A, 0x0D, 0x3B, 0x3D, 0x5B, 0x5D, 0x22, 0x80, 0xC3, 0xD8, 0xFE, 0xFF};
  const CString file = Win("case.ini");
  for (int iteration = 0; iteration < fuzz::Cases(40); ++iteration) {
    const std::string before = fuzz::Mutated(seeds[iteration % 3], rng, interesting);
    Write("case.ini", before);
    ReadEveryValue(file);
    if (iteration % 6 == 0) {
      // A write into a section of its own keeps every byte that was there.
      ASSERT_TRUE(WritePrivateProfileStringW(L"Fuzz Zz", L"key", L"value", file));
      wchar_t value[16];
      GetPrivateProfileStringW(L"Fuzz Zz", L"key", L"", value, 16, file);
      EXPECT_STREQ(L"value", value);
      const bool utf16 = before.size() >= 2 && before.compare(0, 2, "\xFF\xFE") == 0;
      // Bytes that begin with FF FE count as UTF-16, two to a unit. An odd last byte is half a
      // unit and is left out of the comparison: of 7 bytes the first 6 must remain.
      const std::string kept = utf16 && before.size() % 2 ? before.substr(0, before.size() - 1) : before;
      // Only the start of the file is compared, so the new section may follow the old bytes but
      // not come before or between them.
      EXPECT_EQ(0, Read("case.ini").compare(0, kept.size(), kept)) << iteration;
    }
  }
}

// Visits every key below a key and reads each of its values in full.
void ReadKeyTree(HKEY parent, const std::wstring& name, int depth = 0) {
  HKEY key = nullptr;
  // The depth is tested first, so a key nested too deeply is never opened and this return leaves
  // no handle to close.
  if (depth > 16 || RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  wchar_t value[300];
  for (DWORD i = 0;; ++i) {
    // The length is the room in characters on entry and the length of the name on return, so it
    // must be set to 300 again for each value.
    DWORD length = 300, type = 0, size = 0;
    if (RegEnumValueW(key, i, value, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    // An empty value still gets one byte of storage, so the pointer is valid, while the size
    // passed on stays 0.
    std::vector<BYTE> data(size ? size : 1);
    DWORD got = size;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, value, nullptr, &type, data.data(), &got));
    // The size announced by the enumeration must be the size the query delivers.
    EXPECT_EQ(size, got);
  }
  // The names are gathered first, so the enumeration by index is finished before the walk
  // descends.
  std::vector<std::wstring> children;
  for (DWORD i = 0;; ++i) {
    wchar_t child[300];
    DWORD length = 300;
    if (RegEnumKeyExW(key, i, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.emplace_back(child, length);
  }
  // Children are opened relative to this key, so it may be closed only after the loop.
  for (const auto& child : children) ReadKeyTree(key, child, depth + 1);
  RegCloseKey(key);
}

TEST_F(FuzzSettings, MutatedRegistryFilesReadAndWriteSafely) {
  // This must come before the path is asked for and last until the test ends, so that the registry
  // file lies in the temporary folder.
  testsupport::ScopedEnvironment config("XDG_CONFIG_HOME", Native());
  const std::string file = port::RegistryFilePath();
  std::string seed;
  {
    // The seed is made through the registry calls themselves, so its form is the one the writer
    // produces. It holds a line break in a key name, characters that need escaping, and string,
    // number, binary, list and unnamed values.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Fuzz\\Dlg\\Line\nBreak", &key));
    const std::wstring text = L"Caf\u00e9 \"q\" \\ \n";
    const DWORD dword = 0x7fffffff;
    const BYTE binary[] = {0, 1, 0xFF};
    const wchar_t multi[] = L"a\0bc\0\0";
    // Sizes are in bytes and include the closing null, hence one character more than the text.
    RegSetValueExW(key, L"text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
    RegSetValueExW(key, L"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4);
    RegSetValueExW(key, L"bin", 0, REG_BINARY, binary, 3);
    RegSetValueExW(key, L"list", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof(multi));
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"d"), 2 * sizeof(wchar_t));
    RegCloseKey(key);
    seed = testsupport::ReadFile(file);
  }
  std::mt19937 rng(1018);
  const std::vector<unsigned char> interesting = {0x00, 0x0A, 0x0D, '[', ']', '"', '\\', '@', '=', ':', ',', '{', '}', 'u', 0xFF};
  for (int iteration = 0; iteration < fuzz::Cases(80); ++iteration) {
    testsupport::WriteFile(file + ".new", fuzz::Mutated(seed, rng, interesting));
    // The rename puts a complete file in place of the old one, so a half-written one never stands
    // under this path.
    std::filesystem::rename(file + ".new", file);
    ReadKeyTree(HKEY_CURRENT_USER, L"Software");
    if (iteration % 10 == 0) {
      // Whatever was read, a value written now reads back after a restart.
      HKEY key = nullptr;
      ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Written", &key));
      const DWORD value = static_cast<DWORD>(iteration);
      ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4));
      RegCloseKey(key);
      // The copy has the same bytes but is a new file. Without options copy_file fails if its
      // target exists; the rename above has already moved that name away.
      std::filesystem::copy_file(file, file + ".new");
      std::filesystem::rename(file + ".new", file);
      DWORD back = 0, size = 4;
      ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Written", 0, KEY_READ, &key));
      EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&back), &size));
      EXPECT_EQ(value, back);
      RegCloseKey(key);
    }
  }
}

TEST_F(FuzzSettings, MutatedJsonFilesReadSafelyAndWhatReadsSavesReadably) {
  // The numbers sit at limits: the smallest 32-bit signed integer, the largest 64-bit unsigned one
  // and one with an exponent. Escapes and empty containers are included too.
  const std::string seed =
      "{\n    \"config\" : {\n        \"is_enable_autosave\" : true,\n        \"ratio\" : 1.3e2,\n"
      "        \"n\" : -2147483648,\n        \"big\" : 18446744073709551615,\n        \"text\" : \"K\\u00e4lte \\\"x\\\"\"\n"
      "    },\n    \"list\" : [ 1, 2.5, null, [], {} ]\n}\n";
  const std::vector<unsigned char> interesting = {'{', '}', '[', ']', '"', '\\', ':', ',', 'e', 'E', '-', '9', 'u', 0x00, 0xFF};
  std::mt19937 rng(3101);
  int parsed = 0;
  for (int iteration = 0; iteration < fuzz::Cases(100); ++iteration) {
    Write("case.json", fuzz::Mutated(seed, rng, interesting));
    Json::Value value;
    // Refusing a damaged text is a valid outcome; only a text that parsed goes on to be saved.
    if (!Jsonkit::getJsonValueFromFile(Native("case.json"), value)) continue;
    ++parsed;
    // Numbers out of range read as infinities are saved as null; the rest must come back.
    ASSERT_TRUE(Jsonkit::saveJsonValueToFile(Native("saved.json"), value));
    Json::Value again;
    ASSERT_TRUE(Jsonkit::getJsonValueFromFile(Native("saved.json"), again)) << Read("saved.json");
  }
  // Without this the test would also pass if every text were refused and nothing had ever been
  // saved.
  EXPECT_GT(parsed, 0);
}

}  // namespace
