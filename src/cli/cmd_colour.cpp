// tavix-cli colour: the syntax colouring runs of a Shift_JIS file.
//
// Output, one run per line, tab-separated:
//   START <TAB> END <TAB> ROLE [<TAB> bold]
// START and END are byte offsets, END exclusive; ROLE is one of text,
// element, attribute, value, doctype, comment. Nothing is printed when the
// text would be left uncoloured (no "<" in it, or --simple).
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "cli/Command.h"
#include "tags/TagPaint.h"

namespace {

// Fast unsigned decimal, two digits at a time; a 10 MB page gives millions
// of numbers.
char* PutNumber(char* out, std::size_t v) {
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char tmp[24];
  char* p = tmp + sizeof tmp;
  while (v >= 100) {
    std::size_t r = v % 100;
    v /= 100;
    p -= 2;
    std::memcpy(p, kPairs + 2 * r, 2);
  }
  if (v >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * v, 2);
  } else {
    *--p = static_cast<char>('0' + v);
  }
  std::size_t len = static_cast<std::size_t>(tmp + sizeof tmp - p);
  std::memcpy(out, p, len);
  return out + len;
}

char* PutText(char* out, const char* s) {
  while (*s) *out++ = *s++;
  return out;
}

int RunColour(const std::vector<std::string>& args) {
  tags::TPaintSettings settings;
  std::string path;
  for (const std::string& a : args) {
    if (a == "--bold") {
      settings.IsTagBold = true;
    } else if (a == "--simple") {
      settings.SimpleMode = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      std::fprintf(stderr, "tavix-cli: colour: unknown option '%s'\n", a.c_str());
      return cli::kUsageError;
    } else if (path.empty()) {
      path = a;
    } else {
      std::fprintf(stderr, "tavix-cli: colour: one FILE expected\n");
      return cli::kUsageError;
    }
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: tavix-cli colour [--bold] [--simple] FILE\n");
    return cli::kUsageError;
  }
  cli::InputFile input;
  if (!input.Open(path)) return cli::kUsageError;
  const std::string_view text = input.View();

  // Runs go straight to the output buffer: a large page gives millions.
  constexpr std::size_t kChunk = 1 << 16;
  std::vector<char> buf(kChunk + 128);
  char* out = buf.data();
  tags::ForEachPaintRun(text, settings, [&](const tags::TPaintRun& r) {
    out = PutNumber(out, r.Start);
    *out++ = '\t';
    out = PutNumber(out, std::size_t(r.Start) + r.Length);
    *out++ = '\t';
    out = PutText(out, tags::PaintRoleName(r.Role));
    if (r.Bold) out = PutText(out, "\tbold");
    *out++ = '\n';
    if (static_cast<std::size_t>(out - buf.data()) >= kChunk) {
      cli::PutStdout({buf.data(), static_cast<std::size_t>(out - buf.data())});
      out = buf.data();
    }
  });
  const std::size_t rest = static_cast<std::size_t>(out - buf.data());
  return cli::WriteStdout({buf.data(), rest}, "colour") ? 0 : 1;
}

const cli::CliRegistration kColour{{
    "colour",
    "colour [--bold] [--simple] FILE   colouring runs: START<TAB>END<TAB>ROLE[<TAB>bold] per line "
    "(byte offsets, END exclusive; ROLE text|element|attribute|value|doctype|comment; "
    "--bold: IsTagBold on, --simple: SimpleMode on)",
    RunColour,
}};

}  // namespace
