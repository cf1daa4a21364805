// Runs the built tavix-cli (path in TAVIX_CLI) on small files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace std::string_literals;

namespace {

// A folder of this run's own: the file names below are fixed, and two runs of the
// suite at once must not read each other's output.
struct RunDir {
  // Starts as the mkdtemp template; mkdtemp overwrites the six X's in place, so after success it
  // names the new folder.
  std::string path;
  RunDir() : path(testing::TempDir() + "/enc_cli_XXXXXX") {
    // data() gives the writable buffer mkdtemp needs (C++17); if creation fails, the run falls
    // back to the shared temp folder itself.
    if (!mkdtemp(path.data())) path = testing::TempDir();
  }
  ~RunDir() {
    // Removes only a folder this run created, so the fallback never deletes the shared temp
    // folder.
    if (path != testing::TempDir()) std::filesystem::remove_all(path);
  }
};

// The static is built on first use and destroyed at exit, so all tests share one folder, and a
// later Write of the same name replaces the earlier file.
std::string Dir() {
  static const RunDir dir;
  return dir.path;
}

// Binary mode keeps "\r\n" and high bytes exactly as given; the temporary ofstream is closed at
// the end of its statement, so the file is complete before the path is returned.
std::string Write(const std::string& name, const std::string& bytes) {
  std::string path = Dir() + "/enc_cli_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct CliRun {
  int status;
  std::string out, err;
};

// The binary path and both redirect targets are single-quoted here, but args is pasted as is, so
// callers quote their own file paths. Every call reuses the same two capture files, which is why
// both are read back before returning.
CliRun Cli(const std::string& args) {
  const char* cli = std::getenv("TAVIX_CLI");
  // EXPECT rather than ASSERT because this helper returns a value; the next line then returns -1,
  // so the caller's checks fail instead of an empty command being run.
  EXPECT_NE(cli, nullptr) << "TAVIX_CLI is not set";
  if (!cli) return {-1, "", ""};
  const std::string out = Dir() + "/enc_cli_stdout", err = Dir() + "/enc_cli_stderr";
  int raw = std::system(
      (std::string("'") + cli + "' " + args + " >'" + out + "' 2>'" + err + "'").c_str());
  // std::system returns a wait status: WEXITSTATUS gives the code only after a normal exit, and a
  // run ended by a signal reports -1.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

}  // namespace

// All five files go to one detect call, which must print one NAME<TAB>path line per file, in
// argument order.
TEST(CliEncoding, Detect) {
  const std::string s = Write("s.html", "<p>\x82\xA0\x82\xA2</p>\r\n");
  const std::string e = Write("e.html", "<p>\xA4\xA2\xA4\xA4</p>\n");
  const std::string j = Write("j.html", "<p>\x1B$B$\"$$\x1B(B</p>\n");
  const std::string u = Write("u.html", "<p>\xE3\x81\x82</p>\n");
  const std::string b = Write("b.bin", "\xFF\xFEx\x01");
  CliRun r = Cli("detect '" + s + "' '" + e + "' '" + j + "' '" + u + "' '" + b + "'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "SJIS\t" + s + "\nEUC\t" + e + "\nJIS\t" + j + "\nUTF-8\t" + u + "\nBinary\t" +
                       b + "\n");
  EXPECT_EQ(r.err, "");
}

// normalize must drop the BOM, write Shift_JIS with CRLF and turn the one unmappable character
// into "?", reporting the detected encoding and that count on stderr.
TEST(CliEncoding, NormalizeAndConvert) {
  const std::string u = Write("n.html", "\xEF\xBB\xBF<p>\xE3\x81\x82\xC3\xA9</p>\n");
  CliRun r = Cli("normalize '" + u + "'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "<p>\x82\xA0?</p>\r\n");
  EXPECT_EQ(r.err, "UTF-8\t1 replaced\n");

  // Unlike normalize, convert keeps the LF break, and the sjis case expects the input back
  // unchanged.
  const std::string s = Write("c.html", "<p>\x82\xA0</p>\n");
  struct Case {
    const char* to;
    std::string out;
  } cases[] = {
      {"jis", "<p>\x1B$B$\"\x1B(B</p>\n"},
      {"euc", "<p>\xA4\xA2</p>\n"},
      {"sjis", "<p>\x82\xA0</p>\n"},
  };
  for (const auto& c : cases) {
    CliRun cr = Cli(std::string("convert --to ") + c.to + " '" + s + "'");
    EXPECT_EQ(cr.status, 0) << c.to;
    EXPECT_EQ(cr.out, c.out) << c.to;
  }
}

// Each case is a usage or input fault (a missing file, a folder, no file, an unknown option or
// target, a second file), and each must exit 2 with empty stdout.
TEST(CliEncoding, ErrorsExitWithTwo) {
  const std::string s = Write("ok.html", "abc");
  const std::string missing = Dir() + "/enc_cli_missing.html";
  const std::string cases[] = {
      "detect '" + missing + "'",
      "detect '" + Dir() + "'",
      "detect",
      "detect --bogus '" + s + "'",
      "normalize",
      "normalize '" + missing + "'",
      "convert '" + s + "'",
      "convert --to utf8 '" + s + "'",
      "convert --to euc",
      "convert --to euc '" + Dir() + "'",
      "resave",
      "resave '" + s + "'",
      "resave --to latin1 '" + s + "'",
      "resave --to same",
      "resave --to same --bogus '" + s + "'",
      "resave --to same '" + missing + "'",
      "resave --to same '" + s + "' '" + s + "'",
  };
  for (const auto& args : cases) {
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    // Must stop on empty stderr: size() - 1 would then wrap to npos, which find also returns, and
    // the next check would pass.
    ASSERT_FALSE(r.err.empty()) << args;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << ": " << r.err;  // one line
  }
  // The usage forms are only searched for as substrings, so the text around them may change.
  CliRun help = Cli("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* c : {"detect FILE", "normalize FILE", "convert --to sjis|euc|jis FILE",
                        "resave --to sjis|euc|jis|utf8|utf8-bom|same [--refs] FILE"})
    EXPECT_NE(help.out.find(c), std::string::npos) << c;
}

namespace {

// UTF-8 of a code point (the sources here are compiled as Shift_JIS).
std::string Utf8(char32_t u) {
  std::string s;
  // Length by range: one byte below 0x80, two below 0x800, three below 0x10000, else four; 0x1F600
  // gives F0 9F 98 80.
  if (u < 0x80) {
    s += char(u);
  } else if (u < 0x800) {
    s += {char(0xC0 | u >> 6), char(0x80 | (u & 0x3F))};
  } else if (u < 0x10000) {
    s += {char(0xE0 | u >> 12), char(0x80 | (u >> 6 & 0x3F)), char(0x80 | (u & 0x3F))};
  } else {
    s += {char(0xF0 | u >> 18), char(0x80 | (u >> 12 & 0x3F)), char(0x80 | (u >> 6 & 0x3F)),
          char(0x80 | (u & 0x3F))};
  }
  return s;
}

bool OneLine(const std::string& s) {
  // The empty check is needed: on "" both find and size() - 1 give npos.
  return !s.empty() && s.find('\n') == s.size() - 1;
}

}  // namespace

// Five sources times three break forms times with or without a final break make 30 runs, and each
// must print the file byte for byte.
TEST(CliEncoding, ResaveSameKeepsEveryByte) {
  // Each encoding with Japanese, characters outside JIS X 0208 where the
  // encoding has them, "~" and "\", and each line-break form.
  struct Source {
    const char* name;
    std::string line1, line2;
  } sources[] = {
      {"sjis", "<p>\x82\xA0\x82\xA2\xFB\xFC\x8B\xB4 \xB6\xDE\xC0 ~\\</p>",
       "<p>\x87\x40\xFA\x40</p>"},
      {"euc", "<p>\xA4\xA2\xA4\xA4 \x8F\xB0\xA1 \x8E\xB6\x8E\xDE ~\\</p>",
       "<p>\xAD\xA1\xAD\xF0\xF9\xA1</p>"},
      {"utf8", "<p>\xE3\x81\x82\xE3\x81\x84" + Utf8(0x1F600) + Utf8(0x20BB7) + " ~\\</p>",
       "<p>" + Utf8(0xA2) + Utf8(0x2212) + Utf8(0xE000) + Utf8(0xF8FF) + "\xE3\x81\x86</p>"},
      {"utf8bom", "\xEF\xBB\xBF<p>\xE3\x81\x82" + Utf8(0x1F363) + "</p>",
       "<p>" + Utf8(0xE9) + "</p>"},
      {"jis", "<p>\x1B$B$\"$$\x1B(B ~\\</p>", "<p>\x1B$B0!\x1B(B</p>"},
  };
  for (const Source& src : sources) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
      for (bool last : {true, false}) {
        const std::string bytes = src.line1 + eol + src.line2 + (last ? eol : "");
        const std::string path = Write(std::string("same_") + src.name + ".html", bytes);
        const CliRun r = Cli("resave --to same '" + path + "'");
        EXPECT_EQ(r.status, 0) << src.name << r.err;
        // eol[0] is printed as a number (13 or 10) to show which break form failed.
        EXPECT_EQ(r.out, bytes) << src.name << " " << int(eol[0]) << " " << last;
        EXPECT_EQ(r.err, "");
      }
    }
  }
}

