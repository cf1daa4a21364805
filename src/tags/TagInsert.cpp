/*
 * Builds the table of fixed insertion commands once, from two literal tables plus 24 generated
 * heading commands. It also turns a command or a user template, together with the selected text,
 * into the text to insert and the caret offset within it. Paired entries carry an element and an
 * optional align attribute; plain entries carry their literal text and kind. Each hint is the
 * caption without its accelerator; all but the skeleton add the tag or entity they insert. All
 * lengths and offsets are byte counts in the Shift_JIS strings.
 */
#include "tags/TagInsert.h"

#include <algorithm>

#include "encoding/AsciiText.h"

namespace tags {

namespace {

struct Paired {
  const char* Name;
  const char* Caption;
  const char* Label;
  const char* Element;
  const char* Attr;
};

struct Plain {
  const char* Name;
  const char* Caption;
  const char* Label;
  TInsertKind Kind;
  const char* Text;
  const char* Shortcut;
};

// Each attribute text begins with a space, so it can be appended straight after the element name.
const char kLeft[] = " align=\"left\"";
const char kCenter[] = " align=\"center\"";
const char kRight[] = " align=\"right\"";

const Paired kPaired[] = {
    {"Insert_B", "太字(&D)", "B", "b", ""},
    {"Insert_I", "斜体(&I)", "I", "i", ""},
    {"Insert_U", "下線(&U)", "U", "u", ""},
    {"Insert_tt", "等幅(&T)", "TT", "tt", ""},
    {"Insert_S", "打ち消し(&R)", "S", "strike", ""},
    {"Insert_marquee", "スクロール文字(&M)", "MARQUEE", "marquee", ""},
    {"Insert_Blink", "点滅文字(&B)", "BLINK", "blink", ""},
    {"Insert_BIG", "文字を大きく(&B)", "BIG", "big", ""},
    {"Insert_Small", "文字を小さく(&S)", "SMALL", "small", ""},
    {"Insert_Sup", "上付き文字", "SUP", "sup", ""},
    {"Insert_Sub", "下付き文字", "SUB", "sub", ""},
    {"Insert_NOBR", "改行禁止", "NOBR", "nobr", ""},
    {"Insert_P", "段落(&P)", "P", "p", ""},
    {"Insert_PLeft", "左揃えの段落", "P左", "p", kLeft},
    {"Insert_PCenter", "中央揃えの段落", "P中", "p", kCenter},
    {"Insert_PRight", "右揃えの段落", "P右", "p", kRight},
    {"Insert_DIV", "DIVタグ(&D)", "DIV", "div", ""},
    {"Insert_DLeft", "左揃え文章", "DIV左", "div", kLeft},
    {"Insert_DCenter", "中央揃え文章", "DIV中", "div", kCenter},
    {"Insert_DRight", "右揃え文章", "DIV右", "div", kRight},
    {"Insert_PRE", "整形済みテキスト", "PRE", "pre", ""},
    {"Insert_Blockquote", "引用文", "BLOCKQUOTE", "blockquote", ""},
    {"Insert_tr", "表の行挿入", "TR", "tr", ""},
    {"Insert_td", "表のセル挿入", "TD", "td", ""},
    {"Insert_TableCaption", "表のタイトル", "CAPTION", "caption", ""},
    {"Insert_em", "強調(&E)", "EM", "em", ""},
    {"Insert_strong", "強い強調(&S)", "STRONG", "strong", ""},
    {"Insert_cite", "引用(&C)", "CITE", "cite", ""},
    {"Insert_dfn", "定義(&D)", "DFN", "dfn", ""},
    {"Insert_code", "プログラムコード(&O)", "CODE", "code", ""},
    {"Insert_kbd", "キーボード入力(&K)", "KBD", "kbd", ""},
    {"Insert_var", "プログラム変数(&V)", "VAR", "var", ""},
    {"Insert_samp", "サンプル(&S)", "SAMP", "samp", ""},
    {"Insert_abbr", "略語(&A)", "ABBR", "abbr", ""},
    {"Insert_acronym", "頭字語(&R)", "ACRONYM", "acronym", ""},
};

// Indexed by level minus one; all four alignment groups share these captions, and only their hints
// and names differ.
const char* const kHeadingCaptions[6] = {"見出し１", "見出し２", "見出し３",
                                         "見出し４", "見出し５", "見出し６"};

// List texts use CR LF and a space before each item tag; BuildInsertion finds the caret by that "
// <".
const Plain kPlain[] = {
    {"Insert_Br", "改行", "BR", TInsertKind::Single, "<br>", ""},
    {"Insert_WBR", "改行許可", "WBR", TInsertKind::Single, "<wbr>", ""},
    {"Insert_HR", "水平線(&H)", "HR", TInsertKind::Single, "<hr>", ""},
    {"Insert_li", "リストアイテムLI", "LI", TInsertKind::Single, "<li>", ""},
    {"Insert_dt", "リストアイテムDT", "DT", TInsertKind::Single, "<dt>", ""},
    {"Insert_dd", "リストアイテムDD", "DD", TInsertKind::Single, "<dd>", ""},
    {"Insert_nbsp", "半角スペース", "&nbsp;", TInsertKind::Single, "&nbsp;", ""},
    {"Insert_amp", "アンド記号（＆）", "&amp;", TInsertKind::Single, "&amp;", ""},
    {"Insert_lt", "半角左括弧（＜）", "&lt;", TInsertKind::Single, "&lt;", ""},
    {"Insert_gt", "半角右括弧（＞）", "&gt;", TInsertKind::Single, "&gt;", ""},
    {"Insert_quot", "ダブルクォーテーション（”）", "&quot;", TInsertKind::Single, "&quot;", ""},
    {"Insert_reg", "登録商標(&R)", "&reg;", TInsertKind::Single, "&reg;", ""},
    {"Insert_copy", "コピーライト(&C)", "&copy;", TInsertKind::Single, "&copy;", ""},
    {"Insert_trade", "商標(TM)", "&trade;", TInsertKind::Single, "&trade;", ""},
    {"Insert_ul", "マーク型リストUL", "UL", TInsertKind::List, "<ul>\r\n <li>\r\n</ul>", ""},
    {"Insert_ol", "番号型リストOL", "OL", TInsertKind::List, "<ol>\r\n <li>\r\n</ol>", ""},
    {"Insert_dl", "定義型リストDL", "DL", TInsertKind::List, "<dl>\r\n <dt>\r\n <dd>\r\n</dl>", ""},
    {"FirstInsert1", "基本タグ簡易挿入", "基本", TInsertKind::Skeleton,
     "<html>\r\n<head>\r\n<title>新規Webページ</title>\r\n</head>\r\n<body>\r\n\r\n\r\n</"
     "body>\r\n</html>",
     "Ctrl+F1"},
};

// The caption without its "(&X)" accelerator.
std::string Bare(std::string_view caption) {
  std::string s(caption);
  // The search is character-wise, like ExpandUserTag's. The accelerator is cut only when "(&", one
  // byte and ")" end the caption: at + 4 == size. A "(&" found elsewhere leaves the caption whole.
  const size_t at = SjisFind(s, "(&");
  if (at != std::string::npos && at + 4 == s.size() && s.back() == ')') s.erase(at);
  return s;
}

// "<P ALIGN=\"center\">": names in upper case, values as they are.
std::string UpperTag(std::string_view element, std::string_view attr) {
  std::string a(attr);
  const size_t eq = a.find('=');
  // Only the part before the first "=" is upper-cased. Example: "h1" with kRight gives " ALIGN"
  // plus "=\"right\"", so the result is "<H1 ALIGN=\"right\">". An empty attr gives "<H1>".
  const std::string name = AsciiUpper(std::string_view(a).substr(0, eq));
  a = eq == std::string::npos ? name : name + a.substr(eq);
  std::string tag = "<";
  tag += AsciiUpper(element);
  tag += a;
  tag += '>';
  return tag;
}

std::vector<TInsertCommandDef> BuildTable() {
  std::vector<TInsertCommandDef> t;
  auto paired = [&t](std::string name, std::string caption, std::string label, std::string element,
                     std::string attr) {
    TInsertCommandDef d;
    // The hint is built first, before the moves below empty the caption, element and attr.
    d.Hint = Bare(caption) + " " + UpperTag(element, attr);
    d.Name = std::move(name);
    d.Caption = std::move(caption);
    d.Label = std::move(label);
    d.Kind = TInsertKind::Paired;
    d.Element = std::move(element);
    d.Attr = std::move(attr);
    t.push_back(std::move(d));
  };
  for (const Paired& p : kPaired) paired(p.Name, p.Caption, p.Label, p.Element, p.Attr);
  // Four groups (plain, left, centre, right), each with levels 1 to 6. The names run Insert_H1 to
  // Insert_H6, then Insert_H1l and so on, so all plain headings come first.
  const char* const suffixes[4] = {"", "l", "c", "r"};
  const char* const attrs[4] = {"", kLeft, kCenter, kRight};
  for (int g = 0; g < 4; ++g)
    for (int h = 1; h <= 6; ++h) {
      const std::string digit(1, char('0' + h));
      paired("Insert_H" + digit + suffixes[g], kHeadingCaptions[h - 1], "H" + digit, "h" + digit,
             attrs[g]);
    }
  for (const Plain& p : kPlain) {
    TInsertCommandDef d;
    d.Name = p.Name;
    d.Caption = p.Caption;
    d.Label = p.Label;
    d.Kind = p.Kind;
    d.Text = p.Text;
    d.Shortcut = p.Shortcut;
    if (p.Kind == TInsertKind::Skeleton)
      d.Hint = Bare(d.Caption);
    else if (d.Text[0] == '&')
      d.Hint = Bare(d.Caption) + " " + d.Text;
    else
      d.Hint =
          Bare(d.Caption) + " " + UpperTag(d.Text.substr(1, d.Text.find_first_of(">\r") - 1), "");
    t.push_back(std::move(d));
  }
  return t;
}

}  // namespace

const std::vector<TInsertCommandDef>& InsertCommandTable() {
  // Built on the first call only; later calls return the same vector, so FindInsertCommand's
  // pointers stay valid for the rest of the program.
  static const std::vector<TInsertCommandDef> table = BuildTable();
  return table;
}

const TInsertCommandDef* FindInsertCommand(std::string_view name) {
  // A linear scan that returns the first entry whose name matches exactly, case included.
  for (const TInsertCommandDef& d : InsertCommandTable())
    if (d.Name == name) return &d;
  return nullptr;
}

TInsertion BuildInsertion(const TInsertCommandDef& def, std::string_view selected) {
  TInsertion r;
  switch (def.Kind) {
    case TInsertKind::Paired:
      // An exact size: two element names, the attribute, the selection and the five bytes of "<",
      // ">", "</" and ">".
      r.Text.reserve(2 * def.Element.size() + def.Attr.size() + selected.size() + 5);
      r.Text += '<';
      r.Text += def.Element;
      r.Text += def.Attr;
      r.Text += '>';
      r.Text += selected;
      r.Text += "</";
      r.Text += def.Element;
      r.Text += '>';
      // Just before the closing tag.
      r.Caret = r.Text.size() - (def.Element.size() + 3);
      break;
    case TInsertKind::Single:
      r.Text = def.Text;
      // The selection is not in Text; the caret ends behind the inserted tag.
      r.KeepSelection = true;
      r.Caret = r.Text.size();
      break;
    case TInsertKind::List: {
      r.Text = def.Text + std::string(selected);
      // Behind the first item tag, ready for typing the first item.
      const size_t item = def.Text.find(" <", 0);
      r.Caret = item == std::string::npos ? def.Text.size() : def.Text.find('>', item) + 1;
      break;
    }
    case TInsertKind::Skeleton:
      // The selection is not used; only the skeleton goes in.
      r.Text = def.Text;
      r.Caret = r.Text.size();
      break;
  }
  return r;
}

TInsertion ExpandUserTag(std::string_view tmpl, std::string_view selected) {
  TInsertion r;
  const size_t bar = SjisFind(tmpl, "|");
  // Every "|" receives the selection. Example: "<b>|</b>" with "xy" has bar 3, gives "<b>xy</b>",
  // and the caret is 3 + 2 = 5.
  r.Text = Replace(tmpl, "|", selected);
  // Where the first "|" stood, behind the selected text. Counting from the
  // end of the insertion instead would move the caret into the markup once
  // a template holds a second "|".
  r.Caret = bar == std::string::npos ? 0 : bar + selected.size();
  // Keeps the caret within the text, at most at its end.
  r.Caret = std::min(r.Caret, r.Text.size());
  return r;
}

}  // namespace tags
