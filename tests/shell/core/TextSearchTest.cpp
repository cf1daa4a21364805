// Searching Shift_JIS text: character boundaries, case, whole words,
// ranges and both directions, regular expressions and replace-all edits.
// Literals here are Shift_JIS (the test is built with code page 932).
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "encoding/AsciiText.h"
#include "shell/TextSearch.h"

using search::TEdit;
using search::TMatch;
using search::TSearcher;
using search::TSearchOptions;

namespace {

constexpr TSearchOptions kPlain{};
constexpr TSearchOptions kCase{.MatchCase = true};
constexpr TSearchOptions kWord{.WholeWord = true};
constexpr TSearchOptions kRegex{.Regex = true};

std::optional<TMatch> Forward(const std::string& text, const std::string& pat, TSearchOptions o,
                              int from = 0, int to = -1) {
  return TSearcher(pat, o).FindForward(text, from, to < 0 ? int(text.size()) : to);
}

}  // namespace

namespace search {
void PrintTo(const TMatch& m, std::ostream* os) {
  *os << "{" << m.Start << ", " << m.Length << "}";
}
void PrintTo(const TEdit& e, std::ostream* os) {
  *os << "{" << e.Start << ", " << e.Length << ", \"" << e.Text << "\"}";
}
}  // namespace search

namespace {

std::optional<TMatch> At(int start, int length) {
  return TMatch{start, length};
}

}  // namespace

