// Office Open XML packages made by the tests: a zip of the given parts.
#pragma once

#include <zip.h>

#include <map>
#include <string>

namespace widgetry_tests {

// Replaces a file already at the path and returns false as soon as one step fails. The part
// strings are handed to libzip without a copy and are read only when the archive is closed, so
// they must stay unchanged until then; the reference to the caller's map sees to that.
inline bool WritePackage(const std::string& path, const std::map<std::string, std::string>& parts) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (za == nullptr) return false;
  for (const auto& [name, data] : parts) {
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    if (src == nullptr || zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      // The archive takes over a source only when the add succeeds; after a failure it still has
      // to be freed here, and a null source is accepted. Discarding then drops the archive without
      // writing it.
      zip_source_free(src);
      zip_discard(za);
      return false;
    }
  }
  return zip_close(za) == 0;
}

// The parts of a word-processor template with a cover page: two bookmarks at
// the ends of their paragraphs, a hidden one, one table, and the section
// properties given.
inline std::map<std::string, std::string> CoverTemplateParts(
    const std::string& section = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>") {
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  // The map sorts by name, so WritePackage adds "[Content_Types].xml" first, then "_rels/.rels",
  // then the document. Both labels carry xml:space="preserve" to keep the blank before their
  // bookmark.
  return {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml",
       "<?xml version=\"1.0\"?><w:document xmlns:w=\"" + w + "\"><w:body>"
       "<w:p><w:r><w:t xml:space=\"preserve\">Job: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/>"
       "<w:bookmarkEnd w:id=\"0\"/><w:bookmarkStart w:id=\"1\" w:name=\"JobName\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
       "<w:p><w:r><w:t xml:space=\"preserve\">Date: </w:t></w:r><w:bookmarkStart w:id=\"2\" w:name=\"Date\"/>"
       "<w:bookmarkEnd w:id=\"2\"/></w:p>"
       "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
       "<w:p/><w:sectPr>" + section + "</w:sectPr></w:body></w:document>"},
  };
}

}  // namespace widgetry_tests
