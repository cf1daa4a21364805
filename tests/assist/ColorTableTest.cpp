// The colour pickers' tables: the cells the pickers' edge cases name, the
// 216 colours by their rule, and the 140 names and values against Qt's own
// table of the SVG colour keywords.
#include <gtest/gtest.h>

#include <QColor>
#include <QStringList>
#include <set>
#include <string>

#include "assist/ColorTable.h"

using assist::CellAt;
using assist::ColorCode;
using assist::TPickerKind;

// ColorCode writes red, green and blue as two upper-case hex digits each, taking red from the
// lowest byte: 0x00CC3300 has red 0x00, green 0x33 and blue 0xCC, so it reads "#0033CC".
TEST(ColorCode, RedFirstUpperCaseHex) {
  EXPECT_EQ(ColorCode(assist::Rgb(255, 0, 0)), "#FF0000");
  EXPECT_EQ(ColorCode(assist::Rgb(0, 0, 255)), "#0000FF");
  EXPECT_EQ(ColorCode(0x00CC3300), "#0033CC");  // platform order 00BBGGRR
  EXPECT_EQ(ColorCode(assist::Rgb(0xAB, 0xCD, 0xEF)), "#ABCDEF");
}

// Each grid is filled exactly by its table: 4×4 gives 16 cells, 36×6 gives 216 and 14×10 gives
// 140.
TEST(ColorTables, GridSizes) {
  EXPECT_EQ(assist::GridSize(TPickerKind::Html32).Columns, 4);
  EXPECT_EQ(assist::GridSize(TPickerKind::Html32).Rows, 4);
  EXPECT_EQ(assist::GridSize(TPickerKind::WebSafe).Columns, 36);
  EXPECT_EQ(assist::GridSize(TPickerKind::WebSafe).Rows, 6);
  EXPECT_EQ(assist::GridSize(TPickerKind::Named).Columns, 14);
  EXPECT_EQ(assist::GridSize(TPickerKind::Named).Rows, 10);
}

// A cell outside a grid, past either edge, gives value 0 ("#000000") and an empty name instead of
// stopping. WebSafe cells carry no names at all.
TEST(ColorTables, Cells) {
  struct {
    TPickerKind kind;
    int column, row;  // from 0
    const char* code;
    const char* name;
  } cases[] = {
      // The 16 colours, down the columns.
      {TPickerKind::Html32, 0, 0, "#000000", "black"},
      {TPickerKind::Html32, 0, 3, "#FFFFFF", "white"},
      {TPickerKind::Html32, 1, 0, "#FF0000", "red"},
      {TPickerKind::Html32, 1, 2, "#00FFFF", "aqua"},
      {TPickerKind::Html32, 2, 1, "#800000", "maroon"},
      {TPickerKind::Html32, 3, 2, "#FF00FF", "fuchsia"},
      {TPickerKind::Html32, 3, 3, "#008080", "teal"},
      // The corners of the 216 colours, and column 7, row 1.
      {TPickerKind::WebSafe, 0, 0, "#000000", ""},
      {TPickerKind::WebSafe, 0, 5, "#0000FF", ""},
      {TPickerKind::WebSafe, 35, 0, "#FFFF00", ""},
      {TPickerKind::WebSafe, 35, 5, "#FFFFFF", ""},
      {TPickerKind::WebSafe, 6, 0, "#330000", ""},
      {TPickerKind::WebSafe, 13, 3, "#663399", ""},
      // Column 9, rows 4 and 5: cyan above aqua.
      {TPickerKind::Named, 8, 3, "#00FFFF", "cyan"},
      {TPickerKind::Named, 8, 4, "#00FFFF", "aqua"},
      {TPickerKind::Named, 0, 0, "#FFFFFF", "white"},
      {TPickerKind::Named, 7, 6, "#20B2AA", "lightseagreen"},
      {TPickerKind::Named, 12, 2, "#FF00FF", "magenta"},
      {TPickerKind::Named, 13, 9, "#006400", "darkgreen"},
      // Outside the grid.
      {TPickerKind::Html32, 4, 0, "#000000", ""},
      {TPickerKind::Named, 0, -1, "#000000", ""},
  };
  // Each failure message prints the picker kind and the cell, so a wrong table entry can be
  // located.
  for (const auto& c : cases) {
    const assist::TColorCell cell = CellAt(c.kind, c.column, c.row);
    EXPECT_EQ(ColorCode(cell.Value), c.code) << int(c.kind) << " " << c.column << "," << c.row;
    EXPECT_EQ(cell.Name, c.name) << int(c.kind) << " " << c.column << "," << c.row;
  }
}

