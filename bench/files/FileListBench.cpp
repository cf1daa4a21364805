// Listing a folder of 10 000 files on the program's window, from the
// request to the whole list, and how long the main thread went without
// turning its event loop meanwhile (what an editor user would feel).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "app/Wiring.h"
#include "files/FileListBuild.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"

namespace {

// A shown main form with its window parts attached, its file list, and a folder of 10 000 entries;
// the constructor returns only once the list has nothing left to build.
struct TBenchWindow {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TFileList* list = nullptr;
  QString folder;
  int listed = 0;  // rows the rules keep

  TBenchWindow() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    list = form->findChild<TFileList*>();
    AppFlag().StartUpFunc = 1;
    form->resize(1000, 700);
    form->show();
    // 10 000 entries: pages, pictures, style sheets, scripts, folders and
    // files the list leaves out.
    folder = fx.Path(QStringLiteral("many")) + QLatin1Char('/');
    QDir().mkpath(folder);
    const char* kinds[] = {".html", ".png", ".css", ".txt", ".jpg", ".js", ".htm", ".gif", "", ".dat"};
    for (int i = 0; i < 10000; ++i) {
      const char* k = kinds[i % 10];
      // Names carry the number padded to five digits and the kind picked by i % 10; for example i
      // = 42 gives "entry00042.css".
      const QString name = folder + QStringLiteral("entry%1").arg(i, 5, 10, QLatin1Char('0')) +
                           QString::fromLatin1(k);
      if (*k == 0) {
        QDir().mkdir(name);
      } else {
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        // Sizes run from 0 to 2999 bytes; entry 0 is an empty file.
        f.write(QByteArray(i % 3000, 'x'));
      }
      // Every kind but .txt and .dat counts, folders included: 8 of each 10 entries, so 8000 after
      // the loop.
      listed += std::string_view(k) != ".txt" && std::string_view(k) != ".dat";
    }
    // Any list building started by showing the form finishes here, before the first timed
    // iteration.
    WaitIdle();
  }
  static void WaitIdle() {
    // Returns only once the flag is clear and nothing is pending; WaitForMoreEvents blocks while
    // the queue is empty instead of spinning.
    while (AppFlag().FileListBuilding || AppFlag().FileListPending > 0)
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
};

TBenchWindow& Window() {
  // Built on first use, so after main has created QApplication.
  static TBenchWindow w;
  return w;
}

void BM_ListTenThousandFiles(benchmark::State& state) {
  TBenchWindow& w = Window();
  QTimer tick;
  tick.setInterval(1);
  QElapsedTimer sinceTick;
  qint64 maxGap = 0;
  // Each 1 ms tick records the time since the previous one, so maxGap is the longest stretch
  // without events, kept over all iterations.
  QObject::connect(&tick, &QTimer::timeout, [&] {
    maxGap = std::max(maxGap, sinceTick.restart());
  });
  for (auto _ : state) {
    w.list->FolderBox()->setText(w.folder);
    // Restarted before the request, so the first gap is measured from the request itself.
    sinceTick.start();
    tick.start();
    w.list->FListBuild();
    TBenchWindow::WaitIdle();
    tick.stop();
    if (w.list->ListView()->topLevelItemCount() != w.listed) state.SkipWithError("list incomplete");
  }
  state.counters["rows"] = w.listed;
  state.counters["max_gap_ms"] = double(maxGap);
}
BENCHMARK(BM_ListTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavix"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The form goes while QApplication still exists; the static window object is destroyed only
  // after main returns.
  Window().fx.form.reset();
  return 0;
}
