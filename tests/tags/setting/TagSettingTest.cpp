// The tag re-edit without widgets: the grid's rows from the element table,
// the values found in the picked-up tag, the rebuilt tag, and how the
// dialog follows its tag through edits of the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tags/ElementData.h"
#include "tags/TagSetting.h"

using tags::FollowTag;
using tags::PickedAttributeValue;
using tags::ReturnSource;
using tags::TAttributeRow;
using tags::TTagAnchor;

namespace {

tags::ElementTable Table() {
  tags::ElementTable t;
  tags::TagDataParse(t,
                     "+img&e2N2i1$s*@\r\n"
                     "-src&e2N2i1$url@\r\n"
                     "-alt&e2N2i1$string@\r\n"
                     "-width&e2N2i1$n@\r\n"
                     "-id&e3N4$id@\r\n"
                     "-style&e3N4$style@\r\n"
                     "\r\n"
                     "+p&e2N2i1$s*e)@\r\n"
                     "-align&e2N2i1$align@\r\n"
                     "+p&e2N2i1$s*e)@\r\n"
                     "-class&e3N4$class@\r\n"
                     "-title&e3N4$string@\r\n"
                     "+Font&e2N2$s*e*@\r\n"
                     "-size&e2N2$n@\r\n");
  return t;
}

std::shared_ptr<const std::string> Text(const char* s) {
  return std::make_shared<const std::string>(s);
}

}  // namespace

TEST(ReEditAttributeNames, FromTheTable) {
  const tags::ElementTable t = Table();
  // The XHTML "/" the loader adds for empty elements is no attribute.
  EXPECT_EQ(*tags::ReEditAttributeNames(t, "img"),
            (std::vector<std::string>{"src", "alt", "width", "id", "style"}));
  EXPECT_EQ(*tags::ReEditAttributeNames(t, "IMG"),
            (std::vector<std::string>{"src", "alt", "width", "id", "style"}));
  // Several entries: the last one wins.
  EXPECT_EQ(*tags::ReEditAttributeNames(t, "p"), (std::vector<std::string>{"class", "title"}));
  // Names are compared with the lower-cased tag name as stored.
  EXPECT_FALSE(tags::ReEditAttributeNames(t, "font"));
  EXPECT_FALSE(tags::ReEditAttributeNames(t, "blink"));
}

TEST(PickedAttributeValue, Cases) {
  struct {
    const char* tag;
    const char* name;
    const char* value;
  } cases[] = {
      {"<img src=\"a.gif\" width=\"10\">", "src", "a.gif"},
      {"<img src=\"a.gif\" width=\"10\">", "width", "10"},
      {"<IMG SRC=\"A.GIF\">", "src", "A.GIF"},    // the value keeps its case
      {"<p align=center>", "align", ""},          // unquoted: not found
      {"<img width=\"10\" id=\"x\">", "id", ""},  // "id" first found in "width"
      {"<img src = \"a.gif\">", "src", ""},       // blanks around "="
      {"<img alt=\"\">", "alt", ""},
      {"<img alt=\"unclosed>", "alt", ""},
      {"<img alt=\"\x93\xFA\x96\x7B\x8C\xEA\">", "alt", "\x93\xFA\x96\x7B\x8C\xEA"},  // 日本語
      {"<img src=\"a.gif\">", "alt", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PickedAttributeValue(c.tag, c.name), c.value) << c.tag;
}

TEST(ReturnSource, Cases) {
  const std::vector<TAttributeRow> rows = {
      {"src", "a.gif"}, {"alt", ""}, {"width", "10"}, {"style", " color: Red;"}};
  EXPECT_EQ(ReturnSource("img", rows, false),
            "<img src=\"a.gif\" width=\"10\" style=\" color: Red;\">");
  EXPECT_EQ(ReturnSource("img", rows, true),
            "<IMG SRC=\"a.gif\" WIDTH=\"10\" STYLE=\" color: Red;\">");
  EXPECT_EQ(ReturnSource("P", {{"align", ""}}, false), "<p>");
  EXPECT_EQ(ReturnSource("blink", {}, false), "<blink>");
}

TEST(FollowTag, Cases) {
  struct {
    const char* what;
    const char* before;
    const char* after;
    std::size_t start, length;
    long expected;  // -1: lost
  } cases[] = {
      {"unchanged", "ab<p>cd", "ab<p>cd", 2, 3, 2},
      {"typed after the tag", "ab<p>cd", "ab<p>cXd", 2, 3, 2},
      {"typed right after the tag", "ab<p>cd", "ab<p>Xcd", 2, 3, 2},
      {"typed before the tag", "ab<p>cd", "aXXb<p>cd", 2, 3, 4},
      {"typed right before the tag", "ab<p>cd", "abX<p>cd", 2, 3, 3},
      {"deleted before the tag", "ab<p>cd", "b<p>cd", 2, 3, 1},
      {"everything before deleted", "ab<p>cd", "<p>cd", 2, 3, 0},
      {"the tag edited", "ab<p>cd", "ab<pX>cd", 2, 3, -1},
      {"the tag deleted", "ab<p>cd", "abcd", 2, 3, -1},
      {"edits on both sides at once", "ab<p>cd", "Xab<p>cdX", 2, 3, -1},
      {"the text emptied", "ab<p>cd", "", 2, 3, -1},
      {"a range past the end", "ab", "ab", 1, 5, -1},
  };
  for (const auto& c : cases) {
    const std::optional<std::size_t> got = FollowTag(c.before, c.after, c.start, c.length);
    if (c.expected < 0)
      EXPECT_FALSE(got) << c.what;
    else
      EXPECT_EQ(got, std::optional<std::size_t>(std::size_t(c.expected))) << c.what;
  }
}

// Edit by edit, as the dialog sees the document change.
TEST(TTagAnchor, FollowsEditsOnBothSidesOneAtATime) {
  TTagAnchor a(Text("x <img src=\"a\"> y"), 2, 13);
  EXPECT_TRUE(a.Holds());
  EXPECT_EQ(a.TagText(), "<img src=\"a\">");
  EXPECT_TRUE(a.Follow(Text("x <img src=\"a\"> yy")));
  EXPECT_TRUE(a.Follow(Text("xxx <img src=\"a\"> yy")));
  EXPECT_EQ(a.Start(), 4u);
  EXPECT_TRUE(a.Follow(Text("xxx <img src=\"a\"> yyz")));
  EXPECT_EQ(a.Start(), 4u);
  // The tag edited: lost, and back when the edit is undone.
  EXPECT_FALSE(a.Follow(Text("xxx <img src=\"ab\"> yyz")));
  EXPECT_FALSE(a.Holds());
  EXPECT_FALSE(a.Follow(Text("xxx <img src=\"abc\"> yyz")));
  EXPECT_TRUE(a.Follow(Text("xxx <img src=\"a\"> yyz")));
  EXPECT_EQ(a.Start(), 4u);
  EXPECT_EQ(a.Length(), 13u);
}

TEST(TTagAnchor, RangeOutsideTheText) {
  TTagAnchor a(Text("<p>"), 1, 5);
  EXPECT_FALSE(a.Holds());
  EXPECT_FALSE(a.Follow(Text("<p>")));
  TTagAnchor none;
  EXPECT_FALSE(none.Holds());
  EXPECT_FALSE(none.Follow(Text("<p>")));
}
