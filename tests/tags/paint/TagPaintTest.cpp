// Colouring goldens: small texts and the runs they must give.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <string>
#include <utility>
#include <vector>

#include "PaintReference.h"
#include "tags/TagPaint.h"

using tags::PaintRuns;
using tags::TPaintRole;
using tags::TPaintRun;
using tags::TPaintSettings;

namespace {

// One expected run: a role letter (t e a v d c; upper case when bold) and
// the bytes it covers.
using Piece = std::pair<char, std::string>;

char Letter(const TPaintRun& r) {
  static const char kLetters[] = "teavdc";
  char c = kLetters[static_cast<int>(r.Role)];
  return r.Bold ? static_cast<char>(c - 'a' + 'A') : c;
}

std::vector<Piece> Pieces(const std::string& text, const std::vector<TPaintRun>& runs) {
  std::vector<Piece> out;
  for (const auto& r : runs) out.emplace_back(Letter(r), text.substr(r.Start, r.Length));
  return out;
}

std::string Show(const std::vector<Piece>& ps) {
  std::string s;
  for (const auto& [c, t] : ps) {
    s += c;
    s += "[";
    for (unsigned char b : t) {
      if (b < 0x20 || b >= 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        s += hex;
      } else {
        s += static_cast<char>(b);
      }
    }
    s += "] ";
  }
  return s;
}

TPaintSettings Bold() {
  TPaintSettings s;
  s.IsTagBold = true;
  return s;
}

struct Case {
  const char* name;
  std::string text;
  TPaintSettings settings;
  std::vector<Piece> expected;
};

// Double-byte characters whose trail bytes are ASCII punctuation:
// 表 95 5C ("\"), ポ 83 7C ("|"), ボ 83 7B ("{"); 示 8E A6.
const std::string kHyo = "\x95\x5C", kPo = "\x83\x7C", kBo = "\x83\x7B", kJi = "\x8E\xA6";

std::vector<Case> Cases() {
  TPaintSettings def;
  return {
      {"element_attribute_value_text",
       "<p class=\"x\">Hi there</p>\r\n",
       def,
       {{'t', "<"},
        {'e', "p "},
        {'a', "class"},
        {'e', "="},
        {'v', "\"x\""},
        {'t', ">Hi there<"},
        {'e', "/p>"},
        {'t', "\r\n"}}},
      {"bold_only_names_attributes_values",
       "<p class=\"x\">Hi there</p>\r\n",
       Bold(),
       {{'t', "<"},
        {'E', "p"},
        {'e', " "},
        {'A', "class"},
        {'e', "="},
        {'V', "\"x\""},
        {'t', ">Hi there<"},
        {'E', "/p"},
        {'e', ">"},
        {'t', "\r\n"}}},
      {"doctype",
       "<!DOCTYPE html>\r\n<html>",
       def,
       {{'t', "<"}, {'d', "!DOCTYPE html"}, {'t', ">\r\n<"}, {'e', "html>"}}},
      {"doctype_bold",
       "<!DOCTYPE html>\r\n<html>",
       Bold(),
       {{'t', "<"}, {'D', "!DOCTYPE html"}, {'t', ">\r\n<"}, {'E', "html"}, {'e', ">"}}},
      {"lower_case_doctype_is_a_tag",
       "<!doctype html>\r\n<p>",
       def,
       {{'t', "<"}, {'e', "!doctype html"}, {'t', ">\r\n<"}, {'e', "p>"}}},
      {"comment_overrides_inside",
       "<p>\r\n<!-- a=\"b\" -->\r\n</p>",
       def,
       {{'t', "<"},
        {'e', "p"},
        {'t', ">\r\n<"},
        {'c', "!-- a=\"b\" --"},
        {'t', ">\r\n<"},
        {'e', "/p>"}}},
      {"comment_bold",
       "<b><!-- x --></b>",
       Bold(),
       {{'t', "<"},
        {'E', "b"},
        {'t', "><"},
        {'C', "!-- x --"},
        {'t', "><"},
        {'E', "/b"},
        {'e', ">"}}},
      {"single_quoted_value_not_recognised",
       "<a href='x'>y</a>",
       def,
       {{'t', "<"}, {'e', "a "}, {'a', "href"}, {'e', "='x'"}, {'t', ">y<"}, {'e', "/a>"}}},
      {"unquoted_value_keeps_tag_colour",
       "<td width=10>x</td>",
       def,
       {{'t', "<"}, {'e', "td "}, {'a', "width"}, {'e', "=10"}, {'t', ">x<"}, {'e', "/td>"}}},
      {"two_attributes",
       "<img src=\"a\" alt=\"b\">",
       Bold(),
       {{'t', "<"},
        {'E', "img"},
        {'e', " "},
        {'A', "src"},
        {'e', "="},
        {'V', "\"a\""},
        {'e', " "},
        {'A', "alt"},
        {'e', "="},
        {'V', "\"b\""},
        {'e', ">"}}},
      // Pass 2 runs from a space in text to a later "=", and the text pass
      // puts it right again.
      {"equals_in_text",
       "<p>a b=c</p>",
       def,
       {{'t', "<"}, {'e', "p"}, {'t', ">a b=c<"}, {'e', "/p>"}}},
      // A line break inside a tag: the name runs to the ">" (only a space
      // ends it), the value is still found.
      {"line_break_inside_tag",
       "<img\r\nsrc=\"a\">",
       def,
       {{'t', "<"}, {'e', "img\r\nsrc="}, {'v', "\"a\""}, {'e', ">"}}},
      // The attribute pass starts at the LF; the line break stays whole.
      {"attribute_on_next_line",
       "<img src=\"a\"\r\nalt=\"b\">",
       Bold(),
       {{'t', "<"},
        {'E', "img"},
        {'e', " "},
        {'A', "src"},
        {'e', "="},
        {'V', "\"a\""},
        {'e', "\r\n"},
        {'A', "alt"},
        {'e', "="},
        {'V', "\"b\""},
        {'e', ">"}}},
      {"text_before_first_tag",
       "ab <i>c</i> d",
       def,
       {{'t', "ab "}, {'e', "<i"}, {'t', ">c<"}, {'e', "/i>"}, {'t', " d"}}},
      // The first character takes the text colour, even inside a tag.
      {"first_character_text_colour", "<b>", def, {{'t', "<"}, {'e', "b>"}}},
      {"gt_before_lt_is_text", "p><b>", def, {{'t', "p><"}, {'e', "b>"}}},
      {"unterminated_tag_at_end",
       "<b>x</b><i",
       def,
       {{'t', "<"}, {'e', "b"}, {'t', ">x<"}, {'e', "/b"}, {'t', "><i"}}},
      {"double_byte_text_and_value",
       "<p title=\"" + kHyo + kJi + "\">" + kPo + " " + kBo + "</p>",
       def,
       {{'t', "<"},
        {'e', "p "},
        {'a', "title"},
        {'e', "="},
        {'v', "\"" + kHyo + kJi + "\""},
        {'t', ">" + kPo + " " + kBo + "<"},
        {'e', "/p>"}}},
      {"double_byte_element_name",
       "<" + kHyo + kPo + " a=\"" + kBo + "\">",
       Bold(),
       {{'t', "<"},
        {'E', kHyo + kPo},
        {'e', " "},
        {'A', "a"},
        {'e', "="},
        {'V', "\"" + kBo + "\""},
        {'e', ">"}}},
      // The DOCTYPE takes one byte past its ">"; a double-byte character
      // there is coloured whole, never split.
      {"doctype_extra_byte_never_splits",
       "<!DOCTYPE html>" + kHyo + "x",
       def,
       {{'t', "<"}, {'d', "!DOCTYPE html>" + kHyo}, {'t', "x"}}},
      {"doctype_extra_byte_at_end", "<!DOCTYPE html>", def, {{'t', "<"}, {'d', "!DOCTYPE html>"}}},
      {"double_byte_first_character",
       kHyo + "<b>" + kPo + "</b>",
       def,
       {{'t', kHyo}, {'e', "<b"}, {'t', ">" + kPo + "<"}, {'e', "/b>"}}},
      {"custom_colours_keep_roles",
       "<b>x</b>",
       TPaintSettings{1, 1, 1, 1, 1, 1, false, false},
       {{'t', "<"}, {'e', "b"}, {'t', ">x<"}, {'e', "/b>"}}},
  };
}

class PaintGolden : public ::testing::TestWithParam<Case> {};

TEST_P(PaintGolden, Runs) {
  const Case& c = GetParam();
  auto runs = PaintRuns(c.text, c.settings);
  EXPECT_EQ(Show(Pieces(c.text, runs)), Show(c.expected));
  // Runs cover the text in order with no gaps.
  std::size_t at = 0;
  for (const auto& r : runs) {
    EXPECT_EQ(r.Start, at);
    EXPECT_GT(r.Length, 0u);
    at = r.Start + r.Length;
  }
  EXPECT_EQ(at, c.text.size());
}

INSTANTIATE_TEST_SUITE_P(Texts, PaintGolden, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Paint, DefaultColoursPerRole) {
  std::string t = "<!DOCTYPE x>\r\n<p a=\"v\"><!--c--></p>";
  TPaintSettings s;
  for (const auto& r : PaintRuns(t, s)) {
    switch (r.Role) {
      case TPaintRole::Text:
        EXPECT_EQ(r.Color, 0x000000u);
        break;
      case TPaintRole::Element:
        EXPECT_EQ(r.Color, 0xFF0000u);
        break;
      case TPaintRole::Attribute:
        EXPECT_EQ(r.Color, 0x008000u);
        break;
      case TPaintRole::Value:
        EXPECT_EQ(r.Color, 0xFF00FFu);
        break;
      case TPaintRole::Doctype:
        EXPECT_EQ(r.Color, 0x800040u);
        break;
      case TPaintRole::Comment:
        EXPECT_EQ(r.Color, 0x0000FFu);
        break;
    }
  }
}

TEST(Paint, LeftAloneWithoutMarkupOrInSimpleMode) {
  TPaintSettings simple;
  simple.SimpleMode = true;
  const std::pair<std::string, TPaintSettings> cases[] = {
      {"", TPaintSettings{}},
      {"plain text > and = \"q\"\r\n", TPaintSettings{}},
      {"<p class=\"x\">Hi</p>", simple},
  };
  for (const auto& [text, s] : cases) EXPECT_TRUE(PaintRuns(text, s).empty()) << text;
}

// Large enough for the vector loops' long stretches, with a change every
// few bytes and long stretches without.
TEST(Paint, LongTextMatchesItsPieces) {
  std::string unit = "<p class=\"x\">\x95\x5C\x83\x7C text</p>\r\n";
  std::string t;
  for (int k = 0; k < 2000; ++k) t += unit;
  t += std::string(9000, 'a');
  auto runs = PaintRuns(t, {});
  EXPECT_LE(runs.capacity(), t.size());
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(std::size_t(runs.back().Start) + runs.back().Length, t.size());
  // Away from both ends every copy of the unit is coloured alike.
  const std::size_t u = unit.size();
  std::vector<std::vector<std::tuple<std::size_t, std::size_t, TPaintRole>>> perUnit(2000);
  for (const auto& r : runs)
    if (r.Start / u < 2000) perUnit[r.Start / u].emplace_back(r.Start % u, r.Length, r.Role);
  EXPECT_GE(perUnit[1000].size(), 5u);
  for (std::size_t k = 2; k < 1998; ++k) ASSERT_EQ(perUnit[k], perUnit[k - 1]) << k;
}

// A visitor may colour another text meanwhile without disturbing the runs
// still being handed over.
TEST(Paint, VisitorMayColourAnotherText) {
  std::string outer = "<p class=\"x\">Hi</p><!-- c --><b>y</b>";
  std::string inner = "<!DOCTYPE html>\r\n<i a=b>z</i>";
  const auto innerRuns = PaintRuns(inner, {});
  std::vector<TPaintRun> streamed;
  tags::ForEachPaintRun(outer, {}, [&](const TPaintRun& r) {
    streamed.push_back(r);
    EXPECT_EQ(PaintRuns(inner, {}), innerRuns);
  });
  EXPECT_EQ(streamed, PaintRuns(outer, {}));
}

TEST(Paint, SnippetRunsAreShiftedToTheInsertionPoint) {
  std::string snippet = "<b>x</b>";
  auto alone = PaintRuns(snippet, {});
  auto shifted = tags::PaintSnippetRuns(snippet, {}, 100);
  ASSERT_EQ(alone.size(), shifted.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(shifted[i].Start, alone[i].Start + 100);
    EXPECT_EQ(shifted[i].Length, alone[i].Length);
    EXPECT_EQ(shifted[i].Role, alone[i].Role);
  }
  EXPECT_TRUE(tags::PaintSnippetRuns("no markup", {}, 5).empty());
}

std::string RandomText(std::uint32_t& seed, int pieces) {
  static const std::string kPieces[] = {"<",
                                        ">",
                                        " ",
                                        "=",
                                        "\"",
                                        "\r\n",
                                        "\r",
                                        "\n",
                                        "<!--",
                                        "-->",
                                        "--",
                                        "-",
                                        "<!DOCTYPE",
                                        "<!",
                                        "\x95\x5C",
                                        "\x83\x7C",
                                        "\x83\x7B",
                                        "\x8E\xA6",
                                        "\x83\x41",
                                        "a",
                                        "p",
                                        "\xB1",
                                        "\x81" /* lone lead byte */,
                                        "<p class=\"x\">",
                                        "</p>",
                                        "'"};
  std::string t;
  for (int k = 0; k < pieces; ++k) {
    seed = seed * 1103515245u + 12345u;
    t += kPieces[(seed >> 16) % std::size(kPieces)];
  }
  return t;
}

// The fast passes give what the plain ones give, character by character
// (a character takes the attribute of its first byte).
using paintref::CharStarts;
using paintref::Reference;

TEST(Paint, AgreesWithThePlainPasses) {
  std::uint32_t seed = 2024;
  for (int round = 0; round < 2000; ++round) {
    std::string t = RandomText(seed, 1 + round % 60);
    TPaintSettings s{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, round % 2 == 0, false};
    auto runs = PaintRuns(t, s);
    std::vector<TPaintRun> streamed;
    tags::ForEachPaintRun(t, s, [&](const TPaintRun& r) { streamed.push_back(r); });
    EXPECT_EQ(streamed, runs) << "round " << round;
    EXPECT_LE(runs.capacity(), t.size());  // reserved from an exact bound
    if (t.find('<') == std::string::npos) {
      EXPECT_TRUE(runs.empty());
      continue;
    }
    auto ref = Reference(t, s);
    std::size_t r = 0;
    for (std::size_t c : CharStarts(t)) {
      while (r < runs.size() && runs[r].Start + runs[r].Length <= c) ++r;
      ASSERT_LT(r, runs.size());
      EXPECT_EQ(runs[r].Color, ref[c].color) << "round " << round << " at " << c;
      EXPECT_EQ(runs[r].Bold, ref[c].bold) << "round " << round << " at " << c;
      EXPECT_EQ(runs[r].Role, ref[c].role) << "round " << round << " at " << c;
    }
  }
}

// Every run boundary is a character boundary (a double-byte character and a
// CR LF line break are one character each), whatever the mix.
// The marker positions take four bytes per marker, whatever the markers
// are: a text made only of markers needs about five bytes per byte in all.
TEST(Paint, MemoryStaysASmallMultipleOfTheText) {
  constexpr std::size_t kBytes = std::size_t(8) << 20;
  // Slack for the buffers' rounding to whole huge pages.
  constexpr std::size_t kSlack = std::size_t(4) << 20;
  for (const std::string unit : {"<", "<> =\"\r\n", "<p class=\"x\">\r\n"}) {
    std::string text;
    text.reserve(kBytes + unit.size());
    while (text.size() < kBytes) text += unit;
    std::size_t runs = 0;
    tags::ForEachPaintRun(text, tags::TPaintSettings{}, [&](const tags::TPaintRun&) { ++runs; });
    EXPECT_GT(runs, 0u);
    EXPECT_LE(tags::PaintWorkspaceBytes(), 5 * text.size() + kSlack)
        << testing::PrintToString(unit);
  }
}

TEST(Paint, NeverSplitsADoubleByteCharacter) {
  const std::string pieces[] = {
      "<",         ">",  " ", "=", "\"", "\r\n", "<!--", "-->",
      "<!DOCTYPE", kHyo, kPo, kBo, kJi,  "a",    "\xB1" /* half-width katakana */};
  std::uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string t;
    for (int k = 0; k < 40; ++k) {
      seed = seed * 1103515245u + 12345u;
      t += pieces[(seed >> 16) % std::size(pieces)];
    }
    std::vector<bool> starts(t.size() + 1, false);
    for (std::size_t i = 0; i < t.size();) {
      starts[i] = true;
      unsigned char b = static_cast<unsigned char>(t[i]);
      bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
      bool crlf = b == '\r' && i + 1 < t.size() && t[i + 1] == '\n';
      i += (lead || crlf) ? 2 : 1;
    }
    starts[t.size()] = true;
    for (const auto& r : PaintRuns(t, TPaintSettings{})) {
      EXPECT_TRUE(starts[r.Start]) << round;
      EXPECT_TRUE(starts[r.Start + r.Length]) << round;
    }
  }
}

}  // namespace
