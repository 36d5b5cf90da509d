// Opening and saving a large project in the program itself, as a person does
// it: each run starts the program as a new process (offscreen) with the
// project on its command line, and its MAIN menu's Save command writes the
// project once the window is up (the smoke run's --save). Projects of 3,000,
// 6,000 (opened only) and 12,000 indoor units (systems of 60), written by the
// drafting fixtures' writer and saved once by the program before they are
// timed.
//
// Open: the time to the window's title with the project, less the time to
// the title of the empty program started just before it, against the least
// work that leaves a process holding the same objects: the tree's decode of
// the same file as the first read of a process of its own (its heap prepared
// as the program's), then the model's objects the program's open makes
// (floors, rooms, rows with their units' records, systems with their outdoor
// units' records and nodes) made with plain new, their fields assigned from
// the decoded values and their links set, with no checks (plain_objects.h).
// Save: the time from the title to the save's report, against the same
// bytes written as the program's save writes them (the replaced file's
// cached pages let go, a new file written in pieces of a megabyte with the
// disk started on each, flushed, renamed over the old) by a process of its
// own that read them from the file first. Every save and open timed is the
// first of its process; a write that finds the room of the write before it
// (this process writing again and again) is printed beside it for reading.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "IDPEx.h"
#include "plain_objects.h"
#include "testsupport/BenchRatio.h"
#include "testsupport/PlainSafeWrite.h"
#include "testsupport/ProgramRun.h"
#include "win/largeblocks.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUnitsPerSystem = 60;
constexpr const char* kTitle = "Selection: VRF";
constexpr const char* kSaved = "Selection: saved";

fs::path Program() { return PROGRAM_FILE_SELECTION; }
std::string ProgramFolder() { return Program().parent_path().string(); }
fs::path WorkFolder() { return fs::temp_directory_path() / "program-file-bench"; }

// The smoke run's picture goes to a folder that does not exist: the program
// ends after the title (or after the save) without grabbing anything.
std::vector<std::string> ProgramArgs(const std::string& szProject, bool bSave) {
  std::vector<std::string> args = {Program().string(), "--smoke", (WorkFolder() / "none" / "x.png").string()};
  if (bSave) args.push_back("--save");
  if (!szProject.empty()) args.push_back(szProject);
  return args;
}

// Runs the program and ends it once the last line waited for arrives: the
// title, or with bSave the save's report that follows it.
std::vector<testsupport::STimedLine> Run(const std::string& szProject, bool bSave) {
  bool bTitle = false;
  return testsupport::RunTimedLines(ProgramArgs(szProject, bSave), ProgramFolder(),
                                    [&](const testsupport::STimedLine& line) {
                                      if (bTitle) return line.text.rfind("Selection: ", 0) == 0;
                                      bTitle = line.text.rfind(kTitle, 0) == 0;
                                      return bTitle && !bSave;
                                    });
}

