// Cost of writing and reading a large project file: systems of 60 indoor
// units each (floors, rooms, one row per unit, branch joints, pipe records, a
// few AHU subsystems) on a copy of the demo product database with its
// catalogue read as the program reads it, saved and opened again, against a
// plain program doing the same work: the product tables a save reads, read
// whole through the plain SQLite C interface, and the same number of bytes
// written the way a save does (a new file, fsync, rename) and read back with
// fread. At 300, 3,000 and 6,000 units; the time at 6,000 against 3,000 is the
// growth per doubling (2 when linear). The first save and open of a process
// (a process of its own, started for it) is timed apart from the warm ones.
// Run in the program folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProductDbCopy.h"
#include "ProductDb.h"
#include "Project.h"
#include "testsupport/BenchRatio.h"
#include "testsupport/PlainSafeWrite.h"
#include "testsupport/ProgramRun.h"
#include "win/codepage.h"
#include "win/largeblocks.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUnitsPerSystem = 60;
constexpr int kRoomsPerFloor = 30;

// The demo product database's copy and the project.
class CBenchProject {
 public:
  explicit CBenchProject(int nSystems) : m_nSystems(nSystems), m_pProject(std::make_unique<CProject>()) {
    // The program folder's version file, which the title shown after each
    // save and open reads (a missing file is looked for case by case).
    std::error_code ec;
    fs::copy_file("version.ini", Folder() / "version.ini", ec);
    // The catalogue, as the program reads it at its start: the units find
    // their series' tables through it.
    m_db.Main().ReadProductCatalogue();
    Build();
  }
  // The product database's file.
  fs::path Database() const { return Folder() / "Database" / "ProductV1.0.mdb"; }
  CProject& Project() { return *m_pProject; }
  CString File() const { return CString(Path().wstring().c_str()); }
  fs::path Path() const { return Folder() / ("large" + std::to_string(m_nSystems) + ".prj"); }
  fs::path Folder() const { return m_db.Folder(); }

 private:
  template <class TNode>
  static TNode* Put(CUnitSystem& system, CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode) {
    CEquipmentMap::DeleteEmptyOutlet(slot);
    slot = pNode;
    pNode->m_pParent = pHolder;
    pNode->pipe.m_szGasPipe = L"\u00D812.7";
    pNode->pipe.m_szLiquitPipe = L"\u00D86.35";
    pNode->pipe.m_dbLength = 5;
    system.AddEquipmentMap(pNode);
    return pNode;
  }

