// Where a test program keeps what it writes on purpose: pictures and files for
// people to look at (grabbed dialogs, exported metafiles and bitmaps, printed
// PDF pages) go to build/test-output/<test program>/ and stay there after the
// run. Scratch files belong in a TempFolder instead.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// The file name of the running test program ("corsel_tests").
const std::string& ProgramName();

// build/test-output/<test program>/, made on first use; a run on a German or
// Russian desktop (LC_ALL) writes to <test program>@de_DE/ or @ru_RU/ instead.
std::filesystem::path OutputFolder();
// The same folder, not made.
std::filesystem::path OutputFolderPath();
// A file in it. Test cases run as processes of their own, side by side: each
// writes names of its own.
std::filesystem::path OutputPath(const std::string& name);
// A folder below it for one test, emptied first, for tests that need to see
// exactly what they wrote (a printer that never overwrites, a folder listing).
std::filesystem::path FreshOutputFolder(const std::string& name);

// build/test-cache/: what tests make once and keep between runs without anyone
// looking at it (a compiled locale).
std::filesystem::path CacheFolder();

}  // namespace testsupport
