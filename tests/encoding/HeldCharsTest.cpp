// The per-document table of held characters, and the editor's codec with it.
#include "encoding/HeldChars.h"

#include <gtest/gtest.h>

#include <QString>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "encoding/SjisCodec.h"

using enc::DecodeSjis;
using enc::EncodeSjis;
using enc::HeldChars;

namespace {

QString Q(const std::u16string& s) {
  return QString::fromStdU16String(s);
}

}  // namespace

TEST(HeldChars, CodesAreAssignedInOrderSkippingTheTextsOwn) {
  HeldChars held;
  // The text already uses F040 and F07E (its own user-defined characters).
  held.ReserveUsed("a\xF0\x40\x82\xA0\xF0\x7E\x88\xF0");  // 88 F0 is one character
  EXPECT_EQ(held.HoldChar(U'\U0001F600'), 0xF041);
  EXPECT_EQ(held.HoldChar(U'\u00A2'), 0xF042);
  EXPECT_EQ(held.HoldChar(U'\U0001F600'), 0xF041);  // the same character, the same code
  EXPECT_EQ(held.IsHeld(0xF040), false);
  EXPECT_EQ(held.Find(0xF042)->ch, U'\u00A2');
  // 88 F0 is a kanji, not a user-defined code: F0 was never a lead there.
  for (int k = 0; k < 59; ++k) held.HoldChar(U'\U00020000' + char32_t(k));
  EXPECT_EQ(held.HoldChar(U'\u00E9'), 0xF080);  // after F07E (reserved) comes F080
  EXPECT_EQ(held.Size(), 62);
  EXPECT_EQ(held.Free(), HeldChars::kCapacity - 62 - 2);
}

TEST(HeldChars, DisplaysAndStandIns) {
  HeldChars held(kcUTF8);
  const uint16_t raw = held.HoldRawByte(0xE9);
  const uint16_t escapeRange = held.HoldChar(U'\uF7E9');
  const uint16_t pua = held.HoldChar(U'\uF8FF');
  EXPECT_EQ(held.Find(raw)->display, U'\U0010FFE9');
  EXPECT_EQ(held.Find(escapeRange)->display, U'\U0010FEE9');
  EXPECT_EQ(held.Find(pua)->display, U'\uF8FF');
  EXPECT_EQ(held.CodeForDisplay(U'\U0010FFE9'), raw);
  EXPECT_EQ(held.CodeForDisplay(U'\U0010FEE9'), escapeRange);
  // A stand-in taken by another entry cannot be held as a character.
  EXPECT_EQ(held.HoldChar(U'\U0010FFE9'), 0);
  EXPECT_EQ(held.HoldRawByte(0xE9), raw);
}

TEST(HeldChars, FullTableRefusesAndSaysSo) {
  HeldChars held;
  held.Reserve(0xF9FC);
  for (int k = 0; k < HeldChars::kCapacity - 1; ++k)
    ASSERT_NE(held.HoldChar(U'\U00020000' + char32_t(k)), 0) << k;
  EXPECT_EQ(held.Free(), 0);
  EXPECT_EQ(held.HoldChar(U'\U0001F600'), 0);
  EXPECT_EQ(held.HoldChar(U'\U00020000'), 0xF040);  // what it holds it still finds
  // The editor's codec writes the full-width "？" and counts it.
  int replaced = 0;
  EXPECT_EQ(EncodeSjis(Q(u"a😀b"), &held, &replaced),
            "a\x81\x48"
            "b");
  EXPECT_EQ(replaced, 1);
  QString typed = Q(u"x😀𠀀");
  EXPECT_EQ(enc::HoldAll(typed, &held), 1);
  EXPECT_EQ(typed, Q(u"x？𠀀"));
}

