/*
 * Writes a style attribute's declarations from the editor's fields, leaving out the unset ones,
 * and turns a picture path into a CSS url() value that stays whole inside a double-quoted
 * attribute.
 */
#include "assist/CssStyle.h"

#include "encoding/AsciiText.h"

namespace assist {

std::string BuildStyle(const TCssFields& f) {
  std::string out;
  // An empty value drops the whole declaration, name included.
  auto text = [&out](const char* name, const std::string& value) {
    if (value.empty()) return;
    out += ' ';
    out += name;
    out += ": ";
    out += value;
    out += ';';
  };
  auto length = [&text](const char* name, const TCssLength& l) {
    // Number and unit join with no space between them: 12 with "pt" gives " font-size: 12pt;".
    // Zero or a negative number drops the declaration.
    if (l.Number > 0) text(name, std::to_string(l.Number) + l.Unit);
  };
  text("font-style", f.FontStyle);
  text("font-weight", f.FontWeight);
  // A font size is written as the keyword or as the number, never both.
  if (f.FontSizeByKeyword)
    text("font-size", f.FontSizeKeyword);
  else
    length("font-size", f.FontSize);
  length("line-height", f.LineHeight);
  text("font-family", f.FontFamily);
  text("color", f.Color);
  length("text-indent", f.TextIndent);
  text("text-align", f.TextAlign);
  text("vertical-align", f.VerticalAlign);
  length("letter-spacing", f.LetterSpacing);
  text("text-decoration", f.TextDecoration);
  text("background-color", f.BackgroundColor);
  text("background-image", f.BackgroundImage);
  text("background-repeat", f.BackgroundRepeat);
  text("background-attachment", f.BackgroundAttachment);
  text("display", f.Display);
  text("position", f.Position);
  text("float", f.Float);
  text("clear", f.Clear);
  text("visibility", f.Visibility);
  length("left", f.Left);
  length("top", f.Top);
  length("right", f.Right);
  length("bottom", f.Bottom);
  if (f.ZIndex > 0) text("z-index", std::to_string(f.ZIndex));
  length("width", f.Width);
  length("height", f.Height);
  text("border-style", f.BorderStyle);
  text("border-color", f.BorderColor);
  length("border-width", f.BorderWidth);
  return out;
}

std::string CssUrl(std::string_view path) {
  bool quote = false;
  std::string body;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // A lead byte followed by a trail byte is copied as a pair, so a trail byte equal to a quote
    // or a backslash is not escaped. A lead byte at the very end is copied alone.
    if (IsLeadByte(c) && i + 1 < path.size() &&
        IsTrailByte(static_cast<unsigned char>(path[i + 1]))) {
      body += path.substr(i, 2);
      ++i;
    } else if (c == '\'' || c == '\\') {
      quote = true;
      body += '\\';
      body += char(c);
    } else if (c == '"') {
      body += "%22";
    } else {
      // Blanks, tabs and parentheses keep their bytes but need the quoted form; once quoting is
      // on, it stays on.
      quote = quote || c == ' ' || c == '\t' || c == '(' || c == ')';
      body += char(c);
    }
  }
  // For example, "a b.png" gives url('a b.png'), "x'y" gives url('x\'y'), and "a.png" gives
  // url(a.png).
  return quote ? "url('" + body + "')" : "url(" + body + ")";
}

}  // namespace assist
