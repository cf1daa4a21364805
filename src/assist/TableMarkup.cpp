/*
 * Produces the HTML text of an empty table as a std::string. TableRows writes the rows and the
 * closing tag. Each builder writes the opening <table> with its attributes through Attribute, then
 * appends TableRows' output. The setting builder may also wrap the whole table in a div.
 */
#include "assist/TableMarkup.h"

#include <algorithm>

namespace assist {

namespace {

void Attribute(std::string& out, const char* name, const std::string& value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

}  // namespace

std::string TableRows(int rows, int cells, bool header) {
  // Out-of-range counts are clamped, not rejected: rows of -3 give no rows, and 5000 gives
  // kMaxTableRows.
  rows = std::clamp(rows, 0, kMaxTableRows);
  cells = std::clamp(cells, 0, kMaxTableCells);
  std::string out;
  out.reserve(std::size_t(rows) * (std::size_t(cells) * 13 + 14) + 10);
  for (int r = 0; r < rows; ++r) {
    out += "\r\n <tr>";
    // Only row 0 can use th: TableRows(2, 3, true) gives three th cells in the first row and three
    // td cells in the second.
    const char* cell = header && r == 0 ? "\r\n  <th></th>" : "\r\n  <td></td>";
    for (int c = 0; c < cells; ++c) out += cell;
    out += "\r\n </tr>";
  }
  out += "\r\n</table>";
  return out;
}

std::string BuildTableCreate(const TTableCreateFields& f) {
  std::string out = "<table";
  if (f.Border > 0) Attribute(out, "border", std::to_string(f.Border));
  out += '>';
  out += TableRows(f.Rows, f.Cells, f.Header);
  return out;
}

std::string BuildTableSetting(const TTableSettingFields& f) {
  std::string out = "<table";
  auto text = [&out](const char* name, const std::string& value) {
    if (!value.empty()) Attribute(out, name, value);
  };
  auto number = [&out](const char* name, int value) {
    if (value > 0) Attribute(out, name, std::to_string(value));
  };
  // Unlike the other numbers, border is written even when it is 0 or negative.
  Attribute(out, "border", std::to_string(f.Border));
  text("style", f.Style);
  number("cellspacing", f.CellSpacing);
  number("cellpadding", f.CellPadding);
  text("bgcolor", f.BgColor);
  text("background", f.Background);
  text("bordercolorlight", f.BorderColorLight);
  text("bordercolordark", f.BorderColorDark);
  text("bordercolor", f.BorderColor);
  number("width", f.Width);
  number("height", f.Height);
  text("summary", f.Summary);
  out += '>';
  out += TableRows(f.Rows, f.Cells, f.Header);
  if (f.Align.empty()) return out;
  std::string wrapped = "<div";
  Attribute(wrapped, "align", f.Align);
  wrapped += ">\r\n";
  wrapped += out;
  wrapped += "\r\n</div>";
  return wrapped;
}

}  // namespace assist
