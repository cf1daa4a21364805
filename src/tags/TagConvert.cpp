#include "tags/TagConvert.h"

#include "encoding/AsciiText.h"

namespace tags {

std::string HtCodeConv(std::string_view text, TConvMode mode) {
  std::string out(text);
  if (mode != TConvMode::LineBreaks) {
    out = Replace(out, "&", "&amp;");
    out = Replace(out, "<", "&lt;");
    out = Replace(out, ">", "&gt;");
    out = Replace(out, "\"", "&quot;");
    out = Replace(out, " ", "&nbsp;");
  }
  if (mode != TConvMode::Specials) out = Replace(out, "\r", "<BR>\r");
  return out;
}

std::optional<TTextRange> TagToDelete(std::string_view text, std::size_t caret, bool toRight) {
  // "<" and ">" are below 40 hex: never the second byte of a double-byte
  // character, so plain byte searches find only real ones.
  constexpr auto npos = std::string_view::npos;
  caret = std::min(caret, text.size());
  const std::size_t lt =
      toRight ? text.find('<', caret) : (caret == 0 ? npos : text.rfind('<', caret - 1));
  const std::size_t gt =
      toRight ? text.find('>', caret) : (caret == 0 ? npos : text.rfind('>', caret - 1));
  auto range = [](std::size_t a, std::size_t b) { return TTextRange{a, b - a + 1}; };
  if (lt != npos && gt != npos && gt > lt) return range(lt, gt);
  // The caret stands inside a tag: its "<" is the last one before the
  // caret with no ">" after it, its ">" the first at or after the caret.
  const std::size_t open = toRight ? (caret == 0 ? npos : text.rfind('<', caret - 1)) : lt;
  const std::size_t close = toRight ? gt : text.find('>', caret);
  if (open == npos || close == npos) return std::nullopt;
  const std::size_t between = caret == 0 ? npos : text.rfind('>', caret - 1);
  if (between != npos && between > open) return std::nullopt;  // the "<" was closed already
  return range(open, close);
}

QString TimeFormatWithoutZone(const QString& format) {
  QString out;
  out.reserve(format.size());
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (c == u'\'') {
      quoted = !quoted;
      out += c;
      continue;
    }
    if (quoted || c != u't') {
      out += c;
      continue;
    }
    while (i + 1 < format.size() && format.at(i + 1) == u't') ++i;
    // The blank before the zone goes; with none, the one after it.
    if (!out.isEmpty() && out.back().isSpace())
      out.chop(1);
    else if (i + 1 < format.size() && format.at(i + 1).isSpace())
      ++i;
  }
  return out.trimmed();
}

}  // namespace tags
