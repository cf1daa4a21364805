// Round trips over the whole of JIS X 0208, and agreement with glibc iconv.
#include <gtest/gtest.h>

#include <iconv.h>
#include "ByteWiseConvert.h"

#include <QString>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"

namespace {

std::optional<std::string> Iconv(const char* from, const char* to, std::string in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  bool ok = iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && il == 0 &&
            iconv(cd, nullptr, nullptr, &op, &ol) != size_t(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(size_t(op - out.data()));
  return out;
}

// Every assigned JIS X 0208 cell (per iconv's EUC-JP table) as EUC-JP pairs.
std::vector<std::string> Jis0208InEuc() {
  std::vector<std::string> chars;
  for (int r = 0x21; r <= 0x7E; ++r)
    for (int c = 0x21; c <= 0x7E; ++c) {
      std::string euc{char(r | 0x80), char(c | 0x80)};
      auto u = Iconv("EUC-JP", "UTF-16LE", euc);
      if (u && u->size() == 2) chars.push_back(euc);
    }
  return chars;
}

// A page of lines with 40 characters each, markup around them, CR LF breaks.
std::string Page(const std::vector<std::string>& chars) {
  std::string page;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (i % 40 == 0) page += i ? "</p>\r\n<p>" : "<p>";
    page += chars[i];
  }
  return page + "</p>\r\n";
}

std::string HalfKanaEuc() {
  std::string s;
  for (int k = 0xA1; k <= 0xDF; ++k) s += std::string{'\x8E', char(k)};
  return s + "\r\n";
}

}  // namespace

TEST(KanjiIconv, WholeJis0208RoundTrips) {
  // Every cell of the 94 x 94 square, assigned or not. A cell CP932 reads
  // comes back as the same character (in the code CP932 writes for it:
  // NEC-selected and NEC row 13 duplicates give the IBM or JIS X 0208 code);
  // any other cell has no code in EUC-JP or JIS and becomes "?".
  const bytewise::Cp932& cp = bytewise::Table();
  std::string sjis, expected;
  for (int r = 0x21; r <= 0x7E; ++r) {
    for (int c = 0x21; c <= 0x7E; ++c) {
      auto [s1, s2] = JisToSjisPair(uint8_t(r), uint8_t(c));
      const unsigned code = unsigned(s1) << 8 | s2;
      sjis += {char(s1), char(s2)};
      if (cp.read[code])
        bytewise::PutCode(expected, cp.preferred.at(cp.read[code]));
      else
        expected += '?';
    }
    sjis += "\r\n";
    expected += "\r\n";
  }
  std::string kana;
  for (int k = 0xA1; k <= 0xDF; ++k) kana += char(k);
  EXPECT_EQ(EucToSjis(SjisToEuc(sjis + kana)), expected + kana);
  EXPECT_EQ(JisToSjis(SjisToJis(sjis)), expected);
  const std::string euc = SjisToEuc(sjis);
  EXPECT_EQ(JisToEuc(EucToJis(euc)), SjisToEuc(expected));
  EXPECT_EQ(SjisToEuc(JisToSjis(EucToJis(euc))), SjisToEuc(expected));
}

TEST(KanjiIconv, AgreesWithIconv) {
  const auto chars = Jis0208InEuc();
  ASSERT_EQ(chars.size(), 6879u);
  const std::string euc = Page(chars);
  const std::string eucKana = euc + HalfKanaEuc();

  // EUC-JP -> Shift_JIS: byte for byte what iconv's CP932 gives.
  auto sjisKana = Iconv("EUC-JP", "CP932", eucKana);
  ASSERT_TRUE(sjisKana);
  EXPECT_EQ(EucToSjis(eucKana), *sjisKana);
  EXPECT_EQ(SjisToEuc(*sjisKana), eucKana);
  EXPECT_EQ(DetectKanjiCode(*sjisKana), kcSJIS);

  // Shift_JIS -> EUC-JP per character: iconv goes through CP932's Unicode
  // table, which maps six JIS X 0208 characters (wave dash, double vertical
  // line, minus, cent, pound, not) to other code points than EUC-JP does.
  std::set<std::string> differ;
  for (const auto& e : chars) {
    std::string s = EucToSjis(e);
    auto viaIconv = Iconv("CP932", "EUC-JP", s);
    if (!viaIconv || *viaIconv != SjisToEuc(s)) differ.insert(s);
  }
  EXPECT_EQ(differ, (std::set<std::string>{"\x81\x60", "\x81\x61", "\x81\x7C", "\x81\x91",
                                           "\x81\x92", "\x81\xCA"}));

  // JIS: the same bytes as iconv's ISO-2022-JP, returning to ASCII with
  // ESC ( B.
  auto jis = Iconv("EUC-JP", "ISO-2022-JP", euc);
  ASSERT_TRUE(jis);
  EXPECT_EQ(EucToJis(euc), *jis);
  const std::string sjis = EucToSjis(euc);
  EXPECT_EQ(SjisToJis(sjis), *jis);
  EXPECT_EQ(JisToSjis(*jis), sjis);
  EXPECT_EQ(JisToEuc(*jis), euc);
  EXPECT_EQ(ConvertKanjiCode(*jis, scSJIS), sjis);
  EXPECT_EQ(DetectKanjiCode(*jis), kcJIS);
}

TEST(KanjiIconv, HalfKanaWidenInJis) {
  // Each katakana alone, then the combinations with a voiced-sound mark.
  std::string sjis;
  QString expected;
  for (int k = 0xA1; k <= 0xDF; ++k) {
    sjis += char(k);
    char16_t half = char16_t(0xFF61 + k - 0xA1);
    if (k == 0xDE)
      expected += QChar(0x309B);  // the spacing marks
    else if (k == 0xDF)
      expected += QChar(0x309C);
    else
      expected += QString(QChar(half)).normalized(QString::NormalizationForm_KC);
  }
  const char* voiced[] = {"\xB3\xDE", "\xB6\xDE", "\xC4\xDE", "\xCA\xDE", "\xCA\xDF", "\xCE\xDF"};
  for (const char* v : voiced) {
    sjis += v;
    QString half;
    for (const char* c = v; *c; ++c) half += QChar(char16_t(0xFF61 + uint8_t(*c) - 0xA1));
    expected += half.normalized(QString::NormalizationForm_KC);
  }
  auto decoded = Iconv("ISO-2022-JP", "UTF-16LE", SjisToJis(sjis));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(decoded->data()),
                               qsizetype(decoded->size() / 2)),
            expected);
  std::string euc = SjisToEuc(sjis);
  auto decodedEuc = Iconv("ISO-2022-JP", "UTF-16LE", EucToJis(euc));
  ASSERT_TRUE(decodedEuc);
  EXPECT_EQ(*decodedEuc, *decoded);
}
