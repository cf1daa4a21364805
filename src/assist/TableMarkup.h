#pragma once
// The markup of the two table dialogs: an empty table of R rows of C cells,
// the first row of header cells when asked, CR LF between lines. Texts are
// Shift_JIS and go in unchanged.
//
// No Japanese literals here: widget code includes this header.
#include <string>

namespace assist {

// The most rows, and cells in a row, a table may have: a slip of the
// finger in a count field must not build gigabytes of markup.
inline constexpr int kMaxTableRows = 1000;
inline constexpr int kMaxTableCells = 1000;

// The rows and the end tag: for each row CR LF " <tr>", for each cell CR LF
// "  <th></th>" (first row, header on) or "  <td></td>", CR LF " </tr>";
// then CR LF "</table>". Counts of 0 or less give no rows or no cells;
// counts above the bounds are taken as the bounds.
std::string TableRows(int rows, int cells, bool header);

// "テーブルの簡易作成".
struct TTableCreateFields {
  bool Header = false;  // "TH"
  int Border = 0;
  int Cells = 1;  // "縦：", cells in each row
  int Rows = 1;   // "×　横：", rows
};
// "<table", border only when above 0, ">", then the rows.
std::string BuildTableCreate(const TTableCreateFields& fields);

// "テーブルの設定".
struct TTableSettingFields {
  int Width = 0;
  int Height = 0;
  int CellPadding = 0;
  int CellSpacing = 0;
  std::string Align;  // empty: no alignment wrapper
  int Border = 0;
  std::string Summary;
  int Cells = 1;
  int Rows = 1;
  std::string Style;
  std::string BgColor;
  std::string Background;
  std::string BorderColorLight;
  std::string BorderColorDark;
  std::string BorderColor;
  bool Header = false;  // "先頭行をTHにする"
};
// "<table" border (always), style, cellspacing, cellpadding, bgcolor,
// background, bordercolorlight, bordercolordark, bordercolor, width,
// height, summary (texts when not empty, numbers when above 0), ">", the
// rows; wrapped in "<div align=...>" CR LF ... CR LF "</div>" when an
// alignment is chosen.
std::string BuildTableSetting(const TTableSettingFields& fields);

}  // namespace assist