  void Build() {
    CProject& project = *m_pProject;
    project.m_szProjectName = L"Benchmark";
    std::vector<CRoom*> rooms;
    const int nFloors = (m_nSystems * kUnitsPerSystem + kRoomsPerFloor - 1) / kRoomsPerFloor;
    for (int f = 0; f < nFloors; f++) {
      auto* pFloor = new CFloor;
      pFloor->m_nFloorNo = f + 1;
      pFloor->m_szName.Format(L"Floor%d", f + 1);
      project.m_ArrayFloor.Add(pFloor);
      for (int r = 0; r < kRoomsPerFloor; r++) {
        CRoom* pRoom = pFloor->AddRoom();
        pRoom->m_pFloor = pFloor;
        pRoom->m_szLoad = L"2500";
        rooms.push_back(pRoom);
      }
    }
    int nRoom = 0;
    for (int s = 0; s < m_nSystems; s++) {
      auto* pSystem = new CUnitSystem(2);
      pSystem->m_szSystemName.Format(L"System%d", s + 1);
      pSystem->m_szContents = L"Heat Pump";
      pSystem->m_szRefrigerant = L"R410A";
      pSystem->m_szSeries = L"VRF_2";
      pSystem->SetConnectPipeStyle(-1);
      COutUnit& out = pSystem->m_OutUnit;
      out.m_szProductName = L"Heat pump outdoor unit";
      out.m_szContents = L"Heat Pump";
      out.m_szRefrigerant = L"R410A";
      out.m_szSeries = L"VRF_2";
      out.m_szPrefix = L"HPX";
      out.m_szModel = L"HPX-450";
      project.m_ArrayUnitSystem.Add(pSystem);
      auto* pOdu = new COutUnitMap;
      pOdu->SetOutUnit(&out);
      pSystem->AddEquipmentMap(pOdu);
      // A chain of joints, each with a unit on its branch; every tenth system
      // ends in an AHU kit with its AHU.
      CEquipmentMap* pHolder = pOdu;
      CEquipmentMap** pSlot = &pOdu->NEXTEQUIPMENT;
      for (int u = 0; u < kUnitsPerSystem; u++) {
        CMP2Map* pJoint = Put(*pSystem, *pSlot, pHolder, new CMP2Map);
        auto* pRow = new CRowData;
        CRoom* pRoom = rooms[nRoom++ % rooms.size()];
        pRow->m_pRoom = pRoom;
        pRow->m_szFloorName = pRoom->m_pFloor->m_szName;
        pRow->m_szRoomName = pRoom->m_szRoomNo;
        pRow->m_szSystemName = pSystem->m_szSystemName;
        CUnit& unit = pRow->m_Unit;
        unit.m_szProductName = u % 2 ? L"Wall mounted unit" : L"Four-way cassette";
        unit.m_szContents = L"Heat Pump";
        unit.m_szRefrigerant = L"R410A";
        unit.m_szSeries = L"VRF_2";
        unit.m_szModel = u % 2 ? L"WAL-28" : L"CS4-56";
        unit.ReadModelInfo();
        project.m_ListRowData.AddTail(pRow);
        pSystem->AddRowData(pRow);
        auto* pIn = Put(*pSystem, pJoint->LEFT_EQUIPMENT, pJoint, new CInUnitMap);
        pIn->m_pUnit = &pRow->m_Unit;
        pIn->m_nControlZoneNo = u + 1;
        pHolder = pJoint;
        pSlot = &pJoint->RIGHT_EQUIPMENT;
      }
      if (s % 10 == 0) {
        auto* pKit = Put(*pSystem, *pSlot, pHolder, new CAHUBoxMap(nullptr));
        pKit->Model = L"AHK-56";
        auto* pAhu = Put(*pSystem, pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr));
        pAhu->LAST_EQUIPMENT1 = pKit;
        pAhu->SetLoad(11.2);
      }
    }
    project.InitSystemName();
  }

  int m_nSystems;
  CProductDbCopy m_db;
  std::unique_ptr<CProject> m_pProject;
};

// The project of nSystems systems, made on first use; it becomes the current
// project (rows read from a file find their rooms in the current project).
CBenchProject& Bench(int nSystems) {
  static std::map<int, std::unique_ptr<CBenchProject>> benches;
  auto& pBench = benches[nSystems];
  if (!pBench) pBench = std::make_unique<CBenchProject>(nSystems);
  g_pProject = &pBench->Project();
  return *pBench;
}

// The names of the product tables one save reads (each once), found once.
const std::vector<std::string>& SavedTables() {
  static std::vector<std::string> tables;
  return tables;
}

// The file's size once saved, for the baseline; the first save notes the
// tables it reads.
size_t FileBytes(int nSystems) {
  CBenchProject& bench = Bench(nSystems);
  if (!fs::exists(bench.Path())) {
    CProductTableRun run;
    bench.Project().SaveProjectToFile(bench.File());
    auto& tables = const_cast<std::vector<std::string>&>(SavedTables());
    tables.clear();
    for (const CString& szTable : run.TableNames()) tables.push_back(port::WideToMultiByte(szTable.str(), CP_UTF8));
  }
  return static_cast<size_t>(fs::file_size(bench.Path()));
}

