// Large pages in the whole program (the window wired as tavix wires it, the
// grammar check attached): opening a page up to its first coloured screen,
// typing into it with real key events, and a huge report in the error list.
//
// Times of the main thread are its own CPU time (the check runs beside it
// on the other core), except the open, which is wall time to the screen.
//
// Pages: generated Japanese markup by default; with TAVIX_BENCH_PAGES set
// to a folder holding real1.html and real10.html (Shift_JIS, for instance
// from bench/check/make_real_page.sh), those instead.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "app/Wiring.h"
#include "check/GCheckThread.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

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
  QString page = QString::fromUtf8(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
      "<html lang=\"ja\">\n<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n"
      "<title>表示テスト ページ</title>\n</head>\n<body bgcolor=\"#FFFFFF\">\n");
  std::size_t k = 0;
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
    size += std::size_t(enc::SjisLength(block));
    page += block;
  }
  page += QStringLiteral("</body>\n</html>\n");
  page.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return enc::EncodeSjis(page);
}

// The program's window, shown and active, over settings of its own.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    form->resize(1200, 850);
    form->show();
    if (!QTest::qWaitForWindowActive(form)) qWarning("the window did not become active");
  }
  QString Page(int mb) {
    const QByteArray dir = qgetenv("TAVIX_BENCH_PAGES");
    if (!dir.isEmpty()) return QString::fromLocal8Bit(dir) + QStringLiteral("/real%1.html").arg(mb);
    const QString name = QStringLiteral("page%1.html").arg(mb);
    if (!QFile::exists(fx.Path(name)))
      fx.WriteFile(name, Bytes(MakePage(std::size_t(mb) << 20)));
    return fx.Path(name);
  }
  // Lets a running check end and its results land.
  void Settle() {
    for (int i = 0; i < 200 && AppFlag().CheckRunning; ++i) QTest::qWait(10);
    QApplication::processEvents();
  }
  void CloseAll() {
    Settle();
    // Typed pages are thrown away: "do not save" to every question.
    for (int guard = 0; form->DocCount() > 0 && guard < 100; ++guard) {
      fx.prompt->answers.push_back(QMessageBox::No);
      form->FileClose1Execute();
    }
    fx.prompt->answers.clear();
    QApplication::processEvents();
  }
};

TProgram& Program() {
  static TProgram* p = new TProgram;
  return *p;
}

// From the open command's own step to the first coloured screen painted.
void BM_OpenToColouredScreen(benchmark::State& state) {
  TProgram& p = Program();
  const QString page = p.Page(int(state.range(0)));
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    p.form->FileOpenProc(page);
    p.form->Host().ActiveEditor()->viewport()->repaint();
    state.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
    state.PauseTiming();
    p.CloseAll();
    state.ResumeTiming();
  }
  state.counters["MB"] = double(QFile(page).size()) / (1 << 20);
}
BENCHMARK(BM_OpenToColouredScreen)
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Keys typed into the middle of an open coloured page, in text between
// tags, each followed by 50 ms of the event loop (checks start, finish and
// publish meanwhile, the screen repaints). The time is main-thread CPU
// per key.
void TypeKeys(benchmark::State& state, const char* keys) {
  TProgram& p = Program();
  p.form->FileOpenProc(p.Page(int(state.range(0))));
  TRichEditVx* ed = p.form->Host().ActiveEditor();
  const std::string text = ed->Text();
  std::size_t at = text.find("</p>", text.size() / 2);
  if (at == std::string::npos) at = text.size() / 2;
  ed->SetSelStart(int(at));
  ed->ScrollCaret();
  ed->setFocus();
  p.Settle();
  int typed = 0;
  const int perRound = int(std::strlen(keys));
  for (auto _ : state) {
    const double cpu = ThreadCpuSeconds();
    for (const char* k = keys; *k; ++k) {
      QWidget* to = QApplication::focusWidget();
      if (*k == '\n')
        QTest::keyClick(to, Qt::Key_Return);
      else if (*k == '\b')
        QTest::keyClick(to, Qt::Key_Backspace);
      else
        QTest::keyClick(to, *k);
      QTest::qWait(50);
      ++typed;
    }
    state.SetIterationTime((ThreadCpuSeconds() - cpu) / perRound);
  }
  state.counters["keys"] = typed;
  p.CloseAll();
}

void BM_TypeLetters(benchmark::State& state) {
  TypeKeys(state, "abcdefghij");
}
// TAVIX_BENCH_ROUNDS=n types n rounds of ten keys instead of two (for
// profiling the typing alone).
int TypingRounds() {
  const int n = qEnvironmentVariableIntValue("TAVIX_BENCH_ROUNDS");
  return n > 0 ? n : 2;
}
BENCHMARK(BM_TypeLetters)
    ->Arg(10)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(TypingRounds());

// Letters, line breaks and corrections: the kind of editing step changes,
// so undo snapshots are taken along the way.
void BM_TypeLines(benchmark::State& state) {
  TypeKeys(state, "abc\ndef\b\nghi");
}
BENCHMARK(BM_TypeLines)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(TypingRounds());

// A report of 300,000 lines published into the error list, then the view
// scrolled to its end and a line there double-clicked.
void BM_HugeReportToErrorList(benchmark::State& state) {
  TProgram& p = Program();
  p.form->FileOpenProc(p.Page(1));
  p.Settle();
  auto* check = p.form->findChild<check::TGrammarCheck*>();
  check::TCheckResult result;
  const std::string message = enc::EncodeSjis(QStringLiteral("：閉じタグがありません"));
  for (int i = 0; i < 300000; ++i) {
    // Appended piece by piece (GCC 12 warns falsely about a chain of +).
    result.ReportText += '<';
    result.ReportText += std::to_string(i % 97);
    result.ReportText += '>';
    result.ReportText += message;
    result.ReportText += '(';
    result.ReportText += std::to_string(i * 7);
    result.ReportText += ")\r";
  }
  int flip = 0;
  for (auto _ : state) {
    // A different report each time, as after an edit.
    result.ReportText[1] = char('0' + (flip++ % 10));
    const double cpu = ThreadCpuSeconds();
    check->PublishResults(result, "page.html");
    QApplication::processEvents();
    state.SetIterationTime(ThreadCpuSeconds() - cpu);
  }
  p.CloseAll();
}
BENCHMARK(BM_HugeReportToErrorList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavix"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
