// Reading and writing with the held characters: the IBM fold, valid output
// for the web's decoders, JIS escapes, EUC-JP 8F sequences and lone leads.
#include "encoding/Transcode.h"

#include <gtest/gtest.h>

#include "ByteWiseConvert.h"

#include <iterator>
#include <random>
#include <string>

#include "encoding/KanjiConvert.h"
#include "encoding/SjisCodec.h"
#include "encoding/TranscodeKernels.h"

using enc::HeldChars;
using enc::ReadToSjis;
using enc::Unheld;
using enc::Unholdable;
using enc::WriteFromSjis;
using namespace std::string_literals;

namespace {

// Runs body with each build of the vector blocks this machine can run.
template <class Body>
void ForEachBlockSet(Body body) {
  const enc::kernels::Table* sets[] = {enc::kernels::Sse2(), enc::kernels::Avx2()};
  for (const enc::kernels::Table* set : sets) {
    if (!set) continue;
    SCOPED_TRACE(set->name);
    enc::kernels::Use(set);
    body();
  }
  enc::kernels::Use(nullptr);
}

// The codes CP932 reads in [from, to].
std::vector<unsigned> Codes(unsigned from, unsigned to) {
  std::vector<unsigned> codes;
  for (unsigned c = from; c <= to; ++c)
    if (bytewise::Table().read[c]) codes.push_back(c);
  return codes;
}

std::string Text(const std::vector<unsigned>& codes) {
  std::string s;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i % 30 == 0) s += i ? "</p>\r\n<p>" : "<p>";
    bytewise::PutCode(s, codes[i]);
  }
  return s + "</p>\r\n";
}

}  // namespace

TEST(Transcode, IbmAndNecCharactersRoundTripValidly) {
  struct Set {
    const char* name;
    std::vector<unsigned> codes;
  } sets[] = {
      {"IBM extension", Codes(0xFA40, 0xFC4B)},
      {"NEC special (row 13)", Codes(0x8740, 0x879C)},
      {"NEC-selected IBM extension", Codes(0xED40, 0xEEFC)},
  };
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    ASSERT_GT(set.codes.size(), 80u);
    const std::string sjis = Text(set.codes);
    const auto chars = bytewise::ReadCp932(sjis);
    ASSERT_TRUE(chars);
    for (int code : {kcEUC, kcJIS}) {
      SCOPED_TRACE(code == kcEUC ? "EUC-JP" : "JIS");
      const enc::Written w = WriteFromSjis(sjis, nullptr, code, Unholdable::Report);
      EXPECT_EQ(w.unheld, 0u);
      // What a browser reads is the same characters...
      const auto web =
          code == kcEUC ? bytewise::WebEucJp(w.bytes) : bytewise::WebIso2022Jp(w.bytes);
      ASSERT_TRUE(web) << "not valid for the web's decoder";
      EXPECT_EQ(*web, *chars);
      // ...and so is what we read back: without a table in the codes CP932
      // writes, with one byte for byte (the NEC row 13 copies of JIS X 0208
      // symbols are held to keep their bytes).
      const std::string plain = code == kcEUC ? EucToSjis(w.bytes) : JisToSjis(w.bytes);
      EXPECT_EQ(bytewise::ReadCp932(plain), chars);
      HeldChars held(code);
      const enc::ReadText back = ReadToSjis(w.bytes, code, &held);
      QString shown = enc::DecodeSjis(back.text, &held);
      EXPECT_EQ(shown.replace(u'\n', QStringLiteral("\r\n")).toStdU32String(), *chars);
      EXPECT_EQ(WriteFromSjis(back.text, &held, code, Unholdable::Report).bytes, w.bytes);
      for (unsigned c : set.codes) {
        const std::string one =
            WriteFromSjis(std::string{char(c >> 8), char(c)}, nullptr, code, Unholdable::Report)
                .bytes;
        // Only JIS X 0208 rows, NEC row 13 and rows 89-92.
        const unsigned row = uint8_t(one[code == kcEUC ? 0 : 3]) & 0x7F;
        EXPECT_TRUE(row <= 0x2F || (row >= 0x79 && row <= 0x7C)) << std::hex << c << " row " << row;
      }
    }
    // The converters without a table agree.
    EXPECT_EQ(bytewise::ReadCp932(EucToSjis(SjisToEuc(sjis))), chars);
    EXPECT_EQ(bytewise::ReadCp932(JisToSjis(SjisToJis(sjis))), chars);
  }
}

