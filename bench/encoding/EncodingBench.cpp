#include <benchmark/benchmark.h>

#include <QString>
#include <string>

#include "Page.h"
#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"
#include "encoding/SjisCodec.h"

namespace {

constexpr size_t kPageBytes = 10 << 20;

const std::string& Sjis() {
  static const std::string page = MakeSjisPage(kPageBytes);
  return page;
}
const std::string& Euc() {
  static const std::string page = SjisToEuc(Sjis());
  return page;
}
const std::string& Jis() {
  static const std::string page = SjisToJis(Sjis());
  return page;
}
const std::string& Utf8() {
  static const std::string page = [] {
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
    std::string text = source;
    state.ResumeTiming();
    benchmark::DoNotOptimize(NormalizeText(text));
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void Convert(benchmark::State& state, const std::string& (*page)(),
             std::string (*fn)(std::string_view)) {
  const std::string& text = page();
  for (auto _ : state) {
    std::string out = fn(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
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
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Sjis().size()));
}

void BM_SjisLength(benchmark::State& state) {
  const QString u = enc::DecodeSjis(Sjis());
  for (auto _ : state) benchmark::DoNotOptimize(enc::SjisLength(u));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Sjis().size()));
}

void BM_Utf8ToSjis(benchmark::State& state) {
  const std::string& text = Utf8();
  enc::Utf8ToSjis("warm");
  for (auto _ : state) {
    std::string out = enc::Utf8ToSjis(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(Detect, Sjis, Sjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Detect, Euc, Euc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Detect, Jis, Jis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Detect, Utf8, Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Normalize, Sjis, Sjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Normalize, Euc, Euc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Normalize, Jis, Jis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Normalize, Utf8, Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, SjisToEuc, Sjis, SjisToEuc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, SjisToJis, Sjis, SjisToJis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, EucToSjis, Euc, EucToSjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, EucToJis, Euc, EucToJis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, JisToSjis, Jis, JisToSjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, JisToEuc, Jis, JisToEuc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertKanjiCodeToEuc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSjis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeSjis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SjisLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToSjis)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
