// What the configuration dialog edits: the shortcut choices, the colour
// presets and user-tag lines shown and written back.
#include <gtest/gtest.h>

#include <set>

#include "shell/ConfigModel.h"

TEST(ConfigModel, ShortcutChoices) {
  const auto& c = config::ShortcutChoices();
  ASSERT_EQ(c.size(), 153u);
  const struct {
    std::size_t index;
    const char* text;
  } cases[] = {
      {0, "F1"},          {11, "F12"},           {12, "Ctrl+A"},        {37, "Ctrl+Z"},
      {38, "Ctrl+1"},     {46, "Ctrl+9"},        {47, "Ctrl+F1"},       {58, "Ctrl+F12"},
      {59, "Ctrl+Alt+A"}, {105, "Ctrl+Alt+F12"}, {106, "Ctrl+Shift+A"}, {152, "Ctrl+Shift+F12"}};
  for (const auto& k : cases) EXPECT_EQ(c[k.index], k.text) << k.index;
  // Every entry is a shortcut the key list understands, and none twice.
  for (const std::string& s : c) EXPECT_TRUE(ParseShortcutText(s)) << s;
  EXPECT_EQ(std::set<std::string>(c.begin(), c.end()).size(), c.size());
}

TEST(ConfigModel, ColourPresets) {
  const config::TColorSet dark = config::DarkColors(), light = config::LightColors();
  const TColor darkWant[] = {0xFFFFFF, 0x000000, 0x00FFFF, 0x00FF00, 0x008000, 0xC0C0C0, 0xFF00FF};
  const TColor lightWant[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x008000, 0xFF00FF, 0x800040, 0x0000FF};
  const TColor darkGot[] = {dark.Text,       dark.Back,    dark.Element, dark.Attr,
                            dark.AttrString, dark.Doctype, dark.Comment};
  const TColor lightGot[] = {light.Text,       light.Back,    light.Element, light.Attr,
                             light.AttrString, light.Doctype, light.Comment};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(darkGot[i], darkWant[i]) << i;
    EXPECT_EQ(lightGot[i], lightWant[i]) << i;
  }
}

// A line shown in the dialog and left alone is written back as it was.
TEST(ConfigModel, ShownLinesStayAsTheyAre) {
  const char* const lines[] = {
      "メニュー名,Ctrl+1,<tag>|</tag>",
      "A+B,Ctrl+Shift+B,<b>|</b>",          // "+" in the caption reads as a blank
      "x,Ctrl+2,<a href=\"a,b\">|</a>",     // a comma inside the tag text
      "\"a,b\",F2,<i class=\"c+d\">|</i>",  // a quoted caption; "+" in the tag text
      "100%25,,<p>|",
      "表示,Ctrl+Alt+3,<span>|</span>",
      "no tag text",
  };
  for (const char* line : lines) {
    const config::TUserTagFields f = config::UserTagFields(line);
    EXPECT_EQ(config::EditUserTagLine(line, f), line) << line;
  }
  const config::TUserTagFields f = config::UserTagFields("A+B,Ctrl+Shift+B,<b class=\"x,y\">|</b>");
  EXPECT_EQ(f.Name, "A B");
  EXPECT_EQ(f.Shortcut, "Ctrl+Shift+B");
  EXPECT_EQ(f.Start, "<b class=\"x,y\">");
  EXPECT_EQ(f.End, "</b>");
}

// Edited fields are written so that the menu reads exactly them back.
TEST(ConfigModel, EditedLinesReadBackAsEdited) {
  const config::TUserTagFields cases[] = {
      {"A+B 100%", "Ctrl+Shift+B", "<b class=\"x,y\">", "</b>"},
      {"\"引用\",<x>", "F5", "<q>", "</q>"},
      {"表示", "", "<br>", ""},
      {"ソース", "Ctrl+Alt+9", "<span title=\"100%\">", "</span>"},
  };
  for (const auto& want : cases) {
    const std::string line = config::EditUserTagLine("old,F1,<old>|</old>", want);
    EXPECT_EQ(config::UserTagFields(line), want) << line;
    const TUserTag tag = ParseUserTagLine(line);
    EXPECT_EQ(tag.Caption, want.Name) << line;
    EXPECT_EQ(tag.ShortcutText, want.Shortcut) << line;
  }
  EXPECT_EQ(config::UserTagLine({"A B", "Ctrl+1", "<b>", "</b>"}), "A+B,Ctrl+1,<b>|</b>");
}