TEST(Transcode, Row13AgreesWithIconvEucJpMs) {
  // iconv's EUC-JP-MS follows the web's decoder on NEC row 13 (not on rows
  // 89-92, where it has user-defined characters: WebEucJp covers those).
  const std::string sjis = Text(Codes(0x8740, 0x879C));
  const std::string euc = SjisToEuc(sjis);
  auto viaIconv = bytewise::Iconv("EUC-JP-MS", "CP932", euc);
  ASSERT_TRUE(viaIconv);
  EXPECT_EQ(bytewise::ReadCp932(*viaIconv), bytewise::ReadCp932(sjis));
}

TEST(Transcode, JisReturnsWithAsciiEscape) {
  // "~" and "\" in a URL and a script next to Japanese text.
  const std::string sjis =
      "<a href=\"/~user/\">\x83\x86\x81\x5B\x83\x55</a>\r\n<script>s='a\\\\b';</script>\x82\xA0~\\";
  const std::string jis = SjisToJis(sjis);
  EXPECT_EQ(jis.find("\x1B(J"), std::string::npos);
  EXPECT_EQ(jis.substr(jis.size() - 5), "\x1B(B~\\");
  auto utf8 = bytewise::Iconv("ISO-2022-JP", "UTF-8", jis);
  ASSERT_TRUE(utf8);
  EXPECT_NE(utf8->find("/~user/"), std::string::npos);
  EXPECT_NE(utf8->find("s='a\\\\b';"), std::string::npos);
  EXPECT_EQ(utf8->substr(utf8->size() - 5), "\xE3\x81\x82~\\");
  // Reading still takes ESC ( J as a return to ASCII, "~" staying "~".
  EXPECT_EQ(JisToSjis("\x1B$B$\"\x1B(J~\\"), "\x82\xA0~\\");
}

TEST(Transcode, JisOutputNeverCarriesEightBitBytes) {
  // A lone lead at the end, and everything else CP932 has no character for.
  const std::string cases[] = {
      "abc\x82"s,          "\x82\xA0\x88"s, "\x82\xA0\x80\xA0\xFD\xFE\xFF"s,
      "\x85\x40\xF0\x40"s, "a\x1B$Bb"s,     "\x0E\x0F"s,
      "\x82\xA0\r\n\x82"s,
  };
  for (const std::string& s : cases) {
    const enc::Written w = WriteFromSjis(s, nullptr, kcJIS, Unholdable::Question);
    EXPECT_GT(w.unheld, 0u) << s;
    EXPECT_TRUE(bytewise::WebIso2022Jp(w.bytes)) << w.bytes;
    EXPECT_TRUE(bytewise::WebIso2022Jp(SjisToJis(s))) << s;
  }
}

TEST(Transcode, RandomTextsWriteOnlyValidBytes) {
  ForEachBlockSet([] {
    std::mt19937 rng(31);
    const unsigned char pool[] = {0x80, 0xA0, 0xFD, 0xFF, 0xB6, 0xDE, 0xDF, 0x1B, 0x0E,
                                  0xF0, 0x40, 0x85, 0xEB, 0xFA, 0xFC, 0x87, 0xED, 0xEE};
    for (int round = 0; round < 1500; ++round) {
      std::string s;
      const size_t len = rng() % 300;
      while (s.size() < len) {
        const unsigned r = rng() % 100;
        if (r < 8)
          s += char(pool[rng() % sizeof pool]);
        else if (r < 30)
          s += char(0x20 + rng() % 0x5F);
        else if (r < 35)
          s += "\r\n";
        else
          s += {char(0x81 + rng() % 0x1F), char(0x40 + rng() % 0xBD)};
      }
      for (Unholdable policy : {Unholdable::Question, Unholdable::References, Unholdable::Report}) {
        const std::string euc = WriteFromSjis(s, nullptr, kcEUC, policy).bytes;
        const std::string jis = WriteFromSjis(s, nullptr, kcJIS, policy).bytes;
        ASSERT_TRUE(bytewise::WebEucJp(euc)) << round;
        ASSERT_TRUE(bytewise::WebIso2022Jp(jis)) << round;
        ASSERT_TRUE(
            bytewise::Iconv("UTF-8", "UTF-16LE", WriteFromSjis(s, nullptr, kcUTF8, policy).bytes))
            << round;
      }
      ASSERT_EQ(SjisToJis(s), bytewise::SjisToJis(s)) << round;
    }
  });
}

