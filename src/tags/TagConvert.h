#pragma once
// Text conversion for the edit commands: plain text to markup (line breaks
// to "<BR>", the HTML special characters to character references), the tag
// to delete beside the caret, and the time format of "現在の時刻". Plain C++
// on Shift_JIS byte strings; tag case is ConvertTagCase (TagPickup.h).
//
// No Japanese literals here: widget code includes this header.
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tags {

// What HtCodeConv converts.
enum class TConvMode {
  LineBreaks = 0,  // every CR becomes "<BR>" CR: each line break gets a "<BR>" before it
  Specials = 1,    // & < > " and the half-width space to &amp; &lt; &gt; &quot; &nbsp;
  Both = 2,        // Specials, then LineBreaks (so the "<" of "<BR>" stays a tag)
};

// Each step replaces every occurrence in what the step before produced, once;
// "&" goes first, so the references made later are not escaped again
// (existing references are: "&amp;" becomes "&amp;amp;"). None of the bytes
// replaced can be the second byte of a double-byte character; the full-width
// space and every other double-byte character are left alone.
std::string HtCodeConv(std::string_view text, TConvMode mode);

// A range of the text, in editor positions.
struct TTextRange {
  std::size_t Start = 0;
  std::size_t Length = 0;
  bool operator==(const TTextRange&) const = default;
};

// The tag "右側のタグを削除" (toRight) or "左側のタグを削除" removes, from its
// "<" through its ">", for a caret at `caret`:
// - with the caret between tags, the first tag at or after the caret
//   (toRight), or the last tag wholly before it;
// - with the caret inside a tag (after its "<", before its ">"), that tag,
//   whichever the direction: never the text between two tags.
// Nothing when there is no such tag.
std::optional<TTextRange> TagToDelete(std::string_view text, std::size_t caret, bool toRight);

// A locale's time format (QLocale::timeFormat) without its time zone: the
// tokens t, tt, ttt and tttt outside quotes go, with the blank that
// separated them.
QString TimeFormatWithoutZone(const QString& format);

}  // namespace tags
