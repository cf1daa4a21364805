// Build helper of the fuzzing build (host tool, no Tavix code).
//
//   srctool convert IN OUT
//     Copies a source file, turning every non-ASCII character inside a narrow
//     string or character literal into octal escapes of its Shift_JIS bytes.
//     The normal build gets those bytes from GCC's -fexec-charset=CP932;
//     clang, which libFuzzer needs, only knows UTF-8.
//   srctool seeds OUTDIR FILE...
//     Writes seed inputs: from a C++ source every narrow string literal
//     (adjacent ones joined, escapes decoded, Shift_JIS as the tests see
//     them); any other file whole, or in pieces of about 4 KiB cut at line
//     ends when it is larger. File names are content hashes, so seeds from
//     many places do not repeat.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "srctool: %s\n", what.c_str());
  std::exit(1);
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) Die("cannot read " + p.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

void Spit(const fs::path& p, const std::string& bytes) {
  // Unchanged output keeps its time stamp, so nothing rebuilds needlessly.
  std::error_code ec;
  if (fs::exists(p, ec) && Slurp(p) == bytes) return;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  if (!out) Die("cannot write " + p.string());
}

// Shift_JIS bytes of UTF-8 text. Source conversion must be exact; a seed
// (a widget test's literal may hold what CP932 lacks) keeps its UTF-8.
std::string ToSjis(const std::string& utf8, bool exact = true) {
  iconv_t cd = iconv_open("CP932//TRANSLIT", "UTF-8");
  if (cd == iconv_t(-1)) Die("no CP932 converter");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1);
  iconv_close(cd);
  if (!ok && exact) Die("not convertible: " + utf8);
  if (!ok) return utf8;
  out.resize(out.size() - outLeft);
  return out;
}

bool IdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A literal found in the source: where its body lies and how it is written.
struct Literal {
  size_t bodyBegin, bodyEnd;  // between the quotes (raw: between the parentheses)
  size_t end;                 // just past the closing quote
  bool narrow, raw;
};

// Walks a C++ source, calling onLiteral for every string or character
// literal and copying everything else through onOther.
template <typename OnLiteral, typename OnOther>
void Walk(const std::string& s, OnLiteral onLiteral, OnOther onOther) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    if (s.compare(i, 2, "//") == 0) {
      const size_t e = s.find('\n', i);
      const size_t stop = e == std::string::npos ? n : e;
      onOther(i, stop);
      i = stop;
      continue;
    }
    if (s.compare(i, 2, "/*") == 0) {
      const size_t e = s.find("*/", i + 2);
      const size_t stop = e == std::string::npos ? n : e + 2;
      onOther(i, stop);
      i = stop;
      continue;
    }
    const char c = s[i];
    if (c == '"' || c == '\'') {
      // The prefix (u8, u, U, L, R) is the identifier just before.
      size_t p = i;
      while (p > 0 && IdentChar(s[p - 1])) --p;
      const std::string prefix = s.substr(p, i - p);
      const bool isPrefix = prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" ||
                            prefix == "L" || prefix == "R" || prefix == "u8R" || prefix == "uR" ||
                            prefix == "UR" || prefix == "LR";
      if (!isPrefix) {  // a digit separator, or a quote after a name
        onOther(i, i + 1);
        ++i;
        continue;
      }
      const bool raw = !prefix.empty() && prefix.back() == 'R';
      const bool narrow = prefix.empty() || prefix == "R";
      Literal lit{};
      lit.narrow = narrow;
      lit.raw = raw;
      if (raw) {
        const size_t open = s.find('(', i + 1);
        if (open == std::string::npos) Die("broken raw string");
        const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
        const size_t e = s.find(close, open + 1);
        if (e == std::string::npos) Die("unterminated raw string");
        lit.bodyBegin = open + 1;
        lit.bodyEnd = e;
        lit.end = e + close.size();
      } else {
        size_t j = i + 1;
        while (j < n && s[j] != c) {
          if (s[j] == '\\') ++j;
          if (j >= n || s[j] == '\n') Die("unterminated literal");
          ++j;
        }
        lit.bodyBegin = i + 1;
        lit.bodyEnd = j;
        lit.end = j + 1;
      }
      onLiteral(i, lit);
      i = lit.end;
      continue;
    }
    onOther(i, i + 1);
    ++i;
  }
}