TEST(HeldChars, EditorRoundTripKeepsEveryCharacter) {
  HeldChars held;
  // Emoji, a character beyond the BMP, characters CP932 reads back as
  // others, a Latin letter, private use inside and outside CP932's area,
  // an escape of a byte, and ordinary Japanese.
  const std::u16string text = u"<p>\uE000\uE757😀𠮷¢£¬‖−〜¥‾é\uF8FF\uF780日本ｶﾞ</p>\n";
  QString shown = Q(text);
  EXPECT_EQ(enc::HoldAll(shown, &held), 0);
  int replaced = -1;
  const std::string sjis = EncodeSjis(shown, &held, &replaced);
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(int64_t(sjis.size()), enc::SjisLength(shown));
  // U+E000 and U+E757 keep their own codes; U+F780 is the byte 80.
  EXPECT_EQ(sjis.substr(3, 6), "\xF0\x40\xF9\xFC\xF0\x41");
  EXPECT_NE(sjis.find("\x80\x93\xFA"), std::string::npos);
  EXPECT_EQ(held.Size(), 12);
  EXPECT_EQ(DecodeSjis(sjis, &held), shown);
  EXPECT_EQ(EncodeSjis(DecodeSjis(sjis, &held), &held), sjis);
  // Without the table the codes are the user-defined characters they are.
  EXPECT_NE(DecodeSjis(sjis), DecodeSjis(sjis, &held));
}

TEST(HeldChars, OwnCodeTakenByAnotherCharacter) {
  HeldChars held;
  // The table gave F040 to an emoji; U+E000 (CP932's own F040) arrives later.
  ASSERT_EQ(held.HoldChar(U'\U0001F600'), 0xF040);
  const std::string sjis = EncodeSjis(Q(u"\uE000😀\uE000"), &held);
  EXPECT_EQ(sjis, "\xF0\x41\xF0\x40\xF0\x41");
  EXPECT_TRUE(held.HeldDespiteNative(0xE000));
  EXPECT_EQ(DecodeSjis(sjis, &held), Q(u"\uE000😀\uE000"));
}

TEST(HeldChars, WeightsMatchTheEncodingOfRandomText) {
  // Editor positions come from SjisWeight; the bytes from EncodeSjis. They
  // must agree for any text, held or not, with the table full or not.
  const char16_t pool[] = {u'a',   u'\n',  0x3042, 0xFF76, 0x00E9, 0x00A5, 0x203E, 0x301C,
                           0xE000, 0xE001, 0xF8FF, 0xF7A4, 0xF70D, 0xD83D, 0xDE00, 0xD842,
                           0xDFB7, 0x2028, u'\r',  0,      0xFFFD, 0x7E8A, 0x2160, 0xFF5E};
  std::mt19937 rng(3);
  for (int round = 0; round < 300; ++round) {
    HeldChars held;
    if (round % 3 == 0) held.ReserveUsed("\xF0\x41\xF0\x42");
    if (round % 5 == 0)
      for (int k = 0; k < HeldChars::kCapacity; ++k) held.HoldChar(U'\U00030000' + char32_t(k));
    std::u16string s;
    for (int k = int(rng() % 60); k > 0; --k) s += pool[rng() % std::size(pool)];
    const QString q = Q(s);
    ASSERT_EQ(int64_t(EncodeSjis(q, &held).size()), enc::SjisLength(q)) << round;
    ASSERT_EQ(int64_t(EncodeSjis(q).size()), enc::SjisLength(q)) << round;
    // And the encoded text reads back as itself.
    const std::string sjis = EncodeSjis(q, &held);
    ASSERT_EQ(EncodeSjis(DecodeSjis(sjis, &held), &held), sjis) << round;
  }
}

TEST(HeldChars, TheTextsOwnCodesAreFoundAnywhere) {
  // Long texts with user-defined characters at every offset of the 64-byte
  // blocks ReserveUsed reads, among kanji whose second byte is F0-F9 too.
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    std::string s;
    std::set<unsigned> own;
    while (s.size() < 600) {
      const unsigned r = rng() % 10;
      if (r == 0) {
        const unsigned code = 0xF040 + rng() % 10 * 0x100 + rng() % 0x3F;
        s += {char(code >> 8), char(code & 0xFF)};
        own.insert(code);
      } else if (r < 3) {
        s += char('a' + rng() % 26);
      } else if (r == 3) {
        s += {char(0x82), '\n'};  // a lead without a second byte
      } else {
        s += {char(0x88 + rng() % 8), char(0xF0 + rng() % 10)};
      }
    }
    HeldChars held;
    held.ReserveUsed(s);
    ASSERT_EQ(held.Free(), HeldChars::kCapacity - int(own.size())) << round;
    for (char32_t c = 0x20000; held.Free() > 0; ++c) {
      const uint16_t code = held.HoldChar(c);
      ASSERT_NE(code, 0);
      ASSERT_EQ(own.count(code), 0u) << round << " " << std::hex << code;
    }
  }
}
