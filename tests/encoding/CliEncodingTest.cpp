// Runs the built tavix-cli (path in TAVIX_CLI) on small files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Dir() {
  return testing::TempDir();
}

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

CliRun Cli(const std::string& args) {
  const char* cli = std::getenv("TAVIX_CLI");
  EXPECT_NE(cli, nullptr) << "TAVIX_CLI is not set";
  if (!cli) return {-1, "", ""};
  const std::string out = Dir() + "/enc_cli_stdout", err = Dir() + "/enc_cli_stderr";
  int raw = std::system(
      (std::string("'") + cli + "' " + args + " >'" + out + "' 2>'" + err + "'").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

}  // namespace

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

TEST(CliEncoding, NormalizeAndConvert) {
  const std::string u = Write("n.html", "\xEF\xBB\xBF<p>\xE3\x81\x82\xC3\xA9</p>\n");
  CliRun r = Cli("normalize '" + u + "'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "<p>\x82\xA0?</p>\r\n");
  EXPECT_EQ(r.err, "UTF-8\t1 replaced\n");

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
  };
  for (const auto& args : cases) {
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    ASSERT_FALSE(r.err.empty()) << args;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << ": " << r.err;  // one line
  }
  CliRun help = Cli("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* c : {"detect FILE", "normalize FILE", "convert --to sjis|euc|jis FILE"})
    EXPECT_NE(help.out.find(c), std::string::npos) << c;
}