int Convert(const fs::path& in, const fs::path& out) {
  const std::string s = Slurp(in);
  std::string r;
  r.reserve(s.size() + 256);
  Walk(
      s,
      [&](size_t start, const Literal& lit) {
        const std::string body = s.substr(lit.bodyBegin, lit.bodyEnd - lit.bodyBegin);
        bool ascii = true;
        for (char ch : body) ascii = ascii && (unsigned char)ch < 0x80;
        if (ascii || !lit.narrow) {
          r.append(s, start, lit.end - start);
          return;
        }
        if (lit.raw) Die(in.string() + ": raw string with non-ASCII text");
        r.append(s, start, lit.bodyBegin - start);
        size_t k = 0;
        while (k < body.size()) {
          if ((unsigned char)body[k] < 0x80) {
            if (body[k] == '\\') r += body[k++];
            if (k < body.size()) r += body[k++];
            continue;
          }
          size_t e = k;
          while (e < body.size() && (unsigned char)body[e] >= 0x80) ++e;
          // Three-digit octal escapes never swallow the characters after them.
          for (unsigned char b : ToSjis(body.substr(k, e - k))) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", b);
            r += esc;
          }
          k = e;
        }
        r.append(s, lit.bodyEnd, lit.end - lit.bodyEnd);
      },
      [&](size_t a, size_t b) { r.append(s, a, b - a); });
  Spit(out, r);
  return 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes a narrow literal body stands for (the tests' execution
// character set is CP932).
std::string Decode(const std::string& body) {
  std::string out, pending;
  auto flush = [&] {
    if (!pending.empty()) out += ToSjis(pending, false);
    pending.clear();
  };
  for (size_t k = 0; k < body.size();) {
    const char c = body[k];
    if (c != '\\') {
      pending += c;
      ++k;
      continue;
    }
    flush();
    const char e = k + 1 < body.size() ? body[k + 1] : '\\';
    k += 2;
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case 'x': {
        int v = 0;
        while (k < body.size() && HexValue(body[k]) >= 0) v = v * 16 + HexValue(body[k++]);
        out += char(v);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          int v = e - '0';
          for (int d = 0; d < 2 && k < body.size() && body[k] >= '0' && body[k] <= '7'; ++d)
            v = v * 8 + (body[k++] - '0');
          out += char(v);
        } else {
          out += e;  // \\ \" \' \?
        }
    }
  }
  flush();
  return out;
}

uint64_t Fnv(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

void Seed(const fs::path& dir, const std::string& bytes, int& count) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", (unsigned long long)Fnv(bytes));
  Spit(dir / name, bytes);
  ++count;
}

int Seeds(const fs::path& dir, int argc, char** argv) {
  int count = 0;
  for (int a = 0; a < argc; ++a) {
    const fs::path file = argv[a];
    const std::string s = Slurp(file);
    const std::string ext = file.extension().string();
    if (ext == ".cpp" || ext == ".h") {
      std::string joined;
      size_t lastEnd = std::string::npos;
      auto emit = [&] {
        if (joined.size() >= 2) Seed(dir, joined, count);
        joined.clear();
      };
      Walk(
          s,
          [&](size_t start, const Literal& lit) {
            if (s[start] == '\'' || !lit.narrow) return;
            const size_t bol = s.rfind('\n', start);
            const size_t first = s.find_first_not_of(" \t", bol == std::string::npos ? 0 : bol + 1);
            if (first != std::string::npos && s[first] == '#') return;  // #include names
            // Literals with only blanks between them are one string.
            bool adjacent = lastEnd != std::string::npos;
            for (size_t k = lastEnd; adjacent && k < start; ++k)
              adjacent = s[k] == ' ' || s[k] == '\n' || s[k] == '\t' || s[k] == '\r';
            if (!adjacent) emit();
            const std::string body = s.substr(lit.bodyBegin, lit.bodyEnd - lit.bodyBegin);
            joined += lit.raw ? body : Decode(body);
            lastEnd = lit.end;
          },
          [](size_t, size_t) {});
      emit();
    } else if (s.size() <= 8192) {
      Seed(dir, s, count);
    } else {
      size_t at = 0;
      while (at < s.size()) {
        size_t cut = s.find('\n', std::min(s.size(), at + 4096));
        cut = cut == std::string::npos ? s.size() : cut + 1;
        Seed(dir, s.substr(at, cut - at), count);
        at = cut;
      }
    }
  }
  std::printf("srctool: %d seeds in %s\n", count, dir.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "convert") return Convert(argv[2], argv[3]);
  if (argc >= 3 && std::string(argv[1]) == "seeds") return Seeds(argv[2], argc - 3, argv + 3);
  std::fprintf(stderr, "usage: srctool convert IN OUT | srctool seeds OUTDIR FILE...\n");
  return 2;
}
