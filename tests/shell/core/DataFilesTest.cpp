/*
 * Tests the parsers and writers for the program's data files: line splitting, shortcut text,
 * key-list lines, form-style decoding and user-tag lines. Each test runs a table of cases through
 * one function and streams the input into the failure message, so a broken row names itself. The
 * first test pins the source encoding, because several later rows depend on Shift_JIS characters
 * whose second byte equals an ASCII delimiter.
 */
#include "shell/AppSettings.h"
#include "shell/DataFiles.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Fails when this source is not compiled as Shift_JIS; in another encoding the delimiter rows
// below would no longer put a brace or bar byte inside a character.
TEST(DataFiles, JapaneseLiteralsAreShiftJis) {
  // The delimiter cases below rely on these second bytes.
  EXPECT_EQ(std::string("ボ"), "\x83\x7B");
  EXPECT_EQ(std::string("マ"), "\x83\x7D");
  EXPECT_EQ(std::string("ポ"), "\x83\x7C");
  EXPECT_EQ(std::string("ソ"), "\x83\x5C");
}

// CRLF, a lone LF and a lone CR each end a line. A final break adds no empty line, so "\r\n" gives
// one empty line and "" gives none.
TEST(DataFiles, SplitLines) {
  struct Case {
    const char* text;
    Lines want;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"\r\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(DataFiles::SplitLines(c.text), c.want) << c.text;
}

// Parsing ignores case, takes "^" for Ctrl and accepts the modifiers in any order, but the
// canonical text is always Shift, Ctrl, Alt, then the key: "ALT+ctrl+SHIFT+del" comes back as
// "Shift+Ctrl+Alt+Del". Function keys stop at F1..F12, and Meta or an unknown key name gives no
// value.
TEST(DataFiles, ShortcutTexts) {
  struct Case {
    const char* text;
    std::optional<QKeyCombination> want;
    const char* canonical;  // ShortcutText of the result
  };
  const auto C = Qt::ControlModifier;
  const auto S = Qt::ShiftModifier;
  const auto A = Qt::AltModifier;
  const Case cases[] = {
      {"Ctrl+S", QKeyCombination(C, Qt::Key_S), "Ctrl+S"},
      {"ctrl+s", QKeyCombination(C, Qt::Key_S), "Ctrl+S"},
      {"^S", QKeyCombination(C, Qt::Key_S), "Ctrl+S"},
      {"Ctrl+Shift+B", QKeyCombination(C | S, Qt::Key_B), "Shift+Ctrl+B"},
      {"ALT+ctrl+SHIFT+del", QKeyCombination(C | S | A, Qt::Key_Delete), "Shift+Ctrl+Alt+Del"},
      {"F1", QKeyCombination(Qt::Key_F1), "F1"},
      {"Ctrl+F12", QKeyCombination(C, Qt::Key_F12), "Ctrl+F12"},
      {"Ctrl+Alt+1", QKeyCombination(C | A, Qt::Key_1), "Ctrl+Alt+1"},
      {"Shift+Ctrl+Z", QKeyCombination(C | S, Qt::Key_Z), "Shift+Ctrl+Z"},
      {"BkSp", QKeyCombination(Qt::Key_Backspace), "BkSp"},
      {"Enter", QKeyCombination(Qt::Key_Return), "Enter"},
      {"PgDn", QKeyCombination(Qt::Key_PageDown), "PgDn"},
      {"Ins", QKeyCombination(Qt::Key_Insert), "Ins"},
      {"", std::nullopt, ""},
      {"Ctrl+", std::nullopt, ""},
      {"F13", std::nullopt, ""},
      {"F0", std::nullopt, ""},
      {"Ctrl+Foo", std::nullopt, ""},
      {"Meta+A", std::nullopt, ""},
  };
  // The canonical text is only checked when parsing succeeded; the nullopt rows leave it empty.
  for (const auto& c : cases) {
    const auto got = ParseShortcutText(c.text);
    EXPECT_EQ(got, c.want) << c.text;
    if (got) {
      EXPECT_EQ(ShortcutText(*got), c.canonical) << c.text;
    }
  }
}

// Text between the braces is kept even when it does not parse ("nonsense"), but then HasShortcut
// is false. "a}b{Ctrl+A" keeps its caption but has no closing brace, so it yields no shortcut, and
// a line with no braces yields nothing at all.
TEST(DataFiles, KeyListLines) {
  struct Case {
    std::string line;
    std::string caption;
    std::string shortcutText;
    bool hasShortcut;
  };
  const Case cases[] = {
      {"上書き保存(&S){Ctrl+S}", "上書き保存(&S)", "Ctrl+S", true},
      {"上書き保存(&S){}", "上書き保存(&S)", "", false},
      // ボ and マ end in "{" and "}" bytes: never delimiters.
      {"ボディ要素先頭に移動(&B){Ctrl+B}", "ボディ要素先頭に移動(&B)", "Ctrl+B", true},
      {"マーク{F7}", "マーク", "F7", true},
      {"ポップ{^Q}", "ポップ", "^Q", true},
      {"検索(&F){nonsense}", "検索(&F)", "nonsense", false},
      {"no braces", "", "", false},
      {"a}b{Ctrl+A", "a}b", "", false},
  };
  for (const auto& c : cases) {
    const TKeyListEntry e = ParseKeyListLine(c.line);
    EXPECT_EQ(e.Caption, c.caption) << c.line;
    EXPECT_EQ(e.ShortcutText, c.shortcutText) << c.line;
    EXPECT_EQ(e.HasShortcut, c.hasShortcut) << c.line;
  }
  // With the flag true the canonical shortcut text goes between the braces; with false the braces
  // stay empty, which ParseKeyListLine reads back as no shortcut.
  EXPECT_EQ(KeyListLine("ボディ要素先頭に移動(&B)", QKeyCombination(Qt::ControlModifier, Qt::Key_B),
                        true),
            "ボディ要素先頭に移動(&B){Ctrl+B}");
  EXPECT_EQ(KeyListLine("上書き保存(&S)", {}, false), "上書き保存(&S){}");
}

// "+" becomes a blank, "%XX" becomes a byte, and "%%" collapses to one "%". An escape without two
// hex digits ("%", "%4", "%zz") stays literal, and multi-byte characters pass through untouched.
TEST(DataFiles, FormDecode) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"A+B", "A B"}, {"%41%42", "AB"},   {"100%%", "100%"},    {"%2C", ","},         {"%", "%"},
      {"%4", "%4"},   {"%zz+x", "%zz x"}, {"50%off", "50%off"}, {"ボディ", "ボディ"},
  };
  for (const auto& c : cases) EXPECT_EQ(DataFiles::FormDecode(c.in), c.out) << c.in;
}

