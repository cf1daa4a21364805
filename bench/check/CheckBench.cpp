// Throughput of the grammar checker's scan on a generated Japanese page,
// and on a real page when one is named. Compiled as CP932: the Japanese
// literals are Shift_JIS, as in the editor.
//
//   check_bench                         run the benchmarks
//   check_bench --page=PATH [--elements=ElementList.dat] [benchmark flags]
//                                       also check that Shift_JIS page (brought
//                                       to CR LF as the editor holds it) with
//                                       the element lines of the named data
//   check_bench --write-page=PATH [MB]  write the page (default 10 MB) for
//                                       comparing tavix-cli check with tidy
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/GCheckCore.h"

namespace {

std::vector<std::string> ElementLines() {
  static const char* const kNames[] = {
      "a",          "abbr",     "acronym", "address", "area",     "b",      "base",   "big",
      "blockquote", "body",     "br",      "button",  "caption",  "center", "cite",   "code",
      "col",        "colgroup", "dd",      "del",     "dfn",      "div",    "dl",     "dt",
      "em",         "fieldset", "font",    "form",    "h1",       "h2",     "h3",     "h4",
      "h5",         "h6",       "head",    "hr",      "html",     "i",      "iframe", "img",
      "input",      "ins",      "kbd",     "label",   "legend",   "li",     "link",   "map",
      "meta",       "noscript", "object",  "ol",      "optgroup", "option", "p",      "param",
      "pre",        "q",        "s",       "samp",    "script",   "select", "small",  "span",
      "strike",     "strong",   "style",   "sub",     "sup",      "table",  "tbody",  "td",
      "textarea",   "tfoot",    "th",      "thead",   "title",    "tr",     "tt",     "u",
      "ul",         "var"};
  std::vector<std::string> lines;
  for (const char* n : kNames) lines.push_back(std::string("+") + n + "&e3N3$s*e*@");
  return lines;
}

// A page of repeated sections with Japanese prose, the usual tags, a few
// unquoted attributes and comments, CR LF line breaks.
std::string MakePage(size_t bytes) {
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html "
      "lang=\"ja\">\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
      "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
      "<link rel=\"stylesheet\" href=\"style.css\">\r\n<title>性能測定用の日本語ページ</title>\r\n"
      "</head>\r\n<body>\r\n";
  for (int i = 0; page.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    page += "<h2 id=\"sec" + n + "\">第" + n + "章　見出しのテキスト</h2>\r\n";
    page +=
        "<p class=\"body\">日本語の本文がここに入ります。これは性能を測るための文章で、全角の文字と"
        "<a href=\"page" +
        n +
        ".html\">リンク</a>を含みます。<br>\r\n"
        "改行のあとに続く文章も、ひらがな・カタカナ・漢字を混ぜて書かれています。"
        "ソフトウェアの表示、データの保存、能力の評価。</p>\r\n";
    page += "<!-- 節" + n + "の終わり -->\r\n";
    page += "<img src=\"images/pic" + std::to_string(i % 50) + ".gif\" alt=\"写真" + n +
            "\" width=\"100\" height=\"80\">\r\n";
    page += "<div style=\"background: url(bg" + std::to_string(i % 10) +
            ".png)\"><span class=\"note\">注釈：" + n + "番目の項目</span></div>\r\n";
    page += "<ul><li>項目一</li><li>項目二</li><li>項目三</li></ul>\r\n";
    page += "<table border=1><tr><td>セル</td><td>値 " + n + "</td></tr></table>\r\n";
  }
  page += "</body>\r\n</html>\r\n";
  return page;
}

void BM_Check(benchmark::State& state) {
  const std::string page = MakePage(static_cast<size_t>(state.range(0)) << 20);
  check::TCheckInput in;
  in.SourceText = page;
  in.ElementLines = ElementLines();
  in.IndispensableTagCheck = true;
  size_t lines = 0;
  for (auto _ : state) {
    check::TCheckResult r = check::RunGrammarCheck(in);
    lines = r.ReportText.size();
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
  state.counters["report_bytes"] = static_cast<double>(lines);
}
BENCHMARK(BM_Check)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Minified script outside any <script> element: every "<" opens a "tag"
// that runs to a ">" far away, so tag texts overlap. The scan must stay
// linear here too.
void BM_CheckStrayLessThans(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
  std::string page;
  while (page.size() < bytes) {
    for (int i = 0; i < 2000; ++i) page += "for(i=0;i<n;i++){if(a[i]<b&&c<d){x=y;}}";
    page += ">\r\n";
  }
  check::TCheckInput in;
  in.SourceText = page;
  in.ElementLines = ElementLines();
  for (auto _ : state) benchmark::DoNotOptimize(check::RunGrammarCheck(in));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_CheckStrayLessThans)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ToCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\r\n";
      ++i;
    } else if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> ElementLinesOfFile(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('+') != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// A real page, with the default switches of the settings.
void BM_CheckPage(benchmark::State& state, const std::string& page,
                  const std::vector<std::string>& elements) {
  check::TCheckInput in;
  in.SourceText = page;
  in.ElementLines = elements;
  size_t lines = 0;
  for (auto _ : state) {
    check::TCheckResult r = check::RunGrammarCheck(in);
    lines = r.ReportText.size();
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
  state.counters["report_bytes"] = static_cast<double>(lines);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strncmp(argv[1], "--write-page=", 13) == 0) {
    const size_t mb = argc >= 3 ? std::strtoul(argv[2], nullptr, 10) : 10;
    const std::string page = MakePage(mb << 20);
    FILE* f = std::fopen(argv[1] + 13, "wb");
    if (!f || std::fwrite(page.data(), 1, page.size(), f) != page.size() || std::fclose(f) != 0) {
      std::perror(argv[1] + 13);
      return 1;
    }
    return 0;
  }
  // Our own flags are taken out before the library sees the rest.
  std::string pagePath, elementsPath;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--page=", 7) == 0)
      pagePath = argv[i] + 7;
    else if (std::strncmp(argv[i], "--elements=", 11) == 0)
      elementsPath = argv[i] + 11;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  static std::string page;
  static std::vector<std::string> elements;
  if (!pagePath.empty()) {
    page = ToCrLf(ReadFile(pagePath));
    if (page.empty()) {
      std::fprintf(stderr, "check_bench: %s: empty or unreadable\n", pagePath.c_str());
      return 1;
    }
    elements = elementsPath.empty() ? ElementLines() : ElementLinesOfFile(elementsPath);
    benchmark::RegisterBenchmark("BM_CheckPage", BM_CheckPage, page, elements)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
