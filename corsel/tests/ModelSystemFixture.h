// A refrigerant-system test: a project and the main window's answers without
// a window, and the helpers that make systems, link nodes and make indoor units.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Project.h"
#include "TestProjectWindow.h"

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pMain = std::make_unique<TestProjectWindow>();
    m_pProject = std::make_unique<CProject>();
  }
  void TearDown() override {
    m_pProject.reset();
    m_pMain.reset();
  }

  // A system of the project, as the system manager makes it.
  CUnitSystem* NewSystem(const wchar_t* szName) {
    auto* pSystem = new CUnitSystem(2);
    pSystem->SetSystemName(szName);
    m_pProject->m_ArrayUnitSystem.Add(pSystem);
    return pSystem;
  }

  static void Link(CEquipmentMap*& pSlot, CEquipmentMap* pNode, CEquipmentMap* pParent) {
    CEquipmentMap::DeleteEmptyOutlet(pSlot);
    pSlot = pNode;
    pNode->m_pParent = pParent;
  }

  static CInUnitMap* NewIndoor(CUnit* pUnit, const wchar_t* szNo = L"") {
    auto* pIn = new CInUnitMap;
    pIn->m_pUnit = pUnit;
    pIn->m_szNo = szNo;
    return pIn;
  }

  std::unique_ptr<TestProjectWindow> m_pMain;  // the main window's answers, without a window
  std::unique_ptr<CProject> m_pProject;
};
