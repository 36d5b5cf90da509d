// A second process for the registry tests: checks one value.
// Arguments: sub-key of HKEY_CURRENT_USER, value name, type, data as hex bytes.
// Exit status: 0 the value is there as given, 2 missing, 3 other type, 4 other data.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows.h"

int main(int argc, char** argv) {
  if (argc != 5) return 9;
  const std::wstring key = port::MultiByteToWide(argv[1], CP_UTF8);
  const std::wstring name = port::MultiByteToWide(argv[2], CP_UTF8);
  const DWORD type = static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10));
  const std::string hex = argv[4];
  std::vector<BYTE> expected;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    expected.push_back(static_cast<BYTE>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  }
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return 2;
  DWORD got = 0, size = 0;
  if (RegQueryValueExW(h, name.c_str(), nullptr, &got, nullptr, &size) != ERROR_SUCCESS) return 2;
  std::vector<BYTE> data(size);
  RegQueryValueExW(h, name.c_str(), nullptr, &got, data.data(), &size);
  RegCloseKey(h);
  if (got != type) return 3;
  return data == expected ? 0 : 4;
}
