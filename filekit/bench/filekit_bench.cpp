// Cost of the tree data file on a project-like tree (50 systems of 60 units of
// 30 values: 90,000 values, about 3 MB): Open against reading the same bytes
// with fread, Save of a tree built in memory against writing its bytes as a
// save does (a new file, flushed, renamed over the old); and 32,000
// children given to one node in random key order against the same keys sorted.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "IDPEx.h"
#include "testsupport/BenchRatio.h"
#include "testsupport/PlainSafeWrite.h"

namespace {

namespace fs = std::filesystem;

const wchar_t* const kFields[30] = {
    L"m_szModel",      L"m_szName",      L"m_szRoom",       L"m_szFloor",      L"m_szRemark",     L"m_szSeries",
    L"m_szPanel",      L"m_szZone",      L"m_szController", L"m_szPower",      L"m_dbCoolCap",    L"m_dbHeatCap",
    L"m_dbCoolPower",  L"m_dbHeatPower", L"m_dbAirFlow",    L"m_dbPipeGas",    L"m_dbPipeLiquid", L"m_dbHeight",
    L"m_dbLength",     L"m_dbCharge",    L"m_nCount",       L"m_nType",        L"m_nIndex",       L"m_nFloor",
    L"m_nMode",        L"m_nFan",        L"m_nDrain",       L"m_nPanelType",   L"m_nPriority",    L"m_nState"};

class CFolder {
 public:
  CFolder() {
    char szTemplate[] = "/tmp/filekit_benchXXXXXX";
    m_path = mkdtemp(szTemplate);
  }
  ~CFolder() { fs::remove_all(m_path); }
  std::string File(const char* pszName) const { return (m_path / pszName).string(); }

 private:
  fs::path m_path;
};

void FillProject(CIDPEx& doc) {
  for (int s = 0; s < 50; ++s) {
    for (int u = 0; u < 60; ++u) {
      CString strUnit;
      strUnit.Format(L"System%02d\\Unit%03d\\", s, u);
      for (int f = 0; f < 30; ++f) {
        const CString strPath = strUnit + kFields[f];
        if (f < 10) {
          CString strText;
          strText.Format(L"VRX-%d text of field %d", s * 100 + u, f);
          doc.SetSubValue(strPath, strText);
        } else if (f < 20) {
          doc.SetSubValue(strPath, s + u * 0.25 + f);
        } else {
          doc.SetSubValue(strPath, s * u + f);
        }
      }
    }
  }
}

std::vector<char> ReadBytes(const std::string& path) {
  std::vector<char> bytes(fs::file_size(path));
  FILE* f = fopen(path.c_str(), "rb");
  size_t n = fread(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  bytes.resize(n);
  return bytes;
}

CString WidePath(const std::string& path) { return CString(path.c_str()); }

void Register() {
  static CFolder folder;
  static const std::string project = folder.File("project.vrf");
  {
    CIDPEx doc;
    FillProject(doc);
    doc.Save(WidePath(project));
  }
  static const std::vector<char> bytes = ReadBytes(project);

  suitebench::RatioBenchmark(
      "Open, 90,000 values", 5,
      [](benchmark::State& state) {
        for (auto _ : state) {
          CIDPEx doc;
          benchmark::DoNotOptimize(doc.Open(WidePath(project)));
        }
        state.counters["bytes"] = static_cast<double>(bytes.size());
      },
      [](benchmark::State& state) {
        std::vector<char> buffer(bytes.size());
        for (auto _ : state) {
          FILE* f = fopen(project.c_str(), "rb");
          benchmark::DoNotOptimize(fread(buffer.data(), 1, buffer.size(), f));
          fclose(f);
        }
      });
  // Save encodes a tree built in memory, as a project save does (a tree just
  // read would be written back from the bytes it was read from).
  suitebench::RatioBenchmark(
      "Save of a tree built in memory, 90,000 values", 2,
      [](benchmark::State& state) {
        CIDPEx doc;
        FillProject(doc);
        const CString strCopy = WidePath(folder.File("saved.vrf"));
        for (auto _ : state) benchmark::DoNotOptimize(doc.Save(strCopy));
      },
      [](benchmark::State& state) {
        const std::string copy = folder.File("written.vrf");
        for (auto _ : state) benchmark::DoNotOptimize(testsupport::PlainSafeWrite(copy, bytes.data(), bytes.size()));
      });
  // The keys Item00000 ... Item31999, given in random order or sorted; the
  // node's first key is read at the end, so its keys are in order.
  static std::vector<CString> keys;
  for (int i = 0; i < 32000; ++i) {
    CString strKey;
    strKey.Format(L"Item%05d", i);
    keys.push_back(strKey);
  }
  // The shuffled keys are fresh copies made in their new order, so that both
  // lists lie in memory in the order they are read.
  static std::vector<CString> shuffled = [] {
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    std::vector<CString> copies;
    for (size_t i : order) copies.push_back(CString(keys[i].GetString()));
    return copies;
  }();
  auto addChildren = [](benchmark::State& state, const std::vector<CString>& order) {
    for (auto _ : state) {
      CIDPEx doc;
      for (const CString& strKey : order) doc.SetSubValue(strKey, 1);
      benchmark::DoNotOptimize(doc.GetData()->GetKeyAt(0));
    }
  };
  suitebench::RatioBenchmark(
      "32,000 children, random key order", 2,
      [addChildren](benchmark::State& state) { addChildren(state, shuffled); },
      [addChildren](benchmark::State& state) { addChildren(state, keys); },
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