TEST(Transcode, EveryCodeTakesTheSameRoadInBlocksAndAlone) {
  // Each code repeated over several 64-byte blocks, then alone: the vector
  // blocks must agree with the byte-wise rules for every code.
  ForEachBlockSet([] {
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!bytewise::IsLead(lead)) continue;
      std::string row, rowAlone;
      for (unsigned t = 0x40; t <= 0xFC; ++t) {
        if (!bytewise::IsTrail(t)) continue;
        std::string many;
        for (int k = 0; k < 70; ++k) many += {char(lead), char(t)};
        const std::string one{char(lead), char(t)};
        ASSERT_EQ(SjisToEuc(many), bytewise::SjisToEuc(many)) << std::hex << lead << t;
        ASSERT_EQ(SjisToJis(many), bytewise::SjisToJis(many)) << std::hex << lead << t;
        const std::string euc = bytewise::SjisToEuc(one);
        std::string eucMany;
        for (int k = 0; k < 70; ++k) eucMany += euc;
        ASSERT_EQ(EucToSjis(eucMany), bytewise::EucToSjis(eucMany)) << std::hex << lead << t;
        const auto [j1, j2] = SjisToJisPair(uint8_t(lead), uint8_t(t));
        std::string jisMany = "\x1B$B";
        for (int k = 0; k < 70; ++k) jisMany += {char(j1), char(j2)};
        ASSERT_EQ(JisToSjis(jisMany), bytewise::JisToSjis(jisMany)) << std::hex << lead << t;
      }
    }
  });
}

TEST(Transcode, EucJis0212IsOneHeldCharacter) {
  // <p>あ丂い</p>: 8F B0 A1 is one character, the "<" of "</p>" stays.
  const std::string euc = "\x3C\x70\x3E\xA4\xA2\x8F\xB0\xA1\xA4\xA4\x3C\x2F\x70\x3E";
  HeldChars held(kcEUC);
  const enc::ReadText r = ReadToSjis(euc, kcEUC, &held);
  EXPECT_EQ(r.text, "<p>\x82\xA0\xF0\x40\x82\xA2</p>");
  EXPECT_EQ(r.replaced, 0);
  ASSERT_EQ(held.Size(), 1);
  EXPECT_EQ(held.Find(0xF040)->ch, U'\u4E02');
  EXPECT_EQ(enc::DecodeSjis(r.text, &held), QString::fromStdU16String(u"<p>あ丂い</p>"));
  // Written back as the same three bytes to EUC-JP, as the character to UTF-8.
  EXPECT_EQ(WriteFromSjis(r.text, &held, kcEUC, Unholdable::Report).bytes, euc);
  EXPECT_EQ(WriteFromSjis(r.text, &held, kcUTF8, Unholdable::Report).bytes,
            "<p>\xE3\x81\x82\xE4\xB8\x82\xE3\x81\x84</p>");
  // Shift_JIS and JIS have no code for it.
  const enc::Written s = WriteFromSjis(r.text, &held, kcSJIS, Unholdable::Report);
  EXPECT_EQ(s.unheld, 1u);
  EXPECT_EQ(s.first, (std::vector<Unheld>{{5, U'\u4E02'}}));
  EXPECT_EQ(WriteFromSjis(r.text, &held, kcJIS, Unholdable::References).bytes,
            "<p>\x1B$B$\"\x1B(B&#x4E02;\x1B$B$$\x1B(B</p>");
  // Without a table the converter writes "?" for it.
  EXPECT_EQ(EucToSjis(euc), "<p>\x82\xA0?\x82\xA2</p>");
}

TEST(Transcode, EucLeadWithoutSecondByteStandsAlone) {
  struct Case {
    std::string euc;
    std::string sjis;  // without a table
    int held;          // bytes held with a table
    int entries;       // distinct ones
  } cases[] = {
      {"\xA4<p>", "?<p>", 1, 1},
      {"a\xA4", "a?", 1, 1},
      {"\x8E<", "?<", 1, 1},
      {"\x8F\xB0<",
       "?"
       "?<",
       2, 2},
      {"\xA9\xA1", "??", 2, 2},       // row 9: no character
      {"\x8F\xA1\xA1", "???", 3, 2},  // unassigned JIS X 0212 cell
      {"\xFF\x80\xA0", "???", 3, 3},
      {"\xA4\xA2\x8E\xB6\xA4", "\x82\xA0\xB6?", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EucToSjis(c.euc), c.sjis) << c.euc;
    HeldChars held(kcEUC);
    const enc::ReadText r = ReadToSjis(c.euc, kcEUC, &held);
    EXPECT_EQ(held.Size(), c.entries) << c.euc;
    // Every byte comes back where it was, and nowhere else.
    EXPECT_EQ(WriteFromSjis(r.text, &held, kcEUC, Unholdable::Report).bytes, c.euc);
    EXPECT_EQ(WriteFromSjis(r.text, &held, kcUTF8, Unholdable::Report).unheld, size_t(c.held))
        << c.euc;
  }
}

