/*
 * Checks the kanji converters against fixed vectors and against the byte-wise reference in the
 * bytewise namespace. Table-driven cases cover the whole-text converters between Shift_JIS, EUC-JP
 * and JIS, the pair and half-width kana helpers, NormalizeText and NormalizeLineBreaks.
 * ConvertKanjiCode and ConvertKanjiCodeFrom are checked as dispatchers that hand the input back
 * unchanged when no conversion applies. The random tests force each available kernel table through
 * enc::kernels::Use, which is global state, and reset it with Use(nullptr) at their end.
 */
#include "ByteWiseConvert.h"
#include "encoding/KanjiConvert.h"

#include <gtest/gtest.h>

#include "encoding/TranscodeKernels.h"

#include <random>
#include <string>

using namespace std::string_literals;

namespace {
const std::string E = "\x1B";
const std::string kIn = E + "$B";   // start of a two-byte run
const std::string kOut = E + "(B";  // back to ASCII
}  // namespace

// Each input must come back unchanged: already in the target code, pure ASCII, a scan that stays
// undecided, binary, or a target number (7, 0) outside the known ones.
TEST(KanjiConvert, DispatchLeavesTextAlone) {
  const std::string sjis = "<p>\x82\xA0\x88\x9F</p>";
  EXPECT_EQ(ConvertKanjiCode(sjis, scSJIS), sjis);
  // The int casts give the braced list a single element type alongside the plain 7 and 0.
  for (int target : {int(scJisB), int(scEUC), int(scSJIS), 7, 0}) {
    EXPECT_EQ(ConvertKanjiCode("plain <b>ascii</b>\r\n", target), "plain <b>ascii</b>\r\n");
    EXPECT_EQ(ConvertKanjiCode("\xA4\xA2", target), "\xA4\xA2");            // undecided
    EXPECT_EQ(ConvertKanjiCode("a\x01\x82\xA0", target), "a\x01\x82\xA0");  // binary
  }
  EXPECT_EQ(ConvertKanjiCode(sjis, 7), sjis);  // unknown target
  // With a given JIS source and a JIS target the text is returned as is, even though it is
  // Shift_JIS.
  EXPECT_EQ(ConvertKanjiCodeFrom(sjis, scJisAt, scJisB), sjis);
  EXPECT_EQ(ConvertKanjiCodeFrom(sjis, scUndecided, scEUC), sjis);
}