// The column picks red by its sixth (c / 6) and green by its place within that sixth (c % 6), and
// the row picks blue, each in steps of 51 from 0 to 255. Column 13, row 3 gives red 2*51 = 102
// (0x66), green 1*51 = 51 (0x33) and blue 3*51 = 153 (0x99), which is the "#663399" of the Cells
// test.
TEST(ColorTables, WebSafeRule) {
  std::set<std::string> codes;
  for (int c = 0; c < 36; ++c)
    for (int r = 0; r < 6; ++r) {
      const assist::TColorValue v = CellAt(TPickerKind::WebSafe, c, r).Value;
      EXPECT_EQ(v & 0xFF, unsigned(c / 6 * 51));
      EXPECT_EQ(v >> 8 & 0xFF, unsigned(c % 6 * 51));
      EXPECT_EQ(v >> 16 & 0xFF, unsigned(r * 51));
      codes.insert(ColorCode(v));
    }
  // 216 distinct codes from 216 cells shows that no colour repeats.
  EXPECT_EQ(codes.size(), 216u);
}

// Every name once, each with the value the SVG keywords give it, and
// exactly the keywords less the "grey" spellings.
TEST(ColorTables, NamedColoursAreTheKeywords) {
  std::set<std::string> names;
  for (int c = 0; c < 14; ++c)
    for (int r = 0; r < 10; ++r) {
      const assist::TColorCell cell = CellAt(TPickerKind::Named, c, r);
      const std::string name(cell.Name);
      EXPECT_TRUE(names.insert(name).second) << name;
      // Qt parses the cell's own name as a colour keyword. The ASSERT ends this test at the first
      // name Qt rejects, because the value check below would mean nothing for it.
      const QColor expected = QColor::fromString(QString::fromLatin1(name.c_str()));
      ASSERT_TRUE(expected.isValid()) << name;
      // Qt writes the hex digits in lower case, so they are raised to match ColorCode.
      EXPECT_EQ(ColorCode(cell.Value), expected.name(QColor::HexRgb).toUpper().toStdString())
          << name;
    }
  // Qt's names are filtered before the compare: any holding "grey" are dropped, and so are
  // "transparent" and "rebeccapurple". The grid must then hold exactly the rest.
  std::set<std::string> keywords;
  for (const QString& n : QColor::colorNames())
    if (!n.contains(QLatin1String("grey")) && n != QLatin1String("transparent") &&
        n != QLatin1String("rebeccapurple"))
      keywords.insert(n.toStdString());
  EXPECT_EQ(names, keywords);
  // 140 is also the 14×10 cell count, so together with the uniqueness check every cell has a
  // keyword of its own.
  EXPECT_EQ(names.size(), 140u);
}

TEST(ColorTables, Html32NameOfCode) {
  // Only the 16 colours are looked up, and only by their exact upper-case code.
  EXPECT_EQ(assist::Html32NameOfCode("#FF0000"), "red");
  EXPECT_EQ(assist::Html32NameOfCode("#008080"), "teal");
  // Exact and case-sensitive.
  EXPECT_EQ(assist::Html32NameOfCode("#ff0000"), "");
  EXPECT_EQ(assist::Html32NameOfCode("#FF0000 "), "");
  // "#00FFFE" is one step off aqua's code, and no nearest colour is chosen for it.
  EXPECT_EQ(assist::Html32NameOfCode("#00FFFE"), "");
  // An empty code gives an empty name and does not match any cell.
  EXPECT_EQ(assist::Html32NameOfCode(""), "");
}
