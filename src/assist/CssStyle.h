#pragma once
// What the CSS editor (EditStyle) composes: the value of a style attribute
// from up to thirty properties, in a fixed order, each " name: value;".
// Texts are Shift_JIS and go in unchanged.
//
// No Japanese literals here: widget code includes this header.
#include <string>
#include <string_view>

namespace assist {

// A number field with its unit field ("px", "pt", "%", or anything typed).
struct TCssLength {
  int Number = 0;
  std::string Unit = "px";
};

// The editor's fields; empty texts and numbers of 0 or less are left out.
struct TCssFields {
  std::string FontStyle;
  std::string FontWeight;
  bool FontSizeByKeyword = false;  // the keyword choice, else the number
  std::string FontSizeKeyword;
  TCssLength FontSize;
  TCssLength LineHeight;
  std::string FontFamily;
  std::string Color;
  TCssLength TextIndent;
  std::string TextAlign;
  std::string VerticalAlign;
  TCssLength LetterSpacing;
  std::string TextDecoration;
  std::string BackgroundColor;
  std::string BackgroundImage;
  std::string BackgroundRepeat;
  std::string BackgroundAttachment;
  std::string Display;
  std::string Position;
  std::string Float;
  std::string Clear;
  std::string Visibility;
  TCssLength Left;
  TCssLength Top;
  TCssLength Right;
  TCssLength Bottom;
  int ZIndex = 0;  // written without a unit
  TCssLength Width;
  TCssLength Height;
  std::string BorderStyle;
  std::string BorderColor;
  TCssLength BorderWidth;
};

// One declaration per property set, in the fixed order (font-style ...
// border-width, "right" before "bottom"), each a blank, the name, ": ",
// the value and ";". Nothing set gives an empty text.
std::string BuildStyle(const TCssFields& fields);

// A chosen picture's path as a background-image value: url(path), or,
// when the path holds a blank, a parenthesis, a quote or a backslash,
// url('path') with the quote and backslash escaped for CSS. Never a double
// quote: the style lands inside a double-quoted attribute, so one in the
// path is written %22. Double-byte characters stay whole (a second byte of
// 5C is no backslash).
std::string CssUrl(std::string_view sjisPath);

}  // namespace assist
