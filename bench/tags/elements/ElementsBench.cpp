// Loading ElementList.dat: a generated file of N element lines, each with
// two attribute lines, and kind sections naming every element. The load
// must stay linear in the file (kinds are looked up, not searched).
#include <benchmark/benchmark.h>

#include <string>

#include "tags/ElementData.h"

namespace {

std::string MakeFile(int elements) {
  std::string text;
  for (int i = 0; i < elements; ++i) {
    const std::string n = std::to_string(i);
    text += "+x" + n + "&e4N4$s*e*@\r\n-id&_$id@\r\n-class&_$class@\r\n\r\n";
  }
  const char* const kHeads[] = {"[inline]", "[block]", "[both]"};
  for (int section = 0; section < 3; ++section) {
    text += std::string(kHeads[section]) + "\r\n";
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "x" + s.
    for (int i = section; i < elements; i += 3) {
      text += 'x';
      text += std::to_string(i);
      text += "\r\n";
    }
  }
  return text;
}

void BM_TagDataParse(benchmark::State& state) {
  const std::string file = MakeFile(static_cast<int>(state.range(0)));
  tags::ElementTable table;
  for (auto _ : state) {
    tags::TagDataParse(table, file);
    benchmark::DoNotOptimize(table.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
  state.counters["lines_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * state.range(0) * 5, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TagDataParse)->Arg(218)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