// The project of nSystems systems: written by the fixtures' writer, then
// opened and saved once by the program, so that it holds what the program
// writes (the units' catalogue fields).
class CProjectFile {
 public:
  explicit CProjectFile(int nSystems) : m_nUnits(nSystems * kUnitsPerSystem) {
    fs::create_directories(WorkFolder());
    m_path = WorkFolder() / ("large-" + std::to_string(m_nUnits) + ".vrf");
    const std::string command = std::string(PROGRAM_FILE_WRITER) + " --large " + std::to_string(nSystems) + " '" +
                                m_path.string() + "' 2>/dev/null";
    const int nStatus = std::system(command.c_str());
    m_bReady = nStatus != -1 && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 &&
               testsupport::SecondsToLine(Run(m_path.string(), true), kSaved) >= 0;
    std::ifstream in(m_path, std::ios::binary);
    m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Ready() const { return m_bReady && !m_bytes.empty(); }
  std::string Path() const { return m_path.string(); }
  const std::vector<char>& Bytes() const { return m_bytes; }
  int Units() const { return m_nUnits; }

 private:
  int m_nUnits;
  fs::path m_path;
  bool m_bReady = false;
  std::vector<char> m_bytes;
};

CProjectFile& Project(int nSystems) {
  static std::vector<std::unique_ptr<CProjectFile>> files;
  for (auto& p : files)
    if (p->Units() == nSystems * kUnitsPerSystem) return *p;
  files.push_back(std::make_unique<CProjectFile>(nSystems));
  return *files.back();
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ProgramOpen(benchmark::State& state, int nSystems) {
  CProjectFile& file = Project(nSystems);
  if (!file.Ready()) return state.SkipWithError("the project could not be written");
  state.counters["file_bytes"] = static_cast<double>(file.Bytes().size());
  for (auto _ : state) {
    const double dbEmpty = testsupport::SecondsToLine(Run(std::string(), false), kTitle);
    const double dbProject = testsupport::SecondsToLine(Run(file.Path(), false), kTitle);
    if (dbEmpty < 0 || dbProject < 0) return state.SkipWithError("the program never printed its window's title");
    state.SetIterationTime(std::max(dbProject - dbEmpty, 1e-6));
  }
}

void ProgramSave(benchmark::State& state, int nSystems) {
  CProjectFile& file = Project(nSystems);
  if (!file.Ready()) return state.SkipWithError("the project could not be written");
  for (auto _ : state) {
    const std::vector<testsupport::STimedLine> lines = Run(file.Path(), true);
    const double dbTitle = testsupport::SecondsToLine(lines, kTitle);
    const double dbSaved = testsupport::SecondsToLine(lines, kSaved);
    if (dbTitle < 0 || dbSaved < 0) return state.SkipWithError("the program did not save the project");
    state.SetIterationTime(dbSaved - dbTitle);
  }
}

// Seconds printed by a process of this program started with args.
double ChildSeconds(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {fs::read_symlink("/proc/self/exe").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  for (const testsupport::STimedLine& line : testsupport::RunTimedLines(argv, ProgramFolder())) {
    const size_t at = line.text.find(": ");
    if (at != std::string::npos && line.text.find_first_not_of("0123456789.", at + 2) == std::string::npos)
      return std::stod(line.text.substr(at + 2));
  }
  return -1;
}

// The same bytes written as a save writes them by a process of its own
// started for it, as the program's save is the first of its process: it
// reads the project file, then writes its bytes over it (a new file,
// flushed, renamed over the old) and prints the seconds the write took. The
// file read is closed before the write, as the program's open closed it long
// before its save: the rename then lets go of the replaced file, as the
// program's does (a file still open would keep its blocks until it is
// closed, after the time taken).
int PlainSaveProcess(const char* pszFile) {
  std::vector<char> bytes;
  {
    std::ifstream in(pszFile, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.empty()) return 1;
  const auto start = std::chrono::steady_clock::now();
  if (!testsupport::PlainStreamedSafeWrite(pszFile, bytes.data(), bytes.size())) return 1;
  std::printf("plain save: %.9f\n", Seconds(start));
  return 0;
}

void PlainSave(benchmark::State& state, int nSystems) {
  CProjectFile& file = Project(nSystems);
  if (!file.Ready()) return state.SkipWithError("the project could not be written");
  const fs::path copy = WorkFolder() / ("plain-" + std::to_string(file.Units()) + ".vrf");
  fs::copy_file(file.Path(), copy, fs::copy_options::overwrite_existing);
  for (auto _ : state) {
    const double dbSeconds = ChildSeconds({"--plain-save", copy.string()});
    if (dbSeconds < 0) return state.SkipWithError("the plain write failed");
    state.SetIterationTime(dbSeconds);
  }
}

// The same bytes written again and again by this process, whose write finds
// the room the last one left: for reading beside the goal only.
void WarmPlainSave(benchmark::State& state, int nSystems) {
  CProjectFile& file = Project(nSystems);
  if (!file.Ready()) return state.SkipWithError("the project could not be written");
  const std::string target = (WorkFolder() / "plain.bin").string();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!testsupport::PlainStreamedSafeWrite(target, file.Bytes().data(), file.Bytes().size()))
      return state.SkipWithError("the plain write failed");
    state.SetIterationTime(Seconds(start));
  }
}

// What a process of its own started for a first read does with the file.
enum class EFirstRead {
  kBytes,    // its bytes read by plain calls into fresh memory of their size (the floor of a first read)
  kTree,     // the tree's Open
  kObjects,  // the tree's Open, then the model's objects made from it the plainest way
};

// The first read in a process of its own, its heap prepared as the
// program's is, printing the seconds it took.
int FirstReadProcess(const char* pszFile, EFirstRead eRead) {
  port::PrepareProgramHeap();
  const auto start = std::chrono::steady_clock::now();
  if (eRead == EFirstRead::kBytes) {
    FILE* pFile = std::fopen(pszFile, "rb");
    if (pFile == nullptr) return 1;
    std::fseek(pFile, 0, SEEK_END);
    const long nSize = std::ftell(pFile);
    std::fseek(pFile, 0, SEEK_SET);
    auto* p = static_cast<char*>(std::malloc(static_cast<size_t>(nSize)));
    const size_t nRead = p != nullptr ? std::fread(p, 1, static_cast<size_t>(nSize), pFile) : 0;
    std::fclose(pFile);
    benchmark::DoNotOptimize(p);
    if (nRead != static_cast<size_t>(nSize)) return 1;
  } else {
    CIDPEx tree;
    if (!tree.Open(CString(port::WindowsPath(pszFile).c_str()))) return 1;
    if (eRead == EFirstRead::kObjects && MakePlainProjectObjects(tree) == 0) return 1;
  }
  std::printf("read: %.9f\n", Seconds(start));
  return 0;
}

const char* FirstReadOption(EFirstRead eRead) {
  switch (eRead) {
    case EFirstRead::kBytes: return "--plain-read";
    case EFirstRead::kTree: return "--tree-open";
    case EFirstRead::kObjects: return "--plain-objects";
  }
  return "";
}

void FirstRead(benchmark::State& state, int nSystems, EFirstRead eRead) {
  CProjectFile& file = Project(nSystems);
  if (!file.Ready()) return state.SkipWithError("the project could not be written");
  state.counters["file_bytes"] = static_cast<double>(file.Bytes().size());
  for (auto _ : state) {
    const double dbSeconds = ChildSeconds({FirstReadOption(eRead), file.Path()});
    if (dbSeconds < 0) return state.SkipWithError("the file could not be read");
    state.SetIterationTime(dbSeconds);
  }
}

// Opened again and again in this process (its heap prepared as the
// program's), against reading the bytes into room read into before.
void WarmTreeOpen(benchmark::State& state, int nSystems) {
  CProjectFile& file = Project(nSystems);
  if (!file.Ready()) return state.SkipWithError("the project could not be written");
  const CString szPath(port::WindowsPath(file.Path()).c_str());
  state.counters["file_bytes"] = static_cast<double>(file.Bytes().size());
  // Opened once before the timing, as the plain read's room is made before
  // its: the runs of other sizes in between may have left no kept block of
  // this size, and the fresh pages of a 55 MB one cost more than the half
  // second a run lasts, so that the run's one open was taken for its time
  // (500 to 700 ms against 22 in four of nine runs).
  if (CIDPEx tree; !tree.Open(szPath)) return state.SkipWithError("the tree could not be read");
  for (auto _ : state) {
    CIDPEx tree;
    if (!tree.Open(szPath)) return state.SkipWithError("the tree could not be read");
  }
}

void WarmPlainRead(benchmark::State& state, int nSystems) {
  CProjectFile& file = Project(nSystems);
  if (!file.Ready()) return state.SkipWithError("the project could not be written");
  std::vector<char> room(file.Bytes().size());
  for (auto _ : state) {
    FILE* pFile = std::fopen(file.Path().c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(room.data(), 1, room.size(), pFile));
    std::fclose(pFile);
  }
}

std::string Name(const char* szWhat, int nSystems) {
  return std::string("Program ") + szWhat + ", " + std::to_string(nSystems * kUnitsPerSystem) + " units";
}

void Register() {
  // The check: the smallest project alone, and no growth.
  const bool bAll = !suitebench::Checking();
  auto configure = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
  };
  // The open of 3,000, 6,000 and 12,000 units: 12,000 within 2x; the
  // smallest project, whose fixed costs weigh more, within 5x; 6,000 units
  // are there for the growth from one doubling to the next (below) and are
  // printed for reading. More runs than the save's: the growth per doubling
  // divides one median by another.
  auto configureOpen = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
  };
  for (int nSystems : {50, 100, 200}) {
    if (nSystems > 50 && !bAll) continue;
    suitebench::RatioBenchmark(
        Name("Open", nSystems), nSystems == 200 ? 2 : nSystems == 50 ? 5 : suitebench::kNoTarget,
        [nSystems](benchmark::State& state) { ProgramOpen(state, nSystems); },
        [nSystems](benchmark::State& state) { FirstRead(state, nSystems, EFirstRead::kObjects); }, configureOpen);
  }
  for (int nSystems : {50, 200}) {
    if (nSystems > 50 && !bAll) continue;
    // 12,000 units within 2x; the smaller project within 3x.
    suitebench::RatioBenchmark(
        Name("Save", nSystems), nSystems == 200 ? 2 : 3,
        [nSystems](benchmark::State& state) { ProgramSave(state, nSystems); },
        [nSystems](benchmark::State& state) { PlainSave(state, nSystems); }, configure);
    const std::string szWarm = Name("Save", nSystems) + ", warm plain write";
    benchmark::internal::Benchmark* pWarm = benchmark::RegisterBenchmark(
        szWarm.c_str(), [nSystems](benchmark::State& state) { WarmPlainSave(state, nSystems); });
    configure(pWarm);
    suitebench::Configured(pWarm);
    suitebench::CompareBenchmarks(szWarm, suitebench::kNoTarget, Name("Save", nSystems), szWarm);
  }
  // The tree's Open of files of 13, 27, 38 and 55 MB, as the first read of a
  // process and again; 32 MB is where blocks leave the heap. More runs than
  // the program's: they are short, and a first read's time changes much from
  // one process to the next.
  const std::pair<int, double> trees[] = {{50, 13}, {100, 27}, {140, 38}, {200, 55}};
  auto configureTree = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(1)->Repetitions(15)->Unit(benchmark::kMillisecond);
  };
  for (const auto& [nSystems, dbMB] : trees) {
    if (nSystems > 50 && !bAll) continue;
    const std::string szMB = std::to_string(static_cast<int>(dbMB)) + " MB";
    suitebench::RatioBenchmark(
        "Tree open, first in a process, " + szMB, suitebench::kNoTarget,
        [nSystems](benchmark::State& state) { FirstRead(state, nSystems, EFirstRead::kTree); },
        [nSystems](benchmark::State& state) { FirstRead(state, nSystems, EFirstRead::kBytes); }, configureTree);
    suitebench::RatioBenchmark(
        "Tree open, again, " + szMB, suitebench::kNoTarget,
        [nSystems](benchmark::State& state) { WarmTreeOpen(state, nSystems); },
        [nSystems](benchmark::State& state) { WarmPlainRead(state, nSystems); },
        [](benchmark::internal::Benchmark* b) { b->Repetitions(9)->Unit(benchmark::kMillisecond); });
  }
  if (!bAll) return;
  // No cliff past 32 MB: from 13 to 55 MB (two doublings, across it) the
  // tree's time grows as the size does, beyond a plain read of the same
  // bytes in the same run. A first read's time is mostly the first touch of
  // its fresh memory, which this virtual machine prices by its own state (20
  // to 55 us a page, from one process to the next, and more a page for a
  // process that takes more memory than the one before it freed: in one run
  // the plain read of 38 MB took 2.5 times as long as that of 27 MB, and the
  // tree's open with it); a read again is a copy through the processor's
  // cache, which 13 MB read twice fits and 55 MB does not. Both plain reads
  // pay that price too; what the tree's open grows beyond theirs is its own.
  // Over half a doubling (27 to 38 MB) every ratio's noise is squared: runs
  // here gave 1.1 to 5.4 there for the time alone, 1.0 to 3.1 beyond the
  // plain read, where 13 to 55 MB gave 1.7 to 2.0 and 1.5 to 2.0.
  suitebench::CompareGrowthBeyondPlain(
      "Tree open, first, growth per doubling 13 to 55 MB", 2.2, "Tree open, first in a process, 55 MB",
      "Tree open, first in a process, 55 MB/baseline", "Tree open, first in a process, 13 MB",
      "Tree open, first in a process, 13 MB/baseline", 2);
  suitebench::CompareGrowthBeyondPlain("Tree open, again, growth per doubling 13 to 55 MB", 2.2,
                                       "Tree open, again, 55 MB", "Tree open, again, 55 MB/baseline",
                                       "Tree open, again, 13 MB", "Tree open, again, 13 MB/baseline", 2);
  // Linear in the project's size: 12,000 units are two doublings of 3,000.
  suitebench::CompareBenchmarks("Program Open, growth per doubling", 2.2, Name("Open", 200), Name("Open", 50), 2);
  // Each doubling of the project (3,000 to 6,000 and 6,000 to 12,000 units)
  // against the tree's decode of the same two files as the first read of a
  // process, in the same run: the open grows no faster than the decode of
  // its file. The open's time is mostly the first touch of the memory its
  // objects take (about 10 us a page on this virtual machine, and more a
  // page for a process that takes more than the one before it freed); the
  // decode pays the same price for its own, so what the open grows beyond
  // the decode is its own.
  const std::pair<int, const char*> doublings[] = {{50, "13 MB"}, {100, "27 MB"}, {200, "55 MB"}};
  for (size_t i = 0; i + 1 < std::size(doublings); ++i) {
    const auto& [nFrom, szFromMB] = doublings[i];
    const auto& [nTo, szToMB] = doublings[i + 1];
    const std::string szFromTree = std::string("Tree open, first in a process, ") + szFromMB;
    const std::string szToTree = std::string("Tree open, first in a process, ") + szToMB;
    suitebench::CompareGrowthBeyondPlain("Program Open, growth " + std::to_string(nFrom * kUnitsPerSystem) + " to " +
                                             std::to_string(nTo * kUnitsPerSystem) + " units beyond the decode",
                                         2.2, Name("Open", nTo), szToTree, Name("Open", nFrom), szFromTree, 1);
  }
  // The same over both doublings at once, whose noise is halved.
  suitebench::CompareGrowthBeyondPlain("Program Open, growth per doubling 3000 to 12000 units beyond the decode", 2.2,
                                       Name("Open", 200), "Tree open, first in a process, 55 MB", Name("Open", 50),
                                       "Tree open, first in a process, 13 MB", 2);
  suitebench::CompareBenchmarks("Program Save, growth per doubling", 2.2, Name("Save", 200), Name("Save", 50), 2);
}

}  // namespace

// Each repetition is one run; the runs of all benchmarks come in a random
// order among each other, and the medians are compared.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--plain-save") == 0) return PlainSaveProcess(argv[2]);
  for (EFirstRead eRead : {EFirstRead::kBytes, EFirstRead::kTree, EFirstRead::kObjects})
    if (argc == 3 && std::strcmp(argv[1], FirstReadOption(eRead)) == 0) return FirstReadProcess(argv[2], eRead);
  // The heap as the program prepares it, for the reads timed in this process.
  port::PrepareProgramHeap();
  return suitebench::MainInterleaved(argc, argv, Register);
}
