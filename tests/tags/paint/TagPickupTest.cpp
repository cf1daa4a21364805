// Tag pick-up at a caret position, and the small typing-aid helpers.
#include <gtest/gtest.h>

#include <string>

#include "tags/TagPickup.h"

using tags::PickupTagAt;
using tags::TPickedTag;

namespace {

// A state left by an earlier pick-up; cases that must not touch it expect it
// back unchanged.
TPickedTag Earlier() {
  // Start 99, length 7, text "<old x>" and name "old" fill PickedTagStart, PickedTagLength,
  // PickedTagText and CurrentTagName in that order, as the checks below compare them; no case's
  // real answer has these values, so a field left alone shows up at once.
  return {99, 7, "<old x>", "old"};
}

// One pick-up question: the caret position in text, whether the pick-up must report the caret as
// inside a start tag, and the whole state it must leave, starting from Earlier().
struct PickCase {
  const char* name;
  std::string text;
  std::size_t position;
  bool inside;
  TPickedTag after;
};

const std::string kDoc = "<p class=\"x\">Hi</p>";  // "</p>" at 15..18
const std::string kHyo = "\x95\x5C", kPo = "\x83\x7C";

// The state p answers every caret inside "<p class=\"x\">": start 0, length 13, the tag's bytes
// and the lower-cased name "p". The "old" cases expect no field changed; the text and end-tag
// cases expect only some fields changed, e.g. 13,2 for "Hi".
std::vector<PickCase> PickCases() {
  TPickedTag old = Earlier();
  TPickedTag p{0, 13, "<p class=\"x\">", "p"};
  return {
      {"after_lt", kDoc, 1, true, p},
      {"inside_attribute", kDoc, 5, true, p},
      {"inside_value", kDoc, 10, true, p},
      {"before_gt", kDoc, 12, true, p},
      {"before_lt_is_outside", kDoc, 0, false, old},
      // Text between tags: the run's range is recorded, the text is not.
      {"in_text", kDoc, 14, false, {13, 2, "<old x>", "old"}},
      {"after_gt_before_text", kDoc, 13, false, {13, 2, "<old x>", "old"}},
      // An end tag records its range and text but is not a start tag.
      {"in_end_tag", kDoc, 17, false, {15, 4, "</p>", "old"}},
      {"after_slash_of_end_tag", kDoc, 16, false, {15, 4, "</p>", "old"}},
      {"at_end_of_text", kDoc, kDoc.size(), false, old},
      {"past_end_of_text", kDoc, kDoc.size() + 10, false, old},
      {"upper_case_name_lowered",
       "<TABLE border=1>",
       3,
       true,
       {0, 16, "<TABLE border=1>", "table"}},
      {"name_without_space", "a<br>b", 3, true, {1, 4, "<br>", "br"}},
      {"comment_counts_as_start_tag", "<!-- note -->", 3, true, {0, 13, "<!-- note -->", "!--"}},
      {"doctype", "<!DOCTYPE html>", 4, true, {0, 15, "<!DOCTYPE html>", "!doctype"}},
      // The fault mended: "<" with no ">" after it picks up nothing.
      {"unterminated_tag", "<p>x<img src", 8, false, old},
      {"unterminated_tag_at_end", "<p>x<img", 8, false, old},
      {"no_markup", "plain text", 3, false, old},
      {"empty_text", "", 0, false, old},
      // ア is 83 41: its trail byte must not be lower-cased.
      {"double_byte_trail_like_a_letter",
       "<\x83\x41"
       "B>",
       2,
       true,
       {0, 5,
        "<\x83\x41"
        "B>",
        "\x83\x41"
        "b"}},
      {"name_ends_at_a_line_break",
       "<img\r\n src=\"a.png\">",
       8,
       true,
       {0, 19, "<img\r\n src=\"a.png\">", "img"}},
      {"name_ends_at_a_tab",
       "<Dialog\tid=\"d\">",
       9,
       true,
       {0, 15, "<Dialog\tid=\"d\">", "dialog"}},
      {"double_byte_name_and_text",
       "<" + kHyo + " a=\"" + kPo + "\">" + kPo,
       4,
       true,
       {0, 11, "<" + kHyo + " a=\"" + kPo + "\">", kHyo}},
  };
}

// Each case runs through both TEST_P bodies below: once on the whole text and once on every window
// of it.
class Pickup : public ::testing::TestWithParam<PickCase> {};

// Checks the return value against inside and each of the four state fields one by one, so a
// failure names the field that differs.
TEST_P(Pickup, StateAndResult) {
  const PickCase& c = GetParam();
  TPickedTag st = Earlier();
  EXPECT_EQ(PickupTagAt(c.text, c.position, st), c.inside);
  EXPECT_EQ(st.PickedTagStart, c.after.PickedTagStart);
  EXPECT_EQ(st.PickedTagLength, c.after.PickedTagLength);
  EXPECT_EQ(st.PickedTagText, c.after.PickedTagText);
  EXPECT_EQ(st.CurrentTagName, c.after.CurrentTagName);
}

// On any window of the text that holds the caret, the pick-up either asks
// for more or gives exactly what the whole text gives (state included).
TEST_P(Pickup, WindowsAgreeWithTheWholeText) {
  // Every window [w0, w1) is tried, empty ones included; for kDoc, 19 bytes long, that is 20 + 19
  // + ... + 1 = 210 windows.
  const PickCase& c = GetParam();
  const std::size_t n = c.text.size();
  for (std::size_t w0 = 0; w0 <= n; ++w0)
    for (std::size_t w1 = w0; w1 <= n; ++w1) {
      TPickedTag st = Earlier();
      // The window is passed with its offset w0 in the whole text and the whole length n, so the
      // pick-up can tell a true end of text from a window edge.
      const tags::TPickup r = tags::PickupTagIn(std::string_view(c.text).substr(w0, w1 - w0), w0, n,
                                                c.position, st);
      // A window too short to decide must leave the earlier state alone; only its start and text
      // are checked here.
      if (r == tags::TPickup::NeedMore) {
        EXPECT_EQ(st.PickedTagText, Earlier().PickedTagText);
        EXPECT_EQ(st.PickedTagStart, Earlier().PickedTagStart);
        continue;
      }
      // Any window that does decide must agree with the whole-text answer in both result and
      // state, so a wrong guess at a window edge fails here.
      EXPECT_EQ(r == tags::TPickup::Picked, c.inside) << w0 << ".." << w1;
      EXPECT_EQ(st.PickedTagStart, c.after.PickedTagStart) << w0 << ".." << w1;
      EXPECT_EQ(st.PickedTagLength, c.after.PickedTagLength);
      EXPECT_EQ(st.PickedTagText, c.after.PickedTagText);
      EXPECT_EQ(st.CurrentTagName, c.after.CurrentTagName);
    }
  // The whole text never asks for more.
  TPickedTag st = Earlier();
  // With offset 0 and all n bytes nothing lies outside the window, so NeedMore would be an answer
  // the caller could never act on.
  EXPECT_NE(tags::PickupTagIn(c.text, 0, n, c.position, st), tags::TPickup::NeedMore);
}

INSTANTIATE_TEST_SUITE_P(Texts, Pickup, ::testing::ValuesIn(PickCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The case follows the flag of the list now shown: elementType counts only in ElementList mode and
// attrType only in AttributeList mode; with the other flag on, the tag stays lower case.
TEST(UpperCaseTag, FollowsTheSettingOfTheShownList) {
  using M = tags::TTagInputMode;
  struct {
    M mode;
    bool elementType, attrType;
    const char* expected;
  } cases[] = {
      {M::ElementList, true, false, "TABLE-1\x95\x5C"},
      {M::ElementList, false, true, "table-1\x95\x5C"},
      {M::AttributeList, false, true, "TABLE-1\x95\x5C"},
      {M::AttributeList, true, false, "table-1\x95\x5C"},
  };
  // The trail byte 0x61 has the value of a lower-case ASCII letter but belongs to a double-byte
  // character, so only the leading "a" changes.
  EXPECT_EQ(tags::UpperCaseTag("a\x83\x61", tags::TTagInputMode::ElementList, true, false),
            "A\x83\x61");
  for (const auto& c : cases)
    EXPECT_EQ(tags::UpperCaseTag("table-1\x95\x5C", c.mode, c.elementType, c.attrType), c.expected);
}

// Element and attribute names and DOCTYPE words change case; quoted values, comments and text
// between tags keep theirs. An unquoted value such as "Ab" keeps its case too, while in the
// "Y\"Q\"r" case the letter after the closing quote is changed again.
TEST(ConvertTagCase, OnlyNamesInsideTagsChange) {
  struct {
    const char* text;
    bool toLower;
    const char* expected;
  } cases[] = {
      {"<P CLASS=\"Ab\">Text</P>", true, "<p class=\"Ab\">Text</p>"},
      {"<p class=\"Ab\">Text</p>", false, "<P CLASS=\"Ab\">Text</P>"},
      {"<!DOCTYPE html public \"-//W3C//DTD\">", false, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD\">"},
      {"<!-- Keep <B> -->x<B>", true, "<!-- Keep <B> -->x<b>"},
      {"<A TITLE='Ab'>", true, "<a title='Ab'>"},
      {"<a title='It'S'>", true, "<a title='It's'>"},  // the second quote ends the value
      {"<td width=Ab nowrap>", false, "<TD WIDTH=Ab NOWRAP>"},
      {"<a x=Y\"Q\"r>", false, "<A X=Y\"Q\"R>"},
      {"Text <B>", true, "Text <b>"},
      // ア is 83 41: its trail byte is no letter to change.
      {"<\x83\x41"
       "B>",
       true,
       "<\x83\x41"
       "b>"},
      // 表 is 95 5C and ポ 83 7C: skipped whole in a value and in text.
      {"<a b=\"\x95\x5C\">\x83\x7C<I>", true, "<a b=\"\x95\x5C\">\x83\x7C<i>"},
      {"", true, ""},
  };
  // Each case is converted on its own; the empty text must come back empty.
  for (const auto& c : cases)
    EXPECT_EQ(tags::ConvertTagCase(c.text, c.toLower), c.expected) << c.text;
}

// Aids are off only when the part after the last dot is css or js in any case; "x.css.bak" and
// "/a.js/page.htm" show that an earlier dot does not count.
TEST(KeyAids, OffOnlyForCssAndJsExtensions) {
  struct {
    const char* name;
    bool apply;
  } cases[] = {
      {"index.html", true}, {"style.css", false}, {"app.js", false},   {"APP.JS", false},
      {"data.json", true},  {"page.jsp", true},   {"x.css.bak", true}, {"/a.js/page.htm", true},
      {"noext", true},      {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(tags::KeyAidsApply(c.name), c.apply) << c.name;
}

// Where the typing aids stand down: after the start tag of a script or
// style element until its end tag, and inside comments. "|" marks the
// position.
TEST(KeyAids, RawContext) {
  using tags::TRawContext;
  // Each text marks the caret with "|", which is removed before asking.
  const struct {
    const char* text;
    TRawContext want;
  } cases[] = {
      {"<p>|</p>", TRawContext::Markup},
      {"|", TRawContext::Markup},
      {"<script>|</script>", TRawContext::Raw},
      {"<script>if (a < b) x = 1;|</script>", TRawContext::Raw},
      {"<script type=\"module\">\r\nlet s = \"</div>\";|", TRawContext::Raw},
      {"<SCRIPT>|", TRawContext::Raw},
      {"<Style media=\"print\">a > b|", TRawContext::Raw},
      {"<script>x</script>|", TRawContext::Markup},
      {"<script>x</SCRIPT >|", TRawContext::Markup},
      {"<script|>", TRawContext::Markup},  // the start tag itself
      {"<script src=\"a.js\" |>", TRawContext::Markup},
      {"<scripts>|", TRawContext::Markup},
      {"<scr|ipt>", TRawContext::Markup},  // only what lies before counts
      {"<!-|- x", TRawContext::Markup},
      {"<styles>|", TRawContext::Markup},
      {"<!-- |", TRawContext::Raw},
      {"<!-- a < b |-->", TRawContext::Raw},
      {"<!-- a -->|", TRawContext::Markup},
      {"<!-- a --> <!-- b|", TRawContext::Raw},
      {"<!-- <script> -->|", TRawContext::Markup},
      {"<!-->|", TRawContext::Markup},
      {"<script><!--\r\nvar a;\r\n//-->\r\n|</script>", TRawContext::Raw},
      {"<script><!-- x -->|", TRawContext::Raw},
      {"<style>p{}</style><!-- x --> <b>|", TRawContext::Markup},
      {"a --> b <i>|", TRawContext::Markup},            // a stray comment end is text
      {"\x95\x5C<script>\x95\x5C|", TRawContext::Raw},  // 表: its trail byte is "\\"
  };
  // The answer is asked first on the whole text, from offset 0.
  for (const auto& c : cases) {
    std::string text = c.text;
    const std::size_t at = text.find('|');
    text.erase(at, 1);
    EXPECT_EQ(tags::RawContextAt(text, 0, at), c.want) << c.text;
    // A window that starts later says so when the answer lies before it,
    // and agrees whenever it can tell.
    for (std::size_t from = 1; from <= at; ++from) {
      // The window starts at byte from, and passing from as its offset keeps positions in
      // whole-text terms; NeedMore is allowed because the opening tag may lie before from.
      const TRawContext got = tags::RawContextAt(std::string_view(text).substr(from), from, at);
      if (got != TRawContext::NeedMore) {
        EXPECT_EQ(got, c.want) << c.text << " from " << from;
      }
    }
  }
  // Past the end counts as the end.
  EXPECT_EQ(tags::RawContextAt("<style>", 0, 99), TRawContext::Raw);
}

// Only spaces at the line start count, so a leading tab gives 0; an XHTML panel name gives the
// self-closing break tag.
TEST(KeyAids, IndentAndLineBreakTag) {
  EXPECT_EQ(tags::LeadingSpaces("    <li>item"), 4u);
  EXPECT_EQ(tags::LeadingSpaces("\t  <li>"), 0u);
  EXPECT_EQ(tags::LeadingSpaces("  "), 2u);
  EXPECT_EQ(tags::LineBreakTag("XHTML1.0 Strict"), "<br />");
  EXPECT_EQ(tags::LineBreakTag("HTML4.01"), "<br>");
}

}  // namespace

namespace {

using tags::kKeyBackspace;
using tags::kKeyEnter;
using tags::TKeyStep;
using tags::TTagInputMode;

// Colours 1..6 for text, element, attribute, value, DOCTYPE, comment, so
// that a plan reads as a short string.
tags::TKeyAidSettings KeySettings() {
  // Colours 1 to 6 in role order, bold off and simple mode off, so that colour steps print as
  // C1..C6.
  tags::TKeyAidSettings s;
  s.Paint = {1, 2, 3, 4, 5, 6, false, false};
  return s;
}

std::string Show(const tags::TKeyPlan& plan) {
  std::string out = plan.Swallow ? "swallow:" : "";
  for (const TKeyStep& st : plan.Steps) {
    switch (st.kind) {
      case TKeyStep::Kind::SetColor:
        out += " C" + std::to_string(st.Color);
        break;
      case TKeyStep::Kind::SetBold:
        out += st.Bold ? " B1" : " B0";
        break;
      case TKeyStep::Kind::Insert:
        out += " I[" + st.Text + "]";
        break;
      case TKeyStep::Kind::Paste:
        out += " P[" + st.Text + "]";
        break;
      case TKeyStep::Kind::CaretLeft:
        out += " L";
        break;
      case TKeyStep::Kind::FormatRange:
        out += " F" + std::to_string(st.Start) + "," + std::to_string(st.Length) + "," +
               std::to_string(st.Color);
        break;
      case TKeyStep::Kind::DeleteRange:
        out += " D" + std::to_string(st.Start) + "," + std::to_string(st.Length);
        break;
      case TKeyStep::Kind::OpenList:
        out += st.Mode == TTagInputMode::ElementList ? " Oe" : " Oa";
        out += std::to_string(st.Offset);
        break;
    }
  }
  return out;
}

// One key press with its text and caret; the defaults are an HTML file name, no Shift, the
// HTML4.01 panel and an empty selection.
struct KeyCase {
  const char* name;
  std::string text;
  std::size_t caret;
  char32_t key;
  std::string expected;
  const char* file = "index.html";
  bool shift = false;
  const char* panel = "HTML4.01";
  std::size_t selLength = 0;
};

// Example: "<a href>" with the caret at 7 and "=" typed swallows the key, sets element colour 2,
// inserts "=", then sets value colour 4 for what follows; "<" in text inserts ">" and steps back
// so the caret sits between, then opens the element list at offset 0.
std::vector<KeyCase> KeyCases() {
  return {
      {"equals_in_start_tag", "<a href>", 7, U'=', "swallow: C2 I[=] C4"},
      {"equals_in_text", "abc", 3, U'=', " B0 C1"},
      {"slash_after_space", "<br >", 4, U'/', "swallow: C3 C3 I[/]"},
      {"slash_after_quote", "<a b=\"c\">", 8, U'/', "swallow: C3 I[/]"},
      {"slash_after_letter", "<br>", 3, U'/', ""},
      {"question_after_space", "<x >", 3, U'?', "swallow: C3 C2 I[?]"},
      {"space_opens_attribute_list", "<table>", 6, U' ', " C3 Oa0"},
      {"space_in_doctype", "<!DOCTYPE html>", 9, U' ', ""},
      {"space_in_lower_doctype", "<!doctype html>", 9, U' ', ""},
      {"letter_after_space_in_tag", "<a >", 3, U'h', " C3"},
      {"letter_after_lt", "<>", 1, U'p', " C2"},
      {"backspace_removes_empty_brackets", "<>", 1, kKeyBackspace, "swallow: C2 D0,2"},
      {"lt_in_text", "ab", 2, U'<', " B0 C1 I[>] L B0 C1 Oe0"},
      {"doctype_d", "<!>", 2, U'D', " F1,2,5 C5"},
      {"doctype_d_before_double_byte", "<!\x95\x5Cx>", 2, U'd', " F1,4,5 C5"},
      {"enter_keeps_spaces", "    <li>item", 12, kKeyEnter, "swallow: B0 C1 C1 I[\r\n] P[    ]"},
      {"enter_leading_tab_not_repeated", "\t<li>item", 9, kKeyEnter, "swallow: B0 C1 C1 I[\r\n]"},
      {"enter_on_second_line", "x\r\n  y", 6, kKeyEnter, "swallow: B0 C1 C1 I[\r\n] P[  ]"},
      {"shift_enter_br", "<p>x", 4, kKeyEnter, "swallow: B0 C1 C1 P[<br>] I[\r\n]", "index.html",
       true},
      {"shift_enter_xhtml_br", "<p>x", 4, kKeyEnter, "swallow: B0 C1 C1 P[<br />] I[\r\n]",
       "index.html", true, "XHTML1.0 Strict"},
      {"gt_key", "<b>", 2, U'>', "swallow: B0 C1 I[>]"},
      {"empty_editor", "", 0, U'a', " B0 C1 B0 C1"},
      {"selection_skips_pickup", "<b>x</b>", 3, U'a', "", "index.html", false, "", 1},
      {"css_file_no_aids", "a {", 3, U'<', "", "style.css"},
      {"js_file_no_aids", "x", 1, kKeyEnter, "", "app.js"},
      {"json_file_keeps_aids", "x", 1, U'<', " B0 C1 I[>] L B0 C1 Oe0", "data.json"},
      // Script, style and comments are not markup: no aid there.
      {"lt_in_script", "<script>a</script>", 9, U'<', ""},
      {"equals_in_script_after_lt", "<script>a<b c</script>", 12, U'=', ""},
      {"gt_in_style", "<style>a</style>", 8, U'>', ""},
      {"enter_in_comment", "<!--   x -->", 7, kKeyEnter, ""},
      {"lt_after_script", "<script></script>x", 18, U'<', " B0 C1 I[>] L B0 C1 Oe0"},
  };
}

class KeyPlan : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyPlan, Steps) {
  const KeyCase& c = GetParam();
  tags::TKeyInput in;
  in.Text = c.text;
  in.SelStart = c.caret;
  in.SelLength = c.selLength;
  in.Key = c.key;
  in.Shift = c.shift;
  in.FileName = c.file;
  in.DoctypePanel = c.panel;
  // Every case starts from the same earlier pick-up and the element list, so plans cannot depend
  // on an earlier case.
  TPickedTag picked = Earlier();
  TTagInputMode mode = TTagInputMode::ElementList;
  auto plan = tags::SourceEditKeyPlan(in, KeySettings(), picked, mode);
  std::string shown = Show(plan);
  // "swallow:" is written where the test reads best; compare without it.
  std::string expected = c.expected;
  // "swallow:" is 8 characters; it is cut from the expectation wherever it stands and from the
  // start of the shown plan, and the flag is compared on its own.
  bool swallow = expected.find("swallow:") != std::string::npos;
  if (swallow) expected.erase(expected.find("swallow:"), 8);
  if (plan.Swallow) shown.erase(0, 8);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(plan.Swallow, swallow);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPlan, ::testing::ValuesIn(KeyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The pick-up state and list mode are shared across calls here, so each press sees what the
// previous one left.
TEST(KeyPlanState, ListModeAndTagName) {
  tags::TKeyInput in;
  TPickedTag picked = Earlier();
  TTagInputMode mode = TTagInputMode::ElementList;
  in.FileName = "a.html";

  in.Text = "<table>";
  in.SelStart = 6;
  in.Key = U' ';
  // A space after "<table" switches to the attribute list and records the lower-cased name.
  tags::SourceEditKeyPlan(in, KeySettings(), picked, mode);
  EXPECT_EQ(mode, TTagInputMode::AttributeList);
  EXPECT_EQ(picked.CurrentTagName, "table");

  in.Text = "<table>x";
  in.SelStart = 8;
  in.Key = U'<';
  // "<" typed in text returns to the element list and clears the recorded name.
  tags::SourceEditKeyPlan(in, KeySettings(), picked, mode);
  EXPECT_EQ(mode, TTagInputMode::ElementList);
  EXPECT_EQ(picked.CurrentTagName, "");  // typed outside any tag

  auto simple = KeySettings();
  simple.Paint.SimpleMode = true;
  // Simple mode gives an empty plan that lets the key through.
  auto plan = tags::SourceEditKeyPlan(in, simple, picked, mode);
  EXPECT_TRUE(plan.Steps.empty());
  EXPECT_FALSE(plan.Swallow);

  auto bold = KeySettings();
  bold.Paint.IsTagBold = true;
  in.Key = U'>';
  // With bold tags on, B1 comes before the inserted ">".
  EXPECT_EQ(Show(tags::SourceEditKeyPlan(in, bold, picked, mode)), "swallow: B0 C1 B1 C1 I[>]");
}

}  // namespace
