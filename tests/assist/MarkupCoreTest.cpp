// The link, form-control and image-map builders, the option rows and the
// image map's slots. Compiled as Shift_JIS: the Japanese literals are the
// editor's bytes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assist/FormTags.h"
#include "assist/ImgMap.h"
#include "assist/LinkTag.h"

using namespace assist;

namespace {

// An anchor list as the last check published it.
auto Names(std::set<std::string> names) {
  // The predicate answers whether a name is still free: it is true only for names missing from the
  // set, compared byte for byte with case kept, so "top" is taken but "Top" is not. The set is
  // captured by value, so the predicate does not depend on the temporary it was built from.
  return [names](std::string_view n) { return !names.count(std::string(n)); };
}

}  // namespace

TEST(LinkTag, Captions) {
  // Each mode has its own caption word, and the text goes inside square brackets unchanged, so an
  // empty text still shows "[]".
  EXPECT_EQ(LinkCaption(TLinkMode::Link, "a.html"), "リンク先[a.html]");
  EXPECT_EQ(LinkCaption(TLinkMode::Mail, ""), "メール[]");
  EXPECT_EQ(LinkCaption(TLinkMode::Anchor, "目次"), "アンカー[目次]");
}

// Mail mode puts "mailto:" in front unless the text already starts with exactly that lowercase
// prefix. It refuses a text with no "@" byte after the prefix, and a full-width at sign or blank
// does not count as one. Link text and anchor names go in as typed, double quotes included.
TEST(LinkTag, BuildsOrRefuses) {
  struct {
    TLinkMode mode;
    const char* text;
    TLinkRefusal refusal;
    const char* markup;
  } cases[] = {
      {TLinkMode::Link, "../a.html", TLinkRefusal::None, "<a href=\"../a.html\"></a>"},
      {TLinkMode::Link, "", TLinkRefusal::None, "<a href=\"\"></a>"},
      {TLinkMode::Link, "x\"y", TLinkRefusal::None, "<a href=\"x\"y\"></a>"},
      {TLinkMode::Mail, "a@b.jp", TLinkRefusal::None, "<a href=\"mailto:a@b.jp\"></a>"},
      {TLinkMode::Mail, "mailto:a@b.jp", TLinkRefusal::None, "<a href=\"mailto:a@b.jp\"></a>"},
      // The search for the prefix is case-sensitive.
      {TLinkMode::Mail, "MAILTO:a@b.jp", TLinkRefusal::None,
       "<a href=\"mailto:MAILTO:a@b.jp\"></a>"},
      {TLinkMode::Mail, "ab.jp", TLinkRefusal::NoAddress, ""},
      {TLinkMode::Mail, "mailto:", TLinkRefusal::NoAddress, ""},
      // "　" is 81 40: its second byte is no "@".
      {TLinkMode::Mail, "やまだ　", TLinkRefusal::NoAddress, ""},
      {TLinkMode::Mail, "やまだ＠", TLinkRefusal::NoAddress, ""},
      {TLinkMode::Mail, "表@例.jp", TLinkRefusal::None, "<a href=\"mailto:表@例.jp\"></a>"},
      {TLinkMode::Anchor, "top", TLinkRefusal::NameTaken, ""},
      {TLinkMode::Anchor, "Top", TLinkRefusal::None, "<a name=\"Top\"></a>"},
      {TLinkMode::Anchor, "目次", TLinkRefusal::None, "<a name=\"目次\"></a>"},
  };
  for (const auto& c : cases) {
    // Every case sees "top" and "NewMap1" as taken. A refusal comes with empty markup, and the
    // case text is streamed so that a failure names its input.
    const TLinkMarkup r = BuildLink(c.mode, c.text, Names({"top", "NewMap1"}));
    EXPECT_EQ(r.Refusal, c.refusal) << c.text;
    EXPECT_EQ(r.Markup, c.markup) << c.text;
  }
  // The literal is 15 bytes long, so this holds only when kLinkEndTagLength is 4, the length of
  // the "</a>" at its end.
  EXPECT_EQ(std::string("<a href=\"\"></a>").substr(15 - kLinkEndTagLength), "</a>");
}

