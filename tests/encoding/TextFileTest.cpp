// A file's format, open and save: byte for byte where nothing was edited.
#include "encoding/TextFile.h"

#include <gtest/gtest.h>

#include "ByteWiseConvert.h"

#include <QString>
#include <QStringList>
#include <string>

#include "encoding/SjisCodec.h"

using enc::LineBreak;
using enc::OpenText;
using enc::SaveFormat;
using enc::SaveText;
using enc::TextFormat;
using enc::Unholdable;
using namespace std::string_literals;

namespace {

std::string FromUtf8(const char* to, const std::u16string& text) {
  const QByteArray u = QString::fromStdU16String(text).toUtf8();
  auto out = bytewise::Iconv("UTF-8", to, std::string(u.constData(), size_t(u.size())));
  EXPECT_TRUE(out) << to;
  return out ? *out : std::string();
}

std::string Utf8(const std::u16string& text) {
  const QByteArray u = QString::fromStdU16String(text).toUtf8();
  return std::string(u.constData(), size_t(u.size()));
}

// The editor's part: text shown, text taken back.
std::string ThroughEditor(const enc::OpenedText& o, QString* shown = nullptr) {
  QString s = enc::DecodeSjis(o.text, o.held.get());
  if (shown) *shown = s;
  return enc::EncodeSjis(s, o.held.get());
}

}  // namespace

TEST(TextFile, OpenDetectsTheFormat) {
  struct Case {
    std::string bytes;
    int code;
    bool bom;
    LineBreak lineBreak;
    bool finalBreak, mixed;
    std::string text;
  } cases[] = {
      {"<p>\x82\xA0</p>\r\n", kcSJIS, false, LineBreak::CrLf, true, false, "<p>\x82\xA0</p>\r\n"},
      {"a\nb\n", kcSJIS, false, LineBreak::Lf, true, false, "a\r\nb\r\n"},
      {"a\rb", kcSJIS, false, LineBreak::Cr, false, false, "a\r\nb"},
      {"a\r\nb\nc\n", kcSJIS, false, LineBreak::Lf, true, true, "a\r\nb\r\nc\r\n"},
      {"", kcSJIS, false, LineBreak::CrLf, true, false, ""},
      {"\xEF\xBB\xBF<p>\xE3\x81\x82</p>\n", kcUTF8, true, LineBreak::Lf, true, false,
       "<p>\x82\xA0</p>\r\n"},
      {"<p>\xA4\xA2\xA4\xA4</p>", kcEUC, false, LineBreak::CrLf, false, false,
       "<p>\x82\xA0\x82\xA2</p>"},
      {"\x1B$B$\"\x1B(B\r", kcJIS, false, LineBreak::Cr, true, false, "\x82\xA0\r\n"},
      // Text never holds a NUL: binary, kept byte for byte.
      {"\0\x01<p>\n"s, kcBinary, false, LineBreak::CrLf, true, false, "\0\x01<p>\n"s},
      {"GIF89a\x01\0\n\r"s, kcBinary, false, LineBreak::CrLf, true, false, "GIF89a\x01\0\n\r"s},
  };
  for (const Case& c : cases) {
    const enc::OpenedText o = OpenText(c.bytes);
    EXPECT_EQ(o.format.code, c.code) << c.bytes;
    EXPECT_EQ(o.format.bom, c.bom) << c.bytes;
    EXPECT_EQ(o.format.lineBreak, c.lineBreak) << c.bytes;
    EXPECT_EQ(o.format.finalLineBreak, c.finalBreak) << c.bytes;
    EXPECT_EQ(o.format.mixedLineBreaks, c.mixed) << c.bytes;
    EXPECT_EQ(o.format.Lossy(), c.mixed) << c.bytes;
    EXPECT_EQ(o.text, c.text) << c.bytes;
    ASSERT_NE(o.held, nullptr);
    // Saved as opened: the same bytes, except a mixture of line breaks.
    const enc::SavedText s = SaveText(o.text, *o.held, SaveFormat(o.format, 3));
    if (!c.mixed) {
      EXPECT_EQ(s.bytes, c.bytes);
    }
    EXPECT_FALSE(s.format.Lossy());
  }
}