// The tables a save reads, every row and column read as text through the
// plain SQLite C interface.
void PlainTableReads(const fs::path& database) {
  sqlite3* pDb = nullptr;
  if (sqlite3_open_v2(database.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
  size_t nBytes = 0;
  for (const std::string& table : SavedTables()) {
    sqlite3_stmt* pStatement = nullptr;
    if (sqlite3_prepare_v2(pDb, ("select * from [" + table + "]").c_str(), -1, &pStatement, nullptr) != SQLITE_OK)
      continue;
    while (sqlite3_step(pStatement) == SQLITE_ROW)
      for (int i = 0; i < sqlite3_column_count(pStatement); i++) {
        const unsigned char* p = sqlite3_column_text(pStatement, i);
        nBytes += p != nullptr ? std::strlen(reinterpret_cast<const char*>(p)) : 0;
      }
    sqlite3_finalize(pStatement);
  }
  sqlite3_close(pDb);
  benchmark::DoNotOptimize(nBytes);
}

void SaveAndOpen(benchmark::State& state, int nSystems) {
  CBenchProject& bench = Bench(nSystems);
  state.counters["file_bytes"] = static_cast<double>(FileBytes(nSystems));
  for (auto _ : state) {
    if (!bench.Project().SaveProjectToFile(bench.File())) state.SkipWithError("save failed");
    if (!bench.Project().OpenProjectData(bench.File())) state.SkipWithError("open failed");
  }
}

// The tables a save reads, read plainly, and the same number of bytes
// written as a save writes them (a new file, flushed, renamed over the old)
// and read back with fread.
void WriteAndRead(benchmark::State& state, int nSystems) {
  const size_t nBytes = FileBytes(nSystems);
  const fs::path path = Bench(nSystems).Folder() / "plain.bin";
  std::vector<char> data(nBytes, 'x'), back(nBytes);
  for (auto _ : state) {
    PlainTableReads(Bench(nSystems).Database());
    benchmark::DoNotOptimize(testsupport::PlainSafeWrite(path.string(), data.data(), nBytes));
    FILE* pFile = fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(fread(back.data(), 1, nBytes, pFile));
    fclose(pFile);
  }
}

// The halves of the same at one size, each against its half of the baseline,
// and deleting the loaded project (which an open does first) on its own, so
// that a profile's shares can be read as times.
void SaveOnly(benchmark::State& state, int nSystems) {
  CBenchProject& bench = Bench(nSystems);
  for (auto _ : state)
    if (!bench.Project().SaveProjectToFile(bench.File())) state.SkipWithError("save failed");
}

void PlainWrite(benchmark::State& state, int nSystems) {
  const size_t nBytes = FileBytes(nSystems);
  const fs::path path = Bench(nSystems).Folder() / "plain.bin";
  std::vector<char> data(nBytes, 'x');
  for (auto _ : state) {
    PlainTableReads(Bench(nSystems).Database());
    benchmark::DoNotOptimize(testsupport::PlainSafeWrite(path.string(), data.data(), nBytes));
  }
}

void OpenOnly(benchmark::State& state, int nSystems) {
  CBenchProject& bench = Bench(nSystems);
  FileBytes(nSystems);
  for (auto _ : state)
    if (!bench.Project().OpenProjectData(bench.File())) state.SkipWithError("open failed");
}

void PlainRead(benchmark::State& state, int nSystems) {
  const size_t nBytes = FileBytes(nSystems);
  const fs::path path = Bench(nSystems).Folder() / "plain.bin";
  std::vector<char> data(nBytes, 'x'), back(nBytes);
  testsupport::PlainSafeWrite(path.string(), data.data(), nBytes);
  for (auto _ : state) {
    FILE* pFile = fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(fread(back.data(), 1, nBytes, pFile));
    fclose(pFile);
  }
}

// Deleting the loaded project; the project is read again between rounds and
// at the end, so that it stays loaded for what runs next.
void DeleteOnly(benchmark::State& state, int nSystems) {
  CBenchProject& bench = Bench(nSystems);
  FileBytes(nSystems);
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench.Project().OpenProjectData(bench.File())) state.SkipWithError("open failed");
    state.ResumeTiming();
    bench.Project().DeleteAll();
  }
  if (!bench.Project().OpenProjectData(bench.File())) state.SkipWithError("open failed");
}