// One table drives six converters through a function pointer. Malformed or cut-off input becomes
// "?" while the rest is kept, and a JIS run is closed before a line break and at the end.
TEST(KanjiConvert, WholeTextVectors) {
  struct Case {
    std::string (*fn)(std::string_view);
    const char* name;
    std::string in, out;
  } cases[] = {
      {SjisToJis, "SjisToJis", "\x82\xA0", kIn + "\x24\x22" + kOut},
      {SjisToJis, "SjisToJis", "\x82\xA0\r\n", kIn + "\x24\x22" + kOut + "\r\n"},
      {SjisToJis, "SjisToJis",
       "a\x88\x9F"
       "b",
       "a" + kIn + "\x30\x21" + kOut + "b"},
      {SjisToJis, "SjisToJis", "\xB6\xDE", kIn + "\x25\x2C" + kOut},
      {SjisToJis, "SjisToJis", "\xB1\xDE", kIn + "\x25\x22\x21\x2B" + kOut},  // mark kept apart
      {SjisToJis, "SjisToJis", "\xB3\xDE\xCA\xDF\xCA\xDE\xB6\xDF",
       kIn + "\x25\x74\x25\x51\x25\x50\x25\x2B\x21\x2C" + kOut},
      {SjisToJis, "SjisToJis", "\x88", "?"},  // a lone lead at the end is no character
      {EucToJis, "EucToJis", "\x8E\xB6\x8E\xDE", kIn + "\x25\x2C" + kOut},
      {EucToJis, "EucToJis", "\x8E\xCA\x8E\xDF", kIn + "\x25\x51" + kOut},
      {EucToJis, "EucToJis", "\xB0\xA1\n\xA4\xA2",
       kIn + "\x30\x21" + kOut + "\n" + kIn + "\x24\x22" + kOut},
      {EucToJis, "EucToJis", "\x8E\xB6\xDE", kIn + "\x25\x2B" + kOut + "?"},  // DE alone is no mark
      {EucToJis, "EucToJis", "\x8E", "?"},                                    // no katakana byte
      {SjisToEuc, "SjisToEuc", "\xB6\xDE", "\x8E\xB6\x8E\xDE"},
      {SjisToEuc, "SjisToEuc", "a\x82\xA0\x88\x9F\r\n", "a\xA4\xA2\xB0\xA1\r\n"},
      {SjisToEuc, "SjisToEuc", "\xEA\xA4\x81\x40", "\xF4\xA6\xA1\xA1"},
      {EucToSjis, "EucToSjis", "\xB0\xA1\x8E\xB6\xA4\xA2", "\x88\x9F\xB6\x82\xA0"},
      {EucToSjis, "EucToSjis",
       "\x80\xFF"
       "a",
       "??a"},
      {EucToSjis, "EucToSjis", "\xF4\xA6", "\xEA\xA4"},
      {JisToSjis, "JisToSjis", kIn + "\x30\x21" + E + "(B", "\x88\x9F"},
      {JisToEuc, "JisToEuc", kIn + "\x30\x21" + E + "(B", "\xB0\xA1"},
      {JisToSjis, "JisToSjis", E + "(B" + kIn + "\x30\x21" + E + "(B" + E + "(Jx", "\x88\x9Fx"},
      {JisToEuc, "JisToEuc", E + "(B" + kIn + "\x30\x21" + E + "(B" + E + "(Jx", "\xB0\xA1x"},
      {JisToSjis, "JisToSjis", kIn + "\x30\x21\r\nab", "\x88\x9F\r\nab"},  // break ends the run
      {JisToEuc, "JisToEuc", kIn + "\x30\x21\nab", "\xB0\xA1\nab"},
      {JisToSjis, "JisToSjis", kIn + "\x30\r\n", "?\r\n"},  // break is never a half
      {JisToSjis, "JisToSjis", kIn + "\x30", "?"},
      {JisToSjis, "JisToSjis", "a" + E + "$", "a?$"},  // a cut-off escape is no escape
      {JisToEuc, "JisToEuc", "a" + E + "(", "a?("},
      {JisToEuc, "JisToEuc", kIn + "\x30\x21 \x7F", "\xB0\xA1 \x7F"},  // only 21-7E get the top bit
      {JisToSjis, "JisToSjis", E + "$@\x24\x22" + E + "(J", "\x82\xA0"},
      // The four-byte designation opens a run too; an escape before it is "?".
      {JisToSjis, "JisToSjis", "\"" + E + E + "$(BB$\r", "\"?\x91\xA2\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.name << " " << c.in;
}

// Each pair is mapped both ways, so the two helpers must be inverses at these points; the 9F FC
// and E0 40 rows sit on either side of the gap in Shift_JIS lead bytes.
TEST(KanjiConvert, PairMappings) {
  struct Case {
    uint8_t j1, j2, s1, s2;
  } cases[] = {
      {0x21, 0x21, 0x81, 0x40}, {0x24, 0x22, 0x82, 0xA0}, {0x30, 0x21, 0x88, 0x9F},
      {0x25, 0x74, 0x83, 0x94}, {0x5E, 0x7E, 0x9F, 0xFC}, {0x5F, 0x21, 0xE0, 0x40},
      {0x74, 0x26, 0xEA, 0xA4}, {0x7E, 0x7E, 0xEF, 0xFC}, {0x21, 0x60, 0x81, 0x80},
  };
  for (const auto& c : cases) {
    auto s = JisToSjisPair(c.j1, c.j2);
    EXPECT_EQ(s.first, c.s1);
    EXPECT_EQ(s.second, c.s2);
    auto j = SjisToJisPair(c.s1, c.s2);
    EXPECT_EQ(j.first, c.j1);
    EXPECT_EQ(j.second, c.j2);
  }
}

TEST(KanjiConvert, HalfKanaToJis) {
  // Every katakana byte alone, in the Shift_JIS and the EUC-JP form.
  const uint8_t expected[63][2] = {
      {0x21, 0x23}, {0x21, 0x56}, {0x21, 0x57}, {0x21, 0x22}, {0x21, 0x26}, {0x25, 0x72},
      {0x25, 0x21}, {0x25, 0x23}, {0x25, 0x25}, {0x25, 0x27}, {0x25, 0x29}, {0x25, 0x63},
      {0x25, 0x65}, {0x25, 0x67}, {0x25, 0x43}, {0x21, 0x3C}, {0x25, 0x22}, {0x25, 0x24},
      {0x25, 0x26}, {0x25, 0x28}, {0x25, 0x2A}, {0x25, 0x2B}, {0x25, 0x2D}, {0x25, 0x2F},
      {0x25, 0x31}, {0x25, 0x33}, {0x25, 0x35}, {0x25, 0x37}, {0x25, 0x39}, {0x25, 0x3B},
      {0x25, 0x3D}, {0x25, 0x3F}, {0x25, 0x41}, {0x25, 0x44}, {0x25, 0x46}, {0x25, 0x48},
      {0x25, 0x4A}, {0x25, 0x4B}, {0x25, 0x4C}, {0x25, 0x4D}, {0x25, 0x4E}, {0x25, 0x4F},
      {0x25, 0x52}, {0x25, 0x55}, {0x25, 0x58}, {0x25, 0x5B}, {0x25, 0x5E}, {0x25, 0x5F},
      {0x25, 0x60}, {0x25, 0x61}, {0x25, 0x62}, {0x25, 0x64}, {0x25, 0x66}, {0x25, 0x68},
      {0x25, 0x69}, {0x25, 0x6A}, {0x25, 0x6B}, {0x25, 0x6C}, {0x25, 0x6D}, {0x25, 0x6F},
      {0x25, 0x73}, {0x21, 0x2B}, {0x21, 0x2C},
  };
  // The result is how many bytes were used, and out gets the two JIS bytes; k - 0xA1 indexes the
  // 63 expected rows, 0xA1 through 0xDF.
  for (int k = 0xA1; k <= 0xDF; ++k) {
    uint8_t out[2];
    std::string sj(1, char(k));
    EXPECT_EQ(HalfKanaToJis(sj, 0, KanaForm::Sjis, out), 1u);
    EXPECT_EQ(out[0], expected[k - 0xA1][0]) << k;
    EXPECT_EQ(out[1], expected[k - 0xA1][1]) << k;
    std::string eu = "\x8E"s + char(k);
    // In EUC-JP the 0x8E prefix is used too, so one kana takes two bytes; only the cell byte is
    // compared.
    EXPECT_EQ(HalfKanaToJis(eu, 0, KanaForm::Euc, out), 2u);
    EXPECT_EQ(out[1], expected[k - 0xA1][1]) << k;
  }
  // used is 2 when the following mark joins the kana in one cell and 1 when the mark is left for
  // the next call; the last row has no mark.
  struct Marked {
    std::string sjis;
    size_t used;
    uint8_t cell;
  } marked[] = {
      {"\xB3\xDE", 2, 0x74}, {"\xB3\xDF", 1, 0x26}, {"\xB6\xDE", 2, 0x2C},
      {"\xC4\xDE", 2, 0x49}, {"\xC5\xDE", 1, 0x4A}, {"\xCA\xDE", 2, 0x50},
      {"\xCE\xDF", 2, 0x5D}, {"\xCF\xDF", 1, 0x5E}, {"\xB6", 1, 0x2B},
  };
  for (const auto& m : marked) {
    uint8_t out[2];
    EXPECT_EQ(HalfKanaToJis(m.sjis, 0, KanaForm::Sjis, out), m.used) << m.sjis;
    EXPECT_EQ(out[1], m.cell) << m.sjis;
    std::string euc;
    for (char c : m.sjis) euc += "\x8E"s + c;
    // Every byte carries its own 0x8E prefix in EUC-JP, so the count doubles.
    EXPECT_EQ(HalfKanaToJis(euc, 0, KanaForm::Euc, out), m.used * 2) << m.sjis;
    EXPECT_EQ(out[1], m.cell) << m.sjis;
  }
}

// NormalizeText rewrites in place to Shift_JIS with CRLF, drops a UTF-8 BOM and returns the
// detected kc code; replaced counts characters written as "?", and binary input is left alone.
TEST(KanjiConvert, NormalizeText) {
  struct Case {
    std::string in, out;
    int code, replaced;
  } cases[] = {
      {"<p>\xA4\xA2\xA4\xA4</p>\n", "<p>\x82\xA0\x82\xA2</p>\r\n", kcEUC, 0},
      {"\xEF\xBB\xBF<p>\xE3\x81\x82</p>", "<p>\x82\xA0</p>", kcUTF8, 0},
      {"\xEF\xBB\xBF", "", kcUTF8, 0},
      {"\xEF\xBB\xBF\xC3\xA9\xE3\x81\x82\n", "?\x82\xA0\r\n", kcUTF8, 1},
      {"<p>\xE3\x81\x82\xE3\x81\x84\xF0\x9F\x98\x80</p>", "<p>\x82\xA0\x82\xA2?</p>", kcUTF8, 1},
      {"\xFF\xFE<\0p\0"s, "\xFF\xFE<\0p\0"s, kcBinary, 0},
      {"a\nb\rc\r\nd\n\r", "a\r\nb\r\nc\r\nd\r\n\r\n", kcSJIS, 0},
      {E + "$B$\"" + E + "(B\n", "\x82\xA0\r\n", kcJIS, 0},
      {"\x82\xA0\r\n", "\x82\xA0\r\n", kcSJIS, 0},
      {"", "", kcSJIS, 0},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    // Starts at -1, so a call that never writes the count fails the check.
    int replaced = -1;
    EXPECT_EQ(NormalizeText(text, &replaced), c.code) << c.in;
    EXPECT_EQ(text, c.out) << c.in;
    EXPECT_EQ(replaced, c.replaced) << c.in;
  }
  std::string text = "\xA4\xA2";
  EXPECT_EQ(NormalizeText(text), kcEUC);  // the count is optional
}

// Each CR, LF or CRLF becomes one CRLF, so "\r\r\n" is two breaks; in the 0x82 rows a possible
// lead byte never takes a following CR or LF as its second byte.
TEST(KanjiConvert, NormalizeLineBreaks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"\r", "\r\n"},
      {"\n", "\r\n"},
      {"\r\n", "\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"\r\r\n", "\r\n\r\n"},
      {"\x82\r\x82\n", "\x82\r\n\x82\r\n"},
      {std::string(40, 'x') + "\n" + std::string(40, 'y'),
       std::string(40, 'x') + "\r\n" + std::string(40, 'y')},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    NormalizeLineBreaks(t);
    EXPECT_EQ(t, c.out);
  }
}

TEST(KanjiConvert, RandomTextsMatchByteWiseStatement) {
  const enc::kernels::Table* sets[] = {enc::kernels::Sse2(), enc::kernels::Avx2()};
  for (const enc::kernels::Table* set : sets) {
    // Sse2() or Avx2() give null where that table is unavailable, and that set is skipped; for the
    // rest, the block converters must match bytewise:: exactly.
    if (!set) continue;
    SCOPED_TRACE(set->name);
    enc::kernels::Use(set);
    // A fixed seed lets a failing round be replayed by its number.
    std::mt19937 rng(99);
    const unsigned char pool[] = {0x8E, 0x80, 0xA0, 0xFD, 0xFF, 0xB6, 0xDE, 0x82, 0xA0,
                                  0x88, 0x9F, 0xE0, 0xEA, 0xA4, 0x40, 0x7E, 0xFC};
    for (int round = 0; round < 2000; ++round) {
      // Mostly well-formed Japanese with a sprinkling of everything else, so
      // that both whole 64-byte blocks and their byte-wise fallback occur.
      std::string s;
      const size_t len = rng() % 400;
      // noise is 0 to 3, the percent chance per step of a pool byte; below 30 a letter is added,
      // otherwise a pair with lead 0x88 to 0x8F and second byte 0x40 to 0xFB.
      const unsigned noise = unsigned(rng() % 4);
      while (s.size() < len) {
        unsigned r = rng() % 100;
        if (r < noise)
          s += char(pool[rng() % sizeof pool]);
        else if (r < 30)
          s += char('a' + rng() % 26);
        else
          s += {char(0x88 + rng() % 8), char(0x40 + rng() % 0xBC)};
      }
      ASSERT_EQ(SjisToEuc(s), bytewise::SjisToEuc(s)) << round;
      ASSERT_EQ(EucToSjis(s), bytewise::EucToSjis(s)) << round;
      // s is shaped as Shift_JIS, so reference EUC-JP output is fed back to exercise well-formed
      // EUC-JP too.
      const std::string euc = bytewise::SjisToEuc(s);
      ASSERT_EQ(EucToSjis(euc), bytewise::EucToSjis(euc)) << round;
      // EUC-JP straight to JIS: as through Shift_JIS.
      ASSERT_EQ(EucToJis(euc), bytewise::SjisToJis(bytewise::EucToSjis(euc))) << round;
      ASSERT_EQ(EucToJis(s), bytewise::SjisToJis(bytewise::EucToSjis(s))) << round;
    }
  }
  // Resets the kernel choice so later tests do not run with a forced table.
  enc::kernels::Use(nullptr);
}

TEST(KanjiConvert, RandomJisMatchesByteWiseStatement) {
  const enc::kernels::Table* sets[] = {enc::kernels::Sse2(), enc::kernels::Avx2()};
  for (const enc::kernels::Table* set : sets) {
    if (!set) continue;
    SCOPED_TRACE(set->name);
    enc::kernels::Use(set);
    std::mt19937 rng(5);
    const char* odd[] = {"\r\n", "\n", "\x1B", "\x1B(B", "\x1B$B", "\x1B(I", "x", "\xA4"};
    for (int round = 0; round < 2000; ++round) {
      std::string s;
      const size_t len = rng() % 400;
      while (s.size() < len) {
        unsigned r = rng() % 100;
        // 3 percent odd fragments, 7 percent run switches, 15 percent letters, and the rest pairs
        // with both bytes in 0x21 to 0x7E.
        if (r < 3)
          s += odd[rng() % 8];
        else if (r < 10)
          s += rng() % 2 ? "\x1B$B" : "\x1B(J";
        else if (r < 25)
          s += char('a' + rng() % 26);
        else
          s += {char(0x21 + rng() % 0x5E), char(0x21 + rng() % 0x5E)};
      }
      ASSERT_EQ(JisToSjis(s), bytewise::JisToSjis(s)) << round;
      // JisToEuc is compared with JIS to Shift_JIS to EUC-JP through the reference.
      ASSERT_EQ(JisToEuc(s), bytewise::SjisToEuc(bytewise::JisToSjis(s))) << round;
    }
  }
  enc::kernels::Use(nullptr);
}

// Both JIS designations convert, equal source and target return the input, and a scJisAt target or
// an scAscii, scBinary or scUndecided source leaves the text unchanged.
TEST(KanjiConvert, DispatchTable) {
  const std::string sjis = "<p>\x82\xA0\x88\x9F</p>";
  const std::string euc = SjisToEuc(sjis), jis = SjisToJis(sjis);
  struct Case {
    int source, target;
    std::string in, out;
  } cases[] = {
      {scJisB, scEUC, jis, euc},       {scJisAt, scEUC, jis, euc},   {scJisB, scSJIS, jis, sjis},
      {scJisAt, scSJIS, jis, sjis},    {scEUC, scJisB, euc, jis},    {scEUC, scSJIS, euc, sjis},
      {scSJIS, scJisB, sjis, jis},     {scSJIS, scEUC, sjis, euc},   {scEUC, scEUC, euc, euc},
      {scSJIS, scSJIS, sjis, sjis},    {scJisB, scJisB, jis, jis},   {scJisAt, scJisB, jis, jis},
      {scSJIS, scJisAt, sjis, sjis},   {scAscii, scEUC, sjis, sjis}, {scBinary, scEUC, sjis, sjis},
      {scUndecided, scSJIS, euc, euc},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvertKanjiCodeFrom(c.in, c.source, c.target), c.out)
        << c.source << "->" << c.target;
  // The scan picks the source: a JIS text written by us reopens unchanged.
  EXPECT_EQ(ConvertKanjiCode(jis, scSJIS), sjis);
  // Trailing bytes that fit no pair must give the same result as EucToSjis on the same text.
  EXPECT_EQ(ConvertKanjiCode(euc + "\xFE\xFE", scSJIS), EucToSjis(euc + "\xFE\xFE"));
  // JIS written by SjisToJis must read back through NormalizeText as the same Shift_JIS, reported
  // as kcJIS.
  std::string reopened = SjisToJis("<p>\x88\x9F");
  EXPECT_EQ(NormalizeText(reopened), kcJIS);
  EXPECT_EQ(reopened, "<p>\x88\x9F");
}
