/*
 * Maps each picker kind and grid position to a colour and, where the table has one, its name, and
 * turns colour values into the "#RRGGBB" text the pickers show. CellAt first checks the position
 * against GridSize, then either indexes one of the two name tables column by column or computes a
 * web-safe colour from the position. The tables hold 0xRRGGBB numbers, and FromHex reorders them
 * into the platform's 0x00BBGGRR value, which ColorCode reads back byte by byte. Html32NameOfCode
 * goes the other way, from a code to an HTML 3.2 name.
 */
#include "assist/ColorTable.h"

#include <array>

namespace assist {

namespace {

// One table entry. Name points at a string literal, so the string_view a cell hands out stays
// valid for the whole run.
struct TNamed {
  const char* Name;
  std::uint32_t Hex;  // 0xRRGGBB, as the standards write it
};

// Rgb masks each argument to its low byte, so the unshifted high bits drop out: 0x123456 becomes
// Rgb(0x12, 0x1234, 0x123456), i.e. red 0x12, green 0x34, blue 0x56, stored as 0x563412.
constexpr TColorValue FromHex(std::uint32_t hex) {
  return Rgb(hex >> 16, hex >> 8, hex);
}

// Down the columns: index = column * 4 + row.
constexpr std::array<TNamed, 16> kHtml32 = {{
    {"black", 0x000000},
    {"gray", 0x808080},
    {"silver", 0xC0C0C0},
    {"white", 0xFFFFFF},
    {"red", 0xFF0000},
    {"lime", 0x00FF00},
    {"aqua", 0x00FFFF},
    {"yellow", 0xFFFF00},
    {"navy", 0x000080},
    {"maroon", 0x800000},
    {"olive", 0x808000},
    {"green", 0x008000},
    {"purple", 0x800080},
    {"blue", 0x0000FF},
    {"fuchsia", 0xFF00FF},
    {"teal", 0x008080},
}};

// The CSS 3 colour keywords without the "grey" spellings, in the picker's
// own order down the columns: index = column * 10 + row.
constexpr std::array<TNamed, 140> kNamed = {{
    // column 1
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"gainsboro", 0xDCDCDC},
    {"lightgray", 0xD3D3D3},
    {"silver", 0xC0C0C0},
    {"darkgray", 0xA9A9A9},
    {"gray", 0x808080},
    {"dimgray", 0x696969},
    {"black", 0x000000},
    {"snow", 0xFFFAFA},
    // column 2
    {"lightcoral", 0xF08080},
    {"rosybrown", 0xBC8F8F},
    {"indianred", 0xCD5C5C},
    {"red", 0xFF0000},
    {"firebrick", 0xB22222},
    {"brown", 0xA52A2A},
    {"darkred", 0x8B0000},
    {"maroon", 0x800000},
    {"mistyrose", 0xFFE4E1},
    {"salmon", 0xFA8072},
    // column 3
    {"tomato", 0xFF6347},
    {"darksalmon", 0xE9967A},
    {"lightsalmon", 0xFFA07A},
    {"coral", 0xFF7F50},
    {"orangered", 0xFF4500},
    {"sienna", 0xA0522D},
    {"seashell", 0xFFF5EE},
    {"chocolate", 0xD2691E},
    {"saddlebrown", 0x8B4513},
    {"sandybrown", 0xF4A460},
    // column 4
    {"peachpuff", 0xFFDAB9},
    {"linen", 0xFAF0E6},
    {"peru", 0xCD853F},
    {"bisque", 0xFFE4C4},
    {"darkorange", 0xFF8C00},
    {"antiquewhite", 0xFAEBD7},
    {"burlywood", 0xDEB887},
    {"tan", 0xD2B48C},
    {"blanchedalmond", 0xFFEBCD},
    {"navajowhite", 0xFFDEAD},
    // column 5
    {"papayawhip", 0xFFEFD5},
    {"moccasin", 0xFFE4B5},
    {"oldlace", 0xFDF5E6},
    {"wheat", 0xF5DEB3},
    {"orange", 0xFFA500},
    {"floralwhite", 0xFFFAF0},
    {"darkgoldenrod", 0xB8860B},
    {"goldenrod", 0xDAA520},
    {"cornsilk", 0xFFF8DC},
    {"gold", 0xFFD700},
    // column 6
    {"lemonchiffon", 0xFFFACD},
    {"palegoldenrod", 0xEEE8AA},
    {"khaki", 0xF0E68C},
    {"darkkhaki", 0xBDB76B},
    {"ivory", 0xFFFFF0},
    {"lightyellow", 0xFFFFE0},
    {"beige", 0xF5F5DC},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"yellow", 0xFFFF00},
    {"olive", 0x808000},
    // column 7
    {"yellowgreen", 0x9ACD32},
    {"olivedrab", 0x6B8E23},
    {"darkolivegreen", 0x556B2F},
    {"greenyellow", 0xADFF2F},
    {"chartreuse", 0x7FFF00},
    {"lawngreen", 0x7CFC00},
    {"honeydew", 0xF0FFF0},
    {"palegreen", 0x98FB98},
    {"lightgreen", 0x90EE90},
    {"darkseagreen", 0x8FBC8F},
    // column 8
    {"mediumseagreen", 0x3CB371},
    {"seagreen", 0x2E8B57},
    {"mintcream", 0xF5FFFA},
    {"springgreen", 0x00FF7F},
    {"mediumaquamarine", 0x66CDAA},
    {"turquoise", 0x40E0D0},
    {"lightseagreen", 0x20B2AA},
    {"mediumturquoise", 0x48D1CC},
    {"mediumspringgreen", 0x00FA9A},
    {"aquamarine", 0x7FFFD4},
    // column 9
    {"azure", 0xF0FFFF},
    {"lightcyan", 0xE0FFFF},
    {"paleturquoise", 0xAFEEEE},
    {"cyan", 0x00FFFF},
    {"aqua", 0x00FFFF},
    {"darkcyan", 0x008B8B},
    {"teal", 0x008080},
    {"darkslategray", 0x2F4F4F},
    {"cadetblue", 0x5F9EA0},
    {"darkturquoise", 0x00CED1},
    // column 10
    {"powderblue", 0xB0E0E6},
    {"lightblue", 0xADD8E6},
    {"deepskyblue", 0x00BFFF},
    {"skyblue", 0x87CEEB},
    {"lightskyblue", 0x87CEFA},
    {"steelblue", 0x4682B4},
    {"aliceblue", 0xF0F8FF},
    {"dodgerblue", 0x1E90FF},
    {"lightslategray", 0x778899},
    {"slategray", 0x708090},
    // column 11
    {"lightsteelblue", 0xB0C4DE},
    {"cornflowerblue", 0x6495ED},
    {"royalblue", 0x4169E1},
    {"ghostwhite", 0xF8F8FF},
    {"lavender", 0xE6E6FA},
    {"blue", 0x0000FF},
    {"mediumblue", 0x0000CD},
    {"darkblue", 0x00008B},
    {"midnightblue", 0x191970},
    {"navy", 0x000080},
    // column 12
    {"mediumslateblue", 0x7B68EE},
    {"slateblue", 0x6A5ACD},
    {"darkslateblue", 0x483D8B},
    {"mediumpurple", 0x9370DB},
    {"blueviolet", 0x8A2BE2},
    {"indigo", 0x4B0082},
    {"darkorchid", 0x9932CC},
    {"darkviolet", 0x9400D3},
    {"mediumorchid", 0xBA55D3},
    {"thistle", 0xD8BFD8},
    // column 13
    {"plum", 0xDDA0DD},
    {"violet", 0xEE82EE},
    {"magenta", 0xFF00FF},
    {"fuchsia", 0xFF00FF},
    {"darkmagenta", 0x8B008B},
    {"purple", 0x800080},
    {"orchid", 0xDA70D6},
    {"mediumvioletred", 0xC71585},
    {"deeppink", 0xFF1493},
    {"hotpink", 0xFF69B4},
    // column 14
    {"lavenderblush", 0xFFF0F5},
    {"palevioletred", 0xDB7093},
    {"crimson", 0xDC143C},
    {"pink", 0xFFC0CB},
    {"lightpink", 0xFFB6C1},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"forestgreen", 0x228B22},
    {"green", 0x008000},
    {"darkgreen", 0x006400},
}};

}  // namespace

