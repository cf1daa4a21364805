// Costs of the completion pop-up on the full ElementList.dat: opening the
// element list and an attribute list, and narrowing the list while typing.
// Goal: each well under 10 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "editor/RichEditVx.h"
#include "shell/AppSettings.h"
#include "tags/ElementData.h"
#include "tags/TagInputControl.h"
#include "tags/TagInputUnit.h"

namespace {

// The loaded element table, a shown window holding an editor, and a tag input control whose host
// callbacks read this fixture's members.
struct Fixture {
  tags::ElementTable table;
  tags::TRestrictFilterState filter;
  std::unique_ptr<QWidget> window;
  TRichEditVx* editor = nullptr;
  std::unique_ptr<TTagInputControl> ctl;

  Fixture() {
    const char* env = std::getenv("TAVIX_DATA_DIR");
    // A non-empty TAVIX_DATA_DIR wins; otherwise the folder given at build time.
    const std::string dir = env && *env ? env : TAVIX_BENCH_DATA_DIR;
    const auto r = tags::TagDataLoad(table, dir + "/ElementList.dat");
    // A failed load stops the whole run instead of timing lists built without the data.
    if (!r.Ok) std::abort();
    window = std::make_unique<QWidget>();
    editor = new TRichEditVx(window.get());
    editor->resize(640, 400);
    window->resize(640, 400);
    window->show();
    TTagInputHost host;
    host.CurrentEditor = [this] { return editor; };
    host.CurrentFileName = [] { return QStringLiteral("page.html"); };
    host.Elements = [this] { return &table; };
    // The lambda returns filter by value at each call, so a benchmark that resets f.filter changes
    // what the next open sees.
    host.RestrictFilter = [this] { return filter; };
    ctl = std::make_unique<TTagInputControl>(host, window.get());
    ctl->AttachEditor(editor);
  }
  ~Fixture() {
    // ctl is released before window, the widget it was constructed with, so it never outlives it.
    ctl.reset();
    window.reset();
  }
  void Close() {
    // Emptying the input line and ending tag input leaves the pop-up closed before the next open;
    // callers run this with timing paused.
    ctl->TagInputWnd()->TagInput->clear();
    ctl->TagInputSetEnd();
  }
};

// Built on first use, after main has created QApplication, and shared by all four benchmarks.
Fixture& F() {
  static Fixture f;
  return f;
}

void BM_OpenElementList(benchmark::State& state) {
  Fixture& f = F();
  f.filter = tags::TRestrictFilterState();
  // Argument 0 sets the filter to "-", argument 1 to "ie4".
  f.filter.IEFilter = state.range(0) ? "ie4" : "-";
  for (auto _ : state) {
    f.ctl->TagInputMode = tags::TTagInputMode::ElementList;
    f.ctl->TagInputSetStart(0);
    state.PauseTiming();
    f.Close();
    state.ResumeTiming();
  }
  state.counters["rows"] = f.ctl->TagInputWnd()->RowCount();
}
BENCHMARK(BM_OpenElementList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OpenAttributeList(benchmark::State& state) {
  Fixture& f = F();
  f.filter = tags::TRestrictFilterState();
  for (auto _ : state) {
    f.ctl->Picked.CurrentTagName = "input";  // the longest attribute list
    f.ctl->TagInputMode = tags::TTagInputMode::AttributeList;
    f.ctl->TagInputSetStart(-10);
    state.PauseTiming();
    f.Close();
    state.ResumeTiming();
  }
  state.counters["rows"] = f.ctl->TagInputWnd()->RowCount();
}
BENCHMARK(BM_OpenAttributeList)->Unit(benchmark::kMicrosecond);

// One key typed into the pop-up's input line, list narrowed to it. "zzz"
// matches nothing: every row is looked at.
void BM_FilterWhileTyping(benchmark::State& state) {
  Fixture& f = F();
  f.filter = tags::TRestrictFilterState();
  f.ctl->TagInputMode = tags::TTagInputMode::ElementList;
  // The list is opened once outside the loop, so only the narrowing on each key is timed.
  f.ctl->TagInputSetStart(0);
  QLineEdit* input = f.ctl->TagInputWnd()->TagInput;
  const char* word = state.range(0) ? "zzz" : "tabl";
  int keys = 0;
  for (auto _ : state) {
    for (const char* p = word; *p; ++p) QTest::keyClick(input, *p);
    // Four keys per iteration for "tabl", three for "zzz".
    keys += int(strlen(word));
    state.PauseTiming();
    // Clearing refills the list; that is paused so it stays out of the timing.
    input->clear();
    state.ResumeTiming();
  }
  f.Close();
  state.SetItemsProcessed(keys);
  // kIsRate divides keys by elapsed time and kInvert turns that into the time per key.
  state.counters["per_key_us"] =
      benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterWhileTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole "<" key in the editor: the tag closed, the list filled and shown.
void BM_KeyOpensList(benchmark::State& state) {
  Fixture& f = F();
  f.filter = tags::TRestrictFilterState();
  f.editor->setFocus();
  for (auto _ : state) {
    QTest::keyClick(f.editor, '<');
    state.PauseTiming();
    f.Close();
    // Each iteration types its "<" into an empty editor.
    f.editor->SetText(std::string());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyOpensList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Always offscreen, replacing any platform set in the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
