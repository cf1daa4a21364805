// The CSS editor's style text: the fixed order, the declaration form and
// when each property is left out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "assist/CssStyle.h"

using assist::BuildStyle;
using assist::TCssFields;

// Each declaration is written as " name: value;" with a leading space. A field left at its default
// writes nothing.
TEST(BuildStyle, Cases) {
  struct {
    const char* what;
    std::function<void(TCssFields&)> set;
    const char* expected;
  } cases[] = {
      {"nothing chosen", [](TCssFields&) {}, ""},
      {"bold and a colour",
       [](TCssFields& f) {
         f.FontWeight = "bold";
         f.Color = "#FF0000";
       },
       " font-weight: bold; color: #FF0000;"},
      {"font size by number",
       [](TCssFields& f) {
         f.FontSize = {12, "pt"};
       },
       " font-size: 12pt;"},
      {"font size 0 with a unit",
       [](TCssFields& f) {
         // A size of 0 is left out even when a unit is given.
         f.FontSize = {0, "pt"};
       },
       ""},
      {"keyword choice without a keyword",
       [](TCssFields& f) {
         // With the keyword choice on, the number is ignored. With no keyword set, no font-size is
         // written at all.
         f.FontSizeByKeyword = true;
         f.FontSize = {12, "pt"};
       },
       ""},
      {"keyword choice",
       [](TCssFields& f) {
         f.FontSizeByKeyword = true;
         // The keyword is written, and the number set beside it plays no part.
         f.FontSizeKeyword = "x-large";
         f.FontSize = {12, "pt"};
       },
       " font-size: x-large;"},
      {"z-index without a unit, width in percent",
       [](TCssFields& f) {
         // ZIndex is a bare number, so no unit follows it.
         f.ZIndex = 5;
         f.Width = {50, "%"};
       },
       " z-index: 5; width: 50%;"},
      {"negative numbers left out",
       [](TCssFields& f) {
         // A negative number is left out in every kind of field, z-index included.
         f.LineHeight = {-3, "em"};
         f.ZIndex = -1;
         f.BorderWidth = {-1, "px"};
       },
       ""},
      {"right before bottom, whatever the order of setting",
       [](TCssFields& f) {
         // Bottom is set first to show that the output order comes from BuildStyle and not from
         // the order of assignment.
         f.Bottom = {4, "px"};
         f.Right = {3, "px"};
         f.Top = {2, "px"};
         f.Left = {1, "px"};
       },
       " left: 1px; top: 2px; right: 3px; bottom: 4px;"},
      {"typed unit and font name as they are",
       [](TCssFields& f) {
         f.FontFamily = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
         // The unit text is copied as given, without being checked against any list of units.
         f.LetterSpacing = {2, "vw"};
       },
       " font-family: \x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E; letter-spacing: 2vw;"},
  };
  for (const auto& c : cases) {
    TCssFields f;
    c.set(f);
    EXPECT_EQ(BuildStyle(f), c.expected) << c.what;
  }
}

// Each of the 30 fields holds a different value, so the expected text fixes the whole order: font,
// text, background, display and position, the four offsets, z-index, size, then border.
TEST(BuildStyle, AllThirtyInOrder) {
  TCssFields f;
  f.FontStyle = "italic";
  f.FontWeight = "bold";
  f.FontSize = {1, "px"};
  f.LineHeight = {2, "pt"};
  f.FontFamily = "serif";
  f.Color = "red";
  f.TextIndent = {3, "em"};
  f.TextAlign = "center";
  f.VerticalAlign = "top";
  f.LetterSpacing = {4, "ex"};
  f.TextDecoration = "underline";
  f.BackgroundColor = "#FFFFFF";
  f.BackgroundImage = "url('a.gif')";
  f.BackgroundRepeat = "no-repeat";
  f.BackgroundAttachment = "fixed";
  f.Display = "block";
  f.Position = "absolute";
  f.Float = "left";
  f.Clear = "both";
  f.Visibility = "hidden";
  f.Left = {5, "mm"};
  f.Top = {6, "cm"};
  f.Right = {7, "in"};
  f.Bottom = {8, "pc"};
  f.ZIndex = 9;
  f.Width = {10, "%"};
  f.Height = {11, "px"};
  f.BorderStyle = "solid";
  f.BorderColor = "navy";
  f.BorderWidth = {12, "px"};
  EXPECT_EQ(BuildStyle(f),
            " font-style: italic; font-weight: bold; font-size: 1px; line-height: 2pt;"
            " font-family: serif; color: red; text-indent: 3em; text-align: center;"
            " vertical-align: top; letter-spacing: 4ex; text-decoration: underline;"
            " background-color: #FFFFFF; background-image: url('a.gif');"
            " background-repeat: no-repeat; background-attachment: fixed; display: block;"
            " position: absolute; float: left; clear: both; visibility: hidden; left: 5mm;"
            " top: 6cm; right: 7in; bottom: 8pc; z-index: 9; width: 10%; height: 11px;"
            " border-style: solid; border-color: navy; border-width: 12px;");
}

// A plain path stays bare inside url(). A space, a parenthesis, an apostrophe or a backslash makes
// the url single-quoted, and apostrophes and backslashes are then escaped with a backslash. A
// double quote becomes %22, so the url cannot close the HTML attribute that holds it. An empty
// path gives url().
TEST(CssUrl, SafeInsideAnAttribute) {
  struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"../img/a.gif", "url(../img/a.gif)"},
      {"a b.png", "url('a b.png')"},
      {"a(1).png", "url('a(1).png')"},
      {"it's.png", "url('it\\'s.png')"},
      {"a\"b.png", "url(a%22b.png)"},
      {"a\\b.png", "url('a\\\\b.png')"},
      // 表 is 95 5C: its second byte is no backslash.
      {"\x95\x5C/\x8E\xCA\x90\x5E.png", "url(\x95\x5C/\x8E\xCA\x90\x5E.png)"},
      {"", "url()"},
  };
  // Each failure prints the path that produced it.
  for (const auto& c : cases) EXPECT_EQ(assist::CssUrl(c.path), c.expected) << c.path;
}