TEST(TextSearch, ForwardOnCharacters) {
  struct {
    const char* text;
    const char* pattern;
    TSearchOptions options;
    std::optional<TMatch> expected;
  } cases[] = {
      // ツ is 83 63: its second byte is no "c".
      {"ツc", "c", kPlain, At(2, 1)},
      {"ツ", "c", kPlain, std::nullopt},
      // 表 is 95 5C: no backslash inside it.
      {"表示\\", "\\", kPlain, At(4, 1)},
      // ア is 83 41: a case-blind "a" passes over its trail byte.
      {"アa", "a", kPlain, At(2, 1)},
      {"アa", "A", kCase, std::nullopt},
      {"ABC abc", "abc", kPlain, At(0, 3)},
      {"ABC abc", "abc", kCase, At(4, 3)},
      {"日本語のテキスト", "テキスト", kPlain, At(8, 8)},
      // A pattern ending in a lone lead byte never takes the next byte.
      {"\x83\x63", "\x83", kPlain, std::nullopt},
      {"\x83 ", "\x83", kPlain, At(0, 1)},
      // A line break is one character: no match inside it.
      {"a\r\nb", "\n", kPlain, std::nullopt},
      {"a\r\nb", "\r", kPlain, std::nullopt},
      {"a\r\nb", "\r\nb", kPlain, At(1, 3)},
      {"a\rb", "\r", kPlain, At(1, 1)},
      // Whole words: a change between ASCII word characters and the rest.
      {"xabc abc", "abc", kWord, At(5, 3)},
      {"日本abc語", "abc", kWord, At(4, 3)},
      {"abc_ abc1 (abc)", "abc", kWord, At(11, 3)},
      {"1abc", "abc", kWord, std::nullopt},
      {"x日本y", "日本", kWord, At(1, 4)},
      {"a.b", ".b", kWord, At(1, 2)},
      {"", "a", kPlain, std::nullopt},
      {"abc", "", kPlain, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Forward(c.text, c.pattern, c.options), c.expected) << c.text << " / " << c.pattern;
}

TEST(TextSearch, ForwardStaysInsideItsRange) {
  const std::string t = "abcabc";
  EXPECT_EQ(Forward(t, "abc", kPlain, 1, 5), std::nullopt);
  EXPECT_EQ(Forward(t, "abc", kPlain, 1, 6), At(3, 3));
  EXPECT_EQ(Forward(t, "abc", kPlain, 0, 3), At(0, 3));
  EXPECT_EQ(Forward(t, "abc", kPlain, 4, 100), std::nullopt);
  EXPECT_EQ(Forward(t, "abc", kPlain, -5, 3), At(0, 3));
  // The word rule looks at the real neighbours outside the range.
  EXPECT_EQ(Forward("xabc", "abc", kWord, 1, 4), std::nullopt);
  // A start after a digit (a byte that needs no scan from the text's start).
  EXPECT_EQ(Forward("9ツabc", "abc", kWord, 3, 6), At(3, 3));
}

TEST(TextSearch, BackwardFindsTheLastStart) {
  struct {
    const char* text;
    const char* pattern;
    int end;
    std::optional<TMatch> expected;
  } cases[] = {
      {"aaa", "aa", 3, At(1, 2)},  // overlapping, as repeated forward searches
      {"aaa", "aa", 2, At(0, 2)},
      {"aaa", "aa", 1, std::nullopt},
      {"ツcツ", "c", 6, At(2, 1)},
      {"<!-- a --><!-- b -->", "<!--", 10, At(0, 4)},
      {"<!-- a --><!-- b -->", "<!--", 14, At(10, 4)},
      {"AbcABC", "abc", 6, At(3, 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TSearcher(c.pattern, kPlain).FindBackward(c.text, c.end), c.expected) << c.text;
  // Far behind the end, past the first windows of the backward scan, and
  // across Japanese text.
  std::string big = "target";
  for (int i = 0; i < 100000; ++i) big += "日本語 ";
  EXPECT_EQ(TSearcher("target", kPlain).FindBackward(big, int(big.size())), At(0, 6));
  EXPECT_EQ(TSearcher("target", kCase).FindBackward(big, 5), std::nullopt);
}

TEST(TextSearch, FindAllDoesNotOverlap) {
  const TSearcher s("aa", kPlain);
  EXPECT_EQ(s.FindAll("aaaaa", 0, 5), (std::vector<TMatch>{{0, 2}, {2, 2}}));
  EXPECT_EQ(s.FindAll("aaaaa", 1, 5), (std::vector<TMatch>{{1, 2}, {3, 2}}));
  EXPECT_EQ(s.FindAll("aaaaa", 0, 5, 1), (std::vector<TMatch>{{0, 2}}));
}

TEST(TextSearch, RegularExpressionsOverCharacters) {
  struct {
    const char* text;
    const char* pattern;
    TSearchOptions options;
    std::optional<TMatch> expected;
  } cases[] = {
      {"価格123円", "[0-9]+", kRegex, At(4, 3)},
      {"x日本語", "日.語", kRegex, At(1, 6)},
      {"ツc", "c", kRegex, At(2, 1)},
      {"a\r\nb", "^b", kRegex, At(3, 1)},
      {"a\r\nb", "a$", kRegex, At(0, 1)},
      {"a\r\nb", "a\\nb", kRegex, At(0, 4)},  // the line break is one character, two bytes
      {"ABC", "b", kRegex, At(1, 1)},
      {"ABC", "b", {.MatchCase = true, .Regex = true}, std::nullopt},
      {"abc", "x*", kRegex, std::nullopt},  // empty matches are never reported
      {"axx", "x*", kRegex, At(1, 2)},
      {"abc ab", "ab", {.WholeWord = true, .Regex = true}, At(4, 2)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Forward(c.text, c.pattern, c.options), c.expected) << c.text << " / " << c.pattern;

  const TSearcher s("[a-z]+", kRegex);
  EXPECT_EQ(s.FindAll("ab日本cd", 0, 8), (std::vector<TMatch>{{0, 2}, {6, 2}}));
  EXPECT_EQ(s.FindBackward("ab日本cd", 8), At(6, 2));
  EXPECT_EQ(s.FindBackward("ab日本cd", 7), At(6, 1));  // the range ends inside the word
  EXPECT_EQ(s.FindBackward("ab日本cd", 6), At(0, 2));
  EXPECT_EQ(s.FindForward("ab\r\n日本cd", 5, 10), At(8, 2));

  const TSearcher bad("(", kRegex);
  EXPECT_FALSE(bad.Valid());
  EXPECT_FALSE(bad.ErrorText().isEmpty());
  EXPECT_EQ(bad.FindForward("(", 0, 1), std::nullopt);
}

TEST(TextSearch, ReplaceAllEdits) {
  struct {
    const char* text;
    const char* pattern;
    const char* replacement;
    TSearchOptions options;
    int from;
    const char* expected;
  } cases[] = {
      {"a<b>c<b>", "<b>", "<B>", kPlain, 0, "a<B>c<B>"},
      {"a<b>c<b>", "<b>", "<B>", kPlain, 3, "a<b>c<B>"},  // only behind the caret
      {"aaa", "a", "aa", kPlain, 0, "aaaaaa"},            // no loop on its own output
      {"ツcツc", "c", "x", kPlain, 0, "ツxツx"},
      {"表\\", "\\", "/", kPlain, 0, "表/"},
      {"Abc abc", "ABC", "x", kWord, 0, "x x"},
      {"100円と200円", "([0-9]+)円", "\\1 yen", kRegex, 0, "100 yenと200 yen"},
      {"a,b", ",", "\\n", kRegex, 0, "a\r\nb"},
      {"a,b", ",", "\\t\\\\\\q", kRegex, 0, "a\t\\\\qb"},
      {"x", "x", "表1", kRegex, 0, "表1"},  // 表 ends in 5C: no escape
      {"x", "x", "\\1", kPlain, 0, "\\1"},  // plain replacements are taken as they are
      {"abc", "z", "y", kPlain, 0, "abc"},
  };
  for (const auto& c : cases) {
    const TSearcher s(c.pattern, c.options);
    EXPECT_EQ(search::ApplyEdits(c.text, s.ReplaceAll(c.text, c.from, c.replacement)), c.expected)
        << c.text << " / " << c.pattern;
  }
  const std::vector<TEdit> edits = TSearcher("b", kPlain).ReplaceAll("abcb", 0, "XY");
  EXPECT_EQ(edits, (std::vector<TEdit>{{1, 1, "XY"}, {3, 1, "XY"}}));
}

TEST(TextSearch, ExpandOneSelection) {
  const TSearcher s("<(\\w+)>", kRegex);
  EXPECT_EQ(s.Expand("x<em>y", {1, 4}, "[\\1]"), "[em]");
  // A selection the pattern does not match expands its groups to nothing.
  EXPECT_EQ(s.Expand("x<em>y", {0, 2}, "[\\1]"), "[]");
  EXPECT_EQ(TSearcher("a", kPlain).Expand("a", {0, 1}, "\\1"), "\\1");
}

// A slow reference: every character start, compared character by character.
namespace {

std::vector<int> Starts(const std::string& t) {
  std::vector<int> s;
  for (size_t i = 0; i < t.size();) {
    s.push_back(int(i));
    size_t step = SjisCharLength(t, i);
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') step = 2;
    i += step;
  }
  s.push_back(int(t.size()));
  return s;
}

bool IsWord(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

std::vector<TMatch> ReferenceAll(const std::string& t, const std::string& p, TSearchOptions o,
                                 bool overlap) {
  std::vector<TMatch> out;
  const std::vector<int> starts = Starts(t);
  const std::vector<int> pstarts = Starts(p);
  auto isStart = [&](int x) { return std::binary_search(starts.begin(), starts.end(), x); };
  const bool lastWord =
      p.size() && IsWord(p.back()) && pstarts[pstarts.size() - 2] == int(p.size()) - 1;
  int next = 0;
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const int c = starts[k];
    if (c < next || c + int(p.size()) > int(t.size())) continue;
    if (!isStart(c + int(p.size()))) continue;
    const std::string piece = t.substr(size_t(c), p.size());
    if (!(o.MatchCase ? piece == p : AsciiSameText(piece, p))) continue;
    if (Starts(piece) != pstarts) continue;
    if (o.WholeWord) {
      if (IsWord(p[0]) && k > 0 && c - starts[k - 1] == 1 && IsWord(t[size_t(c) - 1])) continue;
      if (lastWord && c + p.size() < t.size() && IsWord(t[c + p.size()])) continue;
    }
    out.push_back({c, int(p.size())});
    next = overlap ? c + 1 : c + int(p.size());
  }
  return out;
}

}  // namespace

TEST(TextSearch, MatchesTheReferenceOnRandomText) {
  std::mt19937 rng(14);
  const std::vector<std::string> pieces = {"a",  "A",    "b",    "c",  "_",  " ",
                                           "1",  "\r\n", "\r",   "\n", "ア", "ツ",
                                           "表", "\x83", "\x61", "<",  "!"};
  auto make = [&](int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s += pieces[rng() % pieces.size()];
    return s;
  };
  const TSearchOptions all[] = {kPlain, kCase, kWord, {.MatchCase = true, .WholeWord = true}};
  for (int round = 0; round < 3000; ++round) {
    const std::string t = make(int(rng() % 40));
    const std::string p = make(1 + int(rng() % 3));
    for (const TSearchOptions& o : all) {
      const TSearcher s(p, o);
      const std::vector<TMatch> want = ReferenceAll(t, p, o, false);
      ASSERT_EQ(s.FindAll(t, 0, int(t.size())), want) << round;
      const std::vector<TMatch> every = ReferenceAll(t, p, o, true);
      const std::optional<TMatch> first =
          every.empty() ? std::nullopt : std::optional<TMatch>(every.front());
      ASSERT_EQ(s.FindForward(t, 0, int(t.size())), first) << round;
      const int end = int(rng() % (t.size() + 1));
      std::optional<TMatch> last;
      for (const TMatch& m : every)
        if (m.End() <= end) last = m;
      ASSERT_EQ(s.FindBackward(t, end), last) << round << " end " << end;
    }
  }
}
