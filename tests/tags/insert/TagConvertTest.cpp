// Text to markup, tag case, the tag beside the caret and the time format.
// Compiled as Shift_JIS: the Japanese literals are the editor's bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tags/TagConvert.h"
#include "tags/TagPickup.h"

using tags::TConvMode;
using tags::TTextRange;

TEST(HtCodeConv, ModesInOrder) {
  struct {
    const char* text;
    TConvMode mode;
    const char* expected;
  } cases[] = {
      {"a<b> & \"c\"", TConvMode::Specials, "a&lt;b&gt;&nbsp;&amp;&nbsp;&quot;c&quot;"},
      {"&amp;", TConvMode::Specials, "&amp;amp;"},
      {"x<y\r\nz", TConvMode::Both, "x&lt;y<BR>\r\nz"},
      {"a\r\nb\r\n", TConvMode::LineBreaks, "a<BR>\r\nb<BR>\r\n"},
      {"a<b>\r\n", TConvMode::LineBreaks, "a<b><BR>\r\n"},
      {"\r\n\r\n", TConvMode::Both, "<BR>\r\n<BR>\r\n"},
      // The full-width space (81 40) and double-byte characters stay;
      // ソ (83 5C) and 表 (95 5C) keep their trail bytes.
      {"全角　ソ表 x", TConvMode::Specials, "全角　ソ表&nbsp;x"},
      {"日本語\r\n", TConvMode::Both, "日本語<BR>\r\n"},
      {"", TConvMode::Both, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(tags::HtCodeConv(c.text, c.mode), c.expected) << c.text;
}

TEST(ConvertTagCase, TheEditCommandsCases) {
  struct {
    const char* text;
    bool toLower;
    const char* expected;
  } cases[] = {
      {"<a href=\"page.html\">Link</a>", false, "<A HREF=\"page.html\">Link</A>"},
      {"<!-- note <b> -->", false, "<!-- note <b> -->"},
      {"<IMG SRC=Photo.JPG ALT='A B'>", true, "<img src=Photo.JPG alt='A B'>"},
      // A selection that begins inside a tag converts from the next "<" on.
      {"REF=\"x\">text<B>", true, "REF=\"x\">text<b>"},
      {"<P CLASS=\"見出し\">日本語</P>", true, "<p class=\"見出し\">日本語</p>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tags::ConvertTagCase(c.text, c.toLower), c.expected) << c.text;
}

TEST(TagToDelete, BesideOrAroundTheCaret) {
  struct {
    const char* text;
    std::size_t caret;
    bool toRight;
    std::optional<TTextRange> expected;
  } cases[] = {
      {"abc<b>def", 2, true, TTextRange{3, 3}},  // ab|c<b>def
      {"<b>abc", 5, false, TTextRange{0, 3}},    // <b>ab|c
      {"abc<b>", 3, true, TTextRange{3, 3}},     // at the "<" itself
      {"<b>", 3, false, TTextRange{0, 3}},       // just after the ">"
      {"<b>", 0, false, std::nullopt},
      {"abc", 1, true, std::nullopt},
      {"abc", 1, false, std::nullopt},
      // Inside a tag: that tag, in both directions, never the text between
      // two tags.
      {"<a href=x>text<b>", 3, true, TTextRange{0, 10}},
      {"<a>text<b class=y>", 12, false, TTextRange{7, 11}},
      {"<a>text<b class=y>", 12, true, TTextRange{7, 11}},
      {"<a>text<b>", 5, false, TTextRange{0, 3}},
      // A stray ">" or an unclosed "<" deletes nothing.
      {"<a>x>y", 4, true, std::nullopt},
      {"x>y", 1, true, std::nullopt},
      {"x<y", 3, false, std::nullopt},
      {"<日本語", 3, true, std::nullopt},
      // Japanese inside the tags: byte positions.
      {"日本<b>語", 4, true, TTextRange{4, 3}},
      {"<p title=\"表\">語", 5, false, TTextRange{0, 14}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tags::TagToDelete(c.text, c.caret, c.toRight), c.expected)
        << c.text << " caret " << c.caret << (c.toRight ? " right" : " left");
}

TEST(TimeFormatWithoutZone, DropsTheZoneTokens) {
  struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"HH:mm:ss t", "HH:mm:ss"},     {"H:mm:ss tttt", "H:mm:ss"}, {"t HH:mm:ss", "HH:mm:ss"},
      {"h:mm:ss AP t", "h:mm:ss AP"}, {"HH'h't mm", "HH'h'mm"},    {"HH 'at' mm", "HH 'at' mm"},
      {"HH:mm:ss", "HH:mm:ss"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tags::TimeFormatWithoutZone(QString::fromLatin1(c.format)).toStdString(), c.expected)
        << c.format;
}
