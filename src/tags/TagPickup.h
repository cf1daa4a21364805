#pragma once
// Colouring, tag pick-up and tag case: the pure parts, on Shift_JIS bytes
// with editor positions (0-based byte offsets).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The same on a window of a longer text: `window` holds the bytes from
// `windowStart` on of a text of `textSize` bytes, and `position` counts in
// the whole text, as do the positions recorded. NeedMore (with `state`
// untouched) when the answer may lie outside the window: the bracket
// before the caret, or the one the pick-up needs after it, was not found
// in it while the text goes on beyond it.
enum class TPickup { NotPicked, Picked, NeedMore };
TPickup PickupTagIn(std::string_view window, std::size_t windowStart, std::size_t textSize,
                    std::size_t position, TPickedTag& state);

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

// Where a position lies for the typing aids: in markup, or in text that is
// not markup (the content of a script or style element, a comment), where
// "<", "=" and the like are the script's, not a tag's.
enum class TRawContext {
  Markup,    // the aids apply
  Raw,       // inside <script>…</script>, <style>…</style> or <!--…-->
  NeedMore,  // the window starts too late to tell
};
// The answer for byte `position` of a text of which `window` holds the
// bytes from `windowStart` on (at least up to `position`). Only what lies
// before the position counts, read backwards to the nearest comment, or
// start or end tag of script or style: a position inside the start tag
// itself (<script src|) is markup. With windowStart 0 the answer is never
// NeedMore.
TRawContext RawContextAt(std::string_view window, std::size_t windowStart, std::size_t position);

// RawContextAt(text, 0, position) for a long text that is edited between
// questions, without reading back to its start each time. It keeps, at
// positions about every `step` bytes (found when first needed), what the
// text before them tells; a question reads only from the nearest of them at
// or before the position, so a key costs about a step, not the page. An
// edit drops what it made stale: tell TextChanged before the next question.
class TRawContextCache {
 public:
  // Reads the bytes [from, from + length) of the current text.
  using TReadText = std::function<std::string(std::size_t from, std::size_t length)>;

  static constexpr std::size_t kDefaultStep = 16 * 1024;
  explicit TRawContextCache(std::size_t step = kDefaultStep);

  // The text has changed; its bytes before `from` are the same as before.
  void TextChanged(std::size_t from);
  // The answer for `position` of the current text, `size` bytes long:
  // Markup or Raw, as RawContextAt on the whole text gives it.
  TRawContext At(std::size_t position, std::size_t size, const TReadText& read);

  // What the text before a kept position tells.
  enum class TState : std::uint8_t {
    Markup,
    Raw,
    OpenTag,  // inside a script or style start tag: markup until its ">"
  };
  struct TBelow {
    std::size_t LastOpen = std::string_view::npos;  // the last "<!--" wholly before
    TState AtStart = TState::Markup;                // read back from the position
    TState AtOpen = TState::Markup;                 // read back from LastOpen
  };

 private:
  struct TPoint {
    std::size_t Pos = 0;
    bool Present = false;  // no position in this step could be kept
    TBelow Below;
  };
  void Reach(std::size_t slot, const TReadText& read);

  std::size_t step_;
  std::vector<TPoint> points_;  // points_[j] lies in (j - 1) * step_ .. j * step_
};

// Number of spaces (the space character only) that begin `line`.
std::size_t LeadingSpaces(std::string_view line);

// The line-break tag of Shift+Enter: "<br />" when the DOCTYPE panel text
// mentions XHTML, else "<br>".
std::string_view LineBreakTag(std::string_view doctypePanel);

// The case of the markup in a Shift_JIS text: ASCII letters inside tags
// (element and attribute names, the words of a DOCTYPE) to lower case when
// `toLower`, else to upper case; attribute values, comments and the text
// between tags keep theirs. The text is taken to start outside any tag.
std::string ConvertTagCase(std::string_view text, bool toLower);

// The editor's key aids for one typed key, as steps for the window to carry
// out in order; the window then types the key itself unless `Swallow`.
// Colours and bold set by the steps are the editor's insertion format.
constexpr char32_t kKeyBackspace = U'\b';
constexpr char32_t kKeyEnter = U'\r';

struct TKeyStep {
  enum class Kind {
    SetColor,     // insertion colour := Color
    SetBold,      // insertion bold := Bold
    Insert,       // Text replaces the selection in the insertion format
    Paste,        // Text inserted coloured on its own (the markup insertion)
    CaretLeft,    // caret back one position
    FormatRange,  // [Start, Start + Length) takes Color; the caret stays
    DeleteRange,  // [Start, Start + Length) removed, caret at Start
    OpenList,     // the completion pop-up opens with Mode, shifted by Offset pixels
  };
  Kind kind = Kind::SetColor;
  std::uint32_t Color = 0;
  bool Bold = false;
  std::string Text;
  std::size_t Start = 0, Length = 0;
  TTagInputMode Mode = TTagInputMode::ElementList;
  int Offset = 0;
};

struct TKeyPlan {
  bool Swallow = false;  // the key itself is not typed
  std::vector<TKeyStep> Steps;
};

struct TKeyInput {
  std::string_view Text;  // the editor's text
  std::size_t SelStart = 0, SelLength = 0;
  char32_t Key = 0;  // the typed character, kKeyBackspace or kKeyEnter
  bool Shift = false;
  std::string_view FileName;      // the document's file name
  std::string_view DoctypePanel;  // the status bar's DOCTYPE panel text
};

struct TKeyAidSettings {
  TPaintSettings Paint;  // colours, IsTagBold, SimpleMode
  bool AutoIndent = true;
  bool EasyBR = true;
};

// Decides the aids for one key. Updates the pick-up state (and clears
// CurrentTagName outside tags) and the list mode the pop-up will show.
TKeyPlan SourceEditKeyPlan(const TKeyInput& in, const TKeyAidSettings& settings, TPickedTag& picked,
                           TTagInputMode& mode);

}  // namespace tags