TEST(TextFile, SaveFormatFollowsPutCode) {
  const TextFormat utf8{kcUTF8, true, LineBreak::Lf, false};
  struct Case {
    TextFormat doc;
    int put;
    TextFormat saved;
  } cases[] = {
      {utf8, 0, {kcSJIS, false, LineBreak::Lf, false}},
      {utf8, 1, {kcJIS, false, LineBreak::Lf, false}},
      {utf8, 2, {kcEUC, false, LineBreak::Lf, false}},
      {utf8, 3, utf8},
      {utf8, 7, {kcSJIS, false, LineBreak::Lf, false}},
      {{kcEUC, false, LineBreak::Cr, true, 3, true}, 3, {kcEUC, false, LineBreak::Cr, true}},
      {{kcBinary}, 0, {kcBinary}},
      {TextFormat{}, 3, TextFormat{}},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveFormat(c.doc, c.put), c.saved) << c.put;
}

TEST(TextFile, EveryEncodingAndLineBreakSavesUnchanged) {
  // Japanese with IBM extension and NEC characters, half-width katakana,
  // "~" and "\": as each encoding holds them.
  const std::u16string sjisText =
      u"<p class=\"a\">髙橋さんの〜ページ ｶﾀｶﾅ ①Ⅱ</p>\1<a href=\"/~u/\">\\</a>\1";
  const std::u16string jisText = u"<p>日本語のページ　カタカナ</p>\1<a href=\"/~u/\">\\</a>\1";
  struct Source {
    const char* name;
    int code;
    std::string bytes;  // lines separated by 01
  } sources[] = {
      {"sjis", kcSJIS, FromUtf8("CP932", sjisText)},
      {"euc", kcEUC, FromUtf8("EUC-JP-MS", sjisText)},  // 髙 as 8F F3/F4 bytes
      {"utf8", kcUTF8, Utf8(sjisText)},
      {"utf8bom", kcUTF8, "\xEF\xBB\xBF" + Utf8(sjisText)},
      {"jis", kcJIS, FromUtf8("ISO-2022-JP", jisText)},
  };
  for (const Source& src : sources) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
      for (bool last : {true, false}) {
        std::string bytes;
        for (char ch : src.bytes) ch == '\1' ? bytes += eol : bytes += ch;
        if (!last) bytes.resize(bytes.size() - std::string(eol).size());
        SCOPED_TRACE(std::string(src.name) +
                     (eol[0] == '\n' ? " LF"
                      : eol[1]       ? " CRLF"
                                     : " CR") +
                     (last ? "" : " no final"));
        const enc::OpenedText o = OpenText(bytes);
        EXPECT_EQ(o.format.code, src.code);
        EXPECT_FALSE(o.format.Lossy());
        // Through the editor and back, saved as opened (PutCode 3).
        const std::string text = ThroughEditor(o);
        EXPECT_EQ(text, o.text);
        const enc::SavedText s = SaveText(text, *o.held, SaveFormat(o.format, 3));
        EXPECT_EQ(s.unheld, 0u);
        if (src.code == kcJIS) {
          // JIS: the same characters and line breaks.
          EXPECT_EQ(bytewise::WebIso2022Jp(s.bytes), bytewise::WebIso2022Jp(bytes));
        } else {
          EXPECT_EQ(s.bytes, bytes);
        }
      }
    }
  }
}