TEST(CliEncoding, ResaveToEachEncoding) {
  // あ髙 (FBFC, an IBM extension character: EUC-JP and JIS get its
  // NEC-selected code EEE0, row 92), ｶﾞ, "~".
  const std::string sjis = "<p>\x82\xA0\xFB\xFC</p>\n<p>\xB6\xDE~</p>\n";
  const std::string path = Write("targets.html", sjis);
  struct Case {
    const char* to;
    std::string out;
  } cases[] = {
      {"sjis", sjis},
      {"euc", "<p>\xA4\xA2\xFC\xE2</p>\n<p>\x8E\xB6\x8E\xDE~</p>\n"},
      {"jis", "<p>\x1B$B$\"\x7C\x62\x1B(B</p>\n<p>\x1B$B%,\x1B(B~</p>\n"},
      {"utf8", "<p>\xE3\x81\x82\xE9\xAB\x99</p>\n<p>\xEF\xBD\xB6\xEF\xBE\x9E~</p>\n"},
      {"utf8-bom",
       "\xEF\xBB\xBF<p>\xE3\x81\x82\xE9\xAB\x99</p>\n<p>\xEF\xBD\xB6\xEF\xBE\x9E~</p>\n"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli(std::string("resave --to ") + c.to + " '" + path + "'");
    EXPECT_EQ(r.status, 0) << c.to;
    EXPECT_EQ(r.out, c.out) << c.to;
  }
  // Binary data is written back byte for byte, whatever the target.
  const std::string bin = "GIF89a\x01\0\x82\n"s;
  const CliRun b = Cli("resave --to euc '" + Write("data.gif", bin) + "'");
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.out, bin);
}

