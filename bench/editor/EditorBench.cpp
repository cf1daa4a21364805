// Costs of the editor control on a large page: loading, caret moves with
// their status queries, colouring, typing and the undo snapshots.
// The page is Shift_JIS, as a loaded file would be; its Japanese is written
// as byte escapes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <random>

#include "editor/RichEditVx.h"

namespace {

std::string Page(size_t bytes) {
  const std::string line =
      "<tr><td class=\"name\">"
      "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x8c\xa9\x8f\x6f\x82\xb5"
      "</td><td>"
      "\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc6"
      " English "
      "\x82\xcc\x8d\xac\x82\xb4\x82\xc1\x82\xbd\x8d\x73\x82\xc5\x82\xb7\x81\x42"
      "</td></tr>\r\n";
  std::string s;
  s.reserve(bytes + line.size());
  s += "<html><head><title>"
       "\x91\xe5\x82\xab\x82\xc8\x83\x79\x81\x5b\x83\x57"
       "</title></head><body><table>\r\n";
  while (s.size() < bytes) s += line;
  s += "</table></body></html>";
  return s;
}

// Every tag of the page as a coloured run, as the colouring would give.
std::vector<TFormatRun> TagRuns(const std::string& s) {
  std::vector<TFormatRun> runs;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') continue;
    const size_t e = s.find('>', i);
    if (e == std::string::npos) break;
    runs.push_back({int(i), int(e - i + 1), QColor(0, 0, 128), (runs.size() & 7) == 0});
    i = e;
  }
  return runs;
}

struct Editor {
  TRichEditVx e;
  Editor(size_t bytes) {
    e.resize(800, 600);
    e.show();
    e.SetText(Page(bytes));
  }
};

// One shared 10 MB editor, freed before the application object.
std::unique_ptr<Editor> g_big;
TRichEditVx& Big() {
  if (!g_big) g_big = std::make_unique<Editor>(10 << 20);
  return g_big->e;
}

void BM_SetText10MB(benchmark::State& state) {
  const std::string page = Page(10 << 20);
  TRichEditVx e;
  e.resize(800, 600);
  e.show();
  for (auto _ : state) {
    e.SetText(page);
    benchmark::DoNotOptimize(e.TextLength());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_SetText10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextOut10MB(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Big().Text());
}
BENCHMARK(BM_TextOut10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// A caret move to a far position and the status-bar queries after it. Qt
// lays out the newly shown screen in the move; that dominates.
void BM_CaretMove10MB(benchmark::State& state) {
  TRichEditVx& e = Big();
  std::mt19937 rng(1);
  const int len = e.TextLength();
  int64_t sum = 0;
  for (auto _ : state) {
    e.SetSelStart(int(rng() % unsigned(len)));
    sum += e.SelStart() + e.SelY() + e.SelX();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CaretMove10MB)->Unit(benchmark::kMicrosecond);

// Caret moves within a screenful (arrow keys, clicks): no new layout.
void BM_CaretMoveNear10MB(benchmark::State& state) {
  TRichEditVx& e = Big();
  const int base = e.LineIndex(e.LineCount() / 2);
  e.SetSelStart(base);
  int64_t sum = 0;
  int k = 0;
  for (auto _ : state) {
    e.SetSelStart(e.LineIndex(e.LineFromChar(base) + (k++ % 20)) + 7);
    sum += e.SelStart() + e.SelY() + e.SelX();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CaretMoveNear10MB)->Unit(benchmark::kMicrosecond);

// The byte <-> character mapping alone, at far random places.
void BM_PositionMap10MB(benchmark::State& state) {
  TRichEditVx& e = Big();
  std::mt19937 rng(3);
  const int len = e.TextLength();
  int64_t sum = 0;
  for (auto _ : state) {
    const int pos = int(rng() % unsigned(len));
    const int ch = e.PosToChar(pos);
    sum += e.CharToPos(ch) + e.LineFromChar(pos);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PositionMap10MB)->Unit(benchmark::kMicrosecond);

// The same queries without moving: what every status refresh costs.
void BM_CaretQuery10MB(benchmark::State& state) {
  TRichEditVx& e = Big();
  e.SetSelStart(e.TextLength() / 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(e.SelStart() + e.SelY() + e.SelX() + e.SelLineIndex());
  }
}
BENCHMARK(BM_CaretQuery10MB)->Unit(benchmark::kMicrosecond);

// Typing one character in the middle of the page: the line table update.
void BM_TypeChar10MB(benchmark::State& state) {
  TRichEditVx& e = Big();
  e.SetSelStart(e.TextLength() / 2);
  for (auto _ : state) QTest::keyClick(&e, 'x');
}
BENCHMARK(BM_TypeChar10MB)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Enter in the middle of the page: a line is added to the table.
void BM_TypeEnter10MB(benchmark::State& state) {
  TRichEditVx& e = Big();
  e.SetSelStart(e.TextLength() / 2);
  for (auto _ : state) QTest::keyClick(&e, Qt::Key_Return);
}
BENCHMARK(BM_TypeEnter10MB)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ApplyFormatRuns1MB(benchmark::State& state) {
  const std::string page = Page(1 << 20);
  const std::vector<TFormatRun> runs = TagRuns(page);
  TRichEditVx e;
  e.resize(800, 600);
  e.show();
  e.SetText(page);
  for (auto _ : state) e.ApplyFormatRuns(runs);
  state.counters["runs"] = double(runs.size());
}
BENCHMARK(BM_ApplyFormatRuns1MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Colouring a freshly loaded page as the colouring pass does: the whole
// text in one colour, then its tags on top.
void BM_ColourFreshPage1MB(benchmark::State& state) {
  const std::string page = Page(1 << 20);
  std::vector<TFormatRun> runs = TagRuns(page);
  runs.insert(runs.begin(), TFormatRun{0, int(page.size()), QColor(0, 0, 0), false});
  TRichEditVx e;
  e.resize(800, 600);
  e.show();
  for (auto _ : state) {
    state.PauseTiming();
    e.SetText(page);
    state.ResumeTiming();
    e.ApplyFormatRuns(runs);
  }
  state.counters["runs"] = double(runs.size());
}
BENCHMARK(BM_ColourFreshPage1MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// A snapshot push alone: a typed key, then a caret key ends the step.
void BM_SnapshotPush10MB(benchmark::State& state) {
  const std::string page = Page(10 << 20);
  TRichEditVx e;
  e.resize(800, 600);
  e.show();
  e.SetText(page);
  e.ApplyFormatRuns(TagRuns(page));
  e.ResetUndo();
  e.SetSelStart(100);
  for (auto _ : state) {
    QTest::keyClick(&e, 'x');
    QTest::keyClick(&e, Qt::Key_Right);
  }
}
BENCHMARK(BM_SnapshotPush10MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// A snapshot push and a restore of a coloured 10 MB page.
void BM_UndoStep10MB(benchmark::State& state) {
  const std::string page = Page(10 << 20);
  TRichEditVx e;
  e.resize(800, 600);
  e.show();
  e.SetText(page);
  e.ApplyFormatRuns(TagRuns(page));
  e.ResetUndo();
  e.SetSelStart(100);
  for (auto _ : state) {
    QTest::keyClick(&e, 'x');
    e.Undo();  // snapshot of the typed state, then restore
  }
}
BENCHMARK(BM_UndoStep10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_big.reset();
  return 0;
}
