#pragma once
// Searching a document's text: plain Shift_JIS bytes in, editor positions
// (0-based byte offsets) out. No widgets: the find and replace dialogs and
// the navigation commands (SearchUi) put these results on the editor.
//
// A match always covers whole characters: it never starts or ends inside a
// double-byte character or between the CR and LF of a line break, so "c"
// is not found in the second byte of "ツ" (83 63).
//
// Case folding touches the ASCII letters only. "Whole word" is the rule of
// the ASCII word characters (letters, digits, "_"): a pattern that begins
// with one needs something else (or the start of the text) before the
// match, one that ends with one needs something else after it. So "abc"
// is a whole word in "日本abc語", not in "xabc".
//
// Regular expressions run over the characters (Qt's QRegularExpression;
// ^ and $ match at every line's start and end, a line break is one
// character "\n") and their matches are reported in bytes like any other.
// A match of no characters is never reported.
#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

struct TSearchOptions {
  bool MatchCase = false;
  bool WholeWord = false;
  bool Regex = false;
};

// A match, in editor positions.
struct TMatch {
  int Start = 0;
  int Length = 0;
  int End() const { return Start + Length; }
  bool operator==(const TMatch&) const = default;
};

// One replacement: [Start, Start + Length) of the text becomes Text.
struct TEdit {
  int Start = 0;
  int Length = 0;
  std::string Text;  // Shift_JIS
  bool operator==(const TEdit&) const = default;
};

// A pattern with its options, ready to search any number of texts.
class TSearcher {
 public:
  // `pattern` is Shift_JIS.
  TSearcher(std::string_view pattern, TSearchOptions options);

  // False for an empty pattern or a regular expression that does not
  // compile (ErrorText says why).
  bool Valid() const { return valid_; }
  QString ErrorText() const { return error_; }
  const TSearchOptions& Options() const { return options_; }

  // The first match that lies wholly inside [from, to).
  std::optional<TMatch> FindForward(std::string_view text, int from, int to) const;
  // The match with the greatest start that lies wholly before `end`; plain
  // patterns may overlap ("aa" in "aaa" before 3 is at 1), regular
  // expressions count their left-to-right matches only.
  std::optional<TMatch> FindBackward(std::string_view text, int end) const;
  // Matches inside [from, to), left to right, none overlapping: each search
  // goes on behind the previous match. At most `limit` of them.
  std::vector<TMatch> FindAll(std::string_view text, int from, int to,
                              std::size_t limit = std::size_t(-1)) const;

  // The text that replaces `match`: `replacement` as it is, or for a
  // regular expression with \0 to \9 (the groups of the match), \n (a line
  // break, CR LF), \t and \\ expanded. A match that is not one of this
  // pattern's (the replace button's arbitrary selection) expands groups to
  // nothing.
  std::string Expand(std::string_view text, const TMatch& match,
                     std::string_view replacement) const;

  // Replace all: every match from `from` to the end of the text, left to
  // right, each search going on behind the previous match (so a
  // replacement that contains the pattern never loops), as edits.
  std::vector<TEdit> ReplaceAll(std::string_view text, int from,
                                std::string_view replacement) const;

 private:
  // Plain matches starting in [lo, hi) and ending by `end`, left to right;
  // fn(match) returns false to stop. With `overlap` the next search starts
  // one character after a match's start, else behind the match.
  template <class Fn>
  void ScanPlain(std::string_view text, int lo, int hi, int end, bool overlap, Fn&& fn) const;
  // Regular expression matches inside [from, to), left to right, none
  // overlapping; fn(match, groups) returns false to stop.
  template <class Fn>
  void ScanRegex(std::string_view text, int from, int to, Fn&& fn) const;
  std::string ExpandWith(std::string_view replacement, const QRegularExpressionMatch* groups) const;

  std::string pattern_;
  std::string folded_;  // pattern_ with every byte A-Z folded, when !MatchCase
  TSearchOptions options_;
  QRegularExpression regex_;
  bool valid_ = false;
  bool firstIsWord_ = false, lastIsWord_ = false;
  QString error_;
};

// The text after `edits` (rising, disjoint), in one pass.
std::string ApplyEdits(std::string_view text, const std::vector<TEdit>& edits);

}  // namespace search
