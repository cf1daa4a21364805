// The insertion commands' texts and carets, and user-tag expansion. This
// file is compiled as Shift_JIS, so its Japanese literals are the bytes the
// editor holds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tags/TagInsert.h"

namespace {

using tags::BuildInsertion;
using tags::ExpandUserTag;
using tags::FindInsertCommand;
using tags::TInsertion;

// One row of the command table: the command's name, the text selected when it runs, the text it
// should insert, the caret's byte offset from the start of that text, and whether the selection
// stays in the document behind the inserted text instead of being replaced.
struct Case {
  const char* Name;
  const char* Selected;
  const char* Text;
  // Counted in bytes, so each Japanese character adds two: "<caption>" (9) plus "表" (2) gives 11,
  // and "<acronym>" (9) plus "日本語" (6) gives 15.
  std::size_t Caret;
  bool KeepSelection;
};

TEST(TagInsert, CommandTextsAndCarets) {
  // The skeleton ignores the selection and replaces it whole, so its caret is its own length and
  // lands at the very end.
  const std::string skeleton =
      "<html>\r\n<head>\r\n<title>新規Webページ</title>\r\n</head>\r\n<body>\r\n\r\n\r\n</"
      "body>\r\n</html>";
  // Paired tags put the caret right after the copied selection, before the closing tag: for
  // Insert_H2c the 19-byte opening tag plus "abc" gives 22. Lists put it after the first item tag
  // ("<ul>" 4 + CR LF 2 + " <li>" 5 = 11) and move the selection behind the closing tag.
  const Case cases[] = {
      {"Insert_B", "abc", "<b>abc</b>", 6, false},
      {"Insert_B", "", "<b></b>", 3, false},
      {"Insert_S", "x", "<strike>x</strike>", 9, false},
      {"Insert_H2c", "abc", "<h2 align=\"center\">abc</h2>", 22, false},
      {"Insert_H6r", "", "<h6 align=\"right\"></h6>", 18, false},
      {"Insert_PLeft", "a", "<p align=\"left\">a</p>", 17, false},
      {"Insert_DCenter", "", "<div align=\"center\"></div>", 20, false},
      {"Insert_TableCaption", "表", "<caption>表</caption>", 11, false},
      {"Insert_acronym", "日本語", "<acronym>日本語</acronym>", 15, false},
      {"Insert_Br", "abc", "<br>", 4, true},
      {"Insert_WBR", "", "<wbr>", 5, true},
      {"Insert_dd", "abc", "<dd>", 4, true},
      {"Insert_quot", "abc", "&quot;", 6, true},
      {"Insert_trade", "", "&trade;", 7, true},
      {"Insert_ul", "abc", "<ul>\r\n <li>\r\n</ul>abc", 11, false},
      {"Insert_ol", "", "<ol>\r\n <li>\r\n</ol>", 11, false},
      {"Insert_dl", "x", "<dl>\r\n <dt>\r\n <dd>\r\n</dl>x", 11, false},
      {"FirstInsert1", "abc", skeleton.c_str(), skeleton.size(), false},
  };
  for (const Case& c : cases) {
    const tags::TInsertCommandDef* def = FindInsertCommand(c.Name);
    ASSERT_NE(def, nullptr) << c.Name;
    // The expected TInsertion is built in member order {Text, KeepSelection, Caret}, so a swapped
    // field in either place shows up as a failure here.
    EXPECT_EQ(BuildInsertion(*def, c.Selected), (TInsertion{c.Text, c.KeepSelection, c.Caret}))
        << c.Name << " on \"" << c.Selected << "\"";
  }
}

// Every name must be unique and every command needs a caption and a label. A few chosen entries
// are then checked exactly, to show how the caption and the hint relate.
TEST(TagInsert, TableHasEveryCommandOnceWithItsCaptionAndHint) {
  const auto& table = tags::InsertCommandTable();
  // 35 paired tags, 24 headings, 14 single tags and entities, 3 lists, the skeleton.
  EXPECT_EQ(table.size(), 77u);
  std::set<std::string> names;
  for (const auto& d : table) {
    // insert() reports false for a name already seen, so a duplicate entry fails with its own
    // name.
    EXPECT_TRUE(names.insert(d.Name).second) << d.Name;
    EXPECT_FALSE(d.Caption.empty()) << d.Name;
    EXPECT_FALSE(d.Label.empty()) << d.Name;
  }
  // The hint drops the caption's "(&R)"-style accelerator and appends the tag in upper case; the
  // skeleton's hint is the caption alone.
  const struct {
    const char* Name;
    const char* Caption;
    const char* Hint;
  } hints[] = {
      {"Insert_S", "打ち消し(&R)", "打ち消し <STRIKE>"},
      {"Insert_PCenter", "中央揃えの段落", "中央揃えの段落 <P ALIGN=\"center\">"},
      {"Insert_H3l", "見出し３", "見出し３ <H3 ALIGN=\"left\">"},
      {"Insert_quot", "ダブルクォーテーション（”）", "ダブルクォーテーション（”） &quot;"},
      {"Insert_HR", "水平線(&H)", "水平線 <HR>"},
      {"Insert_ul", "マーク型リストUL", "マーク型リストUL <UL>"},
      {"FirstInsert1", "基本タグ簡易挿入", "基本タグ簡易挿入"},
  };
  for (const auto& h : hints) {
    const tags::TInsertCommandDef* def = FindInsertCommand(h.Name);
    ASSERT_NE(def, nullptr) << h.Name;
    EXPECT_EQ(def->Caption, h.Caption);
    EXPECT_EQ(def->Hint, h.Hint);
  }
  EXPECT_EQ(FindInsertCommand("FirstInsert1")->Shortcut, "Ctrl+F1");
  // An unknown name gives nullptr rather than a default command.
  EXPECT_EQ(FindInsertCommand("Insert_Nothing"), nullptr);
}

// Each "|" in the template becomes a copy of the selection. The caret sits after the first copy,
// or at 0 when the template has no bar. The 18-byte "<font color=\"red\">" plus "abc" gives 21,
// and "ポ|ポ" on "ポ" gives 2 + 2 = 4.
TEST(TagInsert, UserTagTemplates) {
  const struct {
    const char* Template;
    const char* Selected;
    const char* Text;
    std::size_t Caret;
  } cases[] = {
      {"<font color=\"red\">|</font>", "abc", "<font color=\"red\">abc</font>", 21},
      {"<font color=\"red\">|</font>", "", "<font color=\"red\"></font>", 18},
      // A "|" inside the selection is inserted unchanged.
      {"<b>|</b>", "a|b", "<b>a|b</b>", 6},
      {"<hr>", "abc", "<hr>", 0},
      // The second byte of ポ is the code of "|" and must not count as one.
      {"<span title=\"ポ\">|</span>", "x", "<span title=\"ポ\">x</span>", 18},
      {"<a title=\"ポ\">", "x", "<a title=\"ポ\">", 0},
      {"ポ|ポ", "ポ", "ポポポ", 4},
      // With two bars the caret stays behind the first selection copy.
      {"<a>|</a><b>|</b>", "xy", "<a>xy</a><b>xy</b>", 5},
      {"||||", "", "", 0},
  };
  for (const auto& c : cases) {
    const TInsertion r = ExpandUserTag(c.Template, c.Selected);
    EXPECT_EQ(r.Text, c.Text) << c.Template;
    EXPECT_EQ(r.Caret, c.Caret) << c.Template;
    // User-tag expansion always replaces the selection, whatever the template is.
    EXPECT_FALSE(r.KeepSelection);
  }
}

}  // namespace
