#include "encoding/KanjiDetect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace std::string_literals;

namespace {
const std::string kEsc = "\x1B";
}

TEST(KanjiDetect, DetectKanjiCode) {
  struct Case {
    std::string text;
    int code;
  } cases[] = {
      {"", kcSJIS},
      {"<html>plain</html>", kcSJIS},
      {"\x82\xA0\x82\xA2", kcSJIS},             // Shift_JIS hiragana
      {"\x8E\x9E\x8E\x96", kcSJIS},             // "time, thing": lead 8E is not EUC kana
      {"\x8E\x9E", kcSJIS},                     // lone kanji with lead 8E
      {"\x8E\xB6", kcEUC},                      // EUC half-width katakana
      {"\xA4\xA2\xA4\xA4", kcEUC},              // EUC hiragana
      {"\xE3\x81\x82", kcUTF8},                 // UTF-8 hiragana: U = 3, S = 0
      {kEsc + "$B0!0\"" + kEsc + "(B", kcJIS},  // J = 2
      {kEsc + "$B0!0\"", kcSJIS},               // run never closed: J = 0
      {kEsc + "$@0!0\"" + kEsc + "(J", kcJIS},  // ESC $ @ opens a run too
      {"\x82\xA0"s + '\0' + "\xA4\xA2\xA4\xA4\xA4\xA6", kcSJIS},  // NUL ends the text
      {"\xA4\xA2\x82\xA0", kcEUC},                                // tie between E and S goes to EUC
  };
  for (const auto& c : cases) EXPECT_EQ(DetectKanjiCode(c.text), c.code) << c.text;
}

TEST(KanjiDetect, Counts) {
  EXPECT_EQ(CountEucKana("\x8E\xA1\x8E\xDF\x8E\xE0"), 2u);
  EXPECT_EQ(CountEucKana("\xA4\xA1\xA4\xF3\xA5\xF3\xA4\xF4\xB0\xA1"), 3u);
  EXPECT_EQ(CountEucKana("\x8E"), 0u);                        // never reads past the end
  EXPECT_EQ(CountSjisChars("\xE2\xFC\xE3\x80\x82\xA0"), 2u);  // E380 and above left out
  EXPECT_EQ(CountSjisChars("\x82\x20\x82"), 0u);
  EXPECT_EQ(CountJisChars(kEsc + "(I123" + kEsc + "(B"), 3u);
  EXPECT_EQ(CountJisChars(kEsc + "$B0!0" + kEsc + "(B"), 1u);  // odd run rounds down
  EXPECT_EQ(CountJisChars(kEsc + "$B0!0!" + kEsc + "(Iab" + kEsc + "(B"), 4u);
  EXPECT_EQ(CountJisChars(kEsc + "(IA" + kEsc + "x"), 3u);   // short escape counts as bytes
  EXPECT_EQ(CountUtf8Kana("\xE3\x81\x81\xE3\x83\xB3"), 6u);  // first hiragana, last katakana
  EXPECT_EQ(CountUtf8Kana("\xE3\x83\xB4\xE4\xB8\x80"), 0u);  // beyond the kana, a kanji
  EXPECT_EQ(CountUtf8Kana("\xE3\x81"), 0u);
}

