// Cost of the bill of materials: the recount of the piping benchmark's
// 64-unit system (a binary tree of 63 branch joints on the demo's largest
// combination, every pipe sized, reducers at the joints and one controller
// per indoor unit) and the project's totals over ten such systems, each
// against one walk over the same nodes that copies every pipe record. Runs on
// a copy of the program folder's product database (run the benchmark in the
// program folder).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "ControlSystemCatalogue.h"
#include "PipingSystemBuilder.h"
#include "ProductCatalogue.h"
#include "ProductDbCopy.h"
#include "testsupport/BenchRatio.h"

namespace {

constexpr int kSystems = 10;

// The controller page's catalogue, read from the demo database.
class CBenchControllerPage : public HControllerCatalogueOwner {
 public:
  CBenchControllerPage() {
    m_catalogue.ReadControlSystemCatalogue();
    g_pControllerCatalogueOwner = this;
  }
  ~CBenchControllerPage() override { g_pControllerCatalogueOwner = nullptr; }
  CControlSystemCatalogue& GetControllerCatalogue() override { return m_catalogue; }
  bool IsControllerPageOpen() const override { return true; }

 private:
  CControlSystemCatalogue m_catalogue;
};

// Sizes, reducers and controllers as a calculated and equipped system has them.
void Equip(CUnitSystem& system) {
  SizeAsCalculated(system);
  for (CEquipmentMap* pNode : system.m_EquipmentAr) {
    if (pNode->getType() == EQUIPMENT_IN) {
      HController controller;
      controller.m_szModel = L"WRC-10";
      controller.m_nType = 1;
      controller.m_nNum = 1;
      static_cast<CInUnitMap*>(pNode)->m_ArrayGroupController.Add(controller);
    } else if (pNode->getType() == EQUIPMENT_MP2) {
      pNode->pipe.SetEndGasZjtModels(L"ZJT-2219");
      pNode->pipe.SetEndLiquidZjtModels(L"ZJT-0906");
    }
  }
}

class CMaterialFixture {
 public:
  CMaterialFixture() {
    m_db.Main().ReadProductCatalogue();
    SetRatingConditions(*m_pProject);
    for (int i = 0; i < kSystems; i++) {
      m_systems.push_back(std::make_unique<BinaryTreeSystem>(*m_pProject, 6));
      Equip(*m_systems.back()->m_pSystem);
    }
  }
  ~CMaterialFixture() {
    m_systems.clear();
    m_pProject.reset();
  }

  // The first system counts as built, and the ten merge into the same rows;
  // the program ends otherwise.
  void CheckOnce() {
    CUnitSystem& system = First();
    const int nRows = system.Count();
    const CMaterial& m = system.m_Material;
    if (m_systems.front()->m_nUnits != 64 || m.m_UnitAr.GetSize() != 2 || m.m_UnitAr[1]->m_nCount != 64 ||
        m.m_ControllerAr.GetSize() != 1 || m.m_ControllerAr[0]->m_nCount != 64 || m.m_ZJTAr.GetSize() != 2 ||
        m_pProject->m_ProjectMaterial.Collect() != nRows ||
        m_pProject->m_ProjectMaterial.m_ControllerAr[0]->m_nCount != 64 * kSystems) {
      fprintf(stderr, "material_bench: the system does not count as built (%d rows, %d units, %d controllers, %d reducers)\n",
              nRows, static_cast<int>(m.m_UnitAr.GetSize()), static_cast<int>(m.m_ControllerAr.GetSize()),
              static_cast<int>(m.m_ZJTAr.GetSize()));
      exit(1);
    }
  }

  CUnitSystem& First() { return *m_systems.front()->m_pSystem; }
  CProject& Project() { return *m_pProject; }
  const std::vector<std::unique_ptr<BinaryTreeSystem>>& Systems() const { return m_systems; }

 private:
  CProductDbCopy m_db;
  CBenchControllerPage m_page;
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::vector<std::unique_ptr<BinaryTreeSystem>> m_systems;
};

CMaterialFixture& Fixture() {
  static CMaterialFixture* s_pFixture = [] {
    auto* pFixture = new CMaterialFixture();
    pFixture->CheckOnce();
    return pFixture;
  }();
  return *s_pFixture;
}

// One walk over a system's nodes copying every pipe record.
double CopyPipes(CUnitSystem& system) {
  double dbSum = 0;
  for (CEquipmentMap* pNode : system.m_EquipmentAr) {
    PIPE copy(pNode->pipe);
    benchmark::DoNotOptimize(copy);
    dbSum += copy.m_dbLength;
  }
  return dbSum;
}

void CountOneSystem(benchmark::State& state) {
  CUnitSystem& system = Fixture().First();
  for (auto _ : state) benchmark::DoNotOptimize(system.Count());
}
void WalkOneSystem(benchmark::State& state) {
  CUnitSystem& system = Fixture().First();
  for (auto _ : state) benchmark::DoNotOptimize(CopyPipes(system));
}

void CollectTenSystems(benchmark::State& state) {
  CProject& project = Fixture().Project();
  for (auto _ : state) benchmark::DoNotOptimize(project.m_ProjectMaterial.Collect());
}
void WalkTenSystems(benchmark::State& state) {
  CMaterialFixture& f = Fixture();
  for (auto _ : state) {
    double dbSum = 0;
    for (const auto& pSystem : f.Systems()) dbSum += CopyPipes(*pSystem->m_pSystem);
    benchmark::DoNotOptimize(dbSum);
  }
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  suitebench::RatioBenchmark("Bill of materials, Count of 64 units", 20, CountOneSystem, WalkOneSystem);
  suitebench::RatioBenchmark("Project totals, Collect over ten systems of 64 units", 20, CollectTenSystems,
                             WalkTenSystems);
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