TEST(FormTags, Form) {
  // Empty fields write no attribute. The others follow in the order action, method, enctype, name,
  // and the closing tag goes after CRLF, as the method-only case shows.
  EXPECT_EQ(BuildForm({}), "<form>\r\n</form>");
  EXPECT_EQ(BuildForm({"/cgi-bin/a.cgi", "post", "multipart/form-data", "問合せ"}),
            "<form action=\"/cgi-bin/a.cgi\" method=\"post\" enctype=\"multipart/form-data\" "
            "name=\"問合せ\">\r\n</form>");
  EXPECT_EQ(BuildForm({"", "get", "", ""}), "<form method=\"get\">\r\n</form>");
}

// Read against their markup, the input box's braces take name, value, tabindex, style, size and
// the password switch, so {"pw", "", "3", " color: red;", 8, true} gives a password box of size 8
// with no value. Empty strings drop their attribute, but name is written even when empty. The
// defaults give a size of 20 and cols and rows of 20.
TEST(FormTags, Controls) {
  struct {
    std::string got;
    const char* expected;
  } cases[] = {
      {BuildInputBox({}), "<input type=\"text\" name=\"\" size=\"20\">"},
      {BuildInputBox({"pw", "", "3", " color: red;", 8, true}),
       "<input type=\"password\" name=\"pw\" size=\"8\" tabindex=\"3\" style=\" color: red;\">"},
      {BuildInputBox({"名前", "山田", "", "", 500, false}),
       "<input type=\"text\" name=\"名前\" size=\"500\" value=\"山田\">"},
      {BuildTextBoxStart({}), "<textarea name=\"\" cols=\"20\" rows=\"20\">"},
      {BuildTextBox({}, "ご意見"), "<textarea name=\"\" cols=\"20\" rows=\"20\">\r\nご意見</textarea>"},
      {BuildTextBox({"msg", "2", "", 40, 5}, ""),
       "<textarea name=\"msg\" cols=\"40\" rows=\"5\" tabindex=\"2\">\r\n</textarea>"},
      {BuildCheckBox({}, false), "<input type=\"checkbox\" name=\"\">"},
      {BuildCheckBox({"q", "1", "4", true}, false),
       "<input type=\"checkbox\" name=\"q\" value=\"1\" tabindex=\"4\" checked=\"checked\">"},
      {BuildCheckBox({"sex", "女", "", true}, true),
       "<input type=\"radio\" name=\"sex\" value=\"女\" checked=\"checked\">"},
      {BuildButton({}), "<input type=\"button\" name=\"\">"},
      {BuildButton({"go", "送信する", "", TButtonKind::Submit}),
       "<input type=\"submit\" name=\"go\" value=\"送信する\">"},
      {BuildButton({"", "", "9", TButtonKind::Reset}),
       "<input type=\"reset\" name=\"\" tabindex=\"9\">"},
  };
  // Each `got` was built while the array was initialised, so by this point every builder has
  // already run.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FormTags, ListBox) {
  TListBoxFields f;
  // A default list box writes an empty name and size 20, and has no option lines.
  EXPECT_EQ(BuildListBox(f), "<select name=\"\" size=\"20\">\r\n</select>");
  f.Name = "色";
  f.Size = 3;
  f.Tabindex = "1";
  f.Multiple = true;
  // Each row goes on its own line indented by one blank. The second field adds
  // selected="selected". A nullopt value writes no value attribute while an empty string writes
  // value="", and Multiple adds the bare word multiple.
  f.Rows = {{"A", true, std::nullopt, true}, {"B", false, "2", true}, {"", false, "", true}};
  EXPECT_EQ(BuildListBox(f),
            "<select name=\"色\" size=\"3\" tabindex=\"1\" multiple>\r\n"
            " <option selected=\"selected\">A</option>\r\n"
            " <option value=\"2\">B</option>\r\n"
            " <option value=\"\"></option>\r\n"
            "</select>");
}

