// Cost of the text conversions every database cell, key and file text passes
// through: against a plain widening copy for ASCII texts, and against iconv
// with a descriptor kept open for the others (the converter alone, writing into
// a buffer it already has; the conversions also make the string they return).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

#include "TextCodec.h"
#include "testsupport/BenchRatio.h"
#include "windows.h"

namespace {

const std::string kAsciiCell = "Outdoor unit VRX-280 connected to 12 indoor units";  // a catalogue cell
const std::wstring kChinese = L"\u5BA4\u5916\u673A\u8FDE\u63A5\u5BA4\u5185\u673A\u7684\u6570\u91CF\u8D85\u8FC7\u4E86"
                              L"\u5141\u8BB8\u7684\u8303\u56F4 VRX-280";

void WideningCopy(benchmark::State& state) {
  for (auto _ : state) {
    std::wstring wide(kAsciiCell.begin(), kAsciiCell.end());
    benchmark::DoNotOptimize(wide);
  }
}

// Bytes to wide characters (or back) with one iconv descriptor kept open.
void KeptIconv(benchmark::State& state, const char* to, const char* from, const std::string& input) {
  iconv_t cd = iconv_open(to, from);
  std::string output(input.size() * 4 + 16, '\0');
  for (auto _ : state) {
    char* ip = const_cast<char*>(input.data());
    size_t il = input.size();
    char* op = output.data();
    size_t ol = output.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv(cd, nullptr, nullptr, &op, &ol);
    benchmark::DoNotOptimize(output);
  }
  iconv_close(cd);
}

std::string WideBytes(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

void Register() {
  const std::string utf8 = port::WideToMultiByte(kChinese, CP_UTF8);
  const std::string gbk = port::WideToMultiByte(kChinese, 936);
  suitebench::RatioBenchmark(
      "UTF-8 to wide, ASCII cell", 3,
      [](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(port::MultiByteToWide(kAsciiCell, CP_UTF8));
      },
      WideningCopy, [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kNanosecond); });
  suitebench::RatioBenchmark(
      "UTF-8 to wide, Chinese text", 2,
      [utf8](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(port::MultiByteToWide(utf8, CP_UTF8));
      },
      [utf8](benchmark::State& state) { KeptIconv(state, "WCHAR_T", "UTF-8", utf8); },
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kNanosecond); });
  suitebench::RatioBenchmark(
      "wide to UTF-8, Chinese text", 2,
      [](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(port::WideToMultiByte(kChinese, CP_UTF8));
      },
      [](benchmark::State& state) { KeptIconv(state, "UTF-8", "WCHAR_T", WideBytes(kChinese)); },
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kNanosecond); });
  suitebench::RatioBenchmark(
      "code page 936 to wide, Chinese text", 2,
      [gbk](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(port::MultiByteToWide(gbk, 936));
      },
      [gbk](benchmark::State& state) { KeptIconv(state, "WCHAR_T", "CP936", gbk); },
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kNanosecond); });
  suitebench::RatioBenchmark(
      "wide to code page 936, Chinese text", 2,
      [](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(port::WideToMultiByte(kChinese, 936));
      },
      [](benchmark::State& state) { KeptIconv(state, "CP936", "WCHAR_T", WideBytes(kChinese)); },
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kNanosecond); });
  // Keys and texts of the tree data file under a double-byte ANSI code page.
  suitebench::RatioBenchmark(
      "FromAnsi under code page 936, ASCII key", 3,
      [](benchmark::State& state) {
        port::SetAnsiCodePage(936);
        for (auto _ : state) benchmark::DoNotOptimize(filekit::FromAnsi(kAsciiCell));
        port::SetAnsiCodePage(1252);
      },
      WideningCopy, [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kNanosecond); });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