TEST(TextFile, Utf8PageSurvivesAnEditByteForByte) {
  // Emoji, a character beyond the BMP, characters CP932 reads back as
  // others, a byte-order mark, private use characters (in and out of CP932's
  // user-defined area, one in the range the editor uses for bytes), and
  // malformed bytes: a stray FE, a cut-off sequence, an overlong form and an
  // encoded surrogate.
  const std::string lines[] = {
      "\xEF\xBB\xBF<!DOCTYPE html><meta charset=\"utf-8\">\n",
      Utf8(u"<p>😀 𠮷 🍣 ¢£¬‖− 〜～ ¥ é</p>\n"),
      Utf8(u"<p>\uE000 \uE801 \uF8FF \uF7A4 日本語</p>\n"),
      "<p>\xFE \xE3\x81 \xC0\xAF \xED\xA0\x80</p>\n",
      Utf8(u"<p>最後の行 ｶﾀｶﾅ</p>\n"),
  };
  std::string file;
  for (const std::string& l : lines) file += l;
  const enc::OpenedText o = OpenText(file);
  ASSERT_EQ(o.format.code, kcUTF8);
  EXPECT_TRUE(o.format.bom);
  EXPECT_EQ(o.format.lineBreak, LineBreak::Lf);
  EXPECT_EQ(o.format.replaced, 0);
  // Unchanged: byte for byte.
  EXPECT_EQ(SaveText(ThroughEditor(o), *o.held, SaveFormat(o.format, 3)).bytes, file);

  // Edit the last line in the editor: everything else stays as it was.
  QString shown;
  ThroughEditor(o, &shown);
  QStringList rows = shown.split(u'\n');
  ASSERT_EQ(rows.size(), 6);
  rows[4] = QString::fromStdU16String(u"<p>書き換えた行 💡</p>");
  const std::string edited = enc::EncodeSjis(rows.join(u'\n'), o.held.get());
  const enc::SavedText s = SaveText(edited, *o.held, SaveFormat(o.format, 3));
  std::string expected;
  for (int k = 0; k < 4; ++k) expected += lines[k];
  expected += Utf8(u"<p>書き換えた行 💡</p>\n");
  EXPECT_EQ(s.bytes, expected);
}

TEST(TextFile, CharactersATargetCannotHoldAreListed) {
  const std::string file = Utf8(u"<p>あ😀い</p>\n<p>é</p>\n");
  const enc::OpenedText o = OpenText(file);
  const TextFormat sjis = SaveFormat(o.format, 0);
  const enc::SavedText report = SaveText(o.text, *o.held, sjis);
  EXPECT_EQ(report.bytes, "");
  EXPECT_EQ(report.unheld, 2u);
  EXPECT_EQ(report.first, (std::vector<enc::Unheld>{{5, U'\U0001F600'}, {18, U'\u00E9'}}));
  const enc::SavedText refs = SaveText(o.text, *o.held, sjis, Unholdable::References);
  EXPECT_EQ(refs.bytes, "<p>\x82\xA0&#x1F600;\x82\xA2</p>\n<p>&#xE9;</p>\n");
  EXPECT_EQ(refs.format, sjis);
}

TEST(TextFile, FullTableIsReportedAtOpen) {
  // More distinct characters outside CP932 than the user-defined area holds.
  std::u16string many;
  for (char32_t c = 0x20000; c < 0x20000 + 1900; ++c)
    many += QString::fromUcs4(&c, 1).toStdU16String();
  // (Four-byte sequences look like Shift_JIS to the detection: the mark
  // says UTF-8.)
  const enc::OpenedText o = OpenText("\xEF\xBB\xBF" + Utf8(u"あ\n<p>" + many + u"</p>\n"));
  EXPECT_EQ(o.format.replaced, 20);
  EXPECT_TRUE(o.format.Lossy());
  EXPECT_EQ(o.firstReplaced, 4 + 3 + 2 * size_t(enc::HeldChars::kCapacity));
  EXPECT_EQ(o.text.substr(o.firstReplaced, 2), "\x81\x48");  // "？"
}

TEST(TextFile, ReopenWithAnEncoding) {
  // EUC-JP "日本" alone counts as Shift_JIS; the user can say otherwise.
  const std::string euc = "\xC6\xFC\xCB\xDC";
  EXPECT_EQ(OpenText(euc).format.code, kcSJIS);
  const enc::OpenedText o = enc::OpenTextAs(euc, kcEUC);
  EXPECT_EQ(o.format.code, kcEUC);
  EXPECT_EQ(o.text, "\x93\xFA\x96\x7B");
  EXPECT_EQ(SaveText(o.text, *o.held, o.format).bytes, euc);
}

TEST(TextFile, NewDocumentEndsWithALineBreak) {
  const enc::HeldChars held;
  EXPECT_EQ(SaveText("abc", held, TextFormat{}).bytes, "abc\r\n");
  EXPECT_EQ(SaveText("", held, TextFormat{}).bytes, "");
  EXPECT_EQ(SaveText("a\r\nb\r\n", held, {kcSJIS, false, LineBreak::Lf}).bytes, "a\nb\n");
  EXPECT_EQ(SaveText("a\r\n\x82\xA0", held, {kcJIS, false, LineBreak::Cr}).bytes,
            "a\r\x1B$B$\"\x1B(B\r");
}