TEST(KanjiDetect, ScanCodeType) {
  struct Case {
    std::string text;
    int scan;
  } cases[] = {
      {"", scAscii},
      {"abc", scAscii},
      {"\x82\xA0", scSJIS},
      {"\xA4\xA2", scUndecided},
      {"\xB0\xE0\x81", scSJIS},  // undecided pair, the next byte decides
      {"\xB0\xE0\xFD", scEUC},
      {"\xB0\xE0\x41\x42", scUndecided},
      {"\xB0\xE0 \x81\x40", scSJIS},   // the byte below 40 ends the loop
      {"\xB0\xE0 \x81", scUndecided},  // ... and 81 is then the last byte
      {"\x8E\x9E", scSJIS},
      {"\x8E\xB6", scUndecided},
      {"\x8E\xFD", scAscii},
      {"\xA1\xF0", scEUC},
      {"\xA1\x41", scSJIS},
      {"\xA1\xA0", scAscii},
      {"\xF0\x41", scEUC},
      {"\xE0\x40", scSJIS},
      {"\xE0\xFD", scEUC},
      {"\xE0\xA1", scUndecided},
      {"\xE0\xFF", scAscii},
      {"\x80\xA0 ", scAscii},
      {"a\x82", scAscii},  // a byte in the last position is never a first byte
      {kEsc + "$B0!", scJisB},
      {kEsc + "$@0!", scJisAt},
      {"a" + kEsc + "$", scAscii},  // cut-off escape: no read past the end
      {kEsc + "(B\x82\xA0", scSJIS},
      {"ab\x01x", scBinary},
      {"abc\x02", scAscii},  // last byte: neither prescan nor main scan
      {"\xFF", scAscii},
      {"\xFF ", scBinary},
      {std::string(600, 'a') + "\x02" + "b", scBinary},  // main scan reaches it
      {std::string(600, 'a') + "\x82\xA0\x02" + "b", scSJIS},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanCodeType(c.text), c.scan) << c.text;
}

TEST(KanjiDetect, IsBinaryTextAndBom) {
  struct Case {
    std::string text;
    bool binary;
    int bom;
  } cases[] = {
      {"", false, 0},
      {"\xFF", true, 0},
      {"\xFE\xFF\x30", true, 6},
      {"\xFF\xFE\x41", true, 5},
      {"abc\x01", true, 0},                        // the last byte counts here
      {std::string(600, 'a') + "\x02", false, 0},  // beyond the first 512 bytes
      {"ab"s + '\0' + "\x01", true, 0},            // text never holds a NUL
      {"\0<\0p\0>"s, true, 0},                     // UTF-16 without a mark
      {std::string(511, 'a') + '\0', true, 0},     // the 512th byte
      {std::string(512, 'a') + '\0', false, 0},
      {"\xEF\xBB\xBF<p>", false, 4},
      {"\xEF\xBB", false, 0},  // shorter than 3 bytes
      {"\xFF\xFE", true, 0},
      {"\x82\xA0\x1B$B", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsBinaryText(c.text), c.binary) << c.text;
    EXPECT_EQ(DetectBom(c.text), c.bom) << c.text;
  }
}

TEST(KanjiDetect, StatusBarNames) {
  const char* names[] = {"", "EUC", "SJIS", "JIS", "UTF-8", "Unicode", "Unicode", "Binary", ""};
  for (int code = 0; code <= 8; ++code) EXPECT_STREQ(KanjiCodeName(code), names[code]);
}

TEST(KanjiDetect, CombinedCountsEqualSingleCounters) {
  // Random texts made of the bytes that matter to the counters, of lengths
  // around the 64-byte blocks of the combined pass.
  const unsigned char pool[] = {0x8E, 0x82, 0xA0, 0xA1, 0xA4, 0xA5, 0xB6, 0xDE, 0xDF, 0xE0,
                                0xE3, 0xF3, 0xFC, 0xFE, 0x81, 0x83, 0x80, 0x93, 0xB3, 0xBF,
                                0x40, 0x7F, 0x1B, '$',  '(',  'B',  'I',  'a',  '\n', 0x9F};
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    size_t len = rng() % 300;
    std::string s(len, 'a');
    const bool ascii = rng() % 4 == 0;  // long plain stretches as well
    for (auto& c : s)
      if (!ascii || rng() % 16 == 0) c = char(rng() % 3 ? pool[rng() % sizeof pool] : rng() % 256);
    const KanjiCounts c = CountKanjiChars(s);
    ASSERT_EQ(c.euc, CountEucKana(s)) << round;
    ASSERT_EQ(c.sjis, CountSjisChars(s)) << round;
    ASSERT_EQ(c.jis, CountJisChars(s)) << round;
    ASSERT_EQ(c.utf8, CountUtf8Kana(s)) << round;
  }
}
