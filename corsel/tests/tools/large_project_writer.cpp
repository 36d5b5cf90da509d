// Writes a project of many systems of 64 indoor units each (a binary tree of
// branch joints on the demo catalogue's largest combination, as the results
// benchmark builds them) to a file, with every step of the workflow open, so
// that a person's path through the program can be driven on a large project.
// With "small", each system has eight units on a small outdoor unit.
// Run in the program folder:
//   large_project_writer <file> <systems> [small]
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DesignConditions.h"
#include "PipingSystemBuilder.h"
#include "ProductDbCopy.h"
#include "Project.h"
#include "testsupport/TempFolder.h"

int main(int argc, char** argv) {
  const int nSystems = argc == 3 || argc == 4 ? atoi(argv[2]) : 0;
  const bool bSmall = argc == 4 && std::string(argv[3]) == "small";
  if (nSystems <= 0 || (argc == 4 && !bSmall)) {
    fprintf(stderr, "usage: large_project_writer <file> <systems> [small]\n");
    return 2;
  }
  CWinApp app(L"Selection");
  CProductDbCopy db;
  auto pProject = std::make_unique<CProject>();
  CProject& project = *pProject;
  g_pProject = &project;
  SetRatingConditions(project);
  // The humidities of those design temperatures, as the project page completes them.
  CDesignConditionTexts texts;
  texts.ResetTemperatures();
  CompleteAirStates(project, texts);
  project.m_nSelection = 1;  // drawn directly: each unit has a row of its own
  project.m_szProjectName = L"Large office";
  std::vector<std::unique_ptr<BinaryTreeSystem>> systems;
  for (int i = 0; i < nSystems; i++) {
    systems.push_back(bSmall ? std::make_unique<BinaryTreeSystem>(project, 3, L"HPX-224")
                             : std::make_unique<BinaryTreeSystem>(project, 6));
    CUnitSystem& system = *systems.back()->m_pSystem;
    system.m_szSystemName.Format(L"Group %d", i + 1);
    HoldUnitsInRows(project, system);
  }
  project.InitSystemName();
  project.m_bPipeDraw = project.m_bControlSelct = project.m_bElectricDraw = project.m_bResult = 1;
  const std::filesystem::path file = std::filesystem::absolute(argv[1]);
  const int nSaved = project.SaveProjectToFile(testsupport::WinPath(file));
  g_pProject = nullptr;
  systems.clear();
  pProject.reset();
  if (nSaved != 1) {
    fprintf(stderr, "large_project_writer: %s could not be written\n", file.string().c_str());
    return 1;
  }
  return 0;
}
