// Colouring speed on a generated Japanese page of 1 MB and 10 MB.
//
//   tags_paint_bench                       run the benchmarks
//   tags_paint_bench --write-page FILE MB  write the page (Shift_JIS, CR LF)
//                                          for timing tavix-cli against
//                                          other highlighters
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tags/TagPickup.h"

namespace {

// A page of ordinary Japanese markup: paragraphs with inline tags, links,
// a table, lists, images, comments; about half the bytes are text.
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
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
      "<html lang=\"ja\">\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
      "<title>表示テスト ページ</title>\r\n"
      "<link rel=\"stylesheet\" href=\"style.css\" type=\"text/css\">\r\n"
      "</head>\r\n<body bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n";
  std::size_t k = 0;
  while (page.size() < bytes) {
    auto s = [&] { return kSentences[k++ % std::size(kSentences)]; };
    page += "<!-- 第" + std::to_string(k) + "節 -->\r\n";
    page += "<h2 id=\"s" + std::to_string(k) + "\">" + s() + "</h2>\r\n";
    page += "<p class=\"body\">" + std::string(s()) + s() + "<br>\r\n" + s() + "<a href=\"page" +
            std::to_string(k) + ".html\" target=_blank>" + s() + "</a>" + s() + "</p>\r\n";
    page +=
        "<table border=1 cellpadding='2' width=\"100%\">\r\n"
        "  <tr><th>項目</th><td align=\"right\">" +
        std::string(s()) + "</td></tr>\r\n</table>\r\n";
    page +=
        "<ul>\r\n  <li>" + std::string(s()) + "</li>\r\n  <li><b>" + s() + "</b></li>\r\n</ul>\r\n";
    page += "<img src=\"img/photo" + std::to_string(k) +
            ".jpg\" alt=\"写真\" width=\"120\" height=\"90\">\r\n";
  }
  page += "</body>\r\n</html>\r\n";
  return page;
}

void BM_PaintRuns(benchmark::State& state) {
  std::string page = MakePage(static_cast<std::size_t>(state.range(0)) << 20);
  tags::TPaintSettings settings;
  settings.IsTagBold = state.range(1) != 0;
  std::size_t runs = 0;
  for (auto _ : state) {
    auto r = tags::PaintRuns(page, settings);
    runs = r.size();
    benchmark::DoNotOptimize(r.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_PaintRuns)
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->ArgNames({"MB", "bold"})
    ->Unit(benchmark::kMillisecond);

// The same with the caller's run vector reused (a recolour of an open page).
void BM_PaintRunsReused(benchmark::State& state) {
  std::string page = MakePage(static_cast<std::size_t>(state.range(0)) << 20);
  tags::TPaintSettings settings;
  std::vector<tags::TPaintRun> runs;
  for (auto _ : state) {
    tags::PaintRuns(page, settings, runs);
    benchmark::DoNotOptimize(runs.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_PaintRunsReused)->Arg(1)->Arg(10)->ArgName("MB")->Unit(benchmark::kMillisecond);

void BM_PickupTagAt(benchmark::State& state) {
  std::string page = MakePage(1 << 20);
  tags::TPickedTag picked;
  std::size_t pos = 0;
  for (auto _ : state) {
    pos = (pos + 7919) % page.size();
    benchmark::DoNotOptimize(tags::PickupTagAt(page, pos, picked));
  }
}
BENCHMARK(BM_PickupTagAt);

// Whether a key in the middle of the page is typed in a script, a style
// sheet or a comment: read back from the key over the whole page (no
// script or style before it), and through the cache after an edit just
// before the key (what Enter, "<" and ">" ask while typing).
void BM_RawContextWholePage(benchmark::State& state) {
  const std::string page = MakePage(static_cast<std::size_t>(state.range(0)) << 20);
  const std::size_t at = page.find("</p>", page.size() / 2);
  for (auto _ : state) benchmark::DoNotOptimize(tags::RawContextAt(page, 0, at));
}
BENCHMARK(BM_RawContextWholePage)->Arg(1)->Arg(10)->ArgName("MB")->Unit(benchmark::kMicrosecond);

void BM_RawContextCacheAfterEdit(benchmark::State& state) {
  const std::string page = MakePage(static_cast<std::size_t>(state.range(0)) << 20);
  const std::size_t at = page.find("</p>", page.size() / 2);
  const auto read = [&page](std::size_t from, std::size_t length) {
    return page.substr(from, length);
  };
  tags::TRawContextCache cache;
  cache.At(at, page.size(), read);  // a page is read through once
  std::size_t key = 0;
  for (auto _ : state) {
    key = (key + 257) % tags::TRawContextCache::kDefaultStep;  // anywhere in a step
    cache.TextChanged(at + key);
    benchmark::DoNotOptimize(cache.At(at + key + 1, page.size(), read));
  }
}
BENCHMARK(BM_RawContextCacheAfterEdit)
    ->Arg(1)
    ->Arg(10)
    ->ArgName("MB")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write-page") == 0) {
    std::string page = MakePage(static_cast<std::size_t>(std::atof(argv[3]) * (1 << 20)));
    FILE* f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(page.data(), 1, page.size(), f) != page.size() || std::fclose(f) != 0) {
      std::perror(argv[2]);
      return 2;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
