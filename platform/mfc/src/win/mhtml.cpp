/*
 * Takes an MHTML archive, a MIME multipart text, apart into its parts with their bodies decoded.
 * ParseMhtml reads the outer headers, gets the boundary from the content type, cuts the body at
 * each delimiter, and runs the same header reader over every piece before decoding its content.
 * Header names and main types are lower-cased on the way in, so later comparisons are plain string
 * matches. The helpers pass views into the caller's text, but what reaches the archive is copied,
 * so the text need not outlive the call.
 */
#include "port/mhtml.h"

#include <algorithm>
#include <cctype>

namespace port {

namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  // tolower is undefined for negative values, so bytes above 0x7F must go in as unsigned char.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

// Returns a view into the same characters, so the result is valid only as long as the caller's
// buffer.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

struct Header {
  std::string name;  // lower case
  std::string value;
};

// Splits the header block (continuation lines folded) from the body at the
// first empty line; the body is empty when there is none.
std::vector<Header> ReadHeaders(std::string_view text, std::string_view& body) {
  std::vector<Header> headers;
  size_t pos = 0;
  body = std::string_view();
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // When the last line has no line end, this is one past the end of the text. The test before
    // substr below matters for that reason: substr throws on such a position.
    pos = end + 1;
    if (line.empty()) {
      body = pos < text.size() ? text.substr(pos) : std::string_view();
      return headers;
    }
    // Folded lines are joined with a single space. A blank-led line before any header is not a
    // continuation and falls through to the field test, which ends the headers.
    if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
      headers.back().value += ' ';
      headers.back().value += std::string(Trim(line));
      continue;
    }
    // A line that is no header field (a name without blanks, a colon) ends
    // what may be headers: a page that is no archive (its first line a tag)
    // is not read through to its end as headers.
    const size_t colon = line.find(':');
    const std::string_view name = colon == std::string_view::npos ? line : line.substr(0, colon);
    if (colon == std::string_view::npos || name.empty() ||
        name.find_first_of(" \t<>") != std::string_view::npos)
      return headers;
    // Only the first colon splits, so a value such as a URL keeps its own.
    headers.push_back({Lower(Trim(name)), std::string(Trim(line.substr(colon + 1)))});
  }
  return headers;
}

// The name must be given in lower case. With repeated headers the first one wins, and the pointer
// is valid as long as the vector.
const std::string* Find(const std::vector<Header>& headers, const char* name) {
  for (const Header& h : headers)
    if (h.name == name) return &h.value;
  return nullptr;
}