// Reads red, green and blue in that order, from the low byte upwards, and writes each as two
// upper-case digits, high nibble first; the value 0x563412 gives "#123456". Bits above the 24th
// are ignored.
std::string ColorCode(TColorValue value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (int shift : {0, 8, 16}) {
    const unsigned byte = (value >> shift) & 0xFF;
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

// A kind outside the three cases falls through to the zero-sized grid, so CellAt rejects every
// position for it.
TGridSize GridSize(TPickerKind kind) {
  switch (kind) {
    case TPickerKind::Html32:
      return {4, 4};
    case TPickerKind::WebSafe:
      return {36, 6};
    case TPickerKind::Named:
      return {14, 10};
  }
  return {};
}

TColorCell CellAt(TPickerKind kind, int column, int row) {
  const TGridSize size = GridSize(kind);
  // Any negative or too-large coordinate yields the default cell, value 0 and an empty name,
  // before any table is indexed.
  if (column < 0 || row < 0 || column >= size.Columns || row >= size.Rows) return {};
  switch (kind) {
    case TPickerKind::Html32: {
      // Rows is 4 here, so column 2, row 1 reads index 9.
      const TNamed& n = kHtml32[std::size_t(column * size.Rows + row)];
      return {FromHex(n.Hex), n.Name};
    }
    case TPickerKind::WebSafe:
      // Six steps of 51 per channel span 0 to 255: column / 6 picks red, column % 6 picks green
      // and the row picks blue. Column 13, row 4 gives red 102, green 51 and blue 204, i.e.
      // "#6633CC", with no name.
      return {Rgb(unsigned(column / 6 * 51), unsigned(column % 6 * 51), unsigned(row * 51)), {}};
    case TPickerKind::Named: {
      // Rows is 10 and the table holds 14 × 10 = 140 entries, so every in-grid position maps onto
      // exactly one entry.
      const TNamed& n = kNamed[std::size_t(column * size.Rows + row)];
      return {FromHex(n.Hex), n.Name};
    }
  }
  // Unknown kinds have already returned at the bounds check above, since their grid is 0 × 0; this
  // return only completes the function.
  return {};
}

// Searches the 16 entries one by one and compares generated codes as strings, so the match is
// case-sensitive: "#ff0000" finds nothing, while "#FF0000" finds red's name. The returned view
// refers to a literal and does not dangle.
std::string_view Html32NameOfCode(std::string_view code) {
  for (const TNamed& n : kHtml32)
    if (ColorCode(FromHex(n.Hex)) == code) return n.Name;
  return {};
}

}  // namespace assist
