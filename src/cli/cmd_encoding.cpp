// tavix-cli detect / normalize / convert / resave: the encoding core from
// the command line, for scripts and for measuring it on real files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"
#include "encoding/TextFile.h"
#include "encoding/Transcode.h"

namespace {

int Usage(const char* command, const std::string& what) {
  std::fprintf(stderr, "tavix-cli %s: %s\n", command, what.c_str());
  return cli::kUsageError;
}

// Splits arguments into files; "--" ends the options. Every other argument
// starting with '-' is an unknown option for these commands.
bool OnlyFiles(const char* command, const std::vector<std::string>& args,
               std::vector<std::string>& files) {
  // Once a "--" has been seen, every later argument is a file, even one starting with '-'. The
  // "--" itself is never added to files. A lone "-" has size 1, so it always counts as a file.
  bool options = true;
  for (const auto& a : args) {
    if (options && a == "--") {
      options = false;
    } else if (options && a.size() > 1 && a[0] == '-') {
      // The value Usage returns is dropped here. The caller turns the false into kUsageError.
      Usage(command, "unknown option '" + a + "'");
      return false;
    } else {
      files.push_back(a);
    }
  }
  return true;
}

// Takes "--to X" / "--to=X" out of args.
bool TakeTarget(const char* command, std::vector<std::string>& args, std::string& to,
                const char* choices) {
  // The arguments that are not consumed collect in rest, which replaces args at the end. The first
  // "--" and everything after it are copied over unchanged, so OnlyFiles still sees the separator.
  // A repeated --to overwrites the earlier one. For example, {"--to", "euc", "a.txt"} gives to =
  // "euc" and args = {"a.txt"}. A bare "--to=" leaves to empty, and the caller reports that as a
  // missing target.
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      rest.insert(rest.end(), args.begin() + long(i), args.end());
      break;
    }
    if (args[i] == "--to") {
      // A "--to" given as the last argument has no value to take.
      if (i + 1 == args.size()) {
        Usage(command, std::string("--to needs ") + choices);
        return false;
      }
      to = args[++i];
    } else if (args[i].rfind("--to=", 0) == 0) {
      // substr(5) skips the five characters of "--to=".
      to = args[i].substr(5);
    } else {
      rest.push_back(args[i]);
    }
  }
  args = std::move(rest);
  return true;
}

// fwrite is skipped for empty data, but fflush still runs, so a failure from output buffered
// earlier is still reported. On any failure the message uses the current errno.
bool WriteAll(const std::string& data) {
  if ((data.empty() || std::fwrite(data.data(), 1, data.size(), stdout) == data.size()) &&
      std::fflush(stdout) == 0)
    return true;
  std::fprintf(stderr, "tavix-cli: standard output: %s\n", std::strerror(errno));
  return false;
}

// Any code other than EUC, JIS and UTF-8 gives "Shift_JIS", kcSJIS included.
const char* EncodingName(int code) {
  switch (code) {
    case kcEUC:
      return "EUC-JP";
    case kcJIS:
      return "JIS";
    case kcUTF8:
      return "UTF-8";
    default:
      return "Shift_JIS";
  }
}

