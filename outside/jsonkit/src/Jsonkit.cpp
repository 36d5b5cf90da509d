#include "Jsonkit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "windows.h"


namespace {

std::string NativeFromAnsi(const std::string& path) {
  return port::NativePath(port::MultiByteToWide(path, CP_ACP));
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool Jsonkit::getJsonValueFromFile(const std::string& path, Json::Value& value) {
  if (path.empty()) return false;
  std::ifstream in(NativeFromAnsi(path), std::ios::binary);
  if (!in) return false;
  Json::CharReaderBuilder builder;
  Json::Value parsed;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &parsed, &errors)) return false;
  value = std::move(parsed);
  return true;
}

bool Jsonkit::saveJsonValueToFile(const std::string& path, Json::Value value) {
  if (path.empty()) return false;
  const std::string target = NativeFromAnsi(path);
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "    ";
  builder["emitUTF8"] = true;
  std::string text = Json::writeString(builder, value);
  text += '\n';

  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // Keep the old file's permissions; a new file gets the usual ones.
  struct stat old;
  ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
