// tavix-cli detect / normalize / convert: the encoding core from the command
// line, for scripts and for measuring it on real files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"

namespace {

int Usage(const char* command, const std::string& what) {
  std::fprintf(stderr, "tavix-cli %s: %s\n", command, what.c_str());
  return cli::kUsageError;
}

// Splits arguments into files; "--" ends the options. Every other argument
// starting with '-' is an unknown option for these commands.
bool OnlyFiles(const char* command, const std::vector<std::string>& args,
               std::vector<std::string>& files) {
  bool options = true;
  for (const auto& a : args) {
    if (options && a == "--") {
      options = false;
    } else if (options && a.size() > 1 && a[0] == '-') {
      Usage(command, "unknown option '" + a + "'");
      return false;
    } else {
      files.push_back(a);
    }
  }
  return true;
}

bool WriteAll(const std::string& data) {
  if ((data.empty() || std::fwrite(data.data(), 1, data.size(), stdout) == data.size()) &&
      std::fflush(stdout) == 0)
    return true;
  std::fprintf(stderr, "tavix-cli: standard output: %s\n", std::strerror(errno));
  return false;
}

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
    const char* name =
        IsBinaryText(text) ? KanjiCodeName(kcBinary) : KanjiCodeName(DetectKanjiCode(text));
    out.append(name).append("\t").append(path).append("\n");
  }
  if (!WriteAll(out)) return cli::kUsageError;
  return status;
}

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

int Convert(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  std::string to;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--to") {
      if (i + 1 == args.size()) return Usage("convert", "--to needs sjis, euc or jis");
      to = args[++i];
    } else if (args[i].rfind("--to=", 0) == 0) {
      to = args[i].substr(5);
    } else {
      rest.push_back(args[i]);
    }
  }
  std::vector<std::string> files;
  if (!OnlyFiles("convert", rest, files)) return cli::kUsageError;
  int target;
  if (to == "sjis")
    target = scSJIS;
  else if (to == "euc")
    target = scEUC;
  else if (to == "jis")
    target = scJisB;
  else if (to.empty())
    return Usage("convert", "missing --to sjis|euc|jis");
  else
    return Usage("convert", "unknown target '" + to + "' (sjis, euc or jis)");
  if (files.size() != 1)
    return Usage("convert", "expects one file (usage: convert --to sjis|euc|jis FILE)");
  cli::InputFile input;
  if (!input.Open(files[0])) return cli::kUsageError;
  return WriteAll(ConvertKanjiCode(input.View(), target)) ? 0 : cli::kUsageError;
}

const cli::CliRegistration kDetect(
    {"detect", "detect FILE...   encoding of each file (EUC, SJIS, JIS, UTF-8, Binary)", Detect});
const cli::CliRegistration kNormalize(
    {"normalize", "normalize FILE   the text as Shift_JIS with CR LF on stdout", Normalize});
const cli::CliRegistration kConvert(
    {"convert", "convert --to sjis|euc|jis FILE   the text in another encoding on stdout",
     Convert});

}  // namespace
