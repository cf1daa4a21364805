// Tag pick-up at a caret position, and the small typing-aid helpers.
#include <gtest/gtest.h>

#include <string>

#include "tags/TagPickup.h"

using tags::PickupTagAt;
using tags::TPickedTag;

namespace {

// A state left by an earlier pick-up; cases that must not touch it expect it
// back unchanged.
TPickedTag Earlier() { return {99, 7, "<old x>", "old"}; }

struct PickCase {
  const char* name;
  std::string text;
  std::size_t position;
  bool inside;
  TPickedTag after;
};

const std::string kDoc = "<p class=\"x\">Hi</p>";  // "</p>" at 15..18
const std::string kHyo = "\x95\x5C", kPo = "\x83\x7C";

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
      {"upper_case_name_lowered", "<TABLE border=1>", 3, true,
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
      {"double_byte_trail_like_a_letter", "<\x83\x41" "B>", 2, true,
       {0, 5, "<\x83\x41" "B>", "\x83\x41" "b"}},
      {"double_byte_name_and_text", "<" + kHyo + " a=\"" + kPo + "\">" + kPo, 4, true,
       {0, 11, "<" + kHyo + " a=\"" + kPo + "\">", kHyo}},
  };
}

class Pickup : public ::testing::TestWithParam<PickCase> {};

TEST_P(Pickup, StateAndResult) {
  const PickCase& c = GetParam();
  TPickedTag st = Earlier();
  EXPECT_EQ(PickupTagAt(c.text, c.position, st), c.inside);
  EXPECT_EQ(st.PickedTagStart, c.after.PickedTagStart);
  EXPECT_EQ(st.PickedTagLength, c.after.PickedTagLength);
  EXPECT_EQ(st.PickedTagText, c.after.PickedTagText);
  EXPECT_EQ(st.CurrentTagName, c.after.CurrentTagName);
}

INSTANTIATE_TEST_SUITE_P(Texts, Pickup, ::testing::ValuesIn(PickCases()),
                         [](const auto& info) { return std::string(info.param.name); });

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
  EXPECT_EQ(tags::UpperCaseTag("a\x83\x61", tags::TTagInputMode::ElementList, true, false),
            "A\x83\x61");
  for (const auto& c : cases)
    EXPECT_EQ(tags::UpperCaseTag("table-1\x95\x5C", c.mode, c.elementType, c.attrType),
              c.expected);
}

TEST(KeyAids, OffOnlyForCssAndJsExtensions) {
  struct {
    const char* name;
    bool apply;
  } cases[] = {
      {"index.html", true}, {"style.css", false}, {"app.js", false},  {"APP.JS", false},
      {"data.json", true},  {"page.jsp", true},   {"x.css.bak", true}, {"/a.js/page.htm", true},
      {"noext", true},      {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(tags::KeyAidsApply(c.name), c.apply) << c.name;
}

TEST(KeyAids, IndentAndLineBreakTag) {
  EXPECT_EQ(tags::LeadingSpaces("    <li>item"), 4u);
  EXPECT_EQ(tags::LeadingSpaces("\t  <li>"), 0u);
  EXPECT_EQ(tags::LeadingSpaces("  "), 2u);
  EXPECT_EQ(tags::LineBreakTag("XHTML1.0 Strict"), "<br />");
  EXPECT_EQ(tags::LineBreakTag("HTML4.01"), "<br>");
}

}  // namespace
