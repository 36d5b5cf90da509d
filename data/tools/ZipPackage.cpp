// Zips the files of a folder into one package (an Office Open XML template):
//   ZipPackage <package> <folder>
// Entries take their paths relative to the folder, in name order. The package
// is written under a temporary name and renamed over the target only when
// complete.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ZipPackage <package> <folder>\n");
    return 2;
  }
  const fs::path target = argv[1], folder = argv[2];
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  const std::string temporary = target.string() + ".part";
  int error = 0;
  zip_t* za = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (za == nullptr) {
    std::fprintf(stderr, "ZipPackage: cannot create %s\n", temporary.c_str());
    return 1;
  }
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, folder).generic_string();
    zip_source_t* source = zip_source_file(za, file.c_str(), 0, -1);
    if (source == nullptr || zip_file_add(za, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      std::fprintf(stderr, "ZipPackage: cannot add %s\n", file.c_str());
      if (source) zip_source_free(source);
      zip_discard(za);
      std::remove(temporary.c_str());
      return 1;
    }
    // Fixed times keep the package the same from build to build.
    zip_file_set_mtime(za, static_cast<zip_uint64_t>(zip_name_locate(za, name.c_str(), 0)), 315532800, 0);
  }
  if (zip_close(za) != 0) {
    std::fprintf(stderr, "ZipPackage: cannot write %s\n", temporary.c_str());
    zip_discard(za);
    std::remove(temporary.c_str());
    return 1;
  }
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
