#pragma once
// The colour pickers' tables and the colour text they give: the 16 basic
// colours of HTML 3.2, the 216 web-safe colours and the 140 named colours,
// each laid out on its picker's grid down the columns.
//
// No Japanese literals here: widget code includes this header.
#include <cstdint>
#include <string>
#include <string_view>

namespace assist {

// 24-bit colour as the platform keeps it: 0x00BBGGRR (red in the low byte).
using TColorValue = std::uint32_t;

constexpr TColorValue Rgb(unsigned red, unsigned green, unsigned blue) {
  return TColorValue(red & 0xFF) | TColorValue(green & 0xFF) << 8 | TColorValue(blue & 0xFF) << 16;
}

// "#" and red, green, blue as two upper-case hexadecimal digits each.
std::string ColorCode(TColorValue value);

// The picker kinds, numbered as PickColor takes them (4 is the platform's
// colour dialog, which has no table).
enum class TPickerKind { Html32 = 1, WebSafe = 2, Named = 3 };

struct TGridSize {
  int Columns = 0;
  int Rows = 0;
};
// 4 x 4, 36 x 6, 14 x 10.
TGridSize GridSize(TPickerKind kind);

// One cell of a grid: its colour and, for the 16 and 140 colours, its name.
struct TColorCell {
  TColorValue Value = 0;
  std::string_view Name;  // empty for the web-safe colours
};

// The cell in `column`, `row` (from 0, top left); a cell outside the grid
// is black without a name.
TColorCell CellAt(TPickerKind kind, int column, int row);

// The name of an HTML 3.2 colour whose code is exactly `code` (upper-case
// digits, as the cells give it); empty when none is.
std::string_view Html32NameOfCode(std::string_view code);

}  // namespace assist
