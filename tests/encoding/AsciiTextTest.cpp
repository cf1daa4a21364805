#include "encoding/AsciiText.h"

#include <gtest/gtest.h>

#include <string>

// Shift_JIS characters whose second byte is an ASCII letter or backslash:
// 83 41 (katakana a), 83 5A, 83 61, 83 7A, 95 5C ("table"), 82 60 (full-width A).
TEST(AsciiText, CaseFoldingSkipsTrailBytes) {
  struct Case {
    std::string in, lower, upper;
  } cases[] = {
      {"", "", ""},
      {"<HTML Lang=Ja>", "<html lang=ja>", "<HTML LANG=JA>"},
      {"\x83\x41\x83\x5A\x83\x61\x83\x7A", "\x83\x41\x83\x5A\x83\x61\x83\x7A",
       "\x83\x41\x83\x5A\x83\x61\x83\x7A"},
      {"A\x83\x41"
       "B\x83\x61"
       "c",
       "a\x83\x41"
       "b\x83\x61"
       "c",
       "A\x83\x41"
       "B\x83\x61"
       "C"},
      {"\x83 A", "\x83 a", "\x83 A"},  // a lead byte before a blank stands alone
      {"\xB1"
       "A",
       "\xB1"
       "a",
       "\xB1"
       "A"},                        // half-width katakana is a single byte
      {"Z\x83", "z\x83", "Z\x83"},  // lead byte at the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiLower(c.in), c.lower) << c.in;
    EXPECT_EQ(AsciiUpper(c.in), c.upper) << c.in;
    EXPECT_EQ(AsciiLower(c.in).size(), c.in.size());
  }
  EXPECT_TRUE(AsciiSameText("<Table Border>", "<TABLE border>"));
  EXPECT_FALSE(AsciiSameText("\x83\x41", "\x83\x61"));  // different katakana
  EXPECT_FALSE(AsciiSameText("ab", "abc"));
  EXPECT_FALSE(AsciiSameText("[", "{"));  // 5B/7B differ by 20 but are no letters
}

TEST(AsciiText, LeadAndTrail) {
  const std::string s = "a\x83\x41\xB1\x88\x9F\x83 x\x83";
  struct Case {
    size_t pos;
    size_t length;
    bool trail;
  } cases[] = {
      {0, 1, false}, {1, 2, false}, {2, 1, true},  {3, 1, false}, {4, 2, false},  {5, 1, true},
      {6, 1, false}, {7, 1, false}, {8, 1, false}, {9, 1, false}, {10, 0, false},
  };
  for (const auto& c : cases) {
    if (!c.trail) {
      EXPECT_EQ(SjisCharLength(s, c.pos), c.length) << c.pos;
    }
    EXPECT_EQ(IsTrailAt(s, c.pos), c.trail) << c.pos;
  }
  EXPECT_TRUE(IsLeadByte(0x81));
  EXPECT_TRUE(IsLeadByte(0xFC));
  EXPECT_FALSE(IsLeadByte(0xA0));
  EXPECT_FALSE(IsLeadByte(0xFD));
  EXPECT_TRUE(IsTrailByte(0x40));
  EXPECT_FALSE(IsTrailByte(0x7F));
}

TEST(AsciiText, FindNeverStartsOnTrailByte) {
  const size_t npos = std::string::npos;
  struct Case {
    std::string hay, needle;
    size_t from, at;
  } cases[] = {
      {"abcabc", "bc", 0, 1},
      {"abcabc", "bc", 2, 4},
      {"abcabc", "", 0, npos},
      {"abc", "abcd", 0, npos},
      {"abc", "c", 4, npos},
      {"\x83\x41"
       "A",
       "A", 0, 2},                 // 41 inside katakana a is skipped
      {"\x95\x5C\\", "\\", 0, 2},  // backslash after "table"
      {"\x83\x41\x83\x41", "\x41\x83", 0, npos},
      {"\x83\x41\x83\x41", "\x83\x41", 1, 2},
      {"x\x82\xA0", "\x82\xA0", 0, 1},
      {"\x82\x82\xA0", "\x82\xA0", 0, npos},  // 82 82 is a character, A0 stands alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SjisFind(c.hay, c.needle, c.from), c.at) << c.hay << " / " << c.needle;
  }
  EXPECT_EQ(SjisPos("\x83\x41"
                    "A",
                    "A"),
            3u);
  EXPECT_EQ(SjisPos("\x83\x41"
                    "A",
                    "Q"),
            0u);
}

TEST(AsciiText, Replace) {
  struct Case {
    std::string source, oldText, newText, result;
  } cases[] = {
      {"a\\b\\c", "\\", "/", "a/b/c"},
      {"aaa", "a", "aa", "aaaaaa"},  // new text contains the old: no loop
      {"abab", "ab", "", ""},
      {"xyz", "", "q", "xyz"},  // empty old: unchanged
      {"", "a", "b", ""},
      {"aaaa", "aa", "b", "bb"},
      {"\x95\x5C\\", "\\", "/", "\x95\x5C/"},  // the second byte of "table" is not a backslash
      {"<B>\x83\x42</B>", "B", "b", "<b>\x83\x42</b>"},
      {"no match", "zz", "y", "no match"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Replace(c.source, c.oldText, c.newText), c.result) << c.source;
}
