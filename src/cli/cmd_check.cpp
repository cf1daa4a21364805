// tavix-cli check: the grammar checker on a Shift_JIS file.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "check/GCheckCore.h"
#include "cli/Command.h"
#include "encoding/SjisCodec.h"
#include "tags/ElementData.h"

namespace {

std::string ExeFolder() {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) return ".";
  buf.resize(static_cast<size_t>(n));
  size_t slash = buf.rfind('/');
  return slash == std::string::npos ? std::string(".") : buf.substr(0, slash);
}

// The element lines of the shipped ElementList.dat (lines that
// hold "+"); none when the file is missing.
std::vector<std::string> LoadElementLines() {
  std::vector<std::string> lines;
  const std::string path = tags::ElementListPath(ExeFolder());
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

// True when every line break of the text is CR LF (the text holds a CR).
bool AllCrLf(std::string_view text) {
  const size_t n = text.size();
  if (n == 0) return true;
  if (text[0] == '\n' || text[n - 1] == '\r') return false;
  // One pass without branches, which the compiler vectorises.
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
  unsigned bad = 0;
  for (size_t i = 1; i < n; ++i) bad |= unsigned(t[i] == '\n') ^ unsigned(t[i - 1] == '\r');
  return bad == 0;
}

// The editor holds CR LF: lone CR or LF become CR LF so that positions are
// the editor's. The text itself when it needs no change, else the text
// converted into `buffer`.
std::string_view ToCrLf(std::string_view text, cli::BigBuffer& buffer) {
  if (std::memchr(text.data(), '\r', text.size()) == nullptr) {
    // LF only, as most files written on this system: copy line by line.
    const size_t lfs = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (lfs == 0) return text;
    char* const begin = buffer.Allocate(text.size() + lfs);
    char* o = begin;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      const char* stop = lf ? lf : end;
      std::memcpy(o, p, static_cast<size_t>(stop - p));
      o += stop - p;
      if (!lf) break;
      *o++ = '\r';
      *o++ = '\n';
      p = lf + 1;
    }
    return {begin, text.size() + lfs};
  }
  if (AllCrLf(text)) return text;
  // Lone CRs: at most one more byte per byte.
  char* const begin = buffer.Allocate(2 * text.size());
  char* out = begin;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      *out++ = '\r';
      *out++ = '\n';
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      *out++ = text[i];
    }
  }
  return {begin, static_cast<size_t>(out - begin)};
}

// One output line, Shift_JIS as it is (--raw) or as UTF-8.
void PutLine(std::string& out, std::string_view sjis, bool raw) {
  if (raw) {
    out.append(sjis);
  } else {
    const QByteArray utf8 = enc::DecodeSjis(sjis).toUtf8();
    out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
  }
  out.push_back('\n');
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
  cli::InputFile input;
  if (!input.Open(file)) return cli::kUsageError;
  cli::BigBuffer converted;
  in.SourceText = ToCrLf(input.View(), converted);
  in.ElementLines = LoadElementLines();
  const size_t slash = file.rfind('/');
  in.FileTitle = slash == std::string::npos ? file : file.substr(slash + 1);

  const check::TCheckResult r = check::RunGrammarCheck(in);

  std::string out;
  for (const std::string& line : check::SplitReportLines(r.ReportText)) PutLine(out, line, raw);

  const check::TReport& rep = r.WorkingReport;
  out += "-- structure: " + std::to_string(rep.Count) + (rep.Count == 1 ? " item\n" : " items\n");
  for (int i = 0; i < rep.Count; ++i) {
    std::string_view item = rep.Items[i];
    if (!item.empty() && item.back() == '\r') item.remove_suffix(1);
    std::string line = check::ItemKindName(rep.Kinds[i]);
    line += '\t';
    line += std::to_string(rep.Positions[i]);
    line += '\t';
    line.append(item);
    PutLine(out, line, raw);
  }
  std::string label = "-- document type: ";
  label += check::DocTypeLabelFor(r.DocTypeText, r.HtmlDocType);
  PutLine(out, label, raw);
  return cli::WriteStdout(out, "check") ? 0 : 1;
}

const cli::CliRegistration kCheck{cli::Command{
    "check", "check [--all] [--no-brackets] [--no-unknown] [--no-quotes] [--raw] FILE", RunCheck}};

}  // namespace
