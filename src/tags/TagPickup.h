#pragma once
// Colouring, tag pick-up and tag case: the pure parts, on Shift_JIS bytes
// with editor positions (0-based byte offsets).
#include <cstddef>
#include <string>
#include <string_view>

#include "tags/TagPaint.h"

namespace tags {

// What the last pick-up found. One set for the whole program; the tag
// re-edit reads it after a successful pick-up.
struct TPickedTag {
  std::size_t PickedTagStart = 0;   // start of the tag, or of the text run
  std::size_t PickedTagLength = 0;  // from "<" through ">", or the run's length
  std::string PickedTagText;        // the tag's text (not set for a text run)
  std::string CurrentTagName;       // lower-cased name of the start tag
};

// True when caret position `position` lies inside a start tag. Then the tag
// and its name are in `state`. An end tag records its range and text and
// gives false; a caret in text between tags records that text run's range
// and gives false. A "<" with no ">" after it gives false and leaves `state`
// alone, so no later command acts on a range picked up earlier.
// Positions past the end of the text count as the end.
bool PickupTagAt(std::string_view text, std::size_t position, TPickedTag& state);

// Which list the completion pop-up shows.
enum class TTagInputMode { ElementList, AttributeList };

// The pop-up's text with the case setting of its list applied: upper case
// (ASCII letters only) when ElementType is set for the element list, or
// AttrType for the attribute list; otherwise unchanged.
std::string UpperCaseTag(std::string_view input, TTagInputMode mode, bool elementType,
                         bool attrType);

// Whether the typing aids apply to a document of this file name: not for
// ".css" or ".js" files. The extension is compared whole and without regard
// to case, so ".json" and ".jsp" keep the aids.
bool KeyAidsApply(std::string_view fileName);

// Number of spaces (the space character only) that begin `line`.
std::size_t LeadingSpaces(std::string_view line);

// The line-break tag of Shift+Enter: "<br />" when the DOCTYPE panel text
// mentions XHTML, else "<br>".
std::string_view LineBreakTag(std::string_view doctypePanel);

}  // namespace tags
