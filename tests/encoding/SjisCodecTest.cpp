#include "encoding/SjisCodec.h"

#include "encoding/KanjiConvert.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

using enc::DecodeSjis;
using enc::EncodeSjis;
using enc::kEscapeBase;

namespace {

char16_t Esc(unsigned b) {
  return char16_t(kEscapeBase + b);
}

// iconv's answer for one CP932 code (0 when it has none).
char16_t IconvDecode(iconv_t cd, std::string_view bytes) {
  std::string in(bytes);
  char out[8];
  char* ip = in.data();
  char* op = out;
  size_t il = in.size(), ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il || op - out != 2) return 0;
  return char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
}

std::string IconvEncode(iconv_t cd, char16_t u) {
  char in[2] = {char(u & 0xFF), char(u >> 8)};
  char out[8];
  char* ip = in;
  char* op = out;
  size_t il = 2, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) return {};
  return std::string(out, op);
}

}  // namespace

TEST(SjisCodec, RandomBytesRoundTrip) {
  std::mt19937 rng(12345);
  // Biased towards the interesting bytes so that stray leads, CR/LF mixtures
  // and unassigned pairs all occur often.
  const unsigned char pool[] = {0x00, 0x0D, 0x0A, 0x81, 0x82, 0x85, 0x87, 0x8E, 0x9F, 0xA0,
                                0xA1, 0xDF, 0xE0, 0xED, 0xEE, 0xEF, 0xF0, 0xFA, 0xFC, 0xFD,
                                0xFF, 0x40, 0x7F, 0x80, 0x5C, 0x7E, 'a',  0x20};
  for (int round = 0; round < 2000; ++round) {
    size_t len = rng() % 64;
    std::string s(len, '\0');
    for (auto& c : s) c = char(rng() % 2 ? rng() % 256 : pool[rng() % sizeof pool]);
    QString u = DecodeSjis(s);
    int replaced = -1;
    EXPECT_EQ(EncodeSjis(u, &replaced), s) << "round " << round;
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(enc::SjisLength(u), int64_t(s.size()));
  }
}

TEST(SjisCodec, EveryPairAgreesWithIconv) {
  iconv_t toU = iconv_open("UTF-16LE", "CP932");
  iconv_t toS = iconv_open("CP932", "UTF-16LE");
  ASSERT_NE(toU, reinterpret_cast<iconv_t>(-1));
  ASSERT_NE(toS, reinterpret_cast<iconv_t>(-1));
  int chars = 0;
  for (unsigned l = 0x81; l <= 0xFC; ++l) {
    if (l > 0x9F && l < 0xE0) continue;
    for (unsigned t = 0x40; t <= 0xFC; ++t) {
      if (t == 0x7F) continue;
      std::string bytes{char(l), char(t)};
      char16_t expect = IconvDecode(toU, bytes);
      QString got = DecodeSjis(bytes);
      if (expect && IconvEncode(toS, expect) == bytes) {
        ASSERT_EQ(got.size(), 1) << std::hex << l << t;
        EXPECT_EQ(got[0].unicode(), expect) << std::hex << l << t;
        ++chars;
      } else {
        // Unassigned codes and duplicates that would save as other bytes.
        ASSERT_EQ(got.size(), 2) << std::hex << l << t;
        EXPECT_EQ(got[0].unicode(), Esc(l));
        EXPECT_EQ(got[1].unicode(), Esc(t));
      }
      EXPECT_EQ(EncodeSjis(got), bytes);
    }
  }
  // JIS X 0208 alone has 6879 characters; the NEC and IBM rows and the
  // user-defined area add to that.
  EXPECT_GT(chars, 6879);
  iconv_close(toU);
  iconv_close(toS);
}

TEST(SjisCodec, KnownCharacters) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\x82\xA0", u"\u3042"},  // hiragana a
      {"\x88\x9F", u"\u4E9C"},  // first kanji of level 1
      {"\x8E\x9E\x8E\x96", u"\u6642\u4E8B"},
      {"\xB6\xDE", u"\uFF76\uFF9E"},  // half-width katakana
      {"\x87\x40", u"\u2460"},        // NEC row 13: circled one
      {"\xFA\x40", u"\u2170"},        // IBM extension: small roman one
      {"\xF0\x40", u"\uE000"},        // user-defined area
      {"\\~", u"\\~"},                // backslash and tilde stay ASCII
      {"a\x82", std::u16string(u"a") + Esc(0x82)},
      {"\x82 ", std::u16string() + Esc(0x82) + u" "},
      {"\x85\x40", std::u16string() + Esc(0x85) + Esc(0x40)},
      {"\x80\xA0\xFD\xFE\xFF",
       std::u16string() + Esc(0x80) + Esc(0xA0) + Esc(0xFD) + Esc(0xFE) + Esc(0xFF)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeSjis(c.bytes).toStdU16String(), c.text);
    EXPECT_EQ(EncodeSjis(QString::fromStdU16String(c.text)), c.bytes);
  }
}