namespace {
std::string Texts(const TOptionList& l) {
  std::string out;
  // An empty text shows as "_" so that an empty row still appears in the string. The selection
  // index follows the colon, and it is -1 when nothing is selected.
  for (const TOptionRow& r : l.Rows()) out += r.Text.empty() ? "_" : r.Text;
  return out + ":" + std::to_string(l.Current());
}
}  // namespace

// A row from Add that was never confirmed does not count as editing, and Cancel removes it. Once a
// row is confirmed, even with an empty text, Cancel keeps it. Cancelling a row below the selection
// leaves the selection index as it was.
TEST(FormTags, OptionRowOperations) {
  TOptionList l;
  // Confirming each added row leaves the selection on it, so after three rows the current index is
  // 2.
  for (const char* t : {"A", "B", "C"}) l.Confirm(l.Add(), t, false, std::nullopt);
  EXPECT_EQ(Texts(l), "ABC:2");
  struct {
    std::function<void(TOptionList&)> op;
    const char* expected;
  } steps[] = {
      {[](TOptionList& l) { EXPECT_FALSE(l.MoveDown()); }, "ABC:2"},  // the last row
      {[](TOptionList& l) { EXPECT_TRUE(l.MoveUp()); }, "ACB:1"},
      {[](TOptionList& l) { EXPECT_TRUE(l.MoveUp()); }, "CAB:0"},
      {[](TOptionList& l) { EXPECT_FALSE(l.MoveUp()); }, "CAB:0"},  // the first row
      {[](TOptionList& l) { EXPECT_TRUE(l.MoveDown()); }, "ACB:1"},
      {[](TOptionList& l) { l.SetCurrent(-1); EXPECT_FALSE(l.MoveUp()); }, "ACB:-1"},
      {[](TOptionList& l) { l.Delete(); }, "ACB:-1"},  // nothing selected
      {[](TOptionList& l) { l.SetCurrent(7); }, "ACB:-1"},
      {[](TOptionList& l) { l.SetCurrent(1); l.Delete(); }, "AB:-1"},
      // "追加(&A)" then cancel: as it was.
      {[](TOptionList& l) { EXPECT_FALSE(l.IsEditing(l.Add())); }, "AB_:2"},
      {[](TOptionList& l) { l.Cancel(2); }, "AB:-1"},
      // Confirmed with an empty text, then edited and cancelled: it stays.
      {[](TOptionList& l) { l.Confirm(l.Add(), "", true, "v"); }, "AB_:2"},
      {[](TOptionList& l) { EXPECT_TRUE(l.IsEditing(2)); l.Cancel(2); }, "AB_:2"},
      // Cancelling a new row above the selection keeps the selection on its row.
      {[](TOptionList& l) { l.Add(); l.SetCurrent(1); l.Cancel(3); }, "AB_:1"},
  };
  // The steps share one list and run in order, so each expectation is the state left by all the
  // steps before it. A move swaps the row with its neighbour and carries the selection along; it
  // returns false at either end or when nothing is selected. Delete removes the selected row and
  // clears the selection.
  for (const auto& s : steps) {
    s.op(l);
    EXPECT_EQ(Texts(l), s.expected);
  }
  // The confirmed empty row kept its empty text, its set flag and its value "v" through the
  // cancelled edit.
  EXPECT_EQ(l.Rows()[2], (TOptionRow{"", true, "v", true}));
}

