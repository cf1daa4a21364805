// How a text value is written into the Shift_JIS settings files. Narrow
// literals here are Shift_JIS bytes; text outside Shift_JIS is written as
// UTF-16 literals.
#include "shell/StoredText.h"

#include "encoding/SjisCodec.h"
#include "shell/IniStore.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using testfiles::Q;

TEST(StoredText, EncodedForms) {
  struct Case {
    const char16_t* text;
    const char* stored;
  };
  const Case cases[] = {
      // Plain: the bytes earlier versions wrote, unchanged.
      {u"", ""},
      {u"/home/u/作業/a.html", "/home/u/作業/a.html"},
      {u"C:\\Program Files\\ブラウザ\\x.exe", "C:\\Program Files\\ブラウザ\\x.exe"},
      {u"ＭＳ ゴシック", "ＭＳ ゴシック"},
      {u"/a b/c*d/*2A;/%E9/", "/a b/c*d/*2A;/%E9/"},        // "*" inside a plain value stays
      {u"\uFF5E\u30BD\u8868", "\x81\x60\x83\x5C\x95\x5C"},  // ～ソ表: second bytes 60 and 5C
      // Escaped: characters code page 932 lacks, or maps one way only.
      {u"/home/user/caf\u00E9/\u301C.html", "*/home/user/caf*E9;/*301C;.html"},
      {u"/作業/\U0001F600/a.html", "*/作業/*1F600;/a.html"},
      {u"\uD55C\uAD6D", "**D55C;*AD6D;"},
      {u"\u2016\u2212", "**2016;*2212;"},  // one-way in CP932 like U+301C
      {u"\uF781x", "**F781;x"},            // the byte escapes of the editor's codec
      {u"a\xD800z", "*a*D800;z"},          // a lone surrogate
      // Line breaks can neither end the line nor start a key.
      {u"/x\r\n[Editor]\r\nFontSize=-5", "*/x*D;*A;[Editor]*D;*A;FontSize=-5"},
      {u"a\nb", "*a*A;b"},
      {u"\u2028", "**2028;"},
      // Blanks at the ends survive the trimming reader; inner ones stay.
      {u" lead", "**20;lead"},
      {u"trail \t", "*trail*20;*9;"},
      {u"  ", "**20;*20;"},
      {u"\tx\ty", "**9;x\ty"},
      // A leading "*" always takes the escaped form, every "*" inside it too.
      {u"*", "**2A;"},
      {u"*notes", "**2A;notes"},
      {u"*2A;", "**2A;2A;"},
      {u"caf\u00E9*", "*caf*E9;*2A;"},
  };
  for (const Case& c : cases) {
    const QString text = Q(c.text);
    const std::string stored = StoredText::Encode(text);
    EXPECT_EQ(stored, c.stored) << testing::PrintToString(text);
    EXPECT_EQ(StoredText::Decode(stored), text) << c.stored;
    EXPECT_EQ(StoredText::IsPlain(text), stored == enc::EncodeSjis(text) && stored[0] != '*')
        << c.stored;
  }
}

TEST(StoredText, ValuesThatAreNotTheExactEscapedFormReadAsTheyStand) {
  // Old and hand-written values beginning with "*": an escape only when it is
  // exactly what writing would produce.
  const char* const cases[] = {
      "*",              // nothing to escape
      "*notes",         // nothing to escape
      "**41;",          // a needless escape
      "*/a*41;",        // a needless escape
      "*/作業/",        // nothing to escape
      "*/caf*e9;",      // lower case
      "*/caf*0E9;",     // a leading zero
      "*/x*110000;",    // beyond Unicode
      "*/x*1234567;",   // too long
      "*/x*E9",         // unterminated
      "*/x*;",          // empty
      "**D83D;*DE00;",  // a pair as two escapes
      "*\x81",          // an invalid byte
  };
  for (const char* stored : cases) {
    EXPECT_EQ(StoredText::Decode(stored), enc::DecodeSjis(stored)) << stored;
    EXPECT_EQ(StoredText::DecodeBytes(stored), stored) << stored;
  }
}

TEST(StoredText, ShiftJisBytesComeBackUnchanged) {
  const std::string cases[] = {
      "",
      "ＭＳ ゴシック",
      "a\r\nb",
      "a\rb\nc",
      std::string("\x81", 1),
      std::string("x\0y", 3),
      "\xFF\x80\xA0\xFD",
      " *x ",
  };
  for (const std::string& bytes : cases) {
    const std::string stored = StoredText::EncodeBytes(bytes);
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos) << stored;
    EXPECT_EQ(StoredText::DecodeBytes(stored), bytes) << stored;
  }
  EXPECT_EQ(StoredText::EncodeBytes("ＭＳ ゴシック"), "ＭＳ ゴシック");
}

// Random text from the characters that matter: every value comes back
// exactly, from the store and through an INI file re-read from its text, and
// its stored form has no line break and no blank at either end.
TEST(StoredText, RandomValuesRoundTripThroughTheIniFile) {
  const char16_t alphabet[] = {u'a',   u'/',   u' ',   u'\t',  u'\r',  u'\n',  u'*',
                               u';',   u'2',   u'A',   u'=',   u'[',   u']',   u'\\',
                               0x00E9, 0x301C, 0xFF5E, 0x3042, 0x30BD, 0x8868, 0xD55C,
                               0xF741, 0xF782, 0xF7A0, 0xD83D, 0xDE00, 0x2028, 0x0000};
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> pick(0, int(std::size(alphabet)) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 3000; ++round) {
    QString text;
    for (int n = length(rng); n > 0; --n) text.append(QChar(alphabet[pick(rng)]));
    const std::string stored = StoredText::Encode(text);
    ASSERT_EQ(stored.find_first_of("\r\n"), std::string::npos) << testing::PrintToString(text);
    if (!stored.empty()) {
      ASSERT_NE(stored.front(), ' ');
      ASSERT_NE(stored.back(), ' ');
      ASSERT_NE(stored.back(), '\t');
    }
    ASSERT_EQ(StoredText::Decode(stored), text) << stored;

    IniStore ini;
    ini.WriteText("General", "DWPath", text);
    ini.WriteInteger("Editor", "FontSize", 10);
    IniStore again;
    again.SetText(ini.Text());
    ASSERT_EQ(again.ReadText("General", "DWPath", QStringLiteral("?")), text) << ini.Text();
    ASSERT_EQ(again.ReadInteger("Editor", "FontSize", 0), 10) << ini.Text();
  }
}

}  // namespace