// A parameter of a header value ("multipart/related; boundary=\"x\""), unquoted.
std::string Parameter(const std::string& value, const char* name) {
  // The search runs on the lower-cased copy, the result is cut from the original: a boundary is
  // case-sensitive. Offsets agree because Lower maps byte for byte.
  const std::string lower = Lower(value);
  const std::string key = std::string(name) + "=";
  size_t at = 0;
  while ((at = lower.find(key, at)) != std::string::npos) {
    // Accepts the key only at the start of a name, so "xboundary=" does not pass for "boundary=".
    if (at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\t') break;
    at += key.size();
  }
  if (at == std::string::npos) return std::string();
  size_t start = at + key.size();
  if (start < value.size() && value[start] == '"') {
    // For multipart/related; boundary="x" the key is at 19, the opening quote at 28 and the
    // closing one at 30, which gives x. Without a closing quote the rest of the value is taken.
    const size_t close = value.find('"', start + 1);
    return value.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
  }
  const size_t stop = value.find_first_of("; \t", start);
  return value.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

std::string MainType(const std::string& value) {
  const size_t semi = value.find(';');
  // Without a semicolon, semi is npos and the whole value is used. "Text/HTML; charset=utf-8"
  // becomes "text/html".
  return Lower(Trim(std::string_view(value).substr(0, semi)));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 4);
  unsigned int buffer = 0;
  int bits = 0;
  // Characters outside the alphabet, line breaks among them, are skipped, and "=" ends the
  // decoding. Fewer than 8 bits left over at the end are dropped.
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') break;
    else continue;
    buffer = (buffer << 6) | static_cast<unsigned int>(v);
    bits += 6;
    // After "TW" (19 and 22) there are 12 bits: the upper 8 give 77, "M", and 4 wait for the next
    // character. Older bits still in the buffer are masked off.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    const char c = text[i];
    if (c != '=') {
      out.push_back(c);
      continue;
    }
    // A soft line break: "=" then the line end.
    if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
      // Moves onto the line end and, for CR LF, onto its second character; the loop's own
      // increment then steps past it.
      i++;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
      continue;
    }
    const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    // Not a valid escape, or cut off by the end of the text: the "=" is kept and the characters
    // after it are handled as usual. A valid "=3D" gives 3 * 16 + 13 = 61, again "=".
    if (hi < 0 || lo < 0) {
      out.push_back(c);
      continue;
    }
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

// Returns the first HTML part, or null if there is none. The pointer refers into parts and is
// invalid once the archive is parsed into again.
const MhtmlPart* MhtmlArchive::Html() const {
  for (const MhtmlPart& p : parts)
    if (p.contentType == "text/html") return &p;
  return nullptr;
}

bool ParseMhtml(std::string_view text, MhtmlArchive& archive) {
  // Cleared before any check, so a failed parse leaves no parts of an earlier archive behind.
  archive.parts.clear();
  std::string_view body;
  const std::vector<Header> headers = ReadHeaders(text, body);
  const std::string* type = Find(headers, "content-type");
  // rfind with position 0 is a prefix test, so any multipart subtype is accepted.
  if (type == nullptr || MainType(*type).rfind("multipart/", 0) != 0) return false;
  const std::string boundary = Parameter(*type, "boundary");
  if (boundary.empty()) return false;
  const std::string delimiter = "--" + boundary;

  size_t pos = body.find(delimiter);
  while (pos != std::string_view::npos) {
    size_t start = pos + delimiter.size();
    if (body.substr(start, 2) == "--") break;  // the closing delimiter
    // Whatever else stands on the delimiter line is skipped. A delimiter with no line end after it
    // starts no part.
    const size_t lineEnd = body.find('\n', start);
    if (lineEnd == std::string_view::npos) break;
    start = lineEnd + 1;
    size_t next = body.find(delimiter, start);
    // If the closing delimiter is missing, the last part runs to the end of the text.
    std::string_view part = body.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    // The line end before the next delimiter belongs to it.
    if (!part.empty() && part.back() == '\n') part.remove_suffix(1);
    // Just one line end is taken off, LF or CR LF; blank lines before it stay in the part.
    if (!part.empty() && part.back() == '\r') part.remove_suffix(1);

    std::string_view content;
    const std::vector<Header> partHeaders = ReadHeaders(part, content);
    MhtmlPart p;
    if (const std::string* t = Find(partHeaders, "content-type")) {
      p.contentType = MainType(*t);
      p.charset = Lower(Parameter(*t, "charset"));
    }
    if (const std::string* l = Find(partHeaders, "content-location")) p.location = *l;
    if (const std::string* id = Find(partHeaders, "content-id")) {
      std::string_view v = Trim(*id);
      if (v.size() >= 2 && v.front() == '<' && v.back() == '>') v = v.substr(1, v.size() - 2);
      p.contentId = std::string(v);
    }
    const std::string* encoding = Find(partHeaders, "content-transfer-encoding");
    // Other encodings, such as 7bit or 8bit, and a missing header leave the content copied as it
    // is.
    const std::string how = encoding ? Lower(Trim(*encoding)) : std::string();
    if (how == "base64")
      p.body = DecodeBase64(content);
    else if (how == "quoted-printable")
      p.body = DecodeQuotedPrintable(content);
    else
      p.body = std::string(content);
    archive.parts.push_back(std::move(p));
    pos = next;
  }
  return !archive.parts.empty();
}

}  // namespace port
