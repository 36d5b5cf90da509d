// The main window's CAD command starts the drafting program on the saved
// project: the program, run in its smoke mode, lists the demo project's system
// and writes both drawings beside the project, which an independent DXF reader
// opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "MainWindowFixture.h"
#include "Project.h"
#include "testsupport/Output.h"

namespace {

namespace fs = std::filesystem;

// Waits until the file exists and its writer is done with it (its size holds).
bool WaitForFile(const fs::path& path) {
  std::uintmax_t nLast = static_cast<std::uintmax_t>(-1);
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60); std::chrono::steady_clock::now() < until;) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(path, ec);
    if (!ec && n > 0 && n == nLast) return true;
    nLast = ec ? static_cast<std::uintmax_t>(-1) : n;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

using CadCommandTest = MainWindowTest;

TEST_F(CadCommandTest, StartsTheDraftingProgramOnTheSavedProject) {
  const fs::path bin(SUITE_BIN_FOLDER);
  ASSERT_TRUE(fs::exists(bin / "Drawmill")) << "build the drafting program first";
  // The drafting program beside the library, as in the program folder.
  fs::create_symlink(bin / "Drawmill", m_folder.Native("Drawmill"));
  // A copy of the demo project under a name with a blank, kept for people to look at.
  const fs::path folder = testsupport::OutputFolderPath().parent_path() / "drawmill";
  fs::create_directories(folder);
  const fs::path project = folder / "Demo copy.vrf";
  const fs::path piping = folder / "demo copy_System1_piping diagram.dxf";
  const fs::path wiring = folder / "demo copy_System1_wiring diagram.dxf";
  for (const fs::path& p : {piping, wiring}) fs::remove(p);
  fs::copy_file(bin / "Projects" / "Demo.vrf", project, fs::copy_options::overwrite_existing);

  const fs::path picture = folder / "chooser-demo.png";
  fs::remove(picture);
  setenv("DRAWMILL_SMOKE", picture.c_str(), 1);
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    g_pProject->m_szProjectFilePath = CString(port::WindowsPath(project.string()).c_str());
    main.OnStartCad();
  });
  const bool bPiping = WaitForFile(piping);
  const bool bWiring = WaitForFile(wiring);
  unsetenv("DRAWMILL_SMOKE");
  EXPECT_TRUE(bPiping) << piping;
  EXPECT_TRUE(bWiring) << wiring;
  EXPECT_TRUE(WaitForFile(picture)) << picture;
  for (const fs::path& p : {piping, wiring}) {
    const std::string command = "cd / && /usr/bin/python3 -c \"import sys, ezdxf; ezdxf.readfile(sys.argv[1])\" '" +
                                p.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << p;
  }
}

}  // namespace