// "line L, column C" of an editor position in Shift_JIS text with CR LF
// breaks; columns count characters.
std::string Where(std::string_view text, size_t pos) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < pos && i < text.size();) {
    const unsigned b = uint8_t(text[i]);
    if (b == '\n' || (b == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) {
      ++line;
      column = 1;
      ++i;
      continue;
    }
    // A lead byte is taken together with its trail byte, so one double-byte character counts as
    // one column. A lead byte at the very end of the text has no trail byte and counts alone.
    const bool pair = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < text.size();
    i += pair ? 2 : 1;
    // Only the CR of a CR LF pair reaches this point, and it adds no column.
    if (b != '\r') ++column;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The one-line message for characters the target cannot hold.
int CannotHold(const char* command, const std::string& path, std::string_view text, size_t count,
               const enc::Unheld& first, const char* target, bool refsHint) {
  // The message gives the count with its plural, the first unheld character as UnheldName spells
  // it, and where that character is. The --refs hint is printed only when refsHint is set.
  std::fprintf(
      stderr, "tavix-cli %s: %s: %zu character%s cannot be written as %s, the first (%s) at %s%s\n",
      command, path.c_str(), count, count == 1 ? "" : "s", target,
      enc::UnheldName(first.ch).c_str(), Where(text, first.pos).c_str(),
      refsHint ? " (--refs writes them as character references)" : "");
  return cli::kCannotHold;
}

// This reports a read that ran out of room for characters outside Shift_JIS. first is an offset
// into text, the text already read, and Where turns it into a line and column.
int TableFull(const char* command, const std::string& path, std::string_view text, int count,
              size_t first) {
  std::fprintf(stderr,
               "tavix-cli %s: %s: %d character%s cannot be held: more than %d different characters "
               "outside Shift_JIS; the first at %s\n",
               command, path.c_str(), count, count == 1 ? "" : "s", enc::HeldChars::kCapacity,
               Where(text, first).c_str());
  return cli::kCannotHold;
}

// A file that fails to open sets status to kUsageError, but the remaining files are still
// examined. The lines collect in out and are written once, in argument order. The same InputFile
// is reused, and each Open drops the previous file.
int Detect(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  if (!OnlyFiles("detect", args, files)) return cli::kUsageError;
  if (files.empty()) return Usage("detect", "no file given (usage: detect FILE...)");
  int status = 0;
  std::string out;
  cli::InputFile input;
  for (const auto& path : files) {
    if (!input.Open(path)) {
      status = cli::kUsageError;
      continue;
    }
    const std::string_view text = input.View();
    // IsBinaryText is tested first, so binary data is named kcBinary rather than given a guess
    // from DetectKanjiCode.
    const char* name =
        IsBinaryText(text) ? KanjiCodeName(kcBinary) : KanjiCodeName(DetectKanjiCode(text));
    out.append(name).append("\t").append(path).append("\n");
  }
  // A failed write overrides any status gathered above.
  if (!WriteAll(out)) return cli::kUsageError;
  return status;
}

// The file is read into a string because NormalizeText rewrites it in place. The summary goes to
// stderr after the text, so stdout holds the text alone.
int Normalize(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  if (!OnlyFiles("normalize", args, files)) return cli::kUsageError;
  if (files.size() != 1) return Usage("normalize", "expects one file (usage: normalize FILE)");
  std::string text;
  if (!cli::ReadWholeFile(files[0], text)) return cli::kUsageError;
  int replaced = 0;
  const TKanjiCode code = NormalizeText(text, &replaced);
  if (!WriteAll(text)) return cli::kUsageError;
  std::fprintf(stderr, "%s\t%d replaced\n", KanjiCodeName(code), replaced);
  return 0;
}

int Convert(const std::vector<std::string>& argv) {
  // args is a copy because TakeTarget edits it. TakeTarget runs before OnlyFiles, so "--to" is not
  // rejected as an unknown option.
  std::vector<std::string> args = argv;
  std::string to;
  if (!TakeTarget("convert", args, to, "sjis, euc or jis")) return cli::kUsageError;
  std::vector<std::string> files;
  if (!OnlyFiles("convert", args, files)) return cli::kUsageError;
  int target;
  if (to == "sjis")
    target = kcSJIS;
  else if (to == "euc")
    target = kcEUC;
  else if (to == "jis")
    target = kcJIS;
  else if (to.empty())
    return Usage("convert", "missing --to sjis|euc|jis");
  else
    return Usage("convert", "unknown target '" + to + "' (sjis, euc or jis)");
  // The file count is checked after the target, so a bad target is reported first.
  if (files.size() != 1)
    return Usage("convert", "expects one file (usage: convert --to sjis|euc|jis FILE)");
  cli::InputFile input;
  if (!input.Open(files[0])) return cli::kUsageError;
  std::string_view bytes = input.View();
  // The file's encoding as detect says it; binary data and text already in
  // the target pass unchanged. Line breaks are kept as they are.
  if (IsBinaryText(bytes)) return WriteAll(std::string(bytes)) ? 0 : cli::kUsageError;
  // When DetectBom gives 4, the source is UTF-8 and three leading bytes are dropped. Otherwise
  // detection decides the source.
  int source = kcUTF8;
  if (DetectBom(bytes) == 4)
    bytes.remove_prefix(3);
  else
    source = DetectKanjiCode(bytes);
  // This writes input.View(), the bytes as they were read, not the shortened bytes.
  if (source == target) return WriteAll(std::string(input.View())) ? 0 : cli::kUsageError;
  // held gathers the characters outside Shift_JIS that are met while reading, so that the write
  // can use them. A nonzero read.replaced means they did not all fit.
  enc::HeldChars held(source);
  enc::ReadText read;
  std::string_view sjis = bytes;
  if (source != kcSJIS) {
    read = enc::ReadToSjis(bytes, source, &held);
    if (read.replaced)
      return TableFull("convert", files[0], read.text, read.replaced, read.firstReplaced);
    sjis = read.text;
  }
  // The unheld positions refer to sjis, so sjis is the text given to CannotHold for the line and
  // column.
  const enc::Written w = enc::WriteFromSjis(sjis, &held, target, enc::Unholdable::Report);
  if (w.unheld)
    return CannotHold("convert", files[0], sjis, w.unheld, w.first[0], EncodingName(target), false);
  return WriteAll(w.bytes) ? 0 : cli::kUsageError;
}

// --refs is taken out only before "--". Because "--" is pushed before the break, rest keeps it,
// followed by everything after it. For example, {"--refs", "--", "--refs"} gives refs = true and
// files = {"--refs"}.
int Resave(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  std::string to;
  const char* choices = "sjis, euc, jis, utf8, utf8-bom or same";
  if (!TakeTarget("resave", args, to, choices)) return cli::kUsageError;
  bool refs = false;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--refs")
      refs = true;
    else
      rest.push_back(args[i]);
    if (args[i] == "--") {
      rest.insert(rest.end(), args.begin() + long(i) + 1, args.end());
      break;
    }
  }
  std::vector<std::string> files;
  if (!OnlyFiles("resave", rest, files)) return cli::kUsageError;
  // The checks run in this order: missing target, unknown target, then the file count.
  if (to.empty())
    return Usage("resave", std::string("missing --to ") + "sjis|euc|jis|utf8|utf8-bom|same");
  const char* known[] = {"sjis", "euc", "jis", "utf8", "utf8-bom", "same"};
  if (std::find(std::begin(known), std::end(known), to) == std::end(known))
    return Usage("resave", "unknown target '" + to + "' (" + choices + ")");
  if (files.size() != 1)
    return Usage(
        "resave",
        "expects one file (usage: resave --to sjis|euc|jis|utf8|utf8-bom|same [--refs] FILE)");
  cli::InputFile input;
  if (!input.Open(files[0])) return cli::kUsageError;

  // The editor's open and save, without the editor.
  const enc::OpenedText doc = enc::OpenText(input.View());
  if (doc.format.replaced)
    return TableFull("resave", files[0], doc.text, doc.format.replaced, doc.firstReplaced);
  // format starts from PutCode::Same and is replaced for sjis, euc and jis. For utf8 and utf8-bom
  // only the code and the BOM flag change on that format. The Same format stays as it is for
  // "same", and for a file opened as binary.
  enc::TextFormat format = enc::SaveFormat(doc.format, int(enc::PutCode::Same));
  if (to == "sjis")
    format = enc::SaveFormat(doc.format, int(enc::PutCode::SJIS));
  else if (to == "euc")
    format = enc::SaveFormat(doc.format, int(enc::PutCode::EUC));
  else if (to == "jis")
    format = enc::SaveFormat(doc.format, int(enc::PutCode::JIS));
  else if ((to == "utf8" || to == "utf8-bom") && format.code != kcBinary) {
    format.code = kcUTF8;
    format.bom = to == "utf8-bom";
  }
  const enc::SavedText saved = enc::SaveText(
      doc.text, *doc.held, format, refs ? enc::Unholdable::References : enc::Unholdable::Report);
  // With --refs, unheld characters are written as character references and are not an error.
  if (saved.unheld && !refs)
    return CannotHold("resave", files[0], doc.text, saved.unheld, saved.first[0],
                      EncodingName(format.code), true);
  // Mixed line breaks only bring a warning. The output still uses format.lineBreak throughout.
  if (doc.format.mixedLineBreaks)
    std::fprintf(stderr, "tavix-cli resave: %s: line breaks of more than one kind written as %s\n",
                 files[0].c_str(),
                 format.lineBreak == enc::LineBreak::Lf   ? "LF"
                 : format.lineBreak == enc::LineBreak::Cr ? "CR"
                                                          : "CR LF");
  return WriteAll(saved.bytes) ? 0 : cli::kUsageError;
}

const cli::CliRegistration kDetect(
    {"detect", "detect FILE...   encoding of each file (EUC, SJIS, JIS, UTF-8, Binary)", Detect});
const cli::CliRegistration kNormalize(
    {"normalize", "normalize FILE   the text as Shift_JIS with CR LF on stdout", Normalize});
const cli::CliRegistration kConvert(
    {"convert", "convert --to sjis|euc|jis FILE   the text in another encoding on stdout",
     Convert});
const cli::CliRegistration kResave(
    {"resave",
     "resave --to sjis|euc|jis|utf8|utf8-bom|same [--refs] FILE   the file opened and saved as "
     "the editor does, on stdout",
     Resave});

}  // namespace