TEST(ImgMap, Coords) {
  struct {
    TAreaTool tool;
    TPoint start, end;
    int w, h;
    const char* coords;
  } cases[] = {
      {TAreaTool::Rect, {50, 40}, {10, 20}, 0, 0, "10,20,50,40"},
      {TAreaTool::Rect, {10, 20}, {50, 40}, 200, 100, "10,20,50,40"},
      // One rule for the circle drawn and written: radius half the shorter side.
      {TAreaTool::Circle, {0, 0}, {30, 10}, 0, 0, "15,5,5"},
      {TAreaTool::Circle, {30, 10}, {0, 0}, 100, 100, "15,5,5"},
      {TAreaTool::Circle, {10, 10}, {31, 51}, 0, 0, "20,30,10"},
      // Dragged past the picture's edges: brought back inside.
      {TAreaTool::Rect, {-5, 90}, {250, -3}, 200, 100, "0,0,200,90"},
      {TAreaTool::Circle, {150, 50}, {260, 130}, 200, 100, "175,75,25"},
  };
  for (const auto& c : cases) {
    // ShapeOfDrag puts the two corners in order. With a non-zero picture size it clamps them to
    // 0..w and 0..h; a size of 0 by 0 leaves them as drawn. A circle is centred in its box with a
    // radius of half the shorter side, by integer division. For example, {10,10} to {31,51} is a
    // 21 by 41 box, so the centre is 10+10, 10+20 = 20,30 and the radius is 10. A drag to
    // {260,130} on a 200 by 100 picture ends at 200,100, which gives a 50 by 50 box from 150,50
    // and the circle 175,75,25.
    const TAreaShape s = ShapeOfDrag(c.tool, c.start, c.end, c.w, c.h);
    EXPECT_EQ(AreaCoords(s), c.coords);
    if (c.tool == TAreaTool::Circle) {
      const TCircle k = CircleOf(s);
      // These two checks show that the circle's right and bottom edges stay within the dragged
      // box.
      EXPECT_LE(k.X + k.Radius, s.Left + s.Width);  // drawn inside its box
      EXPECT_LE(k.Y + k.Radius, s.Top + s.Height);
    }
  }
}

TEST(ImgMap, EmptyMap) {
  TImgMap m;
  TImgMapFields f;
  f.MapName = "NewMap1";
  // With no areas and no outside link, the map is empty and the image carries only src (empty
  // here) and usemap, which is "#" followed by the map name.
  EXPECT_EQ(m.ReturnSource(f), "<map name=\"NewMap1\">\r\n</map>\r\n<img src=\"\" usemap=\"#NewMap1\">");
  f.Width = 100;
  f.OutsideLink = "index.html";
  f.ImgTitle = "案内図";
  f.ImgAlt = "地図";
  f.BorderOn = true;
  f.Style = " float: left;";
  f.ImageFile = "img/map.png";
  // An outside link adds a default area that holds it. With Width set, the tag carries both width
  // and height, the unset height as 0. BorderOn writes border="0", and the style goes in as typed,
  // leading blank included.
  EXPECT_EQ(m.ReturnSource(f),
            "<map name=\"NewMap1\">\r\n<area shape=\"default\" href=\"index.html\">\r\n</map>\r\n"
            "<img src=\"img/map.png\" usemap=\"#NewMap1\" width=\"100\" height=\"0\" "
            "title=\"案内図\" alt=\"地図\" border=\"0\" style=\" float: left;\">");
}

