// The table dialogs' markup.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "assist/TableMarkup.h"

using assist::BuildTableCreate;
using assist::BuildTableSetting;
using assist::TTableCreateFields;
using assist::TTableSettingFields;

// With every field at its default, the builder gives one row of one plain cell and no border
// attribute. A border of 0 or below is left out, rows of 0 or below give no rows, and cells of 0
// or below give rows with no cells.
TEST(BuildTableCreate, Cases) {
  struct {
    TTableCreateFields f;
    const char* expected;
  } cases[] = {
      {{}, "<table>\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n</table>"},
      {{.Header = true, .Border = 1, .Cells = 2, .Rows = 2},
       "<table border=\"1\">\r\n <tr>\r\n  <th></th>\r\n  <th></th>\r\n </tr>\r\n"
       " <tr>\r\n  <td></td>\r\n  <td></td>\r\n </tr>\r\n</table>"},
      // One row with the header on: every cell a header cell.
      {{.Header = true, .Cells = 3, .Rows = 1},
       "<table>\r\n <tr>\r\n  <th></th>\r\n  <th></th>\r\n  <th></th>\r\n </tr>\r\n</table>"},
      // "縦" is the cells of a row, "横" the rows.
      {{.Cells = 1, .Rows = 3},
       "<table>\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n"
       " <tr>\r\n  <td></td>\r\n </tr>\r\n</table>"},
      {{.Border = 0, .Rows = 0}, "<table>\r\n</table>"},
      {{.Border = -2, .Rows = -5}, "<table>\r\n</table>"},
      {{.Cells = 0, .Rows = 2}, "<table>\r\n <tr>\r\n </tr>\r\n <tr>\r\n </tr>\r\n</table>"},
      {{.Cells = -1, .Rows = 1}, "<table>\r\n <tr>\r\n </tr>\r\n</table>"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildTableCreate(c.f), c.expected);
}

// BuildTableSetting always writes border, even when it is 0 or negative. The other attributes
// follow in a fixed order, whatever order they were set in, and numbers of 0 or less and empty
// texts are left out.
TEST(BuildTableSetting, Cases) {
  struct {
    const char* what;
    std::function<void(TTableSettingFields&)> set;
    const char* expected;
  } cases[] = {
      {"defaults", [](TTableSettingFields&) {},
       "<table border=\"0\">\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n</table>"},
      {"negative border written with its sign", [](TTableSettingFields& f) { f.Border = -3; },
       "<table border=\"-3\">\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n</table>"},
      {"every attribute in order",
       [](TTableSettingFields& f) {
         f.Summary = "s";
         f.Height = 20;
         f.Width = 100;
         f.BorderColor = "#000000";
         f.BorderColorDark = "navy";
         f.BorderColorLight = "silver";
         f.Background = "img/bg.gif";
         f.BgColor = "#FFFFFF";
         f.CellPadding = 2;
         f.CellSpacing = 3;
         f.Style = " color: red;";
         f.Border = 1;
         f.Rows = 0;
       },
       "<table border=\"1\" style=\" color: red;\" cellspacing=\"3\" cellpadding=\"2\""
       " bgcolor=\"#FFFFFF\" background=\"img/bg.gif\" bordercolorlight=\"silver\""
       " bordercolordark=\"navy\" bordercolor=\"#000000\" width=\"100\" height=\"20\""
       " summary=\"s\">\r\n</table>"},
      {"numbers of 0 or less left out",
       [](TTableSettingFields& f) {
         f.Width = -1;
         f.Height = 0;
         f.CellPadding = -5;
         f.CellSpacing = 0;
         f.Rows = 0;
       },
       "<table border=\"0\">\r\n</table>"},
      {"centred: wrapped in a div", [](TTableSettingFields& f) { f.Align = "center"; },
       "<div align=\"center\">\r\n<table border=\"0\">\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n"
       "</table>\r\n</div>"},
      {"header only on the first row",
       [](TTableSettingFields& f) {
         f.Header = true;
         f.Rows = 2;
       },
       "<table border=\"0\">\r\n <tr>\r\n  <th></th>\r\n </tr>\r\n <tr>\r\n  <td></td>\r\n"
       " </tr>\r\n</table>"},
      {"a double quote goes in as typed", [](TTableSettingFields& f) { f.Summary = "a\"b"; },
       "<table border=\"0\" summary=\"a\"b\">\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n</table>"},
  };
  for (const auto& c : cases) {
    // Each case starts from fresh defaults, so a setting from one case never carries into the
    // next.
    TTableSettingFields f;
    c.set(f);
    EXPECT_EQ(BuildTableSetting(f), c.expected) << c.what;
  }
}

// Counts above the bounds are the bounds: 1000 rows of 1000 cells, no more.
TEST(TableRows, Bounded) {
  // A count above 1000 is cut to 1000, in either position.
  EXPECT_EQ(assist::TableRows(5000, 1, false), assist::TableRows(1000, 1, false));
  EXPECT_EQ(assist::TableRows(1, 2000000000, false), assist::TableRows(1, 1000, false));
  const std::string big = assist::TableRows(2147483647, 2147483647, true);
  // TableRows gives the text after the opening tag. Each cell, "\r\n  <th></th>" or its td twin,
  // is 13 bytes. Each row adds "\r\n <tr>" and "\r\n </tr>", 7 + 8 = 15 bytes, and "\r\n</table>"
  // closes with 10. So 1000 rows of 1000 cells come to 1000 × 13015 + 10 bytes, even for INT_MAX
  // inputs.
  EXPECT_EQ(big.size(), std::size_t(1000) * (1000 * 13 + 15) + 10);
  // With the header flag, the first row opens with header cells.
  EXPECT_EQ(big.substr(0, 20), "\r\n <tr>\r\n  <th></th>");
  EXPECT_EQ(big.substr(big.size() - 10), "\r\n</table>");
}
