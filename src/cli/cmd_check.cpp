// tavix-cli check: the grammar checker on a Shift_JIS file.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/GCheckCore.h"
#include "cli/Command.h"
#include "encoding/SjisCodec.h"

namespace {

std::string ExeFolder() {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) return ".";
  buf.resize(static_cast<size_t>(n));
  size_t slash = buf.rfind('/');
  return slash == std::string::npos ? std::string(".") : buf.substr(0, slash);
}

// The element lines of ElementList.dat beside the executable (lines that
// hold "+"); none when the file is missing.
std::vector<std::string> LoadElementLines() {
  std::vector<std::string> lines;
  const std::string path = ExeFolder() + "/ElementList.dat";
  if (::access(path.c_str(), R_OK) != 0) return lines;
  std::string data;
  if (!cli::ReadWholeFile(path, data)) return lines;
  size_t i = 0;
  while (i < data.size()) {
    size_t end = data.find_first_of("\r\n", i);
    if (end == std::string::npos) end = data.size();
    std::string_view line(data.data() + i, end - i);
    if (line.find('+') != std::string_view::npos) lines.emplace_back(line);
    i = end + (data.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The editor holds CR LF; bring lone CR or LF to CR LF so that positions
// are the editor's.
std::string ToCrLf(std::string text) {
  bool clean = true;
  for (size_t i = 0; i < text.size() && clean; ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      else
        clean = false;
    } else if (text[i] == '\n') {
      clean = false;
    }
  }
  if (clean) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

void PrintLine(std::string_view sjis, bool raw) {
  if (raw) {
    std::fwrite(sjis.data(), 1, sjis.size(), stdout);
  } else {
    const QByteArray utf8 = enc::DecodeSjis(sjis).toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
  }
  std::fputc('\n', stdout);
}

int RunCheck(const std::vector<std::string>& args) {
  check::TCheckInput in;
  bool raw = false;
  std::string file;
  for (const std::string& a : args) {
    if (a == "--all")
      in.IndispensableTagCheck = true;
    else if (a == "--no-brackets")
      in.ParenthesisCheck = false;
    else if (a == "--no-unknown")
      in.UnknownTagCheck = false;
    else if (a == "--no-quotes")
      in.DbQuot = false;
    else if (a == "--raw")
      raw = true;
    else if (!a.empty() && a[0] == '-' && a != "-") {
      std::fprintf(stderr, "tavix-cli check: unknown option '%s'\n", a.c_str());
      return cli::kUsageError;
    } else if (file.empty()) {
      file = a;
    } else {
      std::fprintf(stderr, "tavix-cli check: only one FILE\n");
      return cli::kUsageError;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr,
                 "usage: tavix-cli check [--all] [--no-brackets] [--no-unknown] [--no-quotes] "
                 "[--raw] FILE\n");
    return cli::kUsageError;
  }
  std::string text;
  if (!cli::ReadWholeFile(file, text)) return cli::kUsageError;
  text = ToCrLf(std::move(text));

  in.SourceText = text;
  in.ElementLines = LoadElementLines();
  const size_t slash = file.rfind('/');
  in.FileTitle = slash == std::string::npos ? file : file.substr(slash + 1);

  const check::TCheckResult r = check::RunGrammarCheck(in);

  for (const std::string& line : check::SplitReportLines(r.ReportText)) PrintLine(line, raw);

  const check::TReport& rep = r.WorkingReport;
  std::printf("-- structure: %d item%s\n", rep.Count, rep.Count == 1 ? "" : "s");
  for (int i = 0; i < rep.Count; ++i) {
    std::string_view item = rep.Items[i];
    if (!item.empty() && item.back() == '\r') item.remove_suffix(1);
    std::string line = check::ItemKindName(rep.Kinds[i]);
    line += '\t';
    line += std::to_string(rep.Positions[i]);
    line += '\t';
    line.append(item);
    PrintLine(line, raw);
  }
  std::string label = "-- document type: ";
  label += check::DocTypeLabelFor(r.DocTypeText);
  PrintLine(label, raw);
  return 0;
}

const cli::CliRegistration kCheck{cli::Command{
    "check", "check [--all] [--no-brackets] [--no-unknown] [--no-quotes] [--raw] FILE", RunCheck}};

}  // namespace