// The sjis target cannot hold two characters here, so resave exits 3 and writes nothing. Columns
// count characters from 1: "<p>" is 1 to 3, the three-byte character after it is 4, so the first
// unheld one is at 5.
TEST(CliEncoding, ResaveSaysWhatCannotBeHeld) {
  const std::string path = Write("emoji.html", "<p>\xE3\x81\x82" + Utf8(0x1F600) +
                                                   "\xE3\x81\x84</p>\n<p>" + Utf8(0xE9) + "</p>\n");
  const CliRun r = Cli("resave --to sjis '" + path + "'");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(OneLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("2 characters"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("U+1F600"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 1, column 5"), std::string::npos) << r.err;
  // With --refs each unheld character becomes a hexadecimal reference, the JIS run closes before
  // it and reopens after, and the run succeeds.
  const CliRun refs = Cli("resave --to jis --refs '" + path + "'");
  EXPECT_EQ(refs.status, 0);
  EXPECT_EQ(refs.out, "<p>\x1B$B$\"\x1B(B&#x1F600;\x1B$B$$\x1B(B</p>\n<p>&#xE9;</p>\n");
  EXPECT_EQ(refs.err, "");
}

TEST(CliEncoding, ResaveSaysWhenTheTableIsFull) {
  // More different characters outside Shift_JIS than the user-defined
  // area holds.
  std::string page = "\xEF\xBB\xBF<p>";
  // 1900 distinct code points: 1880 are held and 20 are left, so the first refused one follows
  // "<p>" (columns 1 to 3) and 1880 held ones (4 to 1883) at column 1884; the BOM is no column.
  for (char32_t u = 0x20000; u < 0x20000 + 1900; ++u) page += Utf8(u);
  const CliRun r = Cli("resave --to same '" + Write("full.html", page + "</p>\n") + "'");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(OneLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("20 characters cannot be held"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1880"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 1, column 1884"), std::string::npos) << r.err;
}

TEST(CliEncoding, ConvertTakesTheEncodingDetectSays) {
  // Many IBM extension characters: the old scan took this for EUC-JP and
  // wrote it unconverted; detect says Shift_JIS, and so does convert.
  const std::string sjis = "<p>\x82\xA0\xFB\xFC\xFA\xB1\xFC\x4B\xFA\x40</p>\r\n";
  const std::string path = Write("ibm.html", sjis);
  EXPECT_EQ(Cli("detect '" + path + "'").out, "SJIS\t" + path + "\n");
  const CliRun euc = Cli("convert --to euc '" + path + "'");
  EXPECT_EQ(euc.status, 0);
  // 髙 FBFC, 﨑 FAB1, 黑 FC4B, ⅰ FA40 as their NEC-selected codes EEE0,
  // ED95, EEEC, EEEF: rows 89-92.
  EXPECT_EQ(euc.out, "<p>\xA4\xA2\xFC\xE2\xF9\xF5\xFC\xEE\xFC\xF1</p>\r\n");
  // And from EUC-JP back, the same characters in the codes CP932 writes.
  const CliRun back = Cli("convert --to sjis '" + Write("ibm.euc", euc.out) + "'");
  EXPECT_EQ(back.status, 0);
  EXPECT_EQ(back.out, sjis);
}

TEST(CliEncoding, ConvertWritesNothingInvalid) {
  // A lone lead byte at the end: no 8-bit byte inside a JIS run.
  const CliRun r = Cli("convert --to jis '" + Write("lone.html", "<p>\x82\xA0~\\</p>\x82") + "'");
  // A lead byte with nothing after it cannot go into JIS, so convert exits 3, writes nothing and
  // names the byte.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(OneLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("byte 0x82"), std::string::npos) << r.err;
  const CliRun ok = Cli("convert --to jis '" + Write("ok.html", "<p>\x82\xA0~\\</p>") + "'");
  EXPECT_EQ(ok.status, 0);
  // Without that byte the text converts, and "~\\" stays ASCII after the run closes.
  EXPECT_EQ(ok.out, "<p>\x1B$B$\"\x1B(B~\\</p>");
}
