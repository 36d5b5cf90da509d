// MIME web archives (".mht"): the HTML part of an archive and the parts it
// carries (pictures and the like), decoded from base64 or quoted-printable.
// The browser stand-in shows the HTML with the pictures found by their
// Content-Location or Content-ID.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace port {

struct MhtmlPart {
  std::string contentType;  // lower case, without parameters ("image/png")
  std::string charset;      // lower case; empty when the part names none
  std::string location;     // Content-Location as written
  std::string contentId;    // Content-ID without the angle brackets
  std::string body;         // decoded bytes
};

struct MhtmlArchive {
  std::vector<MhtmlPart> parts;  // in the order of the archive
  // The first text/html part; null when the archive has none.
  const MhtmlPart* Html() const;
};

// Reads a multipart/related archive. False when the text is not one: no
// multipart content type, no boundary, or no part at all. Never reads beyond
// the text; a part with an unknown transfer encoding keeps its bytes.
bool ParseMhtml(std::string_view text, MhtmlArchive& archive);

// Transfer decodings; characters outside the alphabet are skipped, a soft
// line break ("=" at a line end) joins lines, a broken "=XX" stays as written.
std::string DecodeBase64(std::string_view text);
std::string DecodeQuotedPrintable(std::string_view text);

}  // namespace port