// The first save and open of a process: this program started again for it,
// timing its own save and open after the project is built (or, with bPlain,
// the plain work of the baseline) and printing the seconds.
int FirstRunProcess(int nSystems, bool bPlain) {
  port::PrepareProgramHeap();
  CBenchProject& bench = Bench(nSystems);
  const size_t nBytes = bPlain ? FileBytes(nSystems) : 0;  // the plain side needs the size and the tables
  std::vector<char> data(nBytes, 'x'), back(nBytes);
  const fs::path plain = bench.Folder() / "plain.bin";
  const auto start = std::chrono::steady_clock::now();
  bool bDone = true;
  if (bPlain) {
    PlainTableReads(bench.Database());
    bDone = testsupport::PlainSafeWrite(plain.string(), data.data(), nBytes);
    FILE* pFile = fopen(plain.c_str(), "rb");
    bDone = bDone && pFile != nullptr && fread(back.data(), 1, nBytes, pFile) == nBytes;
    if (pFile != nullptr) fclose(pFile);
  } else {
    bDone = bench.Project().SaveProjectToFile(bench.File()) == 1 && bench.Project().OpenProjectData(bench.File()) == 1;
  }
  const double dbSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!bDone) return 1;
  std::printf("first: %.9f\n", dbSeconds);
  return 0;
}

void FirstRun(benchmark::State& state, int nSystems, bool bPlain) {
  const std::vector<std::string> args = {fs::read_symlink("/proc/self/exe").string(), bPlain ? "--first-plain" : "--first",
                                         std::to_string(nSystems)};
  for (auto _ : state) {
    double dbSeconds = -1;
    for (const testsupport::STimedLine& line : testsupport::RunTimedLines(args, fs::current_path().string()))
      if (line.text.rfind("first: ", 0) == 0) dbSeconds = std::stod(line.text.substr(7));
    if (dbSeconds < 0) return state.SkipWithError("the first save and open failed");
    state.SetIterationTime(dbSeconds);
  }
}

std::string Name(int nSystems) {
  return "Project file, " + std::to_string(nSystems * kUnitsPerSystem) + " indoor units: save + open";
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The heap as the program sets it up when it starts: under malloc's own
  // settings the top of the heap is handed back after each save and touched
  // afresh by the next, a cost the program never pays.
  port::PrepareProgramHeap();
  for (int nSystems : {5, 50, 100}) {
    suitebench::RatioBenchmark(
        Name(nSystems), 4, [nSystems](benchmark::State& state) { SaveAndOpen(state, nSystems); },
        [nSystems](benchmark::State& state) { WriteAndRead(state, nSystems); },
        [](benchmark::internal::Benchmark* b) { b->Repetitions(5)->Unit(benchmark::kMillisecond); });
  }
  // The first save and open of a process, at 3,000 units.
  suitebench::RatioBenchmark(
      Name(50) + ", first in a process", 4, [](benchmark::State& state) { FirstRun(state, 50, false); },
      [](benchmark::State& state) { FirstRun(state, 50, true); },
      [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
      });
  // Linear in the project's size: twice the units, twice the time.
  suitebench::CompareBenchmarks("Growth per doubling, 3000 to 6000 units", 2.2, Name(100), Name(50));
  // The parts at 3,000 units (a profile's split, as times), each beside its
  // half of the baseline; the target is the whole's.
  const std::string szPart = "Project file, " + std::to_string(50 * kUnitsPerSystem) + " indoor units: ";
  auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  suitebench::RatioBenchmark(
      szPart + "save", suitebench::kNoTarget, [](benchmark::State& state) { SaveOnly(state, 50); },
      [](benchmark::State& state) { PlainWrite(state, 50); }, ms);
  suitebench::RatioBenchmark(
      szPart + "open", suitebench::kNoTarget, [](benchmark::State& state) { OpenOnly(state, 50); },
      [](benchmark::State& state) { PlainRead(state, 50); }, ms);
  benchmark::RegisterBenchmark((szPart + "delete").c_str(), [](benchmark::State& state) { DeleteOnly(state, 50); })
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::strcmp(argv[1], "--first") == 0 || std::strcmp(argv[1], "--first-plain") == 0)) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return FirstRunProcess(std::atoi(argv[2]), std::strcmp(argv[1], "--first-plain") == 0);
  }
  return suitebench::Main(argc, argv, Register);
}
