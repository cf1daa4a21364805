// Opening a large Shift_JIS page into a document (read, detect, normalise,
// show) and the cost of a caret move up to the refreshed status bar.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "editor/RichEditVx.h"
#include "encoding/KanjiConvert.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"

namespace {

// A window over settings of its own; the scripted prompt never waits.
struct TBenchWindow {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  QString page;

  TBenchWindow() {
    form = fx.Make();
    form->resize(1000, 700);
    form->show();
    // About 10 MB of markup with Japanese text, CR LF line breaks.
    const std::string line =
        "<tr><td class=\"name\">\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67"
        "</td><td>\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45</td>"
        "<td><a href=\"page.html\">link</a></td></tr>\r\n";
    std::string text = "<html><head><title>bench</title></head><body><table>\r\n";
    while (text.size() < 10u * 1024 * 1024) text += line;
    text += "</table></body></html>\r\n";
    page = fx.WriteFile(QStringLiteral("large.html"), Bytes(text));
  }
};

TBenchWindow& Window() {
  static TBenchWindow w;
  return w;
}

void BM_OpenLargeSjisPage(benchmark::State& state) {
  TBenchWindow& w = Window();
  for (auto _ : state) {
    w.form->FileOpenProc(w.page);
    QApplication::processEvents();
    state.PauseTiming();
    w.form->FileClose1Execute();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * QFile(w.page).size());
}
BENCHMARK(BM_OpenLargeSjisPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The part of the open before the editor: read, detect and normalise.
void BM_ReadAndNormalise(benchmark::State& state) {
  TBenchWindow& w = Window();
  for (auto _ : state) {
    QFile f(w.page);
    f.open(QIODevice::ReadOnly);
    const QByteArray raw = f.readAll();
    std::string text(raw.constData(), size_t(raw.size()));
    int replaced = 0;
    benchmark::DoNotOptimize(NormalizeText(text, &replaced));
  }
}
BENCHMARK(BM_ReadAndNormalise)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CaretMoveToStatus(benchmark::State& state) {
  TBenchWindow& w = Window();
  if (w.form->DocCount() == 0) w.form->FileOpenProc(w.page);
  TRichEditVx* ed = w.form->ActiveEditor();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> lines(0, ed->LineCount() - 1);
  for (auto _ : state) {
    // A caret move: the editor's selection signal refreshes the status bar.
    ed->SetSelStart(ed->LineIndex(lines(rng)) + 3);
    benchmark::DoNotOptimize(w.form->StatusText(TStatusSlot::Position));
  }
}
BENCHMARK(BM_CaretMoveToStatus)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavix"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Window().fx.form.reset();
  return 0;
}
