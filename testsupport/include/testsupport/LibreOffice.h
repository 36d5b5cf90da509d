// LibreOffice as an independent reader of the documents the suite writes: a
// file converted headless into a folder under build/test-output/<test program>/,
// with what soffice printed kept for the failure message.
//
//   if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
//   const auto pdf = testsupport::ConvertWithLibreOffice(kept, "pdf", "report_pdf");
//   ASSERT_TRUE(pdf.Succeeded());
//   ... read pdf.file ...
//
// Every conversion starts soffice with a fresh profile of its own. soffice
// hands its work to a running instance that uses the same profile (one pipe
// per profile) and exits; when that instance ends first, the work is lost and
// soffice exits with 1. The default profile lives under XDG_CONFIG_HOME, which
// every test program shares, so parallel tests must never use it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace testsupport {

// soffice is on the PATH.
bool LibreOfficeInstalled();

struct LibreOfficeConversion {
  std::filesystem::path document;  // the file given
  std::filesystem::path file;      // where the converted file is expected
  std::string command;             // as run, for the message
  int status = -1;                 // exit status; 128 + the signal when killed; -1 not started
  bool timedOut = false;           // killed at the time limit
  std::string output;              // soffice's standard output and error

  // The exit status is 0 and the file is there; otherwise the failure says why
  // and shows soffice's output.
  ::testing::AssertionResult Succeeded() const;
};

// Converts document with `soffice --headless --convert-to <format>` into
// build/test-output/<test program>/<folder>/, emptied first. format is what
// --convert-to takes ("pdf", "csv", "csv:Text - txt - csv (StarCalc):44,34,76");
// the converted file is named after the document with the part before ':' as
// its extension. soffice and everything it started are killed at the time limit.
LibreOfficeConversion ConvertWithLibreOffice(const std::filesystem::path& document, const std::string& format,
                                             const std::string& folder,
                                             std::chrono::seconds timeLimit = std::chrono::seconds(300));

}  // namespace testsupport