TEST(SjisCodec, LineBreaksAndNul) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"a\r\nb", u"a\nb"},
      {"a\rb", std::u16string(u"a") + Esc('\r') + u"b"},
      {"a\nb", std::u16string(u"a") + Esc('\n') + u"b"},
      {"\n\r", std::u16string() + Esc('\n') + Esc('\r')},
      {"\r\r\n", std::u16string() + Esc('\r') + u"\n"},
      {std::string("a\0b", 3), std::u16string(u"a") + Esc(0) + u"b"},
      {"\x82\r\n", std::u16string() + Esc(0x82) + u"\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeSjis(c.bytes).toStdU16String(), c.text);
    EXPECT_EQ(EncodeSjis(QString::fromStdU16String(c.text)), c.bytes);
  }
  // The widget's block separators save as CR LF too.
  EXPECT_EQ(EncodeSjis(u"a\u2028b\u2029"), "a\r\nb\r\n");
}

TEST(SjisCodec, UnmappableWithoutTableBecomesFullWidthQuestionMark) {
  int replaced = 0;
  // U+00E9 (e acute) and U+1F600 (a surrogate pair) are not in CP932; a
  // held character would take two bytes, and so does the stand-in.
  EXPECT_EQ(EncodeSjis(u"x\u00E9y\U0001F600z", &replaced), "x\x81\x48y\x81\x48z");
  EXPECT_EQ(replaced, 2);
  EXPECT_EQ(enc::SjisLength(u"x\u00E9y\U0001F600z"), 7);
}

TEST(SjisCodec, Weights) {
  struct Case {
    char16_t c;
    int weight;
  } cases[] = {
      {u'a', 1},   {u'\n', 2},  {0x2028, 2}, {0x2029, 2}, {0x3042, 2}, {0xFF76, 1}, {Esc(0x82), 1},
      {0x00E9, 2}, {0xD83D, 2}, {0xDE00, 0}, {0x2460, 2}, {0xE000, 2}, {u'\r', 1},  {0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(enc::SjisWeight(c.c), c.weight) << std::hex << int(c.c);
}

TEST(SjisCodec, Utf8ToSjis) {
  struct Case {
    std::string utf8;
    std::string sjis;
    int replaced;
  } cases[] = {
      {"abc\\~", "abc\\~", 0},
      {"\xE3\x81\x82", "\x82\xA0", 0},       // hiragana a
      {"\xEF\xBD\xB6", "\xB6", 0},           // half-width ka
      {"\xE2\x91\xA0", "\x87\x40", 0},       // NEC row kept
      {"\xC3\xA9", "?", 1},                  // e acute
      {"\xF0\x9F\x98\x80!", "?!", 1},        // beyond the BMP
      {"\xE3\x81", "??", 2},                 // cut off at the end
      {"\xFF\xE3\x81\x82", "?\x82\xA0", 1},  // stray byte
      {"\xEF\x9C\x80", "?", 1},              // an editor escape code point is not a byte
  };
  for (const auto& c : cases) {
    int replaced = -1;
    EXPECT_EQ(enc::Utf8ToSjis(c.utf8, &replaced), c.sjis) << c.utf8;
    EXPECT_EQ(replaced, c.replaced) << c.utf8;
  }
}

// Malformed UTF-8 reads as "?", one for each byte that is no part of a
// character, and each is counted: overlong forms (C0 and C1 leads, E0 and F0
// followed by too small a byte), encoded surrogates, values past U+10FFFF,
// lone continuation bytes. The same on the open path (a text with the mark).
TEST(SjisCodec, MalformedUtf8IsReplacedAndCounted) {
  struct Case {
    std::string utf8;
    std::string sjis;
    int replaced;
  } cases[] = {
      {"<\xC0\xBC>", "<?\?>", 2},                 // "<" in two bytes
      {"\xC0\xAF", "??", 2},                      // "/" in two bytes
      {"\xC0\x80", "??", 2},                      // NUL in two bytes
      {"\xC1\xBF", "??", 2},                      // DEL in two bytes
      {"\xE0\x80\xAF", "???", 3},                 // "/" in three bytes
      {"\xE0\x9F\xBF", "???", 3},                 // U+07FF in three bytes
      {"\xF0\x80\x80\xAF", "????", 4},            // "/" in four bytes
      {"\xF0\x8F\xBF\xBF", "????", 4},            // U+FFFF in four bytes
      {"\xED\xA0\x80", "???", 3},                 // a surrogate
      {"\xF4\x90\x80\x80", "????", 4},            // past U+10FFFF
      {"\xF5\x80\x80\x80", "????", 4},            // no such lead
      {"a\x80" "b", "a?b", 1},                    // a lone continuation byte
      // The smallest true forms stay characters: one "?" when CP932 lacks them.
      {"\xC2\xA7", "\x81\x98", 0},                // section sign
      {"\xE0\xA0\x80", "?", 1},                   // U+0800
      {"\xF0\x90\x80\x80", "?", 1},               // U+10000
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    int replaced = -1;
    EXPECT_EQ(enc::Utf8ToSjis(c.utf8, &replaced), c.sjis);
    EXPECT_EQ(replaced, c.replaced);
    std::string opened = "\xEF\xBB\xBF" + c.utf8;
    replaced = -1;
    EXPECT_EQ(NormalizeText(opened, &replaced), kcUTF8);
    EXPECT_EQ(opened, c.sjis);
    EXPECT_EQ(replaced, c.replaced);
  }
}