TEST(ImgMap, SlotsListAndSelection) {
  TImgMap m;
  TImgMapFields f;
  f.MapName = "m";
  for (int i = 0; i < 3; ++i)  // A, B, C
    EXPECT_EQ(m.CreateObject(TAreaTool::Rect, {i, i}, {i + 10, i + 10}, 0, 0), i);
  std::string names;
  for (const TImgArea& a : m.Slots()) names += a.ListName + " ";
  EXPECT_EQ(names, "Area Area2 Area3 ");
  EXPECT_EQ(m.Selected(), -1);  // a new area is not selected
  // Typing with nothing selected changes nothing.
  const std::string before = m.ReturnSource(f);
  // SetField returns false and changes nothing while no area is selected.
  EXPECT_FALSE(m.SetField(TAreaField::Href, "x.html"));
  EXPECT_EQ(m.ReturnSource(f), before);

  // SelectRow takes a list row, while Selected reports a slot. Here row 1 is slot 1, which is area
  // B.
  m.SelectRow(1);
  EXPECT_EQ(m.Selected(), 1);
  EXPECT_TRUE(m.SetField(TAreaField::Href, "b.html"));
  EXPECT_TRUE(m.SetField(TAreaField::Target, "_blank"));
  EXPECT_TRUE(m.SetField(TAreaField::Alt, "北"));
  EXPECT_TRUE(m.SetField(TAreaField::Title, "北口"));
  EXPECT_EQ(m.Field(1, TAreaField::Alt), "北");

  // Deleting A and drawing D: the list reads B, C, D; D takes A's slot and
  // its name, and the markup lists it first.
  m.DeleteRow(0);
  // After A's row is deleted, B sits on row 0 but is still slot 1, so Selected stays 1.
  EXPECT_EQ(m.Selected(), 1);
  // The circle reuses the freed slot 0 and its default name, while the list appends it as the last
  // row. So ListOrder maps rows to slots as 1, 2, 0 and RowOf(0) is 2. ReturnSource writes the
  // areas in slot order, not list order.
  EXPECT_EQ(m.CreateObject(TAreaTool::Circle, {0, 0}, {30, 10}, 0, 0), 0);
  EXPECT_EQ(m.ListOrder(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(m.Slots()[0].ListName, "Area");
  EXPECT_EQ(m.RowOf(0), 2);
  EXPECT_EQ(m.ReturnSource(f),
            "<map name=\"m\">\r\n"
            "<area shape=\"circle\" coords=\"15,5,5\">\r\n"
            "<area shape=\"rect\" coords=\"1,1,11,11\" href=\"b.html\" target=\"_blank\" "
            "alt=\"北\" title=\"北口\">\r\n"
            "<area shape=\"rect\" coords=\"2,2,12,12\">\r\n"
            "</map>\r\n<img src=\"\" usemap=\"#m\">");
  // Deleting the selected area ends the selection; a new slot is added
  // only when none is free.
  m.Rename(0, "北口");
  // Rename takes a list row, and row 0 is now slot 1.
  EXPECT_EQ(m.Slots()[1].ListName, "北口");
  m.DeleteRow(0);
  // Deleting the row of the selected area clears the selection.
  EXPECT_EQ(m.Selected(), -1);
  // The next area takes the lowest free slot, 1, with that slot's default name Area2 rather than
  // the name it was renamed to. The area after it finds no free slot and appends slot 3.
  EXPECT_EQ(m.CreateObject(TAreaTool::Rect, {0, 0}, {1, 1}, 0, 0), 1);
  EXPECT_EQ(m.Slots()[1].ListName, "Area2");
  EXPECT_EQ(m.CreateObject(TAreaTool::Rect, {0, 0}, {1, 1}, 0, 0), 3);
  EXPECT_EQ(m.LiveCount(), 4);
  m.DeleteAll();
  EXPECT_EQ(m.LiveCount(), 0);
  EXPECT_EQ(m.ReturnSource(f), "<map name=\"m\">\r\n</map>\r\n<img src=\"\" usemap=\"#m\">");
}

TEST(ImgMap, DefaultName) {
  // DefaultMapName tries NewMap1, NewMap2 and so on, and returns the first one the predicate
  // reports free. The check keeps case, so "newmap1" does not block NewMap1, and a gap such as
  // NewMap3 is filled first.
  EXPECT_EQ(DefaultMapName(Names({})), "NewMap1");
  EXPECT_EQ(DefaultMapName(Names({"NewMap1"})), "NewMap2");
  EXPECT_EQ(DefaultMapName(Names({"newmap1", "NewMap2"})), "NewMap1");
  EXPECT_EQ(DefaultMapName(Names({"NewMap1", "NewMap2", "NewMap4"})), "NewMap3");
}