// A user-tag line is caption,shortcut,tag text. Only the caption is form-decoded; the shortcut and
// tag text stay raw. The tag text splits at its first "|" into Before and After, so "<a>|</a>|x"
// leaves "</a>|x" in After. A line with no comma is both the caption and Before.
TEST(DataFiles, UserTagLines) {
  struct Case {
    std::string line;
    std::string caption;
    std::string shortcutText;
    std::optional<QKeyCombination> shortcut;
    std::string before;
    std::string after;
  };
  const auto C = Qt::ControlModifier;
  const Case cases[] = {
      {"メニュー名,Ctrl+1,<tag>|</tag>", "メニュー名", "Ctrl+1", QKeyCombination(C, Qt::Key_1),
       "<tag>", "</tag>"},
      {"A+B,Ctrl+Shift+B,<b>|</b>", "A B", "Ctrl+Shift+B",
       QKeyCombination(C | Qt::ShiftModifier, Qt::Key_B), "<b>", "</b>"},
      // The raw tag text keeps its "+" and quotes; "ポ" ends in a "|" byte.
      {"\"a,b\",,<p class=\"ポ+1\">|</p>", "a,b", "", std::nullopt, "<p class=\"ポ+1\">", "</p>"},
      // A broken escape stays literal.
      {"50%z,F2,<i>", "50%z", "F2", QKeyCombination(Qt::Key_F2), "<i>", ""},
      {"plain text only", "plain text only", "", std::nullopt, "plain text only", ""},
      {"%41,Ctrl+A,<a>|</a>|x", "A", "Ctrl+A", QKeyCombination(C, Qt::Key_A), "<a>", "</a>|x"},
  };
  for (const auto& c : cases) {
    const TUserTag t = ParseUserTagLine(c.line);
    EXPECT_EQ(t.Caption, c.caption) << c.line;
    EXPECT_EQ(t.ShortcutText, c.shortcutText) << c.line;
    EXPECT_EQ(t.Shortcut, c.shortcut) << c.line;
    EXPECT_EQ(t.Before, c.before) << c.line;
    EXPECT_EQ(t.After, c.after) << c.line;
  }
  // Unlike ParseUserTagLine, this splitter also decodes the shortcut field, so "Ctrl+1" reads
  // "Ctrl 1".
  EXPECT_EQ(SplitUserTagFields("A+B,Ctrl+1,<a href=\"x\">|</a>"),
            (Lines{"A B", "Ctrl 1", "<a href=\"x\">|</a>"}));
  // Quotes group a comma into a field and are dropped, a trailing comma yields a final empty
  // field, and the empty string gives no fields.
  EXPECT_EQ(DataFiles::SplitCommaFields(""), Lines{});
  EXPECT_EQ(DataFiles::SplitCommaFields("a,,\"b,c\"d,"), (Lines{"a", "", "b,cd", ""}));
}

}  // namespace