TEST(Transcode, UnholdableCharacters) {
  // A user-defined character of the text and a held emoji, to each encoding.
  HeldChars held;
  held.ReserveUsed("\xF0\x40");
  const uint16_t emoji = held.HoldChar(U'\U0001F600');
  ASSERT_EQ(emoji, 0xF041);
  const std::string doc =
      "a\xF0\x40"
      "b\xF0\x41"
      "c";
  struct Case {
    int code;
    Unholdable policy;
    std::string bytes;
    size_t unheld;
  } cases[] = {
      {kcSJIS, Unholdable::Report, "", 1},
      {kcSJIS, Unholdable::References,
       "a\xF0\x40"
       "b&#x1F600;c",
       1},
      {kcEUC, Unholdable::Report, "", 2},
      {kcEUC, Unholdable::References, "a&#xE000;b&#x1F600;c", 2},
      {kcEUC, Unholdable::Question, "a?b?c", 2},
      {kcJIS, Unholdable::Question, "a?b?c", 2},
      {kcUTF8, Unholdable::Report,
       "a\xEE\x80\x80"
       "b\xF0\x9F\x98\x80"
       "c",
       0},
  };
  for (const Case& c : cases) {
    const enc::Written w = WriteFromSjis(doc, &held, c.code, c.policy);
    EXPECT_EQ(w.unheld, c.unheld) << c.code;
    if (c.policy != Unholdable::Report || !c.unheld) {
      EXPECT_EQ(w.bytes, c.bytes) << c.code;
    }
  }
  const enc::Written e = WriteFromSjis(doc, &held, kcEUC, Unholdable::Report);
  EXPECT_EQ(e.first, (std::vector<Unheld>{{1, U'\uE000'}, {4, U'\U0001F600'}}));
  EXPECT_EQ(enc::UnheldName(U'\U0001F600'), "U+1F600");
  EXPECT_EQ(enc::UnheldName(HeldChars::kRawByte + 0x8F), "byte 0x8F");
}

TEST(Transcode, JisReadsKatakanaAndJis0212Escapes) {
  HeldChars held(kcJIS);
  // ESC ( I: half-width katakana; ESC $ ( D: JIS X 0212.
  const std::string jis = "a\x1B(I\x36\x5E\x1B(Bb\x1B$(D\x30\x21\x1B(B";
  const enc::ReadText r = ReadToSjis(jis, kcJIS, &held);
  EXPECT_EQ(r.text,
            "a\xB6\xDE"
            "b\xF0\x40");
  EXPECT_EQ(held.Find(0xF040)->ch, U'\u4E02');
  // Written as EUC-JP its JIS X 0212 code is kept.
  EXPECT_EQ(WriteFromSjis(r.text, &held, kcEUC, Unholdable::Report).bytes,
            "a\x8E\xB6\x8E\xDE"
            "b\x8F\xB0\xA1");
}

TEST(Transcode, JisBlocksAgreeWithTheByteWiseRulesAtEveryOffset) {
  // Runs and escapes of every length, so that escape sequences, line
  // breaks and pairs meet the 64-byte blocks' edges everywhere; now and then
  // something the blocks leave to the byte-wise rules.
  ForEachBlockSet([] {
    std::mt19937 rng(77);
    const char* odd[] = {"\x1B(J", "\x1B$@", "\x1B(I", "\x1B$B\x1B$B", "\x1B(B\x1B(B", "\r\n",
                         "\n",     " ",      "\x1B",   "\x1B$",        "\xA4",         "\x7F"};
    for (int round = 0; round < 3000; ++round) {
      std::string s;
      bool two = false;
      const size_t len = 60 + rng() % 300;
      while (s.size() < len) {
        if (rng() % 9 == 0) {
          s += odd[rng() % std::size(odd)];
          continue;
        }
        s += two ? "\x1B(B" : "\x1B$B";
        two = !two;
        for (int k = int(rng() % 40); k > 0; --k) {
          if (two)
            s += {char(0x21 + rng() % 0x5E), char(0x21 + rng() % 0x5E)};
          else
            s += char(0x20 + rng() % 0x5F);
        }
      }
      ASSERT_EQ(JisToSjis(s), bytewise::JisToSjis(s)) << round;
      ASSERT_EQ(JisToEuc(s), bytewise::SjisToEuc(bytewise::JisToSjis(s))) << round;
    }
  });
}
