// Search and replace-all over a 10 MB Japanese page with 100 000 matches:
// the core alone (finding, the edits, the new text) and the whole command
// on a document editor (one edit, one undo step).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/RichEditVx.h"
#include "encoding/KanjiConvert.h"
#include "shell/TextSearch.h"

namespace {

// 100 000 lines of about 100 bytes: a paragraph of kana and kanji, then a
// line-break tag, the only "<br>" of the line.
const std::string& Page() {
  static const std::string page = [] {
    std::mt19937 rng(14);
    std::string out;
    out.reserve(10u * 1024 * 1024 + 4096);
    for (int line = 0; line < 100000; ++line) {
      out += "<p>";
      for (int i = 0; i < 45; ++i) {
        const auto [s1, s2] = JisToSjisPair(uint8_t(rng() % 2 ? 0x24 : 0x30 + rng() % 30),
                                            uint8_t(0x21 + rng() % 0x50));
        out += char(s1);
        out += char(s2);
      }
      out += "<br>\r\n";
    }
    return out;
  }();
  return page;
}

void BM_FindAllPlain(benchmark::State& state) {
  const std::string& page = Page();
  const search::TSearcher s("<BR>", {.MatchCase = state.range(0) != 0});
  const int expected = state.range(0) ? 0 : 100000;
  for (auto _ : state) {
    const auto all = s.FindAll(page, 0, int(page.size()));
    if (int(all.size()) != expected) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(all.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_FindAllPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FindAllRegex(benchmark::State& state) {
  const std::string& page = Page();
  const search::TSearcher s("<br\\s*/?>", {.Regex = true});
  for (auto _ : state) {
    const auto all = s.FindAll(page, 0, int(page.size()));
    if (all.size() != 100000) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(all.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_FindAllRegex)->Unit(benchmark::kMillisecond);

void BM_FindBackwardFromTheEnd(benchmark::State& state) {
  const std::string& page = Page();
  const search::TSearcher s("<p>", {});
  for (auto _ : state) benchmark::DoNotOptimize(s.FindBackward(page, int(page.size())));
}
BENCHMARK(BM_FindBackwardFromTheEnd)->Unit(benchmark::kMicrosecond);

void BM_ReplaceAllCore(benchmark::State& state) {
  const std::string& page = Page();
  const search::TSearcher s("<br>", {});
  for (auto _ : state) {
    const auto edits = s.ReplaceAll(page, 0, "<br />");
    const std::string out = search::ApplyEdits(page, edits);
    if (edits.size() != 100000) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ReplaceAllCore)->Unit(benchmark::kMillisecond);

// The page coloured as documents are: the text in one colour, every tag in
// another, so the replacements land among formatted pieces.
std::vector<TFormatRun> Colours(const std::string& page) {
  std::vector<TFormatRun> runs{{0, int(page.size()), QColor(Qt::black), false}};
  for (size_t lt = page.find('<'); lt != std::string::npos; lt = page.find('<', lt + 1)) {
    const size_t gt = page.find('>', lt);
    runs.push_back({int(lt), int(gt - lt + 1), QColor(Qt::darkBlue), false});
  }
  return runs;
}

// What "すべて置換" does on a document: search the editor's text, replace in
// one edit with its undo snapshot. The text goes back outside the timing.
void BM_ReplaceAllInEditor(benchmark::State& state) {
  const std::string& page = Page();
  const std::vector<TFormatRun> colours = Colours(page);
  auto ed = std::make_unique<TRichEditVx>();
  ed->resize(800, 600);
  ed->show();
  const search::TSearcher s("<br>", {});
  for (auto _ : state) {
    state.PauseTiming();
    ed->SetText(page);
    ed->ApplyFormatRuns(colours);
    ed->ResetUndo();
    ed->SetSelStart(0);
    ed->RecordUndo(1);  // as a caret move before the command: the snapshot is taken
    QApplication::processEvents();
    state.ResumeTiming();
    const std::shared_ptr<const std::string> text = ed->TextSnapshot();
    std::vector<search::TEdit> edits = s.ReplaceAll(*text, 0, "<br />");
    std::vector<TReplacement> pieces;
    pieces.reserve(edits.size());
    for (search::TEdit& e : edits) pieces.push_back({e.Start, e.Length, std::move(e.Text)});
    ed->ReplaceRanges(pieces);
    QApplication::processEvents();
    if (pieces.size() != 100000 || ed->TextLength() != int(page.size() + 200000))
      state.SkipWithError("wrong result");
  }
}
BENCHMARK(BM_ReplaceAllInEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

// Taking it back: one undo of the replace-all.
void BM_UndoReplaceAll(benchmark::State& state) {
  const std::string& page = Page();
  const std::vector<TFormatRun> colours = Colours(page);
  auto ed = std::make_unique<TRichEditVx>();
  ed->resize(800, 600);
  ed->show();
  const search::TSearcher s("<br>", {});
  for (auto _ : state) {
    state.PauseTiming();
    ed->SetText(page);
    ed->ApplyFormatRuns(colours);
    ed->ResetUndo();
    std::vector<TReplacement> pieces;
    for (search::TEdit& e : s.ReplaceAll(*ed->TextSnapshot(), 0, "<br />"))
      pieces.push_back({e.Start, e.Length, std::move(e.Text)});
    ed->ReplaceRanges(pieces);
    QApplication::processEvents();
    state.ResumeTiming();
    ed->Undo();
    QApplication::processEvents();
    if (ed->TextLength() != int(page.size())) state.SkipWithError("not undone");
  }
}
BENCHMARK(BM_UndoReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
