/*
 * Builds four 10 MB test pages with the same content in Shift_JIS, EUC, JIS and UTF-8, and times
 * the encoding layer on them: detection, normalization, the pairwise converters, the window's open
 * and save, and the Shift_JIS codec on its own. Each page is built once on first use and then
 * shared by every benchmark that reads it. The Convert benchmarks can force one set of vector
 * blocks and put the default choice back when they finish. Every registration asks for millisecond
 * output and adds a "min" statistic across repetitions.
 */
#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "Page.h"
#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"
#include "encoding/SjisCodec.h"
#include "encoding/TextFile.h"
#include "encoding/TranscodeKernels.h"

namespace {

// This is a lower bound: MakeSjisPage stops after the section that crosses 10,485,760 bytes, so
// every page is a little larger.
constexpr size_t kPageBytes = 10 << 20;

const std::string& Sjis() {
  // A function-local static, so generation runs once on the first call and outside any timed loop.
  static const std::string page = MakeSjisPage(kPageBytes);
  return page;
}
const std::string& Euc() {
  // The EUC, JIS and UTF-8 pages are all converted from the Shift_JIS page, so every encoding
  // carries the same text.
  static const std::string page = SjisToEuc(Sjis());
  return page;
}
const std::string& Jis() {
  static const std::string page = SjisToJis(Sjis());
  return page;
}
const std::string& Utf8() {
  static const std::string page = [] {
    // The bytes are copied out of the QByteArray so this page has the same std::string type as the
    // others.
    QByteArray u = enc::DecodeSjis(Sjis()).toUtf8();
    return std::string(u.constData(), size_t(u.size()));
  }();
  return page;
}

void Detect(benchmark::State& state, const std::string& (*page)()) {
  const std::string& text = page();
  for (auto _ : state) benchmark::DoNotOptimize(DetectKanjiCode(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Normalize(benchmark::State& state, const std::string& (*page)()) {
  const std::string& source = page();
  for (auto _ : state) {
    state.PauseTiming();
    // NormalizeText is handed a mutable copy, made with the clock paused, so each iteration starts
    // from the unchanged page and the copy's cost stays out of the time.
    std::string text = source;
    state.ResumeTiming();
    benchmark::DoNotOptimize(NormalizeText(text));
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// The converters with the vector blocks the processor picks, and with the
// SSE2 ones every x86-64 processor has.
void Convert(benchmark::State& state, const std::string& (*page)(),
             std::string (*fn)(std::string_view), bool sse2) {
  const std::string& text = page();
  // This build has no SSE2 blocks, so the run is reported as skipped rather than timed on some
  // other set.
  if (sse2 && !enc::kernels::Sse2()) {
    state.SkipWithError("no SSE2 blocks in this build");
    return;
  }
  enc::kernels::Use(sse2 ? enc::kernels::Sse2() : nullptr);
  // The label names the blocks actually in use, so each output row shows which set it measured.
  state.SetLabel(enc::kernels::Get().name);
  for (auto _ : state) {
    std::string out = fn(text);
    benchmark::DoNotOptimize(out.data());
  }
  // The default choice is restored here so that benchmarks run later do not stay on forced SSE2
  // blocks.
  enc::kernels::Use(nullptr);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The window's open and save of a file in each encoding.
void Open(benchmark::State& state, const std::string& (*page)()) {
  const std::string& bytes = page();
  for (auto _ : state) {
    enc::OpenedText o = enc::OpenText(bytes);
    benchmark::DoNotOptimize(o.text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void Save(benchmark::State& state, const std::string& (*page)()) {
  const enc::OpenedText o = enc::OpenText(page());
  for (auto _ : state) {
    // The text and the held data from one OpenText call outside the loop are reused, so only the
    // save is timed.
    enc::SavedText s = enc::SaveText(o.text, *o.held, enc::SaveFormat(o.format, 3));
    benchmark::DoNotOptimize(s.bytes.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(o.text.size()));
}

void BM_ConvertKanjiCodeToEuc(benchmark::State& state) {
  const std::string& text = Sjis();
  for (auto _ : state) {
    std::string out = ConvertKanjiCode(text, scEUC);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_DecodeSjis(benchmark::State& state) {
  const std::string& text = Sjis();
  enc::DecodeSjis("warm");  // tables are built once, outside the timing
  for (auto _ : state) {
    QString u = enc::DecodeSjis(text);
    benchmark::DoNotOptimize(u.constData());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_EncodeSjis(benchmark::State& state) {
  const QString u = enc::DecodeSjis(Sjis());
  for (auto _ : state) {
    std::string out = enc::EncodeSjis(u);
    benchmark::DoNotOptimize(out.data());
  }
  // The rate is counted in Shift_JIS bytes rather than in QString characters, so it can be
  // compared with BM_DecodeSjis.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Sjis().size()));
}

void BM_SjisLength(benchmark::State& state) {
  const QString u = enc::DecodeSjis(Sjis());
  for (auto _ : state) benchmark::DoNotOptimize(enc::SjisLength(u));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Sjis().size()));
}

void BM_Utf8ToSjis(benchmark::State& state) {
  const std::string& text = Utf8();
  // As in BM_DecodeSjis, a short call before the loop puts any first-use work outside the timing.
  enc::Utf8ToSjis("warm");
  for (auto _ : state) {
    std::string out = enc::Utf8ToSjis(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// On a machine shared with other work, the fastest of several repetitions
// says most about the code: ask for --benchmark_repetitions=N and read the
// times of the "_min" rows (their bytes_per_second is the lowest rate, not
// the rate of the fastest run).
double Min(const std::vector<double>& v) {
  // With no samples this gives 0 rather than dereferencing an empty range.
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

}  // namespace

// This is appended to every registration below, so each one reports in milliseconds and gains the
// "min" statistic through Min.
#define TAVIX_OPTIONS ->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min)

// The captured accessor becomes the page argument, and the second macro argument names the row,
// for example "Detect/Sjis".
BENCHMARK_CAPTURE(Detect, Sjis, Sjis) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Detect, Euc, Euc) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Detect, Jis, Jis) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Detect, Utf8, Utf8) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Normalize, Sjis, Sjis) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Normalize, Euc, Euc) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Normalize, Jis, Jis) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Normalize, Utf8, Utf8) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, SjisToEuc, Sjis, SjisToEuc, false) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, SjisToJis, Sjis, SjisToJis, false) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, EucToSjis, Euc, EucToSjis, false) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, EucToJis, Euc, EucToJis, false) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, JisToSjis, Jis, JisToSjis, false) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, JisToEuc, Jis, JisToEuc, false) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, SjisToEuc_sse2, Sjis, SjisToEuc, true) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, SjisToJis_sse2, Sjis, SjisToJis, true) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, EucToSjis_sse2, Euc, EucToSjis, true) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, EucToJis_sse2, Euc, EucToJis, true) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, JisToSjis_sse2, Jis, JisToSjis, true) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Convert, JisToEuc_sse2, Jis, JisToEuc, true) TAVIX_OPTIONS;
BENCHMARK(BM_ConvertKanjiCodeToEuc) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Open, Sjis, Sjis) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Open, Euc, Euc) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Open, Jis, Jis) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Open, Utf8, Utf8) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Save, Sjis, Sjis) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Save, Euc, Euc) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Save, Jis, Jis) TAVIX_OPTIONS;
BENCHMARK_CAPTURE(Save, Utf8, Utf8) TAVIX_OPTIONS;
BENCHMARK(BM_DecodeSjis) TAVIX_OPTIONS;
BENCHMARK(BM_EncodeSjis) TAVIX_OPTIONS;
BENCHMARK(BM_SjisLength) TAVIX_OPTIONS;
BENCHMARK(BM_Utf8ToSjis) TAVIX_OPTIONS;

BENCHMARK_MAIN();
