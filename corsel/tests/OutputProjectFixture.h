// A project for the tests of the result outputs (the HTML page, the Word
// report): the demo catalogue read, the folders the outputs write to, the
// outdoor modules' pipe pictures, rating conditions, and systems built on it.
#pragma once

#include <memory>
#include <vector>

#include "MP2Map.h"
#include "PipingCalculation.h"
#include "PipingSystemBuilder.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ResultFiles.h"
#include "testsupport/PictureFiles.h"

class OutputProjectTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_folder.MakeFolder(ResultPath("image"));
    m_folder.MakeFolder("pic");
    for (const char* name : {"pic/ODU2_PIPE.bmp", "pic/ODU2_GAS.bmp", "pic/ODU3_PIPE.bmp", "pic/ODU3_GAS.bmp"})
      m_folder.Write(name, testsupport::BitmapFile(120, 80));
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
  }
  void TearDown() override {
    m_builders.clear();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  PipingSystemBuilder& Builder(const wchar_t* szOutdoorModel, const wchar_t* szName) {
    m_builders.push_back(std::make_unique<PipingSystemBuilder>(*m_pProject, szOutdoorModel, szName));
    return *m_builders.back();
  }
  // A joint feeding two cassettes of the models.
  static void TwoUnits(PipingSystemBuilder& b, const wchar_t* szFirst, const wchar_t* szSecond) {
    CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 20);
    b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, szFirst, 5, 0);
    b.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, szSecond, 5, 0);
  }
  static void Calculate(CUnitSystem* pSystem) {
    CPipingCalculation calc;
    calc.m_pUnitSystem = pSystem;
    ASSERT_EQ(calc.Calculate(1), 1);
  }

  std::unique_ptr<CProject> m_pProject;
  std::vector<std::unique_ptr<PipingSystemBuilder>> m_builders;
};
