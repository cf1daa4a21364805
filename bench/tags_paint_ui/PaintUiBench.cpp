// A coloured page on screen: PaintSource into a shown editor (offscreen
// platform by default), then one paint of the view, for pages of 1 MB and
// 10 MB. Goals: 1 MB under 150 ms, 10 MB under 1.5 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <memory>
#include <string>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "tags/TagInsertUi.h"

namespace {

// Ordinary Japanese markup: headings, paragraphs with inline tags and
// links, a table, a list, images and comments; about half the bytes text.
std::string MakePage(std::size_t bytes) {
  static const char* const kSentences[] = {
      "今日は良い天気です。",
      "東京の表参道で会いましょう。",
      "ポップアップとボタンの表示を確認してください。",
      "ソースの色分けは高速でなければなりません。",
      "予定表を更新しました。",
      "ホームページ作成の基本を説明します。",
      "お問い合わせはこちらへどうぞ。",
  };
  // Built as text with LF line breaks and encoded to Shift_JIS only at the end.
  QString page = QString::fromUtf8(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
      "<html lang=\"ja\">\n<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n"
      "<title>表示テスト ページ</title>\n</head>\n<body bgcolor=\"#FFFFFF\">\n");
  std::size_t k = 0;
  // Each call takes the next sentence and advances k, which also numbers the blocks: a block uses
  // ten sentences, so blocks are numbered 0, 10, 20 and so on.
  auto s = [&] { return QString::fromUtf8(kSentences[k++ % std::size(kSentences)]); };
  std::size_t size = 0;
  while (size < bytes) {
    const QString n = QString::number(k);
    QString block;
    block += QStringLiteral("<!-- ") + n + QStringLiteral(" -->\n");
    block +=
        QStringLiteral("<h2 id=\"s") + n + QStringLiteral("\">") + s() + QStringLiteral("</h2>\n");
    block += QStringLiteral("<p class=\"body\">") + s() + s() + QStringLiteral("<br>\n") + s() +
             QStringLiteral("<a href=\"page") + n + QStringLiteral(".html\" target=_blank>") + s() +
             QStringLiteral("</a>") + s() + QStringLiteral("</p>\n");
    block += QStringLiteral("<table border=1 width=\"100%\">\n  <tr><th>") + s() +
             QStringLiteral("</th><td align=\"right\">") + s() +
             QStringLiteral("</td></tr>\n</table>\n");
    block += QStringLiteral("<ul>\n  <li>") + s() + QStringLiteral("</li>\n  <li><b>") + s() +
             QStringLiteral("</b></li>\n</ul>\n");
    block += QStringLiteral("<img src=\"img/photo") + n +
             QStringLiteral(".jpg\" alt=\"photo\" width=\"120\">\n");
    // The loop stops on the Shift_JIS size of the blocks, not their UTF-16 length, so the target
    // is met in encoded bytes; the head and tail are not counted, leaving the page slightly over.
    size += std::size_t(enc::SjisLength(block));
    page += block;
  }
  page += QStringLiteral("</body>\n</html>\n");
  return enc::EncodeSjis(page);
}

void BM_PaintSourceOnScreen(benchmark::State& state) {
  // range(0) is megabytes: 1 << 20 gives 1 048 576 bytes.
  const std::string page = MakePage(std::size_t(state.range(0)) << 20);
  // AppFlag is shared by all benchmarks here; BM_SetTextAndPaint and BM_Recolour set the flag back
  // themselves.
  AppFlag().IsTagBold = state.range(1) != 0;
  auto ed = std::make_unique<TRichEditVx>();
  ed->resize(900, 700);
  ed->show();
  for (auto _ : state) {
    state.PauseTiming();
    ed->SetText(page);  // plain again, as a freshly opened file
    // Work queued by SetText runs while timing is paused, not inside the timed colouring.
    QApplication::processEvents();
    state.ResumeTiming();
    PaintSource(ed.get());
    // repaint paints at once rather than scheduling a paint, so the timed span includes one paint
    // of the view.
    ed->viewport()->repaint();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
  state.counters["MB"] = double(page.size()) / (1 << 20);
}
// 1 MB with tags plain and bold, five iterations each.
BENCHMARK(BM_PaintSourceOnScreen)
    ->ArgsProduct({{1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// 10 MB only with tags plain, two iterations.
BENCHMARK(BM_PaintSourceOnScreen)
    ->ArgsProduct({{10}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The parts: reading the text back, the colour runs, applying them.
void BM_Parts(benchmark::State& state) {
  const std::string page = MakePage(std::size_t(1) << 20);
  auto ed = std::make_unique<TRichEditVx>();
  ed->resize(900, 700);
  ed->show();
  ed->SetText(page);
  const tags::TPaintSettings settings = PaintSettingsFrom(AppFlag());
  std::vector<TFormatRun> formats;
  // The runs are converted once; case 2 times applying them and nothing else.
  for (const tags::TPaintRun& r : tags::PaintRuns(page, settings))
    formats.push_back({int(r.Start), int(r.Length), QColor(QRgb(r.Color)), r.Bold});
  for (auto _ : state) {
    switch (state.range(0)) {
      // Case 0 reads the text back, case 1 computes the colour runs, case 2 applies the runs to
      // text set again with timing paused, so each apply starts from plain text.
      case 0:
        benchmark::DoNotOptimize(ed->Text());
        break;
      case 1:
        benchmark::DoNotOptimize(tags::PaintRuns(page, settings));
        break;
      case 2:
        state.PauseTiming();
        ed->SetText(page);
        state.ResumeTiming();
        ed->ApplyFormatRuns(formats);
        break;
    }
  }
  state.counters["runs"] = double(formats.size());
}
// DenseRange(0, 2) registers the arguments 0, 1 and 2, one per case.
BENCHMARK(BM_Parts)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// What opening costs beyond the colouring: putting the text in, colouring it.
void BM_SetTextAndPaint(benchmark::State& state) {
  const std::string page = MakePage(std::size_t(state.range(0)) << 20);
  AppFlag().IsTagBold = false;
  auto ed = std::make_unique<TRichEditVx>();
  ed->resize(900, 700);
  ed->show();
  for (auto _ : state) {
    ed->SetText(page);
    PaintSource(ed.get());
    ed->viewport()->repaint();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
// Recolouring a page that is coloured already (the recolour command).
void BM_Recolour(benchmark::State& state) {
  const std::string page = MakePage(std::size_t(state.range(0)) << 20);
  AppFlag().IsTagBold = false;
  auto ed = std::make_unique<TRichEditVx>();
  ed->resize(900, 700);
  ed->show();
  ed->SetText(page);
  // Coloured once before the loop, so every timed pass recolours text that is coloured already.
  PaintSource(ed.get());
  for (auto _ : state) {
    PaintSource(ed.get());
    ed->viewport()->repaint();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
// Registered before BM_SetTextAndPaint, so it runs first.
BENCHMARK(BM_Recolour)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_SetTextAndPaint)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Unknown arguments end the run with exit code 1 before any benchmark starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
